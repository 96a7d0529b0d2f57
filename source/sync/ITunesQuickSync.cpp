/*
 * Compares iTunes with the library through the caller's TiTunesAccess and then acts on the result
 * in either direction. Scan has to run first, since it fills the lists that ImportNewFiles and
 * RemoveMissing work through. Files and persistent ids are kept in pairs of lists joined by index,
 * so an entry must be added or removed in both. The import goes through the caller's TMerge, while
 * the removal opens its own connection to iTunes and flushes it at the end.
 */
#include "sync/ITunesQuickSync.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Translator.h"
#include "import/Merge.h"
#include "sync/ITunesAccessInternal.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr const char* kSender = "ITunesQuickSync";

const TTranslator Tr("TITunesQuickSyncForm");
} // namespace

// Callbacks that are not set here leave those of access in place. A failure to read iTunes is told
// by RunCompleted and not by an exception.
bool TITunesQuickSync::Scan(TiTunesAccess& access)
{
    if (OnProgress)
        access.SetOnProgress(OnProgress);
    if (OnStatus)
        access.SetOnStatus(OnStatus);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving new & deleted files from iTunes"));
    access.GetNewAndDeletedFilesFromITunes(NewFiles, NewIDs, MissingIDs, MissingFiles);
    return access.RunCompleted;
}

int TITunesQuickSync::ImportNewFiles(TMerge& merge)
{
    // Both lists are passed because the ids are matched to the files by index.
    RemoveDuplicateFiles(NewFiles, NewIDs);
    AnswerList.clear();
    Answers = TImportAnswerCounts();
    // The reset above creates fresh counts, so the link to AnswerList has to be set again before
    // the scope starts to collect.
    Answers.Answers = &AnswerList;
    const TImportAnswerScope answering(Answers, merge);
    int batches = 0;
    QList<QPair<QString, int>> batch;
    QStringList ids;
    QString folder;
    // Does nothing for an empty batch, so the first change from no folder to a real one is not
    // counted. Files in folders A, A, B, A give three batches, because just neighbouring files are
    // put together.
    const auto importBatch = [&] {
        if (batch.isEmpty())
            return;
        if (OnStatus)
            OnStatus(Tr("Dateien werden importiert...") + QStringLiteral("\r\n") + folder);
        merge.BeginImport(int(batch.size()));
        merge.ImportFileList(batch, 1, 2, 4, &ids);
        ++batches;
        batch.clear();
        ids.clear();
    };
    const int last = int(NewFiles.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (OnProgress)
            OnProgress(i, last);
        if (cancelled())
            break;
        const QString fileFolder = QFileInfo(NewFiles.at(i).first).path();
        if (fileFolder.compare(folder, Qt::CaseInsensitive) != 0) {
            // Must run before folder is changed, as the status text still names the folder of the
            // finished batch.
            importBatch();
            folder = fileFolder;
        }
        batch << NewFiles.at(i);
        ids << NewIDs.value(i);
    }
    // The last folder has no successor that would trigger its import. After a cancel the files
    // collected so far are dropped, while batches already imported remain.
    if (!cancelled())
        importBatch();
    if (batches > 0)
        merge.CheckReorg();
    return batches;
}

// Looks up the tracks in the library playlist by persistent id and marks or deletes them. A track
// that fails or is unknown is logged and not counted.
int TITunesQuickSync::RemoveMissing(bool mark, const QString& category)
{
    if (OnStatus)
        OnStatus(Tr("Starte iTunes..."));
    std::shared_ptr<IiTunes> app;
    std::shared_ptr<IITTrackCollection> tracks;
    try {
        app = CreateITunesApp();
        tracks = app->LibraryPlaylist()->Tracks();
    } catch (const std::exception& e) {
        throw EMelomark(Tr("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!") + QStringLiteral("\r\n\r\n")
                        + itunes::ErrorText(e));
    }
    try {
        app->SetForceToForegroundOnDialog(true);
    } catch (const std::exception&) {
        // A refused window setting is no reason to give up the removal.
        LogCaught();
    }
    TiTunesAccess::GetITunesLibraryXMLPath(*app);
    if (OnStatus)
        OnStatus(Tr("Verarbeitung läuft..."));
    WriteLog(kSender, LOG_INFO, QStringLiteral("Deleting %1 tracks from itunes...").arg(MissingFiles.size()));
    int changed = 0;
    const int last = int(MissingFiles.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (OnProgress)
            OnProgress(i, last);
        if (cancelled())
            break;
        const QString id = MissingIDs.value(i), file = MissingFiles.at(i);
        quint32 high = 0, low = 0;
        try {
            SplitPersistentID(id, high, low);
            const std::shared_ptr<IITTrack> track = tracks->ItemByPersistentID(high, low);
            // The parenthesis stays open on purpose; the two messages that use this text close it.
            // The halves are shown as signed numbers, so 0xFFFFFFFF appears as -1.
            const QString ids = QStringLiteral("%1 (%2: %3/%4").arg(file, id).arg(qint32(high)).arg(qint32(low));
            if (!track) {
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Track with persistentid %1) not found").arg(ids));
                continue;
            }
            if (mark) {
                if (auto f = std::dynamic_pointer_cast<IITFileOrCDTrack>(track)) {
                    f->SetCategory(category);
                    ++changed;
                } else {
                    WriteLog(kSender, LOG_WARN, QStringLiteral("doDelete: Casting failed"));
                }
                // Marking ends here and does not go on to the file check and Delete.
                continue;
            }
            // A file that is there again keeps its track.
            if (!file.contains(QLatin1Char('\t')) && SafeFileExists(file)) {
                WriteLog(kSender, LOG_INFO, QStringLiteral("Track kept, its file exists: ") + file);
                continue;
            }
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Deleting track with persistentid %1)...").arg(ids));
            track->Delete();
            ++changed;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Could not determine track by persistentid: %1 --> %2").arg(id, file), &e);
        }
    }
    // Also reached after a cancel, so the changes made until then are kept.
    app->Flush();
    return changed;
}
