// The rating stars' geometry and the remembered playlist files.
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "player/RatingStars.h"
#include "player/RecentPlaylists.h"

#include <QSet>
#include <gtest/gtest.h>

// Checks the arithmetic behind the rating stars and the bookkeeping of remembered playlists, both
// without any window. Ratings from 0 to 100 become half stars and pixel widths, and a mouse
// position becomes a hover value and then a rating. The playlist object keeps external files,
// which it saves to and loads from the settings store, apart from its paired lists of recent files
// and ids.
TEST(RatingStars, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double rating;
        int halves, width, blend;
    };
    // A rating is divided by ten and ties go to the even number: 15 gives 1.5 and rounds up to 2,
    // while 25 gives 2.5 and rounds down to 2. The blend width is one pixel more than the filled
    // width for the odd counts here (8 and 9, 68 and 69) and equal to it for the even ones.
    const Case cases[] = {
        {-1, 0, 0, 0}, {0, 0, 0, 0},   {10, 1, 8, 9},   {15, 2, 15, 15}, {25, 2, 15, 15}, {35, 4, 30, 30},
        {45, 4, 30, 30}, {55, 6, 45, 45}, {90, 9, 68, 69}, {100, 10, 75, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        EXPECT_EQ(stars::HalfStars(c.rating), c.halves);
        EXPECT_EQ(stars::FilledWidth(c.halves), c.width);
        EXPECT_EQ(stars::BlendWidth(c.halves), c.blend);
    }
    // Half a star is 7.5 pixels and ties again go to even, so 7.5 becomes 8 but 22.5 becomes 22.
    const int widths[] = {0, 8, 15, 22, 30, 38, 45, 52, 60, 68, 75};
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(stars::FilledWidth(n), widths[n]) << n;
}

TEST(RatingStars, TheMouseChoosesHalfStars)
{
    struct Case {
        int x;
        double hover;
        int rating;
    };
    // The first pixels still mean no star, and positions past the last star stay at 5. One hover
    // star is worth 20 rating points, so 2.5 gives 50.
    const Case cases[] = {{0, 0, 0}, {8, 0, 0}, {12, 0.5, 10}, {46, 2.5, 50}, {83, 5, 100}, {160, 5, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(stars::HoverAt(c.x), c.hover);
        EXPECT_EQ(stars::RatingOfHover(c.hover), c.rating);
        EXPECT_EQ(stars::HoverHalfStars(c.hover), int(c.hover * 2));
    }
}

TEST(RecentPlaylists, LoadReadsTheFirstTenExistingOfThirty)
{
    RegistryWriteInteger(TRecentPlaylists::Section, QStringLiteral("Count"), 50);
    for (int i = 0; i < 50; ++i)
        RegistryWriteString(TRecentPlaylists::Section, QStringLiteral("I%1").arg(i), QStringLiteral("/pl/%1.m3u").arg(i));
    TRecentPlaylists r;
    const QSet<QString> missing = {QStringLiteral("/pl/1.m3u"), QStringLiteral("/pl/4.m3u")};
    // Exists is replaced so that the test decides which files are there, with nothing on disk.
    r.Exists = [&](const QString& f) { return !missing.contains(f); };
    r.LoadExternal();
    ASSERT_EQ(r.External.size(), TRecentPlaylists::LoadedMax);
    EXPECT_EQ(r.External.first(), QStringLiteral("/pl/0.m3u"));
    // Entries 1 and 4 are skipped without using up a place, so the tenth file loaded is number 11.
    EXPECT_EQ(r.External.last(), QStringLiteral("/pl/11.m3u"));

    r.Exists = [](const QString& f) { return f != QStringLiteral("/pl/20.m3u"); };
    // Ten loaded entries plus these 28 exceed StoredMax, so saving has to cut the list and also
    // replace the old Count of 50.
    for (int i = 12; i < 40; ++i)
        r.External << QStringLiteral("/pl/%1.m3u").arg(i);
    r.SaveExternal();
    EXPECT_EQ(RegistryReadIntegerDefault(TRecentPlaylists::Section, QStringLiteral("Count"), 0), TRecentPlaylists::StoredMax);
    r.LoadExternal();
    EXPECT_EQ(r.External.size(), TRecentPlaylists::LoadedMax);
}

// Paths match regardless of case. The old entry is removed and the new spelling is the one kept.
TEST(RecentPlaylists, OpeningMovesToTheTopWhateverTheCase)
{
    TRecentPlaylists r;
    r.External = {QStringLiteral("/a.m3u"), QStringLiteral("/B.m3u"), QStringLiteral("/c.m3u")};
    r.AddExternal(QStringLiteral("/b.M3U"));
    EXPECT_EQ(r.External, QStringList({QStringLiteral("/b.M3U"), QStringLiteral("/a.m3u"), QStringLiteral("/c.m3u")}));
    r.AddExternal(QStringLiteral("/new.m3u"));
    EXPECT_EQ(r.External.first(), QStringLiteral("/new.m3u"));
    EXPECT_EQ(r.External.size(), 4);
}

// Files and Ids are paired by index. A match on either the file or the id must remove the old row
// from both lists, or later ids would belong to the wrong files.
TEST(RecentPlaylists, AddingTitlesKeepsFilesAndIdsTogether)
{
    TRecentPlaylists r;
    r.AddRecent(7, QStringLiteral("/x.m3u"));
    r.AddRecent(8, QStringLiteral("/y.m3u"));
    r.AddRecent(9, QStringLiteral("/X.m3u")); // the same file by name
    EXPECT_EQ(r.Files, QStringList({QStringLiteral("/X.m3u"), QStringLiteral("/y.m3u")}));
    EXPECT_EQ(r.Ids, QStringList({QStringLiteral("9"), QStringLiteral("8")}));
    r.AddRecent(8, QStringLiteral("/renamed.m3u")); // the same row by id
    EXPECT_EQ(r.Files, QStringList({QStringLiteral("/renamed.m3u"), QStringLiteral("/X.m3u")}));
    EXPECT_EQ(r.Ids, QStringList({QStringLiteral("8"), QStringLiteral("9")}));
}

// The second id decides first: when it is set the kind is 2, whatever the first id holds. Only
// then does the first id give 1, and with neither set the kind is 3.
TEST(RecentPlaylists, KindFollowsTheSharedIds)
{
    EXPECT_EQ(PlaylistKindOf(-1, -1), 3);
    EXPECT_EQ(PlaylistKindOf(4, -1), 1);
    EXPECT_EQ(PlaylistKindOf(4, 9), 2);
    EXPECT_EQ(PlaylistKindOf(-1, 9), 2);
}
