// The statistics report: figures, tables with their "Sonstige" row, the last
// years and decades, and the folders the report leaves out.
#include "ExportFixture.h"

#include "media/Statistics.h"

#include <QFileInfo>

using namespace exporttest;

namespace {

// Fills a small library, builds the report as HTML text and looks for exact pieces of markup in
// it. A change of tags, classes or the order of cells in the report therefore breaks these tests
// even when the figures stay right. The helpers for year lists and text shortening are called
// directly with fixed input, and the last test goes through the command-line driver.
struct StatisticsTest : ExportTest {
    // Joins the lines with a line feed, which lets an expected string span two lines of the
    // report.
    QString Report()
    {
        TStatistics s;
        s.CreateReport();
        return s.Lines().join(QStringLiteral("\n"));
    }
};

// Counts the cells of class "list" between the caption and the next table end. It relies on each
// row having exactly one such cell, with the number beside it in class "listr". A missing caption
// gives -1, which a table without rows cannot be confused with.
int CountRowsOf(const QString& html, const QString& caption)
{
    // The match includes the surrounding tag characters, so the caption must be the whole text of
    // the heading cell.
    const int start = int(html.indexOf(QStringLiteral(">") + caption + QStringLiteral("</th>")));
    if (start < 0)
        return -1;
    const int end = int(html.indexOf(QStringLiteral("</table>"), start));
    return int(html.mid(start, end - start).count(QStringLiteral("<td class=\"list\">")));
}

} // namespace

TEST_F(StatisticsTest, TwentyFiveGenresGiveTwentyRowsAndSonstige)
{
    Folder(7, 0, QStringLiteral("Genres"), 7000000);
    Artist(1, QStringLiteral("Many"));
    Album(1, 1, 7, QStringLiteral("All Genres"));
    int id = 1;
    // Genre g gets 26 - g titles for g below 20, from 26 for Genre 00 down to 7 for Genre 19, and
    // the last five genres get one each. The first twenty places are thus free of ties at the cut,
    // and the rest adds up to exactly 5.
    for (int g = 0; g < 25; ++g)
        for (int n = 0; n <= (g < 20 ? 25 - g : 0); ++n, ++id)
            Title(id, 1, 1, QStringLiteral("T%1").arg(id), n + 1, QString(), false, false,
                  QStringLiteral("Genre %1").arg(g, 2, 10, QLatin1Char('0')), 2000 + g % 3, 60);
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->CommitTrans();
    const QString html = Report();
    const QString caption = QStringLiteral("Genre (Top 20)");
    // Twenty genres and the row for the rest.
    EXPECT_EQ(CountRowsOf(html, caption), 21);
    const int start = int(html.indexOf(caption));
    // Cuts out this one table, because a genre name found elsewhere in the report would spoil the
    // checks below.
    const QString table = html.mid(start, html.indexOf(QStringLiteral("</table>"), start) - start);
    EXPECT_TRUE(table.contains(QStringLiteral("<td class=\"list\">Sonstige</td>\n    <td class=\"listr\">5</td>")));
    EXPECT_TRUE(table.contains(QStringLiteral("Genre 00")));
    EXPECT_FALSE(table.contains(QStringLiteral("Genre 24")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h1 class=\"FolderCaption\"><a name=\"FID7\"></a>Genres</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>Anzahl Alben:</td><td>1</td></tr>")));
}

TEST_F(StatisticsTest, SectionsTableOfContentsAndLeftOutFolders)
{
    Library();
    // A title in the recycle bin: its folder gets no section and no entry.
    Album(6, 1, 3, QStringLiteral("Binned"));
    Title(20, 1, 6, QStringLiteral("Binned Song"), 1);
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->CommitTrans();
    const QString html = Report();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\n<head>\n  <style>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h1 class=\"FolderCaption\">Gesamte Sammlung</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<li><a href=\"#FID5\">Rock</a></li>")));
    // Covers both the section anchor and the link in the table of contents. It is a plain text
    // search, so a folder with an id such as 30 in the test library would match as well.
    EXPECT_FALSE(html.contains(QStringLiteral("FID3")));
    EXPECT_TRUE(html.contains(QStringLiteral("<div id=\"TOC\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td valign=\"top\" >")));
    // Titles of the whole collection: the live main ones of albums with titles (the bin's included).
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>Anzahl Titel:</td><td>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\n</html>")));
}

TEST_F(StatisticsTest, EmptyLibraryHasZerosAndNoDetails)
{
    // No library is filled in here, and the report must still be complete enough to show a zero.
    const QString html = Report();
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>Anzahl Titel:</td><td>0</td></tr>")));
    EXPECT_FALSE(html.contains(QStringLiteral("FolderDetailCaption")));
}

TEST_F(StatisticsTest, LastYearsDecadesAndShortenedTexts)
{
    // "abc" stands for a year field that holds no number; it must not show up in either result.
    const TStatList years = {{QStringLiteral("2020"), 3}, {QStringLiteral("1995"), 2}, {QStringLiteral("abc"), 1}};
    // The result runs from the given year backwards, and years without titles are filled in with
    // 0: 2024 to 2021 have 0, then 2020 has 3. The entry for 1995 is beyond the five years.
    const TStatList last = TStatistics::LastYears(years, 2024);
    ASSERT_EQ(last.size(), 5);
    EXPECT_EQ(last.at(0), (QPair<QString, qint64>(QStringLiteral("2024"), 0)));
    EXPECT_EQ(last.at(4), (QPair<QString, qint64>(QStringLiteral("2020"), 3)));
    // 1995 falls into the fourth decade counted back from 2020-2029, so its 2 titles are at index
    // 3 and the two decades between are filled in.
    const TStatList decades = TStatistics::LastDecades(years, 2024);
    ASSERT_EQ(decades.size(), 4);
    EXPECT_EQ(decades.at(0).first, QStringLiteral("2020-2029"));
    EXPECT_EQ(decades.at(3), (QPair<QString, qint64>(QStringLiteral("1990-1999"), 2)));
    // Even an empty list gives one entry, so callers do not get an empty table.
    EXPECT_EQ(TStatistics::LastYears({}, 2024).size(), 1);
    EXPECT_EQ(TStatistics::LastDecades({}, 2024).size(), 1);
    // The limit includes the dots: 47 characters and three dots make 50.
    EXPECT_EQ(TStatistics::ShortenText(QString(60, QLatin1Char('x')), 50), QString(47, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(TStatistics::ShortenText(QString(), 50), QStringLiteral("(leer)"));
}

TEST_F(StatisticsTest, DriverWritesHtmlAndWorkbook)
{
    Library();
    // Settings and connection are released before the driver process opens the store, and restored
    // at the end of the test.
    settings.reset();
    FreeGlobalConnection();
    // The driver picks the format by the file's extension; an unknown one such as .pdf must end
    // with a non-zero exit code.
    for (const char* name : {"report.html", "report.xlsx"}) {
        const QString file = dir + QLatin1Char('/') + QString::fromLatin1(name);
        const auto r = mmktest::Mmkcli({QStringLiteral("stats"), file});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_GT(QFileInfo(file).size(), 1000) << name;
    }
    // A workbook is a zip archive that keeps its texts in sharedStrings.xml. Without unzip this
    // part is left out, while the size check above still counts.
    if (mmktest::HaveProgram(QStringLiteral("unzip"))) {
        const auto s = mmktest::Run(QStringLiteral("unzip"), {QStringLiteral("-p"), dir + QStringLiteral("/report.xlsx"),
                                                              QStringLiteral("xl/sharedStrings.xml")});
        // Either language of the caption is accepted.
        EXPECT_TRUE(s.out.contains(QStringLiteral("Gesamte Sammlung")) || s.out.contains(QStringLiteral("Whole collection")));
    }
    EXPECT_NE(mmktest::Mmkcli({QStringLiteral("stats"), dir + QStringLiteral("/report.pdf")}).exitCode, 0);
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
}
