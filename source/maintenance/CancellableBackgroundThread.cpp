/*
 * Passes status text and progress from a thread to its callbacks by way of Synchronize. The values
 * wait in pending fields under a lock, and the callbacks receive what these hold when the closure
 * runs.
 */
#include "maintenance/CancellableBackgroundThread.h"

#include "core/Logging.h"

void TCancellableBackgroundThread::DoStatus(const QString& text)
{
    {
        std::lock_guard<std::mutex> g(m_pendingLock);
        m_pendingStatus = text;
    }
    // The lock is released before this call because the closure takes the same non-recursive
    // mutex. Termination is tested inside, as it may come in between.
    Synchronize([this]() {
        if (Terminated() || !m_onStatus)
            return;
        QString t;
        {
            std::lock_guard<std::mutex> g(m_pendingLock);
            t = m_pendingStatus;
        }
        try {
            m_onStatus(t);
        } catch (const std::exception& e) {
            LogException(ClassName().toLatin1().constData(), QStringLiteral("intDoStatus"), &e);
        }
    });
}

void TCancellableBackgroundThread::DoProgress(int position, int maximum)
{
    if (!m_onProgress)
        return;
    {
        std::lock_guard<std::mutex> g(m_pendingLock);
        m_pendingPosition = position;
        m_pendingMaximum = maximum;
    }
    Synchronize([this]() {
        if (Terminated() || !m_onProgress)
            return;
        int p, m;
        {
            std::lock_guard<std::mutex> g(m_pendingLock);
            p = m_pendingPosition;
            m = m_pendingMaximum;
        }
        // An exception from the callback is logged here and does not leave the closure.
        try {
            m_onProgress(p, m);
        } catch (const std::exception& e) {
            LogException(ClassName().toLatin1().constData(), QStringLiteral("intDoProgres"), &e);
        }
    });
}
