// A power backend that only logs what it would do: the driver and tests use it
// so that no test ever suspends or switches off the machine. It can also
// pretend that another program holds a block inhibitor.
#include "core/PowerSave.h"

#include "core/Logging.h"

#include <QStringList>

namespace {

class TSimulatedPowerBackend : public IPowerBackend {
public:
    explicit TSimulatedPowerBackend(const QString& caps)
    {
        for (const QString& entry : caps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char('='), 0, 0).trimmed().toLower();
            const QString value = entry.section(QLatin1Char('='), 1).trimmed();
            if (name == QLatin1String("hibernate"))
                m_hibernate = value == QLatin1String("1");
            else if (name == QLatin1String("suspend"))
                m_suspend = value == QLatin1String("1");
            else if (name == QLatin1String("poweroff"))
                m_powerOff = value != QLatin1String("0");
            else if (name == QLatin1String("inhibitors"))
                m_inhibitorsReadable = value.toLower() != QLatin1String("unreadable");
            else if (name == QLatin1String("block") && !value.isEmpty())
                m_inhibitors << blocker(value);
        }
    }
    bool CanHibernate() override { return m_hibernate; }
    bool CanSuspend() override { return m_suspend; }
    bool CanPowerOff() override { return m_powerOff; }
    bool ListInhibitors(QList<TPowerInhibitor>& inhibitors) override
    {
        inhibitors = m_inhibitorsReadable ? m_inhibitors : QList<TPowerInhibitor>{};
        return m_inhibitorsReadable;
    }
    bool Hibernate() override { return Log("hibernate"); }
    bool Suspend() override { return Log("suspend"); }
    bool PowerOff() override { return Log("power off"); }

private:
    // "WHAT[/WHO[/WHY]]"; the holder is never this process (pid 0 is no process).
    static TPowerInhibitor blocker(const QString& spec)
    {
        const QStringList parts = spec.split(QLatin1Char('/'));
        TPowerInhibitor i;
        i.What = parts.value(0).trimmed();
        i.Who = parts.value(1, QStringLiteral("burner")).trimmed();
        i.Why = parts.value(2, QStringLiteral("writing a disc")).trimmed();
        i.Mode = QStringLiteral("block");
        return i;
    }
    static bool Log(const char* what)
    {
        WriteLog("TPowerSave", LOG_INFO, QStringLiteral("Simulated power action: %1").arg(QLatin1String(what)), true);
        return true;
    }
    bool m_hibernate = false;
    bool m_suspend = false;
    bool m_powerOff = true;
    bool m_inhibitorsReadable = true;
    QList<TPowerInhibitor> m_inhibitors;
};

} // namespace

std::shared_ptr<IPowerBackend> CreateSimulatedPowerBackend(const QString& capabilities)
{
    return std::make_shared<TSimulatedPowerBackend>(capabilities);
}
