#pragma once
// The job frame of the main window: the abort and cancelled flags, the
// Cancel button's callback, the stack of saved enabled states that locks the
// window while a job shows its progress bar, and the external programs that
// each job started.
#include "settingsui/ActionState.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

using TCancelCallback = std::function<void(QObject* sender)>;

class TProcessList;

class TJobFrame {
public:
    explicit TJobFrame(TActionSet& actions);
    ~TJobFrame();

    bool Abort = false;     // FAbort
    bool Cancelled = false; // FCancelled

    // The Cancel button.
    bool CancelVisible() const { return m_cancelVisible; }
    bool CancelEnabled() const { return m_cancelEnabled; }
    bool HasCancelCallback() const { return bool(m_onCancel); }
    void ShowCancelButton(TCancelCallback onCancel);
    void HideCancelButton();
    void CancelClick(QObject* sender);

    // The generic callbacks for ShowCancelButton.
    void CancelWithQuestion(QObject* sender);
    void CancelStatusBackup(QObject* sender);
    void CancelExports(QObject* sender);
    // A job that stops at the first press without a question: Abort is set
    // and the button goes off, so a second press cannot come.
    void CancelAtOnce(QObject* sender);
    // Cancel steps of running exporters and transcoders (each may throw).
    QList<std::function<void()>> ExportCancellers;

    // The saved enabled states: only the outermost job locks the window.
    void StoreEnabled();
    void RestoreEnabled();
    int EnabledDepth() const { return int(m_stack.size()); }
    bool Locked() const { return !m_stack.empty(); }
    // Window hooks: disable every control but the Cancel button and answer
    // what to restore; restore it.
    std::function<std::shared_ptr<void>(bool keepCancel)> DisableInput;
    std::function<void(const std::shared_ptr<void>& saved)> RestoreInput;

    // A wait of the window itself for an online service (a request that
    // waits off the window's thread, the Cancel button at hand) locks the
    // window as a job does, but the window's close does not wait for it:
    // the close ends it, and the program's end follows once the request has
    // returned. end only sets what the request's wait looks at.
    int BeginOnlineWait(std::function<void()> end);
    void EndOnlineWait(int wait);
    // The lock is held by an online wait: no other job holds the window.
    bool LockedByOnlineWait() const;
    // Ends every online wait under way (each once).
    void EndOnlineWaits();

    // Jobs and the external programs they start (message 1817).
    int BeginJob();
    void EndJob(int job);
    int CurrentJob() const { return m_currentJob; }
    TProcessList& Processes() { return *m_processes; }

private:
    struct Saved {
        QList<bool> Actions;
        std::shared_ptr<void> Input;
    };
    TActionSet& m_actions;
    TCancelCallback m_onCancel;
    bool m_cancelVisible = false;
    bool m_cancelEnabled = false;
    std::vector<Saved> m_stack;
    struct OnlineWait {
        int Id;
        std::function<void()> End;
        // The window was free when the wait began: the wait took the lock.
        bool OwnsLock;
        bool Ended;
    };
    std::vector<OnlineWait> m_onlineWaits;
    int m_nextOnlineWait = 1;
    int m_nextJob = 1;
    int m_currentJob = 0;
    QList<int> m_jobs;
    std::unique_ptr<TProcessList> m_processes;
};
