/*
 * Runs queries against real SQLite files: opening, moving, editing, posting, deleting and logging
 * are checked through the result and then against the table. The fixture gives each of its tests a
 * fresh database with 30 rows, and stored state is read back by a second query on the same
 * connection, so uncommitted work is visible to the checks. The thread tests at the end use the
 * global connection instead. There a worker's handler runs when the main thread processes
 * synchronised calls, so those tests have to pump until a condition holds, and they free the
 * global connection when done.
 */
#include "DbTestUtil.h"

#include "common/TestEnv.h"

#include <QThread>

using namespace dbtest;

namespace {

struct QueryFixture : ::testing::Test {
    TMP3UNIDacConnection c;
    void SetUp() override
    {
        c.Database = mmktest::FreshDir(QStringLiteral("query")) + QStringLiteral("/q.db3");
        c.Open();
        // The default on note lets a test tell an omitted column from one written as null.
        c.Execute(QStringLiteral("create table item (row_id integer primary key, name text, flag integer, size real, note text default 'none')"));
        // Row i gets the name n<i>, the size i.5 and the flag -1 if i is divisible by 3, else 0.
        // Row 5 is thus ('n5', 0, 5.5), and ten of the 30 rows carry -1. The tests below rely on
        // these numbers.
        for (int i = 1; i <= 30; ++i)
            c.Execute(QStringLiteral("insert into item (name, flag, size) values ('n%1', %2, %1.5)").arg(i).arg(i % 3 == 0 ? -1 : 0));
        // Ends the fixture's own work, so a test that opens a transaction has just its own changes
        // pending.
        c.CommitTrans();
    }
    // The condition is pasted into the statement as it stands, so callers must double quotes
    // inside texts. Using the fixture's connection makes uncommitted rows count too.
    int Count(const QString& where = QStringLiteral("1=1"))
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select count(*) as anz from item where ") + where;
        q->Open();
        return q->FieldByName(QStringLiteral("anz"))->AsInteger();
    }
};

} // namespace

TEST_F(QueryFixture, ReadOnlyResultWithFieldsByName)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = QStringLiteral("select * from item where row_id <= 3 order by row_id");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
    // The lookup uses another case than the column's declaration and must still find it.
    EXPECT_EQ(q->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("n1"));
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("size"))->AsFloat(), 1.5);
    EXPECT_FALSE(q->FieldByName(QStringLiteral("flag"))->AsBoolean());
    // Row 3 is the first one with flag -1, so moving there turns the boolean from false to true.
    q->Last();
    EXPECT_TRUE(q->FieldByName(QStringLiteral("flag"))->AsBoolean()); // -1 reads as true
    EXPECT_EQ(q->FieldByName(QStringLiteral("flag"))->AsInteger(), -1);
    EXPECT_EQ(q->FindField(QStringLiteral("nosuch")), nullptr);
    EXPECT_THROW(q->FieldByName(QStringLiteral("nosuch")), EDatabaseError);
    EXPECT_THROW(q->Edit(), EDatabaseError);
    int rows = 0;
    // The cursor still stands on the last row; without First() the loop would not count all three
    // rows.
    for (q->First(); !q->Eof(); q->Next())
        ++rows;
    EXPECT_EQ(rows, 3);
}

TEST_F(QueryFixture, AppendEditPostAndDeleteThroughTheResult)
{
    auto q = CreateQuery(TQueryMode::Editable, &c);
    // A condition that is never true gives a result with columns but no rows, enough to append to.
    q->SQL = QStringLiteral("select * from item where 1 = 0");
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    q->Append();
    q->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("it's new"));
    // True is written as 1, although the fixture's own rows hold -1 for it.
    q->FieldByName(QStringLiteral("flag"))->SetAsBoolean(true);
    q->Post();
    EXPECT_EQ(q->RecordCount(), 1);
    // The note was not set before the post. It reads 'none' because the insert leaves the column
    // out; an explicit null would have suppressed the default.
    EXPECT_EQ(Count(QStringLiteral("name = 'it''s new' and flag = 1 and note = 'none'")), 1);

    q->Close();
    q->SQL = QStringLiteral("select * from item where name = 'n5'");
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("five"));
    q->Post();
    // The size of row 5 is still 5.5, so the update left the unedited columns alone.
    EXPECT_EQ(Count(QStringLiteral("name = 'five' and size = 5.5")), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("five"));
}

TEST_F(QueryFixture, DeletingTheLastRowKeepsTheCursorOnTheNewLastRow)
{
    auto q = CreateQuery(TQueryMode::Editable, &c);
    q->SQL = QStringLiteral("select * from item order by row_id");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 30);
    int afterDeletes = 0;
    q->AfterDelete = [&] { ++afterDeletes; };
    q->Last();
    q->Delete();
    // Record numbers start at 1: with record 30 gone, the cursor falls back to 29 instead of past
    // the end.
    EXPECT_EQ(q->RecNo(), 29);
    EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("n29"));
    // Away from the end the following row moves up: record 10 is n10, and after its deletion the
    // cursor shows n11.
    q->SetRecNo(10);
    q->Delete();
    EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("n11"));
    EXPECT_EQ(afterDeletes, 2);
    EXPECT_EQ(Count(), 28);
}

TEST_F(QueryFixture, ExecSQLReturnsAffectedRowsAndBindsValues)
{
    auto q = CreateQuery(TQueryMode::Editable, &c);
    q->SQL = QStringLiteral("update item set flag = 1 where flag = -1");
    EXPECT_EQ(q->ExecSQL(), 10);
    q->SQL = QStringLiteral("update item set note = ? where name = ?");
    // Values are bound to the question marks in order. The first contains a quote and statement
    // text, which must arrive as plain data; the count below would fail if the table were dropped.
    q->Params = {QStringLiteral("x'); drop table item; --"), QStringLiteral("n1")};
    EXPECT_EQ(q->ExecSQL(), 1);
    EXPECT_EQ(Count(QStringLiteral("note like 'x%'")), 1);
}

TEST_F(QueryFixture, FailingReadLogsTheBlockAndKeepsPendingWork)
{
    c.BeginTrans();
    c.Execute(QStringLiteral("insert into item (name) values ('pending')"));
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = QStringLiteral("select * from nosuchtable");
    EXPECT_THROW(q->Open(), EDatabaseError);
    // The failed open must neither roll back nor add a level: the depth stays at the one from
    // BeginTrans, and the pending row is still there to be committed.
    EXPECT_EQ(c.SavepointDepth, 1);
    EXPECT_EQ(Count(QStringLiteral("name = 'pending'")), 1);
    const QString log = RecentLog();
    EXPECT_TRUE(log.contains(QString(61, QLatin1Char('-'))));
    EXPECT_TRUE(log.contains(QStringLiteral("CID: %1: Message").arg(c.ConnectionID)));
    EXPECT_TRUE(log.contains(QStringLiteral("Database-file: ") + c.Database));
    EXPECT_TRUE(log.contains(QStringLiteral("Filesize: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("select * from nosuchtable")));
    c.CommitTrans();
}

TEST_F(QueryFixture, SlowOpenIsLoggedAndVerySlowOneAnalyzesOncePerHour)
{
    double clock = 0;
    // Each reading returns the old value and then advances it, giving 0, 35, 70 and so on. Two
    // neighbouring readings are 35 s apart, which the log shows as 35000 ms.
    SetPerfClock([&] {
        const double now = clock;
        clock += 35.0; // each reading 35 s later: an open takes 70 s
        return now;
    });
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = QStringLiteral("select * from item");
    q->Open();
    q->Close();
    q->Open();
    // The clock function refers to a local variable, so it must be removed before the test ends.
    SetPerfClock({});
    const QString log = RecentLog();
    // The doubled backslashes are deliberate: the log holds the line break of the message as the
    // visible characters \r\n.
    EXPECT_TRUE(log.contains(QStringLiteral("SetActive: 35000 :\\r\\nselect * from item")));
    EXPECT_EQ(log.count(QStringLiteral("performing AutoAnalyze")), 0); // 35 s is slow, not very slow
    clock = 0;
    SetPerfClock([&] {
        const double now = clock;
        clock += 70.0;
        return now;
    });
    q->Close();
    q->Open();
    q->Close();
    q->Open();
    SetPerfClock({});
    // Both opens now measure 70 s, yet one analysis is logged, because the second falls within the
    // same hour.
    EXPECT_EQ(RecentLog().count(QStringLiteral("SetActive took 70000, performing AutoAnalyze")), 1);
}

TEST_F(QueryFixture, FailedPostLogsEveryField)
{
    // Name n1 exists from the fixture, so the unique index makes the post below fail inside
    // SQLite.
    c.Execute(QStringLiteral("create unique index u on item (name)"));
    auto q = CreateQuery(TQueryMode::Editable, &c);
    q->SQL = QStringLiteral("select * from item where 1 = 0");
    q->Open();
    q->Append();
    q->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("n1"));
    EXPECT_THROW(q->Post(), EDatabaseError);
    const QString log = RecentLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Post changes for select * from item where 1 = 0")));
    EXPECT_TRUE(log.contains(QStringLiteral("name\tn1")));
}

#include "database/ThreadQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Lets synchronised calls of workers run until cond holds (or 10 s passed).
template <typename F>
bool PumpUntil(F cond)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 10000) {
        // Calls that workers hand to the main thread wait until it runs them here; a plain wait
        // would let the time run out.
        TMkThread::CheckSynchronize();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Asks once more, so a condition that became true just at the time limit still counts.
    return cond();
}

} // namespace

TEST(DBThreadQuery, HandsTheOpenResultToTheMainThread)
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->Execute(QStringLiteral("insert into sampler values ('%various%')"));
    GlobalConnection->Execute(QStringLiteral("insert into sampler values ('%hits%')"));
    // Another connection sees committed rows only, so this must come before the thread starts.
    GlobalConnection->CommitTrans();
    // Starts at -2 because -1 is already the row count of a failed query; -2 can thus mean that
    // the handler has not run.
    int rows = -2;
    QStringList texts;
    bool onMainThread = false;
    TDBThreadQuery* first = TDBThreadQuery::Create(QStringLiteral("select FilterText from sampler order by FilterText"), [&](TDBThreadQuery* t) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        rows = t->RowCount;
        for (auto* q = t->Query(); !q->Eof(); q->Next())
            texts << q->Fields(0)->AsString();
    });
    ASSERT_TRUE(PumpUntil([&] { return rows != -2; }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("%hits%"), QStringLiteral("%various%")}));

    int failedRows = -2;
    TDBThreadQuery* second = TDBThreadQuery::Create(QStringLiteral("select * from nosuchtable"), [&](TDBThreadQuery* t) { failedRows = t->RowCount; });
    ASSERT_TRUE(PumpUntil([&] { return failedRows != -2; }));
    // A query that fails still calls its handler, which has to tell failure from an empty result
    // by the count of -1.
    EXPECT_EQ(failedRows, -1);
    // Both hand themselves to the garbage collector through the main thread.
    EXPECT_TRUE(PumpUntil([&] { return first->Finished() && second->Finished(); }));
    FreeGlobalConnection();
}

TEST(DBThreadQuery, TerminatedThreadDoesNotCallItsHandler)
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->CommitTrans();
    bool called = false;
    TDBThreadQuery* t = TDBThreadQuery::Create(QStringLiteral("select count(*) from folders"), [&](TDBThreadQuery*) { called = true; });
    // No synchronised call has been processed since Create, so the handler cannot have run yet and
    // the termination comes in time.
    t->Terminate(); // the window that wanted the result was closed
    // A self-freeing thread stays with the garbage collector for a few
    // seconds after its end, so its state can still be read here.
    EXPECT_TRUE(PumpUntil([&] { return t->Finished(); }));
    EXPECT_FALSE(called);
    FreeGlobalConnection();
}
