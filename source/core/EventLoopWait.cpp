#include "core/EventLoopWait.h"

#include "core/SystemUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QThread>

#include <exception>
#include <thread>

namespace {

// The loop levels of the waits running on the main thread, innermost last.
QList<int>& WaitLevels()
{
    static QList<int> levels;
    return levels;
}

} // namespace

int EventLoopWaitLevel() { return WaitLevels().isEmpty() ? 0 : WaitLevels().last(); }

int EventLoopWaitDepth() { return int(WaitLevels().size()); }

TEventLoopWaitScope::TEventLoopWaitScope()
{
    if (!QCoreApplication::instance() || !IsMainThread())
        return;
    // processEvents runs at the caller's loop level.
    WaitLevels().append(QThread::currentThread()->loopLevel());
    m_counted = true;
}

TEventLoopWaitScope::~TEventLoopWaitScope()
{
    if (m_counted && !WaitLevels().isEmpty())
        WaitLevels().removeLast();
}

void RunKeepingEventsAlive(const std::function<void()>& step)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("QGuiApplication") || !IsMainThread()) {
        step();
        return;
    }
    QEventLoop loop;
    std::exception_ptr error;
    std::thread helper([&] {
        try {
            step();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: the loop may not have started yet; the event waits for it.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    WaitLevels().append(QThread::currentThread()->loopLevel() + 1);
    loop.exec();
    WaitLevels().removeLast();
    // The loop also ends when the application quits; the step still holds
    // references to the caller's objects, so it is waited for in any case.
    helper.join();
    if (error)
        std::rethrow_exception(error);
}
