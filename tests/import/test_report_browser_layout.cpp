// The stored splitter positions of the report browser: defaults on an empty
// store, and each saved only while its splitter has both panes.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "import/ReportBrowserLayout.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct ReportBrowserLayout : ::testing::Test {
    // A failed ASSERT in SetUp keeps the test body from running without a connection.
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(ReportBrowserLayout, SplittersAreKeptInTheSettingsStore)
{
    using O = TReportBrowserLayout;
    const auto S = TOptionStore::Settings;
    const QString section = QStringLiteral("Storage\\ReportBrowserForm");
    // The first number is the default, the second the value stored by the round trip, which leaves
    // 310 and 150 behind for the cases below.
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "Splitter1", &O::RunListWidth, 240, 310},
        {S, section, "Splitter2", &O::LowerPaneHeight, 285, 150},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(true, true); });

    // The cases build on each other and need this order. The first stores the width 100 and leaves
    // the height at 150, the second stores the height 90, and the third writes nothing, so 100 and
    // 90 stay.
    const struct {
        bool first, second;
        int widthBack, heightBack;
    } cases[] = {{true, false, 100, 150}, {false, true, 100, 90}, {false, false, 100, 90}};
    O o;
    o.RunListWidth = 100;
    o.LowerPaneHeight = 90;
    for (const auto& c : cases) {
        o.Save(c.first, c.second);
        const O back = O::Load();
        EXPECT_EQ(back.RunListWidth, c.widthBack) << c.first << c.second;
        EXPECT_EQ(back.LowerPaneHeight, c.heightBack) << c.first << c.second;
    }
    // Removes what the cases stored, so that later tests find the defaults again.
    mmktest::ClearStoredOptions(rows);
}
