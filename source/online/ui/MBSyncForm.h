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
#include "core/ui/RootForm.h"
#include "online/SyncSession.h"

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TMP3Explorer;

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
    // Focuses an album row (0: the first album) as a click does.
    void FocusAlbum(int index);
    bool LibraryChanged() const { return m_session->LibraryChanged; }
    bool Undone() const { return m_session->Undone; }

    // The automatic assignment of unassigned tracks (the focused album's or
    // all): online searches, the review dialog, then the marked rows are
    // written in a change step.
    void MatchTrackList(bool allAlbums);
    // Pre-listening through the main window's player (the review dialog).
    std::function<void(const QString& file)> PlayFile;
    std::function<void()> StopPlaying;

    // The text colours of a track row's cells: red where local and
    // catalogue values differ, grey for placeholders.
    static QColor CellColour(const TTrackItem& local, int column, bool selected);

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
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
    std::unique_ptr<TAlbumRows> m_rows;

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
};
