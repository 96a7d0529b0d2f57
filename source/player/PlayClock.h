#pragma once
// Time for what happens around a title being played: one-shot timers and the
// current date-time, both on the output clock that paces the "No sound"
// device. With the clock in real mode they follow the wall clock (the
// timers are Qt timers of the thread that made them); with the clock
// stepped they move only when a test or the driver steps it, and a timer that
// falls due fires on the stepping thread.
#include <functional>
#include <memory>

// The current local date-time as a day number. In real mode the database's
// clock (DatabaseNow); otherwise that clock read once and advanced by the
// output clock's milliseconds since.
double PlayClockNow();

// A one-shot timer: Start arms it for Interval milliseconds from now, it
// fires once, and Stop or a new Start disarms it. The handler runs on the
// thread that made the timer (real mode) or on the stepping thread.
class TClockTimer {
public:
    explicit TClockTimer(std::function<void()> onTimer);
    ~TClockTimer();
    TClockTimer(const TClockTimer&) = delete;
    TClockTimer& operator=(const TClockTimer&) = delete;

    void SetInterval(int ms);
    int Interval() const;
    void Start();
    void Stop();
    bool Enabled() const;
    // Milliseconds until it fires (0 when due or disarmed).
    double RemainingMs() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
