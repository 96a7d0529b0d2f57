#pragma once
// The import wizard: the pages of import options, the folder scan with live
// counters, the reports and what may follow a run (duplicate review, the
// list of unreadable files, a commit of the new previews, a power action).
// Options come from and go to import/WizardOptions.h; the run's steps are
// import/ImportWizardRun.h.
#include "core/ui/WizardBaseForm.h"
#include "import/ImportWizardRun.h"
#include "import/WizardOptions.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class TMerge;
class TMRUList;

class TWizardImportForm : public TWizardBaseForm {
    Q_OBJECT
public:
    TWizardImportForm(QWidget* parent, const QString& title, const QString& wizardName = QStringLiteral("ImportWizard"));
    ~TWizardImportForm() override;

    // The options as the controls hold them, and back.
    TImportWizardOptions ControlOptions() const;
    void ApplyOptions(const TImportWizardOptions& o);

    bool CanFinish() override;
    bool ValidateOptions();
    bool StoreOptions();
    void RunImport();
    void btCancelClick(QObject* sender);
    void cShowHintClick();
    void UpdateDuplicateControls();
    void UpdateSamplerControls();
    void SetUntaggedIgnore(bool ignore);
    void ShowCurrentFile(const QString& path);
    void ShowCurrentFolder(const QString& path);
    void ShowTimes(double elapsed, double remaining);
    void FillFolderCombo(QComboBox* combo, int kind, int folderId);
    void FillLibraryCombo();
    void NewFolderClick(QComboBox* combo, bool compilation);
    // "Dubletten überprüfen": the review of this run's duplicates, modally.
    void btCheckDupClick();
    // When the run's titles were imported (the review's import time).
    QDateTime ImportTime() const { return m_importTime; }

    TMerge* Engine() const { return m_merge.get(); }
    const TImportRunTally& Tally() const { return m_tally; }
    // Finish started the run (the next Finish closes the wizard).
    bool RunStarted() const { return m_runTag == 1; }
    // The user stopped the run.
    virtual bool RunAborted() const;
    // The run could not do its work (its source could not be read); the
    // wizard says so in place of the success line.
    virtual bool RunFailed() const { return false; }
    QString ReportBaseName() const { return m_reportBase; }
    bool Cancelled() const { return m_cancelled; }
    bool CommitAfterImportChosen() const { return m_commitAfterImport; }
    // The Ctrl key at Finish (replaceable for tests and the driver).
    std::function<bool()> CtrlHeld;
    // After every counted file (the driver cancels after N files).
    std::function<void(int processed)> OnFileCounted;

    // Pages.
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet6 = nullptr, *TabSheet4 = nullptr,
            *TabSheet5 = nullptr, *tsEnergy = nullptr, *TabSheetProgress = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* cShowHint = nullptr;
    QComboBox* sSourceDirA = nullptr;
    QPushButton* btSelectSource = nullptr;
    QCheckBox* cScanSubfolders = nullptr;
    QComboBox* cbFolderA = nullptr;
    QComboBox* cbSamplerFolderA = nullptr;
    QLabel* lSamplerFolder = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* cAutoDetectFolder = nullptr;
    QRadioButton *cSamplerDetection = nullptr, *cUseCPIL = nullptr, *cSamplerDetectionDeactivated = nullptr;
    QRadioButton *rCCnothing = nullptr, *rCCLowercase = nullptr, *rCCUppercase = nullptr, *rCCFirstCase = nullptr,
                 *rCCCamelCase = nullptr, *rCCMusicBrainz = nullptr;
    QComboBox* cbCCExecModeA = nullptr;
    QRadioButton *rNTIgnore = nullptr, *rNTCopyTrash = nullptr;
    QComboBox* cbTrashFolderA = nullptr;
    QPushButton* btSelectTrash = nullptr;
    QCheckBox* cImportAlbumArtist = nullptr;
    QCheckBox* cUseMD5 = nullptr;
    QCheckBox *cDupDurationDiff = nullptr, *cDupYearDiff = nullptr, *cDupMD5Diff = nullptr, *cDupPUIDDiff = nullptr,
              *cDupTracknumber = nullptr, *cAllowDuplicatesInDifferentFolders = nullptr;
    QCheckBox *cExtendedCheck = nullptr, *cOneTrackPerArtist = nullptr, *cOneTrackPerArtistSampler = nullptr, *cVerifyBitrate = nullptr;
    QRadioButton *cOverwriteNever = nullptr, *cOverwriteAlways = nullptr, *rAutoDecide = nullptr;
    QToolButton* sbConfigTriggerFrequency = nullptr;
    QSlider* SoundExLevel = nullptr;
    QCheckBox *cExtractPics = nullptr, *cImportPlaylists = nullptr;
    QRadioButton *rImportAllFiles = nullptr, *rImportOnlyMusicFiles = nullptr, *rImportFileTypes = nullptr;
    QComboBox *cFileTypesA = nullptr, *cExceptFileTypesA = nullptr;
    QToolButton* btWarn = nullptr;
    QLineEdit* sTagsA = nullptr;
    QToolButton *btEditTags = nullptr, *SpeedButton1 = nullptr;
    QCheckBox* cDeltaMode = nullptr;
    QLabel* Label28 = nullptr;
    QComboBox* cbLibraryA = nullptr;
    QPushButton* btNewLibrary = nullptr;
    QRadioButton *cLrtNone = nullptr, *cLrtSuspend = nullptr, *cLrtShutdown = nullptr;
    QLabel *lTask = nullptr, *lNew = nullptr, *lExist = nullptr, *lNoTag = nullptr, *lFileCount = nullptr;
    QLabel* lSkipped = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel *lFolderA = nullptr, *lCurrFileA = nullptr, *Label15 = nullptr, *lElapsed = nullptr, *Label16 = nullptr,
           *lRemaining = nullptr, *lStatus = nullptr;
    QPushButton *btLog1 = nullptr, *btLog2 = nullptr, *btLog3 = nullptr, *btCheckDup = nullptr, *btShowErrors = nullptr;

protected:
    void FormCreate() override;
    void BuildWizard() override;
    void DoneClick() override;
    void reject() override;

    // What a descendant with a source of its own changes: whether the
    // source text names something to import, the options stored at Finish
    // (a source the folder import keeps stays as stored), the run's
    // parameters, and how Cancel stops the running import.
    virtual bool SourceTextValid(const QString& text) const;
    virtual void AdjustOptionsToStore(TImportWizardOptions&) const {}
    virtual void PrepareRun(TImportRunParams&, TImportRunTally&) {}
    virtual void AbortRun();

private:
    void buildPages();
    void showSourceError();
    void closing();
    void counters();
    void showLabelCount(QLabel* label, const QString& text);
    void idle();

    std::unique_ptr<TMerge> m_merge;
    std::unique_ptr<TMRUList> m_mru;
    TImportRunTally m_tally;
    QString m_reportBase, m_lastFolder;
    qint64 m_lastFileRefresh = 0;
    bool m_cancelled = false, m_commitAfterImport = false, m_running = false;
    int m_runTag = 0;
    QDateTime m_importTime;
};

// Opens the wizard modally over owner and frees it.
void ShowImportWizard(QWidget* owner);
