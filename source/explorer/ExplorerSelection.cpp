// What the tools ask of the explorer: the focused and selected titles and
// their ids, the titles below a tree node, the highlighting of one library's
// (or the new) titles, and the two destructive commands the explorer runs
// itself: deleting a library folder and deleting the selected titles.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/Merge.h"

namespace {
const char* const kSender = "TMP3Explorer";

// Any kind other than artist or album, the preview kind included, gives the track ID; filtering on
// Preview is left to the callers. The item must not be null.
int IdOf(const TMP3Item* t, int kind)
{
    switch (kind) {
    case idArtist: return t->ArtistID;
    case idAlbum: return t->AlbumID;
    default: return t->TrackID;
    }
}
} // namespace

// ---- selections ------------------------------------------------------------------------------

TMP3Item* TMP3Explorer::GetFocusedItem() const
{
    // The row keeps ownership of the item, so the pointer must not be kept beyond a rebuild of the
    // list.
    TExplorerNode* f = FList->Focused();
    return f ? f->Track.get() : nullptr;
}

void TMP3Explorer::ListColumnDblClick()
{
    TExplorerNode* f = FList->Focused();
    if (OnTrackDblClick && f && f->Track) {
        // Without loaded settings the action is 0.
        const int action = GlobalSettings() ? GlobalSettings()->DoubleClickAction : 0;
        OnTrackDblClick(f->Track->FileName, f->Track.get(), action);
    }
    // Runs after every double-click, also when no title was focused.
    if (OnAfterTrackDblClick)
        OnAfterTrackDblClick(this);
}

void TMP3Explorer::GetSelectedFileNames(QStringList& list) const
{
    list.clear();
    QList<TExplorerNode*> rows = FList->SelectedNodes();
    // With nothing selected the focused row stands in, so a command still has a title to work on.
    // The ID look-ups below do the same.
    if (rows.isEmpty() && FList->Focused())
        rows << FList->Focused();
    for (TExplorerNode* r : rows)
        if (r->Track)
            list << r->Track->FileName;
}

// Appends to the list without clearing it, unlike GetAllIDs, and adds one ID per row. Three
// selected titles of one artist therefore give that artist's ID three times.
void TMP3Explorer::GetSelectedIDs(QList<int>& list, int kind)
{
    struct End {
        const TMP3Explorer* e;
        // The destructor takes the progress display down on every way out, including an exception.
        ~End() { e->progress(-1, -1); }
    } end{this};
    QList<TExplorerNode*> rows = FList->SelectedNodes();
    if (rows.isEmpty() && FList->Focused())
        rows << FList->Focused();
    for (TExplorerNode* r : rows) {
        // The preview kind yields track IDs too, but only of titles marked as Preview.
        if (!r->Track || (kind == idPreviewTrack && !r->Track->Preview))
            continue;
        list << IdOf(r->Track.get(), kind);
    }
}

void TMP3Explorer::GetSelectedIDsByArtist(QList<int>& list, int kind, int artistID) const
{
    QList<TExplorerNode*> rows = FList->SelectedNodes();
    if (rows.isEmpty() && FList->Focused())
        rows << FList->Focused();
    for (TExplorerNode* r : rows) {
        if (!r->Track || r->Track->ArtistID != artistID || (kind == idPreviewTrack && !r->Track->Preview))
            continue;
        list << IdOf(r->Track.get(), kind);
    }
}

// Covers all rows of the list whatever is selected, and replaces the previous content of the list
// passed in.
void TMP3Explorer::GetAllIDs(QList<int>& list, int kind) const
{
    list.clear();
    for (TExplorerNode* r : FList->Root()->Children) {
        if (!r->Track || (kind == idPreviewTrack && !r->Track->Preview))
            continue;
        list << IdOf(r->Track.get(), kind);
    }
}

void TMP3Explorer::GetSelectionTotals(qint64& size, double& duration) const
{
    size = 0;
    duration = 0;
    // Only really selected rows count here, with no fallback to the focused one, so an empty
    // selection gives 0 and 0.
    for (TExplorerNode* r : FList->SelectedNodes()) {
        if (!r->Track)
            continue;
        // Negative sizes and durations count as 0, so they can't reduce the totals.
        size += std::max<qint64>(0, r->Track->FileSize);
        duration += std::max(0.0, r->Track->Duration);
    }
}

TExplorerNode* TMP3Explorer::FindListNodeByTrackID(int trackID) const
{
    for (TExplorerNode* r : FList->Root()->Children)
        if (r->Track && r->Track->TrackID == trackID)
            return r;
    return nullptr;
}

// A title that isn't queued gives 0, the same as the first entry, so the result can't be used to
// test whether a title is in the queue.
int TMP3Explorer::GetPlayQueueIndex(int trackID) const
{
    for (int i = 0; i < FPlayQueue->Count(); ++i)
        if (FPlayQueue->GetItem(i)->TrackID == trackID)
            return i;
    return 0;
}

void TMP3Explorer::GetNodeTrackIDs(TExplorerNode* node, int kind, QList<int>& list)
{
    list.clear();
    status(MmkTr("Ermittle Titel..."));
    struct End {
        const TMP3Explorer* e;
        // Clears the status text on each return and on exceptions.
        ~End() { e->status(QString()); }
    } end{this};
    if (!node)
        return;
    const QString column = kind == idArtist ? QStringLiteral("ArtistID")
        : kind == idAlbum                   ? QStringLiteral("AlbumID")
                                            : QStringLiteral("trackid");
    // Every branch below extends this statement, so deleted titles and those outside main never
    // get in.
    const QString base = QStringLiteral("select ") + column + QStringLiteral(" from title where main=1 and deleted = 0");
    QString sql;
    const TNodeData* d = node->Data.get();
    if (!d) {
        sql = base;
    } else if (d->AlbumID != -1) {
        // The tests run from the narrowest node kind to the widest. An album node can also carry
        // artist and folder IDs, so the album has to be tested first.
        sql = base + QStringLiteral(" and albumid = %1").arg(d->AlbumID);
    } else if (d->ArtistID != -1) {
        // The same artist can appear under several folders, so the titles are limited to albums of
        // this node's folder.
        sql = base + QStringLiteral(" and artistid = %1 and albumid in (select a.albumid from album a where a.deleted = 0 and "
                                    "a.main=1 and a.folderid = %2) ")
                         .arg(d->ArtistID)
                         .arg(d->ID);
    } else if (d->IsFolder) {
        // Compares with this one folder ID only; albums in subfolders are not included.
        sql = base + QStringLiteral(" and albumid in (select a.albumid from album a where a.deleted = 0 and a.main=1 and "
                                    "a.folderid = %1)")
                         .arg(d->ID);
    } else if (d->ID == -1) {
        sql = base;
    } else {
        // A letter group: the albums below it.
        QStringList ids;
        bool allPreview = true, allDeleted = true;
        CollectNodeAlbumIDs(node, ids, allPreview, allDeleted);
        // Without albums the condition would read "in ( )", so the list stays empty and no query
        // is run.
        if (ids.isEmpty())
            return;
        sql = base + QStringLiteral(" and albumid in ( ") + ids.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    // The active list filter narrows every branch alike, so the IDs agree with what the user sees.
    if (IsFilterActive())
        sql += QStringLiteral(" and (title.trackid in (") + BuildFilteredTitleSelect(QStringLiteral("trackid"))
            + QStringLiteral(") )");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    const int count = q->RecordCount();
    list.reserve(std::max(25, count));
    // Progress is shown only above 500 rows, and then for every tenth one.
    if (count > 500)
        progress(0, count);
    int row = 0;
    for (; !q->Eof(); q->Next(), ++row) {
        list << q->Fields(0)->AsInteger();
        if (count > 500 && row % 10 == 0)
            progress(row, count);
    }
    if (count > 500)
        progress(-1, -1);
}

// Fills pairs of file name and track ID. For the list control they come from the selected rows,
// for any other control from the database for the tree's focused node.
void TMP3Explorer::GetNodeFileNames(QList<QPair<QString, int>>& list, TVirtualTree* control)
{
    list.clear();
    if (control == FList) {
        for (TExplorerNode* r : FList->SelectedNodes())
            if (r->Track)
                list.append({AddLongPathPrefix(r->Track->FileName), r->Track->TrackID});
        return;
    }
    QString nodeCondition;
    TExplorerNode* focused = FTree->Focused();
    if (focused && focused->Data) {
        QStringList ids;
        bool allPreview = true, allDeleted = true;
        CollectNodeAlbumIDs(focused, ids, allPreview, allDeleted);
        if (!ids.isEmpty())
            nodeCondition = QStringLiteral(" and (albumid in (") + ids.join(QLatin1Char(',')) + QStringLiteral("))");
    }
    // Begins with "and", so it can be appended whether or not the node added a condition of its
    // own.
    if (IsFilterActive())
        nodeCondition += QStringLiteral(" and (title.trackid in (") + BuildFilteredTitleSelect(QStringLiteral("trackid"))
            + QStringLiteral(") ) ");
    const QString modeCondition = [&] {
        const QString c = BuildExploreModeTitleCondition(FExploreMode, QStringLiteral("title"));
        // The mode may have no condition; the "and" is then left out too, as the statement would
        // otherwise be broken.
        return c.isEmpty() ? QString() : QStringLiteral(" and ") + c;
    }();
    const QString where = QStringLiteral(" from title where title.main=1  ") + nodeCondition + modeCondition;
    // Counts with the same conditions first, so the list can grow without repeated reallocation.
    list.reserve(QueryCount(QStringLiteral("Select count(*) as anz") + where) + 10);
    constexpr int kPage = 200000;
    // Reads in pages: 450,000 titles take three queries at offsets 0, 200,000 and 400,000, and the
    // last returns 50,000 rows and ends the loop. A total that is an exact multiple of the page
    // size costs one more, empty query.
    for (int offset = 0;; offset += kPage) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("Select trackid, filename, sourcefilename") + where
            + QStringLiteral(" limit %1,%2").arg(offset).arg(kPage);
        q->Open();
        const int rows = q->RecordCount();
        for (; !q->Eof(); q->Next()) {
            QString file = q->Fields(1)->AsString();
            // Titles without a file name of their own are listed with their source file name.
            if (file.isEmpty())
                file = q->Fields(2)->AsString();
            list.append({AddLongPathPrefix(file), q->Fields(0)->AsInteger()});
        }
        if (rows < kPage)
            break;
    }
}

// ---- highlighting ---------------------------------------------------------------------------

void TMP3Explorer::SetHighlightLibrary(int libraryID)
{
    if (libraryID == FHighlightLibraryID)
        return;
    // A value below -1 means "load this library again": -7 isn't equal to the stored 7, so it gets
    // past the test above and becomes 7 here. RefreshHighlighted relies on this.
    if (libraryID < -1)
        libraryID = -libraryID;
    FHighlightLibraryID = libraryID;
    FHighlightMap.clear();
    // -1 and 1 both switch the highlighting off and are stored as -1.
    if (libraryID == -1 || libraryID == 1) {
        FHighlightLibraryName.clear();
        FHighlightLibraryID = -1;
    } else {
        try {
            FHighlightLibraryName = TTagSupport::GetTagName(libraryID).trimmed();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SetHighlightLibrary"), &e);
        }
        try {
            QList<int> tracks;
            TTagSupport::GetTracksOfTag(libraryID, tracks);
            // One map holds both kinds of entry: plain track IDs, and album IDs prefixed with
            // "AL", whose value is the number of the library's titles on that album. The prefix
            // keeps equal numbers apart.
            for (int id : tracks)
                FHighlightMap.insert(QString::number(id), 0);
            QList<QPair<int, int>> albums;
            TTagSupport::GetAlbumCountsOfTag(libraryID, albums);
            for (const auto& a : albums)
                FHighlightMap.insert(QStringLiteral("AL") + QString::number(a.first), a.second);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SetHighlightLibrary"), &e);
        }
    }
    // Also runs after switching off, with an empty map, so that the old marks are removed from the
    // tree.
    if (TExplorerNode* top = topNode())
        MarkHighlightedNodes(top);
    UpdateRootCaption();
}

void TMP3Explorer::AddHighlightedTracks(int libraryID, const QList<int>& trackIDs, QList<int> albumIDs)
{
    if (libraryID != FHighlightLibraryID)
        return;
    // Titles already in the map must not raise their album's count again, so their album is struck
    // out. With tracks 5, 6, 7 on albums 1, 1, 2 and 6 already known, albums 1 and 2 remain and
    // each gains 1. Going backwards keeps the lower indexes of the two lists aligned.
    for (int i = int(trackIDs.size()) - 1; i >= 0; --i) {
        const QString key = QString::number(trackIDs.at(i));
        if (FHighlightMap.contains(key)) {
            if (i < albumIDs.size())
                albumIDs.removeAt(i);
        } else {
            FHighlightMap.insert(key, 0);
        }
    }
    // A missing entry starts at 0, so the first title of an album creates it with 1.
    for (int album : albumIDs)
        FHighlightMap[QStringLiteral("AL") + QString::number(album)] += 1;
    if (TExplorerNode* top = topNode())
        MarkHighlightedNodes(top);
}

// Works from the leaves up and returns the number of highlighted albums in the subtree. A node is
// marked when that number is above 0, which makes the whole path to a highlighted album visible.
int TMP3Explorer::MarkHighlightedNodes(TExplorerNode* node)
{
    if (!node)
        return 0;
    int sum = 0;
    for (TExplorerNode* c : node->Children)
        sum += MarkHighlightedNodes(c);
    if (node->Data) {
        // Only the presence of the album's key counts, not its value. With both kinds of
        // highlighting off no album matches, and old marks are cleared.
        if (node->Data->AlbumID != -1 && (IsLibraryHighlighted() || FHighlightNewTracks)
            && FHighlightMap.contains(QStringLiteral("AL") + QString::number(node->Data->AlbumID)))
            ++sum;
        node->Data->Highlighted = sum > 0;
    }
    return sum;
}

void TMP3Explorer::RefreshHighlighted()
{
    const double start = GetPerfSeconds();
    if (IsLibraryHighlighted()) {
        const int id = FHighlightLibraryID;
        // SetHighlightLibrary does nothing for the library already set. Resetting the ID and
        // passing it negated makes it read the titles again.
        FHighlightLibraryID = -1;
        SetHighlightLibrary(-id);
    } else if (FHighlightNewTracks) {
        RefreshHighlightPathToNew();
    }
    const double seconds = GetPerfSeconds() - start;
    // Only runs longer than half a second are logged, in milliseconds.
    if (seconds > 0.5)
        PerfLog(QStringLiteral("<-RefreshHighlighted = %1").arg(qint64(seconds * 1000)), -1);
}

void TMP3Explorer::RefreshHighlightPathToNew()
{
    FHighlightMap.clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid, albumid from title where main=1 and preview=1 and deleted = 0");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        try {
            // Fills the map from the titles flagged as preview. The values stay 0 because marking
            // only tests for the key. A row that fails is logged and the others still count.
            FHighlightMap.insert(q->Fields(0)->AsString(), 0);
            FHighlightMap.insert(QStringLiteral("AL") + q->Fields(1)->AsString(), 0);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("RefreshHighlightPathToNew"), &e);
        }
    }
    if (TExplorerNode* top = topNode())
        MarkHighlightedNodes(top);
}

// Takes one title out of the map and lowers its album's count; the album's entry goes when no
// title is left. The tree isn't marked again here, so the caller does that once after its last
// title.
void TMP3Explorer::RemoveHighlightedTrack(int libraryID, int trackID, int albumID)
{
    if (libraryID != FHighlightLibraryID)
        return;
    FHighlightMap.remove(QString::number(trackID));
    const QString key = QStringLiteral("AL") + QString::number(albumID);
    auto it = FHighlightMap.find(key);
    if (it != FHighlightMap.end() && --it.value() <= 0)
        FHighlightMap.erase(it);
}

void TMP3Explorer::RemoveHighlightedTracks(int libraryID, const QList<int>& trackIDs, const QList<int>& albumIDs)
{
    if (libraryID != FHighlightLibraryID)
        return;
    for (int i = 0; i < trackIDs.size(); ++i)
        RemoveHighlightedTrack(libraryID, trackIDs.at(i), albumIDs.value(i, -1));
    if (TExplorerNode* top = topNode())
        MarkHighlightedNodes(top);
}

// ---- commands ------------------------------------------------------------------------------------

void TMP3Explorer::DeleteFolder(int folderID)
{
    // The folders with the IDs 1 to 4 can't be deleted; the message is shown before any
    // transaction is begun.
    if (folderID >= 1 && folderID <= 4) {
        ShowError(MmkTr("Dieser Ordner ist für den ordungsemäßen Betrieb von Melomark erforderlich und kann daher nicht "
                        "gelöscht werden."));
        return;
    }
    BeginTrans();
    merge().OnProgress = OnProgress;
    merge().DeleteFolderAlbums(folderID);
}

void TMP3Explorer::DeleteSelectedTracks(int libraryID)
{
    // Titles are deleted from the collection only if no library is given and none is chosen in the
    // explorer. In all other cases only the library's tag is taken off them and the titles remain.
    const bool fromCollection = libraryID == -1 && IsAllLibrariesSelected();
    int mode = 0;
    if (fromCollection) {
        // The focused row counts as one title when nothing is selected, in line with
        // GetSelectedIDs below.
        const int count = std::max(FList->SelectedCount(), FList->Focused() ? 1 : 0);
        mode = merge().AskDeleteMode(FOwner, count);
        // Mode 2 leaves before the list is locked or a cancel handler registered, so there is
        // nothing to undo.
        if (mode == 2)
            return;
    }
    // A library passed in takes precedence over the one chosen in the explorer.
    const int tagID = libraryID != -1 ? libraryID : (!IsAllLibrariesSelected() ? FLibraryID : -1);
    merge().SetModified(false);
    SaveListStatus();
    FList->BeginUpdate();
    FCancelled = false;
    if (OnRegisterCancel)
        OnRegisterCancel(true, [this] {
            if (AskYesNo(MmkTr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false))
                FCancelled = true;
        });
    int processed = 0;
    // Run on both the normal and the error path. The list is unlocked before its selection and
    // position are restored.
    auto finish = [this] {
        if (OnRegisterCancel)
            OnRegisterCancel(false, nullptr);
        FList->EndUpdate();
        FList->ClearSelection();
        RestoreListStatus(true);
        progress(-1, -1);
    };
    try {
        QList<int> ids;
        // The IDs are collected before anything is deleted, so the loop doesn't depend on the
        // list's rows.
        GetSelectedIDs(ids, idTrack);
        QList<int> albums;
        bool intermediate = false;
        for (int i = 0; i < ids.size(); ++i) {
            // The transaction begins with the first title, so an empty selection opens none.
            if (i == 0)
                BeginTrans();
            const int id = ids.at(i);
            int albumID = -1;
            try {
                albumID = GetAlbumIDOfTrack(id);
            } catch (const std::exception&) {
                LogCaught(LOG_INFO);
                // A failed album look-up doesn't stop the deletion; the title is just left out of
                // the recount of its album.
                albumID = -1;
            }
            if (fromCollection) {
                // Each album is noted once, so it is recounted once at the end and not after every
                // title.
                if (albumID != -1 && !albums.contains(albumID))
                    albums << albumID;
                if (mode == 1)
                    merge().DeleteTitleImmediate(id, true);
                else
                    merge().DeleteTitle(id, false);
            } else if (tagID != -1) {
                TTagSupport::RemoveTagFromTrack(id, tagID);
                // Has an effect only if this library is the one highlighted; the tree is marked
                // again after the loop.
                RemoveHighlightedTrack(tagID, id, albumID);
            }
            ++processed;
            // The journal stays small on long runs: the outer transaction is
            // committed after every 1,001 titles, and undo then covers only
            // what follows.
            if ((i + 1) % 1001 == 0 && i + 1 < ids.size()) {
                GlobalConnection->MmkCommitTrans();
                GlobalConnection->EnsureTransaction();
                intermediate = true;
                if (merge().OnIntermediateCommit)
                    merge().OnIntermediateCommit();
            }
            progress(i + 1, int(ids.size()));
            if (FCancelled)
                break;
        }
        if (fromCollection) {
            // Up to 20 albums are recounted one by one; beyond that a single call without an album
            // ID takes their place.
            if (albums.size() <= 20) {
                for (int a : albums)
                    UpdateAlbumTrackCount(a, -1, -1);
            } else {
                UpdateAlbumTrackCount(-1, -1, -1);
            }
        }
        if (intermediate)
            EndTrans(true);
        if (processed > 0) {
            TExplorerNode* node = FListNode;
            // Works on a copy, so a stale list node becomes null here without changing FListNode,
            // and the focused node takes over.
            if (!CheckNodeValid(FTree, node))
                node = FTree->Focused();
            if (node) {
                // The cached count is out of date after the deletion and has to be marked unknown
                // before the node is refreshed.
                if (node->Data)
                    node->Data->CachedCount = -1;
                else
                    node->Count = -1;
            }
            RefreshNodeTracks(node, true);
            if (!IsAllLibrariesSelected())
                if (TExplorerNode* top = topNode())
                    MarkHighlightedNodes(top);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
