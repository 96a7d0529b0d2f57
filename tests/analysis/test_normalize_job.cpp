// The job itself, in this process: which files of an album go to a worker,
// the only-missing filter, the preview question, and a run cancelled from
// its wizard while a tool works.
#include "NormalizeTestSupport.h"

#include "analysis/NormalizeJob.h"
#include "analysis/ui/WizardNormalizeForm.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using namespace normtest;

namespace {

// Runs the normalisation job inside the test process against the global database connection, with
// rows written by hand and scripted answers in place of a user. Before each test the tables are
// emptied and one artist is added; a test then writes its albums and titles, sets mode and options
// on a TNormalizeTree and either steps through BuildFilter, LoadFiles and WorkLists or lets
// NormalizeAlbums do the whole run. The checks read the job's own fields, the questions recorded
// by the scripted service, the files and the rows. The cancel test drives the real modal wizard
// from a timer.
struct JobTest : ::testing::Test {
    // Shared with the global service slot, so the test can queue answers and read the asked
    // questions while the job uses the same object. gtest builds a new fixture per test, so the
    // list of questions starts empty.
    std::shared_ptr<TScriptedQuestionService> questions = std::make_shared<TScriptedQuestionService>();

    void SetUp() override
    {
        // A fatal failure here ends SetUp and gtest skips the test body, so GlobalConnection is
        // not used without an open connection.
        ASSERT_TRUE(OpenConnection());
        SetQuestionService(questions);
        // Emptied before a test and not after it, so rows left by a test that stopped early cannot
        // disturb the fixed IDs of the next.
        for (const char* t : {"title", "album", "artist"})
            GlobalConnection->Execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Album and Title write artistid 1 into their rows, so this artist has to be there first.
        Exec("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Artist', 'ARTIST', 1, 0, 0)");
    }
    void TearDown() override { SetQuestionService(nullptr); }

    static void Exec(const QString& sql) { GlobalConnection->Execute(sql); }

    // A title row: mask bit 0 hasMP3Gain, bit 1 hasReplayGain.
    static void Title(int trackId, int albumId, const QString& file, int mask = 0, bool preview = false,
                      const QString& source = QString())
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, filetype, "
                                "hasMP3Gain, hasReplayGain, main, deleted, preview) values (?, 1, ?, 'T', ?, ?, ?, ?, ?, 1, 0, ?)");
        // Bound by position, so the order must follow the question marks above. Mask 2 gives
        // hasMP3Gain 0 and hasReplayGain 1; "/m/a/02.FLAC" gives the type "flac", and a preview
        // without a file name takes the type from its source.
        q->Params = {trackId, albumId, file, source, QFileInfo(file.isEmpty() ? source : file).suffix().toLower(), mask & 1,
                     (mask >> 1) & 1, preview ? 1 : 0};
        q->ExecSQL();
    }
    static void Album(int albumId)
    {
        // A single arg() fills every %1: album 2 becomes the values 2, 1, 1, 'A2', 'A2'.
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, preview) "
                            "values (%1, 1, 1, 'A%1', 'A%1', 1, 0, 0)").arg(albumId));
    }

    static QStringList Files(const TNormalizeWorkList& l)
    {
        // Turns an item into text such as "01.mp3:11", so one comparison checks the file, the
        // title it belongs to and the order.
        QStringList r;
        for (const TNormalizeWorkItem& i : l)
            r << QFileInfo(i.FileName).fileName() + QLatin1Char(':') + QString::number(i.TrackID);
        return r;
    }
};

} // namespace

TEST_F(JobTest, WhichFilesOfAnAlbumGoToTheWorker)
{
    Album(1);
    Album(2);
    Title(11, 1, "/m/a/01.mp3");
    Title(12, 1, "/m/a/02.FLAC");
    Title(13, 1, "/m/a/01.mp3");         // the same file twice
    Title(14, 1, "/m/a/03.Mp2", 1);      // has its gain-tool information
    Title(15, 1, "/m/a/04.ogg", 2);      // has its ReplayGain
    Title(21, 2, QString(), 0, true, "/src/b/01.mp3"); // a preview: its source file

    TNormalizeTree job;
    job.AlbumIDs = {1, 2};
    job.BuildFilter();
    // All six rows count here, the repeated file included. Repeats, file types and existing gains
    // are only sorted out by WorkLists.
    EXPECT_EQ(job.LoadFiles(), 6);
    // The gain tool gets MP3 and MP2 whatever the case of the suffix. Title 14 has mask 1 and
    // drops out only for the gain tool, title 15 has mask 2 and drops out only for ReplayGain.
    // Title 13 names the same file as 11, and the entry with ID 11 is the one that stays.
    struct Case {
        int mode;
        bool onlyMissing;
        QStringList album1;
    } cases[] = {
        {NORMALIZE_MODE_GAINTOOL, false, {"01.mp3:11", "03.Mp2:14"}},
        {NORMALIZE_MODE_GAINTOOL, true, {"01.mp3:11"}},
        {NORMALIZE_MODE_REPLAYGAIN, false, {"01.mp3:11", "02.FLAC:12", "03.Mp2:14", "04.ogg:15"}},
        {NORMALIZE_MODE_REPLAYGAIN, true, {"01.mp3:11", "02.FLAC:12", "03.Mp2:14"}},
    };
    // The files are loaded once for all four cases, so WorkLists has to apply the current mode and
    // OnlyMissing on each call.
    for (const Case& c : cases) {
        job.SetNormalizeMode(c.mode);
        job.OnlyMissing = c.onlyMissing;
        const QList<TNormalizeWorkList> lists = job.WorkLists();
        ASSERT_EQ(lists.size(), 2);
        EXPECT_EQ(Files(lists[0]), c.album1) << c.mode << c.onlyMissing;
        // The preview has no file name of its own and mask 0, so it is in the list in all four
        // cases.
        EXPECT_EQ(lists[1].first().FileName, QStringLiteral("/src/b/01.mp3"));
    }
}

TEST_F(JobTest, OnlyMissingNarrowsTheAlbums)
{
    for (int a : {1, 2, 3})
        Album(a);
    // Mask 3 means both kinds of gain are present. Album 2 has an MP3 with the tool's information
    // beside a FLAC with none, album 3 only a FLAC with none.
    Title(11, 1, "/m/1.mp3", 3);
    Title(21, 2, "/m/2.mp3", 1);
    Title(22, 2, "/m/2b.flac", 0);
    Title(31, 3, "/m/3.flac", 0);
    TNormalizeTree job;
    job.OnlyMissing = true;
    job.AlbumIDs = {1, 2, 3};
    job.SetNormalizeMode(NORMALIZE_MODE_GAINTOOL);
    job.BuildFilter();
    // Albums whose MP3s all have the tool's information drop out; FLAC-only
    // albums have nothing for the tool.
    EXPECT_EQ(job.AlbumFilter, QStringLiteral(" (1=0) "));
    // BuildFilter narrows AlbumIDs itself, so the full list must be set again before the second
    // call.
    job.AlbumIDs = {1, 2, 3};
    job.SetNormalizeMode(NORMALIZE_MODE_REPLAYGAIN);
    job.BuildFilter();
    // For ReplayGain bit 1 counts: album 1 has it in its only title and drops out, while titles
    // 21, 22 and 31 lack it and keep albums 2 and 3.
    EXPECT_EQ(job.AlbumFilter, QStringLiteral(" (albumid in (2,3)) "));
    EXPECT_EQ(job.AlbumIDs, (QList<int>{2, 3}));

    // Nothing left: the job says so when it may, and runs nothing.
    job.AlbumIDs = {1};
    job.Interactive = true;
    EXPECT_FALSE(job.NormalizeAlbums({1}, true));
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(questions->Asked().first().Text, QStringLiteral("Es wurden keine Titel gefunden"));
    EXPECT_FALSE(job.Started);
    job.Interactive = false;
    EXPECT_FALSE(job.NormalizeAlbums({1}, true));
    // Asked() keeps its entries over both calls; still one means the non-interactive call asked
    // nothing.
    EXPECT_EQ(questions->Asked().size(), 1);
}

TEST_F(JobTest, PreviewsAreAskedForAndProcessedUnderTheirSourceFile)
{
    NORM_NEED_TOOLS("sox", "flac");
    const QString dir = mmktest::FreshDir(QStringLiteral("job-preview"));
    const QString source = Flac(dir + QStringLiteral("/quelle.flac"), 0.4);
    Album(1);
    Title(11, 1, QString(), 0, true, source);
    const QByteArray before = Bytes(source);

    TNormalizeTree job;
    job.SetNormalizeMode(NORMALIZE_MODE_REPLAYGAIN);
    TNormalizeOptions o;
    job.PresetOptions = o;
    // Queued before the call, because the question is asked and answered inside NormalizeAlbums.
    questions->QueueAnswer(qbNo);
    EXPECT_FALSE(job.NormalizeAlbums({1}, false));
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.startsWith(QStringLiteral("Die ausgewählte Menge enthält auch Titel, die noch den "
                                                                          "Status 'Vorschau' haben.")));
    EXPECT_FALSE(job.Started);
    EXPECT_EQ(Bytes(source), before);

    // The same job object is used again, so a refused run must not keep it from starting later.
    questions->QueueAnswer(qbYes);
    EXPECT_TRUE(job.NormalizeAlbums({1}, false));
    ASSERT_EQ(job.Results.size(), 1);
    EXPECT_TRUE(job.Results.first().Done) << job.Results.first().Error.toStdString();
    EXPECT_EQ(job.Results.first().FileName, source);
    EXPECT_NE(FlacTag(source, QStringLiteral("REPLAYGAIN_TRACK_GAIN")), QString());
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select hasReplayGain from title where trackid = 11");
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsInteger(), 1);
}

// Cancel in the wizard while the tool works: the tool is ended, no file is
// half changed, the next album is never started.
TEST_F(JobTest, CancelMidRunLeavesNoFileHalfChanged)
{
    NORM_NEED_TOOLS("sox", "lame");
    const QString dir = mmktest::FreshDir(QStringLiteral("job-cancel"));
    const QStringList files{Mp3(dir + "/a/01.mp3", 0.3), Mp3(dir + "/a/02.mp3", 0.6), Mp3(dir + "/b/01.mp3", 0.4)};
    Album(1);
    Album(2);
    Title(11, 1, files[0]);
    Title(12, 1, files[1]);
    Title(21, 2, files[2]);
    // Taken once for both modes: a cancelled first pass has to leave the files as the second pass
    // expects them.
    const QStringList before = Md5s(files);
    const QString pidFile = dir + QStringLiteral("/stub.pid");

    for (int mode : {NORMALIZE_MODE_GAINTOOL, NORMALIZE_MODE_REPLAYGAIN}) {
        // Without this the timer could act on the process number left by the previous mode.
        QFile::remove(pidFile);
        TNormalizeTree job;
        job.SetNormalizeMode(mode);
        job.Interactive = false;
        job.WarnBeforeStart = false;
        job.AutoRun = true;
        // One hanging program serves as gain tool and as scanner, so the loop body fits either
        // mode.
        job.GainToolProgram = job.ScannerProgram = HangingTool(dir, pidFile);
        UseNormalizeWizard(job, nullptr);
        bool sawProgressPage = false;
        // NormalizeAlbums does not return while the modal wizard is open, so the click has to come
        // from a timer running in the wizard's event loop.
        QTimer cancel;
        cancel.setInterval(50);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            auto* w = qobject_cast<TWizardNormalizeForm*>(QApplication::activeModalWidget());
            // Tries again every 50 ms until the wizard is open, its run is active and the tool's
            // process lives. An earlier click would not show that a working tool is ended.
            if (!w || !w->RunActive() || !ProcessAlive(pidFile, 0))
                return;
            // The page is read before the click can change it, and the timer is stopped first so
            // that Cancel is clicked once.
            sawProgressPage = w->PagecontrolN->currentWidget() == w->tsProgress;
            cancel.stop();
            w->btCancel->click();
        });
        cancel.start();
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(job.NormalizeAlbums({1, 2}, false));
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_TRUE(sawProgressPage);
        EXPECT_TRUE(job.Cancelled);
        EXPECT_FALSE(ProcessAlive(pidFile));
        // Only the first album was handed out, and nothing of it is done.
        ASSERT_EQ(job.Results.size(), 2);
        for (const TNormalizeFileResult& r : job.Results)
            EXPECT_FALSE(r.Done);
        for (int i = 0; i < files.size(); ++i)
            EXPECT_EQ(Md5(files[i]), before[i]) << mode << " " << files[i].toStdString();
        EXPECT_FALSE(IsJobRunning());
    }
}
