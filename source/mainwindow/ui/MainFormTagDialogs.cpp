// The main window's "Schlagwort umbenennen..." and "Schlagwort löschen...":
// the dialogs act inside the explorer's transaction, so every rename,
// merge and deletion can be undone until the user commits.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/ui/RootForm.h"
#include "database/Query.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "sync/ui/TagRenameForm.h"

#include <memory>

namespace {

// Recent tags that no longer exist leave the list.
void ForgetVanishedRecentTags()
{
    // The list is rebuilt in its stored order and written once after the loop, so an exception
    // from a query leaves the stored list as it was.
    QList<int> kept;
    for (int id : ReadIdList(QStringLiteral("LastTagIDs"))) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // A tag whose row is still there but marked deleted counts as vanished: from 5, 9, 12 with
        // 9 marked deleted, 5 and 12 remain.
        q->SQL = QStringLiteral("select 1 from tags where TagID = ? and deleted = 0");
        q->Params = {id};
        q->Open();
        if (!q->Eof())
            kept << id;
    }
    WriteIdList(QStringLiteral("LastTagIDs"), kept);
}

// Shared by the rename and the delete dialog; TForm has to offer Setup, exec and TagsChanged.
template <typename TForm>
void ShowTagDialog(TMainForm& form)
{
    TExplorerHostForm* host = form.ExplorerHost();
    if (!host || !form.Frame().CanExecuteAction())
        return;
    TMP3Explorer* e = host->Explorer();
    e->EndEditNodes();
    std::unique_ptr<TForm> dlg(CreateMmkForm<TForm>(&form));
    TTagList none;
    dlg->Setup(&none);
    e->BeginTrans();
    dlg->exec();
    // Read before the reset below, which destroys the dialog.
    const bool changed = dlg->TagsChanged();
    dlg.reset();
    if (!changed)
        return;
    // A tag action kept for repeating could refer to a tag that was just renamed, merged or
    // deleted, so it is dropped. Repeat actions of other kinds stay.
    if (TMainCommands* c = TMainCommands::Of(form); c && dynamic_cast<TMmkTagAction*>(c->RepeatAction()))
        c->SetMMKAction(nullptr);
    RunLogged([] { ForgetVanishedRecentTags(); });
    RunLogged([e] {
        // With a focused node, reloading its tracks is enough; without one the whole tree is
        // refreshed.
        if (TExplorerNode* n = e->Tree()->Focused())
            e->RefreshNodeTracks(n, true);
        else
            e->RefreshTree();
    });
    // The counts are read after the dialog's changes, and SyncActions comes last so that it works
    // from the updated commit state.
    RunLogged([&form] { form.Frame().UpdateCommitActions(LibraryCommitCounts()); });
    form.SyncActions();
}

} // namespace

void InstallTagDialogActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("mnTagRename"), [&form] { ShowTagDialog<TTagRenameForm>(form); });
    form.SetActionHandler(QStringLiteral("mnTagDelete"), [&form] { ShowTagDialog<TTagDeleteForm>(form); });
}
