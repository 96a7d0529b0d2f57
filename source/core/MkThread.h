#pragma once
// The base of every worker thread. A subclass puts its work in
// executeInternal; the base gives the thread a key, keeps it in the
// running-thread registry, logs errors that escape the work, runs the
// termination event on the main thread and, for a self-freeing thread, hands
// the finished object to the garbage collector instead of freeing itself.
//
// Life of a thread object:
//   auto* t = new TMyThread(…);   // never runs before Start()
//   t->FreeOnTerminate = true;    // optional, before Start()
//   t->OnTerminate = …;           // optional; runs on the main thread
//   t->Start();
// An owned (not self-freeing) thread is ended with t->Free(), which asks it
// to terminate, waits for it and deletes it. Never delete a running thread
// directly: its subclass part would be gone while executeInternal runs.
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TMkThread {
public:
    TMkThread();
    virtual ~TMkThread();
    TMkThread(const TMkThread&) = delete;
    TMkThread& operator=(const TMkThread&) = delete;

    // Starts the operating-system thread (once).
    void Start();
    // Asks executeInternal to stop; it tests Terminated(). A thread still
    // held at its start (see HoldNewThreads) stops without working.
    void Terminate();
    bool Terminated() const { return m_terminated.load(); }
    // Waits for the thread to end. On the main thread, synchronised calls of
    // worker threads keep running meanwhile, so a thread that needs the main
    // thread to finish cannot dead-lock its waiting owner.
    void WaitFor();
    bool Started() const { return m_started.load(); }
    bool Finished() const { return m_finished.load(); }
    // Terminate, WaitFor and delete. Called from inside the thread's own
    // termination event it frees nothing now: the garbage collector frees the
    // object once the event has returned.
    void Free();

    const QString& Key() const { return m_key; }
    // The kernel's id of the thread; 0 before it runs.
    long ThreadID() const { return m_tid.load(); }
    QString ClassName() const;

    // Hands the object to the garbage collector with 5000 ms delay (main thread).
    void QueueForRelease();

    // Set before Start().
    bool FreeOnTerminate = false;
    std::function<void(TMkThread* sender)> OnTerminate;

    // Runs fn on the main thread and waits for it; on the main thread runs it
    // at once. An exception of fn is raised again in the caller.
    static void Synchronize(const std::function<void()>& fn);
    // Runs the synchronised calls that are waiting (main thread only); true
    // when any ran. The application's event loop calls it on its own.
    static bool CheckSynchronize();
    // Main thread only: waits up to timeoutMs for a synchronised call and
    // runs what is waiting; true when any ran. For loops that keep a window
    // alive while a worker thread needs the main thread now and then.
    static bool WaitForSynchronize(int timeoutMs);
    // Main thread: true while the code runs inside a synchronised call of a
    // worker thread that processes events (a progress report that repaints),
    // with that worker stopped until the call returns. A dialog that the call
    // shows runs a loop of its own: what runs in that loop is not inside.
    static bool InsideSynchronizedCall();

    static constexpr int ReleaseDelayMs = 5000;

    // While held, a thread that starts waits before its work until the hold
    // is lifted or the thread is terminated. Scripted window runs use it to
    // act on a job's progress window before the job can end, whatever the
    // machine's speed.
    static void HoldNewThreads(bool held);
    static bool NewThreadsHeld();

protected:
    // The thread's work. Exceptions are logged and go no further.
    virtual void executeInternal() = 0;
    // Runs OnTerminate (the caller has it synchronised on the main thread).
    virtual void DoTerminate();
    // The thread body: executeInternal, then the self-freeing hand-over.
    virtual void Execute();

private:
    void ThreadProc();
    void RunTerminationEvent();

    QString m_key;
    std::thread m_thread;
    std::atomic<long> m_tid{0};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_terminated{false};
    // Set while the termination event runs on the main thread.
    std::atomic<bool> m_inTerminateEvent{false};
    std::atomic<bool> m_selfFreeing{false};
    std::mutex m_doneLock;
    std::condition_variable m_doneCv;
};

// One DEBUG line per registered thread:
// "Active Thread: <key>: <thread id>, <class name>".
void LogActiveThreads();
void LogActiveThread(const TMkThread* thread);
int RunningThreadCount();
bool IsThreadRegistered(const QString& key);
// At the end of the process: logs the threads still registered (between
// lines of 64 "=") and frees the garbage collector with what it still holds.
void FinalizeThreads();

// The existence test of SafeFileExists run on a worker thread, while the
// calling (main) thread keeps processing events; false on any error.
bool WideFileExistsEx(const QString& fileName);

class TWideFileExistsThread : public TMkThread {
public:
    explicit TWideFileExistsThread(const QString& fileName);
    // Starts the test at once.
    static TWideFileExistsThread* Create(const QString& fileName);
    bool Done() const { return m_done.load(); }
    bool Result() const { return m_result.load(); }
    QString ErrorText() const;

protected:
    void executeInternal() override;

private:
    QString m_fileName;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_result{false};
    mutable std::mutex m_errorLock;
    QString m_error;
};
