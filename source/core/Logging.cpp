/*
 * Stamps each log entry, keeps it in a ring in memory and, if the switch and the level allow it or
 * the caller forces it, appends it to a file as UTF-16. WriteLog is the path the other entry
 * points share: exception reports are built from several forced calls to it, and one of them may
 * repeat the ring's latest lines. Switch and level are read from the registry at first need and
 * cached until they are reloaded or set. The ring, the log file, the performance log and the
 * report clock each have their own lock. Failures inside the logger are caught and go to stderr,
 * so logging does not throw at the code that calls it.
 */
#include "core/Logging.h"

#include <algorithm>

#include <QElapsedTimer>

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/ProcessStatus.h"
#include "core/ProgramState.h"
#include "core/Registry.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <sys/syscall.h>
#include <typeinfo>
#include <unistd.h>

namespace {

constexpr int kRingSize = 400;
// Sizes in bytes. The file may grow past the first limit by one entry, because the size is checked
// before an append and not after it.
constexpr qint64 kRotateAbove = 2048000;
constexpr qint64 kKeepAfterRotation = 51200;
constexpr long long kReportInterval = 5 * 60 * 1000;

QString g_ring[kRingSize];
// Counts the entries since the start and is not reduced when the ring wraps. Entry n lies in slot
// (n - 1) % 400, so entry 401 replaces entry 1.
std::atomic<long long> g_entries{0};
std::mutex g_ringLock; // guards the slots' QString data (not the counter)

// "unknown" states: Logging negative, LogLevel 4.
std::atomic<int> g_logging{-1};
// Both starting values mean "not read yet" and make the next query go to the registry.
std::atomic<int> g_logLevel{4};

QMutex g_logLock;  // serialises writes to Logfile.txt
QMutex g_perfLock; // serialises the performance log
// Current nesting depth of the performance log; changed only with g_perfLock held.
int g_perfLevel = 0;

std::mutex g_clockLock;
std::function<long long()> g_reportClock;
std::atomic<long long> g_lastReportEnd{0};
// Tells "no report so far" apart from a last report that ended at clock value 0, which a replaced
// clock can return.
std::atomic<bool> g_anyReport{false};

std::atomic<bool> g_reportedUnwritable{false};
std::atomic<bool> g_logFailing{false};

// Only inside a catch block. The logger's own failures cannot go to the log:
// they are said on stderr with their reason, and the program goes on.
void reportLoggerFailure(const char* what) noexcept
{
    const char* reason = "an exception that is no std::exception";
    try {
        // Throws the exception being handled once more to get at its type. With none being
        // handled, a bare throw ends the program.
        throw;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        // The reason of a thrown object that is no std::exception.
        reason = "an exception that is no std::exception";
    }
    fprintf(stderr, "Melomark: the log failed while %s: %s\n", what, reason);
}

long long reportNow()
{
    // The clock runs with g_clockLock held, so a replacement must not call SetLogReportClock: the
    // mutex is not recursive and the thread would block itself.
    std::lock_guard<std::mutex> guard(g_clockLock);
    return g_reportClock ? g_reportClock() : QDateTime::currentMSecsSinceEpoch();
}

// "yyyy.MM.dd HH:mm:ss.zzz" in local time. Every entry is stamped, also the
// ones only kept in memory, so the local date and time are worked out once
// a second per thread (each local-time conversion looks at the zone file
// again); the milliseconds are added to the kept text.
QString logStamp()
{
    thread_local qint64 cachedSecond = std::numeric_limits<qint64>::min();
    thread_local QString cachedText;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Rounds down before the epoch as well: -1 ms gives second -1, and the milliseconds below
    // become -1 + 1000 = 999. Plain division would give second 0 and a negative remainder.
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (second != cachedSecond) {
        cachedText = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
        cachedSecond = second;
    }
    const int milli = int(ms - second * 1000);
    QString stamp;
    stamp.reserve(cachedText.size() + 4);
    stamp += cachedText;
    stamp += QLatin1Char('.');
    // The three digits are made one by one so that leading zeros stay: 47 gives '0', '4', '7'.
    stamp += QLatin1Char(char('0' + milli / 100));
    stamp += QLatin1Char(char('0' + milli / 10 % 10));
    stamp += QLatin1Char(char('0' + milli % 10));
    return stamp;
}

QString buildLine(const char* sender, unsigned level, const QString& text)
{
    try {
        const QString stamp = logStamp();
        const long tid = static_cast<long>(::syscall(SYS_gettid));
        QString line;
        line.reserve(stamp.size() + text.size() + 40);
        line += stamp;
        line += QLatin1Char('\t');
        line += QString::number(tid);
        line += QLatin1Char('\t');
        line += LogLevelText(level);
        line += QLatin1Char('\t');
        // Without a sender the field stays empty but its TAB is still written, so the text is in
        // the fifth column either way.
        if (sender)
            line += QString::fromLatin1(sender);
        line += QLatin1Char('\t');
        line += text;
        return line;
    } catch (...) {
        // The log still gets the bare text.
        return text;
    }
}

int loggingSwitch()
{
    int v = g_logging.load(std::memory_order_relaxed);
    if (v < 0) {
        int read = 1;
        // A missing or unreadable value counts as 1, that is, logging on. The result is cached, so
        // later entries do not ask the registry again.
        if (!RegistryTryReadInteger(QString(), QStringLiteral("Logging"), read))
            read = 1;
        g_logging = read;
        v = read;
    }
    return v;
}

int logLevel()
{
    int v = g_logLevel.load(std::memory_order_relaxed);
    if (v == 4) {
        int read = 1;
        if (!RegistryTryReadInteger(QString(), QStringLiteral("LogLevel"), read))
            read = 1;
        g_logLevel = read;
        v = read;
    }
    return v;
}

bool writeAll(QFile& f, const QByteArray& bytes)
{
    // A short write counts as a failure, just like an error return of -1.
    return f.write(bytes) == bytes.size();
}

void flushToDisk(QFile& f)
{
    // flush hands Qt's buffer to the system and fdatasync then waits for the disk. Without the
    // flush, bytes still in the buffer would be missed.
    f.flush();
    if (f.handle() >= 0)
        ::fdatasync(f.handle());
}

// Moves the generations up by one, copies the full file to generation 2 and
// restarts the file with its last 51,200 bytes. Errors of single steps are
// ignored so a locked generation never stops logging.
bool rotate(QFile& f, const QString& fileName, bool syncToDisk)
{
    // Runs from the highest number down, so each name is free before the next lower generation
    // moves into it: 9 is dropped, 8 becomes 9, and at last 2 becomes 3. The targets are removed
    // first because QFile::rename does not overwrite.
    for (int n = 9; n >= 3; --n) {
        const QString gen = fileName + QString::number(n);
        const QString older = fileName + QString::number(n - 1);
        if (QFile::exists(gen))
            QFile::remove(gen);
        if (QFile::exists(older))
            QFile::rename(older, gen);
    }
    const QString gen2 = fileName + QLatin1Char('2');
    if (QFile::exists(gen2))
        QFile::remove(gen2);
    f.flush();
    QFile::copy(fileName, gen2);

    const qint64 size = f.size();
    // A file of 2,050,000 bytes starts its tail at 1,998,800. With 2,050,001 bytes the start would
    // be 1,998,801 and moves on to 1,998,802.
    qint64 start = qMax<qint64>(0, size - kKeepAfterRotation);
    if (start % 2)
        ++start; // keep whole UTF-16 code units
    if (!f.seek(start))
        return false;
    const QByteArray tail = f.read(size - start);
    // The tail is written to a second file first, and the log is removed only after that has
    // worked. If opening or writing it fails, the log is still in place.
    const QString tempName = fileName + QLatin1Char('$');
    {
        QFile temp(tempName);
        if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        if (!writeAll(temp, tail))
            return false;
        if (syncToDisk)
            flushToDisk(temp);
    }
    f.close();
    QFile::remove(fileName);
    if (!QFile::rename(tempName, fileName))
        return false;
    // The caller goes on using f, so it is opened again on the new, shorter file.
    return f.open(QIODevice::ReadWrite);
}

bool appendOnce(const QString& fileName, const QByteArray& bytes, bool syncToDisk)
{
    QFile f(fileName);
    // ReadWrite creates a missing file and, unlike WriteOnly alone, does not truncate an existing
    // one; rotate also needs to read from it.
    if (!f.open(QIODevice::ReadWrite))
        return false;
    if (f.size() > kRotateAbove && !rotate(f, fileName, syncToDisk))
        return false;
    if (!f.seek(f.size()))
        return false;
    if (!writeAll(f, bytes))
        return false;
    if (syncToDisk)
        flushToDisk(f);
    return true;
}

QString memoryLine()
{
    double total = -1, available = -1;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    const QLocale en(QLocale::English);
    return QStringLiteral("Virtual Size: %1 MB, available RAM: %2 MB")
        .arg(en.toString(TProcessStatusAPI::GetVirtualSizeMB(), 'f', 1), en.toString(available, 'f', 1));
}

void writeReport(const char* sender, const QString& text, const QString& errorLine, int savedErrno)
{
    const int savedLogging = g_logging.load();
    g_logging = 1;
    bool partsWritten = false;
    try {
        WriteLog(sender, LOG_ERROR, FileVersionText() + QStringLiteral(", ") + ReleaseDateText(), true);
        WriteLog(sender, LOG_ERROR, memoryLine(), true);
        WriteLog(sender, LOG_ERROR, errorLine, true);
        if (savedErrno != 0)
            WriteLog(sender, LOG_ERROR,
                     QString::number(savedErrno) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(savedErrno)), true);
        partsWritten = true;
        // The interval counts from the end of the last report. With errors a minute apart, the
        // first report brings the recent lines and the following ones leave them out, since each
        // report sets the end time anew; they return after more than 300,000 ms without one.
        const long long now = reportNow();
        if (!g_anyReport.load() || now - g_lastReportEnd.load() > kReportInterval) {
            const QString rule(42, QLatin1Char('-'));
            WriteLog(sender, LOG_ERROR,
                     QStringLiteral("Last max. 100 messages:\r\n") + rule + QStringLiteral("\r\n") + GetRecentLogLines(100, 4) + rule
                         + QStringLiteral("\r\n"),
                     true);
        }
    } catch (...) {
        // If building the details failed, at least the caller's text is logged. Once the details
        // are written, a failure in the part with the recent lines adds nothing.
        if (!partsWritten)
            WriteLog(sender, LOG_ERROR, QStringLiteral("Unknown fatal exception occured: ") + text, true);
    }
    g_logging = savedLogging; // an unknown switch stays unknown
    g_lastReportEnd = reportNow();
    g_anyReport = true;
    errno = savedErrno;
}

} // namespace

QString LogLevelText(unsigned level)
{
    switch (level) {
    case LOG_DEBUG: return QStringLiteral("DEBUG");
    case LOG_INFO: return QStringLiteral("INFO");
    case LOG_WARN: return QStringLiteral("WARN");
    case LOG_ERROR: return QStringLiteral("ERROR");
    default: return QString();
    }
}

namespace {
bool appendWithTries(const QString& fileName, const QString& line, int tries)
{
    try {
        const QString withEnd = line + QStringLiteral("\r\n");
        QByteArray bytes;
        bytes.resize(withEnd.size() * 2);
        const char16_t* src = reinterpret_cast<const char16_t*>(withEnd.utf16());
        for (qsizetype i = 0; i < withEnd.size(); ++i) {
            // Low byte first, whatever the byte order of the machine: 'A' (U+0041) becomes 41 00
            // and the euro sign (U+20AC) becomes AC 20.
            bytes[2 * i] = char(src[i] & 0xFF);
            bytes[2 * i + 1] = char(src[i] >> 8);
        }
        // Reads the cached level directly and does not query the registry. Entries are forced to
        // disk only at level 0; a level not yet read (4) does not count as that.
        const bool syncToDisk = g_logLevel.load(std::memory_order_relaxed) == 0;
        for (int attempt = 1; attempt <= tries; ++attempt) {
            if (appendOnce(fileName, bytes, syncToDisk))
                return true;
            // No pause after the last try, as nothing follows that it could help.
            if (attempt < tries)
                QThread::msleep(100);
        }
    } catch (...) {
        reportLoggerFailure("appending to a log file");
    }
    return false;
}
} // namespace

bool AppendToLogFile(const QString& fileName, const QString& line)
{
    return appendWithTries(fileName, line, 3);
}

// An empty result means there is no data folder; WriteLog then skips the file and keeps the entry
// in memory.
QString LogFileName()
{
    const QString folder = GetApplicationDataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("Logfile.txt");
}

void WriteLog(const char* sender, unsigned level, const QString& text, bool force)
{
    try {
        const QString line = buildLine(sender, level, text);
        // The entry goes into the ring before switch and level are checked, so a later error
        // report can show lines that were never written to the file. fetch_add gives each thread
        // its own number and so its own slot.
        const long long n = g_entries.fetch_add(1) + 1;
        {
            std::lock_guard<std::mutex> guard(g_ringLock);
            g_ring[(n - 1) % kRingSize] = line;
        }
        if (!force && loggingSwitch() <= 0)
            return;
        if (!force && level < unsigned(logLevel()))
            return;
        const QString file = LogFileName();
        bool written = false;
        if (!file.isEmpty()) {
            // Held over the whole append, including a rotation and the pauses between tries, so
            // two threads cannot rotate or write at the same time.
            QMutexLocker guard(&g_logLock);
            // Retries help against a short lock by another program. Once the
            // file has failed for good, every entry would stall its thread
            // for 300 ms: then one try is made until a write succeeds again.
            written = appendWithTries(file, line, g_logFailing.load() ? 1 : 3);
            g_logFailing = !written;
        }
        // A log that cannot be written is said once on stderr instead of
        // silently vanishing; the program goes on.
        if (!written && !g_reportedUnwritable.exchange(true))
            fprintf(stderr, "Melomark: cannot write the log file %s; logging goes on in memory only\n",
                    qPrintable(file.isEmpty() ? QStringLiteral("(no data folder)") : file));
    } catch (...) {
        reportLoggerFailure("writing an entry");
    }
}

void LogException(const char* sender, const QString& text, const std::exception* error)
{
    // Saved before anything else, because building and writing the report makes system calls that
    // may change errno. It goes into the report and is put back for the caller.
    const int savedErrno = errno;
    try {
        QString line;
        if (!error)
            line = QStringLiteral("Unknown exception occured (") + FileVersionText() + QStringLiteral("): ") + text;
        else if (const auto* own = dynamic_cast<const EMelomark*>(error))
            line = text + QStringLiteral(": ") + own->message();
        else
            line = text + QStringLiteral(": ") + QString::fromUtf8(error->what());
        writeReport(sender, text, line, savedErrno);
    } catch (...) {
        reportLoggerFailure("writing an exception report");
    }
    errno = savedErrno;
}

// Must be called from within a catch block, since it rethrows the current exception to read its
// reason; outside one the program would end.
void LogCaught(unsigned level, TCodePlace where)
{
    QString reason;
    try {
        throw;
    } catch (const EMelomark& e) {
        reason = e.message();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        // The reason of a thrown object that is no std::exception.
        reason = QStringLiteral("an exception that is no std::exception");
    }
    // Keeps what follows the last slash: "a/b/x.cpp" becomes "x.cpp".
    const QString file = QString::fromUtf8(where.file_name()).section(QLatin1Char('/'), -1);
    WriteLog(nullptr, level,
             QStringLiteral("A step of %1 (%2:%3) failed: %4")
                 .arg(QString::fromUtf8(where.function_name()), file, QString::number(where.line()), reason));
}

void LogUnknownException(const char* sender, const QString& text, const char* typeName)
{
    const int savedErrno = errno;
    try {
        writeReport(sender, text,
                    QStringLiteral("Unknown exception of type ") + QString::fromLatin1(typeName ? typeName : "?")
                        + QStringLiteral(" occured (") + FileVersionText() + QStringLiteral("): ") + text,
                    savedErrno);
    } catch (...) {
        reportLoggerFailure("writing an exception report");
    }
    errno = savedErrno;
}

// A count below 1 asks for the whole ring, and more than 400 is cut to 400. With 450 entries and a
// count of 100, first is 351: the loop reads slots 350 to 399 and then 0 to 49, oldest line first.
QString GetRecentLogLines(int count, int indent)
{
    const long long n = g_entries.load();
    long long want = count < 1 ? kRingSize : count;
    want = qMin<long long>(want, kRingSize);
    const long long first = qMax<long long>(1, n - want + 1);
    const QString prefix = indent > 0 ? QStringLiteral("R>") + QString(indent, QLatin1Char(' ')) : QString();
    QString out;
    std::lock_guard<std::mutex> guard(g_ringLock);
    for (long long i = first; i <= n; ++i) {
        out += prefix;
        out += g_ring[(i - 1) % kRingSize];
        out += QStringLiteral("\r\n");
    }
    return out;
}

long long LogEntryCount()
{
    return g_entries.load();
}

// Puts the "not read yet" values back, so the next entry that needs them reads the registry again.
void ReloadLogSettings()
{
    g_logging = -1;
    g_logLevel = 4;
}

bool LogSwitchedOn() { return loggingSwitch() != 0; }

// The stored number may be anything, so it is brought into the range 0 to 3 for callers; the
// cached value stays as it was read.
unsigned CurrentLogLevel() { return unsigned(std::clamp(logLevel(), 0, 3)); }

void SetLogSettings(bool on, unsigned level)
{
    // Levels above LOG_ERROR are lowered to it, so errors stay loggable and the cache does not
    // receive the "not read yet" value 4.
    const int l = int(std::min(level, unsigned(LOG_ERROR)));
    RegistryWriteInteger(QString(), QStringLiteral("Logging"), on ? 1 : 0);
    RegistryWriteInteger(QString(), QStringLiteral("LogLevel"), l);
    g_logging = on ? 1 : 0;
    g_logLevel = l;
}

void SetLogReportClock(std::function<long long()> clock)
{
    std::lock_guard<std::mutex> guard(g_clockLock);
    g_reportClock = std::move(clock);
}

void PerfLog(const QString& text, int step)
{
    try {
        QMutexLocker guard(&g_perfLock);
        // A negative step takes effect before the line and a positive one after it, so the lines
        // that open and close a block share an indent. Steps +1, 0, -1 from level 0 print with 0,
        // 2 and 0 spaces. Surplus closing steps stop at level 0.
        if (step < 0)
            g_perfLevel = qMax(0, g_perfLevel + step);
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"))
            + QStringLiteral(": ") + QString(2 * g_perfLevel, QLatin1Char(' ')) + text;
        const QString folder = GetApplicationDataFolder();
        if (!folder.isEmpty())
            AppendToLogFile(folder + QStringLiteral("PerfLogfile.txt"), line);
        if (step > 0)
            g_perfLevel += step;
    } catch (...) {
        reportLoggerFailure("writing the performance log");
    }
}

TPerfStats::TPerfStats()
{
    Reset();
}

void TPerfStats::Reset()
{
    for (Counter& c : m_counters)
        c = Counter();
}

void TPerfStats::SetCounterName(int, const QString&) {}
void TPerfStats::StartCounter(int) {}
void TPerfStats::StopCounter(int) {}
void TPerfStats::WriteReport() {}

// An index outside the counters gives an empty name instead of reading past the array.
QString TPerfStats::CounterName(int index) const
{
    return index >= 0 && index < kCounters ? m_counters[index].Name : QString();
}

namespace {
std::function<double()> g_perfClock;
}

double GetPerfSeconds()
{
    if (g_perfClock)
        return g_perfClock();
    // Started by the first call that reaches it, so times count from about 0 at that point; only
    // differences between two calls are meaningful.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1e9;
}

// An empty function switches back to the built-in timer, which keeps its old starting point if it
// has run before.
void SetPerfClock(std::function<double()> clock)
{
    g_perfClock = std::move(clock);
}
