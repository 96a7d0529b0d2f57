#pragma once
// "Playlisten in iTunes generieren": mirrors a folder tree of music files
// into iTunes playlists below a chosen iTunes folder, through the playlist
// exporter. The restore dialog (ITunesRestorePlaylistsForm.h) is the same
// dialog over a tree of playlist files.
#include "core/ui/DialogBaseForm.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class TITunesPlaylistExporter;
class TMRUList;

class TITunesCreatePlaylistsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TITunesCreatePlaylistsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ITunesCreatePlaylistsForm"));
    ~TITunesCreatePlaylistsForm() override;

    // Set before the dialog shows: the source folder to offer.
    QString PresetSourceFolder;

    // The log of the last run with errors, in the data folder.
    static QString LogFileName();

    bool Initialised() const { return m_initialised; }
    // True while the start-up work runs (it processes events as it reports).
    bool Initialising() const { return m_initialising; }
    bool Running() const { return m_running; }
    TITunesPlaylistExporter* Exporter() const { return m_exporter.get(); }
    void btnOKClick();
    void btSelectITunesFolderClick();
    void btSelectSourceFolderClick();
    void UpdateOKButton();
    void FillTargetFolders();
    void SetStatus(const QString& text);
    void SetProgress(int position, int maximum);

    QComboBox *sSourceFolder = nullptr, *cHidden = nullptr, *cTargetFolder = nullptr;
    QCheckBox *ckCreateFolder = nullptr, *ckRemoveFolder = nullptr, *ckRemoveFiles = nullptr, *cVideofiles = nullptr,
              *cRecureseSubfolders = nullptr;
    QLabel *lSource = nullptr, *lTarget = nullptr, *lStatus = nullptr, *lElapsed = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton *btShowLog = nullptr, *btSelectSourceFolder = nullptr, *btSelectITunesFolder = nullptr;
    QTimer *showTimer = nullptr, *TimerElapsed = nullptr;

protected:
    void FormCreate() override;
    void accept() override;
    void reject() override;
    void done(int result) override;

    virtual bool Initialise();
    virtual void SaveOptions();
    virtual QString GetSettingsSection() const;
    virtual void Execute();
    bool CreateExporter();
    void setStatusStyle(const QString& style);
    void setInputsEnabled(bool enable);
    // The iTunes folder of the run: "\\" and the first remembered entry.
    QString TargetPath() const;

    std::unique_ptr<TITunesPlaylistExporter> m_exporter;
    std::unique_ptr<TMRUList> m_sourceMRU, m_iTunesMRU;

private:
    void loadOptions();
    void runExport();
    bool m_initialising = false;
    bool m_initialised = false, m_running = false, m_hasRun = false;
    QElapsedTimer m_started, m_lastProgress;
};
