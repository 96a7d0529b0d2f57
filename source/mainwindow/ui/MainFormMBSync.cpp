// The main window's synchronisation commands: "MusicBrainz Abgleich..." and
// "Discogs Ablgeich..." set the focused artist (or compilation) against the
// catalogue in the synchronisation window. One window at a time: a second
// command brings it to the front. What it saves waits as previews in the
// explorer's transaction; the tree shows it when the window closes. The
// review of the automatic assignment pre-listens through the main player.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "online/ui/MBSyncForm.h"
#include "tags/MP3List.h"

#include <QPointer>

#include <memory>

namespace {

QPointer<TMBSyncForm> g_sync;

void OpenSync(TMainForm& form, bool discogs)
{
    if (!form.Frame().CanExecuteAction())
        return;
    if (g_sync) {
        g_sync->showNormal();
        g_sync->raise();
        g_sync->activateWindow();
        return;
    }
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    const TExplorerNode* node = e->Tree()->Focused();
    const TNodeData* data = node ? node->Data.get() : nullptr;
    if (!data)
        return;
    const int folder = data->ID;
    const int album = data->AlbumID;
    const int artist = data->ArtistID;
    const bool compilation = album != -1 && data->Sampler;
    if (artist < 0 && !compilation)
        return;
    auto* f = CreateMmkForm<TMBSyncForm>(&form);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetuseDiscogs(discogs);
    f->SetExplorer(e);
    f->SetTargetFolder(folder > 0 ? folder : 1);
    QPointer<TMainForm> alive(&form);
    f->InitSelection(compilation ? -1 : artist, album, [alive, e](TMBSyncForm* closing) {
        if (alive && closing->LibraryChanged())
            RunLogged([e] { e->RefreshTree(); });
    }, compilation, folder);
    // The review dialog pre-listens through the main player; the title that
    // played before comes back when it stops.
    TMainPlayer* player = &form.Road().Player();
    auto saved = std::make_shared<bool>(false);
    f->PlayFile = [player, saved](const QString& file) {
        if (!*saved) {
            player->SavePlayerState();
            *saved = true;
        }
        player->PlayFile(file);
    };
    f->StopPlaying = [player, saved] {
        if (*saved) {
            player->RestorePlayerState();
            *saved = false;
        } else {
            player->StopPlaying();
        }
    };
    g_sync = f;
    f->show();
    f->raise();
}

} // namespace

void InstallMBSyncActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acMusicBrainzSync"), [&form] { RunLogged([&] { OpenSync(form, false); }); });
    form.SetActionHandler(QStringLiteral("acDiscogsSync"), [&form] { RunLogged([&] { OpenSync(form, true); }); });
}
