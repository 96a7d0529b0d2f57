/*
 * Keeps a tree of heap-allocated node records and presents it to Qt views as an item model.
 * Structural edits change a parent's child list and then renumber Row, because sibling steps and
 * model indexes are computed from it; the id index and the set of live addresses follow in the
 * same call. Outside an update bracket an edit sends its own model signals, inside one the
 * outermost bracket's reset covers it. State setters store the value and report it through
 * nodeChanged; focus and selection changes also go to scheduleChange, which calls OnChange at once
 * or through a single-shot timer.
 */
#include "explorer/VirtualTree.h"

#include <algorithm>
#include <functional>

#include <QTimer>

// Steps by Row instead of searching the parent's list, so it relies on renumber having run after
// the last structural change. With 3 children the node at Row 2 gets nullptr, since 2 + 1 >= 3.
TExplorerNode* TExplorerNode::NextSibling() const
{
    if (!Parent || Row + 1 >= Parent->Children.size())
        return nullptr;
    return Parent->Children.at(Row + 1);
}

TExplorerNode* TExplorerNode::PrevSibling() const
{
    if (!Parent || Row <= 0)
        return nullptr;
    return Parent->Children.at(Row - 1);
}

TVirtualTree::TVirtualTree(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<TExplorerNode>())
{
    m_root->Expanded = true;
    m_changeTimer = new QTimer(this);
    m_changeTimer->setSingleShot(true);
    connect(m_changeTimer, &QTimer::timeout, this, [this] { FlushChange(); });
}

TVirtualTree::~TVirtualTree()
{
    // The callback is dropped before the nodes go, so it cannot be called with one being freed.
    // forget leaves the parent's list alone, which keeps this loop valid; the unique_ptr frees the
    // root itself.
    m_changeTimer->stop();
    OnChange = nullptr;
    for (TExplorerNode* c : m_root->Children)
        forget(c);
}

// ---- structure ----------------------------------------------------------------

TExplorerNode* TVirtualTree::newNode(TExplorerNode* parent, int row)
{
    // The flag is read once so that the begin and end calls stay paired. Qt needs beginInsertRows
    // before the list changes, with row between 0 and the present number of children.
    const bool signal = m_updateCount == 0;
    if (signal)
        beginInsertRows(parent == m_root.get() ? QModelIndex() : IndexOf(parent), row, row);
    auto* n = new TExplorerNode;
    n->Id = m_nextId++;
    n->Parent = parent;
    parent->Children.insert(row, n);
    // Inserting at row 1 among 4 children moves the former rows 1 to 3 to rows 2 to 4; row 0 keeps
    // its number.
    renumber(parent, row);
    m_byId.insert(n->Id, n);
    m_live.insert(n);
    if (signal)
        endInsertRows();
    return n;
}

TExplorerNode* TVirtualTree::AddChild(TExplorerNode* parent)
{
    if (!parent)
        parent = m_root.get();
    return newNode(parent, int(parent->Children.size()));
}

TExplorerNode* TVirtualTree::InsertFirstChild(TExplorerNode* parent)
{
    if (!parent)
        parent = m_root.get();
    return newNode(parent, 0);
}

TExplorerNode* TVirtualTree::InsertAfter(TExplorerNode* sibling)
{
    // Without a usable sibling the node is appended at the end of the top level.
    if (!sibling || sibling == m_root.get())
        return AddChild(m_root.get());
    return newNode(sibling->Parent, sibling->Row + 1);
}

void TVirtualTree::renumber(TExplorerNode* parent, int from)
{
    for (int i = from; i < parent->Children.size(); ++i)
        parent->Children[i]->Row = i;
}

// Drops a subtree from the index and frees it; the parent's list is the
// caller's.
void TVirtualTree::forget(TExplorerNode* node)
{
    // Children are freed before their parent. Focus, top node and selection count are corrected
    // for each node on the way, so that they do not refer to freed memory; the change event is not
    // started by this.
    for (TExplorerNode* c : node->Children)
        forget(c);
    node->Children.clear();
    if (node == m_focused)
        m_focused = nullptr;
    if (node == m_top)
        m_top = nullptr;
    if (node->Selected)
        --m_selectedCount;
    m_byId.remove(node->Id);
    m_live.remove(node);
    delete node;
}

void TVirtualTree::DeleteNode(TExplorerNode* node)
{
    // IsValid looks the address up without reading it, so a pointer kept from before the node was
    // deleted ends here.
    if (!node || node == m_root.get() || !IsValid(node))
        return;
    TExplorerNode* parent = node->Parent;
    const int row = node->Row;
    const bool signal = m_updateCount == 0;
    if (signal)
        beginRemoveRows(parent == m_root.get() ? QModelIndex() : IndexOf(parent), row, row);
    parent->Children.removeAt(row);
    renumber(parent, row);
    forget(node);
    if (signal)
        endRemoveRows();
}

void TVirtualTree::DeleteChildren(TExplorerNode* node)
{
    // The empty case must leave early: it would otherwise announce the removal of rows 0 to -1.
    if (!node || !node->HasChildren())
        return;
    const bool signal = m_updateCount == 0;
    if (signal)
        beginRemoveRows(node == m_root.get() ? QModelIndex() : IndexOf(node), 0, int(node->Children.size()) - 1);
    const QList<TExplorerNode*> children = node->Children;
    node->Children.clear();
    for (TExplorerNode* c : children)
        forget(c);
    if (signal)
        endRemoveRows();
}

void TVirtualTree::Clear()
{
    const bool signal = m_updateCount == 0;
    if (signal)
        beginResetModel();
    // The root gives up its list before the nodes are freed from the copy. m_nextId keeps
    // counting, so an id from before the Clear finds nothing afterwards.
    const QList<TExplorerNode*> children = m_root->Children;
    m_root->Children.clear();
    // Every node goes: the id index is emptied at once instead of node by node.
    m_byId.clear();
    m_live.clear();
    const std::function<void(TExplorerNode*)> free = [&free](TExplorerNode* n) {
        for (TExplorerNode* c : n->Children)
            free(c);
        delete n;
    };
    for (TExplorerNode* c : children)
        free(c);
    m_focused = nullptr;
    m_top = nullptr;
    m_selectedCount = 0;
    // A change event still waiting from before the Clear would report a focus that no longer
    // exists.
    CancelPendingChange();
    if (signal)
        endResetModel();
}

bool TVirtualTree::IsValid(const TExplorerNode* node) const
{
    if (!node)
        return false;
    if (node == m_root.get())
        return true;
    return m_live.contains(node);
}

TExplorerNode* TVirtualTree::GetNext(const TExplorerNode* node) const
{
    if (!node)
        return nullptr;
    // Down first, then sideways, then up. With top-level nodes A (children A1, A2) and B the walk
    // is A, A1, A2, B: A2 has no next sibling, so the loop climbs to A and returns its sibling B.
    // Expansion and visibility play no part.
    if (node->HasChildren())
        return node->Children.first();
    while (node && node != m_root.get()) {
        if (TExplorerNode* s = node->NextSibling())
            return s;
        node = node->Parent;
    }
    return nullptr;
}

int TVirtualTree::Level(const TExplorerNode* node) const
{
    // Starting at -1 makes a top-level node level 0; the root and nullptr give -1.
    int level = -1;
    for (; node && node != m_root.get(); node = node->Parent)
        ++level;
    return level;
}

bool TVirtualTree::IsAncestor(const TExplorerNode* ancestor, const TExplorerNode* node) const
{
    if (!ancestor || !node)
        return false;
    for (const TExplorerNode* p = node->Parent; p; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

void TVirtualTree::SortChildren(TExplorerNode* parent,
                                const std::function<bool(const TExplorerNode*, const TExplorerNode*)>& lessThan)
{
    if (!parent || parent->Children.size() < 2)
        return;
    // The bracket turns the reordering into one reset. While lessThan runs, Row still holds the
    // old positions; renumber corrects them before the reset ends and views read the rows again.
    BeginUpdate();
    std::stable_sort(parent->Children.begin(), parent->Children.end(), lessThan);
    renumber(parent, 0);
    EndUpdate();
}

void TVirtualTree::ReorderChildren(TExplorerNode* parent, const std::vector<int>& order)
{
    if (!parent || parent->Children.size() < 2 || qsizetype(order.size()) != parent->Children.size())
        return;
    BeginUpdate();
    // For children a, b, c the order {2, 0, 1} gives c, a, b. The new list is built aside, because
    // the rows in order refer to the old one.
    QList<TExplorerNode*> sorted;
    sorted.reserve(parent->Children.size());
    for (int row : order)
        sorted << parent->Children.at(row);
    parent->Children.swap(sorted);
    renumber(parent, 0);
    EndUpdate();
}

// ---- node states ----------------------------------------------------------------

void TVirtualTree::nodeChanged(TExplorerNode* node)
{
    // Silent inside a bracket: the new state is already stored, and views read it again after the
    // reset.
    if (m_updateCount > 0 || !node || node == m_root.get())
        return;
    const QModelIndex i = IndexOf(node);
    // The whole row is reported, from column 0 to the last one; with no captions set the range is
    // column 0 alone.
    emit dataChanged(i, i.siblingAtColumn(std::max(0, ColumnCount() - 1)));
    emit NodeStateChanged(node->Id);
}

void TVirtualTree::SetExpanded(TExplorerNode* node, bool expanded)
{
    if (!node || node == m_root.get() || node->Expanded == expanded)
        return;
    node->Expanded = expanded;
    nodeChanged(node);
}

void TVirtualTree::SetVisible(TExplorerNode* node, bool visible)
{
    if (!node || node == m_root.get() || node->Visible == visible)
        return;
    node->Visible = visible;
    nodeChanged(node);
}

bool TVirtualTree::IsShown(const TExplorerNode* node) const
{
    if (!node || node == m_root.get())
        return false;
    if (!node->Visible)
        return false;
    // The node's own expansion does not matter, just that of its ancestors; the root is left out
    // of the check.
    for (const TExplorerNode* p = node->Parent; p && p != m_root.get(); p = p->Parent)
        if (!p->Expanded || !p->Visible)
            return false;
    return true;
}

void TVirtualTree::SetFocused(TExplorerNode* node)
{
    if (node == m_root.get())
        node = nullptr;
    if (node == m_focused)
        return;
    TExplorerNode* old = m_focused;
    // The focus moves before either node is reported, so a view asking for FocusedRole in response
    // already gets false for the old node and true for the new one.
    m_focused = node;
    if (old)
        nodeChanged(old);
    if (node)
        nodeChanged(node);
    scheduleChange();
}

void TVirtualTree::SetSelected(TExplorerNode* node, bool selected)
{
    if (!node || node == m_root.get() || node->Selected == selected)
        return;
    node->Selected = selected;
    m_selectedCount += selected ? 1 : -1;
    nodeChanged(node);
    scheduleChange();
}

void TVirtualTree::ClearSelection()
{
    if (m_selectedCount == 0)
        return;
    // The walk ends as soon as the count reaches 0, so it does not visit the nodes after the last
    // selected one.
    for (TExplorerNode* n = GetFirst(); n && m_selectedCount > 0; n = GetNext(n)) {
        if (n->Selected) {
            n->Selected = false;
            --m_selectedCount;
            nodeChanged(n);
        }
    }
    m_selectedCount = 0;
    scheduleChange();
}

QList<TExplorerNode*> TVirtualTree::SelectedNodes() const
{
    QList<TExplorerNode*> r;
    if (m_selectedCount == 0)
        return r;
    r.reserve(m_selectedCount);
    for (TExplorerNode* n = GetFirst(); n && r.size() < m_selectedCount; n = GetNext(n))
        if (n->Selected)
            r << n;
    return r;
}

TExplorerNode* TVirtualTree::TopNode() const
{
    return m_top ? m_top : GetFirst();
}

void TVirtualTree::SetTopNode(TExplorerNode* node)
{
    if (node == m_root.get())
        node = nullptr;
    if (node == m_top)
        return;
    m_top = node;
    if (node)
        nodeChanged(node);
}

void TVirtualTree::ScrollIntoView(TExplorerNode* node, bool center)
{
    if (!node || node == m_root.get())
        return;
    // Opens the ancestors but not the node itself, and does not make hidden ones visible.
    for (TExplorerNode* p = node->Parent; p && p != m_root.get(); p = p->Parent)
        SetExpanded(p, true);
    if (ViewScrollTo)
        ViewScrollTo(node, center);
}

bool TVirtualTree::IsNodeInView(const TExplorerNode* node) const
{
    if (!node)
        return false;
    return ViewShowsNode ? ViewShowsNode(node) : IsShown(node);
}

// ---- update brackets and the change event ----------------------------------------

void TVirtualTree::BeginUpdate()
{
    // Brackets nest: two BeginUpdate calls need two EndUpdate calls, and just the step from 0 to 1
    // and the one back to 0 touch the model reset.
    if (m_updateCount++ == 0)
        beginResetModel();
}

void TVirtualTree::EndUpdate()
{
    if (m_updateCount <= 0)
        return;
    if (--m_updateCount == 0)
        endResetModel();
}

void TVirtualTree::scheduleChange()
{
    if (!OnChange)
        return;
    // Without a delay the handler runs inside the call that changed focus or selection.
    if (ChangeDelay <= 0) {
        m_changePending = false;
        OnChange(m_focused);
        return;
    }
    m_changePending = true;
    // Starting a running QTimer restarts it, so quick changes merge into one event: with a delay
    // of 300, changes at 0 and 200 ms fire once at 500 ms, with the node focused then.
    m_changeTimer->start(ChangeDelay);
}

void TVirtualTree::FlushChange()
{
    m_changeTimer->stop();
    if (!m_changePending)
        return;
    // Cleared before the call, so that a handler which changes the focus again can leave a new
    // event pending.
    m_changePending = false;
    if (OnChange)
        OnChange(m_focused);
}

void TVirtualTree::CancelPendingChange()
{
    m_changeTimer->stop();
    m_changePending = false;
}

void TVirtualTree::EndEditNode()
{
    if (!m_editing)
        return;
    // The callback runs while IsEditing still returns true; the flag falls after it returns.
    if (OnEndEdit)
        OnEndEdit();
    m_editing = false;
}

void TVirtualTree::CancelEditNode()
{
    if (!m_editing)
        return;
    if (OnCancelEdit)
        OnCancelEdit();
    m_editing = false;
}

// ---- columns --------------------------------------------------------------------

void TVirtualTree::SetColumns(const QStringList& captions, const QList<Qt::Alignment>& alignments)
{
    beginResetModel();
    m_captions = captions;
    m_alignments = alignments;
    m_hiddenColumns.clear();
    endResetModel();
}

void TVirtualTree::SetColumnVisible(int column, bool visible)
{
    // Removing first keeps a column from being listed twice when it is hidden repeatedly. The
    // column stays in the model and its count.
    m_hiddenColumns.removeAll(column);
    if (!visible)
        m_hiddenColumns << column;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString TVirtualTree::CellText(const TExplorerNode* node, int column) const
{
    if (!node)
        return QString();
    return GetText ? GetText(node, column) : node->Text;
}

// ---- QAbstractItemModel ------------------------------------------------------------

QModelIndex TVirtualTree::IndexOf(const TExplorerNode* node, int column) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    // The index carries the node's address, so NodeOf needs no search; it must not be used after
    // the node is freed.
    return createIndex(node->Row, column, const_cast<TExplorerNode*>(node));
}

TExplorerNode* TVirtualTree::NodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the root, which lets index and rowCount treat the top level like
    // any other.
    if (!index.isValid())
        return m_root.get();
    return static_cast<TExplorerNode*>(index.internalPointer());
}

QModelIndex TVirtualTree::index(int row, int column, const QModelIndex& parent) const
{
    const TExplorerNode* p = NodeOf(parent);
    if (!p || row < 0 || row >= p->Children.size() || column < 0 || column >= std::max(1, ColumnCount()))
        return QModelIndex();
    return createIndex(row, column, p->Children.at(row));
}

QModelIndex TVirtualTree::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    const TExplorerNode* n = NodeOf(child);
    if (!n || !n->Parent || n->Parent == m_root.get())
        return QModelIndex();
    return IndexOf(n->Parent);
}

int TVirtualTree::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention children hang on column 0, so cells further right report no rows.
    if (parent.column() > 0)
        return 0;
    const TExplorerNode* p = NodeOf(parent);
    return p ? int(p->Children.size()) : 0;
}

int TVirtualTree::columnCount(const QModelIndex&) const { return std::max(1, ColumnCount()); }

QVariant TVirtualTree::data(const QModelIndex& index, int role) const
{
    const TExplorerNode* n = index.isValid() ? NodeOf(index) : nullptr;
    if (!n)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(n, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignments.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    case NodeIdRole:
        return n->Id;
    case ExpandedRole:
        return n->Expanded;
    case NodeVisibleRole:
        return n->Visible;
    case SelectedRole:
        return n->Selected;
    case FocusedRole:
        return n == m_focused;
    case HighlightedRole:
        // The payload decides when there is one; the track is asked when Data is empty.
        return n->Data ? n->Data->Highlighted : (n->Track ? n->Track->Highlighted : false);
    case Qt::CheckStateRole:
        if (n->HasCheckBox && index.column() == 0)
            return n->Checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TVirtualTree::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_captions.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignments.value(section, Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags TVirtualTree::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!ReadOnly)
        f |= Qt::ItemIsEditable;
    const TExplorerNode* n = NodeOf(index);
    if (n && n->HasCheckBox && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TVirtualTree::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TExplorerNode* n = index.isValid() ? NodeOf(index) : nullptr;
    if (role != Qt::CheckStateRole || !n || !n->HasCheckBox)
        return false;
    // Qt::PartiallyChecked counts as unchecked here. The result is true even if the state was
    // already the requested one.
    SetChecked(n, value.toInt() == Qt::Checked);
    return true;
}

void TVirtualTree::SetCheckBox(TExplorerNode* node, bool on)
{
    if (!node || node == m_root.get())
        return;
    node->HasCheckBox = on;
    // Turning the box on again also clears an existing check mark.
    node->Checked = false;
    nodeChanged(node);
}

void TVirtualTree::SetChecked(TExplorerNode* node, bool checked)
{
    if (!node || !node->HasCheckBox || node->Checked == checked)
        return;
    node->Checked = checked;
    nodeChanged(node);
}

QList<TExplorerNode*> TVirtualTree::CheckedNodes() const
{
    QList<TExplorerNode*> r;
    for (TExplorerNode* n = GetFirst(); n; n = GetNext(n))
        if (n->HasCheckBox && n->Checked)
            r << n;
    return r;
}
