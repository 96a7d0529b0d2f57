// A second program beside one that holds an edit of the library open for its
// undo: readers get their rows, writers a clear message within seconds, and
// the edit survives to be committed or undone. Every program here is a
// process of its own (mmkcli), as MeloMK and a second program would be.
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/LibraryHolder.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using textlines::Lines;

QString Sql(const QString& statement)
{
    const auto r = mmktest::Mmkcli({"sql", statement});
    EXPECT_EQ(r.exitCode, 0) << statement.toStdString() << ": " << r.err.toStdString();
    return r.out.trimmed();
}

// A program holding one uncommitted edit of the library: mmkcli's main
// connection keeps it in a level, as the main window keeps an edit for its
// undo, while its event loop waits; in the window, the main window itself
// keeps it ("mmkcli gui").
class Holder {
public:
    enum TWhere { Program, Window };
    explicit Holder(const QString& edit, TWhere where = Program)
    {
        m_p.start(mmktest::MmkcliPath(), where == Window ? QStringList{"gui", "hold " + edit} : QStringList{"hold", edit});
        m_started = m_p.waitForStarted(10000);
        QByteArray out;
        while (m_started && !out.contains("holding\n") && m_p.waitForReadyRead(120000))
            out += m_p.readAllStandardOutput();
        m_holding = out.contains("holding\n");
        if (!m_holding)
            ADD_FAILURE() << "no holder: " << out.toStdString() << m_p.readAllStandardError().toStdString();
    }
    ~Holder()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }
    bool Holding() const { return m_holding; }
    qint64 Pid() const { return m_p.processId(); }
    // "commit" or "rollback"; what it printed after "holding" (the window
    // adds the line of its close).
    QString End(const char* how)
    {
        m_p.write(QByteArray(how) + '\n');
        m_p.closeWriteChannel();
        EXPECT_TRUE(m_p.waitForFinished(120000));
        EXPECT_EQ(m_p.exitCode(), 0) << m_p.readAllStandardError().toStdString();
        return QString::fromUtf8(m_p.readAllStandardOutput()).trimmed();
    }

private:
    QProcess m_p;
    bool m_started = false;
    bool m_holding = false;
};

// What a program that gave up waiting says, in the source language.
QString HeldText(qint64 pid)
{
    return QStringLiteral("Die Bibliothek wird von mmkcli (Prozess %1) mit ungespeicherten Änderungen verwendet; "
                          "dort übernehmen oder verwerfen, oder das Programm schließen.")
        .arg(pid);
}

// A program that keeps even readers out of the library while it waits for
// its user, as an edit larger than its cache does (its changed pages are
// written into the file before the commit): the exclusive lock, and the mark
// of a program waiting for its user with unsaved changes (LibraryHolder.h).
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const QString& database)
    {
        m_p.start(QStringLiteral("/usr/bin/python3"),
                  {"-c", "import fcntl, os, sqlite3, sys\n"
                         "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=60)\n"
                         "c.execute('begin exclusive')\n"
                         "mark = os.open(sys.argv[1], os.O_RDONLY)\n"
                         "fcntl.lockf(mark, fcntl.LOCK_SH, 1, 0x40000000 + 1024)\n"
                         "print('held', flush=True)\n"
                         "sys.stdin.readline()\n"
                         "c.execute('rollback')\n",
                   database});
        QByteArray out;
        while (m_p.waitForStarted(10000) && !out.contains("held\n") && m_p.waitForReadyRead(30000))
            out += m_p.readAllStandardOutput();
        m_holding = out.contains("held\n");
        if (!m_holding)
            ADD_FAILURE() << "the holder did not start: " << m_p.readAllStandardError().toStdString();
    }
    ~ExclusiveHolder() { End(); }
    bool Holding() const { return m_holding; }
    void End()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.write("end\n");
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(30000)) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }

private:
    QProcess m_p;
    bool m_holding = false;
};

bool PythonWithSqlite()
{
    return mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import fcntl, sqlite3"}).exitCode == 0;
}

// The log lines written since an entry count, without the earlier lines an
// error report repeats ("R>").
QString LogSince(long long mark)
{
    QStringList own;
    for (const QString& line : GetRecentLogLines(int(LogEntryCount() - mark), 0).split(QStringLiteral("\r\n")))
        if (!line.startsWith(QStringLiteral("R>")))
            own << line;
    return own.join(QLatin1Char('\n'));
}

struct LibrarySharing : ::testing::Test {
    void SetUp() override
    {
        Sql(QStringLiteral("create table if not exists probe (v text); delete from probe; insert into probe values ('before')"));
    }
    QString Probe() { return Sql(QStringLiteral("select v from probe")); }
};

} // namespace

// Twenty readers beside the held edit each get the last committed rows well
// within ten seconds; a writer gets the message naming the holder; the edit
// is committed afterwards.
TEST_F(LibrarySharing, ReadersGetRowsAndWritersAClearMessageWhileAnEditIsHeld)
{
    Holder holder(QStringLiteral("update probe set v = 'held'"));
    ASSERT_TRUE(holder.Holding());
    // An answer, not the end of the busy wait (120 s): the bound is far above
    // any start of mmkcli and far below that wait, on any machine.
    const qint64 kAnswered = 60000;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        const auto r = mmktest::Mmkcli({"sql", "select v from probe"}, 100000);
        ASSERT_EQ(r.exitCode, 0) << "reader " << i << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("before")) << "reader " << i;
        EXPECT_LT(t.elapsed(), kAnswered) << "reader " << i;
    }
    // A reader of another kind (names looked up the way an import does).
    const auto lookup = mmktest::Mmkcli({"call", "LocateByName", "Artist", "nobody", "1"}, 100000);
    EXPECT_NE(lookup.exitCode, -1) << "the look-up did not end";
    EXPECT_FALSE(lookup.err.contains(QLatin1String("in use"))) << lookup.err.toStdString();

    // mmkcli speaks the program's source language.
    const QString expected = HeldText(holder.Pid());
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const auto w = mmktest::Mmkcli({"sql", "update probe set v = 'other'"}, 100000);
        EXPECT_LT(t.elapsed(), kAnswered);
        EXPECT_NE(w.exitCode, 0);
        EXPECT_TRUE(w.err.contains(expected)) << w.err.toStdString();
        EXPECT_FALSE(w.err.contains(QLatin1String("database is locked"))) << w.err.toStdString();
    }
    EXPECT_EQ(holder.End("commit"), QStringLiteral("committed"));
    EXPECT_EQ(Probe(), QStringLiteral("held"));
}

// The same from connections of this process, where no program start hides
// the time: each of twenty readers has the last committed rows within ten
// seconds, and each writer the message naming the holder within ten
// seconds, without changing anything; the edit is still there to commit.
TEST_F(LibrarySharing, ConnectionsOfAnotherProgramAnswerWithinTenSeconds)
{
    const QString db = Lines(mmktest::Mmkcli({"db", "open"}).out).value(0);
    ASSERT_FALSE(db.isEmpty());
    Holder holder(QStringLiteral("update probe set v = 'held'"));
    ASSERT_TRUE(holder.Holding());
    const qint64 kBound = 10000;
    for (int i = 0; i < 20; ++i) {
        TMP3UNIDacConnection reader;
        reader.Database = db;
        QElapsedTimer t;
        t.start();
        reader.Open();
        auto q = CreateQuery(TQueryMode::ReadOnly, &reader);
        q->SQL = QStringLiteral("select v from probe");
        ASSERT_NO_THROW(q->Open()) << "reader " << i;
        EXPECT_LT(t.elapsed(), kBound) << "reader " << i;
        ASSERT_FALSE(q->Eof()) << "reader " << i;
        EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("before")) << "reader " << i;
    }
    // A writer as a statement of its own and as a piece of work in a level.
    for (int i = 0; i < 2; ++i) {
        TMP3UNIDacConnection writer;
        writer.Database = db;
        writer.Open();
        QElapsedTimer t;
        t.start();
        try {
            if (i == 0) {
                writer.Execute(QStringLiteral("update probe set v = 'other'"));
            } else {
                TTransactionLevel level(&writer);
                writer.Execute(QStringLiteral("insert into probe values ('other')"));
                level.Commit();
            }
            ADD_FAILURE() << "writer " << i << " was not refused";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), HeldText(holder.Pid())) << "writer " << i;
        }
        EXPECT_LT(t.elapsed(), kBound) << "writer " << i;
        writer.Close();
    }
    EXPECT_EQ(holder.End("commit"), QStringLiteral("committed"));
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(v) from probe")), QStringLiteral("held"));
}

// The undo of the held edit still works after readers and a refused writer.
TEST_F(LibrarySharing, AHeldEditCanStillBeUndone)
{
    Holder holder(QStringLiteral("update probe set v = 'held'"));
    ASSERT_TRUE(holder.Holding());
    EXPECT_EQ(mmktest::Mmkcli({"sql", "select v from probe"}, 100000).out.trimmed(),
              QStringLiteral("before"));
    EXPECT_NE(mmktest::Mmkcli({"sql", "delete from probe"}, 100000).exitCode, 0);
    EXPECT_EQ(holder.End("rollback"), QStringLiteral("rolled back"));
    EXPECT_EQ(Probe(), QStringLiteral("before"));
}

// A holder that is at work rather than waiting for its user is waited for:
// the second writer goes on once the first has committed.
TEST_F(LibrarySharing, AWriterWaitsForAHolderAtWork)
{
    if (!mmktest::HaveProgram(QStringLiteral("python3")))
        GTEST_SKIP() << "python3 missing";
    const QString db = Lines(mmktest::Mmkcli({"db", "open"}).out).value(0);
    QProcess worker;
    worker.start(QStringLiteral("python3"),
                 {"-c", "import sqlite3, sys\n"
                        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                        "c.execute('begin immediate')\n"
                        "c.execute(\"update probe set v = 'worker'\")\n"
                        "print('held', flush=True)\n"
                        "sys.stdin.readline()\n"
                        "c.execute('commit')\n",
                  db});
    ASSERT_TRUE(worker.waitForReadyRead(20000));
    ASSERT_TRUE(worker.readAll().startsWith("held"));
    QProcess writer;
    writer.start(mmktest::MmkcliPath(), {"sql", "update probe set v = v || '+writer'"});
    ASSERT_TRUE(writer.waitForStarted(10000));
    // The writer is still waiting while the worker holds the library.
    EXPECT_FALSE(writer.waitForFinished(3000));
    worker.write("go\n");
    ASSERT_TRUE(worker.waitForFinished(20000));
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(Probe(), QStringLiteral("worker+writer"));
}

// Two programs that write in many short transactions take turns: the one
// that has just committed lets the waiting one in before it begins again, so
// the second is through while the first is still at work, instead of
// waiting for the first to end (or for its own time-out).
TEST_F(LibrarySharing, WritersTakeTurnsAtTheirCommits)
{
    const QString db = Lines(mmktest::Mmkcli({"db", "open"}).out).value(0);
    ASSERT_FALSE(db.isEmpty());
    TMP3UNIDacConnection first;
    first.Database = db;
    first.Open();
    QProcess second;
    bool started = false;
    int afterSecond = 0;
    QElapsedTimer t;
    t.start();
    // The first program writes until the second is through; the cap only
    // ends a run whose second program never got its turn.
    while (t.elapsed() < 60000) {
        TTransactionLevel level(&first);
        first.Execute(QStringLiteral("insert into probe values ('first')"));
        if (!started) {
            second.start(mmktest::MmkcliPath(), {"sql", "insert into probe values ('second')"});
            ASSERT_TRUE(second.waitForStarted(10000));
            started = true;
        }
        QThread::msleep(20);
        level.Commit();
        // Polled: without an event loop the process's state is only
        // brought up to date by a wait.
        if ((second.state() == QProcess::NotRunning || second.waitForFinished(0)) && ++afterSecond == 3)
            break;
    }
    // A wait on a program that has ended answers false.
    if (second.state() != QProcess::NotRunning) {
        ASSERT_TRUE(second.waitForFinished(60000));
    }
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    first.Close();
    // The second program's row stands between rows of the first.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from probe where v = 'second'")), QStringLiteral("1"));
    EXPECT_NE(Sql(QStringLiteral("select count(*) from probe where v = 'first' and rowid > (select rowid from probe where v = 'second')")),
              QStringLiteral("0"));
}

// Opening a library that another program keeps even from readers ends at the
// first answer that says so, with that answer: no later step of the opening
// runs (each would catch its failure and wait for the holder again), and no
// connection is left whose pragmas were never set. Once the holder has
// ended, the library opens with them.
TEST(HeldLibrary, OpeningEndsAtTheFirstAnswerThatTheLibraryIsHeld)
{
    if (!PythonWithSqlite())
        GTEST_SKIP() << "python3 with sqlite3 missing";
    ASSERT_TRUE(OpenConnection());
    const QString db = GlobalConnection->Database;
    CloseConnection();
    ExclusiveHolder holder(db);
    ASSERT_TRUE(holder.Holding());
    const QString held = LibraryBusyText(FindLibraryHolder(db));
    ASSERT_TRUE(held.contains(QStringLiteral("ungespeicherten Änderungen"))) << held.toStdString();

    const long long mark = LogEntryCount();
    try {
        OpenConnection();
        ADD_FAILURE() << "the held library was opened";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), held);
    }
    EXPECT_EQ(GlobalConnection, nullptr);
    const QString log = LogSince(mark);
    EXPECT_TRUE(log.contains(QStringLiteral("OpenConnection: SetPragmas"))) << log.toStdString();
    for (const char* step : {"initDiscIDQualifier...", "checkInternalUpdates...", "CheckDatabaseVersion..."})
        EXPECT_FALSE(log.contains(QLatin1String(step))) << step << " ran after the library was found held";
    // Written by a later step of a start that got through.
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 7), 0);

    holder.End();
    ASSERT_TRUE(OpenConnection());
    for (const auto& [pragma, value] : {std::pair<const char*, const char*>{"pragma journal_mode", "persist"},
                                        std::pair<const char*, const char*>{"pragma cache_size", "25600"}}) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QLatin1String(pragma);
        q->Open();
        EXPECT_EQ(q->Fields(0)->AsString(), QLatin1String(value)) << pragma;
    }
    CloseConnection();
}

namespace {

// Sets how long a connection waits for a holder that waits for its user,
// for the scope of a test.
struct UnsavedChangesWait {
    explicit UnsavedChangesWait(int ms) : m_before(TMP3UNIDacConnection::UnsavedChangesWaitMs)
    {
        TMP3UNIDacConnection::UnsavedChangesWaitMs = ms;
    }
    ~UnsavedChangesWait() { TMP3UNIDacConnection::UnsavedChangesWaitMs = m_before; }
    UnsavedChangesWait(const UnsavedChangesWait&) = delete;
    UnsavedChangesWait& operator=(const UnsavedChangesWait&) = delete;

private:
    int m_before;
};

// The text a statement of that connection was refused with; empty when it ran.
QString RefusalOf(TMP3UNIDacConnection& c, const QString& statement)
{
    try {
        c.Execute(statement);
    } catch (const EDatabaseError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

// An operation of many statements that each catch their failure (an
// import's steps) waits for a holder that waits for its user once, not once
// per statement: once that holder has been named, every later wait of this
// program for it, on any of its connections, ends at once with the same
// answer. A holder at work is still waited for, and a library that is free
// again is written as before.
TEST_F(LibrarySharing, OnceTheHolderIsNamedLaterStatementsOfTheProgramAnswerAtOnce)
{
    if (!mmktest::HaveProgram(QStringLiteral("python3")))
        GTEST_SKIP() << "python3 missing";
    const QString db = Lines(mmktest::Mmkcli({"db", "open"}).out).value(0);
    ASSERT_FALSE(db.isEmpty());
    {
        Holder holder(QStringLiteral("update probe set v = 'held'"));
        ASSERT_TRUE(holder.Holding());
        const QString expected = HeldText(holder.Pid());
        TMP3UNIDacConnection first;
        first.Database = db;
        first.Open();
        EXPECT_EQ(RefusalOf(first, QStringLiteral("update probe set v = 'one'")), expected);
        // Another wait of the whole grace would take 100 s: the answers come
        // at once instead.
        UnsavedChangesWait longWait(100000);
        TMP3UNIDacConnection second;
        second.Database = db;
        second.Open();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(RefusalOf(i == 1 ? second : first, QStringLiteral("insert into probe values ('more')")), expected) << "statement " << i;
            EXPECT_LT(t.elapsed(), 30000) << "statement " << i << " waited for the holder again";
        }
        first.Close();
        second.Close();
        EXPECT_EQ(holder.End("commit"), QStringLiteral("committed"));
    }
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(v) from probe")), QStringLiteral("held"));

    // The holder's user has acted: a holder at work now is waited for, and
    // this program's statement goes on once it has committed.
    QProcess worker;
    worker.start(QStringLiteral("python3"), {"-c", "import sqlite3, sys\n"
                                                   "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                                   "c.execute('begin immediate')\n"
                                                   "c.execute(\"update probe set v = 'worker'\")\n"
                                                   "print('held', flush=True)\n"
                                                   "sys.stdin.readline()\n"
                                                   "c.execute('commit')\n",
                                             db});
    ASSERT_TRUE(worker.waitForReadyRead(20000));
    ASSERT_TRUE(worker.readAll().startsWith("held"));
    TMP3UNIDacConnection writer;
    writer.Database = db;
    writer.Open();
    std::atomic<bool> done{false};
    QString refusal;
    std::thread write([&] {
        refusal = RefusalOf(writer, QStringLiteral("update probe set v = v || '+writer'"));
        done = true;
    });
    // Still waiting while the worker holds the library.
    EXPECT_FALSE(mmktest::WaitUntil([&] { return done.load(); }, 3000));
    worker.write("go\n");
    EXPECT_TRUE(worker.waitForFinished(20000));
    write.join();
    EXPECT_EQ(refusal, QString());
    writer.Close();
    EXPECT_EQ(Sql(QStringLiteral("select v from probe")), QStringLiteral("worker+writer"));
}

// The main window holding an edit larger than its cache: its changed pages
// go into the file before the commit, under the exclusive lock, so readers
// too wait for it. Every second program beside it (a reader, a writer, an
// import, a look-up, a connection of this process) is told which program
// holds the library instead of waiting, and changes nothing; the edit is
// there whole to be committed afterwards.
TEST_F(LibrarySharing, BesideTheWindowHoldingAnEditLargerThanItsCacheEveryProgramIsToldWhoHoldsIt)
{
    const QString db = Lines(mmktest::Mmkcli({"db", "open"}).out).value(0);
    ASSERT_FALSE(db.isEmpty());
    // The smallest cache the settings allow (50 MB), an edit of 80 MB.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "DBCacheSize", "50"}).exitCode, 0);
    struct CacheBack {
        ~CacheBack() { mmktest::Mmkcli({"settings-store", "delete", "Settings", "DBCacheSize"}); }
    } cacheBack;
    Sql(QStringLiteral("create table if not exists bulk (v blob); delete from bulk"));
    const QString music = mmktest::FreshDir(QStringLiteral("sharedmusic"));
    if (mmktest::HaveProgram(QStringLiteral("sox")))
        for (int i = 1; i <= 2; ++i)
            mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", music + QStringLiteral("/%1.flac").arg(i), "synth", "0.5", "sine",
                                                 QString::number(300 * i)});
    const QString titlesBefore = Sql(QStringLiteral("select count(*) from title"));
    const qint64 sizeBefore = QFileInfo(db).size();
    Holder window(QStringLiteral("insert into bulk select randomblob(1000) from "
                                 "(with recursive n(i) as (select 1 union all select i + 1 from n where i < 80000) select i from n)"),
                  Holder::Window);
    ASSERT_TRUE(window.Holding());
    // What the cache could not keep of the edit went into the file.
    EXPECT_GT(QFileInfo(db).size() - sizeBefore, qint64(10) << 20);
    const QString expected = HeldText(window.Pid());

    const qint64 kAnswered = 60000;
    const QList<QStringList> programs{{"sql", "select v from probe"},
                                      {"sql", "update probe set v = 'other'"},
                                      {"import", music},
                                      {"call", "LocateByName", "Artist", "nobody", "1"}};
    for (const QStringList& program : programs) {
        QElapsedTimer t;
        t.start();
        const auto r = mmktest::Mmkcli(program, 100000);
        EXPECT_LT(t.elapsed(), kAnswered) << program.join(' ').toStdString();
        EXPECT_NE(r.exitCode, 0) << program.join(' ').toStdString() << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(expected)) << program.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    // Without a program's start: ten seconds, as the user is promised.
    for (int i = 0; i < 3; ++i) {
        TMP3UNIDacConnection reader;
        reader.Database = db;
        QElapsedTimer t;
        t.start();
        try {
            reader.Open();
            auto q = CreateQuery(TQueryMode::ReadOnly, &reader);
            q->SQL = QStringLiteral("select v from probe");
            q->Open();
            ADD_FAILURE() << "reader " << i << " read beside the exclusive lock";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), expected) << "reader " << i;
        }
        EXPECT_LT(t.elapsed(), 10000) << "reader " << i;
    }
    EXPECT_TRUE(window.End("commit").startsWith(QStringLiteral("committed"))) << "the window's edit";
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from bulk")), QStringLiteral("80000"));
    EXPECT_EQ(Sql(QStringLiteral("select v from probe")), QStringLiteral("before"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), titlesBefore);
    Sql(QStringLiteral("drop table bulk"));
}
