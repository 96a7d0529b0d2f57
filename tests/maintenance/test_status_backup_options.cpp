// The paths the status backups of the main window remember and the answer
// about missing MD5 sums: empty on an empty store, each kept under its name
// in its store, each saved on its own.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "maintenance/StatusBackupOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct StatusBackupOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(StatusBackupOptions, KeepEachRememberedPathWhereTheBackupsKeptIt)
{
    using O = TStatusBackupOptions;
    const auto S = TOptionStore::Settings;
    const auto L = TOptionStore::Library;
    const QString section = QStringLiteral("Settings");
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "BackupPlayinfoFilename", &O::PlayInfoFile, QString(), QStringLiteral("/sicherung/play.txt")},
        {L, section, "LastStatBackupDir", &O::StatsFolder, QString(), QStringLiteral("/sicherung/stats")},
        {L, section, "LastTagBackupDir", &O::TagBackupFolder, QString(), QStringLiteral("/sicherung/tags")},
        {S, section, "TitleStatusBackupFile", &O::TitleStatusFile, QString(), QStringLiteral("/sicherung/titel.txt")},
        {S, section, "StatusBackupAutoCalcMD5", &O::AutoCalcMD5, O::AskForMD5, 1},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);

    // A stored path is used as it is; one saved on its own leaves the others.
    const O stored = O::Load();
    EXPECT_EQ(stored.PlayInfoFileOrDefault(), QStringLiteral("/sicherung/play.txt"));
    EXPECT_EQ(stored.TitleStatusFileOrDefault(), QStringLiteral("/sicherung/titel.txt"));
    O one;
    one.StatsFolder = QStringLiteral("/anderswo");
    one.SaveStatsFolder();
    const O after = O::Load();
    EXPECT_EQ(after.StatsFolder, QStringLiteral("/anderswo"));
    EXPECT_EQ(after.PlayInfoFile, QStringLiteral("/sicherung/play.txt"));
    EXPECT_EQ(after.TagBackupFolder, QStringLiteral("/sicherung/tags"));
    EXPECT_EQ(after.TitleStatusFile, QStringLiteral("/sicherung/titel.txt"));
    EXPECT_EQ(after.AutoCalcMD5, 1);

    // Without a stored path the backups get their default places.
    mmktest::ClearStoredOptions(rows);
    const O empty = O::Load();
    EXPECT_TRUE(empty.PlayInfoFileOrDefault().endsWith(QStringLiteral("/$playInfo.txt")));
    EXPECT_TRUE(empty.TitleStatusFileOrDefault().endsWith(QStringLiteral("/TitleStats.txt")));
}
