/*
 * Runs the repair and the reorganisation of the library and checks its contents, the exit codes
 * and the log. Most tests first fill a library and close it again; a snapshot is read through the
 * global connection, which is freed before a repair and opened again to compare. Repairs that need
 * the sqlite3 shell are skipped where none is found. The reorganisation and the switch between
 * libraries work on the open global connection instead.
 */
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/Reorg.h"
#include "database/Startup.h"

#include <QDir>
#include <QFileInfo>

using namespace dbtest;

namespace {

bool HaveShell()
{
    return !SQLiteShellProgram().isEmpty();
}

// A library with rows in the tables a user cares about, including texts that
// the dump must carry over intact (quotes, semicolons at line ends).
void FillLibrary()
{
    // A failing ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(OpenConnection());
    TMP3UNIDacConnection* c = GlobalConnection;
    c->Execute(QString::fromUtf8("insert into artist (artistid, artistname, artistnameci, main, deleted, preview) values (1, 'Die Ärzte; ''live''', 'DIE ÄRZTE', 1, 0, 0)"));
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, albumnameci, main) values (1, 1, 1, 'Best Of (Disc 2)', 'BEST OF (DISC 2)', 1)"));
    for (int i = 1; i <= 50; ++i)
        c->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, main, deleted, preview) values (%1, 1, 1, 'Song %1;\nsecond line;', '/music/%1.mp3', 1, 0, 0)").arg(i));
    c->Execute(QStringLiteral("insert into registry (regkey, regname, ValueStr) values ('SETTINGS', 'TARGETDIR', '/music')"));
    c->CommitTrans();
    // The library is left committed and closed, so callers must open it themselves before reading
    // or changing it.
    FreeGlobalConnection();
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
}

// Lists the rows in a fixed order, so two snapshots can be compared directly. A filled library
// gives 53 entries: 1 artist, 50 titles, 1 album and 1 registry value. The global connection must
// be open.
QStringList LibraryContent()
{
    QStringList r;
    r << Column(QStringLiteral("select artistname from artist order by artistid"));
    r << Column(QStringLiteral("select trackid || '|' || trackname || '|' || filename from title order by trackid"));
    r << Column(QStringLiteral("select albumname from album"));
    r << Column(QStringLiteral("select regname || '=' || ValueStr from registry where regkey = 'SETTINGS' and regname = 'TARGETDIR'"));
    return r;
}

} // namespace

TEST(Repair, ExitCodeFollowsTheShareOfFailedStatements)
{
    struct Case {
        int succeeded;
        int failed;
        int code;
    };
    // The limit between codes 2 and 1 is measured against the statements that succeeded: 100
    // failures to 1000 successes still give 2, 101 give 1. No statements at all count as success,
    // so the share must not be computed by dividing by zero.
    for (const Case c : {Case{10000, 0, 0}, Case{10000, 40, 2}, Case{1000, 100, 2}, Case{1000, 101, 1}, Case{0, 1, 1}, Case{0, 0, 0}})
        EXPECT_EQ(RepairExitCodeFor(c.succeeded, c.failed), c.code) << c.succeeded << "/" << c.failed;
}

TEST(Repair, HealthyLibraryLosesNoRow)
{
    if (!HaveShell())
        GTEST_SKIP() << "no sqlite3 shell";
    FillLibrary();
    ASSERT_TRUE(OpenConnection());
    const QStringList before = LibraryContent();
    FreeGlobalConnection();
    EXPECT_EQ(RunDatabaseRepair(true), 0);
    // The repair leaves the library closed; whoever goes on using it has to open it again.
    EXPECT_EQ(GlobalConnection, nullptr);
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(LibraryContent(), before);
    // Makes sure that the comparison above was not between two empty lists.
    EXPECT_EQ(before.size(), 53);
    EXPECT_EQ(Scalar(QStringLiteral("select max(VersionNbr) from version")), QStringLiteral("49"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders")), QStringLiteral("4"));
    // Indexes have to come back as well as rows; the data alone would look right without them.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sqlite_master where name = 'idx_album_nameci'")), QStringLiteral("1"));
    FreeGlobalConnection();
    EXPECT_TRUE(QFileInfo::exists(GetApplicationDataFolder() + QStringLiteral("melomark.db3.bak")));
}

// The library's indexes use the program's own collations, which the system
// shell knows nothing of: the repair must never ask the shell to build or use
// them. Run as the program runs it, "MeloMK /repair".
TEST(Repair, TheProgramRepairsALibraryWhoseIndexesUseItsOwnCollations)
{
    if (!HaveShell())
        GTEST_SKIP() << "no sqlite3 shell";
    FillLibrary();
    ASSERT_TRUE(OpenConnection());
    TMP3UNIDacConnection* c = GlobalConnection;
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, albumnameci, main) values (2, 1, 1, 'Zugabe', 'ZUGABE', 1)"));
    // The umlaut makes the order depend on the collation: compared byte by byte, this name would
    // sort after the others.
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, albumnameci, main) values (3, 1, 1, 'ärger', 'ÄRGER', 1)"));
    c->Execute(QStringLiteral("update title set trackNameCI = upper(trackname), sourcefilename = filename"));
    c->CommitTrans();
    const QStringList indexes = Column(QStringLiteral("select name from sqlite_master where sql like '%collate unicode_ci%' order by name"));
    // Without such indexes the rest of the test would pass without proving anything.
    ASSERT_GE(indexes.size(), 5) << "the library has indexes of its own collations";
    const QStringList before = LibraryContent();
    // Names the collation itself, so the statement works only on a connection that has it
    // registered.
    const QString byAlbumKey = QStringLiteral("select albumname from album order by albumnameci collate unicode_ciAlb");
    const QStringList albumOrder = Column(byAlbumKey);
    // The program below repairs the file in a process of its own, so this one lets go of it first.
    FreeGlobalConnection();
    const mmktest::RunResult r = mmktest::Run(mmktest::BinDir() + QStringLiteral("/MeloMK"), {QStringLiteral("/repair")}, 120000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(RecentLog().contains(QStringLiteral("no such collation"))) << RecentLog().toStdString();
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(LibraryContent(), before);
    EXPECT_EQ(Column(QStringLiteral("select name from sqlite_master where sql like '%collate unicode_ci%' order by name")), indexes);
    EXPECT_EQ(Column(byAlbumKey), albumOrder);
    EXPECT_EQ(albumOrder.size(), 3);
    // Runs on the program's connection, which knows the collations and can therefore check the
    // order of the index entries.
    EXPECT_EQ(Scalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    FreeGlobalConnection();
}

TEST(Repair, LibraryThatCannotBeOpenedIsRebuilt)
{
    if (!HaveShell())
        GTEST_SKIP() << "no sqlite3 shell";
    FillLibrary();
    // Without the version table the normal open throws, so the repair has to work on a library the
    // program cannot open.
    RawExec(LibraryPath(), QStringLiteral("drop table version"));
    EXPECT_THROW(OpenConnection(), std::exception);
    EXPECT_EQ(RunDatabaseRepair(true), 0);
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("50"));
    // A title with a semicolon at the end of a line would be cut if the dump were split into
    // statements there.
    EXPECT_EQ(Scalar(QStringLiteral("select trackname from title where trackid = 7")), QStringLiteral("Song 7;\nsecond line;"));
    // The dropped table is back with its version number, which the dump could not have supplied.
    EXPECT_EQ(Scalar(QStringLiteral("select max(VersionNbr) from version")), QStringLiteral("49"));
    FreeGlobalConnection();
}

TEST(Repair, FileWithoutDatabaseEndsWithCode3AndKeepsTheFile)
{
    if (!HaveShell())
        GTEST_SKIP() << "no sqlite3 shell";
    // No library has been opened in this test, so the folder may not exist yet.
    QDir().mkpath(GetApplicationDataFolder());
    const QByteArray garbage = QByteArray("not a database ").repeated(500);
    {
        QFile f(LibraryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_EQ(RunDatabaseRepair(true), 3);
    // The file is compared byte for byte: a failed export must leave the original in place, not an
    // empty new library.
    EXPECT_EQ(FileBytes(LibraryPath()), garbage);
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Exporting database failed.")));
    // The same through the driver, as the program's "/repair" ends.
    const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("db"), QStringLiteral("repair"), QStringLiteral("silent")});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_EQ(FileBytes(LibraryPath()), garbage);
}

TEST(Repair, MissingShellFailsBeforeTouchingTheLibrary)
{
    FillLibrary();
    // Taken before the setting is written, so the comparison below covers that step too.
    const QByteArray before = FileBytes(LibraryPath());
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("SQLiteShell"), mmktest::TestHome() + QStringLiteral("/no/sqlite3"));
    // A missing shell gives 1, whereas an unreadable database gives 3. The test needs no installed
    // shell, hence no skip.
    EXPECT_EQ(RunDatabaseRepair(true), 1);
    EXPECT_EQ(FileBytes(LibraryPath()), before);
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("not found")));
}

TEST(Reorg, ReorganisationRecountsAndFlagsEmptyAlbums)
{
    FillLibrary();
    ASSERT_TRUE(OpenConnection());
    TMP3UNIDacConnection* c = GlobalConnection;
    // Album 2 has no titles, but a metadata row belongs to it; album 3 has none either and is
    // already flagged as deleted.
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, preview, deleted) values (2, 1, 1, 'Empty', 1, 0, 0)"));
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, preview, deleted) values (3, 1, 1, 'Gone', 1, 1, 1)"));
    c->Execute(QStringLiteral("insert into metadata (dataid, datatype, albumid, filename, main, preview, deleted) values (1, 2, 2, '/m/cover.jpg', 1, 0, 0)"));
    c->Execute(QStringLiteral("insert into puidcache (puid) values ('orphan')"));
    c->CommitTrans();
    QList<int> steps;
    ReorgDatabase(0, 2, [&](int p, int m) { steps << p << m; });
    // The callback is called twice, with (1, 2) and (2, 2), stored here as one flat list.
    EXPECT_EQ(steps, (QList<int>{1, 2, 2, 2}));
    // The fields are id, deleted flag and track count. Album 1 is recounted to 50, the empty album
    // 2 is flagged, and album 3, flagged before, is removed.
    EXPECT_EQ(Column(QStringLiteral("select albumid || ':' || deleted || ':' || trackcount from album order by albumid")),
              (QStringList{QStringLiteral("1:0:50"), QStringLiteral("2:1:0")}));
    // The flag set on album 2 is passed on to its metadata.
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from metadata where dataid = 1")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from puidcache")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select ValueInt from registry where regname = 'LASTREORGCOUNT'")), QStringLiteral("50"));
    // The connection is inside a transaction when the reorganisation returns; callers must not
    // take it for idle.
    EXPECT_TRUE(c->InTransaction);
    FreeGlobalConnection();
}

TEST(Reorg, SwitchingToAnotherLibraryAndBack)
{
    FillLibrary();
    ASSERT_TRUE(OpenConnection());
    int saved = 0, loaded = 0;
    SetSettingsPersistenceHooks([&] { ++saved; }, [&] { ++loaded; });
    EXPECT_TRUE(ChangeDatabasename(QStringLiteral("Second.db3")));
    // A bare file name is placed in the application's data folder.
    EXPECT_EQ(GlobalConnection->Database, GetApplicationDataFolder() + QStringLiteral("Second.db3"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    EXPECT_EQ(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("DBFileName"), QString()), QStringLiteral("Second.db3"));
    // A file in a folder that does not exist: the old library stays open.
    EXPECT_THROW(ChangeDatabasename(mmktest::TestHome() + QStringLiteral("/missing/Third.db3")), std::exception);
    ASSERT_NE(GlobalConnection, nullptr);
    EXPECT_EQ(GlobalConnection->Database, GetApplicationDataFolder() + QStringLiteral("Second.db3"));
    EXPECT_TRUE(ChangeDatabasename(QStringLiteral("Melomark.db3")));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("50"));
    // Saving happens on each of the three attempts, the failed one included, while loading follows
    // only the two that succeeded.
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(loaded, 2);
    // The hooks refer to local counters and must be removed before those go out of scope.
    SetSettingsPersistenceHooks({}, {});
    FreeGlobalConnection();
}
