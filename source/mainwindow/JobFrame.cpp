/*
 * Tracks the state of running jobs: the Cancel button, the lock on the window's actions and input,
 * waits for online services, and job numbers. The cancel callbacks just set flags or run cancel
 * steps; a job has to look at Abort or Cancelled itself. Jobs and online waits share one lock, so
 * a wait remembers whether it took the lock and releases it in that case alone.
 */
#include "mainwindow/JobFrame.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "mainwindow/ProcessList.h"

#include <QCoreApplication>

namespace {
const char* const kSender = "TMainForm";

int askCancel()
{
    return MessageBoxQuestion(QCoreApplication::translate("TMainForm", "Möchten Sie die Verarbeitung wirklich abbrechen?"),
                              TQuestionKind::Confirmation, {qbYes, qbNo});
}
} // namespace

TJobFrame::TJobFrame(TActionSet& actions) : m_actions(actions), m_processes(std::make_unique<TProcessList>()) {}

TJobFrame::~TJobFrame() = default;

void TJobFrame::ShowCancelButton(TCancelCallback onCancel)
{
    // Abort is left as it is: no method here clears it, so a job must reset it before it starts.
    Cancelled = false;
    m_cancelVisible = true;
    m_cancelEnabled = true;
    m_onCancel = std::move(onCancel);
}

void TJobFrame::HideCancelButton()
{
    m_cancelVisible = false;
    m_cancelEnabled = false;
    m_onCancel = nullptr;
}

void TJobFrame::CancelClick(QObject* sender)
{
    if (!m_onCancel || !m_cancelEnabled)
        return;
    try {
        // The callback may replace itself; call a copy.
        TCancelCallback callback = m_onCancel;
        callback(sender);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("btCancel.OnClick()"), &e);
    } catch (...) {
        LogCaught();
    }
}

void TJobFrame::CancelWithQuestion(QObject*)
{
    if (askCancel() == qbYes)
        Abort = true;
}

void TJobFrame::CancelStatusBackup(QObject*)
{
    // Every answer but No aborts here, while CancelWithQuestion needs a Yes. The button goes off
    // so that the question cannot come twice.
    if (askCancel() != qbNo) {
        m_cancelEnabled = false;
        Abort = true;
    }
}

void TJobFrame::CancelAtOnce(QObject*)
{
    m_cancelEnabled = false;
    Abort = true;
}

void TJobFrame::CancelExports(QObject*)
{
    for (const auto& cancel : std::as_const(ExportCancellers))
        if (cancel)
            RunLogged(cancel);
    Cancelled = true;
}

void TJobFrame::StoreEnabled()
{
    // A nested call saves nothing; otherwise it would record the already disabled states as the
    // ones to restore. The stack therefore holds at most one entry.
    if (!m_stack.empty())
        return;
    try {
        Saved saved;
        saved.Actions = m_actions.ActionEnabledStates();
        for (int i = 0; i < m_actions.Count(); ++i)
            if (m_actions.At(i).IsAction && m_actions.At(i).Enabled) {
                m_actions.At(i).Enabled = false;
                m_actions.At(i).Dirty = true;
            }
        if (DisableInput)
            saved.Input = DisableInput(m_cancelVisible);
        m_stack.push_back(std::move(saved));
    } catch (...) {
        LogCaught();
    }
}

void TJobFrame::RestoreEnabled()
{
    if (m_stack.empty())
        return;
    // Popped before restoring, so the window no longer counts as locked when the hook runs, even
    // if the hook throws.
    Saved saved = std::move(m_stack.back());
    m_stack.pop_back();
    try {
        m_actions.RestoreActionEnabledStates(saved.Actions);
        if (RestoreInput)
            RestoreInput(saved.Input);
    } catch (...) {
        LogCaught();
    }
}

int TJobFrame::BeginOnlineWait(std::function<void()> end)
{
    const int id = m_nextOnlineWait++;
    // The empty stack must be read before StoreEnabled fills it, else each wait would look like a
    // nested one.
    m_onlineWaits.push_back({id, std::move(end), m_stack.empty(), false});
    StoreEnabled();
    return id;
}

void TJobFrame::EndOnlineWait(int wait)
{
    for (auto it = m_onlineWaits.begin(); it != m_onlineWaits.end(); ++it) {
        if (it->Id != wait)
            continue;
        // Copied first, because the erase invalidates the iterator.
        const bool ownsLock = it->OwnsLock;
        m_onlineWaits.erase(it);
        // A wait inside another job's lock leaves that lock alone.
        if (ownsLock)
            RestoreEnabled();
        return;
    }
}

bool TJobFrame::LockedByOnlineWait() const
{
    for (const OnlineWait& w : m_onlineWaits)
        if (w.OwnsLock)
            return true;
    return false;
}

void TJobFrame::EndOnlineWaits()
{
    // An end may run events; the list is walked by id.
    QList<int> ids;
    for (const OnlineWait& w : m_onlineWaits)
        ids << w.Id;
    for (int id : std::as_const(ids)) {
        // The callback is copied and run after the inner loop, as it may call EndOnlineWait and
        // change the vector. A wait that has gone meanwhile leaves end empty; Ended keeps a second
        // call from running it again. The entry itself and its lock stay until EndOnlineWait.
        std::function<void()> end;
        for (OnlineWait& w : m_onlineWaits)
            if (w.Id == id && !w.Ended) {
                w.Ended = true;
                end = w.End;
            }
        if (end)
            RunLogged(end);
    }
}

int TJobFrame::BeginJob()
{
    const int job = m_nextJob++;
    m_jobs.append(job);
    m_currentJob = job;
    return job;
}

void TJobFrame::EndJob(int job)
{
    m_jobs.removeAll(job);
    // Jobs may end out of order: with 1 and 2 running, the end of 1 leaves 2 current. Numbers
    // start at 1, so 0 means no job.
    m_currentJob = m_jobs.isEmpty() ? 0 : m_jobs.last();
    // A job's end ends only the programs it started itself.
    if (job > 0)
        m_processes->EndJob(job);
}
