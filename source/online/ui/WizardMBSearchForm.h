#pragma once
// "MusicBrainz suche": the wizard that starts the assignment of MusicBrainz
// or Discogs ids to all artists (mode 0), or to the albums of all identified
// artists and all compilations (mode 1), and shows its progress. The work is
// TMBCheck's; the wizard shows progress, elapsed and remaining time, cancels
// (waiting for the threads), and after a successful run does the power
// action the user ticked.
//
//   auto* w = CreateMmkForm<TWizardMBSearchForm>(owner, caption, "wzSearchartist");
//   w->SetSearchMode(0);
//   w->exec();
//   if (w->RunStarted()) refresh the views;
#include "core/ui/WizardBaseForm.h"
#include "online/MusicBrainzCheck.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TMP3Explorer;
class TTimeEstimater;
class TTimer;

class TWizardMBSearchForm : public TWizardBaseForm {
    Q_OBJECT
public:
    // caption and assistant name (placement) by mode: "Interpreten mit
    // Internetdatenbank abgleichen"/"wzSearchartist" or "Alben mit
    // Internetdatenbank abgleichen"/"wzSearchalbum".
    TWizardMBSearchForm(QWidget* parent, const QString& caption, const QString& assistantName);
    ~TWizardMBSearchForm() override;

    void SetSearchMode(int mode);
    int SearchMode() const { return m_mode; }
    // 0 MusicBrainz, 1 Discogs.
    void SetService(int service);
    int Service() const { return m_service; }

    TMP3Explorer* Explorer = nullptr;
    QString ProxyServer;
    int ProxyPort = 0;
    // For the check object's clients (tests); unset: the settings.
    TMBCheck::TClientMaker MakeClient;
    // The error prompt of the threads; unset: the retry dialog.
    TMusicBrainz::TErrorCallback AskRetry;

    bool RunStarted() const { return m_started; }
    bool RunFinished() const { return m_finishedRun; }
    bool RunCancelled() const { return m_cancelled; }
    TMBCheck* Check() const { return m_check.get(); }

    // Cancels a run (without sender: no question) or closes.
    void btCancelClick(QObject* sender);
    void btCloseClick();
    void ShowProgress(int position, int maximum);
    void Timer1Timer();

    QLabel* lHeader = nullptr;
    QLabel* lDescr = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QRadioButton* cUseMusicBrainz = nullptr;
    QRadioButton* cUseDiscogs = nullptr;
    QWidget* tsEnergy = nullptr;
    QRadioButton* cLrtNone = nullptr;
    QRadioButton* cLrtSuspend = nullptr;
    QRadioButton* cLrtShutdown = nullptr;
    QCheckBox* cUseCache = nullptr;
    QCheckBox* cProcessEmptyId = nullptr;
    QWidget* tsProgress = nullptr;
    QLabel* lTask = nullptr;
    QLabel* lElapsed = nullptr;
    QLabel* lRemaining = nullptr;
    QLabel* lProgress = nullptr;
    QLabel* lWait = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btClose = nullptr;
    TTimer* Timer1 = nullptr;

protected:
    void FormCreate() override;
    void BuildWizard() override;
    void DoneClick() override;
    bool FormCloseQuery() override;
    void reject() override;

private:
    void RunDone();
    void ApplyTexts();

    int m_mode = 0;
    int m_service = 0;
    QString m_label5Template;
    std::unique_ptr<TMBCheck> m_check;
    std::unique_ptr<TTimeEstimater> m_estimater;
    qint64 m_startMs = 0;
    qint64 m_baseMs = 0;
    int m_basePosition = 0;
    bool m_started = false;
    bool m_finishedRun = false;
    bool m_askingCancel = false;
    bool m_cancelled = false;
    bool m_waitCursor = false;
};
