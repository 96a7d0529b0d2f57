// Folder-backed portable devices: every folder below the device root
// (Settings\PortableDevices\Root, as the import scans it) is a device named
// after the folder; its subfolders are the storages. An optional first line
// of ".mmk-device" in the device folder is the device's description. Object
// ids are handed out per open device and follow their objects through moves
// and renames; a copy onto the device goes to a hidden part file first and
// is renamed into place, so a failed copy leaves no object behind.
#include "sync/PortableDeviceBackend.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "import/Merge.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

namespace {

const QString kSection = QStringLiteral("Settings\\PortableDevices");
const QString kDescriptionFile = QStringLiteral(".mmk-device");
const QString kHiddenPrefix = QStringLiteral(".mmk-");
const QString kDeviceObject = QStringLiteral("DEVICE");
const QString kFolderType = QStringLiteral("{27E2E392-A111-48E0-AB0C-E17705A05F85}");
const QString kFunctionalType = QStringLiteral("{99ED0160-17FF-4C44-9D98-1D7A6F941921}");

// The simulated failure for an operation, 0 when none.
quint32 Simulated(const char* operation)
{
    const QString spec = SimulatedDeviceError();
    if (spec.isEmpty())
        return 0;
    const QString code = spec.section(QLatin1Char(':'), 0, 0);
    const QString op = spec.section(QLatin1Char(':'), 1);
    bool ok = false;
    const quint32 value = code.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? code.mid(2).toUInt(&ok, 16)
                                                                                     : code.toUInt(&ok, 10);
    if (!ok || value == 0)
        return 0;
    if (op.isEmpty() ? qstrcmp(operation, "nomove") != 0 : op.compare(QLatin1String(operation), Qt::CaseInsensitive) == 0)
        return value;
    return 0;
}

class TFolderDeviceBackend : public TPortableDeviceBackend {
public:
    QList<TDeviceInfo> ListDevices() override
    {
        QList<TDeviceInfo> list;
        const QString root = TMerge::PortableDeviceRoot();
        for (const QString& name : TMerge::PortableDevices()) {
            TDeviceInfo d;
            d.ID = QStringLiteral("folder:") + name;
            d.FriendlyName = name;
            QFile f(root + name + QLatin1Char('/') + kDescriptionFile);
            if (f.open(QIODevice::ReadOnly))
                d.Description = QString::fromUtf8(f.readLine()).trimmed();
            list << d;
        }
        return list;
    }

    quint32 Open(const QString& deviceId) override
    {
        Close();
        if (const quint32 e = Simulated("open"))
            return e;
        if (!deviceId.startsWith(QLatin1String("folder:")))
            return DeviceCode::InvalidParameter;
        const QString name = deviceId.mid(7);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
            return DeviceCode::InvalidParameter;
        const QString folder = TMerge::PortableDeviceRoot() + name;
        if (!QFileInfo(folder).isDir())
            return DeviceCode::DeviceNotConnected;
        m_root = folder;
        m_name = name;
        m_paths.insert(kDeviceObject, QString());
        m_ids.insert(QString(), kDeviceObject);
        return 0;
    }

    void Close() override
    {
        m_root.clear();
        m_name.clear();
        m_paths.clear();
        m_ids.clear();
        m_next = 1;
    }

    quint32 Children(const QString& parentId, QStringList& ids, int maxCount) override
    {
        ids.clear();
        if (m_root.isEmpty())
            return DeviceCode::DeviceNotOpen;
        if (const quint32 e = Simulated("list"))
            return e;
        if (!QFileInfo(m_root).isDir())
            return DeviceCode::DeviceNotConnected;
        if (parentId.isEmpty()) {
            ids << kDeviceObject;
            return 0;
        }
        QString rel;
        if (!Known(parentId, rel))
            return DeviceCode::FileNotFound;
        const QString folder = Local(rel);
        if (!QFileInfo(folder).isDir())
            return 0;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& fi : entries) {
            if (fi.fileName().startsWith(kHiddenPrefix) || (rel.isEmpty() && !fi.isDir()))
                continue;
            if (ids.size() >= maxCount)
                break;
            ids << IdOf(Join(rel, fi.fileName()));
        }
        return 0;
    }

    quint32 Properties(const QString& id, TDeviceObjectInfo& info) override
    {
        info = TDeviceObjectInfo();
        QString rel;
        if (!Known(id, rel))
            return DeviceCode::FileNotFound;
        const QFileInfo fi(Local(rel));
        if (!fi.exists())
            return DeviceCode::FileNotFound;
        if (rel.isEmpty()) {
            info.Name = m_name;
            info.FriendlyName = m_name;
            info.OriginalFileName = m_name;
            info.Kind = 2;
            info.ContentType = kFunctionalType;
            return 0;
        }
        info.Name = fi.fileName();
        info.OriginalFileName = fi.fileName();
        if (fi.isDir()) {
            const bool storage = !rel.contains(QLatin1Char('/'));
            info.Kind = storage ? 2 : 1;
            info.ContentType = storage ? kFunctionalType : kFolderType;
        } else {
            info.Size = quint64(fi.size());
            info.ContentType = QStringLiteral("{0085E0A6-8D34-45D7-BC5C-447E59C73D48}");
        }
        return 0;
    }

    quint32 CreateFolder(const QString& parentId, const QString& name, QString& newId) override
    {
        newId.clear();
        if (const quint32 e = Simulated("create"))
            return e;
        QString rel;
        if (!Known(parentId, rel) || !ValidName(name))
            return DeviceCode::InvalidParameter;
        if (rel.isEmpty())
            return DeviceCode::AccessDenied;  // storages are not made here
        const QString child = Join(rel, name);
        if (!QDir().mkpath(Local(child)))
            return QFileInfo(m_root).isDir() ? DeviceCode::AccessDenied : DeviceCode::DeviceNotConnected;
        newId = IdOf(child);
        return 0;
    }

    quint32 CreateFile(const QString& parentId, const QString& name, const QString& localFile, const QString&,
                       QString& newId, const TDeviceProgress& progress) override
    {
        newId.clear();
        if (const quint32 e = Simulated("create"))
            return e;
        QString rel;
        if (!Known(parentId, rel) || !ValidName(name) || rel.isEmpty())
            return DeviceCode::InvalidParameter;
        QFile in(localFile);
        if (!in.open(QIODevice::ReadOnly))
            return DeviceCode::FileNotFound;
        const QString child = Join(rel, name);
        const QString target = Local(child);
        if (!QFileInfo(QFileInfo(target).path()).isDir())
            return DeviceCode::DeviceNotConnected;
        const QString part = QFileInfo(target).path() + QLatin1Char('/') + kHiddenPrefix + name.left(200) + QStringLiteral(".part");
        QFile out(part);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return DeviceCode::AccessDenied;
        const quint64 total = quint64(in.size());
        quint64 done = 0;
        QByteArray buffer;
        const bool failWrite = Simulated("write") != 0;
        while (!(buffer = in.read(1 << 18)).isEmpty()) {
            if (failWrite || out.write(buffer) != buffer.size()) {
                out.close();
                QFile::remove(part);
                return failWrite ? Simulated("write") : DeviceCode::WriteFault;
            }
            done += quint64(buffer.size());
            if (progress)
                progress(done, total);
        }
        if (!out.flush()) {
            out.close();
            QFile::remove(part);
            return DeviceCode::WriteFault;
        }
        out.close();
        QFile::remove(target);
        if (!QFile::rename(part, target)) {
            QFile::remove(part);
            return DeviceCode::WriteFault;
        }
        newId = IdOf(child);
        return 0;
    }

    quint32 ReadToFile(const QString& id, const QString& localFile, const TDeviceProgress& progress) override
    {
        if (const quint32 e = Simulated("read"))
            return e;
        QString rel;
        if (!Known(id, rel))
            return DeviceCode::FileNotFound;
        QFile in(Local(rel));
        if (!in.open(QIODevice::ReadOnly))
            return DeviceCode::FileNotFound;
        QFile out(localFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return DeviceCode::AccessDenied;
        const quint64 total = quint64(in.size());
        quint64 done = 0;
        QByteArray buffer;
        while (!(buffer = in.read(1 << 18)).isEmpty()) {
            if (out.write(buffer) != buffer.size())
                return DeviceCode::WriteFault;
            done += quint64(buffer.size());
            if (progress)
                progress(done, total);
        }
        return 0;
    }

    quint32 ReadHead(const QString& id, QByteArray& data, quint64 maxBytes) override
    {
        data.clear();
        if (const quint32 e = Simulated("read"))
            return e;
        QString rel;
        if (!Known(id, rel))
            return DeviceCode::FileNotFound;
        QFile in(Local(rel));
        if (!in.open(QIODevice::ReadOnly))
            return DeviceCode::FileNotFound;
        data = in.read(qint64(maxBytes));
        return 0;
    }

    quint32 Delete(const QString& id, bool recursive) override
    {
        if (const quint32 e = Simulated("delete"))
            return e;
        QString rel;
        if (!Known(id, rel) || rel.isEmpty() || !rel.contains(QLatin1Char('/')))
            return DeviceCode::InvalidParameter;
        const QString local = Local(rel);
        const QFileInfo fi(local);
        if (!fi.exists() && !fi.isSymLink())
            return DeviceCode::FileNotFound;
        bool ok;
        if (fi.isDir() && !fi.isSymLink()) {
            ok = recursive ? QDir(local).removeRecursively() : QDir().rmdir(local);
            if (!ok && !recursive && !QDir(local).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                return DeviceCode::DirNotEmpty;
        } else {
            ok = QFile::remove(local);
        }
        if (!ok)
            return DeviceCode::AccessDenied;
        Forget(rel);
        return 0;
    }

    bool SupportsMove() override { return Simulated("nomove") == 0; }

    quint32 Move(const QString& id, const QString& destFolderId) override
    {
        if (const quint32 e = Simulated("move"))
            return e;
        QString rel, dest;
        if (!Known(id, rel) || !Known(destFolderId, dest) || rel.isEmpty() || dest.isEmpty())
            return DeviceCode::InvalidParameter;
        const QString name = rel.section(QLatin1Char('/'), -1);
        const QString moved = Join(dest, name);
        if (QFileInfo::exists(Local(moved)))
            return DeviceCode::AccessDenied;
        if (!QFile::rename(Local(rel), Local(moved)))
            return DeviceCode::AccessDenied;
        Relocate(id, rel, moved);
        return 0;
    }

    quint32 Rename(const QString& id, const QString& newName) override
    {
        if (const quint32 e = Simulated("rename"))
            return e;
        QString rel;
        if (!Known(id, rel) || !ValidName(newName) || !rel.contains(QLatin1Char('/')))
            return DeviceCode::InvalidParameter;
        const QString renamed = rel.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + newName;
        if (renamed == rel)
            return 0;
        // A change of letter case only goes through a free name on file
        // systems that ignore case.
        const bool caseOnly = renamed.compare(rel, Qt::CaseInsensitive) == 0;
        if (!caseOnly && QFileInfo::exists(Local(renamed)))
            return DeviceCode::AccessDenied;
        if (caseOnly) {
            const QString step = Local(rel) + QStringLiteral(".mmk-rename");
            if (!QFile::rename(Local(rel), step) || !QFile::rename(step, Local(renamed)))
                return DeviceCode::AccessDenied;
        } else if (!QFile::rename(Local(rel), Local(renamed))) {
            return DeviceCode::AccessDenied;
        }
        Relocate(id, rel, renamed);
        return 0;
    }

    quint32 Storages(QList<TStorageInfo>& storages) override
    {
        storages.clear();
        if (m_root.isEmpty())
            return DeviceCode::DeviceNotOpen;
        for (const QString& name : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            TStorageInfo s;
            s.Description = name;
            const QStorageInfo info(m_root + QLatin1Char('/') + name);
            s.FreeKnown = info.isValid();
            s.FreeBytes = s.FreeKnown ? quint64(info.bytesAvailable()) : 0;
            storages << s;
        }
        return 0;
    }

    quint32 MediaProperties(const QString& id, QString& artist, QString& albumArtist, QString& album, QString& title,
                            QString& track) override
    {
        artist.clear();
        albumArtist.clear();
        album.clear();
        title.clear();
        track.clear();
        QString rel;
        if (!Known(id, rel))
            return DeviceCode::FileNotFound;
        TID3Access tags;
        tags.SetFileName(Local(rel));
        TID3AccessBase* a = tags.GetAccess();
        if (!a || !a->Valid) {
            tags.Setactive(false);
            return DeviceCode::ReadFault;
        }
        artist = a->Artist;
        albumArtist = a->AlbumArtist;
        album = a->Album;
        title = a->Title;
        track = a->TrackNumber > 0 ? QString::number(a->TrackNumber) : QString();
        tags.Setactive(false);
        return 0;
    }

private:
    static QString Join(const QString& rel, const QString& name) { return rel.isEmpty() ? name : rel + QLatin1Char('/') + name; }
    static bool ValidName(const QString& name)
    {
        return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
               !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && !name.startsWith(kHiddenPrefix);
    }
    QString Local(const QString& rel) const { return rel.isEmpty() ? m_root : m_root + QLatin1Char('/') + rel; }
    bool Known(const QString& id, QString& rel) const
    {
        auto it = m_paths.constFind(id);
        if (it == m_paths.constEnd())
            return false;
        rel = it.value();
        return true;
    }
    QString IdOf(const QString& rel)
    {
        auto it = m_ids.constFind(rel);
        if (it != m_ids.constEnd())
            return it.value();
        const QString id = QStringLiteral("o%1").arg(m_next++);
        m_ids.insert(rel, id);
        m_paths.insert(id, rel);
        return id;
    }
    void Forget(const QString& rel)
    {
        const QString prefix = rel + QLatin1Char('/');
        for (auto it = m_ids.begin(); it != m_ids.end();) {
            if (it.key() == rel || it.key().startsWith(prefix)) {
                m_paths.remove(it.value());
                it = m_ids.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Relocate(const QString& id, const QString& from, const QString& to)
    {
        Forget(to);
        const QString prefix = from + QLatin1Char('/');
        QList<QPair<QString, QString>> moved;
        for (auto it = m_ids.begin(); it != m_ids.end();) {
            if (it.key() == from || it.key().startsWith(prefix)) {
                moved << qMakePair(to + it.key().mid(from.size()), it.value());
                it = m_ids.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& m : moved) {
            m_ids.insert(m.first, m.second);
            m_paths.insert(m.second, m.first);
        }
        m_ids.insert(to, id);
        m_paths.insert(id, to);
    }

    QString m_root, m_name;
    QHash<QString, QString> m_paths;  // id -> path below the device folder
    QHash<QString, QString> m_ids;    // path -> id
    int m_next = 1;
};

} // namespace

std::unique_ptr<TPortableDeviceBackend> CreateFolderDeviceBackend()
{
    return std::make_unique<TFolderDeviceBackend>();
}

void SetSimulatedDeviceError(const QString& spec)
{
    const QString s = spec.trimmed();
    if (s.isEmpty() || s == QLatin1String("0"))
        RegistryDeleteValue(kSection, QStringLiteral("SimulatedError"));
    else
        RegistryWriteString(kSection, QStringLiteral("SimulatedError"), s);
}

QString SimulatedDeviceError()
{
    return RegistryReadStringDefault(kSection, QStringLiteral("SimulatedError"), QString()).trimmed();
}
