#pragma once
// The import run over folders and file lists (MergeScan.cpp: the walk, its
// passes over a folder's entries, file lists and the closing
// reorganisation check; MergeSideFiles.cpp: side files and the folder-wide
// artist and album; MergeDevices.cpp: portable devices; MergeScanUnnamed.cpp:
// folders whose names are no valid UTF-8). Each music file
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
    // Sorted file names of a folder; subfolder names go to subfolders. With
    // unnamed given (the import's listing), a file whose name is no valid
    // UTF-8 gets a valid name first; when it cannot, its name with the bytes
    // escaped is listed and goes into unnamed with the reason. A subfolder
    // whose name is no valid UTF-8 goes, by its bytes, to unnamedFolders.
    QStringList ListScanFolder(const QString& folder, QStringList* subfolders, bool reportErrors,
                               QHash<QString, QString>* unnamed = nullptr, QList<QByteArray>* unnamedFolders = nullptr);
    // ---- Folders whose names are no valid UTF-8 (MergeScanUnnamed.cpp) ----
    // No QString path reaches into them, and a folder is not renamed for an
    // import (every file below would change with it): each file below is
    // answered as refused under its path with the bytes escaped.
    // The files below the folder (by their bytes, sorted), as the scan would
    // take them: skipped names, skipped folders and folders entered before
    // left out.
    QList<QByteArray> FilesBelowUnnamedFolder(const QByteArray& folder);
    // Answers each of those files as refused; counted is called after each.
    void AnswerUnnamedFolder(const QByteArray& folder, const std::function<void()>& counted);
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
    QList<QPair<QString, int>> scanPassEntries(TScanFolderState& sc, int pass);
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
    void scanAttachFolderResults(TScanFolderState& sc, QList<QPair<QString, int>>* parentResults, bool recurse);
    void scanAttachSideFilesBelow(TScanFolderState& sc, const QList<QPair<QString, int>>& albumList);
    void scanAnswerUnnamedFolders(TScanFolderState& sc);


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
