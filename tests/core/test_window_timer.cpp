// Timers on the stepped window clock: due order, periods, single shots,
// re-arming inside a step, and the switch between clocks.
#include "core/WindowTimer.h"

#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class WindowTimer : public ::testing::Test {
protected:
    void SetUp() override { SetWindowClockStepped(true); }
    void TearDown() override { SetWindowClockStepped(false); }
};

TEST_F(WindowTimer, FiresInDueOrderAndKeepsItsPeriod)
{
    QStringList fired;
    TTimer a(nullptr, 300), b(nullptr, 200);
    a.OnTimer = [&] { fired << QStringLiteral("a@%1").arg(WindowClockNowMs()); };
    b.OnTimer = [&] { fired << QStringLiteral("b@%1").arg(WindowClockNowMs()); };
    const qint64 start = WindowClockNowMs();
    a.Start();
    b.Start();
    StepWindowClock(199);
    EXPECT_TRUE(fired.isEmpty());
    // At 600 both are due: the one re-armed first (a, at 300) fires first.
    StepWindowClock(401);
    QStringList expected;
    for (const auto& [name, at] : std::initializer_list<std::pair<const char*, int>>{{"b", 200}, {"a", 300}, {"b", 400}, {"a", 600}, {"b", 600}})
        expected << QStringLiteral("%1@%2").arg(QLatin1String(name)).arg(start + at);
    EXPECT_EQ(fired, expected);
}

TEST_F(WindowTimer, SingleShotAndStopInsideTheHandler)
{
    int single = 0, stopped = 0;
    TTimer once(nullptr, 100);
    once.SingleShot = true;
    once.OnTimer = [&] { ++single; };
    TTimer selfStop(nullptr, 50);
    selfStop.OnTimer = [&] {
        ++stopped;
        selfStop.Stop();
    };
    once.Start();
    selfStop.Start();
    StepWindowClock(1000);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(once.Enabled());
}

TEST_F(WindowTimer, RestartInsideAStepStartsANewPeriod)
{
    QList<qint64> at;
    TTimer t(nullptr, 100);
    TTimer restarter(nullptr, 150);
    restarter.SingleShot = true;
    restarter.OnTimer = [&] { t.Start(100); }; // at 150: next tick at 250, not 200
    t.OnTimer = [&] { at << WindowClockNowMs(); };
    const qint64 start = WindowClockNowMs();
    t.Start();
    restarter.Start();
    StepWindowClock(260);
    EXPECT_EQ(at, (QList<qint64>{start + 100, start + 250}));
}

TEST_F(WindowTimer, ARunningTimerMovesToTheRealClockAndBack)
{
    int ticks = 0;
    TTimer t(nullptr, 10);
    t.OnTimer = [&] { ++ticks; };
    t.Start();
    SetWindowClockStepped(false);
    QDeadlineTimer limit(60000);
    while (ticks == 0 && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    EXPECT_GT(ticks, 0);
    SetWindowClockStepped(true);
    const int before = ticks;
    QThread::msleep(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, before); // stepped: real time no longer counts
    StepWindowClock(10);
    EXPECT_EQ(ticks, before + 1);
}

} // namespace
