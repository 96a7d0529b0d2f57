// The moves and sends that the menus which fill themselves start: titles and
// tree nodes to a chosen library folder, the selection to a recent playlist,
// a recent user tag onto the selection. Each becomes the repeat action of F4.
#include "mainwindow/ui/MainCommands.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/WaitCursor.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "editing/ui/TagSelectForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ArtistAlbumDialog.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "import/SearchManager.h"
#include "mainwindow/TitleMove.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>

namespace {

// Used as the sender in this file's log lines, so they show up under the window's name and not
// under that of the commands object.
constexpr const char* kSender = "TMainForm";

// The translation context is the window's too: texts passed through Tr are looked up in the
// catalog under "TMainForm".
const TTranslator Tr("TMainForm");
} // namespace

// Answers from the live Qt action and not from the action set, so callers must bring the actions
// up to date first; the repeat actions call EnableActions and SyncActions before they ask. A name
// is looked up among the commands first and among the menu entries second, and an unknown name
// counts as disabled.
bool TMainCommands::entryEnabled(const QString& name) const
{
    if (QAction* a = m_form.Action(name))
        return a->isEnabled();
    if (QAction* a = m_form.EntryAction(name))
        return a->isEnabled();
    return false;
}

// Entry point of the move-to-folder menus. The signal goes out after the move call has returned,
// also when the move found nothing to do, so a listener may only take it as "this folder was
// chosen".
void TMainCommands::moveToFolder(int folderId, bool titles)
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Move %1 to folder %2").arg(titles ? QStringLiteral("titles") : QStringLiteral("nodes")).arg(folderId));
    if (titles)
        MoveTitlesToFolder(folderId);
    else
        MoveTreeNodesToFolder(folderId);
    emit MoveToFolderChosen(folderId, titles);
}

// Collects the selected rows that carry a track, or the focused row when none is selected, and
// hands plain pointers to the merge. A negative folder id ends the call before anything is
// touched.
void TMainCommands::MoveTitlesToFolder(int folderId)
{
    TMP3Explorer* e = explorer();
    if (!e || folderId < 0)
        return;
    QList<const TMP3Item*> records;
    for (TExplorerNode* n : e->List()->Root()->Children)
        if (n->Selected && n->Track)
            records << n->Track.get();
    if (records.isEmpty())
        if (TExplorerNode* n = e->List()->Focused(); n && n->Track)
            records << n->Track.get();
    if (records.isEmpty())
        return;
    // The records belong to the list, which the reload below rebuilds.
    e->BeginTrans();
    titlemove::TResult result;
    {
        // Declared before the guard below, so it is destroyed after it: the progress report is
        // ended first and the wait cursor goes last, on a normal exit as well as on an exception.
        TWaitCursor wait;
        struct End {
            TMainForm& f;
            ~End() { f.ShowProgress(-1, -1); }
        } end{m_form};
        TMerge merge;
        result = titlemove::MoveTitlesToFolder(
            merge, records, folderId, [this](int p, int m) { m_form.ShowProgress(p, m); }, [this](const QString& s) { m_form.ShowStatus(s); });
        // Has to stay ahead of reloadTree: the records in use here point into list rows, which do
        // not outlive the reload.
        if (result.Committed)
            e->EndTrans(true);
    }
    reloadTree();
    // The two ids of -1 leave album and artist open; in ToFolder mode only the folder id is read
    // back, by RepeatSendToAction, which then works on the selection of that moment and not on the
    // titles moved here.
    SetMMKAction(new TMmkSendToAction(TMmkSendToAction::ToFolder, [this](TMmkAction* a) { RepeatSendToAction(a); }, -1, -1, folderId));
}

// Takes copies of the node data, so the callers can go on with the result after the tree was
// rebuilt. Nodes without data are left out, which means the set can be empty although something is
// checked or focused. All members share the same Checked value: true if they come from the check
// boxes, false for the focused node.
QList<TMainCommands::TMoveNode> TMainCommands::moveSet() const
{
    QList<TMoveNode> set;
    TMP3Explorer* e = explorer();
    if (!e)
        return set;
    // The checked nodes in tree order, else the focused node. Each is taken
    // down before anything moves: a reload in between rebuilds the nodes.
    QList<TExplorerNode*> nodes = e->Tree()->CheckedNodes();
    const bool checked = !nodes.isEmpty();
    if (!checked)
        if (TExplorerNode* n = e->Tree()->Focused())
            nodes << n;
    for (TExplorerNode* n : nodes) {
        if (!n->Data)
            continue;
        TMoveNode m{TNodeData(*n->Data), n->Text, {}, checked};
        // Only a folder node without a path gets the album list, and only under a filter. The list
        // later limits ReassignFolder to what the user sees below the node; without a filter it
        // stays empty.
        if (m.Data.IsFolder && m.Data.FolderPath.isEmpty() && e->IsFilterActive()) {
            bool allPreview = false, allDeleted = false;
            TMP3Explorer::CollectNodeAlbumIDs(n, m.FilteredAlbums, allPreview, allDeleted);
        }
        set << m;
    }
    return set;
}

// Handles three kinds of node in turn: a folder without a path, an artist, and an album. Nodes
// that are deleted or fit none of these are passed over. The work is done from the copies of
// moveSet, and the tree is reloaded once at the end if at least one node was moved.
void TMainCommands::MoveTreeNodesToFolder(int folderId)
{
    TMP3Explorer* e = explorer();
    if (!e || folderId < 0)
        return;
    const QList<TMoveNode> set = moveSet();
    if (set.isEmpty())
        return;
    // Checked nodes count as several even when there is just one, so a single checked album is not
    // selected again after the reload; a merely focused one is. MoveTreeNodesToArtistOrAlbum goes
    // by the size of the set instead.
    const bool several = set.first().Checked;
    TMerge merge;
    merge.OnStatus = [this](const QString& s) { m_form.ShowStatus(s); };
    merge.OnProgress = [this](int p, int m) { m_form.ShowProgress(p, m); };
    bool moved = false;
    // The album of a single moved album node, selected again after the reload.
    int selectArtist = -1, selectAlbum = -1;
    for (const TMoveNode& m : set) {
        const TNodeData& d = m.Data;
        if (d.Deleted)
            continue;
        if (d.IsFolder && d.FolderPath.isEmpty()) {
            if (IsSamplerFolder(d.ID) && !IsSamplerFolder(folderId)) {
                ShowError(Tr("Ein Compilations-Ordner kann nur in einen Compilations-Ordner verschoben werden."));
                // Ends the loop, not the method: nodes handled before this one stay moved, and the
                // reload below still runs for them. With three checked folders and the second
                // refused, the first is moved and the third is not looked at.
                break;
            }
            e->BeginTrans();
            // The album ids go over as one comma-separated text, for example "12,15,40". Without a
            // filter the list is empty and so is the text.
            merge.ReassignFolder(d.ID, folderId, m.FilteredAlbums.join(QLatin1Char(',')));
            m_form.ShowProgress(-1, -1);
            moved = true;
            // Skips the SetMMKAction at the end of the loop, so a folder move leaves the earlier
            // repeat action in place.
            continue;
        }
        if (d.ArtistID != -1 && d.AlbumID == -1) {
            e->BeginTrans();
            merge.ReassignArtistOrAlbum(d.ArtistID, -1, d.ID, folderId);
        } else if (d.AlbumID != -1) {
            // Depends on the target folder alone. It decides whether the user must pick an artist,
            // how the target album is looked up and as what kind the album is stored; d.Sampler
            // tells what the album was before.
            const bool compilation = IsSamplerFolder(folderId);
            int artist = d.ArtistID;
            // A compilation goes into a normal folder under one of its artists, which the user picks.
            if (d.Sampler && !compilation && !SelectAlbumArtist(artist, d.AlbumID))
                continue;
            // Begun only after the artist choice, so cancelling that dialog skips the album
            // without having started anything for it.
            e->BeginTrans();
            // The album node's caption is the album's name.
            const int target = GetAlbumID(m.Caption, artist, folderId, d.AlbumArtist, TMerge::NameKeyMode(), compilation, true, false, -1, -1);
            // Source and target carry the same artist here, because this command changes the
            // folder only; a compilation that leaves for a normal folder uses the artist picked
            // above on both sides.
            merge.ReassignAlbum(artist, d.AlbumID, artist, target, folderId, d.Sampler, compilation);
            selectArtist = artist;
            selectAlbum = target;
        } else {
            continue;
        }
        moved = true;
        // Set again for each artist or album moved; the calls are equal, so it does not matter
        // which of them comes last.
        SetMMKAction(new TMmkSendToAction(TMmkSendToAction::ToFolder, [this](TMmkAction* a) { RepeatSendToAction(a); }, -1, -1, folderId));
    }
    if (!moved)
        return;
    reloadTree();
    // The reload has ended its update bracket, so the tree's views show the
    // new nodes again before one of them is focused.
    if (!several && selectAlbum != -1)
        e->SelectTreeNode(folderId, selectArtist, selectAlbum);
}

// With a repeat action the target is taken from it and no dialog appears; without one, or with an
// action of another type, the dialog asks. Either way the answer ends up in the local target, and
// one loop then moves the nodes of moveSet to it.
void TMainCommands::MoveTreeNodesToArtistOrAlbum(TMmkAction* repeat)
{
    TMP3Explorer* e = explorer();
    if (!e || m_form.Frame().Actions().Item(QStringLiteral("acReadOnlyMode")).Checked)
        return;
    // Must come before moveSet: an album's caption is copied there and may become the name of the
    // target album, so a text still being typed has to be settled first.
    e->EndEditNodes();
    const QList<TMoveNode> set = moveSet();
    if (set.isEmpty())
        return;
    auto* send = dynamic_cast<TMmkSendToAction*>(repeat);
    const bool several = set.size() > 1;
    // The target as the dialog (or the repeated move) gives it.
    struct {
        QString Artist, Album;
        int KeptArtist = -1;
        bool KeepAlbum = false;
        int Folder = -1;
    } target;
    const TMoveNode& first = set.first();
    if (send) {
        // A repeated move to an album needs an album node to start from; with an artist or folder
        // node as the first of the set nothing happens.
        if (send->Mode() == TMmkSendToAction::ToAlbum && first.Data.AlbumID == -1)
            return;
        // The values are copied out of the action now. The loop below installs a new repeat action
        // and must not depend on the old one.
        target.Folder = send->FolderId();
        if (send->Mode() == TMmkSendToAction::ToArtist) {
            target.KeptArtist = send->ArtistId();
        } else {
            bool compilation = false;
            GetAlbumNameAndSampler(send->AlbumId(), compilation, target.Album);
        }
    } else {
        // A compilation album proposes no artist, since the artist stored on it does not stand for
        // its titles. The -1 leads to the branch that offers the "keep artist" box and fills the
        // name from the focused list row.
        const int proposedArtist = first.Data.Sampler && first.Data.AlbumID != -1 ? -1 : first.Data.ArtistID;
        const int proposedAlbum = first.Data.AlbumID;
        std::unique_ptr<TEditArtistAlbumChoiceForm> form(CreateMmkForm<TEditArtistAlbumChoiceForm>(&m_form));
        if (proposedArtist == -1) {
            const TExplorerNode* row = e->List()->Focused();
            if (row && row->Track) {
                form->cKeepArtist->setChecked(row->Track->Sampler);
                form->sArtist->setEditText(row->Track->ArtistName);
            } else {
                form->cKeepArtist->setChecked(true);
                form->sArtist->setEditText(QString());
            }
            form->cKeepArtist->setEnabled(!treeActive());
        } else {
            form->cKeepArtist->hide();
            QString name;
            GetArtistName(proposedArtist, name);
            form->sArtist->setEditText(name);
        }
        form->cKeepAlbum->setVisible(several);
        if (proposedAlbum == -1) {
            form->sAlbum->setEditText(QString());
            // Without an album in the first node there is no name to edit. If several nodes are
            // moved, the keep box is ticked and locked as well, so albums further down the set
            // keep their own names.
            form->sAlbum->setEnabled(false);
            if (several) {
                form->cKeepAlbum->setChecked(true);
                form->cKeepAlbum->setEnabled(false);
            }
        } else {
            QString name;
            bool compilation = false;
            GetAlbumNameAndSampler(proposedAlbum, compilation, name);
            form->sAlbum->setEditText(name);
        }
        const int folder = first.Data.ID;
        // A node in folder 3 or 4 proposes folder 1 as its target; the same replacement is made
        // below when the dialog returns no folder.
        form->SetFolderID(folder == 3 || folder == 4 ? 1 : folder);
        form->cFolder->setEnabled(!form->sArtist->currentText().isEmpty());
        if (form->exec() != QDialog::Accepted)
            return;
        // isHidden() is used because the dialog is already closed here: isVisible() would be false
        // for its controls in any case, while isHidden() is true only for those hidden on purpose.
        // An empty artist text stands for "keep".
        target.Artist = !form->cKeepArtist->isHidden() && form->cKeepArtist->isChecked() ? QString() : form->sArtist->currentText();
        target.Album = form->sAlbum->currentText();
        target.KeepAlbum = form->cKeepAlbum->isChecked() && !form->cKeepAlbum->isHidden();
        target.Folder = form->SelectedFolderID();
        if (target.Folder == -1)
            target.Folder = folder == 3 || folder == 4 ? 1 : folder;
    }

    e->BeginTrans();
    TMerge merge;
    const double similarity = TSettings::SimilarityFactor();
    // The similarity factor is a program-wide setting that the loop sets to 1.0. The guard puts
    // the earlier value back on each way out, exceptions included, so later imports compare names
    // as configured.
    struct Restore {
        double similarity;
        ~Restore() { TSettings::SetSimilarityFactor(similarity); }
    } restore{similarity};
    const int folder = target.Folder;
    const bool compilation = IsSamplerFolder(folder);
    int lastArtist = -1, lastAlbum = -1;
    bool moved = false;
    for (const TMoveNode& m : set) {
        const TNodeData& d = m.Data;
        if (d.Deleted || (d.ArtistID == -1 && d.AlbumID == -1))
            continue;
        TSettings::SetSimilarityFactor(1.0);
        // The artist of a repeated move is used as an id and skips the name lookup. Otherwise the
        // text from the dialog is resolved; a blank text leaves -1, which an artist node cannot be
        // moved with.
        int artist = target.KeptArtist;
        const QString artistText = target.Artist.trimmed();
        if (artist == -1 && !artistText.isEmpty()) {
            // The replacements of the search manager run first, so that the clean-up and the
            // lookup both work with the name that is going to be stored.
            const QString name = TMerge::GetSearchManager().Apply(artistText, 2).trimmed();
            TMerge::DeleteSecondaryRows(QStringLiteral("Artist"), QStringLiteral("ArtistNameCI"), QString(), -1, GetNameCI(name));
            artist = GetArtistID(name, TMerge::NameKeyMode(), true, false);
        }
        int album = -1;
        // An artist node goes to the artist also among several checked nodes.
        if (d.AlbumID != -1) {
            // Limits the clean-up to rows that could be the target: compilations of the folder
            // under whatever artist, or normal albums of this one artist. Dropping the artist part
            // for normal albums would bring in equally named albums of other artists.
            const QString condition = compilation ? QStringLiteral(" and (sampler <> 0) ")
                                                  : QStringLiteral(" and artistid = %1 and (sampler = 0) ").arg(artist);
            // Example with two albums "A" and "B" checked and "Live" typed: with the keep box
            // ticked they stay "A" and "B" under the new artist; without it both go into the one
            // album "Live". A blank album text works like the ticked box.
            QString albumName = target.KeepAlbum || target.Album.trimmed().isEmpty() ? m.Caption : target.Album;
            albumName = TMerge::GetSearchManager().Apply(albumName, 4);
            TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), condition, folder, albumName.toUpper());
            album = GetAlbumID(albumName, artist, folder, d.AlbumArtist, TMerge::NameKeyMode(), compilation, true, false, -1, -1);
            merge.ReassignAlbum(d.ArtistID, d.AlbumID, artist, album, folder, d.Sampler, compilation);
        } else if (artist == -1) {
            ShowError(QStringLiteral("no artist given"));
            continue;
        } else {
            merge.ReassignArtist(d.ArtistID, artist, d.ID, folder);
        }
        lastArtist = artist;
        lastAlbum = album;
        moved = true;
        // A compilation is repeated by its album, other targets by the artist, matching the two
        // modes read at the top. When several nodes are moved, the last one decides the repeat
        // action.
        SetMMKAction(compilation ? new TMmkSendToAction(TMmkSendToAction::ToAlbum, [this](TMmkAction* a) { RepeatSendToAction(a); }, album, -1, folder)
                                 : new TMmkSendToAction(TMmkSendToAction::ToArtist, [this](TMmkAction* a) { RepeatSendToAction(a); }, -1, artist, folder));
    }
    if (!moved)
        return;
    reloadTree();
    if (!several && (lastArtist != -1 || lastAlbum != -1))
        e->SelectTreeNode(folder, lastArtist, lastAlbum);
}

// Repeats under the same conditions as a click: the states are refreshed, the opener of the
// matching pop-up works out its entries, and only then is the entry asked whether it is enabled.
// Without these calls entryEnabled would answer from the time the menu was last open.
void TMainCommands::RepeatSendToAction(TMmkAction* action)
{
    auto* send = dynamic_cast<TMmkSendToAction*>(action);
    TMP3Explorer* e = explorer();
    if (!send || !e)
        return;
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    if (send->Mode() != TMmkSendToAction::ToFolder) {
        if (send->FromTree()) {
            PopupMenuTreePopup();
            // Display mode 1 is the file system view, which actionContext in the main window reads
            // the same way; library moves are not repeated there.
            if (entryEnabled(QStringLiteral("Sendenan1")) && e->DisplayMode() != 1)
                MoveTreeNodesToArtistOrAlbum(send);
        } else {
            // The list's titles move with the explorer's own dialog.
            WriteLog(kSender, LOG_INFO, QStringLiteral("Repeat of a move of titles to an artist or album: not available"));
        }
        return;
    }
    if (!send->FromTree()) {
        PopupMenuListPopup();
        if (entryEnabled(QStringLiteral("mnSendTracksToFolder")))
            MoveTitlesToFolder(send->FolderId());
    } else {
        PopupMenuTreePopup();
        if (entryEnabled(QStringLiteral("Sendenan1")) && e->DisplayMode() != 1)
            MoveTreeNodesToFolder(send->FolderId());
    }
}

// Needs the player object of the window, which does the appending. On a repeat the lambda runs
// this method again, so the append renews itself as the repeat action.
void TMainCommands::AppendToPlaylist(const QString& fileName)
{
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    if (!player || fileName.isEmpty())
        return;
    player->AppendToPlaylist(fileName);
    SetMMKAction(new TMmkPlaylistAction(fileName, [this](TMmkAction* a) {
        auto* p = dynamic_cast<TMmkPlaylistAction*>(a);
        if (!p)
            return;
        m_form.Frame().EnableActions();
        m_form.SyncActions();
        if (entryEnabled(QStringLiteral("acSendToNewPlaylist")))
            AppendToPlaylist(p->PlaylistFile());
    }));
}

// A text that yields no tags ends here. That matters because ModifyTags takes an empty list as a
// request to open the tag dialog.
void TMainCommands::RecentTagClick(const QString& tagName)
{
    TTagList tags;
    TTagSupport::ParseTagNames(tagName, tags);
    if (tags.isEmpty())
        return;
    if (treeActive())
        ModifyTags(0, 0, tags);
    else if (listActive())
        ModifyTags(1, 0, tags);
}

// An open in-place edit is ended before the active view is determined. If neither tree nor list is
// active, nothing happens.
void TMainCommands::TagCommand(int kind)
{
    TMP3Explorer* e = explorer();
    if (e)
        e->CancelEditNodes();
    if (treeActive())
        ModifyTags(0, kind, {});
    else if (listActive())
        ModifyTags(1, kind, {});
}

// Runs in four steps: find the titles, get the tags, write, and remember the call for F4. The
// kinds are 0 add, 1 remove, 2 set and 3 remove all. An empty title list ends the call before a
// dialog is shown.
void TMainCommands::ModifyTags(int scope, int kind, const TTagList& given)
{
    TMP3Explorer* e = explorer();
    if (!e || kind < 0 || kind > 3)
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving selected tracks..."));
    QList<int> tracks;
    {
        TWaitCursor wait;
        if (scope == 0) {
            // Under a filter the titles come from the whole filtered view and not from the focused
            // node.
            if (e->IsFilterActive())
                e->GetAllIDs(tracks, idTrack);
            else if (TExplorerNode* n = e->Tree()->Focused())
                e->GetNodeTrackIDs(n, idTrack, tracks);
        } else {
            e->GetSelectedIDs(tracks, idTrack);
        }
    }
    if (tracks.isEmpty())
        return;
    TTagList tags = given;
    // "Remove all" needs no choice: every tag row of the titles goes, libraries included.
    if (tags.isEmpty() && kind != 3) {
        QStringList allowed;
        // The lookup is left out from 10000 titles on: with 9999 the dialog is given the carried
        // tags, with 10000 it gets an empty list.
        if (kind == 1 && tracks.size() < 10000) {
            // Removing offers only the tags the titles carry.
            TTagList carried;
            RunLogged([&] { TTagSupport::GetTagsOfTracks(tracks, false, carried, false, true, true); });
            for (const TTagEntry& t : carried)
                allowed << t.Name;
        }
        if (ShowTagSelectDialog(&m_form, tags, kind, allowed) != QDialog::Accepted || tags.isEmpty())
            return;
    }
    e->BeginTrans();
    if (tracks.size() > 5000
        && MessageBoxQuestion(Tr("Durch diese Aktion werden ggf. Schlagwort-Informationen für %1 Titel geändert werden. Dies kann einige "
                                 "Zeit in Anspruch nehmen. Möchten Sie die Änderungen durchführen?")
                                  .arg(tracks.size()),
                              TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel})
               != qbYes)
        return;
    TWaitCursor wait;
    if (tracks.size() > 100)
        m_form.ShowStatus(Tr("Schlagwort-Informationen werden aktualisiert..."));
    // Clears progress and status text on each exit below, including the one after an invalid tag.
    struct End {
        TMainForm& f;
        ~End()
        {
            f.ShowProgress(-1, -1);
            f.ShowStatus(QString());
        }
    } end{m_form};
    try {
        // Must run before the lines that follow: the recent list and the removal and adding of
        // tags work with the ids filled in here.
        TTagSupport::GetTagIDs(tags, true);
        // The tags used move to the top of the recent tags.
        QList<int> recent = ReadIdList(QStringLiteral("LastTagIDs"));
        // Runs backwards so that prepending keeps the order of the tags. With recent ids 7, 3 and
        // tags 3, 5 the list goes through 5, 7, 3 and ends as 3, 5, 7, without duplicates.
        for (int i = int(tags.size()) - 1; i >= 0; --i) {
            recent.removeAll(tags.at(i).Id);
            recent.prepend(tags.at(i).Id);
        }
        WriteIdList(QStringLiteral("LastTagIDs"), recent);
        const auto progress = [this](int p, int m) { m_form.ShowProgress(p, m); };
        if (kind == 3) {
            TTagSupport::RemoveTagsOfTracks(tracks);
        } else if (kind == 0) {
            TTagSupport::AddTagsToTracks(tracks, tags, progress);
        } else if (kind == 1) {
            TTagSupport::RemoveTagsFromTracks(tracks, tags);
        } else {
            // Set: every other ungrouped tag leaves the titles, the given ones are added.
            TTagList others;
            TTagSupport::GetUngroupedTags(others);
            // Backwards, because removeAt shifts the entries behind it. With the ungrouped tags
            // Rock, Jazz and Live and Jazz given, Rock and Live are taken off the titles and Jazz
            // is not removed first.
            for (int i = int(others.size()) - 1; i >= 0; --i)
                if (TTagSupport::ListHasTagID(others.at(i).Id, tags))
                    others.removeAt(i);
            if (!others.isEmpty())
                TTagSupport::RemoveTagsFromTracks(tracks, others);
            TTagSupport::AddTagsToTracks(tracks, tags, progress);
        }
    } catch (const EInvalidTag& error) {
        ShowError(error.message());
        // Leaves without a refresh and without touching the repeat action, so F4 keeps repeating
        // the last change that went through.
        return;
    }
    refreshFocusedNode();
    QList<QPair<QString, int>> pairs;
    for (const TTagEntry& t : tags)
        pairs << qMakePair(t.Name, t.Id);
    // Names and ids are stored as pairs, so a repeat passes a filled list and no dialog opens. For
    // "remove all" the list is empty, which is fine because that kind does not ask either.
    SetMMKAction(new TMmkTagAction(kind, [this](TMmkAction* a) {
        auto* tag = dynamic_cast<TMmkTagAction*>(a);
        if (!tag)
            return;
        TTagList again;
        for (const auto& p : tag->Tags())
            again << TTagEntry{p.first, p.second};
        ModifyTags(tag->FromTree() ? 0 : 1, tag->Mode(), again);
    }, pairs));
}
