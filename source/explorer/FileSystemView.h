#pragma once
// The explorer's file-system display: the folders that hold library files as
// a tree below "Mein Computer" (whose children are the mount points holding
// library files), the files of each folder, and the operations on folders and
// files that act on the disk and the library at once.
//
// Headless: the folder tree is a plain node model; the window mirrors it.
// Folder keys and file names are exact paths (this is a case-sensitive file
// system); path conditions are bound prefixes.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct TFsFile {
    int TrackId = -1;
    QString FileName;
    QString ArtistName, AlbumName, TrackName;
    int ArtistId = -1, AlbumId = -1;
    qint64 FileSize = 0;
    double Duration = 0;
    bool Preview = false, Deleted = false;
};

struct TFsNode {
    QString Caption;
    QString Path; // without trailing delimiter; empty for "Mein Computer"
    TFsNode* Parent = nullptr;
    std::vector<std::unique_ptr<TFsNode>> Children;
    int Count = 0;
    bool Expanded = false;
    int FolderNumber = 0;
};

struct TFolderStatistics {
    int Artists = 0, Folders = 0, Files = 0, Albums = 0, AlbumsIgnoringDisc = 0;
    qint64 Size = 0;
    double Duration = 0;
};

class TFileSystemView {
public:
    TFileSystemView();
    ~TFileSystemView();
    TFileSystemView(const TFileSystemView&) = delete;
    TFileSystemView& operator=(const TFileSystemView&) = delete;

    // The select statement and its bound values; pathFilter a folder or empty.
    static QString BuildQuery(const QString& pathFilter, const QString& conditions, int exploreMode, QVariantList& params);
    // Reads every file again (the explorer's filter conditions in filterSQL).
    void FillTreeView(const QString& filterSQL = QString(), int exploreMode = 4);
    void RefreshFolder(const QString& folder);
    void BuildFolderTree();
    void UpdateNodeCount(TFsNode* node);

    TFsNode* RootNode() const { return m_root.get(); }
    TFsNode* NodeOfPath(const QString& path) const;
    static QString GetNodePath(const TFsNode* node) { return node ? node->Path : QString(); }
    // The folder above; a mount point (or "/") is its own parent.
    static QString GetParentFolder(const QString& path);
    const QList<TFsFile>* FilesOf(const QString& folder) const;
    // The files of a folder node, with ShowChildren those of its sub-folders too.
    QList<TFsFile> ListFiles(const TFsNode* node) const;
    TFolderStatistics GetFolderStatistics(const TFsNode* node) const;
    // 0 track ids, 1 artist ids, 2 album ids of the folder and its sub-folders.
    QList<int> GetNodeIDs(const TFsNode* node, int kind) const;
    QString GetFolderArtistName(const QString& folder) const;
    int FolderNumber(const QString& folder);
    bool FileIsInView(const QString& fileName) const;

    bool ShowChildren = false;
    int SamplerFilter = 0;

    // Operations (questions through the question service).
    QString newFolder(TFsNode* node);
    bool removeDirectory(TFsNode* node, const QString& path);
    bool renameDirectory(TFsNode* node, const QString& oldPath, const QString& newName);
    bool renameFile(int trackId, const QString& oldName, const QString& newName);
    bool MoveTracksToFolder(const QList<int>& trackIds, const QString& folder);
    // Copies (or moves) titles and folders into the target folder and imports
    // what arrived; false when the user cancelled.
    bool PasteFiles(const QStringList& entries, const QString& targetFolder, bool move);
    bool CopyOrMoveFile(const QString& source, const QString& target, QStringList& imported, bool move);
    bool CopyFolder(const QString& source, const QString& target, bool move, QStringList& imported);
    void MakeInternal(const QStringList& files);
    static QString CleanFolderName(const QString& name);

    // Error texts of the last operation (also shown through the question service).
    QString LastError;
    std::function<void(const QString&)> OnStatus;

private:
    void processRow(class TDebugAdoQuery& q);
    void updateFilename(int trackId, const QString& oldName, const QString& newName);
    void movePaths(const QString& oldPrefix, const QString& newPrefix);
    void importArrived(const QStringList& imported);
    void removeFolderEntries(const QString& folder);
    TFsNode* ensureNode(const QString& folder);
    void error(const QString& text);

    std::unique_ptr<TFsNode> m_root;
    QHash<QString, QList<TFsFile>> m_folders; // folder path (no trailing delimiter) → files
    QHash<int, QString> m_trackFolder;        // live track id → folder
    QHash<QString, int> m_folderNumbers;
    int m_folderCounter = 0;
    QString m_filterText, m_filterSQL;
    int m_exploreMode = 4;
    bool m_skipAll = false, m_overwriteAll = false;
};
