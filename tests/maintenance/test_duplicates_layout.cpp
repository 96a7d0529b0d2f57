// The stored column layout of the duplicate explorer: defaults on an empty
// store, and each column's values coming back under its own index.
#include "core/Registry.h"
#include "maintenance/DuplicatesLayout.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Storage\\DupExplorer");

} // namespace

TEST(DuplicatesLayout, ColumnsKeepWidthPlaceAndVisibility)
{
    RegistryDeleteKey(kSection);
    const TDuplicatesColumnLayout d = TDuplicatesColumnLayout::Load(3, 77);
    EXPECT_EQ(d.Width, 77);
    EXPECT_EQ(d.Position, 3);
    EXPECT_TRUE(d.Visible);

    const struct {
        int column, width, position;
        bool visible;
    } cases[] = {{1, 120, 4, true}, {4, 60, 1, false}, {7, 300, 7, false}};
    for (const auto& c : cases) {
        TDuplicatesColumnLayout o;
        o.Width = c.width;
        o.Position = c.position;
        o.Visible = c.visible;
        o.Save(c.column);
    }
    for (const auto& c : cases) {
        const TDuplicatesColumnLayout back = TDuplicatesColumnLayout::Load(c.column, 10);
        EXPECT_EQ(back.Width, c.width) << c.column;
        EXPECT_EQ(back.Position, c.position) << c.column;
        EXPECT_EQ(back.Visible, c.visible) << c.column;
        EXPECT_EQ(RegistryReadIntegerDefault(kSection, QStringLiteral("Visible%1").arg(c.column), -1), c.visible ? 1 : 0);
    }
    // A column saved by no one still has its defaults.
    EXPECT_EQ(TDuplicatesColumnLayout::Load(2, 10).Width, 10);
    // Any stored value but 0 shows the column.
    RegistryWriteInteger(kSection, QStringLiteral("Visible2"), 5);
    EXPECT_TRUE(TDuplicatesColumnLayout::Load(2, 10).Visible);
    RegistryDeleteKey(kSection);
}
