/*
 * Declares the dialog that collects a scope, field choices and regular expressions and hands them
 * to the step object it holds. The inline setters write straight into that step's scope and touch
 * no control. Changed and Running report the step's state, not the state of the input controls.
 * The preview rows are kept in the form and shared read-only with callers.
 */
#pragma once
// "Feldübergreifende Änderung": moves a piece of one field into another with
// a live preview of the first 1000 titles; the run is TTagModifyStep.
#include "core/ui/DialogBaseForm.h"
#include "editing/TagModify.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;
class TMRUList;
class TTimer;

class TTagModifyForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TTagModifyForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("TagModifyForm"));
    // Needs an out-of-line definition where TMRUList is complete, because the unique_ptr members
    // below delete a type that is merely forward-declared here.
    ~TTagModifyForm() override;

    void SetFolderID(int id) { m_step.Scope.FolderId = id; }
    void SetArtistID(int id) { m_step.Scope.ArtistId = id; }
    void SetAlbumID(int id) { m_step.Scope.AlbumId = id; }
    void SetTrackID(int id) { m_step.Scope.TrackId = id; }
    void SetFolderPath(const QString& path) { m_step.Scope.FolderPath = path; }
    void SetExplorer(TMP3Explorer* explorer) { m_step.Explorer = explorer; }
    // Hands out the scope's own list, so callers fill it in place; the reference dies with the
    // form.
    QList<int>& TrackIDs() { return m_step.Scope.TrackIds; }
    // True while the step has an explorer transaction open; edited options alone do not make it
    // true.
    bool Changed() const { return m_step.ExplorerTransactionOpen(); }
    bool Running() const { return m_step.Running(); }

    TTagModifyOptions getOptions() const;
    void LoadOptions();
    void SaveOptions();
    void LoadPreviewRows();
    void RefreshPreview();
    bool ValidateExpressions();
    void btnOKClick();
    void btnCancelClick();
    // Refers to the live list: copy it to keep a snapshot across a reload.
    const QList<TModifyPreviewRow>& PreviewRows() const { return m_rows; }

    QComboBox* cFieldNameSource = nullptr;
    QComboBox* cFieldNameTarget = nullptr;
    QComboBox* cPreset = nullptr;
    QComboBox* cRegexSource = nullptr;
    QCheckBox* cUsePart = nullptr;
    QComboBox* cRegexPart = nullptr;
    QCheckBox* cModifySource = nullptr;
    QComboBox* cRegexReplace = nullptr;
    QRadioButton* rTargetSet = nullptr;
    QRadioButton* rTargetAppend = nullptr;
    QRadioButton* rTargetInsert = nullptr;
    QRadioButton* rReplaceTargetRegex = nullptr;
    QComboBox* cRegexTarget = nullptr;
    QRadioButton* rNoTarget = nullptr;
    QLabel* lSeparator = nullptr;
    QLineEdit* sSeparator = nullptr;
    QCheckBox* cShowOriginal = nullptr;
    QCheckBox* cShowOnlyModified = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QTreeWidget* PreviewTree = nullptr;
    QLabel* lInfo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btHelp = nullptr;
    TTimer* TimerRegexChanged = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void BuildControls();
    void OptionsChanged();
    void ExpressionTyped();
    void ApplyPreset(int id);
    void Paint(QComboBox* box, bool bad);
    int TargetOption() const;

    TTagModifyStep m_step;
    QList<TModifyPreviewRow> m_rows;
    std::unique_ptr<TMRUList> m_mruSource, m_mruPart, m_mruReplace, m_mruTarget;
    bool m_loaded = false;
    bool m_updating = false;
};
