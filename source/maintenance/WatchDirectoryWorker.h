#pragma once
// The one consumer of the watch threads' events: it waits until the file
// system was quiet for 0.25 s, then brings the library up to date on the
// main thread: rows of removed files go, new and changed files are imported,
// renames rewrite the stored names, changed folders are compared with the
// disk. While the user has an edit open it waits and says so.
#include "core/MkThread.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class TCompareArchive;

// What one batch took over, for those who report it.
struct TWatchBatch {
    int Number = 0;
    QStringList NewFiles, RemovedFiles, ChangedFolders;
    QList<QPair<QString, QString>> Renames;
};

class TWatchDirectoryWorkerThread : public TMkThread {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    explicit TWatchDirectoryWorkerThread(const TProgress& progress);
    ~TWatchDirectoryWorkerThread() override;

    // The one worker, created by the first watch thread.
    static TWatchDirectoryWorkerThread* Instance();
    static TWatchDirectoryWorkerThread* EnsureInstance(const TProgress& progress);
    // Ends the worker (program end, tests).
    static void Shutdown();

    void QueueNewFile(const QString& path);
    void QueueRemovedFile(const QString& path);
    void QueueChangedFolder(const QString& path);
    void QueueRename(const QString& oldPath, const QString& newPath);
    // Activity that queues nothing (a file still being written) keeps the
    // batch waiting.
    void Touch();
    // Removal events below a root that vanished are dropped: the rows stay.
    void DropRemovedUnder(const QString& root);

    bool Busy() const { return m_busy.load(); }
    int PendingComparisons() const { return m_pending.load(); }
    bool Idle();

    // Hooks of the main window (may be empty): status text, input switch,
    // and the report of each batch with the rows it changed.
    static std::function<void(const QString&)> OnStatus;
    static std::function<void(bool enabled)> OnMainInput;
    static std::function<void(const TWatchBatch&)> OnBatchDone;
    // The quiet time before a batch runs, in seconds.
    static double QuietSeconds;

protected:
    void executeInternal() override;

private:
    void ProcessQueues();
    void MarkRemovedDeleted(const QStringList& files);
    void ImportNewFiles(const QStringList& files);
    void ImportFileGroup(const QStringList& files);
    void PurgeRemoved(const QStringList& files);
    void ApplyRenames(const QStringList& from, const QStringList& to);
    void CompareChangedFolders(QStringList folders);
    void OnCompareFinished(TCompareArchive* c);
    void DisableMainInput();
    void EnableMainInput();
    void status(const QString& text);
    void progress(int p, int m);

    TProgress m_progress;
    std::mutex m_queueLock;
    QStringList m_newQ, m_removedQ, m_folderQ, m_renameFromQ, m_renameToQ;
    double m_lastEvent = 0;
    std::atomic<bool> m_busy{false};
    std::atomic<int> m_pending{0};
    bool m_inputDisabled = false;
    bool m_waitingShown = false;
    int m_batchNumber = 0;
};
