#pragma once
// Who keeps the library busy, for the message of a program that gave up
// waiting for it.
//
// SQLite's locks on a library are POSIX record locks on the database file,
// so the lock of another process names that process. A program whose main
// connection holds the write lock while it waits for its user (an edit kept
// open for the undo) says so with one more read lock, on a byte of the page
// that SQLite reserves for its locks and never uses itself: a waiting program
// gives up early on such a holder instead of waiting out its time-out, since
// nothing changes until that user acts. Locks vanish with their process, so
// nothing stale is ever read.
#include <QString>

struct TLibraryHolder {
    qint64 Pid = 0;           // 0: not known
    QString Program;          // as its user knows it ("Melomark"); empty when not known
    bool UnsavedChanges = false;
    bool OwnProcess = false;
};

// The process holding the write lock of the library (or, failing that, the
// one marked as waiting with unsaved changes). Never throws.
TLibraryHolder FindLibraryHolder(const QString& databaseFile);

// Marks this process as holding unsaved changes of that library while it
// waits for its user, or clears the mark. Never throws.
void MarkWaitingWithChanges(const QString& databaseFile, bool waiting);

// A program waiting for the library's write lock says so with a lock of its
// own, so that a program that has just committed lets it take its turn
// before it begins its next transaction: two long runs then take turns at
// their commits instead of the second waiting out its time-out. Counted per
// library within the process. Never throws.
void MarkWaitingToWrite(const QString& databaseFile, bool waiting);
// Sets this program's mark again while it waits to write. SQLite lets go of
// every lock this process holds on the file whenever its connection falls
// back to holding none, and a BEGIN IMMEDIATE that finds the write lock
// taken does so before each of its waits: the mark goes with them.
void RenewWaitingToWrite(const QString& databaseFile);
// Another process waits for the write lock of that library. Never throws.
bool AnotherProgramWaitsToWrite(const QString& databaseFile);

// The user's text for a library that stayed busy: names the holder and what
// to do.
QString LibraryBusyText(const TLibraryHolder& holder);

// The name a process is known by ("Melomark" for MeloMK); empty when unknown.
QString ProgramNameOfProcess(qint64 pid);
