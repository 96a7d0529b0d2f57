// The explorer object: construction and destruction, the explorer
// transaction, editing hooks, the filter switches and setters, the quick
// search and small helpers. The other parts of the class live in the
// Explorer*.cpp files of this folder, one idea each.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "explorer/ListColumns.h"
#include "explorer/PlayOrderThread.h"
#include "import/Merge.h"

#include <QLocale>
#include <QTimer>

#include <cmath>

bool ForceTreeFill = false;
// While this is true, treeChanged still records the new list node but does not load its tracks. It
// starts out true, so tree selections fill no list until some code sets it to false.
bool ListLoadingSuspended = true;

namespace {
const char* const kSender = "TMP3Explorer";
} // namespace

void TStatusStore::Clear()
{
    FocusList.clear();
    Expanded.clear();
    TopNodeKey.clear();
    ListNodeKey.clear();
}

// Library 7 gives the character U+00FF followed by ##:7. SetSearchTags joins this token to the
// user's tag text to restrict a search to one library.
QString LibraryTagToken(int libraryID)
{
    return QString(QChar(0x00FF)) + QStringLiteral("##:") + QString::number(libraryID);
}

quint32 TMP3Explorer::LightenColor(quint32 color)
{
    // Each channel keeps a fifth of its distance to 255: 0 becomes 204, 100 becomes 224 and 255
    // stays 255. The result therefore cannot leave the range of a byte.
    auto lighten = [](quint32 c) { return quint32(std::lround(255 - (255 - double(c)) * 0.2)); };
    // The lowest byte is red, then green, then blue. 0x0000FF (pure red) becomes 0xCCCCFF; bits
    // above the third byte are dropped.
    const quint32 r = lighten(color & 0xFF);
    const quint32 g = lighten((color >> 8) & 0xFF);
    const quint32 b = lighten((color >> 16) & 0xFF);
    return r | (g << 8) | (b << 16);
}

// ---- construction -------------------------------------------------------------------

TMP3Explorer::TMP3Explorer(TVirtualTree* tree, TVirtualTree* list, TMerge* merge, QObject* owner)
    : QObject(owner), FTree(tree), FList(list), FMerge(merge), FOwner(owner)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("enter create"));
    FSelectNextAlbum = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("SelectNextAlbum"), 0) != 0;
    FPlayQueue = std::make_unique<TMP3List>();
    FClipboardTracks = std::make_unique<TMP3List>();
    FNameMatchMode = TSettings::GetNameMatchMode();
    FMaxTracksInList = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("MaxTracksInList"), 5000);
    // The limit in force starts at the configured maximum, which is 5000 when the registry has no
    // value.
    FListLimit = FMaxTracksInList;

    QStringList captions;
    QList<Qt::Alignment> alignments;
    // The loop index is the column id, so captions and alignments must be appended in step. The
    // GetText callback below relies on the list's column number being that same id.
    for (int id = 0; id < ListColumnCount; ++id) {
        captions << GetColumnCaption(id);
        alignments << GetColumnAlignment(id);
    }
    FList->SetColumns(captions, alignments);
    FList->GetText = [this](const TExplorerNode* node, int column) {
        // Rows without a track carry their own text, and it is returned for whatever column is
        // asked.
        if (!node->Track)
            return node->Text;
        if (column == ColFolder && node->Track->FolderName.isEmpty()) {
            // Folder names are read once per list fill.
            const int id = node->Track->FolderID;
            auto it = FFolderNames.constFind(id);
            // An empty folder name is stored as well, so a folder without a name is not looked up
            // again for each repaint.
            if (it == FFolderNames.constEnd())
                it = FFolderNames.insert(id, GetFolderName(id));
            return it.value();
        }
        return GetColumnDisplayText(node->Track.get(), column);
    };
    // The callbacks capture this object, so the destructor has to reset them before the controls
    // can call them again.
    FList->OnChange = [this](TExplorerNode* node) { listChanged(node); };
    FTree->SetColumns({QStringLiteral("Name")});
    FTree->GetText = [this](const TExplorerNode* node, int column) { return TreeGetText(node, column); };
    FTree->OnChange = [this](TExplorerNode* node) { treeChanged(node); };
    // Column ids start at 0, so -1 means that the list begins with no sort column.
    FList->SortColumn = -1;

    // Changes made elsewhere reach the tree once, after a short pause, so a
    // burst of notices costs one rebuild.
    m_libraryChangeTimer = new QTimer(this);
    m_libraryChangeTimer->setSingleShot(true);
    // Starting a running timer begins its interval anew. Notices that arrive less than 100 ms
    // apart therefore keep postponing the rebuild until they pause.
    m_libraryChangeTimer->setInterval(100);
    connect(m_libraryChangeTimer, &QTimer::timeout, this, [this] {
        // A rebuild would end the cell the user is typing in (after Return
        // or Tab the editor has moved on): it waits until the editing ends.
        if (m_treeRebuildPending && (FList->IsEditing() || FTree->IsEditing())) {
            // The pending flag stays set, so the check repeats every 100 ms until neither control
            // is being edited.
            m_libraryChangeTimer->start();
            return;
        }
        if (m_treeRebuildPending && !IsApplicationTerminating()) {
            // The flag is cleared before the rebuild, so that a notice arriving while refreshAll
            // runs sets it again and is not lost.
            m_treeRebuildPending = false;
            refreshAll();
        }
    });
    TLibraryEvents& events = LibraryEvents();
    connect(&events, &TLibraryEvents::TitlesChanged, this, [this] { libraryChanged(); });
    connect(&events, &TLibraryEvents::AlbumsChanged, this, [this] { libraryChanged(); });
    connect(&events, &TLibraryEvents::ArtistsChanged, this, [this] { libraryChanged(); });
    connect(&events, &TLibraryEvents::FoldersChanged, this, [this] { libraryChanged(); });
    connect(&events, &TLibraryEvents::PreviewsCommitted, this, [this] { libraryChanged(); });
    connect(&events, &TLibraryEvents::PreviewsRolledBack, this, [this] { libraryChanged(); });
    // Changed tags do not schedule a rebuild of the tree; only the highlighting is renewed, and
    // only while a library is highlighted.
    connect(&events, &TLibraryEvents::TagsChanged, this, [this] {
        if (IsLibraryHighlighted())
            RefreshHighlighted();
    });
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("leave create"));
}

TMP3Explorer::~TMP3Explorer()
{
    // Notices are cut off first, because the steps below can still write to the library and a
    // notice must not start a rebuild on an object that is being torn down.
    disconnect(&LibraryEvents(), nullptr, this, nullptr);
    try {
        // An explorer inside its owner's level leaves the connection alone unless it has a
        // transaction of its own. Otherwise open work is committed. The exception is caught here
        // because one leaving a destructor would end the program.
        if (!FInsideOwnersLevel || FInTransaction)
            EndTrans(true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Destroy.EndTrans"), &e);
    }
    try {
        // The status is saved while the tree still has its nodes, so this has to come before the
        // controls are cleared below. It has its own try block, so a failed commit does not
        // prevent it.
        if (!FInsideOwnersLevel)
            SaveStatusToDB();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Destroy.SaveStatusToDB"), &e);
    }
    // EndTrans also ends editing, but it may have been skipped above, and an open editor must not
    // survive into the clearing of the nodes.
    EndEditNodes();
    if (FPlayOrderThread) {
        // The thread object is not deleted here; it is told to detach, and only the pointer to it
        // is dropped.
        FPlayOrderThread->DetachOnTerminate();
        FPlayOrderThread = nullptr;
    }
    SetListNode(nullptr);
    // The callbacks go before the nodes do. Clear could otherwise report a selection change or ask
    // for a text through an object that is half destroyed.
    FTree->OnChange = nullptr;
    FList->OnChange = nullptr;
    FTree->GetText = nullptr;
    FList->GetText = nullptr;
    FTree->Clear();
    FList->Clear();
    FPlayQueuePos = -1;
}

// Returns the merge object passed to the constructor, or else one created on first use. The latter
// belongs to the explorer and is kept for later calls, so callers must not delete the result.
TMerge& TMP3Explorer::merge()
{
    if (FMerge)
        return *FMerge;
    if (!m_ownMerge)
        m_ownMerge = std::make_unique<TMerge>();
    return *m_ownMerge;
}

void TMP3Explorer::postMessage(int id, qintptr wParam, qintptr lParam) const { PostMainMessage(id, wParam, lParam); }

void TMP3Explorer::status(const QString& text) const
{
    if (OnStatus)
        OnStatus(text);
}

void TMP3Explorer::progress(int position, int maximum) const
{
    if (OnProgress)
        OnProgress(position, maximum);
}

// False only when display mode 1 is combined with an existing file-system view. The edit functions
// below use this to decide who has to ask for the rebuild.
bool TMP3Explorer::followsNotices() const { return !(FDisplayMode == 1 && FFileSystemView); }

void TMP3Explorer::libraryChanged()
{
    // The file-system view reads the changed rows itself.
    if (!followsNotices())
        return;
    m_treeRebuildPending = true;
    m_libraryChangeTimer->start();
}

// ---- refreshes and edit starts queued on the explorer itself ----------------------------------

void TMP3Explorer::RequestTreeRefresh(quint64 reselectNode, bool editFocused)
{
    queueTreeRefresh(reselectNode, editFocused, false);
}

// Called after an edit, with three outcomes. If notices are not followed, a refresh is requested
// outright. If they are but none has arrived, the tree is still right and only the next edit is
// started. If a rebuild is pending, it is pulled forward instead of waiting for the timer.
void TMP3Explorer::rebuildAfterEdit(quint64 reselectNode, bool editFocused)
{
    if (!followsNotices()) {
        // No notice reaches the tree here: the explorer asks for its refresh.
        RequestTreeRefresh(reselectNode, editFocused);
        return;
    }
    if (!m_treeRebuildPending) {
        if (TExplorerNode* focused = editFocused ? FList->Focused() : nullptr)
            RequestListEdit(focused->Id, FList->FocusedColumn());
        return;
    }
    // The queued refresh takes over the timer's work; a timer left running could rebuild the tree
    // a second time. The pending flag stays set until the queued call clears it.
    m_libraryChangeTimer->stop();
    queueTreeRefresh(reselectNode, editFocused, true);
}

// The immediate counterpart of rebuildAfterEdit: the rebuild runs before the function returns. The
// result is true only if it took place, and then node pointers obtained earlier must be fetched
// again.
bool TMP3Explorer::rebuildAfterEditNow()
{
    if (!followsNotices() || !m_treeRebuildPending)
        return false;
    m_libraryChangeTimer->stop();
    m_treeRebuildPending = false;
    refreshAll();
    return true;
}

// The node travels as an id and not as a pointer, because it may be gone by the time the event
// loop runs the call. Since this object is the context of the call, Qt drops the call if the
// explorer is destroyed first.
void TMP3Explorer::queueTreeRefresh(quint64 reselectNode, bool editFocused, bool noticeRebuild)
{
    // Counts the refreshes that are queued but not yet begun. The queued call lowers it as its
    // very first step, so an early return at shutdown leaves the count right.
    ++m_queuedTreeRefreshes;
    QMetaObject::invokeMethod(
        this,
        [this, reselectNode, editFocused, noticeRebuild] {
            --m_queuedTreeRefreshes;
            if (IsApplicationTerminating())
                return;
            // The notices' rebuild is this one; notices that come while it
            // runs ask for another.
            if (noticeRebuild)
                m_treeRebuildPending = false;
            emit TreeRefreshStarting();
            // The outcome is kept in variables and reported after the try block. An exception from
            // a slot connected to the outcome signals is thus not mistaken for a failed refresh.
            bool failed = false;
            QString failure;
            try {
                // Id 0 means that no node is to be reselected. That case, an id that no longer
                // exists and a node without data all end in the full refresh.
                TExplorerNode* node = reselectNode ? FTree->NodeById(reselectNode) : nullptr;
                if (node && node->Data)
                    RefreshTree(node->Data->ID, node->Data->ArtistID, node->Data->AlbumID, QString(), QString(), true);
                else
                    refreshAll();
                // The edit replaces a pending one: two refreshes in a row
                // start one edit.
                if (TExplorerNode* focused = editFocused ? FList->Focused() : nullptr)
                    RequestListEdit(focused->Id, FList->FocusedColumn());
            } catch (const std::exception& e) {
                // This runs from the event loop, where no caller could catch the exception, so the
                // failure is logged and passed on as a signal.
                LogException(kSender, QStringLiteral("RequestTreeRefresh"), &e);
                failed = true;
                failure = QString::fromUtf8(e.what());
            }
            if (failed)
                emit TreeRefreshFailed(failure);
            else
                emit TreeRefreshed(editFocused);
        },
        Qt::QueuedConnection);
}

// Only the latest request counts. If requests 5 and 6 are queued, the call for 5 finds 6 as the
// pending serial and does nothing, and the call for 6 starts the edit. Node 0 stands for whichever
// row is focused when the call runs.
void TMP3Explorer::RequestListEdit(quint64 node, int column)
{
    const quint64 serial = ++m_listEditSerial;
    m_pendingListEditSerial = serial;
    m_pendingListEditNode = node;
    m_pendingListEditColumn = column;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (m_pendingListEditSerial != serial)
                return;
            // 0 means that nothing is pending. It is set before the signal, so that a slot can
            // request another edit without having it wiped out here.
            m_pendingListEditSerial = 0;
            if (IsApplicationTerminating())
                return;
            // A row that has disappeared since the request yields null, and the edit is dropped
            // silently; it does not fall back to the focused row.
            TExplorerNode* row = m_pendingListEditNode ? FList->NodeById(m_pendingListEditNode) : FList->Focused();
            if (row)
                emit ListEditDue(row, m_pendingListEditColumn);
        },
        Qt::QueuedConnection);
}

// The queued call itself cannot be taken back. It still runs, but finds that its serial no longer
// matches and returns. The result tells whether an edit was waiting.
bool TMP3Explorer::DropPendingListEdit()
{
    const bool pending = m_pendingListEditSerial != 0;
    m_pendingListEditSerial = 0;
    return pending;
}

// ---- transactions ----------------------------------------------------------------------

void TMP3Explorer::BeginTrans()
{
    if (!GlobalConnection)
        throw EMelomark(QStringLiteral("BeginTrans: the library is not open"));
    if (FInTransaction && GlobalConnection->SavepointDepth > 0) {
        // The open savepoint ends with its changes kept, but they stay
        // uncommitted, so that the user's undo still reaches back to the last
        // commit; at most one explorer savepoint is open.
        EndEditNodes();
        // Listeners are told of an end and then of a new beginning, so they see two separate
        // transactions although the connection only renews its savepoint.
        FInTransaction = false;
        if (OnTransactionState)
            OnTransactionState(false);
        GlobalConnection->RenewSavepoint();
        FInTransaction = true;
        if (OnTransactionState)
            OnTransactionState(true);
        return;
    }
    // Without an open explorer savepoint, earlier work is committed first, so a later undo reaches
    // back to this point and no further. If that commit throws, no new transaction is begun.
    EndTrans(true);
    GlobalConnection->BeginTrans();
    FInTransaction = true;
    if (OnTransactionState)
        OnTransactionState(true);
}

// Ends the explorer's transaction by commit or rollback. It may be called without an open one, and
// without a connection only the state is reset and reported. Database errors are logged and then
// passed on to the caller.
void TMP3Explorer::EndTrans(bool commit)
{
    // Editing ends first, so that a value still in the editor is settled before the commit or
    // rollback and not after it.
    EndEditNodes();
    TMP3UNIDacConnection* c = GlobalConnection;
    if (c) {
        // The depth is noted beforehand to tell afterwards whether a failed call closed the
        // savepoint. If it was 1 and is still 1, the transaction counts as open; if it has fallen
        // to 0, it counts as ended.
        const int depth = c->SavepointDepth;
        try {
            if (commit)
                c->CommitTrans();
            else
                c->RollbackTrans();
        } catch (const std::exception& e) {
            LogException(kSender, commit ? QStringLiteral("EndTrans(True)") : QStringLiteral("EndTrans(False)"), &e);
            // The savepoint may still be open: the undo stays possible then.
            const bool stillOpen = FInTransaction && depth > 0 && c->SavepointDepth >= depth;
            if (!stillOpen) {
                FInTransaction = false;
                if (OnTransactionState)
                    OnTransactionState(false);
            }
            // After a failed rollback the tree may no longer match the database, so it is read
            // again. An error in that refresh is only logged, because the caller must get the
            // original one.
            if (!commit) {
                try {
                    refreshAll();
                } catch (const std::exception& e2) {
                    LogException(kSender, QStringLiteral("EndTrans.RefreshTree"), &e2);
                }
            }
            throw;
        }
    }
    FInTransaction = false;
    // A rollback changes rows that the tree already shows, so they are read again. After a commit
    // the display is left as it is. Listeners hear of the end only once the refresh is done.
    if (!commit)
        refreshAll();
    if (OnTransactionState)
        OnTransactionState(false);
}

// May be called before every change: the first call opens the transaction, and later ones join it
// without renewing the savepoint.
void TMP3Explorer::CheckBeginTrans()
{
    if (!FInTransaction)
        BeginTrans();
}

void TMP3Explorer::UndoChanges()
{
    EndTrans(false);
    // The rollback may have undone tag changes too, so the highlighting is worked out anew. A
    // failed rollback throws before this point.
    if (FHighlightLibraryID != -1)
        RefreshHighlighted();
}

// ---- editing hooks ------------------------------------------------------------------------

void TMP3Explorer::EndEditNodes()
{
    // Each control has its own try block, so trouble in the tree's editor does not keep the list's
    // editor open. Nothing is thrown to callers such as EndTrans and the destructor.
    for (TVirtualTree* t : {FTree, FList}) {
        try {
            t->EndEditNode();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("EndEditNodes"), &e);
        }
    }
}

void TMP3Explorer::CancelEditNodes()
{
    for (TVirtualTree* t : {FTree, FList}) {
        try {
            t->CancelEditNode();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CancelEditNodes"), &e);
        }
    }
}

bool TMP3Explorer::ConfirmSaveChanges()
{
    // True means that the caller may go on. Without pending changes the user is not asked.
    if (!FChangesPending)
        return true;
    TQuestion q;
    q.Text = MmkTr("Möchten Sie die Änderungen speichern?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo, qbCancel};
    const int answer = AskQuestion(q).Button;
    // On cancel the changes stay pending, so the next attempt asks again. Yes and no both clear
    // the flag below, and only yes calls the save handler first.
    if (answer == qbCancel)
        return false;
    if (answer == qbYes && OnSaveChanges)
        OnSaveChanges(this);
    FChangesPending = false;
    return true;
}

void TMP3Explorer::StartEditListNode(TVirtualTree* control, TExplorerNode* node, int column, bool force)
{
    if (!control || !node || control->UpdateCount() > 0 || FBusy)
        return;
    // -1 stands for the column that has the focus.
    if (column == -1)
        column = FList->FocusedColumn();
    if (!node->Track)
        return;
    // In display mode 0 the artist cell opens no editor unless the track is marked Sampler.
    if (!node->Track->Sampler && FList->FocusedColumn() == ColArtist && FDisplayMode == 0)
        return;
    // Moving to another row opens an editor only if the setting asks for it, the caller insists or
    // an edit is already under way. Incremental search takes precedence over all three, since it
    // needs the keystrokes itself.
    const bool start = ExplorerSettings().AlwaysShowEditor || force || FList->IsEditing();
    if (!start || FList->IncrementalSearchActive)
        return;
    RequestListEdit(node->Id, column);
}

// The track may be null when no row is focused. No path is shown then, but OnSelectFile is still
// called, so that its receiver learns that nothing is selected.
void TMP3Explorer::ShowFocusedTrack(TMP3Item* track, TNodeData* data)
{
    if (OnShowPath && track) {
        // The path is looked up once and kept in the track, so focusing the row again needs no
        // second lookup.
        if (track->FolderName.isEmpty())
            track->FolderName = GetFolderPath(track->FolderID);
        QString path;
        // A sampler or a track without an artist shows "folder : album"; others show "folder :
        // artist - album".
        if (track->Sampler || track->ArtistID == -1)
            path = track->FolderName + QStringLiteral(" : ") + track->AlbumName;
        else
            path = track->FolderName + QStringLiteral(" : ") + track->ArtistName + QStringLiteral(" - ") + track->AlbumName;
        OnShowPath(path);
    }
    if (OnSelectFile)
        OnSelectFile(track, data);
    FChangesPending = false;
}

// ---- the controls' change events -------------------------------------------------------------

void TMP3Explorer::treeChanged(TExplorerNode* node)
{
    if (FBusy)
        return;
    // Notes that the tree selection has moved since the quick search saved its status.
    if (FQSStatusSaved)
        FQSTreeChanged = true;
    // Marks the time in which the handlers and the list fill below run because of a tree change.
    FTreeNodeChanged = true;
    if (OnTreeNodeChange)
        OnTreeNodeChange(node ? node->Data.get() : nullptr);
    if (node && OnShowPath)
        OnShowPath(GetPath(node));
    // The list node is set even while loading is suspended, so GetListSQL can still build the
    // query for it.
    SetListNode(node);
    if (!ListLoadingSuspended)
        ShowNodeTracks(node);
    FTreeNodeChanged = false;
}

// Reacts to a new focus or selection in the list. FBusy shuts it out, as in treeChanged, so
// changes made by the program during an update are not taken for the user's.
void TMP3Explorer::listChanged(TExplorerNode* node)
{
    if (FBusy)
        return;
    FListSelectedCount = FList->SelectedCount();
    emit ListSelectionChanged(FList, FListSelectedCount);
    ShowFocusedTrack(node ? node->Track.get() : nullptr, node ? node->Data.get() : nullptr);
    if (FAlwaysSyncTree)
        SyncListAndTree(true);
}

// ---- setters ------------------------------------------------------------------------------------

void TMP3Explorer::SetSearchTags(const QString& text)
{
    // The user's text is kept apart from the combined expression, because SetLibrary passes it in
    // again to build the expression for another library.
    FSearchTagsText = text;
    FSearchTags = text;
    // Libraries -1 and 1 add no restriction. For library 7 the text "rock" becomes "(rock)+"
    // followed by the token; the parentheses keep an expression with several tags together. An
    // empty text leaves the token alone.
    if (FLibraryID != -1 && FLibraryID != 1) {
        const QString token = LibraryTagToken(FLibraryID);
        FSearchTags = text.isEmpty() ? token : QStringLiteral("(") + text + QStringLiteral(")+") + token;
    }
}

// The two sort switches exclude each other, but both may be off. Only switching one on touches the
// other, so the calls cannot go round in a circle.
void TMP3Explorer::SetSortAlbumTrack(bool v)
{
    if (v)
        SetSortArtistAlbumTrack(false);
    FSortAlbumTrack = v;
}

void TMP3Explorer::SetSortArtistAlbumTrack(bool v)
{
    if (v)
        FSortAlbumTrack = false;
    FSortArtistAlbumTrack = v;
}

void TMP3Explorer::SetHighlightNewTracks(bool v)
{
    if (v == FHighlightNewTracks)
        return;
    FHighlightNewTracks = v;
    if (v) {
        RefreshHighlightPathToNew();
    } else {
        // The map is emptied before the nodes are marked again, so that the pass from the top node
        // downwards finds nothing left to highlight.
        FHighlightMap.clear();
        if (TExplorerNode* top = topNode())
            MarkHighlightedNodes(top);
    }
}

// Takes the member by reference, so one function serves all filter switches. The full refresh is
// costly and is skipped when the value does not change.
void TMP3Explorer::setFilterSwitch(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    refreshAll();
}

void TMP3Explorer::SetShowOnlyReviewed(bool v)
{
    if (v == FShowOnlyReviewed)
        return;
    if (v) {
        // The excluded switches are written directly and not through their setters, which would
        // each run a refresh. The single refresh comes from setFilterSwitch at the end, when all
        // the values are in place.
        FShowTodoArtist = false;
        FShowTodoAlbum = false;
    }
    setFilterSwitch(FShowOnlyReviewed, v);
}

void TMP3Explorer::SetShowTodoAlbum(bool v)
{
    if (v == FShowTodoAlbum)
        return;
    if (v) {
        FShowTodoArtist = false;
        FShowOnlyReviewed = false;
    }
    setFilterSwitch(FShowTodoAlbum, v);
}

void TMP3Explorer::SetShowTodoArtist(bool v)
{
    if (v == FShowTodoArtist)
        return;
    if (v)
        FShowOnlyReviewed = false;
    setFilterSwitch(FShowTodoArtist, v);
}

// These switches do not exclude one another; any combination can be on, and each change costs one
// refresh.
void TMP3Explorer::SetShowTitlesWithErrors(bool v) { setFilterSwitch(FShowTitlesWithErrors, v); }
void TMP3Explorer::SetShowFPResult(bool v) { setFilterSwitch(FShowFPResult, v); }
void TMP3Explorer::SetShowSuspiciousBitrate(bool v) { setFilterSwitch(FShowSuspiciousBitrate, v); }
void TMP3Explorer::SetShowWithoutReplayGain(bool v) { setFilterSwitch(FShowWithoutReplayGain, v); }
void TMP3Explorer::SetShowWithoutMP3Gain(bool v) { setFilterSwitch(FShowWithoutMP3Gain, v); }
void TMP3Explorer::SetShowNoPictures(bool v) { setFilterSwitch(FShowNoPictures, v); }
void TMP3Explorer::SetShowIncompleteAlbums(bool v) { setFilterSwitch(FShowIncompleteAlbums, v); }
void TMP3Explorer::SetShowEmptyAlbums(bool v) { setFilterSwitch(FShowEmptyAlbums, v); }

// The columns change but the nodes do not, so no refresh is needed. TreeGetText works out the
// title counts when the column is drawn.
void TMP3Explorer::SetExtendedTreeInfo(bool v)
{
    if (v == FExtendedTreeInfo)
        return;
    FExtendedTreeInfo = v;
    rebuildTreeColumns();
}

void TMP3Explorer::SetShowYearColumn(bool v)
{
    if (v == FShowYearColumn)
        return;
    FShowYearColumn = v;
    rebuildTreeColumns();
}

// Name, then the album year and the title count where they are shown (the
// order TreeGetText serves them in).
void TMP3Explorer::rebuildTreeColumns()
{
    QStringList captions{QStringLiteral("Name")};
    QList<Qt::Alignment> alignments{Qt::AlignLeft | Qt::AlignVCenter};
    // With both columns shown the year is column 1 and the count column 2. Without the year the
    // count moves up to column 1, which TreeGetText has to allow for.
    if (FShowYearColumn) {
        captions << tr("Jahr");
        alignments << (Qt::AlignRight | Qt::AlignVCenter);
    }
    if (FExtendedTreeInfo) {
        captions << tr("Anzahl");
        alignments << (Qt::AlignRight | Qt::AlignVCenter);
    }
    FTree->SetColumns(captions, alignments);
}

void TMP3Explorer::SetDuplicateFilter(int v)
{
    if (v == FDuplicateFilter)
        return;
    // 0 switches the filter off, and 1 and 2 are the two kinds. An invalid value throws before
    // anything is changed.
    if (v < 0 || v > 2)
        throw EMelomark(QStringLiteral("SetDuplicateFilter: invalid kind %1").arg(v));
    FDuplicateFilter = v;
    refreshAll();
}

void TMP3Explorer::SetLibrary(int libraryID)
{
    if (libraryID == FLibraryID)
        return;
    FLibraryID = libraryID;
    // The tag expression contains the library's token, so it must be rebuilt before the refresh
    // reads it.
    SetSearchTags(FSearchTagsText);
    refreshAll();
}

void TMP3Explorer::SetExploreMode(int mode)
{
    // The check treats the modes as one unbroken range from emMerged to emPreviousVersion; a new
    // mode must lie between them to be accepted.
    if (mode < emMerged || mode > emPreviousVersion)
        throw EMelomark(QStringLiteral("SetExploreMode: invalid mode %1").arg(mode));
    if (mode == FExploreMode)
        return;
    FExploreMode = mode;
    refreshAll();
    // Deleted titles and previous versions can be looked at but not edited. Every other mode makes
    // both controls writable again.
    const bool readOnly = mode == emOnlyDeleted || mode == emPreviousVersion;
    FTree->ReadOnly = readOnly;
    FList->ReadOnly = readOnly;
}

void TMP3Explorer::SetDisplayMode(int mode)
{
    if (mode == FDisplayMode)
        return;
    // Mode 0 is accepted in any case, mode 1 only when a handler for the file-system refresh is
    // set. The check comes before the list node and the sort order are touched, so a refused
    // change leaves the view as it was.
    if (mode != 0 && (mode != 1 || !OnFileSystemRefresh))
        throw EMelomark(QStringLiteral("SetDisplayMode: the file-system view is not available"));
    SetListNode(nullptr);
    // The file-system view lists a folder's files by their names; the
    // library's order comes back with the library view.
    if (mode == 1) {
        // The early return for an unchanged mode matters here: entering mode 1 twice would
        // overwrite the saved library order with the file-name order.
        FLibrarySortColumn = FList->SortColumn;
        FLibrarySortDirection = FList->SortDirection;
        FList->SortColumn = ColFileName;
        FList->SortDirection = Qt::AscendingOrder;
    } else {
        FList->SortColumn = FLibrarySortColumn;
        FList->SortDirection = FLibrarySortDirection;
    }
    FDisplayMode = mode;
    SetFileSystemViewExists(mode == 1);
}

// ---- filters and the quick search --------------------------------------------------------------

bool TMP3Explorer::IsFilterActive() const
{
    // These texts count as soon as they are not empty. FSearchTags may hold the library token, so
    // choosing a library other than -1 and 1 already makes the filter active.
    const QString texts[] = {FSearchYear,        FSearchBPM,          FSearchLyrics,      FSearchArtistComment,
                             FSearchAlbumComment, FSearchTrackcount,   FSearchImported,    FSearchLastPlayed,
                             FSearchOrgImported, FSearchChanged,      FSearchPlayCount,   FSearchGenre,
                             FSearchComment,     FSearchFilename,     FSearchRating,      FSearchTags,
                             FSearchResultFilter, FFlexFilterSQL};
    for (const QString& t : texts)
        if (!t.isEmpty())
            return true;
    // Names are compared in their GetNameCI form. A text that this form reduces to nothing adds no
    // condition in BuildQuickSearchSQL, so it does not count as a filter here either.
    for (const QString& t : {FQuickSearchText, FSearchArtist, FSearchAlbum, FSearchAlbumArtist, FSearchTitle})
        if (!GetNameCI(t).isEmpty())
            return true;
    // emFutureVersion is the mode that counts as unfiltered; each of the others makes the filter
    // active.
    return FShowTitlesWithErrors || FShowFPResult || FShowNoPictures || FShowIncompleteAlbums || FShowWithoutReplayGain
        || FShowWithoutMP3Gain || FShowTodoAlbum || FShowTodoArtist || FShowOnlyReviewed || FDuplicateFilter != 0
        || FShowSuspiciousBitrate || FExploreMode != emFutureVersion;
}

QString TMP3Explorer::BuildNameCondition(const QString& text, bool phonetic, const QString& table,
                                         const QString& outerTable, const QString& idColumn, const QString& nameColumn,
                                         const QString& keyColumn, bool exact) const
{
    // The leading :: is needed: without it the name would find this member, which hides the free
    // function. The member only adds the match mode and the setting for further artists.
    return ::BuildNameCondition(text, phonetic, table, outerTable, idColumn, nameColumn, keyColumn, exact, FNameMatchMode,
                                ExplorerSettings().SearchMoreArtists);
}

// Returns conditions to be appended to an existing where clause: the result is empty or begins
// with " and". tt is the name under which the surrounding query knows the title rows.
QString TMP3Explorer::BuildQuickSearchSQL(int exploreMode, const QString& tt) const
{
    const QString title = QStringLiteral("title"), album = QStringLiteral("album"), artist = QStringLiteral("artist");
    QString r;
    // Lines picked in the search pop-up: artist, album, title.
    if (!FSearchResultFilter.isEmpty()) {
        const QStringList lines = FSearchResultFilter.split(QLatin1Char('\n'));
        QStringList parts;
        // Missing lines read as empty, so a filter of one or two lines is valid. "A", an empty
        // line and "T" give an artist and a title condition and none for the album.
        auto line = [&](int i) { return i < lines.size() ? QString(lines.at(i)).remove(QLatin1Char('\r')) : QString(); };
        if (!line(0).isEmpty())
            parts << BuildNameCondition(line(0), false, artist, tt, QStringLiteral("artistid"), QStringLiteral("ArtistNameCI"),
                                        QStringLiteral("artistnamekeyex"), true);
        if (!line(1).isEmpty())
            parts << BuildNameCondition(line(1), false, album, tt, QStringLiteral("albumid"), QStringLiteral("Albumname"),
                                        QStringLiteral("albumnamekeyex"), true);
        if (!line(2).isEmpty())
            parts << BuildNameCondition(line(2), false, title, tt, QStringLiteral("trackid"), QStringLiteral("trackname"),
                                        QStringLiteral("tracknamekeyex"), true);
        // A builder may return an empty condition. It has to go before the join, or two ANDs would
        // follow each other and break the statement.
        parts.removeAll(QString());
        if (!parts.isEmpty())
            r += QStringLiteral(" AND ( ") + parts.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    }
    // One word is looked for in title, album, artist and genre, and a hit in one of them is
    // enough, hence OR. The separate search fields further down are joined with AND and so narrow
    // the result.
    const QString keyword = GetNameCI(FQuickSearchText);
    if (!keyword.isEmpty()) {
        QStringList alternatives{
            BuildNameCondition(keyword, FPhonetic, title, tt, QStringLiteral("trackid"), QStringLiteral("TrackNameCI"),
                               QStringLiteral("tracknamekeyex"), false),
            BuildNameCondition(keyword, FPhonetic, album, tt, QStringLiteral("albumid"), QStringLiteral("AlbumNameCI"),
                               QStringLiteral("albumnamekeyex"), false),
            BuildNameCondition(keyword, FPhonetic, artist, tt, QStringLiteral("artistid"), QStringLiteral("ArtistNameCI"),
                               QStringLiteral("artistnamekeyex"), false),
            BuildGenreCondition(tt, FQuickSearchText.trimmed())};
        alternatives.removeAll(QString());
        if (!alternatives.isEmpty())
            r += QStringLiteral(" AND (") + alternatives.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    auto andName = [&](const QString& text, bool phonetic, const QString& table, const QString& id, const QString& name,
                       const QString& key) {
        if (text.isEmpty())
            return;
        const QString c = BuildNameCondition(text, phonetic, table, tt, id, name, key, false);
        if (!c.isEmpty())
            r += QStringLiteral(" AND ") + c;
    };
    andName(GetNameCI(FSearchTitle), FPhonetic, title, QStringLiteral("trackid"), QStringLiteral("TrackNameCI"),
            QStringLiteral("tracknamekeyex"));
    andName(GetNameCI(FSearchAlbum), FPhonetic, album, QStringLiteral("albumid"), QStringLiteral("AlbumNameCI"),
            QStringLiteral("albumnamekeyex"));
    // The album artist is compared by name alone: the key column is empty and the phonetic search
    // stays off whatever the user chose.
    andName(GetNameCI(FSearchAlbumArtist), false, album, QStringLiteral("albumid"), QStringLiteral("AlbumArtist"), QString());
    andName(GetNameCI(FSearchArtist), FPhonetic, artist, QStringLiteral("artistid"), QStringLiteral("ArtistNameCI"),
            QStringLiteral("artistnamekeyex"));
    // Comments are passed on as typed and not in the GetNameCI form, and the column itself takes
    // the place of the key column.
    andName(FSearchArtistComment, false, artist, QStringLiteral("artistid"), QStringLiteral("artistcomment"),
            QStringLiteral("artistcomment"));
    andName(FSearchAlbumComment, false, album, QStringLiteral("albumid"), QStringLiteral("albumcomment"),
            QStringLiteral("albumcomment"));
    // Drops empty conditions, so most builders below can be called without first testing whether
    // their field is filled.
    auto andTerm = [&](const QString& c) {
        if (!c.isEmpty())
            r += QStringLiteral(" and ") + c;
    };
    andTerm(BuildNumberCondition(tt, QStringLiteral("ID3Year"), FSearchYear));
    andTerm(BuildNumberCondition(tt, QStringLiteral("bpm"), FSearchBPM));
    if (!FSearchLyrics.isEmpty())
        andTerm(BuildTextCondition(tt, QStringLiteral("lyrics"), FSearchLyrics));
    andTerm(BuildTrackCountCondition(album, FSearchTrackcount));
    andTerm(BuildDateCondition(tt, QStringLiteral("imported"), FSearchImported));
    andTerm(BuildDateCondition(tt, QStringLiteral("lastPlayed"), FSearchLastPlayed));
    andTerm(BuildDateCondition(tt, QStringLiteral("Replaced"), FSearchOrgImported));
    andTerm(BuildDateCondition(tt, QStringLiteral("changed"), FSearchChanged));
    andTerm(BuildPlayCountCondition(tt, FSearchPlayCount));
    if (!FSearchGenre.isEmpty())
        andTerm(BuildGenreCondition(tt, FSearchGenre));
    if (!FSearchComment.isEmpty())
        andTerm(BuildTextCondition(tt, QStringLiteral("comment"), FSearchComment));
    andTerm(BuildFileNameCondition(tt, FSearchFilename));
    andTerm(BuildRatingCondition(tt, FSearchRating));
    // The flexible filter is written with #alias# where the title table belongs, so the same text
    // fits queries that use different names for it.
    if (!FFlexFilterSQL.isEmpty())
        andTerm(QString(FFlexFilterSQL).replace(QStringLiteral("#alias#"), tt));
    // One matching title is to bring in its whole album. The conditions move into a subquery that
    // yields album ids, with the table names replaced: title.bpm becomes zzz.bpm. Unreplaced names
    // would refer to the outer query and again test each title by itself.
    if (!r.isEmpty() && ExplorerSettings().ShowEntireAlbumOnSearch) {
        QString replaced = r;
        replaced.replace(QStringLiteral("artist."), QStringLiteral("xxx."), Qt::CaseInsensitive)
            .replace(QStringLiteral("album."), QStringLiteral("yyy."), Qt::CaseInsensitive)
            .replace(QStringLiteral("title."), QStringLiteral("zzz."), Qt::CaseInsensitive);
        return QStringLiteral(" and album.albumid in (select yyy.albumid  from artist as xxx, album as yyy, title as zzz  "
                              "where xxx.artistid=zzz.artistid and xxx.main=1     and yyy.albumid=zzz.albumid and zzz.main=1   and ")
            + BuildExploreModeCondition(exploreMode, QStringLiteral("xxx"), QStringLiteral("yyy"), QStringLiteral("zzz"))
            + replaced + QStringLiteral(") ");
    }
    return r;
}

QString TMP3Explorer::GetListSQL()
{
    // While this flag is set, RunListQuery is called for the text of its statement. The small
    // struct resets it on every way out, including an exception.
    FSQLOnly = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FSQLOnly};
    TExplorerNode* node = FListNode;
    CheckNodeValid(FTree, node);
    // If no list node is left after the check, the focused tree node takes its place.
    if (!node)
        node = FTree->Focused();
    QString mask;
    // A node that yields a folder mask is queried by that mask, with no album ids. For other nodes
    // the ids are collected, together with whether all of them are previews or deleted.
    if (node && GetNodeFolderMask(node, mask)) {
        RunListQuery(QString(), mask, false, false);
    } else {
        QStringList ids;
        bool allPreview = true, allDeleted = true;
        if (node)
            CollectNodeAlbumIDs(node, ids, allPreview, allDeleted);
        RunListQuery(ids.join(QLatin1Char(',')), QString(), allPreview, allDeleted);
    }
    return FListSQL;
}

// Selects a single column of the titles that pass the current filters, for use where the ids or
// values matter and not the whole rows.
QString TMP3Explorer::BuildFilteredTitleSelect(const QString& column) const
{
    TListViewQueryParam p;
    InitListViewQueryParam(FExploreMode, QString(), QString(), FDndOnly, FShowFPResult, FSearchTags, FSearchYear, FSearchBPM,
                           FSearchLyrics, FSearchArtistComment, FSearchAlbumComment, FSearchRating, FSearchGenre,
                           FSearchComment, FSearchFilename, FSearchTrackcount, FSearchImported, FSearchPlayCount,
                           FSearchLastPlayed, FSearchOrgImported, FSearchChanged, false, false, FShowTitlesWithErrors,
                           FShowNoPictures, FShowWithoutReplayGain, FShowWithoutMP3Gain, FShowSuspiciousBitrate,
                           FDuplicateFilter, FShowIncompleteAlbums, FShowTodoArtist, FShowTodoAlbum, FShowOnlyReviewed, p);
    const QString full = BuildListFilterSQL(p);
    // The select list of the full query is cut off and replaced by the one column. The search
    // text, with three spaces before "from" and one after, must match what BuildListFilterSQL
    // writes.
    const int from = full.indexOf(QStringLiteral("   from "));
    return QStringLiteral("select title.") + column + QLatin1Char(' ') + full.mid(from)
        + BuildQuickSearchSQL(FExploreMode, QStringLiteral("title"));
}

// ---- the root caption and the tree's texts -------------------------------------------------------

QString TMP3Explorer::RootCaption() const
{
    QString caption;
    try {
        // The caption is the library's name, or the general one when all libraries are selected. A
        // highlighted library follows after " :: ".
        caption = IsAllLibrariesSelected() ? MmkTr("Meine Musik") : TTagSupport::GetTagName(FLibraryID).trimmed();
        if (FHighlightLibraryID != -1)
            caption += QStringLiteral(" :: ") + TTagSupport::GetTagName(FHighlightLibraryID).trimmed();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("UpdateRootCaption"), &e);
        // If only the second name lookup fails, the part already built is kept. The general
        // caption steps in only when there is nothing at all.
        if (caption.isEmpty())
            caption = MmkTr("Meine Musik");
    }
    return caption;
}

void TMP3Explorer::UpdateRootCaption()
{
    TExplorerNode* top = topNode();
    // The tree has no top node before it is filled, and then there is nothing to name.
    if (!top)
        return;
    top->Text = RootCaption();
    if (OnRootCaption)
        OnRootCaption(top->Text);
}

QString TMP3Explorer::TreeGetText(const TExplorerNode* node, int column)
{
    if (!node)
        return QString();
    // When only the count is shown, the control calls it column 1. It is turned into 2 here, so
    // that below 1 means the year and 2 the count.
    if (column == 1 && !FShowYearColumn && FExtendedTreeInfo)
        column = 2;
    if (column == 1) {
        const int year = node->Data ? node->Data->AlbumYear : 0;
        // Nodes without data count as year 0. Anything before 1901 is treated as unknown and left
        // blank.
        return year < 1901 ? QString() : QString::number(year);
    }
    if (column == 2) {
        int count;
        // Counting is put off until a row is drawn, and the result is stored in the node. This is
        // why the const of the callback's signature is cast away.
        auto* n = const_cast<TExplorerNode*>(node);
        if (node->Data) {
            count = node->Data->CachedCount;
            // -2 is a count that stays unknown: it shows a question mark and is not tried again.
            // Other negative values mean not yet counted, and these are counted now.
            if (count == -2)
                return QStringLiteral("?");
            if (count < 0) {
                count = CountNodeTracks(n);
                node->Data->CachedCount = count;
            }
        } else {
            count = node->Count;
            // Nodes without data follow the same rule but keep their number in the node itself.
            if (count < 0 && count != -2) {
                count = CountNodeTracks(n);
                n->Count = count;
            }
        }
        // The counting can itself return a negative number, which shows as a question mark. Others
        // are grouped by locale, for example 12345 as 12,345 in English.
        return count < 0 ? QStringLiteral("?") : QLocale().toString(count);
    }
    return node->Text;
}
