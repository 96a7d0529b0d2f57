// The main window's list exports, statistics, property import, user catalog and CDs.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/MainToolPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "media/ui/CreateRandomLibraryForm.h"
#include "media/ui/ImportRuns.h"
#include "media/ui/UserCatalogTagForm.h"

#include <QLabel>

#include <memory>

namespace {

// Connects the import, catalog tagging and random library commands to their dialogs, and reloads
// the explorer's tree when a run reports a change. Each handler looks up the explorer when
// triggered, through the host form, and gets null while there is no host. InstallListActions only
// registers the handlers; the work happens later, inside them.
TMP3Explorer* ExplorerOf(TMainForm& form)
{
    TExplorerHostForm* host = form.ExplorerHost();
    return host ? host->Explorer() : nullptr;
}

void RefreshExplorer(TMainForm& form)
{
    if (TMP3Explorer* e = ExplorerOf(form))
        e->RefreshTree();
}

} // namespace

void InstallListActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acImportUserCatalog"), [&form] { RunUserCatalogImport(&form); });
    form.SetActionHandler(QStringLiteral("acImportTrackProperties"), [&form] {
        // The tree is reloaded only when the import returns true.
        if (RunTitlePropertiesImport(&form))
            RefreshExplorer(form);
    });
    form.SetActionHandler(QStringLiteral("acTagUserCatalog"), [&form] {
        TMP3Explorer* e = ExplorerOf(form);
        if (!e)
            return;
        QList<int> albums;
        e->GetSelectedIDs(albums, idAlbum);
        if (albums.isEmpty())
            return;
        QString albumName;
        // Only the first selected album is opened, however many are selected; an album without
        // titles ends the command before any transaction or dialog.
        const QList<TCatalogTitle> titles = TUserCatalogTagger::TitlesOfAlbum(albums.first(), &albumName);
        if (titles.isEmpty())
            return;
        // Saving changes rows inside the explorer's transaction.
        e->BeginTrans();
        // Listening through the main player; the title that played before
        // comes back on stop. The player outlives the dialog.
        TMainToolPlayer player([&form] { return &form.Road().Player(); });
        std::unique_ptr<TUserCatalogTagForm> dialog(CreateMmkForm<TUserCatalogTagForm>(&form));
        dialog->SetPlayer(&player);
        dialog->LoadTracks(albumName, titles);
        dialog->exec();
        // Asked after exec has returned, while the dialog object still exists; closing it without
        // a relevant change leaves the tree alone.
        if (dialog->RefreshRequired())
            RefreshExplorer(form);
    });
    form.SetActionHandler(QStringLiteral("acCreateRandomLibrary"), [&form] {
        TMP3Explorer* e = ExplorerOf(form);
        std::unique_ptr<TCreateRandomLibrayForm> dialog(CreateMmkForm<TCreateRandomLibrayForm>(&form));
        // The dialog opens even without an explorer; its title list is then simply not filled from
        // a selection.
        if (e)
            e->GetSelectedIDs(dialog->TitleIDs, idTrack);
        // Must follow the selection call, because the label shows the number of ids collected
        // there.
        dialog->lInfo->setText(QString::number(dialog->TitleIDs.size()));
        dialog->exec();
        // -1 means the dialog created no library, so there is nothing new for the tree to show.
        if (dialog->CreatedTagID != -1)
            RefreshExplorer(form);
    });
}
