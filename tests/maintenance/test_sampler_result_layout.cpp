// The column widths of the sampler search's result list: none stored on an
// empty store, and the saved widths back from the settings store alone.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "maintenance/AutoSearchSamplerResultLayout.h"

#include <gtest/gtest.h>

namespace {

struct SamplerResultLayout : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

const QString kSection = QStringLiteral("Storage\\AutoSearchSamplerResultForm");

} // namespace

TEST_F(SamplerResultLayout, ColumnWidthsComeBackFromTheSettingsStore)
{
    using L = TAutoSearchSamplerResultLayout;
    // Widths left from an earlier run would hide the empty-store case, so all six names are
    // cleared first.
    for (int i = 0; i < 6; ++i)
        mmktest::ClearStoredOption(kSection, QStringLiteral("ColWidth%1").arg(i));

    // A width of -1 means that none is stored; the list still has one entry per requested column.
    EXPECT_EQ(L::Load(6).ColumnWidths, QList<int>(6, -1));

    L saved;
    // Six different widths, so that swapped columns are noticed: ColWidth0 must hold 40 and
    // ColWidth5 33.
    saved.ColumnWidths = {40, 180, 75, 220, 60, 33};
    saved.Save();
    EXPECT_EQ(L::Load(6).ColumnWidths, saved.ColumnWidths);
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("ColWidth%1").arg(i);
        EXPECT_EQ(RegistryReadIntegerDefault(kSection, name, -1), saved.ColumnWidths.at(i)) << name.toStdString();
        // Reading the value back does not tell where it was kept, so the library's own settings
        // are checked separately.
        EXPECT_FALSE(mmktest::InLibrarySettings(kSection, name)) << name.toStdString();
    }

    for (int i = 0; i < 6; ++i)
        mmktest::ClearStoredOption(kSection, QStringLiteral("ColWidth%1").arg(i));
}
