/*
 * Works out where the program's files go; no path is kept here between calls. The work folders go
 * through subFolder, which builds on GetApplicationDataFolder: the configured folder if it is a
 * writable directory, else the default one. The user's own folders come from QStandardPaths. A
 * failed lookup or creation of these travels up as an empty string, so test for that before
 * appending a name.
 */
#include "core/AppFolders.h"

#include "core/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace {

// An empty path would turn into "/", the root, which is why standardFolder tests for empty first.
QString withSlash(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

bool usableFolder(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isDir() && fi.isWritable();
}

// With create false the path is returned whether or not that folder exists.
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

QString standardFolder(QStandardPaths::StandardLocation where)
{
    const QString p = QStandardPaths::writableLocation(where);
    return p.isEmpty() ? QString() : withSlash(p);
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
        // The result of mkpath is not needed: usableFolder judges the outcome, and a folder that
        // is missing or not writable leads to the default.
        if (!QFileInfo(configured).isDir())
            QDir().mkpath(configured);
        if (usableFolder(configured))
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

QString GetPersonalFolder()
{
    QString p = standardFolder(QStandardPaths::DocumentsLocation);
    if (p.isEmpty())
        p = GetProgramFolder();
    if (p.isEmpty() || !QDir().mkpath(p))
        return QString();
    return p;
}

QString GetMyMusicFolder()
{
    return standardFolder(QStandardPaths::MusicLocation);
}

QString GetDesktopFolder()
{
    return standardFolder(QStandardPaths::DesktopLocation);
}

QString GetITunesLibraryFile()
{
    const QString music = GetMyMusicFolder();
    return music.isEmpty() ? QString() : music + QStringLiteral("iTunes/iTunes Music Library.xml");
}

QString GetShellDisplayName(const QString& path)
{
    QString p = path;
    // Trailing slashes would make the last section empty: "/music/rock//" is cut to "/music/rock"
    // and gives "rock". The size test keeps the root's own slash.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == QLatin1String("/"))
        return p;
    return p.section(QLatin1Char('/'), -1);
}

QString GetTempFolder()
{
    return withSlash(QDir::tempPath());
}

QString GetProgramFolder()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    // applicationDirPath needs an application object. Without one, the link to the running binary
    // is resolved and its last component cut: /opt/x/bin/app gives /opt/x/bin/.
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
}

QString CreateTempFileName(const QString& extension, bool nameOnly)
{
    QString ext = extension.trimmed();
    if (ext.isEmpty() || ext == QLatin1String("."))
        ext = QStringLiteral(".tmp");
    else if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    QString name;
    // Counts across both loops, so a temporary folder that can't be written to ends the search
    // instead of looping for ever.
    int tries = 0;
    for (;;) {
        do {
            name = GetTempFolder() + QLatin1Char('~') + QUuid::createUuid().toString(QUuid::Id128).toLower() + ext;
            ++tries;
        } while (QFileInfo::exists(name) && tries <= 10);
        if (nameOnly)
            return name;
        QFile f(name);
        // NewOnly fails if the file exists, so a name taken since the check above leads to a new
        // one, not a shared file.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (tries > 10)
            return name;
    }
}
