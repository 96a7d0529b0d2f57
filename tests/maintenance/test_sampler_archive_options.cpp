// The stored choices of the search for compilations and of archiving
// duplicates: defaults on an empty store, and what they save under which
// name in which store.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "maintenance/ArchiveDuplicatesOptions.h"
#include "maintenance/AutoSearchSamplerOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Each test opens the global connection for itself and frees it afterwards, so no open connection
// passes from one test to the next.
struct SamplerArchiveOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

constexpr auto S = TOptionStore::Settings;

} // namespace

TEST_F(SamplerArchiveOptions, CompilationSearchKeepsItsLimits)
{
    using O = TAutoSearchSamplerOptions;
    const QString section = QStringLiteral("Settings\\SamplerDetection");
    // A row ties a stored name to a member and gives two differing values, such as 5 and 12 for
    // AlbumCount; were they equal, a save that did nothing could pass. The last row lies in plain
    // Settings and its stored name is longer than the member's.
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "AlbumCount", &O::AlbumCount, 5, 12},
        {S, section, "MaxTrackCount", &O::MaxTrackCount, 5, 3},
        {S, section, "MinLength", &O::MinLength, 5, 20},
        {S, QStringLiteral("Settings"), "SuspendAfterSearchSampler", &O::SuspendAfterSearch, false, true, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    // The changed values are removed again, or later tests would not start from an empty store.
    mmktest::ClearStoredOptions(rows);
}

TEST_F(SamplerArchiveOptions, ArchivingDuplicatesKeepsItsFolderChoices)
{
    using O = TArchiveDuplicatesOptions;
    const QString section = QStringLiteral("Settings\\ArchiveDuplicates");
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "FolderForArtist", &O::FolderForArtist, false, true},
        {S, section, "FolderForAlbum", &O::FolderForAlbum, false, true},
        {S, section, "KeepFilename", &O::KeepFilename, true, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    // The window always stores that the names are kept.
    mmktest::ClearStoredOptions(rows);
    O{}.Save();
    // The fallback is false on purpose: after the clearing above, true can only come from an entry
    // that Save wrote.
    EXPECT_TRUE(RegistryReadBoolDefault(section, QStringLiteral("KeepFilename"), false));
    mmktest::ClearStoredOptions(rows);
}
