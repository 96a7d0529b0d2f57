/*
 * Checks what OpenConnection does with a library whose version is older than, newer than or equal
 * to the program's 49. The helpers first prepare files on disk: a library with an altered version,
 * a folder of update scripts, or patches in the application data folder. OpenConnection then runs
 * the scripts and patches, so everything it should find must be in place before that call. Results
 * are read through GlobalConnection, or from the library file and error log when opening fails.
 * The cleaning of statement text is checked directly, without a library.
 */
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/DatabaseFile.h"
#include "database/SchemaUpdate.h"

#include <QDir>
#include <QFileInfo>

using namespace dbtest;

namespace {

// The ASSERT leaves this helper only, so a caller carries on after a failed open. The QFile
// destructor closes the file on return, which makes the content complete before OpenConnection
// reads it.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A current library turned back into an older version: the update scripts
// of a test folder (or the shipped ones) must bring it up again.
void MakeOldLibrary(int version)
{
    CreateLibrary();
    // Artist 7 is a marker whose survival shows that an upgrade keeps data. Dropping playinfo
    // gives the upgrade something to restore, and replacing the version rows makes the given
    // number the highest one.
    RawExec(LibraryPath(), QStringLiteral("insert into artist (artistid, artistname, artistnameci, main, deleted, preview) values (7, 'Night Owls', 'NIGHT OWLS', 1, 0, 0);"
                                          "drop table playinfo; delete from version; insert into version (VersionNbr) values (%1);").arg(version));
}

QString ScriptFolderWithShipped()
{
    const QString dir = mmktest::FreshDir(QStringLiteral("scripts"));
    // QFile::copy does not overwrite an existing file and its result is not looked at here, so the
    // target folder must not already hold these names. Working on copies lets a test add its own
    // scripts beside them.
    for (const char* name : {"UPDATE_47.lsql", "UPDATE_48.lsql"})
        QFile::copy(mmktest::BinDir() + QStringLiteral("/SQL/") + QLatin1String(name),
                    dir + QLatin1Char('/') + QLatin1String(name));
    return dir;
}

QString WritePatch(const QString& stem, const QByteArray& content, bool verified = true)
{
    QDir().mkpath(GetApplicationDataFolder());
    // The code in the file name is computed from the content, so the two have to be made together.
    // With verified set to false a fixed code is used instead, which does not depend on the
    // content. The name is appended directly, so the folder path must end in a separator.
    const QString name = stem + (verified ? PatchVerificationCode(content) : QStringLiteral("0123456789ABCDEF0123456789ABCDEF")) + QStringLiteral(".lpatch");
    const QString path = GetApplicationDataFolder() + name;
    WriteFile(path, content);
    return path;
}

} // namespace

TEST(SchemaUpdate, Version47IsUpgradedByTheShippedScript)
{
    MakeOldLibrary(47);
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Scalar(QStringLiteral("select max(VersionNbr) from version")), QStringLiteral("49"));
    // MakeOldLibrary dropped this table, so a count of 1 means the upgrade created it again.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sqlite_master where name = 'playinfo'")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select artistname from artist where artistid = 7")), QStringLiteral("Night Owls"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders")), QStringLiteral("4"));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("UPDATE_47.lsql")));
    FreeGlobalConnection();
}

TEST(SchemaUpdate, Version48UserCatalogGainsItsTrackColumnsAndKeepsItsRows)
{
    MakeOldLibrary(48);
    // The replacement table lacks artistname, trackname, genre, ID3Year and duration, and holds
    // one row to be kept.
    RawExec(LibraryPath(), QStringLiteral("drop table usercatalog; create table usercatalog (row_id integer primary key, "
                                          "foreignid text, discid text, albumname text, DiscNumber integer, tracknumber integer); "
                                          "insert into usercatalog (discid, albumname, tracknumber) values ('CD-7', 'Blue', 3);"));
    SetUpdateScriptFolder(ScriptFolderWithShipped());
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Scalar(QStringLiteral("select max(VersionNbr) from version")), QStringLiteral("49"));
    // In SQL, joining with a null gives null, so ifnull turns the five new, unfilled columns into
    // five dashes. A column that was not added would make the query itself fail.
    EXPECT_EQ(Scalar(QStringLiteral("select discid || '|' || albumname || '|' || tracknumber || '|' || "
                                    "ifnull(artistname, '-') || ifnull(trackname, '-') || ifnull(genre, '-') || "
                                    "ifnull(ID3Year, '-') || ifnull(duration, '-') from usercatalog")),
              QStringLiteral("CD-7|Blue|3|-----"));
    FreeGlobalConnection();
    SetUpdateScriptFolder(QString());
}

TEST(SchemaUpdate, ScriptsRunInTurnWithTheirSyntax)
{
    MakeOldLibrary(45);
    const QString dir = ScriptFolderWithShipped();
    // SET TERM makes ^ the terminator, so the semicolons inside the trigger body do not split it.
    // The DROP INDEX names an index that does not exist, and its leading ~ lets the script
    // continue after that error. The last insert spans two lines.
    WriteFile(dir + QStringLiteral("/UPDATE_45.lsql"),
              "; comment line\n"
              "create table audit (id integer, what text);\n"
              "SET TERM ^ ;\n"
              "create trigger artist_audit after insert on artist\n"
              "begin\n"
              "  insert into audit values (new.artistid, 'added');\n"
              "end^\n"
              "SET TERM ; ^\n"
              "~DROP INDEX nosuchindex;\n"
              "@progressbar @2 step 45\n"
              "insert into version (VersionNbr)\n"
              "values (46);\n");
    // Here the lines must be joined with a blank between them, the doubled quote must survive, and
    // the last statement has to run without a terminator.
    WriteFile(dir + QStringLiteral("/UPDATE_46.lsql"),
              "insert into audit\n"
              "values (0, 'it''s fine');\n"
              "insert into version (VersionNbr) values (47)");
    SetUpdateScriptFolder(dir);
    QStringList status;
    SetUpdateStatusHandler([&](const QString& s) { status << s; });
    ASSERT_TRUE(OpenConnection());
    // The handler refers to the local status list, so it must be removed before this test ends.
    SetUpdateStatusHandler({});
    EXPECT_EQ(Scalar(QStringLiteral("select max(VersionNbr) from version")), QStringLiteral("49"));
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, artistname, main) values (8, 'X', 1)"));
    // Artist 8 fires the trigger, which shows that its whole body was created. Artist 7 is absent
    // because it was inserted before the trigger existed. Row 0 comes from UPDATE_46.
    EXPECT_EQ(Column(QStringLiteral("select id || ':' || what from audit order by id")),
              (QStringList{QStringLiteral("0:it's fine"), QStringLiteral("8:added")}));
    EXPECT_TRUE(status.contains(QStringLiteral("Datenbank-Aktualisierung (kann etwas dauern)... step 45")));
    FreeGlobalConnection();
    const QString errorlog = QString::fromUtf8(FileBytes(ErrorLogFileName()));
    EXPECT_TRUE(errorlog.contains(QStringLiteral("Table audit successfully created")));
}

TEST(SchemaUpdate, FailingScriptIsRolledBackAndStopsTheStart)
{
    MakeOldLibrary(46);
    const QString dir = ScriptFolderWithShipped();
    // The first statement is valid and the second fails, so a missing table "half" later proves a
    // rollback and not merely a stop.
    WriteFile(dir + QStringLiteral("/UPDATE_46.lsql"),
              "create table half (a integer);\n"
              "insert into nosuchtable values (1);\n"
              "insert into version (VersionNbr) values (47);\n");
    SetUpdateScriptFolder(dir);
    EXPECT_THROW(OpenConnection(), std::exception);
    EXPECT_EQ(GlobalConnection, nullptr);
    SetUpdateScriptFolder(QString());
    // Nothing of the script stayed: the library is still version 46.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LibraryPath().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select (select max(VersionNbr) from version), (select count(*) from sqlite_master where name = 'half')", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 46);
    EXPECT_EQ(sqlite3_column_int(st, 1), 0);
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    const QString errorlog = QString::fromUtf8(FileBytes(ErrorLogFileName()));
    EXPECT_TRUE(errorlog.contains(QStringLiteral("s0:insert into nosuchtable values (1)")));
    EXPECT_TRUE(errorlog.contains(QStringLiteral("\ts:")));
}

TEST(SchemaUpdate, NewerLibraryIsRefusedUntouched)
{
    MakeOldLibrary(50);
    // Comparing the whole file catches any write, even one that leaves the version number alone.
    const QByteArray before = FileBytes(LibraryPath());
    try {
        OpenConnection();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Datenversionsnummer von 49"))) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Datenversionsnummer von 50"))) << e.what();
    }
    EXPECT_EQ(FileBytes(LibraryPath()), before);
    EXPECT_EQ(GlobalConnection, nullptr);
}

TEST(SchemaUpdate, ScriptLineJoiningAndCleaning)
{
    // A tab disappears without leaving a blank, so "select", tab, "1" becomes "select1". Runs of
    // blanks shrink to one.
    EXPECT_EQ(CleanStatementText(QStringLiteral("select\t1  from\r\n t")), QStringLiteral("select1 from t"));
    EXPECT_EQ(CleanStatementText(QStringLiteral("a   b")), QStringLiteral("a b"));
}

TEST(Patches, VersionBoundsDecideAndRefusedPatchesMoveAside)
{
    CreateLibrary();
    struct Case {
        const char* stem;
        const char* rule;
        bool applied;
    };
    // Both bounds include the named version: at 49, MAX=49 and MIN:49 apply, while MAX=48 and
    // min=50 refuse. The spellings also cover = and : as well as upper and lower case.
    const Case cases[] = {
        {"max48_", "MAX=48", false}, {"max49_", "MAX=49", true}, {"min49_", "MIN:49", true}, {"min50_", "min=50", false},
    };
    QStringList paths;
    for (const Case& c : cases)
        paths << WritePatch(QLatin1String(c.stem),
                            QByteArray("; test patch\n") + c.rule + "\ninsert into sampler (FilterText) values ('" + c.stem + "');\n");
    ASSERT_TRUE(OpenConnection());
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sampler where FilterText = '%1'").arg(QLatin1String(c.stem))), c.applied ? QStringLiteral("1") : QStringLiteral("0")) << c.rule;
        // A patch leaves the data folder whether applied or not, but only a refused one turns up
        // under rejected/.
        EXPECT_FALSE(QFileInfo::exists(paths[i])) << c.rule;
        const QString rejected = GetApplicationDataFolder() + QStringLiteral("rejected/") + QFileInfo(paths[i]).fileName();
        EXPECT_EQ(QFileInfo::exists(rejected), !c.applied) << c.rule;
    }
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("This patch must not be applied to a database as of version 48. Your version is 49")));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("This patch requires a database version of 50. Your version is 49")));
    FreeGlobalConnection();
}

TEST(Patches, UnverifiedOrFailingPatchChangesNothing)
{
    CreateLibrary();
    // The SQL itself is valid, so only the wrong code in the name can stop this patch.
    const QString unverified = WritePatch(QStringLiteral("fix_"), "insert into sampler (FilterText) values ('u');\n", false);
    // Patch lines join without a blank: "insert into samplervalues (…)" fails, and
    // the first statement is rolled back with it.
    const QString failing = WritePatch(QStringLiteral("two_"),
                                       "insert into sampler (FilterText) values ('first');\n"
                                       "insert into sampler\n"
                                       "values ('joined');\n");
    // Unlike a failing update script, a bad patch does not prevent the library from opening.
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sampler")), QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(GetApplicationDataFolder() + QStringLiteral("rejected/") + QFileInfo(unverified).fileName()));
    EXPECT_TRUE(QFileInfo::exists(GetApplicationDataFolder() + QStringLiteral("rejected/") + QFileInfo(failing).fileName()));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Script could not be verified, patch discarded.")));
    FreeGlobalConnection();
}
