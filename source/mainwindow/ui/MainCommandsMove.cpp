// The moves and sends that the menus which fill themselves start: titles and
// tree nodes to a chosen library folder, the selection to a recent playlist,
// a recent user tag onto the selection. Each becomes the repeat action of F4.
#include "mainwindow/ui/MainCommands.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/QuestionService.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "editing/ui/TagSelectForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "mainwindow/TitleMove.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>

namespace {

constexpr const char* kSender = "TMainForm";

QString Tr(const char* text) { return QCoreApplication::translate("TMainForm", text); }

struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

bool TMainCommands::entryEnabled(const QString& name) const
{
    if (QAction* a = m_form.Action(name))
        return a->isEnabled();
    if (QAction* a = m_form.EntryAction(name))
        return a->isEnabled();
    return false;
}

void TMainCommands::moveToFolder(int folderId, bool titles)
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Move %1 to folder %2").arg(titles ? QStringLiteral("titles") : QStringLiteral("nodes")).arg(folderId));
    if (titles)
        MoveTitlesToFolder(folderId);
    else
        MoveTreeNodesToFolder(folderId);
    emit MoveToFolderChosen(folderId, titles);
}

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
        TWaitCursor wait;
        struct End {
            TMainForm& f;
            ~End() { f.ShowProgress(-1, -1); }
        } end{m_form};
        TMerge merge;
        result = titlemove::MoveTitlesToFolder(
            merge, records, folderId, [this](int p, int m) { m_form.ShowProgress(p, m); }, [this](const QString& s) { m_form.ShowStatus(s); });
        if (result.Committed)
            e->EndTrans(true);
    }
    reloadTree();
    SetMMKAction(new TMmkSendToAction(TMmkSendToAction::ToFolder, [this](TMmkAction* a) { RepeatSendToAction(a); }, -1, -1, folderId));
}

void TMainCommands::MoveTreeNodesToFolder(int folderId)
{
    TMP3Explorer* e = explorer();
    if (!e || folderId < 0)
        return;
    // The tree shows no check boxes to gather several nodes: the move set is the focused node.
    TExplorerNode* node = e->Tree()->Focused();
    if (!node || !node->Data || node->Data->Deleted)
        return;
    const TNodeData d = TNodeData(*node->Data);
    // The album node's caption is the album's name.
    const QString albumName = node->Text;
    TMerge merge;
    bool repeatable = false;
    if (d.ArtistID != -1 && d.AlbumID == -1) {
        e->BeginTrans();
        merge.ReassignArtistOrAlbum(d.ArtistID, -1, d.ID, folderId);
        reloadTree();
        repeatable = true;
    } else if (d.AlbumID == -1 && d.ID != -1 && d.FolderPath.isEmpty()) {
        if (IsSamplerFolder(d.ID) && !IsSamplerFolder(folderId)) {
            ShowError(Tr("Ein Compilations-Ordner kann nur in einen Compilations-Ordner verschoben werden."));
            return;
        }
        QString albums;
        if (e->IsFilterActive()) {
            QStringList ids;
            bool allPreview = false, allDeleted = false;
            TMP3Explorer::CollectNodeAlbumIDs(node, ids, allPreview, allDeleted);
            albums = ids.join(QLatin1Char(','));
        }
        e->BeginTrans();
        merge.OnStatus = [this](const QString& s) { m_form.ShowStatus(s); };
        merge.OnProgress = [this](int p, int m) { m_form.ShowProgress(p, m); };
        merge.ReassignFolder(d.ID, folderId, albums);
        m_form.ShowProgress(-1, -1);
        reloadTree();
    } else if (d.AlbumID != -1) {
        const bool compilation = IsSamplerFolder(folderId);
        int artist = d.ArtistID;
        // A compilation goes into a normal folder under one of its artists, which the user picks.
        if (d.Sampler && !compilation && !SelectAlbumArtist(artist, d.AlbumID))
            return;
        e->BeginTrans();
        const int target = GetAlbumID(albumName, artist, folderId, d.AlbumArtist, TMerge::NameKeyMode(), compilation, true, false, -1, -1);
        merge.ReassignAlbum(artist, d.AlbumID, artist, target, folderId, d.Sampler, compilation);
        reloadTree();
        repeatable = true;
    } else {
        return;
    }
    if (repeatable)
        SetMMKAction(new TMmkSendToAction(TMmkSendToAction::ToFolder, [this](TMmkAction* a) { RepeatSendToAction(a); }, -1, -1, folderId));
}

void TMainCommands::RepeatSendToAction(TMmkAction* action)
{
    auto* send = dynamic_cast<TMmkSendToAction*>(action);
    TMP3Explorer* e = explorer();
    if (!send || !e)
        return;
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    if (send->Mode() != TMmkSendToAction::ToFolder) {
        // Moves to an artist or album come with their dialog.
        WriteLog(kSender, LOG_INFO, QStringLiteral("Repeat of a move to an artist or album: not available"));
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

void TMainCommands::ModifyTags(int scope, int kind, const TTagList& given)
{
    TMP3Explorer* e = explorer();
    if (!e || kind < 0 || kind > 2)
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving selected tracks..."));
    QList<int> tracks;
    {
        TWaitCursor wait;
        if (scope == 0) {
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
    if (tags.isEmpty()) {
        QStringList allowed;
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
    struct End {
        TMainForm& f;
        ~End()
        {
            f.ShowProgress(-1, -1);
            f.ShowStatus(QString());
        }
    } end{m_form};
    try {
        TTagSupport::GetTagIDs(tags, true);
        // The tags used move to the top of the recent tags.
        QList<int> recent = ReadIdList(QStringLiteral("LastTagIDs"));
        for (int i = int(tags.size()) - 1; i >= 0; --i) {
            recent.removeAll(tags.at(i).Id);
            recent.prepend(tags.at(i).Id);
        }
        WriteIdList(QStringLiteral("LastTagIDs"), recent);
        const auto progress = [this](int p, int m) { m_form.ShowProgress(p, m); };
        if (kind == 0) {
            TTagSupport::AddTagsToTracks(tracks, tags, progress);
        } else if (kind == 1) {
            TTagSupport::RemoveTagsFromTracks(tracks, tags);
        } else {
            // Set: every other ungrouped tag leaves the titles, the given ones are added.
            TTagList others;
            TTagSupport::GetUngroupedTags(others);
            for (int i = int(others.size()) - 1; i >= 0; --i)
                if (TTagSupport::ListHasTagID(others.at(i).Id, tags))
                    others.removeAt(i);
            if (!others.isEmpty())
                TTagSupport::RemoveTagsFromTracks(tracks, others);
            TTagSupport::AddTagsToTracks(tracks, tags, progress);
        }
    } catch (const EInvalidTag& error) {
        ShowError(error.message());
        return;
    }
    refreshFocusedNode();
    QList<QPair<QString, int>> pairs;
    for (const TTagEntry& t : tags)
        pairs << qMakePair(t.Name, t.Id);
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
