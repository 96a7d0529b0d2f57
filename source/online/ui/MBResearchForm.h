#pragma once
// The research window: the user looks artists, albums and titles up in the
// library or on MusicBrainz or Discogs and sees them in three linked lists
// (artists, the focused artist's albums, the focused album's titles). Library
// titles can be played, queued, rated, added to libraries, copied (as text
// or as files), dragged out and shown in the main window; an online album
// can be imported as a new album (previews in the explorer's transaction).
//
// The searches and the lists' contents are TResearchSession's; the window
// presents them and collects the fields. Openers:
//   main window  SetExplorer, SetPlaylistEditor, Player, the mode, show;
//   later tools  SetOnResult: a double-clicked title goes back to them
//                instead of playing; FreeOnClose false keeps the window.
#include "core/ui/RootForm.h"
#include "online/ResearchSession.h"
#include "online/ui/ResearchPlayer.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;
class TMP3Explorer;
class TMP3VirtualStringTree;
class TLibraryFollow;
class TPlaylistEditor;
class TResearchListModel;
class TSuggestEdit;
class TTimer;
class TWaitingWindowGuard;

class TMBResearchForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMBResearchForm(QWidget* parent = nullptr, TResearchSession::TClientFactory makeClient = {});
    ~TMBResearchForm() override;

    TResearchSession& Session() { return *m_session; }

    // ---- what the opening window gives -----------------------------------------
    void SetExplorer(TMP3Explorer* explorer);
    TMP3Explorer* Explorer() const;
    void SetPlaylistEditor(TPlaylistEditor* editor);
    void SetProxyServer(const QString& host) { m_session->SetProxyServer(host); }
    void SetProxyPort(int port) { m_session->SetProxyPort(port); }
    // A double-clicked title goes to the callback (the window, the title's
    // artist, its number as text, the title and the album) instead of
    // being played.
    using TResultCallback =
        std::function<void(TMBResearchForm* form, const QString& artist, const QString& number, const QString& title, const QString& album)>;
    void SetOnResult(TResultCallback callback) { m_onResult = std::move(callback); }
    // The main window's player (OnPlayFile is its PlayFile).
    TResearchPlayer Player;
    // The tag chooser of sbTags: gets the field's text, true with the chosen
    // tags in it. Unset: the button is disabled.
    std::function<bool(QString& tagText)> SelectTags;
    // The CD comment of an album import: false when the user cancelled; an
    // empty comment when none is asked. Unset: no comment.
    std::function<bool(QString& comment)> AskBarcodeComment;
    // Called when the window closes (the main window stores the mode and
    // forgets the window); with FreeOnClose off the window only hides.
    std::function<void(TMBResearchForm* form)> OnClose;
    bool FreeOnClose = true;

    // ---- modes (the session's, with the controls following) ----------------------
    void SetSearchLocal(bool v) { m_session->SetSearchLocal(v); }
    void SetSearchDiscogs(bool v) { m_session->SetSearchDiscogs(v); }
    void SetSearchMusicBrainz(bool v) { m_session->SetSearchMusicBrainz(v); }
    void SetPhonetic(bool v) { m_session->SetPhonetic(v); }

    // ---- commands ------------------------------------------------------------------
    // The search command (the fields go to the session first).
    void Search();
    void UpdateActions();
    void Play();
    void Enqueue();
    void PlayAsNext();
    void StopPlaying();
    // The eleven rating actions (value 0..100): ratings-changed is set.
    void OnRateTrack(int value);
    // Ctrl+digit: the same without the flag.
    void RateSelection(int value);
    void RefreshLibraryMenu(bool force = false);
    void AddSelectionToLibrary(int libraryId);
    // The title list as text on the clipboard.
    void CopyListToClipboard();
    // The selected titles' files on the clipboard (local mode, title list focused).
    bool CopyToClipboard();
    void ShowInExplorer();
    void EditTags();
    // "Titeldaten importieren...": the focused online album as a new
    // library album (previews). Returns the new album id, -1 when none.
    int ImportAlbumMetadata();
    // Reports to the main window (typed library events).
    void NotifyRatingsChanged();
    void NotifyAlbumsImported();
    // The double-click on a title row.
    void TitleDoubleClicked();
    // The selected titles in list order (the focused one included).
    QList<TTrackItem*> SelectedTitles() const;
    // Selects title rows (the first becomes the focused one).
    void SelectTitleRows(const QList<int>& rows);
    // Column widths and splitters in the store, and back.
    void LoadLayout();
    void SaveLayout();
    // The window's cache switch bypass for the next operation (Ctrl).
    static bool CtrlHeld();

    // The library submenu's entries: (trimmed name, library id).
    const QList<QPair<QString, int>>& LibraryList() const { return m_libraries; }
    int LastLibrary() const { return m_lastLibrary; }
    bool RatingsChanged() const { return m_ratingsChanged; }
    bool AlbumsImported() const { return m_albumsImported; }

    // ---- controls -------------------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBarAudioPosition = nullptr;
    QSlider* VolumeSlider = nullptr;
    QSlider* PositionSlider = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblCaption = nullptr;
    QLineEdit *sArtist = nullptr, *sAlbum = nullptr, *sTrack = nullptr, *sBarcode = nullptr;
    QLineEdit *sGenre = nullptr, *sYear = nullptr, *sBPM = nullptr, *sRating = nullptr, *sOrchestra = nullptr,
              *sConductor = nullptr, *sComposer = nullptr, *sFilename = nullptr, *sLyrics = nullptr, *sComment = nullptr;
    TSuggestEdit* sTagSearch = nullptr;
    QToolButton* sbTags = nullptr;
    QLabel* lBarcode = nullptr;
    QLabel* lTrack = nullptr;
    QPushButton* btSearch = nullptr;
    QCheckBox* ckShowAllTracks = nullptr;
    QSplitter* Splitter1 = nullptr; // search and artists | albums and titles
    QSplitter* Splitter2 = nullptr; // search pane / artists
    QSplitter* Splitter3 = nullptr; // albums / titles
    TMP3VirtualStringTree* ArtistList = nullptr;
    TMP3VirtualStringTree* AlbumList = nullptr;
    TMP3VirtualStringTree* TitleList = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QMenu *PopupMenuList = nullptr, *PopupMenuAlbum = nullptr, *mnLibrary = nullptr, *mnRate = nullptr, *mnRateMain = nullptr,
          *mnPlayMenu = nullptr;
    QAction *mnUseCache = nullptr, *mnImportAlbumMetadata = nullptr, *mnHelp = nullptr;
    QAction *acSearch = nullptr, *acSearchLocal = nullptr, *acSearchMusicBrainz = nullptr, *acSearchDiscogs = nullptr,
            *acSearchPhonetic = nullptr, *acPlay = nullptr, *acEnqueue = nullptr, *acPlayAsNext = nullptr, *acStop = nullptr,
            *acShowInExplorer = nullptr, *acCopyToClipboard = nullptr, *acCopy = nullptr, *acClose = nullptr;
    QList<QAction*> acRate;
    TTimer *AudioRefreshTimer = nullptr, *ChangeVolumeTimer = nullptr, *MonitorVolumeTimer = nullptr;

    // The list view of a session list.
    TMP3VirtualStringTree* ListView(int list) const;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildActions();
    void buildMenus();
    void buildLists();
    void buildSliders();
    void modeChanged();
    void collectFields();
    void rowsChanged(int list);
    void focusChanged(int list);
    void barcodeChanged();
    void showMessage(TQuestionKind kind, const QString& text, TResearchField field);
    void audioRefresh();
    bool handleRatingKey(QKeyEvent* event);
    void popupTitles(const QPoint& pos);
    void popupAlbums(const QPoint& pos);
    QStringList selectedFiles() const;
    void finishClose();
    // The library rows' values again after a change elsewhere.
    void refreshFromLibrary();

    std::unique_ptr<TResearchSession> m_session;
    TResearchListModel* m_models[3] = {};
    TLibraryFollow* m_follow = nullptr;
    // Keeps the window through the waits of its searches.
    TWaitingWindowGuard* m_waits = nullptr;
    QPointer<TMP3Explorer> m_explorer;
    QPointer<TPlaylistEditor> m_editor;
    TResultCallback m_onResult;
    QList<QPair<QString, int>> m_libraries;
    int m_lastLibrary = -1;
    qint64 m_lastLibraryRebuild = -1;
    bool m_ratingsChanged = false;
    bool m_albumsImported = false;
    bool m_savepointOpened = false;
    bool m_positionBusy = false;
    bool m_syncingViews = false;
    bool m_closing = false;
    bool m_tagsSuggested = false;
};
