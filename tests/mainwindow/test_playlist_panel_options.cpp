// What the playlist panel keeps: defaults on an empty store, each value
// under its name in its store, and the editor's unsaved-changes flag read
// as the editor left it.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "mainwindow/PlaylistPanelOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct PlaylistPanelOptions : ::testing::Test {
    // A failed assertion here keeps the test body from running without a connection.
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(PlaylistPanelOptions, KeepWidthLastPlaylistAndFormatWhereThePanelKeptThem)
{
    using O = TPlaylistPanelOptions;
    const auto S = TOptionStore::Settings;
    const auto L = TOptionStore::Library;
    const QString section = QStringLiteral("Settings");
    // Each row ties a stored name to a member, with its default and a differing value to save:
    // pnlPlaylistOuter gives 310 on an empty store and 420 after saving.
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "pnlPlaylistOuter", &O::PanelWidth, 310, 420},
        {S, section, "LastPlaylist", &O::LastPlaylist, QString(), QStringLiteral("/musik/listen/abend.m3u")},
        {L, section, "PlaylistFormatString", &O::PlaylistFormatString, QString(), QStringLiteral("%artist% - %title%"), true},
    };
    // Every member has its own save method, so a new row also needs its call in this lambda.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) {
        o.SavePanelWidth();
        o.SaveLastPlaylist();
        o.SavePlaylistFormatString();
    });
    mmktest::ClearStoredOptions(rows);

    // PlaylistChanged stays out of the table because the test writes it directly to the registry
    // and only checks that Load reads it. Clearing it first makes the false below the default and
    // not a leftover.
    mmktest::ClearStoredOption(section, QStringLiteral("PlaylistChanged"));
    EXPECT_FALSE(O::Load().PlaylistChanged);
    RegistryWriteBoolean(section, QStringLiteral("PlaylistChanged"), true);
    EXPECT_TRUE(O::Load().PlaylistChanged);
    // Removes the true written above, so it does not stay behind in the store.
    mmktest::ClearStoredOption(section, QStringLiteral("PlaylistChanged"));
}
