// The main window's status backups through "mmkcli gui": play information
// there and back, the album and artist status files, and the title status
// behind its MD5 question.
#include "MainWindowSessionFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace mainwindowtest;

// Each test hands a command script to a Gui run and judges it by the rows it prints, the files
// left on disk and a later look at the database. The library carries its state from one run to the
// next, so a test can save, damage the data with Sql and restore in a second run. Targets lie
// below one folder, and a test uses their absence as proof that a refused or cancelled action
// wrote nothing.
class StatusBackups : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // import would still run in a skipped test.
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
        // Play count 4 differs from the 0 that the play information test writes later, so a
        // restore that did nothing would show.
        Sql(QStringLiteral("update title set preview = 0, playcount = 4, lastplayed = 45000; update album set preview = 0; "
                           "update artist set preview = 0"));
        backups = mmktest::FreshDir(QStringLiteral("statusbackups"));
    }
    QString backups;
};

} // namespace

TEST_F(StatusBackups, PlayInformationGoesToAFileAndComesBack)
{
    const QString file = backups + QStringLiteral("/play.txt");
    auto r = Gui({"--file", file}, {"focus tree", "enable", "action acBackupPlayinfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file)) << r.out.toStdString();
    // Both values are wiped, so the counts checked after the restore can come only from the file.
    Sql(QStringLiteral("update title set playcount = 0, lastplayed = null"));
    r = Gui({"--file", file}, {"focus tree", "enable", "action acRestorePlayinfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // group_concat puts both titles into one row. As the counts are equal, "4,4" holds in whatever
    // order SQLite joins them.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(playcount, ',') from title")), QStringList{"4,4"});
    // A cancelled dialog writes nothing.
    QFile::remove(file);
    r = Gui({}, {"focus tree", "enable", "action acBackupPlayinfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The save row proves that the dialog was reached; the absent file then follows from the
    // cancel and not from an action that never ran.
    EXPECT_TRUE(r.out.contains(QStringLiteral("file|save|"))) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(StatusBackups, AlbumAndArtistStatusIsWrittenIntoTheChosenFolderAfterTheQuestion)
{
    // The test does not create this folder, so its mere existence tells whether the backup went
    // ahead.
    const QString folder = backups + QStringLiteral("/stats");
    auto r = Gui({"--file", folder, "--answer", "No"}, {"focus tree", "enable", "action acBackupStats"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    r = Gui({"--file", folder, "--answer", "Yes"}, {"focus tree", "enable", "action acBackupStats"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Vorgang beendet."))) << r.out.toStdString();
    EXPECT_FALSE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty()) << r.out.toStdString();
    // Restoring from a folder that does not exist ends without a word.
    r = Gui({"--file", backups + QStringLiteral("/missing")}, {"focus tree", "enable", "action acRestoreStats"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, "question|").isEmpty()) << r.out.toStdString();
}

TEST_F(StatusBackups, TheTitleStatusAsksAboutMissingChecksumsAndCancelWritesNothing)
{
    // With no checksum in the table, the question about missing sums has to come up in both runs
    // below.
    Sql(QStringLiteral("update title set md5sum = null"));
    const QString file = backups + QStringLiteral("/titles.txt");
    // "Abbrechen" of the checksum question: no file dialog, no file.
    auto r = Gui({"--answer", "102", "--file", file}, {"focus tree", "enable", "action acBackupTitleStats"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("MD5-Prüfsumme"))) << r.out.toStdString();
    // No save row means the checksum question comes before the file dialog, and cancelling it ends
    // the action there.
    EXPECT_FALSE(r.out.contains(QStringLiteral("file|save|"))) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    // Without computing the sums: the file is written and the window is free again.
    r = Gui({"--answer", "101", "--file", file}, {"focus tree", "enable", "action acBackupTitleStats", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file)) << r.out.toStdString();
    // The dump stands after the backup in the script, so its rows give the action states once the
    // job is over.
    EXPECT_TRUE(r.out.contains(QStringLiteral("|acBackupTitleStats|"))) << r.out.toStdString();
    for (const QString& l : Lines(r.out, "action|")) {
        if (l.contains(QStringLiteral("|acRefreshTree|"))) {
            // Counted from zero, field 5 of an action row is the enabled flag; "1" shows that the
            // lock of the job was lifted.
            EXPECT_EQ(l.section(QLatin1Char('|'), 5, 5), QStringLiteral("1")) << l.toStdString();
        }
    }
}

TEST_F(StatusBackups, UserTagsAreSavedIntoAFolderAndComeBackOnTheirTitles)
{
    // Tag 40 is given to both titles. The file name falls back to sourcefilename when it is null
    // or empty, because the restore below finds the titles by that name.
    Sql(QStringLiteral("insert into tags (tagid, tagname, tagkey) values (40, 'live', 'LIVE'); "
                       "insert into tagrel (trackid, tagid, filename) select trackid, 40, coalesce(nullif(filename, ''), sourcefilename) from title"));
    const QString folder = backups + QStringLiteral("/tags");
    // No: nothing is written.
    auto r = Gui({"--file", folder, "--answer", "No"}, {"focus tree", "enable", "click mnSaveTags"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    r = Gui({"--file", folder, "--answer", "Yes"}, {"focus tree", "enable", "click mnSaveTags"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Vorgang beendet."))) << r.out.toStdString();
    // The tag id is part of the file name: tag 40 ends up in $TG40.mmk.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/$TG40.mmk"))) << r.out.toStdString();
    // A separate mmkcli call reads the setting, so it must have been stored and not just held by
    // the window.
    const auto stored = mmktest::Mmkcli({"settings-store", "get", "Settings", "LastTagBackupDir"});
    EXPECT_EQ(stored.out.trimmed(), folder) << "the folder is remembered";

    // The assignments are lost; the restore brings them back by file name.
    Sql(QStringLiteral("delete from tagrel"));
    // The query runs in the same session right after the restore. It joins by tag name and skips
    // deleted rows, so 2 means one live assignment for each title.
    r = Gui({"--file", folder, "--answer", "Yes"}, {"focus tree", "enable", "click mnRestoreTags",
                                                    "query select count(*) from tagrel r join tags t on t.tagid = r.tagid where t.tagname = 'live' and r.deleted = 0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Vorgang beendet."))) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|2"}) << r.out.toStdString();
}

TEST_F(StatusBackups, RelocationNeedsChecksumsAndAsksBeforeItStarts)
{
    Sql(QStringLiteral("update title set md5sum = null"));
    auto r = Gui({"--file", backups}, {"focus tree", "enable", "action acRelocate"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("nicht für ausreichend viele Titel berechnet"))) << r.out.toStdString();
    // The refusal has to come before the folder dialog, although a folder was supplied with
    // --file.
    EXPECT_FALSE(r.out.contains(QStringLiteral("file|folder|"))) << "no folder is asked for";

    // With checksums: "No" to the start question changes nothing; "Yes" runs over the folder.
    Sql(QStringLiteral("update title set md5sum = 'x' || trackid"));
    // The sums are now strings such as "x1": present, so the action goes on, but x is no
    // hexadecimal digit, so no real file can match one.
    r = Gui({"--file", backups, "--answer", "No"}, {"focus tree", "enable", "action acRelocate"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie den Vorgang jetzt starten"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Fertig."))) << r.out.toStdString();
    r = Gui({"--file", backups, "--answer", "Yes"}, {"focus tree", "enable", "action acRelocate", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Fertig."))) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where deleted = 0")), QStringList{"2"}) << "no title matched, none changed";
}
