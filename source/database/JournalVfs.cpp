#include "database/JournalVfs.h"

#include "core/Logging.h"

#include <QString>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include <sqlite3.h>
#include <sys/stat.h>

// Why this layer exists: the library runs with journal_mode=PERSIST, so its
// journal file stays between transactions. SQLite still closes the journal
// when a transaction ends and opens it again with the create flag for the
// next one, and a journal opened with the create flag gets its directory
// synced on its first sync, since SQLite cannot tell whether the file was
// just made. A folder scan commits once per folder, so that is one needless
// directory fsync per folder.
//
// Why durability is unchanged: the directory sync exists so that the
// journal's directory entry is on disk before the database file is written;
// otherwise a power cut could leave a half-written database without the
// journal that repairs it. A journal is opened here without the create flag
// only when
//  - this process opened that same path with the create flag before, and
//    SQLite synced that file successfully (that first sync is the one that
//    syncs the directory), and
//  - the file is still the same one (same device and inode) when the next
//    transaction opens it.
// So the entry being reused is one this process made durable. SQLite opens
// the journal while it holds at least the RESERVED lock of the database, so
// no other SQLite connection deletes or creates the journal between our
// check and our open. A journal another process deleted and created again
// is created through that process's SQLite, which syncs the directory on
// its own first sync (before it writes the database); and if our open
// without the create flag fails (the file went away after all), it is done
// again with the original flags, which is exactly SQLite's own path.
// Everything else (other files, hot-journal rollback, deletes) goes to the
// platform layer unchanged.

namespace {

const char* kSender = "JournalVfs";
const char* kVfsName = "melomark-unix";

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;
std::atomic<long long> g_reopens{0};

struct FileId {
    dev_t dev;
    ino_t ino;
};

std::mutex g_mutex;
std::unordered_map<std::string, FileId>& Durable()
{
    static std::unordered_map<std::string, FileId> map;
    return map;
}

bool StatFile(const char* path, FileId& id)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return false;
    id = FileId{st.st_dev, st.st_ino};
    return true;
}

void Forget(const char* path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Durable().erase(path);
}

bool IsDurable(const char* path)
{
    FileId now{};
    const bool exists = StatFile(path, now);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Durable().find(path);
    if (it == Durable().end())
        return false;
    if (!exists || it->second.dev != now.dev || it->second.ino != now.ino) {
        Durable().erase(it);
        return false;
    }
    return true;
}

// ---- a journal opened with the create flag: watched until its first sync ----

struct WatchedJournal {
    sqlite3_file file; // pMethods = &kWatchedMethods
    sqlite3_file* real;
    char* path; // malloc'd; null once the sync was seen
};

constexpr int Round8(int n) { return (n + 7) & ~7; }
constexpr int kWatchedHeader = Round8(int(sizeof(WatchedJournal)));

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<WatchedJournal*>(f)->real; }

int wClose(sqlite3_file* f)
{
    auto* w = reinterpret_cast<WatchedJournal*>(f);
    const int rc = w->real->pMethods ? w->real->pMethods->xClose(w->real) : SQLITE_OK;
    std::free(w->path);
    w->path = nullptr;
    return rc;
}
int wRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int wWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), p, n, o); }
int wTruncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
int wSync(sqlite3_file* f, int flags)
{
    auto* w = reinterpret_cast<WatchedJournal*>(f);
    const int rc = w->real->pMethods->xSync(w->real, flags);
    if (rc == SQLITE_OK && w->path) {
        // This sync also synced the directory: from now on the entry is durable.
        FileId id{};
        if (StatFile(w->path, id)) {
            std::lock_guard<std::mutex> lock(g_mutex);
            Durable()[w->path] = id;
        }
        std::free(w->path);
        w->path = nullptr;
    }
    return rc;
}
int wFileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
int wLock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int wUnlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int wCheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int wFileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int wSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int wDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int wShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** pp)
{
    sqlite3_file* r = Real(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmMap(r, pg, sz, ext, pp) : SQLITE_IOERR_SHMMAP;
}
int wShmLock(sqlite3_file* f, int o, int n, int flags)
{
    sqlite3_file* r = Real(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmLock(r, o, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void wShmBarrier(sqlite3_file* f)
{
    sqlite3_file* r = Real(f);
    if (r->pMethods->iVersion >= 2)
        r->pMethods->xShmBarrier(r);
}
int wShmUnmap(sqlite3_file* f, int del)
{
    sqlite3_file* r = Real(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmUnmap(r, del) : SQLITE_OK;
}
int wFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** pp)
{
    sqlite3_file* r = Real(f);
    if (r->pMethods->iVersion >= 3)
        return r->pMethods->xFetch(r, o, n, pp);
    *pp = nullptr;
    return SQLITE_OK;
}
int wUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    sqlite3_file* r = Real(f);
    return r->pMethods->iVersion >= 3 ? r->pMethods->xUnfetch(r, o, p) : SQLITE_OK;
}

const sqlite3_io_methods kWatchedMethods = {
    3, wClose, wRead, wWrite, wTruncate, wSync, wFileSize, wLock, wUnlock, wCheckReservedLock, wFileControl,
    wSectorSize, wDeviceCharacteristics, wShmMap, wShmLock, wShmBarrier, wShmUnmap, wFetch, wUnfetch,
};

// ---- the VFS ----

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const bool createdJournal = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE)
                                && !(flags & (SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE));
    if (!createdJournal)
        return g_base->xOpen(g_base, name, file, flags, outFlags);

    if (IsDurable(name)) {
        const int rc = g_base->xOpen(g_base, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
        if (rc == SQLITE_OK) {
            g_reopens.fetch_add(1, std::memory_order_relaxed);
            return rc;
        }
        if (file->pMethods)
            file->pMethods->xClose(file);
        file->pMethods = nullptr;
        Forget(name);
    }

    // SQLite's own path, watched until the first sync.
    auto* w = reinterpret_cast<WatchedJournal*>(file);
    w->file.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kWatchedHeader);
    w->path = nullptr;
    w->real->pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, w->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (w->real->pMethods)
            w->real->pMethods->xClose(w->real);
        w->real->pMethods = nullptr;
        return rc;
    }
    w->path = ::strdup(name); // without it the journal is simply never reused
    w->file.pMethods = &kWatchedMethods;
    return SQLITE_OK;
}

int vDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    if (name)
        Forget(name);
    return g_base->xDelete(g_base, name, syncDir);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* res) { return g_base->xAccess(g_base, name, flags, res); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
void* vDlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void vDlError(sqlite3_vfs*, int n, char* msg) { g_base->xDlError(g_base, n, msg); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int vSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }
int vSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) { return g_base->xSetSystemCall(g_base, name, p); }
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs*, const char* name) { return g_base->xGetSystemCall(g_base, name); }
const char* vNextSystemCall(sqlite3_vfs*, const char* name) { return g_base->xNextSystemCall(g_base, name); }

bool Install()
{
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("SQLite has no default file layer"), false);
        return false;
    }
    if (std::strcmp(base->zName, kVfsName) == 0)
        return true;
    g_base = base;
    std::memset(&g_vfs, 0, sizeof g_vfs);
    // Only the methods the platform layer has are offered.
    g_vfs.iVersion = base->iVersion < 3 ? base->iVersion : 3;
    g_vfs.szOsFile = kWatchedHeader + base->szOsFile;
    g_vfs.mxPathname = base->mxPathname;
    g_vfs.zName = kVfsName;
    g_vfs.xOpen = vOpen;
    g_vfs.xDelete = vDelete;
    g_vfs.xAccess = vAccess;
    g_vfs.xFullPathname = vFullPathname;
    g_vfs.xDlOpen = base->xDlOpen ? vDlOpen : nullptr;
    g_vfs.xDlError = base->xDlError ? vDlError : nullptr;
    g_vfs.xDlSym = base->xDlSym ? vDlSym : nullptr;
    g_vfs.xDlClose = base->xDlClose ? vDlClose : nullptr;
    g_vfs.xRandomness = vRandomness;
    g_vfs.xSleep = vSleep;
    g_vfs.xCurrentTime = vCurrentTime;
    g_vfs.xGetLastError = base->xGetLastError ? vGetLastError : nullptr;
    if (g_vfs.iVersion >= 2)
        g_vfs.xCurrentTimeInt64 = base->xCurrentTimeInt64 ? vCurrentTimeInt64 : nullptr;
    if (g_vfs.iVersion >= 3) {
        g_vfs.xSetSystemCall = base->xSetSystemCall ? vSetSystemCall : nullptr;
        g_vfs.xGetSystemCall = base->xGetSystemCall ? vGetSystemCall : nullptr;
        g_vfs.xNextSystemCall = base->xNextSystemCall ? vNextSystemCall : nullptr;
    }
    const int rc = sqlite3_vfs_register(&g_vfs, 1);
    if (rc != SQLITE_OK) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot register the library's file layer (SQLite error %1)").arg(rc), false);
        return false;
    }
    return true;
}

} // namespace

void InstallJournalVfs()
{
    static const bool installed = Install();
    (void)installed;
}

const char* JournalVfsName() { return kVfsName; }

long long JournalVfsReopenCount() { return g_reopens.load(std::memory_order_relaxed); }
