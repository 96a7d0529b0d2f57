// The watched-folder worker: batches of change events applied to the
// library on the main thread.
#include "maintenance/WatchDirectoryWorker.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/WatchDirectory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <thread>

namespace {

const TTranslator Tr("TWatchDirectoryWorkerThread");

// Guards the g_worker pointer, which watch threads read through Instance while EnsureInstance and
// Shutdown replace it.
std::mutex g_instanceLock;
TWatchDirectoryWorkerThread* g_worker = nullptr;

// Keeps the closing slash: "/music/a.mp3" gives "/music/". A name without a slash gives an empty
// string.
QString FolderOf(const QString& path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

QString WithSlash(QString f)
{
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// The user's open edit: a savepoint on the main connection.
bool UserEditIsOpen() { return GlobalConnection && GlobalConnection->SavepointDepth > 0; }

// File names are passed as bound parameters, so quotes in a path need no escaping.
void Exec(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

// Ends the current transaction and makes sure the next one is there for the statements that
// follow.
void Commit()
{
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
}

// Confines a failure to one step: the exception is logged and the caller goes on, so a single bad
// row does not stop the rest of the batch.
template <class F>
void Guarded(const char* failure, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        LogException("TWatchDirectoryWorkerThread", QLatin1String(failure), &e);
    } catch (...) {
        LogCaught(LOG_ERROR);
    }
}

} // namespace

std::function<void(const QString&)> TWatchDirectoryWorkerThread::OnStatus;
std::function<void(bool)> TWatchDirectoryWorkerThread::OnMainInput;
std::function<void(const TWatchBatch&)> TWatchDirectoryWorkerThread::OnBatchDone;
// Time without events before a batch is taken. It is longer than the watch thread's 0.1 second
// burst, and each Touch starts it again.
double TWatchDirectoryWorkerThread::QuietSeconds = 0.25;

TWatchDirectoryWorkerThread::TWatchDirectoryWorkerThread(const TProgress& progress) : m_progress(progress)
{
    // Shutdown waits for the thread and deletes it, so it must not free itself as the watch
    // threads do.
    FreeOnTerminate = false;
}

TWatchDirectoryWorkerThread::~TWatchDirectoryWorkerThread() = default;

TWatchDirectoryWorkerThread* TWatchDirectoryWorkerThread::Instance()
{
    std::lock_guard<std::mutex> g(g_instanceLock);
    return g_worker;
}

// Called by each new watch thread. The first call creates and starts the worker, and its progress
// callback stays in use; callbacks passed later are ignored while that worker exists.
TWatchDirectoryWorkerThread* TWatchDirectoryWorkerThread::EnsureInstance(const TProgress& progress)
{
    std::lock_guard<std::mutex> g(g_instanceLock);
    if (!g_worker) {
        g_worker = new TWatchDirectoryWorkerThread(progress);
        g_worker->Start();
    }
    return g_worker;
}

void TWatchDirectoryWorkerThread::Shutdown()
{
    TWatchDirectoryWorkerThread* w;
    {
        std::lock_guard<std::mutex> g(g_instanceLock);
        w = g_worker;
        // The pointer is cleared before the wait, so that later calls of Instance return null and
        // nothing more is queued from them. The lock is released before WaitFor, as the wait may
        // take as long as a running batch.
        g_worker = nullptr;
    }
    if (!w)
        return;
    try {
        w->Terminate();
        w->WaitFor();
        delete w;
    } catch (const std::exception& e) {
        LogException("TWatchDirectoryWorkerThread", QStringLiteral("Error while terminating WatchDirectoryWorkerThread"), &e);
    }
}

// Stores the path and restarts the quiet period under one lock. The same path may be queued
// several times; ProcessQueues keeps the first.
void TWatchDirectoryWorkerThread::QueueNewFile(const QString& path)
{
    std::lock_guard<std::mutex> g(m_queueLock);
    m_lastEvent = GetPerfSeconds();
    m_newQ << path;
}

void TWatchDirectoryWorkerThread::QueueRemovedFile(const QString& path)
{
    std::lock_guard<std::mutex> g(m_queueLock);
    m_lastEvent = GetPerfSeconds();
    m_removedQ << path;
}

// Unlike the file queues this one is kept free of duplicates, ignoring case, and sorted.
// CompareChangedFolders relies on that order, which puts a parent before its subfolders.
void TWatchDirectoryWorkerThread::QueueChangedFolder(const QString& path)
{
    std::lock_guard<std::mutex> g(m_queueLock);
    m_lastEvent = GetPerfSeconds();
    if (!m_folderQ.contains(path, Qt::CaseInsensitive)) {
        m_folderQ << path;
        std::sort(m_folderQ.begin(), m_folderQ.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
}

// Two parallel lists form the pairs by index, so both must be appended and cleared under the same
// lock.
void TWatchDirectoryWorkerThread::QueueRename(const QString& oldPath, const QString& newPath)
{
    std::lock_guard<std::mutex> g(m_queueLock);
    m_lastEvent = GetPerfSeconds();
    m_renameFromQ << oldPath;
    m_renameToQ << newPath;
}

// Reports activity without queuing anything, which puts off the next batch while files are still
// being written.
void TWatchDirectoryWorkerThread::Touch()
{
    std::lock_guard<std::mutex> g(m_queueLock);
    m_lastEvent = GetPerfSeconds();
}

// Takes back the removals and additions below a root that has disappeared, so that its rows are
// not marked as deleted. With the root "/music", "/music/a.mp3" is dropped and "/music2/a.mp3"
// stays because of the added slash. Renames and changed folders remain queued.
void TWatchDirectoryWorkerThread::DropRemovedUnder(const QString& root)
{
    std::lock_guard<std::mutex> g(m_queueLock);
    const QString r = WithSlash(root);
    const qsizetype before = m_removedQ.size();
    m_removedQ.erase(std::remove_if(m_removedQ.begin(), m_removedQ.end(), [&](const QString& p) { return p.startsWith(r); }),
                     m_removedQ.end());
    m_newQ.erase(std::remove_if(m_newQ.begin(), m_newQ.end(), [&](const QString& p) { return p.startsWith(r); }), m_newQ.end());
    if (before != m_removedQ.size())
        WriteLog("TWatchDirectoryWorkerThread", LOG_INFO,
                 QStringLiteral("%1 removal events below %2 dropped: the folder itself is gone").arg(before - m_removedQ.size()).arg(r));
}

bool TWatchDirectoryWorkerThread::Idle()
{
    std::lock_guard<std::mutex> g(m_queueLock);
    // A batch in work and comparisons still running count as not idle, even though the queues are
    // empty by then. m_renameToQ needs no test, as it has the same length as m_renameFromQ.
    return !m_busy && m_pending == 0 && m_newQ.isEmpty() && m_removedQ.isEmpty() && m_folderQ.isEmpty() && m_renameFromQ.isEmpty();
}

void TWatchDirectoryWorkerThread::executeInternal()
{
    while (!Terminated()) {
        // Sleeps 100 ms in steps of 20 ms, so that a stop request is noticed quickly.
        for (int i = 0; i < 5 && !Terminated(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Terminated())
            break;
        bool quiet;
        {
            std::lock_guard<std::mutex> g(m_queueLock);
            // With the last event at 10.00 s and checks at 10.10, 10.20 and 10.30, the third one
            // starts the batch, as 0.30 exceeds 0.25.
            quiet = GetPerfSeconds() - m_lastEvent > QuietSeconds && !m_busy;
        }
        if (quiet)
            ProcessQueues();
    }
}

void TWatchDirectoryWorkerThread::status(const QString& text)
{
    // Without a hook of its own the text goes to the main window's status
    // bar, when there is one.
    if (OnStatus)
        RunLogged([&] { OnStatus(text); });
    else
        PostMainStatusText(text);
}

void TWatchDirectoryWorkerThread::progress(int p, int m)
{
    if (m_progress)
        RunLogged([&] { m_progress(p, m); });
}

// Takes everything queued as one batch and applies it step by step on the main thread through
// Synchronize, while this thread waits between the steps. New events can be queued meanwhile and
// form the next batch.
void TWatchDirectoryWorkerThread::ProcessQueues()
{
    {
        std::lock_guard<std::mutex> g(m_queueLock);
        // Spares the main thread a call every 100 ms when nothing is waiting.
        if (m_newQ.isEmpty() && m_removedQ.isEmpty() && m_folderQ.isEmpty() && m_renameFromQ.isEmpty())
            return;
    }
    // Automatic changes never end the user's open edit: they wait for its
    // commit or rollback and say so once.
    bool editOpen = false;
    // The savepoint depth belongs to the main connection, so it is read on the main thread.
    Synchronize([&]() { editOpen = UserEditIsOpen(); });
    if (editOpen) {
        if (!m_waitingShown) {
            m_waitingShown = true;
            WriteLog("TWatchDirectoryWorkerThread", LOG_INFO, QStringLiteral("Watched-folder changes wait for the open edit"));
            Synchronize([&]() {
                status(Tr("Änderungen in überwachten Verzeichnissen warten, bis Ihre Bearbeitung übernommen oder verworfen ist."));
            });
        }
        // The queues are left as they are. They go on collecting events, and the next quiet check
        // tries again.
        return;
    }
    if (m_waitingShown) {
        m_waitingShown = false;
        Synchronize([&]() { status(QString()); });
    }
    TWatchBatch b;
    {
        std::lock_guard<std::mutex> g(m_queueLock);
        // Set under the same lock that empties the queues, so Idle cannot see empty queues while
        // their batch is still to be applied.
        m_busy = true;
        // A file reported twice in one batch is imported once.
        QSet<QString> seen;
        for (const QString& p : std::as_const(m_newQ))
            if (!seen.contains(p)) {
                seen.insert(p);
                b.NewFiles << p;
            }
        b.RemovedFiles = m_removedQ;
        b.ChangedFolders = m_folderQ;
        for (qsizetype i = 0; i < m_renameFromQ.size(); ++i)
            b.Renames << qMakePair(m_renameFromQ.at(i), m_renameToQ.at(i));
        m_newQ.clear();
        m_removedQ.clear();
        m_folderQ.clear();
        m_renameFromQ.clear();
        m_renameToQ.clear();
    }
    // A file that came and went within the batch (a copy's temporary file)
    // concerns no row.
    {
        // Compares the batch with the disk. "x.part", created and deleted again, is in both lists
        // and missing on disk, so it leaves both. "song.mp3", written again, is in both lists but
        // exists, so it stays in both and is imported.
        QSet<QString> gone;
        for (const QString& p : std::as_const(b.RemovedFiles))
            if (!QFileInfo::exists(p))
                gone.insert(p);
        QSet<QString> transient;
        for (const QString& p : std::as_const(b.NewFiles))
            if (gone.contains(p))
                transient.insert(p);
        if (!transient.isEmpty()) {
            auto drop = [&transient](QStringList& l) {
                l.erase(std::remove_if(l.begin(), l.end(), [&](const QString& p) { return transient.contains(p); }), l.end());
            };
            drop(b.NewFiles);
            drop(b.RemovedFiles);
        }
    }
    if (b.NewFiles.isEmpty() && b.RemovedFiles.isEmpty() && b.Renames.isEmpty() && b.ChangedFolders.isEmpty()) {
        // The dropped files were all there was; the busy flag has to be reset here because the end
        // of the method is not reached.
        std::lock_guard<std::mutex> g(m_queueLock);
        m_busy = false;
        return;
    }
    b.Number = ++m_batchNumber;
    WriteLog("TWatchDirectoryWorkerThread", LOG_INFO,
             QStringLiteral("Watch batch %1: %2 new, %3 removed, %4 renamed, %5 changed folders")
                 .arg(b.Number)
                 .arg(b.NewFiles.size())
                 .arg(b.RemovedFiles.size())
                 .arg(b.Renames.size())
                 .arg(b.ChangedFolders.size()));
    // The order matters: rows of vanished files are flagged, new files are imported, and then the
    // flagged rows are deleted, so the old rows are still in the table during the import. Renames
    // follow. Each step is skipped once a stop is requested.
    try {
        Synchronize([&]() { DisableMainInput(); });
        if (!b.RemovedFiles.isEmpty() && !Terminated())
            Synchronize([&]() { MarkRemovedDeleted(b.RemovedFiles); });
        if (!b.NewFiles.isEmpty() && !Terminated())
            Synchronize([&]() { ImportNewFiles(b.NewFiles); });
        if (!b.RemovedFiles.isEmpty() && !Terminated())
            Synchronize([&]() { PurgeRemoved(b.RemovedFiles); });
        if (!b.Renames.isEmpty() && !Terminated()) {
            QStringList from, to;
            for (const auto& r : b.Renames) {
                from << r.first;
                to << r.second;
            }
            Synchronize([&]() { ApplyRenames(from, to); });
        }
        Synchronize([&]() {
            // Without comparisons the batch ends here. With them, input stays disabled and the
            // titles are announced by OnCompareFinished after the last one, so OnBatchDone may run
            // while comparisons are still going on.
            if (b.ChangedFolders.isEmpty() || Terminated()) {
                EnableMainInput();
                LibraryEvents().NotifyTitles();
            } else {
                CompareChangedFolders(b.ChangedFolders);
            }
            if (OnBatchDone)
                RunLogged([&] { OnBatchDone(b); });
        });
    } catch (...) {
        LogCaught(LOG_ERROR);
    }
    std::lock_guard<std::mutex> g(m_queueLock);
    // Comparisons may still be running at this point; m_pending accounts for them.
    m_busy = false;
}

void TWatchDirectoryWorkerThread::DisableMainInput()
{
    if (m_inputDisabled)
        return; // a comparison of an earlier batch still runs: states are saved
    m_inputDisabled = true;
    if (OnMainInput)
        RunLogged([&] { OnMainInput(false); });
}

void TWatchDirectoryWorkerThread::EnableMainInput()
{
    // Stays off while any comparison is pending, so that the last one to finish switches input on
    // again. A call without a preceding DisableMainInput does nothing.
    if (!m_inputDisabled || m_pending > 0)
        return;
    m_inputDisabled = false;
    if (OnMainInput)
        RunLogged([&] { OnMainInput(true); });
}

// Flags rows instead of deleting them; PurgeRemoved deletes them after the import. A file can be
// known by its filename or its sourcefilename, so both columns are tried, each guarded on its own.
void TWatchDirectoryWorkerThread::MarkRemovedDeleted(const QStringList& files)
{
    status(Tr("Dateien werden importiert..."));
    int n = 0;
    for (const QString& p : files) {
        if (Terminated())
            break;
        progress(++n, int(files.size()));
        if (QFileInfo::exists(p))
            continue; // back again (a changed file): the import below takes it
        Guarded("Delete filename failed",
                [&] { Exec(QStringLiteral("update title set deleted = 1 where filename = ? collate unicode_ci"), {p}); });
        Guarded("Delete sourcefilename failed",
                [&] { Exec(QStringLiteral("update title set deleted = 1 where sourcefilename = ? collate unicode_ci"), {p}); });
        // Committing after each file keeps the work already done when a later file fails or the
        // thread is stopped.
        Guarded("Commit failed", [] { Commit(); });
    }
    status(QString());
    progress(-1, -1);
}

// Splits the list into runs of neighbouring files from the same folder and imports each run in one
// go. The list is not sorted: a/1, a/2, b/1, a/3 gives three runs. A stop request returns before
// the run being collected is imported.
void TWatchDirectoryWorkerThread::ImportNewFiles(const QStringList& files)
{
    status(Tr("Dateien werden importiert..."));
    QStringList run;
    for (const QString& f : files) {
        if (Terminated())
            return;
        if (!run.isEmpty() && FolderOf(run.first()).compare(FolderOf(f), Qt::CaseInsensitive) != 0) {
            ImportFileGroup(run);
            run.clear();
        }
        run << f;
    }
    // The loop imports a run when the folder changes, so the last one is still open here.
    ImportFileGroup(run);
    status(QString());
}

void TWatchDirectoryWorkerThread::ImportFileGroup(const QStringList& files)
{
    QList<QPair<QString, int>> list;
    // Files deleted or moved since they were reported are left out, and so are folders. If nothing
    // remains, no import is started.
    for (const QString& f : files)
        if (QFileInfo(f).isFile())
            list << qMakePair(f, 0);
    if (list.isEmpty())
        return;
    Guarded("Import new files failed", [&] {
        TMerge m;
        status(Tr("Verarbeite") + QStringLiteral(": ") + FolderOf(files.first()));
        m.OnProgress = m_progress;
        m.ReuseKnownFileAssignment = true;
        m.NoTagMode = 1; // untagged files go to their folder, not away
        m.BeginImport(int(list.size()));
        m.ImportFileList(list, 1, 2, 4);
        RunLogged([&] { m.CheckReorg(); });
    });
}

// Deletes the rows that MarkRemovedDeleted flagged and brings the track counts of their albums up
// to date.
void TWatchDirectoryWorkerThread::PurgeRemoved(const QStringList& files)
{
    status(Tr("Dateien werden importiert..."));
    // The key is the album number as text, so an album is recounted once however many of its files
    // were removed.
    std::map<QString, int> albums;
    int n = 0;
    for (const QString& p : files) {
        if (Terminated())
            break;
        progress(++n, int(files.size()));
        for (const char* column : {"filename", "sourcefilename"}) {
            Guarded(qstrcmp(column, "filename") == 0 ? "Delete filename failed" : "Delete sourcefilename failed", [&] {
                auto q = CreateQuery(TQueryMode::ReadOnly);
                // The albums have to be read before the delete, as the rows that name them are
                // gone afterwards.
                q->SQL = QStringLiteral("select distinct albumid from title where %1 = ? collate unicode_ci").arg(QLatin1String(column));
                q->Params = {p};
                q->Open();
                for (; !q->Eof(); q->Next())
                    albums[QString::number(q->Fields(0)->AsInteger())] = q->Fields(0)->AsInteger();
                // The condition deleted = 1 spares the row of a file that exists again, since such
                // a file was not flagged.
                Exec(QStringLiteral("Delete from title where %1 = ? collate unicode_ci and deleted = 1").arg(QLatin1String(column)), {p});
            });
        }
        Guarded("Commit failed", [] { Commit(); });
    }
    // Counts are updated after all deletions: twelve files removed from one album cause one
    // recount instead of twelve.
    if (!Terminated())
        for (const auto& a : albums)
            RunLogged([&] { UpdateAlbumTrackCount(a.second, -1, -1); });
    status(QString());
    progress(-1, -1);
}

// Applies the renames in the order they were reported, so that a to b followed by b to c ends at
// c. Both lists have the same length and belong together by index.
void TWatchDirectoryWorkerThread::ApplyRenames(const QStringList& from, const QStringList& to)
{
    status(Tr("Dateien werden importiert..."));
    for (qsizetype i = 0; i < from.size() && !Terminated(); ++i) {
        progress(int(i + 1), int(from.size()));
        // The new name decides the table: audio files are rows of title, anything else is looked
        // up in metadata.
        const QString table = IsAudioFile(to.at(i)) ? QStringLiteral("title") : QStringLiteral("metadata");
        Guarded("Rename filename failed", [&] {
            Exec(QStringLiteral("Update %1 set filename = ? where filename = ? collate unicode_ci").arg(table), {to.at(i), from.at(i)});
        });
        Guarded("Rename sourcefilename failed", [&] {
            Exec(QStringLiteral("Update %1 set sourcefilename = ? where sourcefilename = ? collate unicode_ci").arg(table),
                 {to.at(i), from.at(i)});
        });
        Guarded("Commit failed", [] { Commit(); });
    }
    status(QString());
    progress(-1, -1);
}

// Starts one background comparison for each folder that is not covered by another. Input is
// switched on again by the last one to finish, or here if none could be started.
void TWatchDirectoryWorkerThread::CompareChangedFolders(QStringList folders)
{
    // Drops folders inside an earlier one, which relies on the sorted queue. "/m/", "/m/a" and
    // "/m/a/b" leave just "/m/". Going backwards keeps the indexes still to be visited valid.
    for (qsizetype i = folders.size() - 1; i > 0; --i)
        for (qsizetype j = 0; j < i; ++j)
            if (IsPathInFolder(folders.at(i), folders.at(j))) {
                folders.removeAt(i);
                break;
            }
    for (const QString& f : folders) {
        status(Tr("Verarbeite") + QStringLiteral(": ") + f);
        const QString fs = WithSlash(f);
        // The folder goes into the filters as SQL text and not as a bound parameter, so it has to
        // be escaped first.
        const QString pattern = QString::fromUtf8(EscapeSQLString(fs + QLatin1Char('*')));
        // The comparison outlives this method. OnCompareFinished deletes it, or the handler below
        // if it could not be started.
        auto* c = new TCompareArchive(fs, m_progress, {}, [this](TCompareArchive* done) { OnCompareFinished(done); });
        c->CompareTags = true;
        c->TitleFilter = QStringLiteral("( (CompFilename(title.filename, '%1') <> 0)  or  (CompFilename(title.sourcefilename, '%1') <> 0) )")
                             .arg(pattern);
        c->MetadataFilter = QStringLiteral("( (CompFilename(filename, '%1') <> 0)  or  (CompFilename(sourcefilename, '%1') <> 0) )").arg(pattern);
        try {
            TScanFolderThread* t = c->Run();
            // Counted before the scan starts, so that its end cannot be handled before it is
            // included. If Run raises, nothing has been counted.
            ++m_pending;
            t->Start();
        } catch (const std::exception& e) {
            LogException("TWatchDirectoryWorkerThread", QStringLiteral("Compare of ") + f + QStringLiteral(" failed"), &e);
            delete c;
        }
    }
    // No finished callback will come in this case, so input has to be enabled here.
    if (m_pending == 0) {
        status(QString());
        EnableMainInput();
    }
}

void TWatchDirectoryWorkerThread::OnCompareFinished(TCompareArchive* c)
{
    // Runs as the last step of the scan's end on the main thread; nothing
    // touches the comparison after this handler, so it is freed here.
    const bool any = !c->NewFiles.isEmpty() || !c->MissingFiles.isEmpty() || !c->ChangedFiles.isEmpty();
    // A folder that already matches the library needs no changes and no commit; only the
    // bookkeeping below is done.
    if (any) {
        status(Tr("Verarbeite") + QStringLiteral(": ") + c->BaseFolder());
        TCompareApply ap;
        ap.OnProgress = m_progress;
        Guarded("Applying the comparison failed", [&] { ap.ApplyAll(*c); });
        Guarded("Commit failed", [] { Commit(); });
    }
    delete c;
    status(QString());
    // The count has to go down before EnableMainInput, which refuses while it is above zero. With
    // three comparisons running, the first two to finish leave 2 and 1, and the third enables
    // input and announces the changed titles.
    --m_pending;
    if (m_pending <= 0) {
        m_pending = 0;
        EnableMainInput();
        LibraryEvents().NotifyTitles();
    }
}
