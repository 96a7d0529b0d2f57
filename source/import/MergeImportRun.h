#pragma once
// The import run over folders and file lists (MergeScan.cpp: the walk, its
// passes over a folder's entries, file lists and the closing
// reorganisation check; MergeSideFiles.cpp: side files and the folder-wide
// artist and album; MergeDevices.cpp: portable devices; MergeScanNotEntered.cpp:
// folders whose names are no valid UTF-8 or whose paths are too long). Each music file
// goes through the import step; the passes' counters, the options and the
// results are the engine's context; the room's own state is the walk's.
#include "import/MergeContext.h"
#include "import/MergeImportStep.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAlbumStatItem;
class TAlbumStatList;
class TMergeImportStep;
class TMergeMaintenance;

class TMergeImportRun {
public:
    TMergeImportRun(TMergeContext& context, TMergeImportStep& importStep, TMergeMaintenance& maintenance);
    TMergeImportRun(const TMergeImportRun&) = delete;
    TMergeImportRun& operator=(const TMergeImportRun&) = delete;

    // Folders joined by ";"; exceptions propagate after the closing steps.
    void ScanFolder(const QString& folders, bool recurse, int untaggedFolderId, int samplerFolderId, int targetFolderId);
    void BeginImport(int totalFiles);
    // Entries are full paths, each with its target folder id (0 keeps the target).
    void ImportFileList(const QList<QPair<QString, int>>& files, int targetFolderId, int samplerFolderId,
                        int untaggedFolderId, const QStringList* iTunesIds = nullptr);
    // Closes a batch: reorganisation check, album recount, caches off.
    void CheckReorg();
    void InternalScanFolder(QList<QPair<QString, int>>* parentResults, const QString& folder, const QStringList* iTunesIds,
                            const QList<QPair<QString, int>>* fileList, bool recurse);
    int CountFiles(const QString& folders, bool recurse);
    int CountFolderFiles(const QString& folder, bool recurse);
    bool ScanFileExists(const QString& path);
    // Names a scan neither counts nor imports (settings files, thumbnails, backups).
    static bool IsScanSkippedName(const QString& name);
    // "folder.ini" of the folder asks to skip it (the folder by its bytes,
    // ending with "/").
    static bool FolderIniSkips(const QString& folder);
    static bool FolderIniSkipsNative(const QByteArray& folder);
    // The same for an open folder.
    static bool FolderIniSkipsAt(int folderFd);
    // A folder the walk lists but does not enter by its path: its name is no
    // valid UTF-8 (no QString path reaches into it, and a folder is not
    // renamed for an import: every file below would change with it), or its
    // path is longer than the system takes. Each file below it is answered
    // as refused, under its path with stray bytes escaped.
    struct TFolderNotEntered {
        // The folder's local path by its bytes (it may be longer than the
        // system takes), without a closing "/".
        QByteArray Path;
        bool TooLong = false;
    };
    // An entry found below such a folder: a file, or an entry that could not
    // be read (Error says why; Folder when it is a folder that could not be
    // opened).
    struct TEntryBelow {
        QByteArray Path;
        QString Error;
        bool Folder = false;
    };
    // Sorted file names of a folder; subfolder names go to subfolders. An
    // entry that cannot be taken by its path is listed all the same: with
    // refused given (the import's listing), it goes there with the reason by
    // the name listed, and a file whose name is no valid UTF-8 gets a valid
    // name first (when it cannot, its name with the bytes escaped is listed
    // and refused). A subfolder whose name is no valid UTF-8 or whose path is
    // too long goes to notEntered. A folder that cannot be listed gives no
    // names and its reason in *listError.
    QStringList ListScanFolder(const QString& folder, QStringList* subfolders, QString* listError = nullptr,
                               QHash<QString, QString>* refused = nullptr, QList<TFolderNotEntered>* notEntered = nullptr);
    // True when the folder's subfolder of that name is not scanned as a
    // folder of its own (tag backups, album metadata, folders of their own
    // information files).
    bool ScanPassesOverSubfolder(const QString& folder, const QString& name) const;
    // The name of the subfolder that holds album metadata, empty when there is none.
    static QString MetadataSubfolderName();
    // ---- Folders the walk does not enter by their paths (MergeScanNotEntered.cpp) ----
    // The entries below such a folder as the scan would take them, by their
    // bytes, each folder's names in order: skipped names, skipped folders
    // and folders entered before left out. The folders are opened relative
    // to their parents, so neither the depth nor the length of a path ends
    // the walk.
    QList<TEntryBelow> EntriesBelowFolderNotEntered(const TFolderNotEntered& folder);
    // Answers each of those entries as refused; counted is called after each.
    void AnswerFolderNotEntered(const TFolderNotEntered& folder, const std::function<void()>& counted);
    // The refusals of entries the import cannot read by their paths.
    static QString PathTooLongReason(qsizetype bytes);
    static QString FolderUnreadableReason(const QString& error);
    static QString EntryUnreadableReason(const QString& error);
    // The longest path, in bytes, that the system opens.
    static qsizetype MaxPathBytes();
    // False when the walk entered this folder (device and inode) before.
    bool EnterScanFolderOnce(const QString& folder);
    void ReadScanLimits(int minFilesDefault);
    void PrepareScanRun();
    void RunReorgCheck();
    // Portable devices of the scan, folder-backed (MergeDevices.cpp).
    static QString PortableDeviceRoot();
    static QStringList PortableDevices();
    static bool IsPortableDevicePath(const QString& path);
    // The local file of a device path; empty when it leaves the device tree.
    static QString DeviceLocalPath(const QString& devicePath);
    QString ScanLocalPath(const QString& path) const;
    void OpenPortableDevice(const QString& deviceFolder, QString& localRoot);
    TImportFileResult ImportFromPortableDevice(const QString& deviceFile, QStringList* otherFiles, bool forceImport);

    // ---- Side files and unknown-artist pass of the scan (MergeSideFiles.cpp) ----
    // Registers a folder's side files as files of its albums (data type 2),
    // of its one artist (1) or of neither (3); true when one was registered.
    // perArtist: the artists came from subfolders, so a file without a
    // single artist belongs to neither.
    bool AttachFolderFiles(const QStringList& files, const QList<QPair<QString, int>>& artists,
                           const QList<QPair<QString, int>>& albums, bool perArtist);
    // The folder-wide artist and album for a folder's files without them;
    // artistUnknown / albumUnknown come in as the folder's flags.
    bool CheckUnknownArtistAlbum(const TAlbumStatList& stats, QString& artist, bool& artistUnknown, bool& albumUnknown,
                                 QString& album);
    // Artists and albums of library titles under the file's folder (or its parent).
    static void ArtistsAlbumsUnderFolder(const QString& file, QList<QPair<QString, int>>& artists,
                                         QList<QPair<QString, int>>& albums);


private:
    // Steps of InternalScanFolder (MergeScan.cpp): the passes over a folder's
    // entries and what the folder's results give its side files and parent.
    struct TScanFolderState;
    void scanBeginPass(TScanFolderState& sc);
    QList<QPair<QString, int>> scanPassEntries(TScanFolderState& sc);
    void scanImportEntry(TScanFolderState& sc, int pass, int index, const QPair<QString, int>& entry);
    void scanCountAlbumFile(TScanFolderState& sc, int pass, const QString& albumKey, int artistId, bool compilation);
    void scanCountHandledFile(TScanFolderState& sc, bool refused);
    bool scanIsCompilationCandidate(const TAlbumStatItem* a) const;
    // True when another pass over the folder follows; else the pass is committed.
    bool scanEndPass(TScanFolderState& sc, int pass);
    // True when the folder's one artist and album will be given to the files without them.
    bool scanFolderArtistAlbumFallback(TScanFolderState& sc);
    void scanStoreCompilationNames(TScanFolderState& sc);
    void scanRecalcStatsIfDue();
    void scanAttachSideFilesBelow(TScanFolderState& sc, const QList<QPair<QString, int>>& albumList);
    void scanAnswerFoldersNotEntered(TScanFolderState& sc);
    // The folder's own files (its passes), or null when the walk passes over
    // the folder; then what its results give its side files and its parent,
    // before its subfolders are walked and after.
    std::unique_ptr<TScanFolderState> scanFolderOwnFiles(const QString& folder, const QStringList* iTunesIds,
                                                         const QList<QPair<QString, int>>* fileList);
    void scanAttachOwnResults(TScanFolderState& sc, QList<QPair<QString, int>>* parentResults);
    void scanCloseFolder(TScanFolderState& sc, QList<QPair<QString, int>>* parentResults, bool recurse);


    TMergeContext& C;
    TMergeImportStep& m_importStep;
    // The artist splits and the disc numbering after a run.
    TMergeMaintenance& m_maintenance;
    // Commits the outer transaction, or with whenDue only once the folders
    // released since the last commit are due to be stored (a folder scan
    // stores a few at a time); OnFoldersStored reports the stored ones.
    void StoreFolders(bool whenDue);
    void noteFolderReleased(bool withFiles);

    // The folders (device and inode) the walk entered.
    QSet<QPair<quint64, quint64>> m_scanVisited;
    bool m_recalcStats = false;
    // The track count of the last statistics rebuild of this run, not yet
    // stored (-1: none); RunReorgCheck stores it.
    int m_analyzedTracks = -1;
    void rebuildStatistics();
    // While a folder scan walks its folders: finished folders are stored
    // together, up to bounds (MergeScan.cpp).
    bool m_batchFolderCommits = false;
    // The level that holds the finished folders not yet stored is open.
    bool m_batchLevelOpen = false;
    int m_unstoredFolders = 0;
    // Of those, the folders whose pass took files: the ones the bound counts.
    int m_unstoredFilledFolders = 0;
    qint64 m_unstoredSinceMs = 0;
    // The bounds of such a batch: folders, and time since its first folder.
    int m_commitFolders = 64;
    int m_commitDelayMs = 1000;
};
