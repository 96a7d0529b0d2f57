// The column widths of the CD compilation's list: the list's own widths on
// an empty store, and the saved widths back from the settings store alone.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "media/CDBurnEditorLayout.h"

#include <gtest/gtest.h>

namespace {

struct CDBurnEditorLayout : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

const QString kSection = QStringLiteral("Settings\\CD");

void ClearWidths()
{
    for (int c = 0; c < 6; ++c)
        mmktest::ClearStoredOption(kSection, QStringLiteral("Col%1").arg(c));
}

} // namespace

TEST_F(CDBurnEditorLayout, ColumnWidthsComeBackFromTheSettingsStore)
{
    ClearWidths();
    const QList<int> defaults = {48, 90, 70, 100, 100, 500};
    EXPECT_EQ(TCDBurnEditorLayout::Load(defaults).ColumnWidths, defaults);

    TCDBurnEditorLayout saved;
    saved.ColumnWidths = {52, 110, 64, 140, 90, 310};
    saved.Save();
    EXPECT_EQ(TCDBurnEditorLayout::Load(defaults).ColumnWidths, saved.ColumnWidths);
    for (int c = 0; c < 6; ++c) {
        const QString name = QStringLiteral("Col%1").arg(c);
        EXPECT_EQ(RegistryReadIntegerDefault(kSection, name, -1), saved.ColumnWidths.at(c)) << name.toStdString();
        EXPECT_FALSE(mmktest::InLibrarySettings(kSection, name)) << name.toStdString();
    }
    ClearWidths();
}
