// Media devices over MTP. This build carries no MTP library, so the back end
// lists no devices and refuses every operation with "not supported"; a device
// id of this kind therefore ends a device operation with a clear message.
#include "sync/PortableDeviceBackend.h"

namespace {

// The codes matter for what the manager does next. Properties answers DeviceNotOpen, which
// ReadObjectProperties turns into false; NotSupported from CreateFile is raised by
// CreateObjectWithContent as a failed creation, and from Storages it makes getFreeSpace return 0.
class TMtpDeviceBackend : public TPortableDeviceBackend {
public:
    QList<TDeviceInfo> ListDevices() override { return {}; }
    quint32 Open(const QString&) override { return DeviceCode::NotSupported; }
    void Close() override {}
    quint32 Children(const QString&, QStringList& ids, int) override
    {
        // The caller's list is emptied before the failure is returned, so ids left from an earlier
        // call cannot be taken for children of this object.
        ids.clear();
        return DeviceCode::DeviceNotOpen;
    }
    quint32 Properties(const QString&, TDeviceObjectInfo&) override { return DeviceCode::DeviceNotOpen; }
    quint32 CreateFolder(const QString&, const QString&, QString&) override { return DeviceCode::NotSupported; }
    quint32 CreateFile(const QString&, const QString&, const QString&, const QString&, QString&,
                       const TDeviceProgress&) override
    {
        return DeviceCode::NotSupported;
    }
    quint32 ReadToFile(const QString&, const QString&, const TDeviceProgress&) override { return DeviceCode::NotSupported; }
    quint32 ReadHead(const QString&, QByteArray&, quint64) override { return DeviceCode::NotSupported; }
    quint32 Delete(const QString&, bool) override { return DeviceCode::NotSupported; }
    // With false here moveObject goes straight to MoveByCopy and does not call Move.
    bool SupportsMove() override { return false; }
    quint32 Move(const QString&, const QString&) override { return DeviceCode::NotSupported; }
    quint32 Rename(const QString&, const QString&) override { return DeviceCode::NotSupported; }
    quint32 Storages(QList<TStorageInfo>&) override { return DeviceCode::NotSupported; }
    quint32 MediaProperties(const QString&, QString&, QString&, QString&, QString&, QString&) override
    {
        return DeviceCode::NotSupported;
    }
};

} // namespace

std::unique_ptr<TPortableDeviceBackend> CreateMtpDeviceBackend()
{
    return std::make_unique<TMtpDeviceBackend>();
}

bool IsMtpDeviceID(const QString& deviceId)
{
    // The prefix is compared with case: "mtp:1" matches, "MTP:1" does not.
    return deviceId.startsWith(QLatin1String("mtp:"));
}

QList<TDeviceInfo> ListAllPortableDevices()
{
    // Folder devices come first, MTP devices after them. Both back ends are temporaries that end
    // with their statement; just the returned lists are kept.
    QList<TDeviceInfo> list = CreateFolderDeviceBackend()->ListDevices();
    list += CreateMtpDeviceBackend()->ListDevices();
    return list;
}
