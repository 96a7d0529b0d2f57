// Export to iTunes through automation: every iTunes file track is matched to
// a library title and takes its values; tracks without title (or duplicates)
// are deleted or marked; library tracks iTunes lacks are added; then the
// playlists are updated.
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
#include "database/Query.h"
#include "database/TagSupport.h"
#include "import/Merge.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesIdentity.h"

#include <QCoreApplication>
#include <QThread>

using namespace itunes;

namespace {

const TTranslator Tr("TiTunesAccess");

// All four values go into one arg() call, which replaces the markers in a single pass; chained
// calls would take a title such as "Top %1" for another marker. HeaderOf relies on the same.
QString Describe(const QString& persistentId, const QString& artist, const QString& album, const QString& name)
{
    return QStringLiteral("Persistent ID %1, Artist: %2, Album: %3, Title: %4").arg(persistentId, artist, album, name);
}

QString HeaderOf(const QString& persistentId, const QString& artist, const QString& album, const QString& name)
{
    return QStringLiteral("%1, artist: %2, album: %3, track: %4").arg(persistentId, Quoted(artist), Quoted(album), Quoted(name));
}

} // namespace

// What an export knows of the track it works on.
struct TiTunesAccess::TExportTrack {
    // Two interfaces to the same iTunes track. File stays null until exportReadTrack has cast
    // Track, and exportUpdateTrack uses it without a check, so it must not run when that step
    // answered false.
    std::shared_ptr<IITTrack> Track;
    std::shared_ptr<IITFileOrCDTrack> File;
    // Path is the location without the long path prefix, or the path found by persistent ID when
    // iTunes gives none; it can stay empty.
    QString Path, PersistentID, Artist, Album, Name;
    // The track as the compare log names it when it has no path.
    QString Header;
    // DeleteMissingTracks or MarkInsteadOfDelete; the track's file exists.
    bool DeleteOption = false, PathExists = false;
    // The library title it matches and that title's file.
    int TrackId = -1;
    QString LibraryFile;
    bool Changed = false;
    // ExportTrackCOM's answer for a track a step has dealt with.
    bool Answer = true;
};

// Marking writes MarkCategory into the track's category. In that mode the method returns before
// Delete() even for a track without the file interface, which then stays as it was.
void TiTunesAccess::DeleteOrMarkTrack(const std::shared_ptr<IITTrack>& track)
{
    if (MarkInsteadOfDelete) {
        if (const auto file = AsFileTrack(track))
            file->SetCategory(MarkCategory);
        else
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Track is not a FileOrCDTrack"));
        return;
    }
    track->Delete();
}

// Works through what exportRemoveTrack queued during the walk over the library. The user is asked
// once, for the total; without a ConfirmDelete callback the deletion starts at once. One failure
// is logged and listed, and the next track is still tried.
void TiTunesAccess::DeletePendingTracks()
{
    if (ConfirmDelete && !ConfirmDelete(int(PendingDeletes.size()))) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("%1 track(s) kept in iTunes at the user's choice").arg(PendingDeletes.size()));
        return;
    }
    for (const TPendingDelete& d : PendingDeletes) {
        StartTiming(1);
        try {
            DeleteOrMarkTrack(d.Track);
            StopTiming(1);
            RemovedFiles << d.Listed;
            ++DeletedCount;
            PumpEvents();
        } catch (const std::exception& e) {
            StopTiming(1);
            const QString text = QStringLiteral("Cannot delete track ") + d.FailureName;
            LogException(kSender, text, &e);
            FailedFiles << text + QStringLiteral(": ") + ErrorText(e);
        }
        if (Cancelled())
            break;
    }
}

// The order of the steps is fixed. The walk fills ITunesTrackIDs, which the adding step needs to
// tell what iTunes already has; the playlists come last so that they see the tracks deleted and
// added before.
void TiTunesAccess::ExportLibraryCOM()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("ExportLibraryCOM..."));
    // Seven timing categories: 0 reads from iTunes, 1 deletes or marks, 2 names, numbers and album
    // artist, 3 rating, genre and composer, 4 file location, 5 compilation flag, 6 adds files. A
    // new category needs a wider loop here.
    for (int c = 0; c < 7; ++c) {
        TimingSeconds[c] = 0;
        TimingCount[c] = 0;
    }
    BeginRun();
    // The run log's added files are those added to iTunes.
    UpdateMode = 1;
    ITunesTrackIDs.clear();
    ShowStatus(Tr("Starte iTunes..."));
    ExportedLibraryFiles.clear();
    ExportedLibraryFiles.reserve(20000);
    bool statistics = false;
    try {
        ConnectITunes();
        InitFilenameCaches(true);
        LibraryTrackCount = m_libraryTracks->Count();
        const bool trackWork = SyncArtist || SyncAlbum || SyncTitle || SyncRating || SyncGenre || SyncTrackNumber
            || SyncComposer || SyncCompilation || UpdateFilenames || AppendNewTracks;
        const bool playlistPass = RelocatePlaylistTracks || CleanPlaylists || BackupPlaylists;
        // Cleaning or backing up alone also switches relocation on, so UpdatePlaylists finds
        // RelocatePlaylistTracks set whenever it is called.
        if (playlistPass)
            RelocatePlaylistTracks = true;
        if ((trackWork || playlistPass) && !Cancelled()) {
            statistics = true;
            SetStatusText(CompareOnly ? Tr("Suche Unterschiede in der iTunes Datenbank...") : Tr("iTunes-Datenbank wird aktualisiert..."));
            CommitAndEnsure();
            BeginRunLevel();
            RunStart = Now();
            LastStatusRefresh = 0;
            if (trackWork) {
                ExportStart = GetPerfSeconds();
                StartTiming(0);
                const int count = m_libraryTracks->Count();
                StopTiming(0);
                if (OnTrackCount)
                    OnTrackCount(count);
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1 track(s) found in iTunes database.").arg(count));
                // A deleted track's place is taken by the next one: the
                // position only moves on past tracks that stay.
                int position = 1;
                // exportRemoveTrack only queues deletions, so the export itself does not shrink
                // the collection under this loop: with 3 tracks and the second one queued,
                // positions 1, 2 and 3 are still read in turn.
                for (int i = 1; i <= count; ++i) {
                    DoProgress(i, count);
                    if (ExportTrackCOM(m_libraryTracks->Item(position)))
                        ++position;
                    if (Cancelled()) {
                        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cancel signalled."));
                        break;
                    }
                }
            }
            if (!PendingDeletes.isEmpty() && !Cancelled())
                DeletePendingTracks();
            PendingDeletes.clear();
            // Must not run after a cancelled walk: ITunesTrackIDs would then lack the tracks not
            // reached, and their files would be handed to iTunes again.
            if (AppendNewTracks && !Cancelled()) {
                CommitAndEnsure();
                AppendNewTracksToItunes();
            }
            if (playlistPass && !Cancelled()) {
                const QString text = CompareOnly ? Tr("Überprüfe Playlisten...") : Tr("Aktualisiere Playlisten...");
                SetStatusText(text);
                RunStart = Now();
                UpdatePlaylists(text);
                CommitAndEnsure();
            }
        }
    } catch (const std::exception& e) {
        statistics = true;
        RunCompleted = false;
        LogException(kSender, QStringLiteral("UpdateLibraryCOM"), &e);
        ShowRunError(ErrorText(e));
    }
    // From here on everything runs after success, cancel and failure alike, because the catch does
    // not rethrow.
    EndRunLevel();
    ReleaseITunes();
    ExportedLibraryFiles.clear();
    WriteITunesLog();
    EndProgress();
    CommitAndEnsure();
    ShowStatus(Cancelled() ? Tr("Import vom Benutzer abgebrochen") : Tr("Export beendet."));
    if (statistics) {
        LogTimings();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("ExportLibraryCOM done"));
    }
}

// Takes one track through reading, matching, checking and updating; each of the first three can
// end the work by returning false. An exception is listed under FailedFiles and does not stop the
// walk.
bool TiTunesAccess::ExportTrackCOM(const std::shared_ptr<IITTrack>& track)
{
    CountCommit();
    // An empty slot answers true; false would make the caller read the same position again.
    if (!track)
        return true;
    ResetCompareHeader();
    bool result = true;
    TExportTrack t;
    t.Track = track;

    try {
        if (!exportReadTrack(t))
            return true;
        if (!exportMatchTitle(t))
            return t.Answer;

        // The conditions drop the title if it, its album or its artist is deleted or not the main
        // record; exportCheckLibraryTitle sees that as an empty result.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(
            "select artist.artistname, album.albumname, album.sampler, album.trackcount, album.discnumber, "
            "album.disccount, title.rating, title.trackname, title.tracknumber, title.genre, title.filename, "
            "title.sourcefilename, title.composer, title.orchestra, title.conductor, title.itunesid, title.itunesref, "
            "title.trackid from title, album, artist where title.trackid = ? and title.main = 1 and title.deleted = 0 "
            "and album.albumid = title.albumid and album.main = 1 and album.deleted = 0 and "
            "artist.artistid = title.artistid and artist.main = 1 and artist.deleted = 0");
        q->Params = {t.TrackId};
        q->Open();
        if (!exportCheckLibraryTitle(t, *q))
            return t.Answer;

        // Noted before the update, so that a track whose update throws is still not added again by
        // AppendNewTracksToItunes.
        ITunesTrackIDs.insert(t.TrackId);
        exportUpdateTrack(t, *q);
        if (t.Changed) {
            ++UpdatedCount;
            UpdatedFiles << t.Path;
        } else {
            ++UnchangedCount;
            UnchangedFiles << t.Path;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ExportTrack.COM"), &e);
        FailedFiles << t.Path + QStringLiteral(": ") + ErrorText(e);
        ++UnchangedCount;
    }
    // Reached after an exception too: the library file then counts as taken for later tracks.
    // Upper case keys make D:\Music\a.mp3 and d:\music\A.MP3 the same file.
    if (!t.LibraryFile.isEmpty())
        ExportedLibraryFiles.insert(t.LibraryFile.toUpper(), result);
    return result;
}

// Decides between three outcomes: a comparison only notes a line, marking is done at once,
// deletion is queued for DeletePendingTracks. The text in listed goes to the removed list,
// failureName into error messages. The result is handed on as ExportTrackCOM's answer.
bool TiTunesAccess::exportRemoveTrack(const TExportTrack& t, const QString& listed, const QString& failureName)
{
    const std::shared_ptr<IITTrack>& track = t.Track;
    if (CompareOnly) {
        AddCompareLine(CompareHeader() + QStringLiteral("\tTitel wird gelöscht"));
        return true;
    }
    if (!MarkInsteadOfDelete) {
        // A track whose file is there is never deleted; the others are
        // deleted once the user agreed to their number.
        if (!t.Path.isEmpty() && SafeFileExists(t.Path)) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Track kept, its file exists: ") + t.Path);
            ++UnchangedCount;
            UnchangedFiles << t.Path;
            return true;
        }
        // The queue holds the track object, not its position, so deleting one entry does not shift
        // the others.
        PendingDeletes << TPendingDelete{track, listed, failureName};
        return true;
    }
    RemovedFiles << listed;
    StartTiming(1);
    try {
        DeleteOrMarkTrack(track);
        StopTiming(1);
        PumpEvents();
    } catch (const std::exception& e) {
        StopTiming(1);
        const QString text = QStringLiteral("Cannot delete track ") + failureName;
        LogException(kSender, text, &e);
        FailedFiles << text + QStringLiteral(": ") + ErrorText(e);
        return true;
    }
    return MarkInsteadOfDelete;
}

// Fills t and answers whether the export deals with the track at all. Tracks of another kind,
// podcasts when SkipPodcasts is set, videos and files that are not audio answer false.
bool TiTunesAccess::exportReadTrack(TExportTrack& t)
{
    IITTrack* track = t.Track.get();
    if (track->Kind() != ITTrackKindFile)
        return false;
    StartTiming(0);
    t.File = AsFileTrack(t.Track);
    if (!t.File) {
        StopTiming(0);
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot cast Track %1 as IITFileOrCDTrack").arg(Quoted(track->Name())), true);
        return false;
    }
    t.Path = RemoveLongPathPrefix(t.File->Location());
    StopTiming(0);
    if (SkipPodcasts && t.File->Podcast())
        return false;
    if (t.File->VideoKind() != 0)
        return false;
    // Without a location the persistent ID is the remaining way to a path. If that finds nothing
    // either, the audio check below is passed over and the track can still be matched by ID or
    // tags.
    t.PersistentID = GetPersistentID(*track);
    if (t.Path.isEmpty())
        t.Path = GetFilenameByPersistentID(t.PersistentID);
    if (OnTrackFile)
        OnTrackFile(t.Path);
    if (!t.Path.isEmpty() && !IsAudioFile(t.Path))
        return false;
    // A mark from an earlier run is taken off before matching, so a track that has a title again
    // loses it; one still without is marked anew by exportRemoveTrack. An error here does not stop
    // the track.
    if (MarkInsteadOfDelete) {
        try {
            if (t.File->Category().compare(MarkCategory, Qt::CaseInsensitive) == 0)
                t.File->SetCategory(QStringLiteral(" "));
        } catch (const std::exception&) {
            LogCaught();
        }
    }
    t.Artist = DecodeUTF8IfValid(track->Artist());
    t.Album = DecodeUTF8IfValid(track->Album());
    t.Name = DecodeUTF8IfValid(track->Name());
    t.Album = LibraryAlbumName(t.Album, track->DiscNumber());
    t.Header = HeaderOf(t.PersistentID, t.Artist, t.Album, t.Name);
    ResetCompareHeader(t.Path.isEmpty() ? t.Header : t.Path);
    t.DeleteOption = DeleteMissingTracks || MarkInsteadOfDelete;
    t.PathExists = !t.Path.isEmpty() && SafeFileExists(t.Path);
    return true;
}

// Looks up the title by persistent ID or path, then by artist, album and name. False means the
// track has been dealt with and t.Answer holds the result; true means t.TrackId is set.
bool TiTunesAccess::exportMatchTitle(TExportTrack& t)
{
    int trackId = FindTrackID(t.PersistentID, t.Path);
    // The title was deleted in the library and the track's file is gone as well. If the file still
    // exists, the track goes on to the tag search, as another title may fit it.
    if (trackId == -1 && FindDeletedTrackID(t.PersistentID, t.Path) != -1 && !t.PathExists) {
        if (t.DeleteOption) {
            t.Answer = exportRemoveTrack(t, t.Path.isEmpty() ? QStringLiteral("Persistent ID ") + t.Header : t.Path,
                                         t.PersistentID + QLatin1Char(':') + t.Path);
            return false;
        }
        ++FailedCount;
        const QString line = Tr("Dateien, die nicht importiert wurden:") + t.Path;
        if (CompareOnly)
            AddCompareLine(line);
        else
            FailedFiles << line;
        return false;
    }
    // The tag search needs both artist and name; an empty album is accepted.
    if (trackId == -1 && !t.Artist.isEmpty() && !t.Name.isEmpty()) {
        WriteLog(kSender, LOG_DEBUG,
                 QStringLiteral("Unable to determine track via Persistent ID or filename, performing TAG analysis for %1, %2, %3...")
                     .arg(t.Artist, t.Album, t.Name));
        TExactNames exact;
        int artistId = -1, albumId = -1;
        trackId = FindTitleByTags(t.Artist, t.Album, t.Name, artistId, albumId);
        // With a library selected, a title found by tags must also carry that library's tag;
        // otherwise it counts as not found.
        if (trackId != -1 && LibraryID != -1 && !TTagSupport::TrackHasTag(trackId, LibraryID))
            trackId = -1;
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Persistent ID %1 matches trackid %2").arg(t.PersistentID).arg(trackId));
    if (trackId == -1) {
        // When the whole collection is exported (LibraryID -1), a track whose file exists is only
        // reported. With a library such as 7 it goes to exportRemoveTrack, which marks it or, when
        // deleting, keeps it for its existing file.
        if (t.DeleteOption && !(LibraryID == -1 && t.PathExists)) {
            t.Answer = exportRemoveTrack(t, t.Path.isEmpty() ? Describe(t.PersistentID, t.Artist, t.Album, t.Name) : t.Path,
                                         t.PersistentID + QLatin1Char(':') + t.Path);
            return false;
        }
        ++FailedCount;
        const QString line = t.Path.isEmpty()
            ? QStringLiteral("Nicht in Melomark Datenbank gefunden: ") + Describe(t.PersistentID, t.Artist, t.Album, t.Name)
            : QStringLiteral("Nicht in Melomark Datenbank gefunden: ") + t.Path;
        if (CompareOnly)
            AddCompareLine(line);
        else
            FailedFiles << line;
        return false;
    }
    t.TrackId = trackId;
    return true;
}

bool TiTunesAccess::exportCheckLibraryTitle(TExportTrack& t, TDebugAdoQuery& q)
{
    if (q.Eof()) {
        if (t.DeleteOption && (t.Path.isEmpty() || LibraryID != -1 || !t.PathExists)) {
            t.Answer = exportRemoveTrack(t, t.Path.isEmpty() ? Describe(t.PersistentID, t.Artist, t.Album, t.Name) : t.Path,
                                         t.PersistentID + QLatin1Char(':') + t.Path);
            return false;
        }
        ++UnchangedCount;
        UnchangedFiles << t.Path;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Track with id %1 not found in database").arg(t.TrackId));
        return false;
    }
    QString& libraryFile = t.LibraryFile;
    libraryFile = q.FieldByName(QLatin1String("filename"))->AsString();
    // AppendNewTracksToItunes picks the file in the same way, so both steps name the same one for
    // a title.
    if (libraryFile.isEmpty())
        libraryFile = q.FieldByName(QLatin1String("sourcefilename"))->AsString();
    const QString itunesId = q.FieldByName(QLatin1String("itunesid"))->AsString();
    if (t.DeleteOption) {
        // Gone only if neither file exists. When the library file is still there, for example
        // under a new folder, the track stays and exportUpdateTrack can point it to that place.
        const bool vanished = !t.Path.isEmpty() && !t.PathExists && !SafeFileExists(libraryFile);
        // The first iTunes track for a library file is entered in ExportedLibraryFiles at the end
        // of ExportTrackCOM; a second one for the same file finds it here and is the duplicate.
        const bool taken = !libraryFile.isEmpty() && ExportedLibraryFiles.contains(libraryFile.toUpper());
        // A title tied to another persistent ID belongs to a different iTunes track. A title
        // without a stored ID passes.
        const bool otherId = !itunesId.isEmpty() && itunesId != t.PersistentID;
        if (vanished || taken || otherId) {
            t.Answer = exportRemoveTrack(t, t.Path.isEmpty() ? Describe(t.PersistentID, t.Artist, t.Album, t.Name) : t.Path,
                                         libraryFile);
            return false;
        }
    }
    return true;
}

// Equal text, case included, costs no write to iTunes. In a comparison set is never called; the
// difference is noted and t.Changed still becomes true.
void TiTunesAccess::exportUpdateProperty(TExportTrack& t, int category, const QString& label, const QString& current,
                                         const QString& value, const QString& failure, const std::function<void()>& set)
{
    if (current == value)
        return;
    t.Changed = true;
    if (CompareOnly) {
        AddCompareDifference(label, current, value);
        return;
    }
    StartTiming(category);
    try {
        set();
    } catch (const std::exception& e) {
        if (!failure.isEmpty()) {
            LogException(kSender, failure, &e);
            FailedFiles << failure + QStringLiteral(": ") + ErrorText(e);
        }
    }
    StopTiming(category);
}

// Brings the track in line with the row in q, property by property as the options allow. The
// lambdas given to update capture by reference, which holds because exportUpdateProperty calls
// them before it returns.
void TiTunesAccess::exportUpdateTrack(TExportTrack& t, TDebugAdoQuery& q)
{
    IITTrack* track = t.Track.get();
    const QString& libraryFile = t.LibraryFile;
    const int trackId = t.TrackId;
    auto f = [&q](const char* name) { return q.FieldByName(QLatin1String(name)); };
    // One property: compared, then set (timed in its category); a failure
    // is listed and the next property is still tried.
    auto update = [&](int category, const QString& label, const QString& current, const QString& value,
                      const QString& failure, const std::function<void()>& set) {
        exportUpdateProperty(t, category, label, current, value, failure, set);
    };
    auto cannot = [&libraryFile](const char* word, const QString& value) {
        return QStringLiteral("Cannot update %1 %2 for track %3").arg(QLatin1String(word), Quoted(value), libraryFile);
    };

    // Paths differing only in case count as equal: C:\Music\A.mp3 and c:\music\a.mp3 cause no
    // change. An empty library file never replaces a location.
    if (UpdateFilenames && !libraryFile.isEmpty() && libraryFile.compare(t.Path, Qt::CaseInsensitive) != 0) {
        const QString oldPath = t.Path;
        ResetCompareHeader(oldPath.isEmpty() ? t.Header : oldPath);
        update(4, Tr("Dateiname"), oldPath, libraryFile,
               QStringLiteral("Cannot update location %1 for track %2").arg(Quoted(libraryFile), oldPath), [&] {
                   // Comes before the database update: if it throws, title.itunesref keeps the key
                   // of the old path.
                   t.File->SetLocation(AddLongPathPrefix(libraryFile));
                   auto u = CreateQuery(TQueryMode::ReadOnly);
                   u->SQL = QStringLiteral("update title set itunesref = ? where itunesref = ? or trackid = ?");
                   u->Params = {ITunesFileKey(libraryFile), ITunesFileKey(oldPath), trackId};
                   u->ExecSQL();
               });
    }
    // A title without rating gives -1 and leaves the iTunes rating alone, while a stored 0 is
    // written.
    const int rating = f("rating")->IsNull() ? -1 : f("rating")->AsInteger();
    if (SyncRating && rating >= 0)
        update(3, Tr("Rating"), QString::number(track->Rating()), QString::number(rating),
               cannot("rating", QString::number(rating)), [&] { track->SetRating(rating); });
    const QString artist = f("artistname")->AsString();
    const bool sampler = f("sampler")->AsBoolean();
    if (SyncArtist)
        update(2, Tr("Interpret"), DecodeUTF8IfValid(track->Artist()), artist, cannot("artistname", artist),
               [&] { track->SetArtist(artist); });
    if (SyncAlbum) {
        const QString album = ITunesAlbumName(f("albumname")->AsString());
        update(2, Tr("Album"), DecodeUTF8IfValid(track->Album()), album, cannot("albumname", album),
               [&] { track->SetAlbum(album); });
    }
    if (SyncTitle) {
        const QString name = f("trackname")->AsString();
        update(2, Tr("Titel"), DecodeUTF8IfValid(track->Name()), name, cannot("trackname", name),
               [&] { track->SetName(name); });
    }
    if (SyncGenre) {
        const QString genre = f("genre")->AsString();
        update(3, Tr("Genre"), DecodeUTF8IfValid(track->Genre()), genre, cannot("genre", genre),
               [&] { track->SetGenre(genre); });
    }
    if (SyncComposer) {
        // A title without composer clears the one in iTunes; if that fails, the empty failure text
        // keeps it out of the log and the failed list.
        const QString composer = f("composer")->AsString();
        update(3, Tr("Komponist"), DecodeUTF8IfValid(track->Composer()), composer,
               composer.isEmpty() ? QString() : cannot("composer", composer), [&] { track->SetComposer(composer); });
    }
    if (SyncTrackNumber) {
        const int number = f("tracknumber")->AsInteger(), disc = f("discnumber")->AsInteger(),
                  discs = f("disccount")->AsInteger();
        update(2, Tr("Titel-Nummer"), QString::number(track->TrackNumber()), QString::number(number),
               cannot("tracknumber", QString::number(number)), [&] { track->SetTrackNumber(number); });
        update(2, Tr("CD-Nummer"), QString::number(track->DiscNumber()), QString::number(disc),
               cannot("discnumber", QString::number(disc)), [&] { track->SetDiscNumber(disc); });
        update(2, Tr("Anz. CDs"), QString::number(track->DiscCount()), QString::number(discs),
               cannot("disccount", QString::number(discs)), [&] { track->SetDiscCount(discs); });
    }
    if (SyncCompilation) {
        const auto text = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
        update(5, QStringLiteral("iTunesCompilation"), text(track->Compilation()), text(sampler),
               QStringLiteral("Cannot update iTunesCompilation-flag for track ") + libraryFile,
               [&] { track->SetCompilation(sampler); });
    }
    // Only changed where iTunes already has an album artist: "Various" on a non-sampler becomes
    // the library artist, an empty one stays empty.
    if (SyncArtist && !sampler) {
        const QString albumArtist = DecodeUTF8IfValid(track->AlbumArtist());
        if (!albumArtist.isEmpty())
            update(2, QStringLiteral("AlbumArtist"), albumArtist, artist, cannot("AlbumArtist", artist),
                   [&] { track->SetAlbumArtist(artist); });
    }
}

// Adds library titles whose file exists and which the walk did not meet, then links each title to
// its new iTunes track. ITunesTrackIDs must be complete before this runs.
void TiTunesAccess::AppendNewTracksToItunes()
{
    SetStatusText(Tr("Neue Titel werden zu iTunes hinzugefügt..."));
    RunStart = Now();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid, filename, sourcefilename, rating, genre, trackname from title "
                            "where main = 1 and deleted = 0");
    if (LibraryID != -1)
        q->SQL += QStringLiteral(" and ")
            + TTagSupport::BuildTagFilter(QStringLiteral("title"), true,
                                          TTagSupport::NormalizeTagExpression(TTagSupport::TagIdReference(LibraryID)),
                                          false);
    q->Open();
    const int rows = q->RecordCount();
    int row = 0;
    int idUpdates = 0;
    for (; !q->Eof(); q->Next()) {
        DoProgress(++row, rows);
        const int trackId = q->Fields(0)->AsInteger();
        if (ITunesTrackIDs.contains(trackId))
            continue;
        QString file = q->Fields(1)->AsString();
        if (file.isEmpty())
            file = q->Fields(2)->AsString();
        if (file.isEmpty() || !SafeFileExists(file))
            continue;
        bool added = false;
        if (CompareOnly) {
            AddCompareLine(Tr("Hinzugefügt: ") + file);
            added = true;
        } else {
            std::shared_ptr<IITOperationStatus> status;
            try {
                StartTiming(6);
                status = m_libraryPlaylist->AddFile(AddLongPathPrefix(file));
                StopTiming(6);
                // The status is polled while iTunes works: at most 51 waits of 100 ms, about 5.1
                // seconds for a file, with events handled in between. After that the code goes on
                // with whatever tracks the status holds.
                for (int polls = 0; status && status->InProgress() && polls < 51 && !Cancelled(); ++polls) {
                    QThread::msleep(100);
                    PumpEvents();
                }
            } catch (const std::exception& e) {
                StopTiming(6);
                LogException(kSender, QStringLiteral("LibraryPlaylist.AddFile(%1)").arg(Quoted(file)), &e);
                ++FailedCount;
                FailedFiles << file + QStringLiteral(": ") + ErrorText(e);
                continue;
            }
            if (Cancelled())
                break;
            try {
                const auto tracks = status ? status->Tracks() : nullptr;
                if (tracks && tracks->Count() >= 1) {
                    const auto added1 = tracks->Item(1);
                    StartTiming(0);
                    const QString pid = GetPersistentID(*added1);
                    StopTiming(0);
                    // Set before the tags are written: iTunes has the file now, and a refused
                    // rating, genre or name is only logged.
                    added = true;
                    try {
                        added1->SetRating(std::max(0, q->Fields(3)->AsInteger()));
                        added1->SetGenre(q->Fields(4)->AsString());
                        added1->SetName(q->Fields(5)->AsString());
                    } catch (const std::exception&) {
                        LogCaught();
                    }
                    auto u = CreateQuery(TQueryMode::ReadOnly);
                    u->SQL = QStringLiteral("update title set itunesref = ?, itunesid = ? where trackid = ?");
                    u->Params = {ITunesFileKey(file), pid, trackId};
                    u->ExecSQL();
                    // Commits after 500, 1000, 1500 links; the last ones are covered by the commit
                    // that ends ExportLibraryCOM.
                    if (++idUpdates % 500 == 0)
                        CommitAndEnsure();
                }
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("LibraryPlaylist.AddFile"), &e);
            }
        }
        if (added) {
            ++AddedCount;
            AddedFiles << file;
        } else {
            ++FailedCount;
            FailedFiles << file;
        }
    }
}
