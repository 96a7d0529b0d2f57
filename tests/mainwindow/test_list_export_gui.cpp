// The main window's exports to files: one save dialog that proposes a dated
// name and the type last chosen in that export, the titles of the focused
// node or of the list's selection in the format the extension names, the
// album list of a branch and the statistics report.
#include "MainWindowSessionFixture.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

class ListExportGui : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        mainwindowtest::MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 3);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Lind"), QStringLiteral("Second Album"), 2);
        path = AlbumPath(QStringLiteral("First Album"));
        out = mmktest::FreshDir(QStringLiteral("listexports"));
        // The desktop opener: notes what it was asked to open.
        const QString bin = mainwindowtest::FakeOpener(QStringLiteral("listexportbin"), opened);
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    }
    void TearDown() override
    {
        if (!oldPath.isEmpty())
            qputenv("PATH", oldPath);
        mainwindowtest::MainWindowSession::TearDown();
    }
    // One export: the file chosen in the save dialog, the steps before the
    // entry, the entry clicked.
    mmktest::RunResult Export(const QString& file, const QStringList& place, const QString& entry)
    {
        return Gui({QStringLiteral("--file"), file}, place + QStringList{"enable", "click " + entry, "dump status"});
    }
    // The text of a file: UTF-16 after its byte-order mark, else UTF-8.
    static QString Bytes(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray b = f.readAll();
        if (b.startsWith("\xFF\xFE"))
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
        return QString::fromUtf8(b);
    }
    static QString Utf16(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray b = f.readAll();
        if (!b.startsWith("\xFF\xFE"))
            return QStringLiteral("(no byte-order mark)");
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
    }
    QString Opened() const { return Bytes(opened).trimmed(); }

    QString path, out, opened;
    QByteArray oldPath;
};

using mainwindowtest::Line;

} // namespace

TEST_F(ListExportGui, TheSaveDialogProposesADatedNameAndTheTypeLastChosen)
{
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy MM dd"));
    const QStringList tree{"select tree " + path, "focus tree"};
    // First export ever: the HTML entry first, ".html" added to a bare name.
    auto r = Export(out + QStringLiteral("/first.html"), tree, QStringLiteral("mnExportFile1"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QStringList q = Line(r.out, "filequery|").split(QLatin1Char('|'));
    ASSERT_EQ(q.size(), 5) << r.out.toStdString();
    EXPECT_EQ(q[1], date + QStringLiteral(" - Melomark Export"));
    EXPECT_EQ(q[2], QStringLiteral("html-Dateien (*.html *.htm)"));
    EXPECT_EQ(q[3], QStringLiteral("html"));
    EXPECT_EQ(q[4], QStringLiteral("html-Dateien (*.html *.htm);;Excel-Dateien (*.xlsx *.xls);;xml-Dateien (*.xml);;Text-Dateien (*.txt);;"
                                   "csv-Dateien (*.csv);;Alle Dateien (*)"));

    // Each export remembers its own type: ".htm" keeps its spelling, a
    // workbook preselects the spreadsheet entry.
    struct Case {
        const char* chosen;
        const char* filter;
        const char* suffix;
    };
    for (const Case& c : {Case{"second.htm", "html-Dateien (*.html *.htm)", "htm"}, Case{"third.xlsx", "Excel-Dateien (*.xlsx *.xls)", "xlsx"},
                          Case{"fourth.csv", "csv-Dateien (*.csv)", "csv"}}) {
        r = Export(out + QLatin1Char('/') + QLatin1String(c.chosen), tree, QStringLiteral("mnExportFile1"));
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        r = Gui({}, tree + QStringList{"enable", "click mnExportFile1"});
        q = Line(r.out, "filequery|").split(QLatin1Char('|'));
        ASSERT_EQ(q.size(), 5) << r.out.toStdString();
        EXPECT_EQ(q[2], QLatin1String(c.filter)) << c.chosen;
        EXPECT_EQ(q[3], QLatin1String(c.suffix)) << c.chosen;
        EXPECT_TRUE(r.out.contains(QStringLiteral("file|save||cancel"))) << r.out.toStdString();
    }
    // The album list (of a folder) and the report remember theirs apart,
    // and offer their own types only.
    r = Gui({}, {"select tree " + path.section(QLatin1Char('/'), 0, 0), "focus tree", "enable", "click mnAlbenList", "click mnCreateReport"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n')).filter(QStringLiteral("filequery|"));
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("filequery|%1 - Melomark Albumliste|html-Dateien (*.html *.htm)|html|html-Dateien (*.html *.htm);;"
                                       "Excel-Dateien (*.xlsx *.xls);;Text-Dateien (*.txt);;csv-Dateien (*.csv);;Alle Dateien (*)")
                            .arg(date));
    EXPECT_EQ(lines[1], QStringLiteral("filequery|%1 - Melomark Bericht|html-Dateien (*.html *.htm)|html|html-Dateien (*.html *.htm);;"
                                       "Excel-Dateien (*.xlsx *.xls);;Alle Dateien (*)")
                            .arg(date));
    // Cancelled dialogs wrote nothing.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/") + date + QStringLiteral(" - Melomark Export.html")));
}

TEST_F(ListExportGui, TitlesOfTheNodeOrTheSelectionAreWrittenInTheTypeTheExtensionNames)
{
    // The focused album as HTML: its three titles, none of the other album.
    auto r = Export(out + QStringLiteral("/album.html"), {"select tree " + path, "focus tree"}, QStringLiteral("mnExportFile1"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QString text = Bytes(out + QStringLiteral("/album.html"));
    for (const char* song : {"Song 1", "Song 2", "Song 3"})
        EXPECT_TRUE(text.contains(QLatin1String(song))) << song;
    EXPECT_FALSE(text.contains(QStringLiteral("Bo Lind")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Export beendet."))) << r.out.toStdString();

    // Two selected rows of the list as CSV: two lines of titles.
    r = Export(out + QStringLiteral("/two.csv"), {"select tree " + path, "focus list", "select list 0,2"}, QStringLiteral("mnExportFile2"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    text = Bytes(out + QStringLiteral("/two.csv"));
    EXPECT_EQ(text.count(QStringLiteral("Song ")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1Char(';'))) << text.toStdString();

    // The main menu's entry with the tree focused: the node, as XML.
    r = Export(out + QStringLiteral("/node.xml"), {"select tree " + path, "focus tree"}, QStringLiteral("mnXMLFile3"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    text = Bytes(out + QStringLiteral("/node.xml"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml"))) << text.left(200).toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Song ")), 3) << text.toStdString();

    // A workbook: a real zip container.
    r = Export(out + QStringLiteral("/album.xlsx"), {"select tree " + path, "focus tree"}, QStringLiteral("mnExportFile1"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Bytes(out + QStringLiteral("/album.xlsx")).startsWith(QStringLiteral("PK")));
    // No export left its working copy behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 4) << QDir(out).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

TEST_F(ListExportGui, TheAlbumListAndTheReportAreWrittenAndOpened)
{
    // A text album list: UTF-16 with byte-order mark, opened when written.
    auto r = Export(out + QStringLiteral("/albums.txt"), {"select tree (root)", "focus tree"}, QStringLiteral("mnAlbenList"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString list = Utf16(out + QStringLiteral("/albums.txt"));
    EXPECT_TRUE(list.contains(QStringLiteral("First Album")) && list.contains(QStringLiteral("Second Album"))) << list.toStdString();
    EXPECT_EQ(Opened(), out + QStringLiteral("/albums.txt"));

    // The report as HTML, opened too.
    QFile::remove(opened);
    r = Export(out + QStringLiteral("/report.html"), {}, QStringLiteral("mnCreateReport"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Bytes(out + QStringLiteral("/report.html")).contains(QStringLiteral("<html"), Qt::CaseInsensitive));
    EXPECT_EQ(Opened(), out + QStringLiteral("/report.html"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bericht erstellt."))) << r.out.toStdString();

    // A report under an extension of no report type: nothing is written,
    // but the extension is remembered.
    QFile::remove(opened);
    r = Export(out + QStringLiteral("/report.xml"), {}, QStringLiteral("mnCreateReport"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/report.xml")));
    EXPECT_FALSE(QFileInfo::exists(opened));
    EXPECT_EQ(mmktest::Mmkcli({"settings-store", "get", "Settings", "DefaultExtStats"}).out.trimmed(), QStringLiteral(".xml"));
}
