#pragma once
// Helpers of the database tests: a library in the test's data folder, raw
// access beside the program's own connection, and the recent log.
#include "common/QStringPrinter.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace dbtest {

inline QString LibraryPath() { return GetApplicationDataFolder() + QStringLiteral("Melomark.db3"); }

inline QString RecentLog() { return GetRecentLogLines(400, 0); }

// First column of every row of a statement, run on the global connection.
inline QStringList Column(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r;
}

inline QString Scalar(const QString& sql)
{
    const QStringList c = Column(sql);
    return c.isEmpty() ? QString() : c.first();
}

// Statements on a connection of their own beside the program's global one,
// committed at once.
inline void RawExec(const QString& file, const QString& sql)
{
    TMP3UNIDacConnection c;
    c.NestedTransactions = false;
    c.Database = file;
    try {
        c.Open();
        c.ExecRaw(sql);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

inline QByteArray FileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a new library and closes it again as a normal end would.
inline void CreateLibrary()
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
}

} // namespace dbtest
