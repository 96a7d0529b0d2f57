#pragma once
// The library compared with the music files below one base folder: files on
// disk that the library lacks (new), library rows whose file is gone
// (missing) and, with tag comparison, files whose tags differ from the
// library's values (changed). The database phase runs on the caller's thread
// (FillFileMap); the walk of the folder runs on a TScanFolderThread that
// never touches the database.
#include "maintenance/CancellableBackgroundThread.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TID3Access;

// One path, from the library, from the disk, or both.
struct TFileItem {
    bool Listed = true;
    QStringList TrackIds; // own row id first, then further rows of the path
    int ArtistId = -1, AlbumId = -1, FolderId = -1;
    QString Artist, Album, AlbumArtist, Title, Genre;
    int TrackNumber = 0, Year = 0;
    int FirstReleaseYear = -1;
    int Rating = 0;
    int DiscNumber = 0, DiscCount = 0;
    bool Preview = false;
    bool Compilation = false;
    QString Conductor, Composer, Orchestra;
    int BPM = 0;
    QString Comment;
    float TrackGain = -100, AlbumGain = -100;
    int Bitrate = 0, SampleRate = 0, ChannelMode = 0, FileSize = 0, PictureCount = 0;
    QString RemixArtist, Lyrics;
    QByteArray ArtistMBID, AlbumMBID, AlbumMBType, PUID;
    bool Changed = false;
    QString Path;
    bool Metadata = false;
    bool Playlist = false;
    bool OutsideBase = false;
    bool Deleted = false;
    bool Found = false;
    bool Selected = true;
    bool TagsLoaded = false;
    QByteArray MD5;
    int TrackId = -1;
    QString Differences;
};

using TFileItemList = QList<TFileItem*>;

class TCompareArchive;

class TScanFolderThread : public TCancellableBackgroundThread {
public:
    TScanFolderThread(TCompareArchive* owner);
    ~TScanFolderThread() override;

protected:
    void executeInternal() override;

private:
    friend class TCompareArchive;
    void scanFolder(const QString& folder);
    void classifyItem(TFileItem* item);
    void compIDTags(const QString& path, TFileItem* item);
    bool inUnreadableFolder(const QString& path);

    TCompareArchive* m_owner;
    QString m_base;
    bool m_compareTags = false, m_comparePreviews = false, m_checkModTime = false;
    double m_referenceDate = 0;
    std::unique_ptr<TID3Access> m_access;
    int m_filesSeen = 0;
    int m_sorted = 0, m_total = 0;
    double m_lastStatus = 0, m_lastProgress = 0;
    std::mutex m_unreadableLock;
    QStringList m_unreadable; // folders that could not be listed
};

class TCompareArchive {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    using TStatus = std::function<void(const QString& text)>;
    using TFinished = std::function<void(TCompareArchive* comparison)>;

    TCompareArchive(const QString& baseFolder, const TProgress& progress, const TStatus& status,
                    const TFinished& finished);
    ~TCompareArchive();
    TCompareArchive(const TCompareArchive&) = delete;
    TCompareArchive& operator=(const TCompareArchive&) = delete;

    // The trimmed text with a trailing "/"; an empty text or "/" alone
    // becomes a folder below the data folder that does not exist, so that no
    // tree is walked.
    void SetBaseFolder(const QString& folder);
    const QString& BaseFolder() const { return m_base; }
    // True when the estimated need fits into the available memory.
    bool CheckMemory() const;
    static double EstimateMemoryMB(int titles, bool compareTags);

    // Options, set before Run.
    bool CompareTags = false;
    bool ComparePreviews = false;
    bool CheckModificationTime = false;
    double ReferenceDate = 0; // whole days
    QString TitleFilter, MetadataFilter;

    // The database phase on the calling thread; returns the scan thread,
    // created suspended and self-freeing, which the caller starts (Start()).
    TScanFolderThread* Run();
    void Cancel();
    // Frees a scan thread that Run returned and that is not to be started.
    void DiscardThread();
    bool Cancelled() const { return m_cancelled.load(); }
    // The scan thread's end (main thread): the map is cleared and the
    // finished callback runs.
    void ScanFinished();
    bool IsFinished() const { return m_finished.load(); }
    TScanFolderThread* ScanThread() const { return m_thread; }

    TProgress OnProgress;
    TStatus OnStatus;
    TFinished OnFinished;

    // Results, valid after ScanFinished.
    TFileItemList NewFiles, MissingFiles, ChangedFiles;
    // Zero-byte files the library knows: reported, never taken for missing.
    TFileItemList EmptyFiles;
    int TitleCount() const { return m_titleCount; }

    // Inside the base by whole path components, ignoring letter case.
    bool IsInsideBase(const QString& path) const;

    // The library's text normalised for comparison: trimmed, every line
    // break as CR LF.
    static QString NormaliseText(const QString& text);

private:
    friend class TScanFolderThread;
    void FillFileMap();
    TFileItem* NewItem();
    void AddToMap(TFileItem* item);
    void progress(int p, int m);

    QString m_base;
    int m_titleCount = 0;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    QHash<QString, TFileItem*> m_map; // case-folded path -> item
    QList<TFileItem*> m_items;        // owned
    TScanFolderThread* m_thread = nullptr;
};

// The rows the comparison's results change, as the result window's
// "Ausführen" and the watched-folder worker apply them. Every step works on
// the selected items of its list (hidden ones left out by the caller).
class TCompareApply {
public:
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& text)> OnStatus;
    // Elapsed and remaining time of the import (day fractions; remaining
    // negative while unknown).
    std::function<void(double elapsed, double remaining)> OnTimeInfo;
    std::function<bool()> Cancelled; // may be empty
    int ImportedFiles = 0;
    bool RefreshNeeded = false;

    // Rows of missing files leave the library: titles through the merge
    // engine's immediate delete (additional artists, tag assignments and
    // check results go with them), metadata rows by id. A zero-byte file the
    // library knows is reported (returned), never removed.
    QStringList RemoveMissing(const TFileItemList& items);
    // New files imported, folder by folder; inside a library folder in place.
    void ImportNew(const TFileItemList& items, bool metadata, bool playlists);
    // The file's tag values become the library's.
    void TakeOverChanges(const TFileItemList& items);
    // The library's values go back into the files at the next commit.
    void SetChangedToPreview(const TFileItemList& items);
    // All three on every selected item, as the watched-folder worker runs it.
    void ApplyAll(TCompareArchive& c);

private:
    bool cancelled() const { return Cancelled && Cancelled(); }
    void status(const QString& t) const
    {
        if (OnStatus)
            OnStatus(t);
    }
};
