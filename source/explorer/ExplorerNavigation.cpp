// Going to a title, stepping through the explorer's play queue and resetting
// every filter.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/QuestionService.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/FileSystemView.h"
#include "explorer/ListColumns.h"
#include "explorer/PlayOrderThread.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

namespace {
const char* const kSender = "TMP3Explorer";
} // namespace

// Looks the title up in the database first, then tries the list as it stands, and only when the
// title is missing there selects a tree node to fill the list anew. True means that the title was
// focused. With selectArtist the artist node is chosen instead of the album node, but only if the
// list does not already hold the title.
bool TMP3Explorer::GotoTrack(const QString& fileName, int trackID, bool showMessages, bool selectArtist)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    QString condition;
    QString order;
    if (trackID == -1) {
        // The file name is bound; an exact match of the path comes before
        // one that differs only in case.
        condition = QStringLiteral(" ( (filename = ? collate unicode_ci) or (sourcefilename = ? collate unicode_ci)) ");
        order = QStringLiteral(" order by ((title.filename = ?) or (title.sourcefilename = ?)) desc");
        // Two values serve the condition and two the sort expression, in the order in which the
        // placeholders appear in the finished SQL.
        q->Params = {fileName, fileName, fileName, fileName};
    } else {
        condition = QStringLiteral(" (trackid = ?) ");
        q->Params = {trackID};
    }
    // The join demands a main, undeleted row in all three tables, so a title whose album or artist
    // is marked deleted counts as not found.
    q->SQL = QStringLiteral("select title.trackid, title.artistid, title.albumid, title.videourl, title.trackname, "
                            "artist.artistname, album.albumname   from title, artist, album   where ")
        + condition + QStringLiteral("   and title.main=1 ") + QStringLiteral("   and title.deleted = 0")
        + QStringLiteral("   and artist.artistid=title.artistid ") + QStringLiteral("   and artist.main=1 and artist.deleted = 0 ")
        + QStringLiteral("   and album.albumid = title.albumid  ") + QStringLiteral("  and album.main=1 and album.deleted = 0")
        + order;
    q->Open();
    if (q->IsEmpty()) {
        if (showMessages)
            ShowMessage(MmkTr("Der gesuchte Titel befindet sich nicht in der Datenbank von Melomark."));
        return false;
    }
    // Only the first row is read, which is why the sort order of the file name search decides
    // between several hits.
    const int foundTrack = q->Fields(0)->AsInteger();
    int artistID = q->Fields(1)->AsInteger();
    const int albumID = q->Fields(2)->AsInteger();
    // The arguments are video, artist, album and title name, which is not the column order. The
    // call reads from the query and so has to come before the reset.
    if (OnShowVideo)
        OnShowVideo(q->Fields(3)->AsString(), q->Fields(5)->AsString(), q->Fields(6)->AsString(), q->Fields(4)->AsString());
    q.reset();
    // The file system view takes over completely here. Neither showMessages nor selectArtist has
    // any effect from this point on, and its result is passed on without a message.
    if (FDisplayMode == 1 && FFileSystemView)
        return FFileSystemView->SelectTrackById(foundTrack);
    bool compilation = false;
    QString albumName;
    GetAlbumNameAndSampler(albumID, compilation, albumName);
    // With -1 the node is looked up by album without a particular artist. It also rules out the
    // step up to an artist node further down.
    if (compilation)
        artistID = -1;
    auto notShown = [&] {
        if (!showMessages)
            return;
        if (IsFilterActive())
            ShowMessage(MmkTr("Aufgrund des aktuell eingestellten Filters kann der Titel derzeit nicht angezeigt werden."));
        else
            ShowError(MmkTr("Der gesuchte Titel konnte nicht gefunden werden."));
    };
    TExplorerNode* node = FindNodeFor(topNode(), artistID, albumID, fileName);
    if (!node) {
        notShown();
        return false;
    }
    // Climbs from a hidden node to its nearest visible ancestor. A node directly below the root is
    // kept even if it is hidden, so the root itself never gets selected.
    while (!node->Visible && node->Parent && node->Parent != FTree->Root())
        node = node->Parent;
    // If the current list already holds the title, the tree keeps its focus and selection and is
    // at most scrolled.
    if (FocusListTrack(foundTrack)) {
        if (!IsNodeVisible(node))
            FTree->ScrollIntoView(node, true);
        return true;
    }
    // Goes up one level only if the parent belongs to the same artist. The test for -1 keeps a
    // compilation from matching a folder node, whose ArtistID is -1 as well.
    if (selectArtist && node->Parent && node->Parent->Data && node->Parent->Data->ArtistID == artistID && artistID != -1)
        node = node->Parent;
    const int delay = FTree->ChangeDelay;
    // Without the delay the tree handles the change of node at once. The search in the list below
    // depends on that, since it looks for the title among the rows of the new node.
    FTree->ChangeDelay = 0;
    FTree->SetFocused(node);
    FTree->ClearSelection();
    FTree->SetSelected(node, true);
    FTree->ChangeDelay = delay;
    if (!IsNodeVisible(node))
        FTree->ScrollIntoView(node, true);
    // Second attempt, now with the rows of the selected node. A filter can still hide the title,
    // and notShown then names that as the reason.
    const bool found = FocusListTrack(foundTrack);
    if (!found)
        notShown();
    return found;
}

// Without a row for the title it returns false and leaves focus and selection as they were, so
// GotoTrack can use it as a test before touching the tree.
bool TMP3Explorer::FocusListTrack(int trackID)
{
    TExplorerNode* row = FindListNodeByTrackID(trackID);
    if (!row)
        return false;
    FList->SetFocused(row);
    FList->ClearSelection();
    FList->SetSelected(row, true);
    if (!IsNodeVisible(row, FList))
        FList->ScrollIntoView(row, false);
    return true;
}

// Ends when onPlayOrderLoaded clears FPlayOrderThread. Synchronized calls and events are served
// meanwhile, so user input can run other explorer methods before this returns, and callers should
// read the queue state only afterwards.
void TMP3Explorer::WaitForPlayQueue()
{
    while (FPlayOrderThread) {
        TMkThread::CheckSynchronize();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (FPlayOrderThread)
            QThread::msleep(2);
    }
}

// Moves by step until an entry passes the replay filter. The queue still holds the returned item,
// so the caller must not delete it. Null means no position, an empty queue, the end with
// stopAtEnd, or no match.
TMP3Item* TMP3Explorer::GetNextPlayItem(int step, bool stopAtEnd)
{
    WaitForPlayQueue();
    if (FPlayQueuePos < 0)
        return nullptr;
    // Counts the entries still to be tested, so that a filter without any match ends the loop.
    // Going back from position 3 of 5, the entries 2, 1, 0, 4 and 3 are tested and the counter
    // drops from 5 to 0.
    int remaining = FPlayQueue->Count();
    for (;;) {
        FPlayQueuePos += step;
        // Stepping back before the first entry wraps to the last one, whatever stopAtEnd says.
        if (FPlayQueuePos < 0)
            FPlayQueuePos = FPlayQueue->Count() - 1;
        if (FPlayQueuePos >= 0 && FPlayQueuePos < FPlayQueue->Count()) {
            --remaining;
        } else if (FPlayQueuePos >= FPlayQueue->Count()) {
            if (stopAtEnd) {
                // The position stays on the last entry, so a later step back starts from there.
                FPlayQueuePos = FPlayQueue->Count() - 1;
                return nullptr;
            }
            FPlayQueuePos = 0;
            // Wrapping forward starts a full new round. With 5 entries the counter becomes 4:
            // entry 0 is tested now and 1 to 4 follow, which includes those seen before the wrap.
            remaining = FPlayQueue->Count() - 1;
            if (FShuffle)
                ShufflePlayQueue();
        }
        // Catches the empty queue, where wrapping yields position 0 or -1 and neither is a valid
        // index.
        if (FPlayQueuePos < 0 || FPlayQueuePos >= FPlayQueue->Count())
            return nullptr;
        TMP3Item* entry = FPlayQueue->GetItem(FPlayQueuePos);
        if (entry->FileName.isEmpty()) {
            // A light entry of the loader: only the title id is known yet.
            try {
                TMP3Item* full = TMP3Item::CreateFromTrackID(entry->TrackID);
                // PutItem has to leave the replaced item alone, because it is deleted here and the
                // swaps in ShufflePlayQueue rely on the same behaviour. If loading fails, the
                // light entry stays in the queue and is filtered by its own values.
                FPlayQueue->PutItem(FPlayQueuePos, full);
                delete entry;
                entry = full;
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("GetNextPlayItem"), &e);
            }
        }
        if (MatchesReplayFilter(entry->Genre, entry->Rating))
            return entry;
        if (remaining <= 0) {
            ShowMessage(MmkTr("Kein Titel gefunden, der den Wiedergabe-Filterkriterien entspricht."));
            return nullptr;
        }
    }
}

// Mixes by random swaps, then brings the current entry to the front and sets the position to 0, so
// the title at the old position remains the current one. Queues with fewer than three entries keep
// order and position.
void TMP3Explorer::ShufflePlayQueue()
{
    const int n = FPlayQueue->Count();
    if (n < 3)
        return;
    const TMP3Item* current = FPlayQueuePos >= 0 && FPlayQueuePos < n ? FPlayQueue->GetItem(FPlayQueuePos) : nullptr;
    QRandomGenerator random{quint32(QDateTime::currentMSecsSinceEpoch())};
    // 5 entries get 11 swaps. The inner loop draws again until both indexes differ, which needs at
    // least two entries to end.
    for (int k = 0; k < 2 * n + 1; ++k) {
        const int b = int(random.bounded(n));
        int c;
        do
            c = int(random.bounded(n));
        while (c == b);
        TMP3Item* x = FPlayQueue->GetItem(b);
        FPlayQueue->PutItem(b, FPlayQueue->GetItem(c));
        FPlayQueue->PutItem(c, x);
    }
    if (current) {
        // Starts at 1 because a current entry already in front needs no move.
        for (int i = 1; i < n; ++i) {
            if (FPlayQueue->GetItem(i) == current) {
                TMP3Item* first = FPlayQueue->GetItem(0);
                FPlayQueue->PutItem(0, FPlayQueue->GetItem(i));
                FPlayQueue->PutItem(i, first);
                break;
            }
        }
    }
    FPlayQueuePos = 0;
}

void TMP3Explorer::onPlayOrderLoaded(TGetPlayOrderThread* thread)
{
    try {
        // A thread that has been replaced or detached no longer matches the member, and its late
        // result is ignored.
        if (thread == FPlayOrderThread) {
            FPlayQueue = std::move(thread->List);
            thread->CreateList();
            // Has to be set before the shuffle, which uses it to recognise the entry that goes to
            // the front.
            FPlayQueuePos = thread->CurrentIndex;
            if (FShuffle)
                ShufflePlayQueue();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error in OnGetPlayOrderThreadTerminate"), &e);
    }
    // Stands after the catch so that it also runs on failure. Otherwise WaitForPlayQueue would
    // never return.
    if (thread == FPlayOrderThread)
        FPlayOrderThread = nullptr;
}

void TMP3Explorer::BuildPlayQueue()
{
    TExplorerNode* focused = FList->Focused();
    const int focusedTrack = focused && focused->Track ? focused->Track->TrackID : -1;
    if (ExplorerSettings().PlayEntireLibrary) {
        if (FPlayOrderThread) {
            // A loader still running was started for an earlier focus, so it is cut off before the
            // position is determined again.
            FPlayOrderThread->DetachOnTerminate();
            FPlayOrderThread = nullptr;
        }
        // A filled queue is reused and only the position follows the focused title. Loading
        // happens only for an empty queue.
        if (FPlayQueue->Count() > 0) {
            FPlayQueuePos = GetPlayQueueIndex(focusedTrack);
        } else {
            const QString sortField = FList->SortColumn >= 0 ? GetColumnFieldName(FList->SortColumn) : QString();
            FPlayOrderThread = TGetPlayOrderThread::Create(
                focusedTrack, [this](TGetPlayOrderThread* t) { onPlayOrderLoaded(t); }, sortField);
        }
    } else {
        FPlayQueue->Clear();
        FPlayQueuePos = 0;
        for (TExplorerNode* r : FList->Root()->Children) {
            if (!r->Track)
                continue;
            // The queue gets its own copies of the tracks. Rows without a track are skipped, so
            // the position comes from Add and not from the row number: a focused third row after
            // one such row gives 1.
            const int index = FPlayQueue->Add(r->Track->Clone());
            if (r == focused)
                FPlayQueuePos = index;
        }
    }
    // While the loader is running the queue is still empty and this does nothing.
    // onPlayOrderLoaded shuffles the loaded queue.
    if (FShuffle)
        ShufflePlayQueue();
}

void TMP3Explorer::SetShuffle(bool value)
{
    // Set first, because BuildPlayQueue reads the flag.
    FShuffle = value;
    BuildPlayQueue();
}

void TMP3Explorer::ResetAllFilters(bool force)
{
    // Used only to detect an active filter. A new text filter needs an entry here to be noticed
    // and another in the pointer list below to be cleared.
    const QString texts[] = {FQuickSearchText,   FSearchResultFilter, FFlexFilterSQL,    FSearchTags,     FSearchArtist,
                             FSearchAlbum,       FSearchAlbumArtist,  FSearchTitle,      FSearchYear,     FSearchBPM,
                             FSearchLyrics,      FSearchArtistComment, FSearchAlbumComment, FSearchTrackcount,
                             FSearchImported,    FSearchLastPlayed,   FSearchOrgImported, FSearchChanged, FSearchPlayCount,
                             FSearchGenre,       FSearchComment,      FSearchFilename,   FSearchRating};
    bool anything = force || FExploreMode != emFutureVersion;
    for (const QString& t : texts)
        anything = anything || !t.isEmpty();
    anything = anything || FShowEmptyAlbums || FShowTodoAlbum || FShowTodoArtist || FShowOnlyReviewed || FDuplicateFilter != 0
        || FShowTitlesWithErrors || FShowFPResult || FShowNoPictures || FShowWithoutReplayGain || FShowWithoutMP3Gain
        || FShowSuspiciousBitrate || FShowIncompleteAlbums;
    // With nothing to reset, only the quick filter of the tree is emptied and the reload is
    // spared.
    if (!anything) {
        ApplyQuickFilterTree(QString());
        return;
    }
    // All filter members are reset before the reload below, so that it already runs without them.
    FShowEmptyAlbums = FShowTodoAlbum = FShowTodoArtist = FShowOnlyReviewed = false;
    FDuplicateFilter = 0;
    FShowTitlesWithErrors = FShowFPResult = FShowNoPictures = FShowWithoutReplayGain = FShowWithoutMP3Gain = false;
    FShowSuspiciousBitrate = FShowIncompleteAlbums = false;
    for (QString* t : {&FQuickSearchText, &FSearchResultFilter, &FFlexFilterSQL, &FSearchTags, &FSearchTagsText,
                       &FSearchArtist, &FSearchAlbum, &FSearchAlbumArtist, &FSearchTitle, &FSearchYear, &FSearchBPM,
                       &FSearchLyrics, &FSearchArtistComment, &FSearchAlbumComment, &FSearchTrackcount, &FSearchImported,
                       &FSearchLastPlayed, &FSearchOrgImported, &FSearchChanged, &FSearchPlayCount, &FSearchGenre,
                       &FSearchComment, &FSearchFilename, &FSearchRating})
        t->clear();
    FLibraryID = -1;
    if (FExploreMode == emFutureVersion)
        refreshAll();
    else
        SetExploreMode(emFutureVersion);
    ApplyQuickFilterTree(QString());
}
