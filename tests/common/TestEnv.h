#pragma once
// Test support shared by every test program.
#include <QString>
#include <QStringList>

#include <functional>

namespace mmktest {

// The temporary home of this test program (HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR all point below it).
QString TestHome();
// Removes the test home (MMK_KEEP_TEST_HOME=1 keeps it). main() calls it at
// the end; a process that ends by _Exit (a death test's child) calls it first.
void CleanupTestHome();
// A fresh empty folder below the test home, ending without "/".
QString FreshDir(const QString& name);
// The tests read the program's texts in German, their source language: a
// settings store below configHome (an XDG_CONFIG_HOME) gets German as the
// user's choice, as a user would store it, unless it exists already. The
// test home has it from the start; a test of the English default removes it.
void StoreGermanTexts(const QString& configHome);
// For one test (or scope) the test home's settings store holds this language
// ("EN", "DE"); the German choice comes back afterwards.
class StoredLanguage {
public:
    explicit StoredLanguage(const char* code);
    ~StoredLanguage();
    StoredLanguage(const StoredLanguage&) = delete;
    StoredLanguage& operator=(const StoredLanguage&) = delete;
};

// The folder of the built programs (the test program's own folder), the
// source tree it was built from, and the test driver in the former. They are
// looked up at run time, so that no compile line names a checkout's folder.
QString BinDir();
QString SourceDir();
QString MmkcliPath();

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs a program with an argument vector (no shell), the test environment,
// and a time-out in milliseconds.
RunResult Run(const QString& program, const QStringList& args, int timeoutMs = 60000);
// Runs the test driver mmkcli.
RunResult Mmkcli(const QStringList& args, int timeoutMs = 60000);
// True when a program is on the PATH (fixture generators: sox, lame, flac…).
bool HaveProgram(const QString& name);
// Polls a condition of another process's work (a file it writes, a process
// that ends) until it holds or capMs have passed; answers the last result.
bool WaitUntil(const std::function<bool()>& condition, int capMs = 30000);

// File rights do not bind root, and continuous integration runs as root.
// What must meet them runs as an ordinary user (nobody, through setpriv):
// OrdinaryUserPrefix is the start of such a command line (setpriv and its
// options; empty when the tests do not run as root).
bool RunningAsRoot();
QStringList OrdinaryUserPrefix();
// For a test whose body must meet file rights: as root it runs the current
// test again as an ordinary user, in a process of its own, reports that
// run's failures as its own and answers true (the caller returns at once);
// otherwise it answers false and the body runs here.
bool RunAgainAsOrdinaryUser();
// Runs mmkcli as an ordinary user over a home of its own (a folder that
// user may write; the data, settings and runtime folders go below it).
RunResult MmkcliAsOrdinaryUser(const QString& home, const QStringList& args, int timeoutMs = 120000);

} // namespace mmktest
