#pragma once
// The main window's quick commands: the stored short-cuts and the
// configured tool bar, the repeat action (F4), the key table, the menus that
// fill themselves when they open, and the edit menu's flag, reset, new,
// delete, undelete, copy, cut, paste and select-all commands.
#include "mainwindow/MenuFillers.h"
#include "mainwindow/ui/MenuEntries.h"
#include "tags/MP3List.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QKeyEvent;
class TMainForm;
class TMmkAction;
class TMP3Explorer;
struct TTagEntry;

class TMainCommands : public QObject {
    Q_OBJECT
public:
    explicit TMainCommands(TMainForm& form);
    ~TMainCommands() override;

    // The window's commands of this area; found again with Of().
    static TMainCommands* Of(TMainForm& form);
    // Wires the menus, pages and stored configuration once they exist (the
    // first show does it; the driver's steps call it too).
    void EnsureWired();

    // Applies the stored short-cuts and image indexes and builds the
    // right-hand tool bar; sets the band widths.
    void InitActions();
    // Takes ownership of the action F4 repeats (nullptr drops it).
    void SetMMKAction(TMmkAction* action);
    TMmkAction* RepeatAction() const { return m_repeat.get(); }

    // The key table over a key event of the window; true when consumed.
    bool HandleKey(QKeyEvent* event);

    // The pop-up openers: they fill the menus' dynamic entries.
    void PopupMenuTreePopup();
    void PopupMenuListPopup();
    void PopupMenuHeaderPopup(int clickedColumn);
    void PopupMenu1Popup();
    void PopupMenuPlaylistEditorPopup();
    // The top-level menus "Datei" and "Bearbeiten": the delete entry follows
    // the focused view and the shared sub-menus are filled as in its pop-up.
    void Datei1Click();
    void Bearbeiten1Click();

    // The menus that are rebuilt each time they open (designed entries stay).
    // The move-to-folder chooser, rebuilt only when the number of folders changed.
    void InsertSentToFolder(QMenu* entry, int disableId, bool allowAll, std::function<void(int folderId)> click);
    // Export: the mounted file systems and the recent export folders.
    void FillSendToDirectoryMenu(QMenu* entry);
    // The playlists titles were last added to.
    void FillPlaylistMenu(QMenu* entry);
    // The playlist files opened recently (files gone are forgotten), also in
    // the pop-up "mnPopupMRUPlaylist".
    void FillOpenPlaylistMenu(QMenu* entry);
    // The recently used user tags.
    void FillTagsMenu(QMenu* entry);
    // One entry per visible column of the track list.
    void FillSortMenu();
    // The entries of a menu as lines "caption|enabled" (indented by level).
    QStringList MenuLines(QMenu* menu) const;
    // The children of a menu entry as a pop-up at the focused node.
    void PopupSubmenu(const QString& entry, const QString& prefix = QString());
    QString LastPopupSubmenu() const { return m_lastPopup; }

    void CopyOrCutSelection(bool cut);
    void CancelCutOrCopy();
    void Paste();
    void SelectAll();
    void SetReviewState(int kind, int value);
    bool HasSelectedTitlesWithErrors() const;
    void SetFolderCheckBoxes(bool on);
    bool FolderCheckBoxes() const { return m_folderCheckBoxes; }
    void ClearSendToFolderCache() { m_folderMenus.Clear(); }

    // The moves of the move-to-folder menus: the list's selected titles (or
    // its focused one), the tree's checked artist, album and folder nodes
    // (without any: its focused node). Both make the move the repeat action
    // (a folder node's move does not); a single album moved stays selected.
    void MoveTitlesToFolder(int folderId);
    void MoveTreeNodesToFolder(int folderId);
    // The tree's move set to the artist, album and folder chosen in the
    // artist and album dialog (Ctrl+T), or to the target of a repeated move
    // without asking. Becomes the repeat action.
    void MoveTreeNodesToArtistOrAlbum(TMmkAction* repeat = nullptr);
    // F4 with a move as repeat action: the same target for the current selection.
    void RepeatSendToAction(TMmkAction* action);
    // The selection appended to a recent playlist file; the append becomes the repeat action.
    void AppendToPlaylist(const QString& fileName);
    // A recent tag of the tags menus added to the tree node's or the list's titles.
    void RecentTagClick(const QString& tagName);
    // Tags added (kind 0), removed (1) or set (2) on the tree node's titles
    // (scope 0) or the list's selected titles (1); without tags the user
    // chooses them. Becomes the repeat action.
    void ModifyTags(int scope, int kind, const QList<TTagEntry>& tags);
    // The tag keys: the active view's titles, the tags chosen in the dialog.
    void TagCommand(int kind);
    // Run when the list's pop-up opens on a title (after its own entries
    // were filled), in the order added: the areas' menus that follow the
    // focused title.
    void AddListPopupFiller(std::function<void()> filler) { m_listPopupFillers.append(std::move(filler)); }
    // A key command of the key table that an area's panel serves (the quick
    // search's "quicksearch-hide", …); answers whether the key is consumed.
    void SetKeyCommand(const QString& command, std::function<bool()> run) { m_keyCommands.insert(command, std::move(run)); }

signals:
    // A folder of a move-to-folder menu was chosen: for the tree's artists or
    // albums, or for the list's titles.
    void MoveToFolderChosen(int folderId, bool titles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A tree node that a move takes: its payload and caption as they were
    // before the move, and for a folder node under a filter the album ids
    // the filter shows below it.
    struct TMoveNode {
        TNodeData Data;
        QString Caption;
        QStringList FilteredAlbums;
        bool Checked = false;
    };
    QList<std::function<void()>> m_listPopupFillers;
    QHash<QString, std::function<bool()>> m_keyCommands;
    // The list column under the mouse when the header's pop-up opened (-1: none).
    int m_headerColumn = -1;
    void sortListBy(int column, bool ascending);
    void hideListColumn(int column);
    QList<TMoveNode> moveSet() const;
    void install();
    TMP3Explorer* explorer() const;
    bool treeActive() const;
    bool listActive() const;
    bool guard() const;
    void reloadTree();
    void refreshFocusedNode();
    void repaintList();
    void beginTrans();
    void moveToFolder(int folderId, bool titles);
    void layoutMainBand();
    void togglePage(int slot);
    bool playlistKey(const QString& command, QKeyEvent* event);
    bool searchBoxKey(const QString& command, QKeyEvent* event);
    bool entryEnabled(const QString& name) const;
    void runAction(const QString& name);

    // The edit-menu commands.
    void protectTitles();
    void protectTree(bool on);
    void setToPreview();
    void review(const QString& action, int value);
    void markOK();
    void removeAdditionalOrLyrics(bool lyrics);
    void resetFlag(bool replayGain);
    void clearPuidInfo();
    void deleteDuplicateMoreArtists();
    void resetEstimatedBitrate();
    void newTrack();
    void deleteTree();
    void undelete();
    void pasteNodes(const QList<class TMP3Item*>& records, const class TNodeData& target);
    void pasteTitles(const QList<class TMP3Item*>& records, struct TExplorerNode* target, bool targetIsListRow);

    TMainForm& m_form;
    std::unique_ptr<TMmkAction> m_repeat;
    // Repeat actions replaced while they ran (freed after they returned).
    std::vector<std::unique_ptr<TMmkAction>> m_retired;
    TSendToFolderMenus m_folderMenus;
    // The main band's entries as designed (the player buttons come and go).
    QList<QAction*> m_mainBand;
    bool m_folderCheckBoxes = false;
    bool m_repeating = false;
    bool m_switchingPage = false;
    bool m_wired = false;
    int m_pages[3] = {-1, -1, -1};
    QString m_lastPopup;
};
