#include "core/ui/WaitingWindowGuard.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TWaitingWindowGuard::TWaitingWindowGuard(QWidget* window, std::function<void()> cancel)
    : QObject(window), m_window(window), m_cancel(std::move(cancel))
{
}

TWaitingWindowGuard::~TWaitingWindowGuard()
{
    if (m_depth > 0)
        watch(false);
}

void TWaitingWindowGuard::Begin()
{
    if (m_depth++ > 0)
        return;
    m_closed = false;
    watch(true);
}

void TWaitingWindowGuard::End()
{
    if (m_depth <= 0 || --m_depth > 0)
        return;
    watch(false);
    // What was to go goes now, from the event loop the stack returns to.
    const QList<QPointer<QObject>> held = m_held;
    m_held.clear();
    for (const QPointer<QObject>& o : held)
        if (o)
            o->deleteLater();
}

bool TWaitingWindowGuard::Closed() const { return m_closed || !m_window; }

void TWaitingWindowGuard::watch(bool on)
{
    // One filter on the application sees the window's events, those of the
    // widgets above it and the program's end.
    QCoreApplication* app = QCoreApplication::instance();
    m_watched.clear();
    if (!on) {
        if (app)
            app->removeEventFilter(this);
        return;
    }
    for (QObject* o = m_window; o; o = o->parent())
        m_watched.append(o);
    if (app)
        app->installEventFilter(this);
}

void TWaitingWindowGuard::closedMeanwhile()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_cancel)
        RunLogged([this] { m_cancel(); });
}

bool TWaitingWindowGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_depth <= 0)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Quit && watched == QCoreApplication::instance()) {
        // The program's end closes the windows it can; it ends the loops that
        // wait in any case, and those then wait for their requests.
        closedMeanwhile();
        return false;
    }
    if (type == QEvent::DeferredDelete && m_watched.contains(watched)) {
        if (!m_held.contains(watched))
            m_held.append(watched);
        closedMeanwhile();
        return true;
    }
    // Closed, or hidden by the program. A window minimised by the window
    // system, or hidden along with its opener (the main window in the tray),
    // still waits.
    if (type == QEvent::Hide && watched == m_window && m_window->isHidden())
        closedMeanwhile();
    return false;
}
