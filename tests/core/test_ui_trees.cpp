// Trees: row heights from the font and the factor, column fitting, density
// scaling of trees, toolbars and status-bar panels (density alone, not the
// dialog font size), and the tree's clipboard copy.
#include "test_ui_support.h"

#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ui/DialogBaseForm.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/TreeHelpers.h"
#include "core/ui/TreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Stores the factor in thousandths, 1.5 as 1500. The value outlives the test that sets it, so a
// test that changes it puts 1.0 back at the end.
void setFactor(double f)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("NodeHeightFactor"), int(f * 1000));
}

// Rows of texts; a row may carry child rows (given as further texts).
QStandardItemModel* makeModel(QObject* parent, const QStringList& headers, const QList<QStringList>& rows)
{
    // Each list becomes one top-level row with one item per column. The parent owns the model and
    // the model owns its items, so callers delete nothing.
    auto* m = new QStandardItemModel(parent);
    m->setHorizontalHeaderLabels(headers);
    for (const QStringList& r : rows) {
        QList<QStandardItem*> items;
        for (const QString& t : r)
            items << new QStandardItem(t);
        m->appendRow(items);
    }
    return m;
}

// Measures with the widget's own font, so the expected widths hold whatever font the machine has.
int textWidth(const QWidget* w, const QString& t)
{
    return QFontMetrics(w->font()).horizontalAdvance(t);
}

// A dialog with a tree of two 100-pixel columns, a status-bar panel of 100
// pixels and a toolbar of 16-pixel icons, all designed at 96 dpi.
class TTreeDialog : public TDialogBaseWithStatusbarForm {
public:
    explicit TTreeDialog(const QString& name) : TDialogBaseWithStatusbarForm(nullptr, name)
    {
        Tree = new QTreeView(this);
        Tree->setObjectName(QStringLiteral("Tree"));
        Tree->setGeometry(8, 80, 400, 200);
        Tree->setModel(makeModel(Tree, {QStringLiteral("Titel"), QStringLiteral("Interpret")},
                                 {{QStringLiteral("So What"), QStringLiteral("Miles Davis")}}));
        // A stretched last section would take up the free space, and its width would no longer be
        // the 100 pixels set below.
        Tree->header()->setStretchLastSection(false);
        Tree->header()->resizeSection(0, 100);
        Tree->header()->resizeSection(1, 100);
        Panel = new QLabel(QStringLiteral("12 Titel"));
        Panel->setMinimumWidth(100);
        StatusBar1->addWidget(Panel);
        Tools = new QToolBar(this);
        Tools->setIconSize(QSize(16, 16));
        Tools->setGeometry(8, 290, 200, 26);
    }
    QTreeView* Tree;
    QLabel* Panel;
    QToolBar* Tools;
};

} // namespace

TEST(UiTrees, RowAndHeaderHeightFollowFontAndFactor)
{
    QTreeView tree;
    QFont f = tree.font();
    // A fixed pixel size keeps the base height apart from the system's default font.
    f.setPixelSize(12);
    tree.setFont(f);
    setFactor(1.0);
    const int base = GetTreeRowHeight(&tree);
    // The text height plus 7 pixels.
    EXPECT_GE(base, QFontMetrics(f).height() + 7);
    // Up to three pixels above the text height plus 7 are accepted, so the test does not depend on
    // how the height is rounded.
    EXPECT_LE(base, QFontMetrics(f).height() + 7 + 3);
    EXPECT_EQ(GetTreeHeaderHeight(&tree), base);
    setFactor(2.0);
    EXPECT_EQ(GetTreeRowHeight(&tree), 2 * base);
    setFactor(1.5);
    // Halves round up: a base of 21 gives 31.5 and so a row of 32 pixels.
    EXPECT_EQ(GetTreeRowHeight(&tree), int(std::lround(base * 1.5)));
    // A bigger font gives taller rows.
    f.setPixelSize(24);
    tree.setFont(f);
    // The factor is still 1.5 on both sides, so only the bigger font can make the difference.
    EXPECT_GT(GetTreeRowHeight(&tree), int(std::lround(base * 1.5)));
    setFactor(1.0);
}

TEST(UiTrees, ScaleFontSizeToFormAndDragOption)
{
    // The size is scaled by the control's points over the menu font size: 9 * 12 / 8 = 13.5 gives
    // 14, and 9 * 8 / 10 = 7.2 gives 7. Equal values leave it at 9.
    struct TCase {
        int fontSizeMenu, controlPoints, size, expected;
    } cases[] = {{8, 8, 9, 9}, {8, 12, 9, 14}, {10, 10, 9, 9}, {10, 8, 9, 7}};
    QWidget w;
    for (const auto& c : cases) {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), c.fontSizeMenu);
        QFont f = w.font();
        f.setPointSize(c.controlPoints);
        w.setFont(f);
        EXPECT_EQ(ScaleFontSizeToForm(c.size, &w), c.expected) << c.fontSizeMenu << "/" << c.controlPoints;
    }
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), 8);

    QTreeView tree;
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SelectionRectangleForListView"), true);
    ApplyTreeDragOptions(&tree);
    // The property is the opposite of the setting: with the selection rectangle on, a drag does
    // not start from the full row.
    EXPECT_FALSE(tree.property("mmkFullRowDrag").toBool());
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SelectionRectangleForListView"), false);
    ApplyTreeDragOptions(&tree);
    EXPECT_TRUE(tree.property("mmkFullRowDrag").toBool());
    // The model's settings win over the store once installed.
    SetTreeSettingsReader([] {
        TTreeSettings t;
        t.SelectionRectangleForListView = true;
        return t;
    });
    ApplyTreeDragOptions(&tree);
    EXPECT_FALSE(tree.property("mmkFullRowDrag").toBool());
    // The reader is global, so an empty one is passed to keep this test's settings out of later
    // ones.
    SetTreeSettingsReader({});
}

TEST(UiTrees, ColumnTextWidthsCountVisibleRowsOnly)
{
    QTreeView tree;
    auto* model = makeModel(&tree, {QStringLiteral("A")}, {{QStringLiteral("ab")}, {QStringLiteral("abcdefgh")}});
    tree.setModel(model);
    int mn = 0, mx = 0;
    const int margin = TreeMargin(&tree);
    // The call gives the narrowest and widest width through its pointers and returns the rounded
    // mean of the two rows. Each width is the text plus the tree's margin plus 4 pixels.
    const int a = GetColumnTextWidths(&tree, 0, &mn, &mx);
    const int w1 = textWidth(&tree, QStringLiteral("ab")) + margin + 4;
    const int w2 = textWidth(&tree, QStringLiteral("abcdefgh")) + margin + 4;
    EXPECT_EQ(mn, w1);
    EXPECT_EQ(mx, w2);
    EXPECT_EQ(a, int(std::lround((w1 + w2) / 2.0)));

    // A collapsed child does not count; once expanded it does.
    model->item(0)->appendRow(new QStandardItem(QStringLiteral("a much longer child text")));
    GetColumnTextWidths(&tree, 0, &mn, &mx);
    EXPECT_EQ(mx, w2);
    tree.expandAll();
    GetColumnTextWidths(&tree, 0, &mn, &mx);
    EXPECT_EQ(mx, textWidth(&tree, QStringLiteral("a much longer child text")) + margin + 4);

    // Check boxes add 20 pixels in the tree column.
    for (int r = 0; r < model->rowCount(); ++r)
        model->item(r)->setCheckable(true);
    // Folding the tree again takes the long child out of the count, so the widest row is
    // "abcdefgh" once more and the 20 pixels show alone.
    tree.collapseAll();
    GetColumnTextWidths(&tree, 0, &mn, &mx);
    EXPECT_EQ(mx, w2 + 20);

    QTreeView empty;
    empty.setModel(makeModel(&empty, {QStringLiteral("A")}, {}));
    // With no rows the minimum keeps its start value of 999999 and the result is 1, so a caller
    // must not use the minimum as a width without checking for rows.
    EXPECT_EQ(GetColumnTextWidths(&empty, 0, &mn, &mx), 1);
    EXPECT_EQ(mn, 999999);
    EXPECT_EQ(mx, 0);
}

TEST(UiTrees, FitTreeColumnsWidensToContentAndHeaders)
{
    QTreeView tree;
    tree.resize(900, 300);
    tree.setModel(makeModel(&tree, {QStringLiteral("Nr"), QStringLiteral("Ein sehr langer Spaltenkopf")},
                            {{QStringLiteral("1"), QStringLiteral("x")},
                             {QStringLiteral("Blue in Green, take 3"), QStringLiteral("y")}}));
    tree.header()->setStretchLastSection(false);
    // Allows sections narrower than the style's own minimum, so that the start width of 10 below
    // really takes effect.
    tree.header()->setMinimumSectionSize(5);
    tree.header()->resizeSection(0, 10);
    tree.header()->resizeSection(1, 10);
    const int margin = TreeMargin(&tree);
    // With the last argument false only the cells count, so the second column fits "y" in spite of
    // its long heading. The next call passes true and the heading decides.
    FitTreeColumns(&tree, false, false);
    EXPECT_EQ(tree.header()->sectionSize(0), textWidth(&tree, QStringLiteral("Blue in Green, take 3")) + margin + 4);
    EXPECT_EQ(tree.header()->sectionSize(1), textWidth(&tree, QStringLiteral("y")) + margin + 4);
    FitTreeColumns(&tree, false, true);
    EXPECT_EQ(tree.header()->sectionSize(1),
              QFontMetrics(tree.header()->font()).horizontalAdvance(QStringLiteral("Ein sehr langer Spaltenkopf")) +
                  margin + 4);
    // A column wider than its content stays as it is; a hidden one keeps the
    // width it will show with.
    tree.header()->resizeSection(0, 500);
    tree.header()->resizeSection(1, 33);
    tree.header()->hideSection(1);
    FitTreeColumns(&tree, true, true);
    EXPECT_EQ(tree.header()->sectionSize(0), 500);
    // Qt reports 0 as the size of a hidden section, so the kept width is read through
    // SectionWidth.
    EXPECT_EQ(SectionWidth(tree.header(), 1), 33);
}

TEST(UiTrees, FitTreeColumnsShrinksToTheWindow)
{
    QTreeView tree;
    tree.resize(260, 200);
    // The titles are cut to 10, 17 and so on up to 45 characters, which puts the mean width of the
    // column well below its maximum.
    const QString longText = QStringLiteral("An extraordinarily long title of a live recording");
    QList<QStringList> rows;
    for (int i = 0; i < 6; ++i)
        rows << QStringList{longText.left(10 + i * 7), QStringLiteral("Artist %1").arg(i), QStringLiteral("4:0%1").arg(i)};
    tree.setModel(makeModel(&tree, {QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Zeit")}, rows));
    tree.header()->setStretchLastSection(false);
    // The tree is shown and its events handled first, so that the viewport has its real width when
    // the columns are fitted.
    tree.show();
    QCoreApplication::processEvents();
    // The full content widths are taken before the fit; they serve as upper limits for each column
    // and for the sum.
    QList<int> maxima;
    for (int c = 0; c < 3; ++c) {
        int mn = 0, mx = 0;
        GetColumnTextWidths(&tree, c, &mn, &mx);
        maxima << mx;
    }
    FitTreeColumns(&tree, true, false);
    const int client = tree.viewport()->width();
    int total = 0;
    for (int c = 0; c < 3; ++c) {
        total += tree.header()->sectionSize(c);
        EXPECT_LE(tree.header()->sectionSize(c), maxima[c]) << c;
        EXPECT_GT(tree.header()->sectionSize(c), 0) << c;
    }
    // Brought down to about the window (the factor stops within 2 %).
    EXPECT_LE(total, client + client / 20 + 2 * TreeMargin(&tree));
    // Proves that something was shrunk, since the limit above alone would also hold for contents
    // that fit from the start.
    EXPECT_LT(total, maxima[0] + maxima[1] + maxima[2]);
}

TEST(UiTrees, AutoSizeCapsColumnsAtThreeQuartersOfTheTree)
{
    QTreeView tree;
    tree.resize(200, 200);
    tree.setModel(makeModel(&tree, {QStringLiteral("A"), QStringLiteral("B")},
                            {{QString(80, QLatin1Char('W')), QStringLiteral("b")}}));
    tree.header()->setStretchLastSection(false);
    tree.header()->setMinimumSectionSize(5);
    // Much wider than its one letter needs. FitTreeColumns would leave such a column alone, while
    // AutoSizeTreeColumns has to bring it down.
    tree.header()->resizeSection(1, 300);
    AutoSizeTreeColumns(&tree, false);
    // Eighty letters need far more than the tree offers, so the cap applies: three quarters of 200
    // is 150.
    EXPECT_EQ(tree.header()->sectionSize(0), 150);
    // Every column starts from 5 pixels, so a narrow one shrinks to its text.
    EXPECT_EQ(tree.header()->sectionSize(1), textWidth(&tree, QStringLiteral("b")) + TreeMargin(&tree) + 4);
    // Qt returns null when no override cursor is set, so a wait cursor that was set and not taken
    // back would show up here.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(UiTrees, DefaultNodeHeightReachesEveryRowAndPicksTheIconSize)
{
    QTreeView tree;
    tree.resize(300, 400);
    tree.setModel(makeModel(&tree, {QStringLiteral("A")}, {{QStringLiteral("a")}, {QStringLiteral("b")}}));
    tree.show();
    // The heights sit on both sides of each limit: 16-pixel icons up to 27, the large size from 28
    // to 37, 32 pixels from 38 to 53 and 48 at 54.
    const struct {
        int height, icons;
    } cases[] = {{20, 16}, {27, 16}, {28, LargeIconSize()}, {37, LargeIconSize()}, {38, 32}, {53, 32}, {54, 48}};
    for (const auto& c : cases) {
        SetDefaultNodeHeight(&tree, c.height);
        QCoreApplication::processEvents();
        // Looks at the second row, since a height that reached only the first would otherwise go
        // unnoticed.
        EXPECT_EQ(tree.visualRect(tree.model()->index(1, 0)).height(), c.height);
        EXPECT_EQ(GetImageListForControl(&tree), c.icons) << c.height;
    }
}

TEST(UiTrees, ScaleVirtualTreeScalesColumnsByDensityAndHeaderByRowHeight)
{
    QWidget form;
    QFont ff = form.font();
    ff.setPixelSize(11);
    form.setFont(ff);
    auto* tree = new QTreeView(&form);
    tree->setModel(makeModel(tree, {QStringLiteral("A"), QStringLiteral("B")}, {{QStringLiteral("a"), QStringLiteral("b")}}));
    tree->header()->setStretchLastSection(false);
    tree->header()->resizeSection(0, 100);
    // An odd width, to show the rounding: 51 * 144 / 96 = 76.5 becomes 77, while 100 becomes 150.
    tree->header()->resizeSection(1, 51);
    tree->header()->hideSection(1);
    tree->setIconSize(QSize(16, 16));
    setFactor(1.0);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSize"), 16);
    ScaleVirtualTree(&form, tree, 144, 96);
    // The sections keep their hidden state; their widths (also the hidden
    // one's) follow the density.
    QHeaderView* header = tree->header();
    EXPECT_EQ(header->sectionSize(0), 150);
    EXPECT_EQ(SectionWidth(header, 1), 77);
    EXPECT_TRUE(header->isSectionHidden(1));
    // Tree size 16 in a form of size 8 (11 px): 22 px.
    EXPECT_EQ(tree->font().pixelSize(), 22);
    EXPECT_EQ(header->height(), GetTreeRowHeight(tree));
    // The layout of header and viewport is compared only after the form is shown, when the scaled
    // header height has taken effect.
    form.show();
    QCoreApplication::processEvents();
    // The rows start below the header.
    EXPECT_EQ(tree->viewport()->geometry().top(), header->geometry().bottom() + 1);
    EXPECT_EQ(DefaultNodeHeight(tree), GetTreeRowHeight(tree));
    EXPECT_EQ(tree->iconSize().height(), GetImageListForControl(tree));
    // The stored tree font size is put back for the tests that follow.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSize"), 9);
}

TEST(UiTrees, FontSizeGrowsTheFormWhileColumnsPanelsAndToolbarFollowTheDensity)
{
    const struct {
        int ppi, fontSize, column, panel, icons;
    } cases[] = {{96, 8, 100, 100, 16}, {96, 10, 100, 100, 16}, {144, 10, 150, 150, 24}};
    for (const auto& c : cases) {
        // Must be set before the form is created, because creating it does the scaling.
        ScreenPixelsPerInch = c.ppi;
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), c.fontSize);
        // Each case has a form name of its own, which keeps apart whatever is stored under that
        // name.
        auto* form = CreateMmkForm<TTreeDialog>(QStringLiteral("TreeDialog%1x%2").arg(c.ppi).arg(c.fontSize));
        // The form takes both factors: at 96 dpi and size 10 its width is 444 * 960 / 768 = 555,
        // while the columns stay at 100.
        EXPECT_EQ(form->width(), MulDiv(444, c.ppi * c.fontSize, 96 * 8)) << c.ppi << "/" << c.fontSize;
        EXPECT_EQ(form->Tree->header()->sectionSize(0), c.column) << c.ppi << "/" << c.fontSize;
        EXPECT_EQ(form->Panel->minimumWidth(), c.panel) << c.ppi << "/" << c.fontSize;
        // The 24 in the table only marks the large size; the actual pixels come from
        // LargeIconSize().
        EXPECT_EQ(form->Tools->iconSize().height(), c.icons == 24 ? LargeIconSize() : c.icons);
        delete form;
    }
    ScreenPixelsPerInch = 96;
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), 8);
}

TEST(UiTrees, ToolbarScaledTwiceKeepsItsDesignSize)
{
    QToolBar bar;
    bar.setIconSize(QSize(16, 16));
    ScaleToolBar(&bar, 144);
    // The first call keeps the design size in Tag, and later calls start from there. Scaling the
    // current size instead would enlarge the icons again on the second call with 144.
    EXPECT_EQ(bar.property("Tag").toInt(), 16);
    EXPECT_EQ(bar.iconSize(), QSize(LargeIconSize(), LargeIconSize()));
    ScaleToolBar(&bar, 144);
    EXPECT_EQ(bar.iconSize(), QSize(LargeIconSize(), LargeIconSize()));
    ScaleToolBar(&bar, 192);
    EXPECT_EQ(bar.iconSize(), QSize(32, 32));
    ScaleToolBar(&bar, 96);
    EXPECT_EQ(bar.iconSize(), QSize(16, 16));
    // A toolbar designed with 32-pixel icons in its Tag.
    QToolBar big;
    // A Tag set beforehand wins over the bar's current icon size: 32 * 144 / 96 = 48.
    big.setProperty("Tag", 32);
    ScaleToolBar(&big, 144);
    EXPECT_EQ(big.iconSize(), QSize(48, 48));
}

TEST(UiTrees, MenuItemHeightIsAtLeastTheTextHeightPlusFour)
{
    QFont f;
    f.setPixelSize(20);
    const QFontMetrics fm(f);
    const int text = fm.boundingRect(QStringLiteral("Wydg")).height();
    // The proposed height of 2 is too small, so the text height plus 4 applies. The next line
    // proposes more than that and gets it back unchanged.
    EXPECT_EQ(TPopupMenuHelper::MeasureItem(2, fm), text + 4);
    EXPECT_EQ(TPopupMenuHelper::MeasureItem(text + 50, fm), text + 50);
}

TEST(UiTrees, CopyFilesToClipboardNeedsASelectionAndMarksTheCopiedRows)
{
    TMP3VirtualStringTree tree;
    tree.setModel(makeModel(&tree, {QStringLiteral("Titel")},
                            {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}}));
    const QStringList files{QStringLiteral("/music/a b.mp3"), QStringLiteral("/music/ü.flac")};
    // A known text shows that the refused copy leaves the clipboard as it was.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(tree.CopyFilesToClipboard(files));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(tree.CopyPending());

    // The first and third rows are selected with a gap between them, so marking a whole range
    // would be noticed. The files are passed in separately and not read from the rows.
    tree.selectionModel()->select(tree.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tree.selectionModel()->select(tree.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(tree.CopyFilesToClipboard(files));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 2);
    // The blank and the umlaut have to survive the way into a URL and back to a local path.
    EXPECT_EQ(data->urls()[0].toLocalFile(), files[0]);
    EXPECT_EQ(data->urls()[1].toLocalFile(), files[1]);
    EXPECT_TRUE(tree.CopyPending());
    EXPECT_TRUE(tree.IsMarkedCopied(tree.model()->index(0, 0)));
    EXPECT_FALSE(tree.IsMarkedCopied(tree.model()->index(1, 0)));
    EXPECT_TRUE(tree.IsMarkedCopied(tree.model()->index(2, 0)));
    tree.ClearCopyMarks();
    EXPECT_FALSE(tree.IsMarkedCopied(tree.model()->index(0, 0)));
}
