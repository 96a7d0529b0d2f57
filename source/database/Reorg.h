#pragma once
// Keeping the library in shape: reorganisation, planner statistics, the
// repair through the SQLite shell, and switching to another library file.
#include <QString>
#include <functional>

class TMP3UNIDacConnection;

using ReorgProgress = std::function<void(int position, int maximum)>;
void ReorgDatabase(int position, int maximum, const ReorgProgress& progress = {});
void DeleteEmptyAlbums();
void AnalyzeDatabase();
void AnalyzeDatabaseAndCount();
// Rebuilds the statistics inside the open level of the caller's work (a
// folder scan's transaction, a drop that can still be taken back): no commit
// of their own, and taken back with that work. False, doing nothing, while
// no level is open.
bool AnalyzeWithinLevel();
void ResetFingerprintData();

// Repairs the library by dumping it with the system's sqlite3 shell and
// reading the dump into a freshly created library. The exit code the process
// ends with: 0 success, 1 error or too many failed statements, 2 some
// statements failed, 3 the export produced nothing; 99 while it runs.
bool RepairDatabase(bool silent);
int RepairExitCode();
// The exit code for a dump read with these numbers of statements: 0 without
// failures, 2 when at most a tenth failed, else 1.
int RepairExitCodeFor(int succeeded, int failed);
// The shell run by the repair: setting Settings/SQLiteShell, else "sqlite3"
// from the PATH. Empty when none is found.
QString SQLiteShellProgram();

// Saving and loading the settings model around a switch of the library.
void SetSettingsPersistenceHooks(std::function<void()> save, std::function<void()> load);
// Switches to another library file; the old one is reopened when that fails.
bool ChangeDatabasename(const QString& newSetting);
