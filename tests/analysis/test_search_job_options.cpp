// The stored choices of the year search and of the search for damaged files:
// defaults on an empty store, and what they save under which name in which
// store.
#include "analysis/SearchMusicErrorsOptions.h"
#include "analysis/SearchYearOptions.h"
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Settings.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct SearchJobOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

constexpr auto S = TOptionStore::Settings;
constexpr auto L = TOptionStore::Library;

} // namespace

TEST_F(SearchJobOptions, YearSearchKeepsItsSourceAndScope)
{
    using O = TSearchYearOptions;
    const QString section = QStringLiteral("Settings");
    // While the program's settings are loaded they hold the scope.
    TSettings* settings = GlobalSettings();
    const bool heldScope = settings && settings->UpdateAllYears;
    if (settings)
        settings->UpdateAllYears = false;
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "SearchYearAtMusicBrainz", &O::UseMusicBrainz, true, false},
        {L, section, "UpdateAllYears", &O::UpdateAllYears, false, true},
        {S, section, "SuspendAfterSearch", &O::SuspendAfterSearch, false, true, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    if (settings) {
        EXPECT_TRUE(settings->UpdateAllYears);
        settings->UpdateAllYears = heldScope;
    }
    mmktest::ClearStoredOptions(rows);
}

TEST_F(SearchJobOptions, DamagedFileSearchKeepsForceAnalyze)
{
    using O = TSearchMusicErrorsOptions;
    const QString section = QStringLiteral("Settings");
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "ForceAnalyze", &O::ForceAnalyze, false, true},
        {S, section, "SuspendAfterSearchError", &O::SuspendAfterSearch, false, true, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    mmktest::ClearStoredOptions(rows);
}
