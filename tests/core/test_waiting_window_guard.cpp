// A window that waits for a service in a loop of its own (TWaitingWindowGuard):
// closed, or taken along by its opener, while the wait runs, it outlives the
// wait, its request is ended at once, and the code after the wait learns
// that it is gone; the deletion comes once the wait has returned. Hidden
// along with its opener it still waits.
#include "core/ui/WaitingWindowGuard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A wait as the clients run it: a nested event loop, during which what the
// test does (the user's close) happens from the loop, as a click would.
void WaitWhile(const std::function<void()>& meanwhile)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        meanwhile();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

struct TOpenedWindow {
    QPointer<QWidget> Opener = new QWidget;
    QPointer<QDialog> Window = new QDialog(Opener);
    TWaitingWindowGuard* Guard = nullptr;
    int Cancels = 0;
    TOpenedWindow()
    {
        Window->setAttribute(Qt::WA_DeleteOnClose);
        Guard = new TWaitingWindowGuard(Window, [this] { ++Cancels; });
        Opener->show();
        Window->show();
    }
    ~TOpenedWindow() { delete Opener.data(); }
};

} // namespace

TEST(WaitingWindowGuard, AWindowClosedWhileItWaitsGoesOnlyAfterTheWaitAndItsRequestEndsAtOnce)
{
    TOpenedWindow w;
    w.Guard->Begin();
    WaitWhile([&] { w.Window->close(); });
    // The code that waited returns into a window that still lives.
    ASSERT_TRUE(w.Window);
    EXPECT_EQ(w.Cancels, 1);
    EXPECT_TRUE(w.Guard->Closed());
    w.Guard->End();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.Window);
    EXPECT_TRUE(w.Opener);
}

TEST(WaitingWindowGuard, AnOpenerThatGoesWhileTheWindowWaitsGoesAfterTheWait)
{
    TOpenedWindow w;
    w.Guard->Begin();
    WaitWhile([&] { w.Opener->deleteLater(); });
    ASSERT_TRUE(w.Opener);
    ASSERT_TRUE(w.Window);
    EXPECT_EQ(w.Cancels, 1);
    EXPECT_TRUE(w.Guard->Closed());
    w.Guard->End();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.Opener);
    EXPECT_FALSE(w.Window);
}

TEST(WaitingWindowGuard, HiddenAlongWithItsOpenerTheWindowStillWaits)
{
    TOpenedWindow w;
    w.Guard->Begin();
    WaitWhile([&] { w.Opener->hide(); });
    EXPECT_EQ(w.Cancels, 0);
    EXPECT_FALSE(w.Guard->Closed());
    // Nested waits: the window goes after the outer one.
    w.Guard->Begin();
    WaitWhile([&] { w.Window->close(); });
    w.Guard->End();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.Window);
    EXPECT_EQ(w.Cancels, 1);
    w.Guard->End();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.Window);
    // A window that waits no more goes when it is closed, as without a guard.
    TOpenedWindow idle;
    idle.Window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(idle.Window);
    EXPECT_EQ(idle.Cancels, 0);
}
