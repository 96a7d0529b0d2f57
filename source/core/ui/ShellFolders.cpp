#include "core/ui/ShellFolders.h"

#include "core/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString standard(QStandardPaths::StandardLocation l)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(l));
}

// Linux places of the folders; empty for a number without one.
QString folderOf(int csidl)
{
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return standard(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return standard(QStandardPaths::DocumentsLocation);
    case CSIDL_MYMUSIC:
        return standard(QStandardPaths::MusicLocation);
    case CSIDL_MYVIDEO:
        return standard(QStandardPaths::MoviesLocation);
    case CSIDL_MYPICTURES:
        return standard(QStandardPaths::PicturesLocation);
    case CSIDL_TEMPLATES:
        return standard(QStandardPaths::TemplatesLocation);
    case CSIDL_PROFILE:
        return standard(QStandardPaths::HomeLocation);
    // The roaming application data of the design is the XDG data home, where
    // the program keeps its data folder too.
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        return standard(QStandardPaths::GenericDataLocation);
    case CSIDL_INTERNET_CACHE:
        return standard(QStandardPaths::GenericCacheLocation);
    case CSIDL_COMMON_APPDATA:
        return QStringLiteral("/usr/share");
    // Programs the user installs outside the distribution's packages.
    case CSIDL_PROGRAM_FILES:
        return QStringLiteral("/usr/local");
    case CSIDL_PROGRAM_FILESX86:
        return QStringLiteral("/opt");
    default:
        return QString();
    }
}

int csidlOfKnownFolder(const QString& id)
{
    struct TMap {
        const char* id;
        int csidl;
    };
    static const TMap map[] = {
        {KnownFolder::Music, CSIDL_MYMUSIC},
        {KnownFolder::Documents, CSIDL_PERSONAL},
        {KnownFolder::Pictures, CSIDL_MYPICTURES},
        {KnownFolder::Videos, CSIDL_MYVIDEO},
        {KnownFolder::Desktop, CSIDL_DESKTOPDIRECTORY},
        {KnownFolder::Profile, CSIDL_PROFILE},
        {KnownFolder::RoamingAppData, CSIDL_APPDATA},
        {KnownFolder::LocalAppData, CSIDL_LOCAL_APPDATA},
        {KnownFolder::ProgramFiles, CSIDL_PROGRAM_FILES},
        {KnownFolder::ProgramFilesX64, CSIDL_PROGRAM_FILES},
        {KnownFolder::ProgramFilesX86, CSIDL_PROGRAM_FILESX86},
    };
    for (const TMap& m : map)
        if (id.compare(QLatin1String(m.id), Qt::CaseInsensitive) == 0)
            return m.csidl;
    return -1;
}

QString knownFolder(const QString& id)
{
    if (id.compare(QLatin1String(KnownFolder::Downloads), Qt::CaseInsensitive) == 0)
        return standard(QStandardPaths::DownloadLocation);
    const int csidl = csidlOfKnownFolder(id);
    return csidl < 0 ? QString() : folderOf(csidl);
}

// The folder when it exists or was made; empty otherwise.
QString verified(const QString& path, bool create, bool verify)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isDir() || !verify)
        return path;
    if (create) {
        if (QDir().mkpath(path))
            return path;
        WriteLog("ShellFolders", LOG_ERROR, QStringLiteral("Could not create the folder \"%1\"").arg(path));
    }
    return QString();
}

} // namespace

QString GetSpecialFolderPath(int csidl)
{
    const QString path = verified(folderOf(csidl & ~CSIDL_FLAG_CREATE), csidl & CSIDL_FLAG_CREATE, true);
    if (path.isEmpty())
        return QString();
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetKnownFolderPath(const QString& folderId, int flags, void* /*token*/)
{
    return verified(knownFolder(folderId.trimmed()), flags & KF_FLAG_CREATE, !(flags & KF_FLAG_DONT_VERIFY));
}

bool GetKnownFolderIDList(const QString& folderId, QString& location)
{
    location.clear();
    if (folderId.trimmed().compare(QLatin1String(KnownFolder::ComputerFolder), Qt::CaseInsensitive) == 0) {
        location = QStringLiteral("computer:///");
        return true;
    }
    location = GetKnownFolderPath(folderId);
    return !location.isEmpty();
}
