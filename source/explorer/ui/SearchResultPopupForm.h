#pragma once
// The borderless, always-on-top list below the search box with the
// type-ahead results in three groups. It never takes the focus: the host
// forwards the box's arrow, page, Enter and Escape keys (HandleBoxKey), and
// the rows' actions drive the explorer and, through the host, the player,
// the play-list editor, the CD compilation and the libraries.
#include "explorer/SearchResults.h"

#include <QPointer>
#include <QWidget>

#include <utility>

class QListView;
class QMenu;
class QAction;
class QKeyEvent;
class TMP3Explorer;
class TSearchBox;
class TSearchResultModel;

// What the pop-up uses of its host (the main window and the editors it
// holds). Hosts fill in what they have; the defaults do nothing.
class TSearchPopupHost {
public:
    virtual ~TSearchPopupHost() = default;
    virtual TSearchBox* SearchBox() = 0;
    virtual void FocusSearchBox();
    virtual void PlayFile(const QString& fileName) { (void)fileName; }
    // Why results cannot be played or sent to a play-list here (empty when
    // they can); the pop-up disables those entries and shows the reason.
    virtual QString PlayUnavailableReason() const { return QString(); }
    virtual QString PlaylistUnavailableReason() const { return QString(); }
    // Shows the play-list editor and appends the files or inserts them as
    // the next titles.
    virtual void AddFilesToPlaylist(const QStringList& files, bool asNext) { (void)files, (void)asNext; }
    // Asks to save and starts a new play-list; false when cancelled.
    virtual bool NewPlaylist() { return false; }
    // A CD recorder and a compilation editor exist.
    virtual bool CanAddToCD() const { return false; }
    virtual void AddFilesToCD(const QStringList& files, bool atStart) { (void)files, (void)atStart; }
    // The libraries by name and id; a new one (-1 when cancelled).
    virtual QList<std::pair<QString, int>> Libraries() { return {}; }
    virtual int NewLibrary() { return -1; }
    virtual void ModifyLibraryTracks(const QList<int>& tracks, const QList<int>& albums, bool add, int libraryId)
    {
        (void)tracks, (void)albums, (void)add, (void)libraryId;
    }
    virtual void ResetQuickSearch(bool refresh) { (void)refresh; }
    virtual void FocusTrackList() {}
};

class TSearchResultPopupForm : public QWidget {
    Q_OBJECT
public:
    TSearchResultPopupForm(TSearchPopupHost* host, TMP3Explorer* explorer, QWidget* parent = nullptr);
    ~TSearchResultPopupForm() override;

    TSearchResultList& Rows() { return m_rows; }
    void AddResult(int iconIndex, const QString& displayText, const QString& subText, const QString& groupCaption,
                   const QString& artist, const QString& album, const QString& title, int kind, bool direct,
                   bool extraArtistMatch);
    void ClearResults();
    // Sorts, shows the pop-up without activating it, focuses the first row
    // and fits the height.
    void ShowResults();
    // Below a widget, with its width.
    void PlaceBelow(QWidget* anchor);
    void SetMaxHeight(int height);
    int MaxHeight() const { return m_maxHeight; }
    int RowsHeight() const;

    void SelectNext();
    void SelectPrevious();
    void SelectNextPage();
    void SelectPreviousPage();
    // A key of the search box while the pop-up shows; true when it was used.
    bool HandleBoxKey(QKeyEvent* e);

    void PlayFirstResult();
    void SendToPlaylist(bool asNext);
    void AddToCD(bool atStart);
    void AddToLibrary(int libraryId);
    void FilterByFocusedResult();
    void ShowFocusedResultInList();
    void CancelSearch();
    // The context menu at a global position, or at the focused row for (-1, -1).
    bool ShowContextMenu(QPoint position);
    QMenu* PopupMenu() const { return m_menu; }
    // Rebuilds the library submenu from the host's libraries.
    void BuildLibraryMenu();
    // The files of the focused row (empty without one).
    TSearchResultFiles ResultFiles(int limit, const QString& order = QString()) const;

    // Dump lines: "group|CAPTION" at each group start and
    // "row|KIND|DISPLAY|SUB|DIRECT|FOCUSED" for each row.
    QStringList DumpLines() const;
    QListView* View() const { return m_view; }

    // The Ctrl key as the moves read it (tests replace it).
    static std::function<bool()> CtrlDown;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void syncFocus();
    void moveBy(int step, int count, bool ctrl);
    void buildMenu();
    void applyResultFilter(const QString& artist, const QString& album, const QString& title);
    void closeToBox();

    TSearchPopupHost* m_host;
    QPointer<TMP3Explorer> m_explorer;
    TSearchResultList m_rows;
    TSearchResultModel* m_model = nullptr;
    QListView* m_view = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_libraryMenu = nullptr;
    int m_maxHeight = 446;
};
