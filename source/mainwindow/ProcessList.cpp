/*
 * Keeps a mutex-guarded list of process ids paired with job numbers and ends the processes of one
 * job or of all. Ending first takes the entries out of the list, then signals, polls and if
 * necessary kills, working on a private copy of the ids. Job 0 acts as a wildcard in lookups and
 * in ending.
 */
#include "mainwindow/ProcessList.h"

#include "core/ExecuteProgram.h"
#include "core/Logging.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>

namespace {
const char* const kSender = "TMainForm";
}

void TProcessList::Register(qintptr pid, int job)
{
    std::lock_guard<std::mutex> g(m_lock);
    // A pid that is already listed keeps the job it was first registered with.
    for (const auto& p : std::as_const(m_list))
        if (p.first == pid)
            return;
    m_list.append({pid, job});
}

void TProcessList::Unregister(qintptr pid)
{
    std::lock_guard<std::mutex> g(m_lock);
    for (int i = int(m_list.size()) - 1; i >= 0; --i)
        if (m_list[i].first == pid)
            m_list.removeAt(i);
}

int TProcessList::Count() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return int(m_list.size());
}

QList<qintptr> TProcessList::Pids() const { return PidsOfJob(0); }

QList<qintptr> TProcessList::PidsOfJob(int job) const
{
    std::lock_guard<std::mutex> g(m_lock);
    QList<qintptr> pids;
    for (const auto& p : m_list)
        if (job == 0 || p.second == job)
            pids << p.first;
    return pids;
}

int TProcessList::EndJob(int job, int graceMs)
{
    QList<qintptr> pids;
    {
        // The lock covers only the removal; held during the waits below, it would block Register,
        // Unregister and Count for seconds.
        std::lock_guard<std::mutex> g(m_lock);
        for (int i = int(m_list.size()) - 1; i >= 0; --i)
            if (job == 0 || m_list[i].second == job) {
                // Prepending undoes the backward walk, so pids 10, 11, 12 are signalled in the
                // order they were registered.
                pids.prepend(m_list[i].first);
                m_list.removeAt(i);
            }
    }
    int signalled = 0;
    for (qintptr pid : std::as_const(pids))
        if (SignalExternalProcess(pid, SIGTERM)) {
            ++signalled;
            WriteLog(kSender, LOG_INFO, QStringLiteral("Ending external program %1").arg(pid));
        }
    if (!signalled)
        return 0;
    QElapsedTimer waited;
    waited.start();
    auto stillRunning = [&pids] {
        const QList<qintptr> running = RunningExternalProcesses();
        for (qintptr pid : pids)
            if (running.contains(pid))
                return true;
        return false;
    };
    // One grace time is shared by the whole job, not granted to each program in turn.
    while (stillRunning() && waited.elapsed() < graceMs)
        QThread::msleep(20);
    for (qintptr pid : std::as_const(pids))
        if (SignalExternalProcess(pid, SIGKILL))
            WriteLog(kSender, LOG_WARN, QStringLiteral("External program %1 did not end in %2 ms; killed").arg(pid).arg(graceMs));
    // The job's end comes when they are reaped, not merely signalled; the
    // bound only keeps a waiter that never returns from hanging the window.
    waited.restart();
    while (stillRunning() && waited.elapsed() < 60000)
        QThread::msleep(5);
    return signalled;
}
