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
        auto q = CreateQuery(1, &c);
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
