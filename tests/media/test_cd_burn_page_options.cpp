// The options of the main window's CD page: defaults on an empty store, and
// what they save under which name in the library's settings.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "media/CDBurnPageOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct CDBurnPageOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(CDBurnPageOptions, KeepRecorderDiscTypeTemplateAndSpeedAndOnlyReadTheRecorders)
{
    using O = TCDBurnPageOptions;
    const auto L = TOptionStore::Library;
    const QString section = QStringLiteral("Settings\\CD");
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "CDRecorderIndex", &O::RecorderIndex, 0, 2},
        {L, section, "CDRecorderType", &O::RecorderType, 1, 0},
        {L, section, "FormatString", &O::FormatString, QStringLiteral("%track#% - %title%"), QStringLiteral("%artist% - %title%")},
        {L, section, "Speed", &O::Speed, QString(), QStringLiteral("16x")},
    };
    mmktest::ClearStoredOption(section, QStringLiteral("Recorders"));
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    EXPECT_TRUE(O::Load().Recorders.isEmpty());

    // The recorders come from the settings; saving the page leaves them.
    TDBRegistry::WriteString(section, QStringLiteral("Recorders"), QStringLiteral("sim:/tmp/brenner"));
    O o = O::Load();
    EXPECT_EQ(o.Recorders, QStringLiteral("sim:/tmp/brenner"));
    o.Recorders = QStringLiteral("/dev/sr9");
    o.Save();
    EXPECT_EQ(O::Load().Recorders, QStringLiteral("sim:/tmp/brenner"));
    mmktest::ClearStoredOption(section, QStringLiteral("Recorders"));
}
