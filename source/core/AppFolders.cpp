#include "core/AppFolders.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

namespace {

QString withSlash(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString subFolder(const char* name, bool create)
{
    const QString base = GetApplicationDataFolder();
    if (base.isEmpty())
        return QString();
    const QString path = base + QLatin1String(name) + QLatin1Char('/');
    if (create && !QDir().mkpath(path))
        return QString();
    return path;
}

} // namespace

QString GetDefaultApplicationDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString path = withSlash(base) + QStringLiteral("MeloMK/");
    if (!QDir().mkpath(path))
        return QString();
    return path;
}

QString GetApplicationDataFolder()
{
    QString configured = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("ApplicationDataFolder"), QString());
    if (!configured.isEmpty()) {
        configured.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QDir().mkpath(configured) && QFileInfo(configured).isWritable())
            return withSlash(configured);
    }
    return GetDefaultApplicationDataFolder();
}

QString GetTempMusicFolder() { return subFolder("TempMusic", true); }
QString GetFiledataFolder() { return subFolder("Filedata", true); }
QString GetFiledata2Folder() { return subFolder("Filedata2", true); }
QString GetMetadataFolder() { return subFolder("Metadata", true); }
QString GetMtpFolder() { return subFolder("mtp", true); }
QString GetReportFolder() { return subFolder("report", false); }

QString GetTempFolder()
{
    return withSlash(QDir::tempPath());
}

QString GetProgramFolder()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
}

QString CreateTempFileName(const QString& extension, bool nameOnly)
{
    const QString name = QStringLiteral("~") + QUuid::createUuid().toString(QUuid::Id128).toLower() + extension;
    return nameOnly ? name : GetTempFolder() + name;
}
