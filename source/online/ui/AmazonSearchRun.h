#pragma once
// One shop search run by a dialog while the window keeps its events: whether
// it runs, whether the user cancelled it, and whether the dialog was asked
// to close meanwhile (it closes once the search has ended).
#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/ui/WaitingWindowGuard.h"
#include "online/AmazonSearch.h"

#include <functional>

struct TAmazonSearchRun {
    bool Searching = false;
    bool Cancelled = false;
    bool CloseAfter = false;
    // The dialog's guard: keeps it (and its openers) through the wait.
    TWaitingWindowGuard* Waits = nullptr;

    void Run(TAmazonSearch& search, const std::function<void()>& step)
    {
        search.Cancelled = false;
        search.RunBlocking = RunKeepingEventsAlive;
        Cancelled = false;
        CloseAfter = false;
        Searching = true;
        struct TEnd {
            bool& Searching;
            ~TEnd() { Searching = false; }
        } end{Searching};
        {
            const TWaitingWindowGuard::TScope wait(Waits);
            RunLogged(step);
        }
        // Gone meanwhile: what it found is shown to no one.
        Cancelled = search.Cancelled || (Waits && Waits->Closed());
    }
    void Cancel(TAmazonSearch& search)
    {
        if (Searching)
            search.Cancel();
    }
    // A close asked for while the search runs cancels it and waits for its
    // end; false when no search runs and the dialog may close now.
    bool CloseAfterSearch(TAmazonSearch& search)
    {
        if (!Searching)
            return false;
        Cancel(search);
        CloseAfter = true;
        return true;
    }
};
