// Driver steps of the main window's quick commands: the pop-up openers
// (their entries printed), copy, cut and paste of the explorer's titles, the
// configured tool bar and the repeat action.
#include "CliText.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "core/MmkActions.h"
#include "database/Query.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QMenu>
#include <QToolBar>

#include <functional>

namespace {

// Entry point to the commands for the steps and dumps here that need them. It looks the object up
// from the main window on each call and hands back a reference the caller does not own; a window
// without commands ends the step with an error instead of a null dereference.
TMainCommands& commands(TGuiRun& run)
{
    TMainCommands* c = TMainCommands::Of(*GuiMainForm(run));
    if (!c)
        throw CliError(QStringLiteral("the main window has no commands"));
    // Done on every access, so no step depends on an earlier one having wired the commands.
    c->EnsureWired();
    return *c;
}

// Prints what the menu holds at this moment, one row per line with the menu's name in front.
// Callers run the matching popup handler first, because nothing here fills or updates the menu.
void printMenu(TGuiRun& run, TMainForm* f, const QString& name)
{
    QMenu* m = f->Menu(name);
    if (!m)
        throw CliError(QStringLiteral("no menu %1").arg(name));
    for (const QString& line : commands(run).MenuLines(m))
        run.Out.row({name, line});
}

// Shows a menu on the screen (for screenshots): at the focused node of the
// tree, or of the list when it has the focus; with GROUP also the sub-menu of
// that entry beside it.
void showMenu(TMainForm* f, const QString& name, const QString& group)
{
    QMenu* m = f->Menu(name);
    if (!m)
        throw CliError(QStringLiteral("no menu %1").arg(name));
    // Fallback position in window coordinates, kept when there is no explorer or its current index
    // has no valid rectangle.
    QPoint at = f->mapToGlobal(QPoint(40, 80));
    if (TExplorerHostForm* host = f->ExplorerHost()) {
        // The cast gives both branches of the conditional a common pointer type. The tree is the
        // default: the list is taken only when it has the keyboard focus itself.
        QAbstractItemView* view = QApplication::focusWidget() == host->ListView() ? static_cast<QAbstractItemView*>(host->ListView())
                                                                                   : host->TreeView();
        // visualRect answers in viewport coordinates, hence the mapping through the viewport and
        // not the view, whose frame and header would shift the point.
        const QRect r = view->visualRect(view->currentIndex());
        if (r.isValid())
            at = view->viewport()->mapToGlobal(r.center());
    }
    // popup() returns at once, where exec() would block the driver until the menu closed. Handling
    // events then lets the menu appear before its geometry is used below.
    m->popup(at);
    QApplication::processEvents();
    if (group.isEmpty())
        return;
    // GROUP may be the sub-menu's object name or the entry's caption without "&". Only direct
    // entries of the menu are compared, and the caption must match in full.
    for (QAction* a : m->actions())
        if (a->menu() && (a->menu()->objectName() == group || a->text().remove(QLatin1Char('&')) == group)) {
            m->setActiveAction(a);
            // The rectangle is relative to the menu. An entry at x 0, y 40, 200 wide, has right
            // 199 and top 40, so its sub-menu opens at the menu's point (199, 40), level with the
            // entry.
            const QRect r = m->actionGeometry(a);
            a->menu()->popup(m->mapToGlobal(QPoint(r.right(), r.top())));
            QApplication::processEvents();
            return;
        }
    throw CliError(QStringLiteral("menu %1 has no sub-menu %2").arg(name, group));
}

// Clicks the entry of a menu (or of its sub-menus) captioned CAPTION ("&"
// ignored; a trailing "*" matches any rest).
void pickEntry(TMainForm* f, const QString& name, const QString& caption)
{
    QMenu* m = f->Menu(name);
    if (!m)
        throw CliError(QStringLiteral("no menu %1").arg(name));
    // "Add*" gives the head "Add" and matches "Add files"; without the star only "Add" itself
    // matches. A lone "*" leaves an empty head, which every text starts with, so the first entry
    // that is neither separator nor sub-menu is taken. Case counts.
    const bool prefix = caption.endsWith(QLatin1Char('*'));
    const QString head = prefix ? caption.chopped(1) : caption;
    auto matches = [&](const QString& text) { return prefix ? text.startsWith(head) : text == head; };
    // Searches depth first in menu order, so the first match wins when a caption occurs twice. An
    // entry that opens a sub-menu is descended into but never matched itself. It is a
    // std::function because the lambda has to call itself by name.
    std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                if (QAction* found = find(a->menu()))
                    return found;
            } else if (!a->isSeparator() && matches(a->text().remove(QLatin1Char('&')))) {
                return a;
            }
        }
        return nullptr;
    };
    QAction* a = find(m);
    if (!a)
        throw CliError(QStringLiteral("menu %1 has no entry %2").arg(name, caption));
    // A user cannot click a greyed entry, so the step reports one instead of triggering it.
    if (!a->isEnabled())
        throw CliError(QStringLiteral("entry %1 of %2 is disabled").arg(caption, name));
    // The menu is never shown for this, so entries and enabled states are those left by earlier
    // steps; run the matching opener, such as "popup tree", first when they must be current.
    a->trigger();
}

} // namespace

MMK_GUI_STEP("popup", "tree|list|header [COLUMN]|meta|show MENU [GROUP]|pick MENU CAPTION[*]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TMainCommands& c = commands(run);
    const QString which = CliArg(a, 0, "popup");
    if (which == QLatin1String("pick")) {
        // The words after the menu name are joined again, so a caption with spaces needs no
        // quoting: "pick M Add files" looks for "Add files".
        pickEntry(f, CliArg(a, 1, "menu"), a.mid(2).join(QLatin1Char(' ')));
    } else if (which == QLatin1String("show")) {
        // value(2) is empty when GROUP is left out, and showMenu then stops after the main menu.
        showMenu(f, CliArg(a, 1, "menu"), a.value(2));
    } else if (which == QLatin1String("tree")) {
        // The handler runs before the printing, so the rows show the menu as it prepared it. The
        // other openers below keep the same order.
        c.PopupMenuTreePopup();
        printMenu(run, f, QStringLiteral("PopupMenuTree"));
    } else if (which == QLatin1String("list")) {
        c.PopupMenuListPopup();
        printMenu(run, f, QStringLiteral("PopupMenuList"));
    } else if (which == QLatin1String("header")) {
        // -1 stands for no column given; column 0 is a real value and cannot serve for that.
        c.PopupMenuHeaderPopup(a.size() > 1 ? a[1].toInt() : -1);
        printMenu(run, f, QStringLiteral("PopupMenuHeader"));
    } else if (which == QLatin1String("meta")) {
        c.PopupMenu1Popup();
        printMenu(run, f, QStringLiteral("PopupMenu1"));
    } else {
        throw CliError(QStringLiteral("popup tree|list|header|meta|show, not %1").arg(which));
    }
});

// Copy and cut share one method, and the flag is true for cut.
MMK_GUI_STEP("copy", "", [](const QStringList&, TGuiRun& run) { commands(run).CopyOrCutSelection(false); });
MMK_GUI_STEP("cut", "", [](const QStringList&, TGuiRun& run) { commands(run).CopyOrCutSelection(true); });
MMK_GUI_STEP("paste", "", [](const QStringList&, TGuiRun& run) { commands(run).Paste(); });

// Reads the explorer's own clipboard, not the system's. An empty one still prints its mode row,
// with no record rows after it.
MMK_GUI_DUMP("clipboard", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TMP3Explorer* e = f->ExplorerHost() ? f->ExplorerHost()->Explorer() : nullptr;
    if (!e)
        throw CliError(QStringLiteral("no library is open"));
    run.Out.row({QStringLiteral("mode"), QString::number(e->ClipboardMode())});
    for (int i = 0; i < e->ClipboardTracks()->Count(); ++i) {
        const TMP3Item* t = e->ClipboardTracks()->GetItem(i);
        run.Out.row({QStringLiteral("record"), QString::number(t->TrackID), QString::number(t->FolderID), QString::number(t->ArtistID),
                     QString::number(t->AlbumID)});
    }
});

MMK_GUI_DUMP("toolbar", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    // Called for its side effect alone: it wires the commands before the bars are read.
    commands(run);
    for (const char* band : {"ToolBarMain", "ToolBarVolumePos", "ToolBarTools", "ToolBarSearch"}) {
        // A bar that does not exist is left out of the dump without an error.
        QToolBar* t = f->findChild<QToolBar*>(QLatin1String(band));
        if (!t)
            continue;
        QStringList items;
        for (QAction* a : t->actions())
            items << (a->isSeparator() ? QStringLiteral("*") : a->objectName());
        // isVisibleTo(f) tells whether the bar would show if the window did, so the value does not
        // depend on the window being on screen.
        run.Out.row({QStringLiteral("band"), QLatin1String(band), QString::number(t->isVisibleTo(f) ? 1 : 0),
                     QString::number(t->minimumWidth()), items.join(QLatin1Char(' '))});
    }
    for (QAction* a : f->actions())
        if (a->property("imageIndex").isValid())
            run.Out.row({QStringLiteral("image"), a->objectName(), QString::number(a->property("imageIndex").toInt())});
});

MMK_GUI_DUMP("repeat", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    // Without a repeat action the caption column is empty, and the row keeps its three columns.
    run.Out.row({QStringLiteral("repeat"), commands(run).RepeatAction() ? commands(run).RepeatAction()->GetCaption() : QString(),
                 f->StatusPanelText(2)});
    run.Out.row({QStringLiteral("popup"), commands(run).LastPopupSubmenu()});
    run.Out.row({QStringLiteral("folderchecks"), QString::number(commands(run).FolderCheckBoxes() ? 1 : 0)});
});

// A statement on the window's own connection, inside its open transaction.
MMK_GUI_STEP("query", "STATEMENT", [](const QStringList& a, TGuiRun& run) {
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The arguments are joined with single spaces, so the statement can be written without quotes
    // around it.
    q->SQL = a.join(QLatin1Char(' '));
    q->Open();
    // A result without rows prints nothing. Otherwise each record becomes one row, led by "query",
    // with its fields as text in column order.
    for (; !q->Eof(); q->Next()) {
        QStringList row{QStringLiteral("query")};
        for (int i = 0; i < q->FieldCount(); ++i)
            row << q->Fields(i)->AsString();
        run.Out.row(row);
    }
});

// Expands every node of the explorer's tree (children are built on expanding).
MMK_GUI_STEP("expandall", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    if (!f->ExplorerHost())
        throw CliError(QStringLiteral("no library is open"));
    TVirtualTree* t = f->ExplorerHost()->Explorer()->Tree();
    // The next node is fetched only after the current one was expanded, so children built by that
    // step are visited and expanded in turn.
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
        t->SetExpanded(n, true);
});

// Brings the action states up to date for the focus and selection set by the steps before.
MMK_GUI_STEP("enable", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    f->Frame().EnableActions();
    f->SyncActions();
});

// The explorer's explore mode (0 merged, 1 only new, 2 only deleted, 3 new or
// deleted, 4 future, 5 previous version); the tree and list are rebuilt.
MMK_GUI_STEP("explore", "MODE", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    if (!f->ExplorerHost())
        throw CliError(QStringLiteral("no library is open"));
    // Text that is not a number converts to 0, which selects the merged mode.
    f->ExplorerHost()->Explorer()->SetExploreMode(CliArg(a, 0, "mode").toInt());
});

// The tree nodes that show a check box: caption and 1 when checked.
MMK_GUI_DUMP("checks", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    if (!f->ExplorerHost())
        throw CliError(QStringLiteral("no library is open"));
    TVirtualTree* t = f->ExplorerHost()->Explorer()->Tree();
    // Walks only nodes that already exist; run expandall first to include those below nodes not
    // yet expanded.
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
        if (n->HasCheckBox)
            run.Out.row({QStringLiteral("check"), n->Text, QString::number(n->Checked ? 1 : 0)});
});
