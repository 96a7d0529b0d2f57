// The stored choices of the file-system view: defaults on an empty store,
// kept in the library's settings, each saved on its own.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "explorer/FileSystemViewOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// A failed ASSERT in SetUp keeps the test body from running, while TearDown still follows.
struct FileSystemViewOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(FileSystemViewOptions, EachChoiceIsKeptInTheLibraryOnItsOwn)
{
    using O = TFileSystemViewOptions;
    const auto L = TOptionStore::Library;
    const QString section = QStringLiteral("Settings");
    // The last two columns are the default and a differing value, so a stored choice can be told
    // from an unset one.
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "SuppressFilesystemViewWarning", &O::SuppressWarning, false, true},
        {L, section, "SuppressFilesystemViewHint", &O::SuppressHint, false, true},
        {L, section, "ShowChildItems", &O::ShowChildItems, true, false},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);

    // The round trip left both suppress choices true in the store. This fresh object saves
    // ShowChildItems alone; if the call wrote its other fields too, the true values expected below
    // would be lost.
    O one;
    one.ShowChildItems = true;
    one.SaveShowChildItems();
    const O back = O::Load();
    EXPECT_TRUE(back.ShowChildItems);
    EXPECT_TRUE(back.SuppressWarning);
    EXPECT_TRUE(back.SuppressHint);
    mmktest::ClearStoredOptions(rows);
}
