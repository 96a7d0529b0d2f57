// The services that MeloMK wires into its engines come from one call, which
// the test driver makes too: no driver command runs with one missing.
#include "core/StartUp.h"
#include "database/MergeServices.h"
#include "explorer/ui/ArtistAlbumDialog.h"
#include "import/CheckInfoHooks.h"
#include "import/ConfirmDelete.h"
#include "import/Merge.h"
#include "import/PlaylistRewrite.h"
#include "mainwindow/ui/ProgramServices.h"
#include "media/CDRip.h"

#include <gtest/gtest.h>

TEST(ProgramServices, OneCallInstallsWhatTheEnginesAndWindowsCallOn)
{
    // Everything is emptied first, so a service left installed by earlier code in the same process
    // cannot make a check below pass. A service added to the table needs its reset here too.
    SetMergeServices(nullptr);
    SetPlaylistRewriter(nullptr);
    StatusBackupWriter() = nullptr;
    TCDRipRun::NormalizeHook = nullptr;
    CheckInfoHooks() = {};
    StartUpHooks().OpenConnection = nullptr;
    SetConfirmDeleteWindow({});
    MoreArtistsEditor = nullptr;

    InstallProgramServices();

    // The flags are computed when the array is initialised, so it must stand after the install
    // call. The findings entry needs both hooks: Commit without Rollback counts as missing.
    const struct {
        const char* service;
        bool installed;
    } cases[] = {
        {"the merge engine's services", MergeServices() != nullptr},
        {"the playlist rewrite after a commit", PlaylistRewriter() != nullptr},
        {"the status files of a commit", bool(StatusBackupWriter())},
        {"the loudness run after ripping", bool(TCDRipRun::NormalizeHook)},
        {"the analysis findings of commit and rollback", bool(CheckInfoHooks().Commit) && bool(CheckInfoHooks().Rollback)},
        {"the library's opening at start-up", bool(StartUpHooks().OpenConnection)},
        {"the delete confirmation window", bool(ConfirmDeleteWindow())},
        {"the additional artists editor", bool(MoreArtistsEditor)},
    };
    // EXPECT lets the loop go on after a failure, so one run names all missing services.
    for (const auto& c : cases)
        EXPECT_TRUE(c.installed) << c.service;
}
