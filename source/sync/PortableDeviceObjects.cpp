// The object operations of TPortableDeviceManager: properties, folders,
// copies onto and off the device, delete, move, rename and free space. They
// keep the indexes of the manager current.
#include "sync/PortableDeviceManager.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const char* const kSender = "TPortableDeviceManager";
// Content type that forceDirectories hands to CreateObject. There it goes into the log line; the
// back end's CreateFolder takes no type.
const QString kFolderType = QStringLiteral("{27E2E392-A111-48E0-AB0C-E17705A05F85}");

const TTranslator Tr("TPortableDeviceManager");

QString NoTrailing(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The size check keeps a lone "/" from becoming empty. "\DEV\SD\" ends as "/DEV/SD".
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// Trailing slashes must go first: "/DEV/SD/Music/" gives "Music", while a plain section(-1) would
// give an empty name.
QString LastElement(const QString& path) { return NoTrailing(path).section(QLatin1Char('/'), -1); }

// Percent done, maximum 100.
TDeviceProgress Percent(const TDeviceProgress& onProgress)
{
    // An empty callback stays empty, so the back end can still see that nobody wants progress.
    if (!onProgress)
        return {};
    return [onProgress](quint64 done, quint64 total) {
        // Adding half of total rounds to the nearest percent: 2 of 3 bytes gives (200 + 1) / 3 =
        // 67. A total of 0 would divide by zero and is reported as 100 instead.
        onProgress(total ? (done * 100 + total / 2) / total : 100, 100);
    };
}

} // namespace

bool TPortableDeviceManager::ReadObjectProperties(const QString& id, TDeviceObjectInfo& info)
{
    // An object without a name counts as a failure too. On failure info is reset, so a caller does
    // not see half-filled fields.
    if (!Backend || Backend->Properties(id, info) != 0 || info.Name.isEmpty()) {
        info = TDeviceObjectInfo();
        return false;
    }
    m_lastContentType = info.ContentType;
    return true;
}

quint64 TPortableDeviceManager::GetObjectSize(const QString& id)
{
    TDeviceObjectInfo info;
    // 0 stands both for an empty object and for one whose properties could not be read; call
    // ReadObjectProperties where the difference matters.
    return ReadObjectProperties(id, info) ? info.Size : 0;
}

QString TPortableDeviceManager::GetObjectContentType(const QString& id)
{
    TDeviceObjectInfo info;
    ReadObjectProperties(id, info);
    return m_lastContentType;
}

bool TPortableDeviceManager::HasChildren(const QString& id)
{
    QStringList ids;
    // A failed query is answered with true: a folder whose content is unknown is treated as
    // occupied, not as empty.
    if (!Backend || Backend->Children(id, ids, 5) != 0)
        return true;
    return !ids.isEmpty();
}

bool TPortableDeviceManager::SupportsMoveCommand()
{
    return Backend && Backend->SupportsMove();
}

void TPortableDeviceManager::CreateObject(const QString& parentId, QString& newId, const QString& folderPath,
                                          const QString& contentType)
{
    if (parentId.isEmpty())
        throw EMelomark(QStringLiteral("Invalid parentObjectID (null)"));
    const QString path = NoTrailing(folderPath);
    // A folder already in the index is not created again; its id is returned. This lets
    // forceDirectories call here for every level whose parent exists.
    newId = GetFolderObjectID(path);
    if (!newId.isEmpty())
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("CreateObject(%1, ..., %2").arg(parentId, contentType));
    const quint32 r = Backend->CreateFolder(parentId, LastElement(path), newId);
    if (r != 0 || newId.isEmpty()) {
        newId.clear();
        // Failure to create is reported through an empty newId and LastError, not by an exception.
        // A back end that returns 0 but no id is treated as a failure as well, with GenFailure as
        // its code.
        LastError = HResultToText(r ? r : DeviceCode::GenFailure);
        return;
    }
    // The new folder must enter the index at once, because forceDirectories looks it up as the
    // parent of the next level.
    AddFolder(newId, path);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("CreateObject() done."));
}

// Creates the missing folders from the top down. A level is handled when the slash that ends it is
// reached, so the path needs a trailing "/": "/DEV/SD/Music/" handles "/DEV/SD" and
// "/DEV/SD/Music", whereas "/DEV/SD/Music" stops after "/DEV/SD". Callers in this file append the
// slash for that reason. A path too short to hold a device and a further slash returns true with
// nothing done.
bool TPortableDeviceManager::forceDirectories(const QString& path)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("forceDirectories(%1)...").arg(path));
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int first = int(p.indexOf(QLatin1Char('/')));
    if (first < 0)
        return true;
    p = p.mid(first + 1);
    const int deviceEnd = int(p.indexOf(QLatin1Char('/')));
    if (deviceEnd < 0)
        return true;
    // The first element is the device itself and is not created; it serves as the parent of the
    // first level.
    QString parent = QLatin1Char('/') + p.left(deviceEnd);
    bool all = true;
    for (int i = deviceEnd + 1; i < p.size(); ++i) {
        if (p.at(i) != QLatin1Char('/'))
            continue;
        const QString level = QLatin1Char('/') + p.left(i);
        // A level whose parent is not in the index is skipped without an exception and shows up as
        // a false result. A creation that was tried and failed raises instead.
        if (DirectoryExists(parent)) {
            QString newId;
            CreateObject(GetFolderObjectID(parent), newId, level, kFolderType);
            if (newId.isEmpty())
                throw EMelomark(Tr("Das Verzeichnis \"%1\" konnte nicht angelegt werden: %2").arg(level, LastError));
        }
        if (!DirectoryExists(level))
            all = false;
        parent = level;
    }
    return all;
}

void TPortableDeviceManager::CreateObjectWithContent(const QString& parentId, const QString& localFile, QString& newId,
                                                     const TDeviceProgress& onProgress, const QString& contentType,
                                                     const QString& objectName, const QString& originalName)
{
    if (parentId.isEmpty())
        throw EMelomark(QStringLiteral("Invalid parentObjectID (null)"));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("CreateObjectWithContent(%1, ..., %2, %3").arg(parentId, objectName, contentType));
    newId.clear();
    // The file part of originalName wins, so "Music/a.mp3" gives "a.mp3"; objectName is used when
    // that part is empty.
    const QString name = QFileInfo(originalName).fileName().isEmpty() ? objectName : QFileInfo(originalName).fileName();
    const quint32 r = Backend->CreateFile(parentId, name, localFile, contentType, newId, Percent(onProgress));
    if (r != 0) {
        newId.clear();
        // These codes are reported as a refused creation, the others as a failed write. The text
        // from HResultToText brings its own leading blank, so none is added here.
        if (r == DeviceCode::FileNotFound || r == DeviceCode::InvalidParameter || r == DeviceCode::AccessDenied ||
            r == DeviceCode::NotSupported || r == DeviceCode::DeviceNotConnected)
            throw EMelomark(Tr("Das Anlegen eines neuen Objekts auf dem Mediengerät ist fehlgeschlagen.") + HResultToText(r));
        throw EMelomark(Tr("Der Schreibzugriff auf das Mediengerät ist fehlgeschlagen.") + HResultToText(r));
    }
    if (newId.isEmpty()) {
        // The copy succeeded but the back end gave no id. The placeholder keeps newId non-empty,
        // which MoveByCopy tests as its sign of success; it is no real object id, and the index
        // gets no entry for it.
        newId = QStringLiteral("ok");
    } else {
        const QString folder = getDirectoryByID(parentId);
        AddFile(newId, folder + QLatin1Char('/') + name, quint64(QFileInfo(localFile).size()));
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("CreateObjectWithContent() done."));
}

bool TPortableDeviceManager::ReadObjectToFile(const QString& id, const QString& localFile,
                                              const TDeviceProgress& onProgress, quint64)
{
    if (!Backend || id.isEmpty())
        return false;
    const quint32 r = Backend->ReadToFile(id, localFile, Percent(onProgress));
    if (r == DeviceCode::FileNotFound || r == DeviceCode::DeviceNotOpen)
        throw EMelomark(Tr("Das Mediengerät konnte keinen Inputstream bereitstellen.") + HResultToText(r));
    if (r != 0)
        throw EMelomark(Tr("Der Lesezugriff auf das Mediengerät ist fehlgeschlagen.") + HResultToText(r));
    return true;
}

bool TPortableDeviceManager::ReadObjectToStream(const QString& id, QByteArray& data, quint64 maxBytes)
{
    // Cleared before the checks, so a false result leaves no old bytes in data.
    data.clear();
    if (!Backend || id.isEmpty())
        return false;
    const quint32 r = Backend->ReadHead(id, data, maxBytes);
    if (r == DeviceCode::FileNotFound || r == DeviceCode::DeviceNotOpen)
        throw EMelomark(Tr("Das Mediengerät konnte keinen Inputstream bereitstellen.") + HResultToText(r));
    if (r != 0)
        throw EMelomark(Tr("Der Lesezugriff auf das Mediengerät ist fehlgeschlagen.") + HResultToText(r));
    return true;
}

bool TPortableDeviceManager::deleteObject(const QString& id, bool recursive)
{
    if (id.isEmpty() || !Backend)
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("deleteObject(%1)").arg(id));
    // The path has to be looked up before the entries are removed, since RemoveTree needs it. The
    // id may belong to a folder or a file, so both indexes are asked.
    QString path = getDirectoryByID(id);
    if (path.isEmpty())
        path = getFileByID(id);
    const quint32 r = Backend->Delete(id, recursive);
    if (r == 0) {
        if (recursive && !path.isEmpty())
            RemoveTree(path);
        RemoveObject(id);
    } else {
        LastError = HResultToText(r);
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("deleteObject() done."));
    return r == 0;
}

// Three outcomes are possible: true when the object arrived under the wanted name, false when the
// back end refused the move or the rename, and an exception when the destination folder cannot be
// made or the copy fallback fails. After a failed rename the object is already in destFolder,
// under its old name.
bool TPortableDeviceManager::moveObject(const QString& id, const QString& destFolder, const QString& localFile,
                                        const QString& sourceName, const QString& newName)
{
    if (id.isEmpty())
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("moveObject(%1, %2, %3...)").arg(id, destFolder, newName));
    if (!SupportsMoveCommand())
        return MoveByCopy(id, GetObjectContentType(id), localFile, sourceName, newName, destFolder);
    QString destId = getObjectID(destFolder);
    if (destId.isEmpty()) {
        if (!forceDirectories(NoTrailing(destFolder) + QLatin1Char('/')))
            throw EMelomark(Tr("Es konnte kein neuer Ordner auf dem Mediengerät angelegt werden."));
        destId = getObjectID(destFolder);
        if (destId.isEmpty())
            throw EMelomark(QStringLiteral("Destination folder does not exist."));
    }
    // Read before RemoveObject drops the id from the index; the entry in the new folder is built
    // from this name.
    const QString oldName = LastElement(getFileByID(id));
    bool result = false;
    const quint32 r = Backend->Move(id, destId);
    if (r == 0) {
        result = true;
        RemoveObject(id);
        // The id survives the move, so the old entry is replaced by one with the same id and the
        // new path. The size is taken from localFile, not from the device.
        AddFile(id, NoTrailing(destFolder) + QLatin1Char('/') + oldName, quint64(QFileInfo(localFile).size()));
        // The object keeps its name through a move; the new name follows.
        if (!newName.isEmpty() && newName != oldName)
            result = renameObject(id, newName, newName);
    } else if (r == DeviceCode::NotSupported) {
        // A back end may claim move support and still refuse this object; the copy is then tried
        // as if there were no move command.
        result = MoveByCopy(id, GetObjectContentType(id), localFile, sourceName, newName, destFolder);
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("moveObject() done."));
    return result;
}

bool TPortableDeviceManager::MoveByCopy(const QString& id, const QString& contentType, const QString& localFile,
                                        const QString& sourceName, const QString& newName, const QString& destFolder)
{
    if (!Backend)
        return false;
    QString destId = getObjectID(destFolder);
    if (destId.isEmpty() && forceDirectories(NoTrailing(destFolder) + QLatin1Char('/')))
        destId = getObjectID(destFolder);
    QString newId;
    Q_UNUSED(sourceName);
    if (!destId.isEmpty())
        CreateObjectWithContent(destId, localFile, newId, {}, contentType, newName, newName);
    if (newId.isEmpty())
        throw EMelomark(Tr("Die Datei \"%1\" konnte nicht auf das Mediengerät kopiert werden.").arg(QFileInfo(localFile).fileName()));
    // The source is deleted after the copy has succeeded, so a failed copy leaves it in place. If
    // this deletion fails, both objects exist when the exception is raised.
    if (!deleteObject(id, false))
        throw EMelomark(Tr("Die Datei mit ID %1 konnte nicht vom Mediengerät gelöscht werden.").arg(id));
    RemoveObject(id);
    return true;
}

bool TPortableDeviceManager::renameObject(const QString& id, const QString& newName, const QString& newOriginalFileName)
{
    if (id.isEmpty() || newName.isEmpty() || newOriginalFileName.isEmpty() || !Backend)
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("renameObject(%1, %2)").arg(id, newName));
    // The device is renamed first; if it refuses, the index still matches it. The name sent is
    // newOriginalFileName, while newName is just checked and logged.
    if (Backend->Rename(id, newOriginalFileName) != 0)
        return false;
    const int entry = m_fileIds.value(id, -1);
    if (entry >= 0) {
        const QString oldPath = ObjectPaths.at(entry).Path;
        if (m_filePaths.contains(Key(oldPath))) {
            const int number = ObjectPaths.at(entry).Object;
            // The last element is swapped: "/DEV/SD/a.mp3" renamed to "b.mp3" becomes
            // "/DEV/SD/b.mp3". The object number stays the same, so the new key leads to the same
            // object; the old key must go or the former name would still be found.
            const QString newPath = oldPath.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + newOriginalFileName;
            m_filePaths.remove(Key(oldPath));
            ObjectPaths[entry].Path = newPath;
            m_filePaths.insert(Key(newPath), number);
        }
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("renameObject done."));
    return true;
}

quint64 TPortableDeviceManager::getFreeSpace(const QString& deviceId, const QString& storageName)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("getFreeSpace(%1, %2)").arg(deviceId, storageName));
    QList<TStorageInfo> storages;
    if (!Backend || Backend->Storages(storages) != 0)
        return 0;
    quint64 result = 0;
    for (const TStorageInfo& s : storages) {
        // The first storage that matches and knows its free space decides. An empty storageName
        // matches any storage. A result of 0 can mean a full storage, no match or a failed query;
        // deviceId is used for the log line alone.
        if (s.FreeKnown && (storageName.isEmpty() || s.Description.compare(storageName, Qt::CaseInsensitive) == 0)) {
            result = s.FreeBytes;
            break;
        }
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("getFreeDiskSpace: %1").arg(result));
    return result;
}

bool TPortableDeviceManager::ReadMediaProperties(const QString& id, QString& artist, QString& albumArtist, QString& album,
                                                 QString& title, QString& track)
{
    return Backend && Backend->MediaProperties(id, artist, albumArtist, album, title, track) == 0;
}
