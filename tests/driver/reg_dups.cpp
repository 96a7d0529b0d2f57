// The duplicate tools as the driver reaches them:
//   mmkcli dups md5|puid|names [--show-accepted] [NAME=VALUE…]
//     prints "group|KEY", then "title|TRACKID|FILE|BITRATE|MODE|DURATION|MARK"
//     (MODE cbr or vbr, DURATION seconds, MARK 1 for a title the marking
//     rule would delete).
//   mmkcli dups mark MODE [NAME=VALUE…]            the marked track ids
//   mmkcli dups delete MODE IDS|marked|sampler|incomplete|others:FOCUS [--answer N] [--undo]
//   mmkcli dups accept MODE IDS
//   mmkcli dups archive DEST MODE IDS|marked [--artist-folder] [--album-folder]
//   mmkcli dups replace MODE TRACKID [--answer N]
//   mmkcli samename ARTISTID|all [album=ID] [folder=ID] [complete=1] [reviewed=1] [sampler=0]
//                   [unify=N] [unifyname=TEXT]   (merge albums of at most N titles)
// Options: SuppressSampler=1, HideDurationDiff=1, Exclude=3,5 (folders),
// Album=ID, Artist=ID, Folder=ID, PreferVBR=N.
#include "CliEngine.h"
#include "database/Connection.h"
#include "maintenance/DuplicateActions.h"
#include "maintenance/DuplicateArchive.h"
#include "maintenance/DuplicateSearch.h"
#include "maintenance/DuplicateTracksFinder.h"

#include <QSet>

#include <cmath>

namespace {

using namespace CliEngine;

// The match is exact, so "MD5" is refused. An unknown mode throws and is not replaced by a
// default, because the mode decides which titles count as duplicates and so what a delete command
// removes.
TDupMode ModeOf(const QString& m)
{
    if (m == QLatin1String("md5"))
        return TDupMode::Checksum;
    if (m == QLatin1String("puid"))
        return TDupMode::Fingerprint;
    if (m == QLatin1String("names"))
        return TDupMode::Names;
    throw CliError(QStringLiteral("mode: md5, puid or names, not \"%1\"").arg(m));
}

// What ParseRun makes of a command line: the search options, the marking preference and, in their
// old order, the words that are no option. The commands read their target from the first of these
// words.
struct TDupRun {
    TDupSearchOptions Options;
    // A negative value means that the option was not given, and Search then takes the stored
    // setting. Zero is a real value and overrides the setting.
    double PreferVBR = -1;
    QStringList Rest;
};

// "from" is the index of MODE: 0 in most commands, 1 in "dups archive", where DEST stands before
// it. What follows MODE may mix options and other words freely.
TDupRun ParseRun(const QStringList& a, int from)
{
    TDupRun r;
    r.Options.Mode = ModeOf(CliArg(a, from, "MODE"));
    for (int i = from + 1; i < a.size(); ++i) {
        const QString& x = a.at(i);
        if (x == QLatin1String("--show-accepted")) {
            r.Options.HideAccepted = false;
            continue;
        }
        // "Album=12" has its sign at 5 and is split into "Album" and "12". "12,15" has none (-1),
        // and a leading sign gives 0; both go to Rest. So does a word with two dashes, even with a
        // sign in it, which leaves flags such as --undo to the calling command.
        const qsizetype eq = x.indexOf(QLatin1Char('='));
        if (x.startsWith(QLatin1String("--")) || eq <= 0) {
            r.Rest << x;
            continue;
        }
        const QString name = x.left(eq), v = x.mid(eq + 1);
        // Names are compared exactly and an unknown one throws. A misspelt restriction thus stops
        // the command before it can search, or delete in, more of the library than was meant.
        if (name == QLatin1String("SuppressSampler"))
            r.Options.SuppressSampler = ToBool(name, v);
        else if (name == QLatin1String("HideDurationDiff"))
            r.Options.HideDurationDiff = ToBool(name, v);
        else if (name == QLatin1String("Album"))
            r.Options.Restriction.AlbumId = ToInt(name, v);
        else if (name == QLatin1String("Artist"))
            r.Options.Restriction.ArtistId = ToInt(name, v);
        else if (name == QLatin1String("Folder"))
            r.Options.Restriction.FolderId = ToInt(name, v);
        else if (name == QLatin1String("PreferVBR"))
            r.PreferVBR = ToInt(name, v);
        else if (name == QLatin1String("Exclude")) {
            // The option replaces the set and does not add to it: after "Exclude=3 Exclude=5"
            // folder 5 alone is excluded, and "Exclude=" leaves no folder excluded.
            r.Options.ExcludedFolders.clear();
            for (const QString& id : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
                r.Options.ExcludedFolders.insert(ToInt(name, id));
        } else
            throw CliError(QStringLiteral("unknown option %1").arg(name));
    }
    return r;
}

// Reads the groups and then sets the marks in place, so the returned groups carry the Marked flags
// that "marked", the printed MARK field and the delete command depend on.
QList<TDupGroup> Search(TDupRun& r)
{
    QList<TDupGroup> groups = TDupSearch::Read(r.Options);
    // The stored setting is asked for when the command line gave no preference, once for the whole
    // search.
    const double prefer = r.PreferVBR >= 0 ? r.PreferVBR : TDupSearch::PreferVBRSetting();
    for (TDupGroup& g : groups)
        TDupSearch::MarkDuplicates(g, prefer);
    return groups;
}

// Turns the target word into track ids. "marked" collects the marked titles in group order;
// anything else is read as a comma list, for which the groups are not looked at. Duplicates are
// not removed in either case.
QList<int> Ids(const QString& text, const QList<TDupGroup>& groups)
{
    QList<int> ids;
    if (text == QLatin1String("marked")) {
        for (const TDupGroup& g : groups)
            for (const TDupTitle& t : g.Titles)
                if (t.Marked)
                    ids << t.TrackId;
        return ids;
    }
    // "12, 15,,18" gives 12, 15 and 18: the empty part is dropped and the space before 15 is
    // trimmed.
    for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << ToInt(QStringLiteral("IDS"), p.trimmed());
    return ids;
}

// Follows the order of the ids, not that of the groups. An id that is in no group is dropped
// without a message, and a title found in two groups is returned twice.
QList<TDupTitle> TitlesOf(const QList<int>& ids, const QList<TDupGroup>& groups)
{
    QList<TDupTitle> out;
    for (int id : ids)
        for (const TDupGroup& g : groups)
            for (const TDupTitle& t : g.Titles)
                if (t.TrackId == id)
                    out << t;
    return out;
}

// Titles follow their group row directly, which is how a reader knows where they belong. The
// duration is rounded to whole seconds, so 215.5 is printed as 216.
void PrintGroups(const QList<TDupGroup>& groups, CliOut& o)
{
    for (const TDupGroup& g : groups) {
        o.row({QStringLiteral("group"), QString::fromUtf8(g.Key)});
        for (const TDupTitle& t : g.Titles)
            o.row({QStringLiteral("title"), QString::number(t.TrackId), t.FileName, QString::number(t.Bitrate),
                   t.IsVBR ? QStringLiteral("vbr") : QStringLiteral("cbr"), QString::number(std::lround(t.Seconds())),
                   t.Marked ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

// The common body of the three listing commands; each passes its mode word as the first argument.
void SearchCommand(const QStringList& a, CliOut& o)
{
    Library lib;
    TDupRun r = ParseRun(a, 0);
    // These commands take options alone. A mistyped flag ends up in Rest and is reported here,
    // where ignoring it would print a list for other settings than those asked for.
    if (!r.Rest.isEmpty())
        throw CliError(QStringLiteral("unknown argument %1").arg(r.Rest.first()));
    PrintGroups(Search(r), o);
}

} // namespace

// The mode is part of the command's name and is put back in front, where ParseRun looks for it:
// "dups md5 Album=12" becomes "md5", "Album=12".
MMK_CLI_COMMAND("dups md5", "[--show-accepted] [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    SearchCommand(QStringList{QStringLiteral("md5")} + a, o);
});
MMK_CLI_COMMAND("dups puid", "[--show-accepted] [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    SearchCommand(QStringList{QStringLiteral("puid")} + a, o);
});
MMK_CLI_COMMAND("dups names", "[--show-accepted] [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    SearchCommand(QStringList{QStringLiteral("names")} + a, o);
});

// Shows which titles "dups delete MODE marked" would take with the same options, since both
// collect the ids through Search and Ids.
MMK_CLI_COMMAND("dups mark", "MODE [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    Library lib;
    TDupRun r = ParseRun(a, 0);
    for (int id : Ids(QStringLiteral("marked"), Search(r)))
        o.row({QStringLiteral("mark"), QString::number(id)});
});

// Takes the prepared answers out, searches, deletes in one of three ways depending on the target
// word, and finally either undoes or keeps what was done.
MMK_CLI_COMMAND("dups delete", "MODE IDS|marked|sampler|incomplete|others:FOCUS [--answer N] [--undo] [NAME=VALUE…]",
                [](const QStringList& args, CliOut& o) {
    // A copy, because TakeAnswers needs a list it can change; ParseRun then works on what it
    // leaves.
    QStringList a = args;
    const QList<int> answers = TakeAnswers(a);
    // Has to exist before the first question is asked and stay until the command ends, although it
    // is not mentioned again: it connects the confirmations below with the answers and the output.
    QuestionScope questions(o, answers);
    Library lib;
    TDupRun r = ParseRun(a, 0);
    // Flags land in Rest as well, so the target must stand before --undo. With nothing in Rest the
    // value is empty and the usage error follows.
    const QString what = r.Rest.value(0);
    const bool undo = r.Rest.contains(QStringLiteral("--undo"));
    if (what.isEmpty())
        throw CliError(QStringLiteral("usage: dups delete MODE IDS|marked|sampler|incomplete|others:FOCUS"));
    const QList<TDupGroup> groups = Search(r);
    TDupActions act(r.Options.Mode);
    int n = 0;
    if (what == QLatin1String("sampler") || what == QLatin1String("incomplete")) {
        const TDupRule rule = what == QLatin1String("sampler") ? TDupRule::Sampler : TDupRule::Incomplete;
        // Worked out in advance to put a number into the question. Without victims no question is
        // asked and DeleteGroupWide simply runs over the groups.
        const QList<int> victims = TDupActions::GroupWideVictims(groups, rule);
        if (!victims.isEmpty() && !TDupActions::ConfirmDeleteMany(int(victims.size()), int(groups.size()))) {
            o.row({QStringLiteral("cancelled")});
            return;
        }
        n = act.DeleteGroupWide(groups, rule);
        o.row({QStringLiteral("commits"), QString::number(act.Commits())});
    } else if (what.startsWith(QLatin1String("others:"))) {
        // The prefix has seven characters, so "others:42" leaves "42". This branch asks for no
        // confirmation of its own.
        const int focus = ToInt(QStringLiteral("FOCUS"), what.mid(7));
        n = int(act.RemoveOther(groups, {}, focus).size());
    } else {
        // Ids that were typed out are deleted without a question from this command; "marked" asks
        // first, since there the rule chose the titles.
        const QList<int> ids = Ids(what, groups);
        if (what == QLatin1String("marked") && !TDupActions::ConfirmDeleteMany(int(ids.size()), int(groups.size()))) {
            o.row({QStringLiteral("cancelled")});
            return;
        }
        n = act.ApplyToTitles(ids, TDupKind::Delete);
    }
    o.row({QStringLiteral("deleted"), QString::number(n)});
    // One of the two must follow a deletion, on the same object that carried it out. The cancelled
    // branches return earlier, before that object has done anything.
    if (undo)
        o.row({QStringLiteral("undo"), act.Undo() ? QStringLiteral("1") : QStringLiteral("0")});
    else
        act.Keep();
});

// Needs no search, because the ids are typed out. As no groups are passed on, the word "marked"
// selects nothing here and gives "accepted|0".
MMK_CLI_COMMAND("dups accept", "MODE IDS", [](const QStringList& a, CliOut& o) {
    Library lib;
    TDupRun r = ParseRun(a, 0);
    TDupActions act(r.Options.Mode);
    const int n = act.ApplyToTitles(Ids(r.Rest.value(0), {}), TDupKind::Accept);
    act.Keep();
    o.row({QStringLiteral("accepted"), QString::number(n)});
});

MMK_CLI_COMMAND("dups archive", "DEST MODE IDS|marked [--artist-folder] [--album-folder]", [](const QStringList& a, CliOut& o) {
    const QString dest = CliArg(a, 0, "DEST");
    Library lib;
    TDupRun r = ParseRun(a, 1);
    const QList<TDupGroup> groups = Search(r);
    TDupArchive arch;
    arch.FolderForArtist = r.Rest.contains(QStringLiteral("--artist-folder"));
    arch.FolderForAlbum = r.Rest.contains(QStringLiteral("--album-folder"));
    // The archive needs whole titles, not ids, so the ids are looked up in the groups again.
    // Titles outside the search result are therefore not copied, and they do not count as failed.
    const QList<TDupTitle> titles = TitlesOf(Ids(r.Rest.value(0), groups), groups);
    arch.Run(dest, titles);
    o.row({QStringLiteral("copied"), QString::number(arch.Copied)});
    o.row({QStringLiteral("failed"), QString::number(arch.Failed)});
    for (const QString& e : arch.Errors)
        o.row({QStringLiteral("error"), QString(e).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    // One failed copy is enough for exit code 2, even if others succeeded; the counts and errors
    // are printed in both cases.
    if (arch.Failed > 0)
        o.exitCode = 2;
});

MMK_CLI_COMMAND("dups replace", "MODE TRACKID [--answer N]", [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    const QList<int> answers = TakeAnswers(a);
    QuestionScope questions(o, answers);
    Library lib;
    TDupRun r = ParseRun(a, 0);
    const int source = ToInt(QStringLiteral("TRACKID"), r.Rest.value(0));
    const QList<TDupGroup> groups = Search(r);
    // Looks for the group that holds the source title. The first hit decides: it is confirmed,
    // carried out and the command ends, so no other group is touched.
    for (const TDupGroup& g : groups) {
        for (const TDupTitle& t : g.Titles) {
            if (t.TrackId != source)
                continue;
            // The source itself is not replaced, so a group of three titles asks about two.
            if (!TDupActions::ConfirmReplace(t, int(g.Titles.size()) - 1)) {
                o.row({QStringLiteral("cancelled")});
                return;
            }
            TDupActions act(r.Options.Mode);
            const int n = act.ReplaceByVersion(g, source);
            o.row({QStringLiteral("replaced"), QString::number(n)});
            for (const QString& e : act.Errors)
                o.row({QStringLiteral("error"), e});
            // The count of replaced titles is printed even when some failed; the exit code then
            // tells a script that the work is incomplete.
            if (!act.Errors.isEmpty())
                o.exitCode = 2;
            return;
        }
    }
    // Reached when no group holds the title. The search options matter here: a restriction such as
    // Album=12 can keep a title out of the groups although it has duplicates.
    throw CliError(QStringLiteral("title %1 is in no group").arg(source));
});

MMK_CLI_COMMAND("samename", "ARTISTID|all [album=ID] [folder=ID] [complete=1] [reviewed=1] [sampler=0] [unify=N] [unifyname=TEXT]",
                [](const QStringList& a, CliOut& o) {
    Library lib;
    TDuplicateTracksfinder f;
    const QString scope = CliArg(a, 0, "ARTISTID");
    // "all" and a number set the scope directly. "-" sets neither, which leaves the choice of
    // albums to the options that follow, such as album= or folder=.
    if (scope == QLatin1String("all"))
        f.SetAllTracks(true);
    else if (scope != QLatin1String("-"))
        f.SetArtistID(ToInt(QStringLiteral("ARTISTID"), scope));
    for (int i = 1; i < a.size(); ++i) {
        // Splits at the first sign and keeps later ones in the value: "unifyname=A=B" sets the
        // name "A=B". A word without a sign gets an empty value.
        const QString name = a.at(i).section(QLatin1Char('='), 0, 0), v = a.at(i).section(QLatin1Char('='), 1);
        if (name == QLatin1String("album"))
            f.SetAlbumID(ToInt(name, v));
        else if (name == QLatin1String("folder"))
            f.SetFolderID(ToInt(name, v));
        else if (name == QLatin1String("complete"))
            f.IncludeCompleteAlbums = ToBool(name, v);
        else if (name == QLatin1String("reviewed"))
            f.IncludeReviewedAlbums = ToBool(name, v);
        else if (name == QLatin1String("sampler"))
            f.SetIncludeSampler(ToBool(name, v));
        else if (name == QLatin1String("unify"))
            f.SetUnifyTrackCount(ToInt(name, v));
        else if (name == QLatin1String("unifyname"))
            f.SetUnifyAlbumName(v);
        else
            throw CliError(QStringLiteral("unknown option %1").arg(name));
    }
    // Must be set before Execute, so that the status rows are printed while the search runs and
    // stand before the final count.
    f.SetOnStatus([&o](const QString& s) { o.row({QStringLiteral("status"), s}); });
    f.Execute();
    o.row({QStringLiteral("moved"), QString::number(f.Moved())});
});
