#pragma once
// The main window's player area: the playing-title panel (title, stars,
// times, position sliders, the navigation buttons), the docked playlist panel
// with its editor, the extra playlist windows, the large player window, the
// remembered playlist files, and the 100 ms refresh. One object per main
// window, made by InstallPlayerActions. MainFormPlayer.cpp builds the panels
// and plays; MainFormPlaylists.cpp keeps the playlist files and windows.
#include "mainwindow/PlayerControl.h"
#include "player/RecentPlaylists.h"
#include "player/ui/PlayDetailsForm.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/PlaylistPanel.h"

#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QDockWidget;
class QImage;
class QLabel;
class QMimeData;
class QSlider;
class TLoadMetadataThread;
class TMainForm;
class TMerge;
class TMmkAction;
class TPlayDetailsForm;
class TPlaylistEditor;
class TPlaylistEditorForm;
class TPlaylistPanel;
class TStarBox;
class TTimer;

class TMainFormPlayer : public QObject {
    Q_OBJECT
public:
    explicit TMainFormPlayer(TMainForm& form);
    ~TMainFormPlayer() override;
    static TMainFormPlayer* Of(const TMainForm& form);

    TPlayerControl& Control() { return *m_control; }
    TPlaylistEditor& PanelEditor() { return *m_editor; }
    TPlaylistPanel* Panel() const { return m_panel; }
    QDockWidget* PanelDock() const { return m_panelDock; }
    QDockWidget* TitleDock() const { return m_titleDock; }
    TStarBox* Stars() const { return m_stars; }
    QLabel* Label(const QString& name) const;
    // The picture file the playing-title panel shows (empty: none).
    QString PlayingPictureFile() const { return m_playingPictureFile; }
    QSlider* PositionSlider(bool ext) const { return ext ? m_positionExt : m_position; }
    // The tempo and sample-rate sliders (-50..50 percent), shown while the
    // player's tempo effects are on.
    QSlider* TempoSlider(bool sampleRate) const { return sampleRate ? m_sampleRate : m_tempo; }
    void ShowTempoControls(bool on);
    TRecentPlaylists& Recent() { return m_recent; }
    QList<TPlaylistEditorForm*> EditorForms() const;
    TPlayDetailsForm* PlayDetails() const { return m_details; }

    // The playlist panel shown or hidden (hiding it while its editor is the
    // source stops playing and clears the source).
    void ShowPlaylistPanel(bool show);
    bool PlaylistPanelShown() const;
    // The play command; fromPanel: the panel's play button or its list.
    void PlayCommand(bool fromPanel);
    // A title double-clicked in the library's track list (source nullptr) or
    // in a playlist editor: action is the setting DoubleClickAction (0 play,
    // 1 append to the active playlist, 2 play as next, 3 the user's command
    // line, 4 pre-listen, 5 properties, 6 nothing).
    void TrackDoubleClick(const QString& fileName, const TMP3Item* item, int action, TPlaylistEditor* source);
    // One tick of the refresh.
    void Refresh();
    // The rating of the title on the main output (0..100): library rows get a
    // pending change, a file outside the library gets the tag.
    void SetPlayingRating(int value);
    double PlayingRating() const { return m_playingRating; }
    // Plays a file from a position (seconds) on: listening to an error position.
    void ListenAt(const QString& fileName, double seconds);
    TPlaylistEditorForm* NewPlaylistWindow();
    TPlayDetailsForm* ShowPlayDetails();
    // Opens a playlist file in the panel and remembers it.
    bool OpenPlaylist(const QString& fileName);
    // Stores the extra windows' playlist files and placements and closes
    // them (the close query); false when one of them refused to close.
    bool SavePlaylistEditorForms();
    // Reopens the stored windows whose playlist files still exist.
    void RestorePlaylistEditorForms();
    // The close query's playlist step: the panel's save question, then the
    // extra windows; false keeps the program open.
    bool SavePlaylistsOnClose();
    // Start-up: the recent playlists from the library, the extra windows
    // when the settings ask for them. Shut-down: the recent lists stored.
    void RestoreAtStart();
    void SaveAtEnd();

    // The playlist panel's list has the focus.
    bool ListFocused() const { return listFocused(); }
    // Titles dragged from the library onto a playlist: the track list's rows
    // as records, a tree node's titles from the database. False when the
    // drag did not come from this window's library.
    bool DropFromLibrary(const QMimeData* mime, TPlaylistEditor& editor, PPENode target, TDropMode mode);
    // The titles the active control holds (the library's tree or track list,
    // the panel's list) appended to a playlist file, or written into a new
    // one that the user names; the file is registered in the library and
    // becomes the recent playlist.
    void AppendToPlaylist(const QString& fileName);
    void SendToNewPlaylist();
    // "Hinzufügen zu Playliste...": the user chooses one of the library's
    // playlists (or asks for a new one) in the playlist chooser.
    void SelectPlaylist();
    // "Playlisten verwalten...": the playlist manager over the library view;
    // afterwards the commit actions and the recent playlists follow.
    void ManagePlaylists();
    // The repeat action (F4) of a playlist titles were added to: the active
    // control's titles appended to that file again, when sending is enabled.
    void RunPlaylistAction(TMmkAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitlePanel();
    void buildPlaylistPanel();
    void bindControl();
    void started(const QString& fileName, const TMP3Item* item);
    void stopped();
    void syncOptions();
    void showPlayLook();
    bool listFocused() const;
    void installHandlers();
    void playlistDoubleClick(TPlaylistEditor* editor, PPENode node);
    void bindPanel(TPlaylistPanel* panel, TPlaylistEditor* editor);
    // The active control's titles: 1 the library's tree (track ids), 2 its
    // track list (records), 3 the panel's list (entries); 0 none.
    int playlistSource(QList<int>& ids, QList<const TMP3Item*>& records, QList<RPENodeData>& entries) const;
    void registerPlaylist(const QString& fileName, int artistId, int albumId);
    void loadRecentPlaylists();
    void restorePanel();
    void checkChangedPlaylist();
    // The file dialogs of a playlist editor go through the question service;
    // the playlists it opens and saves become the library's.
    static void bindDialogs(TPlaylistEditor& e, TMerge* merge);
    // The playlist export dialog, modal; preset to a playlist file when one
    // is given (as if the user had chosen it).
    static void ShowExportPlaylistDialog(TMainForm& form, const QString& playlist, bool preset);

    TMainForm& m_form;
    std::unique_ptr<TPlayerControl> m_control;
    std::unique_ptr<TPlaylistEditor> m_editor;
    TRecentPlaylists m_recent;
    QPointer<QDockWidget> m_panelDock;
    QPointer<QDockWidget> m_titleDock;
    QPointer<TPlaylistPanel> m_panel;
    QPointer<TPlayDetailsForm> m_details;
    QList<QPointer<TPlaylistEditorForm>> m_forms;
    TStarBox* m_stars = nullptr;
    // The playing title's album (or artist) picture, else the front cover
    // embedded in its file; hidden without either.
    QLabel* m_playingPicture = nullptr;
    QString m_playingPictureFile;
    QString m_playingFile;
    bool m_playingTitleFromName = false;
    std::shared_ptr<std::atomic<bool>> m_playingRead;
    void showPlayingPicture(const QString& fileName, const TMP3Item* item);
    void showPlayingImage(const QImage& image, const QString& file);
    // The playing file's tags and embedded pictures, read by a worker.
    void readPlayingFile(const QString& fileName);
    void playingFileRead(TLoadMetadataThread* t, const QString& fileName);
    // Registers the playlists the editors open and save in the library.
    std::unique_ptr<TMerge> m_playlistMerge;
    QSlider* m_position = nullptr;
    QSlider* m_positionExt = nullptr;
    QSlider* m_tempo = nullptr;
    QSlider* m_sampleRate = nullptr;
    TTimer* m_refresh = nullptr;
    bool m_updatingSliders = false;
    bool m_refreshing = false;
    double m_playingRating = -1;
    int m_nextFormNumber = 1;
    bool m_escapePressed = false;
    // The recent playlists were read from the library (at start-up's end).
    bool m_recentLoaded = false;
    // The panel and its playlist file were put back (once, at start-up).
    bool m_panelRestored = false;
    // The previous run ended abnormally: the panel keeps the entries it
    // restored itself instead of reopening its file.
    bool m_abnormalStart = false;
    // While set, the control whose titles go to a playlist (the focus before
    // the playlist chooser), in place of the focused one.
    QPointer<QWidget> m_sourceFocus;
};
