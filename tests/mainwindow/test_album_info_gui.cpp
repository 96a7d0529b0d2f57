// The album information window through "mmkcli gui": a normal album and a
// compilation with their titles, an album that is gone, an artist alone, the
// header sort, the reload that keeps the choice, and F11 in the main window.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

using mainwindowtest::Lines;

class AlbumInfoGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        QSettings ini(SettingsStoreFileName(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Settings/Language"), QStringLiteral("DEU"));
        ini.sync();
        QFile::remove(GetDatabaseFileName());
        // ABBA with two albums, the Beatles with one, a compilation in folder
        // 2 with titles of both, a deleted album; one title without a file
        // name, one deleted title and a title of a deleted artist row.
        const QStringList sql{
            QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values "
                           "(1, 'ABBA', 'ABBA', 1, 0, 0), (2, 'Beatles', 'BEATLES', 1, 0, 0), (3, 'Gone', 'GONE', 1, 1, 0)"),
            QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, preview, sampler) values "
                           "(1, 1, 1, 'Arrival', 'ARRIVAL', 1, 0, 0, 0), (2, 1, 1, 'Voulez-Vous', 'VOULEZ-VOUS', 1, 0, 0, 0), "
                           "(3, 2, 1, 'Abbey Road', 'ABBEY ROAD', 1, 0, 0, 0), (4, -1, 2, 'Hits 1979', 'HITS 1979', 1, 0, 0, 1), "
                           "(5, 1, 1, 'Verworfen', 'VERWORFEN', 1, 1, 0, 0)"),
            QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, sourcefilename, tracknumber, duration, "
                           "bitrate, isvbr, channelmode, main, deleted, preview) values "
                           "(1, 1, 1, 'Dancing Queen', '/m/1.mp3', '', 2, 216.0 / 86400, 192, 0, 1, 1, 0, 0), "
                           "(2, 1, 1, 'money, Money', '', '/src/2.mp3', 1, 1.5, 128, 1, 1, 1, 0, 0), "
                           "(3, 1, 1, 'Entfernt', '/m/3.mp3', '', 3, 0.001, 128, 0, 1, 1, 1, 0), "
                           "(4, 2, 3, 'Come Together', '/m/4.mp3', '', 1, 0.003, 320, 0, 1, 1, 0, 0), "
                           "(5, 1, 4, 'Chiquitita', '/m/5.mp3', '', 1, 320.0 / 86400, 256, 0, 1, 1, 0, 0), "
                           "(6, 2, 4, 'Something', '/m/6.mp3', '', 2, 181.0 / 86400, 256, 1, 1, 1, 0, 0), "
                           "(7, 3, 4, 'Vom Geist', '/m/7.mp3', '', 3, 0.0021, 256, 1, 1, 1, 0, 0)")};
        for (const QString& s : sql) {
            const auto r = mmktest::Mmkcli({QStringLiteral("sql"), s});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    }
    mmktest::RunResult gui(const QStringList& steps) { return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + steps, 120000); }
};

} // namespace

TEST_F(AlbumInfoGui, ShowsANormalAlbumOrACompilationWithItsTitles)
{
    auto r = gui({"open TAlbumInfoForm album 1", "dump albuminfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "albuminfo|"), QStringList{"albuminfo|normal|ABBA|Arrival||Melomark - AlbumInfo"}) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "columns|"), (QStringList{"columns|normal|Nr.|Titel|Dauer|Bitrate|VBR",
                                                     "columns|compilations|Nr.|Interpret|Titel|Dauer|Bitrate|VBR"}));
    // By track number; the deleted title is not listed; a day and a half has its day part.
    const QStringList rows = Lines(r.out, "row|");
    ASSERT_EQ(rows.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("row|normal|1|money, Money|1 Tag, 12:00:00|128|(vbr)"))) << rows[0].toStdString();
    EXPECT_EQ(rows[1], QStringLiteral("row|normal|2|Dancing Queen|00:03:36|192|"));
    // The artist's albums are offered, the deleted one not.
    EXPECT_EQ(Lines(r.out, "combos|").value(0).section('|', 2, 2), QStringLiteral("2")) << r.out.toStdString();

    // A compilation: its page, its titles with their artists (not the one of a deleted artist row).
    r = gui({"open TAlbumInfoForm album 4", "dump albuminfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "albuminfo|").value(0).section('|', 1, 4), QStringLiteral("compilations|||Hits 1979")) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "row|"), (QStringList{"row|compilations|1|ABBA|Chiquitita|00:05:20|256|",
                                                 "row|compilations|2|Beatles|Something|00:03:01|256|(vbr)"}));

    // A title without a file name carries its source file name.
    const auto c = mmktest::Mmkcli({"call", "albuminfo.LoadAlbumTracks", "1"});
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains(QStringLiteral("|/src/2.mp3\n"))) << c.out.toStdString();
}

TEST_F(AlbumInfoGui, AGoneAlbumClearsEverythingAndAnArtistShowsNoTitles)
{
    // First an album, then one that is deleted and one that does not exist.
    for (const char* gone : {"5", "-1", "999"}) {
        const auto r = gui({"open TAlbumInfoForm album 3", "dump albuminfo"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_EQ(Lines(r.out, "row|").size(), 1);
        const auto g = gui({"open TAlbumInfoForm album 3", QStringLiteral("open TAlbumInfoForm album %1").arg(QLatin1String(gone)), "dump albuminfo"});
        ASSERT_EQ(g.exitCode, 0) << g.err.toStdString();
        EXPECT_EQ(Lines(g.out, "albuminfo|").value(0).section('|', 2, 4), QStringLiteral("||")) << gone << g.out.toStdString();
        EXPECT_TRUE(Lines(g.out, "row|").isEmpty()) << gone << g.out.toStdString();
    }
    const auto r = gui({"open TAlbumInfoForm album 4", "open TAlbumInfoForm artist 1", "dump albuminfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "albuminfo|").value(0).section('|', 1, 3), QStringLiteral("normal|ABBA|")) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "combos|").value(0).section('|', 2, 2), QStringLiteral("2"));
    for (const QString& l : Lines(r.out, "row|"))
        EXPECT_FALSE(l.startsWith(QStringLiteral("row|normal|"))) << l.toStdString();
}

TEST_F(AlbumInfoGui, HeaderSortsAndReloadKeepsTheChoice)
{
    // Title ascending (case ignored), then the same column again descending.
    const auto r = gui({"open TAlbumInfoForm album 1", "albuminfo-sort normal 1", "dump albuminfo", "albuminfo-sort normal 1", "dump albuminfo",
                        "albuminfo-sort normal 0", "dump albuminfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList titles;
    for (const QString& l : Lines(r.out, "row|normal|"))
        titles << l.section('|', 3, 3);
    EXPECT_EQ(titles, (QStringList{"Dancing Queen", "money, Money", "money, Money", "Dancing Queen", "money, Money", "Dancing Queen"}))
        << r.out.toStdString();

    // Choosing another album of the artist shows it; a reload after a new
    // album came keeps artist and album and offers the new one.
    const auto k = gui({"open TAlbumInfoForm album 1", "set cbAlbumA=Voulez-Vous", "dump albuminfo",
                        "query insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) "
                        "values (6, 1, 1, 'Waterloo', 1, 0, 0, 0)",
                        "set cbAlbumA=Arrival", "press SpeedButton1", "dump albuminfo"});
    ASSERT_EQ(k.exitCode, 0) << k.err.toStdString() << k.out.toStdString();
    const QStringList heads = Lines(k.out, "albuminfo|");
    ASSERT_EQ(heads.size(), 2);
    EXPECT_EQ(heads[0].section('|', 2, 3), QStringLiteral("ABBA|Voulez-Vous"));
    EXPECT_EQ(heads[1].section('|', 2, 3), QStringLiteral("ABBA|Arrival"));
    EXPECT_EQ(Lines(k.out, "combos|").value(1).section('|', 2, 2), QStringLiteral("3")) << k.out.toStdString();
    EXPECT_EQ(Lines(k.out, "row|normal|").size(), 2 /* Voulez-Vous has none */) << k.out.toStdString();
}

TEST_F(AlbumInfoGui, TheListsFollowARenameMadeInAnotherWindow)
{
    // The album dialog renames the album the window shows: the window reads
    // its lists again by itself and keeps the album chosen. The dialog takes
    // a name (and offers OK) once its sums are in: "sums" brings them in
    // first, else they would come in behind the new name and put the old one
    // back, or OK would still be off.
    const auto r = gui({"open TAlbumInfoForm album 1", "open TAlbumPropertiesForm 1", "sums", "set sNameA=Ankunft", "press btnOK", "dump albuminfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "albuminfo|").value(0).section('|', 2, 3), QStringLiteral("ABBA|Ankunft")) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "row|normal|").size(), 2) << r.out.toStdString();
}

TEST_F(AlbumInfoGui, F11InTheMainWindowOpensAWindowThatFillsItsLists)
{
    // Without a window the dump says so.
    auto r = gui({"dump albuminfo"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no album information window"))) << r.err.toStdString();
    // The first activation fills the artists and compilations.
    r = gui({"key F11", "dump albuminfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "albuminfo|").value(0).section('|', 1, 1), QStringLiteral("normal")) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "combos|").value(0), QStringLiteral("combos|2|0|1")) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "windows|"), QStringList{"windows|1"});
}
