/*
 * Shows the folder nodes of a TFileSystemView as tree items and turns clicks, edits and drops on
 * them back into calls of the view. An item keeps only its folder's path, not its node, so a
 * rebuild can throw the items away and the folder is found again by path. Operations that change
 * folders run on the view first, then Rebuild copies its nodes, and focusing and listing follow.
 * While m_filling is set, the tree's signals come from the panel's own changes and are ignored.
 */
#include "FileSystemViewPanel.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "explorer/FileDragDrop.h"
#include "explorer/FileSystemView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Holds the folder's path. The top item carries an empty one, which the methods below take as "not
// a real folder".
constexpr int kPathRole = Qt::UserRole + 1;
} // namespace

TFileSystemViewPanel::TFileSystemViewPanel(TFileSystemView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("TFileSystemViewPanel"));
    // The source is set on the class, not for this panel, and captures nothing, so it stays valid
    // after the panel is gone.
    TFileDragDrop::SetClipboardSource([] { return QApplication::clipboard()->mimeData(); });
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("fsTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    m_treeViewport = m_tree->viewport();
    m_tree->viewport()->installEventFilter(this);
    lay->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            listFiles();
    });
    // Only an edit begun by StartRename counts: it leaves the path in m_editPath, which is cleared
    // here so that one edit gives one rename.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it) {
        if (m_filling || m_editPath.isEmpty())
            return;
        const QString path = it->data(0, kPathRole).toString();
        if (path != m_editPath)
            return;
        m_editPath.clear();
        const QString name = it->text(0);
        // RenameFolder ends in Rebuild, which deletes all items. Queued, it runs after the tree
        // has finished handling this change, and it works on copies of path and name because the
        // item may be gone by then.
        QMetaObject::invokeMethod(this, [this, path, name] { RenameFolder(path, name); }, Qt::QueuedConnection);
    });
    // The view's own changes: a folder tree read again, a folder it opened
    // to show a title.
    m_view->OnFolderTreeChanged = [this] { Rebuild(); };
    m_view->OnListFolderChanged = [this](const QString& folder) { focusItem(folder); };
    Rebuild();
}

// Both callbacks capture the panel, so they must go before it does. The view has to be alive at
// this point.
TFileSystemViewPanel::~TFileSystemViewPanel()
{
    m_view->OnFolderTreeChanged = nullptr;
    m_view->OnListFolderChanged = nullptr;
}

void TFileSystemViewPanel::addNode(QTreeWidgetItem* parent, const TFsNode* node)
{
    // Built while detached from the tree widget: the widget's model then
    // takes the whole tree in one insertion instead of one per folder. One
    // shared icon: each icon of its own would decode its pictures again.
    if (m_folderIcon.isNull())
        m_folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon& folder = m_folderIcon;
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(node->Children.size()));
    for (const auto& child : node->Children) {
        auto* it = new QTreeWidgetItem(QStringList{child->Caption});
        it->setData(0, kPathRole, child->Path);
        it->setIcon(0, folder);
        // Items are not editable by default, and editItem would open nothing without this flag.
        // The top item does not get it.
        it->setFlags(it->flags() | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        if (child->Count > 0)
            it->setToolTip(0, QString::number(child->Count));
        addNode(it, child.get());
        children << it;
    }
    parent->addChildren(children);
}

void TFileSystemViewPanel::Rebuild()
{
    // Clearing the tree now would delete the item under the open editor, so the rebuild is tried
    // again every 100 ms. Until then callers go on with the old items.
    if (const auto* editor = m_tree->viewport()->findChild<QLineEdit*>(); editor && editor->isVisible()) {
        // The folder being renamed keeps its item until the edit ends.
        QTimer::singleShot(100, this, [this] { Rebuild(); });
        return;
    }
    // Clearing and filling move the current item, and each move would otherwise list files from a
    // half-built tree.
    m_filling = true;
    m_tree->clear();
    if (const TFsNode* root = m_view->RootNode()) {
        auto* top = new QTreeWidgetItem(QStringList{root->Caption});
        top->setData(0, kPathRole, QString());
        top->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
        addNode(top, root);
        m_tree->addTopLevelItem(top);
    }
    m_tree->expandAll();
    m_filling = false;
    focusItem(m_view->ListFolder());
}

// An empty path means the top item; a path without an item leaves the focus where it was.
// m_filling is false on return, so a caller that is filling the tree must finish that first, as
// Rebuild does.
void TFileSystemViewPanel::focusItem(const QString& path)
{
    QTreeWidgetItem* it = path.isEmpty() ? m_tree->topLevelItem(0) : itemOfPath(path);
    if (!it)
        return;
    m_filling = true;
    m_tree->setCurrentItem(it);
    m_tree->scrollToItem(it, QAbstractItemView::EnsureVisible);
    m_filling = false;
}

QTreeWidgetItem* TFileSystemViewPanel::itemOfPath(const QString& path) const
{
    // Both sides are cleaned, so "/music/a/../b/" finds the item of "/music/b". The top item's
    // empty path is ruled out separately.
    const QString wanted = QDir::cleanPath(path);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (QDir::cleanPath((*it)->data(0, kPathRole).toString()) == wanted && !(*it)->data(0, kPathRole).toString().isEmpty())
            return *it;
    return nullptr;
}

QString TFileSystemViewPanel::CurrentFolder() const
{
    const QTreeWidgetItem* it = m_tree->currentItem();
    return it ? it->data(0, kPathRole).toString() : QString();
}

void TFileSystemViewPanel::error(const QString& text)
{
    TQuestion q;
    q.Kind = TQuestionKind::Error;
    q.Text = text;
    AskQuestion(q);
}

bool TFileSystemViewPanel::ShowFolder(const QString& path)
{
    QTreeWidgetItem* it = itemOfPath(path);
    if (!it)
        return false;
    if (!QFileInfo(path).isDir()) {
        error(tr("Das Verzeichnis \"%1\" existiert nicht mehr.").arg(path));
        // The view has to read the folder again first, as Rebuild only copies the nodes the view
        // holds.
        RunLogged([&] { m_view->RefreshFolder(path); });
        Rebuild();
        return false;
    }
    focusItem(path);
    // focusItem keeps the selection signal from listing, so the list is filled explicitly.
    listFiles();
    return true;
}

void TFileSystemViewPanel::SetShowChildren(bool on)
{
    m_view->SetShowChildren(on);
    listFiles();
}

void TFileSystemViewPanel::listFiles()
{
    const QString path = CurrentFolder();
    RunLogged([&] { m_view->FillListView(path, true); });
}

bool TFileSystemViewPanel::StartRename()
{
    QTreeWidgetItem* it = m_tree->currentItem();
    if (!it || it->data(0, kPathRole).toString().isEmpty())
        return false;
    // Set before the editor opens, so that the itemChanged handler knows the edit as its own.
    m_editPath = it->data(0, kPathRole).toString();
    m_tree->editItem(it, 0);
    return true;
}

bool TFileSystemViewPanel::RenameFolder(const QString& path, const QString& newName)
{
    TFsNode* node = m_view->NodeOfPath(path);
    if (!node)
        return false;
    const QString name = newName.trimmed();
    bool ok = false;
    // An empty or unchanged name touches nothing on disk; the Rebuild below puts the node's
    // caption back into the item.
    if (name.isEmpty() || name == QFileInfo(path).fileName()) {
        ok = false;
    } else if (!QFileInfo(path).isDir()) {
        error(tr("Das Verzeichnis \"%1\" existiert nicht mehr.").arg(path));
        RunLogged([&] { m_view->RefreshFolder(path); });
    } else {
        RunLogged([&] { ok = m_view->renameDirectory(node, path, name); });
        if (!ok && !m_view->LastError.isEmpty())
            WriteLog("TFileSystemViewPanel", LOG_WARN, m_view->LastError);
    }
    // The parent is worked out from the old path's text, so it does not matter that the folder has
    // moved: "/music/Old" renamed to "New" gives "/music/New". The name is cleaned so that the
    // path matches the folder made.
    const QString target = ok ? QFileInfo(path).absolutePath() + QLatin1Char('/') + TFileSystemView::CleanFolderName(name) : path;
    Rebuild();
    if (itemOfPath(target)) {
        focusItem(target);
        listFiles();
    }
    return ok;
}

QString TFileSystemViewPanel::NewFolder()
{
    const QString path = CurrentFolder();
    TFsNode* node = path.isEmpty() ? nullptr : m_view->NodeOfPath(path);
    if (!node)
        return QString();
    QString created;
    RunLogged([&] { created = m_view->newFolder(node); });
    if (created.isEmpty())
        return QString();
    Rebuild();
    if (QTreeWidgetItem* it = itemOfPath(created)) {
        // Set without m_filling, unlike in focusItem, so the new folder's files are listed;
        // StartRename then edits this current item.
        m_tree->setCurrentItem(it);
        StartRename();
    }
    return created;
}

bool TFileSystemViewPanel::Paste(bool move)
{
    const QString folder = CurrentFolder();
    if (folder.isEmpty())
        return false;
    QStringList files;
    bool got = false;
    RunLogged([&] { got = GetClipboardFiles(files, true); });
    if (!got || files.isEmpty())
        return false;
    return DropFiles(files, folder, move);
}

bool TFileSystemViewPanel::DropFiles(const QStringList& files, const QString& folder, bool move)
{
    bool ok = false;
    RunLogged([&] { ok = m_view->PasteFiles(files, folder, move); });
    // Done after a failure too, so the tree and list show whatever did change.
    Rebuild();
    ShowFolder(folder);
    return ok;
}

bool TFileSystemViewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_treeViewport) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves
            // both.
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasUrls() && m_tree->itemAt(e->position().toPoint())) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            QTreeWidgetItem* target = m_tree->itemAt(e->position().toPoint());
            const QString folder = target ? target->data(0, kPathRole).toString() : QString();
            QStringList files;
            for (const QUrl& u : e->mimeData()->urls())
                if (u.isLocalFile())
                    files << u.toLocalFile();
            if (!folder.isEmpty() && !files.isEmpty()) {
                DropFiles(files, folder, e->dropAction() == Qt::MoveAction);
                e->acceptProposedAction();
            }
            // The drop ends here even when nothing was taken, so the tree widget never applies its
            // own drop handling to its items.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
