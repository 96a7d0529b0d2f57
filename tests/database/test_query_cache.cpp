// What a query works out once per statement text and reuses (the table it
// edits, its column names, the texts of its posts) must follow the schema and
// never mix up connections or threads.
#include "DbTestUtil.h"

#include "common/TestEnv.h"

#include <atomic>
#include <thread>

using namespace dbtest;

namespace {

// Returns the names in result order and in the spelling of the schema, so a comparison covers
// position, number and case at once.
QStringList FieldNames(TMP3UniDACQuery& q)
{
    QStringList r;
    for (int i = 0; i < q.FieldCount(); ++i)
        r << q.Fields(i)->FieldName;
    return r;
}

// The database starts without tables; each test creates its own, since changing the schema under
// an unchanged statement text is what most of them are about.
struct QueryCache : ::testing::Test {
    TMP3UNIDacConnection c;
    void SetUp() override
    {
        c.Database = mmktest::FreshDir(QStringLiteral("qcache")) + QStringLiteral("/c.db3");
        c.Open();
    }
    // Gives one string per row with the cells joined by a bar. A null cell becomes an empty text,
    // so (null, 'second') reads "|second". It runs on the fixture's connection and sees
    // uncommitted posts.
    QStringList Rows(const QString& sql)
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = sql;
        q->Open();
        QStringList r;
        for (; !q->Eof(); q->Next()) {
            QStringList f;
            for (int i = 0; i < q->FieldCount(); ++i)
                f << q->Fields(i)->AsString();
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }
};

} // namespace

TEST_F(QueryCache, SelectAllFollowsColumnsAddedAndReorderedOnTheSameConnection)
{
    // Wide enough for the name index; the same text before and after.
    c.Execute(QStringLiteral("create table wide (id integer primary key, c1, c2, c3, c4, c5, c6, c7, c8, c9)"));
    const QString text = QStringLiteral("select * from wide where 1 = 0");
    for (TQueryMode mode : {TQueryMode::ReadOnly, TQueryMode::Editable}) {
        auto q = CreateQuery(mode, &c);
        q->SQL = text;
        q->Open();
        EXPECT_EQ(q->FieldCount(), 10);
        // Asking for the column before it exists matters: a remembered "not found" must not
        // outlive the alter table below.
        EXPECT_EQ(q->FindField(QStringLiteral("EXTRA")), nullptr);
    }
    // The column is added on the connection that has already opened the text in both modes, so
    // anything kept for that text is now out of date.
    c.Execute(QStringLiteral("alter table wide add column Extra text"));
    for (TQueryMode mode : {TQueryMode::ReadOnly, TQueryMode::Editable}) {
        auto q = CreateQuery(mode, &c);
        q->SQL = text;
        q->Open();
        ASSERT_EQ(q->FieldCount(), 11);
        ASSERT_NE(q->FindField(QStringLiteral("EXTRA")), nullptr);
        // Indexes start at 0: id and c1 to c9 take 0 to 9, the new column gets 10.
        EXPECT_EQ(q->FindField(QStringLiteral("extra"))->Index, 10);
        EXPECT_EQ(q->FieldByName(QStringLiteral("extra"))->FieldName, QStringLiteral("Extra"));
    }

    // A post changing the same positions after the columns moved writes the
    // columns the result has now, not the ones it had before.
    c.Execute(QStringLiteral("create table pair (id integer primary key, a text, b text)"));
    const QString pairText = QStringLiteral("select * from pair where 1 = 0");
    // Every call creates a new query object, so whatever is reused between two calls hangs on the
    // statement text and the connection, not on the object.
    auto post = [&](const char* field, const char* value) {
        auto q = CreateQuery(TQueryMode::Editable, &c);
        q->SQL = pairText;
        q->Open();
        q->Append();
        q->FieldByName(QString::fromLatin1(field))->SetAsString(QString::fromLatin1(value));
        q->Post();
    };
    // Changes position 1, which is column a in this version of the table.
    post("a", "first");
    c.Execute(QStringLiteral("drop table pair"));
    c.Execute(QStringLiteral("create table pair (id integer primary key, b text, a text)"));
    // Position 1 is now b. An insert text remembered by position alone would put 'second' into a,
    // and the row would read "second|".
    post("b", "second");
    EXPECT_EQ(Rows(QStringLiteral("select a, b from pair")), QStringList{QStringLiteral("|second")});

    // The same for an update through the result.
    {
        auto q = CreateQuery(TQueryMode::Editable, &c);
        q->SQL = QStringLiteral("select * from pair");
        q->Open();
        q->Edit();
        // The columns are id, b, a at this point, so this updates b and leaves an update text for
        // position 1 behind.
        q->Fields(1)->SetAsString(QStringLiteral("b2"));
        q->Post();
    }
    c.Execute(QStringLiteral("drop table pair"));
    c.Execute(QStringLiteral("create table pair (id integer primary key, a text, b text)"));
    c.Execute(QStringLiteral("insert into pair (a, b) values ('a0', 'b0')"));
    {
        auto q = CreateQuery(TQueryMode::Editable, &c);
        q->SQL = QStringLiteral("select * from pair");
        q->Open();
        q->Edit();
        // After the table was created anew, position 1 is a. With the earlier update text the row
        // would end as "a0|a3" instead of "a3|b0".
        q->Fields(1)->SetAsString(QStringLiteral("a3"));
        q->Post();
    }
    EXPECT_EQ(Rows(QStringLiteral("select a, b from pair")), QStringList{QStringLiteral("a3|b0")});
}

TEST_F(QueryCache, ATableWithoutRowidReplacedByAPlainOneBecomesEditable)
{
    // Without a rowid the result is opened as it stands and cannot be edited;
    // that is no lasting property of the text.
    c.Execute(QStringLiteral("create table thing (id integer primary key, name text) without rowid"));
    c.Execute(QStringLiteral("insert into thing (id, name) values (1, 'one')"));
    // The same text serves both halves of the test, so the verdict "not editable" from the first
    // is what could wrongly carry over to the second.
    const QString text = QStringLiteral("select * from thing");
    {
        auto q = CreateQuery(TQueryMode::Editable, &c);
        q->SQL = text;
        q->Open();
        // The names are the same two in both halves: an editable result shows no additional column
        // for the rowid.
        EXPECT_EQ(FieldNames(*q), (QStringList{QStringLiteral("id"), QStringLiteral("name")}));
        // An empty table name marks a result that cannot be edited, and Edit() throws on it even
        // though the query was created as editable.
        EXPECT_TRUE(q->EditTable().isEmpty());
        EXPECT_THROW(q->Edit(), EDatabaseError);
    }
    c.Execute(QStringLiteral("drop table thing"));
    c.Execute(QStringLiteral("create table thing (id integer primary key, name text)"));
    c.Execute(QStringLiteral("insert into thing (name) values ('two')"));
    {
        auto q = CreateQuery(TQueryMode::Editable, &c);
        q->SQL = text;
        q->Open();
        EXPECT_EQ(FieldNames(*q), (QStringList{QStringLiteral("id"), QStringLiteral("name")}));
        // The plain table has a rowid, so the same text now yields an edit table and the post
        // below reaches the row.
        EXPECT_EQ(q->EditTable(), QStringLiteral("thing"));
        q->Edit();
        q->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("changed"));
        q->Post();
    }
    EXPECT_EQ(Rows(QStringLiteral("select name from thing")), QStringList{QStringLiteral("changed")});
}

TEST_F(QueryCache, TheSameTextOnConnectionsWithOtherSchemasAndThreads)
{
    const QString folder = mmktest::FreshDir(QStringLiteral("qcache2"));
    // The second connection has a table of the same name with other columns, so one statement text
    // has two correct answers.
    TMP3UNIDacConnection d;
    d.Database = folder + QStringLiteral("/d.db3");
    d.Open();
    c.Execute(QStringLiteral("create table t (id integer primary key, x text)"));
    c.Execute(QStringLiteral("insert into t (x) values ('cx')"));
    d.Execute(QStringLiteral("create table t (id integer primary key, y text, z text)"));
    d.Execute(QStringLiteral("insert into t (y, z) values ('dy', 'dz')"));
    c.CommitTrans();
    d.CommitTrans();
    const QString text = QStringLiteral("select * from t");
    // Returns the column names followed by the last cell of the first row, so both a wrong column
    // list and a wrong value show up: for c this is id, x, cx.
    auto open = [&](TMP3UNIDacConnection* conn, TQueryMode mode) {
        auto q = CreateQuery(mode, conn);
        q->SQL = text;
        q->Open();
        QStringList r = FieldNames(*q);
        r << q->Fields(q->FieldCount() - 1)->AsString();
        return r;
    };
    // The first round may fill what is kept per text; the later ones read it back, alternating
    // between connections and modes so that each open follows one with another schema or mode.
    for (int round = 0; round < 3; ++round) {
        for (TQueryMode mode : {TQueryMode::ReadOnly, TQueryMode::Editable}) {
            EXPECT_EQ(open(&c, mode), (QStringList{"id", "x", "cx"}));
            EXPECT_EQ(open(&d, mode), (QStringList{"id", "y", "z", "dz"}));
        }
    }

    // Worker threads with connections of their own open the same text at the
    // same time as this thread.
    c.CommitTrans();
    d.CommitTrans();
    std::atomic<int> wrong{0};
    auto worker = [&](const QString& file, QStringList expected) {
        // The connection is created inside the worker and belongs to it, so no connection is
        // shared between threads.
        std::unique_ptr<TMP3UNIDacConnection> w(CreateThreadConnection(&c));
        w->Database = file;
        // An exception leaving a std::thread's function would end the whole program. It is counted
        // as a failure instead.
        try {
            for (int i = 0; i < 200; ++i) {
                auto q = CreateQuery(i % 2 ? TQueryMode::ReadOnly : TQueryMode::Editable, w.get());
                q->SQL = text;
                q->Open();
                // Besides the names this looks up the last column, so finding fields by name is
                // exercised under concurrency as well.
                if (FieldNames(*q) != expected || !q->FindField(expected.last()))
                    ++wrong;
            }
        } catch (...) {
            ++wrong;
        }
    };
    // std::thread copies the file name and the list for the worker, but the function itself refers
    // to locals of this test. The joins below must therefore come before those go out of scope.
    std::thread t1(worker, c.Database, QStringList{"id", "x"});
    std::thread t2(worker, d.Database, QStringList{"id", "y", "z"});
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(open(&c, i % 2 ? TQueryMode::ReadOnly : TQueryMode::Editable), (QStringList{"id", "x", "cx"}));
        // Uses the opposite mode to the line above, so each pass opens the text on c and d in
        // different modes while the workers run.
        EXPECT_EQ(open(&d, i % 2 ? TQueryMode::Editable : TQueryMode::ReadOnly), (QStringList{"id", "y", "z", "dz"}));
    }
    t1.join();
    t2.join();
    // Read after both joins, when no worker can add to it any more.
    EXPECT_EQ(wrong.load(), 0);
}

namespace {

// The texts as the query layer has always read them: SQLite's UTF-8 form,
// translated to UTF-16 by SQLite.
QStringList TextsAsSqliteTranslates(const QString& file)
{
    QStringList r;
    sqlite3* db = nullptr;
    // Opens the file with a handle of its own, so the reference owes nothing to the query layer.
    // The rows must be committed before, or this handle does not see them.
    EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "select v from t order by id", -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The result is not used, but the call is needed: it turns the value into UTF-8 first, so
        // the next call translates from there. Without it a UTF-16 database would hand out its
        // stored units, broken surrogates included.
        sqlite3_column_text(st, 0);
        const void* p = sqlite3_column_text16(st, 0);
        // The byte count is asked for after the UTF-16 conversion and halved, because QString
        // counts 16-bit units.
        r << QString(reinterpret_cast<const QChar*>(p), sqlite3_column_bytes16(st, 0) / 2);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

} // namespace

TEST_F(QueryCache, TextsReadLikeSqliteTranslatesThemMalformedOnesIncluded)
{
    struct Case {
        const char* encoding;
        std::vector<const char*> blobs; // hex, stored as text of the encoding
    };
    const Case cases[] = {
        {"UTF-8",
         {"", "41", "c3bc", "e282ac", "f09f8eb5", "c080", "80", "41bf42", "e282", "eda080", "edbfbf", "efbfbe", "efbfbf",
          "f4908080", "f5808080", "f7bfbfbf", "f09080808080", "fe41", "ff", "4142434445464748c3a9494a", "e2", "c3"}},
        {"UTF-16le", {"", "4100", "00d8", "00dc", "00dc00d8", "00d84100", "3dd8b5df", "fcff", "00d8"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.encoding);
        TMP3UNIDacConnection d;
        d.Database = mmktest::FreshDir(QStringLiteral("qtext")) + QStringLiteral("/%1.db3").arg(QLatin1String(k.encoding));
        // The file must be new, since the encoding can be chosen only while the database is still
        // empty.
        QFile::remove(d.Database);
        d.Open();
        // Has to come before the first create table; afterwards SQLite keeps the encoding the file
        // already has.
        d.ExecRaw(QStringLiteral("pragma encoding = '%1'").arg(QLatin1String(k.encoding)));
        d.Execute(QStringLiteral("create table t (id integer primary key, v text)"));
        for (const char* hex : k.blobs)
            d.Execute(QStringLiteral("insert into t (v) values (cast(x'%1' as text))").arg(QLatin1String(hex)));
        // The reference reader uses another connection and would miss uncommitted rows.
        d.CommitTrans();
        {
            auto e = CreateQuery(TQueryMode::ReadOnly, &d);
            e->SQL = QStringLiteral("pragma encoding");
            e->Open();
            ASSERT_EQ(e->Fields(0)->AsString().compare(QLatin1String(k.encoding), Qt::CaseInsensitive), 0);
        }
        const QStringList expected = TextsAsSqliteTranslates(d.Database);
        // Guards the indexing of the expected texts in the loop below.
        ASSERT_EQ(expected.size(), qsizetype(k.blobs.size()));
        auto q = CreateQuery(TQueryMode::ReadOnly, &d);
        q->SQL = QStringLiteral("select v from t order by id");
        q->Open();
        for (int i = 0; !q->Eof(); q->Next(), ++i) {
            const QVariant v = q->Fields(0)->Value();
            // Malformed texts must still arrive as strings, not as byte arrays or invalid values.
            EXPECT_EQ(v.typeId(), QMetaType::QString) << k.blobs[size_t(i)];
            EXPECT_EQ(v.toString(), expected[i]) << k.blobs[size_t(i)];
            // An empty text must be empty but not null, so that it stays distinct from SQL NULL;
            // the empty entry at the head of each list covers this.
            EXPECT_FALSE(v.toString().isNull()) << k.blobs[size_t(i)];
        }
    }
}

TEST_F(QueryCache, BoundTextsAreStoredAsSqliteTranslatesUtf16)
{
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        TMP3UNIDacConnection d;
        d.Database = mmktest::FreshDir(QStringLiteral("qbind")) + QStringLiteral("/%1.db3").arg(QLatin1String(encoding));
        QFile::remove(d.Database);
        d.Open();
        d.ExecRaw(QStringLiteral("pragma encoding = '%1'").arg(QLatin1String(encoding)));
        // Column v has no declared type, so SQLite converts nothing on storing and typeof(v) tells
        // what was really bound.
        d.Execute(QStringLiteral("create table t (id integer primary key, v, how text)"));
        // The samples cover an empty text, an embedded zero, lone surrogates, a surrogate pair and
        // long texts with and without a character outside ASCII. The embedded zero fails if a text
        // is bound up to its first zero instead of by length.
        const QString texts[] = {
            QString(""), QStringLiteral("plain"), QString::fromUtf16(u"a\0b", 3), QStringLiteral("M\u00fcller \u20ac"),
            QString(QChar(0xD800)), QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y"),
            QString::fromUtf16(u"\U0001F3B5"), QString(600, QLatin1Char('z')), QString(600, QLatin1Char('z')) + QChar(0xE9),
        };
        sqlite3_stmt* raw = nullptr;
        // The reference statement works on the same database handle but bypasses the query layer:
        // SQLite gets the UTF-16 units and translates them itself.
        ASSERT_EQ(sqlite3_prepare_v2(d.Handle(), "insert into t (v, how) values (?, 'raw')", -1, &raw, nullptr), SQLITE_OK);
        for (const QString& s : texts) {
            // Through a post and through a statement with bound values.
            auto q = CreateQuery(TQueryMode::Editable, &d);
            q->SQL = QStringLiteral("select * from t where 1 = 0");
            q->Open();
            q->Append();
            q->FieldByName(QStringLiteral("v"))->SetAsString(s);
            q->FieldByName(QStringLiteral("how"))->SetAsString(QStringLiteral("post"));
            q->Post();
            auto e = CreateQuery(TQueryMode::ReadOnly, &d);
            e->SQL = QStringLiteral("insert into t (v, how) values (?, ?)");
            e->Params = {s, QStringLiteral("param")};
            e->ExecSQL();
            // The length is in bytes, hence twice the number of units. SQLITE_TRANSIENT makes
            // SQLite take a copy, so the string need not outlive the call.
            sqlite3_bind_text16(raw, 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(raw), SQLITE_DONE);
            // A statement that has been stepped must be reset before new values can be bound to it
            // in the next pass.
            sqlite3_reset(raw);
        }
        // An open statement would keep the connection from closing properly, so it goes before d
        // does.
        sqlite3_finalize(raw);
        for (const char* how : {"post", "param"}) {
            // Compares type and bytes rather than texts: reading both back as strings could hide a
            // difference that the reading side evens out.
            const QString compare = QStringLiteral("select typeof(v) || ':' || hex(v) from t where how = '%1' order by id");
            auto mine = CreateQuery(TQueryMode::ReadOnly, &d);
            mine->SQL = compare.arg(QLatin1String(how));
            mine->Open();
            auto ref = CreateQuery(TQueryMode::ReadOnly, &d);
            ref->SQL = compare.arg(QStringLiteral("raw"));
            ref->Open();
            ASSERT_EQ(mine->RecordCount(), 9);
            // With nine rows on both sides, ordered by id, the cursors can move in step and equal
            // positions mean the same sample.
            ASSERT_EQ(ref->RecordCount(), 9);
            for (int i = 0; !mine->Eof(); mine->Next(), ref->Next(), ++i)
                EXPECT_EQ(mine->Fields(0)->AsString(), ref->Fields(0)->AsString()) << how << " #" << i;
        }
    }
}

TEST_F(QueryCache, FieldsAreFoundWithoutRegardToCaseInNarrowAndWideResults)
{
    c.Execute(QStringLiteral("create table narrow (id integer primary key, \"k\" text, \"\u00c4rger\" text, Name text)"));
    // This table has 13 columns against 4 in the narrow one, so both ways of finding a field are
    // covered. NAME2 is a near miss that a lookup of Name must not pick.
    c.Execute(QStringLiteral("create table wide (id integer primary key, c1, c2, c3, c4, c5, c6, c7, c8, \"k\" text, \"\u00c4rger\" text, Name text, NAME2 text)"));
    for (const char* table : {"narrow", "wide"}) {
        SCOPED_TRACE(table);
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select * from %1").arg(QLatin1String(table));
        q->Open();
        struct Look {
            QString name;
            QString found; // empty: none
        };
        const Look looks[] = {
            {QStringLiteral("NAME"), QStringLiteral("Name")},
            {QStringLiteral("name"), QStringLiteral("Name")},
            {QStringLiteral("nam"), QString()},
            {QStringLiteral("names"), QString()},
            {QStringLiteral("\u00e4RGER"), QStringLiteral("\u00c4rger")},
            {QStringLiteral("Arger"), QString()},
            {QString(QChar(0x212A)), QStringLiteral("k")}, // KELVIN SIGN folds to k
            {QStringLiteral("K"), QStringLiteral("k")},
            {QStringLiteral("ID"), QStringLiteral("id")},
        };
        // The entries without a match are a prefix, a longer name and a form lacking the umlaut:
        // case is ignored, but neither length nor accents.
        for (const Look& l : looks) {
            TField* f = q->FindField(l.name);
            if (l.found.isEmpty()) {
                EXPECT_EQ(f, nullptr) << l.name.toStdString();
            } else {
                ASSERT_NE(f, nullptr) << l.name.toStdString();
                EXPECT_EQ(f->FieldName, l.found);
                // The match also has to agree with Qt's case-insensitive comparison, which is what
                // makes the KELVIN SIGN equal to k.
                EXPECT_EQ(f->FieldName.compare(l.name, Qt::CaseInsensitive), 0);
            }
        }
    }
}

TEST_F(QueryCache, PostedRowsStayReadableThroughTheResult)
{
    c.Execute(QStringLiteral("create table item (id integer primary key, name text, n integer)"));
    auto q = CreateQuery(TQueryMode::Editable, &c);
    q->SQL = QStringLiteral("select * from item where 1 = 0");
    q->Open();
    // Both rows go through the same open result, so the second insert runs while the first row is
    // still held in it.
    for (int i = 1; i <= 2; ++i) {
        q->Append();
        q->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("row%1").arg(i));
        q->FieldByName(QStringLiteral("n"))->SetAsInteger(i);
        q->Post();
        // After a post the cursor stays on the row just written, and its values can be read
        // without opening the query again.
        EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("row%1").arg(i));
    }
    // The cursor is still on the second row, so this edits a row that was itself appended through
    // this result.
    q->Edit();
    q->FieldByName(QStringLiteral("n"))->SetAsInteger(20);
    q->Post();
    EXPECT_EQ(q->FieldByName(QStringLiteral("n"))->AsInteger(), 20);
    q->Edit(); // nothing changed: no statement, the row stays
    q->Post();
    EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("row2"));
    // Going back shows that the later insert and update did not disturb the first row: n is still
    // 1 there, while the second has 20.
    q->First();
    EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("row1"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("n"))->AsInteger(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select name, n from item order by id")), (QStringList{"row1|1", "row2|20"}));
}
