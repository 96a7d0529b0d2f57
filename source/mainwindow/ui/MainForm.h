#pragma once
// The main window. For now it takes over from the splash window, receives
// the private messages and the single-instance codes, and logs them; the
// explorer, player and tools move in as they are built.
#include "core/ui/SplashForm.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QProgressBar;
class QSessionManager;

class TMainForm : public QMainWindow, public IMainFormHandOver {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QWidget* FormWidget() override { return this; }
    void SetSplashForm(TSplashForm* splash) override;
    void Initialize(TSplashForm* splash) override;

    // Status text of the main window; also shown on the splash window while
    // one is set.
    void SetStatusText(const QString& text);
    // Executes a command line handed over by a second instance.
    void ExecuteCommandLine(const QStringList& args);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleSingleInstanceCode(int code);
    void ShowProgress(int position, int maximum);
    // Ends the external programs still announced by WM_EXTERNALPROCESS.
    void StopExternalPrograms();
    void SessionEnding(QSessionManager& manager);
    void BringToFront();

    QPointer<TSplashForm> m_splash;
    QProgressBar* m_progress = nullptr;
    // Process ids announced by WM_EXTERNALPROCESS; only touched on this thread.
    QList<qintptr> m_externalProcesses;
    bool m_firstShowDone = false;
    // False when the user chose to run an older version over a newer one.
    bool m_restoreLastSession = true;
};
