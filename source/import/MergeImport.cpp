// Importing one file: its tags become the current-file values, missing names
// are completed from the path, artist, album and folder are decided, the
// library is searched for a title the file duplicates, and the file becomes a
// preview title row, replaces the title, or is recorded in the trash folder.
// Nothing touches the file itself.
#include "import/Merge.h"
#include "import/TrackCountScope.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/LibraryEvents.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "tags/ID3Access.h"
#include "tags/TaglibBinding.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTrashFolder = 3;

QString FileNamePart(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the whole text is returned; a path ending in a
    // slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A folder whose kind cannot be determined is treated as an ordinary one, so the import goes on.
bool IsFolderSamplerSafe(int folderId)
{
    try {
        return IsSamplerFolder(folderId);
    } catch (const std::exception&) {
        LogCaught(LOG_DEBUG);
        return false;
    }
}

// Restores the name-similarity factor when a step changed it.
struct SimilarityGuard {
    double saved = GetActiveSimilarityFactor();
    ~SimilarityGuard() { SetActiveSimilarityFactor(saved); }
};

} // namespace

// On failure LastImportError holds the reason. A missing file is only reported there, while a file
// that exists but cannot be read is also logged and put on the list of invalid files.
bool TMergeImportStep::CheckFileReadable(const QString& path)
{
    C.LastImportError.clear();
    {
        // The usual case in one look and one open; a missing or an
        // unreadable file takes the way below, which words the error.
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // Every later open of the file (checksum, tags, side files) takes
            // this one's answer: a FIFO named like a music or side file would
            // hold each of them waiting for a writer, and a device could be
            // anything. Neither is opened, nor a folder named like a file.
            C.LastImportError = TagFileRefusal(path);
            WriteLog("TMerge", LOG_ERROR, QStringLiteral("Not read: \"%1\": %2").arg(path, C.LastImportError));
            C.AppendInvalidFile(path, C.LastImportError);
            return false;
        }
        // If stat failed, the mode is still 0, nothing is opened and the slower way below finds
        // the reason. O_NONBLOCK keeps the open from waiting should the name have become a FIFO
        // since the stat.
        const int fd = S_ISREG(st.st_mode) ? ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    if (!QFileInfo::exists(path)) {
        C.LastImportError = QStringLiteral("File does not exist: ") + path;
        return false;
    }
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        return true;
    // An error text is set even when Qt has none, so callers can tell a failure by a text that is
    // not empty.
    C.LastImportError = f.errorString().isEmpty() ? QStringLiteral("?") : f.errorString();
    WriteLog("TMerge", LOG_ERROR, QStringLiteral("Error accessing \"%1\": %2").arg(path, C.LastImportError));
    C.AppendInvalidFile(path, C.LastImportError);
    return false;
}

bool TMergeImportStep::IsSamplerAlbumName(const QString& name)
{
    // Stopwords win over the filter texts: a name listed there is not a sampler, whatever pattern
    // it matches.
    if (C.m_albumStopwords && C.m_albumStopwords->Has(name))
        return false;
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The name is the value, the stored filter texts are the patterns.
        q->SQL = QStringLiteral("select * from sampler where ? like FilterText");
        q->Params = {name.toUpper()};
        q->Open();
        return !q->Eof();
    } catch (const std::exception&) {
        // A failing query counts as no match, so the album is handled as an ordinary one.
        LogCaught(LOG_DEBUG);
        return false;
    }
}

// Looks for the album in the cache, then by name, and last places it in a folder the artist
// already uses. An artistId of -1 stands for a sampler, for which the last step is left out. False
// means no album was settled.
bool TMergeImportStep::FindOrCreateAlbum(int artistId, const QString& name, int& folderId, int& albumId)
{
    if (folderId == 0)
        folderId = -1;
    // The tab keeps id and name apart, so artist 1 with "2X" and artist 12 with "X" have different
    // keys. Upper case makes the key ignore letter case.
    const QString key = QString::number(artistId) + QLatin1Char('\t') + name.toUpper();
    THashValue v = 0;
    if (C.UseImportCaches && C.m_albumFactsCache) {
        if (C.m_albumFactsCache->Find(key, v)) {
            const auto* d = reinterpret_cast<const TFIDAlbumData*>(v);
            folderId = d->FolderID;
            albumId = d->AlbumID;
            return true;
        }
        if (C.m_albumFactsCache->Count() > C.m_batchSize)
            ReduceMapSize(*C.m_albumFactsCache, 0.2);
    }
    bool found = false;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // A sampler is searched without an artist; any other album has to match the artist and
        // must not be a sampler, so equal names of both kinds stay apart.
        const QString cond = artistId == -1 ? QStringLiteral(" and (Sampler=1) ")
                                            : QStringLiteral(" and ArtistID = %1 and (Sampler = 0) ").arg(artistId);
        if (LocateByName(QStringLiteral("album"), name.trimmed(), *q, QStringLiteral("AlbumNameCI"),
                         QStringLiteral("AlbumNameKey"), C.NameKeyMode(), cond + QStringLiteral(" and deleted = 0 ")) !=
            LocateNotFound) {
            folderId = q->FieldByName(QStringLiteral("folderid"))->AsInteger();
            albumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
            found = true;
        }
    }
    if (!found && artistId != -1) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The artist is known but the album is not: the folder of the artist's live album with the
        // lowest row_id is taken, and GetAlbumID supplies the album there.
        q->SQL = QStringLiteral("select folderid from album where artistid = ? and deleted = 0 and main = 1 order by "
                                "row_id limit 1");
        q->Params = {artistId};
        q->Open();
        if (!q->Eof()) {
            folderId = q->Fields(0)->AsInteger();
            albumId = GetAlbumID(name, artistId, folderId, QString(), C.NameKeyMode(), IsFolderSamplerSafe(folderId), true,
                                 false, 0, 0);
            found = albumId != -1;
        }
    }
    if (found && C.UseImportCaches && C.m_albumFactsCache) {
        // The cache holds the object's address as a plain number, so the object must outlive this
        // call. It is deleted at once only if the key is already present.
        auto* d = new TFIDAlbumData(folderId, albumId);
        if (C.m_albumFactsCache->Has(key)) {
            delete d;
        } else {
            C.m_albumFactsCache->Add(key, reinterpret_cast<THashValue>(d));
            C.m_albumFactKeys.append(key);
        }
    }
    return found;
}

// Splits the file name at " - " and assigns the parts to artist, album and title. A leading "*" in
// artist or album marks a name found in the library. "/m/Abba/Gold/(01) Waterloo.mp3" gives Abba,
// Gold and Waterloo, the first two taken from the folders.
void TMergeImportStep::GuessTagsFromFileName(const QString& path, QString& artist, QString& album, QString& title)
{
    artist.clear();
    album.clear();
    title.clear();
    QString t = FileNamePart(path);
    // This has to come before the single underscores turn into spaces, or "Abba _ Waterloo" would
    // lose its separator.
    t.replace(QLatin1String(" _ "), QLatin1String(" - "));
    t = t.trimmed().replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    const int dot = int(t.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        t = t.left(dot);
    t.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char('{'), QLatin1Char('('));
    t.replace(QLatin1Char(']'), QLatin1Char(')')).replace(QLatin1Char('}'), QLatin1Char(')'));
    t = t.trimmed();
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    auto skipFill = [](QString& s, int from) {
        int i = from;
        while (i < s.size() && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('.')))
            ++i;
        s = s.mid(i);
    };
    // A leading two-digit track number is cut together with the fill behind it: "(01) Song" and
    // "01. Song" both become "Song". Names of five characters or fewer are left alone.
    if (t.size() > 5) {
        if (t.size() >= 4 && t.at(0) == QLatin1Char('(') && isDigit(t.at(1)) && isDigit(t.at(2)) && t.at(3) == QLatin1Char(')'))
            skipFill(t, 4);
        if (t.size() >= 3 && isDigit(t.at(0)) && isDigit(t.at(1)) && (t.at(2) == QLatin1Char('.') || t.at(2) == QLatin1Char(' ')))
            skipFill(t, 2);
        t = t.trimmed();
    }
    // An artist in leading brackets becomes a part of its own: "(Abba) Waterloo" turns into "Abba
    // - Waterloo" once the double spaces are folded below.
    if (t.startsWith(QLatin1Char('('))) {
        t.remove(0, 1);
        if (t.contains(QLatin1String(")-")))
            t[t.indexOf(QLatin1String(")-"))] = QLatin1Char(' ');
        else if (t.contains(QLatin1String(") -")))
            t.remove(t.indexOf(QLatin1String(") -")), 1);
        else if (t.contains(QLatin1Char(')')))
            t.replace(t.indexOf(QLatin1Char(')')), 1, QStringLiteral(" - "));
        t = t.trimmed();
    }
    // A bare hyphen separates only when no spaced one exists, and only the first does:
    // "Abba-Waterloo" is split, while "AC-DC - Thunder" keeps its name whole.
    if (!t.contains(QLatin1String(" - ")) && t.contains(QLatin1Char('-')))
        t.replace(t.indexOf(QLatin1Char('-')), 1, QStringLiteral(" - "));
    // One replacement can leave new pairs, as four spaces become two, so it repeats until none is
    // left.
    while (t.contains(QLatin1String("  ")) || t.contains(QLatin1String("--"))) {
        t.replace(QLatin1String("  "), QLatin1String(" "));
        t.replace(QLatin1String("--"), QLatin1String("-"));
    }
    QStringList parts;
    auto isNumber = [](const QString& c) {
        bool ok = false;
        TMergeContext::StripOuterBrackets(TMergeContext::RemoveNumberSeparators(c)).toLongLong(&ok);
        return ok;
    };
    while (true) {
        // After "Abba - - Waterloo" is cut once, the rest starts with "- ". The added space makes
        // that a full separator again, with an empty part before it that is dropped.
        if (t.startsWith(QLatin1String("- ")))
            t.prepend(QLatin1Char(' '));
        const int at = int(t.indexOf(QLatin1String(" - ")));
        if (at < 0) {
            // The last part is kept even when it is a number, so "Prince - 1999" still has a
            // title. Numbers in front of it are dropped as track numbers.
            const QString last = t.trimmed();
            if (!last.isEmpty())
                parts << last;
            break;
        }
        const QString cand = t.left(at).trimmed();
        t = t.mid(at + 3).trimmed();
        if (!cand.isEmpty() && !isNumber(cand))
            parts << cand;
    }
    // One part alone can only be the title, so the two folders above the file are put in front as
    // artist and album.
    if (parts.size() == 1) {
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        const QString albumPart = FileNamePart(folder).trimmed();
        const QString artistPart = FileNamePart(folder.left(folder.lastIndexOf(QLatin1Char('/')))).trimmed();
        parts.prepend(albumPart);
        parts.prepend(artistPart);
    }
    const int mode = C.NameKeyMode();
    int artistId = -1;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            continue;
        // The first part that is a known artist wins, wherever it stands. It leaves the list, so
        // the album search does not see it: "Waterloo - Abba" with Abba known gives the title
        // Waterloo.
        const int id = C.FindArtistCached(parts.at(i), mode, false, false);
        if (id != -1) {
            artist = QLatin1Char('*') + parts.at(i);
            artistId = id;
            parts.removeAt(i);
            break;
        }
    }
    if (artistId != -1) {
        for (const QString& p : std::as_const(parts)) {
            int folder = -1, albumId = -1;
            if (FindAlbumByName(artistId, p, folder, albumId)) {
                album = QLatin1Char('*') + p;
                break;
            }
        }
        if (parts.size() == 1)
            title = parts.first();
        // Artist and album return to the front without their stars, so the rules by position below
        // also fit names found in the library.
        parts.prepend(artist.mid(1));
        if (!album.isEmpty())
            parts.insert(1, album.mid(1));
    }
    if (artist.isEmpty() && !parts.isEmpty())
        artist = parts.first();
    if (title.isEmpty() && parts.size() >= 2)
        title = parts.last();
    if (album.isEmpty() && parts.size() >= 3)
        album = parts.at(parts.size() - 2);
    // "Artist - Title" inside a folder: the folder names the album.
    if (album.isEmpty() && parts.size() == 2) {
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        album = FileNamePart(folder).trimmed();
    }
}

// Gives the artist and album a file had before, matching either file name without regard to letter
// case. A live title is preferred over a deleted one. The result stays at its defaults when reuse
// is off or the file is unknown.
TFileAssignment TMergeImportStep::TakeAssignmentByFileName(const QString& file)
{
    TFileAssignment known;
    if (!C.ReuseKnownFileAssignment)
        return known;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artistid, albumid from title where ((filename = ? collate unicode_ci) or "
                            "(sourcefilename = ? collate unicode_ci)) and main=1 order by deleted asc");
    q->Params = {file, file};
    q->Open();
    if (!q->Eof()) {
        known.ArtistId = q->Fields(0)->AsInteger();
        known.AlbumId = q->Fields(1)->AsInteger();
    }
    return known;
}

void TMergeImportStep::AddTitleToArtistLibrary(int trackId, int artistId)
{
    if (trackId < 0 || artistId < 0)
        return;
    // An artist's library is a tag, so joining it means one more row in tagrel. An artist without
    // a library gives -1 and nothing is written.
    const int lib = C.GetArtistLibraryIDCached(artistId);
    if (lib == -1)
        return;
    // This check keeps a second call from adding the same assignment again.
    if (QueryCountBound(QStringLiteral("select count(*) as anz from tagrel where trackid = ? and tagid = ? and deleted = 0"), {trackId, lib}) > 0)
        return;
    ExecuteBound(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) values (?, ?, 1, 0)"), {trackId, lib});
    LibraryEvents().PreviewTagAssignments({trackId}, {lib});
}

void TMergeImportStep::AddUserTagsToTrack(int trackId, const QStringList& tags)
{
    if (trackId < 0 || tags.isEmpty())
        return;
    TTagList list;
    for (const QString& name : tags)
        list.append({name, 0});
    // The ids start at 0 and are looked up from the names here, before AddTagsToTrack uses the
    // list.
    TTagSupport::GetTagIDs(list, true);
    TTagSupport::AddTagsToTrack(trackId, list);
}

namespace {

// The columns of a new title row from the engine's current-file values.
void BindTitleValues(TMergeContext& m, TMP3UniDACQuery& q, int trackId, int artistId, int albumId, const QString& title,
                     double imported, double changed, double replaced, int frequency)
{
    // The caller has already appended the row and posts it afterwards; here only values are set.
    // The caller adds the file names, the deleted mark and the reference.
    auto set = [&](const char* col, const QVariant& v) { q.FieldByName(QLatin1String(col))->SetValue(v); };
    const int mode = TMergeContext::NameKeyMode();
    TSettings* s = GlobalSettings();
    set("trackid", trackId);
    set("artistid", artistId);
    set("albumid", albumId);
    set("tracknumber", m.FID3TrackNumber);
    set("ID3Year", m.FID3Year);
    set("ID3OrigYear", m.FID3OrigYear);
    set("rating", m.FID3Rating);
    set("filetype", m.FID3FileType);
    set("TrackName", title);
    set("TrackNameCI", GetNameCI(title));
    set("TrackNameKey", GetNameKey(title, mode));
    set("TrackNameKeyEx", GetNameKeyList(title, mode));
    // A quality code of 0 leaves the column untouched instead of writing 0.
    if (m.FileQualityCode != 0)
        set("quality", m.FileQualityCode);
    set("duration", m.FID3Duration);
    set("albumgain", double(m.FID3AlbumGain));
    set("trackgain", double(m.FID3TrackGain));
    set("hasMP3Gain", m.FID3MP3GainUndo != -100 ? 1 : 0);
    set("hasReplayGain", TID3Access::IsValidGain(m.FID3TrackGain) ? 1 : 0);
    set("bitrate", m.FID3Bitrate);
    if (!s || s->ReadMusicbrainzIDs)
        set("puid", QString::fromLatin1(m.FID3AcoustID));
    set("isvbr", m.FID3IsVBR ? 1 : 0);
    set("samplerate", m.FID3SampleRate);
    set("channelmode", m.FID3ChannelMode);
    set("filesize", m.FID3FileSize);
    set("FileDate", m.FID3FileDate);
    set("imported", imported);
    set("changed", changed);
    set("replaced", replaced);
    // The estimate is the frequency divided by 40, never above the real bitrate: with a bitrate of
    // 320, a frequency of 5000 gives 125 and 16000 gives 320.
    if (frequency > 0) {
        set("frequency", frequency);
        set("estimatedbitrate", qMin(m.FID3Bitrate, int(std::lround(frequency / 40.0))));
    }
    set("genreid", m.FID3GenreID);
    set("genre", m.FID3Genre);
    set("orchestra", m.FID3Orchestra);
    set("composer", m.FID3Composer);
    set("conductor", m.FID3Conductor);
    set("bpm", m.FID3BPM);
    set("remixartist", m.FID3RemixArtist);
    set("lyrics", m.FID3Lyrics);
    set("comment", m.FID3Comment);
    set("piccount", m.FID3PictureCount);
    set("lastplayed", m.LastPlayed);
    set("playcount", m.PlayCount);
    set("md5sum", m.FileMD5);
    set("preview", 1);
    set("IsProtected", 0);
    set("commitfailed", 0);
    set("resolved", 0);
    set("DND", m.GetDNDValue());
}

} // namespace

// Writes one preview title row. A file whose checksum already belongs to a live title of the same
// folder still gets a row, but marked deleted and under that title's id, and the method returns
// false. Otherwise the result is true, also for rows the caller passes in as deleted.
bool TMergeImportStep::AddTitleRow(int trackId, int refId, const QString& existingFile, bool deleted, const QVariant& imported,
                         bool report, bool noCallbacks, int frequency, const QString& iTunesId, const QString& iTunesRef,
                         QString title, QString albumName, QString artistName, int albumId, int artistId, int folderId,
                         const QString& file)
{
    // Only the file open in the tag access can give its pictures: a retired
    // title's file recorded here has none to give.
    if (C.ExtractPictures && C.TagAccess().FileName == file)
        ExtractFilePictures(artistId, albumId);
    bool result = true;
    // The twin search below may set deleted, so the caller's own choice is kept for the report
    // after it.
    const bool deletedFromStart = deleted;
    bool haveMD5 = false;
    if (!deleted) {
        // A missing checksum is computed only with the import caches on. If it stays empty there
        // is no twin search and the file is recorded as new.
        if (C.FileMD5.isEmpty() && C.UseImportCaches && QFileInfo::exists(file))
            C.FileMD5 = C.GetMD5Sum(file, true);
        if (!C.FileMD5.isEmpty()) {
            haveMD5 = true;
            auto q = CreateQuery(TQueryMode::ReadOnly);
            // Only the target folder is searched, so the same file in another folder is no twin.
            q->SQL = QStringLiteral("select title.trackid, title.filename, title.sourcefilename from title, album where "
                                    "title.md5sum = ? and title.deleted = 0 and album.albumid = title.albumid and "
                                    "album.deleted = 0 and album.folderid = ?");
            q->Params = {C.FileMD5, folderId};
            q->Open();
            if (!q->Eof()) {
                trackId = q->Fields(0)->AsInteger();
                C.LastTwinFile = q->Fields(2)->AsString();
                if (C.LastTwinFile.isEmpty())
                    C.LastTwinFile = q->Fields(1)->AsString();
                // With noCallbacks the twin is not reported and gets no tags, but the new row is
                // still marked deleted below.
                if (!noCallbacks) {
                    C.LastTwinTitleID = trackId;
                    if (C.OnFileImported)
                        C.OnFileImported(file, C.LastTwinFile);
                    AddUserTagsToTrack(trackId, C.UserTags);
                }
                result = false;
                deleted = true;
            }
        }
    }
    // Without a twin the file is still a duplicate of the existing title:
    // it is reported, never recorded silently.
    if ((deletedFromStart || !haveMD5 || result) && report && !noCallbacks && C.OnFileImported && !existingFile.isEmpty()) {
        C.LastTwinTitleID = refId != -1 ? refId : trackId;
        C.OnFileImported(file, existingFile);
    }
    // The fallback names have to be in place before the lookups below, which find or create artist
    // and album by name.
    if (artistName.trimmed().isEmpty())
        artistName = C.UnknownArtistText;
    if (title.trimmed().isEmpty())
        title = FileNamePart(file);
    if (albumName.trimmed().isEmpty())
        albumName = C.UnknownAlbumText;
    const int mode = C.NameKeyMode();
    if (artistId == -1)
        artistId = C.FindArtistCached(artistName, mode, true, false);
    if (artistId != -1) {
        QString genre;
        bool force = false, forceSampler = false;
        C.GetArtistDefaultGenre(artistId, genre, force, forceSampler);
        // The artist's default genre fills an empty one and replaces a given one only when both
        // flags are set; an empty default erases nothing. BindTitleValues reads the genre later,
        // so this has to come before it.
        if (C.FID3Genre.isEmpty() || (force && forceSampler))
            if (!genre.isEmpty())
                C.FID3Genre = genre;
    }
    {
        // The similarity factor is 1.0 for this one album lookup only; the guard restores it at
        // the end of the block, also on a throw.
        SimilarityGuard guard;
        SetActiveSimilarityFactor(1.0);
        const bool compilation = IsFolderSamplerSafe(folderId);
        // In a compilation folder the album belongs to no artist, hence -1. The albumId passed in
        // is replaced here.
        albumId = GetAlbumID(albumName, compilation ? -1 : artistId, folderId, QString(), mode, compilation, true, false,
                             0, 0);
    }
    // Only a live title needs a name of its own within the album; a deleted row keeps the name it
    // came with.
    if (!deleted)
        title = GetUniqueTrackName(title, albumId);
    // A live row gets a new id even when one was passed in. A deleted row keeps the id it has, so
    // a twin of title 57 is recorded under 57.
    if (trackId == -1 || !deleted)
        trackId = GetNewTrackID();
    const double now = DatabaseNow();
    // With the import caches on, all rows of a run carry the same time stamp.
    const double stamp = C.UseImportCaches ? C.ImportTime : now;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where 1 = 0");
    q->Open();
    q->Append();
    // A given import date is kept, so a title that replaces another can retain its date; otherwise
    // the time of this import is used.
    BindTitleValues(C, *q, trackId, artistId, albumId, title,
                    imported.isValid() && !imported.isNull() ? imported.toDouble() : C.ImportTime, stamp, stamp, frequency);
    q->FieldByName(QStringLiteral("iTunesRef"))->SetValue(iTunesRef);
    q->FieldByName(QStringLiteral("iTunesID"))->SetValue(iTunesId);
    // filename is filled only if the file stays where it is. sourcefilename names the file in both
    // cases.
    q->FieldByName(QStringLiteral("filename"))->SetValue(C.KeepFileInPlace ? file : QString());
    q->FieldByName(QStringLiteral("sourcefilename"))->SetValue(file);
    q->FieldByName(QStringLiteral("main"))->SetValue(1);
    q->FieldByName(QStringLiteral("deleted"))->SetValue(deleted ? 1 : 0);
    if (refId != -1)
        q->FieldByName(QStringLiteral("refid"))->SetValue(refId);
    q->Post();
    // The new row is taken to be the one with the highest row_id, so no other title may be
    // inserted between Post and this query.
    C.LastTitleRowID = QueryCount(QStringLiteral("select max(row_id) as anz from title"));
    AddUserTagsToTrack(trackId, C.UserTags);
    AddUserTagsToTrack(trackId, C.TitleTagsOfUseTrack);
    if (!deleted && folderId == kTrashFolder)
        C.SetModified(true);
    // With the import caches on the album's counts are not updated here for each title.
    if (!C.UseImportCaches && C.UpdateAlbumTrackCounts)
        trackcounts::UpdateAfterTitle(albumId);
    C.LastTitleID = trackId;
    return result;
}

void TMergeImportStep::WriteAdditionalArtists(int trackId)
{
    if (C.FID3MoreArtists.isEmpty())
        return;
    // Preview rows of an earlier import go first, so importing again does not add the same artists
    // twice. The remaining rows are made live again.
    ExecuteBound(QStringLiteral("delete from moreartists where preview=1 and TrackID = ?"), {trackId});
    ExecuteBound(QStringLiteral("update moreartists set deleted = 0 where TrackID = ?"), {trackId});
    // Both lists run in parallel: the separator at position k belongs to the name at position k,
    // and there may be fewer separators than names.
    const QStringList names = C.FID3MoreArtists.split(QLatin1Char(','));
    const QStringList seps = C.FID3ArtistSeparators.split(QLatin1Char(','));
    for (int k = 0; k < names.size(); ++k) {
        const QString name = C.ConvertCase(UnquoteString(names.at(k).trimmed()).trimmed());
        // The main artist is skipped but still uses up its position: if it comes first of three,
        // the others get SortID 2 and 3.
        if (name.isEmpty() || name.compare(C.FID3Artist, Qt::CaseInsensitive) == 0)
            continue;
        const int id = C.FindArtistCached(name, C.NameKeyMode(), true, false);
        const QString sep = k < seps.size() ? UnquoteString(seps.at(k).trimmed()).trimmed() : QString();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("insert into MoreArtists (trackid, artistid, attrib, SortID, deleted, preview) values (?, ?, ?, ?, 0, 1)");
        // The separator is stored with a space on each side, "feat." as " feat. ", and stays empty
        // when there is none.
        q->Params = {trackId, id, sep.isEmpty() ? QString() : QLatin1Char(' ') + sep + QLatin1Char(' '), k + 1};
        q->ExecSQL();
    }
}
