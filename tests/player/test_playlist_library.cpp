// Playlists over a library, through the driver as a user meets them: the
// PlaylistInfo rows of a list, the commit that moves a title and rewrites the
// lines naming it, the editor's dump read in a new process, path changes of
// the library and of lists, and the resolution of entries.
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using ptest::Read;
using ptest::Write;
using textlines::Lines;
using ptest::RowsWithoutKind;

// Each test has a library and settings of its own.
struct LibraryTest : ::testing::Test {
    // Runs before each test. The data and config folders have to exist, and the German texts have
    // to be stored, before the first driver call, because several tests compare whole German
    // messages such as "unverändert".
    void SetUp() override
    {
        root = mmktest::FreshDir(QStringLiteral("library"));
        QDir().mkpath(root + QStringLiteral("/data"));
        QDir().mkpath(root + QStringLiteral("/config"));
        mmktest::StoreGermanTexts(root + QStringLiteral("/config"));
    }
    // Starts the driver through env with data and config folders under root. Each call is a
    // process of its own, so two calls of a test share nothing but what the first one left on
    // disk: settings, library rows, dumps and list files.
    mmktest::RunResult Cli(const QStringList& args, const QString& answers = QString())
    {
        QStringList env{QStringLiteral("XDG_DATA_HOME=") + root + QStringLiteral("/data"),
                        QStringLiteral("XDG_CONFIG_HOME=") + root + QStringLiteral("/config")};
        // An empty answers text adds no MMK_ANSWERS at all, rather than an empty one.
        if (!answers.isEmpty())
            env << QStringLiteral("MMK_ANSWERS=") + answers;
        return mmktest::Run(QStringLiteral("env"), env + QStringList{mmktest::MmkcliPath()} + args, 120000);
    }
    // For calls that must succeed. A failure is recorded with the command line and both output
    // streams, but the test goes on and the output is still returned, so callers that depend on a
    // row check for it themselves.
    QString Ok(const QStringList& args, const QString& answers = QString())
    {
        const auto r = Cli(args, answers);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out;
    }
    // Gives one text per result row, the columns joined by "|". A title with a file name and an
    // empty source name comes back as "/new/music/A/1.mp3|".
    QStringList Sql(const QString& statement) { return Lines(Ok({"sql", statement})); }
    // Both programs are needed by Mp3(), so a test that calls it asks here first and skips itself
    // when one is missing.
    bool HaveEncoders()
    {
        return mmktest::HaveProgram(QStringLiteral("sox")) && mmktest::HaveProgram(QStringLiteral("lame"));
    }
    // Makes a real, tagged MP3 and gives its path back, so that calls can be nested in lists. All
    // files of a test hold the same one second tone; that second is the length "1" which the tests
    // expect in #EXTINF lines, Length keys and entry rows.
    QString Mp3(const QString& path, const QString& artist, const QString& album, const QString& title, int track = 1)
    {
        const QString wav = root + QStringLiteral("/tone.wav");
        // The tone is made once per test and encoded again for each file. It lies directly under
        // root, away from the folders the tests import or list.
        if (!QFileInfo::exists(wav)) {
            EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        // The encoder gets a full path, so its folder is made first and callers can name nested
        // places such as "/Anna/Hits/01 - Sun.mp3".
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "32", "--ta", artist, "--tl", album, "--tt", title, "--tn",
                                                        QString::number(track), wav, path})
                      .exitCode,
                  0);
        return path;
    }
    QString root;
};

TEST_F(LibraryTest, APlsUpdateWithoutNewPathsGivesResolvedEntriesTheirTitleAndLength)
{
    if (!HaveEncoders())
        GTEST_SKIP() << "sox or lame missing";
    const QString song = Mp3(root + QStringLiteral("/src/a.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Hits"), QStringLiteral("Song"), 3);
    Ok({"settings", "set", "TargetDir", root + QStringLiteral("/lib")});
    EXPECT_EQ(RowsWithoutKind(Ok({"import", song}), QStringLiteral("imported")).size(), 1);
    const QString list = root + QStringLiteral("/lists/mix.pls");
    // The first entry names the imported file but has a stale title and length; the second names a
    // file that does not exist. Only the first may change: "Old title" becomes "Song" and 99
    // becomes 1.
    const QByteArray before = "[playlist]\nFile1=" + song.toUtf8() + "\nTitle1=Old title\nLength1=99\n"
                              "File2=/nowhere/x.mp3\nTitle2=Gone\nLength2=7\nNumberOfEntries=2\nVersion=2\n";
    Write(list, before);
    // RowsWithoutKind picks the output rows of one kind and drops the kind itself. value(0) is
    // empty when there is no such row, which the assertion below turns into a stop before the id
    // is used in further calls.
    const QString dataId = RowsWithoutKind(Ok({"playlist", "register", list}), QStringLiteral("dataid")).value(0);
    ASSERT_FALSE(dataId.isEmpty());
    EXPECT_EQ(RowsWithoutKind(Ok({"playlist", "update", dataId, list}), QStringLiteral("update")), QStringList{"True"});
    // The resolved entry keeps its path and gets the library's title and
    // length; the unresolved one and the other keys stay as they were.
    QStringList after = QString::fromUtf8(Read(list)).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    EXPECT_EQ(after, (QStringList{"[playlist]", "File1=" + song, "Title1=Song", "Length1=1", "File2=/nowhere/x.mp3", "Title2=Gone",
                                  "Length2=7", "NumberOfEntries=2", "Version=2"}));
    // A second update finds nothing to change and leaves the file alone.
    const QByteArray written = Read(list);
    // The update still reports "True" when there is nothing to write, so the result alone does not
    // tell whether the file changed. That is why the bytes are compared as well.
    EXPECT_EQ(RowsWithoutKind(Ok({"playlist", "update", dataId, list}), QStringLiteral("update")), QStringList{"True"});
    EXPECT_EQ(Read(list), written);
}

// Follows one list through three stages: the update only records which library title the entries
// mean, the commit moves the file and rewrites the lines naming it, and a later rename rewrites
// them again. The umlauts in artist and title check the UTF-8 path from tags to list text.
TEST_F(LibraryTest, TheCommitRewritesOnlyTheLinesOfTheMovedTitle)
{
    if (!HaveEncoders())
        GTEST_SKIP() << "sox or lame missing";
    const QString src = root + QStringLiteral("/src");
    const QString song = Mp3(src + QStringLiteral("/a.mp3"), QStringLiteral("Ärtist"), QStringLiteral("Hits"), QStringLiteral("Söng"), 3);
    Ok({"settings", "set", "TargetDir", root + QStringLiteral("/lib")});
    EXPECT_EQ(RowsWithoutKind(Ok({"import", song}), QStringLiteral("imported")).size(), 1);
    const QString list = root + QStringLiteral("/lists/mix.m3u");
    // The title is named twice, once relative to the list's folder and once by its full path.
    // Split at line feeds, the entries are at 3, 5 and 8 and their #EXTINF lines at 2, 4 and 7; 6
    // is the blank line. The indices below rely on this layout.
    const QByteArray before = "#EXTM3U\n# made by hand: keep me\n#EXTINF:1,Old title\n../src/a.mp3\n"
                              "#EXTINF:7,Gone \xC3\xA4\n/nowhere/x.mp3\n\n#EXTINF:1,again\n" + song.toUtf8() + "\n";
    Write(list, before);
    const QString dataId = RowsWithoutKind(Ok({"playlist", "register", list}), QStringLiteral("dataid")).value(0);
    ASSERT_FALSE(dataId.isEmpty());
    const QString update = Ok({"playlist", "update", dataId, list});
    EXPECT_EQ(RowsWithoutKind(update, QStringLiteral("update")), QStringList{"True"});
    // One row per resolved entry: the title listed twice has two.
    EXPECT_EQ(Sql(QStringLiteral("select DataID, TrackID from PlaylistInfo order by row_id")),
              (QStringList{dataId + "|1", dataId + "|1"}));
    // Unlike the PLS update above, this one leaves the file's bytes alone; the new title and path
    // arrive with the commit.
    EXPECT_EQ(Read(list), before);

    const QString commit = Ok({"commit"});
    const QString target = RowsWithoutKind(commit, QStringLiteral("file")).value(0);
    ASSERT_TRUE(QFileInfo(target).isFile()) << commit.toStdString();
    // Both rewritten entries are expected relative to the list's folder, the one that had a full
    // path included.
    const QString relative = QDir(root + QStringLiteral("/lists")).relativeFilePath(target);
    const QByteArray after = Read(list);
    // The expected text starts as the old text and replaces four lines. The hand-made comment, the
    // blank line, the unresolved entry and the line ends are therefore compared too, byte for
    // byte.
    QList<QByteArray> want = before.split('\n');
    want[2] = "#EXTINF:1,S\xC3\xB6ng";
    want[3] = relative.toUtf8();
    want[7] = "#EXTINF:1,S\xC3\xB6ng";
    want[8] = relative.toUtf8();
    EXPECT_EQ(after.split('\n'), want) << after.toStdString();
    // The backup beside the list holds the bytes from before the commit.
    EXPECT_EQ(Read(list + QStringLiteral(".bak")), before);
    // The list stays registered where it is.
    EXPECT_EQ(Sql(QStringLiteral("select filename, preview, deleted from metadata where isplaylist = 1")),
              QStringList{list + QStringLiteral("|0|0")});
    const QString read = Ok({"playlist", "read", list});
    // Reading the list turns the relative line back into the full path of the moved file, with the
    // library's title and the length of one second.
    EXPECT_EQ(RowsWithoutKind(read, QStringLiteral("entry")).value(0), QStringLiteral("1|%1|Söng|1|1").arg(target));

    // Renaming committed files under another mask takes the list along.
    Ok({"settings", "set", "MaskStandard", "%title% (renamed)"});
    // The rename stays in the folder of the committed file and changes only its name: under the
    // mask "%title% (renamed)" the title "Söng" gives "Söng (renamed).mp3".
    Ok({"call", "TMerge.RenameCommittedFiles", ""});
    const QString renamed = QFileInfo(target).path() + QStringLiteral("/Söng (renamed).mp3");
    ASSERT_TRUE(QFileInfo(renamed).isFile());
    const QList<QByteArray> last = Read(list).split('\n');
    EXPECT_EQ(last.value(3), QDir(root + QStringLiteral("/lists")).relativeFilePath(renamed).toUtf8());
    EXPECT_EQ(last.value(8), last.value(3));
    EXPECT_EQ(last.value(5), QByteArray("/nowhere/x.mp3"));
}

TEST_F(LibraryTest, TheEditorsDumpIsReadInANewProcess)
{
    const QString dir = root + QStringLiteral("/music");
    QStringList files;
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) {
        files << dir + QLatin1Char('/') + QLatin1String(n);
        // The contents are no audio, so the entries are built from the file names: the dump shows
        // "c.mp3" as the text of the third one.
        Write(files.last(), "not audio");
    }
    // The commands run in the order given, in one process. Entry 2 is played and entry 3 focused,
    // so that the two positions differ and cannot be mistaken for each other in the dump.
    Ok({"playlist", "editor", "--dump", "one", "add", files[0], "add", files[1], "add", files[2], "wait", "play", "2", "focus", "3", "dump"});
    // A second process with the same dump name and no commands but "dump" shows what was kept on
    // disk.
    const QString back = Ok({"playlist", "editor", "--dump", "one", "dump"});
    const QString state = RowsWithoutKind(back, QStringLiteral("state")).value(0);
    // No entry is current after the restart (current=0), the focus is still on 3, and the item
    // last played, the second file, is still named.
    EXPECT_TRUE(state.contains(QStringLiteral("current=0|focused=3|")) && state.endsWith(QStringLiteral("item=") + files[1]))
        << state.toStdString();
    const QStringList entries = RowsWithoutKind(back, QStringLiteral("entry"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[2].startsWith(QStringLiteral("3|FS|c.mp3|") + files[2]));
    // Next after a restart goes on after the focused entry.
    const QString next = Ok({"playlist", "editor", "--dump", "one", "focus", "1", "next", "remove", "2", "undo", "dump"});
    EXPECT_EQ(RowsWithoutKind(next, QStringLiteral("next")), QStringList{QStringLiteral("2|") + files[1]});
    EXPECT_EQ(RowsWithoutKind(next, QStringLiteral("entry")).size(), 3);
}

TEST_F(LibraryTest, AnEditorSavesItsListAsPlsOrM3u)
{
    const QString dir = root + QStringLiteral("/music");
    const QString a = dir + QStringLiteral("/a.mp3"), b = dir + QStringLiteral("/Ö b.mp3");
    Write(a, "x");
    Write(b, "x");
    // The input has plain line feeds and UTF-8 names. Both saved forms below have CR LF line ends,
    // and their names stay relative because they lie in the same folder as the files.
    Write(dir + QStringLiteral("/in.m3u"), "#EXTM3U\n#EXTINF:61,First\na.mp3\n#EXTINF:62,Second\n\xC3\x96 b.mp3\n");
    const QString out = Ok({"playlist", "editor", "load", dir + QStringLiteral("/in.m3u"), "save", dir + QStringLiteral("/out.pls"),
                            "save", dir + QStringLiteral("/out.m3u"), "dump"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("loaded")), QStringList{"True"});
    // The PLS form is written in a single-byte encoding, so "Ö" is the one byte D6; the M3U form
    // keeps the two UTF-8 bytes C3 96. Comparing bytes instead of decoded text is what makes this
    // difference visible.
    EXPECT_EQ(Read(dir + QStringLiteral("/out.pls")),
              QByteArray("[playlist]\r\nFile1=a.mp3\r\nTitle1=First\r\nLength1=61\r\nFile2=\xD6 b.mp3\r\nTitle2=Second\r\nLength2=62\r\n"
                         "NumberOfEntries=2\r\nVersion=2\r\n"));
    EXPECT_EQ(Read(dir + QStringLiteral("/out.m3u")),
              QByteArray("#EXTM3U\r\n#EXTINF:61,First\r\na.mp3\r\n#EXTINF:62,Second\r\n\xC3\x96 b.mp3\r\n"));
    // Opening registered the list as the library's; the lists written wait for the commit.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from metadata where isplaylist = 1 and preview = 0 and filename like '%in.m3u'")), QStringList{"1"});
    // The two are out.pls and out.m3u. The count is taken before plain.m3u8 is saved further down.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from metadata where isplaylist = 1 and preview = 1")), QStringList{"2"});
    // Without extended M3U only the names are written.
    Ok({"settings", "set", "ExtendedM3U", "0"});
    // With the setting off, the #EXTM3U header goes as well as the #EXTINF lines, although the
    // loaded list had titles and lengths.
    Ok({"playlist", "editor", "load", dir + QStringLiteral("/in.m3u"), "save", dir + QStringLiteral("/plain.m3u8")});
    EXPECT_EQ(Read(dir + QStringLiteral("/plain.m3u8")), QByteArray("a.mp3\r\n\xC3\x96 b.mp3\r\n"));
}

TEST_F(LibraryTest, AppendingOneEntryToAnEmptyListWritesIt)
{
    const QString list = root + QStringLiteral("/l.m3u");
    Write(list, "");
    // The appended file need not exist: x.mp3 is never made, yet its name is written, relative to
    // the list's folder.
    const QString out = Ok({"playlist", "append", list, root + QStringLiteral("/x.mp3")});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("written")), QStringList{list});
    EXPECT_EQ(Read(list), QByteArray("x.mp3\r\n"));
    // A missing list: appending library titles raises, nothing is made.
    const auto r = Cli({"playlist", "append", root + QStringLiteral("/none.m3u"), "1"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/none.m3u")));
}

// Seeds a library and two lists around the prefix "/old/music". The rows include near misses such
// as "/old/musicbox" and spellings in other case, so that a change by plain text comparison would
// give other counts than the tests expect.
struct PathChangeTest : LibraryTest {
    void SetUp() override
    {
        LibraryTest::SetUp();
        list = root + QStringLiteral("/lists/a.m3u");
        // This list differs from the first in two ways that matter: its path is in capitals and
        // its line ends in CR LF. The change must find the path regardless of case and keep the
        // line end.
        other = root + QStringLiteral("/lists/b.m3u");
        listBytes = "#EXTM3U\n# /old/music stays a comment\n#EXTINF:1,x\n/old/music/A/1.mp3\n  /old/music/A/2.mp3\n"
                    "/old/musicbox/3.mp3\n";
        Write(list, listBytes);
        Write(other, "/OLD/MUSIC/Z/9.mp3\r\n");
        // Six values lie below "/old/music": the file name of title 1, the source names of titles
        // 2 and 4 (the latter as "/OLD/Music"), the cover, one tagrel row and one playinfo row.
        // The "/old/musicbox" values and the lists' own paths do not.
        const QStringList statements{
            "insert into title (trackid, artistid, albumid, trackname, filename, sourcefilename, main, deleted, preview) values "
            "(1, 1, 1, 'One', '/old/music/A/1.mp3', '', 1, 0, 0), (2, 1, 1, 'Two', '', '/old/music/A/2.mp3', 1, 0, 1), "
            "(3, 1, 1, 'Three', '/old/musicbox/3.mp3', '', 1, 0, 0), (4, 1, 1, 'Four', '/other/4.mp3', '/OLD/Music/x.mp3', 1, 0, 0)",
            "insert into metadata (DataID, DataType, filename, isPlaylist, main, deleted, preview) values (1, 3, '" + list
                + "', 1, 1, 0, 0), (2, 3, '" + other + "', 1, 1, 0, 0), (3, 2, '/old/music/A/cover.jpg', 0, 1, 0, 0)",
            "insert into tagrel (trackid, tagid, filename) values (1, 5, '/old/music/A/1.mp3'), (3, 5, '/old/musicbox/3.mp3')",
            "insert into playinfo (filename, title) values ('/old/music/A/2.mp3', 'Two'), ('/old/musicbox/3.mp3', 'Three')"};
        for (const QString& s : statements)
            Ok({"sql", s});
        Ok({"settings", "set", "TargetDir", "/old/music/"});
        // Taken last, once all rows and both lists are in place, so a test can show that nothing
        // changed by comparing State() with it.
        snapshot = State();
    }
    // Puts all path columns and the full text of both lists into one list of texts. Each query has
    // an order of its own, which keeps two calls comparable when nothing changed between them.
    QStringList State()
    {
        return Sql("select filename, sourcefilename from title order by trackid") + Sql("select filename from metadata order by DataID")
            + Sql("select filename from tagrel order by trackid") + Sql("select filename from playinfo order by title")
            + QStringList{QString::fromUtf8(Read(list)), QString::fromUtf8(Read(other))};
    }
    QString list, other;
    QByteArray listBytes;
    QStringList snapshot;
};

TEST_F(PathChangeTest, LibraryAndListsTakeTheNewPrefixByWholeParts)
{
    const QString out = Ok({"playlist", "pathchange", "/old/music", "/new/music", "--lists"});
    // The six are the seeded values listed in SetUp. TargetDir is changed too, as checked below,
    // but is not part of the count.
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("library")), QStringList{"6|Verarbeitung durchgeführt. Es wurden 6 Einträge geändert"});
    // Two lines of the first list and one of the second.
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("lists")), QStringList{"3|Verarbeitung durchgeführt. Es wurden 3 Einträge geändert"});
    // The replacement only completes the third text to "/old/musicbox/3.mp3|"; the other three do
    // not contain "/musicbox/".
    EXPECT_EQ(Sql("select filename, sourcefilename from title order by trackid"),
              (QStringList{"/new/music/A/1.mp3|", "|/new/music/A/2.mp3", "/musicbox/3.mp3|", "/other/4.mp3|/new/music/x.mp3"}
                   .replaceInStrings(QStringLiteral("/musicbox/"), QStringLiteral("/old/musicbox/"))));
    EXPECT_EQ(Sql("select filename from metadata where DataID = 3"), QStringList{"/new/music/A/cover.jpg"});
    EXPECT_EQ(Sql("select filename from tagrel order by trackid"), (QStringList{"/new/music/A/1.mp3", "/old/musicbox/3.mp3"}));
    EXPECT_EQ(Sql("select filename from playinfo order by title"), (QStringList{"/old/musicbox/3.mp3", "/new/music/A/2.mp3"}));
    // The settings output has no row with text under the kind "TargetDir", so the next check
    // searches the whole output instead. The trailing slash of the setting survives the change.
    EXPECT_EQ(RowsWithoutKind(Ok({"settings", "get", "TargetDir"}), QStringLiteral("TargetDir")).value(0).isEmpty(), true);
    EXPECT_TRUE(Ok({"settings", "get", "TargetDir"}).contains(QStringLiteral("/new/music/")));
    QByteArray want = listBytes;
    // The line feed in the first pattern ties it to the start of a line, so the comment naming
    // /old/music stays as it is in the expected text. The second pattern keeps the two spaces
    // before the path.
    want.replace("\n/old/music/A/1.mp3", "\n/new/music/A/1.mp3").replace("  /old/music/A/2.mp3", "  /new/music/A/2.mp3");
    EXPECT_EQ(Read(list), want);
    EXPECT_EQ(Read(other), QByteArray("/new/music/Z/9.mp3\r\n"));
    // Nothing is left to change.
    const QString again = Ok({"playlist", "pathchange", "/old/music", "/new/music", "--lists"});
    EXPECT_EQ(RowsWithoutKind(again, QStringLiteral("library")), QStringList{"0|Es wurden keine Einträge geändert!"});
    // A single changed line has its own message in the singular.
    const QString one = Ok({"playlist", "pathchange", "/new/music/Z", "/z", "--no-library", "--list", other});
    EXPECT_EQ(RowsWithoutKind(one, QStringLiteral("lists")), QStringList{"1|Verarbeitung durchgeführt. Es wurde ein Eintrag geändert"});
}

TEST_F(PathChangeTest, ReadOnlyModeAndWildcardsChangeNothing)
{
    // Both refusals come before any change: read-only mode with an error, a wildcard in the old
    // text with exit code 2. The comparison with the snapshot at the end covers library and lists
    // for both calls.
    const auto ro = Cli({"playlist", "pathchange", "/old/music", "/new/music", "--lists", "--readonly"});
    EXPECT_NE(ro.exitCode, 0);
    EXPECT_TRUE(ro.err.contains(QStringLiteral("schreibgeschützt"))) << ro.err.toStdString();
    const auto wild = Cli({"playlist", "pathchange", "/old/*", "/new/music"});
    EXPECT_EQ(wild.exitCode, 2);
    EXPECT_TRUE(wild.err.contains(QStringLiteral("Platzhaltern")));
    EXPECT_EQ(State(), snapshot);
}

TEST_F(PathChangeTest, ARegularExpressionChangesTheLinesItMatches)
{
    // The groups carry over what must stay. For "  /old/music/A/2.mp3" $1 is the two spaces; for
    // "/old/musicbox/3.mp3" $3 is "box", which gives "/srv/musicbox/3.mp3". The comment line does
    // not match because only white space may stand before "/old". That makes three lines.
    const QString out = Ok({"playlist", "pathchange", "^(\\s*)/old/(music)(box)?", "$1/srv/$2$3", "--regex", "--list", list});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("lists")).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
    EXPECT_EQ(Read(list), QByteArray("#EXTM3U\n# /old/music stays a comment\n#EXTINF:1,x\n/srv/music/A/1.mp3\n  /srv/music/A/2.mp3\n"
                                     "/srv/musicbox/3.mp3\n"));
    // The library is not touched by a change of lists; a broken expression matches nothing.
    EXPECT_EQ(Sql("select filename from title where trackid = 1"), QStringList{"/old/music/A/1.mp3"});
    // The call with the broken expression still ends with exit code 0 and reports no changes
    // instead of an error.
    const QString broken = Ok({"playlist", "pathchange", "(unclosed", "x", "--regex", "--list", list});
    EXPECT_EQ(RowsWithoutKind(broken, QStringLiteral("lists")), QStringList{"0|Es wurden keine Einträge geändert!"});
}

// A regular expression is matched against every line, comments too; a
// leading part only against the path lines that start with it.
TEST_F(PathChangeTest, ARegularExpressionChangesCommentLinesToo)
{
    // The lookahead asks for a slash or a space after "music". The comment has the space and the
    // two paths below A have the slash, which makes three; "/old/musicbox" has a "b" there and
    // stays.
    const QString out = Ok({"playlist", "pathchange", "/old/music(?=/| )", "/srv/music", "--regex", "--list", list});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("lists")), QStringList{"3|Verarbeitung durchgeführt. Es wurden 3 Einträge geändert"});
    EXPECT_EQ(Read(list), QByteArray("#EXTM3U\n# /srv/music stays a comment\n#EXTINF:1,x\n/srv/music/A/1.mp3\n  /srv/music/A/2.mp3\n"
                                     "/old/musicbox/3.mp3\n"));
    // A match that gives the line back as it was changes nothing and counts nothing.
    const QString same = Ok({"playlist", "pathchange", "^#EXTM3U$", "#EXTM3U", "--regex", "--list", list});
    EXPECT_EQ(RowsWithoutKind(same, QStringLiteral("lists")), QStringList{"0|Es wurden keine Einträge geändert!"});
    // The first change rewrote the list, so its original text is put back before the prefix is
    // tried.
    Write(list, listBytes);
    // Here the leading part itself begins with "#", so the comment line does start with it and is
    // changed as a plain prefix; the path lines do not and keep "/old".
    const QString prefix = Ok({"playlist", "pathchange", "# /old", "# /srv", "--no-library", "--list", list});
    EXPECT_EQ(RowsWithoutKind(prefix, QStringLiteral("lists")), QStringList{"1|Verarbeitung durchgeführt. Es wurde ein Eintrag geändert"});
    EXPECT_TRUE(Read(list).startsWith("#EXTM3U\n# /srv/music stays a comment\n#EXTINF:1,x\n/old/music/A/1.mp3\n"));
}

// The playlist dialog proposes the lists' own top folder (or drive) for both texts.
TEST(PathChangeStart, TheFolderOfTheFirstListUpToItsFirstDelimiterAfterTheSecondCharacter)
{
    // Skipping two characters steps over a leading slash, a drive letter with its colon, or the
    // two backslashes of a share. "D:\Music\Lists\a.m3u" thus ends at the backslash after "D:",
    // and "\\server\share\l.m3u8" at the one after "server". "/a.m3u" has no later delimiter and
    // gives its folder "/"; a bare name has no folder and gives nothing.
    const struct {
        const char* playlist;
        const char* start;
    } rows[] = {
        {"/home/anna/lists/a.m3u", "/home/"}, {"/a/b.m3u", "/a/"}, {"/a.m3u", "/"}, {"D:\\Music\\Lists\\a.m3u", "D:\\"},
        {"\\\\server\\share\\l.m3u8", "\\\\server\\"}, {"a.m3u", ""},
    };
    for (const auto& r : rows) {
        const auto out = mmktest::Mmkcli({"call", "TPathChange.PlaylistStartText", QString::fromUtf8(r.playlist)});
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        // The output ends in a line break, which trimming removes; the row without a folder is
        // then an empty text.
        EXPECT_EQ(out.out.trimmed(), QString::fromUtf8(r.start)) << r.playlist;
    }
}

TEST_F(LibraryTest, AListFromWindowsResolvesAfterItsPrefixIsMapped)
{
    if (!HaveEncoders())
        GTEST_SKIP() << "sox or lame missing";
    const QString music = root + QStringLiteral("/new music");
    Mp3(music + QStringLiteral("/Anna/Hits/01 - Sun.mp3"), QStringLiteral("Anna"), QStringLiteral("Hits"), QStringLiteral("Sun"));
    Mp3(music + QStringLiteral("/Anna/Hits/02 - Rain.mp3"), QStringLiteral("Anna"), QStringLiteral("Hits"), QStringLiteral("Rain"));
    // A folder whose name looks like an MP3 file: the third entry will point at it once the prefix
    // is mapped, and must still not resolve.
    QDir().mkpath(music + QStringLiteral("/a folder.mp3"));
    const QString list = root + QStringLiteral("/lists/win.m3u");
    // The second entry differs twice from what is on disk: its drive and folder are in lower case,
    // and it ends in .wma where only an .mp3 exists. The last entry is an existing path that is no
    // ordinary file.
    Write(list, "#EXTM3U\r\n#EXTINF:1,Sun\r\nD:\\Music\\Anna\\Hits\\01 - Sun.mp3\r\nd:\\music\\Anna\\Hits\\02 - Rain.wma\r\n"
                "D:\\Music\\a folder.mp3\r\n/dev/zero\r\n");
    const QString before = Ok({"playlist", "resolve", list});
    // The second field is the match state; -1 means unresolved, which holds for the whole list
    // while it still names the drive.
    for (const QString& item : RowsWithoutKind(before, QStringLiteral("item")))
        EXPECT_EQ(item.section(QLatin1Char('|'), 1, 1), QStringLiteral("-1")) << item.toStdString();
    // Three lines change, the one beginning "d:\music" included; /dev/zero lacks the prefix. The
    // resolved paths below have forward slashes throughout.
    const QString change = Ok({"playlist", "pathchange", "D:\\Music", music, "--no-library", "--list", list});
    EXPECT_EQ(RowsWithoutKind(change, QStringLiteral("lists")).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
    const QStringList items = RowsWithoutKind(Ok({"playlist", "resolve", list}), QStringLiteral("item"));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], QStringLiteral("1|0|%1/Anna/Hits/01 - Sun.mp3|%1/Anna/Hits/01 - Sun.mp3|Anna|Hits|Sun|True").arg(music));
    // Only an ".mp3" is there: the first audio extension that exists wins.
    EXPECT_EQ(items[1], QStringLiteral("2|0|%1/Anna/Hits/02 - Rain.mp3|%1/Anna/Hits/02 - Rain.mp3|Anna|Hits|Rain|True").arg(music));
    // A folder and a device are no files.
    EXPECT_TRUE(items[2].startsWith(QStringLiteral("3|-1|"))) << items[2].toStdString();
    EXPECT_TRUE(items[3].startsWith(QStringLiteral("4|-1|/dev/zero|")) && items[3].endsWith(QStringLiteral("|False")));
}

TEST_F(LibraryTest, TheRepairPointsAMovedEntryAtTheLibrarysNewPath)
{
    if (!HaveEncoders())
        GTEST_SKIP() << "sox or lame missing";
    // The library knows the title under its new folder; the list still names the old one.
    const QString moved = Mp3(root + QStringLiteral("/new/Anna/Hits/01 - Sun.mp3"), QStringLiteral("Anna"), QStringLiteral("Hits"),
                              QStringLiteral("Sun"));
    // This file exists but is not imported, so the repair has to leave an entry alone when its
    // file is there, whether or not the library knows it.
    const QString kept = Mp3(root + QStringLiteral("/kept/Rain.mp3"), QStringLiteral("Bert"), QStringLiteral("B"), QStringLiteral("Rain"));
    EXPECT_EQ(RowsWithoutKind(Ok({"import", moved}), QStringLiteral("imported")).size(), 1);
    const QString list = root + QStringLiteral("/lists/party.m3u");
    Write(list, QStringLiteral("#EXTM3U\n#EXTINF:1,Sun\n%1\n%2\n%3\n")
                    .arg(root + QStringLiteral("/old/Anna/Hits/01 - Sun.mp3"), kept, root + QStringLiteral("/old/Nobody/None/Gone.mp3"))
                    .toUtf8());
    const QString out = Ok({"playlist", "repair", list});
    const QStringList rows = RowsWithoutKind(out, QStringLiteral("repair"));
    ASSERT_EQ(rows.size(), 3) << out.toStdString();
    // The fields are the state, its text, the position, the path in the list, the path found, then
    // artist, album and title. Here the last two paths differ; for the unchanged entry below they
    // are the same.
    EXPECT_EQ(rows[0], QStringLiteral("1|eindeutiger Treffer|1|%1|%2|Anna|Hits|Sun").arg(root + "/old/Anna/Hits/01 - Sun.mp3", moved));
    EXPECT_EQ(rows[1], QStringLiteral("0|unverändert|2|%1|%1|Bert|B|Rain").arg(kept));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("-1|nicht gefunden|3|"))) << rows[2].toStdString();
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("modified")), QStringList{"1"});
    EXPECT_TRUE(Read(list).contains("/old/Anna")) << "nothing is written before a save";

    // The saved lines as paths (the list names them relative to its folder).
    const auto savedPaths = [&list] {
        QStringList paths;
        for (const QString& line : Lines(QString::fromUtf8(Read(list))))
            paths << QDir::cleanPath(QFileInfo(list).dir().absoluteFilePath(line.trimmed()));
        return paths;
    };
    // Saving writes one path per entry: the moved one at its new place, an
    // unresolved one as it was, no comment lines.
    const QString saved = Ok({"playlist", "repair", list, "--save"});
    // The save resets the count of modified entries, which was 1 before it.
    EXPECT_EQ(RowsWithoutKind(saved, QStringLiteral("modified")), QStringList{"0"});
    EXPECT_EQ(savedPaths(), (QStringList{moved, kept, root + QStringLiteral("/old/Nobody/None/Gone.mp3")}));
    // Read again, the list is whole: nothing left to repair but the lost entry.
    const QStringList again = RowsWithoutKind(Ok({"playlist", "repair", list}), QStringLiteral("repair"));
    ASSERT_EQ(again.size(), 3);
    EXPECT_TRUE(again[0].startsWith(QStringLiteral("0|unverändert|1|"))) << again[0].toStdString();

    // The user's corrections: a file for the lost entry, the second one deleted.
    const QString fixed = Ok({"playlist", "repair", list, "--assign", "3", kept, "--delete", "2", "--save"});
    const QStringList after = RowsWithoutKind(fixed, QStringLiteral("repair"));
    ASSERT_EQ(after.size(), 2) << fixed.toStdString();
    EXPECT_TRUE(after[1].startsWith(QStringLiteral("6|editiert|2|"))) << "positions close up after a delete";
    EXPECT_EQ(savedPaths(), (QStringList{moved, kept}));
}

TEST_F(LibraryTest, LookUpsGiveTheMatchStates)
{
    if (!HaveEncoders())
        GTEST_SKIP() << "sox or lame missing";
    const QString src = root + QStringLiteral("/src");
    // The titles are chosen for their overlaps: "Sun" is on two albums of Anna, "Rain" on one,
    // "Zed" holds neither, and Bert has only "Moon". The expected states below depend on exactly
    // this set.
    QStringList files{Mp3(src + "/1.mp3", "Anna", "Hits", "Sun"), Mp3(src + "/2.mp3", "Anna", "Hits", "Rain"),
                      Mp3(src + "/3.mp3", "Anna", "Other", "Sun"), Mp3(src + "/4.mp3", "Anna", "Zed", "Snow"),
                      Mp3(src + "/5.mp3", "Bert", "B", "Moon")};
    EXPECT_EQ(RowsWithoutKind(Ok(QStringList{"import"} + files), QStringLiteral("imported")).size(), 5);
    // Each case is artist, album, title and the expected state. Anna with Sun and no album gives
    // 2; with the album Zed, which has no Sun, it gives 3. Bert has neither song: Rain, which
    // exists once, gives 4, and Sun, which exists twice, gives 5.
    struct Case {
        QStringList in;
        QString state;
    } cases[] = {{{"Anna", "Hits", "Sun"}, "1"},  {{"Anna", "", "Sun"}, "2"},   {{"Anna", "Other", "Rain"}, "2"},
                 {{"Anna", "Zed", "Sun"}, "3"},   {{"Bert", "", "Rain"}, "4"},  {{"Bert", "", "Sun"}, "5"},
                 {{"Nobody", "Anna", "Rain"}, "1"}, {{"Nobody", "None", "Sun"}, "-1"}};
    for (const Case& c : cases) {
        const QString row = RowsWithoutKind(Ok(QStringList{"call", "TResolvePlaylist.RematchItem"} + c.in), QStringLiteral("item")).value(0);
        EXPECT_EQ(row.section(QLatin1Char('|'), 1, 1), c.state) << c.in.join('/').toStdString() << ": " << row.toStdString();
    }
    // The artist was given in the album's place. The look-up tries the two the other way round,
    // and the row shows them swapped: Anna as artist, Nobody as album.
    const QString swapped = RowsWithoutKind(Ok({"call", "TResolvePlaylist.RematchItem", "Nobody", "Anna", "Rain"}), QStringLiteral("item")).value(0);
    EXPECT_TRUE(swapped.contains(QStringLiteral("|Anna|Nobody|Rain|"))) << swapped.toStdString();
    // Lost characters as "?": the wildcard search; "%" and "_" of a name are no wildcards.
    EXPECT_EQ(RowsWithoutKind(Ok({"call", "TResolvePlaylist.MatchWithWildcards", "An?a", "Hi?s", "Sun"}), QStringLiteral("item")).value(0).section('|', 1, 1),
              QStringLiteral("4"));
    EXPECT_EQ(RowsWithoutKind(Ok({"call", "TResolvePlaylist.MatchWithWildcards", "A%?a", "Hits", "Sun"}), QStringLiteral("item")).value(0).section('|', 1, 1),
              QStringLiteral("-1"));
    // More than 20 hits resolve nothing.
    QStringList values;
    // Twenty-one is the smallest count above the limit. The ids start at 100 to stay clear of the
    // five imported titles, and the rows are put in by SQL, so no files are needed.
    for (int i = 0; i < 21; ++i)
        values << QStringLiteral("(%1, 1, 1, 'Many', 'MANY', '/x/%1.mp3', 1, 0)").arg(100 + i);
    Ok({"sql", "insert into title (trackid, artistid, albumid, trackname, TrackNameCI, filename, main, deleted) values " + values.join(',')});
    const QString many = RowsWithoutKind(Ok({"call", "TResolvePlaylist.RematchItem", "Anna", "", "Many"}), QStringLiteral("item")).value(0);
    EXPECT_TRUE(many.startsWith(QStringLiteral("1|-1||"))) << many.toStdString();
}

TEST_F(LibraryTest, AReadOnlyListFolderStopsTheSaveWithAClearError)
{
    // The superuser may write into a folder whatever its mode says, so under that account the
    // driver has to run as another user through setpriv. The trial run with "true" finds out
    // whether this is possible here.
    const bool root0 = ::geteuid() == 0;
    if (root0 && mmktest::Run(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", "true"}).exitCode != 0)
        GTEST_SKIP() << "cannot run as an ordinary user";
    const QString home = root + QStringLiteral("/home");
    const QString lists = root + QStringLiteral("/locked");
    QDir().mkpath(home);
    Write(lists + QStringLiteral("/l.m3u"), "old.mp3\n");
    // Opens the folders from home up to the test home, so that the other user can reach the list
    // and write its own data. The prefix check also ends the loop should the path not lie below
    // the test home.
    for (QString d = home; d.startsWith(mmktest::TestHome()) && d != mmktest::TestHome(); d = QFileInfo(d).path())
        ::chmod(QFile::encodeName(d).constData(), 0777);
    ::chmod(QFile::encodeName(mmktest::TestHome()).constData(), 0777);
    ::chmod(QFile::encodeName(lists + QStringLiteral("/l.m3u")).constData(), 0666);
    ::chmod(QFile::encodeName(lists).constData(), 0555);
    QStringList args;
    if (root0)
        args << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups");
    // Cli() is not used, because the command may need setpriv in front. The home, data and config
    // folders are therefore given by hand, all inside the folder opened above.
    args << QStringLiteral("env") << QStringLiteral("HOME=") + home << QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/data")
         << QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/config") << mmktest::MmkcliPath() << QStringLiteral("playlist")
         << QStringLiteral("save") << lists + QStringLiteral("/l.m3u") << QStringLiteral("/new.mp3");
    // The list file itself is writable for everyone and only its folder is closed, so it is the
    // folder that stops the save. The folder is opened again straight after the run, before the
    // checks.
    const auto r = root0 ? mmktest::Run(QStringLiteral("setpriv"), args) : mmktest::Run(args.takeFirst(), args);
    ::chmod(QFile::encodeName(lists).constData(), 0755);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("l.m3u"))) << r.err.toStdString();
    // The old text is still whole, and neither a half-written nor a backup file is left beside it;
    // hidden files are counted as well.
    EXPECT_EQ(Read(lists + QStringLiteral("/l.m3u")), QByteArray("old.mp3\n"));
    EXPECT_EQ(QDir(lists).entryList(QDir::Files | QDir::Hidden), QStringList{"l.m3u"});
}

} // namespace
