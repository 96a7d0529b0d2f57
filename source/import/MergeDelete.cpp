// Soft deletes and purges of titles, albums, artists and folders. Rows get
// deleted = 1 and the commit takes them (and the files of committed titles)
// away later; rows that never reached the files go at once.
#include "import/Merge.h"
#include "core/Translator.h"
#include "import/MergeEndProgress.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/TagSupport.h"

#include <QCoreApplication>
#include <cmath>

namespace {

const TTranslator Tr("TMerge");

// Runs one statement that returns no rows and binds params to the ? marks in order. The result of
// ExecSQL is passed on, but the callers here ignore it; a statement that matches no row simply
// changes nothing.
int Exec(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    return q->ExecSQL();
}

// The check results of a track leave with it.
void ClearCheckInfo(int trackId)
{
    Exec(QStringLiteral("update checkrel set deleted = 1 where trackid = ?"), {trackId});
}

// Marks the additional artists, tag relations and check results of the
// selected titles deleted; the rows that never reached the files go.
void DeleteRelationsOf(const QString& titleCondition, int id)
{
    const QString tracks = QStringLiteral(" where trackid in (select trackid from title where %1 = ?)").arg(titleCondition);
    Exec(QStringLiteral("update moreartists set deleted = 1") + tracks, {id});
    // The flag comes first and the delete second: an uncommitted row goes here, a committed one
    // keeps deleted = 1 for the commit. The delete has no track condition and takes every flagged
    // preview row of the table. The other two tables follow the same pair of steps.
    Exec(QStringLiteral(" delete from moreartists where preview=1 and deleted=1"));
    Exec(QStringLiteral("update tagrel set deleted = 1") + tracks, {id});
    Exec(QStringLiteral(" delete from tagrel where preview=1 and deleted=1"));
    Exec(QStringLiteral("update checkrel set deleted = 1") + tracks, {id});
    Exec(QStringLiteral(" delete from checkrel where preview=1 and deleted=1"));
}


// Sets deleted on the current row; a row whose flag cannot be written is
// removed instead.
void MarkRowDeleted(TMP3UniDACQuery& q, const char* operation)
{
    q.Edit();
    q.FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    try {
        q.Post();
    } catch (const std::exception& e) {
        LogException("TMerge", QLatin1String(operation), &e);
        // The failed post leaves the row in edit mode, so the pending change is dropped before the
        // row is deleted. An exception from Delete itself goes on to the caller.
        q.Cancel();
        q.Delete();
    }
}

// The type-ahead index forgets a deleted row at once (a rebuild reads only
// what is committed).
void removedFromIndex(TNamedRow kind, int id) { LibraryEvents().NotifyNamedRowRemoved(kind, id); }

} // namespace

void TMergeContext::DeleteTitle(int trackId, bool updateTrackCounts)
{
    TMergeClearStatus clear{*this};
    {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from title where trackid = ? and main=1 and deleted = 0 ");
        q->Params = {trackId};
        q->Open();
        // Only a live main row gets the manual flags and triggers the album recount. For a track
        // without one this block is skipped, but the statements after it still run.
        if (!q->IsEmpty()) {
            // Read before the edit, because the album is still needed after the row has been
            // posted.
            const int albumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
            q->Edit();
            q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            q->FieldByName(QStringLiteral("deletedmanually"))->SetAsInteger(1);
            q->FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
            q->Post();
            ResetAlbumComplete(albumId);
            if (updateTrackCounts) {
                if (OnStatus)
                    OnStatus(Tr("Alben aktualisieren..."));
                UpdateAlbumTrackCount(albumId, -1, -1);
            }
        }
    }
    // Reaches the rows of the track that the query above left out, those with main other than 1.
    Exec(QStringLiteral("update title set deleted = 1 where trackid = ? "), {trackId});
    Exec(QStringLiteral("update moreartists set deleted = 1 where trackid = ? "), {trackId});
    Exec(QStringLiteral("delete from moreartists where preview=1 and deleted=1"));
    TTagSupport::DeleteTagsOfTrack(trackId);
    ClearCheckInfo(trackId);
    removedFromIndex(TNamedRow::Title, trackId);
    LibraryEvents().PreviewTitles({trackId});
}

void TMergeContext::DeleteAlbum(int albumId)
{
    DeleteRelationsOf(QStringLiteral("albumid"), albumId);
    // An uncommitted album row is removed outright, so the update that follows only finds a
    // committed one. The titles further down are merely flagged, whether committed or not.
    Exec(QStringLiteral("delete from album where preview=1 and albumid = ?"), {albumId});
    Exec(QStringLiteral("update album set deleted = 1 where albumid = ?"), {albumId});
    Exec(QStringLiteral("update MetaData set deleted = 1 where albumid = ?"), {albumId});
    Exec(QStringLiteral("update title set deleted = 1, deletedmanually = 1 where albumid = ?"), {albumId});
    removedFromIndex(TNamedRow::Album, albumId);
    LibraryEvents().PreviewAlbums({albumId});
}

void TMergeContext::DeleteArtist(int artistId, bool updateTrackCounts)
{
    TMergeClearStatus clear{*this};
    DeleteRelationsOf(QStringLiteral("artistid"), artistId);
    Exec(QStringLiteral("update MetaData set deleted = 1 where artistid = ?"), {artistId});
    // Covers metadata of the artist's own non-sampler albums that may be stored under another
    // artistid. It has to run before the album rows are deleted below, since the subselect finds
    // the albums through them.
    Exec(QStringLiteral("update MetaData set deleted = 1 where albumid in "
                        "(select albumid from album where sampler = 0 and artistid = ?)"),
         {artistId});
    // Albums holding at least one title of the artist, including those filed under another artist.
    // Their counts change as well when the titles go.
    QList<int> albums;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select distinct albumid from title where artistid = ?");
        q->Params = {artistId};
        q->Open();
        for (; !q->Eof(); q->Next())
            albums << q->Fields(0)->AsInteger();
    }
    Exec(QStringLiteral("delete from artist where preview=1 and artistid = ?"), {artistId});
    Exec(QStringLiteral("update artist set deleted = 1 where artistid = ?"), {artistId});
    Exec(QStringLiteral("update album set deleted = 1 where artistid = ?"), {artistId});
    Exec(QStringLiteral("delete from album where deleted=1 and preview=1"));
    Exec(QStringLiteral("update title set deleted = 1, deletedmanually = 1 where artistid = ?"), {artistId});
    if (OnStatus)
        OnStatus(Tr("Alben aktualisieren..."));
    // The recount comes after the titles have been flagged. With 20 albums or fewer each is
    // counted singly; from 21 on, a single call with -1 as album covers all of them.
    if (updateTrackCounts) {
        // One recount of everything is cheaper than many single ones.
        if (albums.size() <= 20) {
            for (int albumId : albums)
                UpdateAlbumTrackCount(albumId, -1, -1);
        } else {
            UpdateAlbumTrackCount(-1, -1, -1);
        }
    }
    removedFromIndex(TNamedRow::Artist, artistId);
    LibraryEvents().PreviewArtists({artistId});
}

void TMergeContext::DeleteFolderAlbums(int folderId)
{
    // Created before the early return and the throw, so its destructor runs on every way out.
    TMergeEndProgress end{*this};
    auto folders = CreateQuery(TQueryMode::Editable);
    folders->SQL = QStringLiteral("Select * from folders where folderid = ? and deleted = 0");
    folders->Params = {folderId};
    folders->Open();
    const int rows = folders->RecordCount();
    if (rows == 0)
        return;
    // The library cannot work without its system folders (normal albums,
    // compilations, trash, untagged files): the window refuses them, and so
    // does the engine for every other caller.
    if (folderId >= 1 && folderId <= 4)
        throw EMelomark(Tr("Dieser Ordner ist für den ordungsemäßen Betrieb von Melomark erforderlich und kann daher nicht "
                           "gelöscht werden."));
    const double step = 100.0 / rows;
    for (int i = 0; i < rows; ++i) {
        // Record numbers start at 1, the loop index at 0.
        folders->SetRecNo(i + 1);
        // The list is complete before the first DeleteAlbum, which changes the very flag this
        // query filters on. It takes the albums of the folder and of its direct subfolders, one
        // level deep.
        QList<int> albums;
        {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select distinct albumid from album where deleted = 0 and (folderid = ? or folderid in "
                                    "(select folderid from folders where parentfolderid = ? and deleted = 0)) "
                                    "order by albumid");
            q->Params = {folderId, folderId};
            q->Open();
            for (; !q->Eof(); q->Next())
                albums << q->Fields(0)->AsInteger();
        }
        const int count = int(albums.size());
        for (int h = 0; h < count; ++h) {
            DeleteAlbum(albums.at(h));
            // Each folder row owns an equal share of 100, split evenly over its albums. With one
            // row and four albums the reports are 25, 50, 75 and 100. An empty folder never enters
            // this loop, so count is not zero in the division.
            if (OnProgress)
                OnProgress(int(std::nearbyint(i * step + step / count * (h + 1))), 100);
        }
        MarkRowDeleted(*folders, "DeleteFolderAlbums");
        // DeleteAlbum has already announced each album singly; this passes on the whole list at
        // once, after the folder row has been marked.
        LibraryEvents().NotifyAlbums(ToLibraryIds(albums));
        LibraryEvents().PreviewFolders({folderId});
    }
}

void TMergeContext::PurgeAlbum(int albumId)
{
    // Unlike DeleteAlbum, a purge does not set deletedmanually.
    Exec(QStringLiteral("update title set deleted = 1 where albumid = ?"), {albumId});
    // Only the purged album's rows: uncommitted deleted titles elsewhere are
    // pending duplicates that the duplicate review still needs.
    Exec(QStringLiteral("delete from title where deleted=1 and preview=1 and albumid = ?"), {albumId});
    Exec(QStringLiteral("update metadata set deleted = 1 where albumid = ?"), {albumId});
    Exec(QStringLiteral("delete from metadata where deleted=1 and preview=1"));
    UpdateAlbumTrackCount(albumId, -1, -1);
    removedFromIndex(TNamedRow::Album, albumId);
    LibraryEvents().PreviewAlbums({albumId});
}

void TMergeContext::PurgeArtist(int artistId)
{
    Exec(QStringLiteral("update album set deleted = 1 where artistid = ?"), {artistId});
    Exec(QStringLiteral("delete from album where deleted=1 and preview=1"));
    Exec(QStringLiteral("update title set deleted = 1 where artistid = ?"), {artistId});
    // Limited to this artist for the same reason as in PurgeAlbum: flagged preview titles of
    // others must stay.
    Exec(QStringLiteral("delete from title where deleted=1 and preview=1 and artistid = ?"), {artistId});
    Exec(QStringLiteral("update metadata set deleted = 1 where artistid = ?"), {artistId});
    Exec(QStringLiteral("delete from metadata where deleted=1 and preview=1"));
    removedFromIndex(TNamedRow::Artist, artistId);
    LibraryEvents().PreviewArtists({artistId});
}

void TMergeContext::PurgeFolder(int folderId)
{
    // Only albums directly in the folder count here; unlike DeleteFolderAlbums, subfolders are not
    // included.
    const QString albumsOfFolder = QStringLiteral(" where albumid in (select albumid from album where folderid = ?)");
    Exec(QStringLiteral("update title set deleted = 1") + albumsOfFolder, {folderId});
    Exec(QStringLiteral("update metadata set deleted = 1") + albumsOfFolder, {folderId});
    // The titles are selected before their album rows go.
    Exec(QStringLiteral("delete from title where deleted=1 and preview=1 and albumid in "
                        "(select albumid from album where folderid = ?)"),
         {folderId});
    // From here on the subselect above would no longer find the uncommitted albums, so everything
    // that looks up albums by folder has to stand before this line.
    Exec(QStringLiteral("delete from album where preview=1 and folderid = ?"), {folderId});
    Exec(QStringLiteral("update album set deleted = 1 where folderid = ?"), {folderId});
    Exec(QStringLiteral("delete from album where deleted=1 and preview=1"));
    Exec(QStringLiteral("delete from metadata where deleted=1 and preview=1"));
    LibraryEvents().PreviewFolders({folderId});
}

// Keeps one row for each pair of track and artist and flags the others; nothing is removed from
// the table here. The pairs are collected first, so the query that groups the live rows is
// finished before any of them changes.
void TMergeContext::RemoveDuplicateMoreArtists()
{
    AbortFlag = 0;
    QList<QPair<int, int>> groups;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select trackid, artistid from moreartists where deleted = 0 group by trackid, artistid "
                                "having count(*) > 1");
        q->Open();
        for (; !q->Eof(); q->Next())
            groups.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger()});
    }
    int n = 0;
    for (const auto& g : groups) {
        // Checked between pairs only. A pair that has been started is finished, and those already
        // done stay done.
        if (AbortFlag)
            break;
        // A failing progress display is logged and must not stop the cleanup. n counts finished
        // pairs, so three pairs report 0, 1 and 2 of 3.
        try {
            if (OnProgress)
                OnProgress(n, int(groups.size()));
        } catch (...) {
            LogCaught();
        }
        ++n;
        auto rows = CreateQuery(TQueryMode::Editable);
        rows->SQL = QStringLiteral("select * from moreartists where trackid = ? and artistid = ? and deleted = 0 order by row_id");
        rows->Params = {g.first, g.second};
        rows->Open();
        // The first Next steps over the row with the lowest row_id, which is the one that stays.
        // With row_ids 4, 9 and 12, row 4 is kept and 9 and 12 are flagged. If only one live row
        // is left by now, the loop ends at once.
        for (rows->Next(); !rows->Eof(); rows->Next()) {
            rows->Edit();
            rows->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            rows->Post();
        }
    }
    // Reached after an abort as well, so the display always gets its closing call.
    try {
        if (OnProgress)
            OnProgress(-1, -1);
    } catch (...) {
        LogCaught();
    }
}
