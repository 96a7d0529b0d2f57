// The commit actions follow the library's notices, wherever a preview was
// made or dropped: a preview enables them at once, other changes of rows
// are counted once per burst, and a job's locked actions hear of it at its end.
#include "core/LibraryEvents.h"
#include "core/WindowTimer.h"
#include "mainwindow/MainFrame.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Drives a TMainFrame in-process and checks when its commit actions change. The tests send notices
// through LibraryEvents(), let the event loop hand them over with Deliver(), then read the action
// state. The CommitCounts hook stands in for the library: pendingRows is the answer it gives, and
// counts tells how often it was asked.
struct CommitStateFollower : ::testing::Test {
    void SetUp() override
    {
        SetWindowClockStepped(true);
        frame.Hooks.CommitCounts = [this] {
            TCommitCounts c;
            c.Titles = [this] {
                ++counts;
                return pendingRows;
            };
            return c;
        };
        // The first update sees pendingRows at 0, so both actions start disabled. The counter is
        // reset last, which keeps any counting done during set-up out of the tests' sums.
        frame.UpdateCommitActions(frame.Hooks.CommitCounts());
        frame.FollowLibrary();
        counts = 0;
    }
    void TearDown() override { SetWindowClockStepped(false); }
    bool CommitEnabled() const
    {
        const TActionSet& a = const_cast<TMainFrame&>(frame).Actions();
        // Checked on each call, so every test also proves that rollback and commit switch
        // together.
        EXPECT_EQ(a.Enabled(QStringLiteral("acRollback")), a.Enabled(QStringLiteral("acCommit")));
        return a.Enabled(QStringLiteral("acCommit"));
    }
    static void Deliver()
    {
        // Several passes, because handling one queued notice may queue further work.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    TMainFrame frame;
    int pendingRows = 0;
    int counts = 0;
};

} // namespace

TEST_F(CommitStateFollower, APreviewEnablesTheCommitWithoutCounting)
{
    ASSERT_FALSE(CommitEnabled());
    // pendingRows is still 0 here, so a count would switch the commit off again.
    LibraryEvents().PreviewTitles({7});
    EXPECT_TRUE(CommitEnabled()) << "at once, as the notice arrives";
    Deliver();
    EXPECT_TRUE(CommitEnabled());
    EXPECT_EQ(counts, 0) << "the preview said it: nothing to count";

    LibraryEvents().NotifyPending(false);
    Deliver();
    EXPECT_FALSE(CommitEnabled());
    EXPECT_EQ(counts, 0);
}

TEST_F(CommitStateFollower, OtherChangesOfRowsAreCountedOncePerBurst)
{
    // The expected states alternate, beginning with a change from disabled to enabled, so each
    // case has to flip the state its predecessor left.
    const struct {
        const char* what;
        std::function<void()> notice;
        int rows;
        bool enabled;
    } cases[] = {
        {"a deleted title", [] { LibraryEvents().NotifyTitles({3}); }, 1, true},
        {"the last preview dropped", [] { LibraryEvents().NotifyAlbums({4}); }, 0, false},
        {"a rename of a folder", [] { LibraryEvents().NotifyFolders(); }, 2, true},
        {"a commit", [] { LibraryEvents().NotifyCommitted({3}); }, 0, false},
        {"user tags", [] { LibraryEvents().NotifyTags({1}); }, 5, true},
        {"a rollback", [] { LibraryEvents().NotifyRolledBack(); }, 0, false},
    };
    for (const auto& c : cases) {
        pendingRows = c.rows;
        counts = 0;
        // All 50 notices go out before the event loop runs, and together they may cost one count.
        for (int i = 0; i < 50; ++i)
            c.notice();
        Deliver();
        EXPECT_EQ(CommitEnabled(), c.enabled) << c.what;
        EXPECT_EQ(counts, 1) << c.what;
    }
}

TEST_F(CommitStateFollower, ANoticeOfAWorkerThreadArrivesOnTheWindowsThread)
{
    pendingRows = 1;
    std::thread worker([] { LibraryEvents().PreviewAlbums({9}); });
    // After the join the notice has certainly been sent, so a still disabled commit shows that
    // only delivery is outstanding.
    worker.join();
    EXPECT_FALSE(CommitEnabled()) << "queued until the window's thread runs its events";
    Deliver();
    EXPECT_TRUE(CommitEnabled());
}

TEST_F(CommitStateFollower, AJobThatHoldsTheActionsHearsOfPreviewsAtItsEnd)
{
    // The progress bar of a job locks the window and keeps its actions' states.
    frame.Progress().ShowProgress(0, 100);
    // The clock is stepped by hand, so time passes between the two progress calls only through
    // this line.
    StepWindowClock(1000);
    frame.Progress().ShowProgress(50, 100);
    ASSERT_TRUE(frame.Jobs().Locked());
    // Needed here, unlike in the plain preview test: the state after the job comes from a count,
    // and 0 rows would leave the commit disabled.
    pendingRows = 3;
    LibraryEvents().PreviewTitles({5});
    Deliver();
    EXPECT_FALSE(CommitEnabled()) << "the job holds the states";
    frame.Progress().ShowProgress(-1, -1);
    ASSERT_FALSE(frame.Jobs().Locked());
    Deliver();
    EXPECT_TRUE(CommitEnabled()) << "counted once the job gave the states back";
    EXPECT_EQ(counts, 1);
}
