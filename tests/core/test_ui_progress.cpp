// The progress window's texts and times, and the threaded wait window.
#include "test_ui_support.h"

#include "core/ui/ProgressForm.h"
#include "core/ui/WaitForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace uitest;

namespace {
// The fake clock counts in days, so one second is 1/86400 of a day and 2 * kSecond moves it on by
// two seconds.
constexpr double kSecond = 1.0 / 86400.0;

// Replaces the form's static time source for the life of one test. The installed function reads
// this object through its pointer, so a copied clock would not drive the form. The destructor
// swaps in a constant so that no dangling pointer stays behind, and tests declare the clock before
// the form so that it outlives it.
struct TFakeClock {
    double now = 45000.5;
    TFakeClock()
    {
        TProgressForm::Now = [this] { return now; };
    }
    ~TFakeClock() { TProgressForm::Now = [] { return 0.0; }; }
};
} // namespace

TEST(UiProgress, ProgressTextShowsPositionAndMaximum)
{
    TFakeClock clock;
    TProgressForm form;
    // The steps share one form and build on each other: a maximum of 0 leaves the former "3/10"
    // standing, while position 0 or a negative maximum empties the text.
    struct Step {
        int pos, max;
        const char* text;
    } steps[] = {{3, 10, "3/10"}, {5, 0, "3/10"}, {0, 10, ""}, {2500, 10000, "2,500/10,000"}, {4, -1, ""}};
    for (const Step& s : steps) {
        form.SetProgress(s.pos, s.max);
        EXPECT_EQ(form.lProgressInfo->text(), QString::fromUtf8(s.text)) << s.pos << "/" << s.max;
    }
    EXPECT_TRUE(form.cSuspend->text().startsWith(QStringLiteral("Nach Beendigung: ")));
    EXPECT_FALSE(form.cSuspend->isChecked());
}

TEST(UiProgress, RemainingTimeAfterTheStartingSecond)
{
    TFakeClock clock;
    TProgressForm form;
    // The fake time stands still here, so this first tick has nothing to estimate from.
    form.SetProgress(0, 100);
    form.Timer1Timer();
    EXPECT_EQ(form.lRemaining->text(), QStringLiteral("---"));
    // Progress in the first second does not count for the estimate.
    form.SetProgress(20, 100);
    clock.now += 2 * kSecond;
    // This tick comes two seconds in and takes position 20 as the base of the estimate, leaving 80
    // steps to do.
    form.Timer1Timer();
    EXPECT_EQ(form.lRemaining->text(), QStringLiteral("---"));
    form.Timer1Timer();
    EXPECT_EQ(form.lRemaining->text(), QStringLiteral("---")) << "no move since the start";
    // From the base of 20, 10 steps took 12 s, so the other 70 need 12 * 70 / 10 = 84 s, shown as
    // 00:01:24.
    clock.now += 10 * kSecond;
    form.SetProgress(30, 100);
    form.Timer1Timer();
    // 10 of the remaining 80 percent in 12 s since the start: 84 s to go.
    EXPECT_EQ(form.lRemaining->text(), QStringLiteral("00:01:24")) << form.lRemaining->text().toStdString();
    EXPECT_EQ(form.lElapsed->text(), QStringLiteral("00:00:12"));
}

TEST(UiProgress, AVeryLongRestShowsMoreThanOneDay)
{
    TFakeClock clock;
    TProgressForm form;
    form.SetProgress(0, 1000);
    form.Timer1Timer();
    clock.now += 2 * kSecond;
    form.Timer1Timer();
    // 1 of 1000 steps in 2 hours: far more than a day remains.
    clock.now += 2.0 / 24;
    // At two hours a step the 999 steps left need about 1998 hours, over 80 days, so the label
    // gives a fixed text that starts with a blank.
    form.SetProgress(1, 1000);
    form.Timer1Timer();
    EXPECT_EQ(form.lRemaining->text(), QStringLiteral(" > 1 Tag"));
}

TEST(UiProgress, TheUserCannotCloseItUntilTheCallerAllows)
{
    TFakeClock clock;
    // The form is read after both calls of close() and deleted by hand, so closing may only hide
    // it and must not free it.
    auto* form = new TProgressForm();
    form->show();
    form->close();
    EXPECT_TRUE(form->isVisible());
    int cancelCalls = 0;
    form->SetOnCancel([&](TProgressForm*) { ++cancelCalls; });
    form->btCancel->click();
    EXPECT_TRUE(form->Cancelled());
    EXPECT_EQ(cancelCalls, 1);
    EXPECT_FALSE(form->btCancel->isEnabled());
    form->SetCanClose(true);
    form->close();
    EXPECT_FALSE(form->isVisible());
    delete form;
}

TEST(UiProgress, CancelWithoutHandlerOnlySetsTheFlag)
{
    // With a handler set the button goes grey after the click; without one it stays enabled, and
    // the flag alone tells the caller.
    TFakeClock clock;
    TProgressForm form;
    form.btCancel->click();
    EXPECT_TRUE(form.Cancelled());
    EXPECT_TRUE(form.btCancel->isEnabled());
}

TEST(UiProgress, ReplaceHashMark)
{
    // Two marks side by side are replaced one by one. The two adjoining literals join to
    // "axybxyxy".
    EXPECT_EQ(ReplaceHashMark(QStringLiteral("a#b##"), QStringLiteral("xy")), QStringLiteral("axyb" "xyxy"));
}

TEST(UiWait, WorkRunsOnAWorkerThreadBehindTheModalWindow)
{
    // Written by the worker and read by the main thread, hence atomic. The two plain variables
    // below are set in the status callback, which is expected on the main thread.
    std::atomic<bool> workerOnOtherThread{false};
    QString shownStatus;
    bool doneOnMain = false;
    QThread* mainThread = QThread::currentThread();
    // Both functions capture locals by reference and the checks follow at once, so this call must
    // not return before the work has ended.
    TWaitForm::Execute(
        nullptr, QStringLiteral("Bitte warten"),
        [&](TIntThread* t) {
            doneOnMain = QThread::currentThread() == mainThread;
            shownStatus = t->Status();
        },
        [&](TIntThread* t) {
            workerOnOtherThread = QThread::currentThread() != mainThread;
            t->SetStatus(QStringLiteral("Halbzeit"));
            t->ShowStatus();
            QThread::msleep(50);
            throw std::runtime_error("work fails late");
        });
    EXPECT_TRUE(workerOnOtherThread);
    EXPECT_TRUE(doneOnMain);
    EXPECT_EQ(shownStatus, QStringLiteral("Halbzeit"));
    // The exception thrown by the work must not leave Execute, or the test would end there; its
    // trace is looked for in the log instead.
    EXPECT_TRUE(LogText().contains(QStringLiteral("execute")));
}
