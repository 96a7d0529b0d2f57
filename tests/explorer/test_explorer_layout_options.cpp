// The stored layout of the explorer's list and tree: defaults on an empty
// store, and each view's values saved on their own.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "explorer/ExplorerLayoutOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct ExplorerLayoutOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(ExplorerLayoutOptions, ListAndTreeAreKeptInTheSettingsStore)
{
    using O = TExplorerLayoutOptions;
    const auto S = TOptionStore::Settings;
    const QString section = QStringLiteral("Storage/Explorer");
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "ListColumns", &O::ListColumns, QString(), QStringLiteral("3:120:1;0:80:0")},
        {S, section, "SortColumn", &O::SortColumn, -1, 4},
        {S, section, "SortDirection", &O::SortDirection, 0, 1},
        {S, section, "TreeWidth", &O::TreeWidth, 250, 310},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) {
        o.SaveList();
        o.SaveTree();
    });

    // Saving the list leaves the tree's width as stored, and the other way round.
    mmktest::ClearStoredOptions(rows);
    O list;
    list.SortColumn = 2;
    list.TreeWidth = 400;
    list.SaveList();
    EXPECT_EQ(O::Load().SortColumn, 2);
    EXPECT_EQ(O::Load().TreeWidth, 250);
    O tree;
    tree.TreeWidth = 180;
    tree.SortColumn = 7;
    tree.SaveTree();
    EXPECT_EQ(O::Load().TreeWidth, 180);
    EXPECT_EQ(O::Load().SortColumn, 2);
    mmktest::ClearStoredOptions(rows);
}
