#include "core/WindowTimer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

struct TWindowClock {
    bool stepped = false;
    qint64 now = 0;
    quint64 nextOrder = 0;
    std::vector<TTimer*> armed; // every enabled timer, in either mode

    static TWindowClock& get()
    {
        static TWindowClock clock;
        return clock;
    }
    static qint64 realNow()
    {
        static QElapsedTimer started = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return started.elapsed();
    }
    void remove(TTimer* t) { armed.erase(std::remove(armed.begin(), armed.end(), t), armed.end()); }
};

TTimer::TTimer(QObject* parent, int intervalMs) : QObject(parent), m_interval(std::max(0, intervalMs)) {}

TTimer::~TTimer()
{
    TWindowClock::get().remove(this);
}

void TTimer::SetInterval(int ms)
{
    m_interval = std::max(0, ms);
    if (m_enabled)
        arm();
}

void TTimer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled)
        arm();
    else
        disarm();
}

void TTimer::Start(int ms)
{
    m_interval = std::max(0, ms);
    SetEnabled(true);
}

void TTimer::arm()
{
    TWindowClock& clock = TWindowClock::get();
    clock.remove(this);
    clock.armed.push_back(this);
    if (clock.stepped) {
        if (m_qtimer)
            m_qtimer->stop();
        m_due = clock.now + m_interval;
        m_order = clock.nextOrder++;
        return;
    }
    if (!m_qtimer) {
        m_qtimer = new QTimer(this);
        connect(m_qtimer, &QTimer::timeout, this, &TTimer::fire);
    }
    m_qtimer->start(m_interval);
}

void TTimer::disarm()
{
    TWindowClock::get().remove(this);
    if (m_qtimer)
        m_qtimer->stop();
}

void TTimer::fire()
{
    if (!m_enabled)
        return;
    if (SingleShot) {
        m_enabled = false;
        disarm();
    } else if (TWindowClock::get().stepped) {
        // The next period starts when this one was due, as with a real timer.
        TWindowClock& clock = TWindowClock::get();
        m_due += std::max(1, m_interval);
        m_order = clock.nextOrder++;
    }
    if (OnTimer)
        OnTimer();
    emit timeout();
}

void SetWindowClockStepped(bool stepped)
{
    TWindowClock& clock = TWindowClock::get();
    if (clock.stepped == stepped)
        return;
    // Running timers start their period anew on the new clock.
    const std::vector<TTimer*> running = clock.armed;
    clock.stepped = stepped;
    for (TTimer* t : running)
        t->arm();
}

bool WindowClockStepped()
{
    return TWindowClock::get().stepped;
}

qint64 WindowClockNowMs()
{
    const TWindowClock& clock = TWindowClock::get();
    return clock.stepped ? clock.now : TWindowClock::realNow();
}

void StepWindowClock(qint64 ms)
{
    TWindowClock& clock = TWindowClock::get();
    if (!clock.stepped || ms < 0)
        return;
    const qint64 target = clock.now + ms;
    for (;;) {
        TTimer* next = nullptr;
        for (TTimer* t : clock.armed)
            if (t->m_due <= target && (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_order < next->m_order)))
                next = t;
        if (!next)
            break;
        // fire() re-arms or disarms it, so the loop always moves on.
        clock.now = std::max(clock.now, next->m_due);
        next->fire();
    }
    clock.now = target;
}
