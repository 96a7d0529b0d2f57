/*
 * Declares the dialog that edits a field mapping and applies it through m_step, which serves both
 * the preview and the run. Callers set the scope first, show the form, and can ask Changed()
 * afterwards.
 */
#pragma once
// "ID-Tag-Zuordnung ändern": for each of seven fields, which field of the
// same title supplies its new value; a preview of the first 50 titles; the
// run is TSwitchTagsStep.
#include "core/ui/DialogBaseForm.h"
#include "editing/SwitchTags.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QTreeWidget;

class TSwitchTagsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSwitchTagsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("SwitchTagsForm"));
    ~TSwitchTagsForm() override;

    // The scope setters write straight into the step. Call them before the first show, because the
    // preview rows are loaded only once.
    void SetFolderID(int id) { m_step.Scope.FolderId = id; }
    void SetArtistID(int id) { m_step.Scope.ArtistId = id; }
    void SetAlbumID(int id) { m_step.Scope.AlbumId = id; }
    void SetTrackID(int id) { m_step.Scope.TrackId = id; }
    void SetFolderPath(const QString& path) { m_step.Scope.FolderPath = path; }
    void SetExplorer(TMP3Explorer* explorer) { m_step.Explorer = explorer; }
    QList<int>& TrackIDs() { return m_step.Scope.TrackIds; }
    bool Changed() const { return m_step.ChangeCount() > 0; }

    TSwitchMapping Mapping() const;
    void RefreshPreview();
    void btnOKClick();

    // The position in the array is the field to be filled, the selected index is the field that
    // supplies the value: index 3 in c[0] fills field 0 from field 3.
    QComboBox* c[kSwitchFieldCount] = {};
    QLabel* l[kSwitchFieldCount] = {};
    QPushButton* Button1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QTreeWidget* PreviewTree = nullptr;
    QLabel* lInfo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    TSwitchTagsStep m_step;
    QList<TSwitchValues> m_rows;
    bool m_loaded = false;
};
