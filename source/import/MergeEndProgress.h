#pragma once
// Ends an engine run's progress display on every path out of it, also when
// the run throws: the progress (and, when asked, the status line) is cleared,
// and what the callbacks throw is dropped, since the run's own outcome
// matters more than its display.
#include "import/Merge.h"

struct TMergeEndProgress {
    TMerge& m;
    bool clearStatus = false;
    ~TMergeEndProgress()
    {
        try {
            if (m.OnProgress)
                m.OnProgress(-1, -1);
            if (clearStatus && m.OnStatus)
                m.OnStatus(QString());
        } catch (...) {
        }
    }
};

// Clears the status line on every path out of a run, likewise.
struct TMergeClearStatus {
    TMerge& m;
    ~TMergeClearStatus()
    {
        try {
            if (m.OnStatus)
                m.OnStatus(QString());
        } catch (...) {
        }
    }
};
