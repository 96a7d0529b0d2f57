// The stored choices of the online research (the catalogue it starts with)
// and of the barcode search (skipping the question to import a release as
// placeholders): defaults on an empty store and where they are kept.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "online/OnlineResearchOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct OnlineResearchOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

const QString kSettings = QStringLiteral("Settings");

} // namespace

TEST_F(OnlineResearchOptions, CatalogueChoiceIsKeptInTheSettingsStore)
{
    using O = TOnlineResearchOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Settings, kSettings, "UseDiscogsOnlineResearch", &O::UseDiscogs, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    mmktest::ClearStoredOptions(rows);
}

TEST_F(OnlineResearchOptions, AskingAgainKeepsTheRememberedAnswer)
{
    using O = TImportAlbumMetaHintOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Library, kSettings, "SuppressImportAlbumMetaHint", &O::Suppress, false, true},
        {TOptionStore::Library, kSettings, "SuppressImportAlbumMetaHintResult", &O::Result, true, false},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);

    O ask;
    ask.Suppress = false;
    ask.Result = true;
    ask.SaveSuppress();
    const O back = O::Load();
    EXPECT_FALSE(back.Suppress);
    EXPECT_FALSE(back.Result);
    mmktest::ClearStoredOptions(rows);
}
