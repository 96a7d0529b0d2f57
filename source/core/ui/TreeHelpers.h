#pragma once
// Row heights, fonts and column widths of the program's trees and lists
// (QTreeView over a model), so that every tree follows the user's font size
// and row-height factor and fits its columns to their content the same way.
#include <QFont>
#include <QList>
#include <functional>

class QAbstractItemView;
class QTreeView;
class QWidget;

// The tree settings of the settings model. The library installs a reader of
// its model; without one the settings store answers (Settings/FontSize,
// Settings/NodeHeightFactor scaled by 1000, SelectionRectangleForListView).
struct TTreeSettings {
    int FontSize = 9;
    double NodeHeightFactor = 1.0;
    bool SelectionRectangleForListView = true;
};
using TTreeSettingsReader = std::function<TTreeSettings()>;
void SetTreeSettingsReader(TTreeSettingsReader reader);
TTreeSettings GetTreeSettings();
// The values of the settings store alone.
TTreeSettings ReadStoreTreeSettings();

// The height of the sample text "ÂÄqg" in the control's font plus 7, times
// the row-height factor, rounded.
int GetTreeRowHeight(const QWidget* control);
int GetTreeHeaderHeight(const QWidget* control);
// size × the control's font size ÷ FontSizeMenu, rounded.
int ScaleFontSizeToForm(int size, const QWidget* control);
// With the selection rectangle on, a drag in a list starts a rubber band
// instead of dragging the rows it starts on.
void ApplyTreeDragOptions(QAbstractItemView* view);

// The space a tree keeps on either side of a cell's text (the "mmkTreeMargin"
// property of the view, 4 when not set).
int TreeMargin(const QTreeView* tree);
// Average, minimum and maximum width of the texts of one column over every
// visible row (expanded children included), each with the margin plus 4, and
// 20 more in the tree column of a model with check boxes. A tree without rows:
// average 1, minimum 999,999, maximum 0.
int GetColumnTextWidths(const QTreeView* tree, int column, int* minimum = nullptr, int* maximum = nullptr);
// Widens every column to its widest text (and header caption when asked);
// with shrink, a tree wider than its window is brought down to it by shrinking
// the columns that have room, in at most 10 passes.
void FitTreeColumns(QTreeView* tree, bool shrinkToWindow, bool includeHeaders);
// Every column to its content (FitTreeColumns without shrinking), but none
// wider than three quarters of the tree.
void AutoSizeTreeColumns(QTreeView* tree, bool includeHeaders);

// The default row height of a tree; every row takes it (a tree with its own
// delegate reads it through DefaultNodeHeight).
void SetDefaultNodeHeight(QTreeView* tree, int height);
int DefaultNodeHeight(const QAbstractItemView* view);
// Gives every row the tree's default row height again (after it changed).
void SetTreeNodeHeights(QTreeView* tree);

// The size of the program's icons that fits a tree's rows: above 53 pixels
// 48, above 37 32, above 27 the large size (22 or 24), else 16.
int GetImageListForControl(const QTreeView* tree);
// Tree font from the settings (scaled to the form's font size), row and header
// heights, icon size by row height, and column widths × newDensity ÷
// oldDensity: columns follow the density alone, not the font size.
void ScaleVirtualTree(QWidget* form, QTreeView* tree, int newDensity, int oldDensity);
