// Worker threads, the garbage collector and the lock manager. Time is stepped
// by the tests (collector ticks, lock waits), so nothing here waits for the
// real 500 ms ticks or the minute-long lock limit.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/GarbageCollector.h"
#include "core/LockManager.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/SystemUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

using namespace mmktest;

namespace {

// Counts its destructions.
struct TTracked {
    // The counter is held by reference and has to outlive each tracked object, which is why tests
    // read it only while it is still in scope.
    explicit TTracked(std::atomic<int>& counter) : m_counter(counter) {}
    ~TTracked() { ++m_counter; }
    std::atomic<int>& m_counter;
};

// Processes events until cond holds or ms pass.
template <class F>
bool WaitUntil(F cond, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds gives true without any
    // event being processed.
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        // This handles events of the calling thread, here the main one, and 5 ms is the limit for
        // one round. Timers such as the collector's can fire only while events are processed.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        TMkThread::CheckSynchronize();
        // The short sleep keeps the loop from using a whole processor while a worker has yet to
        // get its turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// --- Garbage collector -----------------------------------------------------------

TEST(GarbageCollector, DelaysCountInTicks)
{
    // The expected tick is the number of whole 500 ms intervals, at least one for a positive
    // delay, plus one. So 1 ms gives 1 + 1 = 2, 999 ms also gives 2, 1000 ms gives 2 + 1 = 3 and
    // 5000 ms gives 10 + 1 = 11. Zero and negative delays go at the first tick.
    struct Case {
        int delayMs;
        int freedAtTick; // the tick (1 = first after queuing) that frees it
    } cases[] = {{0, 1}, {-100, 1}, {1, 2}, {499, 2}, {500, 2}, {999, 2}, {1000, 3}, {5000, 11}};
    for (const Case& c : cases) {
        // With false the collector gets no ticks but those the test makes, and a new one for each
        // case starts the count afresh.
        TGarbageCollector gc(false);
        std::atomic<int> freed{0};
        gc.Add(new TTracked(freed), c.delayMs);
        int tick = 0;
        // The limit of 100 turns an item that is never freed into a failed comparison instead of
        // an endless loop.
        while (freed == 0 && tick < 100) {
            ++tick;
            gc.TimerTick();
        }
        EXPECT_EQ(tick, c.freedAtTick) << "delay " << c.delayMs;
        EXPECT_EQ(gc.Count(), 0);
    }
}

// Remove only takes an object out of the queue and hands it back to the caller, while FreeItem
// destroys it at once, whatever delay it has left.
TEST(GarbageCollector, RemoveAndFreeItem)
{
    std::atomic<int> freed{0};
    TGarbageCollector gc(false);
    EXPECT_EQ(gc.GetInterval(), 500);
    auto* a = new TTracked(freed);
    auto* b = new TTracked(freed);
    gc.Add(a, 0);
    gc.Add(b, 1000);
    // The type is spelled out because a template parameter cannot be deduced from nullptr.
    gc.Add<TTracked>(nullptr, 0); // ignored
    EXPECT_EQ(gc.Count(), 2);
    // Two ticks left for 1000 ms fits the table above, since the item goes at the tick that finds
    // none left, the third.
    EXPECT_EQ(gc.TicksLeft(b), 2);
    gc.Remove(a);
    gc.Remove(&freed); // unknown: ignored
    EXPECT_EQ(gc.Count(), 1);
    EXPECT_EQ(freed, 0);
    // After Remove the test owns this object again and has to delete it itself.
    delete a;
    EXPECT_EQ(freed, 1);
    // Indexes outside the queue, below zero or past the single item left, change nothing.
    gc.FreeItem(-1);
    gc.FreeItem(5);
    EXPECT_EQ(gc.Count(), 1);
    // Index 0 is now b, which moved up when a was removed. It is destroyed although two ticks are
    // left.
    gc.FreeItem(0);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(gc.Count(), 0);
}

// A delay of 60000 ms and no tick at all leave the collector's destructor as the only thing that
// can free the five objects. The counter stands outside the block so that it can be read
// afterwards.
TEST(GarbageCollector, DestructionFreesEverythingQueued)
{
    std::atomic<int> freed{0};
    {
        TGarbageCollector gc(false);
        for (int i = 0; i < 5; ++i)
            gc.Add(new TTracked(freed), 60000);
    }
    EXPECT_EQ(freed, 5);
}

namespace {
// An object whose destruction queues and removes others, as destructors of
// real objects do.
struct TChain {
    TGarbageCollector& gc;
    std::atomic<int>& freed;
    TTracked* other;
    // The order matters: other leaves the queue before it is deleted, or the collector would keep
    // a pointer to a destroyed object. The last line then makes the queue grow while the collector
    // is still working through it.
    ~TChain()
    {
        gc.Remove(other);
        delete other;
        gc.Add(new TTracked(freed), 0);
    }
};
} // namespace

// Both objects are due at the same tick, and other was queued first. The counts hold only if the
// later one, TChain, goes first, because its destructor would otherwise delete other a second
// time. A collector that walks its queue must therefore cope with entries vanishing and appearing
// under it.
TEST(GarbageCollector, FreeingMayChangeTheQueue)
{
    std::atomic<int> freed{0};
    TGarbageCollector gc(false);
    auto* other = new TTracked(freed);
    gc.Add(other, 0);
    gc.Add(new TChain{gc, freed, other}, 0);
    gc.TimerTick();
    EXPECT_EQ(freed, 1); // the removed one, freed by its owner
    // The object queued by the destructor has no delay, yet it waits for the next tick instead of
    // going in the one that is running.
    EXPECT_EQ(gc.Count(), 1);
    gc.TimerTick();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(gc.Count(), 0);
}

// A QObject deletes its children, so the queued child dies without the collector having a hand in
// it. Its entry must vanish at that moment, as the pointer is worthless afterwards.
TEST(GarbageCollector, QObjectsDeletedElsewhereLeaveTheQueue)
{
    TGarbageCollector gc(false);
    auto* parent = new QObject;
    auto* child = new QObject(parent);
    gc.Add(child, 5000);
    EXPECT_TRUE(gc.Contains(child));
    delete parent; // deletes the child too
    EXPECT_FALSE(gc.Contains(child));
    // A delay of 5000 ms falls due at tick 11, so 12 ticks pass the moment at which a stale entry
    // would be freed.
    for (int i = 0; i < 12; ++i)
        gc.TimerTick(); // nothing freed twice
}

TEST(GarbageCollector, TimerTicksOnTheEventLoop)
{
    std::atomic<int> freed{0};
    // With true the collector ticks by itself, but only while events are processed, which
    // WaitUntil does. The first tick comes after about half a second, so 3000 ms leaves room for a
    // slow machine.
    TGarbageCollector gc(true);
    gc.Add(new TTracked(freed), 0);
    EXPECT_TRUE(WaitUntil([&] { return freed == 1; }, 3000));
}

// --- Worker threads -----------------------------------------------------------------

namespace {

// A thread whose work is passed in as a function, so that each test can state its own. It records
// that the work began and, if asked, that the object was destroyed.
class TWorker : public TMkThread {
public:
    explicit TWorker(std::function<void(TWorker*)> work, std::atomic<int>* destroyed = nullptr)
        : m_work(std::move(work)), m_destroyed(destroyed)
    {
    }
    ~TWorker() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    // Atomic, as the worker writes it while the main thread may read it.
    std::atomic<bool> ran{false};

protected:
    void executeInternal() override
    {
        // This is set before the work runs, so it holds even when the work throws.
        ran = true;
        // Tests that need no work pass nullptr, which makes an empty std::function, and calling an
        // empty one would throw.
        if (m_work)
            m_work(this);
    }

private:
    std::function<void(TWorker*)> m_work;
    // Optional, with null meaning that nobody counts. The counter belongs to the test and has to
    // outlive the thread object.
    std::atomic<int>* m_destroyed;
};

// The log's in-memory ring holds every entry, whatever level the file takes.
QString RecentThreadLogText()
{
    return GetRecentLogLines(400, 0);
}

} // namespace

TEST(Threads, RegistryAndOrderlyFree)
{
    std::atomic<int> destroyed{0};
    // Other threads may be registered already, so the counts are compared with this value and not
    // with zero.
    const int before = RunningThreadCount();
    auto* t = new TWorker(nullptr, &destroyed);
    // A copy of the key is kept because the registry is asked about it after the object is gone.
    const QString key = t->Key();
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(key.size(), 38); // a GUID in braces
    // The constructor registers the thread, so it is listed before it has been started, when its
    // id is still 0.
    EXPECT_TRUE(IsThreadRegistered(key));
    EXPECT_EQ(RunningThreadCount(), before + 1);
    EXPECT_EQ(t->ThreadID(), 0);
    EXPECT_EQ(t->ClassName(), QStringLiteral("TWorker"));
    t->Start();
    t->WaitFor();
    EXPECT_TRUE(t->ran);
    EXPECT_TRUE(t->Finished());
    EXPECT_GT(t->ThreadID(), 0);
    // The thread is owned by the test and has finished, so Free destroys it before returning and
    // the collector plays no part.
    t->Free();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(IsThreadRegistered(key));
    EXPECT_EQ(RunningThreadCount(), before);

    // A thread that never started is freed at once.
    auto* idle = new TWorker(nullptr, &destroyed);
    idle->Free();
    EXPECT_EQ(destroyed, 2);
}

// The work ends only when it sees Terminated, so Free has to set that flag before it waits. In the
// opposite order it would wait for ever. The count is read straight after Free, which shows that
// Free returns only once the object is destroyed.
TEST(Threads, FreeAsksAThreadToStopAndWaits)
{
    std::atomic<int> destroyed{0};
    auto* t = new TWorker([](TWorker* self) {
        while (!self->Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, &destroyed);
    t->Start();
    t->Free();
    EXPECT_EQ(destroyed, 1);
}

TEST(Threads, ErrorsOfTheWorkAreLoggedAndGoNoFurther)
{
    // A plain bool is enough, as the event runs on the main thread, the one that reads it.
    bool eventRan = false;
    auto* t = new TWorker([](TWorker*) { throw std::runtime_error("tag file vanished"); });
    // The event has to be set before Start, since the thread may finish at any time after that. It
    // is expected even though the work fails.
    t->OnTerminate = [&eventRan](TMkThread* sender) {
        EXPECT_TRUE(IsMainThread());
        EXPECT_NE(sender, nullptr);
        eventRan = true;
    };
    t->Start();
    t->WaitFor();
    EXPECT_TRUE(eventRan);
    t->Free();
    const QString log = RecentThreadLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error in .executeInternal"))) << log.right(400).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("tag file vanished")));
}

// Synchronize keeps the worker waiting until the call has run on the main thread, so the lambdas
// may capture locals by reference. An exception thrown in the call comes out of Synchronize on the
// worker, with its type and message intact.
TEST(Threads, SynchronizeRunsOnTheMainThreadAndPassesErrorsBack)
{
    std::atomic<bool> onMain{false};
    std::atomic<bool> caught{false};
    auto* t = new TWorker([&](TWorker*) {
        TMkThread::Synchronize([&] { onMain = IsMainThread(); });
        try {
            TMkThread::Synchronize([] { throw EMelomark(QStringLiteral("nope")); });
        } catch (const EMelomark& e) {
            caught = e.message() == QStringLiteral("nope");
        }
    });
    t->Start();
    // WaitFor on the main thread keeps serving the thread's synchronised calls.
    t->WaitFor();
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(caught);
    t->Free();
}

// What runs while a synchronised call processes events (a progress report
// that repaints) runs inside the call, with its worker stopped; what runs in a
// loop of its own that the call starts (a dialog) does not, nor anything
// after the call.
TEST(Threads, EventsProcessedByASynchronisedCallRunInsideIt)
{
    EXPECT_FALSE(TMkThread::InsideSynchronizedCall());
    // The value -1 means that the spot was never reached, which keeps a lambda that did not run
    // apart from one that saw 0.
    std::atomic<int> inCall{-1}, inEvents{-1}, inOwnLoop{-1}, workerSeesIt{-1};
    auto* t = new TWorker([&](TWorker*) {
        workerSeesIt = TMkThread::InsideSynchronizedCall() ? 1 : 0;
        TMkThread::Synchronize([&] {
            inCall = TMkThread::InsideSynchronizedCall() ? 1 : 0;
            bool ran = false;
            // A zero timer fires only when events are processed, so this runs within the loop just
            // below. That loop does not end before ran is set, which keeps the captured reference
            // valid.
            QTimer::singleShot(0, [&] {
                inEvents = TMkThread::InsideSynchronizedCall() ? 1 : 0;
                ran = true;
            });
            while (!ran)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The second loop stands for a dialog. Its timer handler is expected to see 0 although
            // the synchronised call is still on the stack around it.
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                inOwnLoop = TMkThread::InsideSynchronizedCall() ? 1 : 0;
                loop.quit();
            });
            loop.exec();
        });
    });
    t->Start();
    t->WaitFor();
    EXPECT_EQ(workerSeesIt, 0);
    EXPECT_EQ(inCall, 1);
    EXPECT_EQ(inEvents, 1);
    EXPECT_EQ(inOwnLoop, 0);
    EXPECT_FALSE(TMkThread::InsideSynchronizedCall());
    t->Free();
}

// A thread with FreeOnTerminate is not destroyed when it ends but queued in the program's shared
// collector. Until the collector frees it, it exists and stays registered.
TEST(Threads, SelfFreeingThreadGoesToTheCollector)
{
    TGarbageCollector* gc = GarbageCollector();
    ASSERT_NE(gc, nullptr);
    std::atomic<int> destroyed{0};
    std::atomic<bool> eventRan{false};
    auto* t = new TWorker(nullptr, &destroyed);
    const QString key = t->Key();
    // Set before Start, because the thread may already be ending by the time Start returns.
    t->FreeOnTerminate = true;
    t->OnTerminate = [&](TMkThread*) { eventRan = true; };
    t->Start();
    ASSERT_TRUE(WaitUntil([&] { return gc->Contains(t); }));
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(gc->TicksLeft(t), TMkThread::ReleaseDelayMs / 500);
    EXPECT_TRUE(IsThreadRegistered(key));
    // Step the collector instead of waiting five seconds.
    for (int i = 0; i <= TMkThread::ReleaseDelayMs / 500 && destroyed == 0; ++i)
        gc->TimerTick();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(IsThreadRegistered(key));
}

TEST(Threads, FreeFromTheOwnTerminationEventIsDeferred)
{
    TGarbageCollector* gc = GarbageCollector();
    ASSERT_NE(gc, nullptr);
    std::atomic<int> destroyed{0};

    // Self-freeing: the event frees it; the object outlives the event and is
    // then queued like any finished self-freeing thread.
    auto* t = new TWorker(nullptr, &destroyed);
    t->FreeOnTerminate = true;
    std::atomic<bool> aliveAfterFree{false};
    t->OnTerminate = [&](TMkThread* sender) {
        // Reading sender after Free is valid only because Free called from the thread's own event
        // defers the destruction. The line below depends on that.
        sender->Free();
        aliveAfterFree = destroyed == 0 && static_cast<TWorker*>(sender)->ran;
    };
    t->Start();
    ASSERT_TRUE(WaitUntil([&] { return gc->Contains(t); }));
    EXPECT_TRUE(aliveAfterFree);
    EXPECT_EQ(destroyed, 0);
    // The pointer is only looked up in the queue here and never followed, so it does no harm that
    // the last tick destroys the object.
    while (gc->Contains(t))
        gc->TimerTick();
    EXPECT_EQ(destroyed, 1);

    // Owned: freeing from its own event does not dead-lock; it goes at the next tick.
    auto* owned = new TWorker(nullptr, &destroyed);
    // Without FreeOnTerminate, Free would normally wait for the thread, but here the thread is
    // waiting for its event to return. Queuing it resolves that.
    owned->OnTerminate = [](TMkThread* sender) { sender->Free(); };
    owned->Start();
    ASSERT_TRUE(WaitUntil([&] { return gc->Contains(owned); }));
    // Still 1, from the first thread: the owned one is queued but not yet destroyed.
    EXPECT_EQ(destroyed, 1);
    while (gc->Contains(owned))
        gc->TimerTick();
    EXPECT_EQ(destroyed, 2);
}

TEST(Threads, LogActiveThreadsNamesEachThread)
{
    auto* t = new TWorker(nullptr);
    LogActiveThreads();
    const QString log = RecentThreadLogText();
    // The thread was never started, so its id appears as 0 in front of the class name.
    EXPECT_TRUE(log.contains(QStringLiteral("Active Thread: ") + t->Key() + QStringLiteral(": 0, TWorker")))
        << log.right(400).toStdString();
    t->Free();
}

// Only files count, so an existing folder gives false, as do an empty name and a path that leads
// nowhere. The thread count must be back at its old value after the checks, so none may leave a
// registered thread behind.
TEST(Threads, WideFileExistsEx)
{
    const QString dir = FreshDir(QStringLiteral("wfe"));
    QFile f(dir + QStringLiteral("/a.mp3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        QString name;
        bool exists;
    } cases[] = {{dir + QStringLiteral("/a.mp3"), true},
                 {dir, false},
                 {dir + QStringLiteral("/b.mp3"), false},
                 {QString(), false},
                 {QStringLiteral("/media/cdrom/none.mp3"), false}};
    const int before = RunningThreadCount();
    for (const Case& c : cases)
        EXPECT_EQ(WideFileExistsEx(c.name), c.exists) << c.name.toStdString();
    EXPECT_EQ(RunningThreadCount(), before);
}

// --- Lock manager -------------------------------------------------------------------

namespace {
struct TTagBackend {
    // The virtual destructor makes the type polymorphic, so the name of the derived class can be
    // found through a base pointer. The history is expected to show TAudioGenieTags.
    virtual ~TTagBackend() = default;
};
struct TAudioGenieTags : TTagBackend {};
} // namespace

TEST(LockManager, EnterAndLeaveWriteTheHistory)
{
    TLockManager lm;
    TCriticalSection cs;
    TAudioGenieTags backend;
    QString ticket;
    // Enter fills in the ticket, and the same ticket has to be given to Leave, which uses it to
    // take the entry off the active list.
    lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("ID3AccessBase.lock: ReadTags"), &backend);
    EXPECT_TRUE(cs.HeldByCurrentThread());
    EXPECT_EQ(ticket.size(), 38);
    EXPECT_TRUE(lm.IsTicketActive(ticket));
    EXPECT_TRUE(lm.IsTicketActive(ticket.toLower())); // tickets compare ignoring case
    const QStringList active = lm.GetActiveLocks().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(active.size(), 1);
    EXPECT_TRUE(active[0].contains(QStringLiteral("\tACK ENTER\tAG\tTAudioGenieTags\tID3AccessBase.lock: ReadTags\t")));
    lm.Leave(cs, ticket, QStringLiteral("TID3AccessBase.unlock"), &backend);
    EXPECT_FALSE(cs.IsLocked());
    EXPECT_TRUE(lm.GetActiveLocks().isEmpty());

    // Empty parts are kept here, unlike above, so that the closing line break shows up as a fourth
    // piece.
    const QStringList lines = lm.GetHistory().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // three lines and the empty text after the last CR LF
    const QStringList tryLine = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(tryLine.size(), 6);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                    .match(tryLine[0])
                    .hasMatch());
    EXPECT_GT(tryLine[1].toLong(), 0);
    // The first two fields, time and number, differ from run to run and are checked by form alone;
    // from the third on the text is fixed.
    EXPECT_EQ(tryLine.mid(2), (QStringList{QStringLiteral("TRY ENTER"), QStringLiteral("AG"),
                                          QStringLiteral("TAudioGenieTags"), QStringLiteral("ID3AccessBase.lock: ReadTags")}));
    const QStringList ack = lines[1].split(QLatin1Char('\t'));
    // The acknowledgement has one field more than the attempt, a number with four decimals.
    ASSERT_EQ(ack.size(), 7);
    EXPECT_EQ(ack[2], QStringLiteral("ACK ENTER"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{4}$")).match(ack[6]).hasMatch()) << ack[6].toStdString();
    // The kind is empty here because Leave is never told it.
    EXPECT_EQ(lines[2].split(QLatin1Char('\t')).mid(2),
              (QStringList{QStringLiteral("REL LEAVE"), QString(), QStringLiteral("TAudioGenieTags"),
                           QStringLiteral("TID3AccessBase.unlock")}));
    // Other kinds carry no kind name.
    QString t2;
    lm.Enter(1, cs, t2, QStringLiteral("x"), QStringLiteral("TOther"));
    EXPECT_TRUE(lm.GetActiveLocks().contains(QStringLiteral("\tACK ENTER\t\tTOther\tx\t")));
    lm.Leave(cs, t2, QStringLiteral("x"), "TOther");
    EXPECT_TRUE(lm.GetHistory().contains(QStringLiteral("\tREL LEAVE\t\tTOther\tx\r\n")));
}

TEST(LockManager, HistoryKeepsTheLast200Lines)
{
    // With a limit of 200, writing 250 lines drops the oldest 50 and leaves L51 to L250, while 200
    // lines just fit.
    struct Case {
        int written, first, last;
    } cases[] = {{30, 1, 30}, {200, 1, 200}, {250, 51, 250}, {0, 0, 0}};
    for (const Case& c : cases) {
        TLockManager lm;
        for (int i = 1; i <= c.written; ++i)
            lm.AddHistoryLine(QStringLiteral("L%1").arg(i), 0, QStringLiteral("T"), QString());
        const QStringList lines = lm.GetHistory().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.written ? c.last - c.first + 1 : 0) << c.written;
        // With nothing written the list is empty, and first() and last() below need at least one
        // entry.
        if (!c.written)
            continue;
        EXPECT_EQ(lines.first().split(QLatin1Char('\t'))[2], QStringLiteral("L%1").arg(c.first));
        EXPECT_EQ(lines.last().split(QLatin1Char('\t'))[2], QStringLiteral("L%1").arg(c.last));
        EXPECT_TRUE(lm.GetHistory().endsWith(QStringLiteral("\r\n")));
    }
}

namespace {
// Holds a section on a thread of its own until told to let go.
class THolder {
public:
    // The constructor returns only when the thread has the section, so a test can count on its own
    // first attempt failing. The section is entered and left on the same thread, as its owner has
    // to be the one to leave it.
    explicit THolder(TCriticalSection& cs)
        : m_thread([this, &cs] {
              cs.Enter();
              {
                  std::lock_guard<std::mutex> g(m_lock);
                  m_holding = true;
              }
              m_cv.notify_all();
              std::unique_lock<std::mutex> lk(m_lock);
              // Waiting gives up m_lock, so Release and the destructor can set the flag meanwhile.
              m_cv.wait(lk, [this] { return m_release; });
              // The section is left before m_holding is cleared. Swapped, Release could return
              // while the section was still taken.
              cs.Leave();
              m_holding = false;
              lk.unlock();
              m_cv.notify_all();
          })
    {
        std::unique_lock<std::mutex> lk(m_lock);
        m_cv.wait(lk, [this] { return m_holding; });
    }
    // Lets go and waits until the section is free.
    void Release()
    {
        std::unique_lock<std::mutex> lk(m_lock);
        m_release = true;
        m_cv.notify_all();
        m_cv.wait(lk, [this] { return !m_holding; });
    }
    // This works after Release as well, when the flag is simply set again. The join is required,
    // as destroying a std::thread that can still be joined ends the program.
    ~THolder()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_release = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_holding = false;
    bool m_release = false;
    // Declared last because members are initialised in this order and the thread uses the mutex,
    // the condition and both flags as soon as it starts.
    std::thread m_thread;
};
} // namespace

TEST(LockManager, ObtainedAtTheLastAttempt)
{
    TLockManager lm;
    TCriticalSection cs;
    THolder holder(cs);
    int waits = 0;
    // The function replaces the real waiting and gets the number of the wait. The section is
    // released during wait 1201, the last one, so the attempt after it must succeed.
    lm.SetWaitFunction([&](int n) {
        waits = n;
        if (n == TLockManager::MaxWaits)
            holder.Release();
    });
    QString ticket;
    lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("caller"), QStringLiteral("TBackend"));
    EXPECT_EQ(waits, 1201);
    EXPECT_TRUE(cs.HeldByCurrentThread());
    EXPECT_TRUE(lm.GetHistory().contains(QStringLiteral("\tDLY successful after 1201 iterations.\tAG\tTBackend\t\r\n")));
    lm.Leave(cs, ticket, QStringLiteral("caller"), QStringLiteral("TBackend"));
}

// The holder never lets go, so all 1201 waits pass and Enter throws. The ticket is filled in
// although Enter fails, and the log gets the active locks and the history.
TEST(LockManager, NotObtainedRaisesWithoutHoldingTheSection)
{
    TLockManager lm;
    TCriticalSection cs;
    THolder holder(cs);
    int waits = 0;
    lm.SetWaitFunction([&](int n) { waits = n; });
    QString ticket;
    try {
        lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("caller"), QStringLiteral("TBackend"));
        FAIL() << "no error raised";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Failed to get exclusive lock for TBackend\r\nPlease restart Melomark"));
    }
    EXPECT_EQ(waits, 1201);
    EXPECT_FALSE(cs.HeldByCurrentThread());
    EXPECT_TRUE(lm.IsTicketActive(ticket)); // left listed for the next diagnosis
    const QString log = RecentThreadLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("TBackend: TIMEOUT Expired")));
    EXPECT_TRUE(log.contains(QStringLiteral("Active Locks:\r\n----------------------\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("History:\r\n----------------------\r\n")));
}

TEST(LockManager, UnknownTicketsAndForeignReleases)
{
    TLockManager lm;
    TCriticalSection cs;
    QString ticket;
    lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("c"), QStringLiteral("T"));
    // An unknown ticket is logged; the section is released in any case.
    lm.Leave(cs, QStringLiteral("{not-a-ticket}"), QStringLiteral("c"), QStringLiteral("T"));
    EXPECT_FALSE(cs.IsLocked());
    EXPECT_TRUE(RecentThreadLogText().contains(QStringLiteral("Could not remove ticket \"{not-a-ticket}\" from active locks.")));
    // Releasing a section this thread does not hold changes nothing.
    THolder holder(cs);
    // The ticket is real this time but the section belongs to the holder's thread. Leave must not
    // take it away from there.
    lm.Leave(cs, ticket, QStringLiteral("c"), QStringLiteral("T"));
    EXPECT_TRUE(cs.IsLocked());
    EXPECT_FALSE(cs.HeldByCurrentThread());
}

TEST(LockManager, SectionsAreReentrantAndExclusive)
{
    TLockManager lm;
    TCriticalSection cs;
    QString outer, inner;
    // The thread that holds the section may enter again, and each Enter gets its own ticket. The
    // section becomes free only when as many Leaves have followed.
    lm.Enter(LOCK_KIND_AG, cs, outer, QStringLiteral("outer"), QStringLiteral("T"));
    lm.Enter(LOCK_KIND_AG, cs, inner, QStringLiteral("inner"), QStringLiteral("T"));
    EXPECT_NE(outer, inner);
    lm.Leave(cs, inner, QStringLiteral("inner"), QStringLiteral("T"));
    EXPECT_TRUE(cs.HeldByCurrentThread());
    lm.Leave(cs, outer, QStringLiteral("outer"), QStringLiteral("T"));
    EXPECT_FALSE(cs.IsLocked());

    // Many threads through one section: never two inside at once.
    std::atomic<int> inside{0}, worst{0}, done{0};
    std::vector<std::thread> threads;
    // Set before the threads start, as they share the manager. At 200 µs or more a wait, 1201
    // waits give a thread at least 0.24 s to get its turn before Enter raises.
    lm.SetWaitFunction([](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                QString tk;
                lm.Enter(LOCK_KIND_AG, cs, tk, QStringLiteral("w"), QStringLiteral("T"));
                // The count changes only inside the section, so a value above 1 would mean that
                // two threads were in it together.
                const int now = ++inside;
                worst = std::max(worst.load(), now);
                --inside;
                lm.Leave(cs, tk, QStringLiteral("w"), QStringLiteral("T"));
            }
            ++done;
        });
    // All threads are joined before the results are read and before the locals they refer to go
    // out of scope.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(done, 6);
    EXPECT_EQ(worst, 1);
    EXPECT_TRUE(lm.GetActiveLocks().isEmpty());
}
