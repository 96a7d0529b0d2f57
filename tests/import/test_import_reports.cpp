// The records of import and commit runs: the import's log rows, the five
// import pages and the two commit files, the pages of 10000 rows, and the
// tidying of the report folder by count and by age.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "import/ImportReports.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using importtest::Exec;
using importtest::Id;
using importtest::Scalar;

// Fills the log table with rows, lets the report writers turn them into HTML files and compares
// those line by line. A writer hands back a base path, and a page is read as that base plus a
// suffix. FileLines drops empty lines, so the indexes in the tests count non-empty lines; a file
// that cannot be opened gives an empty list, which shows as a wrong size. The clean-up by count
// and age is tested on folders of its own, with the present time handed in.
QStringList FileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The tests on this fixture share one log table and one report folder and expect exact line
// counts, so leftovers of one test would break the next.
struct ReportTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        Exec(QStringLiteral("delete from logfile"));
        QDir(GetReportFolder()).removeRecursively();
    }
};

// Just the angle brackets are replaced; ampersands and quotes come through unchanged. The
// expectations on the import and commit pages below rest on the same rule.
TEST(ImportLogRows, CellsAreEscapedButAmpersandsStay)
{
    const struct {
        QStringList cells;
        const char* row;
    } rows[] = {
        {{"a", "b"}, "<tr><td class=\"list\">a</td><td class=\"list\">b</td></tr>"},
        {{"<x>&y", "\"q\""}, "<tr><td class=\"list\">&lt;x&gt;&y</td><td class=\"list\">\"q\"</td></tr>"},
        {{QStringLiteral("Björk")}, "<tr><td class=\"list\">Björk</td></tr>"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ImportLogRowHtml(r.cells), QString::fromUtf8(r.row));
}

TEST_F(ReportTest, RowsAreWrittenAndOnlyTheImportKindsCleared)
{
    WriteImportLogRow(ilImported, QStringLiteral("/m/<a>.mp3"), {"Art", "Alb", "Tit", "/m/<a>.mp3"});
    WriteImportLogRow(ilExisting, QStringLiteral("/m/b.mp3"), {"/m/b.mp3", "/lib/b.mp3"}, QStringLiteral("/lib/b.mp3"));
    Exec(QStringLiteral("insert into logfile (logtimestamp, logtype, filename, filename2, logmessage, resolved) values (0, 101, 'x', '', 'm', 0)"));
    // The imported kind is stored as 2, the existing kind as 3. A null operand would make the
    // whole || chain null, so the match also shows that a call without the last argument stores an
    // empty filename2, not null.
    EXPECT_EQ(Scalar(QStringLiteral("select filename || '|' || filename2 || '|' || resolved from logfile where logtype = 2")),
              QStringLiteral("/m/&lt;a&gt;.mp3||0"));
    EXPECT_EQ(Scalar(QStringLiteral("select filename2 from logfile where logtype = 3")), QStringLiteral("/lib/b.mp3"));
    ClearImportLog();
    // An import row left over would add its number to this list, and a lost foreign row would
    // leave it empty.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(logtype) from logfile")), QStringLiteral("101"));
}

TEST_F(ReportTest, ImportPagesHoldTheirKindsAndTheSummary)
{
    // Written before the name that sorts first, so the order on the page cannot come from the
    // order of insertion.
    WriteImportLogRow(ilImported, QStringLiteral("/m/2.mp3"), {"Art", "Alb", "Tit", "/m/2.mp3"});
    WriteImportLogRow(ilImported, QStringLiteral("/m/1 & <x>.mp3"), {"Art", "Alb", "Tit2", "/m/1 & <x>.mp3"});
    WriteImportLogRow(ilNotImported, QStringLiteral("/m/untagged.mp3"),
                      {"/m/untagged.mp3", "Keine Informationen über Interpret/Album/Titel gefunden"});
    WriteImportLogRow(ilMetadata, QStringLiteral("/m/cover.jpg"), {"/m/cover.jpg", "Kein bekanntes Musikformat; als Metadata aufgenommen"});
    WriteImportLogRow(ilReplaced, QStringLiteral("/lib/r.mp3"), {"/m/r.mp3", "/lib/r.mp3"}, QStringLiteral("/m/r.mp3"));
    TImportReportSummary sum;
    sum.Elapsed = QStringLiteral("00:00:03");
    sum.ProcessedFiles = 1234;
    sum.OtherFiles = 1;
    sum.NewFiles = QStringLiteral("2");
    sum.ExistingFiles = QStringLiteral("0");
    sum.UntaggedFiles = QStringLiteral("1 (1)");
    const QString base = WriteImportReports(sum, QStringLiteral("/m"));
    EXPECT_TRUE(base.startsWith(GetReportFolder()));
    EXPECT_EQ(QFileInfo(base).fileName().size(), 14);

    const QStringList success = FileLines(base + QStringLiteral("_success.html"));
    ASSERT_GE(success.size(), 17);
    EXPECT_EQ(success[0], QStringLiteral("<html>"));
    EXPECT_EQ(success[3], QStringLiteral("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
    EXPECT_TRUE(success[4].endsWith(QStringLiteral(" - Erfolgreich importierte Dateien</title>")));
    EXPECT_EQ(success[7], QStringLiteral("<h1>Erfolgreich importierte Dateien</h1>"));
    EXPECT_TRUE(success[9].startsWith(QStringLiteral("  Importlauf vom ")));
    EXPECT_EQ(success[10], QStringLiteral("  Quellverzeichnis: /m"));
    EXPECT_EQ(success[13], QStringLiteral("<tr><th class=\"list\">Interpret</th><th class=\"list\">Album</th><th "
                                          "class=\"list\">Titel</th><th class=\"list\">Dateiname</th></tr>"));
    // Ordered by file name; "&" unchanged, the brackets escaped.
    EXPECT_TRUE(success[14].contains(QStringLiteral("/m/1 & &lt;x&gt;.mp3")));
    EXPECT_TRUE(success[15].contains(QStringLiteral("/m/2.mp3")));
    // Taken to the end of the list, so it fixes the row count too: 14 lines of head (0 to 13), two
    // rows, three closing lines. A page without rows therefore has 17 lines.
    EXPECT_EQ(success.mid(16), QStringList({"</table>", "</body>", "</html>"}));

    // No duplicate: head, header row, empty table.
    const QStringList dup = FileLines(base + QStringLiteral("_duplicate.html"));
    EXPECT_EQ(dup.size(), 17);
    EXPECT_EQ(dup[14], QStringLiteral("</table>"));
    EXPECT_TRUE(FileLines(base + QStringLiteral("_error.html")).join(QLatin1Char('\n')).contains(QStringLiteral("/m/untagged.mp3")));
    EXPECT_TRUE(FileLines(base + QStringLiteral("_replaced.html")).join(QLatin1Char('\n')).contains(QStringLiteral("/m/r.mp3")));
    // Metadata files appear in no page.
    for (const char* suffix : {"_success.html", "_duplicate.html", "_replaced.html", "_error.html", "_summary.html"})
        EXPECT_FALSE(FileLines(base + QLatin1String(suffix)).join(QLatin1Char('\n')).contains(QStringLiteral("cover.jpg"))) << suffix;
    const QStringList summary = FileLines(base + QStringLiteral("_summary.html"));
    ASSERT_EQ(summary.size(), 24);
    EXPECT_EQ(summary[14], QStringLiteral("<tr><td class=\"list\">Gesamtzeit: </td><td class=\"list\" style=\"font-weight: bold;\">00:00:03</td></tr>"));
    EXPECT_TRUE(summary[15].contains(QStringLiteral(">Dateien verarbeitet: <")));
    // Built with the default locale, since the grouping of the digits depends on it.
    EXPECT_TRUE(summary[15].contains(QLocale().toString(1234)));
    EXPECT_TRUE(summary[16].contains(QStringLiteral("Metadaten aufgenommen: ")));
    EXPECT_TRUE(summary[19].contains(QStringLiteral("Nicht vertaggt:")));
    EXPECT_TRUE(summary[19].contains(QStringLiteral(">1 (1)<")));
    EXPECT_TRUE(summary[20].contains(QStringLiteral(">Übersprungen:<")));
}

TEST_F(ReportTest, RowsComeInPagesOfTenThousand)
{
    const struct {
        int rows;
    } cases[] = {{9999}, {10000}, {10001}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("delete from logfile"));
        // Builds the rows inside the database with a counter from 1 to the wanted number. The
        // single arg call fills the lowest marker, %1, and leaves printf's %08d alone. The message
        // is a finished table row already, which the page has to carry over as it is.
        Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                            "insert into logfile (logtimestamp, logtype, filename, filename2, logmessage, resolved) "
                            "select 0, 2, printf('/m/%08d.mp3', i), '', printf('<tr><td>%08d</td></tr>', i), 0 from n")
                 .arg(c.rows));
        const QString base = WriteImportReports({}, QStringLiteral("/m"));
        const QStringList lines = FileLines(base + QStringLiteral("_success.html"));
        EXPECT_EQ(lines.size(), 17 + c.rows) << c.rows;
        // The header row has th cells and is not counted, so a row lost or fetched twice at a page
        // border shows here.
        EXPECT_EQ(lines.filter(QStringLiteral("<tr><td>")).size(), c.rows);
        // Rows start at index 14, so the last one is at 14 + rows - 1, the same as 17 + rows - 4.
        // With 10001 rows that is index 10014, holding 00010001, the one row of the second page.
        EXPECT_EQ(lines[17 + c.rows - 4], QStringLiteral("<tr><td>%1</td></tr>").arg(c.rows, 8, 10, QLatin1Char('0')));
        QDir(GetReportFolder()).removeRecursively();
    }
}

TEST_F(ReportTest, CommitReportFiles)
{
    TCommitReportResult r = WriteCommitReport(true, QStringLiteral("Änderungen <übernehmen>"), QStringLiteral("/lib/a&b"));
    EXPECT_FALSE(r.HasErrors);
    QFile summary(r.BaseName + QStringLiteral("_summary.html"));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    // Compared as raw bytes, since FileLines would hide the line end and any empty line.
    EXPECT_EQ(summary.readAll(), QStringLiteral("Übernahmelauf erfolgreich abgeschlossen\n").toUtf8());
    QDir(GetReportFolder()).removeRecursively();

    Exec(QStringLiteral("insert into logfile (logtimestamp, logtype, filename, filename2, logmessage, resolved) "
                        "values (0, 101, '/m/<x>.mp3', '/lib/x.mp3', 'copy failed & more', 0), "
                        "(0, 104, '/m/y.mp3', '', 'damaged', 0), (0, 2, '/m/import.mp3', '', 'import row', 0)"));
    r = WriteCommitReport(false, QStringLiteral("Änderungen <übernehmen>"), QStringLiteral("/lib/a&b"));
    EXPECT_TRUE(r.HasErrors);
    EXPECT_EQ(FileLines(r.BaseName + QStringLiteral("_summary.html")), QStringList{QStringLiteral("Übernahmelauf mit Fehlern erfolgreich abgeschlossen")});
    const QStringList page = FileLines(r.BaseName + QStringLiteral("_commit.html"));
    ASSERT_GE(page.size(), 16);
    EXPECT_EQ(page[3], QStringLiteral("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    EXPECT_TRUE(page[4].endsWith(QStringLiteral(" - Änderungen &lt;übernehmen&gt;</title>")));
    EXPECT_EQ(page[7], QStringLiteral("<h1>Protokoll des Übernahmelaufs</h1>"));
    EXPECT_EQ(page[10], QStringLiteral("  Zielverzeichnis: /lib/a&b<br />"));
    EXPECT_EQ(page[11], QStringLiteral("  Status: Übernahmelauf mit Fehlern erfolgreich abgeschlossen"));
    // The columns are filename, filename2 and logmessage; an empty filename2 still gets its cell.
    EXPECT_EQ(page[14], QStringLiteral("<tr><th class=\"list\">Dateiname</th><th class=\"list\">Dateiname</th><th class=\"list\">Meldung</th></tr>"));
    // Highest kind first; each row five lines; import rows are not the commit's.
    EXPECT_EQ(page.mid(15, 10), QStringList({"<tr>", "  <td class=\"list\">/m/y.mp3</td>", "  <td class=\"list\"></td>",
                                             "  <td class=\"list\">damaged</td>", "</tr>", "<tr>",
                                             "  <td class=\"list\">/m/&lt;x&gt;.mp3</td>", "  <td class=\"list\">/lib/x.mp3</td>",
                                             "  <td class=\"list\">copy failed & more</td>", "</tr>"}));
    EXPECT_FALSE(page.join(QLatin1Char('\n')).contains(QStringLiteral("import row")));
}

TEST_F(ReportTest, ReportFolderThatIsAFileFailsWithoutCrash)
{
    // SetUp removed the folder, so its name is free. The path ends in a separator, which
    // chopped(1) takes off to get a name for a plain file; the parent may not exist yet, hence
    // mkpath.
    QDir().mkpath(QFileInfo(GetReportFolder().chopped(1)).path());
    QFile blocker(GetReportFolder().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(WriteImportReports({}, QStringLiteral("/m")), std::exception);
    EXPECT_THROW(WriteCommitReport(true, QStringLiteral("c"), QStringLiteral("/t")), std::exception);
    EXPECT_EQ(CleanupReports(1, 1), 0);
    // SetUp removes a folder tree, not a plain file, so a blocker left here would stand in the way
    // of later tests.
    QFile::remove(GetReportFolder().chopped(1));
}

// A file has to pass both limits to stay. Count 0 turns the count limit off: of 60 files those 0
// to 30 days old stay, 31 in all. With 10 files the count of 50 does not bind, and an age of 3
// leaves days 0 to 3, so 4.
TEST(CleanupReports, ByCountThenByAge)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        int files;       // file i is i days old (0 = now)
        int maxCount;
        int maxAge;
        int left;        // the youngest files stay
    } cases[] = {
        {"60 files, 50 kept", 60, 50, 365, 50},
        {"count 0: only age", 60, 0, 30, 31},
        {"age first limits", 10, 50, 3, 4},
        {"nothing to do", 3, 50, 365, 3},
        {"count 1", 5, 1, 365, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = mmktest::FreshDir(QStringLiteral("reports"));
        for (int i = 0; i < c.files; ++i) {
            QFile f(dir + QStringLiteral("/r%1.html").arg(i, 3, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
            // Data still in the buffer would be written at close and set the modification time
            // anew, undoing the date given next.
            f.flush();
            // One second inside the day limit, so the file of exactly maxAge days does not slip
            // past the cutoff where a file system stores coarser times. File 0 gets no extra
            // second, which would put it in the future.
            ASSERT_TRUE(f.setFileTime(now.addDays(-i).addSecs(i == 0 ? 0 : 1), QFileDevice::FileModificationTime));
        }
        QFile other(dir + QStringLiteral("/invalid.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        ASSERT_TRUE(other.setFileTime(now.addDays(-1000), QFileDevice::FileModificationTime));
        other.close();
        CleanupReports(c.maxCount, c.maxAge, dir, now);
        const QStringList left = QDir(dir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
        EXPECT_EQ(left.size(), c.left);
        if (!left.isEmpty()) {
            EXPECT_EQ(left.first(), QStringLiteral("r000.html"));
        }
        EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/invalid.txt")));
    }
    // A file exactly at the cutoff (to the millisecond) stays.
    const QString dir = mmktest::FreshDir(QStringLiteral("edge"));
    QFile f(dir + QStringLiteral("/edge.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Integer division cuts the milliseconds off, for example 5678 to 5000, so a file system that
    // keeps whole seconds stores the time unchanged and the comparison is exact.
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch() / 1000 * 1000);
    ASSERT_TRUE(f.setFileTime(stamp.addDays(-10), QFileDevice::FileModificationTime));
    f.close();
    CleanupReports(0, 10, dir, stamp);
    EXPECT_TRUE(QFile::exists(f.fileName()));
    // At stamp the cutoff equalled the file's own time, which is not older. One millisecond later
    // the file is older by just that, and it goes.
    CleanupReports(0, 10, dir, stamp.addMSecs(1));
    EXPECT_FALSE(QFile::exists(f.fileName()));
}

} // namespace
