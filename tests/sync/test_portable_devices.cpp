// The portable-device manager over folder-backed devices: paths, the device
// list, the content index, the object operations and their failures.
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "core/Registry.h"
#include "sync/PortableDeviceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using testfiles::Write;

// Builds a new device tree for each test. Folders directly below the root are devices (Phone,
// Stick), the ones below those are storages (Card, Internal, Storage), and the rest are plain
// folders and files.
struct DeviceTest : ::testing::Test {
    void SetUp() override
    {
        root = mmktest::FreshDir(QStringLiteral("devices"));
        // The tests hand no path to the manager; it learns the root from this setting, so it must
        // be written before GetDevices runs.
        RegistryWriteString(QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), root);
        // The simulated error is set by a free function and outlives any manager. It is cleared
        // here and in TearDown, which also runs after a failed assertion, so that no error reaches
        // the next test.
        SetSimulatedDeviceError(QString());
        // The content of this file is a second name for the device, next to its folder name.
        Write(root + QStringLiteral("/Phone/.mmk-device"), "Music Phone\n");
        Write(root + QStringLiteral("/Phone/Card/Music/Album/a.mp3"), "aaaa");
        Write(root + QStringLiteral("/Phone/Card/Music/b.mp3"), "bb");
        // "Music2" begins with "Music", which catches path comparisons that look at the prefix
        // alone.
        Write(root + QStringLiteral("/Phone/Card/Music2/c.mp3"), "c");
        Write(root + QStringLiteral("/Phone/Card/Photos/p.jpg"), "p");
        Write(root + QStringLiteral("/Phone/Internal/x.mp3"), "x");
        QDir().mkpath(root + QStringLiteral("/Stick/Storage"));
    }
    void TearDown() override { SetSimulatedDeviceError(QString()); }

    // Opens the Phone with the given target path. GetDevices has to come first, since the name is
    // looked up in the list it fills.
    void Open(TPortableDeviceManager& m, const QString& target)
    {
        m.GetDevices();
        m.OpenDevice(m.GetDeviceIDByName(QStringLiteral("Phone")), target);
    }

    QString root;
};

TEST(DevicePaths, PartsOfALocation)
{
    struct Case {
        const char* path;
        const char* devicePath;
        const char* device;
        const char* storage;
    };
    // Backslashes become slashes and a missing leading slash is added, while a trailing slash
    // stays. An empty path stays empty and does not become "/".
    const Case cases[] = {
        {"Phone/Card/Music", "/Phone/Card/Music", "Phone", "Card"},
        {"Phone\\Card\\Music\\song.mp3", "/Phone/Card/Music/song.mp3", "Phone", "Card"},
        {"/Phone/Card/", "/Phone/Card/", "Phone", "Card"},
        {"Phone", "/Phone", "Phone", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(TPortableDeviceManager::ExtractDevicePath(path), QString::fromUtf8(c.devicePath)) << c.path;
        EXPECT_EQ(TPortableDeviceManager::extractDeviceName(path), QString::fromUtf8(c.device)) << c.path;
        EXPECT_EQ(TPortableDeviceManager::ExtractStorageName(path, QString::fromUtf8(c.device)), QString::fromUtf8(c.storage)) << c.path;
    }
    // A storage name is given only if the path belongs to the named device.
    EXPECT_EQ(TPortableDeviceManager::ExtractStorageName(QStringLiteral("Phone/Card"), QStringLiteral("Other")), QString());
}

TEST(DevicePaths, ErrorTexts)
{
    // The text starts with a space, so it can follow another sentence, and ends with the code as
    // eight hex digits. A code without a text of its own, like 0x1234ABCD, gives just the
    // bracketed part.
    const QList<QPair<quint32, QString>> cases = {
        {0x802A0002, QStringLiteral(" Device not open. (Fehlercode: 0x802A0002)")},
        {0x80070005, QStringLiteral(" ERROR_ACCESS_DENIED (Fehlercode: 0x80070005)")},
        {0x80042009, QStringLiteral(" Invalid ObjectHandle (Fehlercode: 0x80042009)")},
        {0x802A00CB, QStringLiteral(" The interface object has not been attached to the IPortableDeviceService interface.. "
                                    "(Fehlercode: 0x802A00CB)")},
        {0x1234ABCD, QStringLiteral(" (Fehlercode: 0x1234ABCD)")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HResultToText(c.first), c.second);
    EXPECT_TRUE(HResultToText(0x8004A806).startsWith(QStringLiteral(" Invalid_Dataset\tIndicates")));
}

TEST_F(DeviceTest, ADeviceWithADescriptionIsListedOncePerName)
{
    TPortableDeviceManager m;
    m.GetDevices();
    // The Phone appears under its folder name and its description, the Stick only once. Names and
    // IDs are parallel lists, so entries 0 and 1 carry the same ID.
    EXPECT_EQ(m.DeviceNames, QStringList({QStringLiteral("Phone"), QStringLiteral("Music Phone"), QStringLiteral("Stick")}));
    EXPECT_EQ(m.DeviceIDs.at(0), m.DeviceIDs.at(1));
    EXPECT_EQ(m.GetDeviceIDByName(QStringLiteral("music phone")), m.DeviceIDs.at(0));
    EXPECT_EQ(m.GetDeviceIDByName(QStringLiteral("Nothing")), QString());
    // The first part must name a known device. Unknown names are refused, and so are a drive
    // letter, a server path and an empty part, as in "Phone//Card".
    EXPECT_TRUE(TPortableDeviceManager::IsPortableDevicePath(QStringLiteral("Phone/Card/Music")));
    for (const char* p : {"/tmp/Phone", "C:/Music", "//server/Phone", "Unknown/Card", "Phone//Card"})
        EXPECT_FALSE(TPortableDeviceManager::IsPortableDevicePath(QString::fromUtf8(p))) << p;
}

TEST_F(DeviceTest, OpenReadsTheBranchToTheTargetAndEverythingBelow)
{
    TPortableDeviceManager m;
    Open(m, QStringLiteral("/Phone/Card/Music/"));
    EXPECT_TRUE(m.DirectoryExists(QStringLiteral("/Phone")));
    EXPECT_TRUE(m.DirectoryExists(QStringLiteral("/Phone/Card/")));
    // The index is searched without regard to case; on the device the file is "a.mp3" in "Album".
    EXPECT_FALSE(m.getObjectID(QStringLiteral("/phone/card/music/album/A.MP3")).isEmpty());
    // Siblings on the way are entered, not opened; "Music2" is no part of "Music".
    EXPECT_TRUE(m.DirectoryExists(QStringLiteral("/Phone/Card/Photos")));
    EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Card/Photos/p.jpg")).isEmpty());
    EXPECT_TRUE(m.DirectoryExists(QStringLiteral("/Phone/Card/Music2")));
    EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Card/Music2/c.mp3")).isEmpty());
    EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Internal/x.mp3")).isEmpty());
    // Path to ID and ID to path must agree, and the size is that of the two bytes "bb" written in
    // SetUp.
    const QString id = m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3"));
    EXPECT_EQ(m.getFileByID(id), QStringLiteral("/Phone/Card/Music/b.mp3"));
    EXPECT_EQ(m.GetObjectSize(id), 2u);

    TDeviceSearchRec rec;
    QStringList names;
    // The search calls return 0 as long as there is an entry. A folder comes with Attr 16 and size
    // 0, a file with Attr 0 and its byte count.
    for (int r = m.FindFirst(QStringLiteral("/Phone/Card/Music/*.*"), rec); r == 0; r = m.FindNext(rec))
        names << QStringLiteral("%1:%2:%3").arg(rec.Name).arg(rec.Attr).arg(rec.Size);
    m.FindClose();
    EXPECT_EQ(names, QStringList({QStringLiteral("Album:16:0"), QStringLiteral("b.mp3:0:2")}));
    // The folder is known but its content was not read, so the search finds nothing although p.jpg
    // exists on disk. With no search running, FindNext throws.
    EXPECT_EQ(m.FindFirst(QStringLiteral("/Phone/Card/Photos/*.*"), rec), -1);
    EXPECT_THROW(m.FindNext(rec), std::exception);

    // A second open leaves nothing of the first behind.
    m.OpenDevice(m.GetDeviceIDByName(QStringLiteral("Stick")), QStringLiteral("/Stick/Storage"));
    EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3")).isEmpty());
    EXPECT_TRUE(m.DirectoryExists(QStringLiteral("/Stick/Storage")));
}

TEST_F(DeviceTest, UniqueNamesIgnoreCaseAndDropTrailingDigits)
{
    TPortableDeviceManager m;
    Open(m, QStringLiteral("/Phone/Card/Music"));
    const QString dir = QStringLiteral("/Phone/Card/Music/");
    // Enters the name under a made-up ID, so that the third case below finds song3.mp3 taken;
    // SetUp writes no such file.
    m.AddFile(QStringLiteral("t1"), dir + QStringLiteral("song3.mp3"), 1);
    // An unused name is returned as it is. "B.MP3" clashes with b.mp3 and gets a number before the
    // extension, keeping its own spelling. For "song3.mp3" the 3 is dropped before counting
    // starts, which gives song1.mp3 and not song31.mp3.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("free.mp3"), QStringLiteral("free.mp3")},
        {QStringLiteral("B.MP3"), QStringLiteral("B1.MP3")},
        {QStringLiteral("song3.mp3"), QStringLiteral("song1.mp3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.GetUniqueFileName(dir + c.first), dir + c.second);
}

TEST_F(DeviceTest, ForceDirectoriesMakesTheFoldersOfAFilePathOnly)
{
    TPortableDeviceManager m;
    Open(m, QStringLiteral("/Phone/Card/Music"));
    // What follows the last slash is taken as a file name and is not created. A path of folders
    // only therefore needs a trailing slash, as in "/Stick/Storage/X/" below.
    EXPECT_TRUE(m.forceDirectories(QStringLiteral("/Phone/Card/Music/New/Album/song.mp3")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Phone/Card/Music/New/Album")).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Phone/Card/Music/New/Album/song.mp3")));
    EXPECT_TRUE(m.DirectoryExists(QStringLiteral("/Phone/Card/Music/New/Album")));
    // An existing folder is found in the index without the device.
    QString id;
    // For a folder that exists, id must come back as the ID already in the index, so that a path
    // never ends up with two.
    m.CreateObject(m.GetFolderObjectID(QStringLiteral("/Phone/Card/Music")), id, QStringLiteral("/Phone/Card/Music/New"), QString());
    EXPECT_EQ(id, m.GetFolderObjectID(QStringLiteral("/Phone/Card/Music/New")));
    // Another device's name is no root of this tree.
    EXPECT_FALSE(m.forceDirectories(QStringLiteral("/Stick/Storage/X/")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Stick/Storage/X")));
}

TEST_F(DeviceTest, CopiesOntoAndOffTheDeviceAndRecursiveDelete)
{
    const QString local = mmktest::FreshDir(QStringLiteral("local")) + QStringLiteral("/in.mp3");
    Write(local, QByteArray(5000, 'z'));
    TPortableDeviceManager m;
    Open(m, QStringLiteral("/Phone/Card/Music"));
    QString id;
    QList<int> progress;
    // The parent ID and the name decide where the object goes: it lands in Album as new.mp3,
    // whatever the folder in the last argument.
    m.CreateObjectWithContent(m.GetFolderObjectID(QStringLiteral("/Phone/Card/Music/Album")), local, id,
                              [&](quint64 pos, quint64 max) { progress << int(pos) << int(max); }, QString(),
                              QStringLiteral("new.mp3"), QStringLiteral("/x/new.mp3"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(m.getObjectID(QStringLiteral("/Phone/Card/Music/Album/new.mp3")), id);
    // The callback's values were stored as pairs, so the last two entries are the final report. It
    // says 100 of 100 for a file of 5000 bytes: these are not byte counts.
    EXPECT_EQ(progress.mid(progress.size() - 2), QList<int>({100, 100}));
    const QString back = QFileInfo(local).path() + QStringLiteral("/back.mp3");
    EXPECT_TRUE(m.ReadObjectToFile(id, back, {}, 5000));
    EXPECT_EQ(QFileInfo(back).size(), 5000);
    QByteArray head;
    // The limit cuts the read short: 100 of the 5000 bytes arrive, and that still counts as
    // success.
    EXPECT_TRUE(m.ReadObjectToStream(id, head, 100));
    EXPECT_EQ(head.size(), 100);

    // Album holds a.mp3 and new.mp3, so it needs the recursive form. The folder must vanish from
    // the disk and its whole branch from the index, while b.mp3 next to it stays.
    EXPECT_TRUE(m.deleteObject(m.GetFolderObjectID(QStringLiteral("/Phone/Card/Music/Album")), true));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Phone/Card/Music/Album")));
    EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Card/Music/Album/new.mp3")).isEmpty());
    EXPECT_FALSE(m.DirectoryExists(QStringLiteral("/Phone/Card/Music/Album")));
    EXPECT_FALSE(m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3")).isEmpty());
    // An empty ID or an empty new name gives false, not an exception.
    EXPECT_FALSE(m.deleteObject(QString(), false));
    EXPECT_FALSE(m.renameObject(m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3")), QString(), QString()));
}

TEST_F(DeviceTest, RemoveTreeKeepsSiblingsThatOnlyShareAPrefix)
{
    TPortableDeviceManager m;
    // Opened one level higher than in the other tests, because with Music as the target the
    // content of Music2 would not be read and c.mp3 could not be checked.
    Open(m, QStringLiteral("/Phone/Card"));
    ASSERT_FALSE(m.getObjectID(QStringLiteral("/Phone/Card/Music2/c.mp3")).isEmpty());
    m.RemoveTree(QStringLiteral("/Phone/Card/Music"));
    EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3")).isEmpty());
    EXPECT_FALSE(m.DirectoryExists(QStringLiteral("/Phone/Card/Music")));
    // Both directions are checked, path to ID and ID to path, for a file and for its folder, since
    // a removal could damage one and leave the other intact.
    const QString c = m.getObjectID(QStringLiteral("/Phone/Card/Music2/c.mp3"));
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(m.getFileByID(c), QStringLiteral("/Phone/Card/Music2/c.mp3"));
    EXPECT_EQ(m.getDirectoryByID(m.GetFolderObjectID(QStringLiteral("/Phone/Card/Music2"))), QStringLiteral("/Phone/Card/Music2"));
}

TEST_F(DeviceTest, MoveIsNativeOrFallsBackToACopyWithANewId)
{
    for (bool native : {true, false}) {
        // The first round moves b.mp3 away, so the second needs a new tree. SetUp also clears the
        // simulated error and must therefore run before the next line.
        SetUp();
        SetSimulatedDeviceError(native ? QString() : QStringLiteral("0x80070032:nomove"));
        TPortableDeviceManager m;
        Open(m, QStringLiteral("/Phone/Card/Music"));
        const QString local = root + QStringLiteral("/Phone/Card/Music/b.mp3");
        // This copy lies outside the device tree, so it is still there when the original has gone
        // from its old place.
        const QString localCopy = mmktest::FreshDir(QStringLiteral("mv")) + QStringLiteral("/b.mp3");
        QFile::copy(local, localCopy);
        const QString id = m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3"));
        ASSERT_TRUE(m.moveObject(id, QStringLiteral("/Phone/Card/Music/Album"), localCopy, localCopy, QStringLiteral("moved.mp3")));
        EXPECT_FALSE(QFileInfo::exists(local));
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Phone/Card/Music/Album/moved.mp3")).isFile());
        const QString now = m.getObjectID(QStringLiteral("/Phone/Card/Music/Album/moved.mp3"));
        EXPECT_FALSE(now.isEmpty()) << native;
        // A native move keeps the object and its ID. The fallback makes a new object and removes
        // the old one, so the ID has to differ.
        EXPECT_EQ(now == id, native);
        EXPECT_TRUE(m.getObjectID(QStringLiteral("/Phone/Card/Music/b.mp3")).isEmpty());
    }
}

TEST_F(DeviceTest, SimulatedFailuresGiveTheirMessagesAndLeaveNothing)
{
    const QString local = mmktest::FreshDir(QStringLiteral("fail")) + QStringLiteral("/in.mp3");
    Write(local, "data");
    TPortableDeviceManager m;
    Open(m, QStringLiteral("/Phone/Card/Music"));
    // The part after the colon names the operation that is to fail. Set after Open, so the index
    // is filled and the folder ID below can be found.
    SetSimulatedDeviceError(QStringLiteral("0x8007001D:write"));
    QString id;
    try {
        m.CreateObjectWithContent(m.GetFolderObjectID(QStringLiteral("/Phone/Card/Music")), local, id, {}, QString(),
                                  QStringLiteral("in.mp3"), QStringLiteral("in.mp3"));
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        // The whole text is compared: the sentence for the failed operation, then the text for the
        // code in the form HResultToText gives.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Der Schreibzugriff auf das Mediengerät ist fehlgeschlagen. "
                                                              "ERROR_WRITE_FAULT (Fehlercode: 0x8007001D)"));
    }
    EXPECT_TRUE(id.isEmpty());
    // Hidden files are listed too, so a partly written file under a dot name would also be
    // noticed.
    EXPECT_EQ(QDir(root + QStringLiteral("/Phone/Card/Music")).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("b.mp3")}));
    SetSimulatedDeviceError(QStringLiteral("0x802A0006:open"));
    try {
        Open(m, QStringLiteral("/Phone/Card/Music"));
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("Device is hung. (Fehlercode: 0x802A0006)")));
    }
    // The manager still had the Phone's index from the first open. A failed open must not leave
    // those entries, as their IDs would seem valid.
    EXPECT_TRUE(m.ObjectPaths.isEmpty());
    // Replaces the open error, so the next Open succeeds and only the making of folders fails.
    SetSimulatedDeviceError(QStringLiteral("0x80070005:create"));
    Open(m, QStringLiteral("/Phone/Card/Music"));
    // A device error while making a folder is thrown, unlike the path of another device, which
    // just gives false. The text stays readable in LastError afterwards.
    EXPECT_THROW(m.forceDirectories(QStringLiteral("/Phone/Card/Music/New/")), std::exception);
    EXPECT_TRUE(m.LastError.contains(QStringLiteral("ERROR_ACCESS_DENIED")));
}

// Needs no device tree: the ID is passed in directly, without GetDevices, and its "mtp:" form is
// answered with an exception.
TEST(DevicePaths, MtpDevicesAreNotSupported)
{
    TPortableDeviceManager m;
    try {
        m.OpenDevice(QStringLiteral("mtp:1-2"), QStringLiteral("/Phone"));
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ERROR_NOT_SUPPORTED")));
    }
}

} // namespace
