/*
 * Turns library notices into single refreshes at moments when the window can take them. Each
 * notice ends in changed(), which either refreshes or leaves m_stale set; releasing a hold,
 * showing the window or closing the modal dialog then leads back there through catchUpLater.
 */
#include "core/ui/LibraryFollow.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

TLibraryFollow::TLibraryFollow(QWidget* window, unsigned kinds, std::function<void()> refresh)
    : QObject(window), m_window(window), m_refresh(std::move(refresh))
{
    m_gather = FollowLibrary(this, kinds, [this] { changed(); });
    m_window->installEventFilter(this);
}

void TLibraryFollow::Hold(bool on)
{
    // Holds nest: after two holds, one release leaves the count at 1. A surplus release stops at
    // 0.
    m_holds = qMax(0, m_holds + (on ? 1 : -1));
    if (m_holds == 0 && m_stale)
        catchUpLater();
}

void TLibraryFollow::CatchUp()
{
    if (m_stale)
        catchUpLater();
}

void TLibraryFollow::catchUpLater()
{
    // Queued calls may pile up; the first that refreshes clears m_stale, and the rest do nothing.
    QTimer::singleShot(0, this, [this] {
        if (m_stale)
            changed();
    });
}

void TLibraryFollow::changed()
{
    if (m_refreshing)
        return;
    m_stale = true;
    if (m_holds > 0 || !m_window->isVisible())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) {
        if (!m_blocking) {
            m_blocking = modal;
            modal->installEventFilter(this);
        }
        return;
    }
    // Cleared before the refresh runs, so that a Postpone() made inside it is kept.
    m_stale = false;
    m_refreshing = true;
    ++m_refreshes;
    RunLogged([this] { m_refresh(); });
    m_refreshing = false;
    // Whatever the refresh itself announced is what it has just read.
    m_gather->stop();
}

bool TLibraryFollow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_blocking && (type == QEvent::Hide || type == QEvent::DeferredDelete)) {
        watched->removeEventFilter(this);
        m_blocking = nullptr;
        if (m_stale)
            catchUpLater();
    } else if (watched == m_window && type == QEvent::Show && m_stale) {
        catchUpLater();
    }
    return QObject::eventFilter(watched, event);
}
