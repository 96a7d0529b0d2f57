/*
 * Connects the database to the start-up hooks and holds the two routines they call: opening the
 * library and the repair branch. InstallDatabaseStartupHooks has to run before the start-up
 * routine calls a hook. The repair branch reads its exit code from RepairExitCode before it frees
 * the connection.
 */
#include "database/Startup.h"

#include "core/Logging.h"
#include "core/StartUp.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/FilenameHooks.h"
#include "database/OpenDatabase.h"
#include "database/Reorg.h"
#include "database/TrackFromLibrary.h"

void DatabaseStartupOpen()
{
    OpenConnection();
}

int RunDatabaseRepair(bool silent)
{
    // A repair that failed has put the original library back; it stays as it was.
    const bool repaired = RepairDatabase(silent);
    if (GlobalConnection && repaired) {
        try {
            TConsistencyCheck::RunIndexScript(true);
        } catch (const std::exception& e) {
            LogException("TStartup", QStringLiteral("RunIndexScript"), &e);
        }
        // Has its own try block, so a failed index script is logged and still lets the folders be
        // created and committed.
        try {
            InitDefaultFolders(true);
            GlobalConnection->CommitTrans();
        } catch (const std::exception& e) {
            LogException("TStartup", QStringLiteral("InitDefaultFolders"), &e);
        }
    }
    const int code = RepairExitCode();
    FreeGlobalConnection();
    return code;
}

void InstallDatabaseStartupHooks()
{
    InstallLibraryTagHooks();
    StartUpHooks().OpenConnection = [] { DatabaseStartupOpen(); };
    InstallFilenameTemplateHooks();
    InstallAlbumBaseNameHook();
    StartUpHooks().RepairDatabase = [] { return RunDatabaseRepair(false); };
}
