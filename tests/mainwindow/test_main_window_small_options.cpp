// The main window's small options kept in the settings store: the equalizer
// switch, the last artist separator, the search box width and the tool bars'
// control groups. Each gives its
// default on an empty store (for the separator and the width, the one the
// caller passes), lands under its name in the settings store and not in the
// library, and loads back as saved.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "mainwindow/ArtistSplitOptions.h"
#include "mainwindow/EqualizerOptions.h"
#include "mainwindow/SearchBoxOptions.h"
#include "mainwindow/ToolbarControlsOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

TEST(MainWindowSmallOptions, EqualizerSwitchIsKeptInTheSettingsStore)
{
    ASSERT_TRUE(OpenConnection());
    using O = TEqualizerOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, QStringLiteral("Settings"), "UseEqualizer", &O::UseEqualizer, true, false},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    mmktest::ClearStoredOptions(rows);
    FreeGlobalConnection();
}

TEST(MainWindowSmallOptions, LastArtistSeparatorFallsBackToTheGivenOne)
{
    ASSERT_TRUE(OpenConnection());
    using O = TArtistSplitOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, QStringLiteral("Settings"), "LastSplitter", &O::LastSplitter, QStringLiteral("vs."),
         QStringLiteral(" & ")},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(QStringLiteral("vs.")); }, &O::Save);
    mmktest::ClearStoredOptions(rows);
    FreeGlobalConnection();
}

TEST(MainWindowSmallOptions, SearchBoxWidthFallsBackToTheGivenOne)
{
    ASSERT_TRUE(OpenConnection());
    using O = TSearchBoxOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, QStringLiteral("Settings"), "WidthSearchBox", &O::WidthSearchBox, 180, 333},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(180); }, &O::Save);
    mmktest::ClearStoredOptions(rows);
    FreeGlobalConnection();
}

TEST(MainWindowSmallOptions, ToolbarControlGroupsAreKeptInTheSettingsStore)
{
    ASSERT_TRUE(OpenConnection());
    using O = TToolbarControlsOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, QStringLiteral("Settings"), "ShowSliderControls", &O::ShowSliderControls, true, false},
        {TOptionStore::Settings, QStringLiteral("Settings"), "ShowPlayerControls", &O::ShowPlayerControls, true, false},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    mmktest::ClearStoredOptions(rows);
    FreeGlobalConnection();
}
