// iTunes playlist update and backup: entries whose file moved are pointed at
// the library file, entries without file can be removed, and every playlist
// can be saved as an M3U file in the playlist backup folder.
#include "sync/ITunesAccess.h"
#include "core/Translator.h"
#include "sync/ITunesAccessInternal.h"

#include "core/Errors.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/Merge.h"
#include "player/PlaylistTool.h"
#include "sync/ITunesAutomation.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

using namespace itunes;

namespace {

const TTranslator Tr("TiTunesAccess");

// Kinds that UpdatePlaylist leaves untouched: folders, podcasts, ringtones and the video lists.
// Any other value, known or not, answers false and is processed like an ordinary playlist.
bool SkippedSpecialKind(int kind)
{
    switch (kind) {
    case ITUserPlaylistSpecialKindPodcasts:
    case ITUserPlaylistSpecialKindFolder:
    case ITUserPlaylistSpecialKindVideos:
    case ITUserPlaylistSpecialKindMovies:
    case ITUserPlaylistSpecialKindTVShows:
    case ITUserPlaylistSpecialKindRingtones:
    case ITUserPlaylistSpecialKindPurchasedVideos:
        return true;
    default:
        return false;
    }
}

} // namespace

// Walks the library source's playlists by their index from 1 and hands them to UpdatePlaylist. A
// playlist that cannot be fetched is logged and passed over. Failing to get the collection or its
// count is not caught here; it ends the walk and reaches the caller, which BackupAllPlaylists
// turns into a run error.
void TiTunesAccess::UpdatePlaylists(const QString& statusText)
{
    const auto playlists = m_iTunes->LibrarySource()->Playlists();
    const int count = playlists->Count();
    for (int i = 1; i <= count; ++i) {
        DoProgress(i, count);
        if (Cancelled())
            break;
        std::shared_ptr<IITPlaylist> playlist;
        try {
            playlist = playlists->Item(i);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("UpdatePlaylists: playlist %1").arg(i), &e);
            continue;
        }
        UpdatePlaylist(playlist, statusText);
    }
}

// Handles one user playlist: find the file for an entry, let HandleFinallyPlaylistTrack keep or
// delete it, then save the collected file names. LibraryTrackCount must be set before the call. A
// failure lands in the log and in FailedFiles instead of being raised, so the next playlist still
// gets its turn.
void TiTunesAccess::UpdatePlaylist(const std::shared_ptr<IITPlaylist>& playlist, const QString& statusText)
{
    QString name;
    try {
        name = playlist->Name();
        if (playlist->Kind() != ITPlaylistKindUser)
            return;
        std::shared_ptr<IITUserPlaylist> user;
        try {
            user = AsUserPlaylist(playlist);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cannot cast playlist %1 to IITUserPlaylist").arg(Quoted(name)), &e);
            return;
        }
        try {
            if (SkippedSpecialKind(user->SpecialKind()) || user->Smart())
                return;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error analyzing playlist."), &e);
            return;
        }
        const auto tracks = user->Tracks();
        const int count = tracks ? tracks->Count() : 0;
        // A list holding nearly the whole library is left out. With LibraryTrackCount 10000 the
        // limit is 9990, so 9991 entries are skipped and 9989 are processed. With a
        // LibraryTrackCount of 0 the test 0 > count fails for any count, and even an empty
        // playlist would be skipped.
        if (!(0.999 * LibraryTrackCount > count)) {
            WriteLog(kSender, LOG_DEBUG,
                     QStringLiteral("Skipping library %1 because it contains (nearly) all tracks of the entire library").arg(Quoted(name)));
            return;
        }
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Updating Playlist %1 containing %2 track(s)").arg(Quoted(name)).arg(count));
        QStringList backup; // last entry first
        backup.reserve(count);
        bool wide = false;
        int relocated = 0;
        double lastRefresh = 0;
        const int mode = TMerge::NameKeyMode();
        for (int i = 1; i <= count; ++i) {
            // Counting down keeps the remaining indexes valid: deleting an entry moves just those
            // behind it, and these are done already. With count 3 the indexes are 3, 2, 1; going
            // up, the entry after a deleted one would be missed.
            const int index = count - i + 1;
            int artistId = -1, albumId = -1;
            const double now = Now();
            // 0.1 / 86400 is a tenth of a second as a fraction of a day. It limits the status text
            // and the event processing, which would otherwise run once per entry.
            if (now - lastRefresh > 0.1 / 86400.0) {
                lastRefresh = now;
                ShowStatus(QStringLiteral("%1 (%2: %3/%4)").arg(statusText, ShortenText(name, 20)).arg(i).arg(count));
                PumpEvents();
            }
            if (Cancelled())
                break;
            std::shared_ptr<IITTrack> track;
            QString path;
            try {
                track = tracks->Item(index);
                if (track->Kind() != ITTrackKindFile)
                    continue;
                const auto file = AsFileTrack(track);
                if (!file)
                    continue;
                path = RemoveLongPathPrefix(file->Location()).trimmed();
                // Entries passed over up to here, such as streams, videos and, with SkipPodcasts,
                // podcasts, are neither deleted nor written to the backup, because
                // HandleFinallyPlaylistTrack is not reached for them.
                if ((SkipPodcasts && file->Podcast()) || file->VideoKind() != 0)
                    continue;
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("UpdatePlaylist.1"), &e);
                continue;
            }
            // iTunes may report no location for a track, so the path is then looked up by
            // persistent id. It can still be empty afterwards; such an entry passes the audio
            // check below, which judges known names.
            if (path.isEmpty())
                path = GetFilenameByPersistentID(GetPersistentID(*track));
            if (!path.isEmpty() && !IsAudioFile(path))
                continue;
            QString newFile = path;
            // The database is searched only for an entry whose file is not there. In the other
            // cases newFile stays equal to path, and the entry goes into the backup as it stands.
            if (RelocatePlaylistTracks && (path.isEmpty() || !SafeFileExists(path))) {
                int trackId = -1;
                try {
                    // The searches go from the surest to the weakest: persistent id, then artist,
                    // album and title, then the title by itself. artistId and albumId are filled
                    // by the second search, so after a hit by persistent id both are still -1.
                    trackId = GetTrackIDbyPersistentID(*track, path);
                    if (trackId == -1)
                        trackId = GetTrackIDByArtistAlbum(path, *track, artistId, albumId);
                    // If the artist was found, GetTrackIDByArtistAlbum has already made this
                    // search with the same artistId. What this step adds is the search by title
                    // with artistId -1.
                    if (trackId == -1)
                        trackId = GetTrackIDByName(track->Name(), artistId, mode);
                    if (trackId == -1) {
                        WriteLog(kSender, LOG_DEBUG,
                                 QStringLiteral("Cannot relocate track %1 (%2) because track %1 for Artist %3, Album %4 "
                                                "(%5/%6) not found in database.")
                                     .arg(Quoted(track->Name()), path, Quoted(track->Artist()), Quoted(track->Album()))
                                     .arg(artistId)
                                     .arg(albumId));
                        // Without CleanPlaylists the entry stays as it is,
                        // and so does its line in the backup.
                        if (CleanPlaylists)
                            newFile.clear();
                    }
                } catch (const std::exception&) {
                    // A failed search is not the same as a track that was not found: newFile still
                    // equals path, so an entry with a known path is not deleted by CleanPlaylists
                    // because of a database error.
                    WriteLog(kSender, LOG_DEBUG,
                             QStringLiteral("Cannot relocate track (%1/%2) because it was not found in database.")
                                 .arg(artistId)
                                 .arg(albumId));
                }
                // The search can take a while, so a cancel is honoured once more before the
                // entry's location is changed.
                if (Cancelled())
                    break;
                if (trackId != -1 && !newFile.isEmpty()) {
                    try {
                        UpdateTrackLocation(trackId, artistId, albumId, *track, path, newFile, relocated);
                    } catch (const std::exception& e) {
                        LogException(kSender, QStringLiteral("Exception processing track.1 (%1)").arg(newFile), &e);
                    }
                }
            }
            try {
                // Runs for entries with an existing file too, since their names belong in the
                // backup. newFile decides what happens: a name is kept, an empty one makes the
                // entry a candidate for deletion.
                HandleFinallyPlaylistTrack(name, newFile, backup, wide, *track, path);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Error processing track #%1").arg(i), &e);
            }
        }
        if (BackupPlaylists) {
            // The walk went from the last entry to the first.
            std::reverse(backup.begin(), backup.end());
            BackupPlaylistsAsM3u(wide, backup, name);
        }
        if (count > 0) {
            const QString line = Tr("Playlist \"%1\": %2 Titel von %3 wurden erfolgreich aktualisiert.")
                                     .arg(name, QLocale().toString(relocated), QLocale().toString(count));
            // With CompareOnly nothing was changed in iTunes, so the summary goes to the
            // comparison log and not to the list of updated files.
            if (CompareOnly)
                CompareLog << line;
            else
                UpdatedFiles << line;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("UpdatePlaylist(%1, ...)").arg(name), &e);
        FailedFiles << QStringLiteral("Error updating Playlist %1: %2").arg(name, ErrorText(e));
    }
}

// Answers -1 both when the track has no persistent id and when the lookup fails, so UpdatePlaylist
// simply goes on to the next search. GetTrackIDByArtistAlbum behaves differently and passes its
// errors on.
int TiTunesAccess::GetTrackIDbyPersistentID(IITTrack& track, const QString& path)
{
    try {
        const QString id = GetPersistentID(track);
        if (id.isEmpty())
            return -1;
        return FindTrackID(id, path);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetTrackIDbyPersistentID"), &e);
        return -1;
    }
}

// Narrows the search step by step: artist, album of that artist, title on that album, and last the
// title of the artist on whatever album. Also leaves the found artistId and albumId (-1 for none)
// with the caller, who uses them for the next search and for messages.
int TiTunesAccess::GetTrackIDByArtistAlbum(const QString& path, IITTrack& track, int& artistId, int& albumId)
{
    try {
        const int mode = TMerge::NameKeyMode();
        const QString name = track.Name(), artist = track.Artist(), albumArtist = track.AlbumArtist(), album = track.Album();
        // A blank name is not looked up at all and counts as not found. The album artist is tried
        // when the track's artist is blank or unknown, which helps with tracks that name a guest
        // performer as artist.
        artistId = artist.trimmed().isEmpty() ? -1 : GetArtistID(artist, mode, false, false);
        if (artistId == -1 && !albumArtist.trimmed().isEmpty())
            artistId = GetArtistID(albumArtist, mode, false, false);
        if (artistId == -1) {
            WriteLog(kSender, LOG_INFO,
                     QStringLiteral("Cannot relocate track %1 (%2) because artist %3 (AlbumArtist %4) not found in database.")
                         .arg(Quoted(name), path, Quoted(artist), Quoted(albumArtist)));
            return -1;
        }
        albumId = album.trimmed().isEmpty() ? -1 : GetAlbumID(album, artistId, -1, QString(), mode, false, false, false, 0, 0);
        // The second attempt differs from the first in one flag of GetAlbumID. An album still
        // missing after it is no reason to give up, because the search by title below does without
        // it.
        if (albumId == -1 && !album.trimmed().isEmpty())
            albumId = GetAlbumID(album, artistId, -1, QString(), mode, true, false, false, 0, 0);
        if (albumId == -1)
            WriteLog(kSender, LOG_INFO,
                     QStringLiteral("track %1 (%2) not found in album %3 of Artist %4").arg(Quoted(name), path, Quoted(album), Quoted(artist)));
        int trackId = albumId != -1 ? GetTitleID(name, artistId, albumId, mode, false) : -1;
        if (trackId == -1)
            trackId = GetTrackIDByName(name, artistId, mode);
        return trackId;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetTrackIDByArtistAlbum"), &e);
        // Raised again so that UpdatePlaylist can tell an error from a track that is not in the
        // database. Answering -1 here would let CleanPlaylists remove the entry.
        throw;
    }
}

// Points the entry at the file the database has for trackId. newFile carries the result back: the
// new name, an empty string if the entry is to be removed, or its old value if the database has no
// name. relocated counts the entries for the playlist's summary.
void TiTunesAccess::UpdateTrackLocation(int trackId, int artistId, int albumId, IITTrack& track, const QString& path,
                                        QString& newFile, int& relocated)
{
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Deleted rows and rows that are not main are excluded, and one row is read. filename has
        // precedence; sourcefilename serves when it is empty.
        q->SQL = QStringLiteral("select filename, sourcefilename from title where trackid = ? and main = 1 and deleted = 0");
        q->Params = {trackId};
        q->Open();
        QString file;
        if (!q->Eof()) {
            file = q->Fields(0)->AsString();
            if (file.isEmpty())
                file = q->Fields(1)->AsString();
        }
        if (file.isEmpty()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("No filename found for track ") + Quoted(track.Name()), true);
            // newFile is not touched yet, so the entry keeps its old path and is not taken for one
            // to be deleted.
            return;
        }
        newFile = file;
        // The database may name a file that is gone as well. With CleanPlaylists the emptied
        // newFile makes HandleFinallyPlaylistTrack delete the entry; otherwise a warning is
        // recorded and the update goes on with that name.
        if (!SafeFileExists(newFile)) {
            if (CleanPlaylists) {
                newFile.clear();
                return;
            }
            const QString warning =
                Tr("Warnung: Mögliches Problem beim Umbenennen von Titel \"%1\" (%2) von Interpret \"%3\" aus Album \"%4\" "
                   "(%5/%6)  zu \"%7\": Die neue Datei existiert nicht. Bitte prüfen Sie, ob alle benötigten Laufwerke "
                   "im Zugriff sind. Ggf. starten Sie einen Konsistenzecheck.")
                    .arg(track.Name(), path, track.Artist(), track.Album())
                    .arg(artistId)
                    .arg(albumId)
                    .arg(newFile);
            WriteLog(kSender, LOG_INFO, warning);
            FailedFiles << warning;
        }
        if (CompareOnly) {
            AddCompareLine(Tr("Aktualisiert: ") + Quoted(track.Name() + QStringLiteral(" (") + path + QLatin1Char(')'))
                           + QStringLiteral(" --> ") + Quoted(newFile));
        } else {
            // Only file tracks have a location to set. The exception is caught below and becomes a
            // line in FailedFiles, before the counters are raised.
            auto* file = dynamic_cast<IITFileOrCDTrack*>(&track);
            if (!file)
                throw EMelomark(QStringLiteral("The track has no file"));
            StartTiming(4);
            // UpdatePlaylist took the long path prefix off when it read the location; it is put
            // back for the call, while newFile stays without it for the backup and the messages.
            file->SetLocation(AddLongPathPrefix(newFile));
            StopTiming(4);
        }
        // Also counted with CompareOnly, where the numbers tell what a real run would change.
        ++UpdatedCount;
        ++relocated;
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Could not update location %1 to %2").arg(Quoted(path), Quoted(newFile));
        LogException(kSender, text, &e);
        FailedFiles << text + QStringLiteral(": ") + ErrorText(e);
    }
}

// Last step for an entry. A name in newFile is appended to backup in the order of the walk, last
// entry first; with an empty newFile the entry is deleted if CleanPlaylists is set. Errors stay in
// here, so the walk goes on.
void TiTunesAccess::HandleFinallyPlaylistTrack(const QString& playlistName, const QString& newFile, QStringList& backup,
                                               bool& wide, IITTrack& track, const QString& path)
{
    try {
        if (!newFile.isEmpty()) {
            backup << newFile;
            // One such name is enough for the whole playlist: wide is never set back here, and
            // BackupPlaylistsAsM3u picks the file's extension by it.
            if (HasWideChars(newFile))
                wide = true;
            return;
        }
        if (!CleanPlaylists)
            return;
        const QString description = QStringLiteral("%1: %2 (%3), Artist %4, Album \"%5")
                                        .arg(playlistName, Quoted(track.Name()), path, Quoted(track.Artist()), track.Album());
        if (CompareOnly) {
            AddCompareLine(QStringLiteral("Titel wird gelöscht: ") + description);
            ++DeletedCount;
            return;
        }
        try {
            track.Delete();
            PumpEvents();
            ++DeletedCount;
        } catch (const std::exception& e) {
            LogException(kSender, description, &e);
            ++FailedCount;
            FailedFiles << description + QStringLiteral(": ") + ErrorText(e);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("HandleFinallyPlaylistTrack"), &e);
    }
}

// Writes one playlist's file names, one per line, to PlaylistBackupDir, which must end with a
// separator because the name is appended directly. The text is UTF-8 under both extensions; wide
// decides only between .m3u8 and .m3u.
void TiTunesAccess::BackupPlaylistsAsM3u(bool wide, const QStringList& backup, const QString& playlistName)
{
    try {
        const QString file = PlaylistBackupDir + MakeValidFilename(playlistName, false, false)
            + (wide ? QStringLiteral(".m3u8") : QStringLiteral(".m3u"));
        // A playlist without usable entries gets no file, and an earlier backup under this name is
        // removed so that it does not pass for the current state.
        if (backup.isEmpty()) {
            if (QFile::exists(file))
                QFile::remove(file);
            return;
        }
        // Absolute names and no ".bak" of the previous backup: a backup
        // stands on its own, whatever the settings say for playlists.
        QString text;
        for (const QString& line : backup)
            text += TPlaylistTool::OneLine(line) + QStringLiteral("\r\n");
        try {
            TPlaylistTool::ReplaceFile(file, text.toUtf8(), false);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cannot save Playlist ") + Quoted(file), &e);
            FailedFiles << QStringLiteral("Cannot save Playlist %1: %2").arg(Quoted(file), ErrorText(e));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("BackupPlaylistsAsM3u"), &e);
    }
}

// Uses the update walk as a plain backup: with relocating and cleaning switched off, newFile stays
// equal to path and no entry is moved or deleted. The user's three options are put back at the
// end.
void TiTunesAccess::BackupAllPlaylists()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("BackupAllPlaylists..."));
    BeginRun();
    const bool relocate = RelocatePlaylistTracks, clean = CleanPlaylists, backup = BackupPlaylists;
    RelocatePlaylistTracks = false;
    CleanPlaylists = false;
    BackupPlaylists = true;
    try {
        ConnectITunes();
        // Must come before UpdatePlaylists, which compares every playlist it examines with this
        // count.
        LibraryTrackCount = m_libraryTracks->Count();
        const QString text = Tr("Sichere Playlisten...");
        SetStatusText(text);
        RunStart = Now();
        UpdatePlaylists(text);
    } catch (const std::exception& e) {
        RunCompleted = false;
        LogException(kSender, QStringLiteral("BackupAllPlaylists"), &e);
        ShowRunError(ErrorText(e));
    }
    // Reached after a failure too, because the handler above does not raise again. Without this
    // the next regular run would neither relocate nor clean.
    RelocatePlaylistTracks = relocate;
    CleanPlaylists = clean;
    BackupPlaylists = backup;
    ReleaseITunes();
    WriteITunesLog();
    EndProgress();
    ShowStatus(QString());
}
