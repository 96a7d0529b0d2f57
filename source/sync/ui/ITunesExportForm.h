#pragma once
// "iTunes aktualisieren": writes the library's changes into iTunes (through
// automation) or into the iTunes library XML file, with the tag fields, the
// treatment of tracks whose files are gone, the playlists and the library to
// export; also the options-only mode the commit wizard opens.
#include "core/ui/DialogBaseForm.h"

#include <functional>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTimer;
class TMP3Explorer;
class TMRUList;
class TiTunesAccess;

class TITunesExportForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TITunesExportForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ITunesExportForm"));
    ~TITunesExportForm() override;

    // The explorer whose transaction brackets the run; without one OK only
    // saves the options.
    void SetExplorer(TMP3Explorer* explorer);
    // Instead of an explorer: what opens the run's transaction and what ends
    // it (keeping the changes).
    void SetRunTransaction(std::function<void()> begin, std::function<void()> end);
    // Automation (true) or the XML file (false, XMLFileName).
    void SetCOMMode(bool on);
    bool COMMode() const { return m_comMode; }
    // Options only: OK saves and closes.
    void SetSettingsMode(bool on);
    bool SettingsMode() const { return m_settingsMode; }
    bool Running() const { return m_running; }
    // The summary of the last completed run ("" before one).
    QString LastSummary() const { return m_summary; }
    // Runs the export (the OK button outside the settings mode).
    void btnOKClick();

    QString XMLFileName;
    bool AutoExport = false;

    QComboBox* cbLibrary = nullptr;
    QGroupBox* gbTags = nullptr;
    QCheckBox *cArtist = nullptr, *cAlbum = nullptr, *cTitle = nullptr, *cRating = nullptr, *cGenre = nullptr, *cNumber = nullptr,
              *cComposer = nullptr, *cCompilation = nullptr, *cUseDiscNumber = nullptr;
    QLabel* lToken = nullptr;
    QLineEdit* sDiscIDToken = nullptr;
    QPushButton* Button1 = nullptr;
    QGroupBox* gbLibrary = nullptr;
    QCheckBox *cAppendFiles = nullptr, *cUpdateFilenames = nullptr;
    QRadioButton *cIgnoreDeleted = nullptr, *cDeleteFiles = nullptr, *cFlagDeleted = nullptr;
    QComboBox* cFlagDeletedCategory = nullptr;
    QGroupBox* gbPlaylists = nullptr;
    QCheckBox *cUpdatePlaylists = nullptr, *cCleanPlaylists = nullptr, *cExportPlaylists = nullptr;
    QLineEdit* sPlaylistFolder = nullptr;
    QPushButton* btSelectFolder = nullptr;
    QCheckBox* cCompare = nullptr;
    QLabel* lStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr, *lElapsed = nullptr, *Label2 = nullptr, *lRemaining = nullptr;
    QTimer* AutoExportTimer = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void accept() override;
    void reject() override;

private:
    void fillLibraries();
    void loadOptions();
    void saveOptions();
    void updateDependent();
    bool confirmDelete(int count);
    std::function<void()> m_beginTrans, m_endTrans;
    std::unique_ptr<TMRUList> m_categories;
    TiTunesAccess* m_access = nullptr;
    bool m_comMode = true;
    bool m_settingsMode = false;
    bool m_firstShow = true;
    bool m_running = false;
    double m_lastTimeUpdate = 0;
    QString m_summary;
};
