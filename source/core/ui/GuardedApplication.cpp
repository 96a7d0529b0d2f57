/*
 * Catches what an event handler throws at the point where Qt delivers the event, and turns it into
 * a log entry plus either the installed handler's report or an error box. notify wraps each
 * delivery; its catch block calls ReportHandlerException, which rethrows the current exception to
 * learn its type and text. The handler and the flag that marks it as running are shared by the
 * whole process and used without a lock.
 */
#include "core/ui/GuardedApplication.h"

#include "core/Logging.h"
#include "core/QuestionService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <exception>
#include <execinfo.h>
#include <cstdlib>

namespace {

const char* const kSender = "TApplication";

// Gives "QTimer" for an unnamed object and "QTimer (poll)" for one whose object name is "poll".
QString receiverName(QObject* receiver)
{
    if (!receiver)
        return QStringLiteral("?");
    const QString name = receiver->objectName();
    const QString cls = QString::fromLatin1(receiver->metaObject()->className());
    return name.isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(cls, name);
}

TUnhandledExceptionHandler& unhandledHandler()
{
    static TUnhandledExceptionHandler handler;
    return handler;
}
bool g_inHandler = false;

QString backtraceText()
{
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    // The names come as one allocated block, so a single free releases them all; on failure the
    // pointer is null and the text stays empty.
    char** names = ::backtrace_symbols(frames, n);
    QString text;
    for (int i = 0; names && i < n; ++i)
        text += QString::fromLocal8Bit(names[i]) + QLatin1Char('\n');
    std::free(names);
    return text;
}

} // namespace

void SetUnhandledExceptionHandler(TUnhandledExceptionHandler handler) { unhandledHandler() = std::move(handler); }

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // ReportHandlerException logs it with its reason and the receiver.
        ReportHandlerException(receiver);
        // False tells Qt that the event was not handled, and the event loop goes on with the next
        // one.
        return false;
    }
}

void ReportHandlerException(QObject* receiver)
{
    QString reason;
    try {
        const QString where = QStringLiteral("Exception in an event handler of %1").arg(receiverName(receiver));
        try {
            // Rethrows the exception that the caller's catch block holds; with none in flight this
            // would end the program.
            throw;
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
            LogException(kSender, where, &e);
        } catch (...) {
            reason = QCoreApplication::translate("TApplication", "Unbekannter Fehler");
            LogUnknownException(kSender, where, "unknown");
        }
        if (g_inHandler) {
            // The exception dialog shows already (its loop runs the events
            // that failed): a box over it for each further fault would pile
            // up, so these are only logged, at most one a second.
            static QElapsedTimer lastNested;
            // The first nested fault is logged at once. With faults at 0, 400 and 1100 ms, the
            // first and third are written.
            if (!lastNested.isValid() || lastNested.elapsed() > 1000) {
                lastNested.start();
                WriteLog(kSender, LOG_DEBUG,
                         QStringLiteral("--- Nested Exception ---\n%1\n%2\n\nBacktrace:\n%3").arg(reason, where, backtraceText()), true);
            }
            return;
        }
        if (unhandledHandler()) {
            g_inHandler = true;
            bool shown = false;
            try {
                shown = unhandledHandler()(QStringLiteral("Unhandled exception: %1\n%2\n\nBacktrace:\n%3")
                                               .arg(reason, where, backtraceText()));
            } catch (...) {
                // A handler that throws leaves shown false, so the user still gets the error box.
                LogCaught(LOG_ERROR);
            }
            g_inHandler = false;
            if (shown)
                return;
        }
        ShowError(QCoreApplication::translate("TApplication", "Ein unerwarteter Fehler ist aufgetreten:\n%1")
                      .arg(reason));
    } catch (...) {
        // The error box itself failed: keep at least the log line.
        LogCaught(LOG_ERROR);
    }
}
