#pragma once
// Ends an engine run's progress display on every path out of it, also when
// the run throws: the progress (and, when asked, the status line) is cleared.
// What the callbacks throw is logged and goes no further, since the run's own
// outcome matters more than its display.
#include "core/Logging.h"
#include "import/Merge.h"

struct TMergeEndProgress {
    TMergeContext& m;
    bool clearStatus = false;
    ~TMergeEndProgress()
    {
        RunLogged([this] {
            if (m.OnProgress)
                m.OnProgress(-1, -1);
            if (clearStatus && m.OnStatus)
                m.OnStatus(QString());
        });
    }
};

// Clears the status line on every path out of a run, likewise.
struct TMergeClearStatus {
    TMergeContext& m;
    ~TMergeClearStatus()
    {
        RunLogged([this] {
            if (m.OnStatus)
                m.OnStatus(QString());
        });
    }
};
