// Helpers of long engine runs: the remaining-time estimate, the shared
// auto-correct rules on every road a text takes into the library, the
// acoustic-id step of the duplicate search, and files whose content is of
// another format than their name says.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/Merge.h"
#include "import/SearchManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

namespace {

using importtest::Column;
using importtest::Scalar;

// TMerge's clock, JobStartTime, CountingTime and the two values of OnTimeUpdate are in days. The
// tests think in seconds, so they divide by this on the way in and multiply on the way out.
constexpr double kDay = 86400.0;

// ---- remaining time ---------------------------------------------------------------

struct TimerRun {
    TMerge m;
    // In days. Near 5000 a double still resolves far less than a millisecond, so the 1e-3 second
    // tolerances below hold.
    double now = 5000;
    // Each pair is elapsed time, then remaining time. A remaining time of -1 means that no
    // estimate was given.
    QList<QPair<double, double>> reports; // seconds
    TimerRun()
    {
        // Both callbacks capture this, so a TimerRun must stay at the address where it was built.
        // The clock stands still until At moves it, which makes every run repeatable.
        m.TimerClock = [this] { return now; };
        m.JobStartTime = now;
        // A negative remaining time is a marker, not a duration. It is mapped to -1 before
        // scaling, because -1 day would otherwise arrive as -86400 seconds.
        m.OnTimeUpdate = [this](double e, double r) { reports.append({e * kDay, r < 0 ? -1 : r * kDay}); };
    }
    // Places the clock at an absolute offset from JobStartTime, not from the previous call, and
    // then runs one timer step. A test that moves JobStartTime therefore counts its seconds from
    // the new start.
    void At(double seconds, double fraction)
    {
        now = m.JobStartTime + seconds / kDay;
        m.CalcTimer(fraction);
    }
};

TEST(CalcTimer, ReportsOncePerSecondAndEstimatesOnlyAfterSixSamples)
{
    TimerRun t;
    // One tenth per second: the run takes ten seconds.
    for (int s = 1; s <= 6; ++s)
        t.At(s, s / 10.0);
    // A fatal check, because the lines below call last(), which is not allowed on an empty list.
    ASSERT_EQ(t.reports.size(), 6);
    for (const auto& r : t.reports)
        EXPECT_EQ(r.second, -1) << "six samples or fewer give no estimate";
    EXPECT_NEAR(t.reports.last().first, 6, 1e-3);

    // The last report was at 6 s. 6.5 s is only half a second later and stays silent, while 7.5 s
    // is 1.5 s later and reports again, now with enough samples for an estimate.
    t.At(6.5, 0.65);
    EXPECT_EQ(t.reports.size(), 6) << "a second call within the same second reports nothing";
    t.At(7.5, 0.75);
    ASSERT_EQ(t.reports.size(), 7);
    EXPECT_NEAR(t.reports.last().first, 7.5, 1e-3);
    // At 7.5 s three quarters are done, so a tenth per second leaves 0.25 / 0.1 = 2.5 s. The wide
    // tolerance leaves room for how the samples are weighted.
    EXPECT_NEAR(t.reports.last().second, 2.5, 0.2);
}

TEST(CalcTimer, EdgeCases)
{
    // Each row plays its steps on a fresh TimerRun and checks how many reports came and what the
    // last one said. Seven or more steps are needed wherever an estimate could appear, since six
    // samples give none.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> steps; // seconds, fraction
        int reports;
        // 0 and -1 are different answers: 0 is an estimate cut off at nothing left, -1 is no
        // estimate. The falling fractions of the first row must end in 0, the unknown fractions of
        // the second in -1.
        double lastRemaining; // seconds; -1 none
    } cases[] = {
        // An estimate below the time already spent reports no time left.
        {"estimate below elapsed", {{1, .6}, {2, .5}, {3, .4}, {4, .3}, {5, .2}, {6, .1}, {7, .05}}, 7, 0},
        // Without a fraction the clock still runs, without an estimate.
        {"unknown fraction", {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1}, {8, -1}}, 8, -1},
        // Early and tiny steps are not sampled.
        {"first second", {{0.1, 0.001}, {0.5, 0.002}, {0.9, 0.003}}, 0, -1},
    };
    for (const Case& c : cases) {
        TimerRun t;
        for (const auto& s : c.steps)
            t.At(s.first, s.second);
        ASSERT_EQ(t.reports.size(), c.reports) << c.name;
        // The row that stays within the first second has no report at all, and last() on an empty
        // list is not allowed.
        if (c.reports > 0) {
            EXPECT_NEAR(t.reports.last().second, c.lastRemaining, 1e-6) << c.name;
        }
    }
}

TEST(CalcTimer, CountingTimeIsAddedAndANewRunStartsANewEstimate)
{
    TimerRun t;
    // Time spent before the job's own clock started. It is added to the elapsed time of each
    // report: 10 s of running plus 30 s gives the 40 s expected below.
    t.m.CountingTime = 30 / kDay;
    for (int s = 1; s <= 10; ++s)
        t.At(s, s / 100.0);
    EXPECT_NEAR(t.reports.last().first, 40, 1e-3);
    EXPECT_GE(t.reports.last().second, 0);
    // ResetTimers moves the start: the old samples are gone.
    t.m.JobStartTime = t.now + 100 / kDay;
    // One second after the moved start. With the ten old samples still in use this call would give
    // an estimate, so -1 shows that they were dropped.
    t.At(1, 0.5);
    EXPECT_EQ(t.reports.last().second, -1);
    // CountingTime outlives the new start: 1 s of running plus the same 30 s.
    EXPECT_NEAR(t.reports.last().first, 31, 1e-3);
}

TEST(CalcTimer, WithoutListenerOrWithAFailingOneNothingEscapes)
{
    TMerge m;
    // Neither a clock nor a listener is set here, so the call has to manage with both callbacks
    // empty.
    m.CalcTimer(0.5);
    m.JobStartTime = 1;
    // Start at 1 and clock at 2 are a whole day apart, far beyond the one-second gap between
    // reports. A report is therefore due, and the listener's exception has to end inside
    // CalcTimer.
    m.TimerClock = [] { return 2.0; };
    m.OnTimeUpdate = [](double, double) { throw std::runtime_error("window gone"); };
    EXPECT_NO_THROW(m.CalcTimer(0.5));
}

// ---- content and name -----------------------------------------------------------------

TEST(FileTypeFitsExtension, Table)
{
    // The rule is lenient: a mismatch needs two known formats that contradict each other. An
    // unknown or empty type or extension fits, case and a leading dot do not matter, and container
    // names accept their codecs. The relation has a direction: opus content may be named ogg, but
    // ogg content may not be named opus.
    struct Case {
        const char* type;
        const char* ext;
        bool fits;
    } cases[] = {
        {"mp3", "mp3", true},   {"mp3", "MP3", true},   {"mp3", ".mp3", true}, {"mp3", "mp2", true},
        {"wav", "mp3", false},  {"mp3", "flac", false}, {"flac", "mp3", false}, {"ogg", "opus", false},
        {"flac", "ogg", true},  {"opus", "ogg", true},  {"m4a", "mp4", true},  {"mp4", "m4b", true},
        {"aac", "m4a", true},   {"monkey", "ape", true}, {"aiff", "aif", true}, {"wv", "wv", true},
        {"wav", "xyz", true},   {"newcodec", "mp3", true}, {"", "mp3", true},   {"mp3", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMerge::FileTypeFitsExtension(QLatin1String(c.type), QLatin1String(c.ext)), c.fits)
            << c.type << " as ." << c.ext;
}

// ---- files of the library -----------------------------------------------------------------

struct RunHelpersTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        // On this path m stays null and no listener is installed, because the engine is built only
        // once the base fixture is ready.
        if (!Ready())
            return;
        m = std::make_unique<TMerge>();
        m->SetImportTime(DatabaseNow());
        // Every listener writes its kind and the bare file name into one list. Comparing the whole
        // list then proves both that the expected event came and that no other did, whatever the
        // test folder is called.
        m->OnTitleImported = [this](const QString&, const QString&, const QString&, const QString& f) {
            events << QStringLiteral("imported|") + QFileInfo(f).fileName();
        };
        m->OnFileImported = [this](const QString& f, const QString&) { events << QStringLiteral("present|") + QFileInfo(f).fileName(); };
        m->OnDuplicateFile = [this](const QString&, const QString& f, bool) {
            events << QStringLiteral("replaced|") + QFileInfo(f).fileName();
        };
        // The event goes into the common list to keep its place in the order; the message is kept
        // apart so that a test can look into its wording.
        m->OnImportError = [this](const QString& f, const QString& text) {
            events << QStringLiteral("error|") + QFileInfo(f).fileName();
            errors << text;
        };
        m->OnUnknownFormat = [this](const QString& f) { events << QStringLiteral("unknown|") + QFileInfo(f).fileName(); };
    }
    void TearDown() override
    {
        // The provider and the search manager are static and shared by all engines, so destroying
        // m does not reset them. Left in place, they would change the imports of the next test,
        // and the provider holds references to locals of a finished test body.
        TMerge::SetAcousticIdProvider({});
        TMerge::GetSearchManager().Clear();
    }

    // Makes a three-second mono sine tone, one file per frequency. A second request for the same
    // frequency returns the existing file, so calls that differ only in tags or bit rate start
    // from the same audio.
    QString Wav(int freq)
    {
        const QString wav = dir + QStringLiteral("/%1.wav").arg(freq);
        if (!QFileInfo::exists(wav)) {
            const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "3", "sine",
                                                                QString::number(freq)});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        return wav;
    }
    // Encodes the tone with lame and returns the path. The frequency decides what the recording is
    // and kbps how good the copy is, which lets a test vary one without the other. The name may
    // contain a subfolder, which is created first.
    QString Mp3(const QString& name, const QStringList& tags, int freq = 440, int kbps = 64)
    {
        const QString out = dir + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(out).path());
        QStringList args{"--quiet", "-b", QString::number(kbps)};
        args << tags << Wav(freq) << out;
        const auto r = mmktest::Run(QStringLiteral("lame"), args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    // Builds the lame options for the four tags. They go in front of the input and output names in
    // Mp3.
    static QStringList Tags(const QString& artist, const QString& album, const QString& title, int track = 1)
    {
        return {"--ta", artist, "--tl", album, "--tt", title, "--tn", QString::number(track)};
    }

    QStringList events, errors;
    std::unique_ptr<TMerge> m;
};

TEST_F(RunHelpersTest, AutoCorrectRulesApplyByScopeOnEveryRoadIntoTheLibrary)
{
    // No rules: texts stay as read.
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("best of"), 4), QStringLiteral("best of"));

    // The rule editor's loader fills the shared manager; a reload reads it again.
    int loads = 0;
    // The loader counts its calls through a reference to loads, so it must not run after this test
    // body has ended.
    TSearchManager::SetLoader([&loads](TSearchManager& sm) {
        ++loads;
        // The first argument is the scope of the rule. This one replaces the phrase anywhere in
        // the text, so it also works inside a longer album name.
        sm.AddRule(4, [](const QString& t) { return QString(t).replace(QStringLiteral("best of"), QStringLiteral("Best Of")); });
        // Compares the whole text, unlike the others: a padded " rock " would not match. The genre
        // check further down relies on this.
        sm.AddRule(256, [](const QString& t) { return t == QLatin1String("rock") ? QStringLiteral("Rock") : t; });
        sm.AddRule(1, [](const QString& t) { return QString(t).replace(QStringLiteral("\u00b4"), QStringLiteral("'")); });
        sm.AddRule(8, [](const QString& t) { return QString(t).replace(QStringLiteral("(live)"), QStringLiteral("(Live)")); });
    });
    // Setting the loader alone is not what is counted here: after the reload it must have run
    // exactly once, with its four rules in the manager and none doubled.
    TMerge::ReloadSearchItems();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(TMerge::GetSearchManager().Count(), 4);

    struct Case {
        const char* text;
        // A bit mask. Scope 6 is 4 + 2, so it shares bit 4 with the album rule and the text
        // changes; scope 2 alone does not. The rule added with scope 1 works for scope 2 as well,
        // although the two share no bit, so it acts as a rule for all texts.
        int scope;
        const char* expected;
    } cases[] = {
        {"best of", 4, "Best Of"},       {"best of", 2, "best of"},    {"best of", 6, "Best Of"},
        {"Tom\u00b4s Band", 2, "Tom's Band"}, {"rock", 256, "Rock"}, {"rock", 4, "rock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMerge::GetSearchManager().Apply(QString::fromUtf8(c.text), c.scope), QString::fromUtf8(c.expected))
            << c.text << " scope " << c.scope;

    // Import: the album (scope 4), the artist (1 only), the title (8).
    const QString f = Mp3(QStringLiteral("a.mp3"), Tags(QStringLiteral("Tom\u00b4s Band"), "best of", "song (live)"));
    ASSERT_TRUE(m->ImportFile(f, nullptr, false));
    // Scope 1 reaches the artist too: the accent in the tag becomes an apostrophe before the name
    // is stored.
    EXPECT_EQ(Column(QStringLiteral("select ArtistName from artist")), QStringList{"Tom's Band"});
    EXPECT_EQ(Column(QStringLiteral("select AlbumName from album")), QStringList{"Best Of"});
    EXPECT_EQ(Column(QStringLiteral("select TrackName from title")), QStringList{"song (Live)"});

    // Title properties by column scope, trimmed first.
    const int id = Scalar(QStringLiteral("select trackid from title")).toInt();
    // Receives the value as it was really stored, which can differ from the value passed in.
    QVariant stored;
    // The rule matches only the exact text "rock". Getting "Rock" back proves that the spaces are
    // cut before the rules run; in the other order the result would be "rock".
    m->SetTitleProperty(id, QStringLiteral("genre"), QStringLiteral("  rock "), stored);
    EXPECT_EQ(stored.toString(), QStringLiteral("Rock"));
    EXPECT_EQ(Scalar(QStringLiteral("select genre from title where deleted = 0")), QStringLiteral("Rock"));

    // Renames of titles (scope 8).
    EXPECT_EQ(m->RenameTitle(id, 1, QStringLiteral(" other (live) "), -1, -1, QString(), QString(), -1), id);
    // The condition on deleted picks the current row, since a change can leave a retired row of
    // the same title behind.
    EXPECT_EQ(Scalar(QStringLiteral("select TrackName from title where deleted = 0")), QStringLiteral("other (Live)"));
}

TEST_F(RunHelpersTest, AcousticIdsDecideWhetherANameTwinIsTheSameRecording)
{
    // Acoustic ids may separate titles and durations may not, so the ids returned by the provider
    // below decide the outcome.
    m->SetCreateDupsOnPUIDDiff(true);
    m->SetCreateDupsOnDurationDiff(false);
    // The fingerprint of our fixtures: the tone's frequency, from the name.
    QStringList measured;
    // Stands in for the real measurement. The id is the part of the name before the first dash, so
    // 440-a.mp3 and 440-c.mp3 count as one recording and 880-b.mp3 as another. Each measured name
    // is noted to show which files were looked at.
    TMerge::SetAcousticIdProvider([&measured](const QString& file, TMerge::TAcousticId& r) {
        measured << QFileInfo(file).fileName();
        r.Puid = QFileInfo(file).fileName().section(QLatin1Char('-'), 0, 0);
        r.State = 3;
        return true;
    });
    ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("440-a.mp3"), Tags("Anna", "Album", "Song"), 440, 64), nullptr, false));
    // Another recording under the same names is a title of its own.
    events.clear();
    ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("880-b.mp3"), Tags("Anna", "Album", "Song"), 880, 64), nullptr, false));
    // All three tags equal those of the first file, so the differing ids 880 and 440 are what
    // makes this an import and not a replacement.
    EXPECT_EQ(events, QStringList{"imported|880-b.mp3"});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 0")), QStringLiteral("2"));
    // The provider's id and its state 3 must be stored with the new title, and fpchk must be 1.
    EXPECT_EQ(Scalar(QStringLiteral("select puid || '|' || puidstate || '|' || fpchk from title where sourcefilename like '%880-b.mp3'")),
              QStringLiteral("880|3|1"));
    EXPECT_TRUE(measured.contains(QStringLiteral("440-a.mp3"))) << "the existing file was measured too";

    // The same recording at a better bit rate replaces its twin.
    events.clear();
    // Two titles now share these names. The id 440 has to pick the right one, and 192 against 64
    // kbit/s makes the new file the better copy. The count stays at two because one row takes the
    // place of the other.
    ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("440-c.mp3"), Tags("Anna", "Album", "Song"), 440, 192), nullptr, false));
    EXPECT_EQ(events, QStringList{"replaced|440-c.mp3"});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 0")), QStringLiteral("2"));
}

TEST_F(RunHelpersTest, WithoutAcousticIdsTheContentDecides)
{
    // The check is switched on but no provider is set, so no ids can be had and the comparison has
    // to fall back on the file content.
    m->SetCreateDupsOnPUIDDiff(true);
    const QString a = Mp3(QStringLiteral("a.mp3"), Tags("Anna", "Album", "Song"));
    ASSERT_TRUE(m->ImportFile(a, nullptr, false));
    // A byte-identical copy stays the same title although no checksum was
    // stored for it at import.
    const QString copy = dir + QStringLiteral("/copy.mp3");
    ASSERT_TRUE(QFile::copy(a, copy));
    events.clear();
    EXPECT_TRUE(m->ImportFile(copy, nullptr, false));
    // A known copy is reported as present and still counts as success, so ImportFile returns true
    // without an imported event.
    EXPECT_EQ(events, QStringList{"present|copy.mp3"});
    // Each row is folder and track id. "1|1" is the title in its album, "3|2" the copy under a new
    // id in the trash folder.
    EXPECT_EQ(Column(QStringLiteral("select a.folderid, t.trackid from title t join album a on a.albumid = t.albumid "
                                    "where t.deleted = 0 order by a.folderid")),
              (QStringList{"1|1", "3|2"}))
        << "one title, its copy recorded in the trash";

    // The title's file is gone and nothing is known of its content: the file
    // is refused with the message, and nothing is written.
    const int before = Scalar(QStringLiteral("select count(*) from title")).toInt();
    // With the first file gone there is nothing left to compare the new one with. Importing b.mp3
    // as a title of its own would be a guess, so the engine throws instead.
    ASSERT_TRUE(QFile::remove(a));
    const QString other = Mp3(QStringLiteral("b.mp3"), Tags("Anna", "Album", "Song"), 660);
    EXPECT_THROW(m->ImportFile(other, nullptr, false), EMelomark);
    // Counts deleted rows too, so a row that was written and then retired would also be noticed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")).toInt(), before);
}

TEST_F(RunHelpersTest, AudioOfAnotherFormatThanItsNameIsRefusedAndListed)
{
    const QString wav = Wav(440);
    const QString named = dir + QStringLiteral("/song.mp3");
    // The bytes stay a wave file and only the name claims mp3. The tone alone therefore decides
    // the type that is detected.
    ASSERT_TRUE(QFile::copy(wav, named));
    // This refusal is a false result with an error event, not an exception, so a long run can go
    // on with the next file.
    EXPECT_FALSE(m->ImportFile(named, nullptr, false));
    EXPECT_EQ(events, QStringList{"error|song.mp3"});
    ASSERT_EQ(errors.size(), 1);
    // The message has to name the format that was found, not just the one the name promised.
    EXPECT_TRUE(errors.first().contains(QLatin1String("wav"))) << errors.first().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    QFile invalid(GetReportFolder() + QStringLiteral("invalid.txt"));
    ASSERT_TRUE(invalid.open(QIODevice::ReadOnly));
    const QByteArray raw = invalid.readAll();
    // The list is written as UTF-16, so the byte count is halved to get the number of code units.
    // A search for the path is enough, as other text may stand around it.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
    EXPECT_TRUE(text.contains(named)) << text.toStdString();

    // Named as what it is, the same audio is imported.
    const QString right = dir + QStringLiteral("/song.wav");
    ASSERT_TRUE(QFile::rename(named, right));
    events.clear();
    // The sox tone was given no artist, album or title tags, and the import has to succeed without
    // them. The mode must be set before the call.
    m->NoTagMode = 1;
    EXPECT_TRUE(m->ImportFile(right, nullptr, false));
    EXPECT_EQ(Scalar(QStringLiteral("select filetype from title")), QStringLiteral("wav"));
}

TEST_F(RunHelpersTest, RollbackRestoresRetiredAndDeletedTitlesAsCurrentRows)
{
    // Two titles that differ in name, track and tone (400 and 500 Hz), so neither is taken for a
    // duplicate of the other.
    for (int i = 1; i <= 2; ++i)
        ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("s%1.mp3").arg(i), Tags("Anna", "Album", QStringLiteral("Song %1").arg(i), i),
                                      300 + 100 * i),
                                  nullptr, false));
    for (const char* t : {"artist", "album"})
        GlobalConnection->Execute(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
    // Together with the update above this turns the fresh import into committed rows. Without it
    // the rollback would treat the titles as part of the preview, and there would be no committed
    // state to return to.
    GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    const QStringList before = Column(QStringLiteral("select trackid, TrackName, rating, deleted, deletedmanually, resolved, preview "
                                                     "from title order by trackid"));
    // A rating change retires the committed row; a user's delete marks the other.
    ASSERT_TRUE(TMerge::SetRating(1, 4));
    // Sets the flags of a user's delete directly, on the title that the rating change leaves
    // alone. One rollback then has to undo both kinds of change.
    GlobalConnection->Execute(QStringLiteral("update title set deleted = 1, deletedmanually = 1, resolved = 1 where trackid = 2"));
    m->RollbackPreview();
    // The complete list is compared, so an extra row left by the rating change fails as surely as
    // a flag that was not reset.
    EXPECT_EQ(Column(QStringLiteral("select trackid, TrackName, rating, deleted, deletedmanually, resolved, preview from title "
                                    "order by trackid")),
              before);
}

// Every row a rename or reassignment of committed rows touches comes back as
// it was: names, ids, flags, files and counts.
TEST_F(RunHelpersTest, RollbackUndoesEachRenameOfCommittedRowsCompletely)
{
    struct Ids {
        int anna, bert, bestOf, sibling, other, song1;
    };
    // One operation on committed rows per case. They run one after the other on the same library
    // with the same ids, so each case relies on the rollback of the one before.
    struct Case {
        const char* name;
        std::function<void(TMerge&, const Ids&)> op;
        // Guards against an empty success: an operation that did nothing would leave the snapshot
        // equal and the rollback check would pass without testing anything.
        const char* changed; // a query whose answer the operation changes
    } cases[] = {
        {"RenameTitle", [](TMerge& m, const Ids& i) { m.RenameTitle(i.song1, 1, QStringLiteral("New Song"), -1, -1, QString(), QString(), -1); },
         "select TrackName from title where deleted = 0 order by TrackName"},
        {"RenameAlbum onto a sibling",
         [](TMerge& m, const Ids& i) { m.RenameAlbum(i.anna, i.bestOf, 1, QStringLiteral("Sibling"), false, true, false, false); },
         "select albumid from title where deleted = 0 order by TrackName"},
        {"RenameArtist onto another", [](TMerge& m, const Ids& i) { m.RenameArtist(i.anna, -1, QStringLiteral("Bert"), true); },
         "select artistid from title where deleted = 0 order by TrackName"},
        {"ReassignTitle",
         [](TMerge& m, const Ids& i) {
             // Moves Song 1 from Anna's album to Bert's, so the title's artist and album both
             // change and the track counts of two albums are affected.
             m.ReassignTitle(i.song1, i.other, 1, i.bert, false, QStringLiteral("Other"), QStringLiteral("Bert"), false, true);
         },
         "select albumid from title where deleted = 0 order by TrackName"},
    };
    // An id can have several rows, such as a main name and secondary names, so each query sorts by
    // id and then by name. Without the second key the order could vary between two equal states.
    const QStringList snapshotSql = {
        "select trackid, artistid, albumid, TrackName, tracknumber, deleted, deletedmanually, resolved, preview, main, filename, "
        "sourcefilename, refid from title order by trackid, TrackName",
        "select albumid, artistid, folderid, AlbumName, main, deleted, preview, trackcount from album order by albumid, AlbumName",
        "select artistid, ArtistName, main, deleted, preview from artist order by artistid, ArtistName",
    };
    // The separator after each table keeps a row from being matched with one of the next table
    // when the counts differ.
    auto snapshot = [&] {
        QStringList all;
        for (const QString& q : snapshotSql)
            all << Column(q) << QStringLiteral("--");
        return all;
    };
    int n = 0;
    for (const auto& t : {std::make_tuple("Anna", "Best Of", "Song 1"), std::make_tuple("Anna", "Best Of", "Song 2"),
                          std::make_tuple("Anna", "Sibling", "Song 3"), std::make_tuple("Bert", "Other", "Song 4")}) {
        // The counter feeds the file name, the track number and the tone: the four files get 350,
        // 400, 450 and 500 Hz.
        ++n;
        ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("s%1.mp3").arg(n),
                                      Tags(std::get<0>(t), std::get<1>(t), std::get<2>(t), n), 300 + 50 * n),
                                  nullptr, false));
    }
    for (const char* table : {"artist", "album"})
        GlobalConnection->Execute(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(table)));
    GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    const auto id = [](const char* sql) { return Scalar(QLatin1String(sql)).toInt(); };
    // Filled by position, in the order of the fields of Ids. All of them are int, so a swapped
    // pair would compile and send an operation to the wrong row.
    const Ids ids{id("select artistid from artist where ArtistName = 'Anna'"), id("select artistid from artist where ArtistName = 'Bert'"),
                  id("select albumid from album where AlbumName = 'Best Of'"), id("select albumid from album where AlbumName = 'Sibling'"),
                  id("select albumid from album where AlbumName = 'Other'"), id("select trackid from title where TrackName = 'Song 1'")};
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        const QStringList was = Column(QLatin1String(c.changed));
        // A new engine for each case, so no result or preview state of an earlier operation
        // carries over. The rollback is asked of the same engine that made the change.
        TMerge engine;
        engine.SetImportTime(DatabaseNow());
        c.op(engine, ids);
        EXPECT_NE(Column(QLatin1String(c.changed)), was) << c.name << ": the operation changed nothing";
        engine.RollbackPreview();
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

// Album renames: what becomes a secondary name row and what keeps the album.
TEST_F(RunHelpersTest, AlbumRenameEdgeCases)
{
    // Each row describes one rename of a committed album on an otherwise empty library, and what
    // its name rows and its mbid look like afterwards.
    struct Case {
        const char* album;   // the committed album
        const char* newName;
        bool forcePreview;
        bool sameId;         // the album keeps its id
        // Rows are joined with semicolons and sorted by main, so a secondary name (0) stands
        // before the main name (1). "Best Of|0|1;Greatest|1|1" is the old name kept as secondary
        // and the new one as main, both still preview.
        const char* rows;    // its undeleted rows afterwards: name|main|preview, by main then name
        const char* mbid;    // its mbid afterwards (the reset flag is on)
    } cases[] = {
        // Another case is a rename of the same album; the old name is no other
        // name and the online identity stays.
        {"Best Of", "best of", false, true, "best of|1|1", "MB-1"},
        // The very same text changes nothing, unless a preview is asked for.
        {"Best Of", "Best Of", false, true, "Best Of|1|0", "MB-1"},
        {"Best Of", "Best Of", true, true, "Best Of|1|1", "MB-1"},
        // Only the padding of the disc number: no secondary row, identity kept.
        {"Live (disc 2)", "Live (disc 02)", false, true, "Live (disc 02)|1|1", "MB-1"},
        // A placeholder name is not worth keeping as another name.
        {"New Album", "Real Name", false, true, "Real Name|1|1", ""},
        // A real rename keeps the old name as a secondary row.
        {"Best Of", "Greatest", false, true, "Best Of|0|1;Greatest|1|1", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Starts every case from empty tables. Leftover names would be found as other albums or
        // duplicates and would turn a plain rename into something else.
        GlobalConnection->Execute(QStringLiteral("delete from title"));
        GlobalConnection->Execute(QStringLiteral("delete from album"));
        GlobalConnection->Execute(QStringLiteral("delete from artist"));
        ++n;
        // The neutral name Seed is a carrier: the album under test gets its name by SQL below, in
        // AlbumName and in the upper-case AlbumNameCI together, so that both columns stay in step.
        ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("r%1.mp3").arg(n), Tags("Anna", "Seed", "Song")), nullptr, false)) << c.album;
        for (const char* table : {"artist", "album"})
            GlobalConnection->Execute(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(table)));
        GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
        // A known identity to lose: afterwards it shows whether the rename counted as the same
        // album (kept) or as a real change of name (emptied).
        GlobalConnection->Execute(QStringLiteral("update album set mbid = 'MB-1'"));
        // The import would have taken a placeholder for no name at all.
        GlobalConnection->Execute(QStringLiteral("update album set AlbumName = %1, AlbumNameCI = %2")
                                      .arg(SQLQuoted(QLatin1String(c.album)), SQLQuoted(QString::fromLatin1(c.album).toUpper())));
        const int album = Scalar(QStringLiteral("select albumid from album")).toInt();
        const int artist = Scalar(QStringLiteral("select artistid from artist")).toInt();
        TMerge e;
        e.SetImportTime(DatabaseNow());
        e.RenameAlbum(artist, album, 1, QLatin1String(c.newName), false, true, c.forcePreview, false);
        const QString what = QStringLiteral("%1 -> %2").arg(QLatin1String(c.album), QLatin1String(c.newName));
        if (c.sameId) {
            // A result of -1 means that the engine reported no album id, which is read here as the
            // album being unchanged.
            EXPECT_EQ(e.ResultAlbumID == -1 ? album : e.ResultAlbumID, album) << what.toStdString();
        }
        EXPECT_EQ(Column(QStringLiteral("select AlbumName, main, preview from album where albumid = %1 and deleted = 0 "
                                        "order by main, AlbumName").arg(album)).join(QLatin1Char(';')),
                  QLatin1String(c.rows))
            << what.toStdString();
        // A null and an empty mbid both mean that the identity is gone, so ifnull makes them
        // compare equal.
        EXPECT_EQ(Scalar(QStringLiteral("select ifnull(mbid, '') from album where albumid = %1 and main = 1 and deleted = 0").arg(album)),
                  QLatin1String(c.mbid))
            << what.toStdString();
    }
}

TEST_F(RunHelpersTest, AlbumReassignEdgeCases)
{
    const QStringList files = {Mp3(QStringLiteral("a1.mp3"), Tags("Anna", "Best Of", "Song 1"), 300),
                               Mp3(QStringLiteral("b1.mp3"), Tags("Bert", "Hits", "Song 2"), 400)};
    for (const QString& f : files)
        ASSERT_TRUE(m->ImportFile(f, nullptr, false));
    for (const char* table : {"artist", "album"})
        GlobalConnection->Execute(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(table)));
    GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    const auto id = [](const char* sql) { return Scalar(QLatin1String(sql)).toInt(); };
    const int anna = id("select artistid from artist where ArtistName = 'Anna'");
    const int bert = id("select artistid from artist where ArtistName = 'Bert'");
    const int bestOf = id("select albumid from album where AlbumName = 'Best Of'");
    // Sorted by column position: albums by id, name and main; titles by track id, album and
    // deleted. This gives a stable text of both tables to compare before and after a call.
    const auto all = [] {
        return Column(QStringLiteral("select albumid, artistid, folderid, AlbumName, main, deleted, preview from album order by 1, 4, 5")) +
               Column(QStringLiteral("select trackid, albumid, artistid, deleted, preview from title order by 1, 2, 4"));
    };

    // All targets equal to the source: nothing is written.
    const QStringList before = all();
    // The first pair of ids is the source, the second the target. With both pairs equal even the
    // preview flags must stay as they were.
    m->ReassignAlbum(anna, bestOf, anna, bestOf, 1, false, false);
    EXPECT_EQ(all(), before);

    // A normal album needs an artist.
    EXPECT_THROW(
        {
            try {
                // Neither source nor target names an artist here, so the engine has none to give
                // the album.
                m->ReassignAlbum(-1, bestOf, -1, -1, 1, true, false);
            } catch (const std::exception& e) {
                EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QLatin1String("ArtistID must not be null for non-sampler albums")), -1)
                    << e.what();
                // The inner handler only checks the wording. It must throw again, otherwise
                // EXPECT_THROW would see no exception and fail.
                throw;
            }
        },
        std::exception);
    // The refusal has to come before the first write; half a move would show up here.
    EXPECT_EQ(all(), before);

    // No album of that name at the target: the album moves with its own id.
    m->ReassignAlbum(anna, bestOf, bert, -1, 1, false, false);
    // A target album of -1 leaves the choice to the engine, and ResultAlbumID tells which id it
    // settled on.
    EXPECT_EQ(m->ResultAlbumID, bestOf);
    EXPECT_EQ(Scalar(QStringLiteral("select artistid from album where albumid = %1 and main = 1 and deleted = 0").arg(bestOf)),
              QString::number(bert));
    // The title carries an artist id of its own, which must follow the album to Bert.
    EXPECT_EQ(Scalar(QStringLiteral("select artistid from title where deleted = 0 and TrackName = 'Song 1'")), QString::number(bert));
}

TEST(RunHelpersDriver, TimerTypeCheckAndRulesThroughTheDriver)
{
    // Each argument is a fraction and a time in seconds. Nine steps give eight reports, since one
    // of them comes too soon after another.
    auto r = mmktest::Mmkcli({"call", "TMerge.CalcTimer", "0.1@1", "0.2@2", "0.3@2.5", "0.4@3", "0.5@4", "0.6@5", "0.7@6",
                              "0.8@7", "0.9@8"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8) << r.out.toStdString(); // 2.5 s is within a second of the report at 2 s
    // The last field is the remaining time, and -1 is no estimate, as in the tests above.
    EXPECT_EQ(lines.first(), QStringLiteral("1|1|-1"));
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("8|8|"))) << lines.last().toStdString();
    EXPECT_NE(lines.last(), QStringLiteral("8|8|-1")) << "seven samples give an estimate";

    r = mmktest::Mmkcli({"call", "TMerge.FileTypeFitsExtension", "wav", "mp3"});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("False"));
    r = mmktest::Mmkcli({"call", "TSearchManager.Apply", "  best of ", "4"});
    // Compared without trimming, because the spaces around the text are part of what must come
    // back unchanged.
    EXPECT_EQ(r.out, QStringLiteral("  best of \nrules=0\n")) << "no rules: the text as given";
    // A fraction that is not a number has to end in a failing exit code and not be read as zero.
    r = mmktest::Mmkcli({"call", "TMerge.CalcTimer", "half@1"});
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
