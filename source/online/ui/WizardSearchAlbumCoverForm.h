#pragma once
// "Albumcover importieren": searches cover pictures for many albums of the
// library in one run and imports them as preview pictures of the albums.
// Pages: providers, size and file name, power options, progress. The caller
// may restrict the run to album ids (AlbumIds), write LabelHint, choose the
// web-search modes and start at once (TimerAutostart).
#include "core/ui/WizardBaseForm.h"
#include "online/AlbumCoverRun.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TTimer;
struct TSearchAlbumCoverOptions;

class TWizardSearchAlbumCoverForm : public TWizardBaseForm {
    Q_OBJECT
public:
    explicit TWizardSearchAlbumCoverForm(QWidget* parent = nullptr);
    ~TWizardSearchAlbumCoverForm() override;

    void SetSearchText(const QString& text);
    void SetWebSearchOnly(bool on);
    void SetAdditionalWebSearch(bool on);

    // Set by the caller before showing.
    QList<int> AlbumIds;
    QString ProxyServer;
    int ProxyPort = 0;
    bool CloseWhenDone = false;
    // Before the thread starts (tests point it at a local server).
    std::function<void(TGetAlbumCoverThread& thread)> ConfigureThread;
    // Asked after repeated failures of the thread: abort false tries again.
    // Default: the retry dialog with its countdown.
    std::function<void(QWidget* owner, const QString& message, bool& abort)> RetryQuery = AskRetryDialog;
    // Called after each album of a run (tests cancel from here).
    std::function<void(const QString& album)> OnAlbumShown;
    static void AskRetryDialog(QWidget* owner, const QString& message, bool& abort);

    // The checks of Finish; false after an error box.
    bool Validate();
    // Cancel: before a run closes; during one asks and stops it. Without a
    // sender the wizard also closes.
    void btCancelClick(QObject* sender);
    bool RunCancelled() const { return m_cancelled; }
    bool RunFinished() const { return m_runFinished; }
    int ImportedCount() const { return m_imported; }
    // The power action the run ended with ("", "suspend", "shutdown").
    QString PowerActionTaken() const { return m_powerAction; }
    // What the last run wrote per album (the dump).
    QStringList RunLines() const { return m_lines; }

    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QCheckBox* cAmazon = nullptr;
    QCheckBox* cGoogle = nullptr;
    QCheckBox* cLastfm = nullptr;
    QCheckBox* cCoverArtArchive = nullptr;
    QCheckBox* cDiscogs = nullptr;
    QCheckBox* cSearchSubset = nullptr;
    QComboBox* cImageCount = nullptr;
    QLineEdit* sGoogleSearch = nullptr;
    QLabel* lGoogleSearch = nullptr;
    QLabel* lAdditionalGoogleSearch = nullptr;
    QLabel* LabelHint = nullptr;
    QLineEdit* sDir = nullptr;
    QPushButton* btSelectFolder = nullptr;
    QComboBox* cmb = nullptr;
    QLineEdit* sExample1 = nullptr;
    QLineEdit* sExample2 = nullptr;
    QLineEdit* sExample3 = nullptr;
    QCheckBox* cResize = nullptr;
    QLineEdit* sMaxX = nullptr;
    QLineEdit* sMaxY = nullptr;
    QLineEdit* sJpgQiality = nullptr;
    QRadioButton* cLrtNone = nullptr;
    QRadioButton* cLrtSuspend = nullptr;
    QRadioButton* cLrtShutdown = nullptr;
    QLabel* lTask = nullptr;
    QLabel* lAlbum = nullptr;
    QLabel* lElapsed = nullptr;
    QLabel* lRemaining = nullptr;
    QLabel* lProgress = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lWait = nullptr;
    QLabel* Image3 = nullptr;
    QWidget* Panel5 = nullptr;
    QPushButton* btClose = nullptr;
    TTimer* UpdateElapsedTimer = nullptr;
    TTimer* TimerAutostart = nullptr;

    // Lays the search terms, their note and the hint out one below the
    // other, each as tall as its text needs, so that none overlaps the next
    // whatever the language and the font (the callers set the hint's text).
    void LayOutSearchTerms();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void DoneClick() override;
    void BuildWizard() override;
    void reject() override;
    bool CanFinish() override;

private:
    void LoadChecks(const TSearchAlbumCoverOptions& options);
    void SaveChecks();
    void cmbAChange();
    void cResizeClick();
    void OnDataChange();
    bool CheckImageCount();
    void UpdateProgress(int handedOut, int total);
    void RunEnded();
    // The one question of a cancel; true (and the run marked cancelled) on Yes.
    bool AskCancel();
    // Stops the run the user chose to end; without a sender the wizard closes.
    void CancelRun(QObject* sender);
    void ShowPreview(const QString& file);
    void UpdateElapsed();

    std::unique_ptr<TAlbumCoverRun> m_run;
    bool m_webSearchOnly = false;
    bool m_additionalTerms = false;
    bool m_cancelled = false;
    bool m_runFinished = false;
    bool m_running = false;
    // The cancel question is open: a second Cancel, the close box or the
    // status bar's Cancel asks nothing more meanwhile.
    bool m_askingCancel = false;
    QStringList m_unreachable;
    int m_imported = 0;
    qint64 m_startMs = 0;
    QString m_tuneWords;
    QString m_powerAction;
    QStringList m_lines;
};
