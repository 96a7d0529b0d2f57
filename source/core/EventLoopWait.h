#pragma once
// A blocking step (a request's wait for its turn, a transfer, a pause before
// a retry) taken off the main thread: the step runs on a helper thread while
// the main thread keeps its event loop running, so that its windows paint and
// their Cancel buttons work. The step must end by itself or through a flag
// that the window's Cancel sets.
#include <functional>

// On the main thread of a GUI application: runs step on a helper thread and
// processes events until it has ended. Anywhere else (a worker thread, a
// console program): runs step where it is. An exception of the step reaches
// the caller.
void RunKeepingEventsAlive(const std::function<void()>& step);

// The event-loop level inside the innermost wait of RunKeepingEventsAlive
// that runs now (main thread; 0: none). A scripted run holds its next steps
// while the window's own wait is the innermost loop, as a user's would wait
// for the answer, unless it is told to act meanwhile.
int EventLoopWaitLevel();

// The number of waits on the main thread's stack now (0: none), those of
// RunKeepingEventsAlive and those marked by TEventLoopWaitScope.
int EventLoopWaitDepth();

// Marks a wait on the main thread that processes the events itself (a loop
// of processEvents calls while a request runs on a thread of its own) as
// one, for as long as it lives: a scripted run acts in it as in the waits of
// RunKeepingEventsAlive. Elsewhere it does nothing.
class TEventLoopWaitScope {
public:
    TEventLoopWaitScope();
    ~TEventLoopWaitScope();
    TEventLoopWaitScope(const TEventLoopWaitScope&) = delete;
    TEventLoopWaitScope& operator=(const TEventLoopWaitScope&) = delete;

private:
    bool m_counted = false;
};
