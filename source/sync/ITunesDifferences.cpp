// The quick sync's difference lists: the audio files iTunes holds and the
// library lacks, and the iTunes tracks whose file is gone. Nothing changes,
// neither in iTunes nor in the library.
#include "sync/ITunesAccess.h"
#include "core/Translator.h"
#include "sync/ITunesAccessInternal.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/FilenameCache.h"
#include "import/Merge.h"
#include "sync/ITunesAutomation.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

using namespace itunes;

namespace {

const TTranslator Tr("TiTunesAccess");
} // namespace

// Walks the iTunes library once and sorts its tracks through checkITunesTrack. newFiles and newIds
// run in parallel, and so do missingIds and missingFiles: entry i of one belongs to entry i of the
// other. An error during the walk does not reach the caller; it sets RunCompleted to false and is
// shown, while the lists keep what was gathered until then.
void TiTunesAccess::GetNewAndDeletedFilesFromITunes(TITunesFileList& newFiles, QStringList& newIds,
                                                    QStringList& missingIds, QStringList& missingFiles)
{
    newFiles.clear();
    newIds.clear();
    missingIds.clear();
    missingFiles.clear();
    m_cancel = false;
    RunCompleted = true;
    ShowStatus(Tr("Starte iTunes..."));
    int count = 0;
    try {
        ConnectITunes();
        ShowStatus(Tr("Cache initialisieren..."));
        LiveTrackCache.reset();
        // Deleted titles count as known: their files are no new files.
        Merge().CacheFilenames(LiveTrackCache, true, true, true, 0, 100, LibraryID);
        SetStatusText(Tr("iTunes-Datenbank wird abgeglichen..."));
        RunStart = Now();
        LastStatusRefresh = 0;
        count = m_libraryTracks->Count();
        newFiles.reserve(std::max(count, 10));
        missingFiles.reserve(std::max(count, 10));
        missingIds.reserve(std::max(count, 10));
        if (OnTrackCount)
            OnTrackCount(count);
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1 track(s) found in iTunes database.").arg(count));
        for (int i = 1; i <= count; ++i) {
            DoProgress(i, count);
            if (Cancelled())
                break;
            checkITunesTrack(m_libraryTracks->Item(i), newFiles, missingIds, missingFiles, newIds);
        }
        m_libraryTracks.reset();
        m_libraryPlaylist.reset();
        m_iTunes.reset();
        EndProgress();
        if (Cancelled())
            ShowStatus(Tr("Import vom Benutzer abgebrochen"));
        else
            ShowStatus(Tr("Abgleich beendet.") + QLatin1Char(' ')
                       + (count == 1 ? Tr("Eine Datei wurde überprüft.")
                                     : Tr("%1 Dateien wurden überprüft.").arg(QLocale().toString(count))));
    } catch (const std::exception& e) {
        // Cancelling alone does not lead here and leaves RunCompleted true, so the flag does not
        // tell a cancelled run from a full one. The iTunes objects are released here too because
        // the exception may have skipped the lines above.
        RunCompleted = false;
        m_libraryTracks.reset();
        m_libraryPlaylist.reset();
        m_iTunes.reset();
        LogException(kSender, QStringLiteral("GetNewAndDeletedFilesFromITunes"), &e);
        EndProgress();
        ShowRunError(ErrorText(e));
    }
    LiveTrackCache.reset();
}

// Puts a track into the new lists, the missing lists or neither; an existing file that the cache
// knows goes into neither.
void TiTunesAccess::checkITunesTrack(const std::shared_ptr<IITTrack>& track, TITunesFileList& newFiles,
                                     QStringList& missingIds, QStringList& missingFiles, QStringList& newIds)
{
    if (!track)
        return;
    try {
        const QString pid = GetPersistentID(*track);
        if (track->Kind() != ITTrackKindFile)
            return;
        const auto file = AsFileTrack(track);
        if (!file) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot cast Track %1 as IITFileOrCDTrack").arg(Quoted(track->Name())), true);
            return;
        }
        QString path = RemoveLongPathPrefix(file->Location());
        if (path.isEmpty())
            path = GetFilenameByPersistentID(pid);
        if (SkipPodcasts && file->Podcast())
            return;
        // An empty path passes this test when the track is no video, so that a track without any
        // location can still be reported as missing.
        if (file->VideoKind() != 0 || (!path.isEmpty() && !IsAudioFile(path)))
            return;
        if (!path.isEmpty() && SafeFileExists(path)) {
            int n = 0;
            // -1 means the cache holds no such path; only then is the file new.
            if (LiveTrackCache->Find(path, -1, n) == -1) {
                newFiles << qMakePair(path, track->Compilation() ? CompilationFolderID : TargetFolderID);
                newIds << pid;
            }
            return;
        }
        // Without a path the entry is a text instead: the id, a tab, then for example "Interpret:
        // A, Album: B, Titel: C" with translated labels. All values go in with one arg call, so a
        // "%1" inside a title is not replaced.
        missingIds << pid;
        if (!path.isEmpty())
            missingFiles << path;
        else
            missingFiles << QStringLiteral("%1\t%2: %3, %4: %5, %6: %7")
                                .arg(pid, Tr("Interpret"), DecodeUTF8IfValid(track->Artist()), Tr("Album"),
                                     DecodeUTF8IfValid(track->Album()), Tr("Titel"), DecodeUTF8IfValid(track->Name()));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("checkITunesTrack"), &e);
        // Ends the whole run: the handler in GetNewAndDeletedFilesFromITunes catches this, and no
        // later track is checked.
        throw;
    }
}

void RemoveDuplicateFiles(TITunesFileList& files, QStringList& ids)
{
    // Both lists are read with the same index, so unequal lengths would pair files with wrong ids
    // or read past the end of ids.
    if (files.size() != ids.size())
        throw EMelomark(QStringLiteral("Itemcount of tiles and ids must be the same"));
    QHash<QString, bool> seen;
    seen.reserve(files.size() * 5);
    TITunesFileList keptFiles;
    QStringList keptIds;
    keptFiles.reserve(files.size() + 10);
    keptIds.reserve(files.size() + 10);
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Paths compare in upper case and the first one wins, together with its id: from "a.mp3"
        // with id 1 and "A.MP3" with id 2, only "a.mp3" and 1 remain.
        const QString key = files.at(i).first.toUpper();
        if (seen.contains(key))
            continue;
        seen.insert(key, true);
        keptFiles << files.at(i);
        keptIds << ids.at(i);
    }
    files = std::move(keptFiles);
    ids = std::move(keptIds);
}
