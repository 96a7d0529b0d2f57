// Playlist files, their resolution and path changes: "mmkcli playlist read |
// resolve | repair | save | append | create | register | update | mark | pathchange"
// and the functions of TPlaylistTool, TResolvePlaylist and TPathChange as
// "mmkcli call". Positions in the output count from 1, as the editor shows
// them.
#include "CliEngine.h"
#include "CliRegistry.h"
#include "PlaylistCli.h"
#include "core/ProgramState.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/Merge.h"
#include "player/PathChange.h"
#include "player/PlaylistTool.h"
#include "player/RepairPlaylist.h"
#include "player/ResolvePlaylist.h"
#include "tags/MP3List.h"

#include <QFileInfo>

using CliEngine::B;
using CliEngine::Num;

namespace {


// An empty path and one that IsWindowsPathForm accepts pass through unchanged; QFileInfo would
// take such a Windows path for a relative name here and put the working folder in front of it.
// Other paths become absolute against the working folder: run in /tmp, "lists/a.m3u" becomes
// "/tmp/lists/a.m3u". The file need not exist for this.
QString EntryPath(const QString& p)
{
    return p.isEmpty() || TPlaylistTool::IsWindowsPathForm(p) ? p : QFileInfo(p).absoluteFilePath();
}

// What the create and append operations give back.
struct TWritten {
    QString File;
    // The -1 in both ids stays visible in the output when the library call sets no artist or
    // album.
    int ArtistID = -1;
    int AlbumID = -1;
    // As a command prints it, and as a call prints its out-parameters.
    void Rows(CliOut& o) const
    {
        o.row({QStringLiteral("written"), File});
        o.row({QStringLiteral("artistid"), Num(ArtistID)});
        o.row({QStringLiteral("albumid"), Num(AlbumID)});
    }
    // Same three values as Rows, but under the names of the library function's out-parameters,
    // because the call form shows a function's interface.
    void Outs(CliOut& o) const
    {
        o.out(QStringLiteral("WrittenFileName"), File);
        o.out(QStringLiteral("ArtistID"), Num(ArtistID));
        o.out(QStringLiteral("AlbumID"), Num(AlbumID));
    }
};

// Reads the arguments from index from to the end as ids, keeping their order and repeats. When
// from lies past the last argument the list is empty and no error is raised.
QList<int> TrackIds(const QStringList& a, int from)
{
    QList<int> ids;
    for (int i = from; i < a.size(); ++i)
        ids << int(CliIntArg(a, i, "TRACKID"));
    return ids;
}

// Shared by "playlist create" and the CreatePlaylistFromTrackIds call, which differ in how they
// print the result. The caller has to hold a PlaylistCli::Library while this runs.
TWritten CreateFromIds(const QStringList& a)
{
    TWritten w;
    TPlaylistTool::CreatePlaylistFromTrackIds(EntryPath(CliArg(a, 0, "FILE")), TrackIds(a, 1), w.File, w.ArtistID, w.AlbumID);
    return w;
}

// An entry for AppendListToPlaylist: the library's values of a known file.
RPENodeData EntryOf(const QString& path)
{
    RPENodeData d;
    // Set before the query, so a file the library doesn't know still yields a usable entry, with
    // its name and the defaults of RPENodeData for the rest.
    d.FileName = EntryPath(path);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // A title counts if the path is its file name or its source file name, compared without regard
    // to case. The joins are inner ones: a title whose artist or album has no row with main = 1 is
    // not found, and the entry then keeps just its file name.
    q->SQL = QStringLiteral("select title.trackname, title.duration, title.tracknumber, title.artistid, title.albumid,"
                            " artist.artistname, album.albumname from title, artist, album where (title.filename = ?"
                            " collate unicode_ci or title.sourcefilename = ? collate unicode_ci) and title.main = 1"
                            " and title.deleted = 0 and artist.artistid = title.artistid and artist.main = 1"
                            " and album.albumid = title.albumid and album.main = 1");
    // The statement has two placeholders for the same path, so it is bound twice.
    q->Params = {d.FileName, d.FileName};
    q->Open();
    // Takes the first row and ignores further ones; the statement sets no order among several
    // matches.
    if (!q->Eof()) {
        // The field numbers follow the select list above, from trackname as 0 to albumname as 6. A
        // new column belongs at its end, or these indexes shift.
        d.Title = q->Fields(0)->AsString();
        d.Duration = q->Fields(1)->AsFloat();
        d.TrackNumber = q->Fields(2)->AsInteger();
        d.ArtistID = q->Fields(3)->AsInteger();
        d.AlbumID = q->Fields(4)->AsInteger();
        d.Artist = q->Fields(5)->AsString();
        d.Album = q->Fields(6)->AsString();
    }
    return d;
}

// Prints item|POSITION|MATCHSTATE|ENTRY|RESOLVED|ARTIST|ALBUM|TITLE|EXISTS. The resolve command
// and the Resolve, RematchItem and MatchWithWildcards calls share it, so a change to the columns
// shows in the output of all four.
void PrintResolved(CliOut& o, const TResolvedPlaylist& items)
{
    for (int i = 0; i < items.Count(); ++i) {
        const TResolvedPlaylistItem* it = items.GetItem(i);
        o.row({QStringLiteral("item"), Num(i + 1), Num(it->MatchState), it->EntryFileName, it->ResolvedFileName,
               it->Artist, it->Album, it->Title, B(it->FileExists)});
    }
}

// An unresolved item of the names given (artist, album, title).
TResolvedPlaylistItem* NamedItem(TResolvedPlaylist& items, const QStringList& a)
{
    // The item lives in the caller's list, so what a matching function changes through the
    // returned pointer is what PrintResolved prints afterwards.
    TResolvedPlaylistItem* it = items.Add();
    // value() gives an empty string for an argument that is absent, so "ARTIST" alone is accepted
    // and leaves album and title empty.
    it->Artist = a.value(0);
    it->Album = a.value(1);
    it->Title = a.value(2);
    // Gives the item a known state before matching; a -1 in the output means the matching function
    // left it as it was, or set -1 itself.
    it->MatchState = -1;
    return it;
}

} // namespace

// ---- Commands ---------------------------------------------------------------------------

MMK_CLI_COMMAND("playlist read", "FILE", [](const QStringList& a, CliOut& o) {
    // Declared before the tool so that it is destroyed after it. The other commands and calls here
    // that need the library keep the same order.
    PlaylistCli::Library lib;
    TPlaylistTool tool(-1, QString(), EntryPath(CliArg(a, 0, "FILE")));
    // The constructor has already read the file, so its error is known here, before a row is
    // printed.
    if (!tool.ReadError.isEmpty())
        throw CliError(tool.ReadError);
    tool.UpdateTitles();
    o.row({QStringLiteral("kind"), Num(tool.Kind)});
    for (int i = 0; i < tool.Entries.size(); ++i) {
        // Tracks can be shorter than Entries and can hold null pointers. Both cases lead to t
        // being null and the row showing -1 as track id, so the entry itself is still listed.
        const TMP3Item* t = i < int(tool.Tracks.size()) ? tool.Tracks[size_t(i)].get() : nullptr;
        o.row({QStringLiteral("entry"), Num(i + 1), tool.Entries.at(i), tool.EntryTitles.at(i), Num(tool.EntryDurations.at(i)),
               Num(t ? t->TrackID : -1)});
    }
});

// Prints the items as Resolve left them in r.Items, one row per entry, and changes nothing in
// between.
MMK_CLI_COMMAND("playlist resolve", "FILE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TResolvePlaylist r;
    r.Resolve(EntryPath(CliArg(a, 0, "FILE")));
    PrintResolved(o, r.Items);
});

// The repair's rows (repair|STATE|STATETEXT|POSITION|ORG|NEW|ARTIST|ALBUM|TITLE),
// then modified|0/1; the corrections apply in the order given before a save.
MMK_CLI_COMMAND("playlist repair", "FILE [--assign POS FILE] [--delete POS] [--new] [--save [AS]]", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TRepairPlaylist r;
    r.RepairPlaylist(EntryPath(CliArg(a, 0, "FILE")));
    // Turns a POS argument into an index into r.Rows, which is what AssignFile and DeleteRows
    // take. It searches afresh on each use because an earlier --delete or --new may have changed
    // the rows. The comparison is on text, so "03" does not find position 3 and ends in the same
    // error as a position that doesn't exist.
    auto rowOf = [&r](const QString& position) {
        for (int i = 0; i < r.Rows.size(); ++i)
            if (QString::number(r.Rows.at(i).Position) == position)
                return i;
        throw CliError(QStringLiteral("no entry at position %1").arg(position));
    };
    // Starts at 1 because a[0] is the playlist, and each branch skips the values it uses. With
    // "list.m3u --assign 3 b.mp3 --save" the size is 5: at i = 1 the test 1 + 2 < 5 holds, i moves
    // to 3, and the loop's own step reaches --save at 4.
    for (int i = 1; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--assign") && i + 2 < a.size()) {
            r.AssignFile(rowOf(a.at(i + 1)), EntryPath(a.at(i + 2)));
            // Steps over POS and FILE, which would otherwise be read as options and rejected.
            i += 2;
        } else if (a.at(i) == QLatin1String("--delete") && i + 1 < a.size()) {
            r.DeleteRows({rowOf(a.at(++i))});
        } else if (a.at(i) == QLatin1String("--new")) {
            r.NewEntry();
        } else if (a.at(i) == QLatin1String("--save")) {
            // AS is optional: the next argument is taken as the name unless it starts with "--".
            // "--save --new" therefore saves with an empty name and then adds an entry.
            // Corrections given after a --save are not part of what that save wrote.
            const QString as = i + 1 < a.size() && !a.at(i + 1).startsWith(QLatin1String("--")) ? EntryPath(a.at(++i)) : QString();
            o.row({QStringLiteral("written"), r.Save(as)});
        } else {
            // Also reached by --assign or --delete with too few values after it, since their
            // conditions include the count.
            throw CliError(QStringLiteral("unknown repair option: %1").arg(a.at(i)));
        }
    }
    // Printed after the whole option list has run, so the rows show the state after the last
    // correction, not the one that was read.
    for (const TRepairNodeData& d : r.Rows)
        o.row({QStringLiteral("repair"), Num(d.State), TRepairPlaylist::StateText(d.State), Num(d.Position), d.OrgFileName, d.NewFileName,
               d.Artist, d.Album, d.Title});
    o.row({QStringLiteral("modified"), r.Modified ? QStringLiteral("1") : QStringLiteral("0")});
});

// Just FILE goes through EntryPath; the lines are handed over as typed, so relative entries and
// comment lines keep their form.
MMK_CLI_COMMAND("playlist save", "FILE LINE…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    QString written;
    TPlaylistTool::SavePlaylistFile(a.mid(1), EntryPath(CliArg(a, 0, "FILE")), written, true);
    o.row({QStringLiteral("written"), written});
});

MMK_CLI_COMMAND("playlist append", "FILE ENTRY… (a track id or a file)", [](const QStringList& a, CliOut& o) {
    // Has to exist before the loop below, because EntryOf queries the database while the arguments
    // are being sorted.
    PlaylistCli::Library lib;
    const QString file = EntryPath(CliArg(a, 0, "FILE"));
    QList<int> ids;
    QList<RPENodeData> entries;
    for (const QString& e : a.mid(1)) {
        bool number = false;
        // The whole argument must be a number to count as an id: "12" is a track id, "12.mp3" a
        // file. A file really named "12" can be given as "./12".
        const int id = e.toInt(&number);
        if (number)
            ids << id;
        else
            entries << EntryOf(e);
    }
    // Ids and files go to different library functions, each of which takes one kind, so a mixture
    // could not keep the order given. It is refused before the playlist is touched.
    if (!ids.isEmpty() && !entries.isEmpty())
        throw CliError(QStringLiteral("give track ids or files, not both"), 2);
    TWritten w;
    // With no entries at all the second branch runs with an empty list.
    if (!ids.isEmpty())
        TPlaylistTool::AppendTracksToPlaylist(file, ids, w.File, w.ArtistID, w.AlbumID);
    else
        TPlaylistTool::AppendListToPlaylist(file, entries, w.File, w.ArtistID, w.AlbumID);
    w.Rows(o);
});

MMK_CLI_COMMAND("playlist create", "FILE TRACKID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    CreateFromIds(a).Rows(o);
});

// Registers the file and then looks the record up again. The row found, not the return value of
// the merge, decides whether the command succeeds.
MMK_CLI_COMMAND("playlist register", "FILE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    const QString file = EntryPath(CliArg(a, 0, "FILE"));
    TMerge m;
    m.AppendPlaylistToMetadata(3, QVariant(), QVariant(), file, true, false, false, false);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The path is compared as it stands, without the unicode_ci collation that EntryOf uses, and
    // records marked as deleted do not count.
    q->SQL = QStringLiteral("select DataID from metadata where (filename = ? or sourcefilename = ?) and deleted = 0");
    q->Params = {file, file};
    q->Open();
    if (q->Eof())
        throw CliError(QStringLiteral("not registered: ") + file);
    o.row({QStringLiteral("dataid"), q->Fields(0)->AsString()});
});

// Without --new-paths the entries keep their names (only PlaylistInfo is
// written; the commit rewrites the list when it moves the titles); with it
// the titles in preview get the names the next commit gives them, with
// --rename-committed the committed ones.
MMK_CLI_COMMAND("playlist update", "DATAID FILE [TARGET] [--new-paths] [--rename-committed] [--no-info]",
                [](const QStringList& args, CliOut& o) {
    // Works on a copy from which the switches are removed, so that DATAID, FILE and TARGET sit at
    // 0, 1 and 2 wherever the switches were typed.
    QStringList a = args;
    const bool renameCommitted = a.removeAll(QStringLiteral("--rename-committed")) > 0;
    // removeAll has to stand left of the ||. With the operands swapped, --rename-committed would
    // short-circuit it and "--new-paths" would stay in the list: "7 a.m3u --new-paths
    // --rename-committed" would then have three arguments left and take "--new-paths" as TARGET.
    // --rename-committed alone switches the new paths on too.
    const bool newPaths = a.removeAll(QStringLiteral("--new-paths")) > 0 || renameCommitted;
    const bool noInfo = a.removeAll(QStringLiteral("--no-info")) > 0;
    PlaylistCli::Library lib;
    const QString file = EntryPath(CliArg(a, 1, "FILE"));
    // The second argument is the file to write and the third the one to read; without TARGET both
    // are FILE.
    TPlaylistTool tool(int(CliIntArg(a, 0, "DATAID")), a.size() > 2 ? EntryPath(a.at(2)) : file, file);
    if (!tool.ReadError.isEmpty())
        throw CliError(tool.ReadError);
    // The three settings are made before Update, which is the step that uses them.
    tool.SetRenameCommitted(renameCommitted);
    tool.SetComputeNewPaths(newPaths);
    tool.WritePlaylistInfo = !noInfo;
    const bool ok = tool.Update();
    // The entries are printed whether or not Update succeeded. An entry without a track shows -1,
    // and one beyond the end of NewPaths an empty new name.
    for (int i = 0; i < tool.Entries.size(); ++i) {
        const TMP3Item* t = i < int(tool.Tracks.size()) ? tool.Tracks[size_t(i)].get() : nullptr;
        o.row({QStringLiteral("entry"), Num(i + 1), tool.Entries.at(i), Num(t ? t->TrackID : -1),
               i < tool.NewPaths.size() ? tool.NewPaths.at(i) : QString()});
    }
    o.row({QStringLiteral("written"), tool.FileName});
    o.row({QStringLiteral("update"), B(ok)});
    // Sets the exit code instead of throwing, so the rows above still belong to a complete output.
    if (!ok)
        o.exitCode = 1;
});

MMK_CLI_COMMAND("playlist mark", "TAGID FILE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    // The file is opened just for its entries: -1 and an empty target mean no record and no file
    // to write.
    TPlaylistTool tool(-1, QString(), EntryPath(CliArg(a, 1, "FILE")));
    if (!tool.ReadError.isEmpty())
        throw CliError(tool.ReadError);
    // A negative TAGID stands for the library's own playlist tag, so "playlist mark -1 a.m3u"
    // needs no knowledge of its id. 0 is passed on as given.
    int tagId = int(CliIntArg(a, 0, "TAGID"));
    if (tagId < 0)
        tagId = TTagSupport::GetPlaylistTagID();
    int notFound = 0, found = 0;
    // The out-parameters come in the order not found, found, the reverse of the rows printed
    // below.
    TPlaylistTool::MarkPlaylistTracks(tool.Entries, tagId, {}, notFound, found);
    o.row({QStringLiteral("found"), Num(found)});
    o.row({QStringLiteral("notfound"), Num(notFound)});
});

MMK_CLI_COMMAND("playlist pathchange", "OLD NEW [--lists] [--regex] [--no-library] [--readonly] [--list FILE…]",
                [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // The switches are taken out before --list is looked for, so they also work behind the files.
    // "A B --list x.m3u --regex" gives regex mode with x.m3u as the one file.
    const bool lists = a.removeAll(QStringLiteral("--lists")) > 0;
    const bool regex = a.removeAll(QStringLiteral("--regex")) > 0;
    const bool noLibrary = a.removeAll(QStringLiteral("--no-library")) > 0;
    // Set before the Library object below is created, so the mode is already in force when the
    // library is opened.
    if (a.removeAll(QStringLiteral("--readonly")) > 0)
        SetLibraryReadOnlyMode(true);
    QStringList files;
    // --list claims everything after it, so OLD and NEW must come before it. Cutting the tail off
    // first also keeps the files from being counted as OLD and NEW in the argument check.
    const int listAt = int(a.indexOf(QStringLiteral("--list")));
    if (listAt >= 0) {
        for (const QString& f : a.mid(listAt + 1))
            files << EntryPath(f);
        a = a.mid(0, listAt);
    }
    CliNeedArgs(a, 2, "OLD NEW");
    PlaylistCli::Library lib;
    TPathChange change;
    change.Source = a.at(0);
    change.Target = a.at(1);
    change.RegexMode = regex;
    bool delimiters = false;
    // Runs before either change step. A text returned here ends the command with nothing changed,
    // while differing delimiters merely give a warning row and the work goes on.
    const QString problem = TPathChange::CheckInput(change.Source, change.Target, regex, delimiters);
    if (!problem.isEmpty())
        throw CliError(problem, 2);
    if (delimiters)
        o.row({QStringLiteral("warning"), QStringLiteral("delimiters")});
    // Set before the change steps so that their status texts reach the output. The lambda keeps a
    // reference to o, which belongs to the caller and outlives change.
    change.OnStatus = [&o](const QString& t) { o.row({QStringLiteral("status"), t}); };
    // The library step is left out in regex mode even without --no-library; the expression then
    // applies to playlist files alone.
    if (!regex && !noLibrary) {
        change.ExecuteLibraryChange();
        // Read straight after the step, because the playlist step below uses the same object and
        // its count and text.
        o.row({QStringLiteral("library"), Num(change.ChangeCount), change.ResultText()});
    }
    if (lists) {
        // Registered lists whose file is gone are reported and left out. Files named with --list
        // are not tested like this and go on to the change as given.
        for (const QString& f : TPathChange::RegisteredPlaylists()) {
            if (QFileInfo(f).isFile())
                files << f;
            else
                o.row({QStringLiteral("skipped"), f});
        }
    }
    // With --lists the step runs and prints its row even if no file remains, so the output shows
    // that the lists were considered. Without --lists and --list it is skipped.
    if (!files.isEmpty() || lists) {
        // A list can be both registered and named with --list; without this it would be changed
        // twice. The comparison is exact, so two spellings of one path count as two files.
        files.removeDuplicates();
        change.ExecutePlaylistChange(files);
        o.row({QStringLiteral("lists"), Num(change.ChangeCount), change.ResultText()});
    }
});

// ---- Functions ---------------------------------------------------------------------------

MMK_CLI_CALL("TPlaylistTool.ExpandPlaylistEntry", "FOLDER ENTRY", [](const QStringList& a, CliOut& o) {
    // Both texts go in as typed, without EntryPath, so the result does not depend on the working
    // folder. The path functions below do the same.
    o.result(TPlaylistTool::ExpandPlaylistEntry(CliArg(a, 0, "FOLDER"), CliArg(a, 1, "ENTRY")));
});
// value(0) turns an absent TEXT into an empty string, so the function's answer to empty text can
// be seen.
MMK_CLI_CALL("TPlaylistTool.LengthSecondsOf", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(QString::number(TPlaylistTool::LengthSecondsOf(a.value(0))));
});
MMK_CLI_CALL("TPlaylistTool.CombinePath", "BASE RELATIVE", [](const QStringList& a, CliOut& o) {
    // RELATIVE may be left out and is then empty; BASE is required.
    o.result(TPlaylistTool::CombinePath(CliArg(a, 0, "BASE"), a.value(1)));
});
MMK_CLI_CALL("TPlaylistTool.NormalizePath", "PATH", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistTool::NormalizePath(CliArg(a, 0, "PATH")));
});
MMK_CLI_CALL("TPlaylistTool.SplitPathComponents", "PATH", [](const QStringList& a, CliOut& o) {
    QStringList c;
    TPlaylistTool::SplitPathComponents(CliArg(a, 0, "PATH"), c);
    for (const QString& s : c)
        o.item(s);
});
MMK_CLI_CALL("TPlaylistTool.ExtractRelativePath", "FROMFOLDER TOFOLDER", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistTool::ExtractRelativePath(CliArg(a, 0, "FROMFOLDER"), CliArg(a, 1, "TOFOLDER")));
});
MMK_CLI_CALL("TPlaylistTool.MakeRelativeFileName", "FOLDER FILE", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistTool::MakeRelativeFileName(CliArg(a, 0, "FOLDER"), CliArg(a, 1, "FILE")));
});
MMK_CLI_CALL("TPlaylistTool.SlashesToBackslashes", "PATH", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistTool::SlashesToBackslashes(CliArg(a, 0, "PATH")));
});
MMK_CLI_CALL("TPlaylistTool.AddServerPrefix", "LINE SERVER", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistTool::AddServerPrefix(CliArg(a, 0, "LINE"), CliArg(a, 1, "SERVER")));
});
MMK_CLI_CALL("TPlaylistTool.CutServerPrefix", "PATH SERVER", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistTool::CutServerPrefix(CliArg(a, 0, "PATH"), CliArg(a, 1, "SERVER")));
});
// The two options come from the arguments rather than from the settings, so no library is opened.
// Other members of TPlaylistOptions keep their defaults.
MMK_CLI_CALL("TPlaylistTool.ExtUrlLine", "FILE CUTSERVER UTF8", [](const QStringList& a, CliOut& o) {
    TPlaylistOptions opt;
    opt.CutExtUrlServerInPlaylist = CliBoolArg(a, 1, "CUTSERVER");
    opt.UseExtUrlInPlaylistUTF8 = CliBoolArg(a, 2, "UTF8");
    o.result(TPlaylistTool::ExtUrlLine(CliArg(a, 0, "FILE"), opt));
});
// All four values are optional and empty when absent, which shows how the format deals with gaps.
// TRACK is passed as text, not as a number.
MMK_CLI_CALL("TPlaylistTool.FormatPlaylistTitle", "ARTIST ALBUM TITLE TRACK", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    o.result(TPlaylistTool::FormatPlaylistTitle(a.value(0), a.value(1), a.value(2), a.value(3)));
});
MMK_CLI_CALL("TPlaylistTool.UseExtendedM3U", "", [](const QStringList&, CliOut& o) {
    PlaylistCli::Library lib;
    o.result(TPlaylistTool::UseExtendedM3U());
});
MMK_CLI_CALL("TPlaylistTool.LoadPlaylistLines", "FILE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    QStringList lines;
    TPlaylistTool::LoadPlaylistLines(EntryPath(CliArg(a, 0, "FILE")), lines);
    for (const QString& l : lines)
        o.item(l);
});
// The same work as "playlist save", with the written name shown as an out-parameter.
MMK_CLI_CALL("TPlaylistTool.SavePlaylistFile", "FILE LINE…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    QString written;
    TPlaylistTool::SavePlaylistFile(a.mid(1), EntryPath(CliArg(a, 0, "FILE")), written, true);
    o.out(QStringLiteral("WrittenFileName"), written);
});
// There is no FILE argument, so the M3U lines start at index 0. The converted lines are printed,
// not saved.
MMK_CLI_CALL("TPlaylistTool.M3ULinesToPLS", "LINE…", [](const QStringList& a, CliOut& o) {
    for (const QString& l : TPlaylistTool::M3ULinesToPLS(a))
        o.item(l);
});
MMK_CLI_CALL("TPlaylistTool.AppendTracksToPlaylist", "FILE TRACKID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TWritten w;
    TPlaylistTool::AppendTracksToPlaylist(EntryPath(CliArg(a, 0, "FILE")), TrackIds(a, 1), w.File, w.ArtistID, w.AlbumID);
    w.Outs(o);
});
// Prints one item per track id, and nothing for an empty result.
MMK_CLI_CALL("TPlaylistTool.GetPlaylistTrackIDs", "DATAID", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    for (int id : TPlaylistTool::GetPlaylistTrackIDs(int(CliIntArg(a, 0, "DATAID"))))
        o.item(Num(id));
});
MMK_CLI_CALL("TPlaylistTool.GetPlaylistsOfTrack", "TRACKID", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    for (int id : TPlaylistTool::GetPlaylistsOfTrack(int(CliIntArg(a, 0, "TRACKID"))))
        o.item(Num(id));
});
// Matches a single made-up item, so no playlist file is needed. The output is one row with
// position 1 whose entry file name is the item's default.
MMK_CLI_CALL("TResolvePlaylist.RematchItem", "ARTIST ALBUM TITLE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TResolvedPlaylist items;
    TResolvePlaylist::RematchItem(*NamedItem(items, a));
    PrintResolved(o, items);
});
MMK_CLI_CALL("TResolvePlaylist.MatchWithWildcards", "ARTIST ALBUM TITLE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TResolvedPlaylist items;
    TResolvePlaylist::MatchWithWildcards(*NamedItem(items, a));
    PrintResolved(o, items);
});
// Sets just the prefix pair and asks for one path; nothing is written and no library is needed.
// TARGET is read with value(), which accepts an empty text.
MMK_CLI_CALL("TPathChange.ReplacePrefix", "SOURCE TARGET PATH", [](const QStringList& a, CliOut& o) {
    TPathChange c;
    c.Source = CliArg(a, 0, "SOURCE");
    c.Target = a.value(1);
    o.result(c.ReplacePrefix(CliArg(a, 2, "PATH")));
});
MMK_CLI_CALL("TPathChange.PlaylistStartText", "PLAYLIST", [](const QStringList& a, CliOut& o) {
    o.result(TPathChange::PlaylistStartText(CliArg(a, 0, "PLAYLIST")));
});
// Missing texts are passed on as empty, so the messages for empty input can be seen. An empty
// result means that the input is accepted, as "playlist pathchange" reads it too.
MMK_CLI_CALL("TPathChange.CheckInput", "SOURCE TARGET REGEX", [](const QStringList& a, CliOut& o) {
    bool delimiters = false;
    o.result(TPathChange::CheckInput(a.value(0), a.value(1), CliBoolArg(a, 2, "REGEX"), delimiters));
    o.out(QStringLiteral("delimitersDiffer"), B(delimiters));
});
MMK_CLI_CALL("TPathChange.LoadPreviewRows", "[SOURCE TARGET]", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TPathChange c;
    c.Source = a.value(0);
    c.Target = a.value(1);
    // The rows are loaded once and handed to UpdatePreview, so both columns come from the same
    // data.
    const QStringList old = TPathChange::LoadPreviewRows();
    const QStringList now = c.UpdatePreview(old);
    // Pairs the lists by index, so UpdatePreview has to return one row per row given, in the same
    // order.
    for (int i = 0; i < old.size(); ++i)
        o.row({old.at(i), now.at(i)});
});
MMK_CLI_CALL("TPathChange.ChangePlaylistFile", "SOURCE TARGET REGEX FILE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TPathChange c;
    c.Source = CliArg(a, 0, "SOURCE");
    c.Target = a.value(1);
    // Source, Target and the mode are in place before the file is changed. The object is new for
    // this call, so the count and the text below concern this one file.
    c.RegexMode = CliBoolArg(a, 2, "REGEX");
    c.ChangePlaylistFile(EntryPath(CliArg(a, 3, "FILE")));
    o.result((long long)c.ChangeCount);
    o.out(QStringLiteral("ResultText"), c.ResultText());
});

namespace {

// Library records of titles, as a selection of the library tree carries them.
QList<const TMP3Item*> Records(const QStringList& a, int from, std::vector<std::unique_ptr<TMP3Item>>& owner)
{
    // The list holds plain pointers into owner, so owner must live as long as the list is used.
    QList<const TMP3Item*> list;
    for (int i = from; i < a.size(); ++i) {
        // CreateFromTrackID hands over a new object, and the unique_ptr takes charge of it at
        // once. When the vector grows it moves the unique_ptrs, not the objects, so pointers
        // already in the list stay valid.
        owner.emplace_back(TMP3Item::CreateFromTrackID(int(CliIntArg(a, i, "TRACKID"))));
        list << owner.back().get();
    }
    return list;
}

} // namespace

MMK_CLI_CALL("TPlaylistTool.CreatePlaylistFromTrackIds", "FILE TRACKID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    CreateFromIds(a).Outs(o);
});
MMK_CLI_CALL("TPlaylistTool.CreatePlaylistFromTree", "FILE TRACKID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    // Declared outside the call so that the records outlive it, and after lib so that they are
    // released before the library. AppendTreeToPlaylist follows the same pattern.
    std::vector<std::unique_ptr<TMP3Item>> owner;
    TWritten w;
    TPlaylistTool::CreatePlaylistFromTree(EntryPath(CliArg(a, 0, "FILE")), Records(a, 1, owner), w.File, w.ArtistID, w.AlbumID);
    w.Outs(o);
});
MMK_CLI_CALL("TPlaylistTool.AppendTreeToPlaylist", "FILE TRACKID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    std::vector<std::unique_ptr<TMP3Item>> owner;
    TWritten w;
    TPlaylistTool::AppendTreeToPlaylist(EntryPath(CliArg(a, 0, "FILE")), Records(a, 1, owner), w.File, w.ArtistID, w.AlbumID);
    w.Outs(o);
});
MMK_CLI_CALL("TPlaylistTool.AppendListToPlaylist", "FILE ENTRYFILE…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    QList<RPENodeData> entries;
    // Takes files alone, unlike "playlist append": a number here is treated as a file name.
    // EntryOf needs the library opened above.
    for (int i = 1; i < a.size(); ++i)
        entries << EntryOf(a.at(i));
    TWritten w;
    TPlaylistTool::AppendListToPlaylist(EntryPath(CliArg(a, 0, "FILE")), entries, w.File, w.ArtistID, w.AlbumID);
    w.Outs(o);
});
MMK_CLI_CALL("TPlaylistTool.MarkPlaylistTracks", "TAGID FILE…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    QStringList files;
    for (int i = 1; i < a.size(); ++i)
        files << EntryPath(a.at(i));
    int notFound = 0, found = 0;
    // TAGID is passed as it is; the replacement of a negative id by the playlist tag belongs to
    // the "playlist mark" command.
    TPlaylistTool::MarkPlaylistTracks(files, int(CliIntArg(a, 0, "TAGID")), {}, notFound, found);
    o.out(QStringLiteral("NotFoundCount"), Num(notFound));
    o.out(QStringLiteral("FoundCount"), Num(found));
});
// Shows what reading the file alone gives: no library is opened and UpdateTitles is not called, so
// titles and durations are those the constructor left.
MMK_CLI_CALL("TPlaylistTool.ReadPlaylist", "FILE", [](const QStringList& a, CliOut& o) {
    TPlaylistTool tool(-1, QString(), EntryPath(CliArg(a, 0, "FILE")));
    o.result((long long)tool.Kind);
    for (int i = 0; i < tool.Entries.size(); ++i)
        o.row({tool.Entries.at(i), tool.EntryTitles.at(i), Num(tool.EntryDurations.at(i))});
    // A read error is printed as an out-parameter after the rows rather than thrown, so whatever
    // was read stays visible with it.
    if (!tool.ReadError.isEmpty())
        o.out(QStringLiteral("ReadError"), tool.ReadError);
});
MMK_CLI_CALL("TResolvePlaylist.Resolve", "FILE", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    TResolvePlaylist r;
    r.Resolve(EntryPath(CliArg(a, 0, "FILE")));
    PrintResolved(o, r.Items);
});
