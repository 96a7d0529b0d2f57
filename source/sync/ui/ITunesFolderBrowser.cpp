/*
 * Shows the iTunes folders and playlists as a tree below one root node and translates between tree
 * nodes, their data and the entries of FolderAccess. The owner sets FolderAccess and the Show
 * switches, then calls Fill, which rebuilds the tree from the entries that pass the switches.
 * Nodes hold copies of the data, including the playlist ID by which EntryOf finds the entry again.
 * A double click hands a node's data to OnSelect.
 */
#include "sync/ui/ITunesFolderBrowser.h"

#include "core/ColumnIds.h"
#include "core/Errors.h"
#include "core/Language.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "sync/ITunesFolderData.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tree has one column: the playlist or folder name with its title count.
enum class TFolderColumn : int { Name };

const TTranslator Tr("TITunesFolderBrowser");

// Starts at Qt::UserRole, so these values do not clash with the roles Qt uses for text and icon.
enum : int { RoleId = Qt::UserRole, RoleName, RoleCount, RoleNotFolder, RoleNotEditable };

} // namespace

// The tree belongs to the panel, while this object belongs to ownerForm. The panel gets a new
// layout, so it should not have one already.
TITunesFolderBrowser::TITunesFolderBrowser(QWidget* panel, QWidget* ownerForm) : QObject(ownerForm)
{
    m_tree = new QTreeWidget(panel);
    m_tree->setObjectName(QStringLiteral("Tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    // The visible text can include a title count, so it is not the bare name and is not edited in
    // place.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keeps a double click for OnSelect alone, without folding the node as well.
    m_tree->setExpandsOnDoubleClick(false);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && OnSelect)
            OnSelect(NodeData(item));
    });
    // A right click selects the node under the mouse before the pop-up shows.
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A click on empty space finds no item and leaves the selection as it was.
        if (QTreeWidgetItem* item = m_tree->itemAt(pos))
            m_tree->setCurrentItem(item);
    });
}

// Reads back what AddNode stored; both must use the same roles. A null node gives default data.
TITunesNodeData TITunesFolderBrowser::NodeData(const QTreeWidgetItem* node)
{
    TITunesNodeData d;
    if (!node)
        return d;
    d.PlaylistID = node->data(ColId(TFolderColumn::Name), RoleId).toInt();
    d.Name = node->data(ColId(TFolderColumn::Name), RoleName).toString();
    d.TrackCount = node->data(ColId(TFolderColumn::Name), RoleCount).toInt();
    d.NotFolder = node->data(ColId(TFolderColumn::Name), RoleNotFolder).toBool();
    d.NotEditable = node->data(ColId(TFolderColumn::Name), RoleNotEditable).toBool();
    return d;
}

QString TITunesFolderBrowser::GetText(const TITunesNodeData& data)
{
    if (!data.NotFolder)
        return data.Name;
    const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
    const QString count = data.TrackCount == 1 ? Tr("1 Titel") : Tr("%1 Titel").arg(locale.toString(qint64(data.TrackCount)));
    return data.Name + QStringLiteral(" (") + count + QLatin1Char(')');
}

// A null parent makes a top-level node. The name is stored apart from the text, which may carry
// the count.
QTreeWidgetItem* TITunesFolderBrowser::AddNode(QTreeWidgetItem* parent, const TITunesNodeData& data)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    node->setData(ColId(TFolderColumn::Name), RoleId, data.PlaylistID);
    node->setData(ColId(TFolderColumn::Name), RoleName, data.Name);
    node->setData(ColId(TFolderColumn::Name), RoleCount, data.TrackCount);
    node->setData(ColId(TFolderColumn::Name), RoleNotFolder, data.NotFolder);
    node->setData(ColId(TFolderColumn::Name), RoleNotEditable, data.NotEditable);
    node->setText(ColId(TFolderColumn::Name), GetText(data));
    node->setIcon(ColId(TFolderColumn::Name), ExtractProgramIcon(data.NotFolder ? 131 : 90));
    return node;
}

// One matching switch is enough. An editable folder therefore passes with ShowEditablePlaylists
// even if ShowFolders is off.
bool TITunesFolderBrowser::passes(const TItunesFolderData* e) const
{
    return (ShowFolders && e->IsFolder) || (ShowEditablePlaylists && e->IsEditable)
           || (ShowOtherPlaylists && !e->IsFolder && !e->IsEditable);
}

// Adds the entry without testing it, so callers check passes first. A child that does not pass is
// left out together with everything below it.
void TITunesFolderBrowser::addFolderNode(QTreeWidgetItem* parent, TItunesFolderData* entry)
{
    TITunesNodeData d;
    d.Name = entry->Name;
    d.TrackCount = entry->TrackCount;
    d.PlaylistID = entry->PlaylistID;
    d.NotFolder = !entry->IsFolder;
    d.NotEditable = !entry->IsEditable;
    QTreeWidgetItem* node = AddNode(parent, d);
    for (TItunesFolderData* child : entry->Children)
        if (passes(child))
            addFolderNode(node, child);
}

// Rebuilds the whole tree. Clearing deletes the old nodes, so item pointers obtained before must
// not be used afterwards.
void TITunesFolderBrowser::Fill()
{
    // Checked before the tree is touched, so its content survives this exception.
    if (!FolderAccess)
        throw EMelomark(QStringLiteral("FolderAccess not assigned"));
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    TITunesNodeData root;
    root.Name = QStringLiteral("iTunes");
    m_root = AddNode(nullptr, root);
    for (TItunesFolderData* entry : FolderAccess->TopLevel())
        if (passes(entry)) {
            addFolderNode(m_root, entry);
            // The entry just added is the last child of the root.
            m_root->child(m_root->childCount() - 1)->setExpanded(true);
        }
    m_root->setExpanded(true);
    if (m_root->childCount() > 0)
        m_root->child(0)->setExpanded(true);
    m_tree->setCurrentItem(m_root);
    m_tree->setUpdatesEnabled(true);
}

// Looks the entry up by ID at each call, since nodes keep no pointer to it. A negative ID means no
// entry.
TItunesFolderData* TITunesFolderBrowser::EntryOf(const QTreeWidgetItem* node) const
{
    if (!node || !FolderAccess)
        return nullptr;
    const int id = node->data(ColId(TFolderColumn::Name), RoleId).toInt();
    return id < 0 ? nullptr : FolderAccess->FindByID(id);
}

// An empty path or two backslashes mean the root. Other paths are compared without regard to case,
// and the first match in tree order is returned. Entries filtered out by Fill are not found and
// give null, as does a call before the first Fill.
QTreeWidgetItem* TITunesFolderBrowser::FindNode(const QString& path) const
{
    if (!m_root)
        return nullptr;
    if (path == QLatin1String("\\\\") || path.isEmpty())
        return m_root;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (const TItunesFolderData* e = EntryOf(*it); e && e->Path.compare(path, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}
