// The option structs of the iTunes windows (playlists from folders, the
// export): defaults on an empty store, and what they save under which name
// in which store.
#include "common/StoredOptionsTable.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "sync/ITunesCreatePlaylistsOptions.h"
#include "sync/ITunesExportOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

// Checks that two option structs give the expected defaults on an empty store and write each value
// under a fixed name. Each test lists its fields in a table of rows and hands it, with a way to
// load and to save, to a shared round-trip helper, then checks one special case by hand. The
// fixture opens the database connection before each test and frees it afterwards; a failed open
// skips the test body, but TearDown still runs.
struct SyncOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(SyncOptions, PlaylistFolderOptionsKeepTheirValuesPerDialog)
{
    using O = TITunesCreatePlaylistsOptions;
    const auto L = TOptionStore::Library;
    // The rows, Load and Save must all get this same section, because the struct is told its
    // section by the caller.
    const QString section = QStringLiteral("Settings\\PlaylistRestore");
    // A row holds store, section, stored name, field, default and a second value that differs from
    // the default. The stored name need not match the field: AllowVideFiles belongs to
    // AllowVideoFiles.
    const std::vector<TOptionRow<O>> rows = {
        {L, section, "AllowCreateFolders", &O::AllowCreateFolders, true, false},
        {L, section, "AllowRemoveFolders", &O::AllowRemoveFolders, true, false},
        {L, section, "AllowRemoveFiles", &O::AllowRemoveFiles, true, false},
        {L, section, "AllowVideFiles", &O::AllowVideoFiles, true, false},
        {L, section, "RecurseSubFolders", &O::RecurseSubFolders, true, false},
    };
    mmktest::ExpectOptionsRoundTrip<O>(
        rows, [&] { return O::Load(section); }, [&](const O& o) { o.Save(section); });
    // The round trip wrote only to PlaylistRestore, so this untouched section must still give the
    // default true.
    const O other = O::Load(QStringLiteral("Settings\\PlaylistExport"));
    EXPECT_TRUE(other.AllowCreateFolders) << "the other dialog keeps its own values";
    EXPECT_TRUE(other.RecurseSubFolders);
}

TEST_F(SyncOptions, ITunesExportOptionsKeepTheirValuesInTheSettingsStore)
{
    using O = TITunesExportOptions;
    const auto S = TOptionStore::Settings;
    const QString section = QStringLiteral("Settings");
    // These rows fix the stored names, so renaming a field is harmless but changing a string loses
    // saved values. Library, for example, goes from -1 to 12 under iTunesExpLib.
    const std::vector<TOptionRow<O>> rows = {
        {S, section, "iTunesTagArtist", &O::TagArtist, false, true},
        {S, section, "iTunesTagAlbum", &O::TagAlbum, false, true},
        {S, section, "iTunesTagTitle", &O::TagTitle, false, true},
        {S, section, "iTunesRating", &O::Rating, false, true},
        {S, section, "iTunesTagGenre", &O::TagGenre, false, true},
        {S, section, "iTunesTagNumber", &O::TagNumber, false, true},
        {S, section, "iTunesTagComposer", &O::TagComposer, false, true},
        {S, section, "iTunesTagCompilation", &O::TagCompilation, false, true},
        {S, section, "UseDiscNumber", &O::UseDiscNumber, false, true},
        {S, section, "UseDiscToken", &O::DiscToken, QStringLiteral("disc"), QStringLiteral("cd")},
        {S, section, "iTunesExpLib", &O::Library, -1, 12},
        {S, section, "iTunesFilernames", &O::UpdateFilenames, true, false},
        {S, section, "iTunesDeleteFlag", &O::DeleteFlag, false, true},
        {S, section, "iTunesDeleteNone", &O::DeleteNone, true, false},
        {S, section, "iTunesDelete", &O::Delete, false, true},
        {S, section, "iTunesAppend", &O::Append, true, false},
        {S, section, "iTunesUpdatePlaylists", &O::UpdatePlaylists, true, false},
        {S, section, "iTunesCleanPlaylists", &O::CleanPlaylists, true, false},
        {S, section, "iTunesExportPlaylist", &O::ExportPlaylist, false, true, true},
        {S, section, "iTunesPlaylistBackupDir", &O::PlaylistBackupDir,
         GetApplicationDataFolder() + QStringLiteral("iTunesPlaylists/"), QStringLiteral("/sicherung/listen/")},
        {S, section, "iTunesCheck", &O::Check, false, true},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, &O::Load, &O::Save);
    // Its row has true as the second value, yet a fresh load gives false.
    EXPECT_FALSE(O::Load().ExportPlaylist) << "the export of playlists is chosen anew each time";
}
