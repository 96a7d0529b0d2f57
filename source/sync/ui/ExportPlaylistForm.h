#pragma once
// "Playliste exportieren": copies the files of one playlist into a target
// folder (or onto a portable device), named from a file-name template,
// optionally transcoded, with a playlist of the copies. The run itself is
// TPlaylistExport; this dialog collects its options, starts it, shows its
// progress and its summary.
#include "core/ui/DialogBaseForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDefaultEncoder;
class TMRUList;
class TPlaylistExport;

class TExportPlaylistForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TExportPlaylistForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ExportPlaylistForm"));
    ~TExportPlaylistForm() override;

    QComboBox* sPlaylist = nullptr;
    QPushButton* btSelect = nullptr;
    QComboBox* cbFmtString = nullptr;
    QPushButton* btHelp = nullptr;
    QLineEdit* sTarget = nullptr;
    QPushButton* btSelectTarget = nullptr;
    QCheckBox* cEmpty = nullptr;
    QLineEdit* sMaxLen = nullptr;
    QToolButton* UpDown1Up = nullptr;
    QToolButton* UpDown1Down = nullptr;
    QToolButton* btDefault1 = nullptr;
    QCheckBox* cTranscode = nullptr;
    QCheckBox* cTranscodeMP3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QComboBox* cLameQuality = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QLineEdit* sCommandLine = nullptr;
    QLineEdit* sExtension = nullptr;
    QCheckBox* cWriteWav = nullptr;
    QCheckBox* cCreatePlaylist = nullptr;
    QLineEdit* sTargetPlaylistName = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    TDefaultEncoder* Presets = nullptr;

    // Presets the playlist field and runs its change handler, as if the user
    // had chosen the file (the main window's current playlist, the playlist
    // manager's selection).
    void SetPlaylist(const QString& fileName);

    bool createPlaylistOnTarget() const;
    void setCreatePlaylistOnTarget(bool on);
    bool Running() const { return m_running; }
    // The last run (null before the first start).
    const TPlaylistExport* LastRun() const { return m_run.get(); }

    void btnOKClick();
    void btnCancelClick();
    void btSelectClick();
    void btSelectTargetClick();
    void sPlaylistAChange();
    void cTranscodeClick();
    void UpdatePlaylistControls();
    void Button2Click();
    void btDefault1Click();
    void sMaxLenExit();
    void cLameQualityChange();
    void CheckMaxLen();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void reject() override;

private:
    void StoreOnClose();
    void FillRecent();

    std::unique_ptr<TMRUList> m_recent;
    std::unique_ptr<TPlaylistExport> m_run;
    bool m_running = false;
    bool m_stored = false;
};
