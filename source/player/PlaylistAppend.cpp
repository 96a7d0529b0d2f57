// New playlists from library titles, entries appended to existing ones, and
// the look-ups between registered playlists and their titles.
#include "player/PlaylistTool.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "database/Query.h"
#include "database/TagSupport.h"
#include "tags/MP3List.h"

#include <QFileInfo>

namespace {

const char* const kSender = "TPlaylistTool";

bool IsPls(const QString& fileName) { return QFileInfo(fileName).suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0; }

// The lines of a list as M3U lines (a PLS file's entries with their titles
// and lengths), so that appending works the same for every kind.
QStringList ReadAsM3ULines(const QString& fileName)
{
    // Anything but a PLS file is taken line by line as loaded, so its first line still decides
    // later whether it counts as extended.
    if (!IsPls(fileName)) {
        QStringList lines;
        TPlaylistTool::LoadPlaylistLines(fileName, lines);
        return lines;
    }
    TPlaylistTool tool(-1, QString(), fileName);
    // Raising here stops an append before anything is saved, so a list that could not be read is
    // not replaced by the new items alone.
    if (!tool.ReadError.isEmpty())
        throw EMelomark(tool.ReadError);
    // This header makes IsExtended true for a PLS file, so the appended items get #EXTINF lines as
    // well.
    QStringList lines{QStringLiteral("#EXTM3U")};
    for (int i = 0; i < tool.Entries.size(); ++i) {
        // Entries, EntryTitles and EntryDurations are read by the same index. An entry with
        // neither title nor length gets just its name line.
        if (!tool.EntryTitles.at(i).isEmpty() || tool.EntryDurations.at(i) != 0)
            lines << QStringLiteral("#EXTINF:%1,%2").arg(tool.EntryDurations.at(i)).arg(TPlaylistTool::OneLine(tool.EntryTitles.at(i)));
        lines << tool.Entries.at(i);
    }
    return lines;
}

bool IsExtended(const QStringList& lines)
{
    // Only the first line counts, with outer blanks and case ignored: " #extm3u " makes a list
    // extended, the same text on the second line does not.
    return !lines.isEmpty() && lines.first().trimmed().compare(QLatin1String("#EXTM3U"), Qt::CaseInsensitive) == 0;
}

// The artist and album all appended titles share (-1 once they differ).
struct TCommonIds {
    int ArtistID = -1, AlbumID = -1;
    bool First = true;
    void Add(int artistId, int albumId)
    {
        if (First) {
            ArtistID = artistId;
            AlbumID = albumId;
            First = false;
            return;
        }
        // Once set to -1 an ID stays there, since a later real ID differs from -1 again. Artists
        // 7, 7, 9 with albums 3, 3, 3 end as artist -1 and album 3.
        if (artistId != ArtistID)
            ArtistID = -1;
        if (albumId != AlbumID)
            AlbumID = -1;
    }
};

// The items as list lines after the given ones, written in one go when any
// was added (always: also without items).
void WriteItems(const QString& fileName, QStringList lines, const QList<RPENodeData>& items, bool always, QString& written,
                int& artistId, int& albumId)
{
    // Set first, so the caller has a file name even when nothing is saved below.
    written = fileName;
    // A list is extended when it says so; new lists get their header when
    // they are created.
    const bool extended = IsExtended(lines);
    // Titles inside the list's folder are written relative to it, whatever
    // the settings say.
    const QString folder = TPlaylistTool::FolderOfPath(QFileInfo(fileName).absoluteFilePath());
    TCommonIds ids;
    for (const RPENodeData& it : items) {
        ids.Add(it.ArtistID, it.AlbumID);
        // The prefix must match exactly, case included; a title elsewhere keeps its name as given.
        // With the folder "D:\Lists\", "D:\Lists\Rock\a.mp3" becomes "Rock\a.mp3".
        QString name = it.FileName;
        if (!folder.isEmpty() && name.startsWith(folder))
            name = name.mid(folder.size());
        if (extended)
            lines << TPlaylistTool::ExtInfLine(it.Duration, TPlaylistTool::FormatPlaylistTitle(
                                                                it.Artist, it.Album, it.Title, QString::number(qMax(0, it.TrackNumber))));
        lines << name;
    }
    // The IDs describe the added items alone, not the entries the list held before. Without items
    // both are -1.
    artistId = ids.ArtistID;
    albumId = ids.AlbumID;
    if (always || !items.isEmpty())
        TPlaylistTool::SavePlaylistFile(lines, fileName, written, true);
}

// Appends the items to the list (read when it exists) and writes it when
// anything was appended.
void AppendItems(const QString& fileName, const QList<RPENodeData>& items, bool mustExist, QString& written,
                 int& artistId, int& albumId)
{
    // With mustExist the read is tried without looking for the file first, so a missing list is
    // left to the reader. Without it a missing list starts with no lines, hence no header, and its
    // entries are written as bare names.
    QStringList lines;
    if (mustExist || QFileInfo::exists(fileName))
        lines = ReadAsM3ULines(fileName);
    WriteItems(fileName, lines, items, false, written, artistId, albumId);
}

// Brings a library item into the record that WriteItems takes, so tree items and query rows share
// one path into the file.
RPENodeData ItemOf(const TMP3Item& t)
{
    RPENodeData it;
    it.FileName = t.FileName;
    it.Artist = t.ArtistName;
    it.Album = t.AlbumName;
    it.Title = t.TrackName;
    it.TrackNumber = t.TrackNumber;
    it.Duration = t.Duration;
    it.ArtistID = t.ArtistID;
    it.AlbumID = t.AlbumID;
    return it;
}

// The IDs are integers, so they can go straight into the SQL text: 4, 8, 15 become "4,8,15". An
// empty list gives an empty string, which TrackItems avoids by returning early.
QString IdList(const QList<int>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// What a new list holds before its entries. It is written with its entries
// at once: a file written twice would leave a backup of a list that never
// was, and the backup of a file replaced is that file's old content.
QStringList NewListLines()
{
    QStringList lines;
    if (TPlaylistTool::UseExtendedM3U())
        lines << QStringLiteral("#EXTM3U");
    return lines;
}

// Null entries are skipped, so a tree that is not empty can still give no items.
QList<RPENodeData> TreeItems(const QList<const TMP3Item*>& tree)
{
    QList<RPENodeData> items;
    for (const TMP3Item* t : tree)
        if (t)
            items << ItemOf(*t);
    return items;
}

QList<RPENodeData> TrackItems(const QList<int>& trackIds)
{
    QList<RPENodeData> items;
    if (trackIds.isEmpty())
        return items;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The rows come back by track name, not in the order of trackIds, and an ID given twice yields
    // its title once. A title whose artist or album has no matching main, undeleted row drops out,
    // so there may be fewer items than IDs.
    q->SQL = QStringLiteral(" select    title.trackname, title.duration, title.filename, title.sourcefilename, title.artistid,"
                            " title.albumid, title.tracknumber,    artist.artistname,    album.albumname  from    title, artist,"
                            " album  where  (trackid in (")
        + IdList(trackIds)
        + QStringLiteral(")) and title.main=1 and title.deleted=0 and artist.main=1 and artist.deleted=0"
                         " and album.main=1 and album.deleted=0 and artist.artistid = title.artistid"
                         " and album.albumid = title.albumid order by TrackNameCI collate unicode_ci");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        RPENodeData it;
        const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        // The source file name stands in when the title has no file name of its own.
        it.FileName = file.isEmpty() ? q->FieldByName(QStringLiteral("sourcefilename"))->AsString() : file;
        it.Title = q->FieldByName(QStringLiteral("trackname"))->AsString();
        it.Duration = q->FieldByName(QStringLiteral("duration"))->AsFloat();
        it.ArtistID = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
        it.AlbumID = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        it.TrackNumber = q->FieldByName(QStringLiteral("tracknumber"))->AsInteger();
        it.Artist = q->FieldByName(QStringLiteral("artistname"))->AsString();
        it.Album = q->FieldByName(QStringLiteral("albumname"))->AsString();
        items << it;
    }
    return items;
}

} // namespace

void TPlaylistTool::CreatePlaylistFromTrackIds(const QString& fileName, const QList<int>& trackIds, QString& written,
                                               int& artistId, int& albumId)
{
    // The results are set before the early return, so a call without IDs reports the requested
    // name and -1 for both, and creates no file.
    written = fileName;
    artistId = albumId = -1;
    if (trackIds.isEmpty())
        return;
    // Passing true writes the list even if the query finds none of the titles; it then holds just
    // the header lines.
    WriteItems(fileName, NewListLines(), TrackItems(trackIds), true, written, artistId, albumId);
}

void TPlaylistTool::CreatePlaylistFromTree(const QString& fileName, const QList<const TMP3Item*>& tree, QString& written,
                                           int& artistId, int& albumId)
{
    written = fileName;
    artistId = albumId = -1;
    if (tree.isEmpty())
        return;
    WriteItems(fileName, NewListLines(), TreeItems(tree), true, written, artistId, albumId);
}

void TPlaylistTool::AppendTracksToPlaylist(const QString& fileName, const QList<int>& trackIds, QString& written,
                                           int& artistId, int& albumId)
{
    // An empty query result still reads the list but leaves the file unwritten.
    AppendItems(fileName, TrackItems(trackIds), true, written, artistId, albumId);
}

void TPlaylistTool::AppendTreeToPlaylist(const QString& fileName, const QList<const TMP3Item*>& tree, QString& written,
                                         int& artistId, int& albumId)
{
    // Passing false lets the append create a list that does not exist yet.
    AppendItems(fileName, TreeItems(tree), false, written, artistId, albumId);
}

void TPlaylistTool::AppendListToPlaylist(const QString& fileName, const QList<RPENodeData>& entries, QString& written,
                                         int& artistId, int& albumId)
{
    AppendItems(fileName, entries, false, written, artistId, albumId);
}

// Replaces the rows of one tag with the titles whose current or source file name matches an entry
// of fileNames.
void TPlaylistTool::MarkPlaylistTracks(const QStringList& fileNames, int tagId,
                                       const std::function<void(int, int)>& onProgress, int& notFoundCount,
                                       int& foundCount)
{
    notFoundCount = foundCount = 0;
    // The destructor reports (-1, -1) as the end signal on every way out, exceptions included.
    // What the callback throws is caught there, because an exception leaving a destructor would
    // end the program.
    struct Done {
        const std::function<void(int, int)>& progress;
        ~Done()
        {
            if (progress) {
                try {
                    progress(-1, -1);
                } catch (...) {
                    LogCaught();
                }
            }
        }
    } done{onProgress};
    // Cleared before the loop, so marks of an earlier run do not mix with the new ones.
    TTagSupport::DeleteTagRows(tagId);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from title  where  (       filename = ? collate unicode_ci   OR sourcefilename = ?"
                            " collate unicode_ci ) and main=1 and deleted = 0");
    for (int i = 0; i < fileNames.size(); ++i) {
        const QString& f = fileNames.at(i);
        // One query object serves all files: it is closed, given new parameters and opened again.
        // The name is bound twice, once for each placeholder.
        q->Close();
        q->Params = {f, f};
        q->Open();
        if (q->Eof()) {
            ++notFoundCount;
            WriteLog(kSender, LOG_INFO, QStringLiteral("File from playlist not found in database: ") + f);
        } else {
            // Counts files, not titles: a name that matches two titles adds 1 here and tags both.
            // After a full run the two counts add up to fileNames.size().
            ++foundCount;
            for (; !q->Eof(); q->Next())
                TTagSupport::AddTagToTrack(q->Fields(0)->AsInteger(), tagId);
        }
        // The index and the maximum both start from zero, so three files report (0, 2), (1, 2) and
        // (2, 2) before the end signal.
        if (onProgress)
            onProgress(i, int(fileNames.size()) - 1);
    }
}

namespace {

// Expects SQL with a single placeholder and collects the first column in row order; no rows give
// an empty list.
QList<int> IntColumn(const QString& sql, int value)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = {value};
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

} // namespace

QList<int> TPlaylistTool::GetPlaylistTrackIDs(int dataId)
{
    // Without distinct, a title entered twice in the list is returned twice.
    return IntColumn(QStringLiteral("select TrackID from PlaylistInfo where DataID = ? and deleted = 0 order by row_id"), dataId);
}

QList<int> TPlaylistTool::GetPlaylistsOfTrack(int trackId)
{
    // Here distinct makes a list that holds the title several times appear once.
    return IntColumn(QStringLiteral("select distinct DataID from PlaylistInfo where TrackID = ? and deleted = 0 order by DataID"),
                     trackId);
}
