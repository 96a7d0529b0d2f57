#pragma once
// A row copied into a new row of its own table by SQLite alone: one statement
// reads the row and its values, as SQLite holds them, are bound to an insert,
// under the write lock taken before the read, so the copy is the row as it
// stands. An INSERT … SELECT from the same table does the same in one text,
// but SQLite first puts the selected row into a temporary table of its own,
// which for a single row costs more than the copy itself.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class TMP3UNIDacConnection;

// A statement text with its UTF-8 form and its key among a connection's kept
// statements, worked out once for a text that runs for many rows.
struct TKeptText {
    TKeptText() = default;
    explicit TKeptText(const QString& text);
    QString Text;
    QByteArray Utf8;
    size_t Key = 0;
};

// Runs `select` with the row id bound to its one "?"; its first row, if
// any, is inserted by `insert`, whose "?" take that row's columns in order.
// The rows inserted (0 or 1). Raises EDatabaseError, logged with both texts
// unless SilentExecute is set; a failed copy leaves the table as it was.
int CopyFirstRow(const TKeptText& select, const TKeptText& insert, qint64 rowId, TMP3UNIDacConnection* connection = nullptr);

// Rows copied into new rows of their own table by one INSERT … SELECT
// (`copy`, its one "?" bound to `param` as text), then `then` run with the
// number of rows copied, as one piece of work: in a savepoint of its own,
// opened once the connection holds the lock the copy writes under (the
// BEGIN a pending transaction brings included). A copy of many rows
// prepares, opens its cursors and runs its statement once instead of once a
// row. The rows copied; nothing when the copy or `then` raised and
// everything both did was undone (the failure is logged, the caller may do
// the work another way). Raises when the failure could not be undone: SQLite
// ended a transaction that was open before, or the savepoint could not be
// rolled back.
std::optional<int> CopyRowsAsOneWrite(const TKeptText& copy, const QString& param, const std::function<void(int copied)>& then,
                                      TMP3UNIDacConnection* connection = nullptr);
