#pragma once
// The explorer's two controls as headless models: the tree of folders,
// letter groups, artists and albums, and the track list (a tree of one level).
// Both are TVirtualTree, a QAbstractItemModel over TExplorerNode records that
// also keeps what a view would otherwise own and the explorer must steer
// without one: per-node expansion and visibility, the focused node and
// column, the selection, the top visible node, update brackets and the
// delayed change event. A view binds to the model and mirrors those states.
//
// Node ids are stable: a node keeps its id for its whole life and an id is
// never given to another node of the same model, so ids can travel in posted
// messages (a node that is gone by then simply is not found).
#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "explorer/ListSortOrder.h"
#include "tags/MP3List.h"

class QTimer;

// The node record of the explorer's tree and list.
struct TExplorerNode {
    quint64 Id = 0;
    TExplorerNode* Parent = nullptr;
    // Owned, in display order.
    QList<TExplorerNode*> Children;
    // Position among the parent's children.
    int Row = 0;
    // The caption; an editor writes the new text here.
    QString Text;
    // An editor changed the value; cleared once the change is applied.
    bool Edited = false;
    // Tree nodes (and list rows) carry a payload; the top node has none.
    std::unique_ptr<TNodeData> Data;
    // List rows only.
    std::unique_ptr<TMP3Item> Track;
    // List rows only: the keys of the last sorts (SortListRows), made on demand.
    std::unique_ptr<TListRowKeys> SortKeys;
    // The node's own title count, used for the top node (which has no
    // payload): -1 unknown, -2 not counted.
    int Count = -1;
    bool Visible = true;
    bool Expanded = false;
    bool Selected = false;
    // A check box in the first column (folder nodes while the window shows them).
    bool HasCheckBox = false;
    bool Checked = false;

    bool HasChildren() const { return !Children.isEmpty(); }
    TExplorerNode* FirstChild() const { return Children.isEmpty() ? nullptr : Children.first(); }
    TExplorerNode* LastChild() const { return Children.isEmpty() ? nullptr : Children.last(); }
    TExplorerNode* NextSibling() const;
    TExplorerNode* PrevSibling() const;
};

class TVirtualTree : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles {
        NodeIdRole = Qt::UserRole + 1,
        ExpandedRole,
        NodeVisibleRole,
        SelectedRole,
        FocusedRole,
        HighlightedRole,
    };

    explicit TVirtualTree(QObject* parent = nullptr);
    ~TVirtualTree() override;

    // ---- structure ----------------------------------------------------------
    // The invisible root (id 0); its children are the top-level nodes.
    TExplorerNode* Root() const { return m_root.get(); }
    TExplorerNode* AddChild(TExplorerNode* parent);
    TExplorerNode* InsertFirstChild(TExplorerNode* parent);
    // A new node directly after sibling, under the same parent.
    TExplorerNode* InsertAfter(TExplorerNode* sibling);
    // Deletes the node with its subtree; the root cannot be deleted.
    void DeleteNode(TExplorerNode* node);
    void DeleteChildren(TExplorerNode* node);
    // Reorders the children of parent by lessThan (stable); reported as a
    // reset unless inside an update bracket.
    void SortChildren(TExplorerNode* parent, const std::function<bool(const TExplorerNode*, const TExplorerNode*)>& lessThan);
    // Puts the children of parent in the order given by their present rows
    // (order[i]: the row of the child that goes to row i; each row once);
    // reported as SortChildren reports.
    void ReorderChildren(TExplorerNode* parent, const std::vector<int>& order);
    void Clear();
    int NodeCount() const { return int(m_byId.size()); }
    // nullptr when no live node has that id.
    TExplorerNode* NodeById(quint64 id) const { return m_byId.value(id, nullptr); }
    // The node still belongs to this model (the root does). The pointer may
    // be one kept from before its node was freed: it is looked up, never
    // read.
    bool IsValid(const TExplorerNode* node) const;
    // Depth-first, pre-order walk below the root: the node after node, or
    // nullptr at the end. GetFirst is the first top-level node.
    TExplorerNode* GetFirst() const { return m_root->FirstChild(); }
    TExplorerNode* GetNext(const TExplorerNode* node) const;
    // The number of ancestors below the root (top-level nodes are level 0).
    int Level(const TExplorerNode* node) const;
    bool IsAncestor(const TExplorerNode* ancestor, const TExplorerNode* node) const;

    // ---- node states --------------------------------------------------------
    void SetExpanded(TExplorerNode* node, bool expanded);
    void SetVisible(TExplorerNode* node, bool visible);
    // Expanded and visible all the way up: a view would draw a row for it.
    bool IsShown(const TExplorerNode* node) const;
    TExplorerNode* Focused() const { return m_focused; }
    // Focuses a node (nullptr: none) and starts the delayed change event.
    void SetFocused(TExplorerNode* node);
    int FocusedColumn() const { return m_focusedColumn; }
    void SetFocusedColumn(int column) { m_focusedColumn = column; }
    void SetSelected(TExplorerNode* node, bool selected);
    void ClearSelection();
    int SelectedCount() const { return m_selectedCount; }
    // Gives the node a check box (unchecked) or takes it away.
    void SetCheckBox(TExplorerNode* node, bool on);
    void SetChecked(TExplorerNode* node, bool checked);
    // The nodes whose check box is checked, in tree order.
    QList<TExplorerNode*> CheckedNodes() const;
    // The selected nodes in tree order.
    QList<TExplorerNode*> SelectedNodes() const;
    // The first row a view shows; the first top-level node when none is set.
    TExplorerNode* TopNode() const;
    void SetTopNode(TExplorerNode* node);
    // Brings the node into view: expands its ancestors, and a bound view
    // scrolls to it (centred when asked).
    void ScrollIntoView(TExplorerNode* node, bool center);
    // Whether a view shows the node's row now. Without a view: IsShown.
    bool IsNodeInView(const TExplorerNode* node) const;
    std::function<bool(const TExplorerNode* node)> ViewShowsNode;
    std::function<void(TExplorerNode* node, bool center)> ViewScrollTo;

    // ---- update brackets and the change event ------------------------------
    // Inside a bracket structural changes are reported once, at the end of
    // the outermost bracket, as a reset of the model.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }
    // Milliseconds between a focus or selection change and OnChange; 0
    // fires it at once.
    int ChangeDelay = 0;
    // The change event: called with the focused node (or nullptr).
    std::function<void(TExplorerNode* node)> OnChange;
    // A delayed change event is waiting to fire.
    bool ChangePending() const { return m_changePending; }
    // Fires a waiting change event now.
    void FlushChange();
    // Drops a waiting change event.
    void CancelPendingChange();

    // ---- editing (the view's in-place editor reports through these) --------
    bool IsEditing() const { return m_editing; }
    void SetEditing(bool editing) { m_editing = editing; }
    // Installed by the view: ends (accepts) or cancels the running edit.
    std::function<void()> OnEndEdit;
    std::function<void()> OnCancelEdit;
    void EndEditNode();
    void CancelEditNode();
    bool IncrementalSearchActive = false;
    // The tree refuses edits (modes that show only committed or deleted rows).
    bool ReadOnly = false;

    // ---- columns -------------------------------------------------------------
    void SetColumns(const QStringList& captions, const QList<Qt::Alignment>& alignments = {});
    int ColumnCount() const { return int(m_captions.size()); }
    QString ColumnCaption(int column) const { return m_captions.value(column); }
    bool ColumnVisible(int column) const { return !m_hiddenColumns.contains(column); }
    void SetColumnVisible(int column, bool visible);
    // The header's sort column (-1 none) and direction.
    int SortColumn = -1;
    Qt::SortOrder SortDirection = Qt::AscendingOrder;
    // The text of a cell (the get-text handler); the caption when unset.
    std::function<QString(const TExplorerNode* node, int column)> GetText;
    QString CellText(const TExplorerNode* node, int column) const;

    // ---- QAbstractItemModel --------------------------------------------------
    QModelIndex IndexOf(const TExplorerNode* node, int column = 0) const;
    TExplorerNode* NodeOf(const QModelIndex& index) const;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the check state of a node with a check box is set this way.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A node's state that views mirror changed (expansion, visibility,
    // selection, focus, top node).
    void NodeStateChanged(quint64 nodeId);

private:
    TExplorerNode* newNode(TExplorerNode* parent, int row);
    void forget(TExplorerNode* node);
    void renumber(TExplorerNode* parent, int from);
    void nodeChanged(TExplorerNode* node);
    void scheduleChange();

    std::unique_ptr<TExplorerNode> m_root;
    QHash<quint64, TExplorerNode*> m_byId;
    // The live nodes by address, for IsValid.
    QSet<const TExplorerNode*> m_live;
    quint64 m_nextId = 1;
    TExplorerNode* m_focused = nullptr;
    TExplorerNode* m_top = nullptr;
    int m_focusedColumn = 0;
    int m_selectedCount = 0;
    int m_updateCount = 0;
    bool m_changePending = false;
    bool m_editing = false;
    QTimer* m_changeTimer = nullptr;
    QStringList m_captions;
    QList<Qt::Alignment> m_alignments;
    QList<int> m_hiddenColumns;
};
