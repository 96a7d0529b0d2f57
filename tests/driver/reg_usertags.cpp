// User tags and libraries, tag texts and filters, tag backup files and the
// consistency check.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "core/WideStringHashMap.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/OpenDatabase.h"
#include "database/TagSupport.h"

namespace {

using Library = CliLibrary;

// CliIntArg yields a wider integer; the ids and positions used here are ints. The last argument is
// the name used for the argument when it cannot be read.
int Int(const QStringList& a, int i, const char* what) { return int(CliIntArg(a, i, what)); }
bool Flag(const QStringList& a, int i, const char* what) { return CliBoolArg(a, i, what); }

// Tag names from the arguments from position first on; "#12" names tag 12.
TTagList TagArgs(const QStringList& a, int first)
{
    // Each entry carries either a name or an id: names get id 0 and ids an empty name. When first
    // is past the end the list stays empty.
    TTagList l;
    for (int i = first; i < a.size(); ++i) {
        // A lone "#" has no number behind it and is kept as a name.
        if (a[i].startsWith(QLatin1Char('#')) && a[i].size() > 1) {
            bool ok = false;
            // The whole rest has to be a number. "#12" becomes id 12 with an empty name, while
            // "#12a" fails the conversion and falls through to become a tag named "#12a".
            const int id = a[i].mid(1).toInt(&ok);
            if (ok) {
                l.append({QString(), id});
                continue;
            }
        }
        l.append({a[i], 0});
    }
    return l;
}

// "1,2,3" -> track ids.
QList<int> TrackArg(const QStringList& a, int i)
{
    // Order and duplicates are kept as given.
    QList<int> ids;
    const QString text = CliArg(a, i, "track ids (comma-separated)");
    // Empty parts are skipped, so "1,,2," gives 1 and 2.
    for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Blanks around a number are allowed, as in "1, 2". A failed conversion appends 0 first,
        // but the throw below then discards the whole list.
        ids << p.trimmed().toInt(&ok);
        if (!ok)
            throw CliError(QStringLiteral("not a track id: ") + p);
    }
    return ids;
}

// One row per tag, name first and then id, in the order of the list. Entries whose name or id was
// not filled in show up as an empty text or 0.
void PrintTags(const TTagList& l, CliOut& o)
{
    for (const TTagEntry& e : l)
        o.row({e.Name, QString::number(e.Id)});
}

} // namespace

// Exits 0 when the check found nothing wrong, 1 when it found errors and
// repaired them all, 3 when errors are left that need the user (missing
// files, say), and 2 when a step of the check itself failed.
MMK_CLI_COMMAND("consistency-check", "", [](const QStringList&, CliOut& o) {
    // Held for its lifetime; it is not used by name. Declared before check, it is destroyed after
    // it. The calls below create it first for the same reason, and those that only work on text do
    // without it.
    Library lib;
    TConsistencyCheck check;
    check.Execute();
    // The report is printed whether or not errors were found; the exit code is worked out
    // separately below.
    for (const QString& line : check.ReportLines())
        o.item(line);
    // Read after Execute, which does the counting and repairing.
    const int found = check.ErrorsFound(), fixed = check.ErrorsFixed();
    if (found > 0) {
        // Goes to stderr, so that the report items are not mixed with this summary.
        QTextStream(stderr) << QStringLiteral("consistency-check: %1 error(s) found, %2 of them fixed\n").arg(found).arg(fixed);
        // Five found and five fixed gives 1; five found and three fixed gives 3. With nothing
        // found this branch is skipped and the exit code stays as it was.
        o.exitCode = fixed >= found ? 1 : 3;
    }
    // Has to come last: a step that failed sets 2 over the 1 or 3 chosen above, since the counts
    // are then incomplete.
    if (!check.ErrorSummary().isEmpty()) {
        o.item(QStringLiteral("Errors:"));
        o.item(check.ErrorSummary());
        o.exitCode = 2;
    }
});

MMK_CLI_CALL("TTagSupport.GetTagID", "NAME CREATE SKIPNAMECHECK", [](const QStringList& a, CliOut& o) {
    Library lib;
    // The cast selects the integer form of result, which is also called with bools and texts. Ids
    // and counts are printed this way throughout.
    o.result(qint64(TTagSupport::GetTagID(CliArg(a, 0, "name"), Flag(a, 1, "create"), Flag(a, 2, "skipNameCheck"))));
});
MMK_CLI_CALL("TTagSupport.GetTagIDs", "CREATE NAME…", [](const QStringList& a, CliOut& o) {
    Library lib;
    // Starts at 1, because argument 0 is the CREATE flag.
    TTagList l = TagArgs(a, 1);
    // Works on the list in place: PrintTags then shows the same entries with the ids that were
    // filled in.
    TTagSupport::GetTagIDs(l, Flag(a, 0, "create"));
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetTagName", "TAGID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(TTagSupport::GetTagName(Int(a, 0, "tag id")));
});
MMK_CLI_CALL("TTagSupport.CreateTagWithID", "TAGID NAME", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagSupport::CreateTagWithID(Int(a, 0, "tag id"), CliArg(a, 1, "name"));
});
MMK_CLI_CALL("TTagSupport.IsValidTagName", "NAME", [](const QStringList& a, CliOut& o) {
    // Judges the text alone, so no library is created for it.
    o.result(TTagSupport::IsValidTagName(CliArg(a, 0, "name")));
});
MMK_CLI_CALL("TTagSupport.RenameTag", "OLDID NEWNAME CHECKNAME", [](const QStringList& a, CliOut& o) {
    Library lib;
    // Prints the id returned by RenameTag, which is not necessarily the one passed in.
    o.result(qint64(TTagSupport::RenameTag(Int(a, 0, "old id"), CliArg(a, 1, "new name"), Flag(a, 2, "checkName"))));
});
MMK_CLI_CALL("TTagSupport.DeleteTag", "TAGID", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagSupport::DeleteTag(Int(a, 0, "tag id"));
});
MMK_CLI_CALL("TTagSupport.AddTagToGroup", "TAGID GROUPID", [](const QStringList& a, CliOut&) {
    Library lib;
    // Tag first, then group. Both are plain numbers, so a swapped pair is not noticed.
    TTagSupport::AddTagToGroup(Int(a, 0, "tag id"), Int(a, 1, "group id"));
});
MMK_CLI_CALL("TTagSupport.GetTagsOfGroup", "GROUPID", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    TTagSupport::GetTagsOfGroup(Int(a, 0, "group id"), l);
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetTagList", "LIBRARIES SYSTEMTAGS", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    TTagSupport::GetTagList(Flag(a, 0, "libraries"), Flag(a, 1, "systemTags"), l);
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.IsLibraryOrSystemTag", "TAGID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(TTagSupport::IsLibraryOrSystemTag(Int(a, 0, "tag id")));
});
MMK_CLI_CALL("TTagSupport.GetPlaylistTagID", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(qint64(TTagSupport::GetPlaylistTagID()));
});
MMK_CLI_CALL("TTagSupport.GetRegexTagID", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(qint64(TTagSupport::GetRegexTagID()));
});
MMK_CLI_CALL("TTagSupport.GetAllTags", "INCLUDEDELETED", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    // The output list is the first parameter here, while GetTagList takes it last.
    TTagSupport::GetAllTags(l, Flag(a, 0, "includeDeleted"));
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetUngroupedTags", "", [](const QStringList&, CliOut& o) {
    Library lib;
    TTagList l;
    TTagSupport::GetUngroupedTags(l);
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.CommitTags", "", [](const QStringList&, CliOut&) {
    Library lib;
    TTagSupport::CommitTags();
});
MMK_CLI_CALL("TTagSupport.CommitTag", "TAGID", [](const QStringList& a, CliOut&) {
    Library lib;
    // Commits the one tag named by the id, where CommitTags above takes no id at all.
    TTagSupport::CommitTag(Int(a, 0, "tag id"));
});
MMK_CLI_CALL("TTagSupport.Rollback", "", [](const QStringList&, CliOut&) {
    Library lib;
    TTagSupport::Rollback();
});
MMK_CLI_CALL("TTagSupport.GetUncommittedTagIDs", "", [](const QStringList&, CliOut& o) {
    Library lib;
    QList<int> l;
    TTagSupport::GetUncommittedTagIDs(l);
    // Ids alone, one item per line, without the names that PrintTags would add.
    for (int id : l)
        o.item(QString::number(id));
});
MMK_CLI_CALL("TTagSupport.GetNumberOfUncommittedTags", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(qint64(TTagSupport::GetNumberOfUncommittedTags()));
});
MMK_CLI_CALL("TTagSupport.GetLibraryTagCondition", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(TTagSupport::GetLibraryTagCondition());
});
MMK_CLI_CALL("TTagSupport.ParseTagNames", "TEXT", [](const QStringList& a, CliOut& o) {
    TTagList l;
    // Splitting the text needs no library, and the ids are left out of the output because nothing
    // has looked them up.
    TTagSupport::ParseTagNames(CliArg(a, 0, "text"), l);
    for (const TTagEntry& e : l)
        o.item(e.Name);
});
MMK_CLI_CALL("TTagSupport.TagNamesToText", "NAME…", [](const QStringList& a, CliOut& o) {
    // The arguments go through TagArgs, so "#12" arrives as an entry with an empty name; give
    // names to see a useful text.
    o.result(TTagSupport::TagNamesToText(TagArgs(a, 0)));
});
MMK_CLI_CALL("TTagSupport.NormalizeTagExpression", "EXPRESSION", [](const QStringList& a, CliOut& o) {
    Library lib;
    // value(0) turns a missing argument into an empty expression, so the empty case can be run
    // without quoting.
    o.result(TTagSupport::NormalizeTagExpression(a.value(0)));
});
MMK_CLI_CALL("TTagSupport.BuildTagFilter", "TABLE INCLUDEPREVIEW EXPRESSION INCLUDEDELETED", [](const QStringList& a, CliOut& o) {
    // The count is checked first because a[0] and a[2] are read directly. Empty texts are allowed
    // for both.
    CliNeedArgs(a, 4, "TABLE INCLUDEPREVIEW EXPRESSION INCLUDEDELETED");
    // Prints the filter text that is built; it is not run here, which is why no library is
    // created.
    o.result(TTagSupport::BuildTagFilter(a[0], Flag(a, 1, "includePreview"), a[2], Flag(a, 3, "includeDeleted")));
});
MMK_CLI_CALL("TTagSupport.AddTagToTrack", "TRACKID TAGID", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagSupport::AddTagToTrack(Int(a, 0, "track id"), Int(a, 1, "tag id"));
});
MMK_CLI_CALL("TTagSupport.AddTagsToTracks", "TRACKIDS NAME|#ID…", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagList l = TagArgs(a, 1);
    // Both lists are complete before the method starts. A malformed track id throws while the
    // arguments are being built, so no track has been changed by then.
    TTagSupport::AddTagsToTracks(TrackArg(a, 0), l);
});
MMK_CLI_CALL("TTagSupport.RemoveTagFromTrack", "TRACKID TAGID", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagSupport::RemoveTagFromTrack(Int(a, 0, "track id"), Int(a, 1, "tag id"));
});
MMK_CLI_CALL("TTagSupport.RemoveTagsFromTracks", "TRACKIDS NAME|#ID…", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagList l = TagArgs(a, 1);
    // As with adding, an unreadable track id stops the call before anything is removed.
    TTagSupport::RemoveTagsFromTracks(TrackArg(a, 0), l);
});
MMK_CLI_CALL("TTagSupport.RemoveTagsOfTracks", "TRACKIDS", [](const QStringList& a, CliOut&) {
    Library lib;
    // Takes a list of tracks; DeleteTagsOfTrack below takes a single id.
    TTagSupport::RemoveTagsOfTracks(TrackArg(a, 0));
});
MMK_CLI_CALL("TTagSupport.DeleteTagsOfTrack", "TRACKID", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagSupport::DeleteTagsOfTrack(Int(a, 0, "track id"));
});
MMK_CLI_CALL("TTagSupport.DeleteTagRows", "TAGID", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagSupport::DeleteTagRows(Int(a, 0, "tag id"));
});
MMK_CLI_CALL("TTagSupport.MoveTagsToTrack", "FROMTRACKID TOTRACKID", [](const QStringList& a, CliOut&) {
    Library lib;
    // The direction follows the order of the arguments: source first, target second.
    TTagSupport::MoveTagsToTrack(Int(a, 0, "from track id"), Int(a, 1, "to track id"));
});
MMK_CLI_CALL("TTagSupport.TrackHasTag", "TRACKID TAGID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(TTagSupport::TrackHasTag(Int(a, 0, "track id"), Int(a, 1, "tag id")));
});
MMK_CLI_CALL("TTagSupport.GetTracksOfTag", "TAGID", [](const QStringList& a, CliOut& o) {
    Library lib;
    QList<int> l;
    TTagSupport::GetTracksOfTag(Int(a, 0, "tag id"), l);
    for (int id : l)
        o.item(QString::number(id));
});
MMK_CLI_CALL("TTagSupport.GetTagsOfTracks", "TRACKIDS INCLUDEDELETED LIBRARIES USERTAGS INCLUDEPREVIEW",
             [](const QStringList& a, CliOut& o) {
                 Library lib;
                 TTagList l;
                 // The output list stands in the middle of the flags, so the argument positions do
                 // not line up with the parameters: INCLUDEDELETED is before it, and LIBRARIES,
                 // USERTAGS and INCLUDEPREVIEW come after it.
                 TTagSupport::GetTagsOfTracks(TrackArg(a, 0), Flag(a, 1, "includeDeleted"), l, Flag(a, 2, "libraries"),
                                              Flag(a, 3, "userTags"), Flag(a, 4, "includePreview"));
                 PrintTags(l, o);
             });
MMK_CLI_CALL("TTagSupport.GetUserTagTextOfTrack", "TRACKID INCLUDEDELETED INCLUDEPREVIEW", [](const QStringList& a, CliOut& o) {
    Library lib;
    QString text;
    // The text is returned through the third parameter, between the two flags.
    TTagSupport::GetUserTagTextOfTrack(Int(a, 0, "track id"), Flag(a, 1, "includeDeleted"), text, Flag(a, 2, "includePreview"));
    o.result(text);
});
MMK_CLI_CALL("TTagSupport.GetTagsOfTrackInGroup", "TRACKID INCLUDEDELETED GROUPID INCLUDEPREVIEW", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    // The list again sits between the arguments: GROUPID, argument 2, is the fourth parameter.
    TTagSupport::GetTagsOfTrackInGroup(Int(a, 0, "track id"), Flag(a, 1, "includeDeleted"), l, Int(a, 2, "group id"),
                                       Flag(a, 3, "includePreview"));
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetTagStats", "", [](const QStringList&, CliOut& o) {
    Library lib;
    TTagList l;
    TTagSupport::GetTagStats(l);
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetTrackStatsOfTag", "TAGID", [](const QStringList& a, CliOut& o) {
    Library lib;
    // All three are filled by reference and start at 0.
    int count = 0;
    double duration = 0, size = 0;
    TTagSupport::GetTrackStatsOfTag(Int(a, 0, "tag id"), count, duration, size);
    o.out(QStringLiteral("count"), QString::number(count));
    o.out(QStringLiteral("duration"), QString::number(duration, 'f', 3));
    // Size is a double, and the fixed format with no decimals keeps large values readable:
    // 5000000000 is printed in full, where the default format would give "5e+09".
    o.out(QStringLiteral("size"), QString::number(size, 'f', 0));
});
MMK_CLI_CALL("TTagSupport.GetTrackStatsSQL", "TAGID", [](const QStringList& a, CliOut& o) {
    // Prints the statement text without running it, so no library is needed.
    o.result(TTagSupport::GetTrackStatsSQL(Int(a, 0, "tag id")));
});
MMK_CLI_CALL("TTagSupport.GetAlbumCountsOfTag", "TAGID", [](const QStringList& a, CliOut& o) {
    Library lib;
    QList<QPair<int, int>> l;
    TTagSupport::GetAlbumCountsOfTag(Int(a, 0, "tag id"), l);
    // Each pair is printed as it comes, first value and then second.
    for (const auto& p : l)
        o.row({QString::number(p.first), QString::number(p.second)});
});
MMK_CLI_CALL("TTagSupport.GetTrackIDCondition", "TRACKIDS FIRST LAST", [](const QStringList& a, CliOut& o) {
    // Builds a condition text from the list; the two positions are handed on unchanged.
    o.result(TTagSupport::GetTrackIDCondition(TrackArg(a, 0), Int(a, 1, "first"), Int(a, 2, "last")));
});
MMK_CLI_CALL("TTagSupport.ExportTaggedFiles", "FOLDER [#ID…]", [](const QStringList& a, CliOut& o) {
    Library lib;
    // The usage asks for ids, but a plain name is accepted too and arrives with id 0.
    const TTagList tags = TagArgs(a, 1);
    QStringList written;
    // Without tag arguments a null pointer is passed rather than an empty list, so the method can
    // tell "no selection" from a selection. written receives the files, which are then listed.
    TTagSupport::ExportTaggedFiles(CliArg(a, 0, "folder"), tags.isEmpty() ? nullptr : &tags, &written);
    for (const QString& f : written)
        o.item(f);
});
MMK_CLI_CALL("TTagSupport.GetTagBackupFileName", "FOLDER TAGID DELETEEXISTING", [](const QStringList& a, CliOut& o) {
    o.result(TTagSupport::GetTagBackupFileName(CliArg(a, 0, "folder"), Int(a, 1, "tag id"), Flag(a, 2, "deleteExisting")));
});
MMK_CLI_CALL("TTagSupport.PurgeTagBackupFiles", "", [](const QStringList&, CliOut&) {
    Library lib;
    TTagSupport::PurgeTagBackupFiles();
});
MMK_CLI_CALL("TTagSupport.RestoreTagBackups", "FOLDER [SILENT]", [](const QStringList& a, CliOut& o) {
    Library lib;
    // Declared after lib, so it is released before it. The method works on the map itself, not on
    // the pointer.
    auto map = LoadTrackFileNameMap(1.0);
    // SILENT is optional. The size test comes first and stops Flag from being asked for an
    // argument that is not there; without it the value is false.
    o.result(qint64(TTagSupport::RestoreTagBackups(CliArg(a, 0, "folder"), *map, a.size() > 1 && Flag(a, 1, "silent"))));
});
MMK_CLI_CALL("TTagSupport.RestoreTagFromFile", "PATH", [](const QStringList& a, CliOut& o) {
    Library lib;
    auto map = LoadTrackFileNameMap(1.0);
    // Restores from one file, where RestoreTagBackups takes a folder; both need the same file name
    // map.
    o.result(qint64(TTagSupport::RestoreTagFromFile(CliArg(a, 0, "path"), *map)));
});
MMK_CLI_CALL("GetTagMarkerFileName", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(GetTagMarkerFileName());
});
MMK_CLI_CALL("SetIncrementalTagBackup", "VALUE", [](const QStringList& a, CliOut&) {
    // Sets the value that GetIncrementalTagBackup, registered further down, prints.
    SetIncrementalTagBackup(Flag(a, 0, "value"));
});
MMK_CLI_CALL("TConsistencyCheck.CheckTagGroups", "", [](const QStringList&, CliOut&) {
    Library lib;
    // A static check: there is no TConsistencyCheck object and so no report to print.
    TConsistencyCheck::CheckTagGroups();
});
MMK_CLI_CALL("TConsistencyCheck.CheckBooleanFields", "", [](const QStringList&, CliOut& o) {
    Library lib;
    // Prints the number the check returns instead of report lines, as the two calls after it also
    // do.
    o.result(qint64(TConsistencyCheck::CheckBooleanFields()));
});
MMK_CLI_CALL("TConsistencyCheck.CheckPreviewAlbums", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(qint64(TConsistencyCheck::CheckPreviewAlbums()));
});
MMK_CLI_CALL("TConsistencyCheck.RunIndexScript", "TOLERANT", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(qint64(TConsistencyCheck::RunIndexScript(Flag(a, 0, "tolerant"))));
});
MMK_CLI_CALL("TConsistencyCheck.ResetInvalidMd5sum", "", [](const QStringList&, CliOut&) {
    Library lib;
    TConsistencyCheck::ResetInvalidMd5sum();
});
MMK_CLI_CALL("TConsistencyCheck.CheckReviewed", "", [](const QStringList&, CliOut&) {
    Library lib;
    TConsistencyCheck::CheckReviewed();
});

// The single checks of a run, each printing its report lines.
#define MMK_CC_STEP(NAME)                                                                                  \
    MMK_CLI_CALL("TConsistencyCheck." #NAME, "", [](const QStringList&, CliOut& o) {                      \
        Library lib;                                                                                       \
        TConsistencyCheck check;                                                                           \
        check.NAME();                                                                                      \
        for (const QString& line : check.ReportLines())                                                    \
            o.item(line);                                                                                  \
    })
// The macro builds the registered name and the method call from the same word, so they cannot
// drift apart: this line registers "TConsistencyCheck.CheckFolders" and calls
// check.CheckFolders(). It suits methods that take no arguments and write to the report. Each call
// has a fresh check object, so the report holds the lines of this step alone. Unlike the full run,
// a step does not set the exit code from the errors it finds.
MMK_CC_STEP(CheckFolders);
MMK_CC_STEP(CheckOriginal);
MMK_CC_STEP(CheckPreview);
MMK_CC_STEP(CheckDeleted);
MMK_CC_STEP(CheckMain);
MMK_CC_STEP(CheckUnique);
MMK_CC_STEP(CheckReferences);
MMK_CC_STEP(CheckTags);
MMK_CC_STEP(CheckMetadata);
MMK_CC_STEP(CheckNonSampler);
MMK_CC_STEP(FixDuplicateAlbums);
MMK_CC_STEP(CheckMoreArtists);
MMK_CC_STEP(FixTags);
MMK_CC_STEP(CheckArtists);
MMK_CC_STEP(CheckArtistsOfNormalAlbums);

MMK_CLI_CALL("TTagSupport.GetTagsOfTrack", "TRACKID INCLUDEDELETED LIBRARIES USERTAGS INCLUDEPREVIEW", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    // The same flags and positions as GetTagsOfTracks, but for a single track id.
    TTagSupport::GetTagsOfTrack(Int(a, 0, "track id"), Flag(a, 1, "includeDeleted"), l, Flag(a, 2, "libraries"),
                                Flag(a, 3, "userTags"), Flag(a, 4, "includePreview"));
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetLibrariesOfTrack", "TRACKID INCLUDEDELETED INCLUDEPREVIEW", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    // There are no LIBRARIES and USERTAGS flags to pass here, so INCLUDEPREVIEW is argument 2
    // rather than 4.
    TTagSupport::GetLibrariesOfTrack(Int(a, 0, "track id"), Flag(a, 1, "includeDeleted"), l, Flag(a, 2, "includePreview"));
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.GetUserTagsOfTracks", "TRACKIDS INCLUDEDELETED INCLUDEPREVIEW", [](const QStringList& a, CliOut& o) {
    Library lib;
    TTagList l;
    TTagSupport::GetUserTagsOfTracks(TrackArg(a, 0), Flag(a, 1, "includeDeleted"), l, Flag(a, 2, "includePreview"));
    PrintTags(l, o);
});
MMK_CLI_CALL("TTagSupport.AddTagsToTrack", "TRACKID NAME|#ID…", [](const QStringList& a, CliOut&) {
    Library lib;
    TTagList l = TagArgs(a, 1);
    // l is built before the call, so its names and ids can be mixed freely: "Jazz #12" passes one
    // entry by name and one by id.
    TTagSupport::AddTagsToTrack(Int(a, 0, "track id"), l);
});
MMK_CLI_CALL("TTagSupport.GetTagIDCondition", "#ID…", [](const QStringList& a, CliOut& o) {
    // The ids of the entries are what counts here, so the arguments should be written as "#12"; a
    // plain name would bring in id 0. The same goes for TagIDsToText.
    o.result(TTagSupport::GetTagIDCondition(TagArgs(a, 0)));
});
MMK_CLI_CALL("TTagSupport.TagIDsToText", "#ID…", [](const QStringList& a, CliOut& o) {
    o.result(TTagSupport::TagIDsToText(TagArgs(a, 0)));
});
MMK_CLI_CALL("TTagSupport.ListHasTagID", "TAGID #ID…", [](const QStringList& a, CliOut& o) {
    // The tag looked for is written without "#", the list with it: "5 #3 #5" looks for 5 among 3
    // and 5.
    o.result(TTagSupport::ListHasTagID(Int(a, 0, "tag id"), TagArgs(a, 1)));
});
MMK_CLI_CALL("TTagSupport.TagIdReference", "TAGID", [](const QStringList& a, CliOut& o) {
    o.result(TTagSupport::TagIdReference(Int(a, 0, "tag id")));
});
MMK_CLI_CALL("TTagSupport.ReportProgress", "POSITION MAXIMUM TOP BASE", [](const QStringList& a, CliOut& o) {
    // Passed as a variable that lives for this one call, so every run starts from the same state.
    double last = -1000;
    // Position and maximum are passed in the wide type CliIntArg returns, while top and base are
    // narrowed to int. The callback prints one row for each report it receives, so a call that
    // reports nothing prints no rows.
    TTagSupport::ReportProgress(CliIntArg(a, 0, "position"), CliIntArg(a, 1, "maximum"), last,
                                [&](int p, int m) { o.row({QString::number(p), QString::number(m)}); }, Int(a, 2, "top"),
                                Int(a, 3, "base"));
});
MMK_CLI_CALL("GetIncrementalTagBackup", "", [](const QStringList&, CliOut& o) { o.result(GetIncrementalTagBackup()); });
MMK_CLI_CALL("TConsistencyCheck.GetSingleArtistOfAlbum", "ALBUMID", [](const QStringList& a, CliOut& o) {
    Library lib;
    // The single-album helpers are static and can be asked directly, without running a check
    // first.
    o.result(qint64(TConsistencyCheck::GetSingleArtistOfAlbum(Int(a, 0, "album id"))));
});
MMK_CLI_CALL("TConsistencyCheck.CountTitlesOfAlbum", "ALBUMID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(qint64(TConsistencyCheck::CountTitlesOfAlbum(Int(a, 0, "album id"))));
});
MMK_CLI_CALL("TConsistencyCheck.CheckFolderParents", "", [](const QStringList&, CliOut& o) {
    Library lib;
    TConsistencyCheck check;
    // Written out in full, but it behaves like the steps made by MMK_CC_STEP: a fresh object, one
    // check, then its report.
    check.CheckFolderParents();
    for (const QString& line : check.ReportLines())
        o.item(line);
});
MMK_CLI_CALL("TConsistencyCheck.CheckUniqueIDs", "TABLE IDCOLUMN", [](const QStringList& a, CliOut& o) {
    // Read and checked before the library is created, so a refused name ends the call early. The
    // comparison ignores case, so "artist" and "artistid" are accepted. The step takes arguments,
    // which is why it is not made with MMK_CC_STEP.
    const QString table = CliArg(a, 0, "table"), column = CliArg(a, 1, "id column");
    // Table and column names go into the statement text: only the checked ones.
    if (!QStringList{QStringLiteral("Artist"), QStringLiteral("Album"), QStringLiteral("Title")}.contains(table, Qt::CaseInsensitive)
        || !QStringList{QStringLiteral("ArtistID"), QStringLiteral("AlbumID"), QStringLiteral("TrackID")}.contains(column, Qt::CaseInsensitive))
        throw CliError(QStringLiteral("table must be Artist, Album or Title and the column ArtistID, AlbumID or TrackID"));
    // Reached only with a table and a column from the two lists above.
    Library lib;
    TConsistencyCheck check;
    check.CheckUniqueIDs(table, column);
    for (const QString& line : check.ReportLines())
        o.item(line);
});
// Produces its text without the database, so each call can run on its own.
MMK_CLI_CALL("TConsistencyCheck.NewGuidText", "", [](const QStringList&, CliOut& o) { o.result(TConsistencyCheck::NewGuidText()); });
