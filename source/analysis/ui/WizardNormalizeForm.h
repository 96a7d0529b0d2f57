#pragma once
// The dialog of a normalisation run: the options of the gain-tool kind and
// of the ReplayGain kind (kept in the settings), the one-time warning, the
// start of the run through the job, and elapsed time, remaining time, album
// and progress while the job works. The commit wizard also opens it in its
// settings-only mode to edit the options a later automatic run uses.
//
// Other windows start a run with its wizard through UseNormalizeWizard (see
// analysis/NormalizeJob.h for the whole entry point).
#include "analysis/NormalizeJob.h"
#include "core/ui/WizardBaseForm.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class TMkTrackBar;
class TTimer;

class TWizardNormalizeForm : public TWizardBaseForm, public INormalizeWizard {
    Q_OBJECT
public:
    explicit TWizardNormalizeForm(QWidget* parent = nullptr);
    ~TWizardNormalizeForm() override;

    // Set by the job.
    std::function<void()> OnStart;
    std::function<void()> OnCancel;
    // The job passes its WarnBeforeStart.
    bool Warn = true;
    // Done saves the options and closes with Cancel; nothing runs.
    bool SettingsOnly = false;

    // INormalizeWizard
    void ShowInfo(int mode, const QString& info) override;
    bool Execute(bool autoRun) override;
    TNormalizeOptions Options(int mode) const override;
    void ShowAlbum(const QString& name) override;
    void ShowProgressText(const QString& text) override;
    void Progress(int position, int maximum) override;

    // The controls as stored, and back.
    TNormalizeSettings ControlSettings() const;
    void ApplySettings(const TNormalizeSettings& s);
    void SaveSettings() const;

    bool UseWizardLayout() override { return false; }
    bool RunActive() const { return m_running; }

    // Event handlers (public for the tests and the driver).
    void btCancelClick(bool fromButton = true);
    void btDefaultClick();
    void sdBExit();
    void sdb2Exit();
    void RefreshTimesTimerTimer();
    void AutoRunTimerTimer();

    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* tsProgress = nullptr;
    // ReplayGain
    QRadioButton* cReplayGainSet = nullptr;
    QRadioButton* cReplayGainXX = nullptr;
    QRadioButton* cUndoReplayGain = nullptr;
    TMkTrackBar* sldb2 = nullptr;
    QLineEdit* sdb2 = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* cOnlyMissingRG = nullptr;
    QFrame* pnlInfoRG = nullptr;
    QLabel* imgInfoRG = nullptr;
    QLabel* lInfoRG = nullptr;
    // Gain tool
    QRadioButton* cTrackAuto = nullptr;
    QRadioButton* cAlbumAuto = nullptr;
    QRadioButton* cTrackMax = nullptr;
    QRadioButton* cAlbumMax = nullptr;
    QRadioButton* cUndo = nullptr;
    TMkTrackBar* sldB = nullptr;
    QLineEdit* sdB = nullptr;
    QPushButton* btDefault = nullptr;
    QCheckBox* cForceRecalc = nullptr;
    QCheckBox* cOnlyMissingMp3Gain = nullptr;
    QLabel* lInfoMP3Gain = nullptr;
    // Progress
    QLabel* lElapsed = nullptr;
    QLabel* lRemaining = nullptr;
    QLabel* lAlbumName = nullptr;
    QLabel* lProgess = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    TTimer* RefreshTimesTimer = nullptr;
    TTimer* AutoRunTimer = nullptr;

    qint64 StartTimeMs = 0;
    double TimePerItem = 0; // days per file
    int LastPosition = -1;
    int LastMax = 0;

protected:
    void FormCreate() override;
    void FormShow() override;
    void DoneClick() override;
    void reject() override;

private:
    void BuildReplayGainSheet();
    void BuildGainToolSheet();
    void BuildProgressSheet();
    void UpdateEnabledStates();
    void MarkChanged();
    bool m_running = false;
    bool m_runCancelled = false;
};

// Makes the job show this wizard (owned by parent's window when given).
void UseNormalizeWizard(TNormalizeTree& job, QWidget* parent);
