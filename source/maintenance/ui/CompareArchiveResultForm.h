#pragma once
// The result of the library-to-disk comparison on three tabs (missing, new,
// changed files) and what the user applies: remove missing rows, import new
// files, take over changed tags or set the changed titles to preview.
#include "core/ui/DialogBaseForm.h"
#include "maintenance/CompareArchive.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TCompareArchiveResultForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TCompareArchiveResultForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget *tsMissing = nullptr, *tsNew = nullptr, *tsChanged = nullptr;
    QTreeWidget *tvMissing = nullptr, *tvNew = nullptr, *tvChanged = nullptr;
    QPlainTextEdit* MemoChanges = nullptr;
    QCheckBox *ckDeleteMissing = nullptr, *ckImportNew = nullptr, *ckChanged = nullptr, *ckMetadata = nullptr, *ckPlaylist = nullptr;
    QRadioButton *rImport = nullptr, *rPreview = nullptr;
    QLabel *lPreview = nullptr, *lTask = nullptr;
    QPushButton *btSelectAll = nullptr, *btDeselectAll = nullptr;

    void SetNewFiles(const TFileItemList& list);
    void SetMissingFiles(const TFileItemList& list);
    void SetChangedFiles(const TFileItemList& list);
    // The three steps on the selected, visible items without showing the
    // window and whatever the action boxes say.
    void ApplyAll();

    bool RefreshNeeded() const { return m_refresh; }
    int ImportedFiles() const { return m_imported; }
    void UpdateActionControls();
    void UpdateVisibility();

public slots:
    void btnOKClick();

private:
    void fill(QTreeWidget* tree, const TFileItemList& list);
    TFileItemList visibleSelected(QTreeWidget* tree) const;
    bool itemVisible(const TFileItem* item) const;
    void setAllChecked(bool on);
    bool m_refresh = false;
    bool m_busy = false;
    int m_imported = 0;
};
