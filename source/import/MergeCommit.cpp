// The commit run: preparation, the file phase in batches, files of deleted
// titles, empty folders, backups and the finalisation of the rows. Each
// title is made durable as soon as it is done, so a run that stops half-way
// leaves a library that the next run completes.
#include "import/CheckInfoHooks.h"
#include "import/MergeCommitSteps.h"
#include "import/MergeMaintenance.h"

#include "core/AppFolders.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/MemoryProbe.h"
#include "core/LibraryEvents.h"
#include "core/PathUtils.h"
#include "core/ProcessStatus.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "tags/ID3Access.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

const char* const kSender = "TMerge";


// Logs an exception under the guard's text and raises it again.
template <class F>
void Guarded(const QString& text, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        LogException(kSender, text, &e);
        throw;
    }
}

void Exec(const QString& sql)
{
    GlobalConnection->Execute(sql);
}

// Only a list of decimal ids may reach the statements.
QString CleanIdList(const QString& text)
{
    QStringList ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            throw EMelomark(QStringLiteral("Invalid track id '%1'").arg(part.trimmed()));
        ids << QString::number(v);
    }
    return ids.isEmpty() ? QStringLiteral("-1") : ids.join(QLatin1Char(','));
}

} // namespace

using namespace mmkcommit;

TMergeCommitRun::TMergeCommitRun(TMergeContext& context, TMergeMaintenance& maintenance)
    : C(context), m_maintenance(maintenance)
{
}

void TMergeCommitRun::commitDurable(bool force)
{
    // Each title's row is final once it is released; the files it placed are
    // in the journal, so a real commit may wait for a few titles.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!force && ++m_uncommittedTitles < C.CommitDurableEvery && now - m_lastDurableMs < 1000)
        return;
    m_uncommittedTitles = 0;
    m_lastDurableMs = now;
    // The rows may name the placed files only once their data and names
    // are on disk.
    commitSyncBatch();
    commitNextTransaction();
    if (C.OnIntermediateCommit)
        RunLogged([&] { C.OnIntermediateCommit(); });
}

void TMergeCommitRun::commitNextTransaction()
{
    GlobalConnection->CommitTrans();
    if (C.OnBetweenTransactions)
        C.OnBetweenTransactions();
    GlobalConnection->BeginTrans();
}

void TMergeCommitRun::CommitPreview()
{
    // What the run concludes of its options (no tag backup while no tag has
    // an uncommitted row, no filter of picture types while every type is
    // allowed) holds for this run; the caller's options come back.
    QScopedValueRollback<bool> saveTags(C.SaveTags), validPictureTypesOnly(C.ValidPictureTypesOnly);
    TCommitRunState st;
    // 1. Set-up.
    SelectionAlbums.clear();
    C.RunAlbumList.clear();
    C.RunAlbumList.reserve(1000);
    CommittedTitleCount = 0;
    FailedTitleCount = 0;
    CommittedTrackIds.clear();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Testing free RAM"));
    EnsureFreeRAM(50);
    if (C.CommitSelectionOnly)
        C.CommitSelection = CleanIdList(C.CommitSelection);
    // The valid names the import gave files become final with their titles,
    // whichever way the run ends.
    TNameRepairCommit nameRepairs(CommittedTrackIds);
    SetJobRunning(true);
    C.SetNamingCacheEnabled(true);
    bool completed = false;
    bool earlyEnd = false;
    bool locked = false;
    bool raised = false;
    TID3Access& tags = C.TagAccess();
    try {
        commitOpenRun(st, tags, locked);
        try {
            bool noFolderInfo = false;
            commitNormaliseAlbums();
            commitStartLog();
            commitPreparatoryPhases(st, noFolderInfo);
            if (C.AbortFlag) {
                earlyEnd = true;
            } else {
                commitFilesAndFinish(st, noFolderInfo);
                completed = true;
            }
            CommitRows.End();
            commitSyncBatch();
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->EnsureTransaction();
        } catch (...) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("rollback enforced."));
            RunLogged([&] { GlobalConnection->RollbackTrans(); });
            throw;
        }
    } catch (...) {
        raised = true;
        // 14. Clean-up, then the exception goes to the caller.
        CommitRows.End();
        RunLogged([&] { GlobalConnection->CommitTrans(); });
        RunLogged([&] { EmptyDirectory(CommitTempPicFolder, false, false); });
        RunLogged([&] { tags.Setactive(false); });
        if (locked)
            RunLogged([&] { tags.unlock(st.TagLockTicket, this); });
        SetJobRunning(false);
        C.SetNamingCacheEnabled(false);
        throw;
    }
    // 14. Clean-up.
    commitCloseRun(st, tags, locked, raised);
    if (completed && !earlyEnd)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("done."));
}

void TMergeCommitRun::commitStatus(const QString& text)
{
    if (C.OnStatus)
        C.OnStatus(text);
}

void TMergeCommitRun::commitOpenRun(TCommitRunState& st, TID3Access& tags, bool& locked)
{
    st.NTotal = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted=0"));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Total Track count: %1").arg(st.NTotal));
    if (C.CommitSelectionOnly)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Tracks to commmit: ") + C.CommitSelection);
    const quint32 allTypes = (1u << 21) - 1;
    if (C.PictureTypeSet == 0 || (C.PictureTypeSet & allTypes) == allTypes)
        C.ValidPictureTypesOnly = false;
    C.LogCommitSettings();
    C.FilenameCache.reset();
    RunLogged([&] { tags.Setactive(false); });
    tags.lock(this, "CommitPreview", st.TagLockTicket);
    locked = true;
    CommittedPaths.clear();
    CommitSourceFolders.clear();
    SpellingAdjustedFolders.clear();
    ExtractedPictures.clear();
    IntegratedMetadataIDs.clear();
    // What an interrupted run left: settled and made durable first.
    SettleFailures.clear();
    SettleCommitJournal();
    RenamedFolders.clear();
    CaseSettledFolders.clear();
    GlobalConnection->CommitTrans();
    GlobalConnection->BeginTrans();
    // The run's rows: what waits now, in the transaction that holds the
    // library's write lock, and what the run itself makes wait from here on.
    CommitRows.Begin(GlobalConnection);
}

void TMergeCommitRun::commitNormaliseAlbums()
{
    // 2. Album normalisation.
    commitStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("UpdateAlbumCount..."));
    auto saved = C.OnStatus;
    C.OnStatus = nullptr;
    struct Restore {
        TMergeContext* m;
        std::function<void(const QString&)> s;
        ~Restore() { m->OnStatus = s; }
    } restore{&C, saved};
    Guarded(QStringLiteral("Commit.UpdateAlbumCount"), [&] { m_maintenance.NormalizeDiscNumbers(true); });
}

void TMergeCommitRun::commitStartLog()
{
    // 3. The commit log table.
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("initializing logfiles..."));
    Guarded(QStringLiteral("Commit-Error initializing logfile"), [&] { Exec(QStringLiteral("delete from logfile")); });
    for (const auto& f : std::as_const(SettleFailures))
        C.AddCommitLogRow(TCommitLogCode::TagsFailed, f.first, TextFileDamaged() + QStringLiteral(" (") + f.second + QLatin1Char(')'));
    SettleFailures.clear();
    commitDurable();
}

void TMergeCommitRun::commitPreparatoryPhases(TCommitRunState& st, bool& noFolderInfo)
{
    // 4. Preparatory phases.
    if (C.IntegratePics != 0) {
        commitStatus(QCoreApplication::translate("TMerge", "Bilddaten werden übernommen..."));
        Guarded(QStringLiteral("Commit-Error IntegratePicsforCommittedFiles"), [&] { IntegratePicsforCommittedFiles(); });
        commitDurable();
    }
    st.NPrev = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and (preview=1 or deleted=1)"));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Number of preview tracks: %1").arg(st.NPrev));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Number of total tracks: %1").arg(st.NTotal));
    if (st.NPrev > 1000) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Reorg required because #tracks > 1000"));
        commitStatus(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Updating index status..."));
        AnalyzeDatabaseAndCount();
        st.StatisticsFresh = true;
    }
    commitStatus(QCoreApplication::translate("TMerge", "Prüfe Playlisten..."));
    if (!C.AbortFlag)
        Guarded(QStringLiteral("Commit-Error CheckChangedPlaylists"), [&] { C.MarkChangedPlaylists(-1); });
    commitDurable();
    TSettings* s = C.EngineSettings();
    noFolderInfo = s && s->NoFolderInfo;
    Guarded(QStringLiteral("Commit-Error SaveTags"), [&] {
        if (C.SaveTags && GetIncrementalTagBackup() && !noFolderInfo) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Tag backup..."));
            TTagSupport::GetUncommittedTagIDs(st.SavedTagIDs);
            if (st.SavedTagIDs.isEmpty())
                C.SaveTags = false;
            else
                SetIncrementalTagBackup(false);
        } else {
            SetIncrementalTagBackup(false);
        }
    });
    commitDurable();
    commitStatus(QCoreApplication::translate("TMerge", "Schlagworte werden übernommen..."));
    if (C.MasksUseTags() && !C.AbortFlag) {
        commitStatus(QCoreApplication::translate("TMerge", "Musikdateien umbenennen..."));
        int renamed = 0, failed = 0;
        C.RenameCommittedFiles(renamed, failed, QString(),
                             QStringLiteral(" and trackid in (    select trackid from tagrel  where deleted = 0 "
                                            "and (preview = 1 or tagid in (select tagid from tags where preview = 1 "
                                            "and deleted = 0)))"));
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Committing tags..."));
    if (!C.AbortFlag)
        Guarded(QStringLiteral("Commit-Error TTagSupport.commit"), [&] { TTagSupport::CommitTags(); });
    commitDurable();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Committing analyze infos..."));
    if (!C.AbortFlag && CheckInfoHooks().Commit)
        Guarded(QStringLiteral("Commit-Error TAnalyzeTools.commit"), [&] { CheckInfoHooks().Commit(); });
    commitDurable();
    commitStatus(QCoreApplication::translate("TMerge", "Bilder und Playlisten werden übernommen..."));
    if (!C.AbortFlag)
        Guarded(QStringLiteral("Commit-Error CommitMetadata"), [&] { CommitMetadata(); });
    commitDurable();
    if (C.OnFile)
        RunLogged([&] { C.OnFile(QString()); });
}

void TMergeCommitRun::commitFilesAndFinish(TCommitRunState& st, bool noFolderInfo)
{
    commitPrepareFilePhase(st);
    // 6-7. Titles.
    commitFilePhase(st);
    // 9-11.
    if (!C.AbortFlag)
        commitDeletedFiles(st);
    commitEmptyFolders(st);
    if (!C.AbortFlag && C.SaveTags && !noFolderInfo)
        commitBackupTags(st);
    // 12. Final steps.
    if (!C.AbortFlag)
        commitFinalise(st);
    // 13. End of the work part.
    LibraryEvents().NotifyCommitted(ToLibraryIds(CommittedTrackIds));
    LibraryEvents().NotifyPending(C.HasPendingChanges());
    commitStatus(QString());
    if (C.MoveFiles) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Updating folderinfo..."));
        try {
            C.WriteAllFolderInfo();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Commit-Error WriteAllFolderInfos"), &e);
            RunLogged([&] { ShowError(QString::fromUtf8(e.what())); });
        }
    }
}

void TMergeCommitRun::commitPrepareFilePhase(TCommitRunState& st)
{
    // 5. File phase set-up.
    commitStatus(QCoreApplication::translate("TMerge", "Vorbereitung..."));
    C.AbortFlag = 0;
    CommitTempPicFolder = GetFiledataFolder() + QStringLiteral("Commit/");
    QDir().mkpath(CommitTempPicFolder);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Resetting commitfailed flag..."));
    Exec(QStringLiteral("update title set commitfailed = 0 where commitfailed=1"));
    commitDurable();
    if (C.CommitSelectionOnly) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("committing only selected tracks"));
        SelectionAlbums = C.GetFullySelectedAlbums(C.CommitSelection);
        st.NFiles = QueryCount(QStringLiteral(" select count(*) as anz  from title  where main=1    and preview=1 "
                                              "   and deleted = 0    and trackid in (") + C.CommitSelection + QLatin1Char(')')
                               + CommitRows.Only("title.files"));
    } else if (C.OnlyProcessReviewedAlbums) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("committing only reviewed albums"));
        st.NFiles = QueryCount(QStringLiteral(
            " select count(*) as anz  from title, album  where title.main=1    and title.preview=1 "
            "   and title.deleted = 0    and album.albumid = title.albumid    and album.main=1 "
            "   and album.deleted= 0    and album.reviewed=1") + CommitRows.Only("title.files", QStringLiteral("title.row_id")));
    } else {
        st.NFiles = QueryCount(QStringLiteral(" select count(*) as anz  from title  where main=1    and preview=1    and deleted = 0 ")
                               + CommitRows.Only("title.files"));
    }
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select distinct trackid from moreartists where deleted = 0");
        q->Open();
        for (; !q->Eof(); q->Next())
            st.TracksWithMoreArtists.insert(q->Fields(0)->AsInteger());
        st.MoreArtistsRead = true;
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Files to commit: %1").arg(st.NFiles));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("TempPicPath: ") + CommitTempPicFolder);
    commitStatus(QCoreApplication::translate("TMerge", "Musik-Dateien werden übernommen..."));
    C.ResetTimers(false);
}

void TMergeCommitRun::commitBackupTags(TCommitRunState& st)
{
    commitStatus(QCoreApplication::translate("TMerge", "Schlagworte/Bibliotheken werden gesichert..."));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Backing up tags..."));
    try {
        TTagList list;
        for (int id : st.SavedTagIDs)
            list.append(TTagEntry{QString(), id});
        TTagSupport::ExportTaggedFiles(GetTagMarkerFileName(), &list, nullptr, C.OnProgress);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CommitPreview.BackupTags"), &e);
        RunLogged([&] {
            C.AddCommitLogRow(TCommitLogCode::TagBackupFailed, QString(), TextTagBackupFailed() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        });
    }
    SetIncrementalTagBackup(true);
    commitStatus(QCoreApplication::translate("TMerge", "Vorbereitung..."));
    commitDurable();
    if (C.OnProgress)
        RunLogged([&] { C.OnProgress(-1, -1); });
}

void TMergeCommitRun::commitCloseRun(TCommitRunState& st, TID3Access& tags, bool locked, bool raised)
{
    CommitRows.End();
    try {
        GlobalConnection->CommitTrans();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error committing transaction"), &e);
    }
    // Every placement of this run is in the rows now.
    if (!raised)
        QFile::remove(commitJournalName());
    auto cleanup = [&](const QString& folder, const char* caption, bool recurse) {
        try {
            if (!QFileInfo(folder).isDir())
                return;
            EmptyDirectory(folder, recurse, false);
            QDir().rmdir(folder);
        } catch (const std::exception& e) {
            LogException(kSender, QString::fromLatin1(caption), &e);
        }
    };
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("cleanup directory: ") + GetMtpFolder());
    cleanup(GetMtpFolder(), "Cleanup wpd", true);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleanup temp picture folder: ") + CommitTempPicFolder);
    if (!CommitTempPicFolder.isEmpty())
        cleanup(CommitTempPicFolder, "Cleanup pic1", false);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleanup temp cover folder: ") + GetFiledata2Folder());
    cleanup(GetFiledata2Folder(), "Cleanup pic2", false);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleanup id3access..."));
    RunLogged([&] { tags.Setactive(false); });
    if (locked)
        RunLogged([&] { tags.unlock(st.TagLockTicket, this); });
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleanup caches..."));
    CommittedPaths.clear();
    C.FilenameCache.reset();
    SetJobRunning(false);
    C.SetNamingCacheEnabled(false);
}

void TMergeCommitRun::commitFilePhase(TCommitRunState& st)
{
    const QString limit = QStringLiteral(" limit 200000");
    // Only titles that waited when the run began: a batch after the first
    // must not take up titles another program has imported meanwhile.
    QString sql;
    if (C.CommitSelectionOnly)
        sql = QStringLiteral(" select *  from title  where main=1    and preview=1    and deleted = 0    and commitfailed = 0 "
                             "   and trackid in (") + C.CommitSelection + QLatin1Char(')') + CommitRows.Only("title.files")
            + QStringLiteral(" order by artistid, albumid") + limit;
    else if (C.OnlyProcessReviewedAlbums)
        sql = QStringLiteral(" select title.*  from title, album  where title.main=1    and title.preview=1 "
                             "   and title.deleted = 0    and title.commitfailed = 0    and album.albumid = title.albumid "
                             "   and album.main=1    and album.deleted= 0    and album.reviewed=1")
            + CommitRows.Only("title.files", QStringLiteral("title.row_id")) + QStringLiteral(" order by artistid, albumid") + limit;
    else
        sql = QStringLiteral(" select *  from title  where main=1    and preview=1    and deleted = 0    and commitfailed = 0 ")
            + CommitRows.Only("title.files") + QStringLiteral(" order by artistid, albumid") + limit;
    int rows = 0;
    do {
        TProcessStatusAPI::EnsureFreeMemory(true);
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = sql;
        q->Open();
        rows = q->RecordCount();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Reading %1 of %2 record(s)").arg(rows).arg(st.NFiles));
        for (; !q->Eof() && !C.AbortFlag; q->Next()) {
            const QString orgName = q->FieldByName(QStringLiteral("filename"))->AsString();
            try {
                commitTitle(*q, st);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Error committing file"), &e);
                WriteLog(kSender, LOG_WARN, QStringLiteral("OrgFilename: ") + orgName, true);
                RunLogged([&] {
                    C.AddCommitLogRow(TCommitLogCode::CopyFailed, orgName, TextCopyFailed() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
                });
                try {
                    if (q->State() != TDataSetState::Browse)
                        q->Cancel();
                    q->Edit();
                    q->FieldByName(QStringLiteral("commitfailed"))->SetValue(1);
                    q->Post();
                    ++FailedTitleCount;
                } catch (const std::exception& e2) {
                    LogException(kSender, QStringLiteral("Error updating commitfailed: "), &e2);
                    throw;
                }
            }
            ++st.Done;
            if (C.OnProgress)
                RunLogged([&] { C.OnProgress(st.Done, st.NFiles); });
            RunLogged([&] { C.CalcTimer(st.NFiles > 0 ? double(st.Done) / st.NFiles : -1); });
            commitDurable(false);
        }
        commitDurable();
    } while (rows > 199999 && !C.AbortFlag);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Committing files done."));
    if (!st.LastProcessedFile.isEmpty())
        addSourceFolder(st.LastProcessedFile);
    RunLogged([&] { C.TagAccess().Setactive(false); });
    if (C.OnFile)
        RunLogged([&] { C.OnFile(QString()); });
}

void TMergeCommitRun::commitDeletedFiles(TCommitRunState& st)
{
    Exec(QStringLiteral("update metadata set main = 0 where isPlaylist=1 and main = 1") + CommitRows.Only("metadata.playlists"));
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Überprüfe geänderte Dateien..."));
    C.ResetTimers(false);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Checking for deleted files..."));
    // Only titles whose deletion waited when the run began, or that the run
    // marked itself: another program's pending deletion is its own to commit.
    const int nDel = QueryCount(QStringLiteral(" select count(*) as anz  from title  where deleted=1    and main=1 ")
                                + CommitRows.Only("title.deleted"));
    if (nDel > 1000 && !st.StatisticsFresh)
        AnalyzeDatabaseAndCount();
    int offset = 0, k = 0, rows = 0;
    do {
        TProcessStatusAPI::EnsureFreeMemory(true);
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral(" select row_id, trackid, refid, filename, sourcefilename, trackname, commitfailed, preview, "
                                "deleted, deletedmanually  from title  where deleted=1    and main=1 ")
            + CommitRows.Only("title.deleted") + QStringLiteral("  LIMIT %1,200000").arg(offset);
        q->Open();
        rows = q->RecordCount();
        offset += 200000;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Files to delete: %1/%2").arg(rows).arg(nDel));
        for (; !q->Eof() && !C.AbortFlag; q->Next()) {
            ++k;
            QString path = q->FieldByName(QStringLiteral("filename"))->AsString();
            if (path.isEmpty() && (C.DeleteSourceFiles || (!C.MoveFiles && C.DeleteDuplicates)))
                path = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
            const bool preview = q->FieldByName(QStringLiteral("preview"))->AsBoolean();
            const bool manually = q->FieldByName(QStringLiteral("deletedmanually"))->AsBoolean();
            if (CommittedPaths.contains(PathKey(path)) || (!C.DeleteDuplicates && preview && !manually)) {
                if (k % 500 == 0 && C.OnProgress)
                    RunLogged([&] { C.OnProgress(k, nDel); });
                continue;
            }
            if (C.OnProgress)
                RunLogged([&] { C.OnProgress(k, nDel); });
            RunLogged([&] { C.CalcTimer(nDel > 0 ? double(k) / nDel : -1); });
            const QString trackName = q->FieldByName(QStringLiteral("trackname"))->AsString();
            if (!path.isEmpty() && FileThere(path)) {
                if (C.OnFile)
                    RunLogged([&] { C.OnFile(path); });
                if (C.CountTitlesByFileName(path) == 0) {
                    if (DeleteTrackFile(path)) {
                        if (manually) {
                            const int trackId = q->FieldByName(QStringLiteral("trackid"))->AsInteger();
                            RunLogged([&] { DeleteMetadataFileNow(RemoveFileExt(path) + QStringLiteral(".scn")); });
                            RunLogged([&] { TTagSupport::DeleteTagsOfTrack(trackId); });
                        }
                    } else {
                        C.AddCommitLogRow(TCommitLogCode::DeleteFailed, path, TextDeleteFailed() + FormatOSError(C.LastFileError));
                        q->Edit();
                        q->FieldByName(QStringLiteral("commitfailed"))->SetValue(1);
                        q->Post();
                        WriteLog(kSender, LOG_DEBUG, trackName + QStringLiteral(" (fn=") + path + QStringLiteral(") could not be deleted!"));
                    }
                    addSourceFolder(path);
                } else {
                    WriteLog(kSender, LOG_DEBUG, trackName + QStringLiteral(" (fn=") + path + QStringLiteral(") not deleted because still in database"));
                }
            }
            commitDurable(false);
        }
        commitDurable();
    } while (rows > 199999 && !C.AbortFlag);
}

void TMergeCommitRun::commitEmptyFolders(TCommitRunState& st)
{
    Q_UNUSED(st);
    if (C.OnFile)
        RunLogged([&] { C.OnFile(QString()); });
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleaning up folders..."));
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Leere Unterverzeichnisse aufräumen..."));
    QStringList folders;
    for (const QString& f : std::as_const(CommitSourceFolders))
        folders << commitRenamedPath(f);
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    QString root = C.CommitTargetFolder;
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const int count = int(folders.size());
    for (int i = count - 1; i >= 0; --i) {
        const QString& f = folders.at(i);
        // Inside the library the emptied parents follow up to its root;
        // outside it only the emptied folder itself goes.
        if (!root.isEmpty() && IsPathInFolder(f, root) && f.compare(root, Qt::CaseInsensitive) != 0)
            RemoveEmptyFolder(f, true, root);
        else if (root.isEmpty() || f.compare(root, Qt::CaseInsensitive) != 0)
            RemoveEmptyFolder(f, false, QString());
        if (i % 5 == 0 && C.OnProgress)
            RunLogged([&] { C.OnProgress(count - i, count); });
        if (C.AbortFlag)
            break;
    }
}

std::function<void(const QString&)>& StatusBackupWriter()
{
    static std::function<void(const QString&)> writer;
    return writer;
}

void TMergeCommitRun::commitFinalise(TCommitRunState& st)
{
    int k = 1;
    auto step = [&] {
        if (C.OnProgress)
            RunLogged([&] { C.OnProgress(k, 20); });
    };
    step();
    if (C.StatusBackup) {
        // The status files belong to library maintenance, which installs
        // their writer; a failure is logged and the commit goes on.
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Statusbackup"));
        // Beside the music this run committed: the folder rescan reads them there.
        if (StatusBackupWriter())
            RunLogged([&] {
                StatusBackupWriter()(C.CommitTargetFolder.isEmpty()
                                         ? GetTagMarkerFileName()
                                         : QDir(C.CommitTargetFolder).filePath(QStringLiteral(".Melomk.tag")) + QLatin1Char('/'));
            });
        commitDurable();
    }
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Abschließende Schritte werden ausgeführt..."));
    // Pictures now embedded leave the library with their rows.
    for (const QString& id : IntegratedMetadataIDs)
        DeleteIntegratedMetaItem(id);
    IntegratedMetadataIDs.clear();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("UndeleteFailedData"));
    k = 2;
    step();
    C.UndeleteFailedData();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("commit"));
    // From here on the run writes only what it finalises.
    CommitRows.StopNoting();
    commitDurable();
    k = 3;
    // Every statement below is limited to the run's rows (CommitRows.h):
    // another program's rows, written between these steps or while the files
    // were placed, are not the run's to delete or to mark committed.
    auto only = [this](const char* set) { return CommitRows.Only(set); };
    QString scopeA, scopeB, scopeT, scopeM2;
    if (C.CommitSelectionOnly) {
        const QString albums = SelectionAlbums.isEmpty() ? QStringLiteral("-1") : SelectionAlbums;
        scopeA = scopeT = QStringLiteral(" and albumid in (") + albums + QLatin1Char(')');
        scopeM2 = QStringLiteral(" and albumid in (") + albums + QStringLiteral(") ");
    } else if (C.OnlyProcessReviewedAlbums) {
        scopeA = QStringLiteral(" and reviewed=1 ");
        scopeT = QStringLiteral(" and albumid in (select albumid from album where reviewed=1) ");
        scopeM2 = QStringLiteral(" and albumid in (select albumid from album where reviewed=1) ");
    }
    if (C.OnlyProcessReviewedAlbums)
        scopeB = QStringLiteral(" and reviewed=1 ");
    else if (C.CommitSelectionOnly)
        scopeB = QStringLiteral(" and albumid in (") + (SelectionAlbums.isEmpty() ? QStringLiteral("-1") : SelectionAlbums) + QLatin1Char(')');
    auto table = [&](const QString& name, const QString& del, const QString& upd) {
        if (!del.isEmpty()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("finalize %1 (1)").arg(name));
            Exec(del);
        }
        if (!upd.isEmpty()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("finalize %1 (2)").arg(name));
            Exec(upd);
        }
        ++k;
        step();
        commitDurable();
    };
    table(QStringLiteral("artist"), QStringLiteral("delete from artist where deleted=1") + only("artist.deleted"),
          QStringLiteral("update artist set preview = 0 where preview=1") + only("artist.preview"));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("finalize album (1)"));
    Exec(QStringLiteral("delete from album where deleted=1") + only("album.deleted") + scopeA);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("finalize album (2)"));
    const QString albumUpdate = QStringLiteral("update album set preview=0 where preview=1") + only("album.preview") + scopeB;
    try {
        Exec(albumUpdate);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("update album set preview=0 where preview=1 #1 "), &e);
        Exec(QStringLiteral("delete from album where deleted=-1") + only("album.deleted") + scopeA);
        try {
            Exec(albumUpdate);
        } catch (const std::exception& e2) {
            LogException(kSender, QStringLiteral("update album set preview=0 where preview=1 #2"), &e2);
            TConsistencyCheck::CheckPreviewAlbums();
            Exec(albumUpdate);
        }
    }
    ++k;
    step();
    commitDurable();
    table(QStringLiteral("title"),
          QStringLiteral("delete from title  where deleted=1    and trackid not in (select trackid from title where commitfailed=1)")
              + only("title.deleted") + scopeT,
          QStringLiteral("update title   set preview = 0  where preview=1   and trackid not in (select trackid from title where commitfailed=1)")
              + only("title.preview") + scopeT);
    table(QStringLiteral("moreartist"), QStringLiteral("delete from MoreArtists where deleted=1") + only("moreartists.deleted"),
          QStringLiteral("update MoreArtists set preview = 0 where preview=1") + only("moreartists.preview"));
    table(QStringLiteral("playlistinfo"), QStringLiteral("delete from PlaylistInfo where deleted=1") + only("playlistinfo.deleted"),
          QStringLiteral("update PlaylistInfo set preview = 0 where preview=1") + only("playlistinfo.preview"));
    if (C.CommitSelectionOnly || C.OnlyProcessReviewedAlbums) {
        table(QStringLiteral("metadata"),
              QStringLiteral("delete from Metadata where deleted=1  and ((DataType = 1) or (DataType = 3))") + only("metadata.deleted"),
              QStringLiteral("update Metadata set preview = 0 where preview=1 and (filename is not null) and (filename <> '') "
                             "and ((DataType = 1) or (DataType = 3))") + only("metadata.preview"));
        table(QStringLiteral("metadata"), QStringLiteral("delete from Metadata where deleted=1 and (DataType = 2)") + only("metadata.deleted") + scopeM2,
              QStringLiteral("update Metadata set preview = 0 where preview=1 and (filename is not null) and (filename <> '') "
                             "and (DataType = 2)") + only("metadata.preview") + scopeM2);
    } else {
        table(QStringLiteral("metadata"), QStringLiteral("delete from Metadata where deleted=1") + only("metadata.deleted"),
              QStringLiteral("update Metadata set preview = 0 where preview=1 and (filename is not null) and (filename <> '')")
                  + only("metadata.preview"));
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("update sourcefilename"));
    Exec(QStringLiteral(" update title  set sourcefilename = null  where sourcefilename is not null    and sourcefilename <> '' "
                        "  and trackid not in (select trackid from title where commitfailed=1)") + only("title.source") + scopeT);
    commitDurable();
    table(QStringLiteral("folders"), QStringLiteral("delete from folders where deleted=1") + CommitRows.Only("folders.deleted", QStringLiteral("rowid")),
          QStringLiteral("update folders set preview = 0 where ") + CommitRows.Rows("folders.preview", QStringLiteral("rowid")));
    // The reorganisation below may rebuild the tables, and no statement
    // needs the run's rows any more.
    CommitRows.End();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleanup temp dir"));
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Temporäre Verzeichnisse aufräumen..."));
    const QString filedata = GetFiledataFolder();
    EmptyDirectory(filedata, true, false);
    RemoveEmptyFolder(filedata, false, QString());
    // Statistics and reorganisation.
    const int lastReorg = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastReorgCount"), 0);
    const int nowTracks = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted=0"));
    if (st.NFiles > 1000 || nowTracks > lastReorg * 1.05) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Reorg required because %1 > 1000 or #tracks > %2 * 5%").arg(st.NFiles).arg(lastReorg));
        if (C.OnStatus)
            C.OnStatus(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
        if (!C.DNDMode && (st.NFiles > 5000 || nowTracks > lastReorg * 1.2)) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("reorg"));
            commitDurable();
            ReorgDatabase(0, 0, C.OnProgress ? ReorgProgress([this](int p, int m) { RunLogged([&] { C.OnProgress(p, m); }); }) : ReorgProgress());
            // The reorganisation commits everything: the run's level opens again.
            if (GlobalConnection->SavepointDepth == 0)
                GlobalConnection->BeginTrans();
        }
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("compute index"));
        AnalyzeDatabaseAndCount();
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Update trackcount"));
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
    UpdateAlbumTrackCount(-1, -1, -1);
    commitDurable();
    if (C.OnProgress)
        RunLogged([&] { C.OnProgress(-1, -1); });
    if (C.CreateDupsOnMD5Diff || C.CalcMD5 || C.MD5Check) {
        C.RecheckMD5Sums(QStringLiteral("filename"));
        commitDurable();
        if (C.OnProgress)
            RunLogged([&] { C.OnProgress(-1, -1); });
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("cleaning up..."));
}
