/*
 * Drives the opening of the library database against real files: made from nothing, reopened after
 * an abnormal end, read-only, corrupt or locked. Further tests cover folder and track counts, the
 * settings kept in the registry table, and the command-line driver. In-process tests work through
 * GlobalConnection, which OpenConnection sets and FreeGlobalConnection releases; while it is set,
 * another OpenConnection keeps the same connection, so a test that needs a real start must free it
 * first. Settings live both in the registry table and in a settings store, so a test that imitates
 * an older library has to clear both. A scripted question service answers in place of the user.
 */
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/SchemaUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <thread>

using namespace dbtest;

// Starts without a library, so OpenConnection has to create the file and fill it with the system
// folders, stop words and first tag. The exact counts tie this test to the creation data: a stop
// word added there changes the total of 1220.
TEST(OpenConnection, NewDataFolderGetsAVersion48Library)
{
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(GlobalConnection->Database, LibraryPath());
    EXPECT_EQ(Scalar(QStringLiteral("select max(VersionNbr) from version")), QStringLiteral("49"));
    EXPECT_EQ(Column(QStringLiteral("select folderid || '|' || foldername || '|' || sortorder || '|' || includeartist || '|' || samplerfolder "
                                    "|| '|' || parentfolderid || '|' || preview from folders order by folderid")),
              (QStringList{QStringLiteral("1|Alben|1000000|1|0|0|0"), QStringLiteral("2|Compilations|2000000|0|1|0|0"),
                           QStringLiteral("3|Papierkorb|3000000|0|1|0|0"), QStringLiteral("4|Nicht vertaggt|4000000|0|1|0|0")}));
    // Sorting by rowid checks the order of insertion too: the bare word, then for each number the
    // joined form before the one with a blank, and "0" before "00".
    EXPECT_EQ(Column(QStringLiteral("select title from stopwords where rectype = 1 and title like 'various%' order by rowid")).mid(0, 5),
              (QStringList{QStringLiteral("various"), QStringLiteral("various0"), QStringLiteral("various 0"), QStringLiteral("various00"),
                           QStringLiteral("various 00")}));
    // "Artist" with 0..20: the word, 21 × 2 forms, 10 × 2 two-digit forms.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from stopwords where rectype = 1 and (title = 'Artist' or title glob 'Artist[0-9]*' or title glob 'Artist [0-9]*')")),
              QStringLiteral("63"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from stopwords where rectype = 11")), QStringLiteral("35"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from stopwords")), QStringLiteral("1220"));
    // The blank in front of the tag name is part of the stored value; the driver test further down
    // expects it as well.
    EXPECT_EQ(Scalar(QStringLiteral("select tags.tagname || '|' || taggroups.groupname from tags, grouprel, taggroups "
                                    "where tags.tagid = 1 and grouprel.tagid = 1 and taggroups.groupid = grouprel.groupid")),
              QString::fromUtf8(" Hauptsammlung|Tragbare Endgeräte"));
    // The fallback of 7 shows that the 1 was really stored. It stays set while the library is
    // open, and a start that finds it still set takes the previous run as ended abnormally.
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 7), 1);
    // The fallback is true, so a false here means that the mark exists with that value. A library
    // without the mark is reindexed when it is opened.
    EXPECT_FALSE(TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("update1228"), true));
    EXPECT_FALSE(ReorgAfterAbnormalEnd.load());
    // A second call only resets the id caches.
    TMP3UNIDacConnection* first = GlobalConnection;
    int resets = 0;
    AddOpenConnectionListener([&] { ++resets; });
    EXPECT_TRUE(OpenConnection());
    EXPECT_EQ(GlobalConnection, first);
    EXPECT_EQ(resets, 1);
    FreeGlobalConnection();
    EXPECT_TRUE(QFileInfo(ErrorLogFileName()).isFile());
}

// The cache size is held between two limits. At 4096 bytes a page, the setting 10 ends up at 12800
// pages or 50 MiB, and 4000 at 384000 pages or 1500 MiB. Without a setting it is 25600 pages or
// 100 MiB.
TEST(OpenConnection, CacheSizeIsBoundedAndStartAfterCrashRepairsStatistics)
{
    struct Case {
        int setting;
        int pages;
    };
    CreateLibrary();
    for (const Case c : {Case{10, 12800}, Case{4000, 384000}, Case{-1, 25600}}) {
        // A negative value in the table is not written as a setting; it stands for the case where
        // the setting is missing.
        if (c.setting < 0)
            RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("DBCacheSize"));
        else
            RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("DBCacheSize"), c.setting);
        // Has to be cleared before each open. FreeGlobalConnection leaves the value at 1, so
        // without this line the next round would count as a start after a crash and the check of
        // ReorgAfterAbnormalEnd would fail.
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
        ASSERT_TRUE(OpenConnection());
        EXPECT_EQ(Scalar(QStringLiteral("pragma cache_size")), QString::number(c.pages));
        EXPECT_EQ(DBCacheBytes, c.pages * 4096);
        EXPECT_EQ(Scalar(QStringLiteral("pragma journal_mode")), QStringLiteral("persist"));
        EXPECT_FALSE(ReorgAfterAbnormalEnd.load());
        FreeGlobalConnection();
    }
    // The previous run did not end normally: AnalyzeRequired is still 1.
    ASSERT_TRUE(OpenConnection());
    EXPECT_TRUE(ReorgAfterAbnormalEnd.load());
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("OpenConnection: AutoReorg after abnormal program termination...")));
    // sqlite_stat1 is the table in which SQLite's ANALYZE keeps its statistics, so it must exist
    // once the repair has run.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) > 0 from sqlite_master where name = 'sqlite_stat1'")), QStringLiteral("1"));
    FreeGlobalConnection();
}

TEST(OpenConnection, ReadOnlyFileIsOpenedForReadingAndKeepsItsMode)
{
    // Mode bits do not stop root from writing, so the test only makes sense as an ordinary user.
    // When the helper returns true, there is nothing left to do in this process.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    CreateLibrary();
    const QString file = LibraryPath();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    ASSERT_FALSE(QFileInfo(file).isWritable());
    auto service = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(service);
    ASSERT_TRUE(OpenConnection());
    EXPECT_TRUE(DatabaseIsReadOnly());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders")), QStringLiteral("4"));
    // Reading works, but a write must raise an error and not be dropped silently. The user is told
    // about the write protection once, during the open.
    EXPECT_THROW(GlobalConnection->Execute(QStringLiteral("delete from folders")), EDatabaseError);
    ASSERT_EQ(service->Asked().size(), 1);
    EXPECT_TRUE(service->Asked().first().Text.contains(QStringLiteral("schreibgeschützt")));
    FreeGlobalConnection();
    EXPECT_FALSE(QFileInfo(file).isWritable());
    // Gives the owner write access again; otherwise the file would stay read-only for whatever
    // uses this folder next.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file that is no database must be neither repaired nor overwritten, since it may be all the
// user has left. The test therefore compares the bytes after the refused open with those written
// before it.
TEST(OpenConnection, CorruptFileIsRefusedAndLeftUntouched)
{
    QDir().mkpath(GetApplicationDataFolder());
    QByteArray garbage;
    // The pattern starts with the bytes 0, 37, 74, 111 and so lacks the header text with which an
    // SQLite file begins.
    for (int i = 0; i < 8192; ++i)
        garbage.append(char((i * 37) & 0xFF));
    {
        // The inner block closes the file before OpenConnection looks at it, so that all bytes
        // have been written out.
        QFile f(LibraryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_THROW(OpenConnection(), std::exception);
    EXPECT_EQ(GlobalConnection, nullptr);
    EXPECT_EQ(FileBytes(LibraryPath()), garbage);
    EXPECT_THROW(OpenConnection(), std::exception); // the next attempt checks again
}

// Three rows come from three writers: one committed beforehand, one still pending in the second
// connection, and one added after the open. A count of 3 shows that the open waited for the lock
// and that neither side lost its row.
TEST(OpenConnection, LockedDatabaseIsWaitedForAndNothingIsLost)
{
    CreateLibrary();
    RawExec(LibraryPath(), QStringLiteral("insert into sampler values ('%various%')"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(LibraryPath().toUtf8().constData(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so even
    // the first look into the file has to wait.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; insert into sampler values ('%hits%');", nullptr, nullptr, nullptr), SQLITE_OK);
    // The thread takes over the second connection, commits after 1.5 seconds and closes it. The
    // main thread must not touch that handle from here on; it only joins the thread.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->Execute(QStringLiteral("insert into sampler values ('%best of%')"));
    GlobalConnection->CommitTrans();
    release.join();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sampler")), QStringLiteral("3"));
    FreeGlobalConnection();
}

TEST(OpenConnection, MissingScriptFolderStopsTheStartWithoutCreatingAnything)
{
    // The fresh folder holds no scripts, so the library cannot be built. OpenConnection must
    // throw, leave GlobalConnection null and write the reason to the log.
    SetUpdateScriptFolder(mmktest::FreshDir(QStringLiteral("noscripts")));
    try {
        OpenConnection();
        // FAIL returns from the test when nothing was thrown. The try block is used in place of
        // EXPECT_THROW because the message text is checked too.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("SQL-Script wurde nicht gefunden"))) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("(0)"))) << e.what();
    }
    EXPECT_EQ(GlobalConnection, nullptr);
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("was not found!")));
}

// A bare file name is appended to the data folder, and a blank one is replaced by the default name
// first. A name with a folder or drive part, such as "sub/Library.db3" or "D:Library.db3", comes
// back unchanged and is not moved into the data folder.
TEST(DatabaseFile, SettingResolvesAgainstTheDataFolder)
{
    EXPECT_EQ(ResolveDatabaseFileName(QStringLiteral("Library.db3")), GetApplicationDataFolder() + QStringLiteral("Library.db3"));
    EXPECT_EQ(ResolveDatabaseFileName(QStringLiteral("   ")), GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
    EXPECT_EQ(ResolveDatabaseFileName(QStringLiteral("sub/Library.db3")), QStringLiteral("sub/Library.db3"));
    EXPECT_EQ(ResolveDatabaseFileName(QStringLiteral("D:Library.db3")), QStringLiteral("D:Library.db3"));
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("DBFileName"), QStringLiteral("  "));
    EXPECT_EQ(GetDBFileNameSetting(), QStringLiteral("Melomark.db3"));
}

// The setting points into a folder that does not exist. The answer must be queued before the call,
// because GetDatabaseFileName asks while it runs; "No" ends the start with an exception, and the
// question names the path.
TEST(DatabaseFile, MissingFolderAsksAndNoEndsTheStart)
{
    auto service = std::make_shared<TScriptedQuestionService>();
    service->QueueAnswer(qbNo);
    SetQuestionService(service);
    SetDBFileNameSettingCache(mmktest::TestHome() + QStringLiteral("/nowhere/Lib.db3"));
    try {
        GetDatabaseFileName();
        FAIL() << "no error";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Programm wird beendet."));
    }
    ASSERT_EQ(service->Asked().size(), 1);
    EXPECT_TRUE(service->Asked().first().Text.contains(QStringLiteral("/nowhere/Lib.db3")));
}

TEST(DatabaseFile, SystemRowsAndCounts)
{
    ASSERT_TRUE(OpenConnection());
    TMP3UNIDacConnection* c = GlobalConnection;
    c->Execute(QStringLiteral("delete from folders where folderid in (3, 4)"));
    c->Execute(QStringLiteral("update folders set deleted = 1, preview = 0 where folderid = 2"));
    // Restores system folders without reviving deleted ones in place. The missing folders 3 and 4
    // come back as plain rows, while folder 2 keeps its deleted row and gets a second one with
    // preview 1.
    InitDefaultFolders(false);
    EXPECT_EQ(Column(QStringLiteral("select folderid || ':' || preview || ':' || deleted from folders order by folderid, preview")),
              (QStringList{QStringLiteral("1:0:0"), QStringLiteral("2:0:1"), QStringLiteral("2:1:0"), QStringLiteral("3:0:0"), QStringLiteral("4:0:0")}));

    // The rows cover one case each: track 1 is committed, track 2 is a preview row, and track 3
    // has a deleted main row and a variant with main 0. The total of 2 is tracks 1 and 2; neither
    // row of track 3 counts there.
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, deleted, preview) values (1, 1, 1, 'A', 1, 0, 0)"));
    c->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, main, deleted, preview) values (2, 1, 1, 'B', 1, 0, 1)"));
    c->Execute(QStringLiteral("insert into title (trackid, albumid, artistid, trackname, trackNameCI, main, deleted, preview, md5sum) values (1, 1, 1, 'Song', 'SONG', 1, 0, 0, 'AA')"));
    c->Execute(QStringLiteral("insert into title (trackid, albumid, artistid, trackname, trackNameCI, main, deleted, preview) values (2, 1, 1, 'Song (1)', 'SONG (1)', 1, 0, 1)"));
    c->Execute(QStringLiteral("insert into title (trackid, albumid, artistid, trackname, trackNameCI, main, deleted, preview) values (3, 2, 1, 'Gone', 'GONE', 1, 1, 0)"));
    c->Execute(QStringLiteral("insert into title (trackid, albumid, artistid, trackname, trackNameCI, main, deleted, preview) values (3, 2, 1, 'Variant', 'VARIANT', 0, 0, 0)"));
    EXPECT_EQ(GetNumberOfTracks(), 2);
    EXPECT_EQ(GetNumberOfCommittedTracks(), 1);
    EXPECT_EQ(GetNumberOfUncommittedTracks(false), 1);
    EXPECT_EQ(GetNumberOfUncommittedTracks(true), 2);
    EXPECT_EQ(GetNumberOfDeletedCommittedTracks(), 1);
    EXPECT_EQ(GetNumberOfCommittedTracksInFolder(1), 1);
    EXPECT_EQ(GetNumberOfAlbumTracks(1), 2);
    EXPECT_EQ(GetNumberOfUncommittedAlbums(), 1);
    // The two are the deleted row and the preview row of folder 2; the other folder rows have both
    // marks at 0.
    EXPECT_EQ(GetNumberOfUncommittedFolders(), 2);
    int with = 0, without = 0;
    GetMD5Counts(with, without);
    EXPECT_EQ(with, 1);
    EXPECT_EQ(without, 1);
    // Names are compared without regard to case, but the result keeps the spelling passed in.
    // "SONG" and "SONG (1)" are taken, the latter by a preview row, so the first free name is
    // "song (2)".
    EXPECT_EQ(GetUniqueTrackName(QStringLiteral("song"), 1), QStringLiteral("song (2)"));
    EXPECT_EQ(GetUniqueTrackName(QStringLiteral("Other"), 1), QStringLiteral("Other"));
    // With -1 for all three arguments, the count is not limited to one album. Album 1 gets 2,
    // preview row included; album 2 shows 0, as it holds just a deleted row and a variant.
    UpdateAlbumTrackCount(-1, -1, -1);
    EXPECT_EQ(Column(QStringLiteral("select trackcount from album order by albumid")), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    FreeGlobalConnection();
}

TEST(DBRegistry, SectionsAndNamesIgnoreCaseAndFallBackToTheSettingsStore)
{
    ASSERT_TRUE(OpenConnection());
    // The apostrophe checks that values reach the SQL intact. The reads below use other case, a
    // slash for the backslash and a trailing backslash, and must all find this row.
    TDBRegistry::WriteString(QStringLiteral("Settings\\CD"), QStringLiteral("Label"), QStringLiteral("x'y"));
    EXPECT_EQ(TDBRegistry::ReadString(QStringLiteral("SETTINGS/CD"), QStringLiteral("label"), QString()), QStringLiteral("x'y"));
    EXPECT_EQ(TDBRegistry::ReadString(QStringLiteral("settings\\cd\\"), QStringLiteral("LABEL"), QString()), QStringLiteral("x'y"));
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings\\CD"), QStringLiteral("Label"), 7), 0); // row exists, column empty
    TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("Flag"), true);
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("Flag"), 5);
    // Writing a second type under the same name updates the row and leaves the other column alone:
    // one row, with the bool still 1 and the integer 5. Names are stored in upper case.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) || ':' || ValueBool || ':' || ValueInt from registry where regname = 'FLAG'")), QStringLiteral("1:1:5"));
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("OnlyInStore"), 42);
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("OnlyInStore"), 1), 42);
    // ReadInteger falls back to the settings store when the table has no row. ReadDBInteger looks
    // only in the table and so returns the default passed in.
    EXPECT_EQ(TDBRegistry::ReadDBInteger(QStringLiteral("Settings"), QStringLiteral("OnlyInStore"), 1), 1);
    FreeGlobalConnection();
    // Without a connection the write throws, yet the value 3 still reaches the settings store. A
    // caller must not take the exception to mean that nothing was saved.
    EXPECT_THROW(TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("Closed"), 3), std::exception);
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("Closed"), 0), 3);
}

// The first command finds no library and creates it before running its statements. Output is plain
// rows with columns parted by "|" and no heading, and a failed statement gives a non-zero exit
// code and a single line on the error stream, which scripts can rely on.
TEST(Driver, SqlCommandCreatesTheLibraryAndPrintsRows)
{
    const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select VersionNbr from version; select folderid, foldername, sortorder from folders order by folderid")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("49\n1|Alben|1000000\n2|Compilations|2000000\n3|Papierkorb|3000000\n4|Nicht vertaggt|4000000\n"));
    const mmktest::RunResult tag = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select tagid, tagname from tags")});
    EXPECT_EQ(tag.out, QStringLiteral("1| Hauptsammlung\n"));
    const mmktest::RunResult bad = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select * from nosuchtable")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("no such table: nosuchtable")));
    EXPECT_EQ(bad.err.count(QLatin1Char('\n')), 1);
    // The disc number is padded to three digits, so that sorting as text puts disc 2 (002) before
    // disc 10 (010).
    const mmktest::RunResult key = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("AlbumNameCollationKey"), QStringLiteral("Best Of CD 2")});
    EXPECT_EQ(key.out, QStringLiteral("Best Of (disc 002)\n"));
}

TEST(Driver, ANewLibraryNamesItsSystemFoldersInTheLanguageItIsMadeIn)
{
    const QString folders = QStringLiteral("select foldername from folders where folderid between 1 and 4 order by folderid");
    struct Case {
        const char* language;
        const char* file;
        const char* expected;
    };
    // English: the names of the English catalog; German: the built-in ones.
    // Without a stored choice the driver speaks English, as the program does.
    for (const Case& c : {Case{"", "Default.db3", "Albums\nCompilations\nTrash\nUntagged\n"},
                          Case{"ENU", "English.db3", "Albums\nCompilations\nTrash\nUntagged\n"},
                          Case{"DEU", "German.db3", "Alben\nCompilations\nPapierkorb\nNicht vertaggt\n"}}) {
        // Each case needs a file of its own, because the folder names are written when the library
        // is made. With a shared file, later cases would just read the names of the first.
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("DBFileName"), QString::fromLatin1(c.file));
        if (*c.language)
            ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("SetLanguage"), QString::fromLatin1(c.language), QStringLiteral("1")}).exitCode, 0);
        else
            RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("Language"));
        const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("sql"), folders});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.expected)) << c.language;
    }
    // A library that exists keeps its names whatever the language is now.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("DBFileName"), QStringLiteral("English.db3"));
    const mmktest::RunResult kept = mmktest::Mmkcli({QStringLiteral("sql"), folders});
    EXPECT_EQ(kept.out, QStringLiteral("Albums\nCompilations\nTrash\nUntagged\n"));
}

// Cancel leaves the question open, so the next start asks again. Yes empties both the fingerprint
// columns and the cache table and is remembered, so the third start asks nothing and the number of
// questions stays at 2.
TEST(OpenConnection, OldFingerprintsAreOfferedForDeletionUntilAnswered)
{
    CreateLibrary();
    RawExec(LibraryPath(), QStringLiteral("insert into title (trackid, trackname, puid, puidstate, main) values (1, 'A', 'P1', 1, 1);"
                                          "insert into puidcache (puid) values ('P1');"
                                          "delete from registry where regname = 'PUIDUPDATECHECKED';"));
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("PuidUpdateChecked")); // as a library from an older program
    auto service = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(service);
    service->QueueAnswer(qbCancel);
    ASSERT_TRUE(OpenConnection());
    FreeGlobalConnection();
    EXPECT_EQ(service->Asked().size(), 1);
    service->QueueAnswer(qbYes);
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(service->Asked().size(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where puid is not null or puidstate is not null")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from puidcache")), QStringLiteral("0"));
    FreeGlobalConnection();
    ASSERT_TRUE(OpenConnection()); // answered: never asked again
    EXPECT_EQ(service->Asked().size(), 2);
    FreeGlobalConnection();
}

// The mark is removed from the table and from the settings store, since a read falls back from one
// to the other. The first open reindexes and must record that it did; the log covers both opens,
// so a count that stays at 1 proves the second one skipped the work.
TEST(OpenConnection, LibraryWithoutThe1228MarkIsReindexedOnce)
{
    CreateLibrary();
    RawExec(LibraryPath(), QStringLiteral("delete from registry where regname = 'UPDATE1228'"));
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("update1228"));
    ASSERT_TRUE(OpenConnection());
    FreeGlobalConnection();
    EXPECT_EQ(RecentLog().count(QStringLiteral("Reindexing for versionupdate 1228")), 1);
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Reindexing USERCATALOG-table")));
    ASSERT_TRUE(OpenConnection());
    FreeGlobalConnection();
    EXPECT_EQ(RecentLog().count(QStringLiteral("Reindexing for versionupdate 1228")), 1);
}
