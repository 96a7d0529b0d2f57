// The iTunes values the main window keeps: the library file chosen last
// (settings store) and the iTunes computer (library's settings), with their
// defaults on an empty store.
#include "common/StoredOptionsTable.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "sync/ITunesMainWindowOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct ITunesMainWindowOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

const QString kSettings = QStringLiteral("Settings");

} // namespace

TEST_F(ITunesMainWindowOptions, LibraryFileAndHostAreKeptWhereTheWindowKeptThem)
{
    {
        using O = TITunesLibraryFileOptions;
        const std::vector<TOptionRow<O>> rows = {
            {TOptionStore::Settings, kSettings, "iTunesLibrary", &O::LibraryFile, GetITunesLibraryFile(),
             QStringLiteral("/musik/iTunes Library.xml")},
        };
        mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
        mmktest::ClearStoredOptions(rows);
    }
    {
        using O = TITunesHostOptions;
        const std::vector<TOptionRow<O>> rows = {
            {TOptionStore::Library, kSettings, "ITunesHost", &O::Host, QString(), QStringLiteral("musikrechner")},
        };
        mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
        mmktest::ClearStoredOptions(rows);
    }
}
