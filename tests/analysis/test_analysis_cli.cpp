// The analysis through mmkcli, as scripts and reviewers reach it: single
// files, the jobs over the library, and the windows through "mmkcli gui".
#include "AnalysisTestSupport.h"

#include "core/Registry.h"

#include <QImage>

using namespace analysistest;
using mmktest::Mmkcli;

namespace {

// Adds to the library fixture what a run of mmkcli relies on: the stored language its texts are
// compared in, and a way to end the test's own transaction before the driver opens the same
// database.
struct CliTest : LibraryTest {
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The driver speaks the stored language: German here.
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("DE"));
    }
    // The library is free for the driver's own connection.
    void Release() { GlobalConnection->CommitTrans(); }
};

} // namespace

TEST_F(CliTest, SingleFiles)
{
    const QString gap80 = FlacFixture(QStringLiteral("gap80.flac"), {SineFor(60), SilenceFor(0.08), SineFor(179.92)});
    auto r = Mmkcli({"analyze", "errors", gap80});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The comparison stops after "60.0", so the position of the gap is fixed to a tenth of a
    // second and its further digits are left open.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("quality|2|1\nduration|240.000\nfinding|60.0"))) << r.out.toStdString();
    // The file runs 240 seconds against an expected 100, so a finding placed at second 100 is
    // required, while overlength still reads 0.
    r = Mmkcli({"analyze", "errors", gap80, "--expected", "100"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("finding|100.000|100.000|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|error=1|overlength=0")));

    const QString mp3 = LameFixture(QStringLiteral("sines128.mp3"), SinesWav(), 128);
    // The tagged rate of 320 contradicts the 128 the file was encoded with. The estimate has to
    // follow the audio and not the tag.
    r = Mmkcli({"analyze", "cutoff", mp3, "--tagged", "320"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bitrate|128\nestimate|128"))) << r.out.toStdString();

    const QString dir = mmktest::FreshDir(QStringLiteral("cli-spectro"));
    r = Mmkcli({"analyze", "spectrogram", mp3, dir + QStringLiteral("/out.png"), "--per-channel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One target name yields one picture per channel: the channel number goes between base name
    // and extension, and the pictures are listed in channel order.
    EXPECT_TRUE(r.out.contains(QStringLiteral("picture|") + dir + QStringLiteral("/out-1.png\npicture|") + dir + QStringLiteral("/out-2.png")))
        << r.out.toStdString();
    // No size was given on the command line, so 800 x 600 is what the driver falls back to. A
    // picture that is missing or unreadable would load as a null image of size 0 x 0 and fail here
    // too.
    EXPECT_EQ(QImage(dir + QStringLiteral("/out-2.png")).size(), QSize(800, 600));

    const QString clicks = Fixture(QStringLiteral("click120.wav"), [](const QString& p) {
        return WriteSignal(p, 22050, 1, {TSegment{TSegment::Clicks, 40, 0.8, 120}});
    });
    r = Mmkcli({"analyze", "bpm", clicks});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_NEAR(r.out.section(QLatin1Char('|'), 1).trimmed().toDouble(), 120, 1) << r.out.toStdString();

    r = Mmkcli({"analyze", "bpm", WorkDir() + QStringLiteral("/none.mp3")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Could not decode BPM: "))) << r.err.toStdString();
}

TEST_F(CliTest, JobsOverTheLibrary)
{
    const QString gap80 = FlacFixture(QStringLiteral("gap80.flac"), {SineFor(60), SilenceFor(0.08), SineFor(179.92)});
    const QString clean = FlacFixture(QStringLiteral("clean30.flac"), {SineFor(30)});
    // Both albums belong to artist 1: "album=10" selects titles 1 and 2, "artist=1" reaches all
    // three.
    Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview) values (10, 1, 1, 'A', 1, 0, 0), (20, 1, 1, 'B', 1, 0, 0)"));
    Title(1, 10, gap80, 240);
    Title(2, 10, clean, 30);
    Title(3, 20, CopyOf(clean, QStringLiteral("clean30-3.flac")), 30);
    Release();
    auto r = Mmkcli({"analyze", "job", "errors", "--node", "album=10"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|total=2|checked=2|skipped=0|analysed=2|findings=1"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("message|Prüflauf Beendet. 2 Dateien überprüft, einen Fehler gefunden.")));
    // Quality 1 marks the title with a finding and 0 the one without. Title 3 lies in album 20 and
    // must still be null, which shows that the job kept to its node.
    EXPECT_EQ(Column(QStringLiteral("select trackid, quality from title order by trackid")), (QStringList{"1|1", "2|0", "3|null"}));
    // Only the file with the gap gets a row, at second 60. Its preview flag is 1 because the
    // finding is not yet committed.
    EXPECT_EQ(Column(QStringLiteral("select trackid, seconds, errtype, preview from checkrel")), QStringList{"1|60|1|1"});
    Release();
    r = Mmkcli({"analyze", "job", "cutoff", "--node", "artist=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|written=3|errors=0"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Berechnung der korrigierten Bitrate beendet.")));
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from title where frequency > 0")), QStringLiteral("3"));
    Release();
    // Without a selection the job refuses with exit code 2 instead of taking the whole library by
    // default.
    r = Mmkcli({"analyze", "job", "bpm"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("give --node, --tracks or --all")));
}

// The findings of a job follow the library's edit: a rollback takes the new
// ones away and brings back those they superseded; a commit makes them final.
TEST_F(CliTest, FindingsFollowRollbackAndCommit)
{
    const QString gap80 = FlacFixture(QStringLiteral("gap80.flac"), {SineFor(60), SilenceFor(0.08), SineFor(179.92)});
    const QString clean = FlacFixture(QStringLiteral("clean30.flac"), {SineFor(30)});
    Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview) values (10, 1, 1, 'A', 1, 0, 0)"));
    Title(1, 10, gap80, 240);
    Title(2, 10, CopyOf(clean, QStringLiteral("clean30-cycle.flac")), 30);
    // A finding of an earlier, committed run on the file that is clean now.
    Exec(QStringLiteral("insert into checkrel (trackid, errtype, seconds, preview, deleted) values (2, 1, 12, 0, 0)"));
    // The preview and deleted flags are what rollback and commit work on. The order by track and
    // second makes the lists comparable row by row.
    const QString rows = QStringLiteral("select trackid, seconds, errtype, preview, deleted from checkrel order by trackid, seconds");
    const QStringList committed{"2|12|1|0|0"};
    Release();
    auto r = Mmkcli({"analyze", "job", "errors", "--node", "album=10"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The new finding of title 1 is a preview row. The old one of title 2 is only flagged as
    // deleted, not removed, as a rollback has to be able to bring it back.
    EXPECT_EQ(Column(rows), (QStringList{"1|60|1|1|0", "2|12|1|0|1"}));
    Release();
    r = Mmkcli({"rollback"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The rollback drops the preview row and clears the deleted flag, which restores the starting
    // list exactly.
    EXPECT_EQ(Column(rows), committed);
    // The job passes over titles analysed before: these count as new again.
    Exec(QStringLiteral("update title set quality = null"));
    Release();
    r = Mmkcli({"analyze", "job", "errors", "--node", "album=10"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Column(rows), (QStringList{"1|60|1|1|0", "2|12|1|0|1"}));
    Release();
    r = Mmkcli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The commit does the opposite: the superseded row is really gone and the new finding loses
    // its preview flag.
    EXPECT_EQ(Column(rows), QStringList{"1|60|1|0|0"});
    // A later rollback has nothing of them to undo.
    Release();
    r = Mmkcli({"rollback"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Column(rows), QStringList{"1|60|1|0|0"});
}

TEST_F(CliTest, WindowsThroughTheGuiDriver)
{
    const QString sines = SinesWav();
    Release();
    // Each argument after "gui" is one command, carried out in order. The wait must stand before
    // the dump, as the dump reports the finished spectrum.
    auto r = Mmkcli({"gui", QStringLiteral("open TShowSpectrumForm %1 --split --full").arg(sines), "spectrum-wait", "dump spectrum"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|tabs=2|full=1|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("tab|Kanal 2")));

    // Start 10 and duration 30 in seconds are stored as start 10 and stop 40, which the dump of
    // the next run shows.
    r = Mmkcli({"gui", "open TSpectrumSettingsForm", "set cPart=1", "set cUnit=Sekunden", "set sStart=10", "set sDuration=30",
                "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The last window closed ends the run: the stored values in a run of their own.
    r = Mmkcli({"gui", "open TSpectrumSettingsForm", "dump spectrum-options"});
    // The fft value is 0x80000003 read as a signed 32-bit number: 2147483651 - 4294967296 =
    // -2147483645.
    EXPECT_TRUE(r.out.contains(QStringLiteral("spectrum-options|start=10|stop=40|split=0|fft=-2147483645|width=800|height=600")))
        << r.out.toStdString();
    // A refused value keeps the dialog open; the error is printed.
    r = Mmkcli({"gui", "open TSpectrumSettingsForm", "set cPart=1", "set sDuration=10", "press btnOK", "dump window"});
    // A duration of 10 falls between 0 and 20, the two values that pass, so OK is refused and the
    // window is still there for the dump.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bitte geben Sie einen gültigen Wert ein!"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("window|TSpectrumSettingsForm")));

    Title(1, 10, sines, 60);
    Release();
    r = Mmkcli({"gui", "open TWizardSearchMusicErrorsForm 1", "press Starten"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Prüflauf Beendet. Eine Datei überprüft.keine Fehler gefunden."))) << r.out.toStdString();
    // A quality of 0 instead of null shows that the window's run stored its result in the library,
    // not just its message.
    EXPECT_EQ(FirstRow(QStringLiteral("select quality from title where trackid = 1")), QStringLiteral("0"));
}
