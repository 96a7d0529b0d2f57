// What the player's windows keep of their layout in the settings store: the
// defaults of an empty store, and a round trip of what they store.
#include "core/Registry.h"
#include "player/FilterPlaylistEditOptions.h"
#include "player/PlayInfoOptions.h"
#include "player/RepairPlaylistOptions.h"

#include <gtest/gtest.h>

// Checks that three windows' layout options survive a save and a load, and which defaults an empty
// store yields. Each test first deletes its stored values, loads the defaults, saves an object
// with changed values and compares a freshly loaded one. It deletes the values again at the end,
// because the store is shared and leftovers would pass for defaults in a later run.
TEST(PlayerWindowOptions, FilterPlaylistEditDefaultsAndRoundTrip)
{
    const QString section = QStringLiteral("Storage\\FilterPlaylistEditForm\\");
    RegistryDeleteKey(section);
    const TFilterPlaylistEditOptions d = TFilterPlaylistEditOptions::Load();
    EXPECT_EQ(d.Splitter1, 280);
    EXPECT_FALSE(d.ColumnsStored);
    EXPECT_EQ(d.Column1, 80);
    EXPECT_EQ(d.Column2, 80);
    EXPECT_TRUE(d.ShowAsTree);

    // The column widths are written only when asked; the rest always.
    const struct {
        bool withColumns;
        int column1Back;
    } cases[] = {{false, 80}, {true, 150}};
    for (const auto& c : cases) {
        // Starting each case from an empty section keeps widths stored by another case from being
        // read back where none are written.
        RegistryDeleteKey(section);
        TFilterPlaylistEditOptions o;
        // Every value differs from its default, so one that was not stored shows up as the
        // default.
        o.Splitter1 = 310;
        o.Column1 = 150;
        o.Column2 = 60;
        o.ShowAsTree = false;
        o.Save(c.withColumns);
        const TFilterPlaylistEditOptions back = TFilterPlaylistEditOptions::Load();
        EXPECT_EQ(back.Splitter1, 310);
        EXPECT_EQ(back.ColumnsStored, c.withColumns);
        EXPECT_EQ(back.Column1, c.column1Back);
        EXPECT_EQ(back.Column2, c.withColumns ? 60 : 80);
        EXPECT_FALSE(back.ShowAsTree);
    }
    RegistryDeleteKey(section);
}

TEST(PlayerWindowOptions, RepairPlaylistColumnsDefaultsAndRoundTrip)
{
    const QString section = QStringLiteral("Storage\\RepairPlaylistForm\\");
    RegistryDeleteKey(section);
    // The auto-fit flag lives under Settings, outside the form's section, so deleting the section
    // alone would leave it behind.
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("AutoFitColsReplayPlaylist"));
    const TRepairPlaylistColumns d = TRepairPlaylistColumns::Load();
    EXPECT_TRUE(d.AutoFit);
    for (int i = 0; i < TRepairPlaylist::ColumnCount; ++i) {
        EXPECT_EQ(d.Width[i], -1);
        EXPECT_EQ(d.Pos[i], i);
    }

    TRepairPlaylistColumns o;
    for (int i = 0; i < TRepairPlaylist::ColumnCount; ++i) {
        o.Width[i] = 40 + i;
        // The positions are reversed so that they cannot be mistaken for the default order, where
        // each column's position is its index.
        o.Pos[i] = TRepairPlaylist::ColumnCount - 1 - i;
    }
    o.AutoFit = false;
    o.Save();
    const TRepairPlaylistColumns back = TRepairPlaylistColumns::Load();
    EXPECT_FALSE(back.AutoFit);
    EXPECT_EQ(back.Width, o.Width);
    EXPECT_EQ(back.Pos, o.Pos);
    // Reading with a default of true proves that false was really written under this name.
    EXPECT_FALSE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("AutoFitColsReplayPlaylist"), true));
    RegistryDeleteKey(section);
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("AutoFitColsReplayPlaylist"));
}

TEST(PlayerWindowOptions, PlayInfoColumnsDefaultsAndRoundTrip)
{
    const QString section = QStringLiteral("Storage\\PlayInfoForm\\");
    RegistryDeleteKey(section);
    // The caller passes the number of columns, and an empty store still yields that many, all
    // visible and in index order.
    const TPlayInfoColumns d = TPlayInfoColumns::Load(3);
    EXPECT_FALSE(d.Stored);
    ASSERT_EQ(d.Columns.size(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(d.Columns[n].Width, 80);
        EXPECT_EQ(d.Columns[n].Pos, n);
        EXPECT_TRUE(d.Columns[n].Visible);
    }

    TPlayInfoColumns o;
    // Positions 2, 0, 1 form a full permutation, and the middle column is hidden, so order and
    // visibility are both tested.
    o.Columns = {{120, 2, true}, {30, 0, false}, {75, 1, true}};
    o.Save();
    const TPlayInfoColumns back = TPlayInfoColumns::Load(3);
    EXPECT_TRUE(back.Stored);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(back.Columns[n].Width, o.Columns[n].Width);
        EXPECT_EQ(back.Columns[n].Pos, o.Columns[n].Pos);
        EXPECT_EQ(back.Columns[n].Visible, o.Columns[n].Visible);
    }
    // The default of -1 tells a missing value from a stored 0. Names count from 0, so Visible1 is
    // the second column.
    EXPECT_EQ(RegistryReadIntegerDefault(section, QStringLiteral("Visible1"), -1), 0);
    RegistryDeleteKey(section);
}
