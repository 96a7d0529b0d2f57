// The file types the list exports of the main window remember: empty on an
// empty store, kept in the settings store, each saved on its own.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "media/ListExportOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Each test gets its own connection, open before any option is loaded or saved and freed
// afterwards.
struct ListExportOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(ListExportOptions, EachExportKeepsItsOwnFileType)
{
    using O = TListExportOptions;
    const auto S = TOptionStore::Settings;
    const QString section = QStringLiteral("Settings");
    // Each row ties a key to a field, with the value expected from an empty store and a sample to
    // save.
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "DefaultExtExpNode", &O::NodeExtension, QString(), QStringLiteral("csv")},
        {S, section, "DefaultExtExpResult", &O::ResultExtension, QString(), QStringLiteral("xml")},
        {S, section, "DefaultExtExpAlbumList", &O::AlbumListExtension, QString(), QStringLiteral("html")},
        {S, section, "DefaultExtStats", &O::StatsExtension, QString(), QStringLiteral("xls")},
    };
    // Leaves the samples in the store, and the checks below build on them.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);

    O one;
    // The other three fields of this fresh object are empty. Had SaveStatsExtension written them
    // too, NodeExtension would come back empty and not as "csv".
    one.StatsExtension = QStringLiteral("html");
    one.SaveStatsExtension();
    const O back = O::Load();
    EXPECT_EQ(back.StatsExtension, QStringLiteral("html"));
    EXPECT_EQ(back.NodeExtension, QStringLiteral("csv"));
    EXPECT_EQ(back.ResultExtension, QStringLiteral("xml"));
    EXPECT_EQ(back.AlbumListExtension, QStringLiteral("html"));
    // Removes the keys again, so that no later test finds the samples.
    mmktest::ClearStoredOptions(rows);
}
