// The customisation dialogs and the about box in "mmkcli gui", and "mmkcli about".
//
//   open TConfigToolbarForm        the tool-bar and short-cut dialog over the
//                                  main window's action catalogue
//   open TToolsSettingsForm [title|album|artist]
//   open TAboutForm [desktop]
//   open TExplorerColumnSelectForm the column dialog over an explorer window
// Steps:  toolbar-add ACTION|* [POS]   a button (or separator) onto the tool bar
//         toolbar-drop ACTION          the action's row dragged onto the tool bar
//                                      ("drop|ACCEPTED")
//         toolbar-remove N             removes button N
//         toolbar-move FROM TO         drags button FROM in front of button TO
//         shortcut ACTION KEYS         the action's row selected, KEYS (portable
//                                      text, "none" clears) typed into sHotKey
//         icon ACTION N                the action's row selected, icon N chosen
//         tool-drag FROM TO            the tools page's entry FROM dropped onto
//                                      entry TO (-1: below the last)
//         check N,… / uncheck N,…      column entries (list order)
//         column-drop FROM TO [below]  entry FROM dropped onto entry TO
// Dumps:  toolbar-config [ACTION…]     toolbar|ENTRIES, state|MODIFIED|SAVED|OK,
//                                      row|ACTION|CAPTION|GROUP|KEYTEXT|CODE|IMAGE (the
//                                      listed rows in list order, or the named actions)
//         tools                        state|PAGE|MODIFIED|SAVED|acSave|acEdit|acDelete,
//                                      tool|KIND|N|CAPTION|COMMAND|SELECTED|CURRENT
//         about                        version|NAME|VALUE, page|1 or 2
//         column-select                entry|N|CAPTION|COLUMN|CHECKED|SHOWN|FOCUSED,
//                                      state|MODIFIED|UP|DOWN
#include "CliText.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/ui/RootForm.h"
#include "editing/ExternalTools.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "settingsui/ActionCatalog.h"
#include "settingsui/ActionState.h"
#include "settingsui/AboutInfo.h"
#include "settingsui/ui/AboutForm.h"
#include "settingsui/ui/ConfigToolbarForm.h"
#include "settingsui/ui/ExplorerColumnSelectForm.h"
#include "settingsui/ui/ToolsSettingsForm.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTreeWidget>

#include <memory>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

using CliEngine::Bit;

namespace {


template <class T> T* Dialog(TGuiRun& run, const char* what)
{
    if (auto* d = qobject_cast<T*>(run.Window()))
        return d;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(top); d && d->isVisible())
            return d;
    throw TGuiNotHere(QStringLiteral("%1 is not open").arg(QLatin1String(what)));
}

TConfigToolbarForm* Toolbar(TGuiRun& run) { return Dialog<TConfigToolbarForm>(run, "the tool-bar dialog"); }
TToolsSettingsForm* Tools(TGuiRun& run) { return Dialog<TToolsSettingsForm>(run, "the tools dialog"); }

TExplorerColumnSelectForm* Columns(TGuiRun& run)
{
    // After OK the dialog is hidden, but the steps still reach it.
    if (auto* d = qobject_cast<TExplorerColumnSelectForm*>(run.Window()))
        return d;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = top->findChild<TExplorerColumnSelectForm*>())
            return d;
    throw TGuiNotHere(QStringLiteral("the column dialog is not open"));
}

void SelectToolbarAction(TConfigToolbarForm* d, const QString& action)
{
    if (!d->SelectAction(action))
        throw CliError(QStringLiteral("no listed action %1").arg(action));
}

void SetColumnChecks(const QStringList& a, TGuiRun& run, bool checked)
{
    TExplorerColumnSelectForm* d = Columns(run);
    QTreeWidget* t = d->Browser()->Tree();
    for (const QString& n : CliArg(a, 0, "entries").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int i = n.toInt(&ok);
        if (!ok || i < 0 || i >= t->topLevelItemCount())
            throw CliError(QStringLiteral("no entry %1").arg(n));
        t->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    QApplication::processEvents();
}

} // namespace

// ---- tool bar and short-cuts ----------------------------------------------------

MMK_GUI_WINDOW("TConfigToolbarForm", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    static const TActionSet catalogue;
    const QList<TToolbarActionInfo> actions = ToolbarActionInfos(
        catalogue,
        [](const QString& name) {
            QList<QKeySequence> keys;
            for (const QString& k : CatalogCommandShortcuts(name))
                keys << QKeySequence::fromString(k, QKeySequence::PortableText);
            return keys;
        },
        nullptr);
    auto* d = CreateMmkForm<TConfigToolbarForm>(nullptr);
    d->LoadToolbarConfig(QStringLiteral("Main"), actions);
    d->show();
    return d;
});

MMK_GUI_STEP("toolbar-add", "ACTION|* [POS]", [](const QStringList& a, TGuiRun& run) {
    TConfigToolbarForm* d = Toolbar(run);
    const QString action = CliArg(a, 0, "action");
    const int pos = a.size() > 1 ? int(CliIntArg(a, 1, "position")) : -1;
    if (!d->AddToolButton(action, pos))
        throw CliError(QStringLiteral("no listed action %1").arg(action));
});

// The action's row dragged from the action list onto the tool bar as the
// desktop's drag and drop delivers it: to the widget under the pointer that
// takes drops (or its nearest parent that does). Prints "drop|ACCEPTED".
MMK_GUI_STEP("toolbar-drop", "ACTION", [](const QStringList& a, TGuiRun& run) {
    TConfigToolbarForm* d = Toolbar(run);
    SelectToolbarAction(d, CliArg(a, 0, "action"));
    QTreeWidget* list = d->ListView;
    QModelIndexList dragged;
    for (int c = 0; c < list->columnCount(); ++c)
        dragged << list->model()->index(list->currentIndex().row(), c);
    std::unique_ptr<QMimeData> data(list->model()->mimeData(dragged));
    QWidget* bar = d->ToolBarR;
    const QPoint global = bar->mapToGlobal(bar->rect().center());
    QWidget* target = bar->window()->childAt(bar->window()->mapFromGlobal(global));
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    bool accepted = false;
    if (target) {
        const QPointF at = QPointF(target->mapFromGlobal(global));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (enter.isAccepted()) {
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            accepted = move.isAccepted() && drop.isAccepted();
        }
    }
    run.Out.row({QStringLiteral("drop"), Bit(accepted)});
});

MMK_GUI_STEP("toolbar-remove", "N", [](const QStringList& a, TGuiRun& run) {
    TConfigToolbarForm* d = Toolbar(run);
    const int n = int(CliIntArg(a, 0, "button"));
    if (!d->RemoveToolButton(n))
        throw CliError(QStringLiteral("no button %1").arg(n));
});

MMK_GUI_STEP("toolbar-move", "FROM TO", [](const QStringList& a, TGuiRun& run) {
    Toolbar(run)->MoveToolButton(int(CliIntArg(a, 0, "from")), int(CliIntArg(a, 1, "to")));
});

MMK_GUI_STEP("shortcut", "ACTION KEYS", [](const QStringList& a, TGuiRun& run) {
    TConfigToolbarForm* d = Toolbar(run);
    SelectToolbarAction(d, CliArg(a, 0, "action"));
    const QString keys = CliArg(a, 1, "keys");
    const QKeySequence seq = keys == QLatin1String("none") ? QKeySequence() : QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (seq.isEmpty() && keys != QLatin1String("none"))
        throw CliError(QStringLiteral("no key %1").arg(keys));
    if (!d->sHotKey->isEnabled())
        throw CliError(QStringLiteral("the short-cut of %1 cannot be edited").arg(a.value(0)));
    // As typed: the edit takes the key, leaving it hands it to the dialog.
    d->sHotKey->setKeySequence(seq);
    emit d->sHotKey->editingFinished();
    run.Out.row({QStringLiteral("shortcut"), a.value(0), Bit(d->sHotKey->keySequence() == seq)});
});

MMK_GUI_STEP("icon", "ACTION N", [](const QStringList& a, TGuiRun& run) {
    TConfigToolbarForm* d = Toolbar(run);
    SelectToolbarAction(d, CliArg(a, 0, "action"));
    d->ApplyIcon(int(CliIntArg(a, 1, "icon")));
});

MMK_GUI_DUMP("toolbar-config", "[ACTION…]", [](const QStringList& a, TGuiRun& run) {
    TConfigToolbarForm* d = Toolbar(run);
    run.Out.row({QStringLiteral("toolbar"), d->ToolbarEntries().join(QLatin1Char(' '))});
    run.Out.row({QStringLiteral("state"), Bit(d->Modified()), Bit(d->Saved()), Bit(d->btnOK->isEnabled())});
    QList<int> rows;
    if (a.isEmpty()) {
        rows = d->ShownRows();
    } else {
        for (const QString& name : a) {
            const int i = d->Items().IndexOf(name);
            if (i < 0)
                throw CliError(QStringLiteral("no action %1").arg(name));
            rows << i;
        }
    }
    for (int i : std::as_const(rows)) {
        const TConfigItem* it = d->Items().GetItem(i);
        run.Out.row({QStringLiteral("row"), it->Action, it->Caption, GetCategoryCaption(it->Category), d->ShortcutText(*it),
                     QString::number(it->ShortCut), QString::number(it->ImageIndex)});
    }
});

// ---- external tools ----------------------------------------------------------------

MMK_GUI_WINDOW("TToolsSettingsForm", "[title|album|artist]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    TExternalTools::ClearToolCache();
    auto* d = CreateMmkForm<TToolsSettingsForm>(nullptr);
    d->LoadTools();
    const QString page = a.value(0);
    if (page == QLatin1String("album"))
        d->PageControl1->setCurrentIndex(1);
    else if (page == QLatin1String("artist"))
        d->PageControl1->setCurrentIndex(2);
    else if (!page.isEmpty() && page != QLatin1String("title"))
        throw CliError(QStringLiteral("no tools page %1 (title, album, artist)").arg(page));
    d->show();
    QApplication::processEvents();
    return d;
});

MMK_GUI_STEP("tool-drag", "FROM TO", [](const QStringList& a, TGuiRun& run) {
    TToolsSettingsForm* d = Tools(run);
    const int kind = d->ActiveKind();
    QListWidget* box = d->ListBox(kind);
    const int from = int(CliIntArg(a, 0, "from"));
    const int to = int(CliIntArg(a, 1, "to"));
    if (from < 0 || from >= box->count())
        throw CliError(QStringLiteral("no entry %1").arg(from));
    box->setCurrentRow(from);
    const bool accepted = d->CanDropAt(kind, to);
    run.Out.row({QStringLiteral("drop"), Bit(accepted)});
    if (accepted)
        d->DropAt(kind, to);
});

MMK_GUI_DUMP("tools", "", [](const QStringList&, TGuiRun& run) {
    // The stored lists once the dialog is closed; the dialog's own while open.
    TToolsSettingsForm* d = nullptr;
    try {
        d = Tools(run);
    } catch (const TGuiNotHere&) {
    }
    if (!d) {
        run.NeedLibrary();
        TExternalTools::ClearToolCache();
        for (int kind : {tkTitle, tkAlbum, tkArtist})
            for (int i = 0; i < TExternalTools::GetToolCount(kind); ++i)
                run.Out.row({QStringLiteral("stored"), TExternalTools::GetToolKindName(kind), QString::number(i),
                             TExternalTools::GetToolCaption(kind, i), TExternalTools::GetToolCommand(kind, i)});
        return;
    }
    run.Out.row({QStringLiteral("state"), QString::number(d->PageControl1->currentIndex()), Bit(d->Modified()), Bit(d->Saved()),
                 Bit(d->acSave->isEnabled()), Bit(d->acEdit->isEnabled()), Bit(d->acDelete->isEnabled())});
    for (int kind : {tkTitle, tkAlbum, tkArtist}) {
        QListWidget* box = d->ListBox(kind);
        const QStringList captions = d->Captions(kind);
        const QStringList commands = d->Commands(kind);
        for (int i = 0; i < captions.size(); ++i)
            run.Out.row({QStringLiteral("tool"), TExternalTools::GetToolKindName(kind), QString::number(i), captions.at(i), commands.at(i),
                         Bit(box->item(i) && box->item(i)->isSelected()), Bit(box->currentRow() == i)});
    }
});

// ---- about box ----------------------------------------------------------------------

// "desktop": the log file goes to the desktop's opener, as in the program.
MMK_GUI_WINDOW("TAboutForm", "[desktop]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    CliOut* out = &run.Out;
    if (a.value(0) == QLatin1String("desktop"))
        TAboutForm::OpenFile = nullptr;
    else
        TAboutForm::OpenFile = [out](const QString& file) {
            out->row({QStringLiteral("openlog"), file});
            return true;
        };
    auto* d = new TAboutForm(nullptr);
    d->show();
    return d;
});

MMK_GUI_DUMP("about", "", [](const QStringList&, TGuiRun& run) {
    TAboutForm* d = Dialog<TAboutForm>(run, "the about box");
    for (const QString& l : d->VersionLines())
        run.Out.row({QStringLiteral("version"), l});
    run.Out.row({QStringLiteral("page"), d->Pages->currentWidget() == d->Page2 ? QStringLiteral("2") : QStringLiteral("1")});
});

MMK_CLI_COMMAND("about", "", [](const QStringList&, CliOut& o) {
    for (const auto& v : AboutVersions())
        o.row({v.first, v.second});
});

// ---- track-list columns ------------------------------------------------------------

MMK_GUI_WINDOW("TExplorerColumnSelectForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* host = new TExplorerHostForm;
    host->show();
    QApplication::processEvents();
    auto* d = CreateMmkForm<TExplorerColumnSelectForm>(host);
    d->SetExplorer(host->ListView(), host->TreeView());
    d->show();
    return d;
});

MMK_GUI_STEP("check", "N,…", [](const QStringList& a, TGuiRun& run) { SetColumnChecks(a, run, true); });
MMK_GUI_STEP("uncheck", "N,…", [](const QStringList& a, TGuiRun& run) { SetColumnChecks(a, run, false); });

MMK_GUI_STEP("column-drop", "FROM TO [below]", [](const QStringList& a, TGuiRun& run) {
    TExplorerColumnBrowser* b = Columns(run)->Browser();
    QTreeWidget* t = b->Tree();
    QTreeWidgetItem* from = t->topLevelItem(int(CliIntArg(a, 0, "from")));
    if (!from)
        throw CliError(QStringLiteral("no entry %1").arg(a.value(0)));
    t->setCurrentItem(from);
    b->MoveFocusedTo(t->topLevelItem(int(CliIntArg(a, 1, "to"))), a.value(2) == QLatin1String("below"));
});

MMK_GUI_DUMP("column-select", "", [](const QStringList&, TGuiRun& run) {
    TExplorerColumnSelectForm* d = Columns(run);
    QTreeWidget* t = d->Browser()->Tree();
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* e = t->topLevelItem(i);
        run.Out.row({QStringLiteral("entry"), QString::number(i), e->text(0), QString::number(TExplorerColumnBrowser::ColumnOf(e)),
                     Bit(e->checkState(0) == Qt::Checked), Bit(!e->isHidden()), Bit(t->currentItem() == e)});
    }
    run.Out.row({QStringLiteral("state"), Bit(d->Browser()->Modified), Bit(d->btMoveUp->isEnabled()), Bit(d->btMoveDown->isEnabled())});
});
