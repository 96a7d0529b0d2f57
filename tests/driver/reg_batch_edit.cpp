// The batch field tools, the auto-correct rules and the recent-entry lists:
//   mmkcli batch wording|codepage|utf8|renumber|cleanup [--node KIND=ID…] [--titles ID,…]
//                [--query] [--preview] [--cancel-after N] [CONTROL=VALUE…]
//     KIND: folder, artist, album, track, letters (the letters of a group node).
//     CONTROL: the dialogs' control names (cArtist=1, rCCLowercase=1,
//     cbCCExecMode=2, cLanguage=Russisch, codepage=1251, sStartNumber=1,
//     cSortBy1=1, cDirection1=1, cRemoveBrackets=1, sSpecialChars=…) and
//     commitevery=N (rows between the periodic commits of the title pass).
//     Prints change|ID|FIELD|OLD|NEW per change and summary|changes=N|commits=N|cancelled=0|1;
//     --query prints the title statement, --preview the preview rows.
//   mmkcli rules list | add TYPE KINDS CASE SEARCH [REPLACE] | edit ID TYPE KINDS CASE SEARCH [REPLACE]
//               | delete ID… | backup FILE | restore FILE | apply FIELD TEXT | run [--answer N]
//     TYPE 0..3, KINDS the field bits, CASE 0/1; FIELD artist, album, title,
//     composer, orchestra, conductor, comment, genre or a number.
//   mmkcli mru NAME list | add TEXT | delete TEXT   (NAME without "MRU\")
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "CliText.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/MRUList.h"
#include "editing/BatchEdit.h"
#include "editing/CodePages.h"
#include "editing/SearchManagerDBUpdater.h"
#include "editing/SearchTypesDao.h"
#include "import/Merge.h"
#include "import/SearchManager.h"

#include <QCoreApplication>

namespace {

// Takes 1, 0, true and false, the two words in any letter case, so "TRUE" passes while "yes" or an
// empty value throws. The control name is handed in so that the error can say which setting was
// wrong.
bool BoolValue(const QString& name, const QString& v)
{
    if (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v == QLatin1String("0") || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw CliError(QStringLiteral("%1 needs 0 or 1").arg(name), 2);
}

// QString::toInt clears ok for empty text, trailing letters and numbers beyond the int range, so
// "12x" and "3000000000" both throw instead of turning into 0.
int IntValue(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 needs a number").arg(name), 2);
    return n;
}

// Returns false for a name it does not know, before it looks at the value, so that the caller can
// try the name against the other controls. A known name with a bad value throws out of BoolValue
// instead.
bool SetField(TBatchFields& f, const QString& name, const QString& v)
{
    const QString n = name.toLower();
    // The chain picks the address of the matching flag, which leaves one place that parses and
    // stores the value. nullptr means that the name is not a field control.
    bool* target = n == QLatin1String("cartist") ? &f.Artist
                   : n == QLatin1String("calbum") ? &f.Album
                   : n == QLatin1String("ctitle") ? &f.Title
                   : n == QLatin1String("cconductor") ? &f.Conductor
                   : n == QLatin1String("ccomposer") ? &f.Composer
                   : n == QLatin1String("corchestra") ? &f.Orchestra
                   : n == QLatin1String("cremixartist") ? &f.RemixArtist
                   : n == QLatin1String("cgenre") ? &f.Genre
                                                  : nullptr;
    if (!target)
        return false;
    *target = BoolValue(name, v);
    return true;
}

// Works like SetField, for the controls of the clean-up tool. The caller guards it with the
// cleanup pointer, so with another tool these names end up as unknown controls.
bool SetCleanup(TCleanTitels& c, const QString& name, const QString& v)
{
    const QString n = name.toLower();
    bool* flag = n == QLatin1String("cremovedoubleblanks") ? &c.RemoveDoubleBlanksOn
                 : n == QLatin1String("cremovebrackets") ? &c.RemoveBracketsOn
                 : n == QLatin1String("cremovetextinbrackets") ? &c.RemoveTextInBrackets
                 : n == QLatin1String("cremoveleadingspecial") ? &c.RemoveLeadingOn
                 : n == QLatin1String("cremovetrailingspecial") ? &c.RemoveTrailingOn
                 : n == QLatin1String("cremovespecial") ? &c.RemoveSpecialOn
                 : n == QLatin1String("cremoveurl") ? &c.RemoveUrlsOn
                 : n == QLatin1String("cremovemkchecksum") ? &c.RemoveChecksumOn
                                                          : nullptr;
    if (flag) {
        *flag = BoolValue(name, v);
        return true;
    }
    // The three character lists are stored as typed, without trimming, so a blank counts as a
    // character and an empty value stores an empty list.
    if (n == QLatin1String("sleadingspecialchars"))
        c.LeadingChars = v;
    else if (n == QLatin1String("strailingspecialchars"))
        c.TrailingChars = v;
    else if (n == QLatin1String("sspecialchars"))
        c.SpecialChars = v;
    else
        return false;
    return true;
}

// Accepts the name from the language table or its caption, in any letter case, and returns the
// code page of the first entry that matches either way. A text that matches none throws, so a
// misspelt language does not silently keep the step's previous code page.
int LanguageCodePage(const QString& v)
{
    const auto& langs = CodepageLanguages();
    // Runs by index because LanguageCaption is asked for the same position; the captions and this
    // table must list the languages in the same order.
    for (size_t i = 0; i < langs.size(); ++i)
        if (QString::fromUtf8(langs[i].Name).compare(v, Qt::CaseInsensitive) == 0 ||
            LanguageCaption(int(i)).compare(v, Qt::CaseInsensitive) == 0)
            return langs[i].CodePage;
    throw CliError(QStringLiteral("unknown language ") + v, 2);
}

// Names match in any letter case and anything else must be a number: "Title" gives skTitle, "5"
// gives 5. The number is not compared with the sk constants here.
int FieldKind(const QString& v)
{
    static const QHash<QString, int> kKinds = {
        {QStringLiteral("artist"), skArtist},     {QStringLiteral("album"), skAlbum},         {QStringLiteral("title"), skTitle},
        {QStringLiteral("composer"), skComposer}, {QStringLiteral("orchestra"), skOrchestra}, {QStringLiteral("conductor"), skConductor},
        {QStringLiteral("comment"), skComment},   {QStringLiteral("genre"), skGenre},
    };
    const auto it = kKinds.find(v.toLower());
    if (it != kKinds.end())
        return *it;
    return IntValue(QStringLiteral("FIELD"), v);
}

// The bar separates the output columns, so a bar inside a value gets a backslash: "a|b" becomes
// "a\|b". This happens after clitext::Escape, so the added backslash does not go through that
// call.
QString Field(const QString& s) { return clitext::Escape(s).replace(QLatin1Char('|'), QLatin1String("\\|")); }

// The tool name picks the step object, the arguments fill it, and then the query, the preview or
// Execute uses it. With both --query and --preview the query wins, because it is tested first and
// returns.
MMK_CLI_COMMAND("batch", "wording|codepage|utf8|renumber|cleanup [--node KIND=ID…] [--titles ID,…] [--query] [--preview] "
                         "[--cancel-after N] [CONTROL=VALUE…]",
                [](const QStringList& a, CliOut& o) {
    const QString tool = CliArg(a, 0, "tool (wording, codepage, utf8, renumber, cleanup)").toLower();
    std::unique_ptr<TUnifyWordingStep> step;
    // step owns the object; cp, renum and cleanup point into it with the derived type. They stay
    // null for a tool without those settings, and the argument loop tests them to decide which
    // controls the tool knows.
    TCodepageConversionStep* cp = nullptr;
    TRenumTracksStep* renum = nullptr;
    TCleanUpTitlesStep* cleanup = nullptr;
    if (tool == QLatin1String("wording")) {
        step = std::make_unique<TUnifyWordingStep>();
    } else if (tool == QLatin1String("codepage")) {
        auto s = std::make_unique<TCodepageConversionStep>();
        // The plain pointer has to be taken before the move, since s is empty afterwards.
        cp = s.get();
        step = std::move(s);
    } else if (tool == QLatin1String("utf8")) {
        auto s = std::make_unique<TConvertTitlesUTF8Step>();
        cp = s.get();
        step = std::move(s);
    } else if (tool == QLatin1String("cleanup")) {
        auto s = std::make_unique<TCleanUpTitlesStep>();
        // A clean-up step is also a code page step, so both pointers are set: cleanup admits the
        // clean-up controls, cp admits cLanguage, codepage and --preview.
        cp = cleanup = s.get();
        step = std::move(s);
    } else if (tool == QLatin1String("renumber")) {
        auto s = std::make_unique<TRenumTracksStep>();
        renum = s.get();
        step = std::move(s);
    } else {
        throw CliError(QStringLiteral("unknown tool ") + tool, 2);
    }
    bool printQuery = false, preview = false;
    int cancelAfter = -1;
    // Starts behind the tool name. Options with a value advance i themselves, so the value is not
    // read again as a control.
    for (int i = 1; i < a.size(); ++i) {
        const QString arg = a.at(i);
        if (arg == QLatin1String("--query")) {
            printQuery = true;
        } else if (arg == QLatin1String("--preview")) {
            preview = true;
        } else if (arg == QLatin1String("--cancel-after")) {
            cancelAfter = int(CliIntArg(a, ++i, "rows before the cancel"));
        } else if (arg == QLatin1String("--titles")) {
            // Repeated --titles options add to the same list, and empty parts are dropped: "3,,7"
            // adds 3 and 7.
            for (const QString& id : CliArg(a, ++i, "track ids").split(QLatin1Char(','), Qt::SkipEmptyParts))
                step->Scope.TrackIds << IntValue(QStringLiteral("--titles"), id);
        } else if (arg == QLatin1String("--node")) {
            const QString node = CliArg(a, ++i, "KIND=ID");
            const qsizetype eq = node.indexOf(QLatin1Char('='));
            const QString kind = node.left(eq).toLower(), v = node.mid(eq + 1);
            // Each kind fills its own member of Scope, so different --node options can be
            // combined; a kind given twice keeps the later value.
            if (kind == QLatin1String("folder")) step->Scope.FolderId = IntValue(kind, v);
            else if (kind == QLatin1String("artist")) step->Scope.ArtistId = IntValue(kind, v);
            else if (kind == QLatin1String("album")) step->Scope.AlbumId = IntValue(kind, v);
            else if (kind == QLatin1String("track")) step->Scope.TrackId = IntValue(kind, v);
            else if (kind == QLatin1String("letters")) step->Scope.FolderPath = v;
            else throw CliError(QStringLiteral("unknown node kind ") + kind, 2);
        } else {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            // eq is -1 without an equals sign and 0 with an empty name. Rejecting both also
            // catches a mistyped option such as "--prewiev". The split is at the first sign, so
            // the value may contain more of them.
            if (eq <= 0)
                throw CliError(QStringLiteral("expected CONTROL=VALUE: ") + arg, 2);
            const QString name = arg.left(eq), v = arg.mid(eq + 1), n = name.toLower();
            if (SetField(step->Fields, name, v))
                continue;
            // These four behave like radio buttons: each true one overwrites ConvertMode, so the
            // last one given wins. A button set to 0 fails its test, reaches the "rcc" branch and
            // leaves the mode alone, which is why that branch has to stay below these four.
            if (n == QLatin1String("rcclowercase") && BoolValue(name, v)) step->ConvertMode = 1;
            else if (n == QLatin1String("rccuppercase") && BoolValue(name, v)) step->ConvertMode = 2;
            else if (n == QLatin1String("rccfirstcase") && BoolValue(name, v)) step->ConvertMode = 3;
            else if (n == QLatin1String("rcccamelcase") && BoolValue(name, v)) step->ConvertMode = 4;
            else if (n.startsWith(QLatin1String("rcc"))) continue;
            else if (n == QLatin1String("cbccexecmode")) step->ExecMode = IntValue(name, v);
            else if (n == QLatin1String("commitevery")) step->TitleCommitEvery = qMax(1, IntValue(name, v));
            else if (cp && n == QLatin1String("clanguage")) cp->CodePage = LanguageCodePage(v);
            else if (cp && n == QLatin1String("codepage")) cp->CodePage = IntValue(name, v);
            else if (cleanup && SetCleanup(cleanup->Cleaner, name, v)) continue;
            else if (renum && n == QLatin1String("sstartnumber")) renum->StartNumber = v;
            else if (renum && n.startsWith(QLatin1String("csortby")) && n.size() == 8 && n.at(7) >= QLatin1Char('1') && n.at(7) <= QLatin1Char('3'))
                renum->SortBy[n.at(7).unicode() - '1'] = IntValue(name, v);
            else if (renum && n.startsWith(QLatin1String("cdirection")) && n.size() == 11 && n.at(10) >= QLatin1Char('1') && n.at(10) <= QLatin1Char('3'))
                renum->Direction[n.at(10).unicode() - '1'] = IntValue(name, v);
            else throw CliError(QStringLiteral("unknown control ") + name, 2);
        }
    }
    // Has to wait for the end of the loop, because the sort and direction controls may come in any
    // order.
    if (renum)
        renum->BuildOrderClause();
    // Applies to --query and --preview as well. It stands ahead of the CliLibrary object, so a
    // call that selects no field ends before that object is constructed.
    if (!step->Fields.Any())
        throw CliError(QCoreApplication::translate("TUnifyWordingForm",
                                                   "Bitte wählen Sie aus, in welchen Bereichen Sie die Anpassungen vornehmen möchten!"));
    CliLibrary lib;
    if (printQuery) {
        o.row({QStringLiteral("query"), step->BuildTitleQuery(0)});
        return;
    }
    if (preview) {
        // cp is set for codepage, utf8 and cleanup, so wording and renumber stop here.
        if (!cp)
            throw CliError(QStringLiteral("this tool has no preview"), 2);
        bool reachedEnd = false;
        QList<TPreviewRow> rows = cp->FillPreview(reachedEnd);
        // Works on the rows that FillPreview has just delivered and must come before the loop
        // below, which prints their New values.
        cp->UpdatePreview(rows);
        for (const TPreviewRow& r : rows)
            o.row({QStringLiteral("preview"), Field(r.Artist), Field(r.Album), Field(r.Title), Field(r.NewArtist), Field(r.NewAlbum),
                   Field(r.NewTitle)});
        o.row({QStringLiteral("summary"), QStringLiteral("rows=%1").arg(rows.size()),
               QStringLiteral("complete=%1").arg(reachedEnd ? 1 : 0)});
        return;
    }
    int changes = 0, rows = 0;
    // Both callbacks refer to local variables of this function, so they must not be called after
    // it has returned; Execute runs within that time.
    step->OnChange = [&](const TBatchChange& c) {
        ++changes;
        o.row({QStringLiteral("change"), QString::number(c.Id), c.Field, Field(c.Old), Field(c.New)});
    };
    step->ProcessEvents = [&]() {
        // The counter is compared before it is raised. With --cancel-after 2 the first two calls
        // see 0 and 1 and pass, and the third sees 2 and sets Cancelled; with 0 the first call
        // cancels. Without the option cancelAfter is -1 and nothing is counted.
        if (cancelAfter >= 0 && rows++ >= cancelAfter)
            step->Cancelled = true;
    };
    step->Execute();
    o.row({QStringLiteral("summary"), QStringLiteral("changes=%1").arg(changes), QStringLiteral("commits=%1").arg(step->CommitCount()),
           QStringLiteral("cancelled=%1").arg(step->Cancelled ? 1 : 0)});
});

// The last column is "ok" or the compile error, so a stored rule that does not compile is still
// listed, with its reason.
void PrintRule(const TSearchItem& r, CliOut& o)
{
    o.row({QString::number(r.RowId()), QString::number(r.SearchType()), QString::number(r.SearchKinds()),
           r.CaseSensitive() ? QStringLiteral("1") : QStringLiteral("0"), Field(r.SearchText()), Field(r.Replacement()),
           r.IsValid() ? QStringLiteral("ok") : Field(r.CompileError())});
}

// first is the index of TYPE, which lets add (1) and edit (2, behind the ID) share the parsing.
// Only the range of TYPE is checked here; whether the search text compiles is left to the caller's
// IsValid test.
TSearchItem RuleFromArgs(const QStringList& a, int first)
{
    const int type = int(CliIntArg(a, first, "TYPE (0..3)"));
    if (type < 0 || type > 3)
        throw CliError(QStringLiteral("TYPE must be 0..3"), 2);
    const int kinds = int(CliIntArg(a, first + 1, "KINDS"));
    const bool cs = CliBoolArg(a, first + 2, "CASE");
    const QString search = CliArg(a, first + 3, "SEARCH");
    const QString replace = a.size() > first + 4 ? a.at(first + 4) : QString();
    // The constructor takes its values in another order than the command line: search, case,
    // kinds, type, replacement.
    return TSearchItem(search, cs, kinds, type, replace);
}

MMK_CLI_COMMAND("rules", "list | add TYPE KINDS CASE SEARCH [REPLACE] | edit ID TYPE KINDS CASE SEARCH [REPLACE] | delete ID… "
                         "| backup FILE | restore FILE | apply FIELD TEXT | run",
                [](const QStringList& a, CliOut& o) {
    QStringList args = a;
    // "--answer N" (a button name or number) answers the run's question.
    for (int i = 0; i + 1 < args.size();) {
        // The pair is taken out wherever it stands, so the verbs below can count on fixed
        // positions. After the removal the next argument has moved to i, so i is raised only in
        // the other branch.
        if (args.at(i) == QLatin1String("--answer")) {
            auto* scripted = dynamic_cast<TScriptedQuestionService*>(&QuestionService());
            if (!scripted || !scripted->QueueAnswers(args.at(i + 1)))
                throw CliError(QStringLiteral("--answer: unknown button ") + args.at(i + 1), 2);
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    const QStringList& a2 = args;
    const QString verb = CliArg(a2, 0, "verb").toLower();
    CliLibrary lib;
    if (verb == QLatin1String("list")) {
        TSearchItemList rules;
        TSearchTypesDao::LoadAll(rules);
        for (const TSearchItem& r : rules)
            PrintRule(r, o);
    } else if (verb == QLatin1String("add")) {
        TSearchItem r = RuleFromArgs(a2, 1);
        if (!r.IsValid())
            throw CliError(r.CompileError());
        o.result(TSearchTypesDao::InsertRule(r));
        // The search manager in TMerge holds its own set of rules, so each verb that changes the
        // table reloads it afterwards.
        TMerge::ReloadSearchItems();
    } else if (verb == QLatin1String("edit")) {
        TSearchItem r = RuleFromArgs(a2, 2);
        // The row ID is set separately because RuleFromArgs does not read it; it tells UpdateRule
        // which row to change.
        r.SetRowId(CliIntArg(a2, 1, "ID"));
        if (!r.IsValid())
            throw CliError(r.CompileError());
        TSearchTypesDao::UpdateRule(r);
        TMerge::ReloadSearchItems();
    } else if (verb == QLatin1String("delete")) {
        QList<qint64> ids;
        // All IDs are parsed before DeleteRows is called, so one bad ID throws with no rule
        // deleted.
        for (int i = 1; i < a2.size(); ++i)
            ids << CliIntArg(a2, i, "ID");
        TSearchTypesDao::DeleteRows(ids);
        TMerge::ReloadSearchItems();
    } else if (verb == QLatin1String("backup")) {
        TSearchTypesDao::BackupToFile(CliArg(a2, 1, "FILE"));
    } else if (verb == QLatin1String("restore")) {
        TSearchTypesDao::RestoreFromFile(CliArg(a2, 1, "FILE"));
        TMerge::ReloadSearchItems();
    } else if (verb == QLatin1String("apply")) {
        const int kind = FieldKind(CliArg(a2, 1, "FIELD"));
        o.result(TMerge::GetSearchManager().Apply(CliArg(a2, 2, "TEXT"), kind));
    } else if (verb == QLatin1String("run")) {
        // Without a yes the command prints its summary and returns before an updater is created.
        if (!AskYesNo(QCoreApplication::translate("TSearchManagerDBUpdater",
                                                  "Soll die Autokorrektur jetzt auf die Datenbank angewendet werden?\r\n"
                                                  "Dieser Vorgang kann mehrere Minuten in Anspruch nehmen!"),
                      false)) {
            o.row({QStringLiteral("summary"), QStringLiteral("cancelled=1")});
            return;
        }
        int changes = 0;
        TSearchManagerDBUpdater run;
        run.OnChange = [&](const QString& line) {
            ++changes;
            o.row({QStringLiteral("change"), line});
        };
        run.Execute();
        o.row({QStringLiteral("summary"), QStringLiteral("changes=%1").arg(changes), QStringLiteral("cancelled=0")});
    } else {
        throw CliError(QStringLiteral("unknown verb ") + verb, 2);
    }
});

// add and delete fall through to the loop at the end, so each verb prints the entries as they
// stand afterwards.
MMK_CLI_COMMAND("mru", "NAME list | add TEXT | delete TEXT", [](const QStringList& a, CliOut& o) {
    const QString name = CliArg(a, 0, "NAME");
    const QString verb = CliArg(a, 1, "verb").toLower();
    CliLibrary lib;
    TMRUList list(QStringLiteral("MRU\\") + name);
    if (verb == QLatin1String("add")) {
        list.Add(CliArg(a, 2, "TEXT"));
    } else if (verb == QLatin1String("delete")) {
        // indexOf compares the whole text with regard to letter case and gives the first match, or
        // -1 when there is none.
        const int i = int(list.Items().indexOf(CliArg(a, 2, "TEXT")));
        if (i < 0)
            throw CliError(QStringLiteral("no entry ") + a.at(2));
        list.DeleteAt(i);
    } else if (verb != QLatin1String("list")) {
        throw CliError(QStringLiteral("unknown verb ") + verb, 2);
    }
    for (const QString& s : list.Items())
        o.item(s);
});

} // namespace
