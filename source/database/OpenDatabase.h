#pragma once
// Bringing the library database into service: the global connection, its
// pragmas, the repair of index statistics after an abnormal end, the schema
// update and the patches.
#include <QString>
#include <functional>

class TMP3UNIDacConnection;

// True when the global connection exists afterwards; raises on fatal
// problems (a newer schema, a missing or failing update script). The global
// connection is freed again when it raises.
bool OpenConnection();
// Ends the session with the library as a normal end of the program does:
// what is open is committed, the connection is freed, and the next start
// learns that this run ended normally. Failures are logged; nothing raises.
void CloseConnection();
void SetPragmas(TMP3UNIDacConnection* connection);
void CheckNameIndexes();
void Reindex();
void checkInternalUpdates();
void CheckPUIDUpdate();
// Removes a read-only mark of a file; a failure is logged.
void ClearReadOnlyAttribute(const QString& path);
// True when the file is missing, a folder, or can be opened for reading and
// writing.
bool CheckFileWriteAccess(const QString& fileName);

// The cache size in bytes the last SetPragmas applied.
extern int DBCacheBytes;
// True when the open library could only be opened for reading.
bool DatabaseIsReadOnly();

// Called at the start of every OpenConnection (the id counters of the row
// allocation forget their values there).
void AddOpenConnectionListener(std::function<void()> listener);
