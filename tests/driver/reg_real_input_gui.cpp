// Real mouse work from outside the program (xdotool under Xvfb, drags from
// another program) through "mmkcli gui": where the main window's controls
// lie on the screen, and waits for what the user does there.
//
//   dump viewpos tree PATH | tree empty | list empty
//                           "viewpos|X|Y": a tree node's centre, or a point
//                           of the view's empty space below its rows
//   dump treefocus          "treefocus|CAPTION" of the tree's focused node
//   await-treefocus-change [MS]  prints "awaiting|treefocus", then runs events
//                           (real time, at most MS) until the tree's focused
//                           node is another than at the last "dump treefocus"
//                           (a click from outside moved it); prints the new one
//   dump balloonpos         "balloonpos|VISIBLE|X|Y|W|H" of the main window's
//                           balloon hint, then "balloonrow|X|Y|CAPTION" for
//                           each shown tree row under it (a point of the row
//                           that the balloon covers)
//   dump sortindicator      "sortindicator|SECTION|ORDER" of the track list's
//                           header (SECTION -1: no column shows an arrow;
//                           ORDER asc or desc)
//   headerclick COLUMN      a left click on the middle of the list header's
//                           section of that column
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <cstdio>

namespace {

TExplorerHostForm* mainExplorerHost(TGuiRun& run)
{
    TExplorerHostForm* h = GuiMainForm(run)->ExplorerHost();
    if (!h)
        throw CliError(QStringLiteral("the main window has no explorer"));
    return h;
}

// The tree nodes that show, in their order.
QList<TExplorerNode*> shownTreeNodes(TExplorerView* v)
{
    QList<TExplorerNode*> shown;
    TVirtualTree* t = v->Model();
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n)) {
        bool visible = n->Visible;
        for (TExplorerNode* p = n->Parent; visible && p && p != t->Root(); p = p->Parent)
            visible = p->Visible && v->isExpanded(v->IndexOfNode(p));
        if (visible && v->visualRect(v->IndexOfNode(n)).isValid())
            shown << n;
    }
    return shown;
}

// A point of the view's empty space: halfway between its last row and its
// bottom edge.
QPoint emptySpaceOf(TExplorerView* v, const QList<TExplorerNode*>& rows)
{
    int bottom = 0;
    for (TExplorerNode* n : rows)
        bottom = qMax(bottom, v->visualRect(v->IndexOfNode(n)).bottom());
    const int height = v->viewport()->height();
    if (bottom + 20 > height)
        throw CliError(QStringLiteral("the view has no empty space below its rows"));
    return v->viewport()->mapToGlobal(QPoint(v->viewport()->width() / 2, (bottom + height) / 2));
}


} // namespace

MMK_GUI_DUMP("viewpos", "tree PATH | tree empty | list empty", [](const QStringList& a, TGuiRun& run) {
    TExplorerHostForm* h = mainExplorerHost(run);
    const QString which = CliArg(a, 0, "tree or list");
    const QString where = a.mid(1).join(QLatin1Char(' '));
    QPoint at;
    if (which == QLatin1String("tree")) {
        TExplorerView* v = h->TreeView();
        if (where == QLatin1String("empty")) {
            at = emptySpaceOf(v, shownTreeNodes(v));
        } else {
            const QModelIndex i = v->IndexOfNode(GuiTreeNodeOfPath(h->Explorer(), where));
            v->scrollTo(i);
            at = v->viewport()->mapToGlobal(v->visualRect(i).center());
        }
    } else if (which == QLatin1String("list") && where == QLatin1String("empty")) {
        TExplorerView* v = h->ListView();
        QList<TExplorerNode*> rows;
        for (TExplorerNode* n : v->Model()->Root()->Children)
            if (n->Visible)
                rows << n;
        at = emptySpaceOf(v, rows);
    } else {
        throw CliError(QStringLiteral("viewpos tree PATH, tree empty or list empty"));
    }
    run.Out.row({QStringLiteral("viewpos"), QString::number(at.x()), QString::number(at.y())});
});

namespace {

QString g_dumpedTreeFocus;

QString treeFocusCaption(TExplorerHostForm* h)
{
    const TExplorerNode* n = h->Explorer()->Tree()->Focused();
    return n ? h->Explorer()->Tree()->CellText(n, 0) : QString();
}

} // namespace

MMK_GUI_DUMP("treefocus", "", [](const QStringList&, TGuiRun& run) {
    g_dumpedTreeFocus = treeFocusCaption(mainExplorerHost(run));
    run.Out.row({QStringLiteral("treefocus"), g_dumpedTreeFocus});
});

MMK_GUI_STEP("await-treefocus-change", "[MS]", [](const QStringList& a, TGuiRun& run) {
    const qint64 limitMs = a.isEmpty() ? 120000 : CliIntArg(a, 0, "milliseconds");
    TExplorerHostForm* h = mainExplorerHost(run);
    run.Out.row({QStringLiteral("awaiting"), QStringLiteral("treefocus")});
    run.Out.stream().flush();
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    while (treeFocusCaption(h) == g_dumpedTreeFocus) {
        if (t.elapsed() > limitMs)
            throw CliError(QStringLiteral("the tree's focus stayed on %1 for %2 ms").arg(g_dumpedTreeFocus).arg(limitMs));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    run.Out.row({QStringLiteral("treefocus"), treeFocusCaption(h)});
});

MMK_GUI_DUMP("balloonpos", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    auto* balloon = f->findChild<QLabel*>(QStringLiteral("BalloonHint"));
    if (!balloon)
        throw CliError(QStringLiteral("the main window has no balloon hint"));
    const QRect r(balloon->mapToGlobal(QPoint(0, 0)), balloon->size());
    run.Out.row({QStringLiteral("balloonpos"), balloon->isVisible() ? QStringLiteral("1") : QStringLiteral("0"), QString::number(r.x()),
                 QString::number(r.y()), QString::number(r.width()), QString::number(r.height())});
    if (!balloon->isVisible())
        return;
    TExplorerHostForm* h = mainExplorerHost(run);
    TExplorerView* v = h->TreeView();
    const QRect port(v->viewport()->mapToGlobal(QPoint(0, 0)), v->viewport()->size());
    for (TExplorerNode* n : shownTreeNodes(v)) {
        const QRect row = v->visualRect(v->IndexOfNode(n));
        const QRect covered = QRect(v->viewport()->mapToGlobal(row.topLeft()), row.size()).intersected(port).intersected(r);
        // Room for a click, clear of the row's edges.
        if (covered.height() >= 6 && covered.width() >= 6)
            run.Out.row({QStringLiteral("balloonrow"), QString::number(covered.center().x()), QString::number(covered.center().y()),
                         h->Explorer()->Tree()->CellText(n, 0)});
    }
});

MMK_GUI_DUMP("sortindicator", "", [](const QStringList&, TGuiRun& run) {
    QHeaderView* header = mainExplorerHost(run)->ListView()->header();
    run.Out.row({QStringLiteral("sortindicator"), QString::number(header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1),
                 header->sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc")});
});

MMK_GUI_STEP("headerclick", "COLUMN", [](const QStringList& a, TGuiRun& run) {
    TExplorerView* list = mainExplorerHost(run)->ListView();
    QHeaderView* header = list->header();
    const int column = int(CliIntArg(a, 0, "column"));
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        throw CliError(QStringLiteral("no column %1 shows").arg(a.value(0)));
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    list->activateWindow();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
});
