// The option structs of synchronising the library and of backing up iTunes
// playlists: defaults on an empty store, and what they save under which name
// in which store.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "sync/ITunesImportPlaylistOptions.h"
#include "sync/SyncLibraryOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Checks three option structs with the same table-driven round trip: first the defaults, then a
// second value for each field. The tests differ in how a struct is saved: by one call for each
// value, or by a single Save. Two of them use the settings store and one the library store. Two
// tests go on to read the store after the round trip, to show that a save leaves other values
// alone.
struct SyncWindowOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

// Shared by the first two tests; the playlist backup test names the library store in its rows
// instead.
constexpr auto S = TOptionStore::Settings;

} // namespace

TEST_F(SyncWindowOptions, LibrarySyncOptionsStoreEachValueOnItsOwn)
{
    using O = TSyncLibraryOptions;
    const QString section = QStringLiteral("Settings");
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "LastSyncLib", &O::LastSyncLib, -1, 7},
        {S, section, "SyncLibOverwriteAll", &O::OverwriteAll, false, true},
        {S, section, "SyncLibSkipCheckFreeDiskSpace", &O::SkipCheckFreeDiskSpace, false, true},
    };
    // This struct is saved value by value, so the lambda has to call all three; without one of
    // them, that row's second value would not come back.
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) {
        o.SaveLastSyncLib();
        o.SaveOverwriteAll();
        o.SaveSkipCheckFreeDiskSpace();
    });

    // Saving the free-space choice alone leaves the copy-all choice as it was
    // (the window stores that one only while its box can be used).
    O skipOnly;
    // The store still holds the second values of the round trip here: 7, true and true. Only the
    // last one is to change.
    skipOnly.SkipCheckFreeDiskSpace = false;
    skipOnly.SaveSkipCheckFreeDiskSpace();
    const O back = O::Load();
    EXPECT_FALSE(back.SkipCheckFreeDiskSpace);
    // Had the single save written the whole struct, the values of skipOnly would have replaced the
    // true and the 7.
    EXPECT_TRUE(back.OverwriteAll);
    EXPECT_EQ(back.LastSyncLib, 7);
}

TEST_F(SyncWindowOptions, SyncTranscodingOptionsKeepTheirOwnSection)
{
    using O = TSyncTranscodeOptions;
    const QString section = QStringLiteral("Settings\\Transcode");
    // Serves both as the argument of Load and as the expected default of LAMECommandlineExport, so
    // the two cannot drift apart.
    const QString lame = QStringLiteral("\"lame\" -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\"");
    // The same name exists in two sections. Removing it from Settings first makes sure that a
    // value found there at the end can only come from this test's saves.
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("TranscodeOnExport"));
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "LAMEQualityExport", &O::LAMEQualityExport, 2, 5},
        {S, section, "TranscodeOnExport", &O::TranscodeOnExport, false, true},
        {S, section, "TranscodeMp3OnExport", &O::TranscodeMp3OnExport, false, true},
        {S, section, "TranscodeOnExportEncoderSettings", &O::EncoderSettings, 0, 1},
        {S, section, "LAMECommandlineExport", &O::CommandLine, lame, QStringLiteral("oggenc -q 6 %%sourcefilename%%")},
        {S, section, "LAMECommandlineExportExtension", &O::Extension, QStringLiteral("mp3"), QStringLiteral("ogg")},
    };
    mmktest::ExpectOptionsRoundTrip<O>(
        rows, [&] { return O::Load(lame); }, [](const O& o) { o.Save(); });
    EXPECT_FALSE(RegistryValueExists(QStringLiteral("Settings"), QStringLiteral("TranscodeOnExport")))
        << "the export dialog's own value stays untouched";
}

TEST_F(SyncWindowOptions, PlaylistBackupOptionsKeepTheirValuesInTheLibrary)
{
    using O = TITunesImportPlaylistOptions;
    const QString section = QStringLiteral("Settings\\ITPlaylistExport");
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Library, section, "KeepFolderStructure", &O::KeepFolderStructure, true, false},
        {TOptionStore::Library, section, "UTF8", &O::UTF8, true, false},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, [](const O& o) { o.Save(); });
}
