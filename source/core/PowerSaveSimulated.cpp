// A power backend that only logs what it would do: the driver and tests use it
// so that no test ever suspends or switches off the machine.
#include "core/PowerSave.h"

#include "core/Logging.h"

#include <QStringList>

namespace {

class TSimulatedPowerBackend : public IPowerBackend {
public:
    explicit TSimulatedPowerBackend(const QString& caps)
    {
        for (const QString& entry : caps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString e = entry.trimmed().toLower();
            if (e == QLatin1String("hibernate=1"))
                m_hibernate = true;
            else if (e == QLatin1String("suspend=1"))
                m_suspend = true;
        }
    }
    bool CanHibernate() override { return m_hibernate; }
    bool CanSuspend() override { return m_suspend; }
    bool Hibernate() override { return Log("hibernate"); }
    bool Suspend() override { return Log("suspend"); }
    bool PowerOff() override { return Log("power off"); }

private:
    static bool Log(const char* what)
    {
        WriteLog("TPowerSave", LOG_INFO, QStringLiteral("Simulated power action: %1").arg(QLatin1String(what)), true);
        return true;
    }
    bool m_hibernate = false;
    bool m_suspend = false;
};

} // namespace

std::shared_ptr<IPowerBackend> CreateSimulatedPowerBackend(const QString& capabilities)
{
    return std::make_shared<TSimulatedPowerBackend>(capabilities);
}
