#pragma once
// "Liedtexte suchen": looks up the lyrics of the titles the caller hands over
// (TrackIds; none: the whole library) one after the other and stores each text
// found as a preview change (TLyricsRun). Page 1 takes the options, page 2
// shows the progress; the closing message tells what was found.
#include "core/ui/WizardBaseForm.h"
#include "online/LyricsRun.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QTextBrowser;

class TWizardSearchLyricsForm : public TWizardBaseForm {
    Q_OBJECT
public:
    explicit TWizardSearchLyricsForm(QWidget* parent = nullptr);
    ~TWizardSearchLyricsForm() override;

    QList<int> TrackIds;
    // The service and its spacing for this wizard's runs (tests); empty and
    // negative: the stored address and the service's spacing.
    QString ServiceURL;
    int SpacingMs = -1;
    int TitleTimeLimitMs = 30000;

    void btCancelClick(QObject* sender);
    void ShowStatistics(const TLyricsRunStats& stats);
    bool RunActive() const { return m_running; }
    bool RunCancelled() const { return m_cancelled; }
    // At least one text was stored by the last run.
    bool LyricsSaved() const { return m_saved; }
    QString LastMessage() const { return m_message; }
    // Called with each title a run looks up (tests cancel from here).
    std::function<void(const QString& artist, const QString& title)> OnTitleStarted;

    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* lExplain = nullptr;
    QLabel* LabelHint = nullptr;
    QCheckBox* cForceRecalc = nullptr;
    QCheckBox* cSuspend = nullptr;
    QLabel* lElapsed = nullptr;
    QLabel* lRemaining = nullptr;
    QLabel* lChecked = nullptr;
    QLabel* lErrors = nullptr;
    QLabel* lFile = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // The display the lookup writes its pages into (kept at zero size).
    QTextBrowser* wb2 = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    void DoneClick() override;
    void BuildWizard() override;
    void reject() override;

private:
    TLyricsRun* m_run = nullptr;
    bool m_askingCancel = false;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_saved = false;
    QString m_message;
};
