// The import and commit wizards end to end through "mmkcli wizard": a folder
// of three albums of three tracks and an untagged file is imported with
// counters, log rows and reports; the commit places the files; and the bad
// inputs stop the run with their boxes, storing nothing.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using mmktest::Mmkcli;

// A failed statement is recorded with EXPECT and does not stop the test, so the caller still gets
// whatever was printed. Each non-empty output line becomes one entry with its columns joined by
// "|", as in "2|9"; a query that prints nothing yields an empty list.
QStringList Sql(const QString& statement)
{
    const auto r = Mmkcli({"sql", statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first matching line wins and comes back whole, prefix included. With no match the result is
// a null string, which Qt compares equal to an empty one, so tests prove that a line is absent by
// comparing with QString() or by isEmpty().
QString Line(const QString& out, const QString& prefix)
{
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            return l;
    return QString();
}

// Gives each test its own settings, library, source folder and target, so counts such as "9
// previews" start from an empty library. Tests reach the state through further mmkcli calls, which
// find it through the two XDG variables.
struct WizardGuiTest : ::testing::Test {
    void SetUp() override
    {
        // The skip leaves SetUp before the environment is read or changed, so `restore` is still
        // false and TearDown has nothing to undo.
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        // mmkcli works on a data and settings folder of each test's own; the
        // library this program holds open stays untouched.
        const QString own = mmktest::FreshDir(QStringLiteral("wizhome"));
        // The old values have to be read before the new ones are set, and the new ones must stand
        // before the first mmkcli call below, or that call would work on the folders of the
        // surrounding environment.
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (own + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (own + QStringLiteral("/config")).toUtf8());
        // Set as soon as the variables are changed: TearDown also runs when an ASSERT further down
        // ends SetUp early, and must then put them back.
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("wizmusic"));
        target = mmktest::FreshDir(QStringLiteral("wiztarget"));
        const QString wav = music + QStringLiteral("/.tone.wav");
        // Three artists with one album each and three songs per album make nine tagged files. For
        // a = 1 and t = 2 the file is "Carl Dorn/Album 2/2.mp3" with the title "Song 2" and track
        // 2.
        const char* artists[] = {"Anna Berg", "Carl Dorn", "Eva Frost"};
        for (int a = 0; a < 3; ++a)
            for (int t = 1; t <= 3; ++t)
                importtest::ToneMp3(wav, music + QStringLiteral("/%1/Album %2/%3.mp3").arg(QLatin1String(artists[a])).arg(a + 1).arg(t),
                                    QLatin1String(artists[a]), QStringLiteral("Album %1").arg(a + 1), QStringLiteral("Song %1").arg(t), t);
        // The tenth file is encoded by lame directly and gets no tag options, so it carries no
        // artist, album or title. It is the one behind notag=1 in the counters.
        const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", music + QStringLiteral("/.raw.wav"), "synth", "1", "sine", "330"});
        ASSERT_EQ(r.exitCode, 0);
        QDir().mkpath(music + QStringLiteral("/untagged"));
        ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", music + QStringLiteral("/.raw.wav"),
                                                        music + QStringLiteral("/untagged/x.mp3")}).exitCode, 0);
        // The helper wave files lie inside the source folder; with them gone it holds exactly the
        // ten mp3 files that the totals below expect.
        QFile::remove(music + QStringLiteral("/.tone.wav"));
        QFile::remove(music + QStringLiteral("/.raw.wav"));
        // The windows speak German here; where a commit puts the files.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        ASSERT_EQ(Mmkcli({"settings", "set", "TargetDir", target}).exitCode, 0) << "settings set";
    }
    void TearDown() override
    {
        // After a skipped SetUp the saved values are empty, and writing them back would blank the
        // variables for the tests that follow.
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString music, target;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

TEST_F(WizardGuiTest, ImportCountsLogsReportsAndCommitsWithCtrl)
{
    // The first run has neither --ctrl nor an answer: it imports the files as previews and leaves
    // them uncommitted, which the second run then builds on.
    auto r = Mmkcli({"wizard", "import", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The numbers add up: 9 new and 1 without tags make the 10 processed, with nothing counted
    // twice.
    EXPECT_EQ(Line(r.out, "counters|"), QStringLiteral("counters|processed=10|total=10|new=9|exist=0|notag=1|invalid=0|other=0|skipped=0"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|7|Import-Status")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|0|Herzlich willkommen beim Import-Assistent.")));
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Import erfolgreich abgeschlossen|green"));
    EXPECT_TRUE(Line(r.out, "labels|").endsWith(QStringLiteral("|10/10")));
    // With rNTIgnore=1 the untagged file gets no row, so there are nine titles for ten processed
    // files.
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"9"});
    // Each entry is a log type and its number of rows. The nine rows of type 2 match the nine new
    // titles.
    EXPECT_EQ(Sql("select logtype, count(*) from logfile group by logtype order by logtype"), QStringList({"1|1", "2|9"}));
    // The line carries the common path of the report pages without their endings. section() from
    // field 1 to the end keeps the path whole even if it contains a "|" itself.
    const QString base = Line(r.out, "report|").section(QLatin1Char('|'), 1);
    ASSERT_FALSE(base.isEmpty());
    for (const char* suffix : {"_success.html", "_duplicate.html", "_replaced.html", "_error.html", "_summary.html"})
        EXPECT_TRUE(QFileInfo::exists(base + QLatin1String(suffix))) << suffix;
    // The ignored file must not vanish silently: the error page has to name it.
    QFile err(base + QStringLiteral("_error.html"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(err.readAll()).contains(QStringLiteral("untagged/x.mp3")));
    // The options were stored.
    EXPECT_EQ(Mmkcli({"settings", "get", "SourceDir"}).out.trimmed(), music);

    // Ctrl and Yes: the previews are committed to TargetDir.
    r = Mmkcli({"wizard", "import", "--ctrl", "--answer", "Yes", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie direkt nach dem Import einen Übernahmelauf durchführen?")));
    // The commit's files are no files of the import: the counter stays at the whole.
    EXPECT_TRUE(Line(r.out, "labels|").endsWith(QStringLiteral("|10/10"))) << Line(r.out, "labels|").toStdString();
    // Previews drop from 9 to 0, and the nine files counted below show that the titles were really
    // placed and not merely relabelled in the database.
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"0"});
    int placed = 0;
    // The iterator moves on in the loop's last part, after the entry has been counted, so each
    // file below the target adds exactly one.
    for (QDirIterator it(target, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++placed;
    EXPECT_EQ(placed, 9);
}

// Untagged files imported into the untagged folder are imported: the report
// lists them among the imported under their own heading and not among the
// files not imported, and its pages count as its summary does.
TEST_F(WizardGuiTest, UntaggedFilesImportedIntoUntaggedAreReportedAsImported)
{
    // The run differs from the first test's in one option, rNTCopyTrash in place of rNTIgnore,
    // which makes the untagged file an imported one.
    const auto r = Mmkcli({"wizard", "import", "sSourceDirA=" + music, "rNTCopyTrash=1"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // These are the same counters as with rNTIgnore=1: the untagged file stays under notag and is
    // not added to new, although the library below holds ten previews and not nine.
    EXPECT_EQ(Line(r.out, "counters|"), QStringLiteral("counters|processed=10|total=10|new=9|exist=0|notag=1|invalid=0|other=0|skipped=0"));
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"10"});
    const QString base = Line(r.out, "report|").section(QLatin1Char('|'), 1);
    ASSERT_FALSE(base.isEmpty()) << r.out.toStdString();
    // EXPECT is used because the lambda returns a value, and googletest's ASSERT macros work only
    // in functions returning void. A page that cannot be opened is recorded as a failure and read
    // as empty.
    auto page = [&](const char* suffix) {
        QFile f(base + QLatin1String(suffix));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << suffix;
        return QString::fromUtf8(f.readAll());
    };
    // The rows of a page that name a file of the source folder.
    auto rows = [&](const QString& html) { return int(html.count(QStringLiteral("<td class=\"list\">") + music)); };
    const QString success = page("_success.html"), error = page("_error.html"), summary = page("_summary.html");
    EXPECT_FALSE(error.contains(QStringLiteral("untagged/x.mp3"))) << error.toStdString();
    EXPECT_EQ(rows(error), 0) << error.toStdString();
    // The heading splits the success page into tagged and untagged imports. If it is missing,
    // indexOf gives -1, and left() and mid() would both return the whole page, so the test has to
    // stop here.
    const int heading = int(success.indexOf(QStringLiteral("In den Ordner \"Nicht vertaggt\" importierte Dateien")));
    ASSERT_GT(heading, 0) << success.toStdString();
    EXPECT_GT(success.indexOf(QStringLiteral("untagged/x.mp3")), heading) << success.toStdString();
    // Nine rows before the heading and one after it make up the ten titles, so the untagged file
    // is listed once and under the right part.
    EXPECT_EQ(rows(success.left(heading)), 9) << success.toStdString();
    EXPECT_EQ(rows(success.mid(heading)), 1) << success.toStdString();
    // The bracket on either side of the digit pins the whole number: ">9<" matches neither 19 nor
    // 90.
    EXPECT_TRUE(summary.contains(QStringLiteral("Neue Musikdateien:</td><td class=\"list\" style=\"font-weight: bold;\">9<")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Nicht vertaggt:</td><td class=\"list\" style=\"font-weight: bold;\">1<")))
        << summary.toStdString();
}

TEST_F(WizardGuiTest, CancelledImportShowsRedStatus)
{
    // The cancel brings up the question about the unfinished assistant, which Yes confirms. A run
    // ended by the user gives exit code 2, apart from 0 for a finished run and 1 for refused
    // input.
    const auto r = Mmkcli({"wizard", "import", "--cancel-after", "3", "--answer", "Yes", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000);
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Import vom Benutzer abgebrochen|red"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Der Assistent ist noch nicht vollständig ausgeführt.")));
    // Field 4 holds the file counter. The exact count at the stop is left open; it just must not
    // have reached all ten files.
    const QStringList counts = Line(r.out, "labels|").split(QLatin1Char('|'));
    EXPECT_NE(counts.value(4), QStringLiteral("10/10"));
}

TEST_F(WizardGuiTest, CommitPlacesFilesAndReports)
{
    ASSERT_EQ(Mmkcli({"wizard", "import", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000).exitCode, 0);
    // The free-space edge: 100,000,000 needed, 110,000,000 free asks; No commits nothing.
    auto r = Mmkcli({"wizard", "commit", "--space", "100000000,110000000", "--answer", "Yes,No", "sTargetDirA=" + target}, 300000);
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Das könnte knapp werden...")));
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Übernahmelauf vom Benutzer abgebrochen|red"));
    // A cancelled commit still names its report, while all nine previews stay as they were.
    EXPECT_FALSE(Line(r.out, "report|").isEmpty());
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"9"});

    // A selection commits only its titles.
    const QStringList ids = Sql("select trackid from title where preview = 1 and deleted = 0 order by trackid limit 2");
    ASSERT_EQ(ids.size(), 2);
    r = Mmkcli({"wizard", "commit", "--selection", ids.join(QLatin1Char(',')), "--answer", "Yes", "sTargetDirA=" + target}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"7"});

    // A missing source: error rows, orange status, btLog3.
    QFile::remove(Sql("select sourcefilename from title where preview = 1 and deleted = 0 order by trackid limit 1").value(0));
    r = Mmkcli({"wizard", "commit", "--ctrl", "sTargetDirA=" + target}, 300000);
    // Errors of single files do not fail the run: the exit code stays 0, and the orange status and
    // the log button report them.
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Übernahmelauf mit Fehlern erfolgreich abgeschlossen|orange"));
    EXPECT_TRUE(Line(r.out, "buttons|").contains(QStringLiteral("log3=1")));
    // With --ctrl a commit without errors closes its window, as a later test shows. Here it has to
    // stay open so that the errors can be seen.
    EXPECT_FALSE(r.out.contains(QStringLiteral("closed|by itself")));
    const QString base = Line(r.out, "report|").section(QLatin1Char('|'), 1);
    QFile summary(base + QStringLiteral("_summary.html"));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    // The summary line tells whether the run itself went through; the
    // problems of single files are the page's.
    EXPECT_EQ(summary.readAll(), QStringLiteral("Übernahmelauf erfolgreich abgeschlossen\n").toUtf8());
    QFile page(base + QStringLiteral("_commit.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<td class=\"list\">")));
}

TEST_F(WizardGuiTest, AFinishedCommitShowsAFullProgressBar)
{
    // A commit works on previews, and the library of each test starts without titles, so an import
    // has to come first.
    ASSERT_EQ(Mmkcli({"wizard", "import", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000).exitCode, 0);
    const auto r = Mmkcli({"wizard", "commit", "sTargetDirA=" + target}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Übernahmelauf erfolgreich abgeschlossen|green")) << r.out.toStdString();
    // Not "0%" beside "completed successfully".
    EXPECT_EQ(Line(r.out, "progress|"), QStringLiteral("progress|100%")) << r.out.toStdString();
}

TEST_F(WizardGuiTest, CtrlCommitWithoutErrorsClosesByItself)
{
    ASSERT_EQ(Mmkcli({"wizard", "import", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000).exitCode, 0);
    const auto r = Mmkcli({"wizard", "commit", "--ctrl", "sTargetDirA=" + target}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Übernahmelauf erfolgreich abgeschlossen|green"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|by itself")));
    // No --answer is passed, so the run must get through without asking anything.
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|")));
    // The import stored these titles with preview = 1; the commit has turned all nine into regular
    // ones.
    EXPECT_EQ(Sql("select count(*) from title where preview = 0 and deleted = 0"), QStringList{"9"});
}

TEST_F(WizardGuiTest, BadInputStopsBeforeAnythingIsStored)
{
    // An empty plain file. It serves further down as the parent of a target folder, which no user
    // can create, since a file cannot hold a folder.
    const QString file = music + QStringLiteral("/afile");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Read before the bad runs, so the check compares with whatever the fresh settings give and
    // does not depend on a certain default.
    const QString stored = Mmkcli({"settings", "get", "SourceDir"}).out.trimmed();
    // Each row holds the control values of one run and a part of the expected message. The row
    // with the missing subfolder checks just the end of the text, because the path before it
    // differs from run to run.
    const struct {
        QStringList args;
        const char* error;
    } rows[] = {
        {{"sSourceDirA=\\x"}, "Das angegebene Quellverzeichnis \"\\x\" ist ungültig"},
        {{"sSourceDirA=/x"}, "Das angegebene Quellverzeichnis \"/x\" ist ungültig"},
        {{"sSourceDirA=.x"}, "Das angegebene Quellverzeichnis \".x\" ist ungültig"},
        {{"sSourceDirA=" + music + "/missing"}, "ist ungültig"},
        {{"sSourceDirA=" + music, "rImportFileTypes=1", "cFileTypesA=[", "cExceptFileTypesA= "}, "Ungültiger Dateinamensfilter!"},
        {{"sSourceDirA=" + music, "rImportFileTypes=1", "cFileTypesA= ", "cExceptFileTypesA= "}, "Ungültiger Dateinamensfilter!"},
        {{"sSourceDirA=" + music, "sTagsA=rock,a/b"}, "Ungültiger Schlagwort-Bezeichner."},
    };
    // All rows share one library and one settings store. This works because each run must leave
    // both unchanged, so the expected title count is 0 for every row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const auto r = Mmkcli(QStringList{"wizard", "import"} + row.args, 120000);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(Line(r.out, "error|").contains(QString::fromUtf8(row.error))) << r.out.toStdString();
        EXPECT_TRUE(Line(r.out, "counters|").contains(QStringLiteral("processed=0")));
        EXPECT_EQ(Mmkcli({"settings", "get", "SourceDir"}).out.trimmed(), stored);
        EXPECT_EQ(Sql("select count(*) from title"), QStringList{"0"});
    }
    // Targets that cannot be made or written.
    const struct {
        QString target;
        const char* error;
    } targets[] = {
        {file + QStringLiteral("/sub"), "Das angegebene Zielverzeichnis"},
        {QStringLiteral("relative/target"), "Das angegebene Zielverzeichnis"},
    };
    // The first target lies below the plain file and cannot be made; the second is not an absolute
    // path. Answering Yes to questions must not get either of them through.
    for (const auto& t : targets) {
        const auto r = Mmkcli({"wizard", "commit", "--answer", "Yes", "sTargetDirA=" + t.target}, 120000);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(Line(r.out, "error|").contains(QString::fromUtf8(t.error))) << r.out.toStdString();
    }
}

} // namespace

namespace {

// This test stands outside the fixture, so mmkcli works with the data and settings folders that
// the test program itself runs with.
TEST(PictureTypeDialog, ButtonAndBoxesAsTable)
{
    // The steps of a row run in order in one program start. The button offers the opposite of a
    // full choice: with all types set it reads "Keine" and clears them, otherwise "Alle" and sets
    // them. The last row ticks 3 before 0 and expects them sorted.
    const struct {
        QStringList steps;
        const char* button;
        const char* selected;
        const char* display;
    } rows[] = {
        {{"open TSelectPictureTypeForm 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", "dump picturetypes"}, "button|Keine|1",
         "selected|0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20", "display|Alle"},
        {{"open TSelectPictureTypeForm 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", "press Button1", "dump picturetypes"},
         "button|Alle|0", "selected|", "display|Keine"},
        {{"open TSelectPictureTypeForm 3", "press Button1", "dump picturetypes"}, "button|Keine|1",
         "selected|0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20", "display|Alle"},
        {{"open TSelectPictureTypeForm", "set cType3=1", "set cType0=1", "dump picturetypes"}, "button|Alle|0", "selected|0, 3", nullptr},
    };
    mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.steps.join(QLatin1Char(' ')).toStdString());
        const auto out = Mmkcli(QStringList{"gui"} + r.steps);
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        EXPECT_TRUE(out.out.contains(QString::fromUtf8(r.button))) << out.out.toStdString();
        // The line break pins the end of the list. Without it "selected|" would also match a
        // dialog with types chosen, and "selected|0, 3" one with more types behind them.
        EXPECT_TRUE(out.out.contains(QString::fromUtf8(r.selected) + QLatin1Char('\n'))) << out.out.toStdString();
        // The row with a partial choice has no display text to compare.
        if (r.display) {
            EXPECT_TRUE(out.out.contains(QString::fromUtf8(r.display))) << out.out.toStdString();
        }
        // One box for each picture type from 0 to 20.
        EXPECT_TRUE(out.out.contains(QStringLiteral("boxes|21")));
    }
    // A set of types is a number with one bit per type. Types 3 and 4 give 8 + 16 = 24, while
    // "word" and 25, which lies above the last type 20, are dropped. Back again, 9 = 1 + 8 is "0,
    // 3", and all 21 types are 2^21 - 1 = 2097151.
    const struct {
        QStringList call;
        const char* result;
    } calls[] = {
        {{"TSelectPictureTypeForm.ParseTypeList", "3, 4, word, 25"}, "24"},
        {{"TSelectPictureTypeForm.TypeSetToText", "9"}, "0, 3"},
        {{"TSelectPictureTypeForm.TypeSetToDisplayText", "0"}, "Keine"},
        {{"TSelectPictureTypeForm.AllTypesSet"}, "2097151"},
    };
    for (const auto& c : calls) {
        const auto out = Mmkcli(QStringList{"call"} + c.call);
        EXPECT_EQ(out.out.trimmed(), QString::fromUtf8(c.result)) << c.call.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CommitWizardControls, PictureChoicesAreIndependent)
{
    mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"});
    const auto out = Mmkcli({"gui", "open TWizardCommitForm", "set rIntegratePics=1", "set cIMax=1", "dump widgets"});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    // A widget's line has its name in field 2 and its state from field 4 on, so the result reads
    // "enabled|value". An unknown name gives an empty string, which fails the comparisons below.
    auto value = [&](const char* name) {
        for (const QString& l : out.out.split(QLatin1Char('\n')))
            if (l.section(QLatin1Char('|'), 2, 2) == QLatin1String(name))
                return l.section(QLatin1Char('|'), 4);
        return QString();
    };
    // enabled|value
    EXPECT_EQ(value("rIntegratePics"), QStringLiteral("1|1"));
    EXPECT_EQ(value("cIMax"), QStringLiteral("1|1"));
    // Choosing cIMax must neither tick nor lock the other picture choice: ciMain stays usable and
    // unticked.
    EXPECT_EQ(value("ciMain"), QStringLiteral("1|0"));
    EXPECT_EQ(value("sPicCount"), QStringLiteral("1|2"));
    // From here on just the enabled part is compared, so the values of these controls may change
    // without breaking the test.
    EXPECT_EQ(value("cRemoveMaxPics").section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(value("sMaxX").section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(value("cNormalizeReplayGain").section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
}

} // namespace

namespace {

// File rights bind only an ordinary user: the commit wizard runs as one.
TEST(CommitWizardTargets, FoldersTheUserCannotMakeOrWrite)
{
    // QTemporaryDir creates the folder for its owner alone. The wizard may run as another user
    // than this program, so the folder and its "home" are opened to everyone below.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/mmkwizro-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    ::chmod(QFile::encodeName(d).constData(), 0777);
    QDir().mkpath(d + QStringLiteral("/home"));
    // Mode 0555 lets everyone list and enter this folder but create nothing in it. It is set by
    // chmod after the creation, so the umask has no say in it.
    QDir().mkpath(d + QStringLiteral("/locked"));
    ::chmod(QFile::encodeName(d + QStringLiteral("/home")).constData(), 0777);
    ::chmod(QFile::encodeName(d + QStringLiteral("/locked")).constData(), 0555);
    // Some systems do not enforce the mode, and then there is nothing to test. Root is left out of
    // the check because it may write anywhere, while the commands below still run as an ordinary
    // user.
    if (!mmktest::RunningAsRoot() && QFileInfo(d + QStringLiteral("/locked")).isWritable())
        GTEST_SKIP() << "the folder stays writable for this user";
    const QString home = d + QStringLiteral("/home");
    // The language has to be stored in this home as well, since the expected message is German and
    // settings made elsewhere do not count here.
    ASSERT_EQ(mmktest::MmkcliAsOrdinaryUser(home, {"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    // The first target would have to be created inside the locked folder. The second exists but
    // takes no files, and for it any error line will do.
    const struct {
        QString target;
        const char* error;
    } rows[] = {
        {d + QStringLiteral("/locked/new"), "Das angegebene Zielverzeichnis"},
        {d + QStringLiteral("/locked"), "error|"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target.toStdString());
        const auto r = mmktest::MmkcliAsOrdinaryUser(home, {"wizard", "commit", "--answer", "Yes", "sTargetDirA=" + row.target});
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(row.error))) << r.out.toStdString();
        // The refusal comes before the run starts, so there is no report to name.
        EXPECT_FALSE(r.out.contains(QStringLiteral("report|")));
    }
    EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("/locked/new")));
    ::chmod(QFile::encodeName(d + QStringLiteral("/locked")).constData(), 0755);
}

TEST_F(WizardGuiTest, ReportFolderThatIsAFileLosesOnlyTheReports)
{
    const QString data = QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/MeloMK");
    // The blocking file can be created only once its parent folder exists, so a command that uses
    // the database runs first.
    ASSERT_EQ(Mmkcli({"sql", "select 1"}).exitCode, 0);
    // A folder of that name would keep the file from being created, so it goes first, along with
    // anything in it.
    QDir(data + QStringLiteral("/report")).removeRecursively();
    QFile blocker(data + QStringLiteral("/report"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto r = Mmkcli({"wizard", "import", "sSourceDirA=" + music, "rNTIgnore=1"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "counters|").contains(QStringLiteral("new=9")));
    // Titles are imported as usual and only the report line is absent. The final button then reads
    // "Schließen"; the "&" marks its shortcut letter.
    EXPECT_TRUE(Line(r.out, "report|").isEmpty());
    EXPECT_TRUE(Line(r.out, "buttons|").contains(QStringLiteral("finish=S&chließen")));
    r = Mmkcli({"wizard", "commit", "--ctrl", "sTargetDirA=" + target}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where preview = 0 and deleted = 0"), QStringList{"9"});
    // The runs must work around the file and neither delete it nor replace it with a folder.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/report")).isFile());
}

} // namespace

// Every choice of both wizards reads whole, on every page, in both languages:
// no text is cut by the width its control got, and no control covers another.
TEST_F(WizardGuiTest, EveryTextOfBothWizardsFitsItsControl)
{
    for (const char* language : {"DEU", "EN"}) {
        // The language is read from the stored settings, so it has to be set before the program
        // start that opens the wizard.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", language}).exitCode, 0);
        for (const char* wizard : {"TWizardImportForm", "TWizardCommitForm"}) {
            SCOPED_TRACE(std::string(language) + " " + wizard);
            const auto r = Mmkcli({"gui", QStringLiteral("open %1").arg(QLatin1String(wizard)), "dump clipped pages", "dump overlaps pages"});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
            // The dump prints a line for each finding, so the absence of such lines is the pass.
            // The whole output is shown on failure because it names the controls.
            EXPECT_EQ(Line(r.out, QStringLiteral("clipped|")), QString()) << r.out.toStdString();
            EXPECT_EQ(Line(r.out, QStringLiteral("overlap|")), QString()) << r.out.toStdString();
        }
    }
}

// The route map at the wizard's side shows every page's name whole: it is as
// wide as its longest name needs, and the pages keep their width.
TEST_F(WizardGuiTest, TheRouteMapShowsEveryPagesNameWhole)
{
    for (const char* language : {"DEU", "EN"}) {
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", language}).exitCode, 0);
        for (const char* wizard : {"TWizardImportForm", "TWizardCommitForm"}) {
            SCOPED_TRACE(std::string(language) + " " + wizard);
            const auto r = Mmkcli({"gui", QStringLiteral("open %1").arg(QLatin1String(wizard)), "dump route", "dump clipped pages"});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
            int lines = 0;
            for (const QString& l : r.out.split(QLatin1Char('\n'))) {
                if (!l.startsWith(QStringLiteral("route|")))
                    continue;
                ++lines;
                const QStringList f = l.split(QLatin1Char('|'));
                // The fields are read by index below, so a line of another length has to end the
                // test first.
                ASSERT_EQ(f.size(), 7) << l.toStdString();
                // Field 3 is the width the name needs and field 4 the width it has; equal values
                // still fit.
                EXPECT_LE(f[3].toInt(), f[4].toInt()) << l.toStdString();
                EXPECT_EQ(f[5], f[6]) << "one line each: " << l.toStdString();
            }
            // Without this a dump that prints no route lines at all would pass, because the loop
            // would have checked nothing.
            EXPECT_GE(lines, 5) << r.out.toStdString();
            EXPECT_EQ(Line(r.out, QStringLiteral("clipped|")), QString()) << r.out.toStdString();
        }
    }
}

// A new user's store holds only what they chose. The commit wizard run once
// and opened again in the same program run shows every option of its settings
// page whole, in a window of the size it had the first time: the settings the
// run stores leave the look of the windows as it was.
TEST_F(WizardGuiTest, TheCommitWizardOpenedAgainAfterACommitShowsItsSettingsWhole)
{
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "EN"}).exitCode, 0);
    // Removes the stored font size so that the program starts as for a new user. If the first
    // commit wrote such a value, the second opening could come out in another size.
    ASSERT_EQ(Mmkcli({"settings-store", "delete", "Settings", "FontSizeMenu"}).exitCode, 0);
    // One imported file is enough to give the first commit something to do.
    ASSERT_EQ(Mmkcli({"import", music + QStringLiteral("/Anna Berg/Album 1/1.mp3")}, 300000).exitCode, 0);
    // Both rounds run in one program start. Editing the title after the first commit gives the
    // second one work, and each await-enabled holds the script until the commit action can be
    // used. Geometry and clipping are dumped once a round, on the same page.
    const auto r = Mmkcli({"gui", "--answer", "Yes", "await-enabled acCommit", "action acCommit", "press WizNext", "dump geometry", "dump clipped pages", "wizard-run",
                           "edit list 0 0 \"Another Song\"", "await-enabled acCommit 60000", "action acCommit", "press WizNext", "dump geometry", "dump clipped pages", "close"},
                          300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    QStringList sizes;
    for (const QString& l : r.out.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("geometry|TWizardCommitForm|")))
            sizes << l.section(QLatin1Char('|'), 3, 3).section(QLatin1Char(','), 2, 3);
    // One line from each opening; with fewer, the indexes below would run past the end of the
    // list.
    ASSERT_EQ(sizes.size(), 2) << r.out.toStdString();
    EXPECT_EQ(sizes[0], sizes[1]) << r.out.toStdString();
    // The output of both rounds is searched at once, so cut text in either of them fails.
    EXPECT_EQ(Line(r.out, QStringLiteral("clipped|")), QString()) << r.out.toStdString();
}

// A wizard last closed at a smaller dialog font opens big enough for its pages
// at a larger one: the stored size never cuts a page's controls off.
TEST_F(WizardGuiTest, AWizardStoredAtASmallerFontShowsEveryPageWholeAtALargerOne)
{
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "EN"}).exitCode, 0);
    for (const char* wizard : {"TWizardImportForm", "TWizardCommitForm"}) {
        SCOPED_TRACE(wizard);
        // Set anew for each wizard, because the round before has left the size at 9.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "FontSizeMenu", "8"}).exitCode, 0);
        const QString open = QStringLiteral("open %1").arg(QLatin1String(wizard));
        // Opening and closing at the small font is what stores the window's size; the next start
        // at the larger font then begins from it.
        auto r = Mmkcli({"gui", open, "close"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "FontSizeMenu", "9"}).exitCode, 0);
        r = Mmkcli({"gui", open, "dump clipped pages"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(Line(r.out, QStringLiteral("clipped|")), QString()) << r.out.toStdString();
    }
}
