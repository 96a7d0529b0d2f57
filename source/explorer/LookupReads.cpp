/*
 * Runs short id queries directly on the library connection's SQLite handle. TLookupReadPin leaves
 * one statement stepped so that the queries made during its life share an open read;
 * ForEachLookupIdRow takes a kept statement or prepares one, binds the texts, steps through the
 * rows and hands the statement back.
 */
#include "LookupReads.h"

#include "core/Logging.h"
#include "database/Connection.h"

#include <QByteArray>
#include <QList>

#include <sqlite3.h>

TLookupReadPin::TLookupReadPin(TMP3UNIDacConnection* connection)
    : m_connection(connection)
{
    if (!m_connection || !m_connection->Connected())
        return;
    if (sqlite3_prepare_v2(m_connection->Handle(), "select count(*) from sqlite_schema", -1, &m_statement, nullptr) != SQLITE_OK) {
        drop();
        return;
    }
    try {
        m_connection->BeforeStatement(m_statement);
    } catch (...) {
        // Without the pin the queries begin their reads themselves and
        // answer a held or broken library with their own errors.
        drop();
        return;
    }
    // An aggregate without grouping gives exactly one row. One step stops on it and leaves the
    // statement unfinished; a second step would end the read.
    if (sqlite3_step(m_statement) != SQLITE_ROW)
        drop();
}

TLookupReadPin::~TLookupReadPin()
{
    if (!m_statement)
        return;
    // Finalized first, so the read it held is over when AfterStatement runs.
    drop();
    try {
        m_connection->AfterStatement();
    } catch (...) {
        LogCaught();
    }
}

void TLookupReadPin::drop()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void ForEachLookupIdRow(TMP3UNIDacConnection* c, const QString& sql, const QStringList& texts, const std::function<bool(sqlite3_stmt*)>& row)
{
    if (!c)
        throw EDatabaseError(QStringLiteral("No database connection"), SQLITE_MISUSE);
    if (!c->Connected())
        c->Open();
    const QByteArray utf8 = sql.toUtf8();
    const size_t key = TMP3UNIDacConnection::StatementKey(utf8);
    const quint64 generation = c->HandleGeneration();
    sqlite3_stmt* st = c->TakeStatement(utf8, key);
    if (!st) {
        const int rc = sqlite3_prepare_v3(c->Handle(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK || !st) {
            sqlite3_finalize(st);
            if (c->StatementTrace)
                c->StatementTrace(sql);
            throw c->ErrorFor(rc != SQLITE_OK ? rc : SQLITE_MISUSE);
        }
    }
    struct TFinalizer {
        sqlite3_stmt* Statement;
        ~TFinalizer() { sqlite3_finalize(Statement); }
    } finalizer{st};
    c->BeforeStatement(st);
    if (c->StatementTrace)
        c->StatementTrace(sql);
    // SQLITE_STATIC makes SQLite use these bytes in place without a copy, so the list has to live
    // until the last step.
    QList<QByteArray> bound;
    bound.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        bound << texts.at(i).toUtf8();
        sqlite3_bind_text(st, i + 1, bound.last().constData(), int(bound.last().size()), SQLITE_STATIC);
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (!row(st)) {
            // A stop asked for by the callback counts as a normal end and must not reach the error
            // below.
            rc = SQLITE_DONE;
            break;
        }
    if (rc != SQLITE_DONE)
        throw c->ErrorFor(rc);
    // From here the connection takes the statement; left set, the finalizer would destroy a
    // statement that is kept for reuse.
    finalizer.Statement = nullptr;
    c->KeepStatement(utf8, st, generation, key);
    c->AfterStatement();
}
