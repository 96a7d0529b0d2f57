#include "core/ui/TreeView.h"

#include "core/Logging.h"
#include "core/ui/DragSource.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

struct THeaderState {
    QList<int> sizes, visual;
    QList<bool> hidden;
    bool stretchLast = false, clickable = false, movable = false, highlight = false;
    int sortSection = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    Qt::Alignment alignment;
    int minimumSection = -1;
};

THeaderState takeState(QHeaderView* h)
{
    THeaderState s;
    for (int c = 0; c < h->count(); ++c) {
        s.sizes << SectionWidth(h, c);
        s.hidden << h->isSectionHidden(c);
        s.visual << h->visualIndex(c);
    }
    s.stretchLast = h->stretchLastSection();
    s.clickable = h->sectionsClickable();
    s.movable = h->sectionsMovable();
    s.highlight = h->highlightSections();
    s.sortSection = h->sortIndicatorSection();
    s.sortOrder = h->sortIndicatorOrder();
    s.alignment = h->defaultAlignment();
    s.minimumSection = h->minimumSectionSize();
    return s;
}

void giveState(QHeaderView* h, const THeaderState& s)
{
    h->setStretchLastSection(s.stretchLast);
    h->setSectionsClickable(s.clickable);
    h->setSectionsMovable(s.movable);
    h->setHighlightSections(s.highlight);
    h->setDefaultAlignment(s.alignment);
    h->setMinimumSectionSize(s.minimumSection);
    const int n = qMin(h->count(), int(s.sizes.size()));
    for (int c = 0; c < n; ++c) {
        h->setSectionHidden(c, false);
        h->resizeSection(c, s.sizes[c]);
        h->setSectionHidden(c, s.hidden[c]);
    }
    // Visual order: place the sections from the first visual position on.
    for (int v = 0; v < n; ++v)
        for (int c = 0; c < n; ++c)
            if (s.visual[c] == v && h->visualIndex(c) != v)
                h->moveSection(h->visualIndex(c), v);
    if (s.sortSection >= 0)
        h->setSortIndicator(s.sortSection, s.sortOrder);
}

// Rows put on the clipboard are drawn dimmed until the marks are cleared.
class TCopyMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* tree = qobject_cast<const TMP3VirtualStringTree*>(parent());
        if (tree && tree->IsMarkedCopied(index)) {
            p->save();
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

TTreeHeader::TTreeHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("Header"));
}

void TTreeHeader::SetHeaderHeight(int height)
{
    if (m_height == height)
        return;
    m_height = height;
    updateGeometry();
    // The tree lays out its viewport margins from the header's size hint.
    emit geometriesChanged();
}

QSize TTreeHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (m_height > 0)
        s.setHeight(m_height);
    return s;
}

TTreeHeader* EnsureTreeHeader(QTreeView* tree)
{
    if (!tree)
        return nullptr;
    if (auto* h = qobject_cast<TTreeHeader*>(tree->header()))
        return h;
    const THeaderState state = takeState(tree->header());
    auto* h = new TTreeHeader(tree);
    tree->setHeader(h);
    giveState(h, state);
    return h;
}

TMP3VirtualStringTree::TMP3VirtualStringTree(QWidget* parent) : QTreeView(parent)
{
    setHeader(new TTreeHeader(this));
    header()->setStretchLastSection(false);
    // Columns fitted to short texts may be narrower than the style's minimum.
    header()->setMinimumSectionSize(5);
    setItemDelegate(new TCopyMarkDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
}

TTreeHeader* TMP3VirtualStringTree::Header() const
{
    return qobject_cast<TTreeHeader*>(header());
}

bool TMP3VirtualStringTree::CopyFilesToClipboard(const QStringList& files)
{
    if (!selectionModel() || !selectionModel()->hasSelection())
        return false;
    if (!::CopyFilesToClipboard(files)) {
        WriteLog(metaObject()->className(), LOG_ERROR,
                 QStringLiteral("The clipboard did not take %1 file(s)").arg(files.size()));
        return false;
    }
    m_copied.clear();
    for (const QModelIndex& i : selectionModel()->selectedRows())
        m_copied << QPersistentModelIndex(i);
    m_copyPending = true;
    viewport()->update();
    return true;
}

bool TMP3VirtualStringTree::IsMarkedCopied(const QModelIndex& index) const
{
    if (!m_copyPending || !index.isValid())
        return false;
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
