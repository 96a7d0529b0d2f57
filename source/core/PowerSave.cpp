#include "core/PowerSave.h"

#include "core/Logging.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <mutex>

namespace {

std::mutex g_backendLock;
std::shared_ptr<IPowerBackend> g_backend;

const TTranslator Tr("TPowerSave");

template <class F>
bool Guarded(const char* what, F f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        LogException("TPowerSave", QString::fromLatin1(what), &e);
    } catch (...) {
        LogException("TPowerSave", QString::fromLatin1(what), nullptr);
    }
    return false;
}

// logind names the actions an inhibitor stops by these words.
QString InhibitedWhat(TAfterRunAction action)
{
    return action == TAfterRunAction::PowerOff ? QStringLiteral("shutdown") : QStringLiteral("sleep");
}

QStringList BlockingLines(IPowerBackend& backend, TAfterRunAction action, bool& ok)
{
    QList<TPowerInhibitor> all;
    ok = backend.ListInhibitors(all);
    QStringList found;
    if (!ok)
        return found;
    const QString wanted = InhibitedWhat(action);
    // What this program holds itself never stops it.
    const auto self = static_cast<uint>(QCoreApplication::applicationPid());
    for (const TPowerInhibitor& i : std::as_const(all)) {
        if (i.Mode != QLatin1String("block") || i.Pid == self)
            continue;
        if (i.What.split(QLatin1Char(':')).contains(wanted))
            found << i.Who + QStringLiteral(": ") + i.Why;
    }
    return found;
}

} // namespace

std::shared_ptr<IPowerBackend> PowerBackend()
{
    std::lock_guard<std::mutex> g(g_backendLock);
    if (!g_backend) {
        if (qEnvironmentVariableIsSet("MMK_POWER_SIMULATE"))
            g_backend = CreateSimulatedPowerBackend(qEnvironmentVariable("MMK_POWER_SIMULATE"));
        else
            g_backend = CreateLogindPowerBackend();
    }
    return g_backend;
}

void SetPowerBackend(std::shared_ptr<IPowerBackend> backend)
{
    std::lock_guard<std::mutex> g(g_backendLock);
    g_backend = std::move(backend);
}

bool TPowerSave::IsHibernateAllowed()
{
    return Guarded("IsHibernateAllowed", [] { return PowerBackend()->CanHibernate(); });
}

bool TPowerSave::IsSuspendAllowed()
{
    return Guarded("IsSuspendAllowed", [] { return PowerBackend()->CanSuspend(); });
}

QString TPowerSave::GetActionCaption()
{
    if (IsHibernateAllowed())
        return Tr("Ruhezustand aktivieren");
    if (IsSuspendAllowed())
        return Tr("Energiesparmodus aktivieren");
    return Tr("Computer herunterfahren");
}

void TPowerSave::GetRadioButtonSetup(QString& caption, bool& enabled)
{
    enabled = true;
    if (IsHibernateAllowed()) {
        caption = QStringLiteral("...") + Tr("Ruhezustand aktivieren");
    } else if (IsSuspendAllowed()) {
        caption = QStringLiteral("...") + Tr("Energiesparmodus aktivieren");
    } else {
        caption = QStringLiteral("...") + Tr("Energiesparmodus aktivieren");
        enabled = false;
    }
}

QStringList TPowerSave::BlockingInhibitors(TAfterRunAction action, bool& ok)
{
    ok = false;
    QStringList found;
    Guarded("BlockingInhibitors", [&] {
        found = BlockingLines(*PowerBackend(), action, ok);
        return ok;
    });
    return found;
}

TAfterRunOutcome TPowerSave::Run(TAfterRunAction action)
{
    TAfterRunOutcome r;
    if (action == TAfterRunAction::None)
        return r;
    const bool powerOff = action == TAfterRunAction::PowerOff;
    QString reason; // for the log
    unsigned level = LOG_WARN; // expected outcomes (not possible, blocked) are only information
    r.Requested = Guarded(powerOff ? "PowerOff" : "Suspend", [&] {
        // One backend for the whole decision, even if another is installed meanwhile.
        const auto backend = PowerBackend();
        bool hibernate = false;
        if (!powerOff) {
            hibernate = backend->CanHibernate();
            if (!hibernate && !backend->CanSuspend()) {
                r.Message = Tr("Der Energiesparmodus ist auf diesem Computer nicht möglich.");
                reason = QStringLiteral("not possible");
                level = LOG_INFO;
                return false;
            }
        } else if (!backend->CanPowerOff()) {
            r.Message = Tr("Der Computer kann nicht heruntergefahren werden.");
            reason = QStringLiteral("not possible");
            level = LOG_INFO;
            return false;
        }
        bool listed = false;
        const QStringList blocking = BlockingLines(*backend, action, listed);
        if (!listed) {
            r.Message = Tr("Es ließ sich nicht prüfen, ob andere Programme den Vorgang blockieren.");
            reason = QStringLiteral("the inhibitors could not be read");
            return false;
        }
        if (!blocking.isEmpty()) {
            r.Message = Tr("Andere Programme blockieren den Vorgang:") + QLatin1Char('\n') + blocking.join(QLatin1Char('\n'));
            reason = QStringLiteral("blocked by ") + blocking.join(QStringLiteral("; "));
            level = LOG_INFO;
            return false;
        }
        const bool accepted = powerOff ? backend->PowerOff() : hibernate ? backend->Hibernate() : backend->Suspend();
        if (!accepted) {
            r.Message = Tr("Das System hat die Anfrage abgelehnt.");
            reason = (powerOff ? QStringLiteral("PowerOff") : hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"))
                + QStringLiteral(" refused");
        }
        return accepted;
    });
    if (!r.Requested) {
        if (r.Message.isEmpty()) // the backend failed (logged by Guarded)
            r.Message = Tr("Das System hat die Anfrage abgelehnt.");
        WriteLog("TPowerSave", level,
                 QStringLiteral("%1 not requested: %2")
                     .arg(powerOff ? QStringLiteral("Power off") : QStringLiteral("Suspend"),
                          reason.isEmpty() ? QStringLiteral("the power backend failed") : reason));
    }
    return r;
}

bool TPowerSave::Suspend()
{
    return Run(TAfterRunAction::Suspend).Requested;
}

bool TPowerSave::PowerOff()
{
    return Run(TAfterRunAction::PowerOff).Requested;
}

bool TPowerSave::PowerDown()
{
    if (IsHibernateAllowed() || IsSuspendAllowed())
        return Suspend();
    return PowerOff();
}
