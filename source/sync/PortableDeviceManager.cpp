// The device paths, the device list, opening a device with its content
// index, the lookups and the folder listing of TPortableDeviceManager.
#include "sync/PortableDeviceManager.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "import/Merge.h"

#include <QCoreApplication>

namespace {

const char* const kSender = "TPortableDeviceManager";

const TTranslator Tr("TPortableDeviceManager");

QString Slashed(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString NoTrailing(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString ConnectionHint()
{
    return Tr("Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob das Gerät und die Daten im "
              "Windows-Explorer verfügbar sind.");
}

} // namespace

TPortableDeviceManager::TPortableDeviceManager() : Backend(CreateFolderDeviceBackend()) {}

TPortableDeviceManager::~TPortableDeviceManager()
{
    CloseDevice();
}

QString TPortableDeviceManager::Key(const QString& path)
{
    return NoTrailing(Slashed(path)).toCaseFolded();
}

// ---- paths ------------------------------------------------------------------

bool TPortableDeviceManager::IsPortableDevicePath(const QString& path)
{
    return TMerge::IsPortableDevicePath(Slashed(path));
}

QString TPortableDeviceManager::ExtractDevicePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QString p = Slashed(path);
    return p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p;
}

QString TPortableDeviceManager::extractDeviceName(const QString& path)
{
    const QString p = Slashed(path);
    const QString result = p.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("extractDeviceName(%1) --> %2").arg(path, result));
    return result;
}

QString TPortableDeviceManager::ExtractStorageName(const QString& path, const QString& deviceName)
{
    const QString p = ExtractDevicePath(path);
    const QString device = QLatin1Char('/') + deviceName + QLatin1Char('/');
    if (deviceName.isEmpty() || !(p + QLatin1Char('/')).startsWith(device, Qt::CaseInsensitive))
        return QString();
    return p.mid(device.size()).section(QLatin1Char('/'), 0, 0);
}

// ---- devices ----------------------------------------------------------------

void TPortableDeviceManager::GetDevices()
{
    DeviceNames.clear();
    DeviceIDs.clear();
    const QList<TDeviceInfo> devices = ListAllPortableDevices();
    if (devices.isEmpty()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("GetDevices() found 0 device(s), exit-code: 0"));
        return;
    }
    int n = 0;
    for (const TDeviceInfo& d : devices) {
        ++n;
        if (!d.FriendlyName.isEmpty()) {
            DeviceNames << d.FriendlyName;
            DeviceIDs << d.ID;
            WriteLog(kSender, LOG_DEBUG,
                     QStringLiteral("Retrieving device's friendly name %1: %2 [%3]").arg(QString::number(n), d.FriendlyName, d.ID));
        }
        if (!d.Description.isEmpty()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving device %1: %2 [%3]").arg(QString::number(n), d.Description, d.ID));
            DeviceNames << d.Description;
            DeviceIDs << d.ID;
        }
    }
}

QString TPortableDeviceManager::GetDeviceIDByName(const QString& name) const
{
    for (int i = 0; i < DeviceNames.size(); ++i)
        if (DeviceNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return DeviceIDs.value(i);
    WriteLog(kSender, LOG_INFO, QStringLiteral("Device \"%1\" not found.").arg(name));
    return QString();
}

void TPortableDeviceManager::ClearIndexes()
{
    ObjectIDs.clear();
    ObjectPaths.clear();
    FolderPaths.clear();
    m_filePaths.clear();
    m_folderPaths.clear();
    m_fileIds.clear();
    m_folderIds.clear();
    m_listings.clear();
    m_current = nullptr;
    m_position = -1;
}

void TPortableDeviceManager::CloseDevice()
{
    if (m_open && Backend)
        Backend->Close();
    m_open = false;
}

void TPortableDeviceManager::OpenDevice(const QString& deviceId, const QString& targetPath)
{
    TargetPath = NoTrailing(Slashed(targetPath));
    CloseDevice();
    ClearIndexes();
    if (IsMtpDeviceID(deviceId))
        Backend = CreateMtpDeviceBackend();
    else if (!Backend)
        Backend = CreateFolderDeviceBackend();
    const quint32 r = Backend->Open(deviceId);
    if (r != 0)
        throw EMelomark(Tr("Die Verbindung zum Mediengerät \"%1\" konnte nicht hergestellt werden!").arg(deviceId) +
                        HResultToText(r));
    m_open = true;
    QStringList probe;
    const quint32 c = Backend->Children(QString(), probe, 1);
    if (c != 0) {
        ClearIndexes();
        throw EMelomark(Tr("Das Auflisten der Dateiinhalte ist fehlgeschlagen.") + HResultToText(c));
    }
    ReadFolder(QString(), QString());
}

void TPortableDeviceManager::ReadFolder(const QString& path, const QString& parentId)
{
    const QString p = NoTrailing(path) == QLatin1String("/") ? QString() : NoTrailing(path);
    const int n = int(qMin(p.size(), TargetPath.size()));
    if (p.left(n).compare(TargetPath.left(n), Qt::CaseInsensitive) != 0)
        return;
    // Only a folder's children past the target's own level are read whole;
    // siblings met on the way are entered, not opened.
    if (p.size() < TargetPath.size() && !p.isEmpty() && TargetPath.at(p.size()) != QLatin1Char('/'))
        return;
    if (p.size() > TargetPath.size() && !TargetPath.isEmpty() && p.at(TargetPath.size()) != QLatin1Char('/'))
        return;
    QStringList ids;
    if (Backend->Children(parentId, ids, 10000) != 0 || ids.isEmpty())
        return;
    m_listings[p].reserve(ids.size());
    for (const QString& id : ids) {
        TDeviceObjectInfo info;
        if (!ReadObjectProperties(id, info))
            continue;
        const QString display =
            !info.FriendlyName.isEmpty() ? info.FriendlyName : (!info.OriginalFileName.isEmpty() ? info.OriginalFileName : info.Name);
        const QString child = p + QLatin1Char('/') + display;
        if (info.Kind == 0) {
            AddFile(id, child, info.Size);
            m_listings[p].append(TDirInfo{0, quint32(info.Size & 0xFFFFFFFFu), display});
        } else {
            m_listings[p].append(TDirInfo{16, 0, info.Name});
            AddFolder(id, child);
            ReadFolder(child, id);
        }
    }
}

bool TPortableDeviceManager::PrepareDestination(const QString& devicePath, QString& destPath,
                                                const std::function<void(const QString&)>& onStatus)
{
    destPath.clear();
    if (onStatus)
        onStatus(Tr("Verfügbare Mediengeräte werden gesucht..."));
    destPath = ExtractDevicePath(devicePath);
    if (!destPath.endsWith(QLatin1Char('/')))
        destPath += QLatin1Char('/');
    QString deviceId, deviceName;
    try {
        GetDevices();
        deviceName = extractDeviceName(destPath);
        if (onStatus)
            onStatus(Tr("Verbindung zu Gerät \"%1\" wird hergestellt...").arg(deviceName));
        deviceId = GetDeviceIDByName(deviceName);
        if (deviceId.isEmpty()) {
            WriteLog(kSender, LOG_DEBUG, deviceName + QStringLiteral(" not found."));
            ShowError(Tr("Das Gerät \"%1\" konnte nicht gefunden werden!").arg(deviceName) + QStringLiteral("\r\n\r\n") +
                      ConnectionHint());
            return false;
        }
    } catch (const std::exception& e) {
        LogException(kSender, deviceName + QStringLiteral(" not found"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (onStatus)
        onStatus(Tr("Verzeichnisstruktur wird eingelesen..."));
    OpenDevice(deviceId, destPath);
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("#Items concerning %1: Folders: %2, Objects %3")
                 .arg(destPath, QString::number(FolderPaths.size()), QString::number(ObjectPaths.size())));
    if (DirectoryExists(destPath) || forceDirectories(destPath)) {
        if (onStatus)
            onStatus(QString());
        return true;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Destination folder not found: ") + destPath);
    ShowError(Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(devicePath) + QStringLiteral(".\r\n\r\n") +
              ConnectionHint());
    return false;
}

// ---- lookups ----------------------------------------------------------------

QString TPortableDeviceManager::getObjectID(const QString& path) const
{
    const QString key = Key(path);
    int number = m_filePaths.value(key, -1);
    if (number < 0)
        number = m_folderPaths.value(key, -1);
    const QString id = number >= 0 ? ObjectIDs.at(number).ID : QString();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("getObjectID(%1) returned %2").arg(path, id));
    return id;
}

QString TPortableDeviceManager::GetFolderObjectID(const QString& path) const
{
    const int number = m_folderPaths.value(Key(path), -1);
    return number >= 0 ? ObjectIDs.at(number).ID : QString();
}

QString TPortableDeviceManager::getDirectoryByID(const QString& id) const
{
    const int entry = m_folderIds.value(id, -1);
    const QString path = entry >= 0 ? FolderPaths.at(entry).Path : QString();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("getDirectoryByID(%1) returned %2").arg(id, path));
    return path;
}

QString TPortableDeviceManager::getFileByID(const QString& id) const
{
    const int entry = m_fileIds.value(id, -1);
    const QString path = entry >= 0 ? ObjectPaths.at(entry).Path : QString();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("getFileByID(%1) returned %2").arg(id, path));
    return path;
}

bool TPortableDeviceManager::DirectoryExists(const QString& path) const
{
    return m_folderPaths.contains(Key(path));
}

QString TPortableDeviceManager::GetUniqueFileName(const QString& path) const
{
    if (!m_filePaths.contains(Key(path)))
        return path;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    QString base = dot > slash ? path.left(dot) : path;
    const QString ext = dot > slash ? path.mid(dot) : QString();
    while (base.size() > slash + 1 && base.back().isDigit() && base.back().unicode() < 128)
        base.chop(1);
    for (int i = 1;; ++i) {
        const QString candidate = base + QString::number(i) + ext;
        if (!m_filePaths.contains(Key(candidate)))
            return candidate;
    }
}

// ---- listing ----------------------------------------------------------------

int TPortableDeviceManager::FindFirst(const QString& mask, TDeviceSearchRec& rec)
{
    const QString folder = NoTrailing(Slashed(mask).section(QLatin1Char('/'), 0, -2));
    auto it = m_listings.constFind(folder);
    if (it == m_listings.constEnd() || it->isEmpty()) {
        m_current = nullptr;
        return -1;
    }
    m_current = &it.value();
    m_position = 0;
    const TDirInfo& d = m_current->at(0);
    rec.Name = d.Name;
    rec.Size = qint64(d.Size);
    rec.Attr = d.Attributes;
    return 0;
}

int TPortableDeviceManager::FindNext(TDeviceSearchRec& rec)
{
    if (!m_current)
        throw EMelomark(QStringLiteral("FindFirst was not called."));
    if (m_position + 1 >= m_current->size())
        return -1;
    const TDirInfo& d = m_current->at(++m_position);
    rec.Name = d.Name;
    rec.Size = qint64(d.Size);
    rec.Attr = d.Attributes;
    return 0;
}

void TPortableDeviceManager::FindClose()
{
    m_current = nullptr;
    m_position = -1;
}

// ---- object table -----------------------------------------------------------

void TPortableDeviceManager::AddFile(const QString& id, const QString& path, quint64 size)
{
    const int number = int(ObjectIDs.size());
    ObjectPaths.append(TDevicePathEntry{path, number});
    ObjectIDs.append(TDeviceObjectEntry{id, quint32(size & 0xFFFFFFFFu)});
    m_filePaths.insert(Key(path), number);
    if (!m_fileIds.contains(id))
        m_fileIds.insert(id, int(ObjectPaths.size()) - 1);
}

void TPortableDeviceManager::AddFolder(const QString& id, const QString& path)
{
    const int number = int(ObjectIDs.size());
    const QString p = NoTrailing(Slashed(path));
    FolderPaths.append(TDevicePathEntry{p, number});
    ObjectPaths.append(TDevicePathEntry{p, number});
    ObjectIDs.append(TDeviceObjectEntry{id, 0});
    if (!m_folderPaths.contains(Key(p)))
        m_folderPaths.insert(Key(p), number);
    if (!m_folderIds.contains(id))
        m_folderIds.insert(id, int(FolderPaths.size()) - 1);
}

void TPortableDeviceManager::RemoveObject(const QString& id)
{
    if (m_fileIds.contains(id)) {
        m_filePaths.remove(Key(ObjectPaths.at(m_fileIds.value(id)).Path));
        m_fileIds.remove(id);
    } else if (m_folderIds.contains(id)) {
        m_folderPaths.remove(Key(FolderPaths.at(m_folderIds.value(id)).Path));
        m_folderIds.remove(id);
    }
}

void TPortableDeviceManager::RemoveTree(const QString& folderPath)
{
    const QString folder = Key(folderPath);
    const QString prefix = folder + QLatin1Char('/');
    auto below = [&](const QString& path) {
        const QString k = Key(path);
        return k == folder || k.startsWith(prefix);
    };
    for (int i = int(ObjectPaths.size()) - 1; i >= 0; --i) {
        if (!below(ObjectPaths.at(i).Path))
            continue;
        m_filePaths.remove(Key(ObjectPaths.at(i).Path));
        m_fileIds.remove(ObjectIDs.at(ObjectPaths.at(i).Object).ID);
        ObjectPaths.removeAt(i);
    }
    for (int i = int(FolderPaths.size()) - 1; i >= 0; --i) {
        if (!below(FolderPaths.at(i).Path))
            continue;
        m_folderPaths.remove(Key(FolderPaths.at(i).Path));
        m_folderIds.remove(ObjectIDs.at(FolderPaths.at(i).Object).ID);
        FolderPaths.removeAt(i);
    }
    // The id indexes lead to list entries, which moved up.
    for (int i = 0; i < ObjectPaths.size(); ++i) {
        const QString& id = ObjectIDs.at(ObjectPaths.at(i).Object).ID;
        if (m_fileIds.contains(id) && m_filePaths.value(Key(ObjectPaths.at(i).Path), -1) == ObjectPaths.at(i).Object)
            m_fileIds.insert(id, i);
    }
    for (int i = 0; i < FolderPaths.size(); ++i) {
        const QString& id = ObjectIDs.at(FolderPaths.at(i).Object).ID;
        if (m_folderIds.contains(id))
            m_folderIds.insert(id, i);
    }
}
