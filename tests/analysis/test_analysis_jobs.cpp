// The album jobs over the library: the cut-off frequency job (frequency and
// estimated bitrate per title, error lines of files that could not be
// analysed) and the tempo job (bpm stored as a preview change).
#include "AnalysisTestSupport.h"

#include "analysis/AlbumJobs.h"
#include "analysis/SearchBPMThread.h"
#include "analysis/SearchTriggerFrequencyThread.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "database/DBRegistry.h"

#include <QLocale>

using namespace analysistest;

namespace {

// Provides one input for each outcome of the jobs: a plain signal, an MP3 made from it, a file
// that cannot be decoded and one too short to analyse. The tests turn them into titles with the
// rates and lengths they need.
struct JobsTest : LibraryTest {
    QString sines, mp3, broken, tiny;
    void SetUp() override
    {
        LibraryTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so this has to be asked
        // before fixtures and settings are touched.
        if (!Ready())
            return;
        sines = SinesWav();
        mp3 = LameFixture(QStringLiteral("sines128.mp3"), sines, 128);
        // 0.0005 seconds at 44100 Hz are about 22 samples, too few for an analysis. The cut-off
        // job stores -2 for it.
        tiny = Fixture(QStringLiteral("tiny.wav"), [](const QString& p) { return WriteSignal(p, 44100, 1, {SineFor(0.0005)}); });
        // 5000 times the letter x contains no MP3 frame, so the file exists but decoding fails.
        // The fixture counts as made only if every byte was written.
        broken = Fixture(QStringLiteral("broken.mp3"), [](const QString& p) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write(QByteArray(5000, 'x')) == 5000;
        });
        // An empty path means that the MP3 could not be made. A fatal failure here keeps the test
        // body from running.
        ASSERT_FALSE(mp3.isEmpty());
        // The whole file is read (the files are a minute long).
        TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("TriggerFrequencyStart"), 0);
        TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("TriggerFrequencyDuration"), 0);
    }
    // Joins the rows into one string such as "1|null|null", with a blank between titles, so that a
    // single comparison covers frequency and estimate.
    static QString Values()
    {
        return Column(QStringLiteral("select trackid, frequency, estimatedbitrate from title where main = 1 order by trackid")).join(QLatin1Char(' '));
    }
    // The stored bitrate is freely chosen and may contradict the file, which lets a test show that
    // the estimate does not come from it. The length is fixed at 60 seconds.
    static void TitleWithRate(int id, int album, const QString& file, int kbits, bool vbr = false)
    {
        Title(id, album, file, 60, QStringLiteral("bitrate, isvbr"), {kbits, vbr ? 1 : 0});
    }
};

} // namespace

TEST_F(JobsTest, CutoffJobStoresFrequencyAndEstimatePerTitle)
{
    const QString vanishing = WorkDir() + QStringLiteral("/vanishing.mp3");
    // QFile::copy does not overwrite, so a file left by an earlier run would make the copy fail.
    QFile::remove(vanishing);
    ASSERT_TRUE(QFile::copy(mp3, vanishing));
    TitleWithRate(1, 10, sines, 1411);
    TitleWithRate(2, 10, mp3, 320);
    TitleWithRate(3, 10, vanishing, 128);
    TitleWithRate(4, 20, broken, 128);
    TitleWithRate(5, 20, tiny, 128);
    TitleWithRate(6, 20, WorkDir() + QStringLiteral("/never-there.mp3"), 128);
    TitleWithRate(7, 30, mp3, 128);
    // A frequency that is already stored makes the title count as analysed. The value 12345 is
    // easy to recognise if a run without process all touches it.
    Exec(QStringLiteral("update title set frequency = 12345 where trackid = 7"));
    GlobalConnection->CommitTrans();

    // One album: the status follows its pairs; the third file goes after the first pair.
    QStringList statuses;
    TSearchTriggerFrequencyThread one({10}, false, false, [&](const QString& s) {
        statuses << s;
        // The second status arrives after the pair of titles 1 and 2. Title 3 therefore existed
        // when the job started and is gone when its turn comes.
        if (statuses.size() == 2)
            QFile::remove(vanishing);
    });
    one.Start();
    one.WaitFor();
    // Three titles in pairs make two steps, 1 and 2, then 3 alone. With the start and end messages
    // that gives four statuses.
    ASSERT_EQ(statuses.size(), 4) << statuses.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(statuses.first(), QStringLiteral("Die Berechnung der korrigierten Bitrate wurde gestartet"));
    EXPECT_TRUE(statuses[1].startsWith(QStringLiteral("Berechne korrigierte Bitrate...  ("))) << statuses[1].toStdString();
    EXPECT_TRUE(statuses[1].contains(QStringLiteral("Verstrichen: ")));
    EXPECT_EQ(statuses.last(), QStringLiteral("Berechnung der korrigierten Bitrate beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."));
    EXPECT_EQ(one.ErrorList(), QStringList{vanishing + QStringLiteral("\tFehler: Datei konnte nicht mehr gefunden werden.")});
    // The vanished file counts as written as well: it gets 0 for frequency and estimate besides
    // its error line.
    EXPECT_EQ(one.TitlesWritten(), 3);

    // The whole library: the titles without frequency.
    TSearchTriggerFrequencyThread all({}, true, false, {});
    all.Start();
    all.WaitFor();
    const QStringList rows = Column(QStringLiteral("select trackid, frequency, estimatedbitrate from title where main = 1 order by trackid"));
    ASSERT_EQ(rows.size(), 7);
    // The WAV and the MP3 carry stored rates of 1411 and 320, yet both must be estimated at 128,
    // as both hold a cut-off in the same range.
    for (int i : {0, 1}) {
        const int hz = rows[i].section(QLatin1Char('|'), 1, 1).toInt();
        EXPECT_GT(hz, 13950) << rows[i].toStdString();
        EXPECT_LE(hz, 16600) << rows[i].toStdString();
        EXPECT_EQ(rows[i].section(QLatin1Char('|'), 2), QStringLiteral("128")) << rows[i].toStdString();
    }
    EXPECT_EQ(rows[2], QStringLiteral("3|0|0"));  // removed mid-job
    EXPECT_EQ(rows[3], QStringLiteral("4|-1|0")); // cannot be decoded
    EXPECT_EQ(rows[4], QStringLiteral("5|-2|0")); // no considerable length
    EXPECT_EQ(rows[5], QStringLiteral("6|0|0"));  // missing
    EXPECT_EQ(rows[6], QStringLiteral("7|12345|null")); // analysed before: left alone
    const QStringList errors = all.ErrorList();
    // Only titles 4 and 6 report errors. The short file gets its -2 without a line, and title 3 is
    // not tried again because its stored 0 already counts as a result.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(broken + QLatin1Char('\t'))) << errors[0].toStdString();
    EXPECT_EQ(errors[1], WorkDir() + QStringLiteral("/never-there.mp3\tFehler: Datei konnte nicht mehr gefunden werden."));
    const QString file = SaveBitrateAnalyzerErrors(errors);
    EXPECT_EQ(file, GetApplicationDataFolder() + QStringLiteral("bitrateanalyzer.txt"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds one error per line in UTF-8. Skipping empty parts ignores a final line break.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), errors);

    // Chosen titles, analysed again with process all.
    TSearchTriggerFrequencyThread chosen({}, false, true, {}, {7});
    chosen.Start();
    chosen.WaitFor();
    // The comparison goes through the bitrate step, not the exact frequency, which may vary
    // slightly within it.
    EXPECT_EQ(BitrateOfCutoff(FirstRow(QStringLiteral("select frequency from title where trackid = 7")).toInt()), 128);
}

TEST_F(JobsTest, CutoffJobWritesInsideTheUsersEdit)
{
    TitleWithRate(1, 10, mp3, 320);
    GlobalConnection->CommitTrans();
    // The seed row is committed first, then a new transaction stands for the user's open edit. The
    // job has to write inside it.
    GlobalConnection->BeginTrans();
    TSearchTriggerFrequencyThread job({10}, false, false, {});
    job.Start();
    job.WaitFor();
    // Depth 1 means that the job closed whatever it opened itself and left the user's transaction
    // open. A commit of the outer level would make the rollback below useless.
    EXPECT_EQ(GlobalConnection->SavepointDepth, 1);
    EXPECT_EQ(FirstRow(QStringLiteral("select estimatedbitrate from title where trackid = 1")), QStringLiteral("128"));
    GlobalConnection->RollbackTrans();
    EXPECT_EQ(Values(), QStringLiteral("1|null|null"));
}

TEST(AlbumJobs, AlbumListReductionAndProgressText)
{
    ASSERT_TRUE(OpenConnection());
    QList<int> many;
    for (int i = 0; i < 6001; ++i)
        many << i;
    ReduceAlbumList(many, QStringLiteral("title.deleted = 0"), {}, "test");
    // A list that is too long is passed on whole: the reduction is skipped with a log line, and no
    // album is lost.
    EXPECT_EQ(many.size(), 6001);
    EXPECT_TRUE(GetRecentLogLines(3, 0).contains(QStringLiteral("Optimizing albumlist skipped because albumlist is too long (6001)")));
    // 10 units of time for 2 of 8 steps make 5 per step, and 6 remaining steps give 30. With
    // nothing done yet the result is 0, which avoids a division by zero.
    EXPECT_DOUBLE_EQ(RemainingTime(10, 2, 8), 30);
    EXPECT_DOUBLE_EQ(RemainingTime(10, 0, 8), 0);
    // The German locale produces the decimal comma in "12,5%". Times are fractions of a day, so 62
    // / 86400 reads 00:01:02.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(JobProgressText(QStringLiteral("Suche BPM... (%1% erledigt)"), 12.5, 62 / 86400.0, 3600 / 86400.0),
              QStringLiteral("Suche BPM... (12,5% erledigt), Verstrichen: 00:01:02, Verbleibend: 01:00:00"));
    // The default locale holds for the whole process and would otherwise change number texts in
    // later tests.
    QLocale::setDefault(QLocale::c());
}

TEST(BPMWindow, StartDurationAndLength)
{
    // In every case the window ends at start + duration = 150, even past the end of the file. Only
    // the beginning moves: for 130 seconds it is 130 - 120 = 10, while 100 - 120 would be negative
    // and gives 1. An unknown length of 0 also starts at 1.
    const struct {
        int length, start, duration;
        double from, to;
    } cases[] = {
        {100, 30, 120, 1, 150},   // the end beyond the length: from second 1
        {300, 30, 120, 30, 150},
        {130, 30, 120, 10, 150},
        {0, 30, 120, 1, 150},
        {5 * 3600, 30, 120, 30, 150},
    };
    for (const auto& c : cases) {
        double from = 0, to = 0;
        BPMWindowOf(c.length, c.start, c.duration, from, to);
        EXPECT_EQ(from, c.from) << c.length;
        EXPECT_EQ(to, c.to) << c.length;
    }
}

TEST_F(JobsTest, TempoJobStoresAPreviewAndGoesOnAfterBadFiles)
{
    const QString clicks = Fixture(QStringLiteral("click120.wav"), [](const QString& p) {
        return WriteSignal(p, 22050, 1, {TSegment{TSegment::Clicks, 40, 0.8, 120}});
    });
    Title(1, 10, clicks, 40);
    Title(2, 10, clicks, 40, QStringLiteral("bpm"), {95});
    Title(3, 10, WorkDir() + QStringLiteral("/never-there.mp3"), 40);
    Title(4, 10, broken, 40);
    Title(5, 20, clicks, 40, QStringLiteral("bpm"), {5}); // below 10: counts as without tempo
    GlobalConnection->CommitTrans();
    TBPMSettings s;
    s.Load();
    // These are the defaults, so a test that saves other tempo settings has to put them back.
    EXPECT_EQ(s.MaxBPM, 180);
    EXPECT_EQ(s.BPMStart, 30);
    EXPECT_EQ(s.BPMDuration, 120);
    QStringList statuses;
    TSearchBPMThread job({10, 20}, false, [&](const QString& t) { statuses << t; }, s.BPMDuration, s.BPMStart, s.MaxBPM,
                         TBPMSettings::MinBPM);
    job.Start();
    job.WaitFor();
    // Titles 1 and 5 are written, the missing and the undecodable file fail. Title 2 appears in
    // neither count because its tempo of 95 makes the job pass over it.
    EXPECT_EQ(job.TitlesWritten(), 2);
    EXPECT_EQ(job.TitlesFailed(), 2);
    for (int id : {1, 5}) {
        const QStringList row = FirstRow(QStringLiteral("select bpm, preview from title where trackid = %1 and main = 1 and deleted = 0").arg(id)).split(QLatin1Char('|'));
        EXPECT_NEAR(row.value(0).toInt(), 120, 1) << id;
        EXPECT_EQ(row.value(1), QStringLiteral("1")) << id; // a preview change for the commit
    }
    EXPECT_EQ(FirstRow(QStringLiteral("select bpm from title where trackid = 2 and main = 1")), QStringLiteral("95"));
    // A failure leaves the tempo at null. The cut-off job differs here: it stores 0 or -1 for such
    // files.
    EXPECT_EQ(FirstRow(QStringLiteral("select bpm from title where trackid = 3 and main = 1")), QStringLiteral("null"));
    EXPECT_EQ(statuses.first(), QStringLiteral("Suche nach BPM gestarted."));
    EXPECT_EQ(statuses.last(), QStringLiteral("Suche nach BPM beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."));
    EXPECT_TRUE(GetRecentLogLines(40, 0).contains(QStringLiteral("does not exist.")));

    // Process all measures the title with a tempo too; chosen titles only.
    TSearchBPMThread again({}, true, {}, 120, 30, 180, 29, {2});
    again.Start();
    again.WaitFor();
    // The wrong 95 is replaced by the measured value, which only process all permits.
    EXPECT_NEAR(FirstRow(QStringLiteral("select bpm from title where trackid = 2 and main = 1 and deleted = 0")).toInt(), 120, 1);
}

TEST_F(JobsTest, FiveHourFileAndSilenceLeaveTheTempoAlone)
{
    const QString path = WorkDir() + QStringLiteral("/five-hours-bpm.wav");
    ASSERT_TRUE(WriteSparseWav(path, 44100, 2, 5 * 3600));
    Title(1, 10, path, 5 * 3600);
    // With start 30 and duration 120 the window is seconds 30 to 150 of the 18000, so the length
    // of the file must not matter to the work done.
    TSearchBPMThread job({}, true, {}, 120, 30, 180, 29, {1});
    job.Start();
    job.WaitFor();
    // Nothing found in silence: bpm stays as it was.
    EXPECT_EQ(FirstRow(QStringLiteral("select bpm from title where trackid = 1 and main = 1")), QStringLiteral("null"));
    QFile::remove(path);
}
