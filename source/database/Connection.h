#pragma once
// The program's database connection: SQLite with the collations unicode_ci and
// unicode_ciAlb, the function CompFilename, an always-open outer transaction
// with nested levels as savepoints, and a guarded statement executor.
#include "core/Errors.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// An error reported by SQLite (or by this layer on its behalf).
class EDatabaseError : public EMelomark {
public:
    EDatabaseError(const QString& message, int code) : EMelomark(message), m_code(code) {}
    int code() const { return m_code; }
private:
    int m_code;
};

// What the play-history recorder offers to the connection: it forgets its kept
// play-count updates after a real commit and re-executes them after a real
// rollback, so plays survive a rollback.
class IPlayInfoHooks {
public:
    virtual ~IPlayInfoHooks() = default;
    virtual void ClearPending() = 0;
    virtual void ReplayPending() = 0;
};
// The recorder, or nullptr. Not owned.
void SetPlayInfoHooks(IPlayInfoHooks* hooks);
IPlayInfoHooks* GetPlayInfoHooks();

class TMP3UNIDacConnection {
public:
    TMP3UNIDacConnection();
    virtual ~TMP3UNIDacConnection();
    TMP3UNIDacConnection(const TMP3UNIDacConnection&) = delete;
    TMP3UNIDacConnection& operator=(const TMP3UNIDacConnection&) = delete;

    // Connection settings, made before Open.
    QString Database;
    QString ProviderName = QStringLiteral("sqlite");
    bool LoginPrompt = false;
    // Opens the file read-only (a file the user cannot write).
    bool ReadOnly = false;
    int BusyTimeoutMs = 120000;

    bool NestedTransactions = true;
    bool InTransaction = false;
    int SavepointDepth = 0;
    int ConnectionID = 0;
    int LowSpaceWarnings = 0;
    double LastSpaceCheck = 0;

    // Connects and registers the collations and CompFilename, then
    // EnsureTransaction. Raises EDatabaseError when the file cannot be opened.
    void Open();
    void OpenDatabase() { Open(); }
    // Commits pending work (errors ignored) and disconnects.
    void Close();
    void CloseDatabase() { Close(); }
    bool Connected() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    // Locking. The outer transaction is begun on SQLite with the first
    // statement run in it, not when it is opened, and as what that statement
    // needs: a reader's lock for a read, the write lock for a write (BEGIN
    // IMMEDIATE, so that the busy wait applies: a read transaction that later
    // wants to write is refused at once while another program writes). A
    // nested level (BeginTrans) opens a piece of work that changes rows and
    // begins as a writer. A transaction that has only read is ended after
    // each statement, so that an idle program never keeps another one from
    // committing; a write into it begins it again as a writer. Every path
    // that runs a prepared statement calls BeforeStatement before its first
    // step and AfterStatement when it ran to its end.
    void BeforeStatement(sqlite3_stmt* statement);
    void AfterStatement();
    // The error for a failed SQLite call: for a library that stayed busy, the
    // text names the program that holds it.
    EDatabaseError ErrorFor(int rc) const;
    // While set, the first answer that another program holds the library
    // ends every later wait of this connection at once, with the same
    // answer: a caller that cannot go on without the library (its opening,
    // whose steps each catch their failures) stops there instead of waiting
    // again at every step.
    bool StopAtFirstHeldAnswer = false;
    // The first such answer met while StopAtFirstHeldAnswer was set; empty
    // when none. ThrowIfHeld raises it.
    QString HeldAnswer() const { return m_heldAnswer; }
    void ThrowIfHeld() const;
    // This connection holds the library's write lock.
    bool HoldsWriteLock() const;
    // Called while its program waits for its user: a write lock held now is
    // an edit left open for that user (LibraryHolder.h). The mark goes with
    // the next statement or the end of the transaction.
    void NoteWaitingForUser();
    QString ConnectionTag() const;

    void MmkBeginTrans();
    void MmkCommitTrans();
    void MmkRollbackTrans();
    void EnsureTransaction();
    void BeginTrans();
    void CommitTrans();
    // Releases the current savepoint level and opens it again at once, never
    // a commit: SQLite then drops the pages it journalled for that level. Only
    // with a savepoint open.
    void RenewSavepoint();
    virtual void Rollback();
    void RollbackTrans() { Rollback(); }
    void StartTransaction() { BeginTrans(); }
    void Commit() { CommitTrans(); }

    // Runs one statement; true, or raises. Failures are logged unless
    // SilentExecute is set.
    bool Execute(const QString& statement);
    void ExecSQLWithRetry(const QString& statement);
    // Runs every statement of the text; the rows changed by the last one.
    // No logging, no retry.
    int ExecRaw(const QString& statement);
    void Reconnect();

    void CheckDiskSpace();

    // Every statement this connection sends (also BEGIN, COMMIT, ROLLBACK;
    // not its look-up of the data version, nor the COMMIT that ends a transaction
    // that only read), for diagnostics and tests.
    std::function<void(const QString&)> StatementTrace;

    static TMP3UNIDacConnection* CreateThreadConnection(TMP3UNIDacConnection* source);


    // Prepared statements kept for reuse, keyed by their UTF-8 text and its
    // key (StatementKey, worked out once by callers that run one text often):
    // an import asks the same few statements thousands of times. TakeStatement
    // hands one out (nullptr when none is kept) and it is the caller's until
    // KeepStatement, which resets it and keeps it again; the generation tells
    // whether the handle was closed in between (then it is gone already).
    static size_t StatementKey(const QByteArray& sql);
    sqlite3_stmt* TakeStatement(const QByteArray& sql, size_t key);
    void KeepStatement(const QByteArray& sql, sqlite3_stmt* st, quint64 generation, size_t key);
    quint64 HandleGeneration() const { return m_generation; }

    // Milliseconds Reconnect waits before it opens again.
    static int ReconnectDelayMs;
    // How long a connection waits for a library whose holder waits for its
    // user with unsaved changes, before it gives up (BusyTimeoutMs bounds
    // every other wait).
    static int UnsavedChangesWaitMs;
    // Called when a connection begins to write and finds that another
    // connection committed since it last wrote (id counters read again).
    static void AddChangedElsewhereListener(std::function<void()> listener);

private:
    void realBegin();
    void startPendingTransaction(bool writer);
    void beginAsWriter();
    void endReadTransaction();
    bool statementActive() const;
    void clearWaitingMark();
    void checkChangedElsewhere();
    static int busyHandler(void* self, int count);
    void realCommit();
    void realRollback();
    bool hasPendingChanges() const;
    void syncTransactionState();
    // After CommitTrans or Rollback failed: logs the failure, brings the
    // levels and the outer transaction back to a usable state, and answers
    // whether SQLite had ended the transaction already.
    bool recoverFromFailedLevel(const char* operation, const std::exception& e, bool committing);
    void trace(const QString& s) { if (StatementTrace) StatementTrace(s); }

    void dropStatements();
    // Finalises every statement and closes the SQLite handle.
    void closeHandle();

    sqlite3* m_db = nullptr;
    long long m_changesAtBegin = 0;
    bool m_beginPending = false;
    // Levels counted in SavepointDepth that are not open on SQLite because
    // the transaction that only read was ended; reopened when it begins again.
    int m_reopenLevels = 0;
    bool m_waitingMarked = false;
    long long m_dataVersion = -1;
    // The current busy wait: when it began and what gave it up.
    qint64 m_busySince = 0;
    qint64 m_nextHolderCheck = 0;
    bool m_busyHolderKnown = false;
    QString m_busyText;
    mutable QString m_heldAnswer;
    struct StatementCache;
    std::unique_ptr<StatementCache> m_statements;
    quint64 m_generation = 0;
};

// The main connection of the program (main thread only); nullptr before
// OpenConnection.
extern TMP3UNIDacConnection* GlobalConnection;
// While set, Execute does not log failures (they still raise).
extern bool SilentExecute;

TMP3UNIDacConnection* CreateThreadConnection(TMP3UNIDacConnection* source);

// A nested level of a connection's transaction (BeginTrans) around one piece
// of work: Commit releases it; leaving the scope without Commit rolls it
// back, so that a failure takes back that work and nothing else. Work inside
// that commits (CommitTrans of its own levels) never commits past it.
class TTransactionLevel {
public:
    explicit TTransactionLevel(TMP3UNIDacConnection* connection = GlobalConnection);
    ~TTransactionLevel();
    TTransactionLevel(const TTransactionLevel&) = delete;
    TTransactionLevel& operator=(const TTransactionLevel&) = delete;
    void Commit();

private:
    TMP3UNIDacConnection* m_connection;
    bool m_open = true;
};

// Runs one operation in a level of its own (released when it returns,
// rolled back when it raises; the failure goes on to the caller), as the
// program runs a command the user gave.
void RunInTransactionLevel(const std::function<void()>& operation);
// Frees the global connection after committing its pending work.
void FreeGlobalConnection();

// The comparison behind the collation unicode_ci / unicode_ciAlb, for code that
// must sort like the database.
int CollateUnicodeCI(const QString& a, const QString& b);
int CollateUnicodeCIAlb(const QString& a, const QString& b);
// CompFilename as the SQL function computes it.
bool CompFilename(const QString& fileName, const QString& pattern);

// Low disk space: the text to show the user. Without a handler the warning
// goes to the question service (main thread only; it is always logged).
using LowSpaceWarningHandler = std::function<void(const QString& text)>;
void SetLowSpaceWarningHandler(LowSpaceWarningHandler handler);
// Free bytes of the volume holding a folder, -1 when unknown. Replaceable for tests.
using FreeSpaceProvider = std::function<long long(const QString& folder)>;
void SetFreeSpaceProvider(FreeSpaceProvider provider);

// The current time as a day number (days since 1899-12-30). Replaceable for tests.
double DatabaseNow();
void SetDatabaseClock(std::function<double()> clock);
