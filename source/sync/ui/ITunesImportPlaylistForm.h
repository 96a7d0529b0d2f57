#pragma once
// "Playlisten aus iTunes sichern": saves the playlists checked in the tree
// of iTunes as playlist files below a folder, all in one folder or in
// sub-folders that mirror the iTunes folders (TITunesPlaylistBackup).
#include "sync/ui/ITunesSelectFolderForm.h"

#include <QElapsedTimer>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QRadioButton;
class QTimer;
class TITunesPlaylistBackup;
class TITunesPlaylistExporter;
class TMRUList;

class TITunesImportPlaylistForm : public TITunesSelectFolderForm {
    Q_OBJECT
public:
    explicit TITunesImportPlaylistForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ITunesImportPlaylistForm"));
    ~TITunesImportPlaylistForm() override;

    static QString LogFileName();

    bool Initialised() const { return m_initialised; }
    // True while the start-up work runs (it processes events as it reports).
    bool Initialising() const { return m_initialising; }
    bool Running() const { return m_running; }
    const TITunesPlaylistBackup& Backup() const { return *m_backup; }

    // Mode 0: every playlist checked; 1: none; 2: the plain user playlists.
    void SetCheckStates(QTreeWidgetItem* node, int mode);
    void btSelectAllClick();
    void btnOKClick();
    void UpdateOKButton();
    void SetStatus(const QString& text);
    void SetProgress(int position, int maximum);

    QComboBox* cTargetFolder = nullptr;
    QPushButton *Button1 = nullptr, *btSelectAll = nullptr, *btSelectNone = nullptr, *btnLog = nullptr;
    QCheckBox* cKeepFolderStructure = nullptr;
    QRadioButton *cUTF8 = nullptr, *cUTF16 = nullptr;
    QGroupBox* gbStatus = nullptr;
    QLabel *lStatus = nullptr, *lElapsed = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QMenu* PopupMenuTree = nullptr;
    QAction *mnCheckSubnodes = nullptr, *mnUncheckSubnodes = nullptr;
    QTimer *ShowTimer = nullptr, *TimerElapsed = nullptr;

protected:
    void FormCreate() override;
    void accept() override;
    void reject() override;

private:
    bool initialise();
    void setInputsEnabled(bool enable);
    void exportCheckedPlaylists(QTreeWidgetItem* node);
    int countChecked(QTreeWidgetItem* node) const;

    std::unique_ptr<TITunesPlaylistExporter> m_exporter;
    std::unique_ptr<TITunesPlaylistBackup> m_backup;
    std::unique_ptr<TMRUList> m_targets;
    bool m_initialising = false;
    bool m_initialised = false, m_running = false, m_cancel = false;
    qint64 m_lastAllClick = -1;
    int m_counter = 0, m_total = 0;
    QElapsedTimer m_started, m_lastProgress;
};
