// The texts of device failure codes, by the numbering of Windows Portable
// Devices, MTP responses and Win32 errors as HRESULTs.
#include "sync/PortableDeviceManager.h"

#include <QHash>

namespace {

const QHash<quint32, const char*>& Table()
{
    static const QHash<quint32, const char*> table = {
        {0x802A0001, "Device already openend."},
        {0x802A0002, "Device not open."},
        {0x802A0003, "Object already attached to device."},
        {0x802A0004, "Object not attached to device."},
        {0x802A0005, "Object not committed."},
        {0x802A0006, "Device is hung."},
        {0x802A00CA, "The interface object has already been attached to the IPortableDeviceService interface."},
        {0x802A00CB, "The interface object has not been attached to the IPortableDeviceService interface.."},
        {0x802A00C8, "The service connection has already been opened by a prior call to IPortableDevice::Open."},
        {0x802A00CC, "The method parameters are not set in the correct order."},
        {0x802A00C9, "The service connection has not yet been opened by a call to IPortableDeviceService::Open."},
        {0x802A0064, "The recipient specified for an SMS message is invalid."},
        {0x802A0065, "The body of a message specified for an SMS message is invalid."},
        {0x802A0066, "The SMS service is unavailable."},
        {0xC00D2767, "You cannot debug when accessing DRM-protected content."},
        {0xC00D00CD, "The content is not licensed."},
        {0x80070005, "ERROR_ACCESS_DENIED"},
        {0x80070216, "ERROR_ARITHMETIC_OVERFLOW"},
        {0x800700AA, "ERROR_BUSY"},
        {0x800704C7, "ERROR_CANCELLED"},
        {0x8007065D, "ERROR_DATATYPE_MISMATCH"},
        {0x80070964, "ERROR_DEVICE_IN_USE"},
        {0x8007048F, "ERROR_DEVICE_NOT_CONNECTED"},
        {0x80070091, "ERROR_DIR_NOT_EMPTY"},
        {0x800710D2, "ERROR_EMPTY"},
        {0x80070002, "ERROR_FILE_NOT_FOUND"},
        {0x8007001F, "ERROR_GEN_FAILURE"},
        {0x8007000D, "ERROR_INVALID_DATA"},
        {0x8007070C, "ERROR_INVALID_DATATYPE"},
        {0x80070001, "ERROR_INVALID_FUNCTION"},
        {0x800710DD, "ERROR_INVALID_OPERATION"},
        {0x80070057, "ERROR_INVALID_PARAMETER"},
        {0x8007076D, "ERROR_INVALID_TIME"},
        {0x8007045D, "ERROR_IO_DEVICE"},
        {0x80070490, "ERROR_NOT_FOUND"},
        {0x80070015, "ERROR_NOT_READY"},
        {0x80070032, "ERROR_NOT_SUPPORTED"},
        {0x800703E3, "ERROR_OPERATION_ABORTED"},
        {0x8007001E, "ERROR_READ_FAULT"},
        {0x8007138E, "ERROR_RESOURCE_NOT_AVAILABLE"},
        {0x80070079, "ERROR_SEM_TIMEOUT"},
        {0x800705B4, "ERROR_TIMEOUT"},
        {0x8007065E, "ERROR_UNSUPPORTED_TYPE"},
        {0x8007001D, "ERROR_WRITE_FAULT"},
        {0x8007274C, "WSAETIMEDOUT"},
        {0x80042003, "Session Not Open"},
        {0x80042004, "Invalid TransactionID"},
        {0x80042005, "Operation Not Supported"},
        {0x80042006, "Parameter Not Supported"},
        {0x80042007, "Incomplete Transfer"},
        {0x80042008, "Invalid StorageID"},
        {0x80042009, "Invalid ObjectHandle"},
        {0x8004200A, "DeviceProp Not Supported"},
        {0x8004200B, "Invalid ObjectFormatCode"},
        {0x80042012, "Partial Deletion"},
        {0x80042013, "Store Not Available"},
        {0x80042014, "Specification By Format Unsupported"},
        {0x80042015, "No Valid ObjectInfo"},
        {0x80042016, "Invalid Code Format"},
        {0x80042017, "Unknown Vendor Code"},
        {0x8004201A, "Invalid ParentObject"},
        {0x8004201B, "Invalid DeviceProp Format"},
        {0x8004201C, "Invalid DeviceProp Value"},
        {0x8004201E, "Session Already Open"},
        {0x8004201F, "Transaction Cancelled"},
        {0x80042020, "Specification of Destination Unsupported"},
        {0x8004A801, "Invalid_ObjectPropCode"},
        {0x8004A802, "Invalid_ObjectProp_Format"},
        {0x8004A803, "Invalid_ObjectProp_Value"},
        {0x8004A804, "Invalid_ObjectReference"},
        {0x8004A806, "Invalid_Dataset\tIndicates that the dataset sent in the data phase of this operation is invalid. "
                     "This indicates an internal error in the MTP stack."},
        {0x8004A807, "Object_Too_Large"},
        {0x8004A301, "Invalid_ServiceID"},
        {0x8004A302, "Invalid_ServicePropCode"},
    };
    return table;
}

} // namespace

QString HResultToText(quint32 code)
{
    const char* text = Table().value(code, nullptr);
    const QString name = text ? QLatin1Char(' ') + QString::fromLatin1(text) : QString();
    return name + QStringLiteral(" (Fehlercode: 0x") + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper() +
           QLatin1Char(')');
}
