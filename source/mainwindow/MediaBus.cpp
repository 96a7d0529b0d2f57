/*
 * Links the desktop to the window over D-Bus with two independent objects. Media calls arrive at
 * the adaptors on the session bus and pass through Command to OnCommand; logind's signals on the
 * system bus reach OnLockChanged. Each object does nothing until its Start succeeds, and a failed
 * Start logs the reason and returns false so the program can go on without it.
 */
#include "mainwindow/MediaBus.h"
#include "mainwindow/MprisAdaptors.h"

#include "core/Logging.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

#include <unistd.h>

namespace {
const char* const kSender = "TMediaBus";
const char* const kObjectPath = "/org/mpris/MediaPlayer2";
} // namespace

TMprisPlayer::TMprisPlayer(QObject* parent) : QObject(parent) {}

TMprisPlayer::~TMprisPlayer()
{
    // Only a successful Start leaves something registered; its failure paths clean up themselves.
    if (m_started) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(kObjectPath));
        bus.unregisterService(ServiceName());
    }
}

QString TMprisPlayer::ServiceName() { return QStringLiteral("org.mpris.MediaPlayer2.melomark"); }

bool TMprisPlayer::Start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No session bus: media keys through MPRIS are not offered"));
        return false;
    }
    // The adaptors are children of this plain object, so deleting it on failure removes them too.
    // They are attached before registerObject exports it.
    auto* object = new QObject(this);
    new TMprisRootAdaptor(object);
    new TMprisPlayerAdaptor(this, object);
    if (!bus.registerObject(QLatin1String(kObjectPath), object)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot register the MPRIS object: %1").arg(bus.lastError().message()));
        delete object;
        return false;
    }
    // The name is claimed last, so a client that sees it appear finds the object already in place.
    // If the claim fails, the object is withdrawn again.
    if (!bus.registerService(ServiceName())) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot own %1: %2").arg(ServiceName(), bus.lastError().message()));
        bus.unregisterObject(QLatin1String(kObjectPath));
        delete object;
        return false;
    }
    m_started = true;
    return true;
}

void TMprisPlayer::Command(int command)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("MPRIS media command %1").arg(command));
    // The answer of OnCommand is dropped here, so the caller on the bus does not learn whether the
    // command was taken.
    if (OnCommand)
        RunLogged([this, command] { OnCommand(command); });
}

TSessionLockWatcher::TSessionLockWatcher(QObject* parent) : QObject(parent) {}
TSessionLockWatcher::~TSessionLockWatcher() = default;

bool TSessionLockWatcher::Start()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No system bus: the pause on a session lock is not available"));
        return false;
    }
    const QString service = QStringLiteral("org.freedesktop.login1");
    QDBusInterface manager(service, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), bus);
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    // GetSessionByPID expects an unsigned 32-bit argument, and D-Bus matches signatures strictly,
    // hence the cast of the process id.
    QDBusReply<QDBusObjectPath> reply = id.isEmpty() ? manager.call(QStringLiteral("GetSessionByPID"), uint(::getpid()))
                                                     : manager.call(QStringLiteral("GetSession"), id);
    if (!reply.isValid()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No logind session found: %1").arg(reply.error().message()));
        return false;
    }
    // Connecting with this path limits the signals to our own session; other sessions' locks do
    // not arrive.
    m_path = reply.value().path();
    const QString iface = QStringLiteral("org.freedesktop.login1.Session");
    // The slots are found by name at run time, so renaming locked or unlocked without changing
    // these strings still compiles but breaks the connection.
    const bool ok = bus.connect(service, m_path, iface, QStringLiteral("Lock"), this, SLOT(locked())) &&
                    bus.connect(service, m_path, iface, QStringLiteral("Unlock"), this, SLOT(unlocked()));
    if (!ok)
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot listen for the lock of session %1").arg(m_path));
    return ok;
}

void TSessionLockWatcher::locked()
{
    if (OnLockChanged)
        RunLogged([this] { OnLockChanged(true); });
}

void TSessionLockWatcher::unlocked()
{
    if (OnLockChanged)
        RunLogged([this] { OnLockChanged(false); });
}

