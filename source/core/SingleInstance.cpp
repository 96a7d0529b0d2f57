/*
 * Decides by a lock file whether this process is the first instance of its user, and carries small
 * integer codes from later instances to it over a local socket. Lock and socket share one path, so
 * both sides must work out the same folder and user name. A received line is checked, emitted as a
 * signal and then posted to the main window; while there is no window yet, the code waits in a
 * list shared by the whole process under a mutex. Release gives up the socket before the lock.
 */
#include "core/SingleInstance.h"

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMutex>
#include <QThread>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "TSingleInstance";
QMutex g_pendingLock;
QList<int> g_pending;

QString userName()
{
    // A user id without a passwd entry still gives a stable name, the number itself, such as
    // "1000".
    if (const passwd* pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// A folder only this user may enter; false when it is someone else's or open.
bool privateFolder(const QString& path)
{
    // An existing folder is fine here; the stat below decides whether it can be used.
    QDir().mkpath(path);
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    // Rights for group or others are taken away rather than refused: 0755 & 077 leaves 055, so the
    // folder is set to 0700, while 0700 passes untouched.
    if ((st.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return false;
    return true;
}

bool peerIsSameUser(QLocalSocket* socket)
{
    // The kernel supplies the peer's user id, so nothing the peer sends can influence this check.
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

int SingleInstanceMessage()
{
    // The static is set on the first call, so every later call gives the same type number.
    static const int type = QEvent::registerEventType();
    return type;
}

TSingleInstance::TSingleInstance() = default;

TSingleInstance::~TSingleInstance()
{
    Release();
}

QString TSingleInstance::ServerName()
{
    return QStringLiteral("Melomark by trovane-") + userName();
}

QString TSingleInstance::RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime))
        return runtime;
    // Without a usable runtime folder: a private folder of our own below /tmp.
    const QString fallback = QDir::tempPath() + QStringLiteral("/melomark-") + QString::number(getuid());
    return privateFolder(fallback) ? fallback : QString();
}

QString TSingleInstance::SocketPath()
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + ServerName();
}

TSingleInstance::TOutcome TSingleInstance::Acquire()
{
    const QString socketPath = SocketPath();
    if (socketPath.isEmpty()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("No private runtime folder for the single-instance lock; running unguarded"), true);
        return Unguarded;
    }
    m_lock = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    // A wait of 0 gives the answer at once: a held lock means another instance, and waiting for it
    // would only delay the hand-over.
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError err = m_lock->error();
        m_lock.reset();
        // Only a lock held elsewhere means a second instance. Other errors, such as missing
        // rights, say nothing about one, so the program goes on without the guard.
        if (err == QLockFile::LockFailedError)
            return SecondInstance;
        WriteLog(kSender, LOG_ERROR,
                 QStringLiteral("Cannot create the single-instance lock %1.lock (error %2); running unguarded").arg(socketPath, QString::number(int(err))),
                 true);
        return Unguarded;
    }
    // We hold the lock, so a socket file left behind belongs to a dead instance.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        WriteLog(kSender, LOG_ERROR,
                 QStringLiteral("Cannot listen on %1: %2; a second instance cannot hand over").arg(socketPath, m_server->errorString()), true);
        // The lock is held all the same, so this is still the first instance; it just receives no
        // codes.
        return FirstInstance;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    return FirstInstance;
}

void TSingleInstance::Release()
{
    // The server goes first because closing it removes the socket file. With the lock freed
    // earlier, a new instance could already be listening on that path and would lose its file.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

void TSingleInstance::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Ignored a single-instance peer of another user"));
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data can arrive in pieces, so only complete lines are taken and a partial one stays
        // buffered for the next signal.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(64).trimmed();
                bool ok = false;
                // "MMK 702" gives 702. Without the prefix ok stays false, so a bad line is told
                // apart from a valid code 0.
                const int code = line.startsWith("MMK ") ? line.mid(4).toInt(&ok) : 0;
                if (!ok) {
                    WriteLog(kSender, LOG_WARN, QStringLiteral("Ignored a malformed single-instance message"));
                    socket->abort();
                    return;
                }
                emit CodeReceived(code);
                DeliverCode(code);
            }
            // What is left has no line end yet; beyond 64 bytes it cannot become a valid message,
            // and the connection is dropped.
            if (socket->bytesAvailable() > 64)
                socket->abort();
        });
    }
}

bool TSingleInstance::SendCode(int code, int timeoutMs)
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    const QByteArray message = "MMK " + QByteArray::number(code) + "\n";
    // The first instance may still be starting: try again for a while.
    const int step = 100;
    // The timeout sets the number of attempts: 3000 allows 31, from 0 to 3000 in steps of 100. A
    // negative one allows none.
    for (int waited = 0; waited <= timeoutMs; waited += step) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(step)) {
            socket.write(message);
            // The bytes may already have left during write, and then the wait has nothing to
            // report; an empty buffer counts as sent too.
            const bool ok = socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(500);
            return ok;
        }
        QThread::msleep(step);
    }
    return false;
}

QList<int> TSingleInstance::TakePendingCodes()
{
    QMutexLocker guard(&g_pendingLock);
    QList<int> codes;
    // The swap hands over the list and empties it in one step under the lock, so no code is
    // delivered twice.
    codes.swap(g_pending);
    return codes;
}

void TSingleInstance::DeliverCode(int code)
{
    if (IsApplicationTerminating())
        return;
    if (QObject* main = MainWindowHandle()) {
        // The event queue takes ownership of the event and deletes it after delivery.
        QCoreApplication::postEvent(main, new TSingleInstanceEvent(code));
        return;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Single-instance code %1 arrived before the main window; kept for it").arg(code));
    QMutexLocker guard(&g_pendingLock);
    g_pending.append(code);
}
