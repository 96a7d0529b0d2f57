// The browser of stored run reports: which summaries make a run, in which
// order they are listed, which page a run opens on, the commit run's single
// page, and the question before a large report.
#include "common/TestEnv.h"
#include "import/ReportRuns.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

// The size is a minimum, not an exact length: the body is padded with spaces and never cut. A
// 10-byte request for "20261201103015_summary.html" still gives 12 + 27 + 14 = 53 bytes. An ASSERT
// in here ends this helper, not the test that called it.
void Write(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray body = "<html><body>" + QFileInfo(path).fileName().toUtf8() + "</body></html>";
    if (size > body.size())
        body += QByteArray(int(size - body.size()), ' ');
    f.write(body);
}

// Picks the output lines of one kind, in printed order, so an index into the result is the
// position in the list. The separator belongs to the prefix: "run" matches "run|..." but not a
// line that starts with "runs".
QStringList ReportRows(const QString& out, const QString& kind)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(kind + QLatin1Char('|')))
            r << l;
    return r;
}

TEST(ReportRuns, NamesMakeRunsNewestFirst)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("reportruns"));
    // The success report shares its stamp with a summary and must not add a run, so three runs
    // remain of the seven files.
    for (const char* name : {"20261201103015_summary.html", "20261201103005_summary.html", "202612011031_summary.html",
                             "20251301000000_summary.html", "x_summary.html", "2026120110_summary.html", "20261201103015_success.html"})
        Write(dir + QLatin1Char('/') + QLatin1String(name), 10);
    // A folder with a valid stamp, later than those of all the files: if folders counted, it would
    // head the list.
    QDir().mkpath(dir + QStringLiteral("/20261202000000_summary.html"));
    const QList<TReportRun> runs = ListReportRuns(dir);
    QStringList keys, bases;
    for (const TReportRun& r : runs) {
        keys << r.SortKey;
        bases << QFileInfo(r.Base).fileName();
    }
    // A 12-digit stamp has second 0; a month 13, a name without a stamp, a
    // folder and a stamp without minutes are left out.
    EXPECT_EQ(keys, (QStringList{"20261201103100", "20261201103015", "20261201103005"}));
    // The base keeps the stamp as the file name has it, while the sort key is filled up to 14
    // digits. So 202612011031 sorts as 20261201103100, ahead of 20261201103015.
    EXPECT_EQ(bases, (QStringList{"202612011031", "20261201103015", "20261201103005"}));
    EXPECT_TRUE(ListReportRuns(dir + QStringLiteral("/missing")).isEmpty());
}

TEST(ReportRuns, TheLastLargeReportInLoadOrderWins)
{
    // The array follows the page order, but the winner follows the load order, which differs:
    // success beats error in the first case and duplicate beats replaced in the third. Without a
    // large report the current page stays, as in the last case.
    const struct {
        bool large[rpPageCount]; // success, duplicate, replaced, error
        int current, expected;
    } cases[] = {
        {{true, false, false, true}, rpDuplicate, rpSuccess},
        {{false, false, false, true}, rpSuccess, rpError},
        {{false, true, true, false}, rpError, rpDuplicate},
        {{false, false, false, false}, rpReplaced, rpReplaced},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseReportPage(c.current, c.large), c.expected);
}

// The folder is filled anew before each test, so a report that one test adds does not change the
// runs another one sees.
struct ReportBrowserTest : ::testing::Test {
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("reportbrowser"));
        // An import run whose error report is large and success report small,
        // an earlier commit run.
        Write(dir + QStringLiteral("/20261201100000_summary.html"), 100);
        Write(dir + QStringLiteral("/20261201100000_success.html"), 500);
        // The tests rely on 2048 bytes counting as large and the 500 bytes of the success report
        // as small.
        Write(dir + QStringLiteral("/20261201100000_error.html"), 2048);
        // One hour before the import run, so the commit run is listed second and "show 2" opens
        // it.
        Write(dir + QStringLiteral("/20261201090000_summary.html"), 100);
        Write(dir + QStringLiteral("/20261201090000_commit.html"), 300);
    }
    QString dir;
};

TEST_F(ReportBrowserTest, ImportRunOpensOnItsLargeReportAndCommitRunShowsOnePage)
{
    // Runs are numbered from 1, newest first. In a page row the caption is followed by two flags,
    // whether the page is shown and whether it is the open one, and then by the file.
    auto r = Mmkcli({"reports", "--folder", dir, "show", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList runs = ReportRows(r.out, QStringLiteral("run"));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs.at(0).endsWith(QStringLiteral("/20261201100000")));
    EXPECT_TRUE(runs.at(1).endsWith(QStringLiteral("/20261201090000")));
    QStringList pages = ReportRows(r.out, QStringLiteral("page"));
    ASSERT_EQ(pages.size(), 5) << r.out.toStdString();
    EXPECT_TRUE(pages.at(0).startsWith(QStringLiteral("page|Zusammenfassung|1|0|")));
    EXPECT_TRUE(pages.at(1).startsWith(QStringLiteral("page|Erfolgreich importiert|1|0|")));
    EXPECT_TRUE(pages.at(4).startsWith(QStringLiteral("page|Fehler beim Import|1|1|")));
    EXPECT_TRUE(pages.at(4).endsWith(QStringLiteral("_error.html")));

    r = Mmkcli({"reports", "--folder", dir, "show", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    pages = ReportRows(r.out, QStringLiteral("page"));
    // Hidden pages are printed too, so the count stays at five. The commit report takes the last
    // place, where an import run has its error page.
    ASSERT_EQ(pages.size(), 5);
    EXPECT_TRUE(pages.at(0).startsWith(QStringLiteral("page|Zusammenfassung|0|")));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("|0|0|"))) << pages.at(i).toStdString();
    EXPECT_TRUE(pages.at(4).startsWith(QStringLiteral("page|Übernahme|1|1|"))) << pages.at(4).toStdString();
    EXPECT_TRUE(pages.at(4).endsWith(QStringLiteral("_commit.html")));
}

// Commits write their reports beside the imports': the list says which run
// was which, and its heading names both.
TEST_F(ReportBrowserTest, EachRunSaysWhetherItWasAnImportOrACommit)
{
    // Run 2 is shown before run 1 so that the shared last page is first given the commit caption
    // and then has to get the error caption back.
    auto r = Mmkcli({"gui", "open TReportBrowserForm \"" + dir + "\"", "dump widgets", "dump reports", "show-run 2", "show-run 1", "dump reports"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|lblRuns|1|1|Import- und Übernahmeläufe\n"))) << r.out.toStdString();
    const QStringList runs = ReportRows(r.out, QStringLiteral("run"));
    // Two runs in each of two dumps; the first two rows come from the dump made before a run was
    // chosen.
    ASSERT_EQ(runs.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(runs.at(0).section(QLatin1Char('|'), 1, 1).endsWith(QStringLiteral("  Import"))) << runs.at(0).toStdString();
    EXPECT_TRUE(runs.at(1).section(QLatin1Char('|'), 1, 1).endsWith(QStringLiteral("  Übernahme"))) << runs.at(1).toStdString();
    // Back from the commit run, the import run's error page has its own caption again.
    const QStringList pages = ReportRows(r.out, QStringLiteral("page"));
    ASSERT_EQ(pages.size(), 5) << r.out.toStdString();
    EXPECT_TRUE(pages.at(4).startsWith(QStringLiteral("page|Fehler beim Import|1|1|"))) << pages.at(4).toStdString();
}

TEST_F(ReportBrowserTest, ALargeReportIsShownOnlyAfterYes)
{
    // At 3 MiB the report is big enough to raise the question, which the 2048-byte error report
    // does not.
    Write(dir + QStringLiteral("/20261201100000_duplicate.html"), 3 * 1048576);
    auto r = Mmkcli({"reports", "--folder", dir, "--answer", "No", "show", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Soll die Datei jetzt angezeigt werden?"))) << r.out.toStdString();
    QStringList pages = ReportRows(r.out, QStringLiteral("page"));
    ASSERT_EQ(pages.size(), 5);
    // Declined: the duplicate page keeps what it held (nothing) and the
    // error page still wins.
    EXPECT_EQ(pages.at(2), QStringLiteral("page|Duplikate|1|0|"));
    EXPECT_TRUE(pages.at(4).contains(QStringLiteral("|1|1|")));

    r = Mmkcli({"reports", "--folder", dir, "--answer", "Yes", "show", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    pages = ReportRows(r.out, QStringLiteral("page"));
    ASSERT_EQ(pages.size(), 5);
    EXPECT_TRUE(pages.at(2).endsWith(QStringLiteral("_duplicate.html")));
    // With Yes the open page moves from error to duplicate, as the page loaded last among the
    // large ones wins.
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("|1|1|"))) << "the duplicate report is large and loads after the error report";
}

TEST(ReportBrowserWindow, TheMainMenuOpensItOverTheReportFolder)
{
    // The main window opens a library of its own data folder: the library
    // this test program holds open stays untouched.
    const QString home = mmktest::FreshDir(QStringLiteral("reportwindow"));
    // The variables belong to this whole test process and are handed on to the programs it starts,
    // so the old values are kept for the tests that follow.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    struct Restore {
        QByteArray data, config;
        // Done in a destructor because a failing ASSERT leaves the test early and would skip a
        // plain reset at its end.
        ~Restore()
        {
            qputenv("XDG_DATA_HOME", data);
            qputenv("XDG_CONFIG_HOME", config);
        }
    } restore{oldData, oldConfig};
    // Asked after the environment was switched, so the answer is the folder the window will read
    // below.
    auto r = Mmkcli({"call", "GetReportFolder"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString folder = r.out.trimmed();
    ASSERT_FALSE(folder.isEmpty());
    // The folder need not exist yet, and Write does not create it.
    QDir().mkpath(folder);
    Write(folder + QStringLiteral("/20261203120000_summary.html"), 100);
    r = Mmkcli({"gui", "click mnReports", "dump reports"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList runs = ReportRows(r.out, QStringLiteral("run"));
    ASSERT_EQ(runs.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(runs.first().endsWith(QStringLiteral("/20261203120000")));
}

} // namespace
