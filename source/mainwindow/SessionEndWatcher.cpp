/*
 * Listens on a private system bus connection for logind's shut-down announcement and holds a delay
 * inhibitor as a file descriptor. Start subscribes first and then requests the descriptor
 * asynchronously, so the inhibitor is held only once the answer has been handled. An announcement
 * is passed on as a signal and then as a callback; Release or destruction closes the descriptor.
 * The m_ending flag ties these paths together: it suppresses repeated announcements and late
 * answers.
 */
#include "mainwindow/SessionEndWatcher.h"

#include "core/Logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const char* const kSender = "TSessionEndWatcher";
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

TSessionEndWatcher::TSessionEndWatcher(QObject* parent) : QObject(parent) {}

TSessionEndWatcher::~TSessionEndWatcher()
{
    // Covers an owner that never called Release. The connection name is still empty if Start never
    // ran, and then there is nothing to disconnect.
    Release();
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

bool TSessionEndWatcher::Start()
{
    if (m_started)
        return true;
    // A connection of our own, made now: the address is read at this moment
    // (tests point DBUS_SYSTEM_BUS_ADDRESS at a private bus).
    static int serial = 0;
    // Qt hands back an existing connection when a name is reused, so the serial number gives each
    // watcher its own.
    m_connection = QStringLiteral("mmk-session-end-%1").arg(++serial);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_connection);
    if (!bus.isConnected()) {
        WriteLog(kSender, LOG_INFO,
                 QStringLiteral("No system bus (%1): the end of the session is not watched").arg(bus.lastError().message()));
        return false;
    }
    // The slot is matched by its text at run time: renaming it or changing its bool parameter
    // would still compile but break the subscription.
    if (!bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForShutdown"), this, SLOT(prepareForShutdown(bool)))) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("The end of the session is not watched: ") + bus.lastError().message());
        return false;
    }
    m_started = true;
    takeInhibitor();
    return true;
}

void TSessionEndWatcher::takeInhibitor()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown:sleep") << QStringLiteral("Melomark")
         << QStringLiteral("Saving the library and the window state") << QStringLiteral("delay");
    // Asynchronous, so a slow logind does not block the window; inhibitAnswered takes over when
    // the reply arrives.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(m_connection).asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &TSessionEndWatcher::inhibitAnswered);
}

void TSessionEndWatcher::inhibitAnswered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    if (reply.isError()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No shut-down inhibitor: ") + reply.error().message());
        return;
    }
    if (m_ending)
        return; // the session ends already: nothing more to hold
    m_lock = reply.value();
    if (!m_lock.isValid()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No shut-down inhibitor: logind handed out no descriptor"));
        return;
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Shut-down inhibitor taken"));
    emit InhibitorTaken();
}

void TSessionEndWatcher::prepareForShutdown(bool start)
{
    if (!start) {
        // The shut-down was called off: hold the system again for the next one.
        m_ending = false;
        // If the owner released the inhibitor during the cancelled shut-down, a new one is
        // requested; one still held is kept.
        if (!m_lock.isValid())
            takeInhibitor();
        return;
    }
    if (m_ending)
        return;
    // Set before anyone is told, so a second announcement arriving while the owner is closing does
    // not start the close again.
    m_ending = true;
    WriteLog(kSender, LOG_INFO, QStringLiteral("The session is ending (PrepareForShutdown)"));
    emit SessionEnding();
    if (OnSessionEnding) {
        // The callback runs inside Qt's event dispatch, which exceptions must not pass through.
        try {
            OnSessionEnding();
        } catch (...) {
            LogCaught();
        }
    }
}

void TSessionEndWatcher::Release()
{
    if (!m_lock.isValid())
        return;
    // The descriptor is the inhibitor: closing the last copy releases it.
    m_lock = QDBusUnixFileDescriptor();
    WriteLog(kSender, LOG_INFO, QStringLiteral("Shut-down inhibitor released"));
}
