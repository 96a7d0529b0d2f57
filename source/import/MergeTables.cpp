// Table helpers several engine operations share: clearing tables, an empty
// title, album and artist facts with their caches, stop words and
// MusicBrainz ids.
#include "import/Merge.h"

#include "core/Logging.h"
#include "database/BoundStatements.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"

#include <QCoreApplication>

namespace {

// Clears tables, inserts an empty title, and answers or updates facts about albums and artists
// directly in the database. Plain statements go through Exec and this accessor, which throws when
// no library is open, while statements with values use bound queries. The lookups keep their
// answers in hash maps keyed by the id as text, so a repeated question costs no query. After title
// rows are deleted in bulk the id counters must be reset, which both clearing methods for titles
// do.
TMP3UNIDacConnection& Conn()
{
    if (!GlobalConnection)
        throw EMelomark(QStringLiteral("The library is not open"));
    return *GlobalConnection;
}

void Exec(const QString& sql)
{
    Conn().Execute(sql);
}

} // namespace

// Metadata, folders and the remaining tables are emptied first. The tag group check comes last
// because taggroups has just been emptied as well.
void TMergeContext::ClearLibrary()
{
    ClearMetadata();
    ClearFolders(false);
    for (const char* t : {"title", "album", "artist", "sampler", "logfile", "checkrel", "tags", "taggroups", "tagrel",
                          "grouprel"})
        Exec(QStringLiteral("delete from ") + QLatin1String(t));
    // The next ids are read from the (now empty) tables again.
    ResetIdCounters();
    TConsistencyCheck::CheckTagGroups();
}

// With all set, every folder row goes. Otherwise the folders with ids 0 to 4 survive, unless they
// are marked deleted, and their preview flag is reset.
void TMergeContext::ClearFolders(bool all)
{
    if (all) {
        Exec(QStringLiteral("delete from folders"));
        return;
    }
    Exec(QStringLiteral("delete from folders where (folderid < 0) or (folderid > 4)"));
    Exec(QStringLiteral("delete from folders where deleted=1"));
    Exec(QStringLiteral("update folders set preview = 0"));
}

void TMergeContext::ClearMetadata()
{
    Exec(QStringLiteral("delete from MetaData"));
    Exec(QStringLiteral("delete from MoreArtists"));
    Exec(QStringLiteral("delete from PlaylistInfo"));
}

void TMergeContext::ClearTitles()
{
    Exec(QStringLiteral("delete from title"));
    Exec(QStringLiteral("delete from tagrel"));
    Exec(QStringLiteral("delete from checkrel"));
    ResetIdCounters();
    ClearMetadata();
    if (OnStatus)
        OnStatus(QStringLiteral("Alben aktualisieren..."));
    // The status text is taken back on failure too, and the exception is passed on, so the caller
    // still learns of it.
    try {
        UpdateAlbumTrackCount(-1, -1, -1);
    } catch (...) {
        if (OnStatus)
            OnStatus(QString());
        throw;
    }
    if (OnStatus)
        OnStatus(QString());
}

// Adds a title without a file to the album and returns its new track id. An artistId of -1 is
// replaced by the id of a placeholder artist.
int TMergeContext::InsertTitleRow(int artistId, int albumId, const QString& title)
{
    const int mode = NameKeyMode();
    if (artistId == -1)
        artistId = GetArtistID(QStringLiteral("Unbekannter Interpret"), mode, true, false);
    // Only live main titles count, so an album with three of them gives the new one track number
    // 4.
    const int count = QueryCountBound(QStringLiteral("select count(*) as anz from title where albumid = ? and main=1 and "
                                                     "deleted = 0"),
                                      {albumId});
    const int trackId = GetNewTrackID();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
        "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
        "tracknumber, filetype, albumgain, trackgain, hasMP3Gain, hasReplayGain, imported, replaced, changed, "
        "filename, sourcefilename, main, deleted, preview) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, -100, -100, 0, 0, ?, ?, ?, '', '', 1, 0, 1)");
    const double now = DatabaseNow();
    // The values are bound by position: these twelve must stay in the order of the question marks,
    // not of the columns, as several columns take constants in between.
    q->Params = {trackId,
                 artistId,
                 albumId,
                 title,
                 GetNameCI(title),
                 GetNameKey(title, mode),
                 GetNameKeyList(title, mode),
                 count + 1,
                 QCoreApplication::translate("TMerge", "(keine)"),
                 now,
                 now,
                 now};
    q->ExecSQL();
    return trackId;
}

// A missing album counts as not complete, and that answer is cached like any other. The cache is
// used only if useCache is set and a map is given.
bool TMergeContext::IsAlbumComplete(int albumId, bool useCache, TWideStringHashMap* cache)
{
    const QString key = QString::number(albumId);
    THashValue v = 0;
    if (useCache && cache && cache->Find(key, v))
        return v != 0;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select complete  from album  where albumid = ?   and main=1    and deleted = 0");
    q->Params = {albumId};
    q->Open();
    const bool complete = !q->Eof() && q->Fields(0)->AsInteger() != 0;
    if (useCache && cache) {
        try {
            cache->SetData(key, complete ? 1 : 0);
        } catch (const std::exception&) {
            // A failed store only costs a query next time.
            LogCaught();
        }
    }
    return complete;
}

// Without caches the flags are read directly and sampler picks one of the two. With caches the map
// itself is already the one for the wanted flag, so sampler plays no part there.
bool TMergeContext::flagFromMap(TWideStringHashMap* map, int artistId, bool sampler)
{
    if (!UseImportCaches || !map) {
        QString genre;
        bool f = false, fs = false;
        GetArtistDefaultGenre(artistId, genre, f, fs);
        return sampler ? fs : f;
    }
    THashValue v = 0;
    // A miss is filled through the cached genre lookup, whose genre is dropped here, and the map
    // is then asked again.
    if (!map->Find(QString::number(artistId), v)) {
        QString genre;
        GetArtistDefaultGenreCached(artistId, genre);
        map->Find(QString::number(artistId), v);
    }
    return v != 0;
}

bool TMergeContext::ArtistForcesDefaultGenre(int artistId)
{
    return flagFromMap(m_forceGenre.get(), artistId, false);
}

bool TMergeContext::ArtistForcesDefaultGenreForSampler(int artistId)
{
    return flagFromMap(m_forceGenreSampler.get(), artistId, true);
}

// Writes the id only if it differs from the stored one, and returns true only when a row was
// written. An empty mbid never erases a stored one. Each row id is handled once per cache: a
// second call for it returns false, even with another mbid.
bool TMergeContext::updateMBID(const char* table, const char* idColumn, int id, const QByteArray& mbid, TWideStringHashMap& cache)
{
    const QString key = QString::number(id);
    if (mbid.isEmpty() || cache.Has(key))
        return false;
    // Marked before the read: a failing read is not repeated in this engine.
    try {
        cache.Add(key, id);
    } catch (const std::exception&) {
        LogCaught();
    }
    ++MBIDReads;
    auto q = CreateQuery(TQueryMode::Editable);
    // Table and column names cannot be bound as parameters, so they are put into the text. The
    // callers here pass fixed literals; only the id is a bound value.
    q->SQL = QStringLiteral("select * from %1 where %2 = ? and main<>0 and deleted = 0").arg(QLatin1String(table), QLatin1String(idColumn));
    q->Params = {id};
    q->Open();
    // No live main row, or more than one, leaves the table untouched.
    if (q->RecordCount() != 1)
        return false;
    const QString text = QString::fromLatin1(mbid);
    if (q->FieldByName(QStringLiteral("mbid"))->AsString() == text)
        return false;
    q->Edit();
    q->FieldByName(QStringLiteral("mbid"))->SetAsString(text);
    q->Post();
    return true;
}

void TMergeContext::UpdateArtistMBID(int artistId, const QByteArray& mbid)
{
    updateMBID("artist", "artistid", artistId, mbid, *m_artistMBIDCache);
}

void TMergeContext::UpdateAlbumMBID(int albumId, const QByteArray& mbid)
{
    updateMBID("album", "albumid", albumId, mbid, *m_albumMBIDCache);
}

// Refills both maps from the stopwords table: rectype 1 holds artist words, rectype 2 album words.
// The maps are emptied before the connection is checked, so without an open library they end up
// empty rather than stale.
void TMergeContext::LoadStopwords()
{
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Filling stopwords..."));
    m_artistStopwords->Clear();
    m_albumStopwords->Clear();
    if (!GlobalConnection)
        return;
    for (int type = 1; type <= 2; ++type) {
        TWideStringHashMap& map = type == 1 ? *m_artistStopwords : *m_albumStopwords;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select * from stopwords where rectype = ? order by title");
        q->Params = {type};
        q->Open();
        int n = 0;
        for (; !q->Eof(); q->Next()) {
            // The counter moves on for repeated words too, so the stored numbers can have gaps:
            // "a", "a", "b" gives a = 1 and b = 3.
            ++n;
            const QString word = q->FieldByName(QStringLiteral("title"))->AsString();
            if (!map.Has(word))
                map.Add(word, n);
        }
    }
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("done."));
}

// Off is an invalid QVariant, not 0, so callers must tell "no value" from a number.
QVariant TMergeContext::GetDNDValue() const
{
    return DNDMode ? QVariant(1) : QVariant();
}

// An artistId of -1 makes this a sampler lookup. An EMelomark raised by the lookup is logged and
// read as "does not exist"; other exceptions pass through.
bool TMergeContext::AlbumExists(const QString& name, int artistId, const QString& albumArtist)
{
    try {
        return GetAlbumID(name, artistId, -1, albumArtist, NameKeyMode(), artistId == -1, false, false, 0, 0) != -1;
    } catch (const EMelomark&) {
        LogCaught(LOG_DEBUG);
        return false;
    }
}

// The last condition leaves an album alone when neither flag is set, so no row is rewritten
// without need.
void TMergeContext::ResetAlbumComplete(int albumId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("update album set complete = 0, reviewed = 0 where albumid = ? and main=1 and deleted = 0 "
                            "and (complete <> 0 or reviewed <> 0)");
    q->Params = {albumId};
    q->ExecSQL();
}

// The file name is compared without regard to case with both name columns, hence it is bound
// twice. Every matching row is updated, whatever its main and deleted flags say.
void TMergeContext::UpdateMD5SumByFileName(const QString& file, const QString& md5)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("update title set md5sum = ? where filename = ? collate unicode_ci or sourcefilename = ? "
                            "collate unicode_ci");
    q->Params = {md5, file, file};
    q->ExecSQL();
}
