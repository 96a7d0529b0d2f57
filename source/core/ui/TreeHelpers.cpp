/*
 * Derives fonts, row heights, icon sizes and column widths of tree views from the tree settings
 * and the fonts in use. ScaleVirtualTree runs the chain in a fixed order: font, then the row
 * height measured from that font, then the icon size chosen by that row height. The row height is
 * kept as a dynamic property on the view, where the row delegate and DefaultNodeHeight both read
 * it. Column fitting is layered: GetColumnTextWidths measures, FitTreeColumns applies and
 * optionally shrinks, and AutoSizeTreeColumns resets and caps around it.
 */
#include "core/ui/TreeHelpers.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/TreeView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <cmath>
#include <typeinfo>

namespace {

const char* const kNodeHeight = "mmkDefaultNodeHeight";
const char* const kMargin = "mmkTreeMargin";

TTreeSettingsReader g_treeSettingsReader;

} // namespace

TTreeSettings ReadStoreTreeSettings()
{
    const QString s = QStringLiteral("Settings");
    TTreeSettings t;
    t.FontSize = RegistryReadIntegerDefault(s, QStringLiteral("FontSize"), 9);
    // The store holds thousandths as an integer: 1250 becomes a factor of 1.25, and a missing
    // value gives 1.0.
    t.NodeHeightFactor = RegistryReadIntegerDefault(s, QStringLiteral("NodeHeightFactor"), 1000) / 1000.0;
    t.SelectionRectangleForListView = RegistryReadBoolDefault(s, QStringLiteral("SelectionRectangleForListView"), true);
    return t;
}

namespace {

// Rows of a tree without a delegate of its own take the tree's default height.
class TNodeHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The parent must be the view, because the height is looked up there on each call. Without a
    // positive height the style's own size stands; the width is the style's in both cases.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (auto* view = qobject_cast<const QAbstractItemView*>(parent())) {
            const int h = view->property(kNodeHeight).toInt();
            if (h > 0)
                s.setHeight(h);
        }
        return s;
    }
};

// A QFont carries its size in pixels or in points, and pixelSize() is -1 for a font set in points.
// The result is therefore in whichever unit the font uses.
double fontSizeOf(const QFont& f)
{
    return f.pixelSize() > 0 ? double(f.pixelSize()) : f.pointSizeF();
}

// The lower limit of 1 is needed because QFont rejects sizes of zero or less.
void setFontSize(QFont& f, double size, bool pixels)
{
    if (pixels)
        f.setPixelSize(qMax(1, int(std::lround(size))));
    else
        f.setPointSizeF(qMax(1.0, size));
}

int mainColumn(const QTreeView* tree)
{
    const int p = tree->treePosition();
    return p < 0 ? 0 : tree->header()->logicalIndex(p);
}

bool hasCheckBoxes(const QTreeView* tree)
{
    const QAbstractItemModel* m = tree->model();
    if (!m)
        return false;
    // The first top-level row speaks for the whole model; an empty model counts as having no check
    // boxes.
    const QModelIndex first = m->index(0, 0, tree->rootIndex());
    return first.isValid() && (m->flags(first) & Qt::ItemIsUserCheckable);
}

int headerTextWidth(const QTreeView* tree, int column)
{
    const QString caption = tree->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return tree->header()->fontMetrics().horizontalAdvance(caption) + TreeMargin(tree) + 4;
}

} // namespace

void SetTreeSettingsReader(TTreeSettingsReader reader)
{
    g_treeSettingsReader = std::move(reader);
}

// A reader that fails with a standard exception is logged and the settings store answers instead,
// so callers get usable settings either way.
TTreeSettings GetTreeSettings()
{
    if (g_treeSettingsReader) {
        try {
            return g_treeSettingsReader();
        } catch (const std::exception& e) {
            LogException("TreeHelpers", QStringLiteral("Reading the tree settings failed"), &e);
        }
    }
    return ReadStoreTreeSettings();
}

int GetTreeRowHeight(const QWidget* control)
{
    if (!control)
        return 0;
    const QFontMetrics fm(control->font());
    const int text = fm.boundingRect(QStringLiteral("ÂÄqg")).height();
    double factor = GetTreeSettings().NodeHeightFactor;
    // Written as a negation so that NaN is caught as well as zero and negative factors.
    if (!(factor > 0))
        factor = 1.0;
    // A measured height of 16 with a factor of 1.2 gives (16 + 7) * 1.2 = 27.6, rounded to 28.
    return int(std::lround((qMax(text, fm.height()) + 7) * factor));
}

int GetTreeHeaderHeight(const QWidget* control)
{
    return GetTreeRowHeight(control);
}

int ScaleFontSizeToForm(int size, const QWidget* control)
{
    if (!control)
        return size;
    // The division is done in floating point. With a control font of 12 and a menu size of 9, a
    // size of 9 becomes 12.
    return int(std::lround(fontSizeOf(control->font()) * size / FontSizeMenu()));
}

void ApplyTreeDragOptions(QAbstractItemView* view)
{
    if (!view)
        return;
    const bool rectangle = GetTreeSettings().SelectionRectangleForListView;
    view->setProperty("mmkFullRowDrag", !rectangle);
    if (auto* list = qobject_cast<QListView*>(view))
        list->setSelectionRectVisible(rectangle);
}

int TreeMargin(const QTreeView* tree)
{
    const QVariant v = tree ? tree->property(kMargin) : QVariant();
    return v.isValid() ? v.toInt() : 4;
}

int GetColumnTextWidths(const QTreeView* tree, int column, int* minimum, int* maximum)
{
    int minW = 999999, maxW = 0;
    qint64 sum = 0;
    int count = 0;
    const QAbstractItemModel* m = tree ? tree->model() : nullptr;
    if (m) {
        const QFontMetrics fm(tree->font());
        // With the default margin of 4 this adds 8 pixels, or 28 in the tree column when there are
        // check boxes.
        const int extra = TreeMargin(tree) + 4 + (column == mainColumn(tree) && hasCheckBoxes(tree) ? 20 : 0);
        // Rows in display order: collapsed children and hidden rows are skipped.
        for (QModelIndex row = m->index(0, 0, tree->rootIndex()); row.isValid(); row = tree->indexBelow(row)) {
            const QModelIndex cell = row.siblingAtColumn(column);
            const int w = fm.horizontalAdvance(m->data(cell, Qt::DisplayRole).toString()) + extra;
            minW = qMin(minW, w);
            maxW = qMax(maxW, w);
            sum += w;
            ++count;
        }
    }
    // Both output pointers are optional. A null tree, or one without a model, ends here with the
    // same results as an empty one.
    if (minimum)
        *minimum = minW;
    if (maximum)
        *maximum = maxW;
    return count == 0 ? 1 : int(std::lround(double(sum) / count));
}

void FitTreeColumns(QTreeView* tree, bool shrinkToWindow, bool includeHeaders)
{
    if (!tree || !tree->model())
        return;
    QHeaderView* h = tree->header();
    // Hidden columns keep the width they will have when shown again.
    QList<int> cols;
    for (int c = 0; c < tree->model()->columnCount(tree->rootIndex()); ++c)
        if (!h->isSectionHidden(c))
            cols << c;
    const int n = int(cols.size());
    const int margin = TreeMargin(tree);
    QList<int> avg(n), maxW(n), headerW(n, 0);
    for (int i = 0; i < n; ++i) {
        int mn = 0, mx = 0;
        avg[i] = GetColumnTextWidths(tree, cols[i], &mn, &mx);
        maxW[i] = mx;
        // Sections are only widened here; one already wider than its text keeps its width unless
        // shrinking follows.
        if (h->sectionSize(cols[i]) < mx)
            h->resizeSection(cols[i], mx);
    }
    if (includeHeaders) {
        for (int i = 0; i < n; ++i) {
            headerW[i] = headerTextWidth(tree, cols[i]);
            if (h->sectionSize(cols[i]) < headerW[i])
                h->resizeSection(cols[i], headerW[i]);
            // With headers included, the caption width replaces the average text width as the
            // starting point for shrinking.
            avg[i] = headerW[i];
            maxW[i] = qMax(maxW[i], headerW[i]);
        }
    }
    if (shrinkToWindow) {
        const int client = tree->viewport()->width();
        int total = 2 * margin;
        for (int i = 0; i < n; ++i)
            total += h->sectionSize(cols[i]);
        if (client < total) {
            // Shrinking starts again from the average widths and then grows or reduces them to
            // fit. Example with margin 4 and a client width of 300: columns of 100 and 400 need
            // 508, so they restart at averages of 80 and 200. These take 86 + 206 = 292, the
            // factor is 300 / 292 = 1.027, and one pass gives 82 and 205.
            for (int i = 0; i < n; ++i)
                h->resizeSection(cols[i], qMax(0, avg[i]));
            double adjustable = 0, fixed = 0, factor = 0;
            // A column within one pixel of its widest text counts as fixed. The factor spreads the
            // space the fixed columns leave over the others, so it must be computed again after
            // each pass, when further columns may have reached their limit.
            auto sums = [&] {
                adjustable = fixed = 0;
                for (int i = 0; i < n; ++i) {
                    const int w = h->sectionSize(cols[i]);
                    (std::abs(w - maxW[i]) > 1 ? adjustable : fixed) += w + margin + 2;
                }
                factor = (client - fixed) / qMax(1.0, adjustable);
            };
            sums();
            int passes = 0;
            // Stops within 2 percent of the target. The pass limit ends cases that cannot
            // converge, such as fixed columns that alone exceed the window, where the factor is
            // negative and widths are held at 0.
            while (adjustable > 0 && factor != 0 && std::abs(factor - 1) > 0.02 && passes < 10) {
                for (int i = 0; i < n; ++i)
                    h->resizeSection(cols[i], qMax(0, qMin(maxW[i], int(h->sectionSize(cols[i]) * factor))));
                sums();
                ++passes;
            }
        }
    }
    // Captions win over the window width: after shrinking, columns are widened to their captions
    // again, even if the tree then needs to scroll.
    if (includeHeaders)
        for (int i = 0; i < n; ++i)
            if (h->sectionSize(cols[i]) < headerW[i])
                h->resizeSection(cols[i], headerW[i]);
}

void AutoSizeTreeColumns(QTreeView* tree, bool includeHeaders)
{
    if (!tree || !tree->model())
        return;
    // Override cursors are stacked, so this call needs exactly one matching restoreOverrideCursor
    // at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    try {
        QHeaderView* h = tree->header();
        const int n = tree->model()->columnCount(tree->rootIndex());
        // FitTreeColumns does not narrow a column without shrinking, so each visible one starts
        // tiny and grows to its content.
        for (int c = 0; c < n; ++c)
            if (!h->isSectionHidden(c))
                h->resizeSection(c, 5);
        FitTreeColumns(tree, false, includeHeaders);
        // In a tree 800 pixels wide no visible column stays above 600.
        const int cap = tree->width() * 3 / 4;
        for (int c = 0; c < n; ++c)
            if (!h->isSectionHidden(c) && h->sectionSize(c) > cap)
                h->resizeSection(c, cap);
    } catch (const std::exception& e) {
        LogException("AutoSizeTreeColumns", tree->objectName(), &e);
    }
    // The earlier state is put back instead of plain true, so a caller that had switched updates
    // off keeps them off.
    tree->setUpdatesEnabled(updates);
    QApplication::restoreOverrideCursor();
}

void SetDefaultNodeHeight(QTreeView* tree, int height)
{
    if (!tree)
        return;
    tree->setProperty(kNodeHeight, height);
    // Only Qt's own delegate is exchanged: a tree that paints its rows itself
    // reads the height from DefaultNodeHeight. A delegate of ours without a
    // meta-object of its own answers Qt's: its type tells it apart.
    QAbstractItemDelegate* d = tree->itemDelegate();
    if (!d || typeid(*d) == typeid(QStyledItemDelegate)) {
        // Parented to the tree, which gives it its lifetime and lets sizeHint find the view.
        auto* nd = new TNodeHeightDelegate(tree);
        tree->setItemDelegate(nd);
        // setItemDelegate does not delete the delegate it replaces, and one owned by something
        // else is not ours to delete.
        if (d && d->parent() == tree)
            d->deleteLater();
    }
    SetTreeNodeHeights(tree);
}

int DefaultNodeHeight(const QAbstractItemView* view)
{
    if (!view)
        return 0;
    const int h = view->property(kNodeHeight).toInt();
    return h > 0 ? h : GetTreeRowHeight(view);
}

void SetTreeNodeHeights(QTreeView* tree)
{
    if (!tree)
        return;
    // With uniform heights the view measures one row and uses that for the rest, so a changed
    // height needs a new layout to show.
    tree->setUniformRowHeights(true);
    tree->doItemsLayout();
}

// The limits are exclusive: a height of 28 gets the large size, 27 gets 16. A null tree has height
// 0 and also gets 16.
int GetImageListForControl(const QTreeView* tree)
{
    const int h = DefaultNodeHeight(tree);
    if (h > 53)
        return 48;
    if (h > 37)
        return 32;
    if (h > 27)
        return LargeIconSize();
    return 16;
}

void ScaleVirtualTree(QWidget* form, QTreeView* tree, int newDensity, int oldDensity)
{
    if (!tree)
        return;
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    try {
        // The form's font carries the density and the dialog font size: the
        // tree font is the tree size of the settings in the same proportion.
        const QWidget* ref = form ? form : tree;
        QFont f = tree->font();
        // The tree font is set in the unit of the reference font, since the scaled size is a
        // number in that unit.
        const bool pixels = ref->font().pixelSize() > 0;
        setFontSize(f, ScaleFontSizeToForm(GetTreeSettings().FontSize, ref), pixels);
        tree->setFont(f);
        QHeaderView* header = tree->header();
        header->setFont(f);
        // Must follow setFont, because the height is measured from the tree's current font.
        SetDefaultNodeHeight(tree, GetTreeRowHeight(tree));
        SetTreeHeaderHeight(tree, GetTreeHeaderHeight(tree));
        const int icon = tree->iconSize().height();
        // Only an unset size or one of the standard sizes is replaced; any other size is taken as
        // the tree's own and kept.
        if (icon <= 0 || icon == 16 || icon == 22 || icon == 24 || icon == 32 || icon == 48) {
            const int s = GetImageListForControl(tree);
            tree->setIconSize(QSize(s, s));
        }
        // From density 96 to 144 a column of 100 becomes 150. Going through SectionWidth and
        // SetSectionWidth scales hidden columns too, so they fit when shown again.
        if (newDensity > 0 && oldDensity > 0 && newDensity != oldDensity)
            for (int c = 0; c < header->count(); ++c)
                SetSectionWidth(header, c, MulDiv(SectionWidth(header, c), newDensity, oldDensity));
        // The layout made by SetDefaultNodeHeight came before the new icon size, so the rows are
        // laid out once more.
        SetTreeNodeHeights(tree);
    } catch (const std::exception& e) {
        LogException("ScaleVirtualTree", tree->objectName(), &e);
    }
    tree->setUpdatesEnabled(updates);
}
