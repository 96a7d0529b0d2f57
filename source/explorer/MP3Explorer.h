#pragma once
// TMP3Explorer: the model behind the library view, the artist/album tree and
// the track list of the main window, and the explorer transaction under which
// the user's edits wait for commit or rollback.
//
// What other code relies on:
// - Transactions. Every operation that changes library rows calls BeginTrans
//   (or CheckBeginTrans) before its first change and EndTrans afterwards:
//   EndTrans(true) keeps the changes (they still wait as previews for the
//   commit that writes the files), EndTrans(false) undoes everything since
//   the last commit and rebuilds the tree. At most one explorer savepoint is
//   open; OnTransactionState tells the owner whether undo is possible.
// - Rebuilds. Operations that change the library call SaveTreeStatus and
//   SaveListStatus before they refresh, and RestoreTreeStatus,
//   RestoreListStatus and RestoreFocus after, so that expansion, focus,
//   selection and top rows survive.
// - Ids. Selections and node contents are handed out as title, artist or
//   album ids (-1 none); nodes travel in posted messages as node ids of the
//   two models (TVirtualTree), which stay valid for a node's life.
// - Messages. The explorer posts (never sends) WM_STARTEDITING_TREE,
//   WM_SETFOCUSTREE, WM_TAGSEARCHSYNTAX and WM_FOLDERPROPERTIES to the main
//   window (core/MainMessages.h); what an edit changed reaches the windows
//   as the write service's notice, never as a message.
// - Library changes announced through LibraryEvents() mark the tree for a
//   rebuild, which runs once after the explorer's change delay. The
//   explorer's own edits write through the write service (TMerge), whose
//   notices mark the same rebuild; an ended edit only has it run at once
//   (with the renamed node selected again, or editing going on in the
//   list's focused cell). A refresh that no notice brings (a new search,
//   the file-system view, which reads its rows itself) and the start of a
//   list cell's editor are queued calls of the explorer on itself
//   (RequestTreeRefresh, RequestListEdit); the owner of the views follows
//   their signals.
//
// Main thread only. The play-queue loader runs on a worker thread with its
// own connection and hands its result over on the main thread.
#include "core/Errors.h"
#include "explorer/ListConditions.h"
#include "explorer/VirtualTree.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFileSystemView;
class TMerge;
class TGetPlayOrderThread;
class QMimeData;
class QTimer;

// While set, the tree query runs even when the setting AutoFillTree is off.
extern bool ForceTreeFill;
// True from program start until the main window is ready: no track list is
// loaded meanwhile.
extern bool ListLoadingSuspended;

// The saved state of one view: focus candidates (nearest first), expanded
// node keys, the top node's key and, for the tree, the list node's key.
struct TStatusStore {
    QList<QByteArray> FocusList;
    QHash<QByteArray, bool> Expanded;
    QByteArray TopNodeKey;
    QByteArray ListNodeKey;
    void Clear();
};

// Id kinds of the id operations.
enum TIdKind : int { idTrack = 0, idArtist = 1, idAlbum = 2, idPreviewTrack = 3 };

class TMP3Explorer : public QObject {
    Q_OBJECT
public:
    // The explorer works on the two models it is given (not owned) and the
    // merge engine (not owned; may be null, then the explorer makes one for
    // each operation that needs it). The tree is not filled here: the owner
    // calls RefreshTree afterwards.
    TMP3Explorer(TVirtualTree* tree, TVirtualTree* list, TMerge* merge, QObject* owner);
    // Ends the explorer transaction with commit, stores the tree and list
    // state in the database and empties both models.
    ~TMP3Explorer() override;

    TVirtualTree* Tree() const { return FTree; }
    TVirtualTree* List() const { return FList; }

    // ---- transactions ---------------------------------------------------------
    // Ends an open explorer savepoint with commit, then opens a new one. An
    // error opening it propagates with InTransaction false.
    void BeginTrans();
    // Ends in-place edits and releases (true) or rolls back (false) the
    // innermost savepoint of the connection (without one: commits or rolls
    // back the outer transaction). A rollback rebuilds the tree. A failure of
    // the connection is logged and raised; while the savepoint is still open
    // InTransaction and the owner's undo state stay true.
    void EndTrans(bool commit);
    void CheckBeginTrans();
    bool InTransaction() const { return FInTransaction; }
    // Rolls the transaction back and re-reads the highlighted library.
    void UndoChanges();

    // ---- editing hooks ---------------------------------------------------------
    // Ends the in-place edits of the tree and the list for a command (the
    // program, not the user's Return or Tab, ends them): an editor whose text
    // the user changed is written as its edit says, an untouched one closes
    // without writing; the focus and the selection stay.
    void EndEditNodes();
    void CancelEditNodes();
    // False when the user cancels saving the title editor's pending changes.
    bool ConfirmSaveChanges();
    // Asks for the editor on a list cell (RequestListEdit) when the settings
    // and the list's state allow one.
    void StartEditListNode(TVirtualTree* control, TExplorerNode* node, int column, bool force);

    // ---- refreshes and edit starts queued on the explorer itself ---------------------------
    // Rebuilds the whole tree once the events queued before have run (the
    // caller's build ends first), for a change that no library notice
    // announces. reselectNode: a tree node (its node id) whose part is
    // rebuilt and selected again, 0 for the saved state; editFocused:
    // editing goes on in the list's focused cell afterwards. Skipped once the
    // program terminates; a failure is logged and signalled
    // (TreeRefreshFailed). The rebuild after an ended edit is the one its
    // notices asked for, run in the same way.
    void RequestTreeRefresh(quint64 reselectNode = 0, bool editFocused = false);
    // Opens the editor on a list cell once the events queued before have
    // run: node, a node id of the list (0: the focused row at that time), and
    // column. A newer request replaces a pending one (ListEditDue follows).
    void RequestListEdit(quint64 node, int column);
    // Drops a pending list edit request; true when there was one.
    bool DropPendingListEdit();
    bool ListEditPending() const { return m_pendingListEditSerial != 0; }
    // Requested tree refreshes that have not run yet.
    bool TreeRefreshPending() const { return m_queuedTreeRefreshes > 0; }
    // A library notice asked for a rebuild that has not run yet.
    bool TreeRebuildPending() const { return m_treeRebuildPending; }

signals:
    // A requested tree refresh, or the rebuild after an ended edit, begins:
    // copies of list rows that the owner holds are about to go stale.
    void TreeRefreshStarting();
    // Such a refresh has run (editFocused as it was asked for).
    void TreeRefreshed(bool editFocused);
    // Such a refresh failed with this error text (already logged).
    void TreeRefreshFailed(const QString& message);
    // A requested list edit is due: the view that shows the list opens its
    // editor on the row's cell when it can.
    void ListEditDue(TExplorerNode* row, int column);
    // The list's selection changed: the list and how many rows it selects
    // (the details panel and the window's actions both follow it).
    void ListSelectionChanged(TVirtualTree* list, int selected);

public:
    void ShowFocusedTrack(TMP3Item* track, TNodeData* data);
    void ClearTreeNameList() { FFolderNodeIndex.clear(); }

    // ---- in-place editing of the tree and the list (ExplorerEditing.cpp) ----------
    // What the list decides when a cell is to be edited.
    enum TListEditKind { leRefused = 0, leAllowed = 1, leDialog = 2, leMoreArtists = 3 };
    // fromList: the list itself asks (false: a send-to action or a menu).
    // leDialog and leMoreArtists have already run OnArtistAlbumDialog or
    // OnMoreArtistsDialog when those are assigned.
    TListEditKind ListEditing(TExplorerNode* node, int column, bool fromList = true);
    bool TreeEditing(const TExplorerNode* node) const;
    // The key that ended a list edit: it decides where editing goes on.
    // ekCommand: a command ended it (EndEditNodes); the focus and the
    // selection stay where they are, for the command to act on.
    enum TEditEndKey { ekNone = 0, ekReturn, ekCtrlReturn, ekTab, ekShiftTab, ekDown, ekUp, ekF2, ekCommand };
    // Applies an ended list edit (the node's Text with its Edited flag) to
    // every selected row, refocuses the list and asks for the follow-up
    // refresh and edit. displayOrder: the list's column ids in display
    // order (empty: 0..46). Returns the column editing goes on in (-1:
    // editing stops).
    int ListEdited(TExplorerNode* node, int column, TEditEndKey key = ekNone, const QList<int>& displayOrder = {});
    // Applies an ended tree rename (the node's Text with its Edited flag).
    void TreeEdited(TExplorerNode* node);
    // Gives the editor back to the tree (the view calls it after a cancel).
    void TreeEditCancelled();
    // 0..100, 20 per star: the selected rows, else the focused row.
    void SetRatingOfSelected(int rating);
    // The artist/album/folder dialog and the additional-artists dialog of the
    // list (installed by the window that owns the views).
    std::function<void(TExplorerNode* node, int column, bool fromList)> OnArtistAlbumDialog;
    std::function<void(TExplorerNode* node)> OnMoreArtistsDialog;
    // The dialog path: moves the selected list rows to the chosen artist
    // (empty: each keeps its own), album (KeepAlbum: each keeps its own) and
    // folder, inside the explorer transaction; true when a row changed.
    struct TArtistAlbumChoice {
        QString Artist;
        int ArtistItemID = -1; // the chosen suggestion's artist id, else -1
        QString Album;
        bool KeepAlbum = false;
        int FolderID = 1;
    };
    bool ApplyArtistAlbumChoice(const TArtistAlbumChoice& choice);
    std::function<void(TMP3Explorer* explorer)> OnFocusTree;
    std::function<void(TMP3Explorer* explorer)> OnFocusList;
    // The column ids of the list sorted as ListCompareNodes says (negative,
    // 0, positive), ascending.
    int ListCompareNodes(const TExplorerNode* a, const TExplorerNode* b, int column) const;
    // 0 when the row matches the typed text (the list's focused column; the
    // tree's caption).
    int ListIncrementalSearch(const TExplorerNode* node, const QString& text) const;
    static int TreeIncrementalSearch(const TExplorerNode* node, const QString& text);

    // ---- dragging onto the tree (ExplorerDragDrop.cpp) ---------------------------------
    enum TDropMode { dmAbove = 1, dmOnNode = 2, dmBelow = 3 };
    enum TDragSourceKind { dsOutside = 0, dsTree = 1, dsList = 2 };
    bool TreeDragAllowed(const TExplorerNode* node) const;
    // sourceFocused: the focused node of the dragging tree or list; data:
    // the drag data of an outside source.
    bool TreeDragOver(TDragSourceKind source, const TExplorerNode* sourceFocused, const TExplorerNode* target, int mode,
                      const QMimeData* data = nullptr) const;
    // nodes: the source's selected nodes in order. True when the library
    // changed. Ends early (keeping what was done) when a dialog is cancelled,
    // a folder name exists under the new parent or a copied file is missing.
    bool TreeDragDrop(TDragSourceKind source, const QList<TExplorerNode*>& nodes, TExplorerNode* sourceFocused,
                      TExplorerNode* target, int mode, bool ctrl, const QMimeData* data = nullptr);
    // The album asked for when titles are dropped onto an artist or folder.
    struct TAlbumRequest {
        QString TitleAlbumName;
        int TargetArtistID = -1;
        int TargetFolderID = -1;
        bool SameFolder = false;
        QString Name;     // chosen; empty keeps each title's album name
        int AlbumID = -1; // the chosen suggestion's id, else -1
    };
    std::function<bool(TAlbumRequest& request)> OnSelectAlbum;
    bool FTreeDropDone = false;

    // ---- the list statement and filters ---------------------------------------------
    bool IsFilterActive() const;
    QString BuildQuickSearchSQL(int exploreMode, const QString& titleTable) const;
    // The list statement of the current state without running it.
    QString GetListSQL();
    QString BuildFilteredTitleSelect(const QString& column) const;
    QString ListSQL() const { return FListSQL; }
    QString BuildNameCondition(const QString& text, bool phonetic, const QString& table, const QString& outerTable,
                               const QString& idColumn, const QString& nameColumn, const QString& keyColumn,
                               bool exact) const;

    // ---- the list --------------------------------------------------------------------
    void RunListQuery(const QString& albumIDs, const QString& folderIDList, bool allPreview, bool allDeleted);
    // Whether the list may show the node's titles; hides the list with a
    // notice (ListNotice) when it may not.
    bool CheckListLimit(TExplorerNode* node);
    int CountNodeTracks(TExplorerNode* node);
    void LoadAdditionalArtists();
    void UpdateNodeTrackCounts();
    // The notice shown instead of the list (empty while the list is shown).
    QString ListNotice() const { return FListNotice; }
    bool ListVisible() const { return FListVisible; }

    // ---- the tree ----------------------------------------------------------------------
    // A full rebuild is (-1, -1, -1, "", "", true); a part rebuild names the
    // folder and the letter group, artist or album inside it.
    void RefreshTree(int folderID = -1, int artistID = -1, int albumID = -1, const QString& letter = QString(),
                     const QString& fileSystemPath = QString(), bool restore = true);
    void RefreshNodeTracks(TExplorerNode* node, bool saveStatus);
    void ShowNodeTracks(TExplorerNode* node);
    void RemoveTreeNodes(TExplorerNode* start, int folderID, int artistID, int albumID, bool saveStatus);
    void RemoveEmptyFolderNodes(TExplorerNode* node);
    void InvalidateTrackCounts(TExplorerNode* node);
    void UpdateRootCaption();
    QString RootCaption() const;
    // The tree's cell text (column 1 year, 2 count, else the caption).
    QString TreeGetText(const TExplorerNode* node, int column);

    // ---- node look-ups and tests ------------------------------------------------------------
    TExplorerNode* FindGroupingNode(TExplorerNode* node, bool folderOnly) const;
    // The captions from the top node's child down to the node, each ending in "/".
    QString GetPath(const TExplorerNode* node) const;
    TExplorerNode* FindNodeFor(TExplorerNode* parent, int artistID, int albumID, const QString& fileName) const;
    bool IsNodeVisible(const TExplorerNode* node, TVirtualTree* tree = nullptr) const;
    bool IsInCompilationFolder(TExplorerNode* node) const;
    bool IsDescendantNode(const TExplorerNode* node, const TExplorerNode* ancestor) const;
    static bool ShowArtistLevel(bool samplerFolder, bool includeArtist);
    int GetTrackCountCached();
    bool IsMoreArtistsColumnVisible() const;
    TExplorerNode* FindFolderNode(int folderID) const;
    TExplorerNode* FindLetterNode(const QString& letter, TExplorerNode* parent) const;
    TExplorerNode* FindLetterOrFolderNode(TExplorerNode* node, const QString& letter) const;
    TExplorerNode* FindArtistNode(TExplorerNode* parent, const QString& name, int artistID) const;
    TExplorerNode* FindAlbumNode(TExplorerNode* parent, const QString& name, int albumID);
    static QByteArray GetAlbumNodeKey(const TExplorerNode* parent, const QString& name, int albumID);
    int GetTopFolderID(const TExplorerNode* node) const;
    int FolderDepthBelow(const TExplorerNode* node) const;
    int FolderDepthAbove(const TExplorerNode* node) const;
    QByteArray GetNodeKey(const TExplorerNode* node) const;
    // "*" for the top node, the folder-id list of a folder node; false else.
    bool GetNodeFolderMask(const TExplorerNode* node, QString& mask) const;
    // Checks that node still belongs to tree; clears it (and logs) when not.
    TExplorerNode* CheckNodeValid(TVirtualTree* tree, TExplorerNode*& node) const;

    // ---- tree operations ----------------------------------------------------------------------
    void ApplyQuickFilterTree(const QString& text);
    void ScrollToFocused(TVirtualTree* tree);
    void SetExpandedRecursive(TExplorerNode* node, bool expand, int depth, int level);
    void CollapseTopFoldersExcept(int folderID);
    void SelectTreeNode(int folderID, int artistID, int albumID);
    void SyncListAndTree(bool refresh);
    void UpdateTreeNodeTexts(int artistID, int albumID, const QByteArray& text, int columnID);

    // ---- selections and ids ---------------------------------------------------------------------
    TMP3Item* GetFocusedItem() const;
    void GetSelectedFileNames(QStringList& list) const;
    void GetSelectedIDs(QList<int>& list, int kind);
    void GetSelectedIDsByArtist(QList<int>& list, int kind, int artistID) const;
    void GetAllIDs(QList<int>& list, int kind) const;
    void GetSelectionTotals(qint64& size, double& duration) const;
    TExplorerNode* FindListNodeByTrackID(int trackID) const;
    int GetPlayQueueIndex(int trackID) const;
    void GetNodeTrackIDs(TExplorerNode* node, int kind, QList<int>& list);
    // File names with their track ids: of the focused tree node's titles
    // (control = the tree) or of the selected list rows.
    void GetNodeFileNames(QList<QPair<QString, int>>& list, TVirtualTree* control);
    // Adds the album ids at and below node; clears the flags for an album
    // that is not deleted / not a preview.
    static void CollectNodeAlbumIDs(TExplorerNode* node, QStringList& list, bool& allPreview, bool& allDeleted);
    static void NodeStatusKeys(const TExplorerNode* node, QList<QByteArray>& keys, bool atFront);
    bool IsLibraryHighlighted() const { return FHighlightLibraryID != -1 && FHighlightLibraryID != 1; }
    bool IsAllLibrariesSelected() const { return FLibraryID == -1 || FLibraryID == 1; }

    // ---- highlighting ------------------------------------------------------------------------------
    void SetHighlightLibrary(int libraryID);
    void AddHighlightedTracks(int libraryID, const QList<int>& trackIDs, QList<int> albumIDs);
    int MarkHighlightedNodes(TExplorerNode* node);
    void RefreshHighlighted();
    void RefreshHighlightPathToNew();
    void RemoveHighlightedTrack(int libraryID, int trackID, int albumID);
    void RemoveHighlightedTracks(int libraryID, const QList<int>& trackIDs, const QList<int>& albumIDs);
    const QHash<QString, int>& HighlightMap() const { return FHighlightMap; }

    // ---- commands ----------------------------------------------------------------------------------
    void DeleteFolder(int folderID);
    void DeleteSelectedTracks(int libraryID);
    void NewFolder();
    void NewArtist();
    void NewAlbum();
    void RestoreListPosition(int topTrackID, int focusTrackID);
    void BeginListUpdate();
    void EndListUpdate();
    void BeginTreeUpdate();
    void EndTreeUpdate();
    // The titles put on the clipboard by copy or cut and the clipboard mode
    // (0 copied, 1 cut, 2 nothing); the main window's copy, cut and paste use them.
    TMP3List* ClipboardTracks() const { return FClipboardTracks.get(); }
    int ClipboardMode() const { return FClipboardMode; }
    void SetClipboardMode(int mode) { FClipboardMode = mode; }
    // Sets FCancelled: the long job in progress stops at its next title.
    void Cancel() { FCancelled = true; }

    // ---- album-list export -----------------------------------------------------------------------
    // Phase 0 writes the head, 1 the end. For the spreadsheet type the first
    // line holds the file name and the end writes the workbook.
    void ExportAlbumList(int type, int phase, QStringList& lines);
    void WriteAlbumListRows(TExplorerNode* node, QStringList& lines, int type);
    // The main window's album-list export of a node into a file, without
    // asking for the file or opening it: the type by the extension; text as
    // UTF-16LE with BOM, HTML and CSV as UTF-8, a spreadsheet as .xlsx. The
    // file is written to a temporary name and renamed over the target.
    void ExportAlbumListToFile(TExplorerNode* node, const QString& fileName);

    // ---- status stores --------------------------------------------------------------------------------
    void SaveTreeStatus();
    void SaveListStatus();
    void SaveQuickSearchStatus();
    void SaveStatusToDB();
    void LoadTreeStatus();
    void RestoreTreeStatus(bool showTracks, bool fireChanges);
    void RestoreListStatus(bool fireChanges);
    void RestoreTreeStatusQS(bool showTracks, bool fireChanges);
    void RestoreFocus(TVirtualTree* view, const QList<QByteArray>& focusList);
    void DiscardQuickSearchStatus() { FQSStatusSaved = false; }
    const TStatusStore& TreeStatus() const { return FTreeStatus; }
    const TStatusStore& ListStatus() const { return FListStatus; }

    // ---- navigation and the play queue -------------------------------------------------------------
    bool GotoTrack(const QString& fileName, int trackID, bool showMessages, bool selectArtist);
    bool FocusListTrack(int trackID);
    TMP3Item* GetNextPlayItem(int step, bool stopAtEnd);
    void BuildPlayQueue();
    void ShufflePlayQueue();
    void SetShuffle(bool value);
    TMP3List* PlayQueue() const { return FPlayQueue.get(); }
    int PlayQueuePos() const { return FPlayQueuePos; }
    // Waits (processing events) until a running play-queue loader has ended.
    void WaitForPlayQueue();
    void ResetAllFilters(bool force);

    // ---- settings and filter switches ---------------------------------------------------------------
    // Texts: each setter only stores; the next query applies it.
    void SetSearchArtist(const QString& v) { FSearchArtist = v; }
    void SetSearchAlbum(const QString& v) { FSearchAlbum = v; }
    void SetSearchAlbumArtist(const QString& v) { FSearchAlbumArtist = v; }
    void SetSearchTitle(const QString& v) { FSearchTitle = v; }
    void SetSearchYear(const QString& v) { FSearchYear = v; }
    void SetSearchTrackcount(const QString& v) { FSearchTrackcount = v; }
    void SetSearchImported(const QString& v) { FSearchImported = v; }
    void SetSearchLastPlayed(const QString& v) { FSearchLastPlayed = v; }
    void SetSearchOrgImported(const QString& v) { FSearchOrgImported = v; }
    void SetSearchChanged(const QString& v) { FSearchChanged = v; }
    void SetSearchGenre(const QString& v) { FSearchGenre = v; }
    void SetSearchComment(const QString& v) { FSearchComment = v; }
    void SetSearchFilename(const QString& v) { FSearchFilename = v; }
    void SetSearchRating(const QString& v) { FSearchRating = v; }
    void SetSearchBPM(const QString& v) { FSearchBPM = v; }
    void SetSearchLyrics(const QString& v) { FSearchLyrics = v; }
    void SetSearchAlbumComment(const QString& v) { FSearchAlbumComment = v; }
    void SetSearchArtistComment(const QString& v) { FSearchArtistComment = v; }
    void SetSearchPlayCount(const QString& v) { FSearchPlayCount = v; }
    void SetQuickSearchText(const QString& v) { FQuickSearchText = v; }
    const QString& QuickSearchText() const { return FQuickSearchText; }
    void SetSearchResultFilter(const QString& v) { FSearchResultFilter = v; }
    QString SearchResultFilter() const { return FSearchResultFilter; }
    void SetFlexFilterSQL(const QString& v) { FFlexFilterSQL = v; }
    // With a library selected, its tag token is added to the expression.
    void SetSearchTags(const QString& text);
    // Plain values (no refresh).
    void SetMerge(TMerge* merge) { FMerge = merge; }
    void SetChangesPending(bool v) { FChangesPending = v; }
    void SetDndOnly(bool v) { FDndOnly = v; }
    // An explorer shown inside a level that its owner ends (the preview of
    // a drop): when it goes it ends only a level of its own and stores no
    // view status.
    void SetInsideOwnersLevel(bool v) { FInsideOwnersLevel = v; }
    void SetPhonetic(bool v) { FPhonetic = v; }
    void SetListNode(TExplorerNode* node) { FListNode = node; }
    void SetMaxTracksInList(int v) { FMaxTracksInList = v; FListLimit = v; }
    void SetSortAlbumTrack(bool v);
    void SetSortArtistAlbumTrack(bool v);
    // The tree's count and album-year columns; the tree's columns follow at once,
    // the years are read by the next tree fill.
    void SetExtendedTreeInfo(bool v);
    void SetShowYearColumn(bool v);
    void SetHighlightNewTracks(bool v);
    void SetAlwaysSyncTree(bool v) { FAlwaysSyncTree = v; }
    void SetRefreshEnabled(bool v) { FRefreshEnabled = v; }
    // Switches: a changed value is stored and the whole tree rebuilt.
    void SetShowOnlyReviewed(bool v);
    void SetShowTodoAlbum(bool v);
    void SetShowTodoArtist(bool v);
    void SetShowTitlesWithErrors(bool v);
    void SetShowFPResult(bool v);
    void SetShowSuspiciousBitrate(bool v);
    void SetShowWithoutReplayGain(bool v);
    void SetShowWithoutMP3Gain(bool v);
    void SetShowNoPictures(bool v);
    void SetShowIncompleteAlbums(bool v);
    void SetDuplicateFilter(int v);
    void SetShowEmptyAlbums(bool v);
    void SetLibrary(int libraryID);
    void SetExploreMode(int mode);
    // 0 the library view; 1 the file-system view (raises while no host shows
    // that view, OnFileSystemRefresh unset).
    void SetDisplayMode(int mode);
    // The host of the file-system view: reads the files again in place of a
    // tree rebuild while display mode 1 is on.
    std::function<void()> OnFileSystemRefresh;
    // The file-system view (not owned; null in the library view). While
    // display mode 1 is on, the list shows its files and going to a title
    // is its search; the view follows the library's changes itself.
    void SetFileSystemView(TFileSystemView* view) { FFileSystemView = view; }
    TFileSystemView* FileSystemView() const { return FFileSystemView; }

    int ExploreMode() const { return FExploreMode; }
    int DisplayMode() const { return FDisplayMode; }
    int Library() const { return FLibraryID; }
    int HighlightLibraryID() const { return FHighlightLibraryID; }
    QString HighlightLibraryName() const { return FHighlightLibraryName; }
    int DuplicateFilter() const { return FDuplicateFilter; }
    bool ShowEmptyAlbums() const { return FShowEmptyAlbums; }
    bool ShowTodoAlbum() const { return FShowTodoAlbum; }
    bool ShowTodoArtist() const { return FShowTodoArtist; }
    bool ShowOnlyReviewed() const { return FShowOnlyReviewed; }
    bool ShowTitlesWithErrors() const { return FShowTitlesWithErrors; }
    bool ShowFPResult() const { return FShowFPResult; }
    bool ShowNoPictures() const { return FShowNoPictures; }
    bool ShowWithoutReplayGain() const { return FShowWithoutReplayGain; }
    bool ShowWithoutMP3Gain() const { return FShowWithoutMP3Gain; }
    bool ShowSuspiciousBitrate() const { return FShowSuspiciousBitrate; }
    bool ShowIncompleteAlbums() const { return FShowIncompleteAlbums; }
    bool ExtendedTreeInfo() const { return FExtendedTreeInfo; }
    bool ShowYearColumn() const { return FShowYearColumn; }
    bool AlwaysSyncTree() const { return FAlwaysSyncTree; }
    bool SortArtistAlbumTrack() const { return FSortArtistAlbumTrack; }
    bool SortAlbumTrack() const { return FSortAlbumTrack; }
    int MaxTracksInList() const { return FMaxTracksInList; }
    int ListLimit() const { return FListLimit; }
    // The last list query gave all its rows (no limit cut them off).
    bool ListComplete() const { return FListComplete; }
    TExplorerNode* ListNode() const { return FListNode; }
    bool LazyLoading() const { return FLazyLoading; }
    bool Shuffle() const { return FShuffle; }
    QString SearchTags() const { return FSearchTags; }

    // ---- callbacks (unassigned ones are skipped) ---------------------------------------------------
    std::function<void(bool inTransaction)> OnTransactionState;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(TMP3Item* track, TNodeData* data)> OnSelectFile;
    std::function<void(TNodeData* data)> OnTreeNodeChange;
    std::function<void(TMP3Explorer* explorer)> OnSaveChanges;
    std::function<void(const QString& text)> OnStatus;
    std::function<void(const QString& text)> OnRootCaption;
    std::function<void(const QString& text)> OnShowPath;
    std::function<void(bool registered, std::function<void()> cancel)> OnRegisterCancel;
    std::function<void(TMP3Explorer* explorer, bool sqlOnly)> OnListFilled;
    std::function<void(const QString& videoURL, const QString& artist, const QString& album, const QString& title)>
        OnShowVideo;
    // A list row was double-clicked: its file, its record and the setting
    // DoubleClickAction (0..6); OnAfterTrackDblClick follows.
    std::function<void(const QString& fileName, TMP3Item* track, int action)> OnTrackDblClick;
    std::function<void(TMP3Explorer* explorer)> OnAfterTrackDblClick;
    // The view reports a double click on the list's focused row.
    void ListColumnDblClick();
    void SetOnRootCaption(std::function<void(const QString&)> f) { OnRootCaption = std::move(f); }
    void SetOnSaveChanges(std::function<void(TMP3Explorer*)> f) { OnSaveChanges = std::move(f); }

    // A lighter colour (80 % of the way to white) of a 0x00BBGGRR colour.
    static quint32 LightenColor(quint32 color);

private:
    friend class TExplorerTreeBuilder;
    friend class TGetPlayOrderThread;

    // The tree's and the list's change events.
    void treeChanged(TExplorerNode* node);
    void listChanged(TExplorerNode* node);
    void libraryChanged();
    // Whether the explorer rebuilds its tree from the library's notices (the
    // file-system view reads its rows itself).
    bool followsNotices() const;
    // After an ended edit: the rebuild its notices asked for runs once the
    // events queued before have run, instead of after the change delay;
    // reselectNode and editFocused as for RequestTreeRefresh. An edit that
    // changed nothing rebuilds nothing, and editing goes on all the same.
    void rebuildAfterEdit(quint64 reselectNode, bool editFocused);
    // The same at once; false when no notice asked for a rebuild.
    bool rebuildAfterEditNow();
    void queueTreeRefresh(quint64 reselectNode, bool editFocused, bool noticeRebuild);
    void setFilterSwitch(bool& field, bool value);
    void rebuildTreeColumns();
    void refreshAll() { RefreshTree(-1, -1, -1, QString(), QString(), true); }
    // The list statement for the node arguments (the first phase of the
    // list query).
    QString buildListStatement(const QString& albumIDs, const QString& folderIDList);
    void fillListRow(TExplorerNode* row, class TDebugAdoQuery& q, const struct TListColumns& c);
    void saveViewStatus(TVirtualTree* view, TStatusStore& store, QHash<QByteArray, bool>* expanded = nullptr);
    void restoreViewStatus(TVirtualTree* view, const QList<QByteArray>& focusList, const QHash<QByteArray, bool>& expanded,
                           const QByteArray& topNodeKey, const QByteArray& nodeKey, TExplorerNode** nodeSlot,
                           bool showTracks, bool fireChanges, bool keepExpansion);
    void focusCandidates(TVirtualTree* view, QList<QByteArray>& list, QByteArray& topKey);
    bool quickFilterMatch(TExplorerNode* node, bool parentMatched, bool& keepAlbums, double started, bool& hourglass);
    void onPlayOrderLoaded(TGetPlayOrderThread* thread);
    TExplorerNode* topNode() const { return FTree->GetFirst(); }
    TMerge& merge();
    void postMessage(int id, qintptr wParam, qintptr lParam) const;
    void status(const QString& text) const;
    void progress(int position, int maximum) const;
    void writeXlsx(const QStringList& lines);
    bool treeAllowsEditing() const;

    // The steps of ListEdited (ExplorerEditing.cpp).
    struct TListEditRun;
    TExplorerNode* listEditTarget(TExplorerNode* focused, TEditEndKey key, int column, const QList<int>& order,
                                  int& targetColumn) const;
    void applyListEdit(TExplorerNode* node, int column, TListEditRun& run);
    int applyListEditToRow(TMP3Item* t, int column, TListEditRun& run);
    int editRowArtist(TMP3Item* t, const QString& value);
    int editRowAlbum(TMP3Item* t, const QString& value);
    void editRowAlbumKey(TMP3Item* t, int column, const QString& value);
    bool editRowGain(TMP3Item* t, int column, const QString& value);
    void editRowComment(TMP3Item* t, int column, const TListEditRun& run);
    TExplorerNode* refocusListAfterEdit(TExplorerNode* target, int targetColumn, const QString& targetFile);
    void postListEditRefresh(const TListEditRun& run);

    // The steps of RefreshTree (ExplorerTreeBuild.cpp).
    struct TTreeBuild;
    void restoreTreeEvents(const TTreeBuild& tb);
    void resumeListEditing(const TTreeBuild& tb);
    void locateTreePart(TTreeBuild& tb);
    void locateLetterGroup(TTreeBuild& tb, TExplorerNode* folderNode);
    void buildTreeFilterClauses(TTreeBuild& tb);
    void readTreeFolders(TTreeBuild& tb);
    void fillTreeAlbums(TTreeBuild& tb);
    QString treeAlbumSQL(const TTreeBuild& tb, int folderID, bool sampler, bool showArtistLevel) const;
    bool openTreeAlbums(TTreeBuild& tb, const QString& sql);
    void addTreeAlbumRow(TTreeBuild& tb, int folderID);
    TExplorerNode* treeGroupingNode(TTreeBuild& tb, int folderID, const QString& name, const QString& last);
    void addTreeArtistNode(TTreeBuild& tb, int folderID, TExplorerNode* parent, const QString& artistName,
                           int rowArtistID, bool arD, bool arP);
    void finishTreeBuild(TTreeBuild& tb);

public:
    // ---- state (read by the views and the main window) --------------------------------------------
    bool FLazyLoading = false;
    int FTrackCountCache = -1;
    double FTrackCountTime = 0;
    TVirtualTree* FTree = nullptr;
    TVirtualTree* FList = nullptr;
    int FExploreMode = emFutureVersion;
    bool FInTransaction = false;
    TMerge* FMerge = nullptr;
    TGetPlayOrderThread* FPlayOrderThread = nullptr;
    // Folder names for the list's folder column, emptied at every list refresh.
    QHash<int, QString> FFolderNames;
    int FLastListKey = -1;
    bool FShowEmptyAlbums = false;
    bool FSortArtistAlbumTrack = true;
    int FListSortColumn = -1;
    QStringList FTransferFileNames;
    bool FShowTodoAlbum = false;
    bool FShowTodoArtist = false;
    QString FSearchArtist, FSearchAlbum, FSearchTitle;
    bool FPhonetic = false;
    QString FQuickSearchText;
    bool FSortAlbumTrack = false;
    bool FExtendedTreeInfo = false;
    bool FDndOnly = false;
    bool FInsideOwnersLevel = false;
    bool FTreeNodeChanged = false;
    QString FSearchTags;
    QString FSearchTagsText;
    QString FListSQL;
    bool FChangesPending = false;
    int FLibraryID = 1;
    bool FShowTitlesWithErrors = false;
    int FHighlightLibraryID = -1;
    QString FHighlightLibraryName;
    int FListSelectedCount = 0;
    bool FSelectNextAlbum = false;
    bool FShowFPResult = false;
    bool FConsistencyCheckStarted = false;
    QString FSearchYear, FSearchBPM;
    QString FSearchRating, FSearchGenre;
    QString FSearchFilename, FSearchTrackcount;
    bool FShowNoPictures = false;
    bool FShuffle = false;
    bool FShowWithoutReplayGain = false;
    bool FShowIncompleteAlbums = false;
    bool FAlwaysSyncTree = false;
    bool FBusy = false;
    bool FShowOnlyReviewed = false;
    int FDisplayMode = 0;
    int FDuplicateFilter = 0;
    TExplorerNode* FListNode = nullptr;
    QString FFlexFilterSQL;
    bool FHighlightNewTracks = false;
    QString FSearchComment;
    QString FSearchResultFilter, FSearchImported, FSearchLastPlayed, FSearchOrgImported, FSearchChanged,
        FSearchPlayCount;
    bool FRefreshEnabled = true;
    bool FShowWithoutMP3Gain = false;
    bool FShowSuspiciousBitrate = false;
    bool FSQLOnly = false;
    QString FSearchAlbumArtist;
    bool FShowYearColumn = false;
    QString FSearchLyrics, FSearchArtistComment, FSearchAlbumComment;
    bool FQSStatusSaved = false;
    QByteArray FTreeTopNodeKey;
    TStatusStore FTreeStatusQS;
    bool FQSTreeChanged = false;
    TStatusStore FTreeStatus;
    TStatusStore FListStatus;
    QHash<QString, int> FHighlightMap;
    QHash<int, TExplorerNode*> FFolderNodeIndex;
    int FNameMatchMode = 1;
    QObject* FOwner = nullptr;
    std::unique_ptr<TMP3List> FPlayQueue;
    int FPlayQueuePos = -1;
    bool FTreeStatusFull = true;
    int FMaxTracksInList = 5000;
    int FListLimit = 5000;
    bool FListComplete = true;
    QString FQuickFilterTreeText;
    // Exists only during a tree build.
    QHash<QByteArray, TExplorerNode*>* FNodeCache = nullptr;
    bool FCancelled = false;
    std::unique_ptr<TMP3List> FClipboardTracks;
    int FClipboardMode = 2;
    bool FNoAutoScroll = false;
    QString FListNotice;
    bool FListVisible = true;
    TFileSystemView* FFileSystemView = nullptr;
    // The list's sort while the file-system view sorts it by file name.
    int FLibrarySortColumn = -1;
    Qt::SortOrder FLibrarySortDirection = Qt::AscendingOrder;

private:
    std::unique_ptr<TMerge> m_ownMerge;
    // The rows of a spreadsheet export, written out at its end.
    QList<QStringList> m_sheetRows;
    // Set while the list query rebuilds a folder whose counts were stale.
    bool m_countRebuild = false;
    QTimer* m_libraryChangeTimer = nullptr;
    // Set when a library notice asks for a full rebuild that has not run yet.
    bool m_treeRebuildPending = false;
    // Tree refreshes queued (RequestTreeRefresh, rebuilds after an edit) and
    // not run yet.
    int m_queuedTreeRefreshes = 0;
    // The list edit requests: each one gets the next serial; only the
    // pending one (the last, unless dropped; 0 none) opens an editor when
    // its queued call runs.
    quint64 m_listEditSerial = 0;
    quint64 m_pendingListEditSerial = 0;
    quint64 m_pendingListEditNode = 0;
    int m_pendingListEditColumn = 0;
};

// The explorer's library token of a tag expression: U+00FF "##:" and the id.
QString LibraryTagToken(int libraryID);
