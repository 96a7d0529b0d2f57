/*
 * Gives the play time and the one-shot timers, both measured on the output clock. A timer's state
 * sits in a shared block that the step listener and the Qt timer hold only weakly, so a callback
 * arriving after the owner is gone finds nothing to fire. Start writes the due time; whichever
 * source wakes then goes through TakeDue, which disarms under the lock, so one Start leads to at
 * most one call of the handler. The handler runs without the lock and may itself call Start or
 * Stop.
 */
#include "player/PlayClock.h"

#include "core/audio/output/AudioClock.h"
#include "database/Connection.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <mutex>

using namespace mmkaudio;

double PlayClockNow()
{
    if (OutputClockMode() == TOutputClockMode::Real)
        return DatabaseNow();
    // The stepped clock says how much time passed, not what time it is: the
    // first reading ties it to the database's clock.
    static std::mutex lock;
    static bool anchored = false;
    static double anchorDay = 0;
    static double anchorMs = 0;
    const double nowMs = OutputClockNowMs();
    std::lock_guard<std::mutex> g(lock);
    if (!anchored) {
        anchored = true;
        anchorDay = DatabaseNow();
        anchorMs = nowMs;
    }
    // A day has 86400000 ms: anchored at day 100.0 with the clock at 5000 ms, a reading of
    // 43205000 ms gives 100.5.
    return anchorDay + (nowMs - anchorMs) / 86400000.0;
}

struct TClockTimer::State {
    std::mutex lock;
    std::function<void()> onTimer;
    int interval = 1000;
    bool enabled = false;
    double dueMs = 0;
    int listener = 0;
    std::unique_ptr<QTimer> qtimer;

    // Disarms and answers true when the timer is due at the clock's time.
    bool TakeDue()
    {
        std::lock_guard<std::mutex> g(lock);
        // The 1e-9 ms absorb rounding in the sum that made dueMs; without them a step landing
        // exactly on the due time could miss the timer.
        if (!enabled || dueMs > OutputClockNowMs() + 1e-9)
            return false;
        enabled = false;
        return true;
    }
    void Fire(const std::shared_ptr<State>& self)
    {
        if (!TakeDue())
            return;
        // The handler may free the timer's owner: keep the state alive.
        std::shared_ptr<State> keep = self;
        // The destructor clears onTimer, so a handler that frees the owner would destroy itself
        // while running; the copy prevents that.
        std::function<void()> fn = onTimer;
        if (fn)
            fn();
    }
};

TClockTimer::TClockTimer(std::function<void()> onTimer)
    : m_state(std::make_shared<State>())
{
    m_state->onTimer = std::move(onTimer);
    std::weak_ptr<State> weak = m_state;
    m_state->listener = AddOutputClockStepListener([weak]() {
        if (auto s = weak.lock())
            s->Fire(s);
    });
}

TClockTimer::~TClockTimer()
{
    RemoveOutputClockStepListener(m_state->listener);
    std::lock_guard<std::mutex> g(m_state->lock);
    m_state->enabled = false;
    m_state->onTimer = nullptr;
    m_state->qtimer.reset();
}

void TClockTimer::SetInterval(int ms)
{
    std::lock_guard<std::mutex> g(m_state->lock);
    // A negative interval becomes 0. An armed timer keeps its dueMs; the new value counts from the
    // next Start.
    m_state->interval = ms < 0 ? 0 : ms;
}

int TClockTimer::Interval() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->interval;
}

void TClockTimer::Start()
{
    int interval;
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        m_state->enabled = true;
        m_state->dueMs = OutputClockNowMs() + m_state->interval;
        interval = m_state->interval;
    }
    // In stepped mode the listener compares dueMs, and without an application object there is no
    // event loop to drive a QTimer.
    if (OutputClockMode() == TOutputClockMode::Stepped || !QCoreApplication::instance())
        return;
    std::lock_guard<std::mutex> g(m_state->lock);
    if (!m_state->qtimer) {
        m_state->qtimer = std::make_unique<QTimer>();
        m_state->qtimer->setSingleShot(true);
        m_state->qtimer->setTimerType(Qt::PreciseTimer);
        std::weak_ptr<State> weak = m_state;
        QObject::connect(m_state->qtimer.get(), &QTimer::timeout, [weak]() {
            auto s = weak.lock();
            if (!s)
                return;
            {
                // A Qt timer may wake a moment before the clock says so.
                std::lock_guard<std::mutex> g(s->lock);
                const double left = s->dueMs - OutputClockNowMs();
                if (s->enabled && left > 1e-9 && s->qtimer) {
                    // Rounded up, 0.3 ms left waits 1 ms; cut off, it would restart with 0 and
                    // wake over and over until due.
                    s->qtimer->start(int(std::ceil(left)));
                    return;
                }
            }
            s->Fire(s);
        });
    }
    m_state->qtimer->start(interval);
}

void TClockTimer::Stop()
{
    std::lock_guard<std::mutex> g(m_state->lock);
    // This alone disarms: a step or timeout that still comes in gets false from TakeDue.
    m_state->enabled = false;
    if (m_state->qtimer)
        m_state->qtimer->stop();
}

bool TClockTimer::Enabled() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->enabled;
}

double TClockTimer::RemainingMs() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    if (!m_state->enabled)
        return 0;
    const double left = m_state->dueMs - OutputClockNowMs();
    return left > 0 ? left : 0;
}
