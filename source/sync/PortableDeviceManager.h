#pragma once
// TPortableDeviceManager: file-system-like access to one portable device.
// A device location is "DEVICE/STORAGE/folders/file" (the device's name
// first; "\" counts as "/"); inside the manager a path is device-relative,
// "/DEVICE/STORAGE/folders". Opening a device reads the branch of its tree
// that leads to a target folder, and everything below it, into indexes by
// path and by object id; the object operations keep them current. One
// manager serves one operation on one thread.
#include "sync/PortableDeviceBackend.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One entry of a folder listing: attributes 0 file, 16 folder.
struct TDirInfo {
    int Attributes = 0;
    quint32 Size = 0;
    QString Name;
};
using TDirInfoList = QList<TDirInfo>;

// The fields of a search record that the listing fills.
struct TDeviceSearchRec {
    QString Name;
    qint64 Size = 0;
    int Attr = 0;
};

struct TDeviceObjectEntry {
    QString ID;
    quint32 Size = 0;
};
struct TDevicePathEntry {
    QString Path;
    int Object = -1;
};

// The text of a device failure code: the table text (leading blank), then
// " (Fehlercode: 0x" with eight upper-case hex digits and ")".
QString HResultToText(quint32 code);

class TPortableDeviceManager {
public:
    TPortableDeviceManager();
    ~TPortableDeviceManager();
    TPortableDeviceManager(const TPortableDeviceManager&) = delete;
    TPortableDeviceManager& operator=(const TPortableDeviceManager&) = delete;

    // ---- paths (no device access)
    static bool IsPortableDevicePath(const QString& path);
    static QString ExtractDevicePath(const QString& path);
    static QString extractDeviceName(const QString& path);
    static QString ExtractStorageName(const QString& path, const QString& deviceName);

    // ---- devices
    QStringList DeviceNames, DeviceIDs;
    void GetDevices();
    QString GetDeviceIDByName(const QString& name) const;
    // Raises EMelomark when the device cannot be opened or read.
    void OpenDevice(const QString& deviceId, const QString& targetPath);
    void CloseDevice();
    // Opens the device of a full location along it and makes the folder
    // exist; destPath gets the device-relative folder with a trailing "/".
    // Failures end in a shown error and false.
    bool PrepareDestination(const QString& devicePath, QString& destPath,
                            const std::function<void(const QString&)>& onStatus = {});

    // ---- lookups
    QString getObjectID(const QString& path) const;
    QString GetFolderObjectID(const QString& path) const;
    QString getDirectoryByID(const QString& id) const;
    QString getFileByID(const QString& id) const;
    bool DirectoryExists(const QString& path) const;
    QString GetUniqueFileName(const QString& path) const;

    // ---- listing in the manner of FindFirst / FindNext
    int FindFirst(const QString& mask, TDeviceSearchRec& rec);
    int FindNext(TDeviceSearchRec& rec);
    void FindClose();

    // ---- object table
    QList<TDeviceObjectEntry> ObjectIDs;
    QList<TDevicePathEntry> ObjectPaths;
    QList<TDevicePathEntry> FolderPaths;
    QString TargetPath;
    QString LastError;
    void AddFile(const QString& id, const QString& path, quint64 size);
    void AddFolder(const QString& id, const QString& path);
    void RemoveObject(const QString& id);
    void RemoveTree(const QString& folderPath);

    // ---- object operations
    bool ReadObjectProperties(const QString& id, TDeviceObjectInfo& info);
    quint64 GetObjectSize(const QString& id);
    QString GetObjectContentType(const QString& id);
    bool HasChildren(const QString& id);
    void CreateObject(const QString& parentId, QString& newId, const QString& folderPath, const QString& contentType);
    bool forceDirectories(const QString& path);
    // newId: the new object's id, empty when none was made.
    void CreateObjectWithContent(const QString& parentId, const QString& localFile, QString& newId,
                                 const TDeviceProgress& onProgress, const QString& contentType,
                                 const QString& objectName, const QString& originalName);
    bool ReadObjectToFile(const QString& id, const QString& localFile, const TDeviceProgress& onProgress, quint64 size);
    bool ReadObjectToStream(const QString& id, QByteArray& data, quint64 maxBytes);
    bool deleteObject(const QString& id, bool recursive);
    bool moveObject(const QString& id, const QString& destFolder, const QString& localFile, const QString& sourceName,
                    const QString& newName);
    bool renameObject(const QString& id, const QString& newName, const QString& newOriginalFileName);
    quint64 getFreeSpace(const QString& deviceId, const QString& storageName);
    bool ReadMediaProperties(const QString& id, QString& artist, QString& albumArtist, QString& album, QString& title,
                             QString& track);
    bool SupportsMoveCommand();

    // The device's back end (replaceable by tests before OpenDevice).
    std::unique_ptr<TPortableDeviceBackend> Backend;

private:
    void ReadFolder(const QString& path, const QString& parentId);
    bool MoveByCopy(const QString& id, const QString& contentType, const QString& localFile, const QString& sourceName,
                    const QString& newName, const QString& destFolder);
    void ClearIndexes();
    static QString Key(const QString& path);

    QHash<QString, int> m_filePaths;    // case-folded path -> object number
    QHash<QString, int> m_folderPaths;  // case-folded path -> object number
    QHash<QString, int> m_fileIds;      // id -> ObjectPaths entry
    QHash<QString, int> m_folderIds;    // id -> FolderPaths entry
    QHash<QString, TDirInfoList> m_listings;
    QString m_lastContentType;
    bool m_open = false;
    const TDirInfoList* m_current = nullptr;
    int m_position = -1;
};
