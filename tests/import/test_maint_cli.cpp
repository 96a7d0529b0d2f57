// Folder and checksum maintenance through the test driver, as a reviewer
// calls it: "mmkcli call TMerge.OP ARGS" on the library of the data folder.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The driver needs the library to itself: a connection of this process
// (left by another test of the same run) would hold its write lock.
void ReleaseOwnConnection()
{
    // Without an open connection in this process there is nothing to free, as when this test runs
    // alone.
    if (GlobalConnection)
        FreeGlobalConnection();
}

// Runs one statement through the driver and returns its output trimmed, so a single value compares
// without the trailing newline. A failing statement is recorded as a test failure but does not
// stop the caller.
QString Sql(const QString& statement)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("sql"), statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// Leaves the exit code unchecked, because callers use it for refusals as well as for successes.
mmktest::RunResult Call(const QStringList& args)
{
    return mmktest::Mmkcli(QStringList{QStringLiteral("call")} + args);
}

// Joins the contents of three tables into one text for before/after comparison. The fixed order
// keeps equal contents equal as text; folders also sort by deleted because one folderid can have
// both a current and a deleted row.
QString Tables()
{
    return Sql(QStringLiteral("select * from folders order by folderid, deleted")) + Sql(QStringLiteral("select * from album order by row_id"))
           + Sql(QStringLiteral("select * from title order by row_id"));
}

// Rock (5) > Classic (6) > Live (7); Modern (8) below Rock; Jazz (9) on top;
// album 100 of artist 1 with two committed titles in Modern.
void Library()
{
    // Has to come before the first Sql call, since each statement runs in the driver and needs the
    // write lock.
    ReleaseOwnConnection();
    Sql(QStringLiteral("delete from title; delete from album; delete from artist; delete from folders where folderid > 4"));
    // The sort order holds three levels with three digits for each lower one: 5001001 is 5, 1, 1,
    // so Live is the first subfolder of the first subfolder of Rock.
    Sql(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder) values (5, 0, 'Rock', 5000000), "
                       "(6, 5, 'Classic', 5001000), (7, 6, 'Live', 5001001), (8, 5, 'Modern', 5002000), (9, 0, 'Jazz', 6000000)"));
    Sql(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Anna', 'ANNA', 1, 0, 0)"));
    // The trackcount of 2 is written by hand and has to match the two titles inserted next.
    Sql(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount, main, deleted, preview) "
                       "values (100, 1, 8, 'Songs', 'SONGS', 2, 1, 0, 0)"));
    Sql(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, main, deleted, preview) values "
                       "(1, 1, 100, 'One', '/m/1.mp3', '/m/1.mp3', 1, 0, 0), (2, 1, 100, 'Two', '/m/2.mp3', '/m/2.mp3', 1, 0, 0)"));
}

TEST(MaintCli, FolderRenamesMovesAndRefusals)
{
    Library();
    // Modern (8) and Classic (6) share parent 5 and the new name differs from Classic only in
    // case, so this is a merge. The call therefore prints 6, not the id it was given.
    auto r = Call({QStringLiteral("TMerge.RenameFolder"), QStringLiteral("8"), QStringLiteral("cLaSsIc"), QStringLiteral("0")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("6"));
    EXPECT_EQ(Sql(QStringLiteral("select folderid || '|' || preview from album where albumid = 100 and main = 1 and deleted = 0")),
              QStringLiteral("6|1"));

    // Taken after the merge, because that is the state which the refused calls below must leave as
    // it is.
    const QString before = Tables();
    // Live is already on level 3, so Jazz inside it would be on level 4.
    r = Call({QStringLiteral("TMerge.MoveFolder"), QStringLiteral("9"), QStringLiteral("7"), QStringLiteral("0")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("Only three levels supported"))) << r.err.toStdString();
    // Zero, a negative and an unassigned id are tried as source and as target. The other argument
    // is a valid folder each time, so only the tested id can cause the refusal.
    for (const char* id : {"0", "-5", "999999"}) {
        EXPECT_NE(Call({QStringLiteral("TMerge.RenameFolder"), QLatin1String(id), QStringLiteral("X"), QStringLiteral("1")}).exitCode, 0) << id;
        EXPECT_NE(Call({QStringLiteral("TMerge.MoveFolder"), QLatin1String(id), QStringLiteral("9"), QStringLiteral("0")}).exitCode, 0) << id;
        EXPECT_NE(Call({QStringLiteral("TMerge.MoveFolder"), QStringLiteral("9"), QLatin1String(id), QStringLiteral("0")}).exitCode, 0) << id;
        EXPECT_NE(Call({QStringLiteral("TMerge.ReassignFolder"), QLatin1String(id), QStringLiteral("9")}).exitCode, 0) << id;
        EXPECT_NE(Call({QStringLiteral("TMerge.ReassignFolder"), QStringLiteral("6"), QLatin1String(id)}).exitCode, 0) << id;
    }
    EXPECT_EQ(Tables(), before);

    // Classic (with Live) below Jazz: its albums become previews again at their new place.
    Sql(QStringLiteral("update album set preview = 0; update title set preview = 0 where deleted = 0; delete from title where deleted = 1; "
                       "delete from album where deleted = 1"));
    // With the preview flags reset just above, any preview found afterwards comes from this move.
    // Classic lands on level 2 and Live on level 3, which still fits.
    r = Call({QStringLiteral("TMerge.MoveFolder"), QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("0")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select parentfolderid || '|' || preview from folders where folderid = 6 and deleted = 0")), QStringLiteral("9|1"));
    // Both titles count because the merge at the start put album 100 into Classic, the folder
    // moved here.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where albumid = 100 and preview = 1 and deleted = 0")), QStringLiteral("2"));
}

TEST(MaintCli, RecalcMD5MarksMissingFilesAndMatchesGetMD5Sum)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("md5cli"));
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << dir + QStringLiteral("/f%1.mp3").arg(i);
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sizes 1000, 1001 and 1002 with the letters a, b and c give three different sums, so a
        // sum stored with the wrong title would be noticed.
        f.write(QByteArray(1000 + i, char('a' + i)));
    }
    const QString gone = dir + QStringLiteral("/gone.mp3");
    ReleaseOwnConnection();
    Sql(QStringLiteral("delete from title"));
    Sql(QStringLiteral("insert into title (trackid, albumid, filename, md5sum, main, deleted, preview) values (1, 1, '%1', 'OLD', 1, 0, 0), "
                       "(2, 1, '%2', null, 1, 0, 0), (3, 1, '%3', '', 1, 0, 0), (4, 1, '%4', 'OLD', 1, 0, 0)")
            .arg(files.at(0), files.at(1), files.at(2), gone));
    // The argument 1 asks for all titles, so the existing 'OLD' sums are recalculated along with
    // the null and the empty one.
    const auto r = Call({QStringLiteral("TMerge.RecalcMD5"), QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Including the line end in the search keeps a count such as 30 from passing as 3.
    EXPECT_TRUE(r.out.contains(QStringLiteral("computed=3\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("failed=1\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(gone))) << r.out.toStdString();
    // A missing file loses its old sum instead of keeping 'OLD'; ifnull turns the null into
    // visible text.
    EXPECT_EQ(Sql(QStringLiteral("select ifnull(md5sum, 'NULL') from title where trackid = 4")), QStringLiteral("NULL"));
    for (int i = 0; i < 3; ++i) {
        const auto sum = Call({QStringLiteral("TMerge.GetMD5Sum"), files.at(i), QStringLiteral("1")});
        ASSERT_EQ(sum.exitCode, 0);
        // Title ids start at 1 and the file list at 0, hence i + 1.
        EXPECT_EQ(Sql(QStringLiteral("select md5sum from title where trackid = %1").arg(i + 1)), sum.out.trimmed()) << i;
        EXPECT_EQ(sum.out.trimmed().size(), 32);
    }
}

} // namespace
