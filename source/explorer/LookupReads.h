#pragma once

// Reads of the type-ahead's result rows straight on the library's
// connection.

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3_stmt;
class TMP3UNIDacConnection;

// Keeps one read of the library open over the few queries of a keystroke's
// rows. The connection ends a transaction that has only read after every
// statement, and the library's journal is kept on disk, so each statement
// would begin a read of its own (locks, and a look at the journal whether it
// is hot): most of what those small queries cost. A statement left stepped
// holds the read until this ends it; a pin that cannot be set leaves the
// queries to run as they would without it.
class TLookupReadPin {
public:
    explicit TLookupReadPin(TMP3UNIDacConnection* connection);
    ~TLookupReadPin();
    TLookupReadPin(const TLookupReadPin&) = delete;
    TLookupReadPin& operator=(const TLookupReadPin&) = delete;

private:
    void drop();
    TMP3UNIDacConnection* m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

// Runs a read of ids on the connection's kept statement of sql, bound to
// texts; row is called on the statement at each row and stops the read by
// answering false. The statement goes back to the connection unless it
// failed, then it is finalized.
void ForEachLookupIdRow(TMP3UNIDacConnection* c, const QString& sql, const QStringList& texts,
                        const std::function<bool(sqlite3_stmt*)>& row);
