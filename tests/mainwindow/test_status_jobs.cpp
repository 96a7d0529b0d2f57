// Status texts, progress, balloons, the job frame and the external programs
// of jobs, on the stepped window clock.
#include "core/ExecuteProgram.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/WindowTimer.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/ProcessList.h"
#include "mainwindow/StatusModel.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The tests drive the status, progress, job and hint models directly, with lambdas in the place of
// the main window. Under this fixture the window clock moves only through StepWindowClock, so
// delays can be checked to the millisecond without waiting. The clock mode outlives a single test,
// which is why TearDown switches it back. The process list test is different: it starts real
// programs and runs in real time.
class Stepped : public ::testing::Test {
protected:
    void SetUp() override { SetWindowClockStepped(true); }
    void TearDown() override { SetWindowClockStepped(false); }
};

} // namespace

TEST_F(Stepped, FlashingStatusBlinksSixTimesAndStays)
{
    TStatusModel s;
    s.ShowStatus(QStringLiteral("!Fertig"));
    EXPECT_EQ(s.Panel(1), QStringLiteral("Fertig"));
    // One step short of the first blink: the text still stands at 1499 ms, while a step to 1510 ms
    // finds it blank in the second half of the test.
    StepWindowClock(1499);
    EXPECT_EQ(s.Panel(1), QStringLiteral("Fertig"));
    int blanks = 0;
    QString last = s.Panel(1);
    for (int ms = 0; ms < 4000; ms += 10) {
        StepWindowClock(10);
        // Only the change from text to blank is counted, not each blank sample, so a blank phase
        // lasting many 10 ms steps adds one.
        if (s.Panel(1) != last && s.Panel(1).isEmpty())
            ++blanks;
        last = s.Panel(1);
    }
    EXPECT_EQ(blanks, 6);
    EXPECT_EQ(s.Panel(1), QStringLiteral("Fertig"));
    EXPECT_FALSE(s.Flashing());

    // A plain text in the middle stops the blinking and stays.
    s.ShowStatus(QStringLiteral("!Wieder"));
    StepWindowClock(1510);
    EXPECT_TRUE(s.Panel(1).isEmpty());
    s.ShowStatus(QStringLiteral("Normal"));
    // 5000 ms is longer than the loop in which all six blinks ran out, so leftover flashing would
    // show here.
    StepWindowClock(5000);
    EXPECT_EQ(s.Panel(1), QStringLiteral("Normal"));
}

TEST_F(Stepped, ClearingTextsLengthAndPaths)
{
    TStatusModel s;
    s.ShowStatus(QStringLiteral("Lade"));
    // A leading "*" clears the panel only if it still shows that very text: "*Anders" leaves
    // "Lade" alone, "*Lade" empties it. A job can so take back its own message without wiping a
    // newer one.
    s.ShowStatus(QStringLiteral("*Anders"));
    EXPECT_EQ(s.Panel(1), QStringLiteral("Lade"));
    s.ShowStatus(QStringLiteral("*Lade"));
    EXPECT_TRUE(s.Panel(1).isEmpty());
    s.ShowStatus(QString(600, QLatin1Char('x')));
    // Longer texts are cut: 600 characters come out as 500.
    EXPECT_EQ(s.Panel(1).size(), 500);
    s.ShowStatus(QString());
    EXPECT_TRUE(s.Panel(1).isEmpty());
    s.OnShowPath(QStringLiteral("/first"));
    EXPECT_TRUE(s.Panel(1).isEmpty()) << "the first path report is not shown";
    s.OnShowPath(QStringLiteral("/second"));
    EXPECT_EQ(s.Panel(1), QStringLiteral("/second"));
}

TEST_F(Stepped, ProgressAppearsOnlyForWorkThatLasts)
{
    TActionSet actions;
    TJobFrame jobs(actions);
    TProgressModel p;
    int enables = 0, pumps = 0;
    // The progress model reaches the job frame only through these callbacks. Showing the bar takes
    // the lock, hiding it gives the lock back, and Locked lets the model ask for the current
    // state.
    p.StoreEnabled = [&] { jobs.StoreEnabled(); };
    p.RestoreEnabled = [&] { jobs.RestoreEnabled(); };
    p.Locked = [&] { return jobs.Locked(); };
    p.EnableActions = [&] { ++enables; };
    p.ProcessMessages = [&] { ++pumps; };

    p.ShowProgress(0, 10);
    // After 200 ms the bar is still hidden, after 800 ms in total it shows; short work therefore
    // never locks the window.
    StepWindowClock(200);
    p.ShowProgress(5, 10);
    EXPECT_FALSE(p.Visible());
    EXPECT_FALSE(jobs.Locked());
    StepWindowClock(600);
    p.ShowProgress(5, 10);
    EXPECT_TRUE(p.Visible());
    // The bar appeared at position 5 and counts from 4, not from 0.
    EXPECT_EQ(p.Minimum(), 4);
    EXPECT_TRUE(jobs.Locked());
    EXPECT_FALSE(actions.Enabled(QStringLiteral("acExecuteImport"))) << "the window is locked";
    // Throttled within 50 ms, except the final position.
    StepWindowClock(10);
    p.ShowProgress(6, 10);
    // Position 6 comes 10 ms after the last update and is dropped, so 5 stays. The report still
    // pumps messages, otherwise the locked window would stop reacting.
    EXPECT_EQ(p.Position(), 5);
    EXPECT_GT(pumps, 0) << "messages are processed while locked";
    StepWindowClock(10);
    // Only 20 ms have passed since position 5 was taken, but 10 of 10 is the final position and
    // must not be lost to the throttle.
    p.ShowProgress(10, 10);
    EXPECT_EQ(p.Position(), 10);
    // A new maximum while shown is taken over.
    p.ShowProgress(10, 20);
    EXPECT_EQ(p.Maximum(), 20);
    EXPECT_TRUE(p.Visible());
    // The pair -1, -1 ends the progress: it hides the bar, releases the lock, resets the maximum
    // to 0 and calls EnableActions once.
    p.ShowProgress(-1, -1);
    EXPECT_FALSE(p.Visible());
    EXPECT_FALSE(jobs.Locked());
    EXPECT_EQ(p.Maximum(), 0);
    EXPECT_TRUE(actions.Enabled(QStringLiteral("acExecuteImport")));
    EXPECT_EQ(enables, 1);

    // Max <= 2, position 0 or Max - 1 never show the bar.
    const int never[][2] = {{1, 2}, {0, 10}, {9, 10}};
    for (const auto& n : never) {
        TProgressModel q;
        // The first call uses another maximum, 102 or 110, so the second one brings a change. The
        // 2000 ms that follow exceed the delay that was enough above, leaving only the values as
        // the reason for a hidden bar.
        q.ShowProgress(0, n[1] + 100);
        q.ShowProgress(n[0], n[1]);
        StepWindowClock(2000);
        q.ShowProgress(n[0], n[1]);
        EXPECT_FALSE(q.Visible()) << n[0] << "/" << n[1];
    }
    TProgressModel idle;
    int restored = 0;
    // Ending a progress that never showed still calls RestoreEnabled, so that method must accept a
    // call without a matching StoreEnabled.
    idle.RestoreEnabled = [&] { ++restored; };
    idle.ShowProgress(-1, -1);
    EXPECT_FALSE(idle.Visible());
    EXPECT_EQ(restored, 1) << "RestoreEnabled with an empty stack does nothing";
}

TEST(Progress, PartProgressRoundsHalvesToEven)
{
    TProgressModel p;
    int seenPos = -1, seenMax = -1;
    p.OnChanged = [&] {
        seenPos = p.Position();
        seenMax = p.Maximum();
    };
    p.PartIndex = 2;
    p.PartCount = 4;
    p.ShowPartProgress(1, 2);
    // Part progress is reported in percent, hence a maximum of 100 whatever the size of the part.
    EXPECT_EQ(seenMax, 100);
    // Half of part 2 of 4, with parts counted from 1, is (1 + 0.5) / 4 = 37.5 percent. Halves go
    // to the even neighbour: 37.5 gives 38 and 3.5 gives 4, but 2.5 gives 2, where qRound would
    // give 3.
    EXPECT_EQ(RoundHalfEven(37.5), 38);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}

TEST(JobFrame, StoreEnabledNestsOnceAndRestores)
{
    TActionSet actions;
    // One action is off beforehand, which tells a real restore of the recorded states from simply
    // enabling everything.
    actions.SetEnabled(QStringLiteral("acUndo"), false);
    TJobFrame jobs(actions);
    int disables = 0, restores = 0;
    bool keptCancel = false;
    jobs.DisableInput = [&](bool keep) -> std::shared_ptr<void> {
        ++disables;
        keptCancel = keep;
        return nullptr;
    };
    jobs.RestoreInput = [&](const std::shared_ptr<void>&) { ++restores; };
    jobs.RestoreEnabled();
    EXPECT_EQ(restores, 0);
    jobs.ShowCancelButton([](QObject*) {});
    jobs.StoreEnabled();
    // The second call must not record again: by now the actions are off, and that state would
    // replace the one to be restored. One RestoreEnabled is therefore enough.
    jobs.StoreEnabled();
    EXPECT_EQ(jobs.EnabledDepth(), 1);
    EXPECT_EQ(disables, 1);
    // The flag is true because a cancel button was shown before the lock; the input lock has to
    // leave it usable.
    EXPECT_TRUE(keptCancel);
    EXPECT_FALSE(actions.Enabled(QStringLiteral("acCommit")));
    jobs.RestoreEnabled();
    EXPECT_EQ(jobs.EnabledDepth(), 0);
    EXPECT_TRUE(actions.Enabled(QStringLiteral("acCommit")));
    EXPECT_FALSE(actions.Enabled(QStringLiteral("acUndo"))) << "the recorded states come back";
    EXPECT_EQ(restores, 1);
}

TEST(JobFrame, CancelCallbacks)
{
    TActionSet actions;
    TJobFrame jobs(actions);
    auto scripted = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(scripted);
    // Each row gives the callback, the queued answer, the expected Abort and whether the button
    // stays enabled. In the backup question only "No" lets the job go on; "Yes" and "Cancel" both
    // stop it.
    const struct {
        const char* kind;
        const char* answer;
        bool abort;
        bool enabledAfter;
    } rows[] = {
        {"question", "Yes", true, true},  {"question", "No", false, true},   {"backup", "No", false, true},
        {"backup", "Yes", true, false},   {"backup", "Cancel", true, false},
        // No question: the first press stops the job and turns the button off.
        {"atonce", "", true, false},
    };
    for (const auto& r : rows) {
        jobs.Abort = false;
        // The scripted service keeps its list over all rows, so each row counts from the size it
        // finds.
        const int asked = int(scripted->Asked().size());
        if (*r.answer)
            ASSERT_TRUE(scripted->QueueAnswers(QString::fromLatin1(r.answer)));
        if (QLatin1String(r.kind) == QLatin1String("question"))
            jobs.ShowCancelButton([&](QObject* s) { jobs.CancelWithQuestion(s); });
        else if (QLatin1String(r.kind) == QLatin1String("backup"))
            jobs.ShowCancelButton([&](QObject* s) { jobs.CancelStatusBackup(s); });
        else
            jobs.ShowCancelButton([&](QObject* s) { jobs.CancelAtOnce(s); });
        jobs.CancelClick(nullptr);
        EXPECT_EQ(jobs.Abort, r.abort) << r.kind << " " << r.answer;
        EXPECT_EQ(jobs.CancelEnabled(), r.enabledAfter) << r.kind << " " << r.answer;
        EXPECT_EQ(int(scripted->Asked().size()) - asked, *r.answer ? 1 : 0) << r.kind;
        if (!r.enabledAfter) {
            // A second press of a button that went off does nothing.
            jobs.Abort = false;
            jobs.CancelClick(nullptr);
            EXPECT_FALSE(jobs.Abort) << r.kind << " " << r.answer;
            EXPECT_EQ(int(scripted->Asked().size()) - asked, *r.answer ? 1 : 0) << r.kind;
        }
        jobs.HideCancelButton();
    }
    // A callback that throws is logged; the button stays usable.
    jobs.ShowCancelButton([](QObject*) { throw std::runtime_error("broken"); });
    // The exception must not leave CancelClick, or the test would end here.
    jobs.CancelClick(nullptr);
    EXPECT_TRUE(jobs.CancelVisible());
    int exported = 0;
    jobs.ExportCancellers = {[&] { ++exported; }, [] { throw std::runtime_error("gone"); }, [&] { ++exported; }};
    jobs.CancelExports(nullptr);
    // The middle canceller throws and both others still count: one failing export must not keep
    // the rest running.
    EXPECT_EQ(exported, 2);
    EXPECT_TRUE(jobs.Cancelled);
    jobs.ShowCancelButton([](QObject*) {});
    EXPECT_FALSE(jobs.Cancelled) << "ShowCancelButton clears it";
    // The question service is global; the scripted one must not stay in force for later tests.
    SetQuestionService(nullptr);
}

TEST(ProcessList, EndsOnlyItsOwnRunningPrograms)
{
    // A program this instance did not start is never signalled.
    QProcess stranger;
    stranger.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(stranger.waitForStarted());
    TProcessList list;
    list.Register(qintptr(stranger.processId()), 1);

    std::atomic<int> result{-1};
    // ExecuteAndWait blocks until the program ends, so it needs a thread of its own while this one
    // looks for the pid.
    std::thread runner([&] { result = ExecuteAndWait(QStringList{QStringLiteral("sleep"), QStringLiteral("30")}, QString()); });
    qintptr own = 0;
    QDeadlineTimer limit(60000);
    // The pid is known only once the thread has started the program, hence the polling with a
    // limit of 60 seconds.
    while (!own && !limit.hasExpired()) {
        const QList<qintptr> running = RunningExternalProcesses();
        if (!running.isEmpty())
            own = running.first();
        else
            QThread::msleep(10);
    }
    ASSERT_NE(own, 0);
    list.Register(own, 2);
    EXPECT_EQ(list.PidsOfJob(2), QList<qintptr>{own});
    // Job 1's end signals nothing (its pid is not ours); job 2's ends the sleep.
    EXPECT_EQ(list.EndJob(1), 0);
    EXPECT_EQ(list.EndJob(2), 1);
    runner.join();
    // The exit code follows the shell convention of 128 plus the signal number.
    EXPECT_EQ(result.load(), 128 + SIGTERM) << "the waiter sees a failure";
    EXPECT_EQ(stranger.state(), QProcess::Running);
    // Ending a job drops its entries from the list even if nothing was signalled, as for job 1.
    EXPECT_EQ(list.Count(), 0);
    stranger.kill();
    // Waiting after the kill matters, as QProcess warns when it is destroyed with its program
    // still running.
    stranger.waitForFinished();
}

TEST_F(Stepped, FirstUseHintsShowOnce)
{
    // The value 1 marks a hint as still due. It is written here because showing a hint stores 0,
    // which an earlier run may have left.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FirstImportHint"), 1);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FirstCommitHint"), 1);
    THintModel h;
    int tracks = 5, uncommitted = 0;
    h.TrackCount = [&] { return tracks; };
    h.UncommittedTracks = [&] { return uncommitted; };
    h.StartHintTimer();
    // Titles in the library suppress the import hint without using it up, as it still appears
    // below once the count is 0.
    StepWindowClock(800);
    EXPECT_FALSE(h.Balloon().Visible) << "the library holds titles";
    tracks = 0;
    h.StartHintTimer();
    StepWindowClock(799);
    EXPECT_FALSE(h.Balloon().Visible);
    StepWindowClock(1);
    ASSERT_TRUE(h.Balloon().Visible);
    EXPECT_EQ(h.Balloon().Kind, QStringLiteral("import"));
    EXPECT_EQ(h.Balloon().Title, QStringLiteral("Hinweis"));
    EXPECT_EQ(h.Balloon().VisibleMs, 30000);
    // The default passed is 1, so a 0 can only be a stored value, written when the balloon was
    // shown.
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("FirstImportHint"), 1), 0);
    StepWindowClock(30000);
    EXPECT_FALSE(h.Balloon().Visible);
    h.StartHintTimer();
    StepWindowClock(800);
    EXPECT_FALSE(h.Balloon().Visible) << "never again";
    // The import hint is used up, so the same timer now offers the commit hint, whose own flag is
    // still 1.
    uncommitted = 2;
    h.StartHintTimer();
    StepWindowClock(800);
    EXPECT_EQ(h.Balloon().Kind, QStringLiteral("commit"));
    EXPECT_TRUE(h.Balloon().Visible);
}
