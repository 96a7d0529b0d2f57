// Whether tree and track list are kept in step: off on an empty store, kept
// in the settings store and not in the library.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "mainwindow/TreeSyncOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

TEST(TreeSyncOptions, AlwaysSyncTreeIsKeptInTheSettingsStore)
{
    ASSERT_TRUE(OpenConnection());
    using O = TTreeSyncOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, QStringLiteral("Settings"), "AlwaysSyncTree", &O::AlwaysSyncTree, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    mmktest::ClearStoredOptions(rows);
    FreeGlobalConnection();
}
