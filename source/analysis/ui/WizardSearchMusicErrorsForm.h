#pragma once
// "Musikdateien mit Fehlern suchen": the wizard that checks library files
// for dropouts and length defects in one run. The caller fills TrackIds from
// the explorer's selection (it may stay empty: then every title not analysed
// yet, or every title with cForceRecalc), writes LabelHint and may hand over
// the explorer. "Starten" runs the search on the progress page; the closing
// message tells what was found, and the wizard closes.
#include "analysis/MusicErrorSearch.h"
#include "core/ui/WizardBaseForm.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class TMP3Explorer;

class TWizardSearchMusicErrorsForm : public TWizardBaseForm {
    Q_OBJECT
public:
    explicit TWizardSearchMusicErrorsForm(QWidget* parent = nullptr);
    ~TWizardSearchMusicErrorsForm() override;

    QList<int> TrackIds;
    TMP3Explorer* Explorer = nullptr;
    // Per-file time budget of the detector (tests shorten it).
    double TimeBudgetSeconds = 10.0;

    // Cancel: closes before a run; during one asks and stops it. Without a
    // sender (the session ends) the wizard also closes.
    void btCancelClick(QObject* sender);
    // The progress page as a run shows it (also for pictures of the page).
    void ShowStatistics(const TErrorSearchStats& stats);
    void ShowFile(const QString& fileName);
    bool RunActive() const { return m_running; }
    bool RunCancelled() const { return m_cancelled; }
    // LabelHint's text for the titles the caller hands over (none: the
    // whole collection).
    static QString HintText(int titles);
    // The message of the last run.
    QString LastMessage() const { return m_message; }
    // Called with each file of a run (tests cancel from here).
    std::function<void(const QString& fileName)> OnFileStarted;

    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* LabelHint = nullptr;
    QLabel* lExplain = nullptr;
    QCheckBox* cForceRecalc = nullptr;
    QCheckBox* cSuspend = nullptr;
    QLabel* lElapsed = nullptr;
    QLabel* lRemaining = nullptr;
    QLabel* lChecked = nullptr;
    QLabel* lErrors = nullptr;
    QLabel* lFile = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void DoneClick() override;
    void BuildWizard() override;
    void reject() override;

private:
    TMusicErrorSearch* m_search = nullptr;
    bool m_running = false;
    bool m_cancelled = false;
    QString m_message;
};
