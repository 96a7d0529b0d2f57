// The main window's synchronisation commands: "MusicBrainz Abgleich..." and
// "Discogs Ablgeich..." set the focused artist (or compilation) against the
// catalogue in the synchronisation window. One window at a time: a second
// command brings it to the front. What it saves waits as previews in the
// explorer's transaction; the tree shows it when the window closes. The
// review of the automatic assignment and the window itself pre-listen through
// the main player.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/MainToolPlayer.h"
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
    // The review dialog and the window's own pre-listening play through the
    // main player; the title that played before comes back when they stop,
    // and meanwhile the next-title command ends the pre-listening.
    f->SetPlayer(std::make_unique<TMainToolPlayer>([alive]() -> TMainPlayer* { return alive ? &alive->Road().Player() : nullptr; }));
    const QString next = QStringLiteral("acPlayNextTrack");
    const auto own = std::make_shared<std::function<void()>>(form.ActionHandler(next));
    f->RedirectNextTrack = [alive, next, own](std::function<void()> handler) {
        if (alive)
            alive->SetActionHandler(next, handler ? std::move(handler) : *own);
    };
    // The main window's state is saved when it closes: the pre-listening
    // ends before, and the window lets go of the player and its hooks.
    QPointer<TMBSyncForm> sync(f);
    QObject::connect(&form, &TMainForm::CloseAnswered, f, [sync](bool accepted) {
        if (!accepted || !sync)
            return;
        if (sync->PreListening())
            RunLogged([sync] { sync->PlayCommand(); });
        sync->SetPlayer(nullptr);
        sync->RedirectNextTrack = {};
    });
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
