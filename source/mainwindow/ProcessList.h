#pragma once
// The external programs that this instance started and that still run, each
// with the job that started it (message 1817). Ending one acts only on a
// process the runner started and has not reaped, so a reused process number
// is never signalled: SIGTERM, a grace time, then SIGKILL. The waiter of an
// ended program sees 128 + the signal, never 0.
#include <QList>
#include <QtGlobal>
#include <mutex>
#include <utility>

class TProcessList {
public:
    void Register(qintptr pid, int job);
    void Unregister(qintptr pid);
    int Count() const;
    QList<qintptr> Pids() const;
    QList<qintptr> PidsOfJob(int job) const;

    // Ends the programs of one job (0: of every job), with the process groups
    // they lead, and forgets them; returns once their waiters have reaped
    // them. Answers how many were signalled.
    int EndJob(int job, int graceMs = 2000);
    // Shut-down: ends every program still registered.
    int CleanUp(int graceMs = 2000) { return EndJob(0, graceMs); }

private:
    mutable std::mutex m_lock;
    QList<std::pair<qintptr, int>> m_list;
};
