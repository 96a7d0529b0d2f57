#pragma once
// The duplicate explorer: one modeless window with the groups of the
// duplicate search (checksum, fingerprint or names), check marks for the
// titles to act on, the marking rule, the show-only-marked filter, and the
// actions of the headless TDupActions. Group-wide deletes and moves ask
// first and name their counts. Listening goes through the main window's
// player (a tool player, set by the owner).
#include "core/ui/DialogBaseForm.h"
#include "maintenance/DuplicateActions.h"
#include "maintenance/DuplicateSearch.h"
#include "player/ToolPlayer.h"

#include <QPoint>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TLibraryFollow;
class TTimer;

class TDuplicatesForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TDuplicatesForm(QWidget* parent = nullptr);
    ~TDuplicatesForm() override;

    // Stores mode and restriction and reads after 100 ms (the window shows first).
    void StartSearch(TDupMode mode, const TDupRestriction& restriction = {});
    void ReadDuplicates();

    // The player to listen through, also behind the sliders (nullptr: none).
    // The first form borrows it: it must outlive the window or be replaced
    // before; the second keeps it for the window's life.
    void SetPlayer(TToolPlayer* player);
    void SetPlayer(std::unique_ptr<TToolPlayer> player);
    TToolPlayer* Player() const { return m_player; }
    // Hooks of the owner.
    std::function<void()> OnChanged; // rows changed: the owner refreshes its views
    // Opens a written file (the list of unanalysable files); the desktop's
    // handler unless replaced.
    std::function<void(const QString& path)> OpenFile;
    // The explorer's transaction; unset, the main connection's savepoints.
    void SetTransactionHooks(const std::function<void()>& begin, const std::function<void(bool)>& end);

    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    // The player sliders: volume and position, 0..100.
    QToolBar* ToolBarAudioPosition = nullptr;
    QSlider *VolumeSlider = nullptr, *PositionSlider = nullptr;
    TTimer *AudioRefreshTimer = nullptr, *ChangeVolumeTimer = nullptr, *MonitorVolumeTimer = nullptr;
    QTreeWidget* Tree = nullptr;
    QLabel* labelStatus = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* mnSendToFolder = nullptr;
    QAction *acCheckByMD5 = nullptr, *acCheckByPUID = nullptr, *acCheckByNames = nullptr, *acHideAcceptedItems = nullptr,
            *acSuppressSampler = nullptr, *acHideDurationDiff = nullptr, *acRefresh = nullptr, *acResetFilter = nullptr,
            *acCheckAll = nullptr, *acCheckAllGroup = nullptr, *acUncheckAll = nullptr, *acMarkAlbum = nullptr,
            *acMarkDuplicates = nullptr, *acMarkDuplicatesOfGroup = nullptr, *acAccept = nullptr, *acDeleteTitle = nullptr,
            *acRemoveOther = nullptr, *acRemoveDups = nullptr, *acDeleteDupsSampler = nullptr, *acDeleteDupsIncomplete = nullptr,
            *acReplaceDuplicates = nullptr, *acArchiveDuplicates = nullptr, *acUndo = nullptr, *acPlay = nullptr, *acStop = nullptr,
            *acClose = nullptr, *acSearch = nullptr, *acAutosizeColumns = nullptr, *acShowSpectrum = nullptr, *acExplorer = nullptr,
            *acRecalc = nullptr, *acRecalcWithoutCache = nullptr, *acRename = nullptr, *acSetTitleProperties = nullptr,
            *acEditMoreArtists = nullptr;
    // Lists the files the recognition could not identify (shown while there are any).
    QPushButton* btLogUnanalyzable = nullptr;
    // The folder filter, the column choice, the folder marking (menu and
    // popup) and the recognition results of the focused title's fingerprint.
    QMenu *mnFolders = nullptr, *mnColumns = nullptr, *mnSelectDuplicatesFromFolder = nullptr,
          *mnSelectDuplicatesFromFolder2 = nullptr, *mnAutoTagging = nullptr;
    // The recognition menu's place while no results are cached: a click runs
    // the recognition for the marked titles.
    QAction* mnAutoTaggingRun = nullptr;
    // The hint under the recalculation button while many checksums or
    // fingerprints are missing (once per window, 12 s, a click closes it).
    QLabel* BalloonHint = nullptr;

    const QList<TDupGroup>& Groups() const { return m_groups; }
    TDupMode Mode() const { return m_options.Mode; }
    bool ShowOnlyMarked() const { return m_filter; }
    // Titles checked, in tree order (the focused title when none is).
    QList<int> MarkedIds() const;
    void SetMarked(int trackId, bool on);
    void FocusTitle(int trackId);
    int FocusedTrackId() const;
    void SetShowOnlyMarked(bool on);
    void UpdateActionStates();
    QString StatusText() const;

    // Actions (also reached by the driver).
    void MarkDuplicates(bool allGroups);
    void AcceptMarked();
    void DeleteMarked();
    void RemoveOther();
    void RemoveDups();
    void DeleteGroupWide(TDupRule rule);
    void ReplaceDuplicates();
    void ArchiveDuplicates();
    void MoveMarkedTo(int folderId, const QString& folderName);
    void Undo();
    // Checks the titles that pass the masks (all others unchecked) and
    // switches the filter on when any does; false when none does.
    bool ApplySearchMasks(const TDupSearchMasks& masks);
    void SelectDuplicatesFromFolder(int folderId);
    // Includes or excludes a folder's titles from the search and re-reads.
    void SetFolderIncluded(int folderId, bool on);
    // The recognition menu for the focused title (or the first of its group
    // with a fingerprint id).
    void FillAutoTagging();
    // The recognition for the marked titles ("Musikerkennung ausführen..."):
    // the fingerprint pre-pass over them, their new ids into their rows of
    // the view, and the popup menu again where it was.
    void RunRecognitionForMarked();
    // Shows the balloon hint with the status sentence (at most once per window).
    void ShowBalloonHint(const QString& sentence);
    void HideBalloonHint();
    const QList<TDupCandidate>& Candidates() const { return m_candidates; }

    // Edits through the program's dialogs.
    void RenameFocused();
    void SetTitleProperties();
    void EditMoreArtists();
    // Checksums (the recalculation dialog) or missing fingerprints again;
    // without cache the online lookups skip their caches for this run.
    void Recalc(bool withoutCache);
    // The fingerprint pre-pass over all titles without one, or the marked.
    void ComputeMissingPuids(bool allTitles, bool useCache = true);
    void LogUnanalyzable();

    // Sorting by a column (-1: the search's order), as a header click sets it.
    void SortByColumn(int column);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    // The group's sort key for the column and order.
    static QString GroupSortKey(const TDupGroup& g, int loadPosition, int column, Qt::SortOrder order);
    // A title row's cell text in a column.
    static QString CellText(const TDupTitle& t, int column);
    // Column widths (at 96 dpi), positions and visibility in the store, and back.
    void SaveLayout() const;
    void LoadLayout();
    // The folder items of a folder menu, its groups' items included, in menu order.
    static QList<QAction*> FolderItems(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString statusText(const TDupStatusCounts& c) const;
    // "Es wurden bisher für N von M Titeln Prüfsummen berechnet (P%)." in
    // the words of the search in use (checksums, fingerprints, names).
    QString progressSentence(const TDupStatusCounts& c) const;
    // The fingerprint search's titles the recognition could not identify;
    // empty for the other searches and when there are none.
    QString unidentifiedSentence(const TDupStatusCounts& c) const;
    void buildActions();
    // The header and the window title name the search of the mode in use.
    void showModeHeader();
    void buildFolderMenus();
    void buildSliders();
    void audioRefresh();
    void applySort();
    bool askEdit(TDupEdit& e);
    const TDupTitle* titleById(int trackId) const;
    void buildViewMenus();
    void searchDialog();
    void showSpectrum();
    void showInFileManager();
    void fillTree();
    // The rows' library values again after a change elsewhere (the groups
    // stay those of the search); checks, focus and scroll position stay.
    void refreshFromLibrary();
    // The status line; with the hint allowed, many missing keys show the balloon.
    void updateStatus(bool hintAllowed);
    void afterChange(int changed);
    // Runs a change of the library (its count of changed titles), shows its
    // error, and reads the groups again.
    void runChange(const std::function<int()>& change);
    // The ticked titles, without the focused one standing in.
    QList<int> checkedIds() const;
    const TDupTitle* titleOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* groupItemOf(int trackId) const;

    TDupSearchOptions m_options;
    QList<TDupGroup> m_groups;
    std::unique_ptr<TDupActions> m_actions;
    std::function<void()> m_begin;
    std::function<void(bool)> m_end;
    TTimer* m_readTimer = nullptr;
    TLibraryFollow* m_follow = nullptr;
    bool m_filter = false;
    // A dialog of this window is open: its deleting actions wait for it.
    bool m_modalOpen = false;
    bool m_playing = false;
    TToolPlayer* m_player = nullptr;
    std::unique_ptr<TToolPlayer> m_ownedPlayer;
    TDupSearchMasks m_masks;
    QList<TDupCandidate> m_candidates;
    bool m_positionBusy = false;
    int m_sortColumn = -1;
    QPoint m_popupPos;
    TTimer* m_balloonTimer = nullptr;
    bool m_balloonShown = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
