#pragma once
// A modal wait window that runs one procedure on a worker thread and returns
// when it is done. The work procedure may report a status text through its
// thread (set Status, call ShowStatus), which the window shows.
#include "core/MkThread.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <mutex>

class QLabel;
class QProgressBar;
class TWaitForm;

class TIntThread : public TMkThread {
public:
    using TWork = std::function<void(TIntThread*)>;
    TIntThread(TWaitForm* form, TWork work);
    // Runs on the main thread once the work is over.
    std::function<void(TIntThread*)> OnDone;
    // Set by the work procedure before ShowStatus.
    void SetStatus(const QString& text);
    QString Status() const;
    // Shows the status text in the wait window (waits until it is shown).
    void ShowStatus();
protected:
    void executeInternal() override;
private:
    QPointer<TWaitForm> m_form;
    TWork m_work;
    mutable std::mutex m_lock;
    QString m_status;
};

struct TWaitFormOptions {
    // The threaded database tools run in a normal window: not on top of
    // others, and at the designed size.
    bool StayOnTop = true;
    bool Scale = true;
};

class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr, const TWaitFormOptions& options = {});
    // Shows the window modally while work runs on a worker thread; done runs
    // on the main thread once the work has ended (also after an error, which
    // is logged). Returns when both are over.
    static void Execute(QWidget* parent, const QString& statusText, const std::function<void(TIntThread*)>& done,
                        const TIntThread::TWork& work, const TWaitFormOptions& options = {});
    void ShowThreadStatus(TIntThread* thread);

    QLabel* LabelStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
