#include "database/RowCopy.h"

#include "core/Logging.h"
#include "database/Connection.h"

#include <exception>

#include <sqlite3.h>

namespace {

const char* const kSender = "TMP3UNIDacConnection";

// A kept statement taken for one run and handed back afterwards (reset, its
// bindings cleared), unless the handle was closed in between.
class TTakenStatement {
public:
    TTakenStatement(TMP3UNIDacConnection* c, const TKeptText& text)
        : m_c(c), m_text(text), m_generation(c->HandleGeneration()), m_st(c->TakeStatement(text.Utf8, text.Key))
    {
    }
    ~TTakenStatement()
    {
        if (m_st && m_c->HandleGeneration() == m_generation)
            m_c->KeepStatement(m_text.Utf8, m_st, m_generation, m_text.Key);
    }
    TTakenStatement(const TTakenStatement&) = delete;
    TTakenStatement& operator=(const TTakenStatement&) = delete;

    sqlite3_stmt* get()
    {
        if (m_st)
            return m_st;
        const int rc = sqlite3_prepare_v3(m_c->Handle(), m_text.Utf8.constData(), int(m_text.Utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                          &m_st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(m_st);
            m_st = nullptr;
            throw m_c->ErrorFor(rc);
        }
        if (!m_st)
            throw EDatabaseError(QStringLiteral("Empty statement"), SQLITE_MISUSE);
        return m_st;
    }

private:
    TMP3UNIDacConnection* m_c;
    const TKeptText& m_text;
    quint64 m_generation;
    sqlite3_stmt* m_st;
};

int CopyOnConnection(TMP3UNIDacConnection* c, const TKeptText& select, const TKeptText& insert, qint64 rowId)
{
    if (!c->Connected())
        c->Open();
    TTakenStatement write(c, insert);
    TTakenStatement read(c, select);
    sqlite3_stmt* ins = write.get();
    sqlite3_stmt* sel = read.get();
    // The write lock first: nobody changes the row between its read and
    // its copy.
    c->BeforeStatement(ins);
    c->BeforeStatement(sel);
    if (c->StatementTrace) {
        c->StatementTrace(select.Text);
        c->StatementTrace(insert.Text);
    }
    sqlite3_bind_int64(sel, 1, rowId);
    int rc = sqlite3_step(sel);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(sel);
        c->AfterStatement();
        return 0;
    }
    if (rc != SQLITE_ROW) {
        const EDatabaseError error = c->ErrorFor(rc);
        sqlite3_reset(sel);
        throw error;
    }
    const int columns = sqlite3_column_count(sel);
    if (columns != sqlite3_bind_parameter_count(ins)) {
        sqlite3_reset(sel);
        throw EDatabaseError(QStringLiteral("The row copy reads %1 columns for %2 values").arg(columns).arg(sqlite3_bind_parameter_count(ins)),
                             SQLITE_MISUSE);
    }
    // Bound values are copies: the read ends before the write.
    for (int i = 0; i < columns; ++i)
        sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sel, i));
    sqlite3_reset(sel);
    rc = sqlite3_step(ins);
    if (rc != SQLITE_DONE) {
        const EDatabaseError error = c->ErrorFor(rc);
        sqlite3_reset(ins);
        throw error;
    }
    const int changes = sqlite3_changes(c->Handle());
    c->AfterStatement();
    return changes;
}

// A statement of the savepoint of CopyRowsAsOneWrite, sent as it is.
void RunSavepointText(TMP3UNIDacConnection* c, const char* text)
{
    if (c->StatementTrace)
        c->StatementTrace(QString::fromLatin1(text));
    const int rc = sqlite3_exec(c->Handle(), text, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw c->ErrorFor(rc);
}

// The copy and `then` inside the open savepoint; the rows copied.
int CopyRowsInSavepoint(TMP3UNIDacConnection* c, TTakenStatement& write, const QString& text, const QString& param,
                        const std::function<void(int)>& then)
{
    sqlite3_stmt* ins = write.get();
    if (c->StatementTrace)
        c->StatementTrace(text);
    const QByteArray value = param.toUtf8();
    sqlite3_bind_text(ins, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(ins);
    if (rc != SQLITE_DONE) {
        const EDatabaseError error = c->ErrorFor(rc);
        sqlite3_reset(ins);
        throw error;
    }
    const int copied = sqlite3_changes(c->Handle());
    sqlite3_reset(ins);
    if (then)
        then(copied);
    return copied;
}

const char* const kCopySavepoint = "savepoint mmk_row_copy";
const char* const kCopyRelease = "release mmk_row_copy";
const char* const kCopyRollback = "rollback to mmk_row_copy";

// Rolls the open savepoint of CopyRowsAsOneWrite back and closes it; false
// (logged) when that failed.
bool UndoCopySavepoint(TMP3UNIDacConnection* c)
{
    try {
        RunSavepointText(c, kCopyRollback);
        RunSavepointText(c, kCopyRelease);
        return true;
    } catch (const std::exception& e) {
        LogException(kSender, c->ConnectionTag() + QStringLiteral(": CopyRowsAsOneWrite, undo"), &e);
        return false;
    }
}

} // namespace

TKeptText::TKeptText(const QString& text) : Text(text), Utf8(text.toUtf8()), Key(TMP3UNIDacConnection::StatementKey(Utf8)) {}

int CopyFirstRow(const TKeptText& select, const TKeptText& insert, qint64 rowId, TMP3UNIDacConnection* connection)
{
    TMP3UNIDacConnection* c = connection ? connection : GlobalConnection;
    if (!c)
        throw EDatabaseError(QStringLiteral("No database connection"), SQLITE_MISUSE);
    try {
        return CopyOnConnection(c, select, insert, rowId);
    } catch (const std::exception& e) {
        if (!SilentExecute)
            LogException(kSender,
                         c->ConnectionTag() + QStringLiteral(": CopyFirstRow(") + select.Text + QStringLiteral(" into ") + insert.Text
                             + QStringLiteral(") [") + QString::number(rowId) + QLatin1Char(']'),
                         &e);
        throw;
    }
}

std::optional<int> CopyRowsAsOneWrite(const TKeptText& copy, const QString& param, const std::function<void(int copied)>& then,
                                      TMP3UNIDacConnection* connection)
{
    TMP3UNIDacConnection* c = connection ? connection : GlobalConnection;
    if (!c)
        throw EDatabaseError(QStringLiteral("No database connection"), SQLITE_MISUSE);
    if (!c->Connected())
        c->Open();
    sqlite3* db = c->Handle();
    bool open = false;
    bool ownTransaction = false;
    int copied = 0;
    try {
        TTakenStatement write(c, copy);
        // The lock the copy writes under, and the BEGIN of a pending
        // transaction, come before the savepoint, which then nests inside.
        c->BeforeStatement(write.get());
        ownTransaction = sqlite3_get_autocommit(db) != 0;
        RunSavepointText(c, kCopySavepoint);
        open = true;
        copied = CopyRowsInSavepoint(c, write, copy.Text, param, then);
        RunSavepointText(c, kCopyRelease);
        open = false;
    } catch (const std::exception& e) {
        const std::exception_ptr failure = std::current_exception();
        if (!SilentExecute)
            LogException(kSender, c->ConnectionTag() + QStringLiteral(": CopyRowsAsOneWrite(") + copy.Text + QLatin1Char(')'), &e);
        if (!open)
            return std::nullopt; // nothing was written
        if (sqlite3_get_autocommit(db)) {
            // SQLite ended the transaction: the savepoint's own one is undone
            // as a whole; one that was open before is lost with more than this.
            if (ownTransaction)
                return std::nullopt;
            throw;
        }
        if (!UndoCopySavepoint(c))
            std::rethrow_exception(failure);
        return std::nullopt;
    } catch (...) {
        // Not one of the program's errors: undone where SQLite kept the
        // transaction, and passed on.
        if (open && !sqlite3_get_autocommit(db))
            UndoCopySavepoint(c);
        throw;
    }
    c->AfterStatement();
    return copied;
}
