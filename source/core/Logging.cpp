#include "core/Logging.h"
#include "core/AppFolders.h"
#include "core/Registry.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <unistd.h>
#include <sys/syscall.h>

namespace {

QMutex g_logLock;
QStringList g_ring;          // most recent entries, oldest first
constexpr int kRingSize = 400;

QString buildLine(const char* sender, unsigned level, const QString& text)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss.zzz"));
    const long tid = static_cast<long>(::syscall(SYS_gettid));
    return stamp + QLatin1Char('\t') + QString::number(tid) + QLatin1Char('\t') + LogLevelText(level) + QLatin1Char('\t')
        + (sender ? QString::fromLatin1(sender) : QString()) + QLatin1Char('\t') + text;
}

} // namespace

QString LogLevelText(unsigned level)
{
    switch (level) {
    case LOG_DEBUG: return QStringLiteral("DEBUG");
    case LOG_INFO: return QStringLiteral("INFO");
    case LOG_WARN: return QStringLiteral("WARN");
    case LOG_ERROR: return QStringLiteral("ERROR");
    default: return QString();
    }
}

void AppendToLogFile(const QString& fileName, const QString& line)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString withEnd = line + QStringLiteral("\r\n");
    QByteArray bytes(reinterpret_cast<const char*>(withEnd.utf16()), withEnd.size() * 2);
    f.write(bytes);
}

void WriteLog(const char* sender, unsigned level, const QString& text, bool force)
{
    try {
        const QString line = buildLine(sender, level, text);
        QMutexLocker lock(&g_logLock);
        g_ring.append(line);
        if (g_ring.size() > kRingSize)
            g_ring.removeFirst();
        const bool on = RegistryReadIntegerDefault(QString(), QStringLiteral("Logging"), 1) > 0;
        const unsigned minLevel = static_cast<unsigned>(RegistryReadIntegerDefault(QString(), QStringLiteral("LogLevel"), 1));
        if (!force && (!on || level < minLevel))
            return;
        const QString folder = GetApplicationDataFolder();
        if (!folder.isEmpty())
            AppendToLogFile(folder + QStringLiteral("Logfile.txt"), line);
    } catch (...) {
    }
}

void LogException(const char* sender, const QString& text, const std::exception* error)
{
    QString msg = text;
    if (error)
        msg += QStringLiteral(": ") + QString::fromLocal8Bit(error->what());
    WriteLog(sender, LOG_ERROR, msg, true);
}

QString GetRecentLogLines(int count, int indent)
{
    QMutexLocker lock(&g_logLock);
    const int n = (count < 1 || count > g_ring.size()) ? g_ring.size() : count;
    QString out;
    const QString prefix = indent > 0 ? QStringLiteral("R>") + QString(indent, QLatin1Char(' ')) : QString();
    for (int i = g_ring.size() - n; i < g_ring.size(); ++i)
        out += prefix + g_ring[i] + QStringLiteral("\r\n");
    return out;
}
