// The main window's filter and file-system panels and the search pop-up's
// targets in "mmkcli gui":
//   gui … popupmenu NAME          triggers an entry of the result pop-up's menu
//                                 (a library entry by its caption)
//   gui … dump popupmenu          "entry|NAME|CAPTION|ENABLED|REASON" per entry
//   gui … dump searchplayer       "searchplayer|FILE" (the file the search's player plays)
//   gui … dump searchwidth        "searchwidth|BOXMINIMUM|STORED"
//   gui … panels editing|refresh  what message 1801 and a tree refresh call
//   gui … fsfolder PATH           focuses a folder of the file-system view
//   gui … fsrename NAME           types NAME into the open folder editor, Enter
//   gui … clipfiles PATH…         puts files on the clipboard (text/uri-list)
//   gui … dump fsview             "fsview|MODE|FOLDER|EDITING|TREE|EXPLORERTREE", "folder|PATH",
//                                 "file|NAME|ARTIST|ALBUM|TITLE|PLAYCOUNT|FOCUSED|SELECTED"
//                                 (the list's rows)
//   gui … dump fsview-update      "fsupdate|COUNT" (the view's open update brackets; -1 without a view)
//   gui … dump flexpage           "flexpage|CAPTION|VISIBLECOLUMNS|SAVE|SAVEAS",
//                                 "tool|ACTION" per tool button
#include "GuiDriver.h"
#include "CliEngine.h"
#include "MainFormCli.h"
#include "core/Registry.h"
#include "explorer/FileSystemView.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/FileSystemViewPanel.h"
#include "explorer/ui/SearchBox.h"
#include "explorer/ui/SearchResultPopupForm.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearch.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

using CliEngine::Bit;

namespace {


// Turns missing panels into a CliError, so callers may use the result unchecked. What the panels
// hand out (FileSystemPanel, FileSystemView, FlexFilter, FlexToolBar) can still be null, and the
// steps and dumps below test it themselves.
TMainSearchPanels* panelsOf(TGuiRun& run)
{
    TMainSearchPanels* p = SearchPanels(*GuiMainForm(run));
    if (!p)
        throw CliError(QStringLiteral("the main window has no filter panels"));
    return p;
}

// Needs both the search and its pop-up; if either is missing the step or dump ends with an error
// instead of printing nothing.
TSearchResultPopupForm* popupOf(TGuiRun& run)
{
    TMainSearch* s = GuiMainForm(run)->Search();
    if (!s || !s->Popup())
        throw CliError(QStringLiteral("no result pop-up"));
    return s->Popup();
}

// Flattens the menu depth first, without separators. An entry that opens a submenu is listed
// itself, directly before its children: A, separator, B with C and D inside gives A, B, C, D.
QList<QAction*> menuEntries(QMenu* menu)
{
    QList<QAction*> r;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        r << a;
        if (a->menu())
            r << menuEntries(a->menu());
    }
    return r;
}

// Strips the mnemonic marks so that "&Play" can be found and printed as "Play". The caption is
// taken by value because remove() changes it in place.
QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

} // namespace

MMK_GUI_STEP("popupmenu", "NAME", [](const QStringList& a, TGuiRun& run) {
    TSearchResultPopupForm* p = popupOf(run);
    // The menu is read here without being popped up, so the library entries are built first; the
    // dump below does the same, which keeps both looking at the same entries.
    p->BuildLibraryMenu();
    // A caption with blanks arrives as several arguments and is put together again with single
    // blanks.
    const QString name = a.join(QLatin1Char(' '));
    // The first match in menu order decides, by object name or by caption. If that entry is
    // disabled the step fails; a later entry of the same name is not tried.
    for (QAction* e : menuEntries(p->PopupMenu()))
        if (e->objectName() == name || plain(e->text()) == name) {
            if (!e->isEnabled())
                throw CliError(QStringLiteral("the entry %1 is disabled").arg(name));
            e->trigger();
            // Lets work queued by the entry run before the next step looks at the window.
            QApplication::processEvents();
            return;
        }
    throw CliError(QStringLiteral("no entry %1").arg(name));
});

MMK_GUI_DUMP("popupmenu", "", [](const QStringList&, TGuiRun& run) {
    TSearchResultPopupForm* p = popupOf(run);
    p->BuildLibraryMenu();
    for (QAction* e : menuEntries(p->PopupMenu()))
        run.Out.row({QStringLiteral("entry"), e->objectName(), plain(e->text()), Bit(e->isEnabled()), e->statusTip()});
});

MMK_GUI_DUMP("searchplayer", "", [](const QStringList&, TGuiRun& run) {
    // Without a search the file column stays empty; unlike popupOf this is no error.
    TMainSearch* s = GuiMainForm(run)->Search();
    run.Out.row({QStringLiteral("searchplayer"), s ? s->PlayingFile() : QString()});
});

MMK_GUI_DUMP("searchwidth", "", [](const QStringList&, TGuiRun& run) {
    TMainSearch* s = GuiMainForm(run)->Search();
    // A missing search shows as 0, a width missing from the settings store as -1, so
    // "searchwidth|0|-1" means neither was there.
    run.Out.row({QStringLiteral("searchwidth"), QString::number(s ? s->SearchBox()->minimumWidth() : 0),
                 QString::number(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("WidthSearchBox"), -1))});
});

MMK_GUI_STEP("panels", "editing|refresh", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const QString what = CliArg(a, 0, "what");
    // Keeps what the called function reports. The row is printed for 0 as well, while an unknown
    // word throws before any row appears.
    bool done = false;
    if (what == QLatin1String("editing"))
        done = SearchPanelsStartEditingTree(*f);
    else if (what == QLatin1String("refresh"))
        done = SearchPanelsRefreshTree(*f);
    else
        throw CliError(QStringLiteral("panels editing or panels refresh"));
    QApplication::processEvents();
    run.Out.row({QStringLiteral("panels"), what, Bit(done)});
});

MMK_GUI_STEP("fsfolder", "PATH", [](const QStringList& a, TGuiRun& run) {
    TFileSystemViewPanel* p = panelsOf(run)->FileSystemPanel();
    if (!p)
        throw CliError(QStringLiteral("the file-system view is not shown"));
    const QString path = a.join(QLatin1Char(' '));
    // Success prints nothing. A folder that can't be shown gives "fsfolder|PATH|0" and the run
    // goes on, so a script has to look for that row.
    const bool ok = p->ShowFolder(path);
    QApplication::processEvents();
    if (!ok)
        run.Out.row({QStringLiteral("fsfolder"), path, QStringLiteral("0")});
});

MMK_GUI_STEP("fsrename", "NAME", [](const QStringList& a, TGuiRun& run) {
    TFileSystemViewPanel* p = panelsOf(run)->FileSystemPanel();
    if (!p)
        throw CliError(QStringLiteral("the file-system view is not shown"));
    // Item views create their editors as children of the viewport, so the open folder editor is
    // searched there. One that exists but is hidden does not count as a rename in progress.
    auto* edit = p->FolderTree()->viewport()->findChild<QLineEdit*>();
    if (!edit || !edit->isVisible())
        throw CliError(QStringLiteral("no folder is being renamed"));
    // Replaces the whole text of the editor; nothing of the old name is kept.
    edit->setText(a.join(QLatin1Char(' ')));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(edit, &press);
    // Handling the Enter may queue further events, which in turn may queue more; several rounds
    // let such a chain run out before the next step.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
});

MMK_GUI_DUMP("fsview", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TMainSearchPanels* panels = panelsOf(run);
    TFileSystemViewPanel* p = panels->FileSystemPanel();
    // -1 stands for a window without an explorer host.
    const int mode = f->ExplorerHost() ? f->ExplorerHost()->Explorer()->DisplayMode() : -1;
    bool editing = false;
    if (p)
        if (auto* edit = p->FolderTree()->viewport()->findChild<QLineEdit*>())
            editing = edit->isVisible();
    // Without a panel this row is still printed, with an empty folder and 0 for EDITING and TREE;
    // the folder and file rows are then left out.
    run.Out.row({QStringLiteral("fsview"), QString::number(mode), p ? p->CurrentFolder() : QString(), Bit(editing),
                 Bit(p && p->FolderTree()->isVisible()), Bit(f->ExplorerHost() && f->ExplorerHost()->TreeView()->isVisible())});
    if (!p)
        return;
    // The iterator visits the whole tree, including items below collapsed folders. The path comes
    // from the item's data, not from its visible text.
    for (QTreeWidgetItemIterator it(p->FolderTree()); *it; ++it)
        run.Out.row({QStringLiteral("folder"), (*it)->data(0, Qt::UserRole + 1).toString()});
    // The files are the explorer's list rows.
    const TVirtualTree* list = f->ExplorerHost() ? f->ExplorerHost()->Explorer()->List() : nullptr;
    // Walks the direct children of the root and skips nodes without a track. With no list the loop
    // runs over an empty one, so list is never null inside the body.
    for (const TExplorerNode* n : list ? list->Root()->Children : QList<TExplorerNode*>()) {
        if (!n->Track)
            continue;
        const TMP3Item* t = n->Track.get();
        run.Out.row({QStringLiteral("file"), QFileInfo(t->FileName).fileName(), t->ArtistName, t->AlbumName, t->TrackName,
                     QString::number(t->PlayCount), Bit(n == list->Focused()), Bit(n->Selected)});
    }
});

MMK_GUI_DUMP("fsview-update", "", [](const QStringList&, TGuiRun& run) {
    // -1 tells a missing view apart from a view with no open bracket, which gives 0.
    const TFileSystemView* view = panelsOf(run)->FileSystemView();
    run.Out.row({QStringLiteral("fsupdate"), QString::number(view ? view->UpdateCount() : -1)});
});

MMK_GUI_DUMP("flexpage", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TMainSearchPanels* panels = panelsOf(run);
    // Stays empty when no page sheet has the object name searched for.
    QString caption;
    for (QWidget* sheet : f->PageSheetWidgets())
        if (sheet->objectName() == QLatin1String("tsFlexFilter"))
            caption = f->PageControl()->tabText(f->PageControl()->indexOf(sheet));
    // Stays 0 without a filter manager, the same as with all columns hidden.
    int visible = 0;
    if (TFlexFilterManager* m = panels->FlexFilter())
        for (int c = 0; c < m->Columns().Count(); ++c)
            visible += m->Column(c)->Visible ? 1 : 0;
    const TActionSet& actions = f->Frame().Actions();
    run.Out.row({QStringLiteral("flexpage"), caption, QString::number(visible), Bit(actions.Enabled(QStringLiteral("acFlexFilterSave"))),
                 Bit(actions.Enabled(QStringLiteral("acFlexFilterSaveAs")))});
    // Prints a row per action of the bar; separators are not filtered out as they are in
    // menuEntries.
    if (QToolBar* bar = panels->FlexToolBar())
        for (QAction* a : bar->actions())
            run.Out.row({QStringLiteral("tool"), a->objectName()});
});

MMK_GUI_STEP("clipfiles", "PATH…", [](const QStringList& a, TGuiRun&) {
    QList<QUrl> urls;
    // Here an argument is a complete path and is not joined with the next, unlike in fsfolder, so
    // a path with blanks must come as one argument.
    for (const QString& path : a)
        urls << QUrl::fromLocalFile(path);
    // The clipboard takes ownership of the data in setMimeData, so it must be allocated on the
    // heap and not deleted here.
    auto* data = new QMimeData;
    data->setUrls(urls);
    QApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();
});
