#pragma once
// The wizard that carries one library (a user tag) to a folder or a folder
// of a portable device: four option pages whose values are kept per library
// in table "settings" (the row whose preset is the library's tag id) and a
// few shared ones in the settings store, a progress page for the run of
// TLibrarySync and an error page when the run reported errors.
#include "core/ui/WizardBaseForm.h"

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
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDefaultEncoder;
class TLibrarySync;
class TMRUList;
class TWin7TaskProgressBar;

class TWizarSyncLibraryForm : public TWizardBaseForm {
    Q_OBJECT
public:
    explicit TWizarSyncLibraryForm(QWidget* parent = nullptr);
    ~TWizarSyncLibraryForm() override;

    // Selects the library and loads its preset; throws for an unknown id.
    void SelectLibrary(int libraryId);
    bool filesImported() const { return m_filesImported; }
    int SelectedLibraryId() const;

    // What the last run left (for the caller and the tests).
    QString OutcomeText() const { return m_outcome; }
    QString LastLogFileName() const { return m_logFileName; }
    bool LastRunCancelled() const { return m_cancelled; }
    bool LastRunSimulated() const { return m_simulate; }
    bool ErrorPageShown() const { return m_errorPage; }

    // The caller's task-bar progress, shown during a run when set.
    TWin7TaskProgressBar* TaskbarProgress = nullptr;
    // A run started while this is set is a test run, as with Ctrl held.
    bool ForceSimulation = false;
    // Opens a run log; the desktop's opener unless a test replaces it.
    static std::function<bool(const QString& fileName)> ShowLogHook;
    // Called after the engine is configured and before it runs (tests).
    std::function<void(TLibrarySync& sync)> BeforeRun;
    // Called with the engine when its run has ended (tests, the driver).
    std::function<void(const TLibrarySync& sync)> AfterRun;

    bool CanFinish() override;
    void ConvertToWideControls() override {}

    // Handlers (public for the driver and the tests).
    void FillLibraryList();
    void LoadPreset();
    void SavePreset();
    void UpdateControls();
    void SetTranscode(bool value);
    void UpdateTranscodeControls();
    void cLameQualityChange();
    void ValidateLengthEdit(QLineEdit* edit);
    void btSelectSourceClick();
    void btDefault1Click();
    void btDefault2Click();
    void sbCautionClick();
    void btCancelClick();
    void UpdateFormatPreview(QComboBox* combo, bool sampler);
    void OnSyncStatus(const QString& text);
    void OnSyncProgress(int position, int maximum);
    void OnSyncStep(int step, int count);
    // The question of the delete option; true for Yes.
    bool ConfirmDeleteOption(bool driveRoot);

    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* tsProgress = nullptr;
    QWidget* tsErrors = nullptr;

    QComboBox* cLibrary = nullptr;
    QComboBox* sTargetDir = nullptr;
    QPushButton* btSelectSource = nullptr;
    QCheckBox* cOverwrite = nullptr;
    QCheckBox* cCopyAll = nullptr;
    QCheckBox* cIgnoreReadOnly = nullptr;
    QCheckBox* cAllowDelete = nullptr;
    QToolButton* sbCaution = nullptr;
    QCheckBox* cImportNew = nullptr;
    QCheckBox* cSkipCheckForFreeDiskSpace = nullptr;
    QComboBox* cBacksync = nullptr;
    QCheckBox* cSyncPlaylist = nullptr;
    QCheckBox* cSyncMeta = nullptr;
    QCheckBox* cCreatePlaylists = nullptr;
    QRadioButton* cUseFixedPlaylistName = nullptr;
    QRadioButton* cUseFoldername = nullptr;
    QRadioButton* cAuto = nullptr;

    QCheckBox* cUseFolder = nullptr;
    QCheckBox* cIncludeArtist = nullptr;
    QCheckBox* cIncludeAlbum = nullptr;
    QCheckBox* cUseSubkat = nullptr;
    QCheckBox* cUseGenre = nullptr;
    QCheckBox* cUseFolderDefault = nullptr;
    QLineEdit* sMaxDirLen = nullptr;
    QLineEdit* sMaxFilenameLen = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QPushButton* btDefault1 = nullptr;
    QPushButton* btDefault2 = nullptr;
    QComboBox* cmb1 = nullptr;
    QComboBox* cmb2 = nullptr;
    QCheckBox* cUseMaskDefault = nullptr;

    QCheckBox* cTranscode = nullptr;
    QCheckBox* cTranscodeMP3 = nullptr;
    QTabWidget* PageControlLame = nullptr;
    QComboBox* cLameQuality = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QLineEdit* sCommandLine = nullptr;
    QLineEdit* sExtension = nullptr;
    QCheckBox* cWriteWav = nullptr;

    QRadioButton* cLrtNone = nullptr;
    QRadioButton* cLrtSuspend = nullptr;
    QRadioButton* cLrtShutdown = nullptr;

    QLabel* lStatus = nullptr;
    QProgressBar* pbCurrent = nullptr;
    QProgressBar* pbTotal = nullptr;
    QPlainTextEdit* mError = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void BuildWizard() override;
    void DoneClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildOptionsSheet();
    void BuildFolderSheet();
    void BuildTranscodeSheet();
    void BuildPowerSheet();
    void BuildRunSheets();
    void LoadSampleValues();
    void OnDataChange();
    bool SimulationRequested() const;
    void RunSync();
    void ShowLogFile(const QString& fileName);
    bool FinishQuestion(const QString& text, bool warning);
    QString LameCommandLine(int quality) const;
    int LengthValue(const QLineEdit* edit, int fallback) const;
    void ShowNoLibraries();

    std::unique_ptr<TMRUList> m_mru;
    TDefaultEncoder* m_encoder = nullptr;
    TLibrarySync* m_sync = nullptr;
    bool m_transcode = false;
    bool m_cancelled = false;
    bool m_simulate = false;
    bool m_errorPage = false;
    bool m_filesImported = false;
    bool m_loading = false;
    bool m_backToFirst = false;
    QString m_outcome;
    QString m_logFileName;
    QStringList m_sample, m_samplerSample;
    int m_sampleTrack = 3, m_samplerTrack = 9;
};
