/*
 * Reads single values of artist, album, title, folder and picture rows, finds titles and metadata
 * by file name or MD5 sum, and makes a few small updates. Most lookups hand a statement to Run,
 * get back an open query they own, take its first row and fall back to -1, 0, an empty text or an
 * exception when there is none. The usual condition main=1 and deleted=0 picks the current row of
 * an id; where it is missing or replaced by a sort order, other rows count too. No state is kept
 * between calls.
 */
#include "database/RowQueries.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "database/MergeServices.h"
#include "database/NameForms.h"
#include "database/Query.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// The query comes back open and belongs to the caller, who tests IsEmpty before reading a field.
// This form takes no bound values, so file names in its text must have gone through SQLQuoted.
std::unique_ptr<TDebugAdoQuery> Run(const QString& sql, TMP3UNIDacConnection* connection = nullptr,
                                    TQueryMode mode = TQueryMode::ReadOnly)
{
    auto q = CreateQuery(mode, connection);
    q->SQL = sql;
    q->Open();
    return q;
}

// With the values bound to the "?" of the statement: the ids of the rows a
// caller asks for one by one never change its text, so it is prepared once.
std::unique_ptr<TDebugAdoQuery> Run(const QString& sql, const QVariantList& params, TMP3UNIDacConnection* connection = nullptr,
                                    TQueryMode mode = TQueryMode::ReadOnly)
{
    auto q = CreateQuery(mode, connection);
    q->SQL = sql;
    // The values have to be set before Open, which runs the statement with them.
    q->Params = params;
    q->Open();
    return q;
}

// Expects the query to stand on a row and to have selected both columns. A row with neither name
// yields an empty text.
QString FileOf(TDebugAdoQuery& q)
{
    const QString f = q.FieldByName(QStringLiteral("filename"))->AsString();
    return f.isEmpty() ? q.FieldByName(QStringLiteral("sourcefilename"))->AsString() : f;
}

// With the prefix "title." and the name a.mp3, both title.filename and title.sourcefilename are
// compared with 'a.mp3'. The parentheses keep the OR together when callers append further
// conditions with "and". Both values go into one arg call, so a %1 or %2 inside a file name is not
// taken for a placeholder.
QString FileNameCondition(const QString& prefix, const QString& fileName)
{
    const QString lit = SQLQuoted(fileName);
    return QStringLiteral("(       %1filename = %2 collate unicode_ci   OR %1sourcefilename = %2 collate unicode_ci ) ")
        .arg(prefix, lit);
}

// A hexadecimal MD5 sum; anything else could change the statement.
bool IsHexText(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]*$"));
    return re.match(s).hasMatch();
}

// An album without tracks counts as needing an artist even when it has one, so an existing value
// may be replaced there; with tracks, only an empty albumartist counts.
bool AlbumNeedsArtist(TDebugAdoQuery& q)
{
    return q.FieldByName(QStringLiteral("trackcount"))->AsInteger() == 0
        || q.FieldByName(QStringLiteral("albumartist"))->AsString().isEmpty();
}

// The album's main row, made a preview first when it is committed.
std::unique_ptr<TDebugAdoQuery> EditableAlbumRow(int albumId)
{
    const QString sql = QStringLiteral("select * from album where albumid = ? and main=1 and deleted=0");
    auto q = Run(sql, {albumId}, nullptr, TQueryMode::Editable);
    if (q->IsEmpty() || !AlbumNeedsArtist(*q))
        return nullptr;
    // MergeCopyAlbumToPreview gets just the id and knows nothing of this result, so the row is
    // read again after the copy. Callers must expect null: for a missing album, one that needs no
    // artist, or one not found after the copy.
    if (!q->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
        MergeCopyAlbumToPreview(albumId);
        q = Run(sql, {albumId}, nullptr, TQueryMode::Editable);
        if (q->IsEmpty())
            return nullptr;
    }
    return q;
}

} // namespace

// A deleted title gives an empty text, just like an unknown one; GetTrackFileNameInclDeleted still
// finds the former.
QString GetTrackFileName(int trackId)
{
    auto q = Run(QStringLiteral("select filename, sourcefilename from title where main=1 and deleted=0 and trackid = ?"), {trackId});
    return q->IsEmpty() ? QString() : FileOf(*q);
}

// Sorting by deleted puts a live row (0) first, so a deleted row's name is returned only when
// there is no live main row.
QString GetTrackFileNameInclDeleted(int trackId)
{
    auto q = Run(QStringLiteral("Select * from title where main=1 and trackid = ? order by deleted asc"), {trackId});
    return q->IsEmpty() ? QString() : FileOf(*q);
}

// Neither main nor deleted is tested, so a secondary or deleted row gives its file name as well.
QString GetTrackFileNameByRowID(qint64 rowId)
{
    auto q = Run(QStringLiteral(" select filename, sourcefilename  from title  where row_id = ?"), {rowId});
    return q->IsEmpty() ? QString() : FileOf(*q);
}

// The column name is pasted into the statement because a bound value cannot stand for a column;
// pass fixed names only. A missing title and a null column both give -1.
static int TitleInt(int trackId, const char* column)
{
    auto q = Run(QStringLiteral("select %1 from title where main=1 and deleted=0 and trackid = ?").arg(QLatin1String(column)), {trackId});
    return q->IsEmpty() || q->Fields(0)->IsNull() ? -1 : q->Fields(0)->AsInteger();
}

int GetArtistIDOfTrack(int trackId) { return TitleInt(trackId, "artistid"); }
int GetAlbumIDOfTrack(int trackId) { return TitleInt(trackId, "albumid"); }

// A track without a live main row counts as unprotected.
bool IsTrackProtected(int trackId)
{
    auto q = Run(QStringLiteral("select IsProtected from title where main=1 and deleted=0 and trackid = ?"), {trackId});
    return !q->IsEmpty() && q->Fields(0)->AsBoolean();
}

// The artist needs a live main row too: a title whose artist is deleted gives -1 here, while
// GetArtistIDOfTrack still returns the stored id.
void GetTrackArtistNameAndID(int trackId, int& artistId, QString& name)
{
    artistId = -1;
    name.clear();
    auto q = Run(QStringLiteral("select artist.artistid, artist.ArtistName from artist, title where title.trackid = ? "
                                "and title.main=1 and title.deleted=0 and artist.artistid = title.artistid "
                                "and artist.main=1 and artist.deleted=0"),
                 {trackId});
    if (!q->IsEmpty()) {
        artistId = q->Fields(0)->AsInteger();
        name = q->Fields(1)->AsString();
    }
}

// An unknown artist and one with an empty name look the same to the caller.
void GetArtistName(int artistId, QString& name, TMP3UNIDacConnection* connection)
{
    name.clear();
    auto q = Run(QStringLiteral("select ArtistName from artist where artistid = ? and main=1 and deleted=0"), {artistId}, connection);
    if (!q->IsEmpty())
        name = q->Fields(0)->AsString();
}

void GetArtistMBID(int artistId, QString& mbid, TMP3UNIDacConnection* connection)
{
    mbid.clear();
    auto q = Run(QStringLiteral("select mbid from artist where artistid = ? and main=1 and deleted=0"), {artistId}, connection);
    if (!q->IsEmpty())
        mbid = q->Fields(0)->AsString();
}

void GetArtistNameAndMBName(int artistId, QString* mbName, QString& name)
{
    name.clear();
    if (mbName)
        mbName->clear();
    auto q = Run(QStringLiteral("select ArtistName, mbArtistName from artist where artistid = ? and main=1 and deleted=0"), {artistId});
    if (!q->IsEmpty()) {
        name = q->Fields(0)->AsString();
        if (mbName)
            *mbName = q->Fields(1)->AsString();
    }
}

void GetAlbumArtist(int albumId, QString& text)
{
    text.clear();
    auto q = Run(QStringLiteral("select AlbumArtist from album where albumid = ? and main=1 and deleted=0"), {albumId});
    if (!q->IsEmpty())
        text = q->Fields(0)->AsString();
}

// The return value tells a missing album from one that has an empty name and is no compilation.
bool GetAlbumNameAndSampler(int albumId, bool& compilation, QString& name)
{
    compilation = false;
    name.clear();
    auto q = Run(QStringLiteral("select AlbumName, Sampler from album where albumid = ? and main=1 and deleted=0"), {albumId});
    if (q->IsEmpty())
        return false;
    name = q->Fields(0)->AsString();
    compilation = q->Fields(1)->AsBoolean();
    return true;
}

// The condition sampler=0 makes compilations give -1; GetAlbumArtistNameAndID has no such
// condition and returns the artist a compilation's row points to.
int GetArtistIDOfAlbum(int albumId)
{
    auto q = Run(QStringLiteral("select artist.ArtistID from artist, album where album.albumid = ? and album.main=1 "
                                "and album.deleted=0 and album.sampler=0 and artist.artistid = album.artistid "
                                "and artist.main=1 and artist.deleted=0"),
                 {albumId});
    return q->IsEmpty() ? -1 : q->Fields(0)->AsInteger();
}

void GetAlbumArtistNameAndID(int albumId, int& artistId, QString& name)
{
    artistId = -1;
    name.clear();
    auto q = Run(QStringLiteral("select artist.artistid, artist.ArtistName from artist, album where album.albumid = ? "
                                "and album.main=1 and album.deleted=0 and artist.artistid = album.artistid "
                                "and artist.main=1 and artist.deleted=0"),
                 {albumId});
    if (!q->IsEmpty()) {
        artistId = q->Fields(0)->AsInteger();
        name = q->Fields(1)->AsString();
    }
}

// Titles without a genre are left out before counting: with 5 empty, 3 Blues and 2 Jazz titles the
// result is Blues. Between genres of equal count the order is not fixed.
QString GetMostFrequentAlbumGenre(int albumId)
{
    auto q = Run(QStringLiteral("select genre, count(genre) from title where albumid = ?")
                     + QStringLiteral(" and main=1 and deleted = 0 and genre <> '' and genre is not null ")
                     + QStringLiteral("group by genre order by count(genre) desc"),
                 {albumId});
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

int GetFolderIDOfAlbum(int albumId)
{
    auto q = Run(QStringLiteral("select folderid from album where albumid = ? and main=1 and deleted=0"), {albumId});
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("no album found"));
    return q->Fields(0)->AsInteger();
}

// With includeDeleted a deleted row answers only when there is no live one, because the live row
// sorts first.
bool IsSamplerAlbum(int albumId, bool includeDeleted)
{
    auto q = Run(QStringLiteral("select Sampler from album where albumid = ? and main=1")
                     + (includeDeleted ? QStringLiteral(" order by deleted asc") : QStringLiteral(" and deleted = 0")),
                 {albumId});
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("album %1 not found").arg(albumId));
    return q->Fields(0)->AsBoolean();
}

QString GetFolderName(int folderId)
{
    auto q = Run(QStringLiteral("select foldername from folders where folderid = ? and deleted = 0"), {folderId});
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

// Climbs from the folder to its ancestors and puts each name in front: Jazz with parent 3 gives
// "Jazz", then folder 3, Music with parent 0, makes it "Music/Jazz" and ends the loop. A missing
// or deleted ancestor also ends it, leaving the part found so far.
QString GetFolderPath(int folderId)
{
    QString path;
    QSet<int> seen;
    int id = folderId;
    while (true) {
        if (seen.contains(id)) {
            // A folder that is its own ancestor would otherwise recurse forever.
            WriteLog("RowQueries", LOG_WARN, QStringLiteral("GetFolderPath: folder %1 lies in a cycle of parent folders").arg(id));
            break;
        }
        seen.insert(id);
        auto q = Run(QStringLiteral("select foldername, parentfolderid from folders where folderid = ? and deleted = 0"), {id});
        if (q->IsEmpty())
            break;
        const QString name = q->Fields(0)->AsString();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        const int parent = q->Fields(1)->AsInteger();
        if (parent == 0)
            break;
        id = parent;
    }
    return path;
}

// 0 stands for a top-level folder and for an unknown one alike.
int GetParentFolderID(int folderId)
{
    auto q = Run(QStringLiteral("select parentfolderid from folders where folderid = ? and deleted = 0"), {folderId});
    return q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
}

bool IsSamplerFolder(int folderId)
{
    auto q = Run(QStringLiteral("select samplerfolder from folders where folderid = ? and deleted = 0"), {folderId});
    // Deleted folders are consulted only when no live one has the id. The duplicate test below
    // applies to whichever result is used, so two deleted rows without a live one raise it too.
    if (q->IsEmpty())
        q = Run(QStringLiteral("select samplerfolder from folders where folderid = ? and deleted <> 0"), {folderId});
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("folder %1 is duplicate, please run consistencycheck").arg(folderId));
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("folder %1 not found").arg(folderId));
    return q->Fields(0)->AsBoolean();
}

// Titles are not filtered by main or deleted but sorted: a live main row first, then deleted main
// rows, then the others. rowCount counts all matching rows, and several of them may belong to one
// track.
int GetTrackIDByFileNameInFolder(const QString& fileName, int folderId, int& rowCount)
{
    QString sql;
    // -1 searches the whole library. Otherwise the live main row of the title's album decides the
    // folder, and the prefix ties the file name columns to the title table in the join.
    if (folderId == -1)
        sql = QStringLiteral("select trackid, title.main, title.deleted from title  where  ") + FileNameCondition(QString(), fileName)
            + QStringLiteral(" order by main desc, deleted asc");
    else
        sql = QStringLiteral("select title.trackid, title.main, title.deleted from title, album  where  ")
            + FileNameCondition(QStringLiteral("title."), fileName) + QStringLiteral(" and album.albumid = title.albumid ")
            + QStringLiteral(" and album.folderid = %1").arg(folderId)
            + QStringLiteral(" and album.main=1 and album.deleted = 0 ") + QStringLiteral(" order by title.main desc, title.deleted asc");
    auto q = Run(sql);
    rowCount = q->RecordCount();
    return q->IsEmpty() ? -1 : q->Fields(0)->AsInteger();
}

int GetTrackIDByFileName(const QString& fileName, int folderId)
{
    int n = 0;
    return GetTrackIDByFileNameInFolder(fileName, folderId, n);
}

int GetMetaDataIDByFileName(const QString& fileName, int& rowCount, bool includeType3)
{
    QString sql = QStringLiteral("select dataid from metadata where ") + FileNameCondition(QString(), fileName);
    // Rows whose datatype is null drop out together with type 3, since a comparison with null is
    // not true.
    if (!includeType3)
        sql += QStringLiteral(" and (datatype <> 3) ");
    sql += QStringLiteral(" order by main desc, deleted asc");
    auto q = Run(sql);
    rowCount = q->RecordCount();
    return q->IsEmpty() ? -1 : q->Fields(0)->AsInteger();
}

int CountMetaDataByFileName(const QString& fileName, bool includeDeleted, int& type1, int& type2, int& otherTypes)
{
    type1 = type2 = otherTypes = 0;
    QString sql = QStringLiteral("select dataid, datatype from metadata where ") + FileNameCondition(QString(), fileName);
    if (!includeDeleted)
        sql += QStringLiteral(" and deleted = 0 ");
    auto q = Run(sql);
    // Each row raises exactly one of the three counters. Rows are counted here, not distinct
    // dataids.
    for (; !q->Eof(); q->Next()) {
        const int t = q->Fields(1)->AsInteger();
        if (t == 1)
            ++type1;
        else if (t == 2)
            ++type2;
        else
            ++otherTypes;
    }
    return q->RecordCount();
}

// The subselect goes through dataid, so each row sharing the dataid of a matching row is deleted,
// even one that holds another file name, and regardless of main and deleted.
void DeleteMetaDataByFileName(const QString& fileName)
{
    const QString lit = SQLQuoted(fileName);
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" delete from metadata  where dataid in   (select dataid from metadata where  ( ")
        + QStringLiteral("filename = %1 collate unicode_ci or sourcefilename = %1 collate unicode_ci").arg(lit)
        + QStringLiteral(") )");
    q->ExecSQL();
}

// On success the query stays open on the found row for the caller. main is not tested, so the row
// can be a secondary one, and which of several matches comes first is not fixed. A text that is
// not hexadecimal returns before the query is touched, so the query then keeps its former state.
bool FindTrackByMD5(TDebugAdoQuery& query, const QString& md5, int folderId, TTrackByMD5& out)
{
    out = TTrackByMD5();
    if (!IsHexText(md5)) {
        WriteLog("RowQueries", LOG_WARN, QStringLiteral("FindTrackByMD5: not an MD5 sum: %1").arg(md5));
        return false;
    }
    query.Close();
    // Bound values: the statement text stays the same from file to file and
    // is prepared once.
    if (folderId == -1) {
        query.SQL = QStringLiteral("select * from title where MD5Sum = ? and deleted = 0");
        query.Params = {md5};
    } else {
        query.SQL = QStringLiteral(" select title.*  from album, title  where title.MD5Sum = ?")
            + QStringLiteral("   and title.deleted = 0  ") + QStringLiteral("   and album.deleted = 0  ")
            + QStringLiteral("   and album.albumid = title.albumid ") + QStringLiteral("   and album.folderid = ?");
        query.Params = {md5, folderId};
    }
    query.Open();
    if (query.IsEmpty())
        return false;
    out.ArtistID = query.FieldByName(QStringLiteral("ArtistID"))->AsInteger();
    out.AlbumID = query.FieldByName(QStringLiteral("AlbumID"))->AsInteger();
    out.TrackID = query.FieldByName(QStringLiteral("TrackID"))->AsInteger();
    out.TrackNumber = query.FieldByName(QStringLiteral("TrackNumber"))->AsInteger();
    out.TrackName = query.FieldByName(QStringLiteral("trackname"))->AsString();
    out.ITunesRef = query.FieldByName(QStringLiteral("iTunesRef"))->AsString();
    out.ITunesID = query.FieldByName(QStringLiteral("iTunesID"))->AsString();
    out.FileName = FileOf(query);
    out.PicCount = query.FieldByName(QStringLiteral("picCount"))->AsInteger();
    out.Imported = query.FieldByName(QStringLiteral("imported"))->AsString();
    return true;
}

// Does nothing when EditableAlbumRow finds no row to change; otherwise the artist is written to a
// preview row, not to a committed one.
void SetAlbumArtistIfMissing(int albumId, const QString& albumArtist)
{
    auto q = EditableAlbumRow(albumId);
    if (!q)
        return;
    q->Edit();
    q->FieldByName(QStringLiteral("albumartist"))->SetAsString(albumArtist);
    q->Post();
}

void CopyAlbumArtistIfMissing(int sourceAlbumId, int targetAlbumId)
{
    {
        // The inner block destroys this query before the target row is edited. The test spares the
        // source lookup; SetAlbumArtistIfMissing repeats it on the row it edits.
        auto t = Run(QStringLiteral("select * from album where albumid = ? and main=1 and deleted=0"), {targetAlbumId});
        if (t->IsEmpty() || !AlbumNeedsArtist(*t))
            return;
    }
    // A live source row is preferred, but an album can still pass on its artist after it was
    // deleted.
    auto s = Run(QStringLiteral("select albumartist from album where albumid = ? and main=1 order by deleted asc"), {sourceAlbumId});
    if (s->IsEmpty() || s->Fields(0)->AsString().isEmpty())
        return;
    SetAlbumArtistIfMissing(targetAlbumId, s->Fields(0)->AsString());
}

// Clearing main on all type 2 rows of the album first leaves the chosen picture as the single main
// one; with -1 the album ends up without one. The caller has to pass a picture of this album, as
// the row is not compared with albumId.
void SetMainAlbumPicture(int albumId, qint64 pictureRowId)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" update MetaData  set main = 0  where DataType = 2   and albumid = %1").arg(albumId);
    q->ExecSQL();
    if (pictureRowId == -1)
        return;
    q->SQL = QStringLiteral("select * from MetaData where row_id = %1").arg(pictureRowId);
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("Albumdata not found"));
    q->Edit();
    q->FieldByName(QStringLiteral("main"))->SetAsInteger(1);
    q->Post();
}

void StripNumberFromAlbumPictureName(int albumId)
{
    auto q = Run(QStringLiteral("select * from metadata  where DataType = 2   and albumid = ?   and deleted = 0"), {albumId}, nullptr, TQueryMode::Editable);
    // With several pictures the digits may be what keeps the file names apart, so only a lone
    // picture is renamed.
    if (q->RecordCount() != 1)
        return;
    QString old = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
    const bool fromSource = !old.isEmpty();
    if (!fromSource)
        old = q->FieldByName(QStringLiteral("filename"))->AsString();
    const QFileInfo fi(old);
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    const QString name = fi.completeBaseName();
    if (name.isEmpty() || !name.back().isDigit())
        return;
    // All digits at the end go: cover12 becomes cover. A name made of digits alone would vanish,
    // so it is kept.
    QString stripped = name;
    while (!stripped.isEmpty() && stripped.back().isDigit())
        stripped.chop(1);
    if (stripped.isEmpty())
        return;
    // The old path is folder, name and extension, so cutting the last two lengths leaves the
    // folder: for /m/cover12.jpg that is 14 - 4 - 7 = 3 characters, and the result is
    // /m/cover.jpg. A file already there is left alone.
    const QString renamed = old.left(old.size() - ext.size() - name.size()) + stripped + ext;
    if (QFileInfo::exists(renamed))
        return;
    // The file is renamed before the row is edited, so a failed rename leaves the row naming the
    // file that still exists.
    if (!QFile::rename(old, renamed)) {
        WriteLog("RowQueries", LOG_WARN, QStringLiteral("StripNumberFromAlbumPictureName: could not rename %1").arg(old));
        return;
    }
    q->Edit();
    // The filename column follows only when it named the same file, ignoring case; otherwise it
    // keeps its own value.
    if (fromSource) {
        q->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(renamed);
        if (q->FieldByName(QStringLiteral("filename"))->AsString().compare(old, Qt::CaseInsensitive) == 0)
            q->FieldByName(QStringLiteral("filename"))->SetAsString(renamed);
    } else {
        q->FieldByName(QStringLiteral("filename"))->SetAsString(renamed);
    }
    q->Post();
}
