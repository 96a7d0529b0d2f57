// The main window's command logic without windows: flag and reset
// statements over a small library (undone by rolling the level back), the
// menu builders, the stored short-cuts and tool bar, and the key table.
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "import/ImportTestUtil.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MenuFillers.h"
#include "mainwindow/TitleFlags.h"
#include "settingsui/ToolbarConfig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using importtest::Column;
using importtest::Exec;

// Two folders; artist 1 with albums 10 (folder 5) and 11 (folder 6), artist
// 2 with album 12 (folder 5); two titles per album, all committed.
struct FlagsTest : ::testing::Test {
    // The rows are committed first and a new level is opened for the test, so the rollback in
    // TearDown takes back only what the test changed.
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        // Starts from empty tables, since the tests count and list rows without excluding others.
        for (const char* t : {"title", "album", "artist", "puidcache"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (int a : {1, 2})
            Exec(QStringLiteral("insert into artist (artistid, artistname, main, preview, deleted, reviewed, ambiguous, mbid) "
                                "values (%1, 'A%1', 1, 0, 0, 1, 1, 'm%1')").arg(a));
        // Each row holds the album, its artist and its folder. With two titles each from 100 on,
        // album 10 has 100 and 101, album 11 has 102 and 103, album 12 has 104 and 105.
        const int albums[][3] = {{10, 1, 5}, {11, 1, 6}, {12, 2, 5}};
        int track = 100;
        for (const auto& al : albums) {
            Exec(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, preview, deleted, reviewed, complete, ambiguous, mbid) "
                                "values (%1, %2, %3, 'Al%1', 1, 0, 0, 0, 0, 1, 'x')").arg(al[0]).arg(al[1]).arg(al[2]));
            // The values are chosen so that each reset leaves a trace: the estimated bitrate 96
            // differs from 128, the quality is 3, and both gain flags and the fingerprint columns
            // are set.
            for (int i = 0; i < 2; ++i, ++track)
                Exec(QStringLiteral("insert into title (trackid, albumid, artistid, trackname, filename, main, preview, deleted, IsProtected, "
                                    "hasReplayGain, hasMP3Gain, bitrate, estimatedbitrate, quality, puid, puidstate, fpchk) "
                                    "values (%1, %2, %3, 'T%1', '/m/t%1.mp3', 1, 0, 0, 0, 1, 1, 128, 96, 3, 'p', 1, 1)")
                         .arg(track).arg(al[0]).arg(al[1]));
        }
        Exec(QStringLiteral("insert into puidcache (puid) values ('p')"));
        GlobalConnection->CommitTrans();
        // Taken after the commit and before the test's level, so it is the state that the rollback
        // must bring back.
        before = Snapshot();
        GlobalConnection->BeginTrans();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, and then there may be no connection to roll
        // back.
        if (GlobalConnection && GlobalConnection->Connected()) {
            // The rollback has to come before the comparison. The tests thus also check that the
            // statements they call do not commit on their own.
            GlobalConnection->Rollback();
            EXPECT_EQ(Snapshot(), before) << "rolling the level back restores every row";
        }
    }
    // All columns of the four tables in row order, so that two calls over the same data give equal
    // lists.
    static QStringList Snapshot()
    {
        QStringList s;
        for (const char* t : {"title", "album", "artist", "puidcache"})
            s << Column(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(t)));
        return s;
    }
    QStringList before;
};

TEST_F(FlagsTest, ProtectionOfTitlesAndNodes)
{
    // Titles from two albums are protected and one is released again. Title 103 must stay
    // protected, so the second call may touch only its own id.
    titleflags::ProtectTitles({100, 103}, true);
    EXPECT_EQ(Column("select trackid from title where IsProtected = 1 order by trackid"), (QStringList{"100", "103"}));
    titleflags::ProtectTitles({100}, false);
    EXPECT_EQ(Column("select trackid from title where IsProtected = 1"), QStringList{"103"});

    // A value of -1 means that this part of the node is not given. The last field is the
    // function's result, false when no part is given and nothing runs.
    struct Case { int album, artist, folder; QStringList protectedTracks; bool ran; };
    // Artist 1 also owns album 11, but that lies in folder 6, so with folder 5 only 100 and 101
    // are hit. Folder 5 alone takes in albums 10 and 12 and so titles of both artists.
    const Case cases[] = {
        {10, -1, -1, {"100", "101"}, true},
        {-1, 1, 5, {"100", "101"}, true},              // the artist only inside its folder
        {-1, -1, 5, {"100", "101", "104", "105"}, true}, // every album of the folder
        {-1, -1, -1, {}, false},
    };
    for (const Case& c : cases) {
        // Clears the marks of the previous row, which would otherwise show up in this one.
        Exec("update title set IsProtected = 0");
        EXPECT_EQ(titleflags::ProtectNode(c.album, c.artist, c.folder, true), c.ran);
        EXPECT_EQ(Column("select trackid from title where IsProtected = 1 order by trackid"), c.protectedTracks)
            << c.album << " " << c.artist << " " << c.folder;
    }
}

TEST_F(FlagsTest, AlbumReviewMarksGoThroughPreviewCopies)
{
    // The expected text is reviewed, complete, ambiguous and mbid. Value 1 marks the album as
    // reviewed and 2 as complete too, both leaving the last two columns alone. Value 0 takes the
    // review back and also clears ambiguous and mbid.
    struct Case { int value; QString expected; };
    const Case cases[] = {{1, "1|0|1|x"}, {2, "1|1|1|x"}, {0, "0|0|0|"}};
    for (const Case& c : cases) {
        // The three values are set one after the other on the same albums, so the later rounds
        // work on copies that already exist.
        titleflags::SetAlbumReview({10, 12}, c.value);
        EXPECT_EQ(Column("select reviewed, complete, ambiguous, mbid from album where albumid = 10 and preview = 1"), QStringList{c.expected});
        // The committed row stays as it was until the commit.
        EXPECT_EQ(Column("select reviewed from album where albumid = 10 and preview = 0"), QStringList{"0"});
    }
    // Two albums over three rounds still make two copies: a copy is reused and not made again.
    EXPECT_EQ(Column("select count(*) from album where preview = 1"), QStringList{"2"});
    // Without albums the function does nothing and says so.
    EXPECT_FALSE(titleflags::SetAlbumReview({}, 1));
}

TEST_F(FlagsTest, CancelledPreviewModeKeepsTheCopiesMade)
{
    // The Cancel button is answered after the second album: its copy and the
    // first one stay, the third album is left as it was.
    int asked = 0;
    // Collects the position and the total of each progress call, one pair per album.
    QList<int> shown;
    // The cancel question returns true at its second call, which comes after album 11 has been
    // copied. Progress thus shows 0 of 3 and 1 of 3, and album 12 is not started.
    const auto r = titleflags::CopyToPreview({10, 11, 12}, true, [&](int i, int n) { shown << i << n; }, [&] { return ++asked == 2; });
    EXPECT_EQ(r.Copied, 2);
    // A cancelled run must not report its copies as committed, although they remain.
    EXPECT_FALSE(r.Committed);
    EXPECT_EQ(shown, (QList<int>{0, 3, 1, 3}));
    EXPECT_EQ(Column("select albumid from album where preview = 1 order by albumid"), (QStringList{"10", "11"}));
    EXPECT_EQ(Column("select count(*) from title where preview = 1 and albumid = 12"), QStringList{"0"});
    // Titles one by one: without a cancel every id gets its copy.
    const auto t = titleflags::CopyToPreview({104, 105}, false, {}, {});
    // The second argument false makes the ids count as titles. Both callbacks are empty here, so
    // the function has to work without them.
    EXPECT_EQ(t.Copied, 2);
    EXPECT_EQ(Column("select trackid from title where preview = 1 and trackid in (104, 105) order by trackid"), (QStringList{"104", "105"}));
}

TEST_F(FlagsTest, ArtistReviewMarks)
{
    // Albums 10 and 11 share artist 1, who is listed once.
    EXPECT_EQ(titleflags::ArtistsOfAlbums({10, 11, 12}), (QList<int>{1, 2}));
    titleflags::SetArtistReview({1}, 0);
    // Value 0 clears reviewed, ambiguous and mbid for artist 1 only. There are two rows although
    // the query does not look at preview, so artists are changed in place and not through copies
    // as albums are.
    EXPECT_EQ(Column("select artistid, reviewed, ambiguous, mbid from artist order by artistid"), (QStringList{"1|0|0|", "2|1|1|m2"}));
    titleflags::SetArtistReview({1, 2}, 2);
    // For an artist, value 2 gives reviewed = 1 just as value 1 would for an album, since this
    // mark has no further step.
    EXPECT_EQ(Column("select reviewed from artist order by artistid"), (QStringList{"1", "1"}));
}

// The resets build on each other within one test, so the expected lists grow from check to check.
TEST_F(FlagsTest, ResetsAndMarkOK)
{
    titleflags::ResetReplayGainFlags();
    // Reading both columns with distinct gives one row only if all titles agree. It also shows
    // that the MP3 gain flag is untouched until its own reset.
    EXPECT_EQ(Column("select distinct hasReplayGain, hasMP3Gain from title"), QStringList{"0|1"});
    titleflags::ResetMp3GainFlags();
    EXPECT_EQ(Column("select distinct hasMP3Gain from title"), QStringList{"0"});

    // A reset sets the estimated bitrate to the real one, 96 to 128. The scope decides what the
    // ids mean: title 101 first, then album 12, which adds 104 and 105, and at last all titles
    // without any ids.
    titleflags::ResetEstimatedBitrate(titleflags::bsTitles, {101});
    EXPECT_EQ(Column("select trackid from title where estimatedbitrate = bitrate"), QStringList{"101"});
    titleflags::ResetEstimatedBitrate(titleflags::bsAlbums, {12});
    EXPECT_EQ(Column("select trackid from title where estimatedbitrate = bitrate order by trackid"), (QStringList{"101", "104", "105"}));
    titleflags::ResetEstimatedBitrate(titleflags::bsAll, {});
    EXPECT_EQ(Column("select count(*) from title where estimatedbitrate <> bitrate"), QStringList{"0"});

    titleflags::ClearPuidInfo();
    // All three columns must become null. The cache table is emptied along with them.
    EXPECT_EQ(Column("select count(*) from title where puid is not null or puidstate is not null or fpchk is not null"), QStringList{"0"});
    EXPECT_EQ(Column("select count(*) from puidcache"), QStringList{"0"});

    // The title is found by its full file name, here that of title 102, and its quality goes from
    // 3 to 0. The empty name that follows must match no row.
    titleflags::MarkFileOK(QStringLiteral("/m/t102.mp3"));
    titleflags::MarkFileOK(QString()); // nothing
    EXPECT_EQ(Column("select trackid from title where quality = 0"), QStringList{"102"});
}

TEST_F(FlagsTest, ValuesWithQuotesStayValues)
{
    // Pasted into the statement as text, this name would end the string early and add a condition
    // that is true for each row, so all six titles would get quality 0. The count of 0 shows that
    // it is compared as a plain value.
    titleflags::MarkFileOK(QStringLiteral("/m/x' or '1'='1"));
    EXPECT_EQ(Column("select count(*) from title where quality = 0"), QStringList{"0"});
}

// Up to 20 albums are returned one by one in ascending order, whatever order the set has. Beyond
// that a single -1 stands for the whole lot.
TEST(PasteRecount, AtMostTwentyAlbumsOneByOne)
{
    QSet<int> three = {7, 3, 5};
    EXPECT_EQ(titleflags::PasteRecountAlbums(three), (QList<int>{3, 5, 7}));
    QSet<int> many;
    for (int i = 0; i < 26; ++i)
        many << i;
    EXPECT_EQ(titleflags::PasteRecountAlbums(many), QList<int>{-1});
    QSet<int> twenty;
    for (int i = 0; i < 20; ++i)
        twenty << i;
    // Exactly 20 is still listed one by one, which fixes the side of the limit that 20 is on.
    EXPECT_EQ(titleflags::PasteRecountAlbums(twenty).size(), 20);
}

// ---- menus ---------------------------------------------------------------------

QList<menufill::TFolderItem> Folders(const QStringList& names)
{
    QList<menufill::TFolderItem> r;
    // Ids run upwards from 10 in the order of the names, so a test knows them: the first name has
    // id 10, the third 12.
    int id = 10;
    for (const QString& n : names)
        r << menufill::TFolderItem{id++, n, false};
    return r;
}

// Flattens a menu into lines, parents before children, two blanks per level and "(off)" for
// disabled entries. A caption found without blanks in front is therefore an entry of the top
// level.
QStringList Shape(const QList<TMenuEntry>& entries, const QString& indent = QString())
{
    QStringList r;
    for (const TMenuEntry& e : entries) {
        r << indent + e.Caption + (e.Enabled ? QString() : QStringLiteral(" (off)"));
        r << Shape(e.Children, indent + QStringLiteral("  "));
    }
    return r;
}

TEST(FolderMenu, TwentyFlatTwentyOneGrouped)
{
    QStringList names;
    // Numbers are padded to two digits, so sorting by text and by number gives the same order.
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("Rock %1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(menufill::BuildFolderEntries(Folders(names)).size(), 20);
    names << QStringLiteral("Rock 20");
    const auto grouped = menufill::BuildFolderEntries(Folders(names));
    // One group "R" that holds all 21 (fewer than 31 share the letter).
    ASSERT_EQ(grouped.size(), 1);
    EXPECT_EQ(grouped.first().Caption, QStringLiteral("R"));
    EXPECT_EQ(grouped.first().Tag, -1);
    int leaves = 0;
    // A lambda cannot call itself by name through auto, so it is held in a std::function and
    // captured by reference. Entries with the tag -1 are groups and are not counted.
    std::function<void(const QList<TMenuEntry>&)> count = [&](const QList<TMenuEntry>& l) {
        for (const TMenuEntry& e : l) {
            if (e.Tag != -1)
                ++leaves;
            count(e.Children);
        }
    };
    count(grouped);
    // Grouping may rearrange the folders but must not lose or repeat any.
    EXPECT_EQ(leaves, 21);
}

// 22 folders are enough for grouping. "J" has 19 of them and becomes a group, while "A" with two
// and "Z" with one stay at the top level.
TEST(FolderMenu, RareFirstLettersStayDirect)
{
    QStringList names = {QStringLiteral("Ambient"), QStringLiteral("Avantgarde"), QStringLiteral("Zappa & Co")};
    for (int i = 0; i < 19; ++i)
        names << QStringLiteral("Jazz %1").arg(i, 2, 10, QLatin1Char('0'));
    // The menu follows the order it is given, so the names are sorted first.
    names.sort();
    const QStringList shape = Shape(menufill::BuildFolderEntries(Folders(names)));
    EXPECT_EQ(shape.first(), QStringLiteral("Ambient"));
    EXPECT_EQ(shape.at(1), QStringLiteral("Avantgarde"));
    EXPECT_EQ(shape.at(2), QStringLiteral("J"));
    // The ampersand is doubled because a single one in a menu caption marks the short-cut letter
    // and would not be shown.
    EXPECT_TRUE(shape.contains(QStringLiteral("Zappa && Co"))) << shape.join('\n').toStdString();
    EXPECT_FALSE(shape.contains(QStringLiteral("Z")));
}

TEST(FolderMenu, GroupedPrefixes)
{
    // Builds the stem with numbers from the first to the last, both included: 0 to 20 gives 21
    // names.
    auto names = [](const QString& stem, int from, int to, int width) {
        QStringList r;
        for (int i = from; i <= to; ++i)
            r << stem + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
        return r;
    };
    // Captions of the groups and the number of folders directly below each.
    std::function<QStringList(const QList<TMenuEntry>&, const QString&)> groups = [&](const QList<TMenuEntry>& l, const QString& indent) {
        QStringList r;
        for (const TMenuEntry& e : l)
            if (e.Tag == -1) {
                // Counts the folders directly in the group, not those in its subgroups. A group
                // that only leads on to another one shows 0.
                int direct = 0;
                for (const TMenuEntry& c : e.Children)
                    direct += c.Tag != -1 ? 1 : 0;
                r << indent + e.Caption + QStringLiteral(":%1").arg(direct);
                r << groups(e.Children, indent + QStringLiteral("  "));
            } else if (indent.isEmpty()) {
                // Folders outside any group are listed only at the top level. Inside a group the
                // number has already counted them.
                r << e.Caption;
            }
        return r;
    };
    struct Case { QStringList names; QStringList expected; };
    // In the third case 31 folders share "P" but only 25 share "Po", so the split ends at "P:31".
    // In the fourth, 35 share "Pop ", which becomes a group and parts again at the fifth
    // character: 10, 10, 10 and 5 for the numbers up to 34. The six "Punk" folders stay directly
    // under "P".
    const Case cases[] = {
        // At most 30 share the letter: one group of the letter.
        {names("Abc ", 0, 20, 2), {"A:21"}},
        // More than 30: a group per prefix length where the folders part ways
        // (at most 5 characters); a group holding only one group is skipped.
        {QStringList{"Jazz 1", "Jazz 2"} + names("Rock A", 0, 19, 2) + names("Rock B", 0, 19, 2), {"Jazz 1", "Jazz 2", "R:0", "  Rock :40"}},
        // The chain stops at the first length shared by fewer than 31.
        {names("Pop ", 0, 24, 2) + names("Punk ", 1, 6, 1), {"P:31"}},
        {names("Pop ", 0, 34, 2) + names("Punk ", 1, 6, 1), {"P:6", "  Pop :0", "    Pop 0:10", "    Pop 1:10", "    Pop 2:10", "    Pop 3:5"}},
        // Letters shared by at most two folders stay direct among the groups.
        {QStringList{"Ambient", "Avantgarde"} + names("Blues ", 0, 18, 2) + QStringList{"Zappa"}, {"Ambient", "Avantgarde", "B:19", "Zappa"}},
    };
    for (const Case& c : cases) {
        QStringList sorted = c.names;
        // Groups are formed from neighbours with the same beginning, so the names go in sorted.
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(groups(menufill::BuildFolderEntries(Folders(sorted)), QString()), c.expected) << c.names.first().toStdString();
    }
}

TEST(FolderMenu, StatesAndCache)
{
    auto entries = menufill::BuildFolderEntries(Folders({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // The folder with id 10 is off whatever the map says about it. With false as the last argument
    // another folder needs a true in the map, which here only C with id 12 has.
    menufill::SetFolderEntryStates(entries, {{12, true}}, 10, false);
    EXPECT_EQ(Shape(entries), (QStringList{"A (off)", "B (off)", "C"}));
    // With true as the last argument the folders are on without being in the map, except the one
    // with the given id 11.
    menufill::SetFolderEntryStates(entries, {}, 11, true);
    EXPECT_EQ(Shape(entries), (QStringList{"A", "B (off)", "C"}));

    menufill::TSendToFolderCache cache;
    // Check remembers what it was asked, so the same pair succeeds the second time. A change of
    // either the name or the number makes it fail.
    EXPECT_FALSE(cache.Check("m1", 3));
    EXPECT_TRUE(cache.Check("m1", 3));
    EXPECT_FALSE(cache.Check("m2", 3));
    EXPECT_FALSE(cache.Check("m1", 4));
    cache.Clear();
    // The pair is the one just asked before Clear, so only the clearing can explain the miss.
    EXPECT_FALSE(cache.Check("m1", 4));
}

TEST(ExportMenu, MountsAndRecentFolders)
{
    // The text has the format of /proc/mounts, where a blank in a path is written as \040. The
    // root, proc and another user's medium must not be offered.
    const QString mounts = QStringLiteral("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                                          "/dev/sdc1 /run/media/anna/CARD vfat rw 0 0\n/dev/sdd1 /run/media/bob/X vfat rw 0 0\n"
                                          "/dev/sde1 /mnt/backup ext4 rw 0 0\nproc /proc proc rw 0 0\n");
    // The result is sorted by path, as "/mnt/backup" stands last among the three in the text but
    // second here.
    EXPECT_EQ(menufill::ExportMountPoints(mounts, QStringLiteral("anna")),
              (QStringList{"/media/usb stick", "/mnt/backup", "/run/media/anna/CARD"}));

    // The two paths lie on either side of the limit: one slash and 109 letters make 110
    // characters, which stay whole. One more character and the path is cut to its first 3 and last
    // 100, joined by three dots.
    const QString p110 = QStringLiteral("/") + QString(109, QLatin1Char('a'));
    const QString p111 = QStringLiteral("/") + QString(110, QLatin1Char('b'));
    EXPECT_EQ(menufill::ShortenMenuPath(p110), p110);
    EXPECT_EQ(menufill::ShortenMenuPath(p111), p111.left(3) + QStringLiteral("...") + p111.right(100));
    QStringList recent;
    // Twelve folders are given so that the limit of nine shows, one for each digit key.
    for (int i = 1; i <= 12; ++i)
        recent << QStringLiteral("/music/out%1").arg(i);
    const auto e = menufill::BuildSendToDirectoryEntries({QStringLiteral("/mnt/x")}, recent);
    // separator, one mount, separator, nine recent folders
    ASSERT_EQ(e.size(), 12);
    EXPECT_TRUE(e.at(0).Separator);
    EXPECT_EQ(e.at(1).Image, 90);
    EXPECT_TRUE(e.at(2).Separator);
    EXPECT_EQ(e.at(3).Caption, QStringLiteral("&1: /music/out1"));
    EXPECT_EQ(e.last().Caption, QStringLiteral("&9: /music/out9"));
    // The hint holds the plain path, without the number that the caption puts in front.
    EXPECT_EQ(e.last().Hint, QStringLiteral("/music/out9"));
    // Without mounts and recent folders one entry remains.
    EXPECT_EQ(menufill::BuildSendToDirectoryEntries({}, {}).size(), 1);
}

TEST(OtherMenus, PlaylistsTagsSortAndHeader)
{
    // The folder has 122 characters with its slashes. The menu keeps the first 40 and the last 60,
    // a different cut from the one for export folders.
    const QString longDir = QStringLiteral("/") + QString(120, QLatin1Char('d'));
    const auto pl = menufill::BuildPlaylistEntries({QStringLiteral("/p/A&B.m3u"), longDir + QStringLiteral("/x.m3u")});
    ASSERT_EQ(pl.size(), 3);
    // Entry 0 comes before the playlists, so the first playlist is at index 1 and has the number
    // 1.
    EXPECT_EQ(pl.at(1).Caption, QStringLiteral("1: A&&B.m3u (/p/)"));
    const QString folder = longDir + QStringLiteral("/");
    EXPECT_EQ(pl.at(2).Caption, QStringLiteral("2: x.m3u (") + folder.left(40) + QStringLiteral("...") + folder.right(60) + QStringLiteral(")"));
    // The tag is the position in the given list counted from 0, so the second playlist has 1
    // although its caption says 2.
    EXPECT_EQ(pl.at(2).Tag, 1);
    // An empty list gives no entry at all, not even the one that otherwise leads the menu.
    EXPECT_TRUE(menufill::BuildPlaylistEntries({}).isEmpty());
    // The menu for opening puts the folder on a second line of the caption.
    EXPECT_EQ(menufill::BuildOpenPlaylistEntries({QStringLiteral("/p/a.m3u")}).at(1).Caption, QStringLiteral("1: a.m3u\n(/p/)"));

    QStringList tags;
    for (int i = 0; i < 11; ++i)
        tags << QStringLiteral("t%1").arg(i);
    const auto te = menufill::BuildTagEntries(tags);
    // Eleven tags are cut to nine, and with the leading entry that makes ten. The last one shown
    // is therefore t8.
    ASSERT_EQ(te.size(), 10);
    EXPECT_EQ(te.at(9).Caption, QStringLiteral("&9: t8"));
    EXPECT_EQ(te.at(9).Image, 174);

    const auto se = menufill::BuildSortEntries({{3, QStringLiteral("Rock & Pop")}, {0, QStringLiteral("A\\B")}});
    ASSERT_EQ(se.size(), 2);
    EXPECT_EQ(se.at(0).Caption, QStringLiteral("Rock && Pop"));
    EXPECT_EQ(se.at(0).Tag, 3);
    // A backslash in a sort name is shown as a slash. The tag carries the id, so the changed
    // caption does not matter for finding the entry again.
    EXPECT_EQ(se.at(1).Caption, QStringLiteral("A/B"));

    // The clicked column, the sorted column, its direction and the default order go in; the
    // remaining fields say which entries are on and which are ticked. For both column values -1
    // means none.
    struct Case { int clicked, sort; bool asc; int def; bool hide, ascOn, ascChk, descOn, descChk, iatOn, iatChk, atOn, atChk; };
    // An entry that is already in force is ticked and switched off, so a column sorted upwards
    // offers only the way down. Clicking another column offers both. With no sorted column the
    // default order counts: 1 ticks the first default entry and 2 the second.
    const Case cases[] = {
        {-1, 2, true, 0, false, false, false, false, false, false, false, false, false},
        {2, 2, true, 0, true, false, true, true, false, true, false, true, false},
        {2, 2, false, 0, true, true, false, false, true, true, false, true, false},
        {1, 2, true, 0, true, true, false, true, false, true, false, true, false},
        {1, -1, true, 1, true, true, false, true, false, false, true, true, false},
        {1, -1, true, 2, true, true, false, true, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        const auto s = menufill::HeaderPopupState(c.clicked, c.sort, c.asc, c.def);
        EXPECT_EQ(s.HideEnabled, c.hide);
        EXPECT_EQ(s.SortAscEnabled, c.ascOn) << c.clicked << c.sort;
        EXPECT_EQ(s.SortAscChecked, c.ascChk);
        EXPECT_EQ(s.SortDescEnabled, c.descOn);
        EXPECT_EQ(s.SortDescChecked, c.descChk);
        EXPECT_EQ(s.DefIATEnabled, c.iatOn);
        EXPECT_EQ(s.DefIATChecked, c.iatChk);
        EXPECT_EQ(s.DefATEnabled, c.atOn);
        EXPECT_EQ(s.DefATChecked, c.atChk);
        // Without a clicked column there is nothing to hide, so the tag is looked at only for real
        // ones. Column 2 gives 10002.
        if (c.clicked >= 0) {
            EXPECT_EQ(s.HideTag, c.clicked + 10000);
        }
    }
}

// ---- stored configuration -----------------------------------------------------------

TEST(ToolbarConfig, StoredShortcutsImagesAndToolbar)
{
    // Removes what an earlier run may have stored, because values left over would appear in the
    // loaded result.
    RegistryDeleteKey(QStringLiteral("Storage\\ActionShortcuts\\Main"));
    RegistryDeleteKey(QStringLiteral("Storage\\Toolbar\\ToolbarR"));
    const QString s = QStringLiteral("Storage\\ActionShortcuts\\Main");
    // A stored short-cut is a key code plus bits for the modifiers. 0x4000 stands for Ctrl, so
    // this is Ctrl+K.
    RegistryWriteInteger(s, QStringLiteral("acCommit"), 0x4000 + 'K');
    // The number of the image lies beside the short-cut under the action's name with a prefix.
    RegistryWriteInteger(s, QStringLiteral("IIDX2#acCommit"), 7);
    RegistryWriteInteger(s, QStringLiteral("acUndo"), 0x70 + 0x2000 + 0x8000); // Shift+Alt+F1
    RegistryWriteInteger(s, QStringLiteral("acPaste"), 0x12345);                // out of range
    RegistryWriteString(s, QStringLiteral("acCut"), QStringLiteral("Ctrl+X"));  // wrong type
    RegistryWriteInteger(s, QStringLiteral("acCopy"), 0x4000 + 0xFF);           // unknown key
    RegistryWriteInteger(s, QStringLiteral("IIDX2#acCopy"), 99999);
    RegistryWriteInteger(s, QStringLiteral("acSelectAll"), 0); // cleared
    const QStringList names = {"acCommit", "acUndo", "acPaste", "acCut", "acCopy", "acSelectAll", "acNewFolder"};
    // Only the names in this list are looked up. acNewFolder is among them without a stored value,
    // to show that it gets no entry.
    const auto cfg = toolbarcfg::LoadToolbarConfig(QStringLiteral("Main"), names);
    ASSERT_TRUE(cfg.contains("acCommit"));
    EXPECT_EQ(cfg["acCommit"].Shortcut, QKeyCombination(Qt::ControlModifier, Qt::Key_K));
    EXPECT_EQ(cfg["acCommit"].Image, 7);
    EXPECT_EQ(cfg["acUndo"].Shortcut, QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F1));
    EXPECT_FALSE(cfg.contains("acPaste"));
    EXPECT_FALSE(cfg.contains("acCut"));
    // Both the key and the image of acCopy are unusable. With nothing left to apply, the action
    // has no entry instead of an empty one.
    EXPECT_FALSE(cfg.contains("acCopy"));
    EXPECT_FALSE(cfg.contains("acNewFolder"));
    ASSERT_TRUE(cfg.contains("acSelectAll"));
    // A stored 0 is a statement of its own: the short-cut was taken away. The flag tells this
    // apart from an action with nothing stored, which keeps its default.
    EXPECT_TRUE(cfg["acSelectAll"].HasShortcut);
    EXPECT_EQ(cfg["acSelectAll"].Shortcut, QKeyCombination());

    const QString t = QStringLiteral("Storage\\Toolbar\\ToolbarR");
    // The count claims far more than the four stored names, so the loader has to pass over
    // positions without a value.
    RegistryWriteInteger(t, QStringLiteral("Count"), 1000);
    RegistryWriteString(t, QStringLiteral("Action0"), QStringLiteral("acCommit"));
    RegistryWriteString(t, QStringLiteral("Action1"), QStringLiteral("*"));
    RegistryWriteString(t, QStringLiteral("Action2"), QStringLiteral("acGoneAway"));
    RegistryWriteString(t, QStringLiteral("Action3"), QStringLiteral("acUndo"));
    // The action that is not in the list drops out and the others close up. The "*" stays although
    // it is not in the list either.
    EXPECT_EQ(toolbarcfg::LoadToolbar(QStringLiteral("ToolbarR"), names), (QStringList{"acCommit", "*", "acUndo"}));
    RegistryWriteInteger(t, QStringLiteral("Count"), -5);
    // A negative count gives an empty bar, even though the names are still stored.
    EXPECT_TRUE(toolbarcfg::LoadToolbar(QStringLiteral("ToolbarR"), names).isEmpty());
    EXPECT_EQ(toolbarcfg::BandWidth(10, 2, 31), 328);
}

// ---- keys ----------------------------------------------------------------------------

using keytable::TKeyDecision;
using keytable::TKeyFocus;

// Each row is a key with its modifiers and the focused control, and the decision expected for it.
// The state stays the same throughout, so the rows differ only by those three inputs.
TEST(KeyTable, RowsByFocusAndModifiers)
{
    keytable::TKeyState st;
    st.LibraryHighlighted = false;
    const auto C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    // Left at its default, which for Qt flags means that none is set.
    const Qt::KeyboardModifiers N;
    // The command may be empty, and the last field says whether the key is used up. The two are
    // independent: Ctrl+F2 has a command and still passes the key on to the control.
    struct Case { int key; Qt::KeyboardModifiers mods; TKeyFocus focus; QString cmd; bool consumed; };
    // With Shift held, a digit key reports its symbol, so Ctrl+Shift+4 appears as the dollar sign.
    // It gives 90, half a step above the 80 of Ctrl+4. Ctrl+5 is already 100, so its shifted form
    // has no rating left and cancels the edit.
    const Case cases[] = {
        {Qt::Key_A, N, keytable::kfPlaylistTree, "redirect-playlist-filter", true},
        {Qt::Key_Space, N, keytable::kfPlaylistTree, "redirect-playlist-filter", true},
        {Qt::Key_Down, N, keytable::kfPlaylistTree, "", false},
        {Qt::Key_F2, C, keytable::kfOther, "toggle-folder-checkboxes", false},
        {Qt::Key_Return, N, keytable::kfPlaylistFilter, "reset-playlist-filter-focus-tree", true},
        {Qt::Key_Return, A, keytable::kfTree, "acFolderProperties", true},
        {Qt::Key_Enter, A, keytable::kfList, "acTitleProperties", true},
        {Qt::Key_Return, N, keytable::kfList, "", false},
        {Qt::Key_Escape, N, keytable::kfList, "cancel-cut-copy", false},
        {Qt::Key_Escape, N, keytable::kfQuickSearchEdit, "quicksearch-hide", true},
        {Qt::Key_Escape, S, keytable::kfQuickSearchEdit, "quicksearch-clear", true},
        {Qt::Key_PageUp, A, keytable::kfPlaylistTree, "acPlaylistMoveTop", true},
        {Qt::Key_PageDown, N, keytable::kfPlaylistFilter, "playlist-page-down", true},
        {Qt::Key_Up, N, keytable::kfPlaylistFilter, "playlist-up", true},
        {Qt::Key_Up, A, keytable::kfList, "acPlayPreviousTrack", true},
        {Qt::Key_Up, C, keytable::kfList, "", false},
        {Qt::Key_Down, C, keytable::kfTree, "acPlayNextTrack", true},
        {Qt::Key_Down, A, keytable::kfTree, "", false},
        {Qt::Key_Left, A, keytable::kfOther, "acSkip15L", true},
        {Qt::Key_Left, A | C, keytable::kfOther, "acSkip60L", true},
        {Qt::Key_Right, A | C | S, keytable::kfOther, "acSkip300R", true},
        {Qt::Key_Insert, S, keytable::kfOther, "", false},
        {Qt::Key_Delete, N, keytable::kfPlaylistTree, "playlist-remove", true},
        {Qt::Key_Delete, N, keytable::kfCDTree, "cd-delete", true},
        {Qt::Key_Delete, S, keytable::kfList, "acDeleteList", true},
        {Qt::Key_Delete, N, keytable::kfTree, "acDeleteTree", true},
        {Qt::Key_0, C, keytable::kfOther, "select-all-libraries", true},
        {Qt::Key_ParenRight, C | S, keytable::kfOther, "highlight-none", true},
        {Qt::Key_4, C, keytable::kfList, "rating:80", true},
        {Qt::Key_Dollar, C | S, keytable::kfList, "rating:90", true},
        {Qt::Key_5, C, keytable::kfList, "rating:100", true},
        {Qt::Key_Percent, C | S, keytable::kfList, "cancel-edit", true},
        {Qt::Key_F, C | A, keytable::kfOther, "reset-all-filters", true},
        {Qt::Key_O, C, keytable::kfOther, "acAdjustTags", true},
        {Qt::Key_W, C | A, keytable::kfOther, "tag-set", true},
        {Qt::Key_F3, N, keytable::kfOther, "page:A", true},
        {Qt::Key_F3, S, keytable::kfOther, "page:C", true},
        {Qt::Key_F3, C | S, keytable::kfOther, "page:B", true},
        {Qt::Key_F4, N, keytable::kfList, "", false}, // no repeat action yet
        {Qt::Key_F6, C, keytable::kfTree, "acResetReviewed", true},
        {Qt::Key_F6, N, keytable::kfTree, "acReview", true},
        {Qt::Key_F6, S, keytable::kfTree, "acReviewAndComplete", true},
        {Qt::Key_F7, C, keytable::kfTree, "acAlbumProperties", true},
        {Qt::Key_F11, N, keytable::kfOther, "album-info", true},
        {Qt::Key_F12, N, keytable::kfOther, "cancel-edit", false},
        {Qt::Key_H, C, keytable::kfOther, "popup:mnLibrary", true},
        {Qt::Key_H, C | S, keytable::kfOther, "popup:mnLibrary3", true},
        {Qt::Key_H, N, keytable::kfOther, "", false},
        {Qt::Key_L, C, keytable::kfTree, "popup-tree:mnLibrary1", true},
        {Qt::Key_L, C | S, keytable::kfList, "popup-list:mnLibrary7", true},
        {Qt::Key_E, C, keytable::kfList, "popup-list:mnDirectory2", true},
        {Qt::Key_E, C | S, keytable::kfList, "popup-list:mnExternalPlayer2", false},
        {Qt::Key_G, C, keytable::kfTree, "popup-tree:mnTags1", true},
        {Qt::Key_P, C | S, keytable::kfList, "acPlayAsNextTrack", true},
        {Qt::Key_P, C, keytable::kfList, "acPlayFile", false},
        {Qt::Key_I, C, keytable::kfList, "popup-list:mnPlaylist2", true},
        {Qt::Key_R, C, keytable::kfTree, "popup-tree:Sendenan1", true},
        {Qt::Key_R, C, keytable::kfList, "popup-list:mnSendTracksToFolder", true},
        {Qt::Key_T, C, keytable::kfList, "move-list-titles", true},
        {Qt::Key_T, C | S, keytable::kfTree, "popup-tree:mnTools1", false},
        {Qt::Key_Space, C, keytable::kfOther, "library-info", true},
        {0x01ffffff, C, keytable::kfList, "", false}, // unknown key code
        {Qt::Key_unknown, N, keytable::kfTree, "", false},
    };
    // The message gives the key, the modifiers and the focus as numbers, which is enough to find
    // the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(keytable::Decide(c.key, c.mods, c.focus, st), (TKeyDecision{c.cmd, c.consumed}))
            << "key " << c.key << " mods " << int(c.mods) << " focus " << c.focus;
}

TEST(KeyTable, PlaylistFilterMovesThePlaylistSelection)
{
    // Six entries, the third (row 2) hidden by the filter.
    const QList<bool> v = {true, true, false, true, true, true};
    // A page of 0 means a single step, any other value the number of visible rows to move. The
    // focused row is -1 if there is none.
    struct Case { int focused; int direction; int page; int expected; };
    // Single steps go round at either end, while pages stop at the first or last visible row.
    // Hidden rows do not count: three rows back from 5 pass 4 and 3 and end at 1, because 2 is
    // hidden. Without a focused row a page forward counts the first row as its first step, so a
    // page of 2 ends at row 1.
    const Case cases[] = {
        {3, -1, 0, 1},  // Up skips the hidden entry
        {1, 1, 0, 3},   // Down too
        {0, -1, 0, 5},  // Up on the first entry: the last one
        {5, 1, 0, 0},   // Down on the last: the first
        {-1, -1, 0, 0}, // no focused entry: the first
        {-1, 1, 0, 0},
        {5, -1, 3, 1},  // a page of 3 back from row 5: 4, 3, 1
        {4, -1, 3, 0},  // runs off the top: the first
        {0, -1, 3, 0},
        {0, 1, 3, 4},   // a page forward: 1, 3, 4
        {3, 1, 3, 5},   // runs off the end: the last
        {5, 1, 3, 5},
        {-1, 1, 2, 1},  // no focused entry: from the first on
        {-1, -1, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keytable::PlaylistTarget(v, c.focused, c.direction, c.page), c.expected)
            << "focused " << c.focused << " direction " << c.direction << " page " << c.page;
    // A playlist shorter than a page: Page Down selects the last entry.
    EXPECT_EQ(keytable::PlaylistTarget({true, true}, 0, 1, 20), 1);
    // Nothing visible, nothing selected.
    EXPECT_EQ(keytable::PlaylistTarget({false, false}, 0, 1, 0), -1);
    // An empty list gives the same -1 as one with all rows hidden, so the caller has one value to
    // test for.
    EXPECT_EQ(keytable::PlaylistTarget({}, -1, -1, 5), -1);
}

// The state is changed step by step and not reset between the checks, so each block also holds
// with what was set before it.
TEST(KeyTable, StateDependentRows)
{
    keytable::TKeyState st;
    const auto C = Qt::ControlModifier, S = Qt::ShiftModifier;
    st.RepeatAction = true;
    // The same key and focus gave no command in the table above, where no action could be repeated
    // yet. The command names the control it belongs to, and elsewhere there is none.
    EXPECT_EQ(keytable::Decide(Qt::Key_F4, {}, keytable::kfList, st).Command, QStringLiteral("repeat:list"));
    EXPECT_EQ(keytable::Decide(Qt::Key_F4, {}, keytable::kfTree, st).Command, QStringLiteral("repeat:tree"));
    EXPECT_EQ(keytable::Decide(Qt::Key_F4, {}, keytable::kfOther, st).Command, QString());
    st.LibraryHighlighted = true;
    // With a highlighted library Shift+Insert and Shift+Delete change their meaning. Without one
    // the table above expects no command for the first and acDeleteList for the second.
    EXPECT_EQ(keytable::Decide(Qt::Key_Insert, S, keytable::kfOther, st).Command, QStringLiteral("library-add"));
    EXPECT_EQ(keytable::Decide(Qt::Key_Delete, S, keytable::kfList, st).Command, QStringLiteral("library-remove"));
    // F6 falls back to removing the mark when only that is possible.
    st.Enabled = [](const QString& n) { return n == QStringLiteral("acResetReviewed"); };
    EXPECT_EQ(keytable::Decide(Qt::Key_F6, {}, keytable::kfTree, st).Command, QStringLiteral("acResetReviewed"));
    // This shows the other outcome for a disabled action: where no substitute exists, the command
    // stays empty.
    EXPECT_EQ(keytable::Decide(Qt::Key_T, C, keytable::kfTree, st).Command, QString());
    st.FileSystemView = true;
    // In this view Ctrl+R no longer opens the tree's send menu but moves to a folder, and the key
    // is passed on.
    EXPECT_EQ(keytable::Decide(Qt::Key_R, C, keytable::kfTree, st), (TKeyDecision{"move-to-folder", false}));
    // Search box rows.
    st.LookupIndex = true;
    EXPECT_EQ(keytable::Decide(Qt::Key_Up, {}, keytable::kfSearchBox, st), (TKeyDecision{"lookup", false}));
    // LookupIndex stays set, so the next check shows that a visible result list comes before the
    // lookup.
    st.ResultPopupVisible = st.ResultPopupExists = true;
    EXPECT_EQ(keytable::Decide(Qt::Key_Up, {}, keytable::kfSearchBox, st), (TKeyDecision{"result-prev", true}));
    EXPECT_EQ(keytable::Decide(Qt::Key_Escape, {}, keytable::kfSearchBox, st), (TKeyDecision{"close-result-popup", true}));
    // Nothing acts while a job holds the window or it is disabled.
    st.Blocked = true;
    // F6 with this focus gave a command a few lines above, so the empty decision comes from the
    // block alone. The key is not used up either.
    EXPECT_EQ(keytable::Decide(Qt::Key_F6, {}, keytable::kfTree, st), TKeyDecision{});
    // Taken back first, so that the last check depends only on the disabled window.
    st.Blocked = false;
    st.WindowEnabled = false;
    EXPECT_EQ(keytable::Decide(Qt::Key_Delete, {}, keytable::kfTree, st), TKeyDecision{});
}

} // namespace
