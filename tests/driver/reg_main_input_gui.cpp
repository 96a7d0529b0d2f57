// Input as the window system delivers it, for the main window in "mmkcli gui":
// keys go through the window's short-cuts before the focused control, mouse
// clicks open menus and pop-up menus as a user's click does.
//
// Steps:  keys SEQ             key presses ("F8", "Escape") to the open pop-up
//                              menu, else the focused control, after the
//                              short-cuts of the active window had them
//         menuclick ENTRY      a click on a top-level entry of the menu bar
//         rclick tree PATH | list ROW
//                              a right click on a tree node (its captions
//                              below the top node, "/" between levels, or
//                              "*CAPTION" anywhere) or on a track-list row
//                              (from 0)
//         dblclick list ROW | playlist ROW
//                              a double click on a track-list row or on an
//                              entry of the playlist panel (rows from 0)
//         lclick list ROW [COLUMN] [shift|ctrl]
//                              a left click on a track-list cell (the first
//                              column shown unless COLUMN, a column id), with
//                              Shift or Ctrl held when asked; a click on the
//                              focused, selected row that is no double click
//                              opens the in-place editor (a slow double click)
//         windowstate maximized|normal
//                              the main window maximised or back to normal
// Dumps:  shortcuts            shortcut|KEY|OBJECT|CONTEXT for every action of
//                              the window and of its menus that holds a key
//         openmenu             the open pop-up menu: popup|NAME, then
//                              entry|LEVEL|NAME|CAPTION|KEY|ENABLED
//         geometry             geometry|CLASS|NAME|X,Y,W,H|FRAME X,Y,W,H|SCREEN
//                              X,Y,W,H|MINW x MINH|TRANSIENT|STATE of the
//                              window steps act on
//         playlistpanel        playlistpanel|SHOWN|FILE|NAME SHOWN of the
//                              docked playlist panel
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlaylistPanel.h"

#include <QElapsedTimer>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace {

QString rectText(const QRect& r) { return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QString contextName(Qt::ShortcutContext c)
{
    switch (c) {
    case Qt::WidgetShortcut: return QStringLiteral("widget");
    case Qt::WidgetWithChildrenShortcut: return QStringLiteral("children");
    case Qt::WindowShortcut: return QStringLiteral("window");
    case Qt::ApplicationShortcut: return QStringLiteral("application");
    }
    return QString();
}

void collectActions(QObject* root, QSet<QAction*>& seen, QList<QAction*>& out)
{
    auto add = [&](QAction* a) {
        if (a && !seen.contains(a)) {
            seen.insert(a);
            out << a;
        }
    };
    for (QAction* a : root->findChildren<QAction*>())
        add(a);
    if (auto* w = qobject_cast<QWidget*>(root))
        for (QAction* a : w->actions())
            add(a);
    for (QMenu* m : root->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            add(a);
}

TExplorerView* explorerView(TGuiRun& run, const QString& which)
{
    TExplorerHostForm* host = GuiMainForm(run)->ExplorerHost();
    if (!host)
        throw CliError(QStringLiteral("the window has no explorer"));
    if (which == QLatin1String("tree"))
        return host->TreeView();
    if (which == QLatin1String("list"))
        return host->ListView();
    throw CliError(QStringLiteral("tree or list, not %1").arg(which));
}

// The model index of a tree node by its caption path, or of a list row.
QModelIndex indexIn(TExplorerView* view, const QString& which, const QString& where)
{
    TVirtualTree* model = view->Model();
    if (which == QLatin1String("list")) {
        bool ok = false;
        const int row = where.toInt(&ok);
        if (!ok || row < 0)
            throw CliError(QStringLiteral("no row %1").arg(where));
        // The first column the list shows (column 0 may be hidden) that is
        // not the rating, where a click rates.
        int column = 0;
        for (int c : view->DisplayOrder())
            if (c != ColRating) {
                column = c;
                break;
            }
        int n = 0;
        for (TExplorerNode* node = model->GetFirst(); node; node = model->GetNext(node))
            if (n++ == row)
                return view->IndexOfNode(node, column);
        throw CliError(QStringLiteral("the list has no row %1").arg(row));
    }
    // A path of captions below the top node ("Albums/ABBA"); empty: the top
    // node; "*NAME": the first node of that caption anywhere.
    TExplorerNode* node = model->GetFirst();
    if (!node)
        throw CliError(QStringLiteral("the tree is empty"));
    if (where.startsWith(QLatin1Char('*'))) {
        const QString caption = where.mid(1);
        for (TExplorerNode* n = model->GetFirst(); n; n = model->GetNext(n))
            if (n->Text == caption) {
                for (TExplorerNode* p = n->Parent; p && p != model->Root(); p = p->Parent)
                    view->expand(view->IndexOfNode(p));
                return view->IndexOfNode(n);
            }
        throw CliError(QStringLiteral("no tree node %1").arg(caption));
    }
    for (const QString& part : where.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        view->expand(view->IndexOfNode(node));
        TExplorerNode* found = nullptr;
        for (TExplorerNode* c : node->Children)
            if (c->Text == part) {
                found = c;
                break;
            }
        if (!found)
            throw CliError(QStringLiteral("no tree node %1").arg(where));
        node = found;
    }
    return view->IndexOfNode(node);
}

void dumpMenuEntries(CliOut& out, QMenu* menu, int level)
{
    for (QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            out.row({QStringLiteral("entry"), QString::number(level), QString(), QStringLiteral("-"), QString(), QString()});
            continue;
        }
        QString text = a->text(), key;
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            key = text.mid(tab + 1);
            text = text.left(tab);
        } else if (!a->shortcut().isEmpty()) {
            key = a->shortcut().toString(QKeySequence::NativeText);
        }
        text.remove(QLatin1Char('&'));
        out.row({QStringLiteral("entry"), QString::number(level), a->objectName(), text, key, a->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")});
        if (QMenu* sub = a->menu()) {
            // A sub-menu fills itself when it opens.
            emit sub->aboutToShow();
            dumpMenuEntries(out, sub, level + 1);
        }
    }
}

} // namespace

MMK_GUI_STEP("keys", "SEQ", [](const QStringList& a, TGuiRun& run) {
    const QKeySequence seq = QKeySequence::fromString(CliArg(a, 0, "keys"), QKeySequence::PortableText);
    if (seq.isEmpty())
        throw CliError(QStringLiteral("no keys in %1").arg(a.value(0)));
    for (int i = 0; i < seq.count(); ++i) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = run.Window();
        if (!target)
            throw CliError(QStringLiteral("no widget takes keys"));
        QTest::keyClick(target, seq[i].key(), seq[i].keyboardModifiers());
    }
});

MMK_GUI_STEP("menuclick", "ENTRY", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QAction* entry = f->EntryAction(CliArg(a, 0, "entry"));
    QMenuBar* bar = f->menuBar();
    const QRect r = entry ? bar->actionGeometry(entry) : QRect();
    if (!r.isValid())
        throw CliError(QStringLiteral("no entry %1 on the menu bar").arg(a.value(0)));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
});

MMK_GUI_STEP("rclick", "tree PATH | list ROW | header COLUMN", [](const QStringList& a, TGuiRun& run) {
    const QString which = CliArg(a, 0, "tree or list");
    if (which == QLatin1String("header")) {
        // The list's header: a right click on the middle of a column's section.
        QHeaderView* h = explorerView(run, QStringLiteral("list"))->header();
        const int column = int(CliIntArg(a, 1, "column"));
        if (column < 0 || column >= h->count() || h->isSectionHidden(column))
            throw CliError(QStringLiteral("no column %1 shows").arg(a.value(1)));
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, h->viewport()->mapToGlobal(at));
        QApplication::sendEvent(h->viewport(), &menu);
        return;
    }
    TExplorerView* view = explorerView(run, which);
    const QModelIndex i = indexIn(view, which, a.mid(1).join(QLatin1Char(' ')));
    view->scrollTo(i);
    const QPoint at = view->visualRect(i).center();
    QWidget* port = view->viewport();
    view->activateWindow();
    QTest::mousePress(port, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(port, Qt::RightButton, Qt::NoModifier, at);
    // The window system follows a right click with the request for the menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
    QApplication::sendEvent(port, &menu);
});

MMK_GUI_STEP("dblclick", "list ROW | playlist ROW", [](const QStringList& a, TGuiRun& run) {
    const QString which = CliArg(a, 0, "list or playlist");
    QAbstractItemView* view = nullptr;
    QModelIndex i;
    if (which == QLatin1String("playlist")) {
        TMainFormPlayer* p = TMainFormPlayer::Of(*GuiMainForm(run));
        if (!p || !p->Panel())
            throw CliError(QStringLiteral("the window has no playlist panel"));
        view = p->Panel()->List();
        const int row = CliArg(a, 1, "row").toInt();
        // The first column the list shows.
        for (int c = 0; c < view->model()->columnCount() && !view->visualRect(i).isValid(); ++c)
            i = view->model()->index(row, c);
    } else {
        TExplorerView* v = explorerView(run, which);
        view = v;
        i = indexIn(v, which, CliArg(a, 1, "row"));
    }
    if (!i.isValid())
        throw CliError(QStringLiteral("no row %1").arg(a.value(1)));
    view->scrollTo(i);
    const QPoint at = view->visualRect(i).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
});

MMK_GUI_STEP("lclick", "list ROW [COLUMN] [shift|ctrl]", [](const QStringList& a, TGuiRun& run) {
    const QString which = CliArg(a, 0, "list");
    if (which != QLatin1String("list"))
        throw CliError(QStringLiteral("lclick list ROW [COLUMN] [shift|ctrl]"));
    TExplorerView* view = explorerView(run, which);
    QModelIndex i = indexIn(view, which, CliArg(a, 1, "row"));
    Qt::KeyboardModifiers modifiers;
    for (const QString& word : a.mid(2)) {
        bool isColumn = false;
        const int column = word.toInt(&isColumn);
        if (isColumn) {
            if (column < 0 || column >= ListColumnCount || view->isColumnHidden(column))
                throw CliError(QStringLiteral("the list shows no column %1").arg(word));
            i = i.siblingAtColumn(column);
        } else if (word == QLatin1String("shift")) {
            modifiers |= Qt::ShiftModifier;
        } else if (word == QLatin1String("ctrl")) {
            modifiers |= Qt::ControlModifier;
        } else {
            throw CliError(QStringLiteral("lclick: a column, shift or ctrl, not %1").arg(word));
        }
    }
    view->scrollTo(i);
    view->activateWindow();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(i).center());
    QApplication::processEvents();
    // A click on a selected title opens its editor once no second click
    // came: the step is a slow click, it waits for that.
    QElapsedTimer waited;
    waited.start();
    while (view->ClickEditPending() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
});

MMK_GUI_DUMP("clickedit", "", [](const QStringList&, TGuiRun& run) {
    run.Out.row({QStringLiteral("clickedit"), explorerView(run, QStringLiteral("list"))->ClickEditPending() ? QStringLiteral("1") : QStringLiteral("0")});
});

MMK_GUI_DUMP("shortcuts", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QSet<QAction*> seen;
    QList<QAction*> actions;
    collectActions(f, seen, actions);
    for (QAction* a : std::as_const(actions))
        for (const QKeySequence& k : a->shortcuts())
            run.Out.row({QStringLiteral("shortcut"), k.toString(QKeySequence::PortableText), a->objectName(), contextName(a->shortcutContext())});
});

MMK_GUI_DUMP("openmenu", "", [](const QStringList&, TGuiRun& run) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        throw CliError(QStringLiteral("no pop-up menu is open"));
    run.Out.row({QStringLiteral("popup"), menu->objectName()});
    dumpMenuEntries(run.Out, menu, 0);
});

MMK_GUI_DUMP("geometry", "", [](const QStringList&, TGuiRun& run) {
    QWidget* w = run.Window();
    if (!w)
        throw CliError(QStringLiteral("no window is open"));
    QScreen* screen = w->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QSize minimum = w->layout() ? w->minimumSizeHint().expandedTo(w->minimumSize()) : w->minimumSize();
    QString transient;
    if (QWindow* h = w->windowHandle(); h && h->transientParent())
        transient = h->transientParent()->objectName().isEmpty() ? QStringLiteral("yes") : h->transientParent()->objectName();
    QString state = QStringLiteral("normal");
    if (w->isMaximized())
        state = QStringLiteral("maximized");
    else if (w->isMinimized())
        state = QStringLiteral("minimized");
    run.Out.row({QStringLiteral("geometry"), QString::fromLatin1(w->metaObject()->className()), w->objectName(), rectText(w->geometry()),
                 rectText(w->frameGeometry()), rectText(area), QStringLiteral("%1x%2").arg(minimum.width()).arg(minimum.height()),
                 transient, state});
});

MMK_GUI_STEP("windowstate", "maximized|normal", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const QString how = CliArg(a, 0, "state");
    if (how == QLatin1String("maximized"))
        f->showMaximized();
    else if (how == QLatin1String("normal"))
        f->showNormal();
    else
        throw CliError(QStringLiteral("maximized or normal, not %1").arg(how));
    QApplication::processEvents();
});

MMK_GUI_DUMP("playlistpanel", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TMainFormPlayer* p = TMainFormPlayer::Of(*f);
    if (!p)
        throw CliError(QStringLiteral("the window has no player"));
    const QLabel* name = p->Panel() ? p->Panel()->findChild<QLabel*>(QStringLiteral("sCurrentPlaylist")) : nullptr;
    run.Out.row({QStringLiteral("playlistpanel"), f->PlaylistPanelShown ? QStringLiteral("1") : QStringLiteral("0"),
                 p->PanelEditor().PlaylistFileName, name ? name->text() : QString()});
});
