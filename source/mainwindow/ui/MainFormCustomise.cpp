// The main window's customisation dialogs: tool bar and short-cuts, the
// external-tools lists, the track list's columns, and the about box.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/ui/RootForm.h"
#include "editing/ExternalTools.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainFrame.h"
#include "settingsui/ToolbarConfig.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "settingsui/ui/AboutForm.h"
#include "settingsui/ui/ConfigToolbarForm.h"
#include "settingsui/ui/ExplorerColumnSelectForm.h"
#include "settingsui/ui/ToolbarIcons.h"
#include "settingsui/ui/ToolsSettingsForm.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

#include <memory>

namespace {

// Runs the customisation dialogs one at a time and carries their result over to the live window.
// The functions share one pattern: end an open tree edit, run the modal form, note its outcome,
// destroy it, and act only if something was saved or accepted. The tool bar and tools dialogs both
// finish through ApplyToolbarConfig, which sets up the actions anew.
const char* const kSender = "TMainForm";

// Does nothing when the window has no explorer host or the host no explorer, so the dialogs can
// call it unchecked.
void EndEditing(TMainForm& form)
{
    if (TExplorerHostForm* host = form.ExplorerHost())
        if (TMP3Explorer* e = host->Explorer())
            e->EndEditNodes();
}

// The stored short-cuts, icons and tool bar onto the window's actions and bands.
void ApplyToolbarConfig(TMainForm& form)
{
    TMainCommands* commands = TMainCommands::Of(form);
    if (!commands)
        return;
    // Has to come before the icon loop, since the loop replaces the icons the actions have after
    // this call.
    commands->InitActions();
    // The stored icons, user icons included, replace what the actions showed.
    for (int i = 0; i < form.Frame().Actions().Count(); ++i) {
        const TItemState& s = form.Frame().Actions().At(i);
        if (!s.IsAction || s.ImageIndex < 0)
            continue;
        // An entry without a matching action is passed over, and one whose picture cannot be made
        // keeps the icon it has.
        if (QAction* a = form.Action(s.Name)) {
            const QPixmap p = ActionIconPixmap(s.ImageIndex, 16);
            if (!p.isNull())
                a->setIcon(QIcon(p));
        }
    }
}

// The main tool bar as it stands, kept once under "ToolbarL" (a record of
// the designed bar; nothing reads it back).
void SnapshotMainToolbar(TMainForm& form)
{
    const QString section = QStringLiteral("Storage\\Toolbar\\ToolbarL");
    // The default of -1 tells a missing count from a stored 0, so even an empty bar is recorded
    // just once.
    if (RegistryReadIntegerDefault(section, QStringLiteral("Count"), -1) != -1)
        return;
    QToolBar* main = form.findChild<QToolBar*>(QStringLiteral("ToolBarMain"));
    if (!main)
        return;
    try {
        // Finish is reached only when each value was written. A failure is logged and goes no
        // further, so the dialog still opens.
        TRegistryWriteBatch batch;
        const QList<QAction*> buttons = main->actions();
        RegistryWriteInteger(section, QStringLiteral("Count"), int(buttons.size()));
        // A bar of two buttons with a separator between them gives Count 3, with the button names
        // in Action0 and Action2 and "*" in Action1.
        for (int n = 0; n < buttons.size(); ++n)
            RegistryWriteString(section, QStringLiteral("Action%1").arg(n),
                                buttons.at(n)->isSeparator() ? QStringLiteral("*") : buttons.at(n)->objectName());
        batch.Finish();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Storing the main tool bar"), &e);
    }
}

void RunToolbarDialog(TMainForm& form)
{
    EndEditing(form);
    SnapshotMainToolbar(form);
    TMainForm* f = &form;
    const QList<TToolbarActionInfo> actions = ToolbarActionInfos(
        form.Frame().Actions(),
        [f](const QString& name) {
            QAction* a = f->Action(name);
            return a ? a->shortcuts() : QList<QKeySequence>();
        },
        [f](const QString& name) { return f->ActionRuns(name); });
    std::unique_ptr<TConfigToolbarForm> d(CreateMmkForm<TConfigToolbarForm>(&form));
    d->LoadToolbarConfig(QStringLiteral("Main"), actions);
    // Loading may have touched the dialog's flags; clearing them here makes Saved() tell of what
    // happens during exec alone.
    d->ClearSaved();
    d->SetModified(false);
    d->exec();
    const bool saved = d->Saved();
    d.reset();
    if (saved) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Tool bar and short-cuts saved: applying them"));
        ApplyToolbarConfig(form);
    }
}

void RunToolsDialog(TMainForm& form)
{
    EndEditing(form);
    std::unique_ptr<TToolsSettingsForm> d(CreateMmkForm<TToolsSettingsForm>(&form));
    d->LoadTools();
    d->exec();
    const bool saved = d->Saved();
    d.reset();
    if (saved) {
        // The cached tools are dropped before the configuration is applied, so that nothing below
        // works with the lists from before the dialog.
        TExternalTools::ClearToolCache();
        ApplyToolbarConfig(form);
        // A tools entry follows at once whether it has tools to show.
        form.Frame().EnableActions();
        form.SyncActions();
    }
}

void RunColumnDialog(TMainForm& form)
{
    TExplorerHostForm* host = form.ExplorerHost();
    if (!host)
        return;
    EndEditing(form);
    std::unique_ptr<TExplorerColumnSelectForm> d(CreateMmkForm<TExplorerColumnSelectForm>(&form));
    d->SetExplorer(host->ListView(), host->TreeView());
    const bool accepted = d->exec() == QDialog::Accepted;
    d.reset();
    // A repaint of the list is all that follows here; after a cancel the view is left alone.
    if (accepted)
        host->ListView()->viewport()->update();
}

void RunAboutBox(TMainForm& form)
{
    EndEditing(form);
    std::unique_ptr<TAboutForm> d(new TAboutForm(&form));
    d->exec();
}

} // namespace

void InstallCustomiseActions(TMainForm& form)
{
    TMainForm* f = &form;
    // The handlers hold the form as a plain pointer, so it must outlive them.
    form.SetActionHandler(QStringLiteral("acConfigToolbar"), [f] { RunToolbarDialog(*f); });
    form.SetActionHandler(QStringLiteral("acConfigExternalTools"), [f] { RunToolsDialog(*f); });
    form.SetActionHandler(QStringLiteral("berMeloMK1"), [f] { RunAboutBox(*f); });
    form.SetActionHandler(QStringLiteral("mnManageColumns"), [f] { RunColumnDialog(*f); });
    form.SetActionHandler(QStringLiteral("mnSelectColumns2"), [f] { RunColumnDialog(*f); });
}
