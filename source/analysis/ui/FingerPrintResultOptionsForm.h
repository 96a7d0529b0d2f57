#pragma once
// "Änderungen der Musikerkennung übernehmen": what the fingerprint result
// window writes (title, artist, album, genre, year, numbers), whether titles
// go into a common album, which rows are processed and the default folders.
// The choices are stored when the dialog closes, also on cancel.
#include "analysis/FingerprintResults.h"
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMerge;

class TFingerPrintResultOptionsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TFingerPrintResultOptionsForm(QWidget* parent = nullptr);

    // Shows the engine's two folders; they are set from the drop-downs on close.
    void SetMergeEngine(TMerge* merge);
    void SetExpertMode(bool expert);
    // The boxes and names as they stand.
    TFPStoredOptions Options() const;
    // "Alle angezeigten Titel " carries " (Filter aktiv)" while a filter is on.
    void SetFilterActive(bool active);
    // Creates a top-level folder by the name (normal: "Normale Alben";
    // else "Compilations") and selects it; a failure is shown.
    bool CreateFolder(bool compilation, const QString& name);
    // The album edit popup for the second (artistAlbum) or third choice.
    void ChooseAlbum(bool artistAlbum);

    QCheckBox* cbTitle = nullptr;
    QCheckBox* cbArtist = nullptr;
    QCheckBox* cbAlbum = nullptr;
    QRadioButton* rbRenA1 = nullptr;
    QRadioButton* rbRenA2 = nullptr;
    QRadioButton* rbRenA3 = nullptr;
    QLineEdit* edSamplerName = nullptr;
    QLineEdit* edSamplerName2 = nullptr;
    QPushButton* btnSelectAlbum = nullptr;
    QPushButton* btnSelectFolderAlbum = nullptr;
    QCheckBox* cbGenre = nullptr;
    QCheckBox* cbYear = nullptr;
    QCheckBox* cbTrackNumber = nullptr;
    QLabel* lblExpertHint = nullptr;
    QGroupBox* gbRows = nullptr;
    QRadioButton* rbAllRows = nullptr;
    QRadioButton* rbSelectedRows = nullptr;
    QRadioButton* rbCheckedRows = nullptr;
    QComboBox* cbNormalFolder = nullptr;
    QComboBox* cbSamplerFolder = nullptr;
    QPushButton* btnNewNormal = nullptr;
    QPushButton* btnNewSampler = nullptr;
    QCheckBox* cbAlwaysUseFolder = nullptr;

    // Stores the options and the two folders, whatever the result.
    void done(int result) override;

private:
    void fillFolders(QComboBox* combo, bool compilation);
    void setAlbumBox(bool on);
    void updateSamplerText();
    void newFolder(bool compilation);
    void store();

    TMerge* m_merge = nullptr;
    QString m_samplerName;
    QString m_samplerName2;
    int m_samplerFolder = 2;
    bool m_loading = false;
    bool m_expert = true;
};
