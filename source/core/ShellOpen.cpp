// Opening a file or link with the desktop's opener (xdg-open). The opener is
// started from an argument vector and watched by a thread of its own until
// it ends: only its exit code says whether anything was opened, and the
// window that asked must not wait for it (an opener may run as long as the
// program it starts). A failure is logged and told to the user with the name
// and the opener's own words.
#include "core/SystemUtils.h"

#include "core/Logging.h"
#include "core/QuestionService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Openers still running, and failures whose message is not shown yet.
std::atomic<int> g_pending{0};

// What the opener says on its error channel is kept up to this size.
constexpr qsizetype kKeptErrorText = 4096;

QString Tr(const char* text) { return QCoreApplication::translate("SystemUtils", text); }

// The exit codes xdg-open documents.
QString ExitMeaning(int code)
{
    switch (code) {
    case 1: return Tr("Fehler in der Befehlszeile");
    case 2: return Tr("Die Datei existiert nicht");
    case 3: return Tr("Ein benötigtes Programm wurde nicht gefunden");
    case 4: return Tr("Das Öffnen ist fehlgeschlagen");
    }
    return QString();
}

void ShowOpenFailure(const QString& target, const QString& reason)
{
    ShowError(Tr("Die Datei oder Adresse konnte nicht geöffnet werden:") + QStringLiteral("\n\n") + target
              + QStringLiteral("\n\n") + reason);
}

// The message goes to the user on the thread of the windows; without a
// program object (a headless caller) right here.
void ReportFromWatcher(const QString& target, const QString& reason)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        ShowOpenFailure(target, reason);
        --g_pending;
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [target, reason] {
            ShowOpenFailure(target, reason);
            --g_pending;
        },
        Qt::QueuedConnection);
}

int PidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Reads what is there without waiting; false at the end of the channel.
bool ReadSome(int fd, QByteArray& kept)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (kept.size() < kKeptErrorText)
                kept.append(buffer, qMin<qsizetype>(n, kKeptErrorText - kept.size()));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void WatchOpener(pid_t pid, int errorFd, QString target, QString opener)
{
    const int pidFd = PidFd(pid);
    QByteArray said;
    bool channelOpen = true;
    int status = 0;
    for (;;) {
        pollfd fds[2] = {{errorFd, short(POLLIN), 0}, {pidFd, short(POLLIN), 0}};
        const int nfds = pidFd >= 0 ? 2 : 1;
        // Without a process descriptor the end is looked for now and then.
        const int r = ::poll(channelOpen ? fds : fds + 1, channelOpen ? nfds : nfds - 1, pidFd >= 0 ? -1 : 50);
        if (r < 0 && errno != EINTR)
            break;
        if (channelOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            channelOpen = ReadSome(errorFd, said);
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid || (w < 0 && errno != EINTR))
            break;
    }
    if (channelOpen)
        channelOpen = ReadSome(errorFd, said);
    if (pidFd >= 0)
        ::close(pidFd);
    const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    if (failed) {
        const QString name = opener.mid(opener.lastIndexOf(QLatin1Char('/')) + 1);
        QString reason;
        QString logReason;
        if (WIFSIGNALED(status)) {
            reason = Tr("%1 wurde durch das Signal %2 beendet.").arg(name).arg(WTERMSIG(status));
            logReason = QStringLiteral("%1 ended by signal %2").arg(opener).arg(WTERMSIG(status));
        } else {
            const int code = WEXITSTATUS(status);
            const QString meaning = ExitMeaning(code);
            reason = meaning.isEmpty() ? Tr("%1 endete mit dem Code %2.").arg(name).arg(code)
                                       : Tr("%1 endete mit dem Code %2 (%3).").arg(name).arg(code).arg(meaning);
            logReason = QStringLiteral("%1 exited with code %2").arg(opener).arg(code);
        }
        const QString text = QString::fromLocal8Bit(said).trimmed();
        if (!text.isEmpty()) {
            reason += QLatin1Char('\n') + text;
            logReason += QStringLiteral(": ") + text;
        }
        WriteLog(nullptr, LOG_ERROR, QStringLiteral("ShellOpen(%1): %2").arg(target, logReason));
        ReportFromWatcher(target, reason);
    } else {
        --g_pending;
    }
    // What the opened program writes later still has its reader, which
    // lets it go; the program's words are not the opener's.
    QByteArray ignored;
    while (channelOpen) {
        pollfd fd{errorFd, short(POLLIN), 0};
        if (::poll(&fd, 1, -1) < 0 && errno != EINTR)
            break;
        ignored.clear();
        channelOpen = ReadSome(errorFd, ignored);
    }
    ::close(errorFd);
}

// Starts the opener with its error channel on a pipe; errno of the failure.
int StartOpener(const QString& opener, const QString& target, pid_t& pid, int& errorFd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    const QByteArray program = QFile::encodeName(opener), argument = QFile::encodeName(target);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()), nullptr};
    const int err = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (err != 0) {
        ::close(fds[0]);
        return err;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    errorFd = fds[0];
    return 0;
}

} // namespace

bool ShellOpen(const QByteArray& fileName)
{
    QString target = QString::fromUtf8(fileName);
    // A name that looks like an option must not be read as one.
    if (target.startsWith(QLatin1Char('-')))
        target.prepend(QStringLiteral("./"));
    int error = 0;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    pid_t pid = -1;
    int errorFd = -1;
    if (target.isEmpty() || target.contains(QChar(0)))
        error = EINVAL;
    else if (opener.isEmpty())
        error = ENOENT;
    else
        error = StartOpener(opener, target, pid, errorFd);
    if (error == 0) {
        ++g_pending;
        std::thread(WatchOpener, pid, errorFd, target, opener).detach();
        return true;
    }
    // Without an opener the target itself is fine: the message names what is
    // missing, not the file.
    const QString reason = opener.isEmpty() && error == ENOENT
                               ? Tr("Es ist kein Programm zum Öffnen von Dateien und Adressen installiert "
                                    "(xdg-open aus dem Paket xdg-utils).")
                               : GetOSErrorText(error);
    WriteLog(nullptr, LOG_ERROR, QStringLiteral("ShellOpen(%1): %2").arg(target, opener.isEmpty() ? QStringLiteral("xdg-open not found") : GetOSErrorText(error)));
    ShowError(reason + QStringLiteral("\n\n") + target);
    return false;
}

int PendingShellOpens() { return g_pending.load(); }

bool WaitForShellOpens(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const bool events = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    while (g_pending.load() > 0) {
        if (deadline.hasExpired())
            return false;
        if (events)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
