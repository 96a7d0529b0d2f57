// The width of the clean-up window's right pane: the window's default on an
// empty store, and each window name keeping its own width in the settings
// store alone.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "maintenance/CleanUpLayout.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct CleanUpLayout : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(CleanUpLayout, RightPaneWidthIsKeptInTheWindowsOwnSection)
{
    using L = TCleanUpLayout;
    const QString window = QStringLiteral("CleanUpForm");
    const std::vector<TOptionRow<L>> rows = {
        {TOptionStore::Settings, QStringLiteral("Storage\\") + window, "Splitter1", &L::RightPaneWidth, 333, 410},
    };
    mmktest::ExpectOptionsRoundTrip<L>(
        rows, [&] { return L::Load(window, 333); }, [&](const L& l) { l.Save(window); });
    mmktest::ClearStoredOption(QStringLiteral("Storage\\OtherCleanUp"), QStringLiteral("Splitter1"));
    EXPECT_EQ(L::Load(QStringLiteral("OtherCleanUp"), 120).RightPaneWidth, 120);
    mmktest::ClearStoredOptions(rows);
}
