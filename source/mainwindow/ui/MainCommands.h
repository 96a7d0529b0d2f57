#pragma once
// The main window's quick commands: the stored short-cuts and the
// configured tool bar, the repeat action (F4), the key table, the menus that
// fill themselves when they open, and the edit menu's flag, reset, new,
// delete, undelete, copy, cut, paste and select-all commands.
#include "mainwindow/MenuFillers.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QMenu;
class QKeyEvent;
class TMainForm;
class TMmkAction;
class TMP3Explorer;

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
    void ClearSendToFolderCache() { m_folderCache.Clear(); }

signals:
    // A folder of a move-to-folder menu was chosen.
    void MoveToFolderChosen(int folderId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();
    TMP3Explorer* explorer() const;
    bool treeActive() const;
    bool listActive() const;
    bool guard() const;
    void reloadTree();
    void refreshFocusedNode();
    void repaintList();
    void beginTrans();
    void insertSendToFolder(QMenu* menu, int disableId, bool allowAll);
    void fillSendToDirectoryMenu(QMenu* menu);
    void fillPlaylistMenu(QMenu* menu, int designed);
    void fillTagsMenu(QMenu* menu);
    void fillSortMenu();
    void togglePage(int slot);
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
    void pasteTitles(const QList<class TMP3Item*>& records, class TExplorerNode* target, bool targetIsListRow);

    TMainForm& m_form;
    std::unique_ptr<TMmkAction> m_repeat;
    menufill::TSendToFolderCache m_folderCache;
    bool m_folderCheckBoxes = false;
    bool m_repeating = false;
    bool m_switchingPage = false;
    bool m_wired = false;
    int m_pages[3] = {-1, -1, -1};
    QString m_lastPopup;
};
