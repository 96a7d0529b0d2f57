// The main window's duplicate commands: the duplicate explorer (one modeless
// window, by checksum or fingerprint), the same-name track finder and the
// search for compilations spread over several albums.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/RootForm.h"
#include "core/ui/WindowHelpers.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "maintenance/DuplicateTracksFinder.h"
#include "maintenance/ui/AutoSearchSamplerForm.h"
#include "maintenance/ui/DuplicateTracksfinderForm.h"
#include "maintenance/ui/DuplicatesForm.h"
#include "mainwindow/MainToolPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "tags/MP3List.h"

#include <QPointer>
#include <memory>

namespace {

QPointer<TDuplicatesForm> g_duplicates;

TMP3Explorer* ExplorerOf(TMainForm& form) { return form.ExplorerHost() ? form.ExplorerHost()->Explorer() : nullptr; }

void OpenDuplicates(TMainForm& form, TDupMode mode)
{
    if (g_duplicates) {
        // The window that is open already searches as asked now.
        if (g_duplicates->Mode() != mode)
            g_duplicates->StartSearch(mode);
        g_duplicates->raise();
        g_duplicates->activateWindow();
        return;
    }
    TMP3Explorer* explorer = ExplorerOf(form);
    if (explorer)
        explorer->EndEditNodes();
    auto* f = CreateMmkForm<TDuplicatesForm>(&form);
    f->setAttribute(Qt::WA_DeleteOnClose);
    g_duplicates = f;
    // The changes wait in the explorer's transaction like every other edit.
    if (explorer)
        f->SetTransactionHooks([explorer] { explorer->BeginTrans(); }, [explorer](bool commit) { explorer->EndTrans(commit); });
    f->OnChanged = [explorer] {
        if (explorer)
            explorer->RefreshHighlighted();
    };
    // Listening side by side through the main window's player: its state is
    // saved on the first play, and on stop the title that played before comes
    // back (or the pre-listened one ends). The window keeps the tool player as
    // long as it lives.
    f->SetPlayer(std::make_unique<TMainToolPlayer>([&form] { return &form.Road().Player(); }));
    f->StartSearch(mode);
    f->show();
}

void RemoveSameTracks(TMainForm& form)
{
    std::unique_ptr<TDuplicateTracksfinderForm> dlg(CreateMmkForm<TDuplicateTracksfinderForm>(&form));
    if (dlg->exec() != QDialog::Accepted)
        return;
    TDuplicateTracksfinder finder;
    dlg->Configure(finder);
    finder.SetOnProgress([&form](int p, int m) { form.ShowProgress(p, m); });
    finder.SetOnStatus([&form](const QString& t) { form.ShowStatus(t); });
    TMP3Explorer* explorer = ExplorerOf(form);
    if (explorer)
        explorer->BeginTrans();
    {
        THourglass wait;
        finder.Execute();
    }
    form.ShowProgress(-1, -1);
    if (finder.Changed() && explorer)
        explorer->RefreshHighlighted();
    form.ShowStatus(QObject::tr("Suchlauf erfolgreich beendet."));
}

void AutoSearchSampler(TMainForm& form)
{
    TMP3Explorer* explorer = ExplorerOf(form);
    std::unique_ptr<TAutoSearchSamplerForm> dlg(CreateMmkForm<TAutoSearchSamplerForm>(&form));
    dlg->SetInfo(QObject::tr("Es wird die gesamte Sammlung durchsucht."));
    if (explorer) {
        TExplorerNode* n = explorer->Tree()->Focused();
        const TNodeData* d = n && n->Data ? n->Data.get() : nullptr;
        if (d && d->IsFolder && d->ArtistID == -1 && d->AlbumID == -1 && d->ID > 0) {
            dlg->SetRestrictFolder(d->ID);
            dlg->SetInfo(QObject::tr("Es wird nur der Ordner \"%1\" durchsucht.").arg(d->Caption));
        }
        explorer->EndEditNodes();
        dlg->OnExplorerUpdate = [explorer](bool begin) {
            if (begin) {
                explorer->SaveListStatus();
                explorer->BeginListUpdate();
            } else {
                explorer->EndListUpdate();
                explorer->RestoreListStatus(false);
            }
        };
        dlg->OnBeginTrans = [explorer] { explorer->BeginTrans(); };
        dlg->OnPicturesChanged = [explorer] { explorer->EndTrans(true); };
    }
    dlg->exec();
    if (dlg->ChangesApplied() && explorer)
        explorer->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

} // namespace

void InstallDuplicateActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acCheckDupsByMD5"), [&form] { RunLogged([&] { OpenDuplicates(form, TDupMode::Checksum); }); });
    form.SetActionHandler(QStringLiteral("acCheckDupsByPUID"), [&form] { RunLogged([&] { OpenDuplicates(form, TDupMode::Fingerprint); }); });
    // The Extras menu's entries search the whole library (the actions of the
    // tree's pop-up name the focused node in their captions).
    form.SetActionHandler(QStringLiteral("mnCheckDupMD5"), [&form] { RunLogged([&] { OpenDuplicates(form, TDupMode::Checksum); }); });
    form.SetActionHandler(QStringLiteral("mnCheckDupPUID"), [&form] { RunLogged([&] { OpenDuplicates(form, TDupMode::Fingerprint); }); });
    form.SetActionHandler(QStringLiteral("acAutoSearchSampler"), [&form] { RunLogged([&] { AutoSearchSampler(form); }); });
    form.SetActionHandler(QStringLiteral("acRemoveSameTracks"), [&form] { RunLogged([&] { RemoveSameTracks(form); }); });
}
