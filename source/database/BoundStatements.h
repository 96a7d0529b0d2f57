#pragma once
// Statements run with their values bound, for work that runs one statement
// per row: the text is the same for every row, so the connection prepares it
// once (persistent) and keeps it with its other statements, and no value can
// change what the statement does.
#include <QString>
#include <QStringList>
#include <QVariantList>

class TMP3UNIDacConnection;

// Runs one statement with the values bound to its "?" in order, on the
// connection (the global one by default); the rows changed. Failures are
// logged (unless SilentExecute is set) with the statement and its values,
// and raise.
int ExecuteBound(const QString& statement, const QVariantList& values, TMP3UNIDacConnection* connection = nullptr);
// A statement that returns one row with the column "anz", values bound.
int QueryCountBound(const QString& statement, const QVariantList& values, TMP3UNIDacConnection* connection = nullptr);
// The columns of a table in their order, as its schema has them now (read
// again after any change of the schema). Empty for an unknown table.
QStringList TableColumnsOf(const QString& table, TMP3UNIDacConnection* connection = nullptr);
