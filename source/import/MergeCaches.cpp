// The current-file values from a file's tags or from a title row, the cached
// look-ups a large import repeats for every file, and the small utilities of
// the engine (import-run log, map trimming, text cleaners).
#include "import/Merge.h"

#include "core/TextUtils.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/AlbumNames.h"
#include "database/FilenameCache.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/SearchManager.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessTaglib.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// QFileInfo's suffix is what follows the last dot, so "Song.Live.FLAC" gives "flac" and a name
// without a dot gives an empty string. The lower case matters because TypeByFormat compares the
// result case-sensitively.
QString LowerExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// Maps the format found in the file's content to the stored type name. ext must already be in
// lower case; it is the answer for a format without a case here, so a file keeps its extension as
// its type.
QString TypeByFormat(int format, const QString& ext)
{
    switch (format) {
    case TAG_FORMAT_MPEG:
        return QStringLiteral("mp3");
    case TAG_FORMAT_WMA:
        return QStringLiteral("wma");
    case TAG_FORMAT_APE:
        return QStringLiteral("monkey");
    case TAG_FORMAT_FLAC:
        return QStringLiteral("flac");
    case TAG_FORMAT_WAV:
        return QStringLiteral("wav");
    case TAG_FORMAT_OGG:
        return QStringLiteral("ogg");
    case TAG_FORMAT_AAC:
        return QStringLiteral("aac");
    case TAG_FORMAT_MP4:
        // Both common MP4 extensions are kept as they are, and another one is folded into "m4a": a
        // file named "x.m4b" gets the type "m4a".
        return ext == QLatin1String("mp4") || ext == QLatin1String("m4a") ? ext : QStringLiteral("m4a");
    case TAG_FORMAT_TTA:
        return QStringLiteral("tta");
    case TAG_FORMAT_WAVPACK:
        return QStringLiteral("wv");
    case TAG_FORMAT_OPUS:
        return QStringLiteral("opus");
    case TAG_FORMAT_SPEEX:
        return QStringLiteral("spx");
    default:
        return ext;
    }
}

QString TypeByTaglibCode(int code, const QString& ext)
{
    // The position in the table is the code, so the order must not change and a new type goes at
    // the end. Codes 2 and 6 both give "flac".
    static const char* const kTypes[] = {"ape", "wma", "flac", "mp4", "mpc", "mp3", "flac",
                                         "spx", "ogg", "aiff", "wav", "tta", "wv",  "opus"};
    // A negative code or one past the end falls back to the extension instead of reading outside
    // the table. With 14 entries, codes 0 to 13 are taken from it.
    if (code >= 0 && code < int(sizeof kTypes / sizeof kTypes[0]))
        return QLatin1String(kTypes[code]);
    return ext;
}

// The part of a cache key that keeps look-ups of different key modes apart. Modes other than 0 and
// 1 add nothing and so share one key per name.
QString KeyModeMark(int keyMode)
{
    if (keyMode == 0)
        return QStringLiteral("S\t");
    if (keyMode == 1)
        return QStringLiteral("K\t");
    return QString();
}

} // namespace

// Removes a share of a cache's entries before it outgrows its size.
void ReduceMapSize(TWideStringHashMap& map, double percentage)
{
    try {
        if (percentage < 0.01)
            throw EMelomark(QStringLiteral("percentage must be > 1%"));
        if (percentage > 0.9)
            throw EMelomark(QStringLiteral("percentage must be < 90%"));
        // The share is rounded down: 0.2 of 2001 entries removes 400, and 0.2 of 4 entries removes
        // none. Which entries go depends on the map's own iteration order, not on age or use.
        const int n = int(percentage * map.Count());
        QStringList keys;
        keys.reserve(n);
        // The keys are collected first and removed after the walk, so the map does not change
        // while it is being iterated. Returning false ends the collection once n keys are held.
        map.IterateMethod(nullptr, [&](void*, const QString& key, THashValue) {
            if (keys.size() >= n)
                return false;
            keys << key;
            return true;
        });
        for (const QString& k : keys)
            map.Remove(k);
    } catch (const std::exception& e) {
        LogException("ReduceMapSize", QString(), &e);
    }
}

// Fills the current-file values from the tags of path, using the shared tag access object under
// its lock. On false the values have been reset, apart from the iTunes id and key, and hold
// nothing from the file before.
bool TMergeContext::ReadFileTags(const QString& path)
{
    TID3Access& tags = TagAccess();
    const QString ext = LowerExtension(path);
    QString ticket;
    tags.lock(this, "ReadFileTags", ticket);
    // Releases the lock on each way out, the early return and an exception included. The ticket is
    // declared before the guard and is therefore still alive when the destructor uses it.
    struct Unlock {
        TID3Access& t;
        QString& ticket;
        TMergeContext* owner;
        ~Unlock() { t.unlock(ticket, owner); }
    } unlock{tags, ticket, this};
    tags.SetFileName(path);
    FID3FileType = ext;
    TID3AccessBase* a = tags.GetAccess();
    // The iTunes id and key belong to the caller's import of this file, not
    // to its tags: they survive the reset.
    const QString iTunesId = FITunesID, iTunesRef = FITunesRef;
    // The reset comes before the validity check, so that a file whose tags can't be read doesn't
    // inherit the artist or title of the previous one.
    ResetFileValues(ext);
    FITunesID = iTunesId;
    FITunesRef = iTunesRef;
    // Besides a missing or invalid access object, a name that differs from path also counts as
    // failure: the values would otherwise describe another file.
    if (!a || !a->Valid || tags.FileName != path)
        return false;
    FID3Compilation = a->Compilation;
    SetFileArtist(a->Artist);
    SetFileMoreArtists(a->MoreArtists);
    SetFileArtistSeparators(a->MoreArtistsAttributes);
    SetFileAlbum(a->Album);
    SetFileAlbumArtist(a->AlbumArtist);
    SetFID3Title(a->Title);
    FID3Bitrate = a->Bitrate;
    FID3IsVBR = a->IsVBR;
    FID3SampleRate = a->SampleRate;
    FID3ChannelMode = a->ChannelMode;
    FID3GenreID = a->GenreID;
    SetFileGenre(a->Genre);
    FID3AcoustID = a->AcoustID;
    FID3MBArtistID = a->MBArtistID;
    FID3MBAlbumID = a->MBAlbumID;
    FID3Duration = a->Duration;
    FID3StatedDuration = a->StatedDuration;
    FID3AlbumGain = float(a->GetAlbumGain());
    FID3TrackGain = float(a->GetTrackGain());
    FID3MP3GainUndo = float(a->GetMP3GainUndo());
    FID3TrackNumber = a->TrackNumber;
    FID3TrackCount = a->TrackCount;
    FID3FileSize = a->FileSize;
    FID3FileDate = a->FileDate;
    FID3Year = a->Year;
    FID3OrigYear = a->OrigYear;
    FID3Rating = a->Rating;
    FID3DiscNumber = a->DiscNumber;
    FID3DiscCount = a->DiscCount;
    FID3PictureCount = a->GetPictureCount();
    SetFileConductor(a->Conductor);
    SetFileComposer(a->Composer);
    SetFileOrchestra(a->Orchestra);
    FID3BPM = a->BPM;
    SetFileRemixArtist(a->RemixArtist);
    SetFileLyrics(a->Lyrics);
    SetFileComment(a->Comment);
    // Play statistics are not read from tags, so they go back to empty here and don't carry over
    // from a title row loaded earlier.
    LastPlayed = QVariant();
    PlayCount = 0;
    // A tag without a usable track number falls back to the file name; the result may still be 0
    // if the name holds none.
    if (FID3TrackNumber <= 0)
        FID3TrackNumber = TrackNumberFromFileName(path);
    // Runs after SetFileAlbum, since it takes the album name stored there and works the disc
    // number from the tags into it.
    FID3Album = RebuildAlbumNameWithDisc(FID3Album, a->DiscNumber, a->DiscCount);
    // The two kinds of access object number their formats differently, so the code must go to the
    // matching table. Both fall back to the extension for a code they don't know.
    if (auto* tl = dynamic_cast<TID3AccessTaglib*>(a))
        FID3FileType = TypeByTaglibCode(tl->TaglibFileType, ext);
    else
        FID3FileType = TypeByFormat(a->FileFormat, ext);
    return true;
}

// Loads the row into this context's own current-file values; LoadTitleValues does the work and can
// also fill a separate value set.
void TMergeContext::LoadTitleRow(TMP3UniDACQuery& row, bool takeArtist, bool skipFileProperties, bool takeAlbum)
{
    LoadTitleValues(row, takeArtist, skipFileProperties, takeAlbum, *this);
}

// Fills v from the row's current record. The row must supply the columns named here, including the
// file columns when skipFileProperties is false. Artist and album names are looked up by id, not
// read from the row.
void TMergeContext::LoadTitleValues(TMP3UniDACQuery& row, bool takeArtist, bool skipFileProperties, bool takeAlbum,
                                    TMergeFileValues& v)
{
    auto f = [&](const char* name) { return row.FieldByName(QLatin1String(name)); };
    const int artistId = f("artistid")->AsInteger();
    const int albumId = f("albumid")->AsInteger();
    // Cleared even when the artist isn't wanted, so that the caller finds an empty name and not
    // the one of the row before.
    v.FID3Artist.clear();
    if (takeArtist)
        GetArtistName(artistId, v.FID3Artist);
    if (takeAlbum) {
        GetAlbumNameAndSampler(albumId, v.FID3Compilation, v.FID3Album);
        GetAlbumArtist(albumId, v.FID3AlbumArtist);
    } else {
        // Without the album names the compilation flag is still needed, so it is asked for by
        // album id. If that look-up throws, the title counts as not belonging to a sampler and
        // loading goes on.
        v.FID3Album.clear();
        v.FID3AlbumArtist.clear();
        try {
            v.FID3Compilation = IsSamplerAlbum(albumId, false);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            v.FID3Compilation = false;
        }
    }
    v.FID3Title = f("TrackName")->AsString();
    // Null columns get a marker of their own, because a plain integer could not tell "not set"
    // from a stored 0: 255 for the genre, -1 for the original year and the rating.
    v.FID3GenreID = f("genreid")->IsNull() ? 255 : f("genreid")->AsInteger();
    v.FID3Genre = f("genre")->AsString();
    v.FID3TrackNumber = f("tracknumber")->AsInteger();
    v.FID3Year = f("ID3Year")->AsInteger();
    v.FID3OrigYear = f("ID3OrigYear")->IsNull() ? -1 : f("ID3OrigYear")->AsInteger();
    v.FID3Rating = f("rating")->IsNull() ? -1 : f("rating")->AsInteger();
    v.FID3Orchestra = f("orchestra")->AsString();
    v.FID3Composer = f("composer")->AsString();
    v.FID3Conductor = f("conductor")->AsString();
    v.FID3BPM = f("bpm")->AsInteger();
    v.FID3RemixArtist = f("remixartist")->AsString();
    v.FID3Lyrics = f("lyrics")->AsString();
    v.FID3Comment = f("comment")->AsString();
    v.LastPlayed = f("lastplayed")->Value();
    v.PlayCount = f("playcount")->AsInteger();
    TSettings* s = GlobalSettings();
    // The setting can turn this column off, in which case v keeps the value it had. Without a
    // settings object the column is read.
    if (!s || s->ReadMusicbrainzIDs)
        v.FID3AcoustID = f("puid")->AsString().toLatin1();
    // With skipFileProperties the values in this block stay as they are in v, so a caller can
    // combine what it has read from the file with the descriptive columns of the row.
    if (!skipFileProperties) {
        v.FID3Bitrate = f("bitrate")->AsInteger();
        v.FID3IsVBR = f("isvbr")->AsInteger() != 0;
        v.FID3SampleRate = f("samplerate")->AsInteger();
        v.FID3ChannelMode = f("channelmode")->IsNull() ? -1 : f("channelmode")->AsInteger();
        v.FID3Duration = f("duration")->AsFloat();
        v.FID3AlbumGain = float(f("albumgain")->AsFloat());
        v.FID3TrackGain = float(f("trackgain")->AsFloat());
        // The row only records whether an undo value exists, not the value itself: a set flag
        // becomes 0 and an unset one -100.
        v.FID3MP3GainUndo = f("hasMP3Gain")->AsInteger() != 0 ? 0.0f : -100.0f;
        v.FID3FileType = f("filetype")->AsString();
        v.FileMD5 = f("md5sum")->AsString();
        v.FID3PictureCount = f("piccount")->AsInteger();
        v.FID3FileSize = f("filesize")->AsLargeInt();
        v.FID3FileDate = f("FileDate")->AsFloat();
    }
    v.LoadedImportDate = f("imported")->AsFloat();
}

// Stores a look-up result and notes its key for DropBatchCacheKeys. Both FindArtistCached and
// FindAlbumCached add their entries through it.
void TMergeContext::addCached(TWideStringHashMap& map, QStringList& keys, const QString& key, int value)
{
    // Room is made before the store. With a batch size of 1000, the map may reach 1001 entries;
    // the next call drops 200 of them and adds its own, leaving 802 if the key is new.
    if (map.Count() > m_batchSize)
        ReduceMapSize(map, 0.2);
    try {
        // The key is noted after the store has succeeded, so a store that throws leaves no key
        // behind in the list.
        map.SetData(key, value);
        keys.append(key);
    } catch (const std::exception&) {
        // A failed store only costs a query next time.
        LogCaught();
    }
}

// Answers from the cache if it can, otherwise asks GetArtistID and remembers the result. The cache
// is used only while UseImportCaches is set and the map exists.
int TMergeContext::FindArtistCached(const QString& name, int keyMode, bool create, bool mainRowsOnly)
{
    // The tab separates the name from the mode mark: "Abc" in mode 0 becomes "Abc", tab, "S", tab.
    const QString key = name + QLatin1Char('\t') + KeyModeMark(keyMode);
    THashValue v = 0;
    if (UseImportCaches && m_artistCache && m_artistCache->Find(key, v))
        return int(v);
    const int id = GetArtistID(name, keyMode, create, mainRowsOnly);
    // An id of -1 is not cached. The artist may be created later in the run, and a remembered miss
    // would hide it.
    if (id != -1 && UseImportCaches && m_artistCache)
        addCached(*m_artistCache, m_artistKeys, key, id);
    return id;
}

// Same scheme as FindArtistCached, but the key has to hold what tells two albums of the same name
// apart: artist, folder, key mode and compilation flag.
int TMergeContext::FindAlbumCached(const QString& name, const QString& albumArtist, bool create, bool countTitle,
                            int discNumber, int discCount, bool compilation, int keyMode, int folderId,
                            const QVariant& artistId)
{
    // An invalid or null variant means no artist and is passed on to GetAlbumID as -1.
    const int artist = artistId.isValid() && !artistId.isNull() ? artistId.toInt() : -1;
    // The tracks of a compilation have different artists but belong to one album, so the artist is
    // replaced by -1 in the key. Otherwise each artist would get a separate entry.
    const QString artistPart = compilation ? QStringLiteral("-1") : artistId.toString();
    // The folder counts only if equal albums may exist in several folders. For "Hits" by artist 12
    // in folder 7, the middle parts are 12 and 7 with the option set, and 12 and -1 without it.
    const QString folderPart = AllowDuplicatesInDifferentFolders ? QString::number(folderId) : QStringLiteral("-1");
    const QString key = name + QLatin1Char('\t') + artistPart + QLatin1Char('\t') + folderPart + QLatin1Char('\t') +
                        KeyModeMark(keyMode) + (compilation ? QLatin1Char('S') : QLatin1Char('N'));
    THashValue v = 0;
    if (UseImportCaches && m_albumCache && m_albumCache->Find(key, v))
        return int(v);
    const int id = GetAlbumID(name, artist, folderId, albumArtist, keyMode, compilation, create, countTitle, discNumber,
                              discCount);
    if (id != -1 && UseImportCaches && m_albumCache)
        addCached(*m_albumCache, m_albumKeys, key, id);
    return id;
}

// Reads the genre preset of an artist's committed row. The outputs are reset first, so an unknown,
// deleted or uncommitted artist yields an empty genre and both flags false.
void TMergeContext::GetArtistDefaultGenre(int artistId, QString& genre, bool& forceDefault, bool& forceDefaultSampler)
{
    genre.clear();
    forceDefault = forceDefaultSampler = false;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The id is bound: one prepared statement serves every artist of a run.
    q->SQL = QStringLiteral(" Select defaultgenre, forcedefaultgenre, forcedefaultgenresampler  from artist  where "
                            "artistid = ?   and main=1    and deleted = 0");
    q->Params = {artistId};
    q->Open();
    if (q->Eof())
        return;
    genre = q->Fields(0)->AsString();
    forceDefault = q->Fields(1)->AsBoolean();
    forceDefaultSampler = q->Fields(2)->AsBoolean();
}

// The map can hold only integers, so the genre text lives in m_genreList and the map stores its
// position there. The first genre cached gets index 0, the next one 1.
void TMergeContext::GetArtistDefaultGenreCached(int artistId, QString& genre)
{
    const QString key = QString::number(artistId);
    THashValue idx = 0;
    // The range check keeps an index that doesn't fit the list from being used; the genre is then
    // read from the database again.
    if (m_genreIndex && m_genreIndex->Find(key, idx) && idx >= 0 && idx < m_genreList.size()) {
        genre = m_genreList.at(int(idx));
        return;
    }
    // The caller gets only the genre. The two flags come from the same query and are kept under
    // the same key in maps of their own.
    bool f = false, fs = false;
    GetArtistDefaultGenre(artistId, genre, f, fs);
    if (UseImportCaches && m_genreIndex) {
        // The text must be appended before its index is stored, because the index is taken from
        // the new list size. An empty genre is cached too, which spares the query for artists
        // without a preset.
        m_genreList.append(genre);
        try {
            m_genreIndex->SetData(key, m_genreList.size() - 1);
        } catch (const std::exception&) {
            LogCaught();
        }
        // Each map has its own try block, so a store that fails in one doesn't keep the others
        // from being filled.
        try {
            m_forceGenre->SetData(key, f ? 1 : 0);
        } catch (const std::exception&) {
            LogCaught();
        }
        try {
            m_forceGenreSampler->SetData(key, fs ? 1 : 0);
        } catch (const std::exception&) {
            LogCaught();
        }
    }
}

int TMergeContext::GetArtistLibraryIDCached(int artistId)
{
    // Shares m_genreIndex with the genre look-up. The prefix keeps the two apart: under "12" lies
    // a list position, under "LIB-12" the library id of artist 12.
    const QString key = QStringLiteral("LIB-") + QString::number(artistId);
    THashValue v = 0;
    if (m_genreIndex && m_genreIndex->Find(key, v))
        return int(v);
    const int id = GetArtistLibraryID(artistId);
    if (UseImportCaches && m_genreIndex) {
        try {
            m_genreIndex->SetData(key, id);
        } catch (const std::exception&) {
            LogCaught();
        }
    }
    return id;
}

// Takes the entries noted since the lists were last cleared out of the caches, so that later
// look-ups ask the database again. Entries whose keys are no longer listed stay.
void TMergeContext::DropBatchCacheKeys()
{
    if (m_artistCache)
        for (const QString& k : std::as_const(m_artistKeys))
            m_artistCache->Remove(k);
    if (m_albumCache)
        for (const QString& k : std::as_const(m_albumKeys))
            m_albumCache->Remove(k);
    if (m_albumFactsCache) {
        for (const QString& k : std::as_const(m_albumFactKeys)) {
            THashValue v = 0;
            // The map value is a pointer to album data that the cache owns, so it is deleted
            // before its entry goes. A key listed twice does no harm: the second Find fails after
            // the first removal.
            if (m_albumFactsCache->Find(k, v)) {
                delete reinterpret_cast<TFIDAlbumData*>(v);
                m_albumFactsCache->Remove(k);
            }
        }
    }
    // The lists start over empty, with space reserved so that the next batch need not grow them
    // step by step.
    for (QStringList* l : {&m_artistKeys, &m_albumKeys, &m_albumFactKeys}) {
        l->clear();
        l->reserve(2000);
    }
}

// The counterpart of DropBatchCacheKeys: the cached ids stay and only their keys are forgotten, so
// a later drop no longer removes them. The album fact keys are kept, because their data must still
// be deleted by a drop.
void TMergeContext::ForgetBatchCacheKeys()
{
    m_artistKeys.clear();
    m_albumKeys.clear();
}

// The option has no effect while the file loop runs; code that acts on duplicates should ask here
// and not read DuplicatesToTrash directly.
bool TMergeContext::GetDuplicatesToTrash() const
{
    return DuplicatesToTrash && !InFileLoop;
}

// Splits the name into lines at its separators and looks for a line that is just a number. A star
// marks parts after a spaced separator or an opening bracket, which are more likely to be the
// track number. Returns 0 if none is found.
int TMergeContext::TrackNumberFromFileName(const QString& path)
{
    QString s = QFileInfo(path).completeBaseName();
    if (QFileInfo(path).suffix().isEmpty())
        s = QFileInfo(path).fileName();
    // Stars from the name itself must go first, as the star serves as the mark from here on.
    s.remove(QLatin1Char('*'));
    // The spaced separators must be handled before the bare ones, or the mark would be lost.
    // "Artist - 05 - Song" becomes "Artist", "*05" and "*Song", which gives 5.
    s.replace(QLatin1String(" _ "), QStringLiteral("\n*"));
    s.replace(QLatin1String(" - "), QStringLiteral("\n*"));
    s.replace(QLatin1Char('-'), QLatin1Char('\n'));
    // A bare underscore stands for a space and does not split, so "07_Song" stays one line, is no
    // number and gives 0.
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    s = s.trimmed();
    for (const char* open : {"[", "{", "("})
        s.replace(QLatin1String(open), QStringLiteral("\n*"));
    for (const char* close : {"]", "}", ")"})
        s.replace(QLatin1String(close), QStringLiteral("\n"));
    int result = 0;
    for (QString line : s.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        bool marked = false;
        if (line.startsWith(QLatin1Char('*')) && line.size() > 1) {
            marked = true;
            line = line.mid(1).trimmed();
        }
        bool ok = false;
        const int n = line.toInt(&ok);
        // The limit keeps years out: 1999 is skipped, while "08" counts as 8.
        if (ok && n >= 1 && n <= 199) {
            // The first marked number wins at once. Without one, the last unmarked number is
            // taken: "1-02-Song" gives 2.
            if (marked)
                return n;
            result = n;
        }
    }
    return result;
}

// Returns the album name with its disc number in one uniform form at the end, or unchanged if
// there is no disc to name. Disc 2 of "Album", with no suffix in the name, becomes "Album (disc
// 2)" when the token is "disc".
QString TMergeContext::RebuildAlbumNameWithDisc(const QString& album, int number, int count)
{
    QString result = album;
    QString d = ::GetDiscSuffix(album, false);
    const QString token = DiscIDToken().isEmpty() ? QStringLiteral("disc") : DiscIDToken();
    // The name already carries a disc mark. Its number is used only if the tags gave 0, and the
    // count is raised to at least that number.
    if (::IsDiscToken(d)) {
        const int b = ::GetDiscNumberFromText(d);
        if (number == 0)
            number = b;
        count = qMax(count, b);
    } else if (number > 1 || count > 1) {
        // A subtitle after a colon is cut off the name and put behind the disc number, so that the
        // disc mark stands between the album name and the subtitle.
        const QString c = GetColonSuffix(album);
        if (!c.isEmpty()) {
            result = album.left(album.size() - c.size()).trimmed();
            d = token + QLatin1Char(' ') + QString::number(number) + c;
        }
    }
    // A single disc adds nothing: number 1 of 1 without a suffix leaves the name alone, while
    // number 1 of 2 is rebuilt.
    if (number <= 1 && count <= 1 && (d.isEmpty() || number == 0))
        return album;
    // The count alone can get this far, as with number 0 of 2. Without a number there is nothing
    // to append, so the original name is returned.
    if (number <= 0)
        return album;
    // An existing mark is removed before the new one is added, so the name doesn't end up with
    // two; the subtitle is carried over.
    if (::IsDiscToken(d))
        return ::GetAlbumNameWithoutDisc(result) + QStringLiteral(" (") + token + QLatin1Char(' ') +
               QString::number(number) + ::GetDiscSubtitle(d) + QLatin1Char(')');
    return result + QStringLiteral(" (") + token + QLatin1Char(' ') + QString::number(number) + QLatin1Char(')');
}

// ---- utilities -------------------------------------------------------------------

void TMergeContext::LogOptionsBlock(const QString& caption, const QList<QPair<QString, QString>>& options, bool forceOptions)
{
    const QString rule(61, QLatin1Char('-'));
    WriteLog("TMerge", LOG_INFO, rule, true);
    WriteLog("TMerge", LOG_INFO, caption, true);
    // The caption and the rules are passed with a fixed true; forceOptions affects only the option
    // lines.
    for (const auto& o : options)
        WriteLog("TMerge", LOG_INFO, o.first + o.second, forceOptions);
    WriteLog("TMerge", LOG_INFO, rule, true);
}

void TMergeContext::LogImportRun(const QString& sourceFolder)
{
    auto b = BoolToText;
    // TagNamesToText expects a tag list, so the plain names are wrapped into one first.
    TTagList tagList;
    for (const QString& t : UserTags)
        tagList.append({t, 0});
    const QString tags = TTagSupport::TagNamesToText(tagList);
    LogOptionsBlock(QStringLiteral("Import-run initiated"),
                    {
                        {QStringLiteral("Source-Folder               : "), sourceFolder},
                        {QStringLiteral("AutoDetectFolder            : "), b(AutoDetectFolder)},
                        {QStringLiteral("CaseConvertMode             : "), QString::number(CaseConvertMode)},
                        {QStringLiteral("DuplicatesToTrash           : "), b(DuplicatesToTrash && !ReassignRunning)},
                        {QStringLiteral("NoTagMode                   : "), QString::number(NoTagMode)},
                        {QStringLiteral("Calc MD5                    : "), b(CalcMD5)},
                        {QStringLiteral("CreateDupsOnDurationdiff    : "), b(CreateDupsOnDurationDiff)},
                        {QStringLiteral("CreateDupsOnYeardiff        : "), b(CreateDupsOnYearDiff)},
                        {QStringLiteral("CreateDupsOnRemixdiff       : "), b(CreateDupsOnRemixDiff)},
                        {QStringLiteral("CreateDupsOnMD5diff         : "), b(CreateDupsOnMD5Diff)},
                        {QStringLiteral("CreateDupsOnPUIDdiff        : "), b(CreateDupsOnPUIDDiff)},
                        {QStringLiteral("NeverOverwriteExistingTitles: "), b(NeverOverwriteExistingTitles)},
                        {QStringLiteral("AlwaysOverwriteExistingTitles: "), b(AlwaysOverwriteExistingTitles)},
                        {QStringLiteral("ExtendedQualityCheck        : "), b(ExtendedQualityCheck)},
                        {QStringLiteral("FileImportMode              : "), QString::number(FileImportMode)},
                        {QStringLiteral("ImportPlaylists             : "), b(GlobalSettings() && GlobalSettings()->ImportPlaylists)},
                        {QStringLiteral("Soundexfactor               : "), QString::number(GetActiveSimilarityFactor(), 'f', 2)},
                        {QStringLiteral("EasyCompareMode             : "), b(EasyCompareMode)},
                        {QStringLiteral("UserTags                    : "), tags},
                        {QStringLiteral("Library                     : "), QString::number(Library)},
                        {QStringLiteral("TargetFolder                : "), QString::number(TargetFolder)},
                        {QStringLiteral("SamplerFolder               : "), QString::number(SamplerFolder)},
                        {QStringLiteral("UntaggedFolder              : "), QString::number(UntaggedFolder)},
                    },
                    true);
}

void TMergeContext::ReloadSearchItems()
{
    GetSearchManager().Reload();
}

// Each side is stripped by itself until another character appears, so brackets need not match:
// "([Live]" gives "Live". Spaces inside the brackets stay, as trimming is done before.
QString TMergeContext::StripOuterBrackets(const QString& text)
{
    QString t = text.trimmed();
    while (!t.isEmpty() && (t.front() == QLatin1Char('(') || t.front() == QLatin1Char('[') || t.front() == QLatin1Char('{')))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back() == QLatin1Char(')') || t.back() == QLatin1Char(']') || t.back() == QLatin1Char('}')))
        t.chop(1);
    return t;
}

QString TMergeContext::StripSeparators(const QString& text)
{
    QString t = text.trimmed();
    // Static, so the pattern is built once and not for each call. Separators are removed without a
    // space in their place: "12-34_A" gives "1234A".
    static const QRegularExpression kSeparators(QStringLiteral("[/\\-\\\\:_;]"));
    t.remove(kSeparators);
    return t;
}

void TMergeContext::ClearNameLists()
{
    NameList1.clear();
    NameList2.clear();
    NameList1.reserve(2000);
    NameList2.reserve(2000);
}

// Both conditions must hold. With 5000 committed titles, 501 new ones are enough and 500 are not;
// with 1000 or fewer committed titles the answer is no for any number.
bool TMergeContext::NeedsFilenameCache(int committedTitles, int uncommittedTitles)
{
    // A cache of every committed file name pays off once the run looks up
    // more names than a tenth of the library holds.
    return committedTitles > 1000 && uncommittedTitles > committedTitles / 10;
}


// Has its own switch, UseSamplerFolderCache, and is not touched by DropBatchCacheKeys. A "no" is
// cached as 0, so ordinary folders are spared the repeated look-up as well.
bool TMergeContext::IsSamplerFolderCached(int folderId)
{
    if (!UseSamplerFolderCache || !m_samplerFolderCache)
        return IsSamplerFolder(folderId);
    THashValue v = 0;
    const QString key = QString::number(folderId);
    if (m_samplerFolderCache->Find(key, v))
        return v != 0;
    const bool r = IsSamplerFolder(folderId);
    m_samplerFolderCache->Add(key, r ? 1 : 0);
    return r;
}
