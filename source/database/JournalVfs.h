#pragma once
// The library's SQLite file layer: the platform's own layer with one change,
// a rollback journal that is already there (the library keeps its journal
// between transactions) is opened again without the directory sync SQLite
// does for a newly created journal. See JournalVfs.cpp for why that keeps
// every commit as durable as before.

// Registers the layer as SQLite's default, once per process; later calls do
// nothing. Call it before the first connection opens (after any
// sqlite3_config call: it initialises SQLite). Failures are logged and
// leave SQLite's own layer in place.
void InstallJournalVfs();

// The name the layer is registered under.
const char* JournalVfsName();

// How many journal opens went without the create flag (for the tests).
long long JournalVfsReopenCount();
