#pragma once
// Creating and upgrading the library schema from the numbered scripts beside
// the program ("SQL/UPDATE_<n>.lsql"), and applying verified patch files
// ("*.lpatch") from the data folder.
#include <QString>
#include <functional>

class TMP3UNIDacConnection;

// Always true when it returns; raises for a newer database, a missing or
// failing script.
bool CheckDatabaseVersion(TMP3UNIDacConnection* connection);
void UpdateDatabase(TMP3UNIDacConnection* connection);
void RunUpdateScript(TMP3UNIDacConnection* connection, int version);
// The highest VersionNbr of the library (0 for an empty table); raises when
// the table is missing.
int ReadDatabaseVersion(TMP3UNIDacConnection* connection);

// Applies every patch of the data folder. A patch that is refused or fails is
// rolled back, moved into the folder's "rejected" subfolder and logged; the
// remaining patches still run.
void CheckPatch(TMP3UNIDacConnection* connection);
// Applies one patch file; raises when it is refused or fails (rolled back).
void ApplyPatch(TMP3UNIDacConnection* connection, const QString& fileName);
// The text mixed into a patch's check sum (setting Settings/PatchVerificationText).
QString PatchVerificationText();
// The code a patch file's name (without extension) must end with.
QString PatchVerificationCode(const QByteArray& content);

// Appends "date time<TAB>text" to "errorlog.txt" in the data folder; raises
// when the file cannot be written.
void WriteErrorLog(const QString& text);
QString ErrorLogFileName();
// Removes characters below 32 and blanks that follow a blank.
QString CleanStatementText(const QString& text);

// Clears MD5 sums and fingerprints that more than n titles share.
void ClearDuplicateMd5AndPuid(int n);

// Folder the update scripts are read from: the program folder's "SQL/"
// unless a test points elsewhere.
QString UpdateScriptFolder();
void SetUpdateScriptFolder(const QString& folder);

// Status texts of long updates (the wait window shows them); the default
// only keeps the event loop running.
using UpdateStatusHandler = std::function<void(const QString& status)>;
void SetUpdateStatusHandler(UpdateStatusHandler handler);
void PumpMessagesWithStatus(const QString& text);
