#pragma once
// Disk cache of web-service answers: one file per key in a two-level folder
// tree below the cache folder (key 0A1B2C.xml lies in 0/A/), optionally as a
// one-entry zip archive, purged by age and by total size (least recently used
// first). A background scan builds the entry list when the folder is set.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct TCacheListItem {
    QString fileName;     // without folder
    QDateTime lastAccess; // last store or read (scanned files: modification time)
    qint64 size = 0;
};

// Sort order of the entry list: latest access first.
bool CompareCacheItemsByDate(const TCacheListItem& a, const TCacheListItem& b);

// The folder of a cache file name (created on the way): the cache folder plus
// the name's first and second character as folder levels. Empty when the
// folder cannot be created.
QString GetCacheSubfolder(const QString& cacheFolder, const QString& fileName);
QString GetCacheFilePath(const QString& cacheFolder, const QString& fileName);

class THTTPCache {
public:
    // lock: shared with the creator (may be nullptr: the cache has its own).
    // Starts the first scan; the cache stays disabled until SetEnabled.
    THTTPCache(const QString& folder, int maxSizeMB, int maxAgeDays, std::recursive_mutex* lock, bool unlimited, bool zipped);
    ~THTTPCache();
    THTTPCache(const THTTPCache&) = delete;
    THTTPCache& operator=(const THTTPCache&) = delete;

    // Keys are file names: a key with a folder separator or ".." is refused
    // (Contains answers false, Put and Get raise EMelomark).
    static bool IsValidKey(const QString& key);
    // The file name of a key: the key, or with ".zip" as extension when zipped.
    QString FileNameOfKey(const QString& key) const;

    bool Contains(const QString& key);
    // Raises EMelomark when the entry is missing or unreadable.
    QByteArray Get(const QString& key);
    // Raises EMelomark when the entry cannot be written. Empty data is ignored.
    void Put(const QString& key, const QByteArray& data);
    void Delete(const QString& key);
    // Deletes every entry; never raises.
    void Clear();

    void SetCacheFolder(const QString& folder);
    void SetMaxSizeMB(int mb);
    void SetMaxAgeDays(int days);
    void SetEnabled(bool enabled);

    bool Enabled() const { return m_enabled; }
    QString CacheFolder() const;
    qint64 TotalSize() const { return m_totalSize; }
    qint64 MaxSize() const { return m_maxSize; }
    int MaxAgeDays() const { return m_maxAgeDays; }
    bool Unlimited() const { return m_unlimited; }
    bool Zipped() const { return m_zipped; }
    // A copy of the entry list, most recently used first.
    QList<TCacheListItem> Entries() const;

    // Waits until the scan has ended (or the application terminates, or
    // timeoutMs passes when not negative); true when the total is known.
    bool WaitForScan(int timeoutMs = -1);
    QString GetEntryPath(const QString& fileName) const;
    void Purge();

private:
    struct ScanJob;
    bool DeleteEntry(qsizetype index);
    void RemoveListEntry(const QString& fileName);
    void StopScan();
    void StartScan();
    void ScanThreadTerminated(int generation, QList<TCacheListItem>&& list, qint64 total, bool cancelled);
    void ClearUnlimited();
    void ClearTree();
    void TouchEntry(const QString& fileName, qint64 size);

    std::atomic<bool> m_enabled{false};
    QString m_folder;
    std::atomic<qint64> m_totalSize{-1};
    QList<TCacheListItem> m_entries;
    std::atomic<int> m_maxAgeDays{0};
    mutable std::recursive_mutex m_ownLock;
    std::recursive_mutex* m_lock;
    std::atomic<qint64> m_maxSize{0};
    bool m_unlimited;
    bool m_zipped;

    std::mutex m_scanMutex; // guards the scan thread handle and its job
    std::thread m_scanThread;
    std::shared_ptr<ScanJob> m_scanJob;
    std::atomic<int> m_generation{0};
};

// The four process-wide caches, configured from plain values (the settings
// model hands them over when it loads).
struct THTTPCacheConfig {
    QString cacheFolder; // empty or not creatable: the data folder plus "HTTPCache/"
    int cacheSize = 1000;
    int expireOffset = 180;
    int amsExpireOffset = 3650;
    int ytExpireOffset = 90;
    int fpExpireOffset = 3650;
    bool useCache = true;
    bool useAcoustIdCache = true;
    bool useFingerprintCache = true;
};
// The values stored under Settings/HTTPCACHE of the settings store.
THTTPCacheConfig ReadHTTPCacheConfig();
// The cache folder that a stored value stands for, ending with "/".
QString ResolveHTTPCacheFolder(const QString& stored);
// Creates the four caches, or gives existing ones the new folder, limits and
// enabled flags.
void ConfigureHTTPCaches(const THTTPCacheConfig& config);
void FreeHTTPCaches();
// nullptr until ConfigureHTTPCaches has run.
THTTPCache* GeneralHTTPCache();
THTTPCache* MusicRecognitionHTTPCache();
THTTPCache* VideoSearchHTTPCache();
THTTPCache* FingerprintHTTPCache();
