#pragma once
// A tree of the iTunes playlist folders and playlists of a folder model under
// one root node "iTunes". Filters choose which entries get nodes; a double
// click on a node reports its data.
#include <QObject>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TITunesFolderAccess;
class TItunesFolderData;

struct TITunesNodeData {
    QString Name;
    int TrackCount = 0;
    int PlaylistID = -1; // -1: the root
    bool NotFolder = false;
    bool NotEditable = false;
};

class TITunesFolderBrowser : public QObject {
    Q_OBJECT
public:
    // The tree fills the panel (which gets a layout).
    TITunesFolderBrowser(QWidget* panel, QWidget* ownerForm);

    bool ShowFolders = true;
    bool ShowEditablePlaylists = true;
    // Smart and special playlists.
    bool ShowOtherPlaylists = false;
    std::function<void(const TITunesNodeData& data)> OnSelect;
    TITunesFolderAccess* FolderAccess = nullptr;

    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* RootNode() const { return m_root; }

    // Raises EMelomark "FolderAccess not assigned" without a model.
    void Fill();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const TITunesNodeData& data);
    static TITunesNodeData NodeData(const QTreeWidgetItem* node);
    // The node text: the name, for a playlist followed by its track count.
    static QString GetText(const TITunesNodeData& data);
    // The model entry of a node (nullptr for the root or an unknown id).
    TItunesFolderData* EntryOf(const QTreeWidgetItem* node) const;
    // The node of an iTunes path ("\\" is the root); nullptr when none.
    QTreeWidgetItem* FindNode(const QString& path) const;

private:
    void addFolderNode(QTreeWidgetItem* parent, TItunesFolderData* entry);
    bool passes(const TItunesFolderData* entry) const;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
};
