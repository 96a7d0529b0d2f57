#pragma once
// The synchronisation window: one library artist (artist mode) or one
// compilation (album mode) beside its artist or release on MusicBrainz or
// Discogs. The album tree shows every local album beside its best catalogue
// album, the track list the focused album's tracks beside their catalogue
// tracks (placeholders for catalogue tracks no local track took). The user
// corrects marks, applies and saves in undoable steps.
//
// The loading, matching and saving are TMBSyncSession's; the window presents
// them. Opening, as the main window does it: SetuseDiscogs, SetExplorer,
// SetTargetFolder, InitSelection, show; the first activation loads.
#include "core/ColumnIds.h"
#include "core/ui/RootForm.h"
#include "online/SyncSession.h"
#include "player/ToolPlayer.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;
class TTimer;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TMP3Explorer;
class QMimeData;
class TEditLinkRow;
class TMBResearchForm;
class TAutoAssignResultForm;
class TMBSyncEditDelegate;
class TLibraryFollow;
class TWaitingWindowGuard;

// The columns of the synchronisation window's album tree (its first row is the
// header row) and of its title list: the local value, then the catalogue's.
enum class TMBSyncAlbumColumn : int { Name, TrackCount, Candidate, ReleaseType, CandidateTrackCount, Rating, Releases };
enum class TMBSyncTitleColumn : int { Name, TrackNumber, Duration, Candidate, CandidateTrackNumber, CandidateDuration, Rating };

class TMBSyncForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMBSyncForm(QWidget* parent = nullptr, TMBSyncSession::TClientFactory makeClient = {});
    ~TMBSyncForm() override;

    void SetuseDiscogs(bool discogs);
    bool useDiscogs() const { return m_session->UseDiscogs(); }
    void SetExplorer(TMP3Explorer* explorer) { m_explorer = explorer; }
    void SetTargetFolder(int folderId) { m_session->TargetFolder = folderId; }
    using TCloseCallback = std::function<void(TMBSyncForm* form)>;
    // artistId with albumId -1 (or artist mode): the artist; else the album.
    void InitSelection(int artistId, int albumId, TCloseCallback onClose, bool albumMode, int folderId);
    // Loads the selection now (the first activation does it otherwise).
    void StartDelayed();
    void SetStatusText(const QString& text);
    QString StatusText() const;

    TMBSyncSession& Session() { return *m_session; }
    QTreeWidget* TreeViewL() const { return m_tree; }
    QTreeWidget* ListView() const { return m_list; }
    QAction* Action(const QString& name) const;
    // A request to the catalogue is running (the window stays responsive).
    bool Busy() const { return m_busy; }
    // Focuses an album row (0: the first album) as a click does.
    void FocusAlbum(int index);
    bool LibraryChanged() const { return m_session->LibraryChanged; }
    bool Undone() const { return m_session->Undone; }

    // The automatic assignment of unassigned tracks (the focused album's or
    // all): online searches, the review dialog, then the marked rows are
    // written in a change step.
    void MatchTrackList(bool allAlbums);
    // Commands on the focused album: its unmarked tracks into an album the
    // user names; its missing tracks completed from the library; a release
    // found by barcode stored for it and loaded.
    void ReassignNonMarked();
    void SearchMissing();
    void SearchBarcode();
    // Pre-listening through the main window's player, the window's own and
    // the review dialog's (nullptr: none). The first form borrows the player:
    // it must outlive the window or be replaced before; the second keeps it
    // until it is replaced or the window goes. An open review dialog gets the
    // new player too.
    void SetPlayer(TToolPlayer* player);
    void SetPlayer(std::unique_ptr<TToolPlayer> player);
    TToolPlayer* Player() const { return m_player; }

    // The text colours of a track row's cells: red where local and
    // catalogue values differ, grey for placeholders.
    static QColor CellColour(const TTrackItem& local, int column, bool selected);

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    // Escape closes as the window's close does: a running request ends
    // first, and unsaved changes are asked about.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void ChangeArtist();
    void LoadSelection();
    void FillViews();
    void FillTrackList();
    void UpdateActions();
    bool AskSave();
    void SaveAll();
    TAlbumItem* FocusedAlbum() const;
    void OnTreeItemChanged(QTreeWidgetItem* item, int column);
    void OnListItemChanged(QTreeWidgetItem* item, int column);
    void RunGuarded(const char* what, const std::function<void()>& work);
    // While the catalogue is asked: Cancel and the progress shown, the
    // controls that would start another request disabled.
    void SetBusy(bool on);
    bool SearchOnline(const QString& text);
    // The user closed the window while a request ran, or it went: nothing
    // more is asked or loaded.
    bool ClosingMeanwhile() const;
    // The local rows' library values again after a change elsewhere;
    // marks, choices, focus and scroll positions stay.
    void refreshFromLibrary();

    TMBSyncSession::TClientFactory m_factory;
    std::unique_ptr<TMBSyncSession> m_session;
    TMP3Explorer* m_explorer = nullptr;
    TCloseCallback m_onClose;
    int m_initArtist = -1, m_initAlbum = -1;
    bool m_initAlbumMode = false;
    bool m_started = false;
    bool m_filling = false;
    bool m_busy = false;
    bool m_cancelRequested = false;
    // Asked to close while a request ran: it closes when the request returned.
    bool m_closeWhenIdle = false;
    // Keeps the window through the waits of its requests.
    TWaitingWindowGuard* m_waits = nullptr;
    // Inside the close event (whose end rejects the dialog).
    bool m_inCloseEvent = false;
    std::unique_ptr<TAlbumRows> m_rows;
    TLibraryFollow* m_follow = nullptr;

    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QComboBox* m_cbArtist = nullptr;
    QComboBox* m_cbMBArtist = nullptr;
    QPushButton* m_btSearch = nullptr;
    QPushButton* m_btCancel = nullptr;
    QPushButton* m_btRematch = nullptr;
    QProgressBar* m_progress = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTreeWidget* m_list = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    QToolBar* m_toolbar = nullptr;
    QList<QAction*> m_actions;

    // ---- pre-listening, the cache switch and the stored layout (MBSyncFormPlay.cpp) ----
public:
    // What the main window lends for pre-listening besides the player (may
    // be unset): RedirectNextTrack makes the main window's next-title command
    // run the handler (an empty one gives the command its own back).
    std::function<void(std::function<void()> handler)> RedirectNextTrack;
    // acPlay: the focused track row's file, or the end of the pre-listening.
    void PlayCommand();
    bool PreListening() const { return m_preListening; }
    QSlider* PositionSlider() const { return m_positionSlider; }
    QSlider* VolumeSlider() const { return m_volumeSlider; }
    QString PlayPositionText() const;
    // Column widths and the album pane's height in the window's storage
    // section; read at the first show, written when the window goes.
    void ReadLayout();
    void WriteLayout();

private:
    void SetupPlayback(QAction* play);
    void SetupUseCache(QAction* useCache);
    void UseCacheCommand();
    bool PlayEnabled() const;
    void StopPreListening();
    void AudioRefresh();
    void RestoreUseCache();
    TToolPlayer* m_player = nullptr;
    std::unique_ptr<TToolPlayer> m_ownedPlayer;
    // The review dialog of the automatic assignment while it is open.
    QPointer<TAutoAssignResultForm> m_review;
    QAction* m_acPlay = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QSlider* m_positionSlider = nullptr;
    QLabel* m_statusPosition = nullptr;
    TTimer* m_audioRefreshTimer = nullptr;
    TTimer* m_changeVolumeTimer = nullptr;
    TTimer* m_monitorVolumeTimer = nullptr;
    bool m_preListening = false;
    bool m_settingPosition = false;
    bool m_savedUseCache = true;
    bool m_useCacheSaved = false;
    bool m_layoutRead = false;

    // ---- in-place editing, dragging catalogue tracks, the research window (MBSyncFormEditing.cpp) ----
public:
    // Starts editing a cell as a click on it does: album rows of TreeViewL
    // (row 0: the first album) in columns 0 and 2, local track rows of
    // ListView in columns 0 and 1. False when the cell takes no editor.
    bool EditCell(QTreeWidget* view, int row, int column);
    // The editor control of the running edit, or none.
    QWidget* CellEditor() const;
    // What dragging a track-list row by that column carries; none when the
    // row cannot be dragged so (only by the catalogue columns, 3 and later,
    // and only with a catalogue track). The caller owns it.
    QMimeData* TrackDragData(int row, int column) const;
    // acMBsearch: the research window searches the local box's text with the
    // focused album's or track's name.
    void OpenResearch();
    TMBResearchForm* ResearchForm() const { return m_research; }

private:
    // The cell being edited and its values before the edit.
    struct TCellEdit {
        bool Active = false;
        QTreeWidget* View = nullptr;
        TAlbumItem* Album = nullptr;
        TTrackItem* Track = nullptr;
        int Column = -1;
        QString Name;
        int Number = 0;
        int Candidate = -1;
    };
    void SetupEditing();
    bool BeginCellEdit(QTreeWidget* view, QTreeWidgetItem* item, int column);
    void PostCellEdit(QTreeWidget* view, int row, int column);
    void CommitCellEdits();
    void TreeViewLEdited();
    void RematchEdited(TAlbumItem& album, bool autoCheck);
    void RefreshAfterEdit();
    void RefreshViewsNow();
    bool TrackListEvent(QEvent* event);
    bool DropTrack(const QMimeData* data, int targetRow, bool perform);
    // Guarded: the views (their parents) may go before the window does.
    QPointer<TMBSyncEditDelegate> m_editDelegate[2];
    std::shared_ptr<TEditLinkRow> m_editRow;
    TCellEdit m_cellEdit;
    bool m_quietRowChange = false;
    bool m_refreshPending = false;
    bool m_barsHooked = false;
    QObject* m_editHook = nullptr;
    QPoint m_dragStart;
    int m_dragRow = -1;
    int m_dragColumn = -1;
    TMBResearchForm* m_research = nullptr;
    // Declared last, so it goes first when the window goes: while the views
    // and items still live, an open edit is dropped, and editors that end
    // later do not reach the window.
    struct TEditEnd {
        std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
        std::function<void()> Run;
        ~TEditEnd();
    } m_editEnd;
};
