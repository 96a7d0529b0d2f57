#pragma once
// The explorer's file-system display (display mode 1): the folders of the
// library's files as a tree; the focused folder's files (with or without
// those of its sub-folders) fill the view's title list, the explorer's track
// list. In-place folder rename, new folder, paste from the clipboard and
// drops from the desktop's file manager. The operations are
// TFileSystemView's; questions go through the question service.
#include <QIcon>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class TFileSystemView;
struct TFsNode;

class TFileSystemViewPanel : public QWidget {
    Q_OBJECT
public:
    // The view is not owned; the panel follows its folder tree and the
    // folder its list shows while the panel lives.
    explicit TFileSystemViewPanel(TFileSystemView* view, QWidget* parent = nullptr);
    ~TFileSystemViewPanel() override;

    TFileSystemView* View() const { return m_view; }
    QTreeWidget* FolderTree() const { return m_tree; }

    // Reads the view's folder tree again and focuses the folder its list
    // shows (the list is left as it is).
    void Rebuild();
    // Focuses a folder and lists its files; a folder that vanished from disk
    // gives a message and is read again. False when it is not in the tree.
    bool ShowFolder(const QString& path);
    QString CurrentFolder() const;
    // Lists sub-folders' files too (the list is filled again).
    void SetShowChildren(bool on);
    // Starts the in-place edit of the focused folder.
    bool StartRename();
    // What the edit ends with (also called by tests).
    bool RenameFolder(const QString& path, const QString& newName);
    // A new folder below the focused one, then its in-place edit.
    QString NewFolder();
    // Pastes the clipboard's files (or picture) into the focused folder.
    bool Paste(bool move = false);
    // Drops files into a folder (the desktop's file manager).
    bool DropFiles(const QStringList& files, const QString& folder, bool move);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addNode(QTreeWidgetItem* parent, const TFsNode* node);
    QTreeWidgetItem* itemOfPath(const QString& path) const;
    // Focuses the folder's item without filling the list.
    void focusItem(const QString& path);
    void listFiles();
    void error(const QString& text);

    TFileSystemView* m_view;
    QTreeWidget* m_tree = nullptr;
    // The tree's viewport, whose drops the panel takes: compared by address,
    // as its events also come while the tree is taken apart.
    const QObject* m_treeViewport = nullptr;
    bool m_filling = false;
    QString m_editPath;
    QIcon m_folderIcon;
};
