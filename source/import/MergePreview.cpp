// Preview copies of committed rows, metadata marking, MusicBrainz ids and
// restores. A committed row that is about to change becomes the preview row
// itself; a copy marked deleted keeps the committed state for a rollback.
#include "import/Merge.h"
#include "import/MergeRenameCommon.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/LibraryEvents.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Moves committed rows into the preview state and repairs what depends on it. PreviewCopy is the
// central step: it stores a deleted twin of the row and then flags the row itself as preview.
// PreviewAll runs it over a query's result, and CopyAlbumToPreview applies both to one album with
// its titles and metadata. UndeleteTitle relies on the marks left that way: it finds the retired
// row by deleted=1 and preview=0, drops the track's preview rows and imports the file again.
// Listeners learn of changes through LibraryEvents.
enum class Kind { Album, Title, MetaData };

// Rows of a kind went to preview; metadata rows are announced by their albums.
void Notify(Kind kind, const QList<int>& ids)
{
    if (kind == Kind::Title)
        LibraryEvents().PreviewTitles(ToLibraryIds(ids));
    else
        LibraryEvents().PreviewAlbums(ToLibraryIds(ids));
}

// The preview copy of the current committed row of q; copy is open on the
// same table with no rows.
void PreviewCopy(TDebugAdoQuery& q, TDebugAdoQuery& copy, Kind kind)
{
    // The copy is written before q is touched, so it still carries preview = 0 and the old
    // sourcefilename. A committed title with preview 0 and deleted 0 thus ends as two rows: itself
    // with preview 1 and deleted 0, and the copy with preview 0 and deleted 1. Swapping the halves
    // would store the changed state as the committed one.
    copy.Append();
    CopyFieldValues(q, copy);
    copy.FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    if (kind == Kind::Title)
        copy.FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
    mergerename::PostRetired(copy, QStringLiteral("PreviewCopy"));
    q.Edit();
    q.FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    // For titles and metadata the present file name moves into sourcefilename, which then names
    // the file as it lay at the moment of the copy. An empty filename leaves the old
    // sourcefilename standing.
    if (kind != Kind::Album) {
        const QString file = q.FieldByName(QStringLiteral("filename"))->AsString();
        if (!file.isEmpty())
            q.FieldByName(QStringLiteral("sourcefilename"))->SetAsString(file);
    }
    q.Post();
}

int PreviewAll(const QString& table, const QString& sql, Kind kind)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Open();
    auto copy = CreateQuery(TQueryMode::Editable);
    copy->SQL = QStringLiteral("select * from %1 where 1=0").arg(table);
    copy->Open();
    int n = 0;
    QList<int> ids;
    const QString idColumn = kind == Kind::Title ? QStringLiteral("trackid") : QStringLiteral("albumid");
    // Rows edited in place stay in the result set; their ids are read first.
    for (q->First(); !q->Eof(); q->Next()) {
        ids << q->FieldByName(idColumn)->AsInteger();
        PreviewCopy(*q, *copy, kind);
        ++n;
    }
    if (n > 0)
        Notify(kind, ids);
    return n;
}

} // namespace

// Returns 1 when the album row or at least one title was moved; metadata rows alone do not count.
// A second call finds no row with preview = 0 and deleted = 0 and changes nothing.
int TMergeContext::CopyAlbumToPreview(int albumId)
{
    int artistId = -1;
    bool compilation = true;
    int result = 0;
    {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("Select * from album where albumid = ? and main=1 and deleted = 0 and preview = 0");
        q->Params = {albumId};
        q->Open();
        if (!q->IsEmpty()) {
            artistId = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
            compilation = q->FieldByName(QStringLiteral("sampler"))->AsBoolean();
            auto copy = CreateQuery(TQueryMode::Editable);
            copy->SQL = QStringLiteral("select * from album where 1=0");
            copy->Open();
            PreviewCopy(*q, *copy, Kind::Album);
            result = 1;
            Notify(Kind::Album, {albumId});
        }
    }
    if (PreviewAll(QStringLiteral("title"),
                   QStringLiteral("Select * from title where albumid = %1 and main=1 and deleted = 0 and preview = 0 ").arg(albumId),
                   Kind::Title) > 0)
        result = 1;
    QString cond = QStringLiteral("albumid = %1").arg(albumId);
    // An album of a single artist also takes along the metadata stored for that artist. Album 7 of
    // artist 3 gives "albumid = 7 or artistid = 3"; a compilation, or an album without a committed
    // row, gives just "albumid = 7".
    if (!compilation && artistId != -1)
        cond += QStringLiteral(" or artistid = %1").arg(artistId);
    // The brackets around the condition matter: without them the "or" would let through metadata
    // of the album that is preview or deleted already.
    PreviewAll(QStringLiteral("metadata"), QStringLiteral("Select * from metadata where (%1 )and preview = 0 and deleted = 0").arg(cond),
               Kind::MetaData);
    return result;
}

int TMergeContext::SetAllSamplersToPreview()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select distinct albumid   from album   where main=1 and preview = 0 and sampler=1 ");
    q->Open();
    // The ids are gathered before the first copy, because CopyAlbumToPreview sets preview on the
    // very rows this query selects by preview = 0. An album may also be listed through its retired
    // copy, as deleted is not tested here; its album row is then passed over, while committed
    // titles are still moved.
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    for (int i = 0; i < ids.size(); ++i) {
        if (OnProgress)
            OnProgress(i, int(ids.size()));
        CopyAlbumToPreview(ids.at(i));
    }
    if (OnProgress)
        OnProgress(-1, -1);
    return 0;
}

// A dataId of -1 takes the whole table, another value just the rows with that id. onlyPlaylists
// needs includePlaylists as well, since isPlaylist = 0 and isPlaylist=1 together match nothing.
// With force, SCN files are moved too.
void TMergeContext::MarkMetadataForCommit(int dataId, bool includePlaylists, bool force, bool onlyPlaylists)
{
    QString sql = QStringLiteral(" Select *  from metadata  where preview = 0 and deleted = 0");
    if (!includePlaylists)
        sql += QStringLiteral(" and isPlaylist = 0 ");
    if (onlyPlaylists)
        sql += QStringLiteral(" and isPlaylist=1 ");
    if (dataId != -1)
        sql += QStringLiteral(" and dataid = %1").arg(dataId);
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Open();
    if (dataId != -1 && q->IsEmpty())
        throw EMelomark(QStringLiteral("data with ID=%1 not in database.").arg(dataId));
    auto copy = CreateQuery(TQueryMode::Editable);
    copy->SQL = QStringLiteral("select * from metadata where 1=0");
    copy->Open();
    QList<int> markedAlbums;
    // The destructor ends the progress display and sends the notice on the normal way out and on
    // an exception alike, so rows moved before an error are still announced. It holds a reference
    // to the list, which is empty now and filled by the loop.
    struct Done {
        QList<int>& marked;
        std::function<void(int, int)>& progress;
        ~Done()
        {
            if (progress)
                progress(-1, -1);
            if (!marked.isEmpty())
                Notify(Kind::MetaData, marked);
        }
    } done{markedAlbums, OnProgress};
    const int count = q->RecordCount();
    int i = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        if (OnProgress)
            OnProgress(++i, count);
        QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        if (file.isEmpty())
            file = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
        if (!force && QFileInfo(file).suffix().compare(QLatin1String("SCN"), Qt::CaseInsensitive) == 0)
            continue;
        PreviewCopy(*q, *copy, Kind::MetaData);
        markedAlbums << q->FieldByName(QStringLiteral("albumid"))->AsInteger();
    }
}

int TMergeContext::setMBInfo(int albumId, const QString& mbArtistName, const QString& mbAlbumName, const QByteArray& artistMBID,
                      const QByteArray& albumMBID, const QString& albumType)
{
    const int artistId = GetArtistIDOfAlbum(albumId);
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("Select * from album where albumid = ? and main = 1 and deleted = 0");
    q->Params = {albumId};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("setMBInfo: Album with id %1 not found! %2").arg(albumId).arg(q->RecordCount()));
    if (q->FieldByName(QStringLiteral("mbid"))->AsString() != QString::fromLatin1(albumMBID)
        || q->FieldByName(QStringLiteral("mbAlbumName"))->AsString() != mbAlbumName) {
        q->Edit();
        q->FieldByName(QStringLiteral("mbid"))->SetAsString(QString::fromLatin1(albumMBID));
        q->FieldByName(QStringLiteral("mbAlbumName"))->SetAsString(mbAlbumName);
        q->FieldByName(QStringLiteral("mbtype"))->SetAsString(albumType);
        q->Post();
    }
    if (artistId == -1)
        return albumId;
    auto a = CreateQuery(TQueryMode::Editable);
    a->SQL = QStringLiteral("Select * from artist where artistid = ? and main = 1 and deleted = 0");
    a->Params = {artistId};
    a->Open();
    if (a->RecordCount() != 1)
        throw EMelomark(QStringLiteral("setMBInfo: Artist with id %1 not found! %2").arg(artistId).arg(a->RecordCount()));
    // The ambiguous flag counts as a difference: an artist with the right id and name is still
    // written in order to clear it.
    if (a->FieldByName(QStringLiteral("mbid"))->AsString() == QString::fromLatin1(artistMBID)
        && !a->FieldByName(QStringLiteral("ambiguous"))->AsBoolean()
        && a->FieldByName(QStringLiteral("mbArtistName"))->AsString() == mbArtistName)
        return albumId;
    a->Edit();
    a->FieldByName(QStringLiteral("mbid"))->SetAsString(QString::fromLatin1(artistMBID));
    a->FieldByName(QStringLiteral("mbArtistName"))->SetAsString(mbArtistName);
    a->FieldByName(QStringLiteral("ambiguous"))->SetAsInteger(0);
    a->Post();
    return albumId;
}

void TMergeContext::UpdateAlbumArtist(int albumId, const QString& albumArtist)
{
    // The copy comes first so that the retired row keeps the old album artist. The update then
    // passes that row by, because it has deleted = 1.
    CopyAlbumToPreview(albumId);
    // The user's text goes as a bound value: stored exactly as given.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("update album set albumartist = ? where albumid = ? and main = 1 and deleted = 0");
    q->Params = {albumArtist, albumId};
    q->ExecSQL();
    // An album that was a preview already got no notice from the copy.
    LibraryEvents().PreviewAlbums(ToLibraryIds({albumId}));
}

// Restores a deleted title by importing its file anew instead of flipping the flag on the row. It
// needs exactly one retired main row for the track; otherwise EMelomark is thrown before a row is
// changed.
void TMergeContext::UndeleteTitle(int trackId, bool updateAlbumCount)
{
    FileMD5.clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select *  from title  where title.trackid = ?   and title.deleted=1    and title.preview = 0    and title.main=1 ");
    q->Params = {trackId};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("track not found (%1)").arg(q->RecordCount()));
    QString file = q->FieldByName(QStringLiteral("FileName"))->AsString();
    if (file.isEmpty())
        file = q->FieldByName(QStringLiteral("SourceFileName"))->AsString();
    const int albumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
    const int artistId = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
    // The old import time is handed on through ImportTime, which a newly appended title row takes
    // as its imported value. A title without one gets the present time.
    const double imported = q->FieldByName(QStringLiteral("imported"))->IsNull() ? DatabaseNow()
                                                                                  : q->FieldByName(QStringLiteral("imported"))->AsFloat();
    q->Close();
    // The file's import runs with the title's folder, names and import
    // time; the engine's own come back afterwards.
    struct RestoreImportOptions {
        TMergeContext* m;
        int folder;
        bool sampler;
        QString artist, album;
        double time;
        ~RestoreImportOptions()
        {
            m->TargetFolder = folder;
            m->TargetFolderIsSampler = sampler;
            m->ForcedArtist = artist;
            m->ForcedAlbum = album;
            m->ImportTime = time;
        }
    } restore{this, TargetFolder, TargetFolderIsSampler, ForcedArtist, ForcedAlbum, ImportTime};
    ImportTime = imported;
    // Old preview rows of the track go first; they would otherwise stand beside the row the import
    // adds and could be taken for its duplicate.
    ExecuteBound(QStringLiteral("delete from title where trackid=? and preview=1"), {trackId});
    TargetFolder = GetFolderIDOfAlbum(albumId);
    TargetFolderIsSampler = IsSamplerFolder(TargetFolder);
    QString artist, album;
    bool compilation = false;
    // An empty name leaves the file's own tag in force, since ImportFile applies ForcedArtist and
    // ForcedAlbum only when they hold text.
    GetArtistName(artistId, artist);
    GetAlbumNameAndSampler(albumId, compilation, album);
    ForcedArtist = artist;
    ForcedAlbum = album;
    bool ok = false;
    try {
        ok = Engine().ImportFile(file, nullptr, false);
    } catch (const EFileNotFoundException&) {
        LogCaught(LOG_INFO);
        ok = false;
    }
    if (!ok)
        ShowError(QCoreApplication::translate("TMerge", "Die wiederherzustellende Datei konnte nicht gefunden werden!"));
    if (updateAlbumCount)
        UpdateAlbumTrackCount(albumId, -1, -1);
}

void TMergeContext::UndeleteAlbum()
{
    FileMD5.clear();
    LibraryEvents().PreviewAlbums();
}

void TMergeContext::UndeleteArtist()
{
    FileMD5.clear();
    LibraryEvents().PreviewArtists();
}

// Brings back the artist, folder and album rows that live titles with a failed commit still refer
// to. A row is revived only while no live row with the same id exists, so an artist that has one
// keeps its deleted copies. A statement that fails is logged and the others still run; the folder
// step reads deleted albums too, so it need not wait for the album step.
void TMergeContext::UndeleteFailedData()
{
    struct Step {
        const char* label;
        const char* sql;
    };
    static const Step kSteps[] = {
        {"UndeleteFailedData.Artist",
         "update artist set deleted = 0 where artist.main=1 and artist.deleted=1 and artist.artistid in (select t.artistid from "
         "title t where t.commitfailed=1 and t.deleted=0) and not exists (select * from artist a2 where a2.artistid = "
         "artist.artistid and a2.main=1 and a2.Deleted = 0) "},
        {"UndeleteFailedData.Folder",
         "update folders set deleted = 0 where folders.folderid in (select a.folderid from album a where a.albumid in (select "
         "t.albumid from title t where t.commitfailed=1 and t.deleted=0)) and not exists (select * from folders f2 where "
         "f2.folderid = folders.folderid and f2.Deleted = 0) "},
        {"UndeleteFailedData.Album",
         "update album set deleted = 0 where album.main=1 and album.deleted=1 and album.albumid in (select t.albumid from title t "
         "where t.commitfailed=1 and t.deleted=0) and not exists (select * from album a2 where a2.albumid = album.albumid and "
         "a2.main=1 and a2.Deleted = 0) "},
    };
    for (const Step& s : kSteps) {
        try {
            GlobalConnection->Execute(QLatin1String(s.sql));
        } catch (const std::exception& e) {
            LogException("TMerge", QLatin1String(s.label), &e);
        }
    }
}

void TMergeContext::SetMD5SumOfFile(const QString& fileName, const QByteArray& md5)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" update title  set md5sum = ?  where  ((filename = ? collate unicode_ci) or (sourcefilename = ? "
                            "collate unicode_ci))  and (md5sum is null or md5sum <> ?)");
    const QString sum = QString::fromLatin1(md5);
    // The values follow the question marks: the new sum, the name twice, then the sum again for
    // the comparison. The null test in the statement is needed because md5sum <> ? is not true for
    // null, and rows without a sum would be left out.
    q->Params = {sum, fileName, fileName, sum};
    q->ExecSQL();
}

