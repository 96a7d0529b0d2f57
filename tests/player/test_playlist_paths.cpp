// The path algebra of playlist entries: lists made on Windows keep their
// rules, native lists split at "/" and "\" alike; the server prefix, the
// #EXTURL lines and the titles of #EXTINF lines.
#include "common/Utf8Text.h"
#include "player/PlaylistTool.h"

#include <gtest/gtest.h>

namespace {

// Each Case row becomes its own test in one of two parameterized suites: the body turns a and b
// into QStrings with U, hands them to a static function of TPlaylistTool and compares the result
// with want. In every row a is the folder, ending in its separator, and its form picks the rules:
// a drive or "\\server" start means Windows, a leading "/" means native. The plain tests further
// down call the class with literals instead.
struct Case {
    const char* a;
    const char* b;
    const char* want;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Case. Without it a failing row would be shown as the raw bytes of three pointers.
void PrintTo(const Case& c, std::ostream* os) { *os << c.a << " | " << c.b; }

using mmktest::U;

// Empty, but needed as a type of its own: every TEST_P of a suite runs with all rows instantiated
// for it, so sharing one class with RelativeName would send each table through both functions.
class ExpandEntry : public ::testing::TestWithParam<Case> {};

TEST_P(ExpandEntry, GivesTheAbsoluteName)
{
    const Case c = GetParam();
    EXPECT_EQ(TPlaylistTool::ExpandPlaylistEntry(U(c.a), U(c.b)), U(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ExpandEntry,
    ::testing::Values(Case{"C:\\Lists\\", "a.mp3", "C:\\Lists\\a.mp3"}, Case{"C:\\Lists\\", "..\\Music\\a.mp3", "C:\\Music\\a.mp3"},
                      Case{"C:\\Lists\\", "\\Music\\a.mp3", "C:\\Music\\a.mp3"}, Case{"C:\\Lists\\", "D:\\x\\a.mp3", "D:\\x\\a.mp3"},
                      // "/" separates nothing against a Windows folder.
                      Case{"C:\\Lists\\", "sub/dir/a.mp3", "C:\\Lists\\sub/dir/a.mp3"},
                      // The root of a UNC folder is its server, not its share.
                      Case{"\\\\server\\share\\lists\\", "\\Music\\a.mp3", "\\\\server\\Music\\a.mp3"},
                      Case{"C:\\Lists\\", "..\\..\\..\\a.mp3", "C:\\a.mp3"}, Case{"C:\\Lists\\", ".\\x\\.\\a.mp3", "C:\\Lists\\x\\a.mp3"}));

// Five ".." against the three folders home, u and lists end at "/", again without an error. A
// colon alone makes neither a drive nor a URL: "Ärger: Live 1999" is still joined to the folder,
// while the http entry comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Native, ExpandEntry,
    ::testing::Values(Case{"/home/u/lists/", "a.mp3", "/home/u/lists/a.mp3"},
                      Case{"/home/u/lists/", "../Music/a.mp3", "/home/u/Music/a.mp3"},
                      Case{"/home/u/lists/", "..\\Music\\a.mp3", "/home/u/Music/a.mp3"},
                      Case{"/home/u/lists/", "sub/dir/a.mp3", "/home/u/lists/sub/dir/a.mp3"},
                      Case{"/home/u/lists/", "/abs/a.mp3", "/abs/a.mp3"}, Case{"/home/u/lists/", "\\Music\\a.mp3", "/Music/a.mp3"},
                      // Windows names stay text: a path change maps them later.
                      Case{"/home/u/lists/", "C:\\x\\a.mp3", "C:\\x\\a.mp3"},
                      Case{"/home/u/lists/", "\\\\nas\\music\\a.mp3", "\\\\nas\\music\\a.mp3"},
                      Case{"/home/u/lists/", "../../../../../a.mp3", "/a.mp3"},
                      Case{"/home/u/lists/", "http://radio.example/stream", "http://radio.example/stream"},
                      Case{"/home/u/lists/", "Ärger: Live 1999/😀 日本.mp3", "/home/u/lists/Ärger: Live 1999/😀 日本.mp3"}));

class RelativeName : public ::testing::TestWithParam<Case> {};

TEST_P(RelativeName, IsRelativeWherePossible)
{
    const Case c = GetParam();
    // The folder goes first, the file second; a file sharing no root with the folder comes back as
    // it was.
    EXPECT_EQ(TPlaylistTool::MakeRelativeFileName(U(c.a), U(c.b)), U(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Both, RelativeName,
    ::testing::Values(Case{"C:\\Lists\\", "C:\\Music\\a.mp3", "..\\Music\\a.mp3"},
                      Case{"C:\\Lists\\", "c:\\lists\\Sub\\a.mp3", "Sub\\a.mp3"}, Case{"C:\\Lists\\", "C:\\Lists\\a.mp3", "a.mp3"},
                      Case{"C:\\Lists\\", "D:\\a.mp3", "D:\\a.mp3"}, Case{"C:\\Lists\\", "\\\\server\\x\\a.mp3", "\\\\server\\x\\a.mp3"},
                      Case{"/home/u/lists/", "/home/u/music/a.mp3", "../music/a.mp3"},
                      Case{"/home/u/lists/", "/home/u/lists/sub/a.mp3", "sub/a.mp3"},
                      // Native names keep their case: another spelling is another folder.
                      Case{"/home/u/lists/", "/home/u/Lists/a.mp3", "../Lists/a.mp3"},
                      Case{"/home/u/lists/", "C:\\Music\\a.mp3", "C:\\Music\\a.mp3"},
                      Case{"/home/u/lists/", "a.mp3", "a.mp3"}));

TEST(PlaylistPaths, NormalizeAndCombineFollowTheirForm)
{
    // The first ".." cancels a, the second has nothing left above the drive. The result is a
    // folder name and gets a closing separator.
    EXPECT_EQ(TPlaylistTool::NormalizePath(QStringLiteral("C:\\a\\..\\..\\b\\.\\c")), QStringLiteral("C:\\b\\c\\"));
    EXPECT_EQ(TPlaylistTool::NormalizePath(QStringLiteral("\\\\server\\share\\\\x")), QStringLiteral("\\\\server\\share\\x\\"));
    EXPECT_EQ(TPlaylistTool::NormalizePath(QStringLiteral("/a//b/./../c")), QStringLiteral("/a/c/"));
    // An empty path must not get the closing separator, which would turn it into the root. The
    // comparison does not tell a null QString from an empty one.
    EXPECT_EQ(TPlaylistTool::NormalizePath(QString()), QString());
    // A second path that is absolute replaces the first.
    EXPECT_EQ(TPlaylistTool::CombinePath(QStringLiteral("C:\\Lists"), QStringLiteral("\\\\srv\\x")), QStringLiteral("\\\\srv\\x\\"));
    EXPECT_EQ(TPlaylistTool::CombinePath(QStringLiteral("/home/u"), QStringLiteral("x/../y")), QStringLiteral("/home/u/y/"));
    QStringList c;
    TPlaylistTool::SplitPathComponents(QStringLiteral("\\\\server\\share\\x\\"), c);
    // The server keeps its two backslashes and counts as one component.
    EXPECT_EQ(c, (QStringList{QStringLiteral("\\\\server"), QStringLiteral("share"), QStringLiteral("x")}));
    // The filled list is passed in again on purpose: its old entries must be replaced, not added
    // to.
    TPlaylistTool::SplitPathComponents(QStringLiteral("/home/u/"), c);
    // The empty first component stands for the leading "/".
    EXPECT_EQ(c, (QStringList{QString(), QStringLiteral("home"), QStringLiteral("u")}));
    EXPECT_EQ(TPlaylistTool::ExtractRelativePath(QStringLiteral("/a/b/"), QStringLiteral("/a/b/")), QString());
    EXPECT_EQ(TPlaylistTool::SlashesToBackslashes(QStringLiteral("a/b\\c")), QStringLiteral("a\\b\\c"));
}

TEST(PlaylistPaths, ServerPrefixReadAndWritten)
{
    const QString server = QStringLiteral("\\\\server");
    // Read: a root-relative line is a path on the server and expands there.
    const QString read = TPlaylistTool::AddServerPrefix(QStringLiteral("\\Music\\a.mp3"), server);
    EXPECT_EQ(read, QStringLiteral("\\\\server\\Music\\a.mp3"));
    EXPECT_EQ(TPlaylistTool::ExpandPlaylistEntry(QStringLiteral("/home/u/lists/"), read), read);
    // Written: the server goes again.
    EXPECT_EQ(TPlaylistTool::CutServerPrefix(read, server), QStringLiteral("\\Music\\a.mp3"));
    // Native absolute lines are paths here and never get the prefix.
    EXPECT_EQ(TPlaylistTool::AddServerPrefix(QStringLiteral("/Music/a.mp3"), server), QStringLiteral("/Music/a.mp3"));
    EXPECT_EQ(TPlaylistTool::AddServerPrefix(QStringLiteral("\\\\other\\a.mp3"), server), QStringLiteral("\\\\other\\a.mp3"));
    // A mount point as the server: written in the form every machine reads.
    const QString mount = QStringLiteral("/mnt/nas");
    EXPECT_EQ(TPlaylistTool::CutServerPrefix(QStringLiteral("/mnt/nas/Music/a.mp3"), mount), QStringLiteral("\\Music\\a.mp3"));
    EXPECT_EQ(TPlaylistTool::ExpandPlaylistEntry(QStringLiteral("/x/"), TPlaylistTool::AddServerPrefix(QStringLiteral("\\Music\\a.mp3"), mount)),
              QStringLiteral("/mnt/nas/Music/a.mp3"));
    // Whole names only.
    EXPECT_EQ(TPlaylistTool::CutServerPrefix(QStringLiteral("/mnt/nasty/a.mp3"), mount), QStringLiteral("/mnt/nasty/a.mp3"));
}

TEST(PlaylistPaths, ExtUrlLines)
{
    TPlaylistOptions o;
    // With this set, the drive or the server name is left out of the URL.
    o.CutExtUrlServerInPlaylist = true;
    EXPECT_EQ(TPlaylistTool::ExtUrlLine(QStringLiteral("C:\\Music\\A B\\x.mp3"), o), QStringLiteral("#EXTURL:file:///Music/A%20B/x.mp3"));
    EXPECT_EQ(TPlaylistTool::ExtUrlLine(QStringLiteral("\\\\srv\\share\\x.mp3"), o), QStringLiteral("#EXTURL:file:///share/x.mp3"));
    o.CutExtUrlServerInPlaylist = false;
    // A drive path names the drive, not a host.
    EXPECT_EQ(TPlaylistTool::ExtUrlLine(QStringLiteral("C:\\Music\\A B\\x.mp3"), o), QStringLiteral("#EXTURL:file:///C:/Music/A%20B/x.mp3"));
    // "#" and "%" must be escaped, or a URL reader would take them for a fragment or an escape. Ä
    // gives two bytes, C3 84, because UTF-8 is in force until it is switched off below.
    EXPECT_EQ(TPlaylistTool::ExtUrlLine(QStringLiteral("/m/Ä [1] #2+%.mp3"), o),
              QStringLiteral("#EXTURL:file:///m/%C3%84%20%5B1%5D%20%232%2B%25.mp3"));
    o.UseExtUrlInPlaylistUTF8 = false;
    // Without UTF-8 the same letter is the single byte C4.
    EXPECT_EQ(TPlaylistTool::ExtUrlLine(QStringLiteral("/m/Ä.mp3"), o), QStringLiteral("#EXTURL:file:///m/%C4.mp3"));
}

TEST(PlaylistPaths, ExtInfTitlesAndSeconds)
{
    // Without a settings model the mask is "%Title%".
    EXPECT_EQ(TPlaylistTool::FormatPlaylistTitle(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Song"), QStringLiteral("5")),
              QStringLiteral("Song"));
    // Durations are fractions of a day, hence the division by 86400. Seconds round to the nearest:
    // 215.4 gives 215, 215.5 gives 216.
    EXPECT_EQ(TPlaylistTool::ExtInfLine(215.4 / 86400.0, QStringLiteral("x")), QStringLiteral("#EXTINF:215,x"));
    EXPECT_EQ(TPlaylistTool::ExtInfLine(215.5 / 86400.0, QStringLiteral("x")), QStringLiteral("#EXTINF:216,x"));
    // A negative duration keeps its sign.
    EXPECT_EQ(TPlaylistTool::DurationToSeconds(-1.0 / 86400.0), -1);
    // A value far beyond any integer type gives 0; converting it directly would be undefined
    // behaviour.
    EXPECT_EQ(TPlaylistTool::DurationToSeconds(1e300), 0);
}

} // namespace
