/*
 * Runs statements with bound values and reads the column names of tables. Without a connection
 * given, the calls use GlobalConnection. TableColumnsOf remembers its answers for each connection
 * and table, and SchemaVersion tells it when they are out of date.
 */
#include "database/BoundStatements.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QHash>
#include <QMutex>
#include <sqlite3.h>

namespace {

const char* const kSender = "TMP3UNIDacConnection";

TMP3UNIDacConnection* ConnectionOr(TMP3UNIDacConnection* connection)
{
    TMP3UNIDacConnection* c = connection ? connection : GlobalConnection;
    if (!c)
        throw EDatabaseError(QStringLiteral("No database connection"), SQLITE_MISUSE);
    return c;
}

// What a connection read of a table's columns, with the schema version it
// read them under; by connection id, as a connection's address may be taken
// again by the next one.
struct TColumnsSeen {
    // The generation ties an entry to one opened handle of the connection.
    quint64 generation = 0;
    qint64 schemaVersion = -1;
    QStringList columns;
};

QMutex g_columnsLock;
QHash<QPair<int, QString>, TColumnsSeen> g_columns;

// The schema cookie of the main database: it changes with every change of
// any table, index or view.
qint64 SchemaVersion(TMP3UNIDacConnection* c)
{
    static const QByteArray kSql("PRAGMA schema_version");
    static const size_t kKey = TMP3UNIDacConnection::StatementKey(kSql);
    const quint64 generation = c->HandleGeneration();
    sqlite3_stmt* st = c->TakeStatement(kSql, kKey);
    if (!st && sqlite3_prepare_v3(c->Handle(), kSql.constData(), int(kSql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        return -1;
    qint64 version = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    c->KeepStatement(kSql, st, generation, kKey);
    return version;
}

} // namespace

int ExecuteBound(const QString& statement, const QVariantList& values, TMP3UNIDacConnection* connection)
{
    TMP3UNIDacConnection* c = ConnectionOr(connection);
    try {
        TMP3UniDACQuery q(c);
        q.SQL = statement;
        q.Params = values;
        return q.ExecSQL();
    } catch (const std::exception& e) {
        // SilentExecute only suppresses the log entry; the error reaches the caller either way.
        if (!SilentExecute) {
            QStringList shown;
            for (const QVariant& v : values)
                shown << v.toString();
            LogException(kSender,
                         c->ConnectionTag() + QStringLiteral(": ExecuteBound(") + statement + QStringLiteral(") [")
                             + shown.join(QLatin1Char('|')) + QLatin1Char(']'),
                         &e);
        }
        throw;
    }
}

// The statement must name its result column "anz", as in "select count(*) as anz".
int QueryCountBound(const QString& statement, const QVariantList& values, TMP3UNIDacConnection* connection)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, connection);
    q->SQL = statement;
    q->Params = values;
    q->Open();
    return q->FieldByName(QStringLiteral("anz"))->AsInteger();
}

QStringList TableColumnsOf(const QString& table, TMP3UNIDacConnection* connection)
{
    TMP3UNIDacConnection* c = ConnectionOr(connection);
    if (!c->Connected())
        c->Open();
    // Read before the columns: if the schema changes in between, the entry carries the older
    // version and the next call reads again.
    const qint64 version = SchemaVersion(c);
    const QPair<int, QString> key(c->ConnectionID, table.toLower());
    {
        QMutexLocker lock(&g_columnsLock);
        auto it = g_columns.constFind(key);
        // A version of -1 never counts as a match, as two failed reads would otherwise look equal.
        if (it != g_columns.constEnd() && it->generation == c->HandleGeneration() && it->schemaVersion == version && version >= 0)
            return it->columns;
    }
    QStringList columns;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "select name from pragma_table_info(?1)";
    int rc = sqlite3_prepare_v2(c->Handle(), sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        throw c->ErrorFor(rc);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE) {
        // The error is built before the statement is finalized, as later sqlite calls may replace
        // the message held by the handle.
        const EDatabaseError error = c->ErrorFor(rc);
        sqlite3_finalize(st);
        throw error;
    }
    sqlite3_finalize(st);
    QMutexLocker lock(&g_columnsLock);
    g_columns.insert(key, {c->HandleGeneration(), version, columns});
    return columns;
}
