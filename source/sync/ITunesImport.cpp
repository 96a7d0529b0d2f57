// Import from iTunes into the library: the track caches, matching one iTunes
// track to a library title, importing what the library lacks and applying the
// iTunes names, rating, genre, composer and numbers; the automation import run.
#include "sync/ITunesAccess.h"
#include "core/Translator.h"
#include "sync/ITunesAccessInternal.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/TagSupport.h"
#include "import/Merge.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace itunes;

namespace {

const TTranslator Tr("TiTunesAccess");

// The engine's per-file callbacks, forced names, user tags and library,
// restored when one track is done, however it ends.
struct TEngineState {
    // The guard writes back through this reference, so the engine must outlive it.
    TMerge& m;
    decltype(TMerge::OnFileImported) FileImported;
    decltype(TMerge::OnDuplicateFile) DuplicateFile;
    decltype(TMerge::OnNoTagInfo) NoTagInfo;
    decltype(TMerge::OnUnknownFormat) UnknownFormat;
    decltype(TMerge::OnUnknownCountCorrection) CountCorrection;
    decltype(TMerge::OnTitleImported) TitleImported;
    decltype(TMerge::OnImportError) ImportError;
    decltype(TMerge::OnNotImported) NotImported;
    decltype(TMerge::OnDuplicateReplaced) DuplicateReplaced;
    // Copies the callbacks only. Forced names, user tags and library are not saved: the destructor
    // sets them to empty and -1, so values the engine held before the track do not come back.
    explicit TEngineState(TMerge& merge)
        : m(merge), FileImported(m.OnFileImported), DuplicateFile(m.OnDuplicateFile), NoTagInfo(m.OnNoTagInfo),
          UnknownFormat(m.OnUnknownFormat), CountCorrection(m.OnUnknownCountCorrection),
          TitleImported(m.OnTitleImported), ImportError(m.OnImportError), NotImported(m.OnNotImported),
          DuplicateReplaced(m.OnDuplicateReplaced)
    {
    }
    // importTrack calls this once the import or look-up has reported the file, so that the later
    // property, reassign and rename calls find no per-file callback to report it again.
    void ClearCallbacks()
    {
        m.OnFileImported = nullptr;
        m.OnDuplicateFile = nullptr;
        m.OnNoTagInfo = nullptr;
        m.OnUnknownFormat = nullptr;
        m.OnUnknownCountCorrection = nullptr;
        m.OnTitleImported = nullptr;
        m.OnImportError = nullptr;
        m.OnNotImported = nullptr;
        m.OnDuplicateReplaced = nullptr;
    }
    // Runs on every return and exception of importTrack, which is why its early returns need no
    // clean-up of their own.
    ~TEngineState()
    {
        m.OnFileImported = FileImported;
        m.OnDuplicateFile = DuplicateFile;
        m.OnNoTagInfo = NoTagInfo;
        m.OnUnknownFormat = UnknownFormat;
        m.OnUnknownCountCorrection = CountCorrection;
        m.OnTitleImported = TitleImported;
        m.OnImportError = ImportError;
        m.OnNotImported = NotImported;
        m.OnDuplicateReplaced = DuplicateReplaced;
        m.ForcedArtist.clear();
        m.ForcedAlbum.clear();
        m.ForcedTitle.clear();
        m.FITunesID.clear();
        m.FITunesRef.clear();
        m.UserTags.clear();
        m.Library = -1;
    }
};

void ExecBound(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

} // namespace

namespace itunes {

// Narrows from artist to album to title and returns the track id or -1. Without a known artist
// nothing else is tried and both ids come back as -1; otherwise artistId and albumId keep what was
// found even when the title is missing.
int FindTitleByTags(const QString& artist, const QString& album, const QString& name, int& artistId, int& albumId)
{
    const int mode = TMerge::NameKeyMode();
    albumId = -1;
    artistId = artist.trimmed().isEmpty() ? -1 : GetArtistID(artist, mode, false, false);
    if (artistId == -1)
        return -1;
    if (!album.trimmed().isEmpty()) {
        // The sixth argument is the sampler flag, as in importTrack: the album is sought as a
        // normal album first, then as a sampler.
        albumId = GetAlbumID(album, artistId, -1, QString(), mode, false, false, false, 0, 0);
        if (albumId == -1)
            albumId = GetAlbumID(album, artistId, -1, QString(), mode, true, false, false, 0, 0);
    }
    int trackId = -1;
    if (albumId != -1)
        trackId = GetTitleID(name, artistId, albumId, mode, false);
    // Also reached when the album is known but lacks the title, so a title filed under another
    // album of the artist is still found.
    if (trackId == -1)
        trackId = GetTrackIDByName(name, artistId, mode);
    return trackId;
}

} // namespace itunes

void TiTunesAccess::InitFilenameCaches(bool withDeleted)
{
    // An existing live cache ends the call, so withDeleted has an effect only in the call that
    // builds the live cache.
    if (LiveTrackCache)
        return;
    ShowStatus(Tr("Cache initialisieren..."));
    Merge().CacheFilenames(LiveTrackCache, false, true, true, 0, 66, LibraryID);
    // Must follow the live cache, whose count it passes on.
    if (withDeleted)
        Merge().CacheFilenames(DeletedTrackCache, true, true, false, LiveTrackCache->Count(), 100, LibraryID);
}

namespace {

// Tries the persistent id, then the file key, then the plain path, and returns the first hit or
// -1. With the id first, a file that has moved since the last run still finds its title. The count
// that Find fills is not used.
int FindInCache(const TFilenameCache* cache, const QString& persistentId, const QString& path)
{
    if (!cache)
        return -1;
    int count = 0;
    if (!persistentId.isEmpty()) {
        const int id = cache->Find(persistentId, -1, count);
        if (id != -1)
            return id;
    }
    // With no path there is nothing left to compare, so a track with an unknown id and no location
    // ends here.
    if (path.isEmpty())
        return -1;
    // The same key that importTrack stores in title.itunesref.
    const int id = cache->Find(ITunesFileKey(path), -1, count);
    if (id != -1)
        return id;
    return cache->Find(path, -1, count);
}

} // namespace

int TiTunesAccess::FindTrackID(const QString& persistentId, const QString& path) const
{
    // Gives -1 for every track until InitFilenameCaches has run.
    return FindInCache(LiveTrackCache.get(), persistentId, path);
}

int TiTunesAccess::FindDeletedTrackID(const QString& persistentId, const QString& path) const
{
    // Gives -1 as well when the caches were built without the deleted titles.
    return FindInCache(DeletedTrackCache.get(), persistentId, path);
}

// Brings one iTunes track into the library: find the title or import the file, store the iTunes
// identity, then align properties, artist and album, and title name in that order. In compare mode
// differences are listed instead of written. Exceptions other than a missing file leave this
// method, and ImportTrackCOM ends the track's savepoint for them.
void TiTunesAccess::importTrack(const TITunesTrack& t)
{
    ResetCompareHeader(t.Header);
    TMerge& m = Merge();
    // Stands before the first change to the engine, so that its copies are the caller's callbacks.
    TEngineState engine(m);
    m.SetUserTags(UserTags);
    m.SetUseLib(LibraryID);

    const QString libraryAlbum = LibraryAlbumName(t.Album, t.DiscNumber);
    int trackId = FindTrackID(t.PersistentID, t.Path);
    // The live titles are asked first: a file with both a live and a deleted title is treated as
    // live. One with a deleted title alone is not imported again, so a deletion in the library
    // holds although iTunes still lists the file.
    if (trackId == -1 && FindDeletedTrackID(t.PersistentID, t.Path) != -1) {
        if (CompareOnly) {
            AddCompareLine(Tr("Bereits als gelöscht markiert: ") + t.Path);
        } else {
            NotImportedFiles << t.Path;
            ++UnchangedCount;
            if (m.OnFileImported)
                m.OnFileImported(t.Path, QString());
        }
        return;
    }

    qint64 previewRow = -1;
    bool added = false;
    // Remembered so that the failure branch below can tell whether the import has already given an
    // answer for this file.
    const qsizetype answered = AnswerList.size();
    if (trackId == -1 && ImportNewTracks) {
        // A new file has no title to compare with, so its line is the whole result.
        if (CompareOnly) {
            AddCompareLine(Tr("Hinzugefügt: ") + t.Path);
            return;
        }
        m.SetImportTargetFolder(t.Compilation ? CompilationFolderID : TargetFolderID);
        CountCommit();
        // Valid for this one import: the guard clears them, or the next file would inherit these
        // names and ids.
        m.ForcedArtist = t.Artist;
        m.ForcedAlbum = libraryAlbum;
        m.ForcedTitle = t.Name;
        m.FITunesRef = ITunesFileKey(t.Path);
        m.FITunesID = t.PersistentID;
        // ImportFile hands its result back through these two fields. Without the reset, a file
        // that was refused would seem to have produced the title of the track before it.
        m.LastTitleID = -1;
        m.LastTitleRowID = -1;
        // Returning from the handler comes before ClearCallbacks, so answerRefused can still reach
        // OnImportError.
        try {
            m.ImportFile(t.Path, nullptr, false);
        } catch (const EFileNotFoundException& e) {
            // Gone meanwhile: refused as such.
            answerRefused(t.Path, QString::fromUtf8(e.what()));
            return;
        }
        if (Cancelled())
            return;
        // The import may leave a row id without a track id; either one counts as added, and the
        // steps below choose their key accordingly.
        trackId = m.LastTitleID;
        previewRow = m.LastTitleRowID;
        added = trackId != -1 || previewRow != -1;
    } else {
        if (trackId != -1 && !m.UserTags.isEmpty())
            m.AddUserTagsToTrack(trackId, m.UserTags);
        // ImportFile did not run in this branch, so the file is reported here, with the library's
        // file name or an empty text when no title was found.
        if (m.OnFileImported)
            m.OnFileImported(t.Path, trackId != -1 ? GetTrackFileName(trackId) : QString());
    }
    engine.ClearCallbacks();

    // Neither an existing title nor a new row: the file is unknown and new tracks are off, or the
    // import produced nothing.
    if (trackId == -1 && previewRow == -1) {
        ++FailedCount;
        if (CompareOnly) {
            AddCompareLine(QStringLiteral("Nicht in Melomark Datenbank gefunden: ") + t.Path);
        } else {
            FailedFiles << t.Header;
            // The engine's answer says why, where it imported; else this.
            if (AnswerList.size() == answered)
                Answers.Add(TImportAnswer::TKind::Refused, t.Path, Tr("Nicht in der Melomark-Datenbank gefunden"));
        }
        return;
    }
    if (!CompareOnly && trackId != -1) {
        // A title that was matched takes the current key and id, so one found by its path gets the
        // persistent id of this track. After an import that gave a row id, only an empty itunesref
        // is filled, and values already stored stay.
        ExecBound(previewRow != -1
                      ? QStringLiteral("update title set itunesref = ?, itunesid = ? where trackid = ? and deleted = 0 "
                                       "and (itunesref is null or itunesref = '')")
                      : QStringLiteral("update title set itunesref = ?, itunesid = ? where trackid = ? and deleted = 0"),
                  {ITunesFileKey(t.Path), t.PersistentID, trackId});
    }

    // Reads the title by track id, or by row id when there is no track id yet. The joins ask for
    // main, undeleted artist and album rows; if one is missing the query is empty, the track is
    // logged, and folderId stays -1, which keeps the artist, album and title steps from running.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select title.*, artist.artistname as a_artistname, artist.artistid as a_artistid, "
                            "album.albumname as b_albumname, album.albumid as b_albumid, album.folderid as b_folderid, "
                            "album.sampler as b_sampler from title, artist, album where ")
        + (trackId != -1 ? QStringLiteral("title.trackid = ? and title.deleted = 0") : QStringLiteral("title.row_id = ?"))
        + QStringLiteral(" and title.main = 1 and artist.artistid = title.artistid and artist.main = 1 and "
                         "artist.deleted = 0 and album.albumid = title.albumid and album.main = 1 and album.deleted = 0");
    q->Params = {trackId != -1 ? QVariant(trackId) : QVariant(previewRow)};
    q->Open();

    bool changed = false;
    // Start with the iTunes values, replaced by the library's once the row is read; from then on
    // "current" means what the library holds.
    QString currentArtist = t.Artist, currentTitle = t.Name, currentAlbum = libraryAlbum;
    int folderId = -1, currentArtistId = -1, currentAlbumId = -1;
    bool sampler = false;
    if (!q->Eof()) {
        auto f = [&q](const char* name) { return q->FieldByName(QLatin1String(name)); };
        currentTitle = f("trackname")->AsString();
        currentArtist = f("a_artistname")->AsString();
        currentAlbum = f("b_albumname")->AsString();
        currentArtistId = f("a_artistid")->AsInteger();
        currentAlbumId = f("b_albumid")->AsInteger();
        folderId = f("b_folderid")->AsInteger();
        sampler = f("b_sampler")->AsBoolean();
        QStringList columns, values;
        // Handles one property: nothing happens when its setting is off or the texts are equal,
        // letter case included. Columns and values grow in step, so that one SetTitleProperties
        // call can write them together.
        auto compare = [&](bool enabled, const QString& column, const QString& current, const QString& value) {
            if (!enabled || current == value)
                return;
            if (CompareOnly) {
                AddCompareDifference(column, current, value);
            } else {
                columns << column;
                values << value;
            }
            changed = true;
        };
        // A negative rating counts as 0 on the library side, as ImportTrackCOM does on the iTunes
        // side: -1 against 0 compares "0" with "0" and writes nothing.
        compare(SyncRating, QStringLiteral("Rating"), QString::number(std::max(0, f("rating")->AsInteger())),
                QString::number(t.Rating));
        compare(SyncGenre, QStringLiteral("Genre"), f("genre")->AsString(), t.Genre);
        compare(SyncComposer, QStringLiteral("Composer"), f("composer")->AsString(), t.Composer);
        // A track without number in iTunes keeps the library's number.
        compare(SyncTrackNumber && t.TrackNumber >= 0, QStringLiteral("TrackNumber"), f("tracknumber")->AsString(),
                QString::number(t.TrackNumber));
        // Plays are only ever added: the higher count wins.
        compare(SyncPlayCount && t.PlayCount > f("playcount")->AsInteger(), QStringLiteral("playcount"),
                QString::number(f("playcount")->AsInteger()), QString::number(t.PlayCount));
        // Stays empty in compare mode, where the lambda lists the difference instead.
        if (!columns.isEmpty()) {
            try {
                m.SetTitleProperties(trackId, columns, values, previewRow, false);
            } catch (const std::exception& e) {
                // A failure here is logged and does not stop the artist, album and title steps.
                LogException(kSender, QStringLiteral("SetTitleProperties ") + t.Path, &e);
            }
        }
    } else {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Track not found in TiTunesAccess.importTrack: ") + q->SQL);
    }

    // Artist and album as iTunes has them.
    if (folderId != -1 && previewRow == -1 && trackId != -1) {
        // An empty name in iTunes is no difference, so it cannot wipe out the library's name.
        const bool artistDiffers = !t.Artist.isEmpty() && t.Artist != currentArtist;
        // Compared without the disc part, so that albums differing in nothing else do not move the
        // title.
        const bool albumDiffers = !libraryAlbum.isEmpty()
            && TMerge::GetAlbumNameWithoutDisc(libraryAlbum) != TMerge::GetAlbumNameWithoutDisc(currentAlbum);
        if (artistDiffers || albumDiffers) {
            if (CompareOnly) {
                if (artistDiffers && SyncArtist)
                    AddCompareDifference(Tr("Interpret"), currentArtist, t.Artist);
                if (albumDiffers && SyncAlbum)
                    AddCompareDifference(Tr("Album"), currentAlbum, libraryAlbum);
            } else {
                TExactNames exact;
                const int mode = TMerge::NameKeyMode();
                // Stays the current artist when SyncArtist is off or iTunes names none.
                int artistId = currentArtistId;
                if (SyncArtist && !t.Artist.isEmpty()) {
                    TMerge::DeleteSecondaryRows(QStringLiteral("Artist"), QStringLiteral("ArtistNameCI"), QString(), -1,
                                                GetNameCI(t.Artist));
                    artistId = GetArtistID(t.Artist, mode, true, false);
                }
                // The album name is kept when albums are not synchronised, yet the album is still
                // looked up under the new artist. A title in "Hits" of artist A that iTunes gives
                // to artist B thus moves to the "Hits" of B.
                const QString albumName = SyncAlbum && !libraryAlbum.isEmpty() ? libraryAlbum : currentAlbum;
                // A sampler holds titles of several artists, so the artist is part of the
                // condition for normal albums only.
                const QString condition = sampler ? QStringLiteral(" and (sampler <> 0) ")
                                                  : QStringLiteral(" and ArtistID = %1 and (sampler = 0) ").arg(artistId);
                TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), condition, folderId,
                                            GetNameCI(albumName));
                // Looked up within the title's present folder, so the move changes artist and
                // album but not the folder.
                const int albumId = GetAlbumID(albumName, artistId, folderId, QString(), mode, sampler, true, false, 0, 0);
                // The look-ups may lead back to the same two ids; then there is nothing to move.
                if (albumId != currentAlbumId || artistId != currentArtistId) {
                    const QString artistName = SyncArtist && !t.Artist.isEmpty() ? t.Artist : currentArtist;
                    // The returned id replaces trackId, because the rename below has to act on the
                    // title as it is after the move.
                    trackId = m.ReassignTitle(trackId, albumId, folderId, artistId, false, albumName, artistName,
                                              sampler, true);
                }
            }
            changed = true;
        }
    }

    // Comes after the move so that it uses the new track id. folderId is -1 when no title row was
    // read, and then there is no library name to compare.
    if (!t.Name.isEmpty() && t.Name != currentTitle && trackId != -1 && folderId != -1 && SyncTitle) {
        if (CompareOnly)
            AddCompareDifference(Tr("Titel"), currentTitle, t.Name);
        else
            m.RenameTitle(trackId, folderId, t.Name, -1, -1, QString(), QString(), -1);
        changed = true;
    }

    // Added is tested before changed, so a track that was imported and then adjusted counts once,
    // as added.
    if (added) {
        ++AddedCount;
        AddedFiles << t.Header;
    } else if (changed) {
        ++UpdatedCount;
        if (!CompareOnly)
            UpdatedFiles << t.Header;
    } else {
        ++UnchangedCount;
        UnchangedFiles << t.Header;
    }
}

// Reads one track from the automation interface, sorts out what is no audio file on disk, and
// passes the rest to importTrack inside a savepoint. Standard exceptions end here, so one bad
// track does not stop the run of ImportLibraryCOM.
void TiTunesAccess::ImportTrackCOM(const std::shared_ptr<IITTrack>& track)
{
    if (!track)
        return;
    CountCommit();
    ResetCompareHeader();
    // Declared outside the try block because the handler needs the path and the answer count; the
    // path is still empty if reading the tags fails.
    QString path;
    const qsizetype answered = AnswerList.size();
    try {
        const QString pid = GetPersistentID(*track);
        const QString artist = DecodeUTF8IfValid(track->Artist());
        const QString album = DecodeUTF8IfValid(track->Album());
        const QString name = DecodeUTF8IfValid(track->Name());
        // Other kinds, such as streams, leave without an answer or a count.
        if (track->Kind() != ITTrackKindFile)
            return;
        const auto file = AsFileTrack(track);
        if (!file) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot cast Track %1 as IITFileOrCDTrack").arg(Quoted(name)), true);
            return;
        }
        // With the long path prefix left on, the file key and the path would not match those of
        // the same file without it. If iTunes gives no location, the path is sought by persistent
        // id.
        path = RemoveLongPathPrefix(file->Location());
        if (path.isEmpty())
            path = GetFilenameByPersistentID(pid);
        // Called before the filters, so skipped and missing files are announced too, the latter
        // possibly with an empty path.
        if (OnTrackFile)
            OnTrackFile(path);
        // Podcasts are skipped by setting, videos regardless of it.
        if (SkipPodcasts && file->Podcast()) {
            answerSkipped(path, Tr("Podcast"));
            return;
        }
        if (file->VideoKind() != 0) {
            answerSkipped(path, Tr("Video"));
            return;
        }
        if (!path.isEmpty() && SafeFileExists(path)) {
            if (!IsAudioFile(path)) {
                // The type named in the answer is the lower-case suffix: "Booklet.PDF" gives
                // "pdf".
                answerSkipped(path, QFileInfo(path).suffix().toLower());
                return;
            }
            TITunesTrack t;
            t.PersistentID = pid;
            t.Path = path;
            t.Rating = std::max(0, track->Rating());
            t.Genre = DecodeUTF8IfValid(track->Genre());
            t.Composer = DecodeUTF8IfValid(track->Composer());
            t.TrackNumber = track->TrackNumber();
            t.DiscNumber = track->DiscNumber();
            t.Compilation = track->Compilation();
            t.Name = name;
            t.Album = album;
            t.Artist = artist;
            t.PlayCount = track->PlayedCount();
            t.Header = path;
            // The savepoint limits a failure to this track. It must be closed before the exception
            // goes on, since the outer handler and the next track expect to be outside it. Early
            // returns of importTrack, cancelling included, close it with true.
            BeginTrackLevel();
            try {
                importTrack(t);
                EndTrackLevel(true);
            } catch (...) {
                EndTrackLevel(false);
                throw;
            }
            return;
        }
        // Reached when the path is empty or the file does not exist.
        ++FailedCount;
        if (CompareOnly) {
            AddCompareLine(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(path));
        } else {
            FailedFiles << path;
            answerRefused(path, Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(path));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ImportTrack.COM"), &e);
        FailedFiles << path + QStringLiteral(": ") + ErrorText(e);
        ++UnchangedCount;
        // What the engine answered for the track went with its savepoint.
        if (!CompareOnly) {
            // Taking back comes first; the other way round the refusal added below would be
            // removed too.
            Answers.TakeBackSince(answered);
            Answers.Add(TImportAnswer::TKind::Refused, path, ErrorText(e));
        }
    }
}

// The answer goes to the engine's callback if one is set, else straight into Answers, so it is not
// recorded by both routes here. Compare mode gives no answers.
void TiTunesAccess::answerSkipped(const QString& file, const QString& type)
{
    if (CompareOnly)
        return;
    if (Merge().OnSkippedFile)
        Merge().OnSkippedFile(file, type);
    else
        Answers.Add(TImportAnswer::TKind::Skipped, file, type, true);
}

// The callback is read at the time of the call: after ClearCallbacks in importTrack it is null and
// the answer would go straight to Answers.
void TiTunesAccess::answerRefused(const QString& file, const QString& reason)
{
    if (CompareOnly)
        return;
    if (Merge().OnImportError)
        Merge().OnImportError(file, reason);
    else
        Answers.Add(TImportAnswer::TKind::Refused, file, reason);
}

// Runs the whole import: connect, build the caches, open the batch and the run level, pass the
// tracks one by one to ImportTrackCOM, then close everything in the steps after the handler.
void TiTunesAccess::ImportLibraryCOM()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("ImportLibraryCOM..."));
    BeginRun();
    const TImportAnswerScope answering(Answers, Merge());
    UpdateMode = 0;
    ShowStatus(Tr("Starte iTunes..."));
    try {
        ConnectITunes();
        // Needed before the first track: without caches no track would be recognised, and known
        // files would be imported as new. The deleted titles are included so that importTrack can
        // leave them out.
        InitFilenameCaches(true);
        BeginImportBatch();
        SetStatusText(CompareOnly ? Tr("Suche Unterschiede in der iTunes Datenbank...") : Tr("iTunes-Datenbank wird abgeglichen..."));
        // Earlier work is committed before the run level opens; the savepoints of the single
        // tracks lie inside that level.
        CommitAndEnsure();
        BeginRunLevel();
        RunStart = Now();
        LastStatusRefresh = 0;
        const int count = m_libraryTracks->Count();
        if (OnTrackFile)
            Merge().OnFile = nullptr;
        if (OnTrackCount)
            OnTrackCount(count);
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1 track(s) found in iTunes database.").arg(count));
        // The automation collections count from 1, so the last index is count itself.
        for (int i = 1; i <= count; ++i) {
            DoProgress(i, count);
            ImportTrackCOM(m_libraryTracks->Item(i));
            // Asked after each track, so a cancel takes effect between tracks and the one in hand
            // is closed properly.
            if (Cancelled()) {
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cancel signalled."));
                break;
            }
        }
        if (AppendNewTracks && !Cancelled())
            CommitAndEnsure();
    } catch (const std::exception& e) {
        // The error is reported and not passed on, so the closing steps below run after it as
        // well.
        RunCompleted = false;
        LogException(kSender, QStringLiteral("ImportLibraryCOM"), &e);
        ShowRunError(ErrorText(e));
    }
    // Reached on success, cancel and error alike. If connecting to iTunes failed, neither the
    // batch nor the run level was begun, so these calls have to bear that case.
    EndImportBatch();
    EndRunLevel();
    ReleaseITunes();
    WriteITunesLog();
    EndProgress();
    CommitAndEnsure();
    ShowStatus(Cancelled() ? Tr("Import vom Benutzer abgebrochen") : Tr("Export beendet."));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("ImportLibraryCOM done"));
}
