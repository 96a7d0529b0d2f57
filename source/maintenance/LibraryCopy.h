#pragma once
// Copies of the library file through SQLite's backup interface: a consistent
// copy of what was committed, read over a connection of its own, so that the
// live file and its journal are never copied by hand and the program's open
// edit is left alone.
#include <QString>

#include <atomic>

// Copies the committed state of the database file source into target
// (written beside it and renamed into place). Raises on failure; target is
// then left as it was. cancel (may be null) is checked between steps of
// 1,024 pages, with messages pumped on the main thread between them; a
// cancelled copy raises and leaves target as it was, too.
void CopyLibraryFile(const QString& source, const QString& target, const std::atomic<bool>* cancel = nullptr);
