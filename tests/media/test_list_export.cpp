// List exports: HTML, delimited text, XML and the spreadsheet, each checked
// by reading the written file back (xmllint and unzip as independent readers).
#include "ExportFixture.h"

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "database/DBRegistry.h"
#include "database/NameForms.h"
#include "media/ListExport.h"
#include "media/XMLExport.h"

#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

using namespace exporttest;

namespace {

// Adds one helper to the export fixture. A test seeds the library, bends single rows with SQL,
// commits, and then compares the bytes of the file that Export wrote. The exporters' progress
// messages pile up in statuses for the length of a test, so a check that none came has to clear
// the list first.
struct ListExportTest : ExportTest {
    // The extension picks the exporter. An .xml name goes to TXMLExporter, which is told its file
    // in a separate call, and other names go to CreateListExporter, which takes the path at once.
    // Exceptions pass through to the caller, which the failure test relies on.
    QString Export(const QString& name, const QString& condition = QString(), QList<int> ids = {})
    {
        const QString file = dir + QLatin1Char('/') + name;
        // Without a condition or ids the helper puts in nine ids, leaving out 6. That is where the
        // count of 9 title cells in the paging test comes from.
        if (condition.isEmpty() && ids.isEmpty())
            ids = {1, 2, 3, 4, 5, 7, 8, 9, 10};
        if (name.endsWith(QLatin1String(".xml"))) {
            TXMLExporter x({}, [this](const QString& s) { statuses << s; });
            x.SetFileName(file);
            // With a condition alone the exporter gets a null pointer, not the address of an empty
            // list.
            x.Export(condition, ids.isEmpty() ? nullptr : &ids);
        } else {
            auto e = CreateListExporter(file, {}, [this](const QString& s) { statuses << s; });
            e->Export(condition, ids.isEmpty() ? nullptr : &ids);
        }
        return file;
    }
    // Drops the two bytes of the byte order mark unchecked, so a caller tests for the mark first.
    // fromUtf16 counts code units, not bytes: a file of 10 bytes gives (10 - 2) / 2 = 4 units.
    static QString Utf16(const QByteArray& bytes)
    {
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }
    QStringList statuses;
};

} // namespace

TEST_F(ListExportTest, HtmlHasSectionsAndEscapesEveryCell)
{
    Library();
    // char(13) and char(10) put a line break pair inside the title. The cell expected below holds
    // a single <br> between the quote and the x, so the pair has to count as one break.
    Exec(QStringLiteral("update title set trackname = 'Less <than> & \"more\"' || char(13) || char(10) || 'x' "
                        "where trackid = 1"));
    // An album name made of blanks must still give a visible heading, which the &nbsp; caption
    // below checks.
    Exec(QStringLiteral("update album set albumname = '  ' where albumid = 3"));
    GlobalConnection->CommitTrans();
    const QByteArray html = Read(Export(QStringLiteral("list.html")));
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(html.contains("<div id=\"FolderSection\">\r\n <h1 id=\"FolderCaption\">Rock</h1>"));
    EXPECT_TRUE(html.contains("  <h2 id=\"ArtistCaption\">ABBA</h2>"));
    EXPECT_TRUE(html.contains("<h3 id=\"AlbumCaption\">Arrival</h3>"));
    EXPECT_TRUE(html.contains("<h3 id=\"AlbumCaption\">&nbsp;</h3>"));
    EXPECT_TRUE(html.contains("<td class=\"ti\">Less &lt;than&gt; &amp; &quot;more&quot;<br>x</td>"));
    // The escaped cell being present would not rule out a second, raw copy of the title elsewhere
    // in the page.
    EXPECT_FALSE(html.contains("<than>"));
    EXPECT_TRUE(html.contains("<th class=\"vm\">Channelmode</th>"));
    EXPECT_TRUE(html.contains("<td class=\"cm\">"));
    EXPECT_TRUE(html.endsWith("</body>\r\n</html>\r\n"));
    // Every opened section is closed.
    EXPECT_EQ(html.count("<div "), html.count("</div>"));
    // The closing message may come in either language.
    EXPECT_TRUE(statuses.contains(QStringLiteral("Export beendet.")) || statuses.contains(QStringLiteral("Export finished.")));
    // The compilation folder has no artist headings but carries the artists in its rows.
    const int compilations = int(html.indexOf("<h1 id=\"FolderCaption\">Compilations</h1>"));
    // indexOf answers -1 for a missing heading, and the slice below would then start at the wrong
    // place.
    ASSERT_GE(compilations, 0);
    // Cuts out the compilation folder alone, because artist sections in other folders would break
    // the next check. If it is the last folder, the search gives -1, the length becomes negative,
    // and mid returns everything up to the end.
    const QByteArray tail = html.mid(compilations, html.indexOf("<div id=\"FolderSection\">", compilations) - compilations);
    EXPECT_FALSE(tail.contains("ArtistSection"));
    EXPECT_TRUE(tail.contains("<td class=\"ar\">ABBA</td>"));
}

TEST_F(ListExportTest, ConditionExportHasAlbumsAtTheOutermostLevel)
{
    Library();
    // The exporter is handed a whole statement here, with a row limit at its end. If the limit
    // were obeyed, the count at the end of the test would be 2 and not 9.
    const QString condition = TXLSExporter::BuildStatement(QString(), nullptr) + QStringLiteral(" LIMIT 2");
    const QByteArray html = Read(Export(QStringLiteral("search.htm"), condition));
    EXPECT_FALSE(html.contains("<div id=\"FolderSection\">"));
    EXPECT_FALSE(html.contains("<div id=\"ArtistSection\">"));
    // The line break stands directly before the tag, with no blank between them, so the album
    // section is not indented under anything.
    EXPECT_TRUE(html.contains("\r\n<div id=\"AlbumSection\">"));
    // The explorer's row limit does not cut the export.
    EXPECT_EQ(html.count("<td class=\"ti\">"), 9);
}

TEST_F(ListExportTest, PagesFollowEachOtherWithoutLosingRowsOrGroups)
{
    Library();
    // PageSize is static and outlives this test. It is put back before the third export, which
    // thus runs with the usual size and serves as the yardstick.
    const int saved = TXLSExporter::PageSize;
    // Nine titles in pages of 3 make three full pages, so groups are likely to run across a page
    // border and must not be closed or opened twice.
    TXLSExporter::PageSize = 3;
    const QByteArray paged = Read(Export(QStringLiteral("paged.html")));
    // Nine titles now fill one page exactly. This is the edge where a full page does not mean that
    // more rows follow.
    TXLSExporter::PageSize = 9;
    const QByteArray exact = Read(Export(QStringLiteral("exact.html")));
    TXLSExporter::PageSize = saved;
    const QByteArray whole = Read(Export(QStringLiteral("whole.html")));
    // The comparison is byte for byte although the files have different names, so neither the file
    // name nor the page size may show in the HTML.
    EXPECT_EQ(paged, whole);
    EXPECT_EQ(exact, whole);
    // Three equal files could all lack the same rows; the count rules that out.
    EXPECT_EQ(whole.count("<td class=\"ti\">"), 9);
}

TEST_F(ListExportTest, TextExportsByteOrderMarksAndCaptionLine)
{
    Library();
    // Each case names the file, the CsvUtf8 setting, and the mark and separator they must lead to.
    // The third case has the setting on and still expects the UTF-16 mark: the setting concerns
    // .csv, not .txt.
    struct Case {
        const char* name;
        bool csvUtf8;
        QByteArray bom;
        QByteArray separator;
    } cases[] = {
        {"list.csv", false, QByteArrayLiteral("\xFF\xFE"), ";"},
        {"list.csv", true, QByteArrayLiteral("\xEF\xBB\xBF"), ";"},
        {"list.txt", true, QByteArrayLiteral("\xFF\xFE"), "\t"},
    };
    // "Nonsense" is no column the export knows, yet it keeps its place: the caption line must
    // split into six fields, with field 1 empty. Every row expected below therefore has an empty
    // second field too.
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"),
                             QStringLiteral("TrackName,Nonsense,rating,frequency,lastplayed,trackgain"));
    // This title already stands in quotes and must come out with just that one pair. Rating -1
    // leaves its field empty, while frequency -1 is written as "defekt".
    Exec(QStringLiteral("update title set trackname = '\"Quoted\"', rating = -1, frequency = -1 where trackid = 2"));
    // Quotes inside a text are doubled and the whole is wrapped, so Say "hi" becomes "Say ""hi""".
    // Rating 101 leaves the field empty, whereas the 100 of "Dancing Queen" below is written.
    Exec(QStringLiteral("update title set trackname = 'Say \"hi\"', rating = 101 where trackid = 3"));
    GlobalConnection->CommitTrans();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("CsvUtf8"), c.csvUtf8);
        const QByteArray bytes = Read(Export(QString::fromLatin1(c.name)));
        // Stops the case here, because the decoding that follows cuts the mark off without looking
        // at it.
        ASSERT_TRUE(bytes.startsWith(c.bom));
        // The length of the mark tells the encodings apart: three bytes mean UTF-8, two mean
        // UTF-16.
        const QString text = c.bom.size() == 3 ? QString::fromUtf8(bytes.mid(3)) : Utf16(bytes);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const QString sep = QString::fromLatin1(c.separator);
        EXPECT_EQ(lines.value(0).split(sep).size(), 6);
        EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("\"")));
        EXPECT_EQ(lines.value(0).split(sep).value(1), QString());
        // lines is a list, so contains wants a complete line: title, empty Nonsense, empty rating,
        // "defekt", a last-played value of zero with eight decimals in the locale's form, and an
        // empty gain. A field too many or too few fails.
        EXPECT_TRUE(lines.contains(QStringLiteral("\"Quoted\"") + sep + sep + sep + QStringLiteral("defekt") + sep
                                   + QLocale().toString(0.0, 'f', 8) + sep));
        EXPECT_TRUE(lines.contains(QStringLiteral("\"Say \"\"hi\"\"\"") + sep + sep + sep + sep
                                   + QLocale().toString(0.0, 'f', 8) + sep));
        // This searches the whole text, not the list of lines, so it leaves open what follows the
        // empty frequency field.
        EXPECT_TRUE(text.contains(QStringLiteral("\"Dancing Queen\"") + sep + sep + QStringLiteral("100") + sep + sep));
        // The expected text comes from FormatGainValue itself. The line shows that the value
        // arrives in the file, not that its format is right.
        EXPECT_TRUE(text.contains(FormatGainValue(true, -3.25)));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    }
}

// A spreadsheet runs a cell beginning with "=", "+", "-" or "@" as a
// formula: the CSV export writes such texts with an apostrophe before them,
// also inside quotes the tag value brought along; numbers stay numbers and
// the tab-separated text keeps every value as it is.
TEST_F(ListExportTest, CsvCellsThatAFormulaWouldStartAreWrittenAsText)
{
    Library();
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"), QStringLiteral("TrackName,Genre"));
    TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("CsvUtf8"), true);
    // Pairs a stored title with the CSV cell it must become. Compare ids 3 and 7: -2+3 gets the
    // apostrophe, while -12 is a plain number and does not. For id 5 the apostrophe goes inside
    // the quotes that the value brought along. For id 8 the minus sign is not at the start, so
    // nothing changes.
    struct Case {
        int id;
        const char* value;
        const char* csv;
    } cases[] = {
        {1, "=HYPERLINK(\"http://evil.test\",\"x\")", "\"'=HYPERLINK(\"\"http://evil.test\"\",\"\"x\"\")\""},
        {2, "+1+2", "\"'+1+2\""},
        {3, "-2+3", "\"'-2+3\""},
        {4, "@SUM(A1:A9)", "\"'@SUM(A1:A9)\""},
        {5, "\"=1+1\"", "\"'=1+1\""},
        {7, "-12", "\"-12\""},
        {8, "Plain - title", "\"Plain - title\""},
    };
    // The same genre for all rows gives each title a known neighbour to match against. The title
    // is filled in by the first arg call, so a new case whose value holds a percent sign and a
    // digit would be taken for a placeholder by the second.
    for (const Case& c : cases)
        Exec(QStringLiteral("update title set trackname = %1, genre = 'Rock' where trackid = %2")
                 .arg(SQLQuoted(QString::fromUtf8(c.value)))
                 .arg(c.id));
    GlobalConnection->CommitTrans();
    // CsvUtf8 was switched on above, so the three bytes cut off are the UTF-8 mark.
    const QStringList csv = QString::fromUtf8(Read(Export(QStringLiteral("formula.csv"))).mid(3)).split(QStringLiteral("\r\n"));
    const QString txt = Utf16(Read(Export(QStringLiteral("formula.txt"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A complete line must match here, so an apostrophe too many or too few is noticed.
        EXPECT_TRUE(csv.contains(QString::fromUtf8(c.csv) + QStringLiteral(";\"Rock\""))) << csv.join(QLatin1Char('\n')).toStdString();
        // QuoteIfNeeded adds the quoting but no apostrophe, which is the difference between the
        // two formats that this test pins down.
        EXPECT_TRUE(txt.contains(QuoteIfNeeded(QString::fromUtf8(c.value)) + QStringLiteral("\t\"Rock\""))) << txt.toStdString();
    }
}

TEST_F(ListExportTest, XmlIsWellFormedAndHoldsTheElements)
{
    if (!mmktest::HaveProgram(QStringLiteral("xmllint")))
        GTEST_SKIP() << "xmllint missing";
    Library();
    // Durations are stored as fractions of a day, so 210.0/86400 must appear as 210 seconds. The
    // comment holds the very characters that end a CDATA section, and the title ends in a control
    // character that XML 1.0 does not allow.
    Exec(QStringLiteral("update title set comment = 'a ]]> b', duration = 210.0/86400, rating = 0, "
                        "trackname = 'x < y' || char(1) where trackid = 1"));
    // Both values are out of range: the duration must be written as 0, and the rating element must
    // be left out.
    Exec(QStringLiteral("update title set duration = -1, rating = 101 where trackid = 2"));
    GlobalConnection->CommitTrans();
    const QString file = Export(QStringLiteral("list.xml"));
    // With --noout xmllint prints no document and just reports through its exit code whether the
    // file parses.
    const auto lint = mmktest::Run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    const QString xml = QString::fromUtf8(Read(file));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version='1.0'?>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("xmlns:schemaLocation=\"melomk.xsd\"")));
    // The string runs from the folder through the artist to the album with no white space between
    // the elements, so any indentation in the writer would break it.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Folder id=\"5\" type=\"normal\"><name>Rock</name><Artist id=\"1\"><name>ABBA</name><Album id=\"1\"")));
    // In a sampler folder the album follows the folder's name directly, with no artist level in
    // between.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Folder id=\"2\" type=\"sampler\"><name>Compilations</name><Album id=\"4\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Track id=\"1\" duration=\"210\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Track id=\"2\" duration=\"0\"")));
    // The control character becomes the literal text &#1; with its ampersand escaped. A real
    // character reference would make the document ill-formed.
    EXPECT_TRUE(xml.contains(QStringLiteral("<name>x &lt; y&amp;#1;</name>")));
    // The > of the inner ]]> is written as &gt;, so the section ends at the second ]]> and not in
    // the middle of the comment.
    EXPECT_TRUE(xml.contains(QStringLiteral("<comment xmlns=\"\"><![CDATA[a ]]&gt; b]]></comment>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<rating>0</rating>")));
    // The look-ahead stops the match at the end of track 2. Without it, the rating of a later
    // track would be found and the check would fail.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("<Track id=\"2\"[^>]*>((?!</Track>).)*<rating>")).match(xml).hasMatch());
    EXPECT_TRUE(xml.contains(QStringLiteral("<trackgain>") + FormatGainValue(true, -3.25) + QStringLiteral("</trackgain>")));
    // A title without the optional values has just name, genre and filename.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Track id=\"3\"")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<Track id=\"3\"[^>]*><name>Come Together</name><genre>Rock</genre>"
                                                  "<filename>/music/3.mp3</filename><rating>0</rating></Track>"))
                    .match(xml)
                    .hasMatch()
                || xml.contains(QStringLiteral("<name>Come Together</name><genre>Rock</genre><filename>/music/3.mp3</filename>")));
    // Tracks in the compilation folder carry their artist.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Artist id=\"1\"><name>ABBA</name></Artist></Track>")));
}

TEST_F(ListExportTest, XmlOfASearchHasAlbumsUnderTheRoot)
{
    if (!mmktest::HaveProgram(QStringLiteral("xmllint")))
        GTEST_SKIP() << "xmllint missing";
    Library();
    // Passing a statement in place of ids is what makes this a search export.
    const QString file = Export(QStringLiteral("search.xml"), TXLSExporter::BuildStatement(QString(), nullptr));
    EXPECT_EQ(mmktest::Run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}).exitCode, 0);
    const QString xml = QString::fromUtf8(Read(file));
    EXPECT_FALSE(xml.contains(QStringLiteral("<Folder")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Z\"><Album id=")) || xml.contains(QStringLiteral("\"><Album id=")));
    // With no artist level above the albums, each track must carry its artist as its last child.
    // Equal counts mean that no track lacks one.
    EXPECT_EQ(xml.count(QStringLiteral("<Track ")), xml.count(QStringLiteral("</name></Artist></Track>")));
}

TEST_F(ListExportTest, XmlDateTimeAndScientificForms)
{
    const QDateTime utc(QDate(2024, 7, 1), QTime(10, 20, 30), QTimeZone(QByteArrayLiteral("UTC")));
    EXPECT_EQ(TXMLExporter::FormatXMLDateTime(utc), QStringLiteral("2024-07-01T10:20:30+00:00"));
    const QDateTime berlin(QDate(2024, 7, 1), QTime(10, 20, 30), QTimeZone("Europe/Berlin"));
    // The expected offset is the zone's standard one, without daylight saving: a July time in
    // Berlin gives +01:00, and the local clock time is kept as it is.
    EXPECT_EQ(TXMLExporter::FormatXMLDateTime(berlin), QStringLiteral("2024-07-01T10:20:30+01:00"));
    // A zone west of Greenwich covers the minus sign of the offset.
    const QDateTime newYork(QDate(2024, 1, 1), QTime(1, 2, 3), QTimeZone("America/New_York"));
    EXPECT_EQ(TXMLExporter::FormatXMLDateTime(newYork), QStringLiteral("2024-01-01T01:02:03-05:00"));
    // A positive number gets a leading blank where a negative one has its minus sign. Fourteen
    // decimals and an exponent with a sign and four digits follow, so both forms have the same
    // width: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23.
    EXPECT_EQ(TXMLExporter::FormatScientific(45678.5), QStringLiteral(" 4.56785000000000E+0004"));
    EXPECT_EQ(TXMLExporter::FormatScientific(-0.25), QStringLiteral("-2.50000000000000E-0001"));
    EXPECT_EQ(TXMLExporter::FormatScientific(45678.5).size(), 23);
}

TEST_F(ListExportTest, SpreadsheetSharedStringsHoldTheCaptions)
{
    if (!mmktest::HaveProgram(QStringLiteral("unzip")))
        GTEST_SKIP() << "unzip missing";
    Library();
    const QString file = Export(QStringLiteral("list.xlsx"));
    // A workbook is a zip archive. The -p option writes the named entry to standard output, so
    // nothing has to be unpacked to disk.
    const auto strings = mmktest::Run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_EQ(strings.exitCode, 0) << strings.err.toStdString();
    for (const char* caption : {"Ordnername", "Interpret", "Titel-Nummer", "Dateigröße", "Anzahl Bilder", "Schlagworte",
                                "Dancing Queen", "Rock", "Bravo Hits"})
        EXPECT_TRUE(strings.out.contains(QString::fromUtf8(caption))) << caption;
    // No hidden part file may stay behind beside the finished workbook.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/.list.xlsx.part")));
}

TEST_F(ListExportTest, LongTitlesAndNothingWithoutTitles)
{
    Library();
    // Long enough to show up any fixed buffer or column width on the way, yet below the 32767
    // characters that a spreadsheet cell can hold.
    Exec(QStringLiteral("update title set trackname = '%1' where trackid = 5").arg(QString(10000, QLatin1Char('w'))));
    GlobalConnection->CommitTrans();
    for (const char* name : {"long.html", "long.csv", "long.xml", "long.xlsx"}) {
        const QString file = Export(QString::fromLatin1(name));
        // The workbook is compressed: its strings are read back instead.
        if (QString::fromLatin1(name).endsWith(QLatin1String(".xlsx")))
            EXPECT_TRUE(mmktest::Run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")})
                            .out.contains(QString(10000, QLatin1Char('w'))));
        else
            EXPECT_GT(QFileInfo(file).size(), 10000) << name;
    }
    // Neither a condition nor ids: no file, no callbacks.
    statuses.clear();
    // Built directly, because the Export helper would replace the missing ids with its nine.
    auto e = CreateListExporter(dir + QStringLiteral("/none.html"), {}, [this](const QString& s) { statuses << s; });
    e->Export(QString(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/none.html")));
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(ListExportTest, FailuresLeaveNothingHalfWrittenAtTheTarget)
{
    Library();
    // A statement that fails half-way: the old file stays as it was.
    const QString file = dir + QStringLiteral("/keep.html");
    {
        // The inner block closes the file, and so flushes it, before an export touches the same
        // path.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    for (const char* name : {"keep.html", "keep.csv", "keep.xml", "keep.xlsx"}) {
        const QString target = dir + QLatin1Char('/') + QString::fromLatin1(name);
        // keep.html exists already; the other three get their old content here.
        if (!QFileInfo::exists(target)) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // The condition is taken as a complete statement, so the missing table makes the query
        // itself fail in each of the four formats.
        EXPECT_THROW(Export(QString::fromLatin1(name), QStringLiteral("select * from nosuchtable where 1=1")), std::exception)
            << name;
        EXPECT_EQ(Read(target), QByteArray("old")) << name;
    }
    // Four old files and nothing else. The Hidden flag matters: a temporary file whose name starts
    // with a dot would otherwise go unseen.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(ListExportTest, ReadOnlyTargetFolderGivesAClearMessage)
{
    // The superuser may write despite the folder's mode, so the checks below mean something for an
    // ordinary user only. When the helper answers true, this process has nothing left to do.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    Library();
    const QString ro = mmktest::FreshDir(QStringLiteral("readonly"));
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    for (const char* name : {"list.html", "list.csv", "list.xml", "list.xlsx"}) {
        const QString target = ro + QLatin1Char('/') + QString::fromLatin1(name);
        // Caught by hand and not with EXPECT_THROW, because the message is examined too. An
        // exception that is not an EMelomark leaves the block and fails the test.
        try {
            QList<int> ids{1, 2};
            if (QString::fromLatin1(name).endsWith(QLatin1String(".xml"))) {
                TXMLExporter x({}, {});
                x.SetFileName(target);
                x.Export(QString(), &ids);
            } else {
                auto e = CreateListExporter(target, {}, {});
                e->Export(QString(), &ids);
            }
            ADD_FAILURE() << name << " was written";
        } catch (const EMelomark& e) {
            EXPECT_TRUE(e.message().contains(target) || e.message().contains(QStringLiteral("workbook"))) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(target)) << name;
    }
    // Temporary files count as well, hence the hidden ones are listed.
    EXPECT_TRUE(QDir(ro).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Gives the write permission back so that the folder can be used and cleared again.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ListExportTest, DriverExportsByExtension)
{
    Library();
    // The export runs in a process of its own on the same library, so this one gives up its
    // settings and connection first.
    settings.reset();
    FreeGlobalConnection();
    const QString file = dir + QStringLiteral("/drv.csv");
    // The node limits the export to one album, and the trailing name=value pair sets an option for
    // this run.
    auto r = mmktest::Mmkcli({QStringLiteral("export"), file, QStringLiteral("--node"), QStringLiteral("album=1"),
                              QStringLiteral("CsvUtf8=true")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray bytes = Read(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("Money, Money, Money"));
    // A title from another album shows whether the node was respected.
    EXPECT_FALSE(bytes.contains("Come Together"));
    // The folder does not exist; the tool must say so on the error stream and exit with a failure
    // code.
    r = mmktest::Mmkcli({QStringLiteral("export"), dir + QStringLiteral("/nodir/x.html")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot create"))) << r.err.toStdString();
    // Puts back what was released above in the reverse order: the connection first, then the
    // settings.
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
}

TEST_F(ListExportTest, SpreadsheetPlacesAlbumCoversBesideTheirHeadings)
{
    if (!mmktest::HaveProgram(QStringLiteral("unzip")))
        GTEST_SKIP() << "unzip missing";
    Library();
    // An album picture (main) for album 1 and a non-main "cover" artist
    // picture for artist 2; a file that is no picture counts for nothing.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString albumPicture = dir + QStringLiteral("/front.png"), artistPicture = dir + QStringLiteral("/cover.png");
    ASSERT_TRUE(picture.save(albumPicture));
    ASSERT_TRUE(picture.save(artistPicture));
    // Named like a cover picture but holding plain text, so the name alone must not be enough.
    QFile junk(dir + QStringLiteral("/folder.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture");
    junk.close();
    // Inserts one picture record, never marked as deleted. In the calls below type 2 comes with an
    // album id, and type 1 belongs to an artist, with -1 as the album.
    auto meta = [](int dataId, int type, int artist, int album, const QString& file, int main) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("insert into MetaData (DataID, DataType, artistid, albumid, filename, main, deleted) "
                                "values (?, ?, ?, ?, ?, ?, 0)");
        q->Params = {dataId, type, artist, album, file, main};
        q->ExecSQL();
    };
    meta(1, 2, 1, 1, albumPicture, 1);
    meta(2, 1, 2, -1, artistPicture, 0);
    meta(3, 2, 3, 3, junk.fileName(), 1);
    GlobalConnection->CommitTrans();
    // Also with the writer's constant-memory mode, which large exports use.
    const int oldRows = TXLSExporter::ConstantMemoryRows;
    // The first pass keeps the usual threshold. The second sets it to 0, so that even this small
    // library is written in the constant-memory mode.
    for (int constantFrom : {oldRows, 0}) {
        TXLSExporter::ConstantMemoryRows = constantFrom;
        const QString file = Export(QStringLiteral("covers.xlsx"));
        const auto listing = mmktest::Run(QStringLiteral("unzip"), {QStringLiteral("-l"), file});
        ASSERT_EQ(listing.exitCode, 0) << listing.err.toStdString();
        EXPECT_TRUE(listing.out.contains(QStringLiteral("xl/media/image1.png"))) << listing.out.toStdString();
        const auto drawing =
            mmktest::Run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/drawings/drawing1.xml")});
        ASSERT_EQ(drawing.exitCode, 0);
        // Every picture sits in column A; the albums of artists 1 and 2 have one each.
        const int pictures = int(drawing.out.count(QStringLiteral("<xdr:pic>")));
        EXPECT_GE(pictures, 2) << constantFrom;
        // Columns count from 0 in the drawing, so every picture's anchor must start in column 0.
        EXPECT_EQ(int(drawing.out.count(QStringLiteral("<xdr:from><xdr:col>0</xdr:col>"))), pictures);
    }
    // The threshold is static, so it is put back for the tests that follow.
    TXLSExporter::ConstantMemoryRows = oldRows;
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/.covers.xlsx.part")));
}
