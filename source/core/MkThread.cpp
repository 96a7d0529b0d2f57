/*
 * Wraps std::thread in objects that register themselves, run a job, report its end and can release
 * themselves. Start launches ThreadProc, which waits while new threads are held, runs Execute,
 * fires the termination event on the main thread and then marks the object finished. Work for the
 * main thread passes through Synchronize into one shared queue, which CheckSynchronize empties
 * there while the caller blocks. The main thread therefore has to keep draining that queue, even
 * while it waits for a thread to finish. A file-existence check at the end uses these threads to
 * keep events flowing during a slow lookup.
 */
#include "core/MkThread.h"

#include "core/GarbageCollector.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaObject>
#include <QThread>
#include <QUuid>

#include <chrono>
#include <deque>
#include <exception>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Guards g_held and also the setting of m_terminated, since a held thread waits on both.
std::mutex g_holdLock;
std::condition_variable g_holdCv;
bool g_held = false;

// The running-thread registry: key -> thread. Threads register from the
// constructing thread and leave from the destroying one, so it is locked.
std::mutex& RegistryLock()
{
    static std::mutex m;
    return m;
}
QHash<QString, TMkThread*>& Registry()
{
    static QHash<QString, TMkThread*> map = [] {
        QHash<QString, TMkThread*> m;
        m.reserve(1000);
        return m;
    }();
    return map;
}

// Lives on the stack of the thread blocked in Synchronize; the queue only borrows a pointer to it.
struct SyncCall {
    std::function<void()> fn;
    bool done = false;
    std::exception_ptr error;
};

// Never destroyed: a self-freeing thread may still wait on them while the
// program ends, and destroying a condition variable with a waiter blocks
// that end for good.
std::mutex& g_syncLock = *new std::mutex;
std::condition_variable& g_syncCv = *new std::condition_variable;
// Told when a call is queued, for a main thread that waits for work.
std::condition_variable& g_syncQueuedCv = *new std::condition_variable;
std::deque<SyncCall*>& g_syncQueue = *new std::deque<SyncCall*>;
// The loop levels of the synchronised calls running on the main thread, innermost last.
QList<int> g_syncCallLevels;

} // namespace

// ---------------------------------------------------------------------------

TMkThread::TMkThread()
    : m_key(QUuid::createUuid().toString(QUuid::WithBraces).toUpper())
{
    std::lock_guard<std::mutex> g(RegistryLock());
    Registry().insert(m_key, this);
}

TMkThread::~TMkThread()
{
    {
        std::lock_guard<std::mutex> g(RegistryLock());
        Registry().remove(m_key);
    }
    if (IsMainThread())
        if (TGarbageCollector* gc = GarbageCollector(false))
            gc->Remove(this);
    try {
        // A std::thread destroyed while joinable ends the program, so it is detached when the
        // object dies on its own thread, which cannot join itself, and joined otherwise.
        if (m_thread.joinable()) {
            if (m_thread.get_id() == std::this_thread::get_id())
                m_thread.detach();
            else {
                WaitFor();
                if (m_thread.joinable())
                    m_thread.join();
            }
        }
    } catch (const std::exception& e) {
        LogException("TMkThread", QStringLiteral("Thread ") + m_key + QStringLiteral(": Error in destroy: "), &e);
    }
}

QString TMkThread::ClassName() const
{
    return ClassNameOf(typeid(*this));
}

void TMkThread::Start()
{
    bool expected = false;
    // Only the first call gets past this exchange, so an object runs its job at most once.
    if (!m_started.compare_exchange_strong(expected, true))
        return;
    try {
        m_thread = std::thread([this]() { ThreadProc(); });
    } catch (const std::exception& e) {
        LogException("TMkThread", QStringLiteral("Thread ") + m_key + QStringLiteral(": could not start"), &e);
        // No ThreadProc will run to set this, and WaitFor would otherwise wait for an end that
        // never comes.
        m_finished = true;
        m_doneCv.notify_all();
    }
}

void TMkThread::Terminate()
{
    {
        // Setting the flag under the lock keeps the wake-up from falling between a held thread's
        // test and its sleep, where it would be lost.
        std::lock_guard<std::mutex> g(g_holdLock);
        m_terminated = true;
    }
    g_holdCv.notify_all();
}

void TMkThread::HoldNewThreads(bool held)
{
    {
        std::lock_guard<std::mutex> g(g_holdLock);
        g_held = held;
    }
    g_holdCv.notify_all();
}

bool TMkThread::NewThreadsHeld()
{
    std::lock_guard<std::mutex> g(g_holdLock);
    return g_held;
}

void TMkThread::ThreadProc()
{
    m_tid = long(::syscall(SYS_gettid));
    {
        std::unique_lock<std::mutex> g(g_holdLock);
        // Terminate lets a single held thread through. It still enters Execute, so the job has to
        // look at the flag itself.
        g_holdCv.wait(g, [this] { return !g_held || m_terminated.load(); });
    }
    try {
        Execute();
    } catch (...) {
        LogCaught();
    }
    // Read after Execute, which clears the flag once it has arranged the release itself; otherwise
    // the object would be deleted here and released again later.
    const bool freeThread = FreeOnTerminate;
    try {
        if (OnTerminate)
            RunTerminationEvent();
    } catch (const std::exception& e) {
        LogException("TMkThread", QStringLiteral("Thread ") + m_key + QStringLiteral(": Error in termination event"), &e);
    } catch (...) {
        LogCaught();
    }
    {
        // Set after the termination event, so whoever waits in WaitFor resumes only when the
        // handler is through.
        std::lock_guard<std::mutex> g(m_doneLock);
        m_finished = true;
    }
    m_doneCv.notify_all();
    if (freeThread)
        delete this;
}

void TMkThread::RunTerminationEvent()
{
    Synchronize([this]() {
        // Tells Free that it is being called from inside the handler. It is reset on a throw too,
        // and the exception travels back through Synchronize to the worker.
        m_inTerminateEvent = true;
        try {
            DoTerminate();
        } catch (...) {
            m_inTerminateEvent = false;
            throw;
        }
        m_inTerminateEvent = false;
    });
}

void TMkThread::DoTerminate()
{
    if (OnTerminate)
        OnTerminate(this);
}

void TMkThread::Execute()
{
    try {
        executeInternal();
    } catch (const std::exception& e) {
        LogException(ClassName().toLatin1().constData(), QStringLiteral("Error in .executeInternal"), &e);
    } catch (...) {
        LogException(ClassName().toLatin1().constData(), QStringLiteral("Error in .executeInternal"), nullptr);
    }
    if (!FreeOnTerminate)
        return;
    // From here on a Free in the handler does nothing, because QueueForRelease follows anyway.
    m_selfFreeing = true;
    try {
        if (OnTerminate) {
            RunTerminationEvent();
            // Cleared so that ThreadProc does not fire the event a second time.
            OnTerminate = nullptr;
        }
    } catch (const std::exception& e) {
        OnTerminate = nullptr;
        LogException(ClassName().toLatin1().constData(), QStringLiteral("Error in termination event"), &e);
    } catch (...) {
        LogCaught();
        OnTerminate = nullptr;
    }
    FreeOnTerminate = false;
    try {
        Synchronize([this]() { QueueForRelease(); });
    } catch (...) {
        LogCaught();
    }
}

void TMkThread::QueueForRelease()
{
    if (TGarbageCollector* gc = GarbageCollector())
        gc->Add(this, ReleaseDelayMs);
}

void TMkThread::WaitFor()
{
    // A thread waiting for its own end would block for good.
    if (!m_started || std::this_thread::get_id() == m_thread.get_id())
        return;
    // The worker may be blocked in Synchronize, so the main thread waits in slices of 2 ms and
    // runs queued calls in between; a plain wait would deadlock. The lock is released meanwhile
    // because the finishing worker needs it.
    if (IsMainThread()) {
        std::unique_lock<std::mutex> lk(m_doneLock);
        while (!m_finished) {
            lk.unlock();
            CheckSynchronize();
            lk.lock();
            m_doneCv.wait_for(lk, std::chrono::milliseconds(2));
        }
    } else {
        std::unique_lock<std::mutex> lk(m_doneLock);
        m_doneCv.wait(lk, [this]() { return m_finished.load(); });
    }
    // m_finished is set shortly before ThreadProc returns; the join makes sure the thread has left
    // the object before anyone deletes it.
    if (m_thread.joinable())
        m_thread.join();
}

void TMkThread::Free()
{
    if (m_inTerminateEvent) {
        // Freed from its own termination event: the object must outlive the
        // event. A self-freeing thread is queued right after it anyway.
        if (!m_selfFreeing)
            if (TGarbageCollector* gc = GarbageCollector())
                gc->Add(this, 0);
        return;
    }
    // Terminate comes first because it also releases a held thread, which WaitFor would otherwise
    // wait on.
    Terminate();
    WaitFor();
    delete this;
}

void TMkThread::Synchronize(const std::function<void()>& fn)
{
    // Queuing here would make the main thread wait for itself. The call runs at once, ahead of
    // calls already queued.
    if (IsMainThread()) {
        fn();
        return;
    }
    SyncCall call;
    call.fn = fn;
    {
        std::lock_guard<std::mutex> g(g_syncLock);
        g_syncQueue.push_back(&call);
    }
    g_syncQueuedCv.notify_all();
    // Wakes the event loop. If WaitFor or WaitForSynchronize has drained the queue by then, this
    // finds it empty and does nothing.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, []() { CheckSynchronize(); }, Qt::QueuedConnection);
    {
        std::unique_lock<std::mutex> lk(g_syncLock);
        // All blocked callers share g_syncCv, so each checks its own done flag after a wake-up.
        g_syncCv.wait(lk, [&call]() { return call.done; });
    }
    if (call.error)
        std::rethrow_exception(call.error);
}

bool TMkThread::CheckSynchronize()
{
    if (!IsMainThread())
        return false;
    bool ran = false;
    for (;;) {
        SyncCall* call;
        {
            // The lock covers only the removal: the function runs unlocked, so other threads can
            // queue calls meanwhile and this loop picks them up.
            std::lock_guard<std::mutex> g(g_syncLock);
            if (g_syncQueue.empty())
                break;
            call = g_syncQueue.front();
            g_syncQueue.pop_front();
        }
        g_syncCallLevels.append(QThread::currentThread()->loopLevel());
        try {
            call->fn();
        } catch (...) {
            call->error = std::current_exception();
        }
        g_syncCallLevels.removeLast();
        {
            std::lock_guard<std::mutex> g(g_syncLock);
            // Must follow the storing of the error. Once done is visible the caller may return and
            // its SyncCall is gone, so call is not touched after this.
            call->done = true;
        }
        g_syncCv.notify_all();
        ran = true;
    }
    return ran;
}

bool TMkThread::WaitForSynchronize(int timeoutMs)
{
    if (!IsMainThread())
        return false;
    {
        std::unique_lock<std::mutex> lk(g_syncLock);
        // Returns at once when a call is already queued; a negative timeout counts as 0.
        g_syncQueuedCv.wait_for(lk, std::chrono::milliseconds(std::max(timeoutMs, 0)), [] { return !g_syncQueue.empty(); });
    }
    return CheckSynchronize();
}

bool TMkThread::InsideSynchronizedCall()
{
    // A nested event loop raises the level: a call begun at level 1 that opens a dialog runs the
    // dialog's events at level 2, which gives false there.
    return IsMainThread() && !g_syncCallLevels.isEmpty() && g_syncCallLevels.last() == QThread::currentThread()->loopLevel();
}

// ---------------------------------------------------------------------------

void LogActiveThread(const TMkThread* thread)
{
    if (!thread)
        return;
    WriteLog("TMkThread", LOG_DEBUG,
             QStringLiteral("Active Thread: %1: %2, %3").arg(thread->Key()).arg(thread->ThreadID()).arg(thread->ClassName()));
}

void LogActiveThreads()
{
    // Held for the whole walk so that no object leaves the registry midway. LogActiveThread must
    // not lock it again, as the mutex is not recursive.
    std::lock_guard<std::mutex> g(RegistryLock());
    for (auto it = Registry().cbegin(); it != Registry().cend(); ++it)
        LogActiveThread(it.value());
}

int RunningThreadCount()
{
    std::lock_guard<std::mutex> g(RegistryLock());
    // Counts registered objects, including those not yet started or already finished but not
    // destroyed.
    return int(Registry().size());
}

bool IsThreadRegistered(const QString& key)
{
    std::lock_guard<std::mutex> g(RegistryLock());
    return Registry().contains(key);
}

void FinalizeThreads()
{
    FinalizeGarbageCollector();
    if (RunningThreadCount() > 0) {
        const QString rule(64, QLatin1Char('='));
        WriteLog("TMkThread", LOG_DEBUG, QStringLiteral("Running threads while finalizing:"));
        WriteLog("TMkThread", LOG_DEBUG, rule);
        LogActiveThreads();
        WriteLog("TMkThread", LOG_DEBUG, rule);
    }
}

// ---------------------------------------------------------------------------

TWideFileExistsThread::TWideFileExistsThread(const QString& fileName)
    : m_fileName(fileName)
{
}

TWideFileExistsThread* TWideFileExistsThread::Create(const QString& fileName)
{
    auto* t = new TWideFileExistsThread(fileName);
    // Started after the constructor is complete, so the new thread finds the file name and the
    // derived class in place.
    t->Start();
    return t;
}

QString TWideFileExistsThread::ErrorText() const
{
    std::lock_guard<std::mutex> g(m_errorLock);
    return m_error;
}

void TWideFileExistsThread::executeInternal()
{
    try {
        m_result = SafeFileExists(m_fileName);
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> g(m_errorLock);
        m_error = QString::fromUtf8(e.what());
    }
    // Set last, after the result or the error text, because the polling caller reads the result
    // once it sees this.
    m_done = true;
}

bool WideFileExistsEx(const QString& fileName)
{
    TWideFileExistsThread* thread = nullptr;
    try {
        QElapsedTimer clock;
        clock.start();
        thread = TWideFileExistsThread::Create(fileName);
        while (!thread->Done() && !IsApplicationTerminating()) {
            // A quick answer within 250 ms is awaited without handling events. After that each
            // round handles them for up to 20 ms, so other handlers can run before this returns.
            if (clock.elapsed() > 250) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                TMkThread::CheckSynchronize();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop also ends on program termination; an unfinished check then counts as "not
        // found". The result is read before Free deletes the thread.
        const bool result = thread->Done() && thread->Result();
        thread->Free();
        return result;
    } catch (const std::exception& e) {
        LogException(nullptr, QStringLiteral("WideFileExistsEx"), &e);
        if (thread)
            thread->Free();
        return false;
    }
}
