// The playlist exporter: folder trees mirrored as iTunes playlists and
// playlist folders, the clean-up afterwards, and playlist files restored as
// playlists, over the simulated iTunes.
#include "SyncTestUtil.h"

#include "sync/ITunesAutomation.h"
#include "sync/ITunesPlaylistExporter.h"
#include "sync/ITunesSimulated.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TPlaylist;

// Fixture with a simulated library and a music folder as the export source. Tests create files
// with song(), call run() and compare state(), which reads the result back from the library.
struct ExporterTest : synctest::SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        if (!Ready())
            return;
        sim = synctest::UseSimulatedLibrary(mmktest::FreshDir(QStringLiteral("itunes")) + QStringLiteral("/iTunes Library.xml"));
        // song() puts its files below the same folder, so the two names must stay in step. A test
        // may point source elsewhere before run().
        source = dir + QStringLiteral("/Music");
    }
    QString song(const QString& relative, const QString& album, const QString& title, int track = 0)
    {
        return Mp3(QStringLiteral("Music/") + relative, QStringLiteral("Artist"), album, title, track);
    }
    // Playlists and folders by path: "path|folder" or "path|file,file…".
    QStringList state()
    {
        // A separate exporter serves as reader. Its items are available after LoadFolders(), and
        // Export() is not called, so looking at the state starts no export.
        QStringList r;
        TITunesPlaylistExporter reader;
        reader.LoadFolders();
        for (const auto& e : reader.FolderAccess->Items()) {
            if (e->IsFolder) {
                r << e->Path + QStringLiteral("|folder");
                continue;
            }
            QStringList files;
            const auto t = e->Playlist->Tracks();
            // Tracks count from 1. A playlist that yields no track collection is listed with
            // nothing after the bar, like an empty one.
            for (int k = 1; t && k <= t->Count(); ++k)
                files << QFileInfo(AsFileTrack(t->Item(k))->Location()).fileName();
            r << e->Path + QLatin1Char('|') + files.join(QLatin1Char(','));
        }
        // Makes the result independent of the order in iTunes. A backslash sorts before the bar,
        // so entries below Rock come before Rock itself.
        r.sort();
        return r;
    }
    // Counts the tracks of the whole library, which shows duplicates that playlists alone would
    // not reveal.
    int libraryTracks() { return OpenSimulatedITunes(sim)->LibraryPlaylist()->Tracks()->Count(); }
    QStringList run(const QString& target, const std::function<void(TITunesPlaylistExporter&)>& options = {})
    {
        TITunesPlaylistExporter e;
        // Options have to be in place before the folders are loaded and exported. Each call uses a
        // new exporter, so only the library carries anything from one run to the next.
        if (options)
            options(e);
        e.LoadFolders();
        e.Export(source, target);
        return e.Messages;
    }

    QString sim, source;
};

TEST_F(ExporterTest, AFolderTreeBecomesPlaylistsAndFoldersOnce)
{
    if (!Ready())
        return;
    song(QStringLiteral("a.mp3"), QStringLiteral("Top"), QStringLiteral("A"));
    // The second track is created first, so the expected order b1, b2 cannot come from the order
    // of creation.
    song(QStringLiteral("Rock/b2.mp3"), QStringLiteral("Rock"), QStringLiteral("Second"), 2);
    song(QStringLiteral("Rock/b1.mp3"), QStringLiteral("Rock"), QStringLiteral("First"), 1);
    song(QStringLiteral("Rock/Classic/c.mp3"), QStringLiteral("Classic"), QStringLiteral("C"));
    synctest::WriteFile(source + QStringLiteral("/Rock/Classic/cover.txt"), "text");
    // Docs holds no music and must not appear in the result, just as cover.txt must not show up in
    // Classic.
    QDir().mkpath(source + QStringLiteral("/Docs"));
    synctest::WriteFile(source + QStringLiteral("/Docs/readme.txt"), "text");
    // An unreadable file is sorted by its name and added all the same.
    synctest::WriteFile(source + QStringLiteral("/Rock/0 broken.mp3"), QByteArray(4000, 'x'));
    EXPECT_TRUE(run(QStringLiteral("\\\\Export")).isEmpty());
    // Rock appears twice: as a playlist for its own files and as a folder because Classic lies
    // below it. Classic has no music below it and is a playlist only.
    const QStringList expected = {
        QStringLiteral("\\\\Export\\\\Rock\\\\Classic|c.mp3"),
        QStringLiteral("\\\\Export\\\\Rock|0 broken.mp3,b1.mp3,b2.mp3"),
        QStringLiteral("\\\\Export\\\\Rock|folder"),
        QStringLiteral("\\\\Export|a.mp3"),
        QStringLiteral("\\\\Export|folder"),
    };
    EXPECT_EQ(state(), expected);
    const int tracks = libraryTracks();
    // The four songs and the unreadable file; the two text files are not added.
    EXPECT_EQ(tracks, 5);
    // The same run again finds everything in place.
    EXPECT_TRUE(run(QStringLiteral("\\\\Export")).isEmpty());
    EXPECT_EQ(state(), expected);
    EXPECT_EQ(libraryTracks(), tracks);
}

TEST_F(ExporterTest, VanishedFilesLeaveAndEmptyPlaylistsAndFoldersGo)
{
    if (!Ready())
        return;
    song(QStringLiteral("a.mp3"), QStringLiteral("Top"), QStringLiteral("A"));
    const QString b = song(QStringLiteral("Rock/b.mp3"), QStringLiteral("Rock"), QStringLiteral("B"));
    const QString c = song(QStringLiteral("Pop/Dance/Club/c.mp3"), QStringLiteral("Club"), QStringLiteral("C"));
    run(QStringLiteral("\\\\Export"));
    // Export and its playlist, the playlist Rock, the folders Pop and Dance, and the playlist Club
    // make six.
    EXPECT_EQ(state().size(), 6);
    // Two ways to vanish: Rock stays on disk as an empty folder, while Club disappears together
    // with its file.
    QFile::remove(b);
    QDir(QFileInfo(c).path()).removeRecursively();
    run(QStringLiteral("\\\\Export"));
    // Rock's and Club's playlists lost their only tracks and went, and so
    // did Club's empty folder Dance; Pop, emptied by that, goes only in the
    // next run.
    EXPECT_EQ(state(), QStringList({QStringLiteral("\\\\Export\\\\Pop|folder"), QStringLiteral("\\\\Export|a.mp3"),
                                    QStringLiteral("\\\\Export|folder")}));
    // Nothing changed on disk since the last run; this one only finishes the clean-up, removing
    // Pop.
    run(QStringLiteral("\\\\Export"));
    EXPECT_EQ(state(), QStringList({QStringLiteral("\\\\Export|a.mp3"), QStringLiteral("\\\\Export|folder")}));
}

TEST_F(ExporterTest, WithoutFoldersEverythingGoesToTheTargetsPlaylist)
{
    if (!Ready())
        return;
    song(QStringLiteral("a.mp3"), QStringLiteral("X"), QStringLiteral("A"), 1);
    song(QStringLiteral("Rock/b.mp3"), QStringLiteral("X"), QStringLiteral("B"), 2);
    // In this mode the files of all subfolders go into one playlist named by the last part of the
    // target.
    auto noFolders = [](TITunesPlaylistExporter& e) { e.CreateFolders = false; };
    // The target's parent folder is missing: nothing is exported.
    run(QStringLiteral("\\\\Parent\\\\Flat"), noFolders);
    EXPECT_TRUE(state().isEmpty());
    // This target lies at the top level and needs no parent. The song from Rock joins the one from
    // the root, and no entry for Rock appears.
    run(QStringLiteral("\\\\Flat"), noFolders);
    EXPECT_EQ(state(), QStringList{QStringLiteral("\\\\Flat|a.mp3,b.mp3")});
}

TEST_F(ExporterTest, AtTheTopLevelTheRootFilesMakeThePlaylistPlaylist)
{
    if (!Ready())
        return;
    song(QStringLiteral("a.mp3"), QStringLiteral("X"), QStringLiteral("A"));
    // A caret in a name is doubled in the path, so Jazz^Blues is expected as Jazz^^Blues.
    song(QStringLiteral("Jazz^Blues/b.mp3"), QStringLiteral("X"), QStringLiteral("B"));
    // The bare target has no name to give to the files directly in the source folder, so their
    // playlist is called "Playlist".
    run(QStringLiteral("\\\\"));
    EXPECT_EQ(state(), QStringList({QStringLiteral("\\\\Jazz^^Blues|b.mp3"), QStringLiteral("\\\\Playlist|a.mp3")}));
}

TEST_F(ExporterTest, PlaylistFilesAreRestoredAndReplacedOnTheNextRestore)
{
    if (!Ready())
        return;
    const QString a = song(QStringLiteral("a.mp3"), QStringLiteral("X"), QStringLiteral("A"));
    const QString b = song(QStringLiteral("b.mp3"), QStringLiteral("X"), QStringLiteral("B"));
    const QString lists = dir + QStringLiteral("/Lists");
    QDir().mkpath(lists + QStringLiteral("/Sub"));
    // Covers comment lines, an absolute path, a path relative to the list's own folder, a repeated
    // entry and a missing file. The first two songs remain, each once.
    synctest::WriteFile(lists + QStringLiteral("/Best^Of.m3u"),
                        ("#EXTM3U\n#EXTINF:1,A\n" + a + "\n../Music/b.mp3\n" + a + "\n" + dir + "/gone.mp3\n").toUtf8());
    synctest::WriteFile(lists + QStringLiteral("/Sub/Other.m3u8"), (b + "\n").toUtf8());
    synctest::WriteFile(lists + QStringLiteral("/Sub/Smart.m3u"), (b + "\n").toUtf8());
    // Sub and Smart exist in iTunes before the restore. Smart has the same name and place as
    // Smart.m3u, so the restore meets a smart playlist where it would put its own.
    TPlaylist folder, smart;
    folder.ID = 50;
    folder.PersistentID = QStringLiteral("0000000000000050");
    folder.Name = QStringLiteral("Sub");
    folder.Folder = true;
    smart.ID = 51;
    smart.PersistentID = QStringLiteral("0000000000000051");
    smart.Name = QStringLiteral("Smart");
    smart.ParentPersistentID = folder.PersistentID;
    smart.Smart = true;
    synctest::WriteFile(sim, synctest::LibraryXml({}, {folder, smart}));
    // run() reads this member, so the lists now take the place of the music folder.
    source = lists;
    auto restore = [](TITunesPlaylistExporter& e) { e.PlaylistFileMode = true; };
    QStringList messages = run(QStringLiteral("\\\\"), restore);
    // Only the missing file is reported. The repeated entry and the smart playlist cause no
    // message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(dir + QStringLiteral("/gone.mp3 does not exist (") + lists)) << messages.first().toStdString();
    // Smart stays empty although its list names b.mp3, and the existing folder Sub is used instead
    // of a second one.
    const QStringList expected = {QStringLiteral("\\\\Best^^Of|a.mp3,b.mp3"), QStringLiteral("\\\\Sub\\\\Other|b.mp3"),
                                  QStringLiteral("\\\\Sub\\\\Smart|"), QStringLiteral("\\\\Sub|folder")};
    EXPECT_EQ(state(), expected);
    // The second restore must neither append to the playlists nor create others beside them.
    run(QStringLiteral("\\\\"), restore);
    EXPECT_EQ(state(), expected);
    // b.mp3 stands in three lists and was restored twice, yet the library holds it once, next to
    // a.mp3.
    EXPECT_EQ(libraryTracks(), 2);
}

} // namespace
