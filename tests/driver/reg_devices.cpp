// Portable devices and the library sync: "mmkcli device …" works on
// folder-backed devices below the device root (Settings/PortableDevices,
// Root), "mmkcli sync" runs TLibrarySync over the library of the data folder.
//
//   device list                       name|id, one row per name (a device
//                                     with a description is listed twice)
//   device put LOCATION FILE          copies FILE onto the device as LOCATION
//   device get LOCATION FILE          copies the device file into FILE
//   device unique LOCATION            a device path that no file takes
//   device mkdir LOCATION             makes every folder level
//   device delete LOCATION            deletes a file or a whole folder
//   device error CODE                 the text of a device failure code
//   device simulate CODE [OPERATION]  simulated failures of the folder devices
//                                     ("0" clears them)
//   sync --library NAME --target PATH [NAME=VALUE…] [--remove-after N FOLDER]
//       prints copied|N, moved|N, unchanged|N, deleted|N, removed|N,
//       imported|N, error|TEXT for each error, completed|True/False, log|FILE
#include "CliEngine.h"
#include "CliRegistry.h"
#include "core/Errors.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "sync/LibrarySync.h"
#include "sync/PortableDeviceManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

using CliEngine::ToBool;
using CliEngine::ToInt;

// Drops the device name, then the last path level: a device path Music/A/x.mp3 gives Music/A. A
// path without a slash gives an empty string, so the object lies at the top of the device.
QString FolderOf(const QString& path)
{
    const QString p = TPortableDeviceManager::ExtractDevicePath(path);
    return p.section(QLatin1Char('/'), 0, -2);
}

// Opens the device of a location with its tree read along folder.
void OpenAlong(TPortableDeviceManager& m, const QString& location, const QString& folder)
{
    // The device list is read before the lookup by name, the same call that fills DeviceNames and
    // DeviceIDs for "device list".
    m.GetDevices();
    const QString name = TPortableDeviceManager::extractDeviceName(location);
    const QString id = m.GetDeviceIDByName(name);
    if (id.isEmpty())
        throw CliError(QStringLiteral("device \"%1\" not found").arg(name));
    // Callers choose how deep the tree is read: put, get and unique pass the parent folder of the
    // object, mkdir and delete pass the path itself.
    m.OpenDevice(id, folder);
}

MMK_CLI_COMMAND("device list", "", [](const QStringList&, CliOut& o) {
    TPortableDeviceManager m;
    m.GetDevices();
    // DeviceNames and DeviceIDs run in parallel, so one index addresses the name and the id of the
    // same entry.
    for (int i = 0; i < m.DeviceNames.size(); ++i)
        o.row({m.DeviceNames.at(i), m.DeviceIDs.at(i)});
});

MMK_CLI_COMMAND("device put", "LOCATION FILE", [](const QStringList& a, CliOut& o) {
    const QString location = CliArg(a, 0, "LOCATION");
    const QString file = CliArg(a, 1, "FILE");
    // Checked before the device is opened, so a wrong FILE ends the command with no folders made
    // on the device. A directory is refused too.
    if (!QFileInfo(file).isFile())
        throw CliError(QStringLiteral("no file ") + file);
    TPortableDeviceManager m;
    const QString folder = FolderOf(location);
    OpenAlong(m, location, folder);
    // The path is handed over with a closing slash, as in mkdir. For a file at the top level
    // folder is empty and only the slash is passed.
    if (!m.forceDirectories(folder + QLatin1Char('/')))
        throw CliError(QStringLiteral("cannot make ") + folder);
    // CreateObjectWithContent reports through newId, and an id that stays empty counts as a failed
    // copy. The parent id is looked up only now because forceDirectories may just have made that
    // folder.
    QString newId;
    m.CreateObjectWithContent(m.GetFolderObjectID(folder), file, newId, {}, QString(),
                              location.section(QLatin1Char('/'), -1), location);
    if (newId.isEmpty())
        throw CliError(QStringLiteral("not copied"));
    // Looks the new file up again by its path. If it is found there the path is printed, otherwise
    // the id from the copy, so the output tells whether the device tree already knows the object
    // under the requested name.
    o.result(m.getObjectID(TPortableDeviceManager::ExtractDevicePath(location)).isEmpty() ? newId
                                                                                          : TPortableDeviceManager::ExtractDevicePath(location));
});

MMK_CLI_COMMAND("device get", "LOCATION FILE", [](const QStringList& a, CliOut& o) {
    const QString location = CliArg(a, 0, "LOCATION");
    TPortableDeviceManager m;
    OpenAlong(m, location, FolderOf(location));
    const QString id = m.getObjectID(TPortableDeviceManager::ExtractDevicePath(location));
    if (id.isEmpty())
        throw CliError(QStringLiteral("no object at ") + location);
    // The size known to the device is passed along with the id, so the id has to be resolved
    // first.
    if (!m.ReadObjectToFile(id, CliArg(a, 1, "FILE"), {}, m.GetObjectSize(id)))
        throw CliError(QStringLiteral("not read"));
    // Prints the size of the file on disk after the copy, not the size the device reported, so a
    // caller can compare the two.
    o.result(QString::number(QFileInfo(a.at(1)).size()));
});

MMK_CLI_COMMAND("device unique", "LOCATION", [](const QStringList& a, CliOut& o) {
    const QString location = CliArg(a, 0, "LOCATION");
    TPortableDeviceManager m;
    OpenAlong(m, location, FolderOf(location));
    // Prints a path without the device name, because the location is reduced to its device path
    // before the search for a free name.
    o.result(m.GetUniqueFileName(TPortableDeviceManager::ExtractDevicePath(location)));
});

MMK_CLI_COMMAND("device mkdir", "LOCATION", [](const QStringList& a, CliOut& o) {
    const QString location = CliArg(a, 0, "LOCATION");
    const QString path = TPortableDeviceManager::ExtractDevicePath(location);
    TPortableDeviceManager m;
    // The tree is read along the full path instead of the parent, since the last level is itself a
    // folder that may already exist.
    OpenAlong(m, location, path);
    // Adds the closing slash only where it is missing: Music/New becomes Music/New/, while
    // Music/New/ stays as it is.
    const bool ok = m.forceDirectories(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
    // A failure is printed as a normal result and also sets exit code 2. No exception is thrown
    // here, unlike in put or delete.
    o.result(ok);
    if (!ok)
        o.exitCode = 2;
});

MMK_CLI_COMMAND("device delete", "LOCATION", [](const QStringList& a, CliOut& o) {
    const QString location = CliArg(a, 0, "LOCATION");
    const QString path = TPortableDeviceManager::ExtractDevicePath(location);
    TPortableDeviceManager m;
    OpenAlong(m, location, path);
    // The object is addressed by its id from here on. A path without an object stops before
    // deleteObject is called.
    const QString id = m.getObjectID(path);
    if (id.isEmpty())
        throw CliError(QStringLiteral("no object at ") + location);
    if (!m.deleteObject(id, true))
        throw CliError(QStringLiteral("not deleted:") + m.LastError);
    o.result(true);
});

MMK_CLI_COMMAND("device error", "CODE", [](const QStringList& a, CliOut& o) {
    const QString code = CliArg(a, 0, "CODE");
    bool ok = false;
    // A 0x prefix in either case selects base 16, anything else is read as decimal: 0x80070005
    // gives 2147942405 and 10 gives ten. Empty text, negative numbers, stray characters and values
    // beyond 32 bits leave ok false.
    const quint32 value = code.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? code.mid(2).toUInt(&ok, 16) : code.toUInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("not a code: ") + code);
    o.result(HResultToText(value));
});

MMK_CLI_COMMAND("device simulate", "CODE [OPERATION]", [](const QStringList& a, CliOut& o) {
    const QString code = CliArg(a, 0, "CODE");
    // An operation is joined to the code with a colon, so the arguments 5 and read become 5:read.
    // The setting is read back for the output, which shows what is in force and not just what was
    // typed.
    SetSimulatedDeviceError(a.size() > 1 ? code + QLatin1Char(':') + a.at(1) : code);
    o.result(SimulatedDeviceError());
});

// Applies one NAME=VALUE pair. On/off options are found in a table, the others in the chain below
// it. Names are case-sensitive, and an unknown one throws so that a typing error cannot start a
// sync with default settings. allowDelete is separate because Synchronize takes it as an argument.
void SetSyncOption(TLibrarySync& s, bool& allowDelete, const QString& name, const QString& v)
{
    // Pairs an option name with a pointer to the member it sets, so a further on/off option needs
    // only a new row in the table.
    struct B {
        const char* name;
        bool TLibrarySync::*field;
    };
    static const B bools[] = {
        {"IncludeArtist", &TLibrarySync::IncludeArtist}, {"IncludeAlbum", &TLibrarySync::IncludeAlbum},
        {"UseSubcategories", &TLibrarySync::UseSubcategories}, {"UseGenre", &TLibrarySync::UseGenre},
        {"UseFolder", &TLibrarySync::UseFolder}, {"UseFolderDefaults", &TLibrarySync::UseFolderDefaults},
        {"UseMaskDefaults", &TLibrarySync::UseMaskDefaults}, {"SyncAlbumCovers", &TLibrarySync::SyncAlbumCovers},
        {"SyncPlaylists", &TLibrarySync::SyncPlaylists}, {"CreatePlaylists", &TLibrarySync::CreatePlaylists},
        {"UseFixedPlaylistName", &TLibrarySync::UseFixedPlaylistName}, {"AutoPlaylistName", &TLibrarySync::AutoPlaylistName},
        {"Overwrite", &TLibrarySync::Overwrite}, {"CopyAll", &TLibrarySync::CopyAll},
        {"IgnoreReadOnly", &TLibrarySync::IgnoreReadOnly}, {"CheckFreeSpace", &TLibrarySync::CheckFreeSpace},
        {"ImportNewFiles", &TLibrarySync::ImportNewFiles}, {"Transcode", &TLibrarySync::Transcode},
        {"TranscodeSameType", &TLibrarySync::TranscodeSameType}, {"WriteWav", &TLibrarySync::WriteWav},
        {"SimulateOnly", &TLibrarySync::SimulateOnly},
    };
    for (const B& b : bools)
        if (name == QLatin1String(b.name)) {
            // The member pointer is applied to the sync object passed in, which is why the table
            // can be static and shared by all calls.
            s.*(b.field) = ToBool(name, v);
            return;
        }
    if (name == QLatin1String("AllowDelete"))
        allowDelete = ToBool(name, v);
    else if (name == QLatin1String("BacksyncMode"))
        s.BacksyncMode = ToInt(name, v);
    else if (name == QLatin1String("Extension"))
        s.SetExtension(v);
    else if (name == QLatin1String("CommandLine"))
        s.CommandLine = v;
    else if (name == QLatin1String("StandardMask"))
        s.StandardMask = v;
    else if (name == QLatin1String("SamplerMask"))
        s.SamplerMask = v;
    else
        throw CliError(QStringLiteral("unknown sync option ") + name);
}

MMK_CLI_COMMAND("sync", "--library NAME --target PATH [NAME=VALUE…] [--remove-after N FOLDER]",
                [](const QStringList& a, CliOut& o) {
    // Declared first and therefore destroyed last, after the sync object and any settings created
    // below.
    CliEngine::Library lib;
    std::unique_ptr<TSettings> settings;
    // Settings are created only if none exist globally. The pointer is declared outside the block
    // so that they live until the command ends.
    if (!GlobalSettings()) {
        settings = std::make_unique<TSettings>();
        if (settings->InitFailed)
            throw CliError(settings->InitMessage);
    }
    QString library, target, removeFolder;
    int removeAfter = -1;
    // Deleting stays off unless AllowDelete is given with a true value.
    bool allowDelete = false;
    TLibrarySync s;
    // An option without its values falls through to the usage error. A pair needs at least one
    // character before the equals sign, and only the first sign splits it: CommandLine=a=b sets
    // the value a=b. If a name is repeated, the last value stays.
    for (int i = 0; i < a.size(); ++i) {
        const QString& arg = a.at(i);
        if (arg == QLatin1String("--library") && i + 1 < a.size())
            library = a.at(++i);
        else if (arg == QLatin1String("--target") && i + 1 < a.size())
            target = a.at(++i);
        else if (arg == QLatin1String("--remove-after") && i + 2 < a.size()) {
            removeAfter = a.at(++i).toInt();
            removeFolder = a.at(++i);
        } else if (arg.indexOf(QLatin1Char('=')) > 0)
            SetSyncOption(s, allowDelete, arg.section(QLatin1Char('='), 0, 0), arg.section(QLatin1Char('='), 1));
        else
            throw CliError(QStringLiteral("usage: mmkcli sync --library NAME --target PATH [NAME=VALUE…]"));
    }
    if (library.isEmpty() || target.isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli sync --library NAME --target PATH [NAME=VALUE…]"));
    const int tagId = TTagSupport::GetTagID(library, false, true);
    if (tagId <= 0)
        throw CliError(QStringLiteral("no library ") + library);
    int transferred = 0;
    // The hook is set only when --remove-after was given. With N = 2 the folder vanishes after the
    // second transfer, so the rest of the sync runs without it. Testing for equality makes this
    // happen once. The captured locals outlive the Synchronize call below.
    if (removeAfter >= 0)
        s.AfterFileTransferred = [&](const QString&) {
            if (++transferred == removeAfter)
                QDir(removeFolder).removeRecursively();
        };
    s.Synchronize(tagId, target, allowDelete);
    o.row({QStringLiteral("copied"), QString::number(s.CopiedCount)});
    o.row({QStringLiteral("moved"), QString::number(s.MovedCount)});
    o.row({QStringLiteral("unchanged"), QString::number(s.UnchangedCount)});
    o.row({QStringLiteral("deleted"), QString::number(s.DeletedCount)});
    o.row({QStringLiteral("removed"), QString::number(s.RemovedCount)});
    o.row({QStringLiteral("imported"), QString::number(s.ImportedCount)});
    // Works on a copy of each message because replace changes it in place. Line breaks become
    // spaces, which keeps one error on one row.
    for (QString e : std::as_const(s.ErrorList))
        o.row({QStringLiteral("error"), e.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    o.row({QStringLiteral("completed"), CliEngine::B(s.Completed)});
    o.row({QStringLiteral("log"), s.LogFileName});
});

} // namespace
