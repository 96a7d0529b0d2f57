/*
 * Asks logind over D-Bus whether the computer can sleep or switch off, and requests it when
 * nothing stands in the way. RunAfterRunAction drives the sequence through the IAfterRunPower
 * interface: possibility first, then block inhibitors, then the request, stopping at the first
 * obstacle with a message. The logind class turns each interface method into one blocking bus
 * call; a failed call comes back as false, or as ok = false, and not as an exception. The instance
 * in use sits in a global guarded by a mutex and is created on first use.
 */
#include "maintenance/AfterRunPower.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <mutex>

namespace {

constexpr const char* kSender = "AfterRunPower";

// Looks texts up in the context TBackupDirectoryForm; a text without a translation there is shown
// in German as written.
QString tr(const char* text) { return QCoreApplication::translate("TBackupDirectoryForm", text); }

class TLogindAfterRunPower : public IAfterRunPower {
public:
    explicit TLogindAfterRunPower(QDBusConnection bus) : m_bus(std::move(bus)) {}

    bool CanHibernate() override { return can(QStringLiteral("CanHibernate")); }
    bool CanSuspend() override { return can(QStringLiteral("CanSuspend")); }
    bool CanPowerOff() override { return can(QStringLiteral("CanPowerOff")); }
    bool Hibernate() override { return act(QStringLiteral("Hibernate")); }
    bool Suspend() override { return act(QStringLiteral("Suspend")); }
    bool PowerOff() override { return act(QStringLiteral("PowerOff")); }

    // An empty list means "nothing blocks" only together with ok = true. ok is cleared first and
    // set once the whole list has been read, so a lost bus or an error reply cannot pass for a
    // free way.
    QStringList BlockingInhibitors(TAfterRunAction action, bool& ok) override
    {
        ok = false;
        QStringList found;
        if (!m_bus.isConnected())
            return found;
        QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), manager(), QStringLiteral("ListInhibitors"));
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("logind ListInhibitors: %1").arg(reply.errorMessage()));
            return found;
        }
        // a(ssssuu): what, who, why, mode, uid, pid.
        const QString wanted = action == TAfterRunAction::PowerOff ? QStringLiteral("shutdown") : QStringLiteral("sleep");
        // An array of structures reaches Qt as a raw QDBusArgument and has to be unpacked by hand.
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            // The fields carry no names, so all six are read in signature order, including uid and
            // pid, which are not used.
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            // "what" is a colon-separated list: "shutdown:sleep" splits into two words and matches
            // either action. Inhibitors of mode "delay" merely postpone and are passed over.
            if (mode == QLatin1String("block") && what.split(QLatin1Char(':')).contains(wanted))
                found << who + QStringLiteral(": ") + why;
        }
        arg.endArray();
        ok = true;
        return found;
    }

private:
    static QString service() { return QStringLiteral("org.freedesktop.login1"); }
    static QString path() { return QStringLiteral("/org/freedesktop/login1"); }
    static QString manager() { return QStringLiteral("org.freedesktop.login1.Manager"); }

    // Answers are "yes", "challenge" (allowed after authentication), "no"
    // and "na".
    bool can(const QString& method)
    {
        if (!m_bus.isConnected())
            return false;
        const QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), manager(), method);
        const QDBusReply<QString> reply = m_bus.call(call, QDBus::Block, 10000);
        if (!reply.isValid()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("logind %1: %2").arg(method, reply.error().message()));
            return false;
        }
        // "challenge" counts as possible, yet act() calls without interaction, so true here does
        // not promise that the request will be accepted.
        return reply.value() == QLatin1String("yes") || reply.value() == QLatin1String("challenge");
    }

    bool act(const QString& method)
    {
        if (!m_bus.isConnected())
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), manager(), method);
        // Not interactive: no password prompt from a backup left alone.
        call << false;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
        // An error reply, which is also what a timeout after 10000 ms yields, counts as not
        // accepted.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("logind %1: %2").arg(method, reply.errorMessage()));
            return false;
        }
        return true;
    }

    QDBusConnection m_bus;
};

std::mutex g_lock;
std::shared_ptr<IAfterRunPower> g_power;

} // namespace

std::shared_ptr<IAfterRunPower> CreateLogindAfterRunPower()
{
    return std::make_shared<TLogindAfterRunPower>(QDBusConnection::systemBus());
}

std::shared_ptr<IAfterRunPower> CreateLogindAfterRunPower(const QString& connectionName)
{
    // Attaches to a connection opened elsewhere under this name. If there is none, isConnected()
    // is false and the methods report failure without a call.
    return std::make_shared<TLogindAfterRunPower>(QDBusConnection(connectionName));
}

std::shared_ptr<IAfterRunPower> AfterRunPower()
{
    // Creation happens under the lock, so two first callers get the same instance. The returned
    // shared pointer keeps it alive for a caller even if another one is installed meanwhile.
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_power)
        g_power = CreateLogindAfterRunPower();
    return g_power;
}

void SetAfterRunPower(std::shared_ptr<IAfterRunPower> power)
{
    // Installing a null pointer makes the next AfterRunPower() create the logind implementation
    // again.
    std::lock_guard<std::mutex> lock(g_lock);
    g_power = std::move(power);
}

TAfterRunOutcome RunAfterRunAction(TAfterRunAction action, IAfterRunPower& power)
{
    TAfterRunOutcome r;
    if (action == TAfterRunAction::None)
        return r;
    // Remembers which kind of sleep was found possible, so that the request at the end matches the
    // check.
    bool hibernate = false;
    if (action == TAfterRunAction::Suspend) {
        hibernate = power.CanHibernate();
        if (!hibernate && !power.CanSuspend()) {
            r.Message = tr("Der Energiesparmodus ist auf diesem Computer nicht möglich.");
            return r;
        }
    } else if (!power.CanPowerOff()) {
        r.Message = tr("Der Computer kann nicht heruntergefahren werden.");
        return r;
    }
    bool ok = false;
    const QStringList blocking = power.BlockingInhibitors(action, ok);
    // An unreadable list is treated like a blocked action, since a blocker could be on it.
    if (!ok) {
        r.Message = tr("Es ließ sich nicht prüfen, ob andere Programme den Vorgang blockieren.");
        return r;
    }
    if (!blocking.isEmpty()) {
        r.Message = tr("Andere Programme blockieren den Vorgang:") + QLatin1Char('\n') + blocking.join(QLatin1Char('\n'));
        WriteLog(kSender, LOG_INFO, QStringLiteral("After-run action blocked by: %1").arg(blocking.join(QStringLiteral("; "))));
        return r;
    }
    if (action == TAfterRunAction::PowerOff)
        r.Requested = power.PowerOff();
    else
        r.Requested = hibernate ? power.Hibernate() : power.Suspend();
    if (!r.Requested)
        r.Message = tr("Das System hat die Anfrage abgelehnt.");
    return r;
}

void AfterRunSuspendOption(IAfterRunPower& power, QString& caption, bool& enabled)
{
    // Same preference as in RunAfterRunAction, so the caption names the kind of sleep that would
    // be requested.
    if (power.CanHibernate()) {
        caption = QStringLiteral("...") + tr("Ruhezustand aktivieren");
        enabled = true;
    } else {
        caption = QStringLiteral("...") + tr("Energiesparmodus aktivieren");
        enabled = power.CanSuspend();
    }
}
