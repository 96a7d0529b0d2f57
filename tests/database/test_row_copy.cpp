// A row copied into a new row of its own table through SQLite alone: every
// value arrives with its type and bytes, a missing row copies nothing, and a
// copy that fails leaves the table as it was.
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/RowCopy.h"

using namespace dbtest;

namespace {

struct RowCopyTest : ::testing::Test {
    TMP3UNIDacConnection c;
    const TKeptText read{QStringLiteral("select n, r, t, b, z, 1 from item where id = ? and flag = 0")};
    const TKeptText insert{QStringLiteral("insert into item (n, r, t, b, z, flag) values (?, ?, ?, ?, ?, ?)")};

    void SetUp() override
    {
        c.Database = mmktest::FreshDir(QStringLiteral("rowcopy")) + QStringLiteral("/r.db3");
        c.Open();
        c.Execute(QStringLiteral("create table item (id integer primary key, n integer, r real, t text not null, b blob, z, "
                                 "flag integer default 0)"));
        c.Execute(QStringLiteral("insert into item (id, n, r, t, b, z) values "
                                 "(1, 9007199254740993, 0.1, 'O''Brien ?1 %1 Müller', x'00ff10', null)"));
        c.CommitTrans();
    }
    QStringList Rows()
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select id, n, typeof(n), quote(r), typeof(r), t, hex(b), typeof(b), typeof(z), flag from item order by id");
        q->Open();
        QStringList rows;
        for (; !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->FieldCount(); ++i)
                cells << q->Fields(i)->AsString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

TEST_F(RowCopyTest, EveryValueArrivesWithItsTypeAndBytes)
{
    EXPECT_EQ(CopyFirstRow(read, insert, 1, &c), 1);
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    const QString values = QStringLiteral("9007199254740993|integer|0.1|real|O'Brien ?1 %1 Müller|00FF10|blob|null");
    EXPECT_EQ(rows.at(0), QStringLiteral("1|") + values + QStringLiteral("|0"));
    EXPECT_EQ(rows.at(1), QStringLiteral("2|") + values + QStringLiteral("|1"));
    // The copy no longer meets the read's condition; run again, the original
    // is copied once more.
    EXPECT_EQ(CopyFirstRow(read, insert, 2, &c), 0);
    EXPECT_EQ(CopyFirstRow(read, insert, 1, &c), 1);
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(RowCopyTest, AMissingRowCopiesNothingAndAFailedCopyChangesNothing)
{
    EXPECT_EQ(CopyFirstRow(read, insert, 42, &c), 0);
    // An insert the table refuses: the row stays alone, the error names it.
    const TKeptText refused(
        QStringLiteral("insert into item (n, r, t, b, z, flag) values (?1, ?2, case when ?3 is null then 0 else null end, ?4, ?5, ?6)"));
    const bool silent = SilentExecute;
    SilentExecute = true;
    EXPECT_THROW(CopyFirstRow(read, refused, 1, &c), EDatabaseError);
    // A read and an insert that do not match in their columns.
    const TKeptText narrow(QStringLiteral("insert into item (n) values (?)"));
    EXPECT_THROW(CopyFirstRow(read, narrow, 1, &c), EDatabaseError);
    SilentExecute = silent;
    EXPECT_EQ(Rows().size(), 1);
    // The connection goes on working after the failures.
    EXPECT_EQ(CopyFirstRow(read, insert, 1, &c), 1);
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(RowCopyTest, ListedRowsAreCopiedInTheirOrderAsOneUndoableWrite)
{
    c.Execute(QStringLiteral("insert into item (id, n, r, t, b, z) values (2, -3, 2.5, 'zwei', null, x'')"));
    c.CommitTrans();
    const TKeptText listed(QStringLiteral("insert into item (n, r, t, b, z, flag) select i.n, i.r, i.t, i.b, i.z, 1 from json_each(?1) j "
                                          "cross join item i on i.id = j.value where i.flag = 0 order by j.key"));
    const QStringList before = Rows();
    // `then` sees the copies; when it fails, the copies and its own change are undone.
    int seen = -1;
    const bool silent = SilentExecute;
    SilentExecute = true;
    const std::optional<int> undone = CopyRowsAsOneWrite(listed, QStringLiteral("[2,1]"), [&](int copied) {
        seen = copied;
        c.Execute(QStringLiteral("update item set t = 'changed' where id = 1"));
        throw EMelomark(QStringLiteral("refused"));
    }, &c);
    SilentExecute = silent;
    EXPECT_FALSE(undone.has_value());
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Rows(), before);

    // The same copy through CopyFirstRow, row by row in the list's order,
    // gives the same rows as the listed copy: values, types and bytes.
    EXPECT_EQ(CopyFirstRow(read, insert, 2, &c), 1);
    EXPECT_EQ(CopyFirstRow(read, insert, 1, &c), 1);
    const QStringList singly = Rows();
    c.Rollback();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(CopyRowsAsOneWrite(listed, QStringLiteral("[2,1,7]"), nullptr, &c), std::optional<int>(2));
    EXPECT_EQ(Rows(), singly);
    // The savepoint is gone: the work commits as any other.
    c.CommitTrans();
    EXPECT_EQ(Rows(), singly);
}
