#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/AlbumNames.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <ctime>

using namespace dbtest;

namespace {

struct TraceConnection {
    TMP3UNIDacConnection c;
    QStringList statements;
    explicit TraceConnection(const QString& file)
    {
        c.Database = file;
        c.Open();
        c.ExecRaw(QStringLiteral("create table t (a integer)"));
        c.CommitTrans();
        c.StatementTrace = [this](const QString& s) { statements << s; };
    }
    ~TraceConnection() { c.StatementTrace = nullptr; }
    int Count()
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = QStringLiteral("select count(*) as anz from t");
        q->Open();
        return q->FieldByName(QStringLiteral("anz"))->AsInteger();
    }
};

struct RecordingPlayInfo : IPlayInfoHooks {
    TMP3UNIDacConnection* c = nullptr;
    int cleared = 0;
    int replayed = 0;
    void ClearPending() override { ++cleared; }
    void ReplayPending() override
    {
        ++replayed;
        c->Execute(QStringLiteral("insert into t values (99)"));
    }
};

} // namespace

TEST(Connection, NestedBeginAndCommitIssueExactlyTheSavepointStatements)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("nest")) + QStringLiteral("/a.db3"));
    t.c.BeginTrans();
    t.c.BeginTrans();
    t.c.CommitTrans();
    t.c.CommitTrans();
    // The outer transaction is begun on SQLite with its first statement, and
    // not again after the commit until the next one.
    EXPECT_EQ(t.statements, (QStringList{QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("savepoint MMK1"), QStringLiteral("savepoint MMK2"),
                                         QStringLiteral("release savepoint MMK2"), QStringLiteral("release savepoint MMK1"),
                                         QStringLiteral("COMMIT")}));
    EXPECT_TRUE(t.c.InTransaction);
    EXPECT_EQ(t.c.SavepointDepth, 0);
}

TEST(Connection, RollbackOfInnerLevelKeepsOuterWork)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("inner")) + QStringLiteral("/a.db3"));
    t.c.BeginTrans();
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    t.c.BeginTrans();
    t.c.Execute(QStringLiteral("insert into t values (2)"));
    t.c.RollbackTrans();
    EXPECT_EQ(t.c.SavepointDepth, 1);
    t.c.CommitTrans();
    EXPECT_EQ(t.Count(), 1);
    EXPECT_TRUE(t.statements.contains(QStringLiteral("rollback to savepoint MMK2")));
}

// The library's clock: days since 1899-12-30 in local time. The zone's offset
// is looked up once a second; a new zone shows from the next second on.
TEST(Connection, DatabaseNowIsLocalTimeAndFollowsTheZone)
{
    auto expected = [] {
        const QDateTime now = QDateTime::currentDateTime();
        return double(now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000) / 86400000.0 + 25569.0;
    };
    const double second = 1.0 / 86400.0;
    EXPECT_NEAR(DatabaseNow(), expected(), 2 * second);
    ::setenv("TZ", "XST-3", 1); // three hours ahead of UTC, no daylight saving
    ::tzset();
    // The new offset shows once the clock looks the zone up again.
    const double ahead = 3.0 / 24.0;
    auto offset = [] { return DatabaseNow() - (double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 25569.0); };
    QDeadlineTimer limit(30000);
    while (std::fabs(offset() - ahead) > 2 * second && !limit.hasExpired())
        QThread::msleep(10);
    const double local = DatabaseNow();
    const double utc = double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 25569.0;
    EXPECT_NEAR(local - utc, ahead, 2 * second);
    EXPECT_NEAR(local, expected(), 2 * second);
}

TEST(Connection, RenewedSavepointKeepsItsWorkUncommittedAndItsDepth)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("renew")) + QStringLiteral("/a.db3"));
    t.c.RenewSavepoint(); // no level open: nothing happens
    EXPECT_TRUE(t.statements.isEmpty());
    t.c.BeginTrans();
    t.c.BeginTrans();
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    t.statements.clear();
    t.c.RenewSavepoint();
    EXPECT_EQ(t.statements, (QStringList{QStringLiteral("release savepoint MMK2"), QStringLiteral("savepoint MMK2")}));
    EXPECT_EQ(t.c.SavepointDepth, 2);
    t.c.Execute(QStringLiteral("insert into t values (2)"));
    t.c.RollbackTrans(); // back to the renewed level: the first row stays
    EXPECT_EQ(t.c.SavepointDepth, 1);
    EXPECT_EQ(t.Count(), 1);
    EXPECT_FALSE(t.statements.contains(QStringLiteral("COMMIT")));
    t.c.Rollback(); // the outer level and the transaction: nothing was committed
    EXPECT_EQ(t.Count(), 0);
}

// When the level cannot be opened again, the depth no longer counts it, so
// the next commit does not fail on a savepoint that is gone.
TEST(Connection, RenewedSavepointThatCannotReopenIsNotCounted)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("renewfail")) + QStringLiteral("/a.db3"));
    t.c.BeginTrans();
    t.c.BeginTrans();
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    // Refuses to open a savepoint (the release still passes).
    sqlite3_set_authorizer(
        t.c.Handle(),
        [](void*, int action, const char* op, const char*, const char*, const char*) {
            return action == SQLITE_SAVEPOINT && op && std::strcmp(op, "BEGIN") == 0 ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    EXPECT_ANY_THROW(t.c.RenewSavepoint());
    sqlite3_set_authorizer(t.c.Handle(), nullptr, nullptr);
    EXPECT_EQ(t.c.SavepointDepth, 1);
    EXPECT_NO_THROW(t.c.CommitTrans());
    EXPECT_EQ(t.c.SavepointDepth, 0);
    EXPECT_EQ(t.Count(), 1);
}

TEST(Connection, CommitAtDepthZeroMakesWorkDurableAndOpensNewTransaction)
{
    const QString file = mmktest::FreshDir(QStringLiteral("durable")) + QStringLiteral("/a.db3");
    {
        TraceConnection t(file);
        t.c.Execute(QStringLiteral("insert into t values (1)"));
        t.statements.clear();
        t.c.CommitTrans();
        EXPECT_EQ(t.statements, (QStringList{QStringLiteral("COMMIT")}));
        t.c.Execute(QStringLiteral("insert into t values (2)"));
        t.c.Rollback(); // depth 0: the whole outer transaction
        EXPECT_EQ(t.Count(), 1);
    }
}

TEST(Connection, RollbackAtDepthZeroReplaysPlayCountsAndCommitsThem)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("replay")) + QStringLiteral("/a.db3"));
    RecordingPlayInfo hooks;
    hooks.c = &t.c;
    SetPlayInfoHooks(&hooks);
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    t.statements.clear();
    t.c.Rollback();
    SetPlayInfoHooks(nullptr);
    EXPECT_EQ(hooks.replayed, 1);
    EXPECT_GE(hooks.cleared, 1);
    EXPECT_EQ(t.statements, (QStringList{QStringLiteral("ROLLBACK"), QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("insert into t values (99)"),
                                         QStringLiteral("COMMIT")}));
    EXPECT_EQ(t.Count(), 1); // only the replayed play survived
}

TEST(Connection, ThreadConnectionIssuesNoTransactionStatements)
{
    const QString file = mmktest::FreshDir(QStringLiteral("thread")) + QStringLiteral("/a.db3");
    TMP3UNIDacConnection main;
    main.Database = file;
    main.Open();
    std::unique_ptr<TMP3UNIDacConnection> worker(CreateThreadConnection(&main));
    EXPECT_FALSE(worker->Connected());
    EXPECT_FALSE(worker->NestedTransactions);
    QStringList statements;
    worker->StatementTrace = [&](const QString& s) { statements << s; };
    worker->BeginTrans();
    worker->CommitTrans();
    worker->Rollback();
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_GT(worker->ConnectionID, main.ConnectionID);
    EXPECT_EQ(worker->ConnectionTag().size(), 4);
}

TEST(Connection, FailedRollbackIsReportedAndConnectionStaysUsable)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("failrb")) + QStringLiteral("/a.db3"));
    t.c.BeginTrans();
    t.c.ExecRaw(QStringLiteral("COMMIT")); // the savepoint vanishes behind the connection's back
    EXPECT_THROW(t.c.Rollback(), EDatabaseError);
    EXPECT_TRUE(t.c.InTransaction);
    EXPECT_EQ(t.c.SavepointDepth, 0);
    t.c.BeginTrans();
    t.c.Execute(QStringLiteral("insert into t values (5)"));
    t.c.CommitTrans();
    EXPECT_EQ(t.Count(), 1);
}

TEST(Connection, ExecuteLogsAndRaisesUnlessSilent)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("exec")) + QStringLiteral("/a.db3"));
    EXPECT_THROW(t.c.Execute(QStringLiteral("insert into nosuchtable values (1)")), EDatabaseError);
    EXPECT_TRUE(RecentLog().contains(QStringLiteral(": Execute(insert into nosuchtable values (1))")));
    SilentExecute = true;
    EXPECT_THROW(t.c.Execute(QStringLiteral("drop table tmpres")), EDatabaseError);
    SilentExecute = false;
    EXPECT_FALSE(RecentLog().contains(QStringLiteral("Execute(drop table tmpres)")));
}

TEST(Connection, FullDiskFailsTheLevelAndKeepsCommittedRows)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("full")) + QStringLiteral("/a.db3"));
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    t.c.CommitTrans();
    t.c.ExecRaw(QStringLiteral("PRAGMA max_page_count = 3")); // the "disk" holds three pages
    t.c.BeginTrans();
    bool full = false;
    try {
        for (int i = 0; i < 10000; ++i)
            t.c.Execute(QStringLiteral("insert into t values (%1)").arg(i));
    } catch (const EDatabaseError& e) {
        full = QString::fromUtf8(e.what()).contains(QStringLiteral("full"));
    }
    EXPECT_TRUE(full);
    try {
        t.c.RollbackTrans();
    } catch (const EDatabaseError&) {
        // SQLite may have ended the transaction itself; the rows must be safe either way.
    }
    EXPECT_EQ(t.Count(), 1);
}

TEST(Connection, LowDiskSpaceWarnsThreeTimesInARowThenAgainAfterRecovery)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("space")) + QStringLiteral("/a.db3"));
    double now = 50000.0;
    long long freeBytes = 50LL * 1024 * 1024;
    int warnings = 0;
    QString lastText;
    SetDatabaseClock([&] { return now; });
    SetFreeSpaceProvider([&](const QString&) { return freeBytes; });
    SetLowSpaceWarningHandler([&](const QString& text) { ++warnings; lastText = text; });
    for (int i = 0; i < 5; ++i) {
        now += 0.002; // more than two minutes later
        t.c.CheckDiskSpace();
    }
    EXPECT_EQ(warnings, 3);
    EXPECT_TRUE(lastText.contains(QStringLiteral("(50 MB)")));
    t.c.CheckDiskSpace(); // within two minutes: not checked at all
    EXPECT_EQ(t.c.LowSpaceWarnings, 5);
    freeBytes = 5000LL * 1024 * 1024;
    now += 0.002;
    t.c.CheckDiskSpace();
    EXPECT_EQ(t.c.LowSpaceWarnings, 0);
    freeBytes = 10LL * 1024 * 1024;
    now += 0.002;
    t.c.CheckDiskSpace();
    EXPECT_EQ(warnings, 4);
    SetDatabaseClock({});
    SetFreeSpaceProvider({});
    SetLowSpaceWarningHandler({});
}

TEST(Collations, UnicodeCiOrdersLikeTheProgram)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"Müller", "MÜLLER", 0}, {"abc", "ABC", 0}, {"é", "É", 0}, {"", "a", -1}, {"a", "", 1},
        {"ab", "abc", -1},       {"abc", "ab", 1},  {"", "", 0},   {"a", "b", -1}, {"Zebra", "apple", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollateUnicodeCI(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_NE(CollateUnicodeCI(QStringLiteral("é"), QStringLiteral("e")), 0);
}

TEST(Collations, SqlOrderAndEqualityUseTheCollations)
{
    TMP3UNIDacConnection c;
    c.Database = mmktest::FreshDir(QStringLiteral("coll")) + QStringLiteral("/a.db3");
    c.Open();
    c.Execute(QStringLiteral("create table n (s text)"));
    for (const char* s : {"Vol. 10", "Vol. 2", "vol. 1", "Best Of (Disc 2)", "Best Of CD1"})
        c.Execute(QStringLiteral("insert into n values ('%1')").arg(QLatin1String(s)));
    auto rows = [&](const QString& sql) {
        auto q = CreateQuery(TQueryMode::ReadOnly, &c);
        q->SQL = sql;
        q->Open();
        QStringList r;
        for (; !q->Eof(); q->Next())
            r << q->Fields(0)->AsString();
        return r;
    };
    EXPECT_EQ(rows(QStringLiteral("select s from n where s like 'vol%' order by s collate unicode_ciAlb")),
              (QStringList{QStringLiteral("vol. 1"), QStringLiteral("Vol. 2"), QStringLiteral("Vol. 10")}));
    EXPECT_EQ(rows(QStringLiteral("select s from n where s like 'vol%' order by s collate unicode_ci")),
              (QStringList{QStringLiteral("vol. 1"), QStringLiteral("Vol. 10"), QStringLiteral("Vol. 2")}));
    EXPECT_EQ(rows(QStringLiteral("select s from n where s = 'VOL. 2' collate unicode_ci")), QStringList{QStringLiteral("Vol. 2")});
    EXPECT_EQ(rows(QStringLiteral("select s from n where s = 'Best Of (disc 1)' collate unicode_ciAlb")), QStringList{QStringLiteral("Best Of CD1")});
    EXPECT_EQ(rows(QStringLiteral("select s from n where s like 'best%' order by s collate unicode_ciAlb")),
              (QStringList{QStringLiteral("Best Of CD1"), QStringLiteral("Best Of (Disc 2)")}));
    EXPECT_EQ(rows(QStringLiteral("select CompFilename('/Music/a;b.mp3', '/music/*.MP3'), CompFilename(null, '*'), CompFilename('x.flac', '*.mp3')")),
              QStringList{QStringLiteral("1")});
}

TEST(Collations, AlbumNameCollationKeyTable)
{
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"Best Of 2", "Best Of 002"},
        {"Best Of 10", "Best Of 010"},
        {"Best Of 0002", "Best Of 002"},
        {"Best Of 999", "Best Of 999"},
        {"  Best Of (Disc 1)  ", "Best Of (disc 001)"},
        {"Best Of CD1", "Best Of (disc 001)"},
        {"Best Of - CD 12", "Best Of (disc 012)"},
        {"Greatest (Vol 3)", "Greatest (Vol 003)"},
        {"Live CD 2: Encore", "Live CD 2: Encore"},
        {"Abba", "Abba"},
        {"Help!", "Help!"},
        {"1999", "1999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlbumNameCollationKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
    EXPECT_LT(CollateUnicodeCIAlb(QStringLiteral("Best Of 2"), QStringLiteral("Best Of 10")), 0);
    EXPECT_EQ(CollateUnicodeCIAlb(QStringLiteral("best of cd1"), QStringLiteral("BEST OF (DISC 1)")), 0);
}

TEST(Collations, DiscPartsOfAlbumNames)
{
    EXPECT_EQ(GetAlbumNameWithoutDisc(QStringLiteral("Best Of (Disc 1)")), QStringLiteral("Best Of"));
    EXPECT_EQ(GetAlbumNameWithoutDisc(QStringLiteral("Best Of - CD 2")), QStringLiteral("Best Of"));
    EXPECT_EQ(GetAlbumNameWithoutDisc(QStringLiteral("Best_Of_CD3")), QStringLiteral("Best_Of"));
    EXPECT_EQ(GetAlbumNameWithoutDisc(QStringLiteral("Abbey Road")), QStringLiteral("Abbey Road"));
    EXPECT_EQ(GetAlbumNameWithoutDisc(QStringLiteral("Best Of 2")), QStringLiteral("Best Of 2"));
    EXPECT_EQ(GetDiscSuffix(QStringLiteral("Hits [CD 2/3]"), false), QStringLiteral("CD 2/3"));
    EXPECT_EQ(GetDiscCountFromText(QStringLiteral("CD 2/3")), 3);
    EXPECT_EQ(GetDiscCountFromText(QStringLiteral("Disc 2 of 4")), 4);
    // Letters whose upper case is longer ("ß" is "SS") before the number.
    EXPECT_EQ(GetDiscCountFromText(QStringLiteral("Größe 11 of 11")), 11);
    EXPECT_EQ(GetDiscCountFromText(QStringLiteral("Disc 2")), 2);
    EXPECT_EQ(GetDiscNumberFromText(QStringLiteral("CD 0")), 1);
    EXPECT_EQ(GetDiscNumberFromText(QStringLiteral("CD 1234")), 999);
    EXPECT_EQ(ParseDiscNumberText(QStringLiteral("CD")), -1);
    EXPECT_EQ(GetDiscSubtitle(QStringLiteral("CD 2 : Live)")), QStringLiteral(" : Live"));
    EXPECT_TRUE(IsDiscToken(QStringLiteral("dvd 3")));
    EXPECT_FALSE(IsDiscToken(QStringLiteral("Of 2")));
    EXPECT_FALSE(IsDiscToken(QStringLiteral("CD")));
}

TEST(Collations, CompFilenameTable)
{
    struct Case {
        const char* file;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"/Music/a;b.mp3", "/Music/*.mp3", true},
        {"/Music/a;b.mp3", "/Music/a;b.mp3", true},
        {"/Music/a;b.mp3", "/Music/*.flac", false},
        {"/Music/a;b.mp3", "/Music/a", false},
        {"/Music/A.MP3", "/music/?.mp3", true},
        {"/Music/AB.MP3", "/music/?.mp3", false},
        {"/Music/x.mp3", "*", true},
        {"", "*", true},
        {"/Music/x.mp3", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompFilename(QString::fromUtf8(c.file), QString::fromUtf8(c.pattern)), c.match) << c.file << " ~ " << c.pattern;
}

TEST(Connection, UnableErrorReconnectsOnceWhenNothingIsPending)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("unable")) + QStringLiteral("/a.db3"));
    TMP3UNIDacConnection::ReconnectDelayMs = 0;
    const QString attach = QStringLiteral("attach '%1/no/such/folder/x.db' as x").arg(mmktest::TestHome());
    t.statements.clear();
    EXPECT_THROW(t.c.Execute(attach), EDatabaseError);
    EXPECT_EQ(t.statements.count(attach), 2); // tried, reconnected, tried once more
    EXPECT_TRUE(t.c.Connected());
    EXPECT_TRUE(t.c.InTransaction);
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    t.c.CommitTrans();
    EXPECT_EQ(t.Count(), 1);
}

TEST(Connection, UnableErrorWithPendingWorkRollsBackInsteadOfCommitting)
{
    TraceConnection t(mmktest::FreshDir(QStringLiteral("unablepending")) + QStringLiteral("/a.db3"));
    TMP3UNIDacConnection::ReconnectDelayMs = 0;
    const QString attach = QStringLiteral("attach '%1/no/such/folder/x.db' as x").arg(mmktest::TestHome());
    t.c.BeginTrans();
    t.c.Execute(QStringLiteral("insert into t values (1)"));
    t.statements.clear();
    EXPECT_THROW(t.c.Execute(attach), EDatabaseError);
    EXPECT_EQ(t.statements.count(attach), 1);
    EXPECT_FALSE(t.statements.contains(QStringLiteral("COMMIT")));
    EXPECT_EQ(t.c.SavepointDepth, 0);
    EXPECT_TRUE(t.c.InTransaction);
    EXPECT_EQ(t.Count(), 0);
}
