#pragma once
// The timers of windows and of their headless parts. Normally a TTimer runs
// on a QTimer. With the window clock stepped (tests, "mmkcli gui"), timers
// fire only when StepWindowClock moves the clock past their due time, in due
// order, on the calling thread; so every timed rule can be tested without
// waiting and without races.
//
// Main thread only (as QTimer within a window).
#include <QObject>
#include <functional>

class QTimer;

// Switches every timer to the stepped clock (true) or to real time (false).
// Running timers start their period anew on the new clock.
void SetWindowClockStepped(bool stepped);
bool WindowClockStepped();
// Milliseconds on the window clock: monotonic real time, or the stepped time.
qint64 WindowClockNowMs();
// Stepped mode only: advances the clock by ms, firing every timer that falls
// due on the way in due order (a timer re-armed inside the step can fire
// again in the same step). Ignored in real-time mode.
void StepWindowClock(qint64 ms);

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr, int intervalMs = 1000);
    ~TTimer() override;

    int Interval() const { return m_interval; }
    // Changing the interval of a running timer restarts it.
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    // Enabling starts the period anew; disabling stops it.
    void SetEnabled(bool enabled);
    void Start() { SetEnabled(true); }
    void Start(int ms);
    void Stop() { SetEnabled(false); }
    // Fires once after the interval, then disables itself.
    bool SingleShot = false;
    // Called on each expiry before timeout() is emitted.
    std::function<void()> OnTimer;

signals:
    void timeout();

private:
    friend struct TWindowClock;
    friend void SetWindowClockStepped(bool stepped);
    friend void StepWindowClock(qint64 ms);
    void fire();
    void arm();
    void disarm();
    int m_interval;
    bool m_enabled = false;
    QTimer* m_qtimer = nullptr;
    qint64 m_due = 0;     // stepped mode: when it fires next
    quint64 m_order = 0;  // stepped mode: arming order, for equal due times
};
