// Portable devices for the scan. A device here is folder-backed: every folder
// below the device root (setting Settings\PortableDevices\Root, default
// "devices/" in the data folder) is a connected device whose display name is
// the folder's name. A device path is "NAME/folder/…" with no drive colon and
// no "//"; its files are copied into the data folder's "mtp/" before import.
#include "import/Merge.h"
#include "import/MergeImportRun.h"
#include "import/MergeImportStep.h"
#include "import/MergeMaintenance.h"

#include "core/AppFolders.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Empty sections are skipped, so "Phone/Music/a.mp3" gives "Phone" and an empty path gives an
// empty name.
QString DeviceName(const QString& path)
{
    return path.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
}

QString DeviceHint()
{
    return QCoreApplication::translate("TMerge", "Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob das Gerät "
                                                 "und die Daten im Windows-Explorer verfügbar sind.");
}

} // namespace

// The result ends in a slash whatever the setting holds, because DeviceLocalPath puts the device
// path straight behind it.
QString TMergeImportRun::PortableDeviceRoot()
{
    QString root = RegistryReadStringDefault(QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"),
                                             GetApplicationDataFolder() + QStringLiteral("devices/"));
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

// The root is read from disk on each call, so a device folder that appears or goes is noticed at
// once. A root that does not exist gives an empty list.
QStringList TMergeImportRun::PortableDevices()
{
    return QDir(PortableDeviceRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool TMergeImportRun::IsPortableDevicePath(const QString& path)
{
    // The form is checked before the disk is asked. A leading slash means an absolute path and a
    // colon a drive or a URL, so neither can name a device.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')) ||
        path.contains(QStringLiteral("//")) || path.contains(QStringLiteral("\\\\")) || path.contains(QLatin1Char(';')))
        return false;
    const QString name = DeviceName(path);
    // A well-formed relative path still counts only when its first part is, letter for letter, the
    // name of a folder below the root.
    return !name.isEmpty() && name != QLatin1String("..") && name != QLatin1String(".") && PortableDevices().contains(name);
}

QString TMergeImportRun::DeviceLocalPath(const QString& devicePath)
{
    // Cleaning resolves inner ".." parts first, so whatever still climbs out stands at the front:
    // "Phone/../../x" becomes "../x" and is refused with an empty string.
    const QString clean = QDir::cleanPath(devicePath);
    // The device's own tree only: no way out of it through "..".
    if (clean.startsWith(QLatin1String("..")) || clean.startsWith(QLatin1Char('/')))
        return QString();
    // cleanPath drops a trailing slash, so it is put back when the caller gave one: "Phone/Music/"
    // stays a folder path.
    return PortableDeviceRoot() + clean + (devicePath.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

QString TMergeImportRun::ScanLocalPath(const QString& path) const
{
    // In device mode the result can be empty, when DeviceLocalPath refuses the path.
    return C.PortableDeviceMode ? DeviceLocalPath(path) : path;
}

void TMergeImportRun::OpenPortableDevice(const QString& deviceFolder, QString& localRoot)
{
    // The mode is off until each check has passed, so a throw from here leaves the scan reading
    // plain local paths.
    C.PortableDeviceMode = false;
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Verfügbare Mediengeräte werden gesucht..."));
    const QStringList devices = PortableDevices();
    const QString name = DeviceName(deviceFolder);
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Verbindung zu Gerät \"%1\" wird hergestellt...").arg(name));
    if (!devices.contains(name)) {
        WriteLog("TPortableDeviceManager", LOG_WARN, QStringLiteral("Device \"%1\" not found.").arg(name));
        throw EMelomark(QCoreApplication::translate("TMerge", "Das Gerät \"%1\" konnte nicht gefunden werden!").arg(name) +
                        QStringLiteral("\r\n") + DeviceHint());
    }
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Verzeichnisstruktur wird eingelesen..."));
    // localRoot stays a device path; only DeviceLocalPath turns it into a place on disk.
    localRoot = deviceFolder.endsWith(QLatin1Char('/')) ? deviceFolder : deviceFolder + QLatin1Char('/');
    const QString local = DeviceLocalPath(localRoot);
    if (local.isEmpty() || !QFileInfo(local).isDir())
        throw EMelomark(QCoreApplication::translate("TMerge", "Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(deviceFolder) +
                        QStringLiteral("\r\n") + DeviceHint());
    C.PortableDeviceMode = true;
}

TImportFileResult TMergeImportRun::ImportFromPortableDevice(const QString& deviceFile, QStringList* otherFiles, bool forceImport)
{
    // Both ids are reset before the early returns, so that a caller does not take the previous
    // file's title for this one.
    C.LastTitleID = -1;
    C.LastTitleRowID = -1;
    const QString source = DeviceLocalPath(deviceFile);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return {};
    // Files from different device folders can share a name, and all copies land in one folder, so
    // the target name has to be unique.
    const QString target = GetUniqueFilename(GetMtpFolder() + QFileInfo(source).fileName(), 3);
    if (target.isEmpty() || !QFile::copy(source, target)) {
        C.LastImportError = QStringLiteral("Cannot copy \"%1\" from the device to \"%2\"").arg(deviceFile, target);
        WriteLog("TMerge", LOG_ERROR, C.LastImportError);
        if (C.OnImportError)
            C.OnImportError(deviceFile, C.LastImportError);
        return {};
    }
    // AddTitleRow stores a file's path in filename only while this flag is on. The caller's value
    // comes back both after a normal return and after a throw.
    const bool keep = C.KeepFileInPlace;
    C.KeepFileInPlace = true;
    try {
        const TImportFileResult r = m_importStep.ImportFile(target, otherFiles, forceImport);
        C.KeepFileInPlace = keep;
        return r;
    } catch (...) {
        C.KeepFileInPlace = keep;
        throw;
    }
}
