/*
 * Shows the search's candidates as a three-level tree and writes the user's decisions back into
 * the list they came from. Each node apart from the placeholders carries a pointer to a row
 * object, and the row points at the item, album or track it stands for, so checking, renaming and
 * deleting change those objects directly. Titles are read from the database only when an album is
 * opened or its check box changes. Programmatic changes to the tree run with m_filling set, so
 * that itemChanged reacts to the user alone. SetResult has to come first, and closing through
 * Apply only records the consent: the caller reads Applied() and the list.
 */
#include "maintenance/ui/AutoSearchSamplerResultForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/WindowHelpers.h"
#include "database/Query.h"
#include "database/SamplerSearchLists.h"
#include "editing/ui/FileImageEditForm.h"
#include "explorer/ui/EditLinks.h"
#include "maintenance/AutoSearchSamplerResultLayout.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The first column names the album, its artist or the title, by the node's level.
enum class TSamplerResultColumn : int { Name, TrackCount, Folder, TrackNumber, Duration, FileName };
// Has to match the enum above, both arrays below and the header labels set in the constructor.
constexpr int kColumns = 6;
// Shares of the tree's width, adding up to 1. A viewport 800 wide gives the first column 280 and
// the second 40; at 300 wide the second would get 15 and is raised to its minimum of 20.
constexpr double kFirstWidths[kColumns] = {0.35, 0.05, 0.2, 0.05, 0.1, 0.25};
// Lower limits for the default widths only; a stored width is not held to them.
constexpr int kMinWidths[kColumns] = {100, 20, 25, 20, 60, 40};

} // namespace

// The data behind one node, as the in-place editor link sees it.
class TSearchSamplerRow : public TSearchSamplerGridRow {
public:
    TSearchSamplerRow(TAutoSearchSamplerResultForm* form, TKind kind) : Form(form), RowKind(kind) {}
    TKind Kind() const override { return RowKind; }
    // Gives the bare name, without the album count that refreshText appends to a group's text.
    QString Name() const override
    {
        switch (RowKind) {
        case rkGroup: return Item->AlbumName;
        case rkAlbum: return Album->ArtistName;
        case rkTitle: return Track->Title;
        }
        return QString();
    }
    // Writes straight into the result list, then lets the form bring the node up to date. For a
    // title nothing happens.
    void SetName(const QString& name) override
    {
        if (RowKind == rkGroup)
            Item->AlbumName = name;
        else if (RowKind == rkAlbum)
            Album->ArtistName = name;
        else
            return;
        if (Node)
            Form->NameEdited(Node);
    }

    TAutoSearchSamplerResultForm* Form;
    TKind RowKind;
    // Set by addNode and not owned. DeleteSelected frees nodes but leaves their rows in m_rows, so
    // use this pointer only for a row that was reached through a living node.
    QTreeWidgetItem* Node = nullptr;
    // How many of these are set depends on the kind: a group has Item, an album Item and Album, a
    // title all three. They point into the result list, which has to outlive the rows.
    TAutoSearchSamplerItem* Item = nullptr;
    TSamplerAlbumItem* Album = nullptr;
    TTrackDetailItem* Track = nullptr;
};

namespace {

// Only the first column of an album name or an artist is edited; titles
// show their name read-only so that it can be copied.
class SamplerDelegate : public QStyledItemDelegate {
public:
    explicit SamplerDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // The editor widget belongs to the link, so the parent offered by the view is not used.
    // Returning nullptr tells the view that the cell is not edited.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        m_link.reset();
        if (index.column() != 0)
            return nullptr;
        m_link.reset(new TSearchSamplerEditLink());
        if (!m_link->PrepareEdit(m_tree, index, 0) || !m_link->EditControl()) {
            m_link.reset();
            return nullptr;
        }
        QWidget* editor = m_link->EditControl();
        // The delegate's signals are not const, but Qt declares createEditor const.
        auto* self = const_cast<SamplerDelegate*>(this);
        // Commit has to come before close: commitData makes the view call setModelData, which
        // still needs m_link, while closeEditor leads to destroyEditor, which lets the link go.
        m_link->OnTreeEndEditing = [self, editor](bool commit) {
            if (commit)
                emit self->commitData(editor);
            emit self->closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
        };
        return editor;
    }
    // The view calls this when editing starts and again when the layout changes. The edit begins
    // only while the editor is still hidden, after its bounds are set; later calls just move it.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_link && editor == m_link->EditControl()) {
            m_link->SetBounds(option.rect);
            if (!editor->isVisible())
                m_link->BeginEdit();
            return;
        }
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }
    // The base class would copy the cell's text into the editor, and for a group that text
    // includes the album count.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_link && editor == m_link->EditControl())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // The model is not written here. The base class would change only the node's text, while the
    // new name has to reach the object in the result list.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        if (m_link && editor == m_link->EditControl())
            m_link->EndEdit();
    }
    // The base class would schedule the editor for deletion itself, a second time for an editor
    // that the link already disposes of.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_link && editor == m_link->EditControl()) {
            // The link hands its editor to the garbage collector.
            m_link.reset();
            return;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    QTreeWidget* m_tree;
    // Let go through TEditLinkPtr: the edit is closed from inside the
    // link's own key handler, which must not free it under itself.
    mutable TEditLinkPtr<TSearchSamplerEditLink> m_link;
};

} // namespace

TAutoSearchSamplerResultForm::TAutoSearchSamplerResultForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TAutoSearchSamplerResultForm"))
{
    ResizeDesignedDialog(this, 820, 560);
    lblDialog->setText(tr("Gefundene Compilations"));
    lblDialogDescription->setText(tr("Wählen Sie die Alben ab, die bleiben sollen, wo sie sind. Album- und Interpretennamen können Sie "
                                     "mit F2 ändern."));
    SetDialogImage(194);
    btnOK->setText(tr("&Anwenden"));
    // Drops the connections from the button to this form that the base class may have made, so
    // that a click runs Apply alone. It has to stand before the new connect, which it would
    // otherwise remove too.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { Apply(); });

    auto* body = new QWidget(this);
    // 804 by 432 in the design size: 8 free on either side, 78 above for the dialog's heading and
    // 50 below for the buttons.
    body->setGeometry(8, 78, 820 - 16, 560 - 78 - 50);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(body);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Tree = new QTreeWidget(body);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(kColumns);
    Tree->setHeaderLabels({tr("Album") + QStringLiteral(" / ") + tr("Interpret") + QStringLiteral(" / ") + tr("Titel"),
                           tr("Anzahl Titel"), tr("Ordner"), tr("Titel-Nummer"), tr("Dauer"), tr("Dateiname")});
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Clicks and keys in the tree start no edit; editing begins through RenameFocused.
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setAllColumnsShowFocus(true);
    Tree->setUniformRowHeights(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view does not take ownership of a delegate; the tree frees it as its parent.
    Tree->setItemDelegate(new SamplerDelegate(Tree));
    for (int i = 0; i < kColumns; ++i)
        Tree->header()->resizeSection(i, std::max(kMinWidths[i], Tree->header()->sectionSize(i)));
    Tree->header()->setMinimumSectionSize(20);
    v->addWidget(ToolBar1);
    v->addWidget(Tree, 1);
    // Needs ToolBar1, which it fills.
    buildActions();
    // In the order group, album, title, as addNode picks them. They have to be loaded before
    // SetResult creates the first node.
    const int images[3] = {2, 20, 177};
    for (int i = 0; i < 3; ++i)
        m_icons[i] = QIcon(LoadProgramIconPixmap(images[i], 16));

    // Only albums load on opening; the children of a group are already there from fill.
    connect(Tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        if (Level(node) == 1)
            RunLogged([&] { LoadTitles(node); });
    });
    // Qt also emits this for changes made by code, which is why those run under m_filling.
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int column) { itemChanged(node, column); });
    // For a scroll area such as the tree the point is relative to the viewport, not to the widget.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Tree->viewport()->mapToGlobal(p)); });
}

// Members such as m_rows are destroyed before the base class deletes the child widgets, so without
// the clear the nodes would outlive their rows for a while.
TAutoSearchSamplerResultForm::~TAutoSearchSamplerResultForm()
{
    // Apply stores the widths as well; this covers closing the window in another way.
    RunLogged([this] { storeColumnWidths(); });
    // The nodes point at the rows: they go first.
    Tree->clear();
}

void TAutoSearchSamplerResultForm::buildActions()
{
    // Creates one action and stores it in the given member. An image of -1 means no icon, an empty
    // key no shortcut.
    auto make = [this](QAction*& a, const char* name, const QString& caption, int image, const QKeySequence& key = {}) {
        a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (image >= 0)
            a->setIcon(QIcon(LoadProgramIconPixmap(image, 16)));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the form itself makes its shortcut work in the whole window, not
        // just through the tool bar or the menu.
        addAction(a);
    };
    make(acSave, "acSave", tr("Speichern und Schließen"), -1);
    make(acRename, "acRename", tr("Umbenennen"), -1, QKeySequence(Qt::Key_F2));
    make(acManageEmbeddedPictures, "acManageEmbeddedPictures", tr("Eingebettete Bilder bearbeiten..."), -1,
         QKeySequence(Qt::CTRL | Qt::Key_M));
    make(acDelete, "acDelete", tr("Löschen"), -1, QKeySequence(Qt::Key_Delete));
    make(acSelectAll, "acSelectAll", tr("Alle auswählen"), -1);
    make(acDeselectAll, "acDeselectAll", tr("Alle abwählen"), -1);
    make(acExpandAll, "acExpandAll", tr("Alle ausklappen"), -1);
    make(acCollapseAll, "acCollapseAll", tr("Alle einklappen"), -1);
    make(acClose, "acClose", tr("Schließen"), -1);
    connect(acSave, &QAction::triggered, this, [this] { Apply(); });
    connect(acRename, &QAction::triggered, this, [this] {
        // Posted, so that the key or menu event ends first.
        QTimer::singleShot(0, this, [this] { RenameFocused(); });
    });
    connect(acManageEmbeddedPictures, &QAction::triggered, this, [this] { RunLogged([this] { ManageEmbeddedPictures(); }); });
    connect(acDelete, &QAction::triggered, this, [this] { RunLogged([this] { DeleteSelected(); }); });
    connect(acSelectAll, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(acDeselectAll, &QAction::triggered, this, [this] { SelectAll(false); });
    auto expand = [this](bool on) {
        if (on)
            Tree->expandAll();
        else
            Tree->collapseAll();
        // Opening or closing the nodes moves the rows, so the current node, or else the first one,
        // is brought back into sight.
        QTreeWidgetItem* focus = Tree->currentItem() ? Tree->currentItem() : Tree->topLevelItem(0);
        if (focus)
            Tree->scrollToItem(focus);
    };
    connect(acExpandAll, &QAction::triggered, this, [expand] { expand(true); });
    connect(acCollapseAll, &QAction::triggered, this, [expand] { expand(false); });
    // QDialog turns close() into reject(), so the question about unsaved changes is asked here
    // too.
    connect(acClose, &QAction::triggered, this, [this] { close(); });

    for (QAction* a : {acSave, acRename, acManageEmbeddedPictures, acDelete})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {acSelectAll, acDeselectAll, acExpandAll, acCollapseAll})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acClose);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (QAction* a : {acRename, acDelete, acManageEmbeddedPictures})
        PopupMenu1->addAction(a);
    PopupMenu1->addSeparator();
    for (QAction* a : {acSelectAll, acDeselectAll, acExpandAll, acCollapseAll})
        PopupMenu1->addAction(a);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acSave);
    PopupMenu1->addAction(acClose);
}

int TAutoSearchSamplerResultForm::Level(const QTreeWidgetItem* node)
{
    // Null gives 0 as well, the same as a group node.
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

TSearchSamplerRow* TAutoSearchSamplerResultForm::RowOf(const QTreeWidgetItem* node) const
{
    if (!node)
        return nullptr;
    // A void pointer has to be cast back to exactly the type it was stored as, here TEditLinkRow,
    // before going down to the derived class. A placeholder has no data in this role and gives
    // nullptr, which is how the other methods recognise it.
    return static_cast<TSearchSamplerRow*>(static_cast<TEditLinkRow*>(node->data(0, EditLinkRowRole).value<void*>()));
}

TSearchSamplerGridRow* TAutoSearchSamplerResultForm::EditRowOf(const QTreeWidgetItem* node) const { return RowOf(node); }

QTreeWidgetItem* TAutoSearchSamplerResultForm::addNode(QTreeWidgetItem* parent, std::unique_ptr<TSearchSamplerRow> row)
{
    auto* node = new QTreeWidgetItem();
    row->Node = node;
    // The raw pointer stays valid after the move below: m_rows may reallocate, but that moves the
    // owning pointers and not the rows.
    node->setData(0, EditLinkRowRole, QVariant::fromValue<void*>(static_cast<TEditLinkRow*>(row.get())));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // Titles get no check box: they can be deleted singly but not unchecked.
    if (row->RowKind != TSearchSamplerGridRow::rkTitle)
        flags |= Qt::ItemIsUserCheckable;
    node->setFlags(flags);
    node->setIcon(0, m_icons[row->RowKind == TSearchSamplerGridRow::rkGroup ? 0 : row->RowKind == TSearchSamplerGridRow::rkAlbum ? 1 : 2]);
    m_rows.push_back(std::move(row));
    if (parent)
        parent->addChild(node);
    else
        Tree->addTopLevelItem(node);
    // Comes last because it finds the row through the node's data.
    refreshText(node);
    return node;
}

void TAutoSearchSamplerResultForm::refreshText(QTreeWidgetItem* node)
{
    TSearchSamplerRow* row = RowOf(node);
    if (!row)
        return;
    // The old value is put back at the end instead of false, so that a call from within fill or
    // LoadTitles does not end their protection early.
    const bool filling = m_filling;
    m_filling = true;
    switch (row->RowKind) {
    case TSearchSamplerGridRow::rkGroup: {
        const int n = row->Item->Albums.Count();
        // With 12 albums the name Hits shows as "Hits  [12 Alben]". The suffix is display only and
        // is not part of AlbumName.
        node->setText(ColId(TSamplerResultColumn::Name), row->Item->AlbumName + QStringLiteral("  [")
                             + (n == 1 ? tr("1 Album") : tr("%1 Alben").arg(QLocale().toString(n))) + QLatin1Char(']'));
        // Setting a state is also what makes the box appear; the checkable flag alone draws none.
        node->setCheckState(0, row->Item->Selected ? Qt::Checked : Qt::Unchecked);
        break;
    }
    case TSearchSamplerGridRow::rkAlbum:
        node->setText(ColId(TSamplerResultColumn::Name), row->Album->ArtistName);
        node->setText(ColId(TSamplerResultColumn::TrackCount), QString::number(row->Album->TrackCount));
        node->setText(ColId(TSamplerResultColumn::Folder), row->Album->FolderName);
        node->setCheckState(0, row->Album->Selected ? Qt::Checked : Qt::Unchecked);
        break;
    case TSearchSamplerGridRow::rkTitle:
        node->setText(ColId(TSamplerResultColumn::Name), row->Track->Title);
        node->setText(ColId(TSamplerResultColumn::TrackNumber), QString::number(row->Track->TrackNumber));
        node->setText(ColId(TSamplerResultColumn::Duration), QString::fromLatin1(FormatDuration(row->Track->Duration)));
        node->setText(ColId(TSamplerResultColumn::FileName), row->Track->FileName);
        break;
    }
    m_filling = filling;
}

// The list is kept by pointer and has to outlive the window's use of it. Null leaves the tree
// empty.
void TAutoSearchSamplerResultForm::SetResult(TAutoSearchSamplerDetailList* list)
{
    m_list = list;
    fill();
}

void TAutoSearchSamplerResultForm::fill()
{
    m_filling = true;
    // Nodes before rows, because the nodes hold raw pointers to them.
    Tree->clear();
    m_rows.clear();
    m_loaded.clear();
    for (int i = 0; m_list && i < m_list->Count(); ++i) {
        TAutoSearchSamplerItem* item = m_list->GetItem(i);
        if (item->DeleteAll)
            continue;
        auto group = std::make_unique<TSearchSamplerRow>(this, TSearchSamplerGridRow::rkGroup);
        group->Item = item;
        QTreeWidgetItem* gNode = addNode(nullptr, std::move(group));
        for (int j = 0; j < item->Albums.Count(); ++j) {
            TSamplerAlbumItem* album = item->Albums.GetItem(j);
            if (album->Delete)
                continue;
            auto row = std::make_unique<TSearchSamplerRow>(this, TSearchSamplerGridRow::rkAlbum);
            row->Item = item;
            row->Album = album;
            QTreeWidgetItem* aNode = addNode(gNode, std::move(row));
            // A placeholder, so that the album can be opened; its titles are
            // read then.
            aNode->addChild(new QTreeWidgetItem());
        }
        // Works only because addNode has already put the node into the tree; Qt ignores the call
        // for a node without a view.
        gNode->setExpanded(true);
    }
    m_filling = false;
    // Gives renaming and deleting a target from the start.
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
}

void TAutoSearchSamplerResultForm::LoadTitles(QTreeWidgetItem* albumNode)
{
    TSearchSamplerRow* row = RowOf(albumNode);
    // Called on each opening and each change of an album's check box, so repeated calls have to
    // end here; otherwise the titles would be added twice.
    if (!row || row->RowKind != TSearchSamplerGridRow::rkAlbum || m_loaded.contains(row->Album))
        return;
    m_loaded.insert(row->Album);
    const bool filling = m_filling;
    m_filling = true;
    // Only the placeholder is there before the first load.
    while (albumNode->childCount() > 0 && !RowOf(albumNode->child(0)))
        delete albumNode->takeChild(0);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The fields are read by position below, so a change to the column order has to be made there
    // too. The track ID settles the order of titles with the same track number.
    q->SQL = QStringLiteral("select trackid, tracknumber, TrackName, duration, filename, sourcefilename from title "
                            "where main=1 and deleted = 0 and albumid = ? order by tracknumber, trackid");
    q->Params = {row->Album->AlbumId};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        auto t = std::make_unique<TTrackDetailItem>();
        t->TrackID = q->Fields(0)->AsInteger();
        t->TrackNumber = q->Fields(1)->AsInteger();
        t->Title = q->Fields(2)->AsString();
        t->Duration = q->Fields(3)->AsFloat();
        t->FileName = q->Fields(4)->AsString();
        if (t->FileName.isEmpty())
            t->FileName = q->Fields(5)->AsString();
        // The album in the result list takes ownership, and the row gets only the pointer. That is
        // how a title's Delete flag, set later, ends up in the result.
        TTrackDetailItem* track = row->Album->Tracks.Add(std::move(t));
        auto title = std::make_unique<TSearchSamplerRow>(this, TSearchSamplerGridRow::rkTitle);
        title->Item = row->Item;
        title->Album = row->Album;
        title->Track = track;
        addNode(albumNode, std::move(title));
    }
    m_filling = filling;
}

void TAutoSearchSamplerResultForm::itemChanged(QTreeWidgetItem* node, int column)
{
    if (m_filling || column != ColId(TSamplerResultColumn::Name))
        return;
    TSearchSamplerRow* row = RowOf(node);
    if (!row || row->RowKind == TSearchSamplerGridRow::rkTitle)
        return;
    // Setting check states below emits this signal again. The guard stops the recursion and also
    // keeps a click on a group from loading the titles of all its albums.
    m_filling = true;
    const bool on = node->checkState(0) == Qt::Checked;
    if (row->RowKind == TSearchSamplerGridRow::rkGroup) {
        row->Item->Selected = on;
        for (int i = 0; i < node->childCount(); ++i) {
            if (TSearchSamplerRow* a = RowOf(node->child(i))) {
                a->Album->Selected = on;
                node->child(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            }
        }
    } else {
        row->Album->Selected = on;
        QTreeWidgetItem* parent = node->parent();
        // A group stays checked while at least one of its albums is. Of three checked albums,
        // unchecking two leaves the group checked and unchecking the third clears it.
        bool any = false;
        for (int i = 0; i < parent->childCount(); ++i)
            any = any || parent->child(i)->checkState(0) == Qt::Checked;
        parent->setCheckState(0, any ? Qt::Checked : Qt::Unchecked);
        row->Item->Selected = any;
    }
    m_filling = false;
    m_changed = true;
    // Has to wait until the new state is in place; a group loads nothing here.
    if (row->RowKind == TSearchSamplerGridRow::rkAlbum)
        RunLogged([&] { LoadTitles(node); });
}

void TAutoSearchSamplerResultForm::SelectAll(bool on)
{
    if (!m_list)
        return;
    for (int i = 0; i < m_list->Count(); ++i) {
        TAutoSearchSamplerItem* item = m_list->GetItem(i);
        if (item->DeleteAll)
            continue;
        // The list is changed first and the nodes are then redrawn from it, so no itemChanged
        // handling is needed. Entries already marked deleted keep their flags.
        item->Selected = on;
        for (int j = 0; j < item->Albums.Count(); ++j)
            if (!item->Albums.GetItem(j)->Delete)
                item->Albums.GetItem(j)->Selected = on;
    }
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = Tree->topLevelItem(i);
        refreshText(g);
        for (int j = 0; j < g->childCount(); ++j)
            refreshText(g->child(j));
    }
    m_changed = true;
}

void TAutoSearchSamplerResultForm::DeleteSelected()
{
    QList<QTreeWidgetItem*> selected = Tree->selectedItems();
    if (selected.isEmpty() && Tree->currentItem())
        selected << Tree->currentItem();
    if (selected.isEmpty())
        return;
    if (!AskYesNo(tr("Möchten Sie die markierten Einträge wirklich löschen?"), false))
        return;
    // The node that takes the focus: the previous sibling of the first
    // selected node, else its parent, else its next unselected sibling.
    const QSet<QTreeWidgetItem*> gone(selected.begin(), selected.end());
    QTreeWidgetItem* first = selected.first();
    // selectedItems() promises no order, so the tree is walked from the top to find the uppermost
    // selected node.
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (gone.contains(*it)) {
            first = *it;
            break;
        }
    // Gives nullptr beyond either end: negative positions are caught here, and Qt returns null for
    // those past the last node.
    auto sibling = [this](QTreeWidgetItem* n, int delta) -> QTreeWidgetItem* {
        QTreeWidgetItem* p = n->parent();
        const int i = (p ? p->indexOfChild(n) : Tree->indexOfTopLevelItem(n)) + delta;
        if (i < 0)
            return nullptr;
        return p ? p->child(i) : Tree->topLevelItem(i);
    };
    QTreeWidgetItem* focus = sibling(first, -1);
    if (!focus)
        focus = first->parent();
    // Reached without a focus only for a top-level node that is the first one. With groups A, B
    // and C and the first two selected, step 1 finds B, which goes as well, and step 2 settles on
    // C.
    for (int d = 1; !focus; ++d) {
        QTreeWidgetItem* next = sibling(first, d);
        if (!next)
            break;
        if (!gone.contains(next))
            focus = next;
    }
    // Looks at the ancestors only, not at the node itself.
    auto inside = [&](QTreeWidgetItem* n) {
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            if (gone.contains(p))
                return true;
        return false;
    };
    while (focus && (gone.contains(focus) || inside(focus)))
        focus = focus->parent();
    m_filling = true;
    // Only flags are set and the objects stay in the list. For a group DeleteAll alone is set; the
    // Delete flags of its albums are not touched.
    for (QTreeWidgetItem* n : selected) {
        if (TSearchSamplerRow* row = RowOf(n)) {
            switch (row->RowKind) {
            case TSearchSamplerGridRow::rkGroup: row->Item->DeleteAll = true; break;
            case TSearchSamplerGridRow::rkAlbum: row->Album->Delete = true; break;
            case TSearchSamplerGridRow::rkTitle: row->Track->Delete = true; break;
            }
        }
    }
    // Decided before any node goes: a node inside a deleted one goes with it.
    QList<QTreeWidgetItem*> roots;
    for (QTreeWidgetItem* n : selected)
        if (!inside(n))
            roots << n;
    // A node's destructor takes it out of its parent and frees its children. If a group and one of
    // its albums are both selected, only the group is in roots; otherwise the album would be freed
    // twice.
    qDeleteAll(roots);
    m_filling = false;
    m_changed = true;
    if (!focus)
        focus = Tree->topLevelItem(0);
    if (focus) {
        Tree->setCurrentItem(focus);
        Tree->scrollToItem(focus);
    }
}

void TAutoSearchSamplerResultForm::RenameFocused()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    Tree->setFocus();
    // An explicit call edits despite NoEditTriggers.
    Tree->editItem(node, 0);
}

void TAutoSearchSamplerResultForm::NameEdited(QTreeWidgetItem* node)
{
    // Puts the album count back behind a group's new name.
    refreshText(node);
    m_changed = true;
    // A renamed entry counts as wanted. For an unchecked group this goes through itemChanged and
    // checks its albums too. Titles lack the flag and are left alone.
    if (node->checkState(0) != Qt::Checked && (node->flags() & Qt::ItemIsUserCheckable))
        node->setCheckState(0, Qt::Checked); // itemChanged selects it
}

void TAutoSearchSamplerResultForm::ManageEmbeddedPictures()
{
    // The shortcut works in the whole window, so the call is ignored unless the focus is in the
    // tree or in an editor inside it.
    if (!Tree->hasFocus() && !Tree->viewport()->hasFocus() && !Tree->isAncestorOf(focusWidget()))
        return;
    if (!CheckAvailableRAM(50))
        return;
    // An open in-place edit ends when its editor loses the focus.
    Tree->setFocus();
    // The pointer frees the editor at the end of this method, although the window is its parent.
    std::unique_ptr<TFileImageEditForm> editor(CreateMmkForm<TFileImageEditForm>(this));
    QList<QTreeWidgetItem*> nodes = Tree->selectedItems();
    if (nodes.isEmpty() && Tree->currentItem())
        nodes << Tree->currentItem();
    {
        THourglass wait;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select trackid, filename, sourcefilename from title where albumid = ? and main=1 and deleted = 0 "
                                "order by tracknumber, trackid");
        for (QTreeWidgetItem* n : nodes) {
            TSearchSamplerRow* row = RowOf(n);
            if (!row)
                continue;
            // Starts empty for each selected node, so repeated file names are dropped within one
            // node.
            QSet<QString> seen;
            auto add = [&](const QString& file, int trackId) {
                if (!file.isEmpty() && !seen.contains(file)) {
                    seen.insert(file);
                    editor->AddFile(file, trackId);
                }
            };
            if (row->RowKind == TSearchSamplerGridRow::rkTitle) {
                // The row already holds the file name with the fallback applied, so no query is
                // needed.
                add(row->Track->FileName, row->Track->TrackID);
                continue;
            }
            QList<int> albums;
            if (row->RowKind == TSearchSamplerGridRow::rkAlbum) {
                albums << row->Album->AlbumId;
            } else {
                // A group stands for its albums, except those marked deleted in this window.
                for (int j = 0; j < row->Item->Albums.Count(); ++j)
                    if (!row->Item->Albums.GetItem(j)->Delete)
                        albums << row->Item->Albums.GetItem(j)->AlbumId;
            }
            for (int albumId : albums) {
                q->Params = {albumId};
                q->Open();
                for (; !q->Eof(); q->Next())
                    add(q->Fields(1)->AsString().isEmpty() ? q->Fields(2)->AsString() : q->Fields(1)->AsString(),
                        q->Fields(0)->AsInteger());
                q->Close();
            }
        }
    }
    // Comes after the last AddFile, once the whole set of files is known.
    editor->InitView();
    editor->exec();
    if (editor->Changed() && OnPicturesChanged)
        OnPicturesChanged();
}

void TAutoSearchSamplerResultForm::showEvent(QShowEvent* event)
{
    TDialogBaseForm::showEvent(event);
    // Runs on the first show only, when the tree has its real width; later shows keep what the
    // user has set.
    if (m_widthsSet)
        return;
    m_widthsSet = true;
    const int w = Tree->viewport()->width();
    // Widths are stored for 96 pixels per inch. At 144 the scale is 1.5, so a stored 200 becomes
    // 300 here, and storeColumnWidths turns 300 back into 200.
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    const TAutoSearchSamplerResultLayout layout = TAutoSearchSamplerResultLayout::Load(kColumns);
    for (int i = 0; i < kColumns; ++i) {
        const int first = std::max(kMinWidths[i], int(std::lround(w * kFirstWidths[i])));
        // Zero or less means that no width is stored, and the default share is used.
        const int stored = layout.ColumnWidths.at(i);
        Tree->header()->resizeSection(i, stored > 0 ? std::max(1, int(std::lround(stored * scale))) : first);
    }
}

void TAutoSearchSamplerResultForm::storeColumnWidths()
{
    // Before the first show the header has only provisional widths, which would overwrite the
    // stored ones.
    if (!m_widthsSet)
        return;
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    TAutoSearchSamplerResultLayout layout;
    for (int i = 0; i < kColumns; ++i)
        layout.ColumnWidths << int(std::lround(Tree->header()->sectionSize(i) / (scale > 0 ? scale : 1.0)));
    layout.Save();
}

// Applies nothing itself. It clears m_changed so that no question about unsaved changes can
// follow, and closes with accept(), which does not pass through reject().
void TAutoSearchSamplerResultForm::Apply()
{
    storeColumnWidths();
    m_applied = true;
    m_changed = false;
    accept();
}

// True means that the caller may go on and reject. After Yes the answer is false as well, because
// Apply has already closed the window as accepted and a reject would undo that.
bool TAutoSearchSamplerResultForm::askSave()
{
    if (!m_changed)
        return true;
    const int b = MessageBoxQuestion(tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
    if (b == qbYes) {
        Apply();
        return false;
    }
    return b == qbNo;
}

void TAutoSearchSamplerResultForm::reject()
{
    // While the question is open, another attempt to close would come back here and ask a second
    // time.
    if (m_closing)
        return;
    m_closing = true;
    const bool go = askSave();
    m_closing = false;
    if (go)
        TDialogBaseForm::reject();
}
