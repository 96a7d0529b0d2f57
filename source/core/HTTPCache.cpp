/*
 * Stores answers as files, one per key, and keeps a list of them with a running total so that old
 * or surplus ones can be dropped. SetCacheFolder starts a background scan that fills the list;
 * until it reports, m_totalSize is -1 and Contains, Get and Put wait. Get and Put move their entry
 * to the front of the list, and Purge deletes from the back. m_lock guards folder and list and
 * must be free while a scan is joined, because the scan thread takes it to report. An unlimited
 * cache keeps no list.
 */
#include "core/HTTPCache.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr char kSender[] = "THTTPCache";

// Turns backslashes into "/" and ends the path with one, so that names can be appended directly.
// An empty folder stays empty and does not become the root "/".
QString WithSlash(const QString& folder)
{
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// The part of a name before its extension (the last "." of the name).
QString BaseName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString ChangeExtension(const QString& name, const QString& ext)
{
    return BaseName(name) + ext;
}

// Entries of the cache lie at its top level and in the one-character folders
// of the two tree levels; other folders belong to someone else (the other
// caches live in named folders below the general one).
bool IsTreeFolderName(const QString& name)
{
    return name.size() == 1 && name != QLatin1String(".");
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void Raise(const QString& text)
{
    WriteLog(kSender, LOG_ERROR, text);
    throw EMelomark(text);
}

} // namespace

// Strictly greater, as a sort comparison requires: entries with equal dates compare false both
// ways, and the stable sort keeps their order.
bool CompareCacheItemsByDate(const TCacheListItem& a, const TCacheListItem& b)
{
    return a.lastAccess > b.lastAccess;
}

QString GetCacheSubfolder(const QString& cacheFolder, const QString& fileName)
{
    QString folder = WithSlash(cacheFolder);
    // A name such as ".xml" has nothing before its extension and stays at the top level.
    if (!BaseName(fileName).isEmpty()) {
        folder += fileName.at(0) + QLatin1Char('/');
        if (fileName.size() > 1)
            folder += fileName.at(1) + QLatin1Char('/');
    }
    // cleanPath drops "." levels: "a.xml" first gives "a/./", which becomes "a/". It also strips
    // the final slash, so that is added again.
    folder = WithSlash(QDir::cleanPath(folder));
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QString GetCacheFilePath(const QString& cacheFolder, const QString& fileName)
{
    const QString sub = GetCacheSubfolder(cacheFolder, fileName);
    return sub.isEmpty() ? QString() : sub + fileName;
}

// ---- scan ----

struct THTTPCache::ScanJob {
    std::atomic<bool> cancelled{false};
    QString folder;
    QDateTime oldest;
    bool withList = true;
    int generation = 0;
    qint64 total = 0;
    QList<TCacheListItem> list;

    // Polled between files and folders, so that a cancelled scan or a closing application does not
    // wait for the whole tree.
    bool Stopped() const { return cancelled || IsApplicationTerminating(); }

    void ScanFolder(const QString& dir, int level)
    {
        const QFileInfoList infos =
            QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        QStringList subFolders;
        for (const QFileInfo& fi : infos) {
            if (Stopped())
                return;
            if (fi.isSymLink())
                continue; // never follow or delete what a link points to
            if (fi.isDir()) {
                // The root is level 0 and the folders 0/ and 0/A/ are levels 1 and 2, so nothing
                // below the second tree level is visited.
                if (level < 2 && IsTreeFolderName(fi.fileName()))
                    subFolders << fi.absoluteFilePath();
                continue;
            }
            const QDateTime date = fi.lastModified();
            // This is where an unlimited cache drops old files, because Purge returns at once for
            // it.
            if (date < oldest) {
                QFile::remove(fi.absoluteFilePath());
                continue;
            }
            // An unlimited cache needs the total but no list.
            if (withList)
                list.append({fi.fileName(), date, fi.size()});
            if (level == 0 && !BaseName(fi.fileName()).isEmpty()) {
                // Files of the old flat layout move into the tree.
                const QString target = GetCacheFilePath(folder, fi.fileName());
                if (!target.isEmpty()) {
                    QFile::remove(target);
                    QFile::rename(fi.absoluteFilePath(), target);
                }
            }
            total += fi.size();
        }
        for (const QString& sub : subFolders) {
            if (Stopped())
                return;
            ScanFolder(sub, level + 1);
        }
    }

    void Run()
    {
        // Start-up must not wait for the disk.
        setpriority(PRIO_PROCESS, 0, 5);
        try {
            ScanFolder(folder, 0);
            // Purge relies on this order: it starts at the end of the list and stops at the first
            // entry that is recent enough.
            std::stable_sort(list.begin(), list.end(), CompareCacheItemsByDate);
        } catch (const std::exception& e) {
            LogException("TGetCacheInfoThread", QStringLiteral("Exception in CacheInfo.execute"), &e);
        }
    }
};

THTTPCache::THTTPCache(const QString& folder, int maxSizeMB, int maxAgeDays, std::recursive_mutex* lock, bool unlimited, bool zipped)
    : m_lock(lock ? lock : &m_ownLock), m_unlimited(unlimited), m_zipped(zipped)
{
    // Set directly first, so the SetMaxAgeDays call below sees no change. Both limits must stand
    // before SetCacheFolder, whose scan works out its cut-off date from the age.
    m_maxAgeDays = maxAgeDays;
    SetMaxSizeMB(maxSizeMB);
    SetMaxAgeDays(maxAgeDays);
    SetCacheFolder(folder);
}

THTTPCache::~THTTPCache()
{
    // The scan thread uses this object, so it has to end before the members go.
    StopScan();
}

bool THTTPCache::IsValidKey(const QString& key)
{
    // The key becomes part of a path, so anything that could lead out of the cache folder is
    // refused. The test for ".." looks at the whole key: "a..b" is refused as well.
    return !key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) &&
           !key.contains(QLatin1String("..")) && !key.contains(QChar(0)) && key != QLatin1String(".");
}

QString THTTPCache::FileNameOfKey(const QString& key) const
{
    return m_zipped ? ChangeExtension(key, QStringLiteral(".zip")) : key;
}

QString THTTPCache::CacheFolder() const
{
    // Taken again by methods that already hold it, such as Put through GetEntryPath, which is why
    // the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    return m_folder;
}

QList<TCacheListItem> THTTPCache::Entries() const
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    return m_entries;
}

QString THTTPCache::GetEntryPath(const QString& fileName) const
{
    // Creates the tree folders of the name as a side effect, even when the caller just wants to
    // look for the file. Empty when that fails.
    return GetCacheFilePath(CacheFolder(), fileName);
}

// Polls in steps of 20 ms, so a timeout of 50 ends after about 60. Call it without holding m_lock:
// the scan thread needs that lock to publish the total this loop waits for.
bool THTTPCache::WaitForScan(int timeoutMs)
{
    int waited = 0;
    while (m_totalSize < 0 && !IsApplicationTerminating()) {
        if (timeoutMs >= 0 && waited >= timeoutMs)
            break;
        QThread::msleep(20);
        waited += 20;
    }
    return m_totalSize >= 0;
}

bool THTTPCache::Contains(const QString& key)
{
    WaitForScan();
    // The enabled flag acts here alone: a disabled cache reports no entries, while Get and Put do
    // not look at the flag.
    if (!m_enabled || !IsValidKey(key))
        return false;
    const QString path = GetEntryPath(FileNameOfKey(key));
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Moves an entry to the front, or adds it there, with the current time. The old size leaves the
// total before the new one is added: with a total of 15, storing 7 bytes over an entry of 5 gives
// 10, then 17. Purge needs this front position to find the least recently used entries at the end.
void THTTPCache::TouchEntry(const QString& fileName, qint64 size)
{
    if (m_unlimited || m_totalSize < 0)
        return;
    RemoveListEntry(fileName);
    m_entries.insert(0, {fileName, QDateTime::currentDateTime(), size});
    m_totalSize += size;
}

void THTTPCache::Put(const QString& key, const QByteArray& data)
{
    // Waits before taking the lock, since the scan cannot report while the lock is held.
    WaitForScan();
    if (data.isEmpty())
        return;
    if (!IsValidKey(key))
        Raise(QStringLiteral("Refused cache key \"%1\"").arg(key));
    const QString fileName = FileNameOfKey(key);
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    const QString path = GetEntryPath(fileName);
    if (path.isEmpty())
        Raise(QStringLiteral("Could not create the cache folder for %1 in %2").arg(fileName, m_folder));
    qint64 size = 0;
    if (m_zipped) {
        // Written beside the entry and renamed over it, so that a broken
        // write never leaves a half archive under the key.
        const QString part = path + QStringLiteral(".part");
        bool ok;
        {
            TMiniZip zip;
            zip.SetZipFileName(part);
            ok = zip.AddString(data, key) == 0;
            // CloseArchives stands on the left of && so that it runs even after AddString has
            // failed.
            ok = zip.CloseArchives() && ok;
        }
        if (ok) {
            // QFile::rename does not overwrite an existing file, so the old entry has to go first.
            QFile::remove(path);
            ok = QFile::rename(part, path);
        }
        if (!ok) {
            QFile::remove(part);
            Raise(QStringLiteral("Could not write the cache entry %1").arg(path));
        }
        size = QFileInfo(path).size();
    } else {
        // QSaveFile writes to a temporary file and replaces the entry at commit, so a failed write
        // leaves the old content in place.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
            Raise(QStringLiteral("Could not write the cache entry %1: %2").arg(path, f.errorString()));
        size = data.size();
    }
    if (!m_unlimited && m_totalSize >= 0) {
        // Touch first, then purge: the new entry counts towards the total but is last in line for
        // removal. An entry that alone exceeds the size limit is still deleted again.
        TouchEntry(fileName, size);
        Purge();
    }
}

// Reads an entry and marks it as used, both in the list and on disk. The lock is held throughout,
// so a Put or Purge of the same cache cannot replace or delete the file between the checks and the
// read.
QByteArray THTTPCache::Get(const QString& key)
{
    WaitForScan();
    if (!IsValidKey(key))
        Raise(QStringLiteral("Refused cache key \"%1\"").arg(key));
    const QString fileName = FileNameOfKey(key);
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    const QString path = GetEntryPath(fileName);
    QByteArray result;
    qint64 size = 0;
    if (m_zipped) {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            Raise(QStringLiteral("No cache entry %1").arg(path));
        bool ok;
        {
            TMiniZip zip;
            zip.SetUnzipFileName(path);
            ok = zip.ExtractToMemory(key);
            if (ok)
                result = zip.MemoryStream();
        }
        if (!ok) {
            // A damaged entry is of no use: drop it so that it is fetched again.
            RemoveListEntry(fileName);
            QFile::remove(path);
            Raise(QStringLiteral("Unreadable cache entry %1 (removed)").arg(path));
        }
        size = QFileInfo(path).size();
    } else {
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
            Raise(QStringLiteral("Could not read the cache entry %1: %2").arg(path, f.errorString()));
        // An empty file gives an empty result and is not marked as used.
        if (f.size() == 0)
            return {};
        result = f.readAll();
        size = f.size();
        f.close();
    }
    {
        // The next scan takes the modification time as the last access, so this carries the order
        // of use over to the next start. ExistingOnly keeps the open from creating a file.
        QFile f(path);
        if (f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    TouchEntry(fileName, size);
    return result;
}

void THTTPCache::Delete(const QString& key)
{
    if (!IsValidKey(key))
        return;
    const QString fileName = FileNameOfKey(key);
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    // Removing the list entry first also takes its size off the total; a name that is not listed
    // changes nothing.
    RemoveListEntry(fileName);
    const QString path = GetEntryPath(fileName);
    if (!path.isEmpty() && QFileInfo(path).isFile() && !QFile::remove(path))
        WriteLog(kSender, LOG_WARN, QStringLiteral("Could not delete the cache entry %1").arg(path));
}

void THTTPCache::RemoveListEntry(const QString& fileName)
{
    if (m_unlimited)
        return;
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Matches without regard to case and stops at the first hit, whose size leaves the total.
        if (SameName(m_entries[i].fileName, fileName)) {
            m_totalSize -= m_entries[i].size;
            m_entries.removeAt(i);
            return;
        }
    }
}

// Deletes the file and its list entry together. When the file cannot be deleted the entry is
// dropped all the same and the result is false, so loops over the list still move on; the file is
// counted again if a later scan finds it.
bool THTTPCache::DeleteEntry(qsizetype index)
{
    if (m_unlimited)
        return true;
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    if (index < 0 || index >= m_entries.size())
        return false;
    const TCacheListItem item = m_entries[index];
    const QString path = GetEntryPath(item.fileName);
    bool ok = true;
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Could not delete the cache entry %1").arg(path));
        ok = false;
    }
    m_totalSize -= item.size;
    m_entries.removeAt(index);
    return ok;
}

// Drops expired entries first, then the least recently used ones until the total fits. Both loops
// run from the end of the list, so removing index i leaves the lower indexes valid. Does nothing
// while the scan has not reported.
void THTTPCache::Purge()
{
    if (m_unlimited)
        return;
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    if (m_totalSize < 0)
        return;
    // Widened before multiplying: as int, the product would overflow above 24855 days.
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-qint64(m_maxAgeDays) * 86400);
    int expired = 0;
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].lastAccess > limit)
            break;
        DeleteEntry(i);
        ++expired;
    }
    if (expired)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Number of expired records: %1").arg(expired));
    int removed = 0;
    // With a limit of 100 MB and entries of 60, 30 and 40 MB, newest first, the 40 goes, the total
    // falls to 90 and the loop stops.
    for (qsizetype i = m_entries.size() - 1; i >= 0 && m_totalSize > m_maxSize; --i) {
        DeleteEntry(i);
        ++removed;
    }
    if (removed)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Number of removed records because of cache-size: %1").arg(removed));
}

void THTTPCache::SetMaxSizeMB(int mb)
{
    // The cast comes first because 2048 MB in bytes no longer fits an int.
    m_maxSize = qint64(mb) * 1024 * 1024;
    Purge();
}

void THTTPCache::SetMaxAgeDays(int days)
{
    if (days == m_maxAgeDays)
        return;
    m_maxAgeDays = days;
    Purge();
}

void THTTPCache::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

// Asks the running scan to stop and waits for it. The handle is moved out under the mutex, so just
// one caller joins it. The caller must not hold m_lock: the thread takes it in
// ScanThreadTerminated, and the join would never return.
void THTTPCache::StopScan()
{
    std::thread t;
    {
        std::lock_guard<std::mutex> g(m_scanMutex);
        if (m_scanJob)
            m_scanJob->cancelled = true;
        t = std::move(m_scanThread);
    }
    if (t.joinable())
        t.join();
}

// Call StopScan first: assigning to a std::thread that is still joinable ends the program.
void THTTPCache::StartScan()
{
    auto job = std::make_shared<ScanJob>();
    {
        std::lock_guard<std::recursive_mutex> lock(*m_lock);
        // Copied under the lock, so that the thread works on its own values and does not read the
        // folder while it changes.
        job->folder = m_folder;
        job->oldest = QDateTime::currentDateTime().addSecs(-qint64(m_maxAgeDays) * 86400);
        job->withList = !m_unlimited;
        job->generation = ++m_generation;
    }
    std::lock_guard<std::mutex> g(m_scanMutex);
    m_scanJob = job;
    // The thread holds its own reference to the job, which therefore outlives a replaced
    // m_scanJob.
    m_scanThread = std::thread([this, job]() {
        job->Run();
        ScanThreadTerminated(job->generation, std::move(job->list), job->total, job->cancelled);
    });
}

// Runs on the scan thread. The list is stored before the total, because a total of 0 or more tells
// WaitForScan that the scan has ended. A cancelled scan still stores its partial result, which
// SetCacheFolder and Clear overwrite after the join.
void THTTPCache::ScanThreadTerminated(int generation, QList<TCacheListItem>&& list, qint64 total, bool cancelled)
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    // A scan of an older folder, or one overtaken by Clear, changes nothing.
    if (generation != m_generation)
        return;
    if (!m_unlimited)
        m_entries = std::move(list);
    m_totalSize = total;
    if (!cancelled) {
        try {
            Purge();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OnThreadTerminate"), &e);
        }
    }
}

void THTTPCache::SetCacheFolder(const QString& folder)
{
    const QString f = WithSlash(folder);
    {
        std::lock_guard<std::recursive_mutex> lock(*m_lock);
        // Folder names are compared exactly: two folders that differ in case
        // are different folders here.
        if (f == m_folder)
            return;
    }
    // Outside the lock, which the scan thread may need to finish. The fields are reset after this,
    // so that a late report cannot overwrite them.
    StopScan();
    if (IsApplicationTerminating())
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_lock);
        m_entries.clear();
        // Makes callers wait again until the scan started below has reported the new folder's
        // total.
        m_totalSize = -1;
        m_folder = f;
        if (!QDir().mkpath(f))
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not create the cache folder %1").arg(f));
    }
    StartScan();
}

void THTTPCache::ClearTree()
{
    // Deletes what the cache's layout holds and removes its emptied folders.
    const QString root = CacheFolder();
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const QString&, int)> clearDir = [&](const QString& dir, int level) {
        const QFileInfoList infos =
            QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& fi : infos) {
            // A link to a folder is removed as a file and not followed, so its target stays
            // untouched.
            if (fi.isDir() && !fi.isSymLink()) {
                if (level < 2 && IsTreeFolderName(fi.fileName())) {
                    clearDir(fi.absoluteFilePath(), level + 1);
                    // rmdir fails on a folder that is not empty, so one that still holds something
                    // else stays.
                    QDir().rmdir(fi.absoluteFilePath());
                }
            } else if (!QFile::remove(fi.absoluteFilePath())) {
                WriteLog(kSender, LOG_WARN, QStringLiteral("Could not delete %1").arg(fi.absoluteFilePath()));
            }
        }
    };
    if (!root.isEmpty())
        clearDir(root, 0);
}

void THTTPCache::Clear()
{
    // Comes before the lock for the same reason as in SetCacheFolder. When the application is
    // closing, nothing is deleted.
    StopScan();
    if (IsApplicationTerminating())
        return;
    try {
        std::lock_guard<std::recursive_mutex> lock(*m_lock);
        ++m_generation; // whatever the stopped scan would report is stale
        if (m_unlimited) {
            ClearUnlimited();
            return;
        }
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
            DeleteEntry(i);
        // A scan stopped early may not have listed every file.
        ClearTree();
        m_entries.clear();
        m_totalSize = 0;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("clear"), &e);
    }
}

void THTTPCache::ClearUnlimited()
{
    try {
        ClearTree();
        m_totalSize = 0;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ClearUnlimitedCache"), &e);
    }
}

// ---- the four process-wide caches ----

namespace {

struct ProcessCaches {
    // Declared before the caches, so it is destroyed after them: each cache holds a pointer to its
    // lock.
    std::recursive_mutex locks[4];
    std::unique_ptr<THTTPCache> caches[4];
};
std::mutex g_cachesMutex;
ProcessCaches& Caches()
{
    static ProcessCaches c;
    return c;
}

} // namespace

// Accepts the stored folder when it can be created and written to, otherwise falls back to the
// default. Surrounding blanks are cut: "  /mnt/c " gives "/mnt/c/". An empty value falls back
// without a warning.
QString ResolveHTTPCacheFolder(const QString& stored)
{
    const QString def = GetApplicationDataFolder() + QStringLiteral("HTTPCache/");
    QString f = WithSlash(stored.trimmed());
    if (!f.isEmpty() && QDir().mkpath(f) && QFileInfo(f).isWritable())
        return f;
    if (!f.isEmpty())
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cache folder %1 is not usable, using %2").arg(f, def));
    QDir().mkpath(def);
    return def;
}

// The defaults given here repeat the initial values of THTTPCacheConfig, so a change to one
// belongs in the other too.
THTTPCacheConfig ReadHTTPCacheConfig()
{
    const QString s = QStringLiteral("Settings/HTTPCACHE");
    THTTPCacheConfig c;
    c.cacheFolder = RegistryReadStringDefault(s, QStringLiteral("Cachefolder"), QString());
    c.cacheSize = RegistryReadIntegerDefault(s, QStringLiteral("CacheSize"), 1000);
    c.expireOffset = RegistryReadIntegerDefault(s, QStringLiteral("ExpireOffset"), 180);
    c.amsExpireOffset = RegistryReadIntegerDefault(s, QStringLiteral("AMSExpireOffset"), 3650);
    c.ytExpireOffset = RegistryReadIntegerDefault(s, QStringLiteral("YTExpireOffset"), 90);
    c.fpExpireOffset = RegistryReadIntegerDefault(s, QStringLiteral("FPExpireOffset"), 3650);
    c.useCache = RegistryReadBoolDefault(s, QStringLiteral("UseCache"), true);
    c.useAcoustIdCache = RegistryReadBoolDefault(s, QStringLiteral("UseAcoustIdCache"), true);
    c.useFingerprintCache = RegistryReadBoolDefault(s, QStringLiteral("UseFingerprintCache"), true);
    return c;
}

void ConfigureHTTPCaches(const THTTPCacheConfig& config)
{
    const QString root = ResolveHTTPCacheFolder(config.cacheFolder);
    struct CacheSetup {
        QString folder;
        bool zipped, unlimited;
        int age, sizeMB;
        bool enabled;
    };
    // The two zipped caches get at least 400 MB: a setting of 100 gives them 400, a setting of
    // 1000 gives 1000.
    const int big = std::max(config.cacheSize, 400);
    // The order is fixed by the accessors at the end, which pick the caches by index. The size of
    // the last one has no effect, as it is unlimited.
    const CacheSetup setups[4] = {
        {root, false, false, config.expireOffset, config.cacheSize, config.useCache},
        {root + QStringLiteral("AMS/"), true, false, config.amsExpireOffset, big, config.useAcoustIdCache},
        {root + QStringLiteral("YT/"), true, false, config.ytExpireOffset, big, true},
        {root + QStringLiteral("Fingerprint/"), false, true, config.fpExpireOffset, config.cacheSize, config.useFingerprintCache},
    };
    std::lock_guard<std::mutex> g(g_cachesMutex);
    ProcessCaches& pc = Caches();
    for (int i = 0; i < 4; ++i) {
        const CacheSetup& s = setups[i];
        if (!pc.caches[i]) {
            pc.caches[i] = std::make_unique<THTTPCache>(s.folder, s.sizeMB, s.age, &pc.locks[i], s.unlimited, s.zipped);
        } else {
            // Existing objects are kept, so pointers handed out earlier stay valid, and an
            // unchanged folder causes no new scan. Zipped and unlimited are fixed at creation.
            pc.caches[i]->SetCacheFolder(s.folder);
            pc.caches[i]->SetMaxSizeMB(s.sizeMB);
            pc.caches[i]->SetMaxAgeDays(s.age);
        }
        // Needed for new caches too, which start disabled.
        pc.caches[i]->SetEnabled(s.enabled);
    }
}

// Destroying a cache stops and joins its scan. Pointers from the accessors below are invalid
// afterwards, and the accessors return nullptr until the caches are configured again.
void FreeHTTPCaches()
{
    std::lock_guard<std::mutex> g(g_cachesMutex);
    for (auto& c : Caches().caches) {
        try {
            c.reset();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("FreeHTTPCaches"), &e);
        }
    }
}

THTTPCache* GeneralHTTPCache() { return Caches().caches[0].get(); }
THTTPCache* MusicRecognitionHTTPCache() { return Caches().caches[1].get(); }
THTTPCache* VideoSearchHTTPCache() { return Caches().caches[2].get(); }
THTTPCache* FingerprintHTTPCache() { return Caches().caches[3].get(); }
