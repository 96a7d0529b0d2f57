#include "database/LibraryHolder.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

// SQLite's lock bytes (os_unix.c): the pending byte at 1 GiB, the reserved
// byte after it, then the 510 bytes of shared locks. They lie in a page that
// SQLite never stores data in.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;
// Ours: "waiting for its user with unsaved changes", apart from SQLite's.
constexpr off_t kWaitingByte = kPendingByte + 1024;
// Ours: "waiting for the write lock".
constexpr off_t kWantsWriteByte = kPendingByte + 1025;

std::mutex g_lock;

// One descriptor per library path, kept open for the life of the process:
// closing any descriptor of a file drops every lock the process holds on it,
// SQLite's included.
int LockDescriptor(const QString& databaseFile)
{
    static QHash<QString, int> descriptors;
    const auto it = descriptors.constFind(databaseFile);
    if (it != descriptors.constEnd())
        return *it;
    const int fd = ::open(QFile::encodeName(databaseFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        descriptors.insert(databaseFile, fd);
    return fd;
}

QHash<QString, int>& OwnWriteWaits()
{
    static QHash<QString, int> waits;
    return waits;
}

bool SetReadLock(int fd, off_t byte, bool locked)
{
    struct flock l {};
    l.l_type = locked ? F_RDLCK : F_UNLCK;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return ::fcntl(fd, F_SETLK, &l) == 0;
}

QSet<QString>& OwnMarks()
{
    static QSet<QString> marks;
    return marks;
}

// The process whose lock conflicts with a lock of `type` on the range, 0 when none.
qint64 Conflicting(int fd, short type, off_t start, off_t length)
{
    struct flock q {};
    q.l_type = type;
    q.l_whence = SEEK_SET;
    q.l_start = start;
    q.l_len = length;
    if (::fcntl(fd, F_GETLK, &q) != 0 || q.l_type == F_UNLCK)
        return 0;
    return q.l_pid > 0 ? qint64(q.l_pid) : 0;
}

} // namespace

QString ProgramNameOfProcess(qint64 pid)
{
    if (pid <= 0)
        return QString();
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString name = QString::fromUtf8(f.readAll()).trimmed();
    if (name == QLatin1String("MeloMK"))
        return QStringLiteral("Melomark");
    return name;
}

TLibraryHolder FindLibraryHolder(const QString& databaseFile)
{
    TLibraryHolder h;
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        const int fd = databaseFile.isEmpty() ? -1 : LockDescriptor(databaseFile);
        if (fd >= 0) {
            qint64 writer = Conflicting(fd, F_WRLCK, kReservedByte, 1);
            if (!writer)
                writer = Conflicting(fd, F_WRLCK, kPendingByte, 1);
            if (!writer) // an exclusive lock: a write lock over the shared bytes
                writer = Conflicting(fd, F_RDLCK, kSharedFirst, kSharedSize);
            const qint64 waiting = Conflicting(fd, F_WRLCK, kWaitingByte, 1);
            h.Pid = writer ? writer : waiting;
            h.UnsavedChanges = waiting && (!writer || waiting == writer);
        }
        // Locks of this process do not conflict with its own look-ups.
        if (!h.Pid && OwnMarks().contains(databaseFile)) {
            h.Pid = qint64(::getpid());
            h.UnsavedChanges = true;
        }
        h.OwnProcess = h.Pid == qint64(::getpid());
        h.Program = h.OwnProcess && QCoreApplication::instance() ? QCoreApplication::applicationName() : ProgramNameOfProcess(h.Pid);
        if (h.Program == QLatin1String("MeloMK"))
            h.Program = QStringLiteral("Melomark");
    } catch (...) {
        // Only the message is poorer without it.
        return TLibraryHolder();
    }
    return h;
}

void MarkWaitingWithChanges(const QString& databaseFile, bool waiting)
{
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        QSet<QString>& marks = OwnMarks();
        if (marks.contains(databaseFile) == waiting)
            return;
        if (waiting)
            marks.insert(databaseFile);
        else
            marks.remove(databaseFile);
        const int fd = LockDescriptor(databaseFile);
        if (fd < 0)
            return;
        // Without the lock other programs wait out their time-out: no harm.
        (void)SetReadLock(fd, kWaitingByte, waiting);
    } catch (...) {
        // The mark only shortens other programs' waits: the work goes on.
        LogCaught(LOG_DEBUG);
    }
}

void MarkWaitingToWrite(const QString& databaseFile, bool waiting)
{
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        int& count = OwnWriteWaits()[databaseFile];
        const int before = count;
        count = std::max(0, count + (waiting ? 1 : -1));
        if ((before > 0) == (count > 0))
            return;
        const int fd = LockDescriptor(databaseFile);
        // Without the lock this program waits its turn as before.
        if (fd >= 0)
            (void)SetReadLock(fd, kWantsWriteByte, count > 0);
    } catch (...) {
        // The mark only lets this program in sooner: the wait goes on.
        LogCaught(LOG_DEBUG);
    }
}

void RenewWaitingToWrite(const QString& databaseFile)
{
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        if (OwnWriteWaits().value(databaseFile) <= 0)
            return;
        const int fd = LockDescriptor(databaseFile);
        if (fd >= 0)
            (void)SetReadLock(fd, kWantsWriteByte, true);
    } catch (...) {
        // As the first mark: without it this program waits its turn as before.
        LogCaught(LOG_DEBUG);
    }
}

bool AnotherProgramWaitsToWrite(const QString& databaseFile)
{
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        const int fd = databaseFile.isEmpty() ? -1 : LockDescriptor(databaseFile);
        return fd >= 0 && Conflicting(fd, F_WRLCK, kWantsWriteByte, 1) != 0;
    } catch (...) {
        // Not knowing, this program goes on without giving a turn.
        LogCaught(LOG_DEBUG);
        return false;
    }
}

QString LibraryBusyText(const TLibraryHolder& holder)
{
    if (holder.Pid <= 0)
        return QCoreApplication::translate("TLibraryHolder",
                                           "Die Bibliothek wird von einem anderen Programm verwendet; versuchen Sie es erneut, wenn es fertig ist");
    const QString program = holder.Program.isEmpty() ? QCoreApplication::translate("TLibraryHolder", "einem anderen Programm")
                                                     : holder.Program;
    if (holder.UnsavedChanges)
        return QCoreApplication::translate("TLibraryHolder",
                                           "Die Bibliothek wird von %1 (Prozess %2) mit ungespeicherten Änderungen verwendet; "
                                           "dort übernehmen oder verwerfen, oder das Programm schließen.")
            .arg(program)
            .arg(holder.Pid);
    return QCoreApplication::translate("TLibraryHolder",
                                       "Die Bibliothek wird von %1 (Prozess %2) verwendet; versuchen Sie es erneut, wenn es fertig ist")
        .arg(program)
        .arg(holder.Pid);
}
