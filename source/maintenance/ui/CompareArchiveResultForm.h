#pragma once
// The result of the library-to-disk comparison on three tabs (missing, new,
// changed files) and what the user applies: remove missing rows, import new
// files, take over changed tags or set the changed titles to preview.
#include "core/ui/DialogBaseForm.h"
#include "maintenance/CompareArchive.h"

#include <functional>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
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
    QWidget *tsMissing = nullptr, *tsNew = nullptr, *tsChanged = nullptr, *tsProgress = nullptr;
    QTreeWidget *tvMissing = nullptr, *tvNew = nullptr, *tvChanged = nullptr;
    QPlainTextEdit* MemoChanges = nullptr;
    QCheckBox *ckDeleteMissing = nullptr, *ckImportNew = nullptr, *ckChanged = nullptr, *ckMetadata = nullptr, *ckPlaylist = nullptr;
    QRadioButton *rImport = nullptr, *rPreview = nullptr;
    QLabel *lPreview = nullptr, *lTask = nullptr, *lElapsed = nullptr, *lRemaining = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton *btSelectAll = nullptr, *btDeselectAll = nullptr, *btDeleteSelected = nullptr, *btMarkAll = nullptr;
    QMenu* DeleteMenu = nullptr;

    void SetNewFiles(const TFileItemList& list);
    void SetMissingFiles(const TFileItemList& list);
    void SetChangedFiles(const TFileItemList& list);
    // The three steps on the selected, visible items without showing the
    // window and whatever the action boxes say.
    void ApplyAll();

    // Fill progress (0..100 over the three lists; -1, -1 after each).
    std::function<void(int position, int maximum)> OnProgress;

    bool RefreshNeeded() const { return m_refresh; }
    int ImportedFiles() const { return m_imported; }
    void UpdateActionControls();
    void UpdateVisibility();
    // Deletes the files of the checked (and the focused) new-files nodes from
    // the disk after asking; read-only files too when asked to.
    void DeleteSelectedFiles(bool ignoreReadOnly);
    // Checks every visible node of the new-files tree.
    void MarkAllNew();
    // The paths of all nodes of a tree, one per line, to the clipboard.
    void CopyPaths(QTreeWidget* tree);
    bool Busy() const { return m_busy; }
    // Escape while a run is busy asks like the close button.
    void reject() override;

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(QTreeWidget* tree, const TFileItemList& list);
    TFileItemList visibleSelected(QTreeWidget* tree) const;
    bool itemVisible(const TFileItem* item) const;
    void setAllChecked(bool on);
    void updatePageButtons();
    void showProgress(int position, int maximum);
    void showTimes(double elapsed, double remaining);
    bool m_refresh = false;
    bool m_busy = false, m_cancel = false, m_closeAfterRun = false;
    qint64 m_runStart = 0;
    int m_filled = 0;
    int m_imported = 0;
};
