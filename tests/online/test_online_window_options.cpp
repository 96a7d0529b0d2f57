// The option structs of the online windows (album covers, the album search,
// lyrics, the MusicBrainz comparison): defaults on an empty store, and what
// they save under which name in which store.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "online/MBSearchOptions.h"
#include "online/MBSyncOptions.h"
#include "online/SearchAlbumCoverOptions.h"
#include "online/SearchLyricsOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Each test opens the connection anew and frees it at its end. Within one test the stored values
// stay, and the later parts of the tests build on what the round trip has saved.
struct OnlineWindowOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

constexpr auto S = TOptionStore::Settings;
constexpr auto L = TOptionStore::Library;
const QString kSection = QStringLiteral("Settings");

} // namespace

TEST_F(OnlineWindowOptions, AlbumCoverOptionsKeepTheSourcesInTheLibraryAndTheRestInTheSettingsStore)
{
    using O = TSearchAlbumCoverOptions;
    // Load takes the default for the web-search words from its caller, so the same text stands as
    // the default in the TuneWords row.
    const QString words = QStringLiteral("CD Cover");
    // A row gives the store, section and key, the member, its default and the value to save. The
    // two values differ in each row, so an option that is not saved or not read back shows up. Key
    // names have to match the stored ones letter for letter.
    const std::vector<TOptionRow<O>> rows = {
        {L, kSection, "CoverSearchLastFM", &O::SearchLastFM, true, false},
        {L, kSection, "CoverSearchDiscogs", &O::SearchDiscogs, true, false},
        {L, kSection, "CoverSearchAmazon", &O::SearchAmazon, false, true},
        {L, kSection, "CoverSearchCoverArtArchive", &O::SearchCoverArtArchive, true, false},
        {L, kSection, "CoverSearchGoogle", &O::SearchGoogle, false, true},
        {L, kSection, "CoverSearchMeta", &O::SearchMeta, true, false},
        {L, kSection, "CoverSearchCount", &O::SearchCount, 0, 4},
        {S, kSection, "GoogleTuneWords", &O::TuneWords, words, QStringLiteral("front cover")},
        {S, kSection, "SuspendAftertAlbumSearch", &O::SuspendAfter, false, true},
        {S, kSection, "ShutdownAftertAlbumSearch", &O::ShutdownAfter, false, true},
    };
    // The struct has no single save: the three calls together have to cover all the rows.
    mmktest::ExpectOptionsRoundTrip<O>(
        rows, [&] { return O::Load(words); },
        [](const O& o) {
            o.SaveSources();
            o.SaveAfterRun();
            o.SaveTuneWords();
        });

    // The web-search words are stored on their own and leave the sources alone.
    O words2;
    // Apart from the words this object holds defaults, such as a SearchCount of 0. If
    // SaveTuneWords wrote more than its own key, the values saved by the round trip would be lost.
    words2.TuneWords = QStringLiteral("booklet");
    words2.SaveTuneWords();
    // The default is passed again, but the stored booklet wins over it.
    const O back = O::Load(words);
    EXPECT_EQ(back.TuneWords, QStringLiteral("booklet"));
    // These are the values the round trip saved, not the defaults true, 0 and false.
    EXPECT_FALSE(back.SearchLastFM);
    EXPECT_EQ(back.SearchCount, 4);
    EXPECT_TRUE(back.ShutdownAfter);
}

TEST_F(OnlineWindowOptions, AlbumSearchOptionsStoreTheChoicesAfterTheRunOnlyWhenAsked)
{
    using O = TMBSearchOptions;
    const std::vector<TOptionRow<O>> rows = {
        {S, kSection, "MBSearchUseMusicBrainz", &O::UseMusicBrainz, true, false},
        {S, kSection, "MBProcessEmptyIds", &O::ProcessEmptyIds, false, true},
        {S, kSection, "SuspendAftertMBSearch", &O::SuspendAfter, false, true},
        {S, kSection, "ShutdownAftertMBSearch", &O::ShutdownAfter, false, true},
    };
    // Only with true does Save write all four rows, the two choices for after the run included.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) { o.Save(true); });

    O closing; // all at their defaults
    // With false the first two options are written and go back to their defaults, while the two
    // choices for after the run stay at the true stored above.
    closing.Save(false);
    const O back = O::Load();
    EXPECT_TRUE(back.UseMusicBrainz);
    EXPECT_FALSE(back.ProcessEmptyIds);
    EXPECT_TRUE(back.SuspendAfter) << "closing the window keeps the choices of the last run";
    EXPECT_TRUE(back.ShutdownAfter);
}

TEST_F(OnlineWindowOptions, LyricsAndComparisonOptionsKeepTheirValuesInTheSettingsStore)
{
    using Lyrics = TSearchLyricsOptions;
    // Both structs use the same store and section, but no key in common, so the second round trip
    // still finds its own keys unset.
    mmktest::ExpectOptionsRoundTrip<Lyrics>(
        {
            {S, kSection, "ProcessAllLyrics", &Lyrics::ProcessAllLyrics, false, true},
            {S, kSection, "SuspendAfterLyrics", &Lyrics::SuspendAfterLyrics, false, true},
        },
        &Lyrics::Load, [](const Lyrics& o) { o.Save(); });

    using Sync = TMBSyncOptions;
    mmktest::ExpectOptionsRoundTrip<Sync>(
        {
            {S, kSection, "MBSyncOnlyPreview", &Sync::OnlyPreview, false, true},
            {S, kSection, "MBSyncOnlyUnchecked", &Sync::OnlyUnchecked, false, true},
        },
        &Sync::Load, [](const Sync& o) { o.Save(); });
}
