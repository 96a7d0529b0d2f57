/*
 * Hooks std::terminate so that an uncaught exception is logged, written to a file with a
 * backtrace, and followed by abort. A terminate handler takes no arguments, so the path waits in a
 * static that InstallCrashReport fills; while it is empty, just the log entry is made.
 */
#include "mainwindow/CrashReport.h"

#include "core/Logging.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <mutex>

namespace {
const char* const kSender = "TMainForm";

QByteArray& reportFile()
{
    static QByteArray file;
    return file;
}

[[noreturn]] void onTerminate()
{
    QString what = QStringLiteral("unknown exception");
    // Rethrowing is the way to reach the message of an exception held as an exception_ptr.
    try {
        if (std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
        what = QStringLiteral("terminate without an exception");
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        // Logged below, with the crash report.
        what = QStringLiteral("unknown exception");
    }
    WriteLog(kSender, LOG_ERROR, QStringLiteral("Unhandled exception: ") + what, true);
    if (!reportFile().isEmpty())
        WriteCrashReport(QString::fromLocal8Bit(reportFile()), what);
    std::abort();
}
} // namespace

bool WriteCrashReport(const QString& fileName, const QString& what)
{
    FILE* f = std::fopen(fileName.toLocal8Bit().constData(), "w");
    if (!f)
        return false;
    const QByteArray text = QStringLiteral("Unhandled exception: %1\n\nBacktrace:\n").arg(what).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), f);
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    // backtrace_symbols_fd writes straight to the descriptor, past the stdio buffer; without the
    // flush the heading would land behind the frames.
    std::fflush(f);
    ::backtrace_symbols_fd(frames, n, fileno(f));
    std::fclose(f);
    return true;
}

void InstallCrashReport(const QString& dataFolder)
{
    static std::once_flag once;
    reportFile() = (dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/')).toLocal8Bit() + "stacktrace.txt";
    std::call_once(once, [] { std::set_terminate(onTerminate); });
}
