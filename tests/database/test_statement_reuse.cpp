// Statements kept for reuse by the connection: a repeated text must behave
// exactly like a newly prepared one.
#include "DbTestUtil.h"

#include "common/TestEnv.h"

using namespace dbtest;

namespace {

// Gives each test an open connection to a fresh database file with two empty, committed tables.
// Count and Names build a new query object per call, so calling them again hands the connection
// the same SQL text; that repetition is what the tests rely on.
struct StatementReuse : ::testing::Test {
    TMP3UNIDacConnection c;
    void SetUp() override
    {
        c.Database = mmktest::FreshDir(QStringLiteral("reuse")) + QStringLiteral("/r.db3");
        c.Open();
        c.Execute(QStringLiteral("create table item (id integer primary key, name text)"));
        c.Execute(QStringLiteral("create table other (id integer primary key)"));
        c.CommitTrans();
    }
    // The argument is pasted in behind "from ", so it may carry a where clause; the loop over 200
    // ids uses that to produce 200 different texts.
    int Count(const QString& table)
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select count(*) as anz from ") + table;
        q->Open();
        return q->FieldByName(QStringLiteral("anz"))->AsInteger();
    }
    QStringList Names()
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select name from item order by id");
        q->Open();
        QStringList r;
        for (; !q->Eof(); q->Next())
            r << q->Fields(0)->AsString();
        return r;
    }
};

} // namespace

TEST_F(StatementReuse, ATextOfSeveralStatementsRunsThemAllThroughExecRaw)
{
    // With bound values only the first statement of a text runs; the same
    // text without them must still run every statement, not a kept first one.
    const QString text = QStringLiteral("insert into other default values; insert into item (name) values ('two')");
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = text;
    q->Params = {1};
    q->ExecSQL();
    EXPECT_EQ(Count(QStringLiteral("other")), 1);
    EXPECT_EQ(Count(QStringLiteral("item")), 0);
    // The second raw run is the one that could meet a kept statement. With the bound run before,
    // other gets 1 + 1 + 1 = 3 rows and item gets 2.
    c.ExecRaw(text);
    c.ExecRaw(text);
    EXPECT_EQ(Count(QStringLiteral("other")), 3);
    EXPECT_EQ(Names(), (QStringList{"two", "two"}));
}

TEST_F(StatementReuse, RepeatedTextsSeeNewValuesColumnsAndTriggers)
{
    // Each pass posts through the same query text with another value, so a stale binding would
    // show up as a repeated name. The condition 1 = 0 opens an empty result that still has its
    // columns, which Append needs.
    for (const char* name : {"O'Brien", "100%_Pure", "Müller"}) {
        auto q = CreateQuery(TQueryMode::Editable, &c);
        q->SQL = QStringLiteral("select * from item where 1 = 0");
        q->Open();
        q->Append();
        q->FieldByName(QStringLiteral("name"))->SetAsString(QString::fromUtf8(name));
        q->Post();
    }
    EXPECT_EQ(Names(), (QStringList{"O'Brien", "100%_Pure", QString::fromUtf8("Müller")}));

    auto wide = [&] {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select * from item order by id");
        q->Open();
        return q->FieldCount();
    };
    // The star has to be expanded again after the table changes: id and name give 2, the added
    // column makes 3.
    EXPECT_EQ(wide(), 2);
    c.Execute(QStringLiteral("alter table item add column extra text"));
    EXPECT_EQ(wide(), 3);

    c.Execute(QStringLiteral("create trigger refuse before insert on item begin select raise(abort, 'refused'); end"));
    auto q = CreateQuery(TQueryMode::Editable, &c);
    q->SQL = QStringLiteral("select * from item where 1 = 0");
    q->Open();
    q->Append();
    q->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("blocked"));
    EXPECT_THROW(q->Post(), EDatabaseError);
    q->Cancel();
    c.Execute(QStringLiteral("drop trigger refuse"));
    EXPECT_EQ(Count(QStringLiteral("item")), 3);
}

TEST_F(StatementReuse, KeptStatementsDoNotOutliveTheHandle)
{
    // Runs this text on the first handle, so that it is a repeated one after the reopening.
    EXPECT_EQ(Count(QStringLiteral("item")), 0);
    c.ExecRaw(QStringLiteral("insert into other default values"));
    c.Close();
    c.Open();
    // The same texts again, on the new handle.
    c.ExecRaw(QStringLiteral("insert into other default values"));
    EXPECT_EQ(Count(QStringLiteral("item")), 0);
    // One row comes from each handle: the first insert must survive Close without an explicit
    // CommitTrans here.
    EXPECT_EQ(Count(QStringLiteral("other")), 2);
    // More texts than are kept: the oldest are finalized, all still run.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Count(QStringLiteral("item where id > %1").arg(i)), 0);
    c.Close();
    c.Open();
    EXPECT_EQ(Count(QStringLiteral("other")), 2);
}
