#pragma once
// "ID-Tags ergänzen": fills missing genres and years of the chosen albums
// (or titles) through TUpdateGenreYear, with defaults, online suggestions,
// the elapsed and remaining time and a final status.
#include "core/ui/DialogBaseForm.h"
#include "editing/UpdateGenreYear.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TTimer;

class TFillTagsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TFillTagsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("FillTagsForm"));
    ~TFillTagsForm() override;

    QCheckBox *cProcessYear = nullptr, *cProcessGenre = nullptr, *cForceAll = nullptr;
    QLineEdit *sDefaultYearA = nullptr, *sDefaultGenreA = nullptr;
    QComboBox *cYearA = nullptr, *cGenreA = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *sbSearchGenreLastFM = nullptr, *sbSearchYear = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr, *lElapsed = nullptr, *Label3 = nullptr, *lRemaining = nullptr, *lStatus = nullptr, *lInfo = nullptr;
    QPushButton* Button1 = nullptr;
    TTimer* Timer1 = nullptr;

    QStringList Ids;
    bool ByTrack = false;
    bool Changed = false;
    bool Idle = true;
    bool Cancelled = false;
    bool StartedDirect = false;
    bool TransactionOpen = false;
    double StartTime = 0;
    std::function<void(int, int)> OnProgress;
    std::function<void(const QString&)> OnStatus;
    // Makes the online look-up of a run; none runs without look-ups.
    std::function<std::unique_ptr<TGenreYearLookup>()> LookupFactory = CreateOnlineGenreYearLookup;
    // Opens the explorer's edit transaction at the first run.
    std::function<void()> BeginTrans;

    TUpdateGenreYear& Updater() { return *m_updater; }
    void StartDirect();
    void LoadDefaults();
    void UpdateProgress(int position, int maximum);
    static const QString& AutoText();

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnOKClick();
    void btnCancelClick();
    void ShowPlaceholder(QLineEdit* edit);
    void LoadSettings();
    void SaveSettings();
    void Timer1Timer();
    void sbSearchGenreLastFMClick();
    void sbSearchYearClick();
    void BackToIdle();
    std::unique_ptr<TUpdateGenreYear> m_updater;
    bool m_placeholderBusy = false;
};
