// The model of iTunes playlist folders over the simulated iTunes: escaping,
// path keys, look-ups by path and the creation of missing folders and
// playlists.
#include "SyncTestUtil.h"

#include "core/Errors.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesFolderData.h"
#include "sync/ITunesPlaylistExporter.h"
#include "sync/ITunesSimulated.h"

#include <gtest/gtest.h>

namespace {

using synctest::TPlaylist;

// Checks the folder model against a small library that SetUp writes as XML and selects as the
// simulated iTunes. load() builds an exporter on it and borrows the exporter's folder model. The
// tests look entries up by path or let the model create folders and playlists, then compare the
// result with the playlist count taken from iTunes itself. A test can call load() again to see
// what iTunes kept; entry pointers taken before that call belong to the old model and must not be
// used after it.
struct FolderModelTest : ::testing::Test {
    void SetUp() override
    {
        file = mmktest::FreshDir(QStringLiteral("itunes")) + QStringLiteral("/iTunes Library.xml");
        QList<TPlaylist> p;
        // The parent is named by its persistent id; an empty one puts the entry at the top level.
        auto add = [&p](int id, const char* pid, const char* name, const char* parent, bool folder, bool smart = false) {
            TPlaylist x;
            x.ID = id;
            x.PersistentID = QString::fromLatin1(pid);
            x.Name = QString::fromUtf8(name);
            x.ParentPersistentID = QString::fromLatin1(parent);
            x.Folder = folder;
            x.Smart = smart;
            p << x;
        };
        TPlaylist master;
        master.ID = 1;
        master.Name = QStringLiteral("Library");
        master.Master = true;
        p << master;
        add(10, "00000000000000A0", "a^b", "", true);
        add(11, "00000000000000A1", "AC\\DC", "00000000000000A0", false);
        add(12, "00000000000000A2", "Rock", "", true);
        // Folder 12 and playlist 13 share the path \\Rock, so only the folder flag of a look-up
        // tells them apart.
        add(13, "00000000000000A3", "Rock", "", false);
        add(14, "00000000000000A4", "A", "", true);
        add(15, "00000000000000A5", "Smart", "00000000000000A2", false, true);
        synctest::WriteFile(file, synctest::LibraryXml({}, p));
        synctest::UseSimulatedLibrary(file);
        load();
    }
    // The model read anew from iTunes, after iTunes kept what it got.
    void load()
    {
        // Flushed first, so that the new exporter reads what a test has just created. The first
        // call, from SetUp, has no exporter yet.
        if (exporter)
            exporter->iTunes->Flush();
        model = nullptr;
        // app shares ownership of the automation object and would keep the old one alive beyond
        // exporter.reset().
        app.reset();
        exporter.reset();
        exporter = std::make_unique<TITunesPlaylistExporter>();
        exporter->LoadFolders();
        app = exporter->iTunes;
        // A borrowed pointer: the exporter owns the model, so it is valid only until the next
        // load().
        model = exporter->FolderAccess.get();
    }
    int playlistCount() { return app->LibrarySource()->Playlists()->Count(); }

    QString file;
    std::unique_ptr<TITunesPlaylistExporter> exporter;
    std::shared_ptr<IiTunes> app;
    TITunesFolderAccess* model = nullptr;
};

TEST(ITunesFolderNames, EscapingAndDisplayNames)
{
    const QList<QPair<QString, QString>> names = {
        {"Rock", "Rock"}, {"a^b", "a^^b"}, {"AC\\DC", "AC^\\DC"}, {"^\\", "^^^\\"}, {"x\\", "x^\\"}, {"", ""},
    };
    for (const auto& n : names) {
        EXPECT_EQ(TITunesFolderAccess::EscapeITunesName(n.first), n.second) << n.first.toStdString();
        EXPECT_EQ(TITunesFolderAccess::UnescapeITunesName(n.second), n.first) << n.second.toStdString();
    }
    // For display each double separator shrinks to one backslash and the escapes go, so a
    // backslash inside a name can no longer be told from a separator.
    EXPECT_EQ(TITunesFolderAccess::ITunesPathToDisplayName(QStringLiteral("\\\\a^^b\\\\AC^\\DC")), QStringLiteral("\\a^b\\AC\\DC"));
    // The key is 1 for a folder or 0 for a playlist, an asterisk and the upper-cased path.
    EXPECT_EQ(TITunesFolderAccess::MakePathKey(QStringLiteral("\\\\Rock"), true), QByteArray("1*\\\\ROCK"));
    EXPECT_EQ(TITunesFolderAccess::MakePathKey(QStringLiteral("\\\\Rock"), false), QByteArray("0*\\\\ROCK"));
    // The backslash at the end is dropped, and upper-casing reaches beyond ASCII: ö becomes Ö, the
    // UTF-8 bytes C3 96.
    EXPECT_EQ(TITunesFolderAccess::MakePathKey(QStringLiteral("\\\\Köln\\"), true), QByteArray("1*\\\\K\xC3\x96LN"));
}

TEST_F(FolderModelTest, PathsAreBuiltFromTheParentsAndFoundInAnyCase)
{
    TItunesFolderData* acdc = model->FindByPath(QStringLiteral("\\\\a^^b\\\\AC^\\DC"), false);
    ASSERT_NE(acdc, nullptr);
    EXPECT_EQ(acdc->Path, QStringLiteral("\\\\a^^b\\\\AC^\\DC"));
    EXPECT_EQ(acdc->Name, QStringLiteral("AC\\DC"));
    EXPECT_TRUE(acdc->IsEditable);
    EXPECT_EQ(model->FindByPath(QStringLiteral("\\\\A^^B\\\\ac^\\dc"), false), acdc);
    const QString last = acdc->Path.mid(acdc->Path.lastIndexOf(QStringLiteral("\\\\")) + 2);
    EXPECT_EQ(TITunesFolderAccess::UnescapeITunesName(last), QStringLiteral("AC\\DC"));
    // AC\DC is a playlist, so the same path asked for as a folder finds nothing.
    EXPECT_EQ(model->FindByPath(QStringLiteral("\\\\a^^b\\\\AC^\\DC"), true), nullptr);

    TItunesFolderData* rockFolder = model->FindByPath(QStringLiteral("\\\\Rock"), true);
    TItunesFolderData* rockList = model->FindByPath(QStringLiteral("\\\\Rock"), false);
    ASSERT_NE(rockFolder, nullptr);
    ASSERT_NE(rockList, nullptr);
    EXPECT_NE(rockFolder, rockList);
    EXPECT_TRUE(rockFolder->IsFolder);
    EXPECT_FALSE(rockList->IsFolder);
    // The leading separator may be left out, and one at the end is ignored.
    EXPECT_EQ(model->FindByPath(QStringLiteral("Rock"), true), rockFolder);
    EXPECT_EQ(model->FindByPath(QStringLiteral("\\\\Rock\\\\"), true), rockFolder);
    EXPECT_EQ(model->FindByPath(QString(), true), nullptr);
    // The root is no entry of the model, so its path finds nothing, like an empty one.
    EXPECT_EQ(model->FindByPath(QStringLiteral("\\\\"), true), nullptr);
    EXPECT_EQ(model->FindByID(12), rockFolder);
    ASSERT_EQ(rockFolder->Children.size(), 1);
    EXPECT_FALSE(rockFolder->Children.first()->IsEditable); // smart
    // The two entries named Rock, a^b and A. The master playlist is not counted, and the other two
    // entries hang below folders.
    EXPECT_EQ(model->TopLevel().size(), 4);
}

TEST_F(FolderModelTest, AnEntryWithAKnownIdIsDropped)
{
    const size_t before = model->Items().size();
    auto again = std::make_unique<TItunesFolderData>(AsUserPlaylist(app->LibrarySource()->Playlists()->Item(3)));
    // The model takes ownership of the new entry but answers null, as its id is already there.
    EXPECT_EQ(model->AddFolder(std::move(again), false), nullptr);
    EXPECT_EQ(model->Items().size(), before);
    model->RebuildTree();
    EXPECT_NE(model->FindByPath(QStringLiteral("\\\\a^^b\\\\AC^\\DC"), false), nullptr);
}

TEST_F(FolderModelTest, ForceFolderPathCreatesWhatIsMissingOnce)
{
    const int before = playlistCount();
    TItunesFolderData* c = model->ForceFolderPath(QStringLiteral("\\\\A\\\\B\\\\C"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Path, QStringLiteral("\\\\A\\\\B\\\\C"));
    EXPECT_TRUE(c->IsFolder);
    // Folder A exists from SetUp, so only B and C are created.
    EXPECT_EQ(playlistCount(), before + 2);
    TItunesFolderData* b = model->FindByPath(QStringLiteral("\\\\A\\\\B"), true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(c->ParentID, b->PlaylistID);
    EXPECT_EQ(b->ParentID, model->FindByPath(QStringLiteral("\\\\A"), true)->PlaylistID);
    EXPECT_EQ(model->ForceFolderPath(QStringLiteral("\\\\a\\\\b\\\\c\\\\")), c);
    EXPECT_EQ(playlistCount(), before + 2);
    EXPECT_EQ(model->ForceFolderPath(QString()), nullptr);

    // A name ending in an escaped backslash stays whole.
    TItunesFolderData* sub = model->ForceFolderPath(QStringLiteral("\\\\Top^\\\\\\Sub"));
    // The path reads \\Top^\\\Sub: the caret takes the first of the three backslashes, the other
    // two are the separator.
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Name, QStringLiteral("Sub"));
    EXPECT_EQ(model->FindByID(sub->ParentID)->Name, QStringLiteral("Top\\"));

    // What iTunes got is there for a model read anew.
    load();
    EXPECT_NE(model->FindByPath(QStringLiteral("\\\\A\\\\B\\\\C"), true), nullptr);
    EXPECT_NE(model->FindByPath(QStringLiteral("\\\\Top^\\\\\\Sub"), true), nullptr);
}

TEST_F(FolderModelTest, CreatePlaylistPlacesAndFindsTheNewPlaylist)
{
    const int before = playlistCount();
    EXPECT_EQ(model->CreatePlaylist(QString(), QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(playlistCount(), before);
    TItunesFolderData* top = model->CreatePlaylist(QStringLiteral("\\\\"), QStringLiteral("Top^List"));
    ASSERT_NE(top, nullptr);
    // The name is passed in plain and escaped only in the path.
    EXPECT_EQ(top->Path, QStringLiteral("\\\\Top^^List"));
    EXPECT_EQ(top->ParentID, -1);
    TItunesFolderData* inRock = model->CreatePlaylist(QStringLiteral("Rock"), QStringLiteral("Classic"));
    ASSERT_NE(inRock, nullptr);
    EXPECT_EQ(inRock->Path, QStringLiteral("\\\\Rock\\\\Classic"));
    EXPECT_EQ(inRock->ParentID, 12);
    EXPECT_EQ(playlistCount(), before + 2);
    // Unlike ForceFolderPath, CreatePlaylist does not create a missing folder but throws.
    try {
        model->CreatePlaylist(QStringLiteral("\\\\Nowhere"), QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Path \"\\\\Nowhere\" not found"));
    }
    try {
        // Two separators in a row leave the first name without parent.
        model->ForceFolderPath(QStringLiteral("\\\\\\\\X"));
        FAIL() << "no error";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parent not found"));
    }
}

} // namespace
