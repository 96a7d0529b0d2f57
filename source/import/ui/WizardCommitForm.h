#pragma once
// The commit wizard: where the files go, tag and picture options, the power
// action; checks the target and its free space, commits every preview (or
// a selection of titles) and writes the commit report. Started with Ctrl it
// asks nothing and closes by itself after a run without errors.
#include "core/ui/WizardBaseForm.h"
#include "import/ImportWizardRun.h"
#include "import/WizardOptions.h"

#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TMerge;
class TTimer;

class TWizardCommitForm : public TWizardBaseForm {
    Q_OBJECT
public:
    TWizardCommitForm(QWidget* parent, const QString& title, const QString& wizardName = QStringLiteral("CommitWizard"));
    ~TWizardCommitForm() override;

    TCommitWizardOptions ControlOptions() const;
    void ApplyOptions(const TCommitWizardOptions& o);
    void SetSelection(const QList<int>& ids) { m_selection = ids; }
    const QList<int>& Selection() const { return m_selection; }
    // The Ctrl start: runs by itself 50 ms after the dialog shows.
    void StartAutorun();
    // The iTunes export dialog over the wizard, set by the program: its
    // options only (settingsOnly), or the export that starts by itself after
    // a commit. Without it the wizard offers no iTunes export.
    static std::function<void(QWidget* owner, bool settingsOnly)> ITunesExport;

    bool CanFinish() override;
    bool CheckTargetFolder();
    void UpdatePictureControls();
    void UpDown1Click(bool up);
    void sbSelectTypesClick();
    void btSelectTargetClick();
    void btCancelClick(QObject* sender);
    void TimerAutorunTimer();
    void SetValidPictureTypes(quint32 set);
    quint32 PictureTypes() const { return m_pictureTypes; }
    bool Autorun() const { return m_autorun; }
    TMerge* Engine() const { return m_merge.get(); }
    QString ReportBaseName() const { return m_reportBase; }

    std::function<bool()> CtrlHeld;
    // Replaceable for tests and the driver: the free bytes of the target.
    std::function<qint64(const QString& target)> FreeBytes;
    std::function<qint64()> NeededBytes;
    // Called for each file the commit reports (the driver cancels after N).
    std::function<void(int files)> OnFileCounted;

    QWidget *TabSheet1 = nullptr, *TabSheet3 = nullptr, *TabSheet2 = nullptr, *TabSheet4 = nullptr, *TabSheet5 = nullptr,
            *TabSheetProgress = nullptr;
    QCheckBox* cShowHint = nullptr;
    QLineEdit* sTargetDirA = nullptr;
    QPushButton *btSelectTarget = nullptr, *btChangeSettingsd = nullptr;
    QRadioButton *rMoveFiles = nullptr, *rCopyFiles = nullptr, *rDontMoveFiles = nullptr;
    QCheckBox *cOnlyProcessReviewedAlbums = nullptr, *cDeleteComment = nullptr, *cDeleteURL = nullptr, *cDontRename = nullptr,
              *cDeleteDuplicates = nullptr, *cIgnoreReadOnly = nullptr;
    QRadioButton *rDeletePic = nullptr, *rIntegratePics = nullptr, *rIgnorePics = nullptr;
    QCheckBox* cIntegratePicsForCommitted = nullptr;
    QRadioButton *cIAll = nullptr, *ciMain = nullptr, *cIMax = nullptr;
    QLineEdit* sPicCount = nullptr;
    QToolButton *UpDownUp = nullptr, *UpDownDown = nullptr;
    QLabel* lPicCount = nullptr;
    QCheckBox *cDeleteSuccessfullyIntegratedPics = nullptr, *cRemoveMaxPics = nullptr, *cForceJpeg = nullptr, *cResize = nullptr,
              *cValidTypesOnly = nullptr, *cSaveTags = nullptr;
    QLineEdit *sJPGQuality = nullptr, *sMaxX = nullptr, *sMaxY = nullptr, *sValidTypes = nullptr;
    QToolButton* sbSelectTypes = nullptr;
    QRadioButton *cNormalizeNONE = nullptr, *cNormalizeReplayGain = nullptr, *cNormalizeMp3Gain = nullptr;
    QPushButton *btNormalizeSettings = nullptr, *btiITunesSettings = nullptr;
    QCheckBox *cDontSaveStatus = nullptr, *cNoFolderInfo = nullptr, *cExportITunes = nullptr;
    QRadioButton *cLrtNone = nullptr, *cLrtSuspend = nullptr, *cLrtShutdown = nullptr;
    QLabel *lTask = nullptr, *lFolderA = nullptr, *lCurrFileA = nullptr, *Label15 = nullptr, *lElapsed = nullptr,
           *Label16 = nullptr, *lRemainig = nullptr, *lStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolButton* btLog1 = nullptr;
    QPushButton* btLog3 = nullptr;
    QPlainTextEdit* mErrorA = nullptr;
    TTimer* TimerAutorun = nullptr;

protected:
    void FormCreate() override;
    void BuildWizard() override;
    void DoneClick() override;
    void reject() override;

private:
    void buildPages();
    void closing();
    void targetInvalid();

    std::unique_ptr<TMerge> m_merge;
    QList<int> m_selection;
    quint32 m_pictureTypes = 0;
    TCommitWizardOptions m_loaded;
    QString m_reportBase, m_lastFolder;
    bool m_autorun = false, m_running = false;
    int m_confirmation = 2, m_runTag = 0, m_files = 0;
};

// Opens the wizard modally (title by the selection), frees it. Ctrl held
// starts the run by itself.
void ShowCommitWizard(QWidget* owner, const QList<int>* selection = nullptr);
