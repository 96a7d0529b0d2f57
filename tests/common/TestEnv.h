#pragma once
// Test support shared by every test program.
#include <QString>
#include <QStringList>

namespace mmktest {

// The temporary home of this test program (HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR all point below it).
QString TestHome();
// A fresh empty folder below the test home, ending without "/".
QString FreshDir(const QString& name);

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

} // namespace mmktest
