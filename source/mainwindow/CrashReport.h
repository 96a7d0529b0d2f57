#pragma once
// The last word of the program on an exception that nothing caught: the
// exception and a backtrace go to "stacktrace.txt" in the data folder
// (overwritten, not appended) and to the log, then the program ends.
#include <QString>

// Installs the handler once; later calls only change the file's folder.
void InstallCrashReport(const QString& dataFolder);
// Writes the report for what (and the current backtrace) to the file; for
// the handler and for tests. Answers false when the file cannot be written.
bool WriteCrashReport(const QString& fileName, const QString& what);
