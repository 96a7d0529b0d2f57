// The library's file layer: a journal that is already there and was made
// durable by this process is opened again without the create flag (so no
// directory sync per commit); every other case takes SQLite's own path, and
// the journal still does its job.
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/JournalVfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;

namespace {

// A connection like the library's: PERSIST journal, NORMAL sync, and every
// statement its own transaction.
struct Library {
    QString file;
    TMP3UNIDacConnection c;
    explicit Library(const QString& name)
    {
        file = mmktest::FreshDir(name) + QStringLiteral("/lib.db3");
        c.NestedTransactions = false;
        c.Database = file;
        c.Open();
        c.ExecRaw(QStringLiteral("PRAGMA synchronous=NORMAL"));
        c.ExecRaw(QStringLiteral("PRAGMA journal_mode=PERSIST"));
        c.ExecRaw(QStringLiteral("create table t (a integer, b blob)"));
    }
    QString Journal() const { return file + QStringLiteral("-journal"); }
    // Reopens without the create flag during one insert.
    long long Insert(int a)
    {
        const long long before = JournalVfsReopenCount();
        c.ExecRaw(QStringLiteral("insert into t values (%1, randomblob(100))").arg(a));
        return JournalVfsReopenCount() - before;
    }
    QString Scalar(const QString& sql)
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = sql;
        q->Open();
        return q->Eof() ? QString() : q->Fields(0)->AsString();
    }
};

} // namespace

TEST(JournalVfs, KeptJournalIsReopenedWithoutCreateOnlyAfterItsFirstSync)
{
    Library lib(QStringLiteral("reuse"));
    ASSERT_NE(sqlite3_vfs_find(nullptr), nullptr);
    EXPECT_STREQ(sqlite3_vfs_find(nullptr)->zName, JournalVfsName());

    // The table's commit created and synced the journal: every later commit reuses it.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(lib.Insert(i), 1) << i;
    EXPECT_TRUE(QFileInfo(lib.Journal()).isFile());

    // A journal that was never synced (no syncs at all) is not known to be
    // durable: it is opened with the create flag until a sync is seen.
    QFile::remove(lib.Journal());
    lib.c.ExecRaw(QStringLiteral("PRAGMA synchronous=OFF"));
    EXPECT_EQ(lib.Insert(10), 0);
    EXPECT_EQ(lib.Insert(11), 0);
    EXPECT_TRUE(QFileInfo(lib.Journal()).isFile());
    lib.c.ExecRaw(QStringLiteral("PRAGMA synchronous=NORMAL"));
    EXPECT_EQ(lib.Insert(6), 0);
    EXPECT_EQ(lib.Insert(7), 1);
    EXPECT_EQ(lib.Scalar(QStringLiteral("select group_concat(a) from t")), QStringLiteral("1,2,3,4,5,10,11,6,7"));
}

TEST(JournalVfs, JournalDeletedOrReplacedBetweenCommitsIsCreatedAgain)
{
    Library lib(QStringLiteral("gone"));
    EXPECT_EQ(lib.Insert(1), 1);

    // Deleted: the create path makes it again, then it is reused.
    ASSERT_TRUE(QFile::remove(lib.Journal()));
    EXPECT_EQ(lib.Insert(2), 0);
    EXPECT_TRUE(QFileInfo(lib.Journal()).isFile());
    EXPECT_EQ(lib.Insert(3), 1);

    // Replaced by another file (another inode, as another program would leave
    // it): its directory entry is not known to be durable.
    const QString other = lib.Journal() + QStringLiteral(".new");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::rename(other.toUtf8().constData(), lib.Journal().toUtf8().constData()), 0);
    EXPECT_EQ(lib.Insert(4), 0);
    EXPECT_EQ(lib.Insert(5), 1);

    // Deleted through SQLite (journal mode DELETE) and back to PERSIST.
    lib.c.ExecRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
    lib.Insert(6);
    EXPECT_FALSE(QFileInfo::exists(lib.Journal()));
    lib.c.ExecRaw(QStringLiteral("PRAGMA journal_mode=PERSIST"));
    EXPECT_EQ(lib.Insert(7), 0);
    EXPECT_EQ(lib.Insert(8), 1);

    EXPECT_EQ(lib.Scalar(QStringLiteral("select group_concat(a) from t")), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_EQ(lib.Scalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
}

TEST(JournalVfs, HotJournalOfAKilledWriterIsRolledBack)
{
    QString file;
    {
        Library lib(QStringLiteral("hot"));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(lib.Insert(i), 1);
        file = lib.file;
        lib.c.Close();
    }
    const qint64 sizeBefore = QFileInfo(file).size();

    // A writer whose cache spills into the database file mid-transaction, and
    // which then dies without committing.
    const QByteArray path = file.toUtf8();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db,
                              "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=PERSIST; PRAGMA cache_size=10; BEGIN; "
                              "update t set b = randomblob(3000); "
                              "with recursive n(i) as (select 10 union all select i + 1 from n where i < 400) "
                              "insert into t select i, randomblob(2000) from n;",
                              nullptr, nullptr, nullptr);
        ::_exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GT(QFileInfo(file).size(), sizeBefore) << "the writer did not spill into the database";
    {
        QFile j(file + QStringLiteral("-journal"));
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        const QByteArray head = j.read(8);
        ASSERT_EQ(head, QByteArray::fromHex("d9d505f920a163d7")) << "no hot journal left";
    }

    TMP3UNIDacConnection c;
    c.NestedTransactions = false;
    c.Database = file;
    c.Open();
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = QStringLiteral("select group_concat(a) || '|' || max(length(b)) from t");
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("1,2,3|100"));
    q->Close();
    q->SQL = QStringLiteral("pragma integrity_check");
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("ok"));
}
