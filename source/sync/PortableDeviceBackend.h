#pragma once
// The back end of the portable-device manager: the few object operations a
// media device offers (list devices, open one, enumerate, read and write
// objects), each answering an HRESULT-style code (0 success). Two back ends
// exist: folder-backed devices (a folder per device, its storages as
// subfolders) and media devices over MTP, which this build does not support.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

// Codes the back ends answer (Windows Portable Devices' numbering, so that
// HResultToText names them).
namespace DeviceCode {
constexpr quint32 Ok = 0;
constexpr quint32 DeviceNotOpen = 0x802A0002;
constexpr quint32 AccessDenied = 0x80070005;
constexpr quint32 FileNotFound = 0x80070002;
constexpr quint32 NotSupported = 0x80070032;
constexpr quint32 WriteFault = 0x8007001D;
constexpr quint32 ReadFault = 0x8007001E;
constexpr quint32 DirNotEmpty = 0x80070091;
constexpr quint32 InvalidParameter = 0x80070057;
constexpr quint32 DeviceNotConnected = 0x8007048F;
constexpr quint32 GenFailure = 0x8007001F;
} // namespace DeviceCode

// Object kinds: 0 a file (any other object), 1 a folder, 2 a functional
// object (the device object and its storages).
struct TDeviceObjectInfo {
    QString Name;
    QString OriginalFileName;
    QString FriendlyName;
    quint64 Size = 0;
    int Kind = 0;
    QString ContentType;
};

struct TDeviceInfo {
    QString ID;
    QString FriendlyName;
    QString Description;
};

struct TStorageInfo {
    QString Description;
    quint64 FreeBytes = 0;
    bool FreeKnown = false;
};

// Progress of a copy in bytes (done, total).
using TDeviceProgress = std::function<void(quint64 done, quint64 total)>;

class TPortableDeviceBackend {
public:
    virtual ~TPortableDeviceBackend() = default;
    virtual QList<TDeviceInfo> ListDevices() = 0;
    virtual quint32 Open(const QString& deviceId) = 0;
    virtual void Close() = 0;
    // The children of an object; the empty id is the root above the device
    // object, whose one child is the device object "DEVICE".
    virtual quint32 Children(const QString& parentId, QStringList& ids, int maxCount) = 0;
    virtual quint32 Properties(const QString& id, TDeviceObjectInfo& info) = 0;
    virtual quint32 CreateFolder(const QString& parentId, const QString& name, QString& newId) = 0;
    // A new object of the local file's content; what fails part-way leaves no object.
    virtual quint32 CreateFile(const QString& parentId, const QString& name, const QString& localFile,
                               const QString& contentType, QString& newId, const TDeviceProgress& progress) = 0;
    virtual quint32 ReadToFile(const QString& id, const QString& localFile, const TDeviceProgress& progress) = 0;
    virtual quint32 ReadHead(const QString& id, QByteArray& data, quint64 maxBytes) = 0;
    virtual quint32 Delete(const QString& id, bool recursive) = 0;
    virtual bool SupportsMove() = 0;
    virtual quint32 Move(const QString& id, const QString& destFolderId) = 0;
    virtual quint32 Rename(const QString& id, const QString& newName) = 0;
    virtual quint32 Storages(QList<TStorageInfo>& storages) = 0;
    virtual quint32 MediaProperties(const QString& id, QString& artist, QString& albumArtist, QString& album,
                                    QString& title, QString& track) = 0;
};

// The back end for a device id: folder devices by default, "mtp:" ids the
// MTP back end (which refuses every operation in this build).
std::unique_ptr<TPortableDeviceBackend> CreateFolderDeviceBackend();
std::unique_ptr<TPortableDeviceBackend> CreateMtpDeviceBackend();
// Every back end's devices, folder devices first.
QList<TDeviceInfo> ListAllPortableDevices();
bool IsMtpDeviceID(const QString& deviceId);

// Simulated device failures of the folder back end, for tests: "CODE" or
// "CODE:OPERATION" (open, list, create, write, read, delete, move, rename,
// nomove), kept in the settings store (Settings\PortableDevices,
// SimulatedError); "0" or empty clears it.
void SetSimulatedDeviceError(const QString& spec);
QString SimulatedDeviceError();
