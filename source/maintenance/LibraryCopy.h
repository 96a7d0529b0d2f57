#pragma once
// Copies of the library file through SQLite's backup interface: a consistent
// copy of what was committed, read over a connection of its own, so that the
// live file and its journal are never copied by hand and the program's open
// edit is left alone.
#include <QString>

// Copies the committed state of the database file source into target
// (written beside it and renamed into place). Raises on failure; target is
// then left as it was.
void CopyLibraryFile(const QString& source, const QString& target);
