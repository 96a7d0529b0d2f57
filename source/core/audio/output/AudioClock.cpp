/*
 * Keeps one clock for the whole process behind a mutex and a condition variable, shared by the
 * threads that read or step the time and the mixing thread of the "No sound" device. A step raises
 * the number of frames allowed, the waiting device takes them, and its report of frames consumed
 * lets the step return. Both waits also end when the mode changes or the device stops, so neither
 * side is left hanging. Milliseconds and frames convert at kOutputRate, so 441 frames are 10 ms.
 */
#include "core/audio/output/AudioClock.h"

#include <QElapsedTimer>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>

namespace mmkaudio {

namespace {
struct ClockState {
    std::mutex lock;
    std::condition_variable changed;
    TOutputClockMode mode = TOutputClockMode::Real;
    double steppedMs = 0;
    int64_t steppedFrames = 0;
    int64_t consumed = 0;
    bool noSoundRunning = false;
    QElapsedTimer real;
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
    ClockState() { real.start(); }
};
ClockState& Clock()
{
    static ClockState* s = new ClockState; // outlives the mixing threads at exit
    return *s;
}
} // namespace

void SetOutputClockMode(TOutputClockMode mode)
{
    auto& c = Clock();
    {
        std::lock_guard<std::mutex> g(c.lock);
        c.mode = mode;
        // A stepped clock starts where "No sound" stands, so a device that ran
        // before does not suddenly own a backlog of time.
        if (mode == TOutputClockMode::Stepped) {
            c.steppedFrames = c.consumed;
            c.steppedMs = double(c.consumed) * 1000.0 / kOutputRate;
        }
    }
    c.changed.notify_all();
}

TOutputClockMode OutputClockMode()
{
    auto& c = Clock();
    std::lock_guard<std::mutex> g(c.lock);
    return c.mode;
}

double OutputClockNowMs()
{
    auto& c = Clock();
    std::lock_guard<std::mutex> g(c.lock);
    switch (c.mode) {
    case TOutputClockMode::Stepped:
        return c.steppedMs;
    case TOutputClockMode::Fast:
        // Without a running device nothing counts frames in Fast mode, so the real timer answers
        // instead.
        if (c.noSoundRunning)
            return double(c.consumed) * 1000.0 / kOutputRate;
        [[fallthrough]];
    case TOutputClockMode::Real:
        break;
    }
    return double(c.real.nsecsElapsed()) / 1e6;
}

void StepOutputClock(double ms)
{
    auto& c = Clock();
    std::map<int, std::function<void()>> listeners;
    {
        std::unique_lock<std::mutex> g(c.lock);
        // Written as a negation so that NaN is refused too, along with zero and negative steps.
        if (c.mode != TOutputClockMode::Stepped || !(ms > 0))
            return;
        c.steppedMs += ms;
        // Rounded from the running total, not step by step: ten steps of 1 ms give 441 frames,
        // while rounding each 44.1 to 44 would give 440.
        c.steppedFrames = std::llround(c.steppedMs * kOutputRate / 1000.0);
        c.changed.notify_all();
        c.changed.wait(g, [&] { return !c.noSoundRunning || c.consumed >= c.steppedFrames
                                       || c.mode != TOutputClockMode::Stepped; });
        // The listeners are copied and run after the lock is released, because the mutex is not
        // recursive and they may call clock functions themselves.
        listeners = c.listeners;
    }
    for (auto& l : listeners)
        l.second();
}

int AddOutputClockStepListener(std::function<void()> listener)
{
    auto& c = Clock();
    std::lock_guard<std::mutex> g(c.lock);
    const int id = c.nextListener++;
    c.listeners[id] = std::move(listener);
    return id;
}

void RemoveOutputClockStepListener(int id)
{
    auto& c = Clock();
    std::lock_guard<std::mutex> g(c.lock);
    c.listeners.erase(id);
}

int64_t NoSoundSetRunning(bool running)
{
    auto& c = Clock();
    int64_t base;
    {
        std::lock_guard<std::mutex> g(c.lock);
        c.noSoundRunning = running;
        if (running && c.mode == TOutputClockMode::Stepped)
            c.consumed = c.steppedFrames; // a new device starts at the clock's time
        base = c.consumed;
    }
    c.changed.notify_all();
    return base;
}

int64_t NoSoundWaitAllowed(int64_t consumed, const std::function<bool()>& stop)
{
    auto& c = Clock();
    std::unique_lock<std::mutex> g(c.lock);
    if (c.mode != TOutputClockMode::Stepped)
        return INT64_MAX;
    // stop runs with the clock's lock held, so it must not call back into the clock.
    c.changed.wait(g, [&] { return c.steppedFrames > consumed || stop() || c.mode != TOutputClockMode::Stepped; });
    return c.mode != TOutputClockMode::Stepped ? INT64_MAX : c.steppedFrames;
}

void NoSoundReportConsumed(int64_t consumed)
{
    auto& c = Clock();
    {
        std::lock_guard<std::mutex> g(c.lock);
        c.consumed = consumed;
    }
    c.changed.notify_all();
}

// The empty locked block matters: the caller sets its stop flag first, and taking the lock keeps
// the notification from falling between a waiter's check of that flag and its going to sleep,
// where it would be lost.
void NoSoundWake()
{
    auto& c = Clock();
    { std::lock_guard<std::mutex> g(c.lock); }
    c.changed.notify_all();
}

} // namespace mmkaudio
