#include "core/ExecuteProgram.h"

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sched.h>
#include <set>
#include <pthread.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif
#include <sys/stat.h>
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

void ReapChild(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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

enum class TWaitEnd { Ended, TimedOut, Stopped };

// Waits until the process has ended (without reaping it), the time-out
// passes or shouldStop answers true (asked every 50 ms).
TWaitEnd WaitForEnd(pid_t pid, quint32 timeoutMs, const std::function<bool()>& shouldStop = {})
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
    TWaitEnd result = TWaitEnd::TimedOut;
    for (;;) {
        if (ended()) {
            result = TWaitEnd::Ended;
            break;
        }
        if (shouldStop && shouldStop()) {
            result = TWaitEnd::Stopped;
            break;
        }
        int waitMs;
        if (infinite) {
            waitMs = pidfd >= 0 ? -1 : 10;
        } else {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (left <= 0)
                break;
            waitMs = pidfd >= 0 ? int(std::min<long long>(left, 1000000)) : int(std::min<long long>(left, 10));
        }
        if (shouldStop && (waitMs < 0 || waitMs > 50))
            waitMs = 50;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, waitMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return result;
}

// Ends a process started in its own process group: SIGTERM to the group,
// SIGKILL to what is left after graceMs. The process itself is not reaped.
void EndProcessGroup(pid_t pid, int graceMs)
{
    ::kill(-pid, SIGTERM);
    WaitForEnd(pid, quint32(std::max(graceMs, 0)));
    // Whatever is left of the group goes now, also children of a program
    // that ended on SIGTERM; the unreaped leader keeps the group id ours.
    ::kill(-pid, SIGKILL);
    WaitForEnd(pid, INFINITE_TIMEOUT);
}

// The program file execvp would run for name: name itself when it holds a
// "/", else the first executable regular file of that name on PATH. Answers
// the errno value of the failure (ENOENT, EACCES) or 0.
int ResolveProgram(const QByteArray& name, QByteArray& path)
{
    struct stat st;
    if (name.contains('/')) {
        path = name;
        return 0; // execve reports what is wrong with it
    }
    QByteArray envPath = qgetenv("PATH");
    if (envPath.isEmpty())
        envPath = "/usr/local/bin:/usr/bin:/bin";
    int err = ENOENT;
    for (const QByteArray& dir : envPath.split(':')) {
        const QByteArray candidate = (dir.isEmpty() ? QByteArray(".") : dir) + '/' + name;
        if (::stat(candidate.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::access(candidate.constData(), X_OK) == 0) {
            path = candidate;
            return 0;
        }
        err = EACCES;
    }
    return err;
}

// Starts the process. Everything the child does between fork and exec is
// async-signal-safe; a failure there travels back through a close-on-exec
// pipe, so the caller learns why the program did not start. Returns the pid,
// or -errno.
// Where a started program's streams and environment come from; -1 and
// nullptr keep the plain behaviour (hidden: all three on /dev/null).
struct TChildSetup {
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    char** envp = nullptr;
    bool ownGroup = false;
};

pid_t StartProcess(const QByteArray& program, std::vector<char*>& argv, const QByteArray& dir, bool hidden,
                   int nice, const cpu_set_t* affinity, const TChildSetup& setup = TChildSetup())
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -errno;
    sigset_t all, old;
    sigfillset(&all);
    // No signal handler of ours may run in the child before exec.
    pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM}) {
            struct sigaction sa {};
            sa.sa_handler = SIG_DFL;
            ::sigaction(sig, &sa, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int err = 0;
        if (!dir.isEmpty() && ::chdir(dir.constData()) != 0)
            err = errno;
        if (!err && setup.ownGroup && ::setpgid(0, 0) != 0)
            err = errno;
        if (!err && !hidden && setup.stdinFd >= 0 && ::dup2(setup.stdinFd, 0) < 0)
            err = errno;
        if (!err && hidden) {
            const int fd = ::open("/dev/null", O_RDWR);
            if (fd < 0)
                err = errno;
            else {
                ::dup2(setup.stdinFd >= 0 ? setup.stdinFd : fd, 0);
                ::dup2(setup.stdoutFd >= 0 ? setup.stdoutFd : fd, 1);
                ::dup2(setup.stderrFd >= 0 ? setup.stderrFd : fd, 2);
                if (fd > 2)
                    ::close(fd);
            }
        }
        if (!err) {
            if (nice > 0) {
                errno = 0;
                const int current = ::getpriority(PRIO_PROCESS, 0);
                if (errno != 0 || current < nice)
                    ::setpriority(PRIO_PROCESS, 0, nice);
            }
            if (affinity)
                ::sched_setaffinity(0, sizeof(cpu_set_t), affinity);
#ifdef CLOSE_RANGE_CLOEXEC
            // Handles are not inherited: nothing of ours beyond the standard three.
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
            ::execve(program.constData(), argv.data(), setup.envp ? setup.envp : environ);
            err = errno;
        }
        ssize_t unused = ::write(pipeFds[1], &err, sizeof err);
        (void)unused;
        ::_exit(127);
    }
    const int forkErr = errno;
    if (pid > 0 && setup.ownGroup)
        ::setpgid(pid, pid); // the child does the same; whichever comes first
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return -forkErr;
    }
    int childErr = 0;
    ssize_t n;
    while ((n = ::read(pipeFds[0], &childErr, sizeof childErr)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    if (n == ssize_t(sizeof childErr)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -(childErr ? childErr : EINVAL);
    }
    return pid;
}

} // namespace

struct TProgramGroupAccess {
    // Held from the look at the group to the program's place in it: a start
    // either comes before EndAll and is ended by it, or is refused.
    static std::unique_lock<std::mutex> Lock(TProgramGroup& group) { return std::unique_lock<std::mutex>(group.m_lock); }
    static bool Ended(const TProgramGroup& group) { return group.m_ended; }
    static void Add(TProgramGroup& group, pid_t pid, bool ownGroup)
    {
        group.m_programs[qint64(pid)] = TProgramGroup::TMember{ownGroup, std::this_thread::get_id()};
    }
    // An ended program leaves the group and is reaped under its lock, so
    // EndAll never signals an id that was reaped (and may be reused).
    static void Reap(TProgramGroup& group, pid_t pid)
    {
        {
            std::lock_guard<std::mutex> g(group.m_lock);
            Unregister(pid);
            group.m_programs.erase(qint64(pid));
            ReapChild(pid);
        }
        group.m_reaped.notify_all();
    }
};

namespace {

// Forgets an ended program (in its group too) and reaps it.
void ForgetAndReap(pid_t pid, const std::shared_ptr<TProgramGroup>& group)
{
    if (group) {
        TProgramGroupAccess::Reap(*group, pid);
        return;
    }
    Unregister(pid);
    ReapChild(pid);
}

} // namespace

bool TProgramGroup::EndAll(int graceMs)
{
    try {
        std::unique_lock<std::mutex> lk(m_lock);
        m_ended = true;
        if (m_programs.empty())
            return true;
        // Under the lock every id here is still unreaped: it names our child.
        auto signalAll = [this](int signalNumber) {
            for (const auto& [pid, member] : m_programs) {
                if (member.OwnGroup)
                    ::kill(pid_t(-pid), signalNumber);
                ::kill(pid_t(pid), signalNumber);
            }
        };
        const std::thread::id self = std::this_thread::get_id();
        // Done when nothing is left but programs this thread waits for
        // itself, and those have ended (they are reaped when it returns).
        const auto settled = [this, self] {
            for (const auto& [pid, member] : m_programs) {
                if (member.Waiter != self)
                    return false;
                siginfo_t info{};
                info.si_pid = 0;
                if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
                    return false;
            }
            return true;
        };
        // The own programs' ends send no notice: look again every few ms.
        const auto waitSettled = [&](std::chrono::milliseconds limit) {
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (!settled()) {
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
                m_reaped.wait_for(lk, std::chrono::milliseconds(20));
            }
            return true;
        };
        WriteLog(nullptr, LOG_INFO, QStringLiteral("Ending %1 program(s) of a finished piece of work").arg(m_programs.size()));
        signalAll(SIGTERM);
        if (waitSettled(std::chrono::milliseconds(std::max(graceMs, 0))))
            return true;
        signalAll(SIGKILL);
        // The threads that started them reap them as soon as they end; the
        // bound only keeps a thread that never comes back from hanging its
        // caller for good.
        if (waitSettled(std::chrono::seconds(60)))
            return true;
        WriteLog(nullptr, LOG_ERROR, QStringLiteral("%1 program(s) of a finished piece of work were not reaped").arg(m_programs.size()));
        return false;
    } catch (const std::exception& e) {
        LogException("ExecuteAndWait", QStringLiteral("Ending the programs of a piece of work"), &e);
        return false;
    }
}

bool TProgramGroup::Ended() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_ended;
}

int TProgramGroup::Count() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return int(m_programs.size());
}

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
    QStringList args;
    QString current;
    bool inToken = false; // "" makes an (empty) argument too
    bool quoted = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                quoted = !quoted;
            }
            inToken = true;
        } else if (!quoted && c.isSpace()) {
            if (inToken)
                args.append(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken)
        args.append(current);
    return args;
}

int ExecuteAndWait(const QString& commandLine, const QString& workingFolder, int showMode, int creationFlags,
                   quint64 affinityMask, quint32 timeoutMs)
{
    return ExecuteAndWait(SplitCommandLine(commandLine), workingFolder, showMode, creationFlags, affinityMask,
                          timeoutMs);
}

namespace {

// Opens a file a started program writes its output to.
int OpenOutputFile(const QString& path, QString& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        error = QStringLiteral("%1: %2").arg(path, GetOSErrorText(errno));
    return fd;
}

// The inherited environment with the given "NAME=VALUE" entries in place.
std::vector<QByteArray> MergedEnvironment(const QStringList& entries)
{
    std::vector<QByteArray> env;
    QList<QByteArray> added;
    for (const QString& e : entries)
        added << QFile::encodeName(e);
    for (char** e = environ; e && *e; ++e) {
        const QByteArray v(*e);
        const QByteArray name = v.left(v.indexOf('=') + 1);
        bool replaced = false;
        for (const QByteArray& a : added)
            if (!name.isEmpty() && a.startsWith(name))
                replaced = true;
        if (!replaced)
            env.push_back(v);
    }
    for (const QByteArray& a : added)
        env.push_back(a);
    return env;
}

// Writes the input into the pipe until it ends, the program stops reading,
// the deadline passes or shouldStop answers true (asked about every 50 ms);
// closes the pipe. SIGPIPE is blocked for this thread meanwhile, and one
// raised by a write is taken back before the mask returns, so a program that
// exits early cannot end ours.
void FeedInput(int fd, const TProcessInput& input, quint32 timeoutMs, const std::function<bool()>& shouldStop)
{
    using clock = std::chrono::steady_clock;
    const bool infinite = timeoutMs == INFINITE_TIMEOUT;
    const auto deadline = clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool broken = false;
    std::vector<char> buf(65536);
    auto lastAsked = clock::now();
    // A program that reads its input for its whole run is stopped here too.
    auto stopNow = [&] {
        if (!shouldStop || clock::now() - lastAsked < std::chrono::milliseconds(50))
            return false;
        lastAsked = clock::now();
        return shouldStop();
    };
    try {
        while (!broken) {
            if (stopNow())
                break;
            const qint64 n = input(buf.data(), qint64(buf.size()));
            if (n <= 0) {
                if (n < 0)
                    WriteLog(nullptr, LOG_WARN, QStringLiteral("ExecuteAndWait: the program's input ended early"));
                break;
            }
            qint64 done = 0;
            while (done < n) {
                if (stopNow()) {
                    broken = true;
                    break;
                }
                int waitMs = -1;
                if (!infinite) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
                    if (left <= 0) {
                        broken = true;
                        break;
                    }
                    waitMs = int(std::min<long long>(left, 1000000));
                }
                if (shouldStop && (waitMs < 0 || waitMs > 50))
                    waitMs = 50;
                pollfd p{fd, POLLOUT, 0};
                const int r = ::poll(&p, 1, waitMs);
                // A slice without room: ask again (the deadline is looked at above).
                if ((r < 0 && errno == EINTR) || (r == 0 && shouldStop))
                    continue;
                if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
                    broken = true;
                    break;
                }
                const ssize_t w = ::write(fd, buf.data() + done, size_t(n - done));
                if (w < 0) {
                    if (errno == EINTR || errno == EAGAIN)
                        continue;
                    broken = true; // EPIPE: the program no longer reads
                    break;
                }
                done += w;
            }
        }
    } catch (const std::exception& e) {
        LogException("ExecuteAndWait", QStringLiteral("Reading the program's input failed"), &e);
    }
    ::close(fd);
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
        const timespec zero{0, 0};
        ::sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TExecuteResult RunProgram(const QStringList& argv, const TExecuteOptions& options, quint64 affinityMask)
{
    TExecuteResult r;
    if (argv.isEmpty() || argv.first().isEmpty()) {
        WriteLog(nullptr, LOG_ERROR, QStringLiteral("ExecuteAndWait: no program given"));
        r.ExitCode = EINVAL;
        return r;
    }
    const int flags = options.CreationFlags == EXECUTE_DEFAULT_PRIORITY ? DefaultExecutePriorityClass() : options.CreationFlags;

    std::vector<QByteArray> encoded;
    encoded.reserve(std::size_t(argv.size()));
    for (const QString& a : argv) {
        // A NUL would silently cut an argument short.
        if (a.contains(QChar(0))) {
            WriteLog(nullptr, LOG_ERROR, QStringLiteral("ExecuteAndWait: argument with a NUL character refused"));
            r.ExitCode = EINVAL;
            return r;
        }
        encoded.push_back(QFile::encodeName(a));
    }
    std::vector<char*> cargv;
    for (QByteArray& a : encoded)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    if (options.WorkingFolder.contains(QChar(0))) {
        r.ExitCode = EINVAL;
        return r;
    }

    TChildSetup setup;
    std::vector<QByteArray> env;
    std::vector<char*> cenv;
    if (!options.Environment.isEmpty()) {
        env = MergedEnvironment(options.Environment);
        for (QByteArray& e : env)
            cenv.push_back(e.data());
        cenv.push_back(nullptr);
        setup.envp = cenv.data();
    }
    const bool ending = options.EndOnTimeout;
    setup.ownGroup = ending;
    auto closeOutputs = [&setup] {
        if (setup.stdoutFd >= 0)
            ::close(setup.stdoutFd);
        if (setup.stderrFd >= 0)
            ::close(setup.stderrFd);
        setup.stdoutFd = setup.stderrFd = -1;
    };
    if (options.ShowMode == SW_HIDE) {
        if (!options.StdoutFile.isEmpty() && (setup.stdoutFd = OpenOutputFile(options.StdoutFile, r.OutputError)) < 0)
            r.ExitCode = EIO;
        else if (!options.StderrFile.isEmpty() && (setup.stderrFd = OpenOutputFile(options.StderrFile, r.OutputError)) < 0)
            r.ExitCode = EIO;
        if (r.ExitCode) {
            closeOutputs();
            WriteLog(nullptr, LOG_ERROR, QStringLiteral("ExecuteAndWait: could not start \"%1\": %2").arg(argv.first(), r.OutputError));
            return r;
        }
    }

    QByteArray program;
    int rc = ResolveProgram(encoded.front(), program);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64; ++cpu)
        if (affinityMask & (quint64(1) << cpu))
            CPU_SET(cpu, &set);
    pid_t pid = 0;
    int inputFds[2] = {-1, -1};
    if (rc == 0 && options.Input && ::pipe2(inputFds, O_CLOEXEC) != 0)
        rc = errno;
    setup.stdinFd = inputFds[0];
    std::unique_lock<std::mutex> groupLock;
    bool refused = false;
    if (rc == 0 && options.Group) {
        groupLock = TProgramGroupAccess::Lock(*options.Group);
        refused = TProgramGroupAccess::Ended(*options.Group);
    }
    if (rc == 0 && !refused) {
        // The child lowers its own priority before exec; raising never happens.
        pid = StartProcess(program, cargv, QFile::encodeName(options.WorkingFolder), options.ShowMode == SW_HIDE,
                           NiceLevelForPriorityClass(flags), affinityMask ? &set : nullptr, setup);
        if (pid < 0)
            rc = -pid;
        else if (options.Group)
            TProgramGroupAccess::Add(*options.Group, pid, setup.ownGroup);
    }
    if (groupLock.owns_lock())
        groupLock.unlock();
    closeOutputs();
    if (inputFds[0] >= 0)
        ::close(inputFds[0]);
    if ((rc != 0 || refused) && inputFds[1] >= 0)
        ::close(inputFds[1]);
    if (refused) {
        WriteLog(nullptr, LOG_INFO, QStringLiteral("ExecuteAndWait: \"%1\" not started: its work has ended").arg(argv.first()));
        r.Stopped = true;
        r.ExitCode = ECANCELED;
        return r;
    }
    if (rc != 0) {
        WriteLog(nullptr, LOG_ERROR,
                 QStringLiteral("ExecuteAndWait: could not start \"%1\": %2 (%3)")
                     .arg(argv.first(), GetOSErrorText(rc), QString::number(rc)));
        r.ExitCode = rc;
        return r;
    }
    r.Started = true;
    {
        std::lock_guard<std::mutex> g(g_procLock);
        g_procs.insert(pid);
    }

    PostMainMessage(WM_EXTERNALPROCESS, qintptr(pid), 1);

    quint32 timeoutMs = options.TimeoutMs;
    if (options.Input) {
        const auto fedFrom = std::chrono::steady_clock::now();
        FeedInput(inputFds[1], options.Input, timeoutMs, options.ShouldStop);
        if (timeoutMs != INFINITE_TIMEOUT) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - fedFrom).count();
            timeoutMs = spent >= timeoutMs ? 0 : quint32(timeoutMs - spent);
        }
    }
    TWaitEnd end = WaitForEnd(pid, timeoutMs, options.ShouldStop);
    if (end != TWaitEnd::Ended && ending) {
        WriteLog(nullptr, LOG_WARN,
                 end == TWaitEnd::Stopped
                     ? QStringLiteral("ExecuteAndWait: \"%1\" is ended on request").arg(argv.first())
                     : QStringLiteral("ExecuteAndWait: \"%1\" still runs after %2 ms; ended").arg(argv.first(), QString::number(options.TimeoutMs)));
        r.TimedOut = end == TWaitEnd::TimedOut;
        r.Stopped = end == TWaitEnd::Stopped;
        EndProcessGroup(pid, options.KillGraceMs);
        end = TWaitEnd::Ended;
    }
    if (end == TWaitEnd::Ended) {
        siginfo_t info{};
        const bool readable = ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        r.ExitCode = readable ? ExitCodeOf(info) : WAIT_TIMEOUT_RESULT;
        ForgetAndReap(pid, options.Group);
    } else {
        r.ExitCode = STILL_ACTIVE_RESULT;
        r.TimedOut = end == TWaitEnd::TimedOut;
        r.Stopped = end == TWaitEnd::Stopped;
        WriteLog(nullptr, LOG_WARN,
                 QStringLiteral("ExecuteAndWait: \"%1\" still runs after %2 ms; left running").arg(argv.first(), QString::number(options.TimeoutMs)));
        // Someone must reap it when it ends, or it stays a zombie.
        std::thread([pid, group = options.Group]() {
            siginfo_t info{};
            while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
            }
            ForgetAndReap(pid, group);
        }).detach();
    }

    PostMainMessage(WM_EXTERNALPROCESS, qintptr(pid), -1);
    return r;
}

} // namespace

int ExecuteAndWait(const QStringList& argv, const QString& workingFolder, int showMode, int creationFlags,
                   quint64 affinityMask, quint32 timeoutMs)
{
    TExecuteOptions options;
    options.WorkingFolder = workingFolder;
    options.ShowMode = showMode;
    options.CreationFlags = creationFlags;
    options.TimeoutMs = timeoutMs;
    return RunProgram(argv, options, affinityMask).ExitCode;
}

int ExecuteAndWaitWithInput(const QStringList& argv, const QString& workingFolder, const TProcessInput& input,
                            int showMode, int creationFlags, quint64 affinityMask, quint32 timeoutMs)
{
    TExecuteOptions options;
    options.WorkingFolder = workingFolder;
    options.ShowMode = showMode;
    options.CreationFlags = creationFlags;
    options.TimeoutMs = timeoutMs;
    options.Input = input;
    return RunProgram(argv, options, affinityMask).ExitCode;
}

TExecuteResult ExecuteProgram(const QStringList& argv, const TExecuteOptions& options)
{
    return RunProgram(argv, options, 0);
}

bool TerminateExternalProcess(qintptr processId)
{
    return SignalExternalProcess(processId, SIGTERM);
}

bool SignalExternalProcess(qintptr processId, int signalNumber)
{
    std::lock_guard<std::mutex> g(g_procLock);
    const pid_t pid = pid_t(processId);
    if (pid <= 0 || !g_procs.count(pid))
        return false;
    // What a program that leads a group of its own started goes with it.
    if (::getpgid(pid) == pid)
        ::kill(-pid, signalNumber);
    return ::kill(pid, signalNumber) == 0;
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
