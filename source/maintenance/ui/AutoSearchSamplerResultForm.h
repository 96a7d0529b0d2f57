#pragma once
// The compilation search's candidates for review: one node per album name,
// below it the albums of the single artists and, when an album is opened,
// its titles. The user unchecks what stays where it is, deletes what goes to
// the recycle bin, renames the compilation album or an artist, and edits
// embedded pictures; applying is the options dialog's (through the merge
// engine). The list is not owned: the flags the window sets are the result.
#include "core/ui/DialogBaseForm.h"

#include <QIcon>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TAutoSearchSamplerDetailList;
class TAutoSearchSamplerItem;
class TSamplerAlbumItem;
struct TTrackDetailItem;
class TSearchSamplerGridRow;
class TSearchSamplerRow;

class TAutoSearchSamplerResultForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TAutoSearchSamplerResultForm(QWidget* parent = nullptr);
    ~TAutoSearchSamplerResultForm() override;

    void SetResult(TAutoSearchSamplerDetailList* list);
    bool Changed() const { return m_changed; }
    bool Applied() const { return m_applied; }
    // The picture editor changed files: the owner commits the library view.
    std::function<void()> OnPicturesChanged;

    QTreeWidget* Tree = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *acSave = nullptr, *acRename = nullptr, *acManageEmbeddedPictures = nullptr, *acDelete = nullptr,
            *acSelectAll = nullptr, *acDeselectAll = nullptr, *acExpandAll = nullptr, *acCollapseAll = nullptr,
            *acClose = nullptr;

    // The titles of an album node, read once (on expanding or the first change).
    void LoadTitles(QTreeWidgetItem* albumNode);
    void SelectAll(bool on);
    // Asks first; the selected entries are marked deleted and leave the tree.
    void DeleteSelected();
    void RenameFocused();
    void ManageEmbeddedPictures();
    void Apply();
    // The node's level: 0 album name, 1 album of one artist, 2 title.
    static int Level(const QTreeWidgetItem* node);
    TSearchSamplerRow* RowOf(const QTreeWidgetItem* node) const;
    // The same as the in-place editor sees it (nullptr for none).
    TSearchSamplerGridRow* EditRowOf(const QTreeWidgetItem* node) const;
    // Called by a row when its name was edited in place.
    void NameEdited(QTreeWidgetItem* node);
    // Asks about unsaved changes first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void fill();
    void itemChanged(QTreeWidgetItem* node, int column);
    void storeColumnWidths();
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, std::unique_ptr<TSearchSamplerRow> row);
    void refreshText(QTreeWidgetItem* node);
    // False: the user chose to stay.
    bool askSave();

    TAutoSearchSamplerDetailList* m_list = nullptr;
    std::vector<std::unique_ptr<TSearchSamplerRow>> m_rows;
    QSet<const TSamplerAlbumItem*> m_loaded;
    bool m_changed = false;
    bool m_applied = false;
    bool m_filling = false;
    bool m_widthsSet = false;
    bool m_closing = false;
    QIcon m_icons[3];
};
