#include "core/ProcessStatus.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double kMB = 1048576.0;

// Value in kB of a "Name:   1234 kB" line of a /proc status file; -1 when absent.
double procFieldKB(const QString& file, const QByteArray& field)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = f.readAll();
    for (const QByteArray& line : all.split('\n')) {
        if (!line.startsWith(field))
            continue;
        const QByteArray rest = line.mid(field.size()).trimmed();
        bool ok = false;
        const double v = rest.split(' ').value(0).toDouble(&ok);
        return ok ? v : -1;
    }
    return -1;
}

} // namespace

void TProcessStatusAPI::GetPhysicalMemoryMB(double& total, double& available)
{
    total = -1;
    available = -1;
    const double t = procFieldKB(QStringLiteral("/proc/meminfo"), "MemTotal:");
    double a = procFieldKB(QStringLiteral("/proc/meminfo"), "MemAvailable:");
    if (a < 0)
        a = procFieldKB(QStringLiteral("/proc/meminfo"), "MemFree:");
    if (t < 0 || a < 0) {
        WriteLog("TProcessStatusAPI", LOG_ERROR, QStringLiteral("Failed to get available RAM: /proc/meminfo cannot be read"));
        return;
    }
    total = t / 1024.0;
    available = a / 1024.0;
}

double TProcessStatusAPI::GetVirtualSizeMB()
{
    const double kb = procFieldKB(QStringLiteral("/proc/self/status"), "VmSize:");
    return kb < 0 ? -1 : kb / 1024.0;
}

void TProcessStatusAPI::GetProcessMemoryMB(double& workingSet, double& pageFileUsage)
{
    const double rss = procFieldKB(QStringLiteral("/proc/self/status"), "VmRSS:");
    const double swap = procFieldKB(QStringLiteral("/proc/self/status"), "VmSwap:");
    workingSet = rss < 0 ? 0 : rss / 1024.0;
    pageFileUsage = swap < 0 ? 0 : swap / 1024.0;
}

double TProcessStatusAPI::SupportedAddressSpaceMB()
{
    rlimit lim{};
    if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        return double(lim.rlim_cur) / kMB;
    return double(1ULL << 47) / kMB;
}

double TProcessStatusAPI::GetFreeMemoryMB()
{
    double total = -1, available = -1;
    GetPhysicalMemoryMB(total, available);
    const double left = SupportedAddressSpaceMB() - GetVirtualSizeMB();
    return std::min(left, available);
}

void TProcessStatusAPI::EnsureFreeMemory(bool askUser)
{
    for (;;) {
        const double free = GetFreeMemoryMB();
        if (free >= 10)
            return;
        double total = -1, available = -1;
        GetPhysicalMemoryMB(total, available);
        const double virt = GetVirtualSizeMB();
        const double supported = SupportedAddressSpaceMB();
        const QLocale en(QLocale::English);
        auto mb = [&](double v) { return en.toString(v, 'f', 1).rightJustified(8); };
        WriteLog("TProcessStatusAPI", LOG_ERROR,
                 QStringLiteral("Not enough free RAM (%1 MB) for process").arg(en.toString(free, 'f', 0)), true);
        WriteLog("TProcessStatusAPI", LOG_ERROR, QStringLiteral("Total    : %1 MB").arg(mb(total)));
        WriteLog("TProcessStatusAPI", LOG_ERROR, QStringLiteral("Free     : %1 MB").arg(mb(available)));
        WriteLog("TProcessStatusAPI", LOG_ERROR, QStringLiteral("Allocated: %1 MB").arg(mb(GetAllocatedMemoryMB())));
        WriteLog("TProcessStatusAPI", LOG_ERROR, QStringLiteral("Virtual  : %1 MB").arg(mb(virt)));
        WriteLog("TProcessStatusAPI", LOG_ERROR, QStringLiteral("Supported: %1 MB").arg(mb(supported)));
        if (askUser && std::fabs(supported - virt) > 50) {
            const int answer = MessageBoxQuestion(
                QCoreApplication::translate("Melomark", "Nicht genügend Arbeitsspeicher verfügbar.") + QStringLiteral("\n\n")
                    + QCoreApplication::translate("Melomark", "Bitte beenden Sie nicht benötigte Anwendungen und versuchen Sie es erneut."),
                TQuestionKind::Error, {qbRetry, qbCancel}, qbRetry);
            if (answer == qbRetry)
                continue;
        }
        throw EMelomark(QCoreApplication::translate("Melomark", "Nicht genügend Arbeitsspeicher verfügbar."));
    }
}

bool TProcessStatusAPI::IsProcessRunning(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric)
            continue;
        QString path = QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget();
        if (path.isEmpty()) {
            // Processes of other users hide their executable; the first
            // command-line word stands in for it.
            QFile cmd(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            if (cmd.open(QIODevice::ReadOnly))
                path = QString::fromLocal8Bit(cmd.readAll().split('\0').value(0));
        }
        if (path.isEmpty())
            continue;
        const QString file = path.section(QLatin1Char('/'), -1);
        if (file.compare(name, Qt::CaseInsensitive) == 0 || path.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CalcMemoryBudget(double current, double& maximum, double& suggestion)
{
    double total = -1, available = -1, workingSet = 0, pageFile = 0;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    TProcessStatusAPI::GetProcessMemoryMB(workingSet, pageFile);
    const double usable = std::min(workingSet / 2 + available,
                                   TProcessStatusAPI::SupportedAddressSpaceMB() - TProcessStatusAPI::GetVirtualSizeMB() / 2);
    maximum = 0.8 * usable;
    suggestion = std::max(50.0, std::min(0.8 * maximum, 1.1 * current));
    suggestion = std::round(suggestion / 25.0) * 25.0;
}

double GetAllocatedMemoryMB()
{
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd) / kMB;
}

bool IsWow64()
{
    return false;
}

QString TCPUInfo::GetCPUSpeedText()
{
    // The kernel knows the clock; no need to spin at real-time priority.
    double mhz = -1;
    QFile maxFreq(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (maxFreq.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const double khz = maxFreq.readAll().trimmed().toDouble(&ok);
        if (ok && khz > 0)
            mhz = khz / 1000.0;
    }
    if (mhz <= 0) {
        QFile info(QStringLiteral("/proc/cpuinfo"));
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray& line : info.readAll().split('\n'))
                if (line.startsWith("cpu MHz")) {
                    bool ok = false;
                    const double v = line.mid(line.indexOf(':') + 1).trimmed().toDouble(&ok);
                    if (ok && v > 0) {
                        mhz = v;
                        break;
                    }
                }
    }
    if (mhz <= 0)
        return QStringLiteral("---");
    return QLocale::system().toString(std::round(mhz) / 1000.0, 'f', 1) + QStringLiteral(" GHz");
}
