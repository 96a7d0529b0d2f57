#pragma once
// "Playlisten verwalten": the library's playlists with actions to open,
// delete, remove from the library, rename, move, export, repair, re-base
// their paths and open them with another program.
//
// Deletions and removals run inside the explorer's transaction, which this
// dialog opens once and leaves open: the main window's commit deletes the
// files of rows marked deleted, its rollback brings the rows back. Rename
// and move change files at once, so they commit the transaction right away.
#include "player/ui/FilterPlaylistEditForm.h"

#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class TMP3Explorer;

class TFilterPlaylistDeleteForm : public TFilterPlaylistEditForm {
    Q_OBJECT
public:
    // explorer: the library view whose transaction the changes join (not
    // owned; may be null in tests of the list alone, then the changes go
    // straight to the connection's transaction).
    explicit TFilterPlaylistDeleteForm(TMP3Explorer* explorer, QWidget* parent = nullptr);

    // Opens the playlist in the playlist editor; true when it was opened.
    std::function<bool(const QString& fileName)> OnOpenPlaylist;

    // The dialogs of other windows the manager hands a playlist to. Unset,
    // their actions stay disabled. The export dialog: (owner, playlist).
    static std::function<void(QWidget* owner, const QString& playlist)> ExportDialog;
    // The repair window, shown modeless: (owner, explorer, playlist, called
    // when the window closes).
    static std::function<void(QWidget* owner, TMP3Explorer* explorer, const QString& playlist, std::function<void()> closed)>
        RepairWindow;
    // The path dialog for playlists, shown modally: (owner, playlist files);
    // TChangePlaylistPathForm unless replaced.
    static std::function<void(QWidget* owner, const QStringList& playlists)> ChangePathsDialog;

    QAction* Action(const QString& name) const;
    bool InTransaction = false;
    QStringList OpenWithPrograms;

    QAction *acOpen = nullptr, *acDelete = nullptr, *acRemove = nullptr, *acRename = nullptr, *acMove = nullptr,
            *acChangePath = nullptr, *acExport = nullptr, *acRepair = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* PopupMenu = nullptr;
    QPushButton* btnExport = nullptr;

    // The handlers (public for the driver and tests).
    void acOpenExecute();
    void acDeleteExecute();
    void acRemoveExecute();
    void acRenameExecute();
    void acMoveExecute();
    void acChangePathExecute();
    void acExportExecute();
    void acRepairExecute();
    void OpenWith(const QString& program);

protected:
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    void NodeDblClick(QTreeWidgetItem* item) override;
    void selectionRulesChanged() override;

private:
    QList<int> selectedIds() const;
    void beginTransaction();
    void commitTransaction();
    // Reloads the list, the filter applied again; false (the dialog closed)
    // when no playlist is left.
    bool reload();
    void markDeleted();
    void removeRows(const QList<int>& ids);
    void deleteFilesAndRows();
    void focusOffSelection();
    void buildOpenWithMenus();
    void fillOpenWithMenu(QMenu* menu);
    bool actsNow() const;
    TMP3Explorer* m_explorer = nullptr;
    bool m_firstActivation = true;
    QMenu* m_openWithMain = nullptr;
    QMenu* m_openWithPopup = nullptr;
    QAction* m_openWithMainAction = nullptr;
    QAction* m_openWithPopupAction = nullptr;
};
