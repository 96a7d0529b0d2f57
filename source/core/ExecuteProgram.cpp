#include "core/ExecuteProgram.h"

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sched.h>
#include <set>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Processes started here and not yet reaped. A process id leaves this set
// before it is reaped, so TerminateExternalProcess never signals a process
// that merely reuses the id.
std::mutex g_procLock;
std::set<pid_t> g_procs;

void Unregister(pid_t pid)
{
    std::lock_guard<std::mutex> g(g_procLock);
    g_procs.erase(pid);
}

int ExitCodeOf(const siginfo_t& info)
{
    switch (info.si_code) {
    case CLD_EXITED:
        return info.si_status;
    case CLD_KILLED:
    case CLD_DUMPED:
        return 128 + info.si_status;
    default:
        return WAIT_TIMEOUT_RESULT;
    }
}

int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Waits until the process has ended (without reaping it) or the time-out
// passes. True when it has ended.
bool WaitForEnd(pid_t pid, quint32 timeoutMs)
{
    using clock = std::chrono::steady_clock;
    const bool infinite = timeoutMs == INFINITE_TIMEOUT;
    const auto deadline = clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
    const int pidfd = OpenPidFd(pid);
    auto ended = [pid]() {
        siginfo_t info{};
        info.si_pid = 0;
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return errno != EINTR; // ECHILD: gone already; nothing more to wait for
        return info.si_pid == pid;
    };
    bool done = false;
    while (!(done = ended())) {
        int waitMs;
        if (infinite) {
            waitMs = pidfd >= 0 ? -1 : 10;
        } else {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (left <= 0)
                break;
            waitMs = pidfd >= 0 ? int(std::min<long long>(left, 1000000)) : int(std::min<long long>(left, 10));
        }
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, waitMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return done;
}

struct SpawnResources {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnResources()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnResources()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

} // namespace

int NiceLevelForPriorityClass(int creationFlags)
{
    if (creationFlags & IDLE_PRIORITY_CLASS)
        return 19;
    if (creationFlags & BELOW_NORMAL_PRIORITY_CLASS)
        return 10;
    // Normal, above normal, high and real-time all run at normal priority.
    return 0;
}

int DefaultExecutePriorityClass()
{
    return RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ExecutePriorityClass"),
                                      BELOW_NORMAL_PRIORITY_CLASS);
}

QStringList SplitCommandLine(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}

int ExecuteAndWait(const QString& commandLine, const QString& workingFolder, int showMode, int creationFlags,
                   quint64 affinityMask, quint32 timeoutMs)
{
    return ExecuteAndWait(SplitCommandLine(commandLine), workingFolder, showMode, creationFlags, affinityMask,
                          timeoutMs);
}

int ExecuteAndWait(const QStringList& argv, const QString& workingFolder, int showMode, int creationFlags,
                   quint64 affinityMask, quint32 timeoutMs)
{
    if (argv.isEmpty() || argv.first().isEmpty()) {
        WriteLog(nullptr, LOG_ERROR, QStringLiteral("ExecuteAndWait: no program given"));
        return EINVAL;
    }
    const int flags = creationFlags == EXECUTE_DEFAULT_PRIORITY ? DefaultExecutePriorityClass() : creationFlags;

    std::vector<QByteArray> encoded;
    encoded.reserve(std::size_t(argv.size()));
    for (const QString& a : argv)
        encoded.push_back(QFile::encodeName(a));
    std::vector<char*> cargv;
    for (QByteArray& a : encoded)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    SpawnResources r;
    const QByteArray dir = QFile::encodeName(workingFolder);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&r.actions, dir.constData());
    if (showMode == SW_HIDE) {
        posix_spawn_file_actions_addopen(&r.actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&r.actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&r.actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // Handles are not inherited: nothing of ours beyond the standard three.
    posix_spawn_file_actions_addclosefrom_np(&r.actions, 3);

    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&r.attr, &none);
    posix_spawnattr_setsigdefault(&r.attr, &defaults);
    posix_spawnattr_setflags(&r.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, cargv[0], &r.actions, &r.attr, cargv.data(), environ);
    if (rc != 0) {
        WriteLog(nullptr, LOG_ERROR,
                 QStringLiteral("ExecuteAndWait: could not start \"%1\": %2 (%3)")
                     .arg(argv.first(), GetOSErrorText(rc))
                     .arg(rc));
        return rc;
    }
    {
        std::lock_guard<std::mutex> g(g_procLock);
        g_procs.insert(pid);
    }

    // Lowering the child's priority after the start is allowed without
    // privileges; raising it never happens.
    const int nice = NiceLevelForPriorityClass(flags);
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (nice > 0 && !(errno == 0 && current >= nice))
        if (::setpriority(PRIO_PROCESS, id_t(pid), nice) != 0)
            WriteLog(nullptr, LOG_DEBUG, QStringLiteral("ExecuteAndWait: nice %1: %2").arg(nice).arg(GetOSErrorText(errno)));
    if (affinityMask != 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < 64; ++cpu)
            if (affinityMask & (quint64(1) << cpu))
                CPU_SET(cpu, &set);
        if (::sched_setaffinity(pid, sizeof set, &set) != 0)
            WriteLog(nullptr, LOG_DEBUG, QStringLiteral("ExecuteAndWait: affinity: %1").arg(GetOSErrorText(errno)));
    }

    PostMainMessage(WM_EXTERNALPROCESS, qintptr(pid), 1);

    int result;
    if (WaitForEnd(pid, timeoutMs)) {
        siginfo_t info{};
        const bool readable = ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        result = readable ? ExitCodeOf(info) : WAIT_TIMEOUT_RESULT;
        Unregister(pid);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        result = STILL_ACTIVE_RESULT;
        WriteLog(nullptr, LOG_WARN,
                 QStringLiteral("ExecuteAndWait: \"%1\" still runs after %2 ms; left running").arg(argv.first()).arg(timeoutMs));
        // Someone must reap it when it ends, or it stays a zombie.
        std::thread([pid]() {
            int status = 0;
            siginfo_t info{};
            while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
            }
            Unregister(pid);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }

    PostMainMessage(WM_EXTERNALPROCESS, qintptr(pid), -1);
    return result;
}

bool TerminateExternalProcess(qintptr processId)
{
    std::lock_guard<std::mutex> g(g_procLock);
    const pid_t pid = pid_t(processId);
    if (pid <= 0 || !g_procs.count(pid))
        return false;
    return ::kill(pid, SIGTERM) == 0;
}

QList<qintptr> RunningExternalProcesses()
{
    std::lock_guard<std::mutex> g(g_procLock);
    QList<qintptr> list;
    for (pid_t p : g_procs)
        list.append(qintptr(p));
    return list;
}

bool IsImageExtension(const QString& extension)
{
    QString e = extension.trimmed().toUpper();
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    if (e.isEmpty())
        return false;
    static const QStringList kImages = {
        QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("JPE"), QStringLiteral("JP2"),
        QStringLiteral("J2K"), QStringLiteral("JPC"),  QStringLiteral("JPF"), QStringLiteral("RAW"),
        QStringLiteral("BMP"), QStringLiteral("TIFF"), QStringLiteral("TIF"), QStringLiteral("PCX"),
        QStringLiteral("PNG"), QStringLiteral("PSD"),  QStringLiteral("GIF"), QStringLiteral("DAT")};
    return kImages.contains(e);
}

bool IsExecutableFile(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < fileName.lastIndexOf(QLatin1Char('/')))
        return false;
    return IsExecutableExtension(fileName.mid(dot + 1));
}
