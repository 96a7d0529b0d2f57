#pragma once
// The program's log: "Logfile.txt" in the data folder plus an in-memory ring
// of the most recent entries.
#include <QString>
#include <exception>

// Levels of a log entry.
enum : unsigned { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3 };

// Adds one entry. sender is the class name of the caller ("TMerge") or nullptr.
// Never throws.
void WriteLog(const char* sender, unsigned level, const QString& text, bool force = false);
// Writes an exception report (forced ERROR entries). error may be nullptr.
void LogException(const char* sender, const QString& text, const std::exception* error);
QString LogLevelText(unsigned level);
// Appends line + CR LF (UTF-16LE) to fileName, rotating it first when too large.
void AppendToLogFile(const QString& fileName, const QString& line);
QString GetRecentLogLines(int count, int indent);
