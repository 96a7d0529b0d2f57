#pragma once
// The explorer's two controls on screen: a QTreeView bound to one of the
// explorer's models (TVirtualTree), which mirrors the model's expansion,
// focus and selection both ways, paints through TExplorerDelegate, edits in
// place through the explorer's editing rules and hands drags and drops to
// the explorer and the drop object.
#include "explorer/ExplorerColors.h"
#include "explorer/ui/EditLinks.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <memory>

class QMimeData;
class TMP3Explorer;
class TVirtualTree;
struct TExplorerNode;

// The width in pixels of a star bar of h half stars (15 pixels a star; an
// odd count gets one more pixel): 0, 9, 15, 23, 30, 39, 45, 53, 60, 69, 75.
int StarBarWidth(int halfStars);
// The list's cell text as painted: line breaks as "↩", cut to 250
// characters plus "..." from 256 on (comment and lyrics columns).
QString ListPaintedText(const QString& text, int column);
// The image indexes of the program's explorer icon list for a tree node and
// a list row (-1 none).
int TreeImageIndex(const TMP3Explorer& explorer, const TExplorerNode* node);
// List rows also show the player's current file (129 playing, 128 paused)
// and, with CheckForExistingFiles on, a missing file (191).
int ListImageIndex(const TMP3Explorer& explorer, const TExplorerNode* node);
// The player's state of a file: 0 not its current file, 1 playing, 2
// paused (installed by the player; unset: 0).
extern std::function<int(const QString& fileName)> ExplorerPlayerFileState;
// The missing-file test of the list's images, caching the last name.
bool ExplorerFileMissing(const QString& fileName);

class TExplorerView;

class TExplorerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TExplorerDelegate(TExplorerView* view, TMP3Explorer* explorer, bool isList);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The editor link of the edit in progress (nullptr when none).
    TMP3PropertyEditLink* Link() const { return m_link.get(); }
    // Writes (commit) and closes the edit of that link when it is still the
    // one in progress; the write may end it itself (the editor's own
    // handlers, a rebuild of the rows), and then nothing is left to close.
    void FinishEdit(TMP3PropertyEditLink* link, bool commit);
    // The text and background colours and the font of a cell as painted.
    QColor TextColor(const TExplorerNode* node, int column, bool selected) const;
    QColor BackColor(const TExplorerNode* node, int column) const;
    QFont CellFont(const TExplorerNode* node, int column, const QFont& base) const;
    // The key that ended the last edit (TMP3Explorer::TEditEndKey).
    int LastKey = 0;
    // The row under the mouse in the rating column (-1 none) and its value
    // in stars (0..5 in halves).
    quint64 HoverNode = 0;
    double HoverValue = -1;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    void paintStars(QPainter* p, const QRect& cell, const TExplorerNode* node) const;
    TExplorerView* m_view;
    TMP3Explorer* m_explorer;
    bool m_isList;
    mutable TEditLinkPtr<> m_link;
};

class TExplorerView : public QTreeView {
    Q_OBJECT
public:
    // model is the explorer's tree or list; isList picks the list's rules.
    TExplorerView(TMP3Explorer* explorer, TVirtualTree* model, bool isList, QWidget* parent = nullptr);
    ~TExplorerView() override;

    TVirtualTree* Model() const { return m_model; }
    TMP3Explorer* Explorer() const { return m_explorer; }
    TExplorerDelegate* Delegate() const { return m_delegate; }
    bool IsList() const { return m_isList; }
    TExplorerColors Colors;

    // Starts the in-place editor on a cell when the explorer allows it
    // (node nullptr: the focused one; column -1: the focused column).
    bool StartEdit(TExplorerNode* node, int column);
    // The node and column being edited (nullptr when none).
    TExplorerNode* EditedNode() const;
    int EditedColumn() const { return m_editColumn; }
    // The open editor's control (nullptr when none); a closed one may wait
    // among the view's children for its deletion.
    QWidget* EditorControl() const { return m_editNode ? m_editor.data() : nullptr; }
    // The list's column ids in display order (visible ones only).
    QList<int> DisplayOrder() const;
    // The row of a node on screen (its model index).
    QModelIndex IndexOfNode(const TExplorerNode* node, int column = 0) const;
    // Sorts the list by a column as a header click does.
    void HeaderClicked(int column);
    // The header's arrow on the column the list is sorted by; none while
    // the rows keep the explorer's own order.
    void ShowSortIndicator();
    // Re-reads the whole state of the model into the view.
    void SyncFromModel();
    // A click on a selected cell waits for the double-click time before its
    // editor opens.
    bool ClickEditPending() const { return m_clickEdit.isActive(); }

signals:
    // A context menu was asked for at a global position (keyboard menus at
    // the focused cell's bottom-left corner).
    void ContextMenuAt(const QPoint& globalPos);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void syncNode(quint64 id);
    // The tree's names take the width its few short columns (counts, years)
    // leave; a rebuild of the rows makes the header forget its sizing.
    void fitTreeColumns();
    void onExpanded(const QModelIndex& index);
    void onCollapsed(const QModelIndex& index);
    // The ids a drop from outside onto the list imports into: those of the
    // tree's focused node.
    bool listDropTarget(int& artistId, int& albumId, int& folderId) const;
    // The tree node a drop from outside at pos goes to.
    TExplorerNode* outsideDropNode(const QPoint& pos) const;
    // Runs a drop onto the tree under the wait cursor; a failure is logged
    // and shown, and the view follows the model afterwards either way.
    void runTreeDrop(const std::function<void()>& drop);
    // The source kind, nodes and focused node of a drag of this explorer's
    // own nodes; false for other data.
    bool internalDrag(const QMimeData* data, int& source, QList<TExplorerNode*>& nodes, TExplorerNode*& focused) const;
    struct TInternalDrop {
        int Source = 0;
        QList<TExplorerNode*> Nodes;
        TExplorerNode* Focused = nullptr;
        TExplorerNode* Target = nullptr;
        int Mode = 0;
    };
    bool internalDropAt(const QMimeData* data, const QPoint& pos, TInternalDrop& drop) const;
    // Above (1), on (2) or below (3) the row under pos.
    int dropModeAt(const QPoint& pos) const;
    void endHover();
    QByteArray editKey(const TExplorerNode* node) const;
    void restorePendingEdit();
    struct TPendingEdit {
        bool Active = false;
        QByteArray Key;
        int Column = -1;
        QString Text;
    };
    TPendingEdit m_pendingEdit;

    TMP3Explorer* m_explorer;
    TVirtualTree* m_model;
    TExplorerDelegate* m_delegate;
    bool m_isList;
    bool m_syncing = false;
    // The node a scroll asked for inside the model's update bracket (0: none).
    quint64 m_pendingScroll = 0;
    bool m_pendingScrollCenter = false;
    quint64 m_editNode = 0;
    QPointer<QWidget> m_editor;
    int m_editColumn = -1;
    QString m_searchText;
    // A click on a selected cell edits it once the double-click time has
    // passed without a second click: a double-click plays (or expands), it
    // does not open the editor.
    QTimer m_clickEdit;
    QPersistentModelIndex m_clickEditIndex;
};

// Drag data of an explorer's own nodes as its views make it (tests make drops
// with it).
QMimeData* ExplorerNodeDragData(TExplorerView* view, const QList<TExplorerNode*>& nodes);

// The explorer's stored layout: the list's column order, widths and
// visibility, its sort column and direction, and the tree's width, kept in
// "Storage/Explorer" at 96 dpi. A stored width under 50 shows as 50.
void LoadExplorerLayout(TExplorerView* list, TExplorerView* tree, int* treeWidth = nullptr);
void SaveExplorerSettings(const TExplorerView* list, const TExplorerView* tree, int treeWidth);
