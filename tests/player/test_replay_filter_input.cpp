// The playback filter dialog's checks and what OK stores.
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "player/ReplayFilterInput.h"

#include <gtest/gtest.h>

namespace {
// German number format: the bounds are typed and written back with a decimal comma, so "3,5" is
// read as 3.5 and 2.5 comes back as "2,5".
const QLocale kDe(QLocale::German, QLocale::Germany);
}

// The bound marks and the OK state are judged apart. With the rating filter on, one bad bound is
// enough to disable OK. With it off, both bounds of the last case are still marked, but OK stays
// enabled because they are not going to be used.
TEST(ReplayFilterInput, RatingBoundsAndOk)
{
    const struct {
        const char* what;
        // When both bounds are numbers in range but in the wrong order, as with 3,5 and 3,0, the
        // minimum alone carries the mark.
        bool ratingOn;
        QString min, max;
        bool minBad, maxBad, ok;
    } cases[] = {
        {"min above max", true, QStringLiteral("3,5"), QStringLiteral("3,0"), true, false, false},
        {"max zero", true, QStringLiteral("0"), QStringLiteral("0"), false, true, false},
        {"max 5 is valid", true, QStringLiteral("1"), QStringLiteral("5"), false, false, true},
        {"max 5.1 is not", true, QStringLiteral("1"), QStringLiteral("5,1"), false, true, false},
        {"min negative", true, QStringLiteral("-1"), QStringLiteral("4"), true, false, false},
        {"no number", true, QStringLiteral("abc"), QStringLiteral("4"), true, false, false},
        {"bad bounds with the filter off", false, QStringLiteral("abc"), QStringLiteral("9"), true, true, true},
    };
    for (const auto& c : cases) {
        TReplayFilterInput in;
        in.RatingOn = c.ratingOn;
        in.MinText = c.min;
        in.MaxText = c.max;
        const TReplayFilterCheck r = CheckReplayFilter(in, kDe);
        EXPECT_EQ(r.MinInvalid, c.minBad) << c.what;
        EXPECT_EQ(r.MaxInvalid, c.maxBad) << c.what;
        EXPECT_EQ(r.OkEnabled, c.ok) << c.what;
    }
}

TEST(ReplayFilterInput, GenreRulesAndTheCurrentTitle)
{
    // Valid bounds and a rating filter that is not switched on keep the rating part out of the
    // way, so the genre rule alone decides about OK.
    TReplayFilterInput in;
    in.MinText = QStringLiteral("0");
    in.MaxText = QStringLiteral("5");
    in.GenreOn = true;
    EXPECT_FALSE(CheckReplayFilter(in, kDe).OkEnabled) << "genre filter on without genres";
    in.AutoGenre = true;
    EXPECT_TRUE(CheckReplayFilter(in, kDe).OkEnabled);

    TReplayFilterInput t;
    t.MinText = QStringLiteral("0,0");
    // The title's rating runs in steps of 20 per star: 20 is one star and turns the rating filter
    // off, 50 gives 50 / 20 = 2.5 as the new lower bound.
    ReplayFilterFromTitle(t, QStringLiteral("Jazz"), 20, kDe);
    EXPECT_TRUE(t.GenreOn);
    EXPECT_EQ(t.GenreText, QStringLiteral("Jazz"));
    EXPECT_FALSE(t.RatingOn) << "one star switches the rating filter off";
    ReplayFilterFromTitle(t, QString(), 50, kDe);
    EXPECT_EQ(t.GenreText, QStringLiteral("Jazz")) << "an empty genre keeps the text";
    EXPECT_TRUE(t.RatingOn);
    EXPECT_EQ(t.MinText, QStringLiteral("2,5"));
    EXPECT_EQ(t.MaxText, QStringLiteral("5,0"));
}

TEST(ReplayFilterInput, OkStoresAllOrNothingAndLeavesTheTransactionOpen)
{
    ASSERT_TRUE(OpenConnection());
    {
        TSettings s;
        // An uncommitted change of the explorer.
        GlobalConnection->StartTransaction();
        // This row is the probe for the open transaction. If OK committed anything on the shared
        // connection, the row would survive the rollback below and the count would be 1.
        GlobalConnection->Execute(QStringLiteral("insert into title (trackid, filename, main, deleted, preview) values (77, '/x.mp3', 1, 0, 0)"));
        // Start from a filter that is off.
        s.UseGenreFilter = false;
        s.UseRatingFilter = false;
        // The genre part is valid and only the rating bounds are crossed, so a store that handled
        // the two filters one after the other would leave UseGenreFilter set.
        TReplayFilterInput bad = ReplayFilterFromSettings(s, kDe);
        bad.RatingOn = true;
        bad.MinText = QStringLiteral("4");
        bad.MaxText = QStringLiteral("3");
        bad.GenreOn = true;
        bad.GenreText = QStringLiteral("Rock");
        EXPECT_FALSE(ApplyReplayFilter(s, bad, kDe));
        EXPECT_FALSE(s.UseGenreFilter) << "nothing stored when one bound is bad";
        EXPECT_FALSE(s.UseRatingFilter);

        TReplayFilterInput good = bad;
        good.MinText = QStringLiteral("2,5");
        good.MaxText = QStringLiteral("4,5");
        good.GenreText = QStringLiteral("Rock;\"Jazz\"");
        EXPECT_TRUE(ApplyReplayFilter(s, good, kDe));
        EXPECT_TRUE(s.UseGenreFilter);
        EXPECT_TRUE(s.UseRatingFilter);
        EXPECT_DOUBLE_EQ(s.MinRating, 2.5);
        EXPECT_DOUBLE_EQ(s.MaxRating, 4.5);
        // The genre text is split at the semicolon and the quotation marks stay part of the entry.
        EXPECT_EQ(s.GenreList, (QStringList{QStringLiteral("Rock"), QStringLiteral("\"Jazz\"")}));
        GlobalConnection->Rollback();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) from title where trackid = 77");
        q->Open();
        EXPECT_EQ(q->Fields(0)->AsInteger(), 0) << "the explorer's change was not committed by OK";
    }
    // Freed after the inner block, so that the settings object and the query are gone before their
    // connection is.
    FreeGlobalConnection();
}
