// The main window's file-system view around the jobs that change many
// titles: the file moves, the disk comparison's result window and the sync
// wizard hold the view's title-by-title refreshes until they close; the
// commit reads again only the rows of the titles it wrote; a play of a file
// named in another letter case counts in the view as in the library.
#include "MainWindowSessionFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace mainwindowtest;

class FsViewJobsGui : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        first = QDir(ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2)).absolutePath();
        second = QDir(ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Lind"), QStringLiteral("Zweites"), 1)).absolutePath();
        // The second album counts as committed: a commit leaves it alone.
        Sql(QStringLiteral("update title set preview = 0 where albumid in (select albumid from album where albumname = 'Zweites'); "
                           "update album set preview = 0 where albumname = 'Zweites'; update artist set preview = 0 where artistname = 'Bo Lind'"));
    }
    QString first, second;
};

// "fsupdate|N" of each dump, in order.
QStringList Brackets(const QString& out) { return Lines(out, "fsupdate|"); }

} // namespace

TEST_F(FsViewJobsGui, TheFileMovesAndTheDiskComparisonHoldTheViewUntilTheyClose)
{
    auto r = Gui({}, {"click acFileSystemView", "fsfolder " + first, "focus list", "select list 0", "enable", "dump fsview-update",
                      "action acMoveFilesImmediately", "await TFileMoveForm", "dump fsview-update", "press btnCancel", "dump fsview-update"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Brackets(r.out), (QStringList{"fsupdate|0", "fsupdate|1", "fsupdate|0"})) << r.out.toStdString();

    // A file that came into the library's folder behind its back: the
    // comparison's result window shows it.
    ASSERT_EQ(Mmkcli({"settings", "set", "TargetDir", music}).exitCode, 0);
    importtest::ToneMp3(music + QStringLiteral("/.tone.wav"), first + QStringLiteral("/3.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"),
                        QStringLiteral("Song 3"), 3);
    // The view comes back at the next start.
    r = Gui({}, {"fsfolder " + first, "enable", "action acSearchNewMissingFiles", "await TCompareArchiveOptionsForm",
                 "set cCompareTags=0", "press btnOK", "await TCompareArchiveResultForm", "dump fsview-update", "press btnCancel",
                 "dump fsview-update"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Brackets(r.out), (QStringList{"fsupdate|1", "fsupdate|0"})) << r.out.toStdString();
}

TEST_F(FsViewJobsGui, TheSyncWizardHoldsTheViewUntilItCloses)
{
    // A library of its own to carry.
    Sql(QStringLiteral("insert into tags (tagid, tagname, tagkey) values (50, ' Auto', ' AUTO'); insert into grouprel (tagid, groupid) values (50, 1); "
                       "insert into tagrel (trackid, tagid, filename) select trackid, 50, filename from title"));
    const auto r = Gui({}, {"click acFileSystemView", "fsfolder " + first, "enable", "action acSyncLibrary", "await TWizarSyncLibraryForm",
                            "dump fsview-update", "close", "dump fsview-update"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Brackets(r.out), (QStringList{"fsupdate|1", "fsupdate|0"})) << r.out.toStdString();
}

// The commit places the first album's files in the target folder: the view
// shows them there, and reads nothing else again (a name changed behind the
// view's back, with no notice, stays as the view read it).
TEST_F(FsViewJobsGui, TheCommitReadsTheRowsOfTheTitlesItWroteOnly)
{
    const QString other = Sql(QStringLiteral("select trackid from title join album using (albumid) where albumname = 'Zweites'")).value(0);
    ASSERT_FALSE(other.isEmpty());
    const auto r = Gui({}, {"click acFileSystemView", "fsfolder " + second, "dump fsview",
                            "query update title set trackname = 'Behind' where trackid = " + other, "wizard sTargetDirA=" + target,
                            "action acCommit", "fsfolder " + second, "dump fsview"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where preview = 1"), QStringList{"0"});
    const QStringList placed = Sql(QStringLiteral("select filename from title join album using (albumid) where albumname = 'Erstes' order by 1"));
    ASSERT_EQ(placed.size(), 2);
    EXPECT_TRUE(placed.first().startsWith(target)) << placed.first().toStdString();
    // After the commit the view has the files' new folder.
    const QStringList views = Lines(r.out, "fsview|");
    ASSERT_EQ(views.size(), 2) << r.out.toStdString();
    const QStringList folders = Lines(r.out, "folder|");
    EXPECT_TRUE(folders.contains(QStringLiteral("folder|") + QFileInfo(placed.first()).absolutePath())) << r.out.toStdString();
    const QStringList files = Lines(r.out, "file|");
    ASSERT_EQ(files.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(files[0], 4), QStringLiteral("Song 1"));
    EXPECT_EQ(Field(files[1], 4), QStringLiteral("Song 1")) << "the commit did not read the other album again";
}

// The library counts a play of "1.MP3" for its row "1.mp3"; so does the view.
TEST_F(FsViewJobsGui, APlayOfTheFileInAnotherLetterCaseCountsInTheView)
{
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "AudioDeviceID1", "0"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings", "set", "CountAsPlayedMS", "1000"}).exitCode, 0);
    // Four seconds of music, so that a second and a half of it count.
    const QString wav = music + QStringLiteral("/.long.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "4", "sine", "440"}).exitCode, 0);
    const QString played = first + QStringLiteral("/1.MP3");
    importtest::ToneMp3(wav, played, QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), QStringLiteral("Song 1"), 1);
    // Committed titles: the library counts their plays at once.
    Sql(QStringLiteral("update title set preview = 0, filename = sourcefilename where filename = ''; update album set preview = 0; "
                       "update artist set preview = 0"));
    // Played as a user plays a file the library names otherwise: from the playlist.
    const auto r = Gui({"--answer", "OK", "--answer", "Yes", "--answer", "No"},
                       {"playhistory", "click acFileSystemView", "fsfolder " + first, "playlist show", "playlist add " + played,
                        "playlist focus 0", "action acPlayFile", "wait 500", "wait 1000", "dump fsview"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select playcount from title where filename = '%1/1.mp3'").arg(first)), QStringList{"1"});
    const QStringList rows = Lines(r.out, "file|1.mp3|");
    ASSERT_EQ(rows.size(), 1) << r.out.toStdString();
    EXPECT_EQ(Field(rows[0], 5), QStringLiteral("1")) << rows[0].toStdString();
}
