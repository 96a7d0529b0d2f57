#pragma once
// The dialog base of the maintenance jobs that run on a worker thread: it
// takes over the thread's callbacks while it is open, shows status, progress,
// elapsed and remaining time, cancels the job, or gives the job its own
// callbacks back so that it goes on after the dialog has closed.
#include "core/ui/DialogBaseForm.h"
#include "maintenance/CancellableBackgroundThread.h"

#include <QDateTime>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TTimer;
class TTimeEstimater;

class TBackgroundLauncherDialogBaseForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TBackgroundLauncherDialogBaseForm(QWidget* parent, const QString& name);
    ~TBackgroundLauncherDialogBaseForm() override;

    QPushButton* btRunInBackground = nullptr;
    QWidget* pnlProgress = nullptr;
    QLabel *Label1 = nullptr, *lElapsed = nullptr, *lRemainingCaption = nullptr, *lRemaining = nullptr, *lStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    TTimer* Timer1 = nullptr;
    // The area below the header for the subclass's options.
    QWidget* pnlOptions = nullptr;

    void SetThread(TCancellableBackgroundThread* thread) { m_thread = thread; }
    TCancellableBackgroundThread* Thread() const { return m_thread; }
    void StartThread();
    void StartIndeterminate();
    void StopIndeterminate();
    void SetRunning(bool running);
    void DetachThread();
    bool Running() const { return m_running; }
    bool Cancelled() const { return m_cancelled; }
    bool Indeterminate() const { return m_indeterminate; }

    virtual void DoStatus(const QString& text);
    virtual void DoProgress(int position, int maximum);
    virtual void ThreadTerminated(TMkThread* sender);

public slots:
    virtual void btnCancelClick();
    void btRunInBackgroundClick();
    void Timer1Timer();

protected:
    void resetRun();
    // Lays out the body below the header in a client area of width × height
    // (96 dpi): the options on top, the progress panel and the background
    // button at the bottom.
    void LayoutBody(int width, int height);
    bool m_running = false, m_indeterminate = false, m_cancelled = false;
    int m_lastMax = -1, m_lastPos = -1;
    QDateTime m_start;
    std::unique_ptr<TTimeEstimater> m_estimater;

private:
    TCancellableBackgroundThread* m_thread = nullptr;
    TCancellableBackgroundThread::TStatusCallback m_savedStatus;
    TCancellableBackgroundThread::TProgressCallback m_savedProgress;
    std::function<void(TMkThread*)> m_savedTerminate;
    QList<QWidget*> m_disabled;
};
