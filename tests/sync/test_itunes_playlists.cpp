// iTunes playlists in the export (relocation, clean-up, M3U backups) and the
// quick sync's difference lists, over the simulated iTunes.
#include "SyncTestUtil.h"

#include "import/Merge.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesSimulated.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::Column;
using synctest::Scalar;
using synctest::TPlaylist;
using synctest::TTrack;

// Fixture with four tone tracks, a simulated iTunes library file and an empty backup folder. A
// test usually writes the file with writeSim, imports it so that the library knows the tracks,
// runs an export on a fresh TiTunesAccess and then reads the playlists and M3U files back from
// disk. The plain return in SetUp does not stop a test body, so the tests ask Ready() again.
struct PlaylistTest : synctest::SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        if (!Ready())
            return;
        for (int i = 0; i < 4; ++i)
            tracks << synctest::ToneTrack(i, dir);
        sim = synctest::UseSimulatedLibrary(mmktest::FreshDir(QStringLiteral("itunes")) + QStringLiteral("/iTunes Library.xml"));
        backups = mmktest::FreshDir(QStringLiteral("backups"));
    }
    TPlaylist list(int id, const QString& name, const QList<int>& items)
    {
        TPlaylist p;
        p.ID = id;
        // The id becomes two hex digits, so the result has 16 digits: id 10 ends in "0A". Ids
        // above 255 would make it longer.
        p.PersistentID = QStringLiteral("00000000000000%1").arg(id, 2, 16, QLatin1Char('0')).toUpper();
        p.Name = name;
        // Items are iTunes track IDs, not indexes: 101 is tracks[0], 104 is tracks[3].
        p.Items = items;
        return p;
    }
    // Replaces the whole file, so a change to the tracks reaches the simulated iTunes only with
    // the next call.
    void writeSim(const QList<TPlaylist>& playlists) { synctest::WriteFile(sim, synctest::LibraryXml(tracks, playlists)); }
    // Reads the same file as plain XML. A failed ASSERT in here leaves only this helper; the
    // calling test goes on.
    void importLibrary()
    {
        TiTunesAccess a;
        ASSERT_TRUE(a.LoadLibraryXML(sim));
        a.ImportLibrary();
    }
    // An export that only looks at playlists.
    void playlistRun(TiTunesAccess& a)
    {
        a.SetPlaylistBackupDir(backups);
        // Switches the per-field updates off, so what a run changes comes from its playlist
        // handling. CleanPlaylists and compare-only mode are not touched; the caller sets them
        // before this call.
        for (bool* o : {&a.SyncArtist, &a.SyncAlbum, &a.SyncTitle, &a.SyncRating, &a.SyncGenre, &a.SyncTrackNumber,
                        &a.SyncComposer, &a.SyncCompilation, &a.UpdateFilenames, &a.AppendNewTracks})
            *o = false;
        a.ExportLibraryCOM();
    }
    // Opens the simulated iTunes anew, so the result is what was stored in the file and not what
    // the run still held in memory.
    QStringList playlistFiles(const QString& name)
    {
        const auto app = OpenSimulatedITunes(sim);
        const auto playlists = app->LibrarySource()->Playlists();
        // These collections count from 1, as in iTunes automation.
        for (int i = 1; i <= playlists->Count(); ++i) {
            const auto p = playlists->Item(i);
            if (p->Name() != name)
                continue;
            QStringList files;
            const auto t = p->Tracks();
            for (int k = 1; k <= t->Count(); ++k)
                files << AsFileTrack(t->Item(k))->Location();
            return files;
        }
        // Tells a playlist that is not there from one without tracks, which gives an empty list.
        return {QStringLiteral("<no playlist>")};
    }
    QStringList backupLines(const QString& file)
    {
        // Splitting at CRLF also checks the line ends: with bare LF the entries would come back as
        // one string. SkipEmptyParts drops the empty rest after the last line end.
        return QString::fromUtf8(synctest::ReadFile(backups + QLatin1Char('/') + file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QList<TTrack> tracks;
    QString sim, backups;
};

TEST_F(PlaylistTest, PlaylistsAreBackedUpInTheirOrderAndReported)
{
    if (!Ready())
        return;
    // "Best" holds its tracks against library order, so a run that sorted them would fail the
    // comparisons.
    QList<TPlaylist> p = {list(1, QStringLiteral("Library"), {}), list(2, QStringLiteral("Best"), {103, 101}),
                          list(3, QStringLiteral("AC/DC: Live"), {102})};
    p[0].Master = true;
    writeSim(p);
    importLibrary();
    TiTunesAccess a;
    playlistRun(a);
    EXPECT_TRUE(a.RunCompleted);
    EXPECT_EQ(backupLines(QStringLiteral("Best.m3u")), QStringList({tracks[2].Path, tracks[0].Path}));
    // Characters a file name cannot hold everywhere are replaced: the slash by a space, the colon
    // by " -".
    EXPECT_EQ(backupLines(QStringLiteral("AC DC - Live.m3u")), QStringList{tracks[1].Path});
    // Both files are still where the playlist says, so 0 of 2 entries needed a new location.
    EXPECT_TRUE(a.UpdatedFiles.contains(QStringLiteral("Playlist \"Best\": 0 Titel von 2 wurden erfolgreich aktualisiert.")));
    EXPECT_EQ(playlistFiles(QStringLiteral("Best")), QStringList({tracks[2].Path, tracks[0].Path}));
}

TEST_F(PlaylistTest, MissingEntriesAreRelocatedRemovedOrKept)
{
    if (!Ready())
        return;
    QList<TPlaylist> p = {list(1, QStringLiteral("Library"), {}), list(2, QStringLiteral("Mix"), {101, 102, 103})};
    p[0].Master = true;
    writeSim(p);
    importLibrary();
    // Track 1's file moved (the library knows where); track 2's file is gone
    // and no title has it.
    const QString moved = dir + QStringLiteral("/moved/Alpha.mp3");
    QDir().mkpath(dir + QStringLiteral("/moved"));
    ASSERT_TRUE(QFile::rename(tracks[0].Path, moved));
    // The library learns the new path while the simulated iTunes still names the old one; that gap
    // is what the run has to close.
    TMerge::UpdateTitleFileName(tracks[0].Path, moved, true);
    QFile::remove(tracks[1].Path);
    importtest::Exec(QStringLiteral("delete from title where itunesid = '00000000ABCD0102'"));

    {
        // The three runs build on each other. This one already stores the new path of track 1, so
        // the later ones find only track 2 missing.
        TiTunesAccess keep;
        playlistRun(keep);
        EXPECT_EQ(keep.DeletedCount, 0);
        EXPECT_EQ(playlistFiles(QStringLiteral("Mix")), QStringList({moved, tracks[1].Path, tracks[2].Path}));
        // The entry that could not be relocated keeps its line in the backup.
        EXPECT_EQ(backupLines(QStringLiteral("Mix.m3u")), QStringList({moved, tracks[1].Path, tracks[2].Path}));
        EXPECT_TRUE(keep.UpdatedFiles.contains(QStringLiteral("Playlist \"Mix\": 1 Titel von 3 wurden erfolgreich aktualisiert.")));
    }
    TiTunesAccess clean;
    clean.CleanPlaylists = true;
    clean.SetCompareOnly(true);
    playlistRun(clean);
    // Compare-only mode counts the entry it would remove but leaves all three in the playlist.
    EXPECT_EQ(clean.DeletedCount, 1);
    EXPECT_EQ(playlistFiles(QStringLiteral("Mix")).size(), 3);

    TiTunesAccess cleanReally;
    cleanReally.CleanPlaylists = true;
    playlistRun(cleanReally);
    EXPECT_EQ(cleanReally.DeletedCount, 1);
    EXPECT_EQ(playlistFiles(QStringLiteral("Mix")), QStringList({moved, tracks[2].Path}));
    // The backup shows the playlist after the clean-up, so the line that the first run kept is
    // gone.
    EXPECT_EQ(backupLines(QStringLiteral("Mix.m3u")), QStringList({moved, tracks[2].Path}));
}

TEST_F(PlaylistTest, WideNamesMakeAnM3u8AndAnEmptiedPlaylistLosesItsBackup)
{
    if (!Ready())
        return;
    const QString wide = dir + QStringLiteral("/日本.mp3");
    ASSERT_TRUE(QFile::copy(tracks[3].Path, wide));
    // Swapped before writeSim, so the file and the import both get the new path. Its characters
    // lie outside the Western 8-bit code pages, which makes the backup an .m3u8.
    tracks[3].Path = wide;
    QList<TPlaylist> p = {list(1, QStringLiteral("Library"), {}), list(2, QStringLiteral("Wide"), {104}),
                          list(3, QStringLiteral("Gone"), {})};
    p[0].Master = true;
    writeSim(p);
    importLibrary();
    // A backup left from earlier. The playlist is empty now, so the run has to delete this file,
    // not just skip writing it.
    synctest::WriteFile(backups + QStringLiteral("/Gone.m3u"), "/old/entry.mp3\r\n");
    TiTunesAccess a;
    playlistRun(a);
    EXPECT_EQ(backupLines(QStringLiteral("Wide.m3u8")), QStringList{wide});
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/Gone.m3u")));
}

TEST_F(PlaylistTest, PlaylistsHoldingNearlyTheWholeLibraryArePassedOver)
{
    if (!Ready())
        return;
    // Four of four tracks is passed over, three of four is still backed up.
    QList<TPlaylist> p = {list(1, QStringLiteral("Library"), {}), list(2, QStringLiteral("Everything"), {101, 102, 103, 104}),
                          list(3, QStringLiteral("Three"), {101, 102, 103})};
    p[0].Master = true;
    writeSim(p);
    importLibrary();
    TiTunesAccess a;
    playlistRun(a);
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/Everything.m3u")));
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/Three.m3u")));
    // Backing all playlists up passes over the same ones.
    QDir(backups).removeRecursively();
    TiTunesAccess b;
    // The folder was just removed, so this also shows that a missing backup folder is created.
    b.SetPlaylistBackupDir(backups);
    b.BackupAllPlaylists();
    EXPECT_TRUE(b.RunCompleted);
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList{QStringLiteral("Three.m3u")});
}

TEST_F(PlaylistTest, DifferenceListsNameTheNewAndTheMissingTracks)
{
    if (!Ready())
        return;
    writeSim({});
    importLibrary();
    // iTunes gets two more tracks: one at a file the library lacks, and one
    // without file; track 3's file vanishes; track 4's title is deleted in
    // the library but its file stays, so it is no new file.
    TTrack fresh = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Echo"), QStringLiteral("Other"),
                                        QStringLiteral("Fresh"), dir);
    fresh.Compilation = true;
    TTrack nowhere;
    nowhere.ID = 201;
    nowhere.PersistentID = QStringLiteral("00000000000000EF");
    nowhere.Name = QStringLiteral("Nowhere");
    nowhere.Artist = QStringLiteral("Nobody");
    nowhere.Album = QStringLiteral("None");
    TTrack twin = fresh;
    twin.ID = 202;
    twin.PersistentID = QStringLiteral("00000000000000F0");
    twin.Path = fresh.Path; // the same file again
    // The new entries go behind the four known ones; the result lists below follow this order.
    tracks << fresh << nowhere << twin;
    writeSim({});
    QFile::remove(tracks[2].Path);
    importtest::Exec(QStringLiteral("update title set deleted = 1 where itunesid = '00000000ABCD0104'"));
    // Taken after all preparations, so a difference can only come from the run itself.
    const QStringList before = importtest::Snapshot({"title", "album", "artist"});
    const QByteArray simBefore = synctest::ReadFile(sim);
    const QByteArray logBefore = synctest::ReadFile(TiTunesAccess::ITunesLogFileName());

    TiTunesAccess a;
    // The new track is a compilation and so gets folder 2; other tracks would go to folder 1.
    a.CompilationFolderID = 2;
    a.TargetFolderID = 1;
    QStringList status;
    a.SetOnStatus([&status](const QString& s) { status << s; });
    TITunesFileList newFiles;
    QStringList newIds, missingIds, missingFiles;
    a.GetNewAndDeletedFilesFromITunes(newFiles, newIds, missingIds, missingFiles);
    EXPECT_TRUE(a.RunCompleted);
    EXPECT_EQ(newFiles, (TITunesFileList{{fresh.Path, 2}, {fresh.Path, 2}}));
    // Runs parallel to newFiles: the id at an index belongs to the file at that index.
    EXPECT_EQ(newIds, QStringList({fresh.PersistentID, twin.PersistentID}));
    EXPECT_EQ(missingIds, QStringList({tracks[2].PersistentID, nowhere.PersistentID}));
    // A vanished file is named by its path. A track without location has none, so its id, a tab
    // and its tags stand in.
    EXPECT_EQ(missingFiles, QStringList({tracks[2].Path, QStringLiteral("00000000000000EF\tInterpret: Nobody, Album: None, Titel: Nowhere")}));
    // Four known tracks and three added ones; the one without file counts too.
    EXPECT_EQ(status.last(), QStringLiteral("Abgleich beendet. 7 Dateien wurden überprüft."));
    RemoveDuplicateFiles(newFiles, newIds);
    EXPECT_EQ(newFiles, (TITunesFileList{{fresh.Path, 2}}));
    EXPECT_EQ(newIds, QStringList{fresh.PersistentID});
    // Nothing changed, neither here nor in iTunes; no run log either.
    EXPECT_EQ(importtest::Snapshot({"title", "album", "artist"}), before);
    EXPECT_EQ(synctest::ReadFile(sim), simBefore);
    EXPECT_EQ(synctest::ReadFile(TiTunesAccess::ITunesLogFileName()), logBefore);
}

TEST_F(PlaylistTest, OneTrackIsCountedInTheFinalStatus)
{
    if (!Ready())
        return;
    tracks = tracks.mid(0, 1);
    // Nothing is imported here, so the library is empty and the single track counts as new.
    writeSim({});
    TiTunesAccess a;
    QStringList status;
    a.SetOnStatus([&status](const QString& s) { status << s; });
    TITunesFileList newFiles;
    QStringList newIds, missingIds, missingFiles;
    a.GetNewAndDeletedFilesFromITunes(newFiles, newIds, missingIds, missingFiles);
    EXPECT_EQ(status.last(), QStringLiteral("Abgleich beendet. Eine Datei wurde überprüft."));
    EXPECT_EQ(newFiles.size(), 1);
}

TEST(RemoveDuplicateFiles, KeepsTheFirstOfEachFileWithItsId)
{
    // Paths are compared without regard to case and the folder number does not matter: "/M/A.MP3"
    // with 2 falls to "/m/a.mp3" with 1.
    TITunesFileList files = {{"/m/a.mp3", 1}, {"/M/A.MP3", 2}, {"/m/b.mp3", 1}, {"/m/a.mp3", 1}};
    QStringList ids = {"A1", "A2", "B1", "A3"};
    RemoveDuplicateFiles(files, ids);
    EXPECT_EQ(files, (TITunesFileList{{"/m/a.mp3", 1}, {"/m/b.mp3", 1}}));
    EXPECT_EQ(ids, QStringList({"A1", "B1"}));
    TITunesFileList uneven = {{"/m/a.mp3", 1}};
    QStringList two = {"A", "B"};
    // Lists of different length cannot be paired. The call throws before it changes either of
    // them.
    EXPECT_THROW(RemoveDuplicateFiles(uneven, two), EMelomark);
    EXPECT_EQ(uneven.size(), 1);
    EXPECT_EQ(two.size(), 2);
}

} // namespace
