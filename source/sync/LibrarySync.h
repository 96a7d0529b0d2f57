#pragma once
// TLibrarySync carries a library (the tracks of one user tag) onto a target
// folder or a folder of a portable device and keeps that copy current: it
// compares what the target holds with the selection, moves, copies or
// transcodes what changed, removes what left the library, carries deletions
// on the target back into the library and imports files that appeared there.
// One object serves one run on the main thread; the wizard (or mmkcli) sets
// the options, calls Synchronize once and reads the results.
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TMP3Item;
class TMerge;
class TPortableDeviceManager;

struct TAlbumMetadataInfo {
    QString AlbumName, AlbumArtist, ArtistName;
    bool Sampler = false;
    int FolderID = -1, ArtistID = -1, Year = 0;
    QString Orchestra, Conductor, Composer, Comment, Genre;
};

class TLibrarySync {
public:
    TLibrarySync();
    ~TLibrarySync();
    TLibrarySync(const TLibrarySync&) = delete;
    TLibrarySync& operator=(const TLibrarySync&) = delete;

    // ---- options
    bool IncludeArtist = true, IncludeAlbum = true, UseSubcategories = true, UseGenre = false, UseFolder = true;
    QString StandardMask, SamplerMask;
    bool UseFolderDefaults = false, UseMaskDefaults = false;
    bool SyncAlbumCovers = true, SyncPlaylists = true, CreatePlaylists = false;
    bool UseFixedPlaylistName = true, AutoPlaylistName = false;
    bool Overwrite = true, CopyAll = false, IgnoreReadOnly = true, CheckFreeSpace = true;
    int BacksyncMode = 0;
    bool ImportNewFiles = false;
    bool Transcode = false, TranscodeSameType = false;
    QString CommandLine, Extension;
    bool WriteWav = false;
    bool SimulateOnly = false;
    int AfterSyncAction = 0;
    QString MaskArtist, MaskAlbum, MaskAlbumSampler;

    void SetIncludeArtist(bool v) { IncludeArtist = v; }
    void SetIncludeAlbum(bool v) { IncludeAlbum = v; }
    void SetUseSubcategories(bool v) { UseSubcategories = v; }
    void SetUseFolder(bool v) { UseFolder = v; }
    void SetStandardMask(const QString& v) { StandardMask = v; }
    void SetSamplerMask(const QString& v) { SamplerMask = v; }
    void SetSyncAlbumCovers(bool v) { SyncAlbumCovers = v; }
    void SetSyncPlaylists(bool v) { SyncPlaylists = v; }
    void SetCreatePlaylists(bool v) { CreatePlaylists = v; }
    void SetOverwrite(bool v) { Overwrite = v; }
    void SetIgnoreReadOnly(bool v) { IgnoreReadOnly = v; }
    void SetCheckFreeSpace(bool v) { CheckFreeSpace = v; }
    void SetTranscode(bool v) { Transcode = v; }
    void SetTranscodeSameType(bool v) { TranscodeSameType = v; }
    void SetCommandLine(const QString& v) { CommandLine = v; }
    void SetExtension(const QString& v);

    // ---- callbacks
    std::function<void(const QString&)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(int step, int count)> OnStep;
    void SetOnStatus(std::function<void(const QString&)> f) { OnStatus = std::move(f); }
    void SetOnProgress(std::function<void(int, int)> f) { OnProgress = std::move(f); }
    void SetOnStep(std::function<void(int, int)> f) { OnStep = std::move(f); }

    // ---- results
    bool Completed = false;
    int ImportedCount = 0, RemovedCount = 0;
    bool FilesImported = false;
    QStringList ErrorList;
    QString LogFileName;
    // What the run did, for callers that show a summary.
    int CopiedCount = 0, MovedCount = 0, UnchangedCount = 0, DeletedCount = 0;

    // ---- operations
    void Synchronize(int tagId, const QString& targetPath, bool allowDeletion);
    void Cancel();
    void LoadLibraryTracks(int tagId, const QString& extraCondition);
    QString GetTargetFileName(TMP3Item* item);
    TAlbumMetadataInfo* GetAlbumMetadataInfo(int albumId);
    QString GetFolderMask(int folderId);
    QString GetFolderSubpath(int folderId);
    bool NeedsTranscoding(const QString& fileName) const;
    qint64 GetTotalCopySize() const;

    // A target path whose every name fits the target's file system: 255
    // bytes of UTF-8 (extension kept), FAT's forbidden characters replaced
    // on FAT targets. The root part is left as it is.
    static QString FitTargetPath(const QString& path, const QString& root, bool fatNames);
    // The file system of a folder (its nearest existing parent) is a FAT one.
    static bool IsFatFileSystem(const QString& folder);
    static QString GetFileHeadMD5(const QString& fileName);
    // A test hook: called after each file of the copy step with its target.
    std::function<void(const QString& target)> AfterFileTransferred;

private:
    struct TWorkEntry {
        QString Target;
        TMP3Item* Item = nullptr;
    };

    // steps
    void OpenLogFile();
    void WriteLogLine(const QString& line);
    void WriteLog(const QString& label, const QString& text);
    void LoadPreviewTracks();
    void LoadRemovedTracks();
    bool ScanTargetFolder(const QString& folder, bool recursive);
    // The head comparisons a folder target's run will ask for: the recorded
    // copy of every record that has one against its source, made on helper
    // threads while the main thread names the targets.
    void CompareHeadsAhead();
    // The result CompareHeadsAhead found for the record's copy at `recorded`
    // (whose key is `recordedKey`): 1 same head, 0 not, -1 none (not
    // compared, or the copy was moved or replaced since).
    int HeadComparedAhead(const TMP3Item* item, const QString& recorded, const QString& recordedKey) const;
    bool ScanDeviceFolder(const QString& folder);
    void CompareTarget();
    bool CompareTrack(TMP3Item* item, const QString& key, const QString& computed);
    void BacksyncRemovedFiles();
    void BacksyncRemovedTrack(TMP3Item* item);
    void DeleteRemovedTrackFiles();
    void DeleteSurplusFiles();
    void DeleteSurplusFile(const QString& path);
    void DeleteSurplusDeviceFile(const QString& path);
    // True when the folder went (it was empty, or held only empty folders).
    bool RemoveEmptyFolders(const QString& folder);
    void RemoveEmptyDeviceFolders(const QString& folder);
    void ImportNewTargetFiles();
    void CreateFolderPlaylists();
    void CreateFolderPlaylist(const QString& folder);
    void CopyFiles();
    void TransferFiles(QList<TWorkEntry>& work);
    void TransferOne(const TWorkEntry& entry);
    bool CopyFileToDevice(const QString& devicePath, const QString& localFile, const QString& contentType);
    void FixTargetCase(bool success, const QString& source, int& errorCode, bool& logMark, const QString& target);
    void RegisterCopyResult(bool success, bool logMark, int errorCode, const QString& source, const QString& target,
                            TMP3Item* item, const QString& errorText);
    bool TargetExists(const QString& path) const;
    bool MoveTargetFile(const QString& from, const QString& to, int& errorCode);
    // durable false leaves syncing the copy to the batch (flushTransferBatch).
    bool CopyToFolderTarget(const QString& source, const QString& target, int& errorCode, QString& errorText,
                            bool durable = true);
    // The copy of the copy step: the open source's bytes into a part file
    // beside the target, renamed into place and left open in the batch, whose
    // flush syncs it.
    bool CopyIntoBatch(int sourceFd, const QString& source, const QString& target, int& errorCode,
                       QString& errorText);
    // Adds a file written outside CopyIntoBatch (a transcoded one) to the batch.
    void AddToBatch(const QString& path, int fd, qint64 bytes);
    // The target folder exists (made on first use in a run, then known);
    // false with errno set when it cannot be made.
    bool EnsureTargetFolder(const QString& folder);
    // Syncs the batch's files; the paths whose data did not reach the disk.
    QStringList SyncBatchFiles();
    // Writes the batch's copies and their folder entries to disk, then lets
    // the library rows name them: a sync that stops at any moment leaves no
    // row naming a file that is not on disk.
    void flushTransferBatch();
    bool TranscodeTo(TMP3Item* item, const QString& source, const QString& output, QString& errorText);
    QString ComputedPath(TMP3Item* item);
    // GetTargetFileName, computed once per record and run where the name does
    // not depend on the order of the calls (a name template with a sequence
    // number is computed on every call, as it counts them).
    QString TargetNameOf(TMP3Item* item);
    QString ComputeTargetFileName(TMP3Item* item, bool& counted);
    QString NormalizeAlbumName(const QString& album) const;
    void DoStatus(const QString& text);
    void DoStep(int step, int count);
    void DoProgress(int position, int maximum);
    void ClearItems();
    void AddItem(TMP3Item* item);
    void RemoveItem(const QString& key);
    static QString Key(const QString& path) { return path.toCaseFolded(); }

    int m_tagId = -1;
    QString m_targetPath;
    QString TargetRoot;
    bool m_device = false;
    bool m_fatNames = false;
    QString m_deviceId;
    std::unique_ptr<TPortableDeviceManager> m_devices;
    std::unique_ptr<TMerge> m_merge;

    QHash<QString, TMP3Item*> Items;  // case-folded source file -> record (owned)
    QStringList m_itemOrder;          // keys in selection order
    QHash<QString, qint64> TargetFiles;  // case-folded target path -> size
    QHash<QString, QString> m_targetNames;  // case-folded -> path as found
    QHash<QString, qint64> MatchedFiles;
    QSet<QString> PlaylistFolders;
    QSet<QString> PreviewTracks;
    QHash<QString, int> ImportedTracks;
    QList<QPair<QString, int>> m_importedFiles;
    QSet<int> SelectedTracks;
    QSet<QString> m_foundOnTarget;  // keys of records whose copy is on the target
    QList<QPair<int, QString>> m_removedTracks;
    QHash<int, TAlbumMetadataInfo*> m_albumInfo;
    QHash<int, QString> m_folderMasks, m_folderPaths;
    QStringList m_removal;
    int m_pathCounter = 0;
    int m_movedCount = 0;
    qint64 m_deletedBytes = 0;
    std::atomic<int> m_cancel{0};
    std::atomic<bool> m_copyCancel{false};
    // The batch of the copy step: files written but not synced (open, with
    // the file system they are on), their folders, and the rows (target,
    // track id) that wait for them.
    struct TUnsyncedFile {
        QString Path;
        int Fd = -1;
        quint64 Device = 0;
    };
    QList<TUnsyncedFile> m_unsyncedFiles;
    QSet<QString> m_unsyncedFolders;
    // Target folders that exist, with their file system, for this run.
    QHash<QString, quint64> m_readyFolders;
    struct TCachedName {
        QString AlbumName;
        QString Path;
    };
    QHash<const TMP3Item*, TCachedName> m_nameCache;
    QHash<QString, QString> m_folderNames;  // values of a folder name -> the folder, for this run
    struct THeadCheck {
        const TMP3Item* Item = nullptr;
        QString Recorded, Source;
        qint64 Size = 0;
        int Same = -1;
    };
    std::vector<THeadCheck> m_headChecks;
    QHash<const TMP3Item*, int> m_headCheckOf;  // record -> index in m_headChecks
    QSet<QString> m_movedTargets;  // keys of target paths a move took or replaced in this run
    QList<QPair<QString, int>> m_pendingRows;
    qint64 m_unsyncedBytes = 0;
    int m_batchError = 0;  // errno of the first file of the last batch that did not sync
    qint64 m_lastProgress = 0;
    int m_position = 0, m_total = 0;
    std::unique_ptr<QFile> m_log;
};
