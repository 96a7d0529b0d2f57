// Watch threads over inotify and their registry. One inotify instance per
// root watches every folder of the tree; new folders are added as they
// appear, renamed folders keep their watches under the new name.
#include "maintenance/WatchDirectory.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "core/PathUtils.h"
#include "core/WatchSuspension.h"
#include "database/OpenDatabase.h"
#include "maintenance/WatchDirectoryWorker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IN_ONLYDIR makes the kernel refuse a path that is no longer a folder, and IN_DONT_FOLLOW refuses
// a symbolic link. Together with the lstat test in addTree this keeps the watches on real folders
// of the tree. IN_MODIFY and IN_CLOSE_WRITE are both needed: handleBuffer acts on a close only
// after it has seen a modification.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY | IN_DELETE_SELF
                           | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR | IN_DONT_FOLLOW;
constexpr int kBufferSize = 65535;
constexpr int kMaxName = 2000;

// Takes the error number as a value because a later library call may overwrite errno. ENOENT gives
// a text such as "No such file or directory (2)".
QString SysError(int err) { return QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(" (%1)").arg(err); }

// The closing slash lets relative names be appended directly and makes prefix tests stop at a
// whole folder name: "/music/" is no prefix of "/music2/a.mp3". An empty string becomes "/".
QString WithSlash(QString f)
{
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

} // namespace

// ---- TWatchDirectoryThread ------------------------------------------------------------

TWatchDirectoryThread::TWatchDirectoryThread(const QString& folder, const TProgress& progress)
{
    // The worker is created before the thread starts, so that the Forward methods find an instance
    // to queue into. If inotify cannot be initialised the object is still registered and started;
    // executeInternal then returns at once because the descriptor is negative.
    WriteLog("TWatchDirectoryThread", LOG_DEBUG, QStringLiteral("Now watching directory: ") + folder);
    TWatchDirectoryWorkerThread::EnsureInstance(progress);
    m_progress = progress;
    m_folder = WithSlash(folder);
    FreeOnTerminate = true;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        WriteLog("TWatchDirectoryThread", LOG_ERROR,
                 QStringLiteral("Failed to register filesystemlistener for ") + m_folder + QStringLiteral(": ") + SysError(errno));
    // May set this thread's own stop flag when a wider root is watched already, or stop the
    // threads of narrower roots that this one covers.
    WatchDirectoryRegistry()->Register(this);
    Start();
}

TWatchDirectoryThread::~TWatchDirectoryThread()
{
    WriteLog("TWatchDirectoryThread", LOG_INFO, QStringLiteral("Stopping to watch directory: ") + m_folder);
    // Finds nothing to remove when the registry has already dropped this thread, as Register does
    // for covered roots and StopAll does for all of them.
    RunLogged([&] { WatchDirectoryRegistry()->Unregister(this); });
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void TWatchDirectoryThread::StopWatching() { Terminate(); }

int TWatchDirectoryThread::WatchCount() const
{
    // The map is changed by the watch thread while other threads may ask for the count.
    std::lock_guard<std::mutex> g(m_wdLock);
    return int(m_wdPath.size());
}

// Adds or relabels the watch of one folder; rel is empty for the root and otherwise ends in a
// slash, like "a/b/". For a folder that is watched already the kernel returns the same descriptor,
// so the insert merely replaces its path. A failure is logged and leaves the folder out of the
// map.
void TWatchDirectoryThread::addWatch(const QString& rel)
{
    const QByteArray path = QFile::encodeName(m_folder + rel);
    const int wd = ::inotify_add_watch(m_fd, path.constData(), kMask);
    if (wd < 0) {
        const int err = errno;
        if (err == ENOSPC)
            WriteLog("TWatchDirectoryThread", LOG_ERROR,
                     QStringLiteral("Failed to watch %1: the system's limit of watched folders is reached (%2)")
                         .arg(m_folder + rel, SysError(err)));
        else
            WriteLog("TWatchDirectoryThread", LOG_ERROR,
                     QStringLiteral("Failed to execute filesystemlistener for ") + m_folder + rel + QStringLiteral(": ") + SysError(err));
        return;
    }
    std::lock_guard<std::mutex> g(m_wdLock);
    m_wdPath.insert(wd, rel);
}

// Watches a folder and then everything below it, depth first. With queueFiles the regular files
// found are reported as added; the initial walk passes false, so that existing files are not all
// imported again.
void TWatchDirectoryThread::addTree(const QString& rel, bool queueFiles)
{
    // The watch has to come before the listing. A file created between the two steps is then
    // reported by the kernel, listed, or both; the other order could miss it. The worker drops the
    // duplicates.
    addWatch(rel);
    DIR* dir = ::opendir(QFile::encodeName(m_folder + rel).constData());
    if (!dir) {
        // A folder that vanished since it was reported is normal and not worth a log line.
        if (errno != ENOENT)
            WriteLog("TWatchDirectoryThread", LOG_ERROR,
                     QStringLiteral("Failed to list watched folder %1: %2").arg(m_folder + rel, SysError(errno)));
        return;
    }
    // Subfolders are collected first and entered after closedir, so a deep tree does not hold one
    // open directory for each level.
    QStringList subs;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const QString name = QFile::decodeName(QByteArray(n));
        struct stat st;
        // lstat does not follow links, so a symbolic link is neither a folder nor a regular file
        // here and is skipped. An entry that vanished since readdir is skipped too.
        if (::lstat(QFile::encodeName(m_folder + rel + name).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            subs << rel + name + QLatin1Char('/');
        else if (queueFiles && S_ISREG(st.st_mode))
            ForwardAdded(rel + name); // arrived before its folder was watched
    }
    ::closedir(dir);
    for (const QString& s : subs)
        addTree(s, queueFiles);
}

// Turns a watch descriptor and an event name into a path relative to the root: the folder "a/b/"
// and the name "c.mp3" give "a/b/c.mp3". An event about the watched folder itself has no name and
// yields the folder path alone. An unknown descriptor yields an empty string, which looks like the
// root, so callers must tell the two apart.
QString TWatchDirectoryThread::relOf(int wd, const char* name, uint32_t len) const
{
    std::lock_guard<std::mutex> g(m_wdLock);
    auto it = m_wdPath.constFind(wd);
    if (it == m_wdPath.constEnd())
        return QString();
    // The kernel pads the name with zero bytes up to len, hence strnlen instead of len itself.
    QString n = len ? QFile::decodeName(QByteArray(name, int(::strnlen(name, len)))) : QString();
    if (n.size() > kMaxName)
        n.truncate(kMaxName);
    return it.value() + n;
}

// Both arguments end in a slash, so moving "a/" to "b/" turns "a/x/" into "b/x/" and leaves "ab/"
// alone. The descriptors stay valid because inotify watches the folder itself and not its path.
void TWatchDirectoryThread::renameTree(const QString& oldRel, const QString& newRel)
{
    // The watches of the moved folder and its subfolders keep working under
    // the new name; the files below it are renames of their own.
    {
        std::lock_guard<std::mutex> g(m_wdLock);
        for (auto it = m_wdPath.begin(); it != m_wdPath.end(); ++it)
            if (it.value().startsWith(oldRel))
                it.value() = newRel + it.value().mid(oldRel.size());
    }
    // The files are read from the new place, since the old one no longer exists, and their old
    // names are rebuilt from the same relative part.
    QStringList files;
    const QString root = m_folder + newRel;
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        QDir d(root + rel);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (fi.isDir() && !fi.isSymLink())
                walk(rel + fi.fileName() + QLatin1Char('/'));
            else if (fi.isFile())
                files << rel + fi.fileName();
        }
    };
    walk(QString());
    for (const QString& f : files)
        ForwardRename(oldRel + f, newRel + f);
}

// Decodes one read from inotify and forwards the events in kernel order. Moves are paired by
// cookie, folder events keep the watch map current, and file events go to the worker. While
// watching is suspended, new folders are still watched and moved ones relabelled, so that the map
// is right when reporting resumes.
void TWatchDirectoryThread::handleBuffer(const char* buf, ssize_t len)
{
    const bool suspended = WatchDirectoriesSuspended();
    const double now = GetPerfSeconds();
    // m_recent covers one burst of events: it is emptied when more than 0.1 seconds passed since
    // the previous buffer was finished.
    if (now - m_lastBatch > 0.1)
        m_recent.clear();
    // Holds the first half of a move until the matching IN_MOVED_TO arrives. If another event or
    // the end of the buffer comes first, the move counts as one out of the tree.
    QString pendingFrom;
    uint32_t pendingCookie = 0;
    bool pendingFromIsDir = false;
    auto flushPendingFrom = [&]() {
        if (pendingFrom.isEmpty())
            return;
        // Moved out of the tree: gone for the library.
        if (!suspended) {
            // A moved folder brings no events for the files inside it, so the whole folder is
            // handed over for comparison; a single file is reported as removed.
            if (pendingFromIsDir)
                ForwardChangedFolder(pendingFrom);
            else
                ForwardRemoved(pendingFrom);
        }
        pendingFrom.clear();
    };
    for (ssize_t off = 0; off < len;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
        // Records vary in length: a fixed header plus len bytes of padded name. The offset moves
        // on before any continue, so that no branch can repeat an event.
        off += ssize_t(sizeof(inotify_event) + ev->len);
        // An overflow belongs to no watch, so it has to be handled before the descriptor is looked
        // up.
        if (ev->mask & IN_Q_OVERFLOW) {
            if (!suspended)
                LostNotifications();
            continue;
        }
        // The kernel has dropped this watch, for instance because its folder was deleted. The
        // entry goes, as the descriptor stands for nothing any more.
        if (ev->mask & IN_IGNORED) {
            std::lock_guard<std::mutex> g(m_wdLock);
            m_wdPath.remove(ev->wd);
            continue;
        }
        const bool isDir = ev->mask & IN_ISDIR;
        const QString rel = relOf(ev->wd, ev->name, ev->len);
        if ((ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) && rel.isEmpty()) {
            bool isRoot;
            {
                std::lock_guard<std::mutex> g(m_wdLock);
                // relOf returns an empty string for the root and for an unknown descriptor. The
                // default "?" separates them: only a known entry with an empty path is the root.
                isRoot = m_wdPath.value(ev->wd, QStringLiteral("?")).isEmpty();
            }
            if (isRoot) {
                WriteLog("TWatchDirectoryThread", LOG_ERROR,
                         QStringLiteral("Watched folder %1 was removed or moved away; it is no longer watched and its rows are kept")
                             .arg(m_folder));
                // Deletions already queued from the vanishing tree would otherwise mark its
                // library rows as deleted. The rest of the buffer is given up with the return.
                if (auto* w = TWatchDirectoryWorkerThread::Instance())
                    w->DropRemovedUnder(m_folder);
                Terminate();
                return;
            }
            continue;
        }
        // Both halves of a move inside the tree carry the same cookie. Without the match, a rename
        // would reach the library as a removal and a new file.
        if ((ev->mask & IN_MOVED_TO) && !pendingFrom.isEmpty() && ev->cookie == pendingCookie) {
            const QString from = pendingFrom;
            pendingFrom.clear();
            if (isDir) {
                renameTree(from + QLatin1Char('/'), rel + QLatin1Char('/'));
            } else if (!suspended) {
                ForwardRename(from, rel);
            }
            continue;
        }
        // Reports an unpaired move before the current event, so that the order of events is kept.
        flushPendingFrom();
        if (ev->mask & IN_MOVED_FROM) {
            pendingFrom = rel;
            pendingCookie = ev->cookie;
            pendingFromIsDir = isDir;
            continue;
        }
        if (isDir) {
            // A folder may have received files before its watch existed, so addTree lists it as
            // well. A deleted folder needs nothing here: its files are reported through the
            // folder's own watch.
            if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
                addTree(rel + QLatin1Char('/'), !suspended);
            }
            continue;
        }
        if (suspended)
            continue;
        if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
            ForwardAdded(rel);
        } else if (ev->mask & IN_DELETE) {
            m_written.remove(rel);
            ForwardRemoved(rel);
        } else if (ev->mask & IN_CLOSE_WRITE) {
            // Opened for writing but nothing written (a tag reader that opens
            // files read-write, our own import among them): no change.
            if (!m_written.remove(rel)) {
                // The close is ignored altogether and does not even restart the worker's quiet
                // period.
                continue;
            }
            // A new file sends a creation, modifications and a close. The creation has queued it
            // already, so within the same burst the close just postpones the batch.
            if (!m_recent.contains(rel.toUpper())) {
                // A file written again is imported again.
                ForwardAdded(rel);
                // Queued as new and as removed on purpose. When the batch runs and the file
                // exists, MarkRemovedDeleted skips it, the import takes it, and PurgeRemoved
                // deletes only those of its rows that are flagged as deleted.
                ForwardRemoved(rel);
            } else if (auto* w = TWatchDirectoryWorkerThread::Instance()) {
                w->Touch();
            }
        } else if (ev->mask & (IN_MODIFY | IN_ATTRIB)) {
            if (ev->mask & IN_MODIFY)
                m_written.insert(rel);
            // Each write restarts the worker's quiet period, so a long copy is not imported
            // halfway through.
            if (auto* w = TWatchDirectoryWorkerThread::Instance())
                w->Touch();
        }
    }
    flushPendingFrom();
    m_lastBatch = GetPerfSeconds();
}

void TWatchDirectoryThread::executeInternal()
{
    if (m_fd < 0)
        return;
    if (!QFileInfo(m_folder).isDir()) {
        WriteLog("TWatchDirectoryThread", LOG_ERROR,
                 QStringLiteral("Failed to register filesystemlistener for ") + m_folder + QStringLiteral(": ") + SysError(ENOENT));
        // Set on failure too, so that a caller waiting for Ready does not wait for ever.
        m_ready = true;
        return;
    }
    addTree(QString(), false);
    m_ready = true;
    std::vector<char> buffer(kBufferSize);
    while (!Terminated()) {
        pollfd p{m_fd, POLLIN, 0};
        // The 100 ms limit bounds how long a stop request goes unnoticed while no events arrive.
        const int r = ::poll(&p, 1, 100);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            WriteLog("TWatchDirectoryThread", LOG_ERROR, QStringLiteral("Unexpected error: ") + SysError(errno));
            ::usleep(500000); // a failing poll must not spin
            continue;
        }
        if (r == 0 || Terminated())
            continue;
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        // The descriptor is non-blocking, so a read without data returns an error instead of
        // hanging; the loop simply polls again.
        if (n <= 0)
            continue;
        handleBuffer(buffer.data(), n);
    }
}

void TWatchDirectoryThread::LostNotifications()
{
    WriteLog("TWatchDirectoryThread", LOG_ERROR,
             QStringLiteral("Change notifications for %1 were lost (queue overflow); the folder is compared again").arg(m_folder));
    // The empty name stands for the root, so the worker receives m_folder itself.
    ForwardChangedFolder(QString());
}

void TWatchDirectoryThread::ForwardAdded(const QString& name)
{
    auto* w = TWatchDirectoryWorkerThread::Instance();
    // relOf gives an empty name for an unknown watch; without this test the root folder would be
    // queued as a file.
    if (!w || name.isEmpty())
        return;
    w->QueueNewFile(m_folder + name);
    m_recent.insert(name.toUpper());
}

void TWatchDirectoryThread::ForwardRemoved(const QString& name)
{
    auto* w = TWatchDirectoryWorkerThread::Instance();
    if (!w || name.isEmpty())
        return;
    w->QueueRemovedFile(m_folder + name);
    m_recent.insert(name.toUpper());
}

void TWatchDirectoryThread::ForwardChangedFolder(const QString& name)
{
    // The empty name is the root itself (a lost notification burst).
    if (auto* w = TWatchDirectoryWorkerThread::Instance())
        w->QueueChangedFolder(m_folder + name);
}

void TWatchDirectoryThread::ForwardRename(const QString& oldName, const QString& newName)
{
    auto* w = TWatchDirectoryWorkerThread::Instance();
    if (!w || oldName.isEmpty() || newName.isEmpty())
        return;
    w->QueueRename(m_folder + oldName, m_folder + newName);
    // Both names are remembered, so that a close after writing in the same burst does not queue
    // the renamed file again.
    m_recent.insert(oldName.toUpper());
    m_recent.insert(newName.toUpper());
}

// ---- TWatchDirectoryRegistry ----------------------------------------------------------

TWatchDirectoryRegistry* WatchDirectoryRegistry()
{
    static TWatchDirectoryRegistry registry;
    return &registry;
}

// Refuses a folder that lies in a watched root; the second test repeats this with a closing slash.
// It does not lock m_lock itself, because Register calls it with that mutex held and std::mutex
// cannot be locked twice by one thread.
bool TWatchDirectoryRegistry::CanWatch(const QString& folder)
{
    for (TWatchDirectoryThread* t : m_threads)
        if (IsPathInFolder(folder, t->Folder()) || IsPathInFolder(WithSlash(folder), t->Folder()))
            return false;
    return true;
}

// Keeps the roots free of overlaps in both directions. With "/music/" watched, "/music/rock/" is
// rejected; with "/music/rock/" watched, "/music/" is accepted and the narrower thread is told to
// stop.
bool TWatchDirectoryRegistry::Register(TWatchDirectoryThread* thread)
{
    std::lock_guard<std::mutex> g(m_lock);
    if (!CanWatch(thread->Folder())) {
        WriteLog("TWatchDirectoryRegistry", LOG_INFO,
                 QStringLiteral("Rejecting WatchDirectoryThread for ") + thread->Folder() + QStringLiteral(" because it is already watched"));
        thread->Terminate();
        return false;
    }
    // Runs backwards, so that removeAt does not shift entries still to be visited.
    for (qsizetype i = m_threads.size() - 1; i >= 0; --i) {
        TWatchDirectoryThread* t = m_threads.at(i);
        if (IsPathInFolder(t->Folder(), thread->Folder())) {
            WriteLog("TWatchDirectoryRegistry", LOG_INFO,
                     QStringLiteral("Termination WatchDirectoryThread for ") + t->Folder() + QStringLiteral(" because it is covered by ")
                         + thread->Folder());
            t->Terminate();
            m_threads.removeAt(i);
        }
    }
    WriteLog("TWatchDirectoryRegistry", LOG_INFO, QStringLiteral("Now watching ") + thread->Folder());
    m_threads << thread;
    return true;
}

bool TWatchDirectoryRegistry::Unregister(TWatchDirectoryThread* thread)
{
    std::lock_guard<std::mutex> g(m_lock);
    const qsizetype i = m_threads.indexOf(thread);
    if (i < 0)
        return false;
    WriteLog("TWatchDirectoryRegistry", LOG_INFO, QStringLiteral("Unregistering ") + thread->Folder());
    m_threads.removeAt(i);
    return true;
}

// Empties the list under the lock but signals the threads after releasing it, since each thread's
// destructor takes the same lock in Unregister. It sets the stop flags and does not wait for the
// threads to end.
void TWatchDirectoryRegistry::StopAll()
{
    QList<TWatchDirectoryThread*> list;
    {
        std::lock_guard<std::mutex> g(m_lock);
        list = m_threads;
        m_threads.clear();
    }
    for (TWatchDirectoryThread* t : list) {
        t->StopWatching();
        ::usleep(10000);
    }
}

QStringList TWatchDirectoryRegistry::Folders()
{
    std::lock_guard<std::mutex> g(m_lock);
    QStringList l;
    for (TWatchDirectoryThread* t : m_threads)
        l << t->Folder();
    return l;
}

void RestartWatchDirectories(const std::function<void(int, int)>& progress)
{
    WatchDirectoryRegistry()->StopAll();
    if (!RegistryReadBoolDefault(QStringLiteral("Settings\\WatchDirs"), QStringLiteral("Enabled"), true))
        return;
    QStringList dirs;
    if (TSettings* s = TMerge::EngineSettings())
        s->LoadWatchDirs(dirs);
    // Sorting puts a parent before its subfolders, so a nested entry is rejected by Register
    // instead of starting first and being replaced by its parent.
    dirs.sort(Qt::CaseInsensitive);
    for (const QString& d : std::as_const(dirs))
        new TWatchDirectoryThread(d, progress);
}

// ---- write-access probes ----------------------------------------------------------------

bool IsFolderPath(const QString& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder here, unlike in
    // addTree.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasUserWriteAccess(const QString& path, bool probe)
{
    bool isFolder = false, exists = false;
    try {
        isFolder = IsFolderPath(path);
        exists = isFolder || QFileInfo::exists(path);
    } catch (...) {
        LogCaught();
        return true;
    }
    if (!exists)
        return true;
    // access tests the rights of the real user. A refusal is final unless probe is set, in which
    // case an actual write decides.
    bool result = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    if (!result && probe) {
        if (isFolder) {
            const QString probeFile = WithSlash(path) + QStringLiteral("$$$temp.$$$");
            QFile f(probeFile);
            // Opening alone is not enough: the result is true only when bytes were accepted as
            // well. The probe file is removed whatever the outcome.
            result = f.open(QIODevice::WriteOnly) && f.write("Melomark\r\n") > 0;
            f.close();
            QFile::remove(probeFile);
        } else if (CheckFileWriteAccess(path)) {
            WriteLog(nullptr, LOG_DEBUG, QStringLiteral("R/W Access recheck succeeded for ") + path);
            result = true;
        }
    }
    return result;
}
