#pragma once
// "Playliste reparieren": the entries of one playlist file, each resolved to
// the file it most likely means (TRepairPlaylist), with how sure the match is.
// The user assigns files by hand, searches the library, drops library titles
// or files onto entries, re-matches through a file-name scheme, reorders,
// deletes and adds entries, and saves one file path per entry. The window is
// modeless and frees itself when closed; its close callback lets the opener
// reload what was repaired.
#include "core/ui/DialogBaseForm.h"
#include "player/RepairPlaylist.h"

#include <QList>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMimeData;
class QProgressBar;
class QToolBar;
class QTreeView;
class TPlaylistEditor;
class TRepairListModel;

// A title taken from the library (a drop from its track list).
struct TRepairTitle {
    QString FileName;
    QString Artist;
    QString Album;
    QString Title;
};

// Names derived from one file name by the file-name scheme; Valid when a
// group of the scheme matched.
struct TRepairSchemeResult {
    bool Valid = false;
    QString Artist;
    QString Album;
    QString Title;
};

class TRepairPlaylistForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    explicit TRepairPlaylistForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("RepairPlaylistForm"));
    ~TRepairPlaylistForm() override;

    // Called with the window when it closes.
    std::function<void(TRepairPlaylistForm* form)> OnRepairClosed;
    // The library title a drop carries (the library view's focused title);
    // false when the drop is not one of the library's titles.
    std::function<bool(const QMimeData* mime, TRepairTitle& title)> LibraryTitle;
    // The file-name scheme dialog in its playlist mode: one result per name,
    // in order; false when cancelled. Without it the re-match is disabled.
    std::function<bool(const QStringList& names, const QString& info, QList<TRepairSchemeResult>& results)> AskNameScheme;

    // Resolves the playlist and shows its entries; false (the error shown,
    // the list empty) when the file cannot be read.
    bool RepairPlaylist(const QString& fileName);
    // Lets the user choose a playlist (after the save question).
    void OpenPlaylist();

    const TRepairPlaylist& Repair() const { return m_repair; }
    QString FileName() const { return m_repair.FileName; }
    bool Modified() const { return m_repair.Modified; }
    bool Busy() const { return m_busy; }
    bool Loaded() const { return m_loaded; }
    // Rows in list order (indexes into Repair().Rows, which is list order).
    QList<int> SelectedRows() const;
    int FocusedRow() const;
    // Focuses and selects these rows (the first focused).
    void SelectRows(const QList<int>& rows);
    QString StatusText(int panel) const;

    // The actions as the menus run them.
    bool SavePlaylist();
    bool SavePlaylistAs();
    void DeleteSelected();
    void NewEntry();
    void OpenMusicFile();
    void SearchTrack();
    void TagsFromFilename();
    void AutoFitColumns();
    // Moves the selected rows before or after a row (-1: after the last).
    void MoveSelected(int target, TRepairDrop mode);
    // A drop onto a row: rows of this list, a library title, or files.
    bool DropMime(const QMimeData* mime, int row, TRepairDrop mode);
    // Sorts by a column as a header click does (the sort column again
    // toggles the direction).
    void ClickHeader(int column);
    // The colour of the album edit: "window", "red" or "yellow".
    QString AlbumColour() const;

    QMenuBar* MainMenu = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QTreeView* List = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QLineEdit *sOrgFilename = nullptr, *sNewFilename = nullptr, *sArtist = nullptr, *sTitle = nullptr, *sAlbum = nullptr;
    QPushButton *btSearchFile = nullptr, *btSearchTrack = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAction *acOpenPlaylist = nullptr, *acSavePlaylist = nullptr, *acSavePlaylistAs = nullptr, *acClose = nullptr,
            *acDelete = nullptr, *acNewEntry = nullptr, *acOpenMusicFile = nullptr, *acSearchTrack = nullptr,
            *acTagsFromFilename = nullptr, *acAutoFitColumns = nullptr, *acHelp = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildLayout();
    void buildMenus();
    void refill();
    void focusedRowChanged();
    void updateActions();
    void updateStatus();
    // Yes saves (goes on only when saved), No drops the changes, Cancel stops.
    bool askSave();
    bool saveAs(const QString& fileName);
    void beginBusy();
    void endBusy();
    void showProgress(int position, int count);
    void cancelClick();
    void okClick();
    void fitOrRestoreColumns();
    void storeColumns();
    void setAlbumColour(const QString& colour);
    void setDefaultButton(QPushButton* button);
    int dropRow(const QPoint& pos, TRepairDrop& mode) const;

    TRepairPlaylist m_repair;
    TRepairListModel* m_model = nullptr;
    QLabel* m_status[3] = {};
    bool m_busy = false;
    bool m_loaded = false;
    bool m_closeWhenIdle = false;
    bool m_busyCursor = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    int m_dragStartRow = -1;
    QString m_albumColour = QStringLiteral("window");
    QList<QPair<QWidget*, bool>> m_enabledBeforeBusy;
};

// Opens a repair window owned by owner: setup hands it the opener's hooks,
// onClosed becomes its close callback. With editorActive (the editor's list
// has the focus) and an editor whose playlist file exists, the window
// repairs that file once the editor's changes were saved or dropped (a
// cancelled save question leaves the window empty); otherwise the user
// chooses a playlist in the window.
TRepairPlaylistForm* ShowRepairPlaylistForm(QWidget* owner, TPlaylistEditor* editor, bool editorActive,
                                            const std::function<void(TRepairPlaylistForm*)>& setup,
                                            std::function<void(TRepairPlaylistForm*)> onClosed);
