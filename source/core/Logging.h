#pragma once
// The program's log: "Logfile.txt" in the data folder (UTF-16LE without BOM,
// one entry per line ending in CR LF) plus an in-memory ring of the last 400
// entries, and the separate performance log "PerfLogfile.txt".
//
// Entry: "YYYY.MM.DD HH:NN:SS.zzz" TAB thread id TAB level name TAB sender TAB text.
// The store values `Logging` (default 1) and `LogLevel` (default 1) of the
// program key switch file logging and set the lowest level written; they are
// read once per run. Forced entries are always written.
#include <QString>
#include <exception>
#include <functional>

// Levels of a log entry.
enum : unsigned { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3 };

// Adds one entry. sender is the class name of the caller ("TMerge") or nullptr.
// Never throws.
void WriteLog(const char* sender, unsigned level, const QString& text, bool force = false);
// Writes an exception report (forced ERROR entries, with the recent entries at
// most once every 5 minutes). error may be nullptr. Never throws.
void LogException(const char* sender, const QString& text, const std::exception* error);
// For a thrown object that is no std::exception: typeName names its type.
void LogUnknownException(const char* sender, const QString& text, const char* typeName);

// A place in the code. As a default argument made of the compiler's
// built-ins it names the place of the call (the standard's class for this is
// missing from the library that the fuzz build's compiler uses).
class TCodePlace {
public:
    constexpr TCodePlace(const char* file, unsigned line, const char* function)
        : m_file(file), m_line(line), m_function(function)
    {
    }
    const char* file_name() const { return m_file; }
    unsigned line() const { return m_line; }
    const char* function_name() const { return m_function; }

private:
    const char* m_file;
    unsigned m_line;
    const char* m_function;
};

// Only inside a catch block: logs what was caught, with its reason and the
// place in the code, at the level given (a warning unless the failure is an
// expected one there). Never throws.
void LogCaught(unsigned level = LOG_WARN, TCodePlace where = TCodePlace(__builtin_FILE(), __builtin_LINE(), __builtin_FUNCTION()));
// Runs a step whose failure must not end the work around it (a report to a
// window, a clean-up, a notice): what it throws is logged as a warning with
// its reason and the place of the step, and goes no further.
template <class F>
void RunLogged(F&& step, TCodePlace where = TCodePlace(__builtin_FILE(), __builtin_LINE(), __builtin_FUNCTION()))
{
    try {
        step();
    } catch (...) {
        LogCaught(LOG_WARN, where);
    }
}
// "DEBUG", "INFO", "WARN", "ERROR"; empty for any other level.
QString LogLevelText(unsigned level);
// Appends line + CR LF (UTF-16LE) to fileName, rotating it first when it is
// larger than 2,048,000 bytes; three tries 100 ms apart. Never throws; false
// when every try failed.
bool AppendToLogFile(const QString& fileName, const QString& line);
// The last count ring entries (all when count < 1), oldest first, each with
// "R>" and indent blanks before it (no prefix when indent <= 0) and CR LF after.
QString GetRecentLogLines(int count, int indent);
// Number of entries made since start.
long long LogEntryCount();
// Full path of "Logfile.txt"; empty when there is no data folder.
QString LogFileName();

// One line in "PerfLogfile.txt"; step moves the nesting level (negative steps
// before the line, positive ones after it).
void PerfLog(const QString& text, int step = 0);
// Seconds of a monotonic clock; the clock is replaceable for tests.
double GetPerfSeconds();
void SetPerfClock(std::function<double()> clock);

// Named timing counters of the merge engine; the measuring operations are
// deliberately inert (the table only keeps names).
class TPerfStats {
public:
    static constexpr int kCounters = 101;
    TPerfStats();
    void Reset();
    void SetCounterName(int index, const QString& name);
    void StartCounter(int index);
    void StopCounter(int index);
    void WriteReport();
    QString CounterName(int index) const;
private:
    struct Counter {
        QString Name;
        double Start = 0;
        double Total = 0;
    };
    Counter m_counters[kCounters];
};

// Forgets the cached `Logging` and `LogLevel` so that the next entry reads
// them again (settings dialog, tests).
void ReloadLogSettings();
// The switch and the level as the log uses them (read from the store when
// not yet read); the level is LOG_DEBUG … LOG_ERROR.
bool LogSwitchedOn();
unsigned CurrentLogLevel();
// Stores both (`Logging` 1 or 0, `LogLevel`) and uses them from now on.
void SetLogSettings(bool on, unsigned level);
// Replaces the clock that spaces the exception reports (milliseconds since
// the epoch); nullptr restores the system clock. For tests.
void SetLogReportClock(std::function<long long()> clock);
