// The power backend over logind: the system bus service org.freedesktop.login1,
// reached with QtDBus.
#include "core/PowerSave.h"

#include "core/Logging.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

constexpr int kCallTimeoutMs = 10000;

class TLogindPowerBackend : public IPowerBackend {
public:
    explicit TLogindPowerBackend(QDBusConnection bus) : m_bus(std::move(bus)) {}

    bool CanHibernate() override { return can(QStringLiteral("CanHibernate")); }
    bool CanSuspend() override { return can(QStringLiteral("CanSuspend")); }
    bool CanPowerOff() override { return can(QStringLiteral("CanPowerOff")); }
    bool Hibernate() override { return act(QStringLiteral("Hibernate")); }
    bool Suspend() override { return act(QStringLiteral("Suspend")); }
    bool PowerOff() override { return act(QStringLiteral("PowerOff")); }

    bool ListInhibitors(QList<TPowerInhibitor>& inhibitors) override
    {
        inhibitors.clear();
        if (!connected(QStringLiteral("ListInhibitors")))
            return false;
        const QDBusMessage reply = m_bus.call(message(QStringLiteral("ListInhibitors")), QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
            || !reply.arguments().at(0).canConvert<QDBusArgument>()) {
            WriteLog("TPowerSave", LOG_WARN, QStringLiteral("logind ListInhibitors: %1").arg(reply.errorMessage()));
            return false;
        }
        // a(ssssuu): what, who, why, mode, uid, pid.
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            TPowerInhibitor i;
            arg.beginStructure();
            arg >> i.What >> i.Who >> i.Why >> i.Mode >> i.Uid >> i.Pid;
            arg.endStructure();
            inhibitors << i;
        }
        arg.endArray();
        return true;
    }

private:
    static QDBusMessage message(const QString& method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                              QStringLiteral("org.freedesktop.login1.Manager"), method);
    }

    bool connected(const QString& method) const
    {
        if (m_bus.isConnected())
            return true;
        WriteLog("TPowerSave", LOG_DEBUG, QStringLiteral("logind %1: no bus (%2)").arg(method, m_bus.lastError().message()));
        return false;
    }

    // Answers are "yes", "challenge" (allowed after authentication), "no"
    // and "na".
    bool can(const QString& method)
    {
        if (!connected(method))
            return false;
        const QDBusReply<QString> reply = m_bus.call(message(method), QDBus::Block, kCallTimeoutMs);
        if (!reply.isValid()) {
            WriteLog("TPowerSave", LOG_DEBUG, QStringLiteral("logind %1: %2").arg(method, reply.error().message()));
            return false;
        }
        return reply.value() == QLatin1String("yes") || reply.value() == QLatin1String("challenge");
    }

    bool act(const QString& method)
    {
        if (!connected(method))
            return false;
        QDBusMessage call = message(method);
        // Not interactive: no password prompt at a computer left alone.
        call << false;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            WriteLog("TPowerSave", LOG_WARN, QStringLiteral("logind %1: %2").arg(method, reply.errorMessage()));
            return false;
        }
        return true;
    }

    QDBusConnection m_bus;
};

} // namespace

std::shared_ptr<IPowerBackend> CreateLogindPowerBackend()
{
    return std::make_shared<TLogindPowerBackend>(QDBusConnection::systemBus());
}

std::shared_ptr<IPowerBackend> CreateLogindPowerBackend(const QString& connectionName)
{
    return std::make_shared<TLogindPowerBackend>(QDBusConnection(connectionName));
}
