#include "database/Connection.h"

#include "core/AppFolders.h"
#include "core/CaseMapping.h"
#include "core/Logging.h"
#include "core/MemoryProbe.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/UnicodeCompare.h"
#include "database/AlbumNames.h"
#include "database/SqliteText.h"
#include "database/JournalVfs.h"
#include "database/LibraryHolder.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStorageInfo>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <list>
#include <unordered_map>
#include <sqlite3.h>
#include <unistd.h>

TMP3UNIDacConnection* GlobalConnection = nullptr;
bool SilentExecute = false;
int TMP3UNIDacConnection::ReconnectDelayMs = 2000;
int TMP3UNIDacConnection::UnsavedChangesWaitMs = 2000;

namespace {

std::atomic<int> g_connectionCounter{0};
IPlayInfoHooks* g_playInfo = nullptr;
LowSpaceWarningHandler g_lowSpaceHandler;
FreeSpaceProvider g_freeSpace;
std::function<double()> g_clock;

const char* kSender = "TMP3UNIDacConnection";

QString FromUtf16(const void* data, int bytes)
{
    return QString(reinterpret_cast<const QChar*>(data), bytes / 2);
}

int CollateCI(void*, int len1, const void* s1, int len2, const void* s2)
{
    return CompareTextWide(FromUtf16(s1, len1), FromUtf16(s2, len2));
}

int CollateCIAlb(void*, int len1, const void* s1, int len2, const void* s2)
{
    return CollateUnicodeCIAlb(FromUtf16(s1, len1), FromUtf16(s2, len2));
}

// The same collations for a library stored in UTF-8 (SQLite takes the variant
// of the file's encoding): texts are read here instead of SQLite translating
// both to UTF-16 for every comparison, which was most of the cost of filling
// an index of a new library.
using Utf16Buffer = QVarLengthArray<char16_t, 256>;

// UTF-8 read exactly as SQLite reads it for UTF-16, malformed sequences
// included, so both variants order every stored text alike.
QStringView Utf8AsSqliteReadsIt(const void* data, int bytes, Utf16Buffer& out)
{
    out.resize(bytes > 0 ? bytes : 0);
    out.resize(SqliteUtf8ToUtf16(static_cast<const unsigned char*>(data), bytes, out.data()));
    return QStringView(out.constData(), out.size());
}

int CollateCIUtf8(void*, int len1, const void* s1, int len2, const void* s2)
{
    // Equal bytes, and ASCII letters equal but for their case, up to the
    // first difference map to equal upper-case forms and need no reading:
    // the comparison goes on from the start of the character that differs.
    // A character starts at every byte that does not continue a sequence
    // (SQLite reads a lead byte together with all the continuation bytes
    // after it), so the rest reads there as it reads within the whole text.
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    const int n = std::min(len1, len2);
    int i = 0;
    int start = 0;
    for (; i < n; ++i) {
        const unsigned char x = a[i];
        const unsigned char y = b[i];
        if (x == y) {
            if ((x & 0xC0) != 0x80)
                start = i;
            continue;
        }
        if ((x | y) & 0x80)
            break;
        // Plain ASCII on both sides: the upper-case forms are the ASCII ones.
        const unsigned char ux = (x >= 'a' && x <= 'z') ? x - 32 : x;
        const unsigned char uy = (y >= 'a' && y <= 'z') ? y - 32 : y;
        if (ux != uy)
            return ux < uy ? -1 : 1;
        start = i;
    }
    if (i == n) {
        if (len1 == len2)
            return 0;
        // The shorter text is a beginning of the longer one: it sorts first
        // unless the longer one's next byte still belongs to the character
        // both end with.
        const unsigned char next = len1 > len2 ? a[n] : b[n];
        if ((next & 0xC0) != 0x80)
            return len1 < len2 ? -1 : 1;
    }
    // A character that is no plain ASCII on both sides differs: the rest of
    // both texts is read and compared in full.
    Utf16Buffer ba, bb;
    const QStringView va = Utf8AsSqliteReadsIt(a + start, len1 - start, ba);
    const QStringView vb = Utf8AsSqliteReadsIt(b + start, len2 - start, bb);
    return CompareUpperBoth(va, vb);
}

int CollateCIAlbUtf8(void*, int len1, const void* s1, int len2, const void* s2)
{
    Utf16Buffer ba, bb;
    const QStringView va = Utf8AsSqliteReadsIt(s1, len1, ba);
    const QStringView vb = Utf8AsSqliteReadsIt(s2, len2, bb);
    // Owned copies: the album-name keys are kept in a cache beyond this call.
    return CollateUnicodeCIAlb(QString(reinterpret_cast<const QChar*>(va.data()), va.size()),
                               QString(reinterpret_cast<const QChar*>(vb.data()), vb.size()));
}

void CompFilenameFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const void* a = sqlite3_value_text16(argv[0]);
    const int alen = sqlite3_value_bytes16(argv[0]);
    const void* b = sqlite3_value_text16(argv[1]);
    const int blen = sqlite3_value_bytes16(argv[1]);
    if (!a || !b) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3_result_int(ctx, CompFilename(FromUtf16(a, alen), FromUtf16(b, blen)) ? 1 : 0);
}

// Wildcard match: "*" any run, "?" one character, letters without regard to case.
bool WildMatch(const QChar* s, int sn, const QChar* p, int pn)
{
    int si = 0, pi = 0, starP = -1, starS = 0;
    while (si < sn) {
        if (pi < pn && p[pi] == QLatin1Char('*')) {
            starP = pi++;
            starS = si;
        } else if (pi < pn && (p[pi] == QLatin1Char('?') || p[pi].toUpper() == s[si].toUpper())) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == pn;
}

qint64 MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How long a connection that is about to begin writing lets another program
// that waits for the write lock go first (LibraryHolder.h).
constexpr qint64 kWriterTurnMs = 500;

// No lock is held when this is called. Without the pause a run that commits
// and begins again at once keeps the library to itself: the other program's
// busy wait polls and misses the moment between the two.
void GiveWaitingWriterItsTurn(const QString& database)
{
    const qint64 until = MonotonicMs() + kWriterTurnMs;
    while (MonotonicMs() < until && AnotherProgramWaitsToWrite(database))
        ::usleep(2000);
}

// The BEGIN IMMEDIATE running on this thread (a connection is used by one
// thread at a time, and its busy handler runs within its statement): marked
// as waiting for the write lock once it has to wait, until it ends.
struct TBeginningWrite;
thread_local TBeginningWrite* t_beginningWrite = nullptr;
struct TBeginningWrite {
    explicit TBeginningWrite(const TMP3UNIDacConnection* c) : connection(c), outer(t_beginningWrite)
    {
        if (c)
            t_beginningWrite = this;
    }
    ~TBeginningWrite()
    {
        if (!connection)
            return;
        t_beginningWrite = outer;
        if (marked)
            MarkWaitingToWrite(connection->Database, false);
    }
    TBeginningWrite(const TBeginningWrite&) = delete;
    TBeginningWrite& operator=(const TBeginningWrite&) = delete;
    const TMP3UNIDacConnection* connection;
    TBeginningWrite* outer;
    bool marked = false;
};

// The programs this process has been told hold a library while they wait
// for their user, one per library. Until that user acts nothing changes, so
// a later wait for the same holder, on any connection of this process, ends
// at once while the holder is still marked as waiting: an operation whose
// steps each catch their failure (an import's folder passes, its look-ups)
// then waits once, not once per statement, however long it is.
std::mutex g_waitingHoldersLock;
QHash<QString, qint64>& WaitingHolders()
{
    static QHash<QString, qint64> holders;
    return holders;
}

qint64 KnownWaitingHolder(const QString& database)
{
    std::lock_guard<std::mutex> guard(g_waitingHoldersLock);
    return WaitingHolders().value(database);
}

void NoteWaitingHolder(const QString& database, qint64 pid)
{
    std::lock_guard<std::mutex> guard(g_waitingHoldersLock);
    if (pid > 0)
        WaitingHolders().insert(database, pid);
    else
        WaitingHolders().remove(database);
}

std::mutex g_changedElsewhereLock;
std::vector<std::function<void()>>& ChangedElsewhereListeners()
{
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

// The main thread's event loop waits for its user: an edit the main
// connection holds open now stays open until that user acts.
void WatchForWaitingUser()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static bool installed = false;
    if (installed)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher)
        return;
    installed = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, [] {
        if (GlobalConnection)
            GlobalConnection->NoteWaitingForUser();
    });
}

long long FreeBytes(const QString& folder)
{
    if (g_freeSpace)
        return g_freeSpace(folder);
    QStorageInfo info(folder);
    if (!info.isValid())
        return -1;
    return info.bytesAvailable();
}

} // namespace

void SetPlayInfoHooks(IPlayInfoHooks* hooks) { g_playInfo = hooks; }
IPlayInfoHooks* GetPlayInfoHooks() { return g_playInfo; }
void SetLowSpaceWarningHandler(LowSpaceWarningHandler handler) { g_lowSpaceHandler = std::move(handler); }
void SetFreeSpaceProvider(FreeSpaceProvider provider) { g_freeSpace = std::move(provider); }
void SetDatabaseClock(std::function<double()> clock) { g_clock = std::move(clock); }

double DatabaseNow()
{
    if (g_clock)
        return g_clock();
    // Asking for the local offset reads the time-zone data each time; zone
    // changes fall on whole seconds, so one look-up serves a whole second.
    thread_local qint64 offsetSecond = std::numeric_limits<qint64>::min();
    thread_local qint64 offsetMs = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000;
    if (second != offsetSecond) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
        offsetSecond = second;
    }
    return double(utcMs + offsetMs) / 86400000.0 + 25569.0;
}

int CollateUnicodeCI(const QString& a, const QString& b) { return CompareTextWide(a, b); }
int CollateUnicodeCIAlb(const QString& a, const QString& b)
{
    return CompareTextWide(AlbumNameCollationKey(a), AlbumNameCollationKey(b));
}

bool CompFilename(const QString& fileName, const QString& pattern)
{
    // A semicolon is an ordinary character here, never a pattern separator.
    QString f = fileName, p = pattern;
    f.replace(QLatin1Char(';'), QChar(1));
    p.replace(QLatin1Char(';'), QChar(1));
    return WildMatch(f.constData(), int(f.size()), p.constData(), int(p.size()));
}

// Least recently used statements first; a small number covers the statements
// a run repeats, texts with literal values fall out again soon.
struct TMP3UNIDacConnection::StatementCache {
    static constexpr size_t kCapacity = 256;
    struct Entry {
        QByteArray sql;
        sqlite3_stmt* st;
        size_t key;
    };
    std::list<Entry> order;
    std::unordered_multimap<size_t, std::list<Entry>::iterator> index;

    sqlite3_stmt* take(const QByteArray& sql, size_t key)
    {
        auto range = index.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second->sql == sql) {
                sqlite3_stmt* st = it->second->st;
                order.erase(it->second);
                index.erase(it);
                return st;
            }
        }
        return nullptr;
    }
    void keep(const QByteArray& sql, sqlite3_stmt* st, size_t key)
    {
        order.push_front({sql, st, key});
        index.emplace(key, order.begin());
        while (order.size() > kCapacity) {
            const Entry& last = order.back();
            auto range = index.equal_range(last.key);
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second == std::prev(order.end())) {
                    index.erase(it);
                    break;
                }
            }
            sqlite3_finalize(last.st);
            order.pop_back();
        }
    }
    // Without finalizing: the caller closes the handle with all its statements.
    void forget()
    {
        order.clear();
        index.clear();
    }
};

size_t TMP3UNIDacConnection::StatementKey(const QByteArray& sql)
{
    return size_t(qHash(sql));
}

sqlite3_stmt* TMP3UNIDacConnection::TakeStatement(const QByteArray& sql, size_t key)
{
    if (!m_db || !m_statements)
        return nullptr;
    return m_statements->take(sql, key);
}

void TMP3UNIDacConnection::KeepStatement(const QByteArray& sql, sqlite3_stmt* st, quint64 generation, size_t key)
{
    if (!st || generation != m_generation || !m_db)
        return; // finalized with the handle it belonged to
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!m_statements)
        m_statements = std::make_unique<StatementCache>();
    if (sqlite3_stmt* kept = m_statements->take(sql, key)) {
        // Kept twice (the same text ran nested): one is enough.
        m_statements->keep(sql, kept, key);
        sqlite3_finalize(st);
        return;
    }
    m_statements->keep(sql, st, key);
}

void TMP3UNIDacConnection::dropStatements()
{
    if (m_statements)
        m_statements->forget();
    ++m_generation;
}

TMP3UNIDacConnection::TMP3UNIDacConnection()
{
    ConnectionID = ++g_connectionCounter;
}

TMP3UNIDacConnection::~TMP3UNIDacConnection()
{
    try {
        Close();
    } catch (...) {
        LogCaught();
    }
}

QString TMP3UNIDacConnection::ConnectionTag() const
{
    return QStringLiteral("%1").arg(ConnectionID, 4, 10, QLatin1Char('0'));
}

void TMP3UNIDacConnection::Open()
{
    if (m_db)
        return;
    if (Database.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file given"), SQLITE_CANTOPEN);
    // No allocation statistics: they cost a global lock on every allocation
    // of SQLite and nothing here reads them. Only possible before SQLite is
    // first used; later it is refused, which changes nothing.
    // Savepoint journals stay in memory up to 8 MiB before they go to a
    // temporary file: an import keeps a savepoint per folder pass and per
    // file, and each one journals the pages it touches again (some twenty per
    // file); on disk that was most of the run's writes.
    static const bool noMemoryStatistics = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 8 << 20);
        // After the configuration: registering the file layer initialises SQLite.
        InstallJournalVfs();
        return true;
    }();
    (void)noMemoryStatistics;
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time (each thread has its own,
    // and the statement cache of a connection is not shared either): SQLite's
    // own lock per call is not needed.
    const int flags = (ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(Database.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("SQLite error %1: %2 (%3)").arg(rc).arg(msg, Database), rc);
    }
    sqlite3_extended_result_codes(db, 0);
    // Our own wait: it gives up early on a holder that waits for its user,
    // and remembers whom it waited for.
    sqlite3_busy_handler(db, &TMP3UNIDacConnection::busyHandler, this);
    rc = sqlite3_create_collation_v2(db, "unicode_ci", SQLITE_UTF16, nullptr, CollateCI, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "unicode_ciAlb", SQLITE_UTF16, nullptr, CollateCIAlb, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "unicode_ci", SQLITE_UTF8, nullptr, CollateCIUtf8, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "unicode_ciAlb", SQLITE_UTF8, nullptr, CollateCIAlbUtf8, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "CompFilename", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                        CompFilenameFunc, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("SQLite error %1: %2").arg(rc).arg(msg), rc);
    }
    m_db = db;
    m_beginPending = false;
    m_reopenLevels = 0;
    m_dataVersion = -1;
    m_heldAnswer.clear();
    InTransaction = false;
    SavepointDepth = 0;
    if (NestedTransactions)
        WatchForWaitingUser();
    EnsureTransaction();
}

void TMP3UNIDacConnection::closeHandle()
{
    clearWaitingMark();
    // A statement left open elsewhere must not keep the file busy.
    dropStatements();
    sqlite3_stmt* st = nullptr;
    while ((st = sqlite3_next_stmt(m_db, nullptr)) != nullptr)
        sqlite3_finalize(st);
    sqlite3_close(m_db);
    m_db = nullptr;
    m_beginPending = false;
    m_reopenLevels = 0;
}

void TMP3UNIDacConnection::Close()
{
    if (!m_db)
        return;
    if (NestedTransactions || InTransaction) {
        try {
            MmkCommitTrans();
        } catch (...) {
            LogCaught();
        }
    }
    closeHandle();
    InTransaction = false;
    SavepointDepth = 0;
}

int TMP3UNIDacConnection::ExecRaw(const QString& statement)
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("Database is not connected"), SQLITE_MISUSE);
    // Traced where it reaches SQLite: after the BEGIN its first statement
    // may bring, or where it fails before that.
    bool traced = false;
    auto traceOnce = [&] {
        if (!traced)
            trace(statement);
        traced = true;
    };
    const QByteArray utf8 = statement.toUtf8();
    const char* tail = utf8.constData();
    const char* end = tail + utf8.size();
    int changes = 0;
    // A text of one statement (savepoints, commits) is kept for reuse.
    const quint64 generation = m_generation;
    const size_t key = StatementKey(utf8);
    sqlite3_stmt* kept = TakeStatement(utf8, key);
    while (kept || (tail && tail < end)) {
        sqlite3_stmt* st = kept;
        bool single = kept != nullptr;
        if (kept) {
            kept = nullptr;
            tail = end;
        } else {
            const char* next = nullptr;
            const int rc = sqlite3_prepare_v3(m_db, tail, int(end - tail), 0, &st, &next);
            if (rc != SQLITE_OK) {
                traceOnce();
                throw ErrorFor(rc);
            }
            single = tail == utf8.constData() && next && QByteArray(next, int(end - next)).trimmed().isEmpty();
            tail = next;
        }
        if (!st)
            continue; // blank text or a comment
        int rc;
        try {
            BeforeStatement(st);
        } catch (...) {
            traceOnce();
            if (m_generation == generation)
                sqlite3_finalize(st);
            throw;
        }
        traceOnce();
        do {
            rc = sqlite3_step(st);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            const EDatabaseError error = ErrorFor(rc);
            if (m_generation == generation)
                sqlite3_finalize(st);
            throw error;
        }
        changes = sqlite3_changes(m_db);
        if (single)
            KeepStatement(utf8, st, generation, key);
        else if (m_generation == generation)
            sqlite3_finalize(st);
    }
    traceOnce();
    AfterStatement();
    return changes;
}

void TMP3UNIDacConnection::realBegin()
{
    m_beginPending = true;
    m_changesAtBegin = sqlite3_total_changes64(m_db);
}

void TMP3UNIDacConnection::startPendingTransaction(bool writer)
{
    m_beginPending = false;
    if (!m_db || !sqlite3_get_autocommit(m_db)) {
        m_reopenLevels = 0;
        return;
    }
    // A writer takes the write lock when its transaction begins: a deferred
    // transaction that first reads and then wants to write is refused at
    // once ("database is locked") while another program writes, because
    // waiting there could deadlock; waiting for the lock at the start is
    // safe, so the busy wait applies and two runs take turns. A reader takes
    // no more than a reader's lock, which a writer's open edit does not
    // block (the rollback journal keeps the edit in the writer's cache until
    // its commit).
    const bool immediate = writer && !ReadOnly;
    if (immediate)
        GiveWaitingWriterItsTurn(Database);
    try {
        TBeginningWrite beginning(immediate ? this : nullptr);
        ExecRaw(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } catch (...) {
        m_beginPending = true;
        throw;
    }
    m_changesAtBegin = sqlite3_total_changes64(m_db);
    const int levels = m_reopenLevels;
    m_reopenLevels = 0;
    try {
        if (immediate)
            checkChangedElsewhere();
        for (int level = 1; level <= levels; ++level)
            ExecRaw(QStringLiteral("savepoint MMK%1").arg(level));
    } catch (...) {
        try {
            ExecRaw(QStringLiteral("ROLLBACK"));
        } catch (...) {
            LogCaught();
        }
        m_beginPending = true;
        m_reopenLevels = levels;
        throw;
    }
}

void TMP3UNIDacConnection::endReadTransaction()
{
    // Ending a transaction that only read commits no work: the trace, which
    // shows the work a connection commits, leaves it out.
    std::function<void(const QString&)> keep = std::move(StatementTrace);
    StatementTrace = nullptr;
    try {
        ExecRaw(QStringLiteral("COMMIT"));
    } catch (...) {
        StatementTrace = std::move(keep);
        throw;
    }
    StatementTrace = std::move(keep);
}

void TMP3UNIDacConnection::beginAsWriter()
{
    // Nothing was written in it: ending it loses no work, and the levels
    // are reopened in the new one.
    const int levels = SavepointDepth;
    endReadTransaction();
    m_beginPending = true;
    m_reopenLevels = levels;
    startPendingTransaction(true);
}

bool TMP3UNIDacConnection::statementActive() const
{
    for (sqlite3_stmt* st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st))
        if (sqlite3_stmt_busy(st))
            return true;
    return false;
}

void TMP3UNIDacConnection::BeforeStatement(sqlite3_stmt* statement)
{
    m_busyHolderKnown = false;
    clearWaitingMark();
    if (!m_db)
        return;
    const bool writes = statement && !sqlite3_stmt_readonly(statement);
    if (m_beginPending) {
        startPendingTransaction(writes);
        return;
    }
    // A write in a transaction that has only read: SQLite would upgrade it in
    // place without waiting. With another statement still reading, ending it
    // is not possible; the upgrade then takes its chance.
    if (writes && NestedTransactions && InTransaction && !ReadOnly && !sqlite3_get_autocommit(m_db)
        && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_READ && !statementActive())
        beginAsWriter();
}

void TMP3UNIDacConnection::AfterStatement()
{
    if (!m_db || !NestedTransactions || !InTransaction || m_beginPending || sqlite3_get_autocommit(m_db))
        return;
    // Only a transaction that has read and written nothing (in no database,
    // the temporary one included) ends here.
    if (sqlite3_txn_state(m_db, nullptr) != SQLITE_TXN_READ || statementActive())
        return;
    const int levels = SavepointDepth;
    try {
        endReadTransaction();
    } catch (...) {
        // It stays open: a later commit ends it.
        LogCaught();
        return;
    }
    m_beginPending = true;
    m_reopenLevels = levels;
}

EDatabaseError TMP3UNIDacConnection::ErrorFor(int rc) const
{
    if (rc == SQLITE_BUSY) {
        const QString text = m_busyHolderKnown ? m_busyText : LibraryBusyText(FindLibraryHolder(Database));
        if (StopAtFirstHeldAnswer && m_heldAnswer.isEmpty())
            m_heldAnswer = text;
        return EDatabaseError(text, rc);
    }
    return EDatabaseError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("Database is not connected"), rc);
}

void TMP3UNIDacConnection::ThrowIfHeld() const
{
    if (!m_heldAnswer.isEmpty())
        throw EDatabaseError(m_heldAnswer, SQLITE_BUSY);
}

bool TMP3UNIDacConnection::HoldsWriteLock() const
{
    return m_db && !sqlite3_get_autocommit(m_db) && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

void TMP3UNIDacConnection::NoteWaitingForUser()
{
    // A job that waits for its threads in an event loop is at work.
    if (m_waitingMarked || IsJobRunning() || !HoldsWriteLock())
        return;
    MarkWaitingWithChanges(Database, true);
    m_waitingMarked = true;
}

void TMP3UNIDacConnection::clearWaitingMark()
{
    if (!m_waitingMarked)
        return;
    m_waitingMarked = false;
    MarkWaitingWithChanges(Database, false);
}

void TMP3UNIDacConnection::AddChangedElsewhereListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> guard(g_changedElsewhereLock);
    ChangedElsewhereListeners().push_back(std::move(listener));
}

void TMP3UNIDacConnection::checkChangedElsewhere()
{
    // The data version changes with every commit of another connection (not
    // with this one's own): what this one keeps of the rows, such as the
    // next ids, is read again.
    sqlite3_stmt* st = nullptr;
    long long version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (version < 0)
        return;
    const bool changed = m_dataVersion >= 0 && version != m_dataVersion;
    m_dataVersion = version;
    if (!changed)
        return;
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard<std::mutex> guard(g_changedElsewhereLock);
        listeners = ChangedElsewhereListeners();
    }
    for (const auto& l : listeners)
        RunLogged([&] { l(); });
}

int TMP3UNIDacConnection::busyHandler(void* self, int count)
{
    auto* c = static_cast<TMP3UNIDacConnection*>(self);
    if (c->StopAtFirstHeldAnswer && !c->m_heldAnswer.isEmpty()) {
        // The holder has been named once: nothing is gained by another wait.
        c->m_busyText = c->m_heldAnswer;
        c->m_busyHolderKnown = true;
        return 0;
    }
    const qint64 now = MonotonicMs();
    if (count == 0) {
        c->m_busySince = now;
        c->m_nextHolderCheck = now + std::max(0, UnsavedChangesWaitMs);
        c->m_busyHolderKnown = false;
        if (const qint64 known = KnownWaitingHolder(c->Database)) {
            const TLibraryHolder holder = FindLibraryHolder(c->Database);
            if (holder.UnsavedChanges && holder.Pid == known) {
                c->m_busyText = LibraryBusyText(holder);
                c->m_busyHolderKnown = true;
                return 0;
            }
            // Its user has acted since (or another program holds it now):
            // this wait is a wait of its own.
            NoteWaitingHolder(c->Database, 0);
        }
    }
    if (t_beginningWrite && t_beginningWrite->connection == c) {
        if (!t_beginningWrite->marked) {
            MarkWaitingToWrite(c->Database, true);
            t_beginningWrite->marked = true;
        } else {
            RenewWaitingToWrite(c->Database);
        }
    }
    const qint64 waited = now - c->m_busySince;
    if (waited >= c->BusyTimeoutMs) {
        c->m_busyText = LibraryBusyText(FindLibraryHolder(c->Database));
        c->m_busyHolderKnown = true;
        return 0;
    }
    if (now >= c->m_nextHolderCheck) {
        // A holder waiting for its user keeps the library until that user
        // acts: waiting out the whole time-out would change nothing.
        const TLibraryHolder holder = FindLibraryHolder(c->Database);
        if (holder.UnsavedChanges) {
            NoteWaitingHolder(c->Database, holder.Pid);
            c->m_busyText = LibraryBusyText(holder);
            c->m_busyHolderKnown = true;
            return 0;
        }
        c->m_nextHolderCheck = now + 200;
    }
    static const int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const int step = count < int(std::size(kDelays)) ? kDelays[count] : 100;
    const qint64 sleepMs = std::max<qint64>(1, std::min<qint64>(step, c->BusyTimeoutMs - waited));
    ::usleep(useconds_t(sleepMs * 1000));
    return 1;
}

void TMP3UNIDacConnection::realCommit()
{
    m_beginPending = false; // a transaction not yet begun ends with nothing to do
    m_reopenLevels = 0;
    clearWaitingMark();
    if (m_db && sqlite3_get_autocommit(m_db))
        return; // nothing open: the database has no transaction to commit
    ExecRaw(QStringLiteral("COMMIT"));
}

void TMP3UNIDacConnection::realRollback()
{
    m_beginPending = false;
    m_reopenLevels = 0;
    clearWaitingMark();
    if (m_db && sqlite3_get_autocommit(m_db))
        return;
    ExecRaw(QStringLiteral("ROLLBACK"));
}

void TMP3UNIDacConnection::syncTransactionState()
{
    // After a failure the database may have ended the transaction itself.
    if (m_db && sqlite3_get_autocommit(m_db) && !m_beginPending) {
        InTransaction = false;
        SavepointDepth = 0;
        m_reopenLevels = 0;
    }
}

bool TMP3UNIDacConnection::hasPendingChanges() const
{
    if (!m_db)
        return false;
    return SavepointDepth > 0 || (InTransaction && sqlite3_total_changes64(m_db) != m_changesAtBegin);
}

void TMP3UNIDacConnection::MmkBeginTrans()
{
    if (!NestedTransactions)
        return;
    if (!InTransaction) {
        try {
            // The memory probe asks for 10 MB (touching them would cost
            // thousands of page faults where the kernel's figure answers). A
            // scan opens a transaction per folder, so a successful probe
            // stands for one second.
            static std::atomic<qint64> lastProbeMs{0};
            const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
            const qint64 last = lastProbeMs.load();
            if (last == 0 || nowMs - last >= 1000 || nowMs < last) {
                EnsureFreeRAM(10);
                lastProbeMs.store(nowMs);
            }
            if (!m_db)
                throw EDatabaseError(QStringLiteral("Database is not connected"), SQLITE_MISUSE);
            if (sqlite3_get_autocommit(m_db))
                realBegin();
        } catch (const std::exception& e) {
            LogException(kSender, ConnectionTag() + QStringLiteral(": TMP3UniDACConnection.MmkBeginTrans"), &e);
            throw;
        }
    }
    InTransaction = true;
    SavepointDepth = 0;
    m_reopenLevels = 0;
    CheckDiskSpace();
}

void TMP3UNIDacConnection::MmkCommitTrans()
{
    CheckDiskSpace();
    if (!NestedTransactions)
        return;
    struct Notify {
        ~Notify()
        {
            if (g_playInfo) {
                try {
                    g_playInfo->ClearPending();
                } catch (...) {
                    LogCaught();
                }
            }
        }
    } notify;
    if (SavepointDepth > 0 && !m_beginPending)
        ExecRaw(QStringLiteral("release savepoint MMK1"));
    SavepointDepth = 0;
    try {
        realCommit();
    } catch (const std::exception& e) {
        LogException(kSender, ConnectionTag() + QStringLiteral(": TMP3UniDACConnection.MmkCommitTrans"), &e);
        throw;
    }
    InTransaction = false;
}

void TMP3UNIDacConnection::MmkRollbackTrans()
{
    if (!NestedTransactions)
        return;
    std::exception_ptr failure;
    try {
        if (SavepointDepth > 0 && !m_beginPending)
            ExecRaw(QStringLiteral("rollback to savepoint MMK1"));
    } catch (...) {
        failure = std::current_exception();
    }
    InTransaction = false;
    SavepointDepth = 0;
    try {
        realRollback();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (g_playInfo) {
        // Plays recorded since the last commit must survive the rollback.
        EnsureTransaction();
        g_playInfo->ReplayPending();
        MmkCommitTrans();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TMP3UNIDacConnection::EnsureTransaction()
{
    if (!NestedTransactions || InTransaction)
        return;
    if (SavepointDepth != 0) {
        try {
            MmkCommitTrans();
        } catch (...) {
            LogCaught();
        }
    }
    MmkBeginTrans();
}

void TMP3UNIDacConnection::BeginTrans()
{
    if (!NestedTransactions)
        return;
    EnsureTransaction();
    // A level is a piece of work that changes rows: it begins as a writer.
    if (m_beginPending)
        startPendingTransaction(true);
    else if (m_db && !ReadOnly && !sqlite3_get_autocommit(m_db) && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_READ
             && !statementActive())
        beginAsWriter();
    ++SavepointDepth;
    try {
        ExecRaw(QStringLiteral("savepoint MMK%1").arg(SavepointDepth));
    } catch (...) {
        --SavepointDepth;
        throw;
    }
    CheckDiskSpace();
}

void TMP3UNIDacConnection::CommitTrans()
{
    CheckDiskSpace();
    if (!NestedTransactions)
        return;
    try {
        if (SavepointDepth > 0) {
            // A level ended with its read (nothing written) is not on SQLite.
            if (!m_beginPending)
                ExecRaw(QStringLiteral("release savepoint MMK%1").arg(SavepointDepth));
            --SavepointDepth;
            if (m_beginPending)
                m_reopenLevels = SavepointDepth;
        }
        if (SavepointDepth == 0 && InTransaction) {
            MmkCommitTrans();
            MmkBeginTrans();
        }
    } catch (const std::exception& e) {
        // SQLite ended the transaction itself (a failed statement rolled it
        // back): the levels are gone and there is nothing left to commit.
        if (!recoverFromFailedLevel("CommitTrans", e, true))
            throw;
    }
}

void TMP3UNIDacConnection::RenewSavepoint()
{
    if (!NestedTransactions || SavepointDepth <= 0 || m_beginPending)
        return;
    ExecRaw(QStringLiteral("release savepoint MMK%1").arg(SavepointDepth));
    try {
        ExecRaw(QStringLiteral("savepoint MMK%1").arg(SavepointDepth));
    } catch (...) {
        // The level is gone: the depth must not count it (as BeginTrans).
        --SavepointDepth;
        throw;
    }
}

void TMP3UNIDacConnection::Rollback()
{
    if (!NestedTransactions)
        return;
    try {
        if (SavepointDepth > 0) {
            if (!m_beginPending)
                ExecRaw(QStringLiteral("rollback to savepoint MMK%1").arg(SavepointDepth));
            --SavepointDepth;
            if (m_beginPending)
                m_reopenLevels = SavepointDepth;
        }
        if (SavepointDepth == 0 && InTransaction) {
            MmkRollbackTrans();
            MmkBeginTrans();
        }
    } catch (const std::exception& e) {
        // A rollback that failed leaves the caller's work in an unknown state:
        // it is reported after the connection is usable again.
        recoverFromFailedLevel("Rollback", e, false);
        throw;
    }
}

bool TMP3UNIDacConnection::recoverFromFailedLevel(const char* operation, const std::exception& e, bool committing)
{
    LogException(kSender, ConnectionTag() + QStringLiteral(": ") + QLatin1String(operation), &e);
    syncTransactionState();
    const bool noTransaction = QString::fromUtf8(e.what()).contains(QLatin1String("no transaction is active"));
    // A commit finds no levels left when SQLite ended the transaction; a
    // failed rollback cannot tell which levels are still there.
    if (noTransaction == committing)
        SavepointDepth = 0;
    try {
        EnsureTransaction();
    } catch (const std::exception& again) {
        LogException(kSender, ConnectionTag() + QStringLiteral(": opening the transaction again after ") + QLatin1String(operation),
                     &again);
    }
    return noTransaction;
}

bool TMP3UNIDacConnection::Execute(const QString& statement)
{
    try {
        ExecSQLWithRetry(statement);
    } catch (const std::exception& e) {
        if (!SilentExecute)
            LogException(kSender, ConnectionTag() + QStringLiteral(": Execute(") + statement + QStringLiteral(")"), &e);
        throw;
    }
    return true;
}

void TMP3UNIDacConnection::ExecSQLWithRetry(const QString& statement)
{
    try {
        ExecRaw(statement);
    } catch (const std::exception& e) {
        if (!QString::fromUtf8(e.what()).toUpper().contains(QLatin1String("UNABLE ")))
            throw;
        // Reconnecting would end the open transaction. With work pending in it,
        // the operation fails (after a rollback) instead of committing half of it.
        if (hasPendingChanges()) {
            WriteLog(kSender, LOG_ERROR, ConnectionTag() + QStringLiteral(": connection failed with pending changes, rolling back: ") + QString::fromUtf8(e.what()), true);
            try {
                SavepointDepth = 0;
                InTransaction = false;
                realRollback();
            } catch (...) {
                LogCaught();
            }
            try {
                EnsureTransaction();
            } catch (...) {
                LogCaught();
            }
            throw;
        }
        Reconnect();
        ExecRaw(statement);
    }
}

void TMP3UNIDacConnection::Reconnect()
{
    // Nothing is pending (see ExecSQLWithRetry): drop the handle without a commit.
    if (m_db) {
        try {
            InTransaction = false;
            SavepointDepth = 0;
            realRollback();
        } catch (...) {
            LogCaught();
        }
        closeHandle();
    }
    if (ReconnectDelayMs > 0)
        QThread::msleep(ReconnectDelayMs);
    Open();
    EnsureTransaction();
}

void TMP3UNIDacConnection::CheckDiskSpace()
{
    try {
        const double now = DatabaseNow();
        if (now - LastSpaceCheck < 0.001388888888888889)
            return;
        QString list;
        double show = 0;
        const QString dataFolder = GetApplicationDataFolder();
        const long long freeData = FreeBytes(dataFolder);
        const double freeDataMB = freeData < 0 ? -1 : double(freeData) / 1024 / 1024;
        if (freeDataMB > 0 && freeDataMB < 100) {
            list = dataFolder;
            show = freeDataMB;
        }
        const QString dbFolder = QFileInfo(Database).absolutePath();
        // On Linux two folders share a volume when their device ids match; the
        // storage root stands in for the drive letter.
        if (!Database.isEmpty() && QStorageInfo(dbFolder).rootPath() != QStorageInfo(dataFolder).rootPath()) {
            const long long freeDb = FreeBytes(dbFolder);
            const double freeDbMB = freeDb < 0 ? -1 : double(freeDb) / 1024 / 1024;
            if (freeDbMB > 0 && freeDbMB < 100) {
                if (list.isEmpty())
                    show = freeDbMB;
                else
                    list += QStringLiteral(", ");
                list += dbFolder;
            }
        }
        if (!list.isEmpty()) {
            ++LowSpaceWarnings;
            if (LowSpaceWarnings <= 3) {
                const QString text =
                    QCoreApplication::translate("TMP3UNIDacConnection",
                                                "In dem Anwendungsdaten-Verzeichnis \"%1\" ist nur noch sehr wenig Speicherplatz (%2 MB) verfügbar.\n\n"
                                                "Bitte löschen Sie nicht mehr benötigte Dateien, damit Melomark ordnungsgemäß weiterarbeiten kann.")
                        .arg(list, QLocale().toString(show, 'f', 0));
                WriteLog(kSender, LOG_WARN, text, true);
                if (g_lowSpaceHandler)
                    g_lowSpaceHandler(text);
                else if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                    ShowWarning(text); // message boxes belong to the main thread; workers only log

            }
        } else {
            LowSpaceWarnings = 0;
        }
        LastSpaceCheck = now;
    } catch (...) {
        // The check never stops a transaction.
        LogCaught();
    }
}

TMP3UNIDacConnection* TMP3UNIDacConnection::CreateThreadConnection(TMP3UNIDacConnection* source)
{
    auto* c = new TMP3UNIDacConnection();
    c->LoginPrompt = false;
    c->NestedTransactions = false;
    if (source) {
        c->Database = source->Database;
        c->ProviderName = source->ProviderName;
        c->ReadOnly = source->ReadOnly;
    }
    try {
        c->Close();
    } catch (...) {
        LogCaught();
    }
    return c;
}

TMP3UNIDacConnection* CreateThreadConnection(TMP3UNIDacConnection* source)
{
    return TMP3UNIDacConnection::CreateThreadConnection(source);
}

void FreeGlobalConnection()
{
    if (!GlobalConnection)
        return;
    try {
        GlobalConnection->CloseDatabase();
    } catch (...) {
        LogCaught();
    }
    delete GlobalConnection;
    GlobalConnection = nullptr;
}

TTransactionLevel::TTransactionLevel(TMP3UNIDacConnection* connection) : m_connection(connection)
{
    if (!m_connection)
        throw EMelomark(QStringLiteral("The library is not open"));
    m_connection->BeginTrans();
}

TTransactionLevel::~TTransactionLevel()
{
    if (!m_open)
        return;
    try {
        m_connection->Rollback();
    } catch (const std::exception& e) {
        // The failure that ended the work is on its way to the caller; this
        // one is logged (Rollback has made the connection usable again).
        LogException(kSender, m_connection->ConnectionTag() + QStringLiteral(": rolling back a failed level"), &e);
    }
}

void TTransactionLevel::Commit()
{
    m_open = false;
    m_connection->CommitTrans();
}

void RunInTransactionLevel(const std::function<void()>& operation)
{
    TTransactionLevel level;
    operation();
    level.Commit();
}
