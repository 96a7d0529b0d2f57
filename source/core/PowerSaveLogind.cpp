// The power backend over logind: the system bus service org.freedesktop.login1,
// reached with busctl (argument vector, no shell).
#include "core/PowerSave.h"

#include "core/Logging.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

class TLogindPowerBackend : public IPowerBackend {
public:
    bool CanHibernate() override { return Can(QStringLiteral("CanHibernate")); }
    bool CanSuspend() override { return Can(QStringLiteral("CanSuspend")); }
    bool Hibernate() override { return Act(QStringLiteral("Hibernate")); }
    bool Suspend() override { return Act(QStringLiteral("Suspend")); }
    bool PowerOff() override { return Act(QStringLiteral("PowerOff")); }

private:
    static bool Call(const QStringList& tail, QByteArray& out)
    {
        const QString busctl = QStandardPaths::findExecutable(QStringLiteral("busctl"));
        if (busctl.isEmpty()) {
            WriteLog("TPowerSave", LOG_DEBUG, QStringLiteral("busctl not found; no power management"));
            return false;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(busctl, QStringList{QStringLiteral("--system"), QStringLiteral("call"),
                                    QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager")}
                            + tail);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(1000);
            WriteLog("TPowerSave", LOG_WARN, QStringLiteral("logind %1: no answer").arg(tail.value(0)));
            return false;
        }
        out = p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            WriteLog("TPowerSave", LOG_WARN,
                     QStringLiteral("logind %1: %2").arg(tail.value(0), QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
            return false;
        }
        return true;
    }

    // Answers are 's "yes"', 's "challenge"' (allowed after authentication),
    // 's "no"' or 's "na"'.
    static bool Can(const QString& method)
    {
        QByteArray out;
        if (!Call({method}, out))
            return false;
        const QByteArray v = out.trimmed();
        return v == "s \"yes\"" || v == "s \"challenge\"";
    }

    static bool Act(const QString& method)
    {
        QByteArray out;
        // "b false": do not ask the user interactively for authorisation.
        return Call({method, QStringLiteral("b"), QStringLiteral("false")}, out);
    }
};

} // namespace

std::shared_ptr<IPowerBackend> CreateLogindPowerBackend()
{
    return std::make_shared<TLogindPowerBackend>();
}
