#pragma once
// What the program's start-up needs of the database: opening the library and
// the "/repair" branch.
#include <QString>

// Opens the library (OpenConnection); raises with a message for the user.
void DatabaseStartupOpen();
// The "/repair" branch: repairs the library with the SQLite shell, re-creates
// the indexes and the system folders, and returns the exit code the program
// ends with.
int RunDatabaseRepair(bool silent = false);
// Connects the two above to the start-up routine's hooks.
void InstallDatabaseStartupHooks();
