// "mmkcli explorer" over a library of committed MP3s with a preview and a
// deleted title, as a script or reviewer reaches the explorer.
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "core/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

// The tests here drive the command line program as separate processes and judge the explorer by
// its exit code, its printed lines and the files it writes. Mp3 builds tagged sound files, the
// suite imports them once into one library, and Cli and Sql then query or change that library
// through further program calls. KeyOf and TreeOnly pick node keys and plain rows out of the
// bar-separated output, so a key read in one call can be passed to the next. Because the tests
// share the library, one that changes a name sets it back before it ends.
mmktest::RunResult Cli(const QStringList& args)
{
    const auto r = mmktest::Mmkcli(args, 120000);
    EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    return r;
}

// Runs one statement through Cli, so a failing statement is reported as a non-zero exit. Trimming
// drops the line end, which lets a single value such as "0" be compared directly or passed on as
// an argument.
QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }

// Makes an MP3 in two steps: sox synthesizes a tone, lame encodes it and writes the tags the
// import reads. dir must exist, since the tone is written straight into it; name may hold a
// subfolder.
QString Mp3(const QString& dir, const QString& name, const QString& artist, const QString& album, const QString& title, int track)
{
    const QString wav = dir + QStringLiteral("/tone.wav");
    // The tone is made on the first call for a directory and reused afterwards, so the files
    // differ in their tags and not in their sound.
    if (!QFileInfo::exists(wav)) {
        EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    }
    const QString out = dir + QLatin1Char('/') + name;
    // name can be "src/a1.mp3", so the folder "src" has to be there before lame writes its output
    // into it.
    QDir().mkpath(QFileInfo(out).path());
    EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title, "--tn",
                                                    QString::number(track), wav, out})
                  .exitCode,
              0);
    return out;
}

// The key of the first node whose caption (without its indent) is text.
QString KeyOf(const QStringList& tree, const QString& text)
{
    for (const QString& line : tree) {
        // A line such as "    A||-1|0|1*A*-1*-1*0*0*0" splits into the indented caption "    A" as
        // field 0, the expanded flag "0" as field 3 and the key "1*A*-1*-1*0*0*0" as field 4. The
        // size check keeps shorter lines from being read past their end.
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() >= 5 && f.at(0).trimmed() == text)
            return f.at(4);
    }
    // An empty key means no caption matched. Tests that depend on a node assert that its key is
    // not empty before they use it.
    return QString();
}

// Keeps the output lines that don't begin with one of the four report prefixes. It serves the rows
// of "list" and "ids" as well as the tree, so those results can be compared or counted without the
// reports.
QStringList TreeOnly(const QString& out)
{
    QStringList r;
    for (const QString& l : Lines(out))
        if (!l.startsWith(QStringLiteral("status|")) && !l.startsWith(QStringLiteral("message|"))
            && !l.startsWith(QStringLiteral("new|")) && !l.startsWith(QStringLiteral("focused|")))
            r << l;
    return r;
}

class ExplorerCli : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The order of its steps gives the titles their
    // states: Morgen, Abend and Welle are imported and committed, Sturm is imported afterwards and
    // stays a preview, and Abend is deleted last.
    static void SetUpTestSuite()
    {
        // Without both programs no MP3 can be made. Returning here leaves s_ready false, which
        // SetUp turns into a skip for each test.
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            return;
        // A library of its own: the other tests of this program leave theirs.
        QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
        const QString dir = mmktest::FreshDir(QStringLiteral("explorer-cli"));
        Mp3(dir, QStringLiteral("src/a1.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Erste"), QStringLiteral("Morgen"), 1);
        Mp3(dir, QStringLiteral("src/a2.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Erste"), QStringLiteral("Abend"), 2);
        Mp3(dir, QStringLiteral("src/z1.mp3"), QStringLiteral("Zoe Blau"), QStringLiteral("Meer"), QStringLiteral("Welle"), 1);
        Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
        Cli({QStringLiteral("commit")});
        Mp3(dir, QStringLiteral("new/z2.mp3"), QStringLiteral("Zoe Blau"), QStringLiteral("Meer"), QStringLiteral("Sturm"), 2);
        // No commit follows this import. Committing here would turn Sturm into a normal title, and
        // the check of mode 1 would find nothing.
        Cli({QStringLiteral("import"), dir + QStringLiteral("/new")});
        // The id is given by the library at import, so it is looked up by name instead of being
        // assumed.
        const QString abend = Sql(QStringLiteral("select trackid from title where trackname = 'Abend'"));
        Cli({QStringLiteral("call"), QStringLiteral("TMerge.DeleteTitle"), abend, QStringLiteral("1")});
        Sql(QStringLiteral("update folders set subcategories = 1 where folderid = 1"));
        s_ready = true;
    }
    // A skip in SetUp keeps the test body from running, so no test queries a library that was
    // never built.
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "sox or lame missing";
    }
    static bool s_ready;
};
bool ExplorerCli::s_ready = false;

TEST_F(ExplorerCli, TreeListsAndModes)
{
    const QStringList tree = TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("tree")}).out);
    // Fatal on failure, because tree.first() on the next line needs a list that isn't empty.
    ASSERT_GE(tree.size(), 8);
    EXPECT_TRUE(tree.first().startsWith(QStringLiteral("Meine Musik|")));
    EXPECT_TRUE(tree.contains(QStringLiteral("    A||-1|0|1*A*-1*-1*0*0*0")) || !KeyOf(tree, QStringLiteral("A")).isEmpty());
    const QString anna = KeyOf(tree, QStringLiteral("Anna Berg"));
    const QString meer = KeyOf(tree, QStringLiteral("Meer"));
    ASSERT_FALSE(anna.isEmpty());
    ASSERT_FALSE(meer.isEmpty());
    // Mode 4 shows the preview, not the deleted title; mode 2 only that one.
    const QStringList four = TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("list"), QStringLiteral("(root)"),
                                           QStringLiteral("--columns"), QStringLiteral("0,1,2")})
                                          .out);
    // The columns come out in the order asked for: title, artist and album, joined by bars.
    EXPECT_TRUE(four.contains(QStringLiteral("Sturm|Zoe Blau|Meer")));
    EXPECT_FALSE(four.contains(QStringLiteral("Abend|Anna Berg|Erste")));
    const QStringList two = TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("ExploreMode=2"), QStringLiteral("list"),
                                          QStringLiteral("(root)"), QStringLiteral("--columns"), QStringLiteral("0")})
                                         .out);
    // Comparing the whole list also proves that none of the three titles that aren't deleted
    // slipped in.
    EXPECT_EQ(two, QStringList{QStringLiteral("Abend")});
    const QStringList one = TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("ExploreMode=1"), QStringLiteral("list"),
                                          QStringLiteral("(root)"), QStringLiteral("--columns"), QStringLiteral("0")})
                                         .out);
    // Mode 1 lists the preview alone: the commit has settled the titles of the first import.
    EXPECT_EQ(one, QStringList{QStringLiteral("Sturm")});
    const QStringList year = TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("SearchTitle=welle"), QStringLiteral("list"),
                                           QStringLiteral("(root)"), QStringLiteral("--columns"), QStringLiteral("0")})
                                          .out);
    // The search text is in lower case and the title is "Welle", so the match must ignore case.
    EXPECT_EQ(year, QStringList{QStringLiteral("Welle")});
    // The statement and the ids of a node.
    const QString sql = Cli({QStringLiteral("explorer"), QStringLiteral("sql"), meer}).out;
    EXPECT_TRUE(sql.contains(QStringLiteral("album.albumid in (")));
    // Meer holds Welle, which is committed, and Sturm, which is a preview; the node's ids must
    // cover both.
    EXPECT_EQ(TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("ids"), meer, QStringLiteral("0")}).out).size(), 2);
}

TEST_F(ExplorerCli, ExportsToCsvHtmlAndXlsx)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("explorer-export"));
    // Four exports of the same node run in one call. They differ in nothing but the file name, so
    // the ending decides the format.
    Cli({QStringLiteral("explorer"), QStringLiteral("export"), QStringLiteral("(root)"), dir + QStringLiteral("/albums.csv"),
         QStringLiteral("export"), QStringLiteral("(root)"), dir + QStringLiteral("/albums.html"), QStringLiteral("export"),
         QStringLiteral("(root)"), dir + QStringLiteral("/albums.xlsx"), QStringLiteral("export"), QStringLiteral("(root)"),
         dir + QStringLiteral("/albums.txt")});
    QFile csv(dir + QStringLiteral("/albums.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(csvText.startsWith(QStringLiteral("\"Interpret\";\"Album\";\"Titel\"")));
    // Text cells are quoted and the number is not. The 2 counts Welle and Sturm, so the preview is
    // included in the album's titles.
    EXPECT_TRUE(csvText.contains(QStringLiteral("\"Zoe Blau\";\"Meer\";2")));
    QFile html(dir + QStringLiteral("/albums.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray htmlText = html.readAll();
    // The class carries the column's English name while the visible heading is the German caption.
    EXPECT_TRUE(htmlText.contains("<th class=\"Artist\">Interpret</th>"));
    EXPECT_TRUE(htmlText.contains("<td class=\"Album\">Meer</td>"));
    QFile txt(dir + QStringLiteral("/albums.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The text file starts with the bytes FF FE, the byte order mark of little-endian UTF-16,
    // ahead of the first heading.
    EXPECT_TRUE(txt.readAll().startsWith("\xFF\xFEI\0n\0"));
    // The skip comes after the CSV, HTML and text checks, so those still run where unzip is
    // missing.
    if (!mmktest::HaveProgram(QStringLiteral("unzip")))
        GTEST_SKIP() << "unzip missing";
    // An xlsx file is a zip archive; "-p" writes the named member to standard output, here the
    // table that holds the texts of the cells.
    const auto strings = mmktest::Run(QStringLiteral("unzip"), {"-p", dir + QStringLiteral("/albums.xlsx"), "xl/sharedStrings.xml"});
    EXPECT_EQ(strings.exitCode, 0);
    for (const char* cell : {"Interpret", "Album", "Titel", "Zoe Blau", "Meer"})
        EXPECT_TRUE(strings.out.contains(QLatin1String(cell))) << cell;
    // An ordinary name must not gain an apostrophe; that prefix is for cells a spreadsheet would
    // take as a formula.
    EXPECT_FALSE(strings.out.contains(QStringLiteral("'Meer")));
}

// A spreadsheet runs a cell beginning with "=", "+", "-" or "@" as a formula:
// the album list's CSV file writes such a name with an apostrophe before it,
// the text file keeps it as it is.
TEST_F(ExplorerCli, CsvCellsAFormulaWouldStartAreWrittenAsText)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("explorer-export-formula"));
    Sql(QStringLiteral("update album set albumname = '=1+2' where albumname = 'Meer'"));
    Cli({QStringLiteral("explorer"), QStringLiteral("export"), QStringLiteral("(root)"), dir + QStringLiteral("/albums.csv"),
         QStringLiteral("export"), QStringLiteral("(root)"), dir + QStringLiteral("/albums.txt")});
    // The name goes back before the first assertion that can end the test, so a failure below
    // can't leave "=1+2" in the shared library.
    Sql(QStringLiteral("update album set albumname = 'Meer' where albumname = '=1+2'"));
    QFile csv(dir + QStringLiteral("/albums.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(csvText.contains(QStringLiteral("\"Zoe Blau\";\"'=1+2\";2"))) << csvText.toStdString();
    QFile txt(dir + QStringLiteral("/albums.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // Two bytes of byte order mark are cut off, and the remaining byte count is halved because
    // fromUtf16 counts 16-bit units.
    const QByteArray raw = txt.readAll().mid(2);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("\"Zoe Blau\"\t\"=1+2\"\t2"))) << text.toStdString();
}

TEST_F(ExplorerCli, NewFoldersAreUndoneTogether)
{
    // All operations share one process because the transaction lives in it. EndTrans with 0 rolls
    // back, and the tree is printed afterwards to show the result.
    const auto r = Cli({QStringLiteral("explorer"), QStringLiteral("new-folder"), QStringLiteral("(root)"), QStringLiteral("new-folder"),
                        QStringLiteral("(root)"), QStringLiteral("EndTrans"), QStringLiteral("0"), QStringLiteral("tree")});
    const QStringList lines = Lines(r.out);
    // filter matches substrings. The bar after the name keeps this from also counting "Neuer
    // Ordner (1)", the name the second folder gets because the first is taken.
    EXPECT_TRUE(lines.filter(QStringLiteral("new|Neuer Ordner|")).size() == 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("new|Neuer Ordner (1)|")).size() == 1);
    EXPECT_EQ(lines.filter(QStringLiteral("message|1819|")).size(), 2);
    // TreeOnly has removed the "new|" reports, so a match here could come from nothing but a
    // folder left in the tree.
    EXPECT_TRUE(TreeOnly(r.out).filter(QStringLiteral("Neuer Ordner")).isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from folders where foldername like 'Neuer Ordner%'")), QStringLiteral("0"));
}

TEST_F(ExplorerCli, StatusSurvivesARename)
{
    const QStringList tree = TreeOnly(Cli({QStringLiteral("explorer"), QStringLiteral("tree")}).out);
    const QString folder = KeyOf(tree, QStringLiteral("Alben"));
    const QString letter = KeyOf(tree, QStringLiteral("Z"));
    const QString zoe = KeyOf(tree, QStringLiteral("Zoe Blau"));
    ASSERT_FALSE(zoe.isEmpty());
    // The folder and the letter are expanded and the artist focused before the state is saved. The
    // load happens in a later process, so the state has to outlive this one.
    Cli({QStringLiteral("explorer"), QStringLiteral("expand"), folder, QStringLiteral("expand"), letter, QStringLiteral("focus"), zoe,
         QStringLiteral("status"), QStringLiteral("save")});
    // The new name still begins with Z, so the artist stays under the same letter and that node's
    // key remains valid.
    Sql(QStringLiteral("update artist set artistname = 'Zoe Blau-Grün' where artistname = 'Zoe Blau'"));
    const auto r = Cli({QStringLiteral("explorer"), QStringLiteral("status"), QStringLiteral("load"), QStringLiteral("tree"),
                        QStringLiteral("focused")});
    const QStringList after = TreeOnly(r.out);
    EXPECT_TRUE(after.filter(QStringLiteral("Zoe Blau-Grün|")).size() == 1);
    for (const QString& line : after) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() >= 5 && (f.at(4) == folder || f.at(4) == letter)) {
            // Field 3 is "1" for an expanded node. Both nodes opened before the save must be open
            // again after the load.
            EXPECT_EQ(f.at(3), QStringLiteral("1")) << line.toStdString();
        }
    }
    // The focus is found by the key taken before the rename, so a node's key must not depend on
    // the artist's name.
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("focused|") + zoe));
    Sql(QStringLiteral("update artist set artistname = 'Zoe Blau' where artistname = 'Zoe Blau-Grün'"));
}

TEST_F(ExplorerCli, BadInputIsRefusedClearly)
{
    // Mmkcli is called directly in the refused cases, since Cli would report their non-zero exit
    // as a failure.
    const auto unknown = mmktest::Mmkcli({QStringLiteral("explorer"), QStringLiteral("list"), QStringLiteral("9*nope")});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("unknown node key")));
    const auto op = mmktest::Mmkcli({QStringLiteral("explorer"), QStringLiteral("frobnicate")});
    EXPECT_NE(op.exitCode, 0);
    EXPECT_TRUE(op.err.contains(QStringLiteral("unknown explorer operation")));
    const auto setting = mmktest::Mmkcli({QStringLiteral("explorer"), QStringLiteral("ExploreMode=9"), QStringLiteral("tree")});
    EXPECT_NE(setting.exitCode, 0);
    const QString before = Sql(QStringLiteral("select count(*) from title"));
    // The search text closes a quote and appends a statement that would drop the title table. The
    // call must still succeed, and the unchanged count shows the text was treated as a value.
    Cli({QStringLiteral("explorer"), QStringLiteral("SearchArtist='); drop table title; --"), QStringLiteral("RefreshTree"),
         QStringLiteral("list"), QStringLiteral("(root)")});
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), before);
}

} // namespace
