// The automation runs of TiTunesAccess over the simulated iTunes: export of
// library values, deleting or marking tracks without title or file, adding
// what iTunes lacks, the automation import, and a library iTunes cannot keep.
#include "SyncTestUtil.h"

#include "core/AppFolders.h"
#include "import/Merge.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesSimulated.h"

#include <gtest/gtest.h>

namespace {

using synctest::Column;
using synctest::Scalar;
using synctest::TPlaylist;
using synctest::TTrack;

// What the simulated iTunes holds of one track.
struct SimRow {
    // Location and Category stay empty when the track is not a file track. Fields are filled by
    // position in simRows(), so a change of their order here must be made there too.
    QString Pid, Name, Artist, Location, Category;
    int Rating = 0;
};

// Fixture with three tone tracks in memory and the path of a simulated library. A test changes the
// tracks if it needs to, then calls importSim() or writeSim(), and only then runs an export or
// import.
struct ExportTest : synctest::SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        // A plain return leaves sim empty and tracks unfilled but does not by itself keep a test
        // body from running, so the tests repeat this check.
        if (!Ready())
            return;
        for (int i = 0; i < 3; ++i) {
            TTrack t = synctest::ToneTrack(i, dir);
            t.DiscNumber = 1;
            t.DiscCount = 1;
            tracks << t;
        }
        sim = synctest::UseSimulatedLibrary(mmktest::FreshDir(QStringLiteral("itunes")) + QStringLiteral("/iTunes Library.xml"));
    }
    // Rewrites the whole file from tracks, so anything an export stored there is lost. Tests call
    // it again after changing tracks or to reset the library.
    void writeSim() { synctest::WriteFile(sim, synctest::LibraryXml(tracks)); }
    // The library takes the tracks over from the simulated library's XML file.
    void importSim()
    {
        // The XML has to be on disk before LoadLibraryXML reads it. The AddedCount check also
        // requires that the library knows none of these tracks yet. A failed ASSERT leaves only
        // this helper, not the calling test.
        writeSim();
        TiTunesAccess a;
        ASSERT_TRUE(a.LoadLibraryXML(sim));
        a.ImportLibrary();
        ASSERT_EQ(a.AddedCount, int(tracks.size()));
    }
    // Export with all library values but the disc numbers, which the
    // fixtures leave alone.
    void exportRun(TiTunesAccess& a)
    {
        // The switches are set here, just before the run, so a value a test gave them earlier is
        // overwritten. Other options, such as DeleteMissingTracks, are left as the test set them.
        a.BackupPlaylists = false;
        a.RelocatePlaylistTracks = false;
        a.ExportLibraryCOM();
    }
    QList<SimRow> simRows()
    {
        // Opens the library by its path again instead of asking the TiTunesAccess that ran, so the
        // rows show what the run left behind.
        QList<SimRow> rows;
        const auto app = OpenSimulatedITunes(sim);
        const auto t = app->LibraryPlaylist()->Tracks();
        // The collection counts from 1 and the returned list from 0: Item(2) becomes rows[1],
        // which matches tracks[1] as long as nothing before it was removed.
        for (int i = 1; i <= t->Count(); ++i) {
            const auto track = t->Item(i);
            const auto file = AsFileTrack(track);
            rows << SimRow{TiTunesAccess::GetPersistentID(*app, *track), track->Name(), track->Artist(),
                           file ? file->Location() : QString(), file ? file->Category() : QString(), track->Rating()};
        }
        return rows;
    }
    // Content of Melomark's own tables, in contrast to simRows(), which shows the iTunes side.
    static QStringList Rows() { return importtest::Snapshot({"title", "album", "artist"}); }

    QList<TTrack> tracks;
    QString sim;
};

TEST_F(ExportTest, ARenamedTitleRenamesTheTrackAndTheLogListsIt)
{
    if (!Ready())
        return;
    importSim();
    // Changes one title in the database only. Its itunesid is the persistent ID of tracks[1], so
    // the export has one difference to carry over and two tracks to leave alone.
    importtest::Exec(QStringLiteral("update title set trackname = 'Renamed', rating = 60 where itunesid = '00000000ABCD0102'"));
    TiTunesAccess a;
    exportRun(a);
    EXPECT_TRUE(a.RunCompleted);
    EXPECT_EQ(a.UpdatedFiles, QStringList{tracks[1].Path});
    EXPECT_EQ(a.UnchangedCount, 2);
    const QList<SimRow> rows = simRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].Name, QStringLiteral("Renamed"));
    EXPECT_EQ(rows[1].Rating, 60);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Song 1"));
    const QStringList log = synctest::ReadUtf16Lines(TiTunesAccess::ITunesLogFileName());
    const int updated = int(log.indexOf(QStringLiteral("Dateien, die aktualisiert wurden:")));
    // indexOf gives -1 for a missing heading. Without this stop, updated + 1 would be 0 and the
    // next check would look at the first line of the log.
    ASSERT_GE(updated, 0);
    EXPECT_EQ(log.value(updated + 1), tracks[1].Path);

    // Compare-only reports the next difference and changes nothing.
    importtest::Exec(QStringLiteral("update title set trackname = 'Again' where itunesid = '00000000ABCD0102'"));
    // The file is compared byte for byte, so even a rewrite with equal values but another layout
    // would fail.
    const QByteArray before = synctest::ReadFile(sim);
    TiTunesAccess compare;
    compare.SetCompareOnly(true);
    exportRun(compare);
    EXPECT_EQ(synctest::ReadFile(sim), before);
    // The value held by iTunes stands left of the arrow and the library's value right. The left
    // side is "Renamed" because the first run stored it.
    EXPECT_EQ(compare.CompareLog, QStringList({tracks[1].Path, QStringLiteral("\tTitel:\tRenamed\t-->\tAgain")}));
}

TEST_F(ExportTest, DeleteMissingRemovesATrackWhoseFileIsGoneAndMarkKeepsIt)
{
    if (!Ready())
        return;
    importSim();
    // Removed after the import, so the title remains in the database while its file is gone. The
    // three runs below share this state and must keep their order, as the last one takes the track
    // away.
    QFile::remove(tracks[1].Path);
    {
        TiTunesAccess keep; // neither option: the track stays untouched
        exportRun(keep);
        EXPECT_EQ(simRows().size(), 3);
        EXPECT_TRUE(keep.RemovedFiles.isEmpty());
    }
    {
        TiTunesAccess mark;
        mark.MarkInsteadOfDelete = true;
        exportRun(mark);
        // RemovedFiles names a marked track as well, although it is still in iTunes, as the three
        // rows show.
        EXPECT_EQ(mark.RemovedFiles, QStringList{tracks[1].Path});
        const QList<SimRow> rows = simRows();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1].Category, QStringLiteral("Melomark"));
        EXPECT_EQ(rows[0].Category, QString());
    }
    TiTunesAccess a;
    // The track still carries the mark of the previous run, which does not protect it from
    // deletion.
    a.DeleteMissingTracks = true;
    exportRun(a);
    EXPECT_TRUE(a.RunCompleted);
    EXPECT_EQ(a.RemovedFiles, QStringList{tracks[1].Path});
    const QList<SimRow> rows = simRows();
    // tracks[2] was the third item and has moved up to the second place, so it is now rows[1].
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Pid, tracks[0].PersistentID);
    EXPECT_EQ(rows[1].Pid, tracks[2].PersistentID); // the next track was not skipped
    const QStringList log = synctest::ReadUtf16Lines(TiTunesAccess::ITunesLogFileName());
    const int removed = int(log.indexOf(QStringLiteral("Dateien, die aus der iTunes Datenbank entfernt wurden:")));
    ASSERT_GE(removed, 0);
    EXPECT_EQ(log.value(removed + 1), tracks[1].Path);
}

TEST_F(ExportTest, DeletionsAreConfirmedWithTheirNumberFirst)
{
    if (!Ready())
        return;
    importSim();
    QFile::remove(tracks[1].Path);
    // Both callbacks append to this list, so it shows the questions of the two runs together.
    QList<int> asked;
    TiTunesAccess keep;
    keep.DeleteMissingTracks = true;
    keep.ConfirmDelete = [&asked](int count) {
        asked << count;
        // The refusal cancels the deletion, and the track is not reported as removed either.
        return false;
    };
    exportRun(keep);
    EXPECT_EQ(asked, QList<int>{1});
    EXPECT_TRUE(keep.RemovedFiles.isEmpty());
    EXPECT_EQ(simRows().size(), 3);
    TiTunesAccess yes;
    yes.DeleteMissingTracks = true;
    yes.ConfirmDelete = [&asked](int count) {
        asked << count;
        return true;
    };
    exportRun(yes);
    // One question in each run, each for one track, since the refused track was still there to ask
    // about. The extra parentheses keep the macro from splitting the argument at the comma.
    EXPECT_EQ(asked, (QList<int>{1, 1}));
    EXPECT_EQ(yes.RemovedFiles, QStringList{tracks[1].Path});
    EXPECT_EQ(yes.DeletedCount, 1);
    EXPECT_EQ(simRows().size(), 2);
}

TEST_F(ExportTest, MarkedTracksAreUnmarkedWhenTheyQualifyNoMore)
{
    if (!Ready())
        return;
    // Written in lower case on purpose: the mark is set as "Melomark" but must be recognised in
    // any such spelling.
    tracks[0].Category = QStringLiteral("melomark");
    importSim();
    writeSim();
    TiTunesAccess a;
    a.MarkInsteadOfDelete = true;
    exportRun(a);
    // An unmarked track gets a single blank as its category, not an empty string.
    EXPECT_EQ(simRows()[0].Category, QStringLiteral(" "));
    EXPECT_TRUE(a.RemovedFiles.isEmpty());
}

TEST_F(ExportTest, TracksWhoseFileExistsAreNeverDeleted)
{
    if (!Ready())
        return;
    importSim();
    const TTrack stranger = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Nobody"),
                                                 QStringLiteral("Hits"), QStringLiteral("Stranger"), dir);
    // The twin shares path and tags with tracks[2]. It needs its own ID and persistent ID to count
    // as a separate track.
    TTrack twin = tracks[2];
    twin.ID = 201;
    twin.PersistentID = QStringLiteral("00000000000000EF");
    tracks << stranger << twin;
    // The import ran before these two were appended, so iTunes now holds five tracks while the
    // database has titles for three.
    writeSim();
    TiTunesAccess a;
    a.DeleteMissingTracks = true;
    exportRun(a);
    // A track whose file exists stays, though no title has it, and so does
    // the second track of a title: only missing files are ever deleted.
    const QList<SimRow> rows = simRows();
    QStringList pids;
    for (const SimRow& r : rows)
        pids << r.Pid;
    EXPECT_EQ(pids, QStringList({tracks[0].PersistentID, tracks[1].PersistentID, tracks[2].PersistentID, stranger.PersistentID,
                                 twin.PersistentID}));
    // The stranger is reported as unknown to the database, yet stays in iTunes.
    EXPECT_TRUE(a.FailedFiles.contains(QStringLiteral("Nicht in Melomark Datenbank gefunden: ") + stranger.Path));
    EXPECT_TRUE(a.RemovedFiles.isEmpty());
}

TEST_F(ExportTest, LibraryTitlesITunesLacksAreAdded)
{
    if (!Ready())
        return;
    importSim();
    // Only the path of the created file is used. The track is not put into tracks, so the
    // simulated library does not know it.
    const QString extra = synctest::OtherTrack(200, QString(), QStringLiteral("Delta"), QStringLiteral("Other"),
                                               QStringLiteral("Extra"), dir).Path;
    TMerge m;
    ASSERT_TRUE(m.ImportFile(extra, nullptr, false));
    TiTunesAccess a;
    exportRun(a);
    EXPECT_EQ(a.AddedFiles, QStringList{extra});
    const QList<SimRow> rows = simRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].Location, extra);
    EXPECT_EQ(rows[3].Name, QStringLiteral("Extra"));
    // The export writes the persistent ID of the new track back to its title. The path may stand
    // in either column, and the single arg() fills both places of %1.
    EXPECT_EQ(Scalar(QStringLiteral("select itunesid from title where filename = '%1' or sourcefilename = '%1'").arg(extra)),
              rows[3].Pid);
    const QStringList log = synctest::ReadUtf16Lines(TiTunesAccess::ITunesLogFileName());
    EXPECT_TRUE(log.contains(QStringLiteral("Dateien, die zur iTunes Datenbank hinzugefügt wurden:")));
    // A second run must recognise the track it added, otherwise the library would grow to five.
    TiTunesAccess again;
    exportRun(again);
    EXPECT_TRUE(again.AddedFiles.isEmpty());
    EXPECT_EQ(simRows().size(), 4);
}

TEST_F(ExportTest, TheAutomationImportTakesTracksOverLikeTheXmlImport)
{
    if (!Ready())
        return;
    tracks[0].Rating = 80;
    tracks[0].PlayCount = 5;
    // Only the simulated library is written here. importSim() would already take the tracks over
    // by the XML route and leave nothing to add.
    writeSim();
    TiTunesAccess a;
    a.ImportLibraryCOM();
    EXPECT_TRUE(a.RunCompleted);
    EXPECT_EQ(a.AddedCount, 3);
    // A row joins its columns with a bar: the first track gives 80 and 5. The two tracks without a
    // rating of their own are stored with -1, not 0, while their play count is 0.
    EXPECT_EQ(Column(QStringLiteral("select itunesid, rating, playcount from title where main = 1 and deleted = 0 order by itunesid")),
              QStringList({"00000000ABCD0101|80|5", "00000000ABCD0102|-1|0", "00000000ABCD0103|-1|0"}));
}

TEST_F(ExportTest, AReadOnlySimulatedLibraryIsAClearErrorAndChangesNothing)
{
    if (!Ready())
        return;
    importSim();
    // Gives the export something to write, so that an unchanged file really shows the refusal.
    importtest::Exec(QStringLiteral("update title set trackname = 'Renamed' where itunesid = '00000000ABCD0102'"));
    // Must follow importSim(), which writes this file.
    QFile::setPermissions(sim, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = synctest::ReadFile(sim);
    const QStringList rows = Rows();
    TiTunesAccess a;
    exportRun(a);
    EXPECT_FALSE(a.RunCompleted);
    EXPECT_EQ(synctest::ReadFile(sim), before);
    EXPECT_EQ(Rows(), rows);
    // The failure is reported once, not once per track.
    ASSERT_EQ(questions.Texts().size(), 1);
    EXPECT_TRUE(questions.Texts().first().startsWith(
        QStringLiteral("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!\r\n\r\n")));
    EXPECT_TRUE(questions.Texts().first().contains(QLatin1String("is read-only")));

    // No library configured at all: the same message, with its reason.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), QString());
    TiTunesAccess none;
    none.ImportLibraryCOM();
    EXPECT_FALSE(none.RunCompleted);
    EXPECT_TRUE(questions.Texts().last().contains(QLatin1String("ITunesSimulatedLibrary")));
}

} // namespace
