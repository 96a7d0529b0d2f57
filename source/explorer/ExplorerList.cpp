// The track list: its statement (order and limit), the list query that fills
// the list model, the list limit with its notice, and the title counts that
// the tree keeps in step with what the list shows.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/AdditionalArtists.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/FileSystemView.h"
#include "explorer/ListColumns.h"
#include "explorer/ListSortOrder.h"

#include <QLocale>
#include <QScopedValueRollback>

namespace {
const char* const kSender = "TMP3Explorer";

// Groups digits by the default locale, so 12345 reads "12,345" under US English.
QString Grouped(qint64 v) { return QLocale().toString(v); }
} // namespace

// Column positions of the list statement, looked up once per run.
struct TListColumns {
    // Each value is an index for q.Fields and holds only for a result whose columns stand in the
    // same order as in the query given to the constructor. fillListRow reads by these numbers and
    // so needs no search by name for every cell.
    int ArtistName, ArtistID, ArtistComment, Ard, Arp, ArtistMBID, ArtistDGID, AlbumName, AlbumArtist, AlbumID, Sampler,
        AlbumComment, Ad, Ap, Asin, AlbumMBID, AlbumDGID, Complete, FolderID, TrackName, TrackID, Td, Tp, TrackNumber,
        Duration, Bitrate, IsVBR, SampleRate, ChannelMode, FileName, GenreID, Genre, FileSize, SourceFilename, Imported,
        Rating, MD5, IsProtected, Quality, Year, OrigYear, FileType, Puid, Orchestra, Composer, Conductor, RemixArtist,
        Lyrics, Comment, TrackGain, AlbumGain, HasReplayGain, PicCount, PlayCount, LastPlayed, Replaced, Changed,
        Frequency, EstimatedBitrate, BPM, VideoURL;

    explicit TListColumns(TDebugAdoQuery& q)
    {
        // Throws on the first column the result lacks. RunListQuery builds this object before it
        // adds the first row, so a mismatch between statement and names ends the fill with an
        // empty list; a result without rows is not checked.
        auto f = [&](const char* name) {
            TField* field = q.FindField(QLatin1String(name));
            if (!field)
                throw EMelomark(QStringLiteral("field not found: ") + QLatin1String(name));
            return field->Index;
        };
        ArtistName = f("Artistname"), ArtistID = f("Artistid"), ArtistComment = f("artistcomment"), Ard = f("ard"),
        Arp = f("arp"), ArtistMBID = f("artistmbid"), ArtistDGID = f("artistdgid"), AlbumName = f("AlbumName"),
        AlbumArtist = f("AlbumArtist"), AlbumID = f("albumid"), Sampler = f("sampler"), AlbumComment = f("albumcomment"),
        Ad = f("ad"), Ap = f("ap"), Asin = f("asin"), AlbumMBID = f("albummbid"), AlbumDGID = f("albumdgid"),
        Complete = f("complete"), FolderID = f("folderid"), TrackName = f("TrackName"), TrackID = f("trackid"),
        Td = f("td"), Tp = f("tp"), TrackNumber = f("TrackNumber"), Duration = f("Duration"), Bitrate = f("Bitrate"),
        IsVBR = f("IsVBR"), SampleRate = f("SampleRate"), ChannelMode = f("ChannelMode"), FileName = f("FileName"),
        GenreID = f("GenreID"), Genre = f("Genre"), FileSize = f("FileSize"), SourceFilename = f("SourceFilename"),
        Imported = f("imported"), Rating = f("rating"), MD5 = f("md5sum"), IsProtected = f("IsProtected"),
        Quality = f("quality"), Year = f("ID3Year"), OrigYear = f("ID3OrigYear"), FileType = f("filetype"),
        Puid = f("puid"), Orchestra = f("orchestra"), Composer = f("composer"), Conductor = f("conductor"),
        RemixArtist = f("remixartist"), Lyrics = f("lyrics"), Comment = f("comment"), TrackGain = f("trackgain"),
        AlbumGain = f("albumgain"), HasReplayGain = f("hasreplaygain"), PicCount = f("piccount"),
        PlayCount = f("playcount"), LastPlayed = f("lastplayed"), Replaced = f("replaced"), Changed = f("changed"),
        Frequency = f("frequency"), EstimatedBitrate = f("estimatedbitrate"), BPM = f("bpm"), VideoURL = f("videourl");
        // The position is not kept; the call only demands that the column exists.
        f("Fingerprint");
    }
};

// Joins the filter conditions, the quick search, the order and, where it applies, the limit into
// one statement. The call is not free of side effects: choosing the default order can swap the two
// sort flags, and the swap outlasts the call.
QString TMP3Explorer::buildListStatement(const QString& albumIDs, const QString& folderIDListIn)
{
    QString folderIDList = folderIDListIn;
    // With neither albums nor folders given, "*" goes in as the folder list, so the filter builder
    // does not get two empty lists.
    if (albumIDs.isEmpty() && folderIDList.isEmpty())
        folderIDList = QStringLiteral("*");
    QString order;
    const int sortColumn = FList->SortColumn;
    if (ListColumnHasSortKey(sortColumn)) {
        // The rows held are sorted by the same definition (SortListRows).
        order = QLatin1Char(' ') + ListSortOrderSQL(sortColumn, FList->SortDirection == Qt::DescendingOrder)
            + QLatin1Char(' ');
    } else {
        // The default order depends on the tree node the list belongs to. FListNode comes first;
        // if none is left after the validity check, the focused node decides.
        TExplorerNode* node = FListNode;
        CheckNodeValid(FTree, node);
        if (!node)
            node = FTree->Focused();
        // Inside a compilation folder the order by artist gives way to the order by album, which
        // keeps the tracks of various artists on one album together; outside it the swap is
        // undone. Just the flag that is set gets exchanged: with both off, neither changes and the
        // last of the three orders below applies.
        if (node && IsInCompilationFolder(node)) {
            if (FSortArtistAlbumTrack) {
                FSortArtistAlbumTrack = false;
                FSortAlbumTrack = true;
            }
        } else if (FSortAlbumTrack) {
            FSortAlbumTrack = false;
            FSortArtistAlbumTrack = true;
        }
        // The IDs directly after the names keep equal names apart: two albums with the same name
        // form two blocks of tracks instead of mixing track 1 of one with track 1 of the other.
        if (FSortArtistAlbumTrack)
            order = QStringLiteral("    artist.ArtistNameCI collate unicode_ci, artist.artistid, artist.deleted, "
                                   "artist.preview,     album.AlbumNameCI collate unicode_ciAlb, album.albumid, "
                                   "album.deleted, album.preview,     title.tracknumber,     title.TrackNameCI collate "
                                   "unicode_ci, title.deleted, title.preview");
        else if (FSortAlbumTrack)
            order = QStringLiteral("    album.AlbumNameCI collate unicode_ciAlb, album.albumid, title.TrackNumber,     "
                                   "album.deleted, album.preview,     title.TrackNameCI collate unicode_ci, "
                                   "title.deleted, title.preview");
        else
            order = QStringLiteral("    album.AlbumNameCI collate unicode_ciAlb, album.albumid, album.deleted, "
                                   "album.preview,     title.tracknumber,     title.TrackNameCI collate unicode_ci, "
                                   "title.deleted, title.preview");
    }
    TListViewQueryParam p;
    InitListViewQueryParam(FExploreMode, albumIDs, folderIDList, FDndOnly, FShowFPResult, FSearchTags, FSearchYear,
                           FSearchBPM, FSearchLyrics, FSearchArtistComment, FSearchAlbumComment, FSearchRating,
                           FSearchGenre, FSearchComment, FSearchFilename, FSearchTrackcount, FSearchImported,
                           FSearchPlayCount, FSearchLastPlayed, FSearchOrgImported, FSearchChanged, false, false,
                           FShowTitlesWithErrors, FShowNoPictures, FShowWithoutReplayGain, FShowWithoutMP3Gain,
                           FShowSuspiciousBitrate, FDuplicateFilter, FShowIncompleteAlbums, FShowTodoArtist,
                           FShowTodoAlbum, FShowOnlyReviewed, p);
    QString sql = BuildListFilterSQL(p) + BuildQuickSearchSQL(FExploreMode, QStringLiteral("title"))
        + QStringLiteral(" order by ") + order;
    // The limit has to be the last clause, after the order, so that the first titles in sort order
    // are the ones kept. An active filter lists its full result, and a statement wanted only as
    // text carries no limit either.
    if (!FSQLOnly && !IsFilterActive())
        sql += QStringLiteral(" Limit ") + QString::number(FListLimit);
    return sql;
}

// Fills one list row from the query's current record. The node data and the track are built apart
// and handed to the row at the end, so if reading a field throws, the row has its text but neither
// Data nor Track.
void TMP3Explorer::fillListRow(TExplorerNode* row, TDebugAdoQuery& q, const TListColumns& c)
{
    auto s = [&](int i) { return q.Fields(i)->AsString(); };
    auto n = [&](int i) { return q.Fields(i)->AsInteger(); };
    auto b = [&](int i) { return q.Fields(i)->AsBoolean(); };
    auto d = [&](int i) { return q.Fields(i)->AsFloat(); };
    auto bytes = [&](int i) { return q.Fields(i)->AsString().toLatin1(); };
    row->Text = s(c.TrackName);
    const bool ad = b(c.Ad), ard = b(c.Ard);
    // Outside emPreviousVersion a deleted artist marks the row and its track as deleted. In that
    // mode ard alone marks neither: with td and ad false and ard true, Deleted stays false.
    const bool notMode5 = FExploreMode != emPreviousVersion;
    auto data = std::make_unique<TNodeData>(n(c.FolderID), n(c.ArtistID), n(c.AlbumID), (ad || ard) && notMode5,
                                            b(c.Ap) || b(c.Arp), false, b(c.Sampler), b(c.Complete), QString());
    data->KeyNumber = data->ID;
    auto t = std::make_unique<TMP3Item>();
    t->ArtistName = s(c.ArtistName);
    t->ArtistID = n(c.ArtistID);
    t->AlbumName = s(c.AlbumName);
    t->AlbumArtist = s(c.AlbumArtist);
    t->AlbumID = n(c.AlbumID);
    t->Sampler = b(c.Sampler);
    t->AlbumComplete = b(c.Complete);
    t->FolderID = n(c.FolderID);
    t->ASIN = s(c.Asin);
    t->TrackName = s(c.TrackName);
    t->TrackID = n(c.TrackID);
    t->TrackNumber = n(c.TrackNumber);
    t->Duration = d(c.Duration);
    t->Bitrate = n(c.Bitrate);
    t->IsVBR = b(c.IsVBR);
    t->SampleRate = n(c.SampleRate);
    t->ChannelMode = n(c.ChannelMode);
    t->Quality = q.Fields(c.Quality)->Value();
    t->Year = n(c.Year);
    t->OrigYear = n(c.OrigYear);
    t->FileType = bytes(c.FileType);
    const QString source = s(c.SourceFilename);
    // A source file name, where there is one, takes precedence over the stored file name.
    t->FileName = source.isEmpty() ? s(c.FileName) : source;
    t->SetGenreID(n(c.GenreID));
    t->Genre = s(c.Genre);
    t->FileSize = q.Fields(c.FileSize)->AsLargeInt();
    t->Imported = d(c.Imported);
    t->MD5Sum = s(c.MD5);
    t->PUID = bytes(c.Puid);
    t->ArtistMBID = bytes(c.ArtistMBID);
    t->AlbumMBID = bytes(c.AlbumMBID);
    t->ArtistDGID = bytes(c.ArtistDGID);
    t->AlbumDGID = bytes(c.AlbumDGID);
    t->Rating = n(c.Rating);
    t->Preview = b(c.Tp);
    t->Deleted = b(c.Td) || ad || (ard && notMode5);
    t->IsProtected = b(c.IsProtected);
    t->BPM = n(c.BPM);
    t->VideoURL = s(c.VideoURL);
    t->Orchestra = s(c.Orchestra);
    t->Conductor = s(c.Conductor);
    t->RemixArtist = s(c.RemixArtist);
    t->Composer = s(c.Composer);
    t->Lyrics = s(c.Lyrics);
    t->Comment = s(c.Comment);
    t->ArtistComment = s(c.ArtistComment);
    t->AlbumComment = s(c.AlbumComment);
    t->TrackGain = float(d(c.TrackGain));
    t->AlbumGain = float(d(c.AlbumGain));
    t->HasReplayGain = n(c.HasReplayGain) != 0;
    t->PlayCount = n(c.PlayCount);
    t->LastPlayed = d(c.LastPlayed);
    t->PicCount = n(c.PicCount);
    // Null becomes -2, so a missing frequency stays distinct from a stored 0.
    t->Frequency = q.Fields(c.Frequency)->IsNull() ? -2 : n(c.Frequency);
    t->EstimatedBitrate = n(c.EstimatedBitrate);
    t->Replaced = d(c.Replaced);
    t->Changed = d(c.Changed);
    row->Data = std::move(data);
    row->Track = std::move(t);
}

// Rebuilds the list from the database and brings the tree's counts into line with it. The order is
// fixed: save the list's status, clear, fill, adjust the tree, restore the status, then report the
// focused row once. An exception is passed on to the caller after the list has been put back into
// a usable state.
void TMP3Explorer::RunListQuery(const QString& albumIDs, const QString& folderIDList, bool, bool)
{
    if (IsApplicationTerminating() || !FRefreshEnabled || FList->ChangePending())
        return;
    // Tested before the suspension below, so the statement can be fetched even while list loading
    // is suspended.
    if (FSQLOnly) {
        // Only the statement is wanted: the list stays as it is.
        FListSQL = buildListStatement(albumIDs, folderIDList);
        if (OnListFilled)
            OnListFilled(this, true);
        return;
    }
    if (ListLoadingSuspended)
        return;
    if (FDisplayMode == 1 && FFileSystemView) {
        // The list shows the files of the view's folder.
        FFileSystemView->RefreshListOnly();
        if (OnListFilled)
            OnListFilled(this, false);
        return;
    }
    // A pending edit of one title stays on that title across the rebuild.
    const int editTitle = m_pendingListEditTitle;
    const int editColumn = m_pendingListEditColumn;
    const bool editPending = DropPendingListEdit();
    EndEditNodes();
    // Must come before Clear, while the rows whose status is to be restored still exist.
    SaveListStatus();
    FFolderNames.clear();
    // Runs at the end of the normal path and of the exception path, in both after OnListFilled;
    // the early returns above do not reach it. A pending edit without a title of its own (-1) is
    // requested again at the focused column.
    auto onExit = [&] {
        if (FList->NodeCount() == 0)
            ShowFocusedTrack(nullptr, nullptr);
        if (editPending && editTitle != -1)
            RequestTitleEdit(editTitle, editColumn);
        else if (editPending)
            RequestListEdit(0, FList->FocusedColumn());
    };
    // Both variables are declared outside the try block so that the catch block can tell what is
    // still to be undone: an open update, a change handler that was taken off, or neither.
    std::function<void(TExplorerNode*)> handler;
    bool updating = false;
    try {
        FList->BeginUpdate();
        updating = true;
        FList->Clear();
        ShowFocusedTrack(nullptr, nullptr);
        FListSQL = buildListStatement(albumIDs, folderIDList);
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = FListSQL;
        q->Open();
        int rows = 0;
        if (!q->IsEmpty()) {
            const TListColumns columns(*q);
            for (; !q->Eof(); q->Next()) {
                TExplorerNode* row = FList->AddChild(nullptr);
                fillListRow(row, *q, columns);
                ++rows;
            }
        }
        // A result as long as the limit counts as incomplete, since the statement stops there and
        // cannot tell whether more would follow. With a limit of 1000, 999 rows are complete and
        // 1000 are not, even if exactly 1000 exist. With a filter active there is no limit, so the
        // list is complete at any length.
        FListComplete = rows < FListLimit || IsFilterActive();
        if (OnStatus) {
            // The notice is sent in both cases; its first character carries the state, "!" when
            // the limit was reached and "*" otherwise.
            const QString notice = MmkTr("Hinweis: Es werden nur die ersten %1 Titel angezeigt.").arg(rows);
            status((rows < FListLimit || IsFilterActive() ? QStringLiteral("*") : QStringLiteral("!")) + notice);
        }
        // The extra query is spent only while its column is visible. It needs the rows already in
        // the list, as it attaches its results to them.
        if (FList->ColumnVisible(ColMoreArtists))
            LoadAdditionalArtists();
        // The tree's counts follow what the list found.
        TExplorerNode* focused = FTree->Focused();
        if (focused && focused->Data) {
            TNodeData* data = focused->Data.get();
            // In CachedCount, -1 means not yet counted, -2 not built, and 0 or more is a count. A
            // -1 simply takes the number of rows; -2 or a stale count may also rebuild the tree.
            const int count = data->CachedCount;
            const bool notBuilt = count == -2;
            // A count is stale when the list found more: 10 cached against 12 rows is replaced,
            // while 12 cached against 10 rows stays, as the list may have been cut by its limit. A
            // folder with a positive count but no child nodes is stale in any case.
            const bool stale = (count >= 0 && count < rows) || (count > 0 && data->IsFolder && !focused->HasChildren());
            if (count == -1) {
                data->CachedCount = rows;
            } else if (notBuilt || stale) {
                data->CachedCount = rows;
                // The rebuild shows the node's titles again; counts that a
                // mode or filter keeps apart from the list's must not start
                // another rebuild from there.
                if (data->ID != -1 && !m_countRebuild) {
                    QScopedValueRollback<bool> guard(m_countRebuild, true);
                    // The ID is copied out, and the focus is read afresh after RefreshTree,
                    // because a rebuild can replace the nodes that focused and data point to.
                    const int folderID = data->ID;
                    RefreshTree(folderID, -1, -1, QString(), QString(), true);
                    if (TExplorerNode* f = FTree->Focused()) {
                        FTree->SetExpanded(f, true);
                        // UpdateNodeTrackCounts adds to the counts it finds, so they are
                        // invalidated first; otherwise the titles would be added on top of the old
                        // numbers.
                        InvalidateTrackCounts(f);
                    }
                    UpdateNodeTrackCounts();
                }
            }
        } else if (focused && focused->Count < rows) {
            focused->Count = rows;
            InvalidateTrackCounts(focused);
            UpdateNodeTrackCounts();
        }
        // The change handler is off while the update ends and focus and selection are restored, so
        // these steps do not report rows in between. A moved-from std::function is left in an
        // unspecified state, hence the explicit nullptr.
        handler = std::move(FList->OnChange);
        FList->OnChange = nullptr;
        // Cleared before EndUpdate, so that an exception thrown from that call does not make the
        // catch block end the update a second time.
        updating = false;
        FList->EndUpdate();
        RestoreListStatus(false);
        // Without a restored focus the first row gets it; in an empty list the handler below has
        // to cope with whatever Focused then returns.
        if (!FList->Focused()) {
            FList->SetFocused(FList->GetFirst());
        } else {
            FList->SetSelected(FList->Focused(), true);
            if (!FList->IsNodeInView(FList->Focused()))
                FList->ScrollIntoView(FList->Focused(), false);
        }
        FList->OnChange = handler;
        if (handler) {
            try {
                // One call reports the final focus in place of the changes held back. A standard
                // exception from the handler is logged and goes no further, as the list itself is
                // already complete.
                handler(FList->Focused());
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("call bak.Event()"), &e);
            }
        }
    } catch (...) {
        // Undoes only what was reached: an update still open is ended, and the handler is put back
        // if it had been taken off. OnListFilled is called on this path too, so its receiver is
        // not left waiting.
        if (updating)
            FList->EndUpdate();
        if (handler && !FList->OnChange)
            FList->OnChange = handler;
        if (OnListFilled)
            OnListFilled(this, false);
        onExit();
        throw;
    }
    if (OnListFilled)
        OnListFilled(this, false);
    onExit();
}

// Decides whether the node's titles may fill the list and sets FListVisible and FListNotice to
// match. Node counts still at -1 are computed on the way and cached in the tree.
bool TMP3Explorer::CheckListLimit(TExplorerNode* node)
{
    if (IsApplicationTerminating())
        return false;
    if (FDisplayMode == 1) {
        FListVisible = true;
        FListNotice.clear();
        return true;
    }
    bool result = true;
    int count = -1;
    // Each of these conditions bypasses the limit. Count then stays -1, so the list is visible and
    // no notice is written.
    if (ExplorerSettings().ShowTracksIfMaxReached || FDndOnly || IsFilterActive() || FShowFPResult) {
        result = true;
    } else {
        if (node && node->Data) {
            // Only -1 triggers counting; -2 is kept and passes below as a negative count. A node
            // without children is counted as 0, which RunListQuery corrects as soon as the list
            // finds rows.
            if (node->Data->CachedCount == -1)
                node->Data->CachedCount = CountNodeTracks(node);
            count = node->Data->CachedCount;
        } else if (node) {
            // A node without Data is measured by its direct children. Negative counts are left out
            // of the sum: children with 40, -2 and 10 give 50.
            count = 0;
            for (TExplorerNode* c : node->Children) {
                int childCount;
                if (c->Data) {
                    if (c->Data->CachedCount == -1)
                        c->Data->CachedCount = CountNodeTracks(c);
                    childCount = c->Data->CachedCount;
                } else {
                    if (c->Count == -1)
                        c->Count = CountNodeTracks(c);
                    childCount = c->Count;
                }
                if (childCount > 0)
                    count += childCount;
            }
        }
        // The limit itself is already too many: with FMaxTracksInList at 1000, 999 titles pass and
        // 1000 do not.
        if (count < FMaxTracksInList) {
            // A captioned node that is neither folder, album nor artist is also tested by its
            // number of album IDs, because these have to be collected into a list; 4999 pass, 5000
            // do not.
            if (node && node->Data && !node->Data->Caption.isEmpty() && !node->Data->IsFolder && node->Data->AlbumID == -1
                && node->Data->ArtistID == -1) {
                QStringList ids;
                bool allPreview = true, allDeleted = true;
                CollectNodeAlbumIDs(FTree->Focused() ? FTree->Focused() : node, ids, allPreview, allDeleted);
                result = ids.size() < 5000;
            }
        } else {
            // At or above the limit an album is still listed; any other node is refused.
            result = node && node->Data && node->Data->AlbumID != -1;
        }
    }
    // A negative count means the size is unknown, and the list is then shown. FListVisible can
    // therefore be true while the method returns false, for example with a count of -2 and 5000
    // album IDs.
    FListVisible = result || count < 0;
    FListNotice.clear();
    if (!FListVisible && count >= 1) {
        FListNotice = MmkTr("Die Listenansicht wird nicht befüllt, da %1 Titel angezeigt werden müssten.").arg(Grouped(count))
            + QLatin1Char('\n')
            + MmkTr("In den Einstellungen ist hinterlegt, dass maximal %1 Titel angezeigt werden sollen.")
                  .arg(Grouped(FMaxTracksInList))
            + QStringLiteral("\n\n")
            + MmkTr("Die Bearbeitungsfunktionen beziehen sich - auch wenn hier nichts angezeigt ist - dennoch auf alle %1 "
                    "Titel")
                  .arg(Grouped(count));
    }
    return result;
}

// Sums the cached counts below the node, not the node's own. Returns -2 at once if a direct child
// has not been built, dropping the sum so far; a -2 from a deeper level is not passed up, and that
// branch adds nothing.
int TMP3Explorer::CountNodeTracks(TExplorerNode* node)
{
    if (!node)
        return 0;
    int sum = 0;
    for (TExplorerNode* c : node->Children) {
        if (c->Data) {
            const int count = c->Data->CachedCount;
            if (count == -2)
                return -2;
            // A child with children of its own is counted through them unless it is an album. An
            // artist with 30 titles and two albums of 10 and 20 adds 10 + 20, not 60; without
            // child nodes it adds its own 30.
            if (count > 0 && (c->Data->AlbumID != -1 || !c->HasChildren()))
                sum += count;
        }
        const int below = CountNodeTracks(c);
        if (below > 0)
            sum += below;
    }
    return sum;
}

// Reads the additional artists of all tracks in one query and attaches them to the rows of the
// list, instead of running a query per row.
void TMP3Explorer::LoadAdditionalArtists()
{
    QHash<int, TExplorerNode*> rows;
    for (TExplorerNode* r : FList->Root()->Children) {
        if (!r->Track)
            continue;
        rows.insert(r->Track->TrackID, r);
        // Null is replaced by an empty text, so a row without additional artists is no longer null
        // after loading; values already present are kept.
        if (TMP3Item::IsNullVariant(r->Track->GetAdditionalArtistsValue()))
            r->Track->SetAdditionalArtistsValue(QString());
    }
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The order by trackid is required: the loop closes a track's list as soon as the ID changes,
    // so scattered records would produce several lists, each overwriting the one before. The
    // fields are read by position, so the select list and the numbers in the loop must change
    // together.
    q->SQL = QStringLiteral("select moreartists.trackid, moreartists.attrib, moreartists.SortID, artist.ArtistName, "
                            "artist.artistid from moreartists, artist   where     artist.artistid = moreartists.artistid "
                            "    and artist.main=1     and artist.deleted = 0     and moreartists.deleted = 0  order by    "
                            "moreartists.trackid, sortid");
    q->Open();
    std::unique_ptr<TAdditionalArtistList> list;
    // Hands a finished list to its row. The query is not restricted to the listed tracks, so many
    // lists may find no row and are dropped.
    auto hand = [&] {
        if (!list || list->Count() == 0)
            return;
        if (TExplorerNode* r = rows.value(list->TrackID, nullptr))
            r->Track->SetAdditionalArtistsValue(list->GetCaption());
    };
    for (; !q->Eof(); q->Next()) {
        const int trackID = q->Fields(0)->AsInteger();
        if (trackID == -1)
            continue;
        // With the track IDs 7, 7, 9 the list of 7 is handed over when 9 arrives, and that of 9 by
        // the call after the loop.
        if (!list || list->TrackID != trackID) {
            hand();
            list = std::make_unique<TAdditionalArtistList>(trackID);
        }
        auto* item = new TAdditionalArtistItem(trackID, q->Fields(4)->AsInteger(), q->Fields(2)->AsInteger(),
                                               q->Fields(1)->AsString());
        item->SetName(q->Fields(3)->AsString());
        list->Add(item);
    }
    hand();
}

// Distributes the list's rows over the nodes below the focused one. The list must already be
// filled and old counts invalidated, since the additions start from the counts found.
void TMP3Explorer::UpdateNodeTrackCounts()
{
    TExplorerNode* focused = FTree->Focused();
    if (!focused)
        return;
    QHash<QString, TExplorerNode*> nodes;
    // Maps the nodes to keys of kind and IDs, for example "AL3-40" for album 40 under ID 3. The
    // album is tested first, as an album node may carry an artist ID too. Children are visited
    // before their parent, so of several folder nodes with one ID the first found in that order is
    // kept.
    std::function<void(TExplorerNode*)> collect = [&](TExplorerNode* n) {
        for (TExplorerNode* c : n->Children) {
            collect(c);
            if (!c->Data)
                continue;
            const TNodeData* d = c->Data.get();
            if (d->AlbumID != -1)
                nodes.insert(QStringLiteral("AL%1-%2").arg(d->ID).arg(d->AlbumID), c);
            else if (d->ArtistID != -1)
                nodes.insert(QStringLiteral("AR%1-%2").arg(d->ID).arg(d->ArtistID), c);
            else if (d->IsFolder && !nodes.contains(QStringLiteral("FL%1").arg(d->ID)))
                nodes.insert(QStringLiteral("FL%1").arg(d->ID), c);
        }
    };
    collect(focused);
    auto add = [](TExplorerNode* n) {
        if (!n || !n->Data)
            return;
        int& count = n->Data->CachedCount;
        // Negative markers start from zero: -1 or -2 becomes 1 with the first title, and 5 becomes
        // 6.
        count = std::max(count, 0) + 1;
    };
    for (TExplorerNode* r : FList->Root()->Children) {
        if (!r->Track)
            continue;
        const TMP3Item* t = r->Track.get();
        if (t->AlbumID != -1) {
            // A title counts for its album node or, if the tree shows none, for its artist node,
            // never for both. Its folder node is counted in addition, and is the only one for a
            // title without an album.
            TExplorerNode* n = nodes.value(QStringLiteral("AL%1-%2").arg(t->FolderID).arg(t->AlbumID), nullptr);
            if (!n)
                n = nodes.value(QStringLiteral("AR%1-%2").arg(t->FolderID).arg(t->ArtistID), nullptr);
            add(n);
        }
        add(nodes.value(QStringLiteral("FL%1").arg(t->FolderID), nullptr));
    }
    // The focused node is not in the map, which holds only nodes below it; it takes the number of
    // rows directly.
    if (focused->Data)
        focused->Data->CachedCount = FList->Root()->Children.size();
    else
        focused->Count = FList->Root()->Children.size();
    // Comes last because emptiness can be judged only after counting, and because the map holds
    // plain pointers to nodes that may be removed here.
    if (IsFilterActive() && ExplorerSettings().HideEmptyFoldersOnSearch)
        RemoveEmptyFolderNodes(focused);
}
