/*
 * Implements the tree that passes the files of its rows to the clipboard or to a drag, plus
 * helpers for header sections. A successful copy records the selected rows and repaints; the
 * delegate then asks the tree about each cell it paints and dims the marked ones. A drag asks the
 * owner's callback for the paths, or falls back to Qt's own drag when no callback is set.
 */
#include "core/ui/TreeView.h"

#include "core/Logging.h"
#include "core/ui/DragSource.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Rows put on the clipboard are drawn dimmed until the marks are cleared.
class TCopyMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* tree = qobject_cast<const TMP3VirtualStringTree*>(parent());
        if (tree && tree->IsMarkedCopied(index)) {
            p->save();
            // The opacity stays on the painter, so without save and restore the cells painted next
            // would be dimmed as well.
            p->setOpacity(0.5);
            QStyledItemDelegate::paint(p, option, index);
            p->restore();
            return;
        }
        QStyledItemDelegate::paint(p, option, index);
    }
};

} // namespace

int SectionWidth(QHeaderView* header, int section)
{
    if (!header->isSectionHidden(section))
        return header->sectionSize(section);
    // Qt answers 0 for a hidden section but keeps its width for the next show.
    const QSignalBlocker block(header);
    header->showSection(section);
    const int w = header->sectionSize(section);
    header->hideSection(section);
    return w;
}

void SetSectionWidth(QHeaderView* header, int section, int width)
{
    if (!header->isSectionHidden(section)) {
        header->resizeSection(section, width);
        return;
    }
    const QSignalBlocker block(header);
    header->showSection(section);
    header->resizeSection(section, width);
    header->hideSection(section);
}

void SetTreeHeaderHeight(QTreeView* tree, int height)
{
    if (tree && height > 0)
        tree->header()->setFixedHeight(height);
}

TMP3VirtualStringTree::TMP3VirtualStringTree(QWidget* parent) : QTreeView(parent)
{
    header()->setStretchLastSection(false);
    // Columns fitted to short texts may be narrower than the style's minimum.
    header()->setMinimumSectionSize(5);
    // The delegate finds the tree through its parent, so it must be created with this tree.
    setItemDelegate(new TCopyMarkDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    // Rows the model marks as draggable go out as files (SelectedFiles).
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

bool TMP3VirtualStringTree::CopyFilesToClipboard(const QStringList& files)
{
    if (!selectionModel() || !selectionModel()->hasSelection())
        return false;
    // The global function of the same name is meant; without the leading colons the method would
    // call itself. Earlier marks are untouched when it fails.
    if (!::CopyFilesToClipboard(files)) {
        WriteLog(metaObject()->className(), LOG_ERROR,
                 QStringLiteral("The clipboard did not take %1 file(s)").arg(files.size()));
        return false;
    }
    m_copied.clear();
    // Persistent indexes follow their rows when the model sorts or inserts, so the marks stay on
    // the right rows.
    for (const QModelIndex& i : selectionModel()->selectedRows())
        m_copied << QPersistentModelIndex(i);
    m_copyPending = true;
    viewport()->update();
    return true;
}

bool TMP3VirtualStringTree::IsMarkedCopied(const QModelIndex& index) const
{
    // The validity test matters beyond null input: the persistent index of a removed row becomes
    // invalid and would equal an invalid index.
    if (!m_copyPending || !index.isValid())
        return false;
    // Marks are stored as column 0 indexes, so a cell of another column is mapped there first and
    // the whole row dims.
    const QModelIndex row = index.siblingAtColumn(0);
    for (const QPersistentModelIndex& c : m_copied)
        if (c == row)
            return true;
    return false;
}

void TMP3VirtualStringTree::ClearCopyMarks()
{
    m_copied.clear();
    m_copyPending = false;
    viewport()->update();
}

int TMP3VirtualStringTree::StartFileDrag(const QStringList& files)
{
    return ::StartFileDrag(this, files);
}

void TMP3VirtualStringTree::startDrag(Qt::DropActions supportedActions)
{
    if (!SelectedFiles) {
        QTreeView::startDrag(supportedActions);
        return;
    }
    QStringList files;
    try {
        // Without a selection model the callback gets an empty list. If it throws a standard
        // exception, the error is logged and no drag starts.
        files = SelectedFiles(selectionModel() ? selectionModel()->selectedRows() : QModelIndexList());
    } catch (const std::exception& e) {
        LogException(metaObject()->className(), QStringLiteral("Listing the files of a drag failed"), &e);
        return;
    }
    StartFileDrag(files);
}
