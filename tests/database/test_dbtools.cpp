/*
 * Runs database maintenance jobs through RunThreadedDBTool and checks their status texts, their
 * result and the global connection afterwards. Each test prepares its tables and commits before
 * starting a job, then queries the outcome over the same global connection. Both release that
 * connection at the end.
 */
#include "DbTestUtil.h"

#include "database/DBRegistry.h"
#include "database/ThreadedDBTools.h"

using namespace dbtest;

TEST(ThreadedDBTools, FullReorganisationReportsItsStepsAndReturnsTheConnection)
{
    ASSERT_TRUE(OpenConnection());
    // No title refers to this album, so the reorganisation marks it deleted but keeps the row,
    // which the select below still finds.
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, preview, deleted) values (1, 1, 1, 'Empty', 1, 0, 0)"));
    GlobalConnection->CommitTrans();
    QStringList status;
    EXPECT_TRUE(RunThreadedDBTool(TDBToolKind::ReorganizeFull, [&](const QString& s) { status << s; }));
    EXPECT_EQ(status, (QStringList{QStringLiteral("Reorganisiere Datenbank..."), QStringLiteral("Reorganisiere Datenbank (Schritt 1 von 3)..."),
                                   QStringLiteral("Reorganisiere Datenbank (Schritt 2 von 3)..."), QStringLiteral("Reorganisiere Datenbank (Schritt 6 von 6)...")}));
    EXPECT_TRUE(GlobalConnection->Connected());
    // The commit above ended the transaction, so an open one must have been started anew.
    EXPECT_TRUE(GlobalConnection->InTransaction);
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from album where albumid = 1")), QStringLiteral("1"));
    EXPECT_EQ(TDBRegistry::ReadDBInteger(QStringLiteral("Settings"), QStringLiteral("LastReorgCount"), -1), 0);
    FreeGlobalConnection();
}

TEST(ThreadedDBTools, FailureIsLoggedAndTheConnectionIsUsableAgain)
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->Execute(QStringLiteral("drop table album"));
    GlobalConnection->CommitTrans();
    QStringList status;
    // The missing table makes the job return false instead of throwing.
    EXPECT_FALSE(RunThreadedDBTool(TDBToolKind::Reorganize, [&](const QString& s) { status << s; }));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("execute")));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders")), QStringLiteral("4"));
    EXPECT_TRUE(RunThreadedDBTool(TDBToolKind::UpdateStatistics, [&](const QString& s) { status << s; }));
    // Both runs append to the same list, so only the last entry surely belongs to the second job.
    EXPECT_EQ(status.last(), QStringLiteral("Datenbankstatistiken werden aktualisiert..."));
    FreeGlobalConnection();
}
