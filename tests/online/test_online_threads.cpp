// The task threads and the threaded client: tasks handed out and delivered
// on the main thread, cancellation, the forwarded error prompt, and GETs on
// a thread while the main thread keeps processing events.
#include "OnlineTestSupport.h"
#include "core/SystemUtils.h"
#include "online/MBThread.h"
#include "online/ThMusicBrainz.h"

#include <QElapsedTimer>
#include <QTimer>

#include <thread>

using namespace onlinetest;

namespace {

// A TMBThread hands its callbacks to the main thread, which here runs no event loop of its own. A
// test that starts one therefore waits in PumpUntil; a plain blocking wait would keep the
// callbacks from ever running and the thread from ending.
class OnlineThreads : public ServerTest {
protected:
    // Runs the main thread's side until done or the time is up.
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so one that already holds returns true at
        // once, whatever the time-out.
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            // Each pass serves both sides: CheckSynchronize for the calls of the task threads,
            // processEvents for Qt's own events. Neither waits for work, so the short sleep keeps
            // the loop from spinning.
            TMkThread::CheckSynchronize();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A self-freeing thread hands itself to the garbage collector on the
    // main thread after its termination event: the main thread serves it.
    void TearDown() override
    {
        // The condition never holds, so this spends its full 200 ms and the false result means
        // nothing. It has to come before the base class tears down.
        PumpUntil([] { return false; }, 200);
        ServerTest::TearDown();
    }
};

} // namespace

TEST_F(OnlineThreads, ATaskThreadRunsTheTasksItIsHandedAndEnds)
{
    // One task for each kind of result list, so that the delivery below passes through each of its
    // three branches once.
    QList<TTask> queue;
    for (const auto& [kind, query] : QList<QPair<int, QString>>{{TTask::ArtistSearch, QStringLiteral("Lanterns")},
                                                                 {TTask::AlbumsOfArtist, QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001")},
                                                                 {TTask::ReleaseTracks, QStringLiteral("1e000000-0000-4000-8000-000000000001")}}) {
        TTask t;
        t.Kind = kind;
        t.Query = query;
        queue << t;
    }
    QStringList done;
    // The callbacks write to these locals by reference, which is why the test waits for ended
    // before it reads them.
    bool ended = false;
    bool callbacksOnMainThread = true;
    int next = 0;
    // Nobody deletes the thread: it frees itself after its end. The empty second argument leaves
    // it without an error prompt, and the last two callbacks are the delivery of a finished task
    // and the hand-out of the next.
    new TMBThread(
        MakeClient(), {}, 1, QStringLiteral("run-1"), [&](TMkThread*) { ended = true; },
        [&](TTask& task) {
            // The flag is and-ed with its old value, so a single call on the wrong thread stays
            // visible to the end.
            callbacksOnMainThread = callbacksOnMainThread && IsMainThread();
            EXPECT_EQ(task.RunID, QStringLiteral("run-1"));
            if (task.ArtistResult)
                done << QStringLiteral("artists %1").arg(task.ArtistResult->Count());
            else if (task.AlbumResult)
                done << QStringLiteral("albums %1").arg(task.AlbumResult->Count());
            else if (task.TrackResult)
                done << QStringLiteral("tracks %1").arg(task.TrackResult->Count());
            // The hand-out sets ItemIndex to the raised counter, so the first task carries 1 while
            // next is 1. Were a second task fetched before the first is delivered, next would
            // already be 2 and this would fail.
            EXPECT_EQ(task.ItemIndex, next);
        },
        [&](TTask& task) {
            callbacksOnMainThread = callbacksOnMainThread && IsMainThread();
            // Once the queue is used up the task goes back untouched, and that is how the owner
            // says there is no more work.
            if (next < queue.size()) {
                task.Kind = queue[next].Kind;
                task.Query = queue[next].Query;
                task.ItemIndex = ++next;
            }
        });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_TRUE(callbacksOnMainThread);
    EXPECT_EQ(done, (QStringList{QStringLiteral("artists 3"), QStringLiteral("albums 5"), QStringLiteral("tracks 5")}));
    // An artist task without a limit asks for 50 artists.
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist"))[0].Param(QStringLiteral("limit")), QStringLiteral("50"));
}

TEST_F(OnlineThreads, AnOwnerWhoseHandOutFailsEndsTheThreadAfterTheCurrentTask)
{
    int delivered = 0;
    int asked = 0;
    bool ended = false;
    new TMBThread(
        MakeClient(), {}, 2, QStringLiteral("run-2"), [&](TMkThread*) { ended = true; }, [&](TTask&) { ++delivered; },
        [&](TTask& task) {
            // The first call hands out a search, the second throws. The exception counts as an end
            // of the work, and the end callback still comes.
            if (++asked > 1)
                throw EMelomark(QStringLiteral("no more work"));
            task.Kind = TTask::ArtistSearch;
            task.Query = QStringLiteral("The Lanterns");
        });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_EQ(delivered, 1);
    // Asked twice but not a third time: the thread does not go back to an owner that has failed.
    EXPECT_EQ(asked, 2);
}

TEST_F(OnlineThreads, ACancelledTaskIsNotDeliveredAndNoFurtherTaskIsFetched)
{
    int delivered = 0;
    int asked = 0;
    bool ended = false;
    auto client = MakeClient();
    // Limits the wait for the answer that never comes, well below the 5 seconds the thread has to
    // end in.
    client->ReadTimeoutMs = 800;
    auto* thread = new TMBThread(
        std::move(client), {}, 3, QStringLiteral("run-3"), [&](TMkThread*) { ended = true; }, [&](TTask&) { ++delivered; },
        [&](TTask& task) {
            // This hand-out never runs dry, so the thread cannot end for want of work; only the
            // cancel accounts for asked staying at 1.
            ++asked;
            task.Kind = TTask::ArtistSearch;
            task.Query = QStringLiteral("Silent");
        });
    // The cancel must hit a running task, so the test first waits until the request has arrived at
    // the server.
    ASSERT_TRUE(PumpUntil([&] { return m_server.Requests().size() >= 1; }));
    thread->Cancel();
    ASSERT_TRUE(PumpUntil([&] { return ended; }, 5000));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_server.Requests().size(), 1);
}

TEST_F(OnlineThreads, TheErrorPromptIsAskedOnTheMainThread)
{
    bool ended = false;
    bool promptOnMainThread = false;
    int prompts = 0;
    // Sums the artist count plus one for each delivery: 0 means nothing was delivered, 1 a single
    // empty list.
    int delivered = 0;
    bool handedOut = false;
    new TMBThread(
        MakeClient(),
        [&](const QString& error, bool& cancel) {
            ++prompts;
            promptOnMainThread = IsMainThread();
            EXPECT_TRUE(error.contains(QStringLiteral("500")));
            EXPECT_TRUE(cancel); // the thread's answer starts as cancel
        },
        4, QStringLiteral("run-4"), [&](TMkThread*) { ended = true; }, [&](TTask& task) { delivered += task.ArtistResult->Count() + 1; },
        [&](TTask& task) {
            // The second hand-out leaves the task as it came, which ends the thread after the one
            // broken search.
            if (handedOut)
                return;
            handedOut = true;
            task.Kind = TTask::ArtistSearch;
            task.Query = QStringLiteral("Broken");
        });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(promptOnMainThread);
    // One search sends four requests but asks once, so the failed tries are repeated without a
    // prompt for each of them.
    EXPECT_EQ(m_server.Requests().size(), 4);
    EXPECT_EQ(delivered, 1); // delivered, empty
}

TEST_F(OnlineThreads, TheThreadedClientKeepsTheMainThreadResponsive)
{
    int slow = 0, doneCalls = 0, ticks = 0;
    TThMusicBrainz mb(ServerSettings(m_server), [&](TThMusicBrainz*) { ++doneCalls; }, [&](TThMusicBrainz*) { ++slow; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    TArtistList list;
    ASSERT_TRUE(mb.SearchArtist(QStringLiteral("Slow"), list, -1)) << mb.LastError.toStdString();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(slow, 1);
    EXPECT_EQ(doneCalls, 1);
    // SearchArtist blocks its caller, yet the 50 ms timer lives on the main thread. Five ticks
    // show that events were processed for about 250 ms while the request ran.
    EXPECT_GE(ticks, 5);
    // The GET waits for the spacing once, not twice.
    EXPECT_EQ(m_server.Requests().size(), 1);

    // A missing page is no error for the threaded client.
    TTrackList tracks;
    // False alone does not tell a failure from an album that is not there; callers have to look at
    // LastError, which stays empty here.
    EXPECT_FALSE(mb.GetAlbumTracks(QStringLiteral("1e000000-0000-4000-8000-0000000000ff"), tracks, -1));
    EXPECT_TRUE(mb.LastError.isEmpty()) << mb.LastError.toStdString();
    // The server's count goes on from the search above: 1 + 1 = 2, so the missing page is not
    // asked for again.
    EXPECT_EQ(m_server.Requests().size(), 2);
}

TEST_F(OnlineThreads, CancellingTheThreadedClientStopsItsRunningRequest)
{
    TThMusicBrainz mb(ServerSettings(m_server));
    // A time-out far beyond the cancel: only the cancel can end the wait early.
    mb.ReadTimeoutMs = 60000;
    // The shot can only fire because SearchArtist keeps processing events while it waits; the
    // cancel thus arrives from inside the blocked call.
    QTimer::singleShot(300, [&mb] { mb.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    TArtistList list;
    EXPECT_FALSE(mb.SearchArtist(QStringLiteral("Silent"), list, -1));
    // Half the read time-out: generous for a slow machine, yet still out of reach if the request
    // had to run into its 60 seconds.
    EXPECT_LT(clock.elapsed(), 30000) << "the cancel ended the request, not its time-out";
    EXPECT_TRUE(mb.Cancelled);
    EXPECT_EQ(list.Count(), 0);
}
