#include "core/PowerSave.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <mutex>

namespace {

std::mutex g_backendLock;
std::shared_ptr<IPowerBackend> g_backend;

QString Tr(const char* text)
{
    return QCoreApplication::translate("TPowerSave", text);
}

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

bool TPowerSave::Suspend()
{
    return Guarded("Suspend", [] {
        const bool hibernate = IsHibernateAllowed();
        if (!hibernate && !IsSuspendAllowed())
            return false;
        auto backend = PowerBackend();
        const bool ok = hibernate ? backend->Hibernate() : backend->Suspend();
        if (!ok)
            WriteLog("TPowerSave", LOG_WARN,
                     hibernate ? QStringLiteral("Hibernate refused") : QStringLiteral("Suspend refused"));
        return ok;
    });
}

bool TPowerSave::PowerOff()
{
    return Guarded("PowerOff", [] {
        const bool ok = PowerBackend()->PowerOff();
        if (!ok)
            WriteLog("TPowerSave", LOG_WARN, QStringLiteral("PowerOff refused"));
        return ok;
    });
}

bool TPowerSave::PowerDown()
{
    if (IsHibernateAllowed() || IsSuspendAllowed())
        return Suspend();
    return PowerOff();
}
