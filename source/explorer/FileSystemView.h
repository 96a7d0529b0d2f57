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
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QTimer;
class TMP3Explorer;
class TMP3Item;
class TVirtualTree;
struct TExplorerNode;

// One file of a folder: its title's record. The view owns its records; the
// list rows that show them hold copies.
using TFsRecord = std::shared_ptr<TMP3Item>;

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

// The view follows the library's change notices (LibraryEvents) once it has
// read the files: titles, albums and artists named in a notice are read
// again row by row after the burst of notices, as are the titles a commit
// wrote; any other change reads everything again. Inside an update bracket
// the notices wait: the outermost end reads everything once, or (a commit's
// end) only the rows the notices named.
//
// File names of the library are matched ignoring letter case where the
// library does so (a play counts for every record of the file's name in its
// folder, as it does for the library's rows). Removing a record by a file
// name, and the test whether the view holds a file, take a name that differs
// only in case for the same file only when both spellings are one file on
// the disk (a case-insensitive mount): on a case-sensitive disk "a.mp3" and
// "A.mp3" are two titles.
class TFileSystemView {
public:
    TFileSystemView();
    ~TFileSystemView();
    TFileSystemView(const TFileSystemView&) = delete;
    TFileSystemView& operator=(const TFileSystemView&) = delete;

    // The select statement and its bound values; pathFilter a folder or empty.
    static QString BuildQuery(const QString& pathFilter, const QString& conditions, int exploreMode, QVariantList& params);
    // Reads every file again (the explorer's filter conditions in filterSQL)
    // and fills the list again for its folder (the top node when that folder
    // is gone).
    void FillTreeView(const QString& filterSQL = QString(), int exploreMode = 4);
    void RefreshFolder(const QString& folder);
    void BuildFolderTree();
    void UpdateNodeCount(TFsNode* node);

    TFsNode* RootNode() const { return m_root.get(); }
    TFsNode* NodeOfPath(const QString& path) const;
    static QString GetNodePath(const TFsNode* node) { return node ? node->Path : QString(); }
    // The folder above; a mount point (or "/") is its own parent.
    static QString GetParentFolder(const QString& path);
    const QList<TFsRecord>* FilesOf(const QString& folder) const;
    // The files of a folder node, with ShowChildren those of its sub-folders too.
    QList<TFsRecord> ListFiles(const TFsNode* node) const;
    TFolderStatistics GetFolderStatistics(const TFsNode* node) const;
    // 0 track ids, 1 artist ids, 2 album ids of the folder and its sub-folders.
    QList<int> GetNodeIDs(const TFsNode* node, int kind) const;
    QString GetFolderArtistName(const QString& folder) const;
    int FolderNumber(const QString& folder);
    bool FileIsInView(const QString& fileName) const;
    // The record of a title that is not deleted (null when the view has none).
    TMP3Item* FindTrack(int trackId) const;

    bool ShowChildren = false;
    int SamplerFilter = 0;
    // Stores the switch and counts the folders again; the list stays as it is.
    void SetShowChildren(bool on);

    // ---- the title list ---------------------------------------------------------
    // The explorer's track list that the view fills, and the explorer (both
    // not owned; null: none). Its rows hold copies of the view's records.
    void SetList(TVirtualTree* list, TMP3Explorer* explorer = nullptr);
    TVirtualTree* List() const { return m_list; }
    // Fills the list with the files of a folder ("" or an unknown folder:
    // the top node), with ShowChildren those of its sub-folders after them,
    // sorted by the list's sort column. saveStatus keeps the focused and
    // selected files and the top row. The list's change handler runs once
    // for the focused row afterwards (nullptr when none).
    void FillListView(const QString& folder, bool saveStatus = true);
    // The folder the list shows ("" the top node).
    QString ListFolder() const { return m_listFolder; }
    void RefreshListOnly();
    // The list row that shows a record (null when none).
    TExplorerNode* RowOf(const TMP3Item* record) const;

    // ---- refreshes after changes of single titles, albums and artists --------------
    // Each does nothing inside an update bracket; each fills the list again.
    // A title that no longer matches is removed.
    void RefreshTrack(int trackId);
    void RefreshTracks(const QList<int>& trackIds);
    // The album's or artist's titles are read again (the filters apply).
    void RefreshAlbum(int albumId);
    void RefreshArtist(int artistId);
    // Removes the title's record and the row that shows it; the list is not
    // filled again.
    void RemoveTrackNode(int trackId);
    // Focuses and selects the title's row, opening its folder when the list
    // does not show it. False when the view does not hold the title.
    bool SelectTrackById(int trackId);
    // Brackets nest; an end without a begin is ignored. The outermost end
    // reads everything again; with readAll false (the commit's end) only the
    // rows that the notices inside the bracket named, unless an inner end
    // asked for everything or a notice named no rows.
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate(bool readAll = true);
    int UpdateCount() const { return m_updateCount; }
    // A played file: its records (and their rows) count one play more.
    void IncrementPlayCount(const QString& fileName, double playedAt);
    // No preview is left in the library: every record (and row) says so.
    void ForEachItem();
    // A status text of the view's long loops: passed to OnStatus at most
    // every 150 ms on the window clock, unless forced.
    void ShowStatus(const QString& text, bool force = false);

    // The folder tree was built again or its counts changed.
    std::function<void()> OnFolderTreeChanged;
    // The view itself opened another folder in the list (going to a title).
    std::function<void(const QString& folder)> OnListFolderChanged;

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
    // An operation renamed, moved or deleted files on the disk and wrote
    // their rows: called once as it ends, so that its caller keeps those rows
    // whatever becomes of the edit they were written in.
    std::function<void()> OnFilesChanged;

private:
    // Brackets an operation; the outermost end reports changed files.
    class TFileOperation;
    int m_operationDepth = 0;
    bool m_filesChanged = false;
    // Whether a record's file name names the file: the same text, or the
    // same but for letter case and one file on the disk.
    static bool namesFile(const QString& recordName, const QString& fileName);
    TMP3Item* processRow(class TDebugAdoQuery& q, const struct TFsColumns& c);
    void updateFilename(int trackId, const QString& oldName, const QString& newName);
    void movePaths(const QString& oldPrefix, const QString& newPrefix);
    void importArrived(const QStringList& imported);
    void removeFolderEntries(const QString& folder);
    TFsNode* ensureNode(const QString& folder);
    void error(const QString& text);

    // FileSystemViewList.cpp: the list, the row refreshes and the notices.
    struct TListPosition {
        QString Focused, Top;
        QSet<QString> Selected;
    };
    TListPosition listPosition() const;
    void fillList(const TListPosition& position);
    void restoreListPosition(const TListPosition& position);
    void addListRows(const TFsNode* node);
    void addListRow(const TFsRecord& record);
    void selectRow(TExplorerNode* row);
    // Reads the rows of a condition again; titles of removeMissing that it
    // does not give are removed. The list is left to the caller.
    void refreshRows(const QString& condition, const QList<int>& removeMissing);
    void refreshTrackRow(class TDebugAdoQuery& q, const struct TFsColumns& c);
    // Builds the folder tree again when a folder that changed gained or lost
    // its node, else counts again; then fills the list.
    void finishRefresh(const TListPosition& position);
    bool removeTrack(int trackId, const QString& fileName);
    void removeFile(const QString& fileName);
    // The record is gone: so is the list row that shows it.
    void forgetRow(const TMP3Item* record);
    // The list shows the row's record anew.
    void rowChanged(TExplorerNode* row);
    void folderTreeChanged();
    void followLibrary(bool on);
    void applyNotices();

    std::unique_ptr<TFsNode> m_root;
    QHash<QString, QList<TFsRecord>> m_folders; // folder path (no trailing delimiter) → files
    QHash<int, QString> m_trackFolder;          // live track id → folder
    QHash<QString, int> m_folderNumbers;
    int m_folderCounter = 0;
    QString m_filterText, m_filterSQL;
    int m_exploreMode = 4;
    bool m_skipAll = false, m_overwriteAll = false;

    TVirtualTree* m_list = nullptr;
    TMP3Explorer* m_explorer = nullptr;
    QString m_listFolder;
    QHash<const TMP3Item*, quint64> m_rowOf; // record → id of the list row showing it
    QSet<QString> m_touchedFolders;           // folders whose files a refresh changed
    int m_updateCount = 0;
    bool m_filled = false;
    // The notices of the current burst.
    std::unique_ptr<QObject> m_notices;
    QTimer* m_noticeTimer = nullptr;
    QSet<qint64> m_pendingTracks, m_pendingAlbums, m_pendingArtists;
    bool m_pendingFull = false;
    bool m_readAllAtEnd = false; // an inner bracket's end asked for a full read
    qint64 m_lastStatusMs = -1;  // window clock; -1: no text passed yet
};

// An update bracket of the file-system view an explorer shows, for the
// length of a job that changes many titles (nothing without a view).
class TFileSystemViewUpdate {
public:
    explicit TFileSystemViewUpdate(TMP3Explorer* explorer);
    ~TFileSystemViewUpdate();
    TFileSystemViewUpdate(const TFileSystemViewUpdate&) = delete;
    TFileSystemViewUpdate& operator=(const TFileSystemViewUpdate&) = delete;
    // Whether a view was bracketed (the end reads it again).
    bool Active() const { return m_view != nullptr; }

private:
    TMP3Explorer* m_explorer;
    TFileSystemView* m_view = nullptr;
};
