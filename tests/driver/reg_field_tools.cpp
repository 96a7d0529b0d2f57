// The field tools over the data folder's library:
//   mmkcli edit regex|modify|switch|fromname|artists|tags [--node KIND=ID…] [--titles ID,…]
//               [--preview] [--cancel-after N] [--answer BUTTON…] [CONTROL=VALUE…]
//     regex:    sSearchIn=COLUMNID sMask=EXPR sReplace=TEXT cReplace=0|1 cGlobal=0|1
//     modify:   cFieldNameSource=ID cFieldNameTarget=ID cPreset=ID cRegexSource=EXPR cUsePart=0|1
//               cRegexPart=TEMPL cModifySource=0|1 cRegexReplace=TEMPL target=0..4 cRegexTarget=EXPR
//               sSeparator=TEXT
//     switch:   c1..c7=ITEM (0..6)
//     fromname: cFormat=MASK | cRegexSource=EXPR, c1..c9=FIELD+1 (0 none), log=0|1
//     artists:  track=ID lists=0|1 main=TEXT, then in order split=1 new=NAME[:SEP] change=LINE:NAME[:SEP]
//               delete=LINE up=LINE down=LINE save=1 rollback=1
//     tags:     allowed=A,B apply=TEXT new=TEXT toggle=NAME rename=OLD:NEW delete=NAME commit=1 and=0|1
//   Runs print change|ID|FIELD|OLD|NEW per change and summary|…; --preview prints the preview rows.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "CliText.h"
#include "core/QuestionService.h"
#include "editing/ArtistListEditor.h"
#include "editing/RegexSearch.h"
#include "import/Merge.h"
#include "editing/SwitchTags.h"
#include "editing/TagCloud.h"
#include "editing/TagModify.h"
#include "editing/TagsFromFilename.h"

#include <QCoreApplication>

namespace {

// The pipe is replaced after clitext::Escape has run, so the backslash added here does not pass
// through Escape as well. A pipe inside a title or tag then prints as backslash and pipe and
// cannot be read as the border between two cells.
QString F(const QString& s) { return clitext::Escape(s).replace(QLatin1Char('|'), QLatin1String("\\|")); }

// Accepts 1, 0 and the words true and false in any letter case. Other text, the empty string
// included, ends the command with an error that carries the control's name.
bool Bool(const QString& name, const QString& v)
{
    if (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v == QLatin1String("0") || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw CliError(QStringLiteral("%1 needs 0 or 1").arg(name), 2);
}

int Int(const QString& name, const QString& v)
{
    // toInt reports failure through ok, so an empty value, 12a or 3000000000 (too large for int)
    // throws instead of quietly becoming 0. Negative numbers pass here; callers that need a range
    // check it themselves.
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 needs a number").arg(name), 2);
    return n;
}

// The parsed command line as the tools receive it. Controls is a list of pairs and not a map
// because order and repeats count: RunArtists and RunTags carry the pairs out as steps, and where
// a pair merely sets an option, a later one overrides an earlier one of the same name.
struct Args {
    TBatchScope Scope;
    bool Preview = false;
    // Negative means that no cancel is wanted. 0 is a real setting and cancels at the first poll.
    int CancelAfter = -1;
    QList<QPair<QString, QString>> Controls; // lower-case name, value; in order
};

Args Parse(const QStringList& a)
{
    Args r;
    // Starts at index 1, since index 0 holds the tool name. Options with a value advance i
    // themselves through ++i, so the value is consumed and not read again as a control.
    for (int i = 1; i < a.size(); ++i) {
        const QString arg = a.at(i);
        if (arg == QLatin1String("--preview")) {
            r.Preview = true;
        } else if (arg == QLatin1String("--cancel-after")) {
            r.CancelAfter = int(CliIntArg(a, ++i, "titles before the cancel"));
        } else if (arg == QLatin1String("--answer")) {
            // The answers are queued while parsing, before a tool runs and can ask. dynamic_cast
            // gives null when the active question service is not the scripted one, and the null
            // test comes first, so QueueAnswers is not reached through a null pointer.
            auto* scripted = dynamic_cast<TScriptedQuestionService*>(&QuestionService());
            const QString b = CliArg(a, ++i, "button");
            if (!scripted || !scripted->QueueAnswers(b))
                throw CliError(QStringLiteral("--answer: unknown button ") + b, 2);
        } else if (arg == QLatin1String("--titles")) {
            // Empty parts are dropped, so 3,,7 gives the ids 3 and 7. A second --titles adds to
            // the list instead of replacing it.
            for (const QString& id : CliArg(a, ++i, "track ids").split(QLatin1Char(','), Qt::SkipEmptyParts))
                r.Scope.TrackIds << Int(QStringLiteral("--titles"), id);
        } else if (arg == QLatin1String("--node")) {
            const QString node = CliArg(a, ++i, "KIND=ID");
            // Splits at the first equals sign, so letters=a=b has the value a=b. Without the sign
            // indexOf returns -1, and left(-1) and mid(0) both yield the whole text; --node folder
            // therefore fails in Int. Repeating --node with another kind narrows by a further
            // field, while repeating the same kind replaces its value.
            const qsizetype eq = node.indexOf(QLatin1Char('='));
            const QString kind = node.left(eq).toLower(), v = node.mid(eq + 1);
            if (kind == QLatin1String("folder")) r.Scope.FolderId = Int(kind, v);
            else if (kind == QLatin1String("artist")) r.Scope.ArtistId = Int(kind, v);
            else if (kind == QLatin1String("album")) r.Scope.AlbumId = Int(kind, v);
            else if (kind == QLatin1String("track")) r.Scope.TrackId = Int(kind, v);
            else if (kind == QLatin1String("letters")) r.Scope.FolderPath = v;
            else throw CliError(QStringLiteral("unknown node kind ") + kind, 2);
        } else {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            // Catches both a missing equals sign (-1) and an empty name such as =x (0).
            if (eq <= 0)
                throw CliError(QStringLiteral("expected CONTROL=VALUE: ") + arg, 2);
            // The name is lowered, which is why the tools compare against lower-case names; the
            // value keeps its case and any further equals signs. sMask=A=b becomes smask with the
            // value A=b.
            r.Controls.append({arg.left(eq).toLower(), arg.mid(eq + 1)});
        }
    }
    return r;
}

// Connects a tool to the command line and has to run before Execute or LoadPreview. The callbacks
// hold references to run, o and seen, so the tool and its counter must outlive the run; the
// callers keep both as locals of the same function. The cancel limit is copied.
void Wire(TFieldToolRun& run, const Args& args, CliOut& o, int& seen)
{
    run.Scope = args.Scope;
    run.OnChange = [&o](const TBatchChange& c) {
        o.row({QStringLiteral("change"), QString::number(c.Id), c.Field, F(c.Old), F(c.New)});
    };
    const int cancelAfter = args.CancelAfter;
    run.ProcessEvents = [&run, &seen, cancelAfter]() {
        // The value before the increment is compared. With --cancel-after 2 the first two polls
        // see 0 and 1 and go on, and the third sees 2 and sets Cancelled. With a negative limit
        // the && stops early and seen stays 0. What is counted are calls of ProcessEvents, so the
        // meaning depends on how often a tool polls.
        if (cancelAfter >= 0 && seen++ >= cancelAfter)
            run.Cancelled = true;
    };
}

// Does not return: the throw leaves the command. In the tools that gather their options first, a
// mistyped control is thus reported before anything is executed.
void Unknown(const QString& name) { throw CliError(QStringLiteral("unknown control ") + name, 2); }

void RunRegex(const Args& args, CliOut& o)
{
    TRegexSearchStep s;
    int seen = 0;
    Wire(s, args, o, seen);
    // The pairs fill in separate fields of the step, so the order of different controls does not
    // matter. Execute comes after the loop and sees the finished settings.
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("ssearchin")) s.FieldColumn = Int(n, v);
        else if (n == QLatin1String("smask")) s.Expression = v;
        else if (n == QLatin1String("sreplace")) s.Replacement = v;
        else if (n == QLatin1String("creplace")) s.Replace = Bool(n, v);
        else if (n == QLatin1String("cglobal")) s.Global = Bool(n, v);
        else Unknown(n);
    }
    s.Execute();
    // Errors gathered by the step do not throw. They are printed as rows and the summary still
    // follows.
    for (const QString& e : s.Errors())
        o.row({QStringLiteral("error"), F(e)});
    o.row({QStringLiteral("summary"), QStringLiteral("found=%1").arg(s.FoundCount()), QStringLiteral("modified=%1").arg(s.Modified() ? 1 : 0),
           QStringLiteral("cancelled=%1").arg(s.Cancelled ? 1 : 0), TRegexSearchStep::FoundMessage(s.FoundCount())});
}

void RunModify(const Args& args, CliOut& o)
{
    TTagModifyStep s;
    int seen = 0;
    Wire(s, args, o, seen);
    TTagModifyOptions& op = s.Options;
    // Order matters in this loop because of cPreset: it writes into the same options as the other
    // controls. A control given after the preset refines it, while one given before it can be
    // overwritten.
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("cfieldnamesource")) op.SourceField = Int(n, v);
        else if (n == QLatin1String("cfieldnametarget")) op.TargetField = Int(n, v);
        else if (n == QLatin1String("cpreset")) {
            // 0 is accepted even when ApplyModifyPreset reports false for it, so it can stand for
            // no preset. Any other number that is not recognised is an error.
            if (!ApplyModifyPreset(Int(n, v), op) && Int(n, v) != 0)
                throw CliError(QStringLiteral("unknown preset ") + v, 2);
        } else if (n == QLatin1String("cregexsource")) op.RegexSource = v;
        else if (n == QLatin1String("cusepart")) op.UsePart = Bool(n, v);
        else if (n == QLatin1String("cregexpart")) op.RegexPart = v;
        else if (n == QLatin1String("cmodifysource")) op.ModifySource = Bool(n, v);
        else if (n == QLatin1String("cregexreplace")) op.RegexReplace = v;
        else if (n == QLatin1String("target")) op.TargetOption = Int(n, v);
        else if (n == QLatin1String("cregextarget")) op.RegexTarget = v;
        else if (n == QLatin1String("sseparator")) op.Separator = v;
        else if (n == QLatin1String("commitevery")) s.CommitEvery = qMax(1, Int(n, v));
        else Unknown(n);
    }
    // Checked after the loop, because a later control or a preset may still change the fields. The
    // range tests stand first so that the index into ModifyFields is valid when the Target flag is
    // read; a field without that flag cannot be written to.
    if (op.SourceField < 0 || op.SourceField >= kModifyFieldCount || op.TargetField < 0 || op.TargetField >= kModifyFieldCount ||
        !ModifyFields()[size_t(op.TargetField)].Target)
        throw CliError(QStringLiteral("bad source or target field"), 2);
    // The preview branch returns before Execute, so it reports the computed values without
    // starting the run.
    if (args.Preview) {
        bool complete = false;
        const auto rows = s.LoadPreview(complete);
        int changed = 0;
        for (const TModifyPreviewRow& r : rows)
            for (int f = 0; f < kModifyFieldCount; ++f)
                if (r.New[size_t(f)] != r.Old[size_t(f)]) {
                    // Counts changed fields and not titles: a row whose title and target field
                    // both differ adds 2. The rows figure in the summary also includes titles
                    // without a change, for which no preview line is printed.
                    ++changed;
                    o.row({QStringLiteral("preview"), QString::number(r.TrackId), QLatin1String(ModifyFields()[size_t(f)].Column),
                           F(r.Old[size_t(f)]), F(r.New[size_t(f)])});
                }
        o.row({QStringLiteral("summary"), QStringLiteral("rows=%1").arg(rows.size()), QStringLiteral("changed=%1").arg(changed),
               QStringLiteral("complete=%1").arg(complete ? 1 : 0)});
        return;
    }
    s.Execute();
    o.row({QStringLiteral("summary"), QStringLiteral("titles=%1").arg(s.ChangeCount()), QStringLiteral("commits=%1").arg(s.CommitCount()),
           QStringLiteral("cancelled=%1").arg(s.Cancelled ? 1 : 0)});
}

void RunSwitch(const Args& args, CliOut& o)
{
    TSwitchTagsStep s;
    int seen = 0;
    Wire(s, args, o, seen);
    for (const auto& [n, v] : args.Controls) {
        // The size test comes first so that at(1) is valid. c8 or c10 does not match and ends up
        // in Unknown.
        if (n.size() == 2 && n.at(0) == QLatin1Char('c') && n.at(1) >= QLatin1Char('1') && n.at(1) <= QLatin1Char('7')) {
            const int item = Int(n, v);
            if (item < 0 || item >= kSwitchFieldCount)
                throw CliError(QStringLiteral("%1 needs 0..6").arg(n), 2);
            // The controls count from 1 and the array from 0: for c3 the character 3 minus the
            // character 0 would be 3, so subtracting the character 1 gives slot 2.
            s.Mapping[size_t(n.at(1).unicode() - '1')] = item;
        } else if (n == QLatin1String("renewafter")) {
            s.RenewAfter = qMax(1, Int(n, v));
        } else {
            Unknown(n);
        }
    }
    if (args.Preview) {
        bool complete = false;
        const auto rows = s.LoadPreview(complete);
        for (const TSwitchValues& r : rows) {
            // LoadPreview delivers the current values here, and the mapping is applied in this
            // loop. The preview rows show the values after the switch, without the old ones beside
            // them.
            const TSwitchValues nv = ApplySwitch(s.Mapping, r);
            QStringList f{QStringLiteral("preview")};
            for (const QString& v : nv)
                f << F(v);
            o.row(f);
        }
        // The identity flag is worked out from the mapping alone, so it is meaningful even when no
        // rows were loaded.
        o.row({QStringLiteral("summary"), QStringLiteral("rows=%1").arg(rows.size()), QStringLiteral("complete=%1").arg(complete ? 1 : 0),
               QStringLiteral("identity=%1").arg(IsIdentityMapping(s.Mapping) ? 1 : 0)});
        return;
    }
    s.Execute();
    o.row({QStringLiteral("summary"), QStringLiteral("titles=%1").arg(s.ChangeCount()), QStringLiteral("cancelled=%1").arg(s.Cancelled ? 1 : 0),
           QStringLiteral("rolledback=%1").arg(s.RolledBack() ? 1 : 0)});
}

void RunFromName(const Args& args, CliOut& o)
{
    TTagsFromFilenameStep s;
    int seen = 0;
    Wire(s, args, o, seen);
    bool log = false;
    // Set before the controls are read, so a call without cFormat still has a mask, and cFormat,
    // cRegexSource or c1 to c9 can replace what it set up.
    s.SetMask(DefaultFromNameMasks().first());
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("cformat")) s.SetMask(v);
        else if (n == QLatin1String("cregexsource")) s.Expression = v;
        else if (n.size() == 2 && n.at(0) == QLatin1Char('c') && n.at(1) >= QLatin1Char('1') && n.at(1) <= QLatin1Char('9')) {
            const int item = Int(n, v);
            // The upper bound is inclusive, unlike in RunSwitch, because 0 is taken by the choice
            // of no field and the real fields are shifted up by one.
            if (item < 0 || item > kFromNameFieldCount)
                throw CliError(QStringLiteral("%1 needs 0..13").arg(n), 2);
            // Undoes both shifts: c2=5 assigns field 4 to group 1, and c2=0 assigns -1, which the
            // header row below treats as no field.
            s.Assign(n.at(1).unicode() - '1', item - 1);
        } else if (n == QLatin1String("log")) log = Bool(n, v);
        else if (n == QLatin1String("commitevery")) s.CommitEvery = qMax(1, Int(n, v));
        else Unknown(n);
    }
    if (args.Preview) {
        QList<TFromNamePreviewRow> rows;
        QString error;
        const QStringList names = s.PreviewFileNames();
        // Tested before ComputePreview so that an empty scope gets its own message and is not
        // mistaken for a bad expression.
        if (names.isEmpty())
            throw CliError(QCoreApplication::translate("TImportTagsFromFilenameForm", "Es wurden keine Titel gefunden"));
        // Line breaks in the message are turned into blanks, which keeps the error on one output
        // line.
        if (!s.ComputePreview(names, rows, error))
            throw CliError(error.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QStringList head{QStringLiteral("expression"), F(s.Expression)};
        // A group without a field adds an empty cell instead of being left out, so the header
        // keeps one cell per group.
        for (int g = 0; g < kFromNameGroups; ++g)
            head << (s.Mapping[size_t(g)] >= 0 ? FromNameFieldCaption(s.Mapping[size_t(g)]) : QString());
        o.row(head);
        for (const TFromNamePreviewRow& r : rows) {
            QStringList f{QStringLiteral("preview"), F(r.FileName)};
            for (const QString& g : r.Groups)
                f << F(g);
            o.row(f);
        }
        o.row({QStringLiteral("summary"), QStringLiteral("rows=%1").arg(rows.size())});
        return;
    }
    s.Execute();
    for (const QString& e : s.Errors())
        o.row({QStringLiteral("error"), F(e)});
    // Runs after Execute, when the errors have been collected. Without log=1 no log is saved and
    // the last summary cell is empty.
    const QString path = log ? s.SaveErrorLog() : QString();
    o.row({QStringLiteral("summary"), QStringLiteral("titles=%1").arg(s.ChangeCount()), QStringLiteral("errors=%1").arg(s.Errors().size()),
           QStringLiteral("commits=%1").arg(s.CommitCount()), QStringLiteral("cancelled=%1").arg(s.Cancelled ? 1 : 0), F(path)});
}

void RunArtists(const Args& args, CliOut& o)
{
    TArtistListEditor e;
    bool opened = false;
    // Opens nothing despite the name: it is the guard that a track step has come first. The
    // editing steps rely on it because they work on the track loaded into the editor.
    auto open = [&]() {
        if (!opened)
            throw CliError(QStringLiteral("track=ID first"), 2);
    };
    auto nameSep = [](const QString& v, QString& name, QString& sep) {
        // Splits at the last colon, so a name may contain colons itself: X:Y:feat gives the name
        // X:Y and the separator feat. A name with a colon but no separator needs a closing colon,
        // as in X:Y: with an empty rest.
        const qsizetype c = v.lastIndexOf(QLatin1Char(':'));
        name = c < 0 ? v : v.left(c);
        sep = c < 0 ? QString() : v.mid(c + 1);
    };
    // The pairs are carried out one after the other, so line numbers in change, delete, up and
    // down refer to the list as the earlier steps left it. Rows for split and moves are printed at
    // that point, ahead of the final list.
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("track")) {
            e.EditTrack(Int(n, v), nullptr);
            opened = true;
            continue;
        }
        // Handled before the guard, so lists may stand in front of track and be in force when the
        // track is loaded.
        if (n == QLatin1String("lists")) {
            e.AllowLists = Bool(n, v);
            continue;
        }
        open();
        QString name, sep;
        if (n == QLatin1String("main")) e.SetMainArtist(v);
        else if (n == QLatin1String("split")) o.row({QStringLiteral("split"), QString::number(e.Split())});
        else if (n == QLatin1String("new")) {
            nameSep(v, name, sep);
            e.NewArtist(name, sep);
        } else if (n == QLatin1String("change")) {
            const qsizetype c = v.indexOf(QLatin1Char(':'));
            nameSep(v.mid(c + 1), name, sep);
            e.ChangeArtist(Int(n, v.left(c)), name, sep);
        } else if (n == QLatin1String("delete")) e.DeleteArtist(Int(n, v));
        else if (n == QLatin1String("up")) o.row({QStringLiteral("moved"), e.MoveUp(Int(n, v)) ? QStringLiteral("1") : QStringLiteral("0")});
        else if (n == QLatin1String("down")) o.row({QStringLiteral("moved"), e.MoveDown(Int(n, v)) ? QStringLiteral("1") : QStringLiteral("0")});
        else if (n == QLatin1String("save")) e.Save();
        else if (n == QLatin1String("rollback")) e.Rollback();
        else Unknown(n);
    }
    // Repeated for a call with no controls or with lists alone, where the loop ends without having
    // passed the guard.
    open();
    int i = 0;
    for (const TAdditionalArtistItem* it : e.List().Sorted())
        o.row({QStringLiteral("artist"), QString::number(i++), F(it->Name), F(it->Attribute), QString::number(it->ArtistID)});
    o.row({QStringLiteral("summary"), F(e.MainArtist), F(e.FeaturingText()), QStringLiteral("modified=%1").arg(e.Modified() ? 1 : 0),
           QStringLiteral("saved=%1").arg(e.Saved() ? 1 : 0), QStringLiteral("cansplit=%1").arg(e.CanSplit() ? 1 : 0)});
}

void RunTags(const Args& args, CliOut& o)
{
    TTagCloud c;
    QStringList allowed;
    bool andOp = false;
    // A first pass picks out allowed, because LoadFromLibrary needs the list before the steps can
    // work on the tags. Its position among the controls is therefore free, and the last one given
    // counts.
    for (const auto& [n, v] : args.Controls)
        if (n == QLatin1String("allowed"))
            allowed = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
    c.LoadFromLibrary(allowed);
    for (const auto& [n, v] : args.Controls) {
        if (n == QLatin1String("allowed")) continue;
        if (n == QLatin1String("apply")) {
            if (!c.ApplyText(v))
                throw CliError(c.Error());
        } else if (n == QLatin1String("new")) {
            if (!c.AddNew(v))
                throw CliError(c.Error());
        } else if (n == QLatin1String("toggle")) c.Toggle(v);
        else if (n == QLatin1String("reset")) c.Reset();
        else if (n == QLatin1String("rename")) {
            const qsizetype k = v.indexOf(QLatin1Char(':'));
            // A rename that returns false without an error text is not treated as a failure, and
            // the remaining steps go on. The split is at the first colon, so the new name may
            // contain colons.
            if (!c.RenameTag(v.left(k), v.mid(k + 1)) && !c.Error().isEmpty())
                throw CliError(c.Error());
        } else if (n == QLatin1String("delete")) o.row({QStringLiteral("deleted"), c.DeleteTag(v) ? QStringLiteral("1") : QStringLiteral("0")});
        else if (n == QLatin1String("commit")) c.Commit();
        else if (n == QLatin1String("and")) andOp = Bool(n, v);
        else Unknown(n);
    }
    for (const TCloudTag& t : c.All())
        o.row({QStringLiteral("tag"), F(t.Name), QString::number(t.Count), QString::number(c.FontHeight(t.Count)),
               c.IsChosen(t.Name) ? QStringLiteral("1") : QStringLiteral("0")});
    // The and control is read here at the end, so it affects the search text regardless of where
    // it stood among the steps.
    o.row({QStringLiteral("summary"), F(c.ChosenText()), F(c.SearchText(andOp))});
}

MMK_CLI_COMMAND("edit", "regex|modify|switch|fromname|artists|tags [--node KIND=ID…] [--titles ID,…] [--preview] [--cancel-after N] "
                        "[--answer BUTTON…] [CONTROL=VALUE…]",
                [](const QStringList& a, CliOut& o) {
    const QString tool = CliArg(a, 0, "tool (regex, modify, switch, fromname, artists, tags)").toLower();
    // Parsed before the library is opened, so a usage error is reported without touching the data
    // folder.
    const Args args = Parse(a);
    // Not used by name again, but it has to stay in scope: the tools below work within its
    // lifetime.
    CliLibrary lib;
    // Replacements go through the merge engine: the auto-correct rules apply.
    TMerge::ReloadSearchItems();
    if (tool == QLatin1String("regex")) RunRegex(args, o);
    else if (tool == QLatin1String("modify")) RunModify(args, o);
    else if (tool == QLatin1String("switch")) RunSwitch(args, o);
    else if (tool == QLatin1String("fromname")) RunFromName(args, o);
    else if (tool == QLatin1String("artists")) RunArtists(args, o);
    else if (tool == QLatin1String("tags")) RunTags(args, o);
    else throw CliError(QStringLiteral("unknown tool ") + tool, 2);
});

} // namespace

namespace {

MMK_CLI_CALL("ParseLastNumber", "TEXT", [](const QStringList& a, CliOut& o) { o.result(qlonglong(ParseLastNumber(CliArg(a, 0, "TEXT")))); });

MMK_CLI_CALL("TImportTagsFromFilenameForm.MaskToRegex", "MASK", [](const QStringList& a, CliOut& o) {
    std::array<int, kFromNameGroups> map;
    o.result(MaskToRegex(CliArg(a, 0, "MASK"), map));
    // Groups are printed counting from 1, so map[0] appears as #1. A negative entry is a group
    // without a field and is left out.
    for (int g = 0; g < kFromNameGroups; ++g)
        if (map[size_t(g)] >= 0)
            o.row({QStringLiteral("#%1").arg(g + 1), FromNameFieldCaption(map[size_t(g)])});
});

// The values: field=value pairs over the 14 field ids; options as for "edit modify".
MMK_CLI_CALL("TTagModifyForm.ApplyModification", "PRESET SOURCE TARGET VALUE [OPTION [SEPARATOR]]",
             [](const QStringList& a, CliOut& o) {
    TTagModifyOptions op;
    const int preset = int(CliIntArg(a, 0, "PRESET"));
    // Preset 0 skips the call and keeps the default options. SOURCE and TARGET are stored
    // afterwards and so win over fields a preset may have set; OPTION and SEPARATOR replace its
    // values when they are given.
    if (preset != 0 && !ApplyModifyPreset(preset, op))
        throw CliError(QStringLiteral("unknown preset"), 2);
    op.SourceField = int(CliIntArg(a, 1, "SOURCE"));
    op.TargetField = int(CliIntArg(a, 2, "TARGET"));
    if (op.SourceField < 0 || op.SourceField >= kModifyFieldCount || op.TargetField < 0 || op.TargetField >= kModifyFieldCount)
        throw CliError(QStringLiteral("fields are 0..13"), 2);
    if (a.size() > 4)
        op.TargetOption = int(CliIntArg(a, 4, "OPTION"));
    if (a.size() > 5)
        op.Separator = a.at(5);
    TModifyValues v;
    v[3] = v[9] = QStringLiteral("0");
    // Written after the two defaults above, so a VALUE for source field 3 or 9 replaces the 0.
    v[size_t(op.SourceField)] = CliArg(a, 3, "VALUE");
    TTagModifier m(op);
    // Validate goes before Apply, so options the modifier rejects end with its message and no
    // result rows.
    if (!m.Validate())
        throw CliError(m.Error());
    const TModifyValues nv = m.Apply(v);
    // Prints the fields that differ from the input. A modification without effect therefore gives
    // no rows at all.
    for (int f = 0; f < kModifyFieldCount; ++f)
        if (nv[size_t(f)] != v[size_t(f)])
            o.row({QLatin1String(ModifyFields()[size_t(f)].Column), F(nv[size_t(f)])});
});

MMK_CLI_CALL("TTagSelectPanel.FontHeight", "COUNT SMALLEST LARGEST [DPI]", [](const QStringList& a, CliOut& o) {
    TTagCloud c;
    // Two made-up tags set the range of counts, so the height for COUNT can be worked out without
    // a library. 96 is used when no DPI is given.
    c.Setup({{QStringLiteral("a"), int(CliIntArg(a, 1, "SMALLEST"))}, {QStringLiteral("b"), int(CliIntArg(a, 2, "LARGEST"))}}, {});
    o.result(qlonglong(c.FontHeight(int(CliIntArg(a, 0, "COUNT")), a.size() > 3 ? int(CliIntArg(a, 3, "DPI")) : 96)));
});

} // namespace
