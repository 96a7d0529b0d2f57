#pragma once
// The program's application object. An exception that leaves an event
// handler (a slot, a timer, an event function) stops at the event loop: it
// is logged with its reason, shown in an error box through the question
// service, and the program keeps running.
#include <QApplication>

#include <functional>

class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Only inside a catch block: logs what an event handler threw and shows the
// error box. Never throws.
void ReportHandlerException(QObject* receiver);

// Where such an exception goes instead of the error box (the main window's
// exception dialog): the report names the reason, the receiver and the
// backtrace of the catch. Answers false to fall back to the box. An
// exception while the handler runs (its dialog shows) is only logged, as
// "--- Nested Exception ---" with its trace, at most one a second.
using TUnhandledExceptionHandler = std::function<bool(const QString& report)>;
void SetUnhandledExceptionHandler(TUnhandledExceptionHandler handler);
