// The stored choice of suspending the computer after checksums were
// recalculated: off on an empty store, and kept in the settings store alone.
#include "analysis/RecalcMd5Options.h"
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct RecalcMd5Options : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(RecalcMd5Options, SuspendChoiceIsKeptInTheSettingsStore)
{
    using O = TRecalcMd5Options;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, QStringLiteral("Settings"), "SuspendAfterCalcMd5", &O::SuspendAfter, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    mmktest::ClearStoredOptions(rows);
}
