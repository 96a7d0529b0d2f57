// The main window's research commands: the research window (library and
// online, one instance), the MusicBrainz artist assignment of the focused
// artist and the album search by barcode.
#include "mainwindow/ui/MainActionHandlers.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainResearch.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/ui/RootForm.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "editing/ui/TagSelectForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "media/CDComment.h"
#include "media/ui/CDCommentForm.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormAudio.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "mainwindow/ui/MainRoad.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResearchOptions.h"
#include "online/ui/MBResearchForm.h"
#include "online/ui/SearchBarcodeForm.h"
#include "online/ui/SelectMusicBrainzArtistForm.h"
#include "mainwindow/ui/OnlineWait.h"
#include "player/BassAccess.h"
#include "player/PlaylistEditor.h"
#include "tags/MP3List.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace {

const char* const kSender = "TMainForm";

const TTranslator Tr("TMainForm");

// The single research window. It turns null when the window is destroyed and is also cleared on
// closing, so the next opening creates a new one.
QPointer<TMBResearchForm> g_research;

// Plays or queues a file as the double-click mode says; a file outside the
// explorer has no properties window and no external player of its own, so
// those modes play it.
void PlayFileByMode(TMainForm& form, const QString& file, int mode)
{
    // Mode 6 does nothing, 1 adds to the panel's playlist, 2 queues the file as the next one, 4
    // prelistens, and every other value plays the file.
    switch (mode) {
    case 6: return;
    case 1:
    case 2: {
        TMainFormPlayer* p = TMainFormPlayer::Of(form);
        if (!p)
            return;
        if (mode == 1)
            p->PanelEditor().AddFiles({file});
        else
            p->PanelEditor().AddFileAsNext(file);
        return;
    }
    case 4:
        if (TMainAudio* audio = TMainAudio::Of(form)) {
            // The item carries nothing but the file name and lives on the stack, so its address is
            // valid only during the StartPrelisten call.
            TMP3Item item;
            item.FileName = file;
            audio->StartPrelisten(&item);
        }
        return;
    default: {
        TMainPlayer& player = form.Road().Player();
        // Asking for the file that is already loaded toggles the pause instead of starting over:
        // the first repeat on a playing song pauses it, the second resumes it.
        if (player.CurrentFile() == file && (player.IsPlaying() || player.IsPaused())) {
            player.TogglePause();
            return;
        }
        // With a player area the file goes through its control; without one the player is driven
        // directly. Stop in MainResearchPlayer makes the same choice.
        if (TMainFormPlayer* p = TMainFormPlayer::Of(form))
            p->Control().PlayFile(file, nullptr, true);
        else
            player.PlayFile(file);
        return;
    }
    }
}

} // namespace

// The callbacks hold the form by reference and fetch the player at each call, so they follow its
// current state but must not be called once the form is gone.
TResearchPlayer MainResearchPlayer(TMainForm& form)
{
    TResearchPlayer p;
    p.PlayFile = [&form](const QString& file, int mode) { PlayFileByMode(form, file, mode); };
    p.Stop = [&form] {
        if (TMainFormPlayer* mp = TMainFormPlayer::Of(form))
            mp->Control().Stop();
        else
            form.Road().Player().StopPlaying();
    };
    p.Position = [&form](qint64& position, qint64& length) {
        TMainPlayer& player = form.Road().Player();
        // A paused song still has a position. Without one, false is returned and both output
        // values stay untouched.
        if (!player.Bass() || !(player.IsPlaying() || player.IsPaused()))
            return false;
        position = player.BytePosition();
        // Position and length are both in bytes, the unit Seek expects as well.
        length = qint64(player.Bass()->GetLengthBytes(0));
        return true;
    };
    p.Seek = [&form](qint64 bytes) {
        if (TBassAccess* b = form.Road().Player().Bass())
            b->SetPositionBytes(0, bytes);
    };
    // -1 stands for "no volume available", which callers must tell apart from a real volume of 0.
    p.Volume = [&form] { return form.Road().Player().Bass() ? form.Road().Player().Volume() : -1; };
    p.SetVolume = [&form](int volume) { form.Road().Player().SetVolume(volume); };
    p.PreListen = [&form](const QString& file) { PlayFileByMode(form, file, 4); };
    return p;
}

// tagText goes in as the preselection and comes out as the new choice; it is replaced only when
// the dialog is accepted.
bool SelectResearchTags(QWidget* owner, QString& tagText)
{
    // Declared before the dialog, which gets its address: locals are destroyed in reverse order,
    // so the list outlives the dialog.
    TTagList chosen;
    TTagSupport::ParseTagNames(tagText, chosen);
    std::unique_ptr<TTagSelectForm> dlg(CreateMmkForm<TTagSelectForm>(owner));
    dlg->setWindowTitle(Tr("Schlagworte auswählen"));
    dlg->Setup(&chosen);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    tagText = dlg->sTagsA->text();
    return true;
}

// The comment is assigned even when the user cancels, so callers must go by the return value and
// not by the text.
bool AskBarcodeComment(QWidget* owner, QString& comment)
{
    bool cancelled = false;
    comment = TCDCommentForm::AskComment(owner, &cancelled);
    return !cancelled;
}

// The owner is captured as a plain pointer and must live as long as the callbacks are used.
// OpenResearchForm passes the research window itself, so the dialogs open over it.
void ConnectResearchServices(TMBResearchForm* f, QWidget* owner)
{
    f->SelectTags = [owner](QString& text) { return SelectResearchTags(owner, text); };
    f->AskBarcodeComment = [owner](QString& comment) { return AskBarcodeComment(owner, comment); };
}

TMBResearchForm* OpenResearchForm(TMainForm& form, TResearchOpening how)
{
    TMP3Explorer* explorer = MainExplorer(form);
    if (explorer)
        explorer->EndEditNodes();
    // Only this block depends on a new window. Everything after it runs at each opening, so a
    // window already open also gets the current explorer, proxy, catalogue and playlist editor.
    if (!g_research) {
        auto* f = CreateMmkForm<TMBResearchForm>(&form);
        g_research = f;
        f->Player = MainResearchPlayer(form);
        ConnectResearchServices(f, f);
        f->OnClose = [](TMBResearchForm* closing) { OnCloseResearchForm(closing); };
    }
    TMBResearchForm* f = g_research;
    f->SetExplorer(explorer);
    // The settings may be absent, and the proxy is handed over only in mode 2.
    if (const TSettings* s = GlobalSettings(); s && s->ProxyMode == 2) {
        f->SetProxyServer(s->ProxyServer);
        f->SetProxyPort(s->ProxyPort);
    }
    if (how == TResearchOpening::Library) {
        f->SetSearchLocal(true);
    } else {
        // OnlineCommand forces the online search, while Online leaves the window's local or online
        // choice as it is. Both then select exactly one catalogue from the stored option, Discogs
        // or MusicBrainz.
        if (how == TResearchOpening::OnlineCommand)
            f->SetSearchLocal(false);
        const bool discogs = TOnlineResearchOptions::Load().UseDiscogs;
        f->SetSearchDiscogs(discogs);
        f->SetSearchMusicBrainz(!discogs);
    }
    if (TMainFormPlayer* p = TMainFormPlayer::Of(form))
        f->SetPlaylistEditor(&p->PanelEditor());
    f->RequestLayoutRestore();
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

// Null while no research window is open.
TMBResearchForm* ResearchForm() { return g_research; }

void OnCloseResearchForm(TMBResearchForm* f)
{
    const TResearchSession& s = f->Session();
    // A window closed in library mode leaves the stored catalogue alone.
    if (s.IsDiscogs() || s.IsMusicBrainz()) {
        // A failed save is only logged, so the closing goes on and the pointer below is still
        // cleared.
        try {
            TOnlineResearchOptions o;
            o.UseDiscogs = s.IsDiscogs();
            o.Save();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("MainForm.OnCloseResearchForm()"), &e);
        }
    }
    f->FreeOnClose = true;
    // Dropped at once instead of waiting for the window's destruction; otherwise OpenResearchForm
    // could show the closing window again. The comparison keeps the pointer to any other window.
    if (g_research == f)
        g_research = nullptr;
}

namespace {

// The main window (or one of its undocked pages or playlist windows) is the
// active window.
bool MainWindowIsActive(TMainForm& form)
{
    // A disabled active window does not count, for instance one blocked by a modal dialog.
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->isEnabled())
        return false;
    if (active == &form)
        return true;
    // A separate window counts when its parent widget sits in the main window. The research window
    // is excluded, as it is created with the main window as its owner.
    if (active->parentWidget() && active->parentWidget()->window() == &form && !qobject_cast<TMBResearchForm*>(active))
        return true;
    return false;
}

void SelectMusicBrainzArtist(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    TExplorerNode* n = e ? e->Tree()->Focused() : nullptr;
    TNodeData* d = n ? n->Data.get() : nullptr;
    // Needs a node with an artist of its own: -1 means none, and compilation nodes are left out.
    if (!d || d->ArtistID == -1 || d->Sampler)
        return;
    std::unique_ptr<TSelectMusicBrainzArtistForm> dlg(CreateMmkForm<TSelectMusicBrainzArtistForm>(&form));
    dlg->CurrentMBID = d->ArtistMBID;
    // Copied because the node may no longer exist once the search and the dialog are over.
    const int artistId = d->ArtistID;
    {
        // The search before the dialog shows waits with the window alive:
        // the status bar's Cancel ends it.
        TSelectMusicBrainzArtistForm* searching = dlg.get();
        // Lives only in this block, so the wait ends before the results are used and the Cancel
        // callback cannot outlast the dialog it points to.
        TOnlineWait wait(form, [searching] { searching->CancelSearch(); });
        dlg->SearchArtist(artistId);
    }
    // The main window closed meanwhile: the program ends.
    if (IsApplicationTerminating())
        return;
    if (dlg->SearchCancelled)
        form.ShowStatus(Tr("Suchlauf wurde abgebrochen."));
    // An empty ID means that nothing was chosen, which also covers a cancelled search without a
    // result.
    if (dlg->SelectedMBID.isEmpty())
        return;
    // The tree may have been rebuilt meanwhile: the node is looked up again.
    n = e->Tree()->Focused();
    d = n ? n->Data.get() : nullptr;
    // The focus may have moved to another artist meanwhile; the ID is stored only in the node of
    // the artist that was searched.
    if (d && d->ArtistID == artistId)
        d->ArtistMBID = dlg->SelectedMBID;
    // If the names differ only in case, the new spelling is taken over in place: "abba" becomes
    // "ABBA" without rebuilding the tree. Any other name refreshes the tree and selects the artist
    // found under the new name.
    if (n && n->Text.compare(dlg->ResultArtistName, Qt::CaseInsensitive) == 0) {
        n->Text = dlg->ResultArtistName;
        if (d)
            d->Caption = dlg->ResultArtistName;
        const QModelIndex row = e->Tree()->IndexOf(n);
        // The node was changed behind the model's back, so the view must be told to repaint the
        // row up to its last column.
        emit e->Tree()->dataChanged(row, row.siblingAtColumn(e->Tree()->ColumnCount() - 1));
    } else {
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
        int id = -1;
        // If the lookup fails, the error is logged and id stays -1, so the selection below runs
        // without an artist.
        RunLogged([&] { id = GetArtistID(dlg->ResultArtistName, TSettings::GetNameMatchMode(), true, true); });
        e->SelectTreeNode(-1, id, -1);
    }
}

// "Album nicht gefunden": import the release's titles as placeholders?
bool AskImportAlbumPlaceholder(const QString& albumName, const QString& folderName)
{
    const TImportAlbumMetaHintOptions hint = TImportAlbumMetaHintOptions::Load();
    // A remembered answer replaces the question, whether it was yes or no.
    if (hint.Suppress)
        return hint.Result;
    TQuestion q;
    q.Kind = TQuestionKind::Confirmation;
    q.Instruction = Tr("Album nicht gefunden");
    q.Text = Tr("Das ausgewählte Album \"%1\" konnte nicht in dem markierten Ordner \"%2\" gefunden werden.\r\n"
                "Sie können die Titel des Albums dennoch als Platzhalter importieren, ohne die Musikdateien tatsächlich auf der "
                "Festplatte zu haben.")
                 .arg(albumName, folderName);
    q.Buttons = {qbCancel};
    q.CustomButtons = {{100, Tr("Titeldaten des Albums als Platzhalter importieren"), QString()},
                       {101, Tr("Abbechen und nichts importieren"), QString()}};
    q.DefaultButton = 100;
    q.VerificationText = Tr("Diesen Dialog zukünftig nicht mehr anzeigen und immer die ausgewählte Aktion ausführen");
    const TQuestionAnswer a = AskQuestion(q);
    const bool yes = a.Button == 100;
    // Only the two explicit choices are remembered. Ticking the box and pressing 101 stores
    // Suppress with Result false, so later calls return false without asking; a plain cancel
    // stores nothing.
    if (a.VerificationChecked && (a.Button == 100 || a.Button == 101)) {
        TImportAlbumMetaHintOptions remembered;
        remembered.Suppress = true;
        remembered.Result = yes;
        remembered.Save();
    }
    return yes;
}

void SearchBarcode(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction())
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    // -1 means "not known". The artist is set only together with an album, so it is still -1
    // whenever the album has to be looked up below.
    int folder = -1, artist = -1, album = -1;
    bool compilation = true;
    QString albumName;
    TExplorerHostForm* host = form.ExplorerHost();
    const TExplorerNode* treeNode = e->Tree()->Focused();
    const TNodeData* nodeData = treeNode ? treeNode->Data.get() : nullptr;
    const TExplorerNode* listNode = e->List()->Focused();
    // The focus decides whether the track list or the tree names the album. It has to be read
    // before the dialog opens and takes the focus.
    if (QApplication::focusWidget() == host->ListView()) {
        if (listNode && listNode->Track && listNode->Track->AlbumID != -1) {
            const TMP3Item& t = *listNode->Track;
            album = t.AlbumID;
            folder = t.FolderID;
            artist = t.ArtistID;
            compilation = t.Sampler;
            albumName = t.AlbumName;
        }
    } else if (nodeData) {
        folder = nodeData->ID;
        if (nodeData->AlbumID != -1) {
            album = nodeData->AlbumID;
            artist = nodeData->ArtistID;
            compilation = nodeData->Sampler;
            albumName = treeNode->Text;
        }
    }
    std::unique_ptr<TSearchBarcodeForm> dlg(CreateMmkForm<TSearchBarcodeForm>(&form));
    const bool editComment = TCDCommentSettings::Load().Edit;
    const bool suppressHint = TImportAlbumMetaHintOptions::Load().Suppress;
    // With a known album the release would be assigned to it, so the dialog names that album and
    // offers to create a new one instead.
    if (album != -1) {
        dlg->cNewAlbum->show();
        dlg->SetCallerCaption(dlg->PlainCaption() + QLatin1Char(' ') + Tr("von") + QStringLiteral(" \"") + albumName + QLatin1Char('"'));
    }
    dlg->SetOfferEditComment(!editComment);
    // Both boxes switch something back on, so they appear only while it is off and only when no
    // album was given, the case that can lead to a new one.
    dlg->cEditComment->setVisible(album == -1 && !editComment);
    dlg->cShowAlbumNotFoundDialog->setVisible(album == -1 && suppressHint);
    if (dlg->exec() != QDialog::Accepted)
        return;
    if (dlg->cEditComment->isChecked()) {
        // Loaded first so that only Edit differs from the stored settings.
        TCDCommentSettings s = TCDCommentSettings::Load();
        s.Edit = true;
        s.SaveEdit();
    }
    // Saved before the lookup: AskImportAlbumPlaceholder loads the options again and so asks
    // already in this run.
    if (dlg->cShowAlbumNotFoundDialog->isChecked()) {
        TImportAlbumMetaHintOptions ask;
        ask.Suppress = false;
        ask.SaveSuppress();
    }
    const bool newAlbum = dlg->cNewAlbum->isChecked();
    // Forgets the selected album. Together with the flag this skips the lookup and leads straight
    // to the creation of a new album.
    if (newAlbum)
        album = -1;
    const TAlbumItem* release = dlg->ChosenAlbum();
    if (!release)
        return;
    e->BeginTrans();
    if (album == -1 && !newAlbum) {
        compilation = false;
        // An unknown folder or a failed query counts as "not a compilation folder".
        auto samplerFolder = [](int id) {
            bool r = false;
            RunLogged([&] { r = id != -1 && IsSamplerFolder(id); });
            return r;
        };
        // An unknown artist marks a compilation, which must go to a compilation folder: an
        // ordinary folder 5 is replaced by 2. For a named artist a known folder is kept, and -1
        // becomes 1.
        if (IsUnknownArtist(release->ArtistName)) {
            if (!samplerFolder(folder))
                folder = 2;
            compilation = true;
        } else if (folder == -1) {
            folder = 1;
        }
        // The focused tree node can overrule this. A named artist's release becomes a compilation
        // if the node's ID is a compilation folder; the artist lookup is then skipped and the
        // album is searched with artist -1.
        if (nodeData) {
            if (!compilation)
                compilation = samplerFolder(nodeData->ID);
            else if (samplerFolder(nodeData->ID))
                folder = nodeData->ID;
        }
        if (!compilation) {
            try {
                artist = GetArtistID(release->ArtistName, TSettings::GetNameMatchMode(), false, true);
            } catch (const std::exception& ex) {
                LogException(kSender, QStringLiteral("acSearchBarcode: GetArtistID"), &ex);
                // The search goes on without an artist: GetAlbumID then gets -1 and a true value
                // for its artist == -1 argument.
                artist = -1;
            }
        }
        try {
            album = GetAlbumID(release->Title, artist, folder, QString(), TSettings::GetNameMatchMode(), artist == -1, false, false, 0, 0);
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("acSearchBarcode: GetAlbumID"), &ex);
            // A failed lookup is treated like an album that was not found and leads to the
            // placeholder question.
            album = -1;
        }
    }
    if (album == -1) {
        // Whoever ticked the new album box has already decided, so the question is left out.
        if (!newAlbum && !AskImportAlbumPlaceholder(release->Title, GetFolderName(folder)))
            return;
        QString comment;
        // Cancelling here ends the command before an album is created.
        if (!AskBarcodeComment(&form, comment))
            return;
        TMusicBrainz mb;
        const int created = mb.CreateAlbumFromRelease(release->ID, comment, folder);
        // A message appears only if there is an error text; -1 alone stays silent. The tree is
        // refreshed in either case.
        if (created == -1 && !mb.LastError.isEmpty())
            ShowError(mb.LastError);
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
        return;
    }
    // The album is in the library: it keeps the release's identity. (The
    // synchronisation window that goes on from here is another window's.)
    TMerge merge;
    // Reached only with an existing album, either the selected one or the one the lookup found.
    merge.setMBInfo(album, release->ArtistName, release->Title, release->ArtistID.toUtf8(), release->ID.toUtf8(), release->ReleaseKind);
    form.ShowStatus(Tr("Die MusicBrainz-Daten des Albums \"%1\" wurden gespeichert.").arg(release->Title));
}

} // namespace

void InstallResearchActions(TMainForm& form)
{
    // The handlers guard themselves differently: the library search asks the main frame whether
    // actions may run, the online command opens unconditionally, and MBResearch1 needs the main
    // window to be active.
    form.SetActionHandler(QStringLiteral("InDatenbanksuchen1"), [&form] {
        if (form.Frame().CanExecuteAction())
            OpenResearchForm(form, TResearchOpening::Library);
    });
    form.SetActionHandler(QStringLiteral("MusicbrainzonlineSuche1"), [&form] { OpenResearchForm(form, TResearchOpening::OnlineCommand); });
    form.SetActionHandler(QStringLiteral("MBResearch1"), [&form] {
        if (MainWindowIsActive(form))
            OpenResearchForm(form, TResearchOpening::Online);
    });
    form.SetActionHandler(QStringLiteral("acSelectMusicBrainzArtist"), [&form] { SelectMusicBrainzArtist(form); });
    form.SetActionHandler(QStringLiteral("acSearchBarcode"), [&form] { SearchBarcode(form); });
}
