#pragma once
// Watched folders: one TWatchDirectoryThread per root reads the kernel's
// change notifications (inotify, over the whole tree) and hands them to the
// single TWatchDirectoryWorkerThread; the registry keeps the set of watched
// roots free of overlaps. The write-access probes live here too.
#include "core/MkThread.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class TWatchDirectoryThread : public TMkThread {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    // Starts watching at once; a folder that cannot be watched is logged and
    // the thread ends by itself. The thread frees itself when it ends.
    TWatchDirectoryThread(const QString& folder, const TProgress& progress);
    ~TWatchDirectoryThread() override;
    // Sets the stop flag; the loop ends within its poll interval.
    void StopWatching();
    const QString& Folder() const { return m_folder; }
    // Watches added so far (folders of the tree).
    int WatchCount() const;
    // Tests wait for the initial walk of the tree.
    bool Ready() const { return m_ready.load(); }

    // The kernel's queue overflowed: notifications were lost, so the whole
    // tree is compared with the library again. Public for the driver, which
    // cannot make the kernel drop events on demand.
    void LostNotifications();

    void ForwardAdded(const QString& name);
    void ForwardRemoved(const QString& name);
    void ForwardChangedFolder(const QString& name);
    void ForwardRename(const QString& oldName, const QString& newName);

protected:
    void executeInternal() override;

private:
    void addTree(const QString& relFolder, bool queueFiles);
    void addWatch(const QString& relFolder);
    void handleBuffer(const char* buf, ssize_t len);
    void renameTree(const QString& oldRel, const QString& newRel);
    QString relOf(int wd, const char* name, uint32_t len) const;

    QString m_folder; // with trailing "/"
    TProgress m_progress;
    int m_fd = -1;
    QHash<int, QString> m_wdPath; // watch -> folder relative to the root, "" or "a/b/"
    QSet<QString> m_recent;       // upper-cased names reported in this burst
    QSet<QString> m_written;      // names with data written since they were opened
    double m_lastBatch = 0;
    std::atomic<bool> m_ready{false};
    mutable std::mutex m_wdLock;
};

class TWatchDirectoryRegistry {
public:
    bool Register(TWatchDirectoryThread* thread);
    bool Unregister(TWatchDirectoryThread* thread);
    bool CanWatch(const QString& folder);
    void StopAll();
    QStringList Folders();

private:
    std::mutex m_lock;
    QList<TWatchDirectoryThread*> m_threads;
};

TWatchDirectoryRegistry* WatchDirectoryRegistry();

// Stops every watch thread and, when watching is switched on (setting
// "Settings\WatchDirs" Enabled, default on), starts one for each configured
// folder in sorted order. The main window calls it at start-up and after the
// folder dialog was confirmed; StopAll at its end.
void RestartWatchDirectories(const std::function<void(int position, int maximum)>& progress);

// True when the path is a folder.
bool IsFolderPath(const QString& path);
// True when the user may write to the file or folder (or the path does not
// exist). With probe, a folder that the rights test refuses is tested by
// writing "$$$temp.$$$" into it, a file by opening it for writing.
bool HasUserWriteAccess(const QString& path, bool probe);
