// The property tools through mmkcli as reviewers run them: property values
// and apply, a real commit into files, the picture editor over real files,
// compilation resolution over recorded candidates, genre and year filling
// with a local stand-in for Last.fm.
#include "PictureFixtures.h"
#include "common/DriverCalls.h"
#include "common/TestEnv.h"
#include "core/test_web_server.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using drivercalls::Cli;
using drivercalls::Sql;

// Runs the property commands of the command line program from end to end. A test prepares files or
// rows, calls Cli one or more times, and checks the printed lines, the tables through Sql and,
// where files are written, their tags through mutagen. The calls share one database, so the steps
// of a test build on each other and their order matters, while SetUp empties the tables between
// tests. Mp3 makes the input files from a generated tone, which is why the tests are skipped
// without sox and lame.
QString Mp3(const QString& dir, const QString& name, const QString& artist, const QString& album, const QString& title, int freq,
            const QString& year = QString())
{
    // Named after the frequency and removed again below, so no WAV file is left for a later import
    // of the folder to meet.
    const QString wav = dir + QStringLiteral("/%1.wav").arg(freq);
    // One second of mono sound is enough. EXPECT is used because the function returns a value.
    EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", QString::number(freq)}).exitCode, 0);
    const QString out = dir + QLatin1Char('/') + name;
    // The name may contain folders, such as "src/a/1.mp3", and lame needs them to exist.
    QDir().mkpath(QFileInfo(out).path());
    QStringList args{"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title};
    // Without a year the option is left out altogether, so the file really has no year tag. The
    // year filling test relies on that.
    if (!year.isEmpty())
        args << "--ty" << year;
    args << wav << out;
    EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), args).exitCode, 0);
    QFile::remove(wav);
    return out;
}

// A tag item of a file through mutagen (easy names: date, genre, album).
QString Tag(const QString& file, const QString& item)
{
    const auto r = mmktest::Run(picturetest::Python(), {QStringLiteral("-c"),
                                                        QStringLiteral("import sys, mutagen\nf = mutagen.File(sys.argv[1], easy=True)\n"
                                                                       "print(';'.join(f.get(sys.argv[2], [])))\n"),
                                                        file, item});
    // Several values are joined by semicolons. A missing item gives an empty string, and so does a
    // failed script.
    return r.out.trimmed();
}

struct PropsCli : ::testing::Test {
    void SetUp() override
    {
        // The commands open the database themselves, so a connection that another test left open
        // in this process is closed first.
        CloseConnection();
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        // Folders are not emptied: the tests below use folder 1 as an existing one.
        Sql(QStringLiteral("delete from title; delete from album; delete from artist; delete from PlaylistInfo; delete from metadata"));
        dir = mmktest::FreshDir(QStringLiteral("propscli"));
    }
    QString dir;
};

TEST_F(PropsCli, AlbumValuesApplyAndCommitIntoFiles)
{
    Mp3(dir, QStringLiteral("src/1.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Sommer"), QStringLiteral("Eins"), 300, QStringLiteral("1998"));
    Mp3(dir, QStringLiteral("src/2.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Sommer"), QStringLiteral("Zwei"), 350, QStringLiteral("2001"));
    // Import brings the files into the tables and commit carries the pending changes out, so the
    // album id is read only after both.
    Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
    Cli({QStringLiteral("commit")});
    const QString album = Sql(QStringLiteral("select albumid from album where AlbumName = 'Sommer' and main = 1 and deleted = 0"));
    auto r = Cli({QStringLiteral("props"), QStringLiteral("album"), album});
    // The two titles have 1998 and 2001, so the smaller year is printed with the red mark.
    EXPECT_TRUE(r.out.contains(QStringLiteral("year|1998|red\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("name|Sommer\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("sums|2|"))) << r.out.toStdString();
    // An untouched red field is not written; a typed one is, to every title.
    r = Cli({QStringLiteral("props"), QStringLiteral("album"), album, QStringLiteral("sGenreA=Jazz"), QStringLiteral("--apply")});
    // Both titles count as changed, though only because of the genre; the next check shows that
    // their years stayed different.
    EXPECT_TRUE(r.out.contains(QStringLiteral("changed|titles=2|"))) << r.out.toStdString();
    // The inner select sorts first, because group_concat alone promises no order.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(ID3Year, ',') from (select ID3Year from title where main = 1 and deleted = 0 order by ID3Year)")),
              QStringLiteral("1998,2001"));
    // A value given on the command line counts as typed, so it also replaces a red field: both
    // titles get 1999.
    r = Cli({QStringLiteral("props"), QStringLiteral("album"), album, QStringLiteral("sYearA=1999"), QStringLiteral("--apply")});
    // The tags are checked after this commit, which brings the applied values into the files.
    Cli({QStringLiteral("commit")});
    // The paths are taken from the table and not from the import folder, as a commit may have
    // moved the files.
    const QStringList files = Sql(QStringLiteral("select filename from title where main = 1 and deleted = 0 order by filename")).split(QLatin1Char('\n'));
    ASSERT_EQ(files.size(), 2);
    for (const QString& f : files) {
        EXPECT_EQ(Tag(f, QStringLiteral("date")), QStringLiteral("1999")) << f.toStdString();
        EXPECT_EQ(Tag(f, QStringLiteral("genre")), QStringLiteral("Jazz")) << f.toStdString();
    }
    // Several titles: the smallest year above 1000 in red.
    const QStringList ids = Sql(QStringLiteral("select trackid from title where main = 1 and deleted = 0 order by trackid")).split(QLatin1Char('\n'));
    // Changes only the table. The titles now have 1999 and 2005, which makes the year red again.
    Sql(QStringLiteral("update title set ID3Year = 2005 where trackid = %1").arg(ids.at(1)));
    r = Cli({QStringLiteral("props"), QStringLiteral("title"), ids.at(0), ids.at(1)});
    EXPECT_TRUE(r.out.contains(QStringLiteral("year|1999|red\n"))) << r.out.toStdString();
    // One further title uses the singular "weiterer".
    EXPECT_TRUE(r.out.contains(QStringLiteral("(und 1 weiterer)"))) << r.out.toStdString();
    // The title whose file vanished still shows its row; the picture editor says so.
    QFile::remove(files.at(0));
    // Passes both titles, so it doesn't matter which of them belongs to the removed file.
    r = Cli({QStringLiteral("pictures"), ids.at(0), ids.at(1)});
    EXPECT_TRUE(r.out.contains(QStringLiteral("hint|Eine oder mehrere Dateien konnten nicht im Dateisystem gefunden werden."))) << r.out.toStdString();
}

TEST_F(PropsCli, SavedPicturesAddNoDiscNumberOrCompilationMarkNobodySet)
{
    const QString file = Mp3(dir, QStringLiteral("plain/1.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Ohne"), QStringLiteral("T1"), 300);
    // No commit follows, so the frames can be read below from the path that Mp3 returned.
    Cli({QStringLiteral("import"), dir + QStringLiteral("/plain")});
    const QString id = Sql(QStringLiteral("select trackid from title where main = 1 and deleted = 0"));
    ASSERT_FALSE(id.isEmpty());
    const QString added = picturetest::Picture(dir, QStringLiteral("new.jpg"), Qt::blue, 50, 50);
    // The words after the id are carried out in order within one call: add the picture, then save.
    const auto r = Cli({QStringLiteral("pictures"), id, QStringLiteral("add"), added, QStringLiteral("save")});
    // One file saved, none failed.
    EXPECT_TRUE(r.out.contains(QStringLiteral("saved|1|0"))) << r.out.toStdString();
    // Reads the raw ID3 frames. mutagen adds the description to the keys of some frames, such as
    // APIC, so only the first four characters are kept.
    const auto frames = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral("-c"), QStringLiteral("import sys\nfrom mutagen.id3 import ID3\n"
                                                                           "print(' '.join(sorted(k[:4] for k in ID3(sys.argv[1]).keys())))"),
                                      file});
    // An empty output would satisfy the two negative checks below, so the script must have
    // succeeded first.
    ASSERT_EQ(frames.exitCode, 0) << frames.err.toStdString();
    EXPECT_TRUE(frames.out.contains(QStringLiteral("APIC"))) << frames.out.toStdString();
    // TPOS is the disc number and TCMP the compilation mark. Saving a picture must not write a
    // default value for either.
    EXPECT_FALSE(frames.out.contains(QStringLiteral("TPOS"))) << frames.out.toStdString();
    EXPECT_FALSE(frames.out.contains(QStringLiteral("TCMP"))) << frames.out.toStdString();
}

TEST_F(PropsCli, PicturesOfFourFiles)
{
    const QString front = picturetest::Picture(dir, QStringLiteral("front.png"), Qt::red, 8, 8);
    QStringList files;
    // Three MP3 files with tones of 300, 340 and 380 Hz; the FLAC file below is the fourth, so
    // both tag formats pass through the command.
    for (int i = 0; i < 3; ++i)
        files << Mp3(dir, QStringLiteral("src/%1.mp3").arg(i), QStringLiteral("Anna Berg"), QStringLiteral("Bilder"), QStringLiteral("T%1").arg(i), 300 + 40 * i);
    const QString flac = picturetest::Audio(dir + QStringLiteral("/src"), QStringLiteral("4.flac"));
    ASSERT_FALSE(flac.isEmpty());
    files << flac;
    QStringList backs;
    for (int i = 0; i < files.size(); ++i) {
        backs << picturetest::Picture(dir, QStringLiteral("back%1.jpg").arg(i), QColor(20 * i, 100, 200), 60, 40);
        // The pictures go in before the import, so the import already sees them.
        ASSERT_TRUE(picturetest::Embed(files.at(i), {front + QStringLiteral(":3:Cover"), backs.at(i) + QStringLiteral(":4:Hinten")}));
    }
    Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
    const QStringList ids = Sql(QStringLiteral("select trackid from title where main = 1 and deleted = 0 order by trackid")).split(QLatin1Char('\n'));
    // All commands below take these ids together, so a file that wasn't imported must end the test
    // here.
    ASSERT_EQ(ids.size(), 4);
    QStringList args{QStringLiteral("pictures")};
    args += ids;
    auto r = Cli(args + QStringList{QStringLiteral("list")});
    // The command counts rows from 1, unlike the engine, whose first row is 0. The common front is
    // a check row, and the backs form a lamp row.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("row|1|check|Front|Cover|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|2|lamp|Back|Hinten|"))) << r.out.toStdString();
    // Too large a picture is refused with the balloon's text.
    QFile big(dir + QStringLiteral("/big.jpg"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Begins like a JPEG file and is 4 + 3,145,728 = 3,145,732 bytes long.
    big.write(QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(3 * 1024 * 1024, 'j'));
    big.close();
    const QString added = picturetest::Picture(dir, QStringLiteral("new.jpg"), Qt::blue, 50, 50);
    // One call with a chain of actions: the refused picture doesn't stop the ones after it. The
    // second add takes a type and a description, and desc changes row 1 before everything is
    // listed and saved.
    r = Cli(args + QStringList{QStringLiteral("add"), big.fileName(), QStringLiteral("add"), added, QStringLiteral("18"), QStringLiteral("Neu"),
                               QStringLiteral("desc"), QStringLiteral("1"), QStringLiteral("Titel"), QStringLiteral("list"), QStringLiteral("save")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("refused|") + big.fileName() + QStringLiteral("|Ein Bild konnte nicht importiert werden (keine Bilddatei oder Bild zu groß)")))
        << r.out.toStdString();
    // The new picture becomes row 3 because the refused one left no row. Type 18 is printed as
    // Illustration.
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|3|check|Illustration|Neu|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("saved|4|0"))) << r.out.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        // Row 2 was not touched, so each file keeps its own back picture between the new
        // description and the new picture.
        EXPECT_EQ(picturetest::List(files.at(i)),
                  (QStringList{QStringLiteral("3|Titel|") + picturetest::MD5(front), QStringLiteral("4|Hinten|") + picturetest::MD5(backs.at(i)),
                               QStringLiteral("18|Neu|") + picturetest::MD5(added)}))
            << files.at(i).toStdString();
    }
    // Saving also brings the title rows up to date: the front, the back and the added picture make
    // three.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(piccount, ',') from title where main = 1 and deleted = 0")), QStringLiteral("3,3,3,3"));
    // The stored size must follow the file, which grew with the picture. The comparison counts on
    // the first id belonging to the first file.
    EXPECT_EQ(Sql(QStringLiteral("select filesize from title where trackid = %1").arg(ids.at(0))), QString::number(QFileInfo(files.at(0)).size()));
    // Reorder: row 3 to the top.
    r = Cli(args + QStringList{QStringLiteral("move"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("save")});
    // Checked on the FLAC file: the picture that was last is now the first one in the file.
    EXPECT_EQ(picturetest::List(files.at(3)).first(), QStringLiteral("18|Neu|") + picturetest::MD5(added));
    // Not a picture.
    QFile text(dir + QStringLiteral("/not.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    r = Cli(args + QStringList{QStringLiteral("add"), text.fileName()});
    EXPECT_TRUE(r.out.contains(QStringLiteral("refused|"))) << r.out.toStdString();
}

TEST_F(PropsCli, SamplerResolveAndReview)
{
    // Rows alone are enough here, since nothing in this test reads the named files. Album 20 is
    // marked as a sampler and its titles belong to Various Artists.
    Sql(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, main, deleted, preview) values "
                       "(1, 'Various Artists', 'VARIOUS ARTISTS', 'VARS', 1, 0, 0);"
                       "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, sampler, main, deleted, preview) values "
                       "(20, -1, 1, 'Hits', 'HITS', 1, 1, 0, 0);"
                       "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, duration, filename, main, deleted, preview) values "
                       "(1, 1, 20, 'Nachtflug', 'NACHTFLUG', 0.002, '/m/1.mp3', 1, 0, 0), (2, 1, 20, 'Morgenrot', 'MORGENROT', 0.002, '/m/2.mp3', 1, 0, 0)"));
    const QString album = QStringLiteral("20");
    QFile rec(dir + QStringLiteral("/recorded.txt"));
    ASSERT_TRUE(rec.open(QIODevice::WriteOnly));
    // Recorded candidates take the place of an online search, so the percentages below are always
    // the same. Two releases contain the first title: a single and a live compilation.
    rec.write("track|Dora|95\ntrack|Carla|80\nrelease|Flugzeuge|Single|Dora|Nachtflug|100|0\nrelease|Best of Dora|Compilation Live|Dora|Nachtflug|100|0\n");
    rec.close();
    auto r = Cli({QStringLiteral("sampler"), QStringLiteral("resolve"), album, QStringLiteral("--recorded"), rec.fileName()});
    // The single is ranked above the live compilation although both lines carry the same numbers,
    // so the kind of release counts. The unknown album closes the list with 0%.
    EXPECT_TRUE(r.out.contains(QStringLiteral("albums|1|Flugzeuge, Single (77%) / Best of Dora, Compilation Live (31%) / Unbekanntes Album (0%)")))
        << r.out.toStdString();
    // The review: title 1 to a new album in a new folder, title 2 stays.
    Sql(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, deleted) values (7, 'Pop', 1, 0)"));
    // The assignment names the title, then artist, folder and album: title 1 goes to Dora, folder
    // 7, "Neue Platte". Unticking leaves title 2 out.
    r = Cli({QStringLiteral("sampler"), QStringLiteral("review"), album, QStringLiteral("--recorded"), rec.fileName(), QStringLiteral("1=Dora|7|Neue Platte"),
             QStringLiteral("--untick"), QStringLiteral("2")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("assigned|1"))) << r.out.toStdString();
    // Finds the title by its name and follows the ids to the current album and artist rows, so it
    // holds whatever ids the new rows were given.
    EXPECT_EQ(Sql(QStringLiteral("select artist.artistname || '|' || album.albumname || '|' || album.folderid from title, album, artist where "
                                 "title.TrackName = 'Nachtflug' and title.main = 1 and title.deleted = 0 and album.albumid = title.albumid and "
                                 "album.main = 1 and album.deleted = 0 and artist.artistid = title.artistid and artist.main = 1 and artist.deleted = 0")),
              QStringLiteral("Dora|Neue Platte|7"));
    // The unticked title must still be in the old album.
    EXPECT_EQ(Sql(QStringLiteral("select albumid from title where TrackName = 'Morgenrot' and main = 1 and deleted = 0")), album);
}

TEST_F(PropsCli, FillGenreAndYearWithLastFmStandIn)
{
    Mp3(dir, QStringLiteral("src/a/1.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Frost"), QStringLiteral("Eins"), 300);
    // The only year in the album. The file above has none, which leaves exactly one gap to fill.
    Mp3(dir, QStringLiteral("src/a/2.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Frost"), QStringLiteral("Zwei"), 330, QStringLiteral("1984"));
    Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
    const QString album = Sql(QStringLiteral("select albumid from album where AlbumName = 'Frost' and main = 1 and deleted = 0"));
    auto r = Cli({QStringLiteral("fill"), QStringLiteral("year"), QStringLiteral("--node"), QStringLiteral("album=") + album});
    // The default comes from the album itself: 1984 is the year of the other title.
    EXPECT_TRUE(r.out.contains(QStringLiteral("defaults|1984|"))) << r.out.toStdString();
    // One title is filled; the one that already has 1984 is not counted.
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Vorgang wurde erfolgreich beendet. 1 Jahr-Tag wurden angepasst."))) << r.out.toStdString();
    // Genre from Last.fm (a local stand-in); MusicBrainz answers garbage.
    webtest::TestHttpServer lastfm([](const webtest::HttpRequest&, int fd) {
        // Two tags with different counts. Dark Wave has 100 and Pop 50, so the choice by count can
        // be seen in the result.
        webtest::SendAll(fd, webtest::Response(200, "{\"album\":{\"name\":\"Frost\",\"artist\":\"Anna Berg\",\"toptags\":{\"tag\":[{\"name\":\"Dark Wave\",\"count\":100},"
                                                    "{\"name\":\"Pop\",\"count\":50}]}}}",
                                               "Content-Type: application/json\r\n"));
    });
    // Answers with status 200 but with text that can't be parsed, so the failure lies in the
    // content and not in the connection. It must not spoil the result from the other service.
    webtest::TestHttpServer garbage([](const webtest::HttpRequest&, int fd) { webtest::SendAll(fd, webtest::Response(200, "<<<garbage", "")); });
    // The port is known only once the server runs, so the address is stored after its start. Both
    // servers are locals of the test and stay up for the online call.
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\LastFM"), QStringLiteral("APIURL"),
         QStringLiteral("http://127.0.0.1:%1/2.0/").arg(lastfm.port())});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\LastFM"), QStringLiteral("APIKey"), QStringLiteral("0123456789abcdef0123456789abcdef")});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\LastFM"), QStringLiteral("SharedSecret"), QStringLiteral("fedcba9876543210secretsecret0000")});
    // This address is set through the settings command, while the Last.fm values go through
    // settings-store.
    Cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("MusicBrainzURL"), QStringLiteral("http://127.0.0.1:%1/").arg(garbage.port())});
    r = Cli({QStringLiteral("fill"), QStringLiteral("genre"), QStringLiteral("--node"), QStringLiteral("album=") + album, QStringLiteral("--online")});
    // Neither file was given a genre, so both titles are filled.
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Vorgang wurde erfolgreich beendet. 2 Genre-Tags wurden angepasst."))) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(genre, ',') from title where main = 1 and deleted = 0")), QStringLiteral("Dark Wave,Dark Wave"));
    // Only empty values are filled unless forced.
    r = Cli({QStringLiteral("fill"), QStringLiteral("genre"), QStringLiteral("--node"), QStringLiteral("album=") + album, QStringLiteral("sDefaultGenreA=Rock")});
    // Both titles have Dark Wave by now, so the default Rock finds nothing to fill.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Es wurden Keine Tags angepasst."))) << r.out.toStdString();
    // cForceAll also overwrites existing values, and both titles change to Rock.
    r = Cli({QStringLiteral("fill"), QStringLiteral("genre"), QStringLiteral("--node"), QStringLiteral("album=") + album, QStringLiteral("sDefaultGenreA=Rock"),
             QStringLiteral("cForceAll=1")});
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(genre, ',') from title where main = 1 and deleted = 0")), QStringLiteral("Rock,Rock"));
    // Mmkcli is called directly here, because the exit code and the error output of a refused
    // input are what is checked.
    auto bad = mmktest::Mmkcli({QStringLiteral("fill"), QStringLiteral("year"), QStringLiteral("sDefaultYearA=19x9")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Bitte überprüfen Sie Ihre Eingaben!"))) << bad.err.toStdString();
    // A folder mask with ".." is refused and nothing changes.
    bad = mmktest::Mmkcli({QStringLiteral("props"), QStringLiteral("folder"), QStringLiteral("1"), QStringLiteral("userdefined=%Artist%/../x"), QStringLiteral("--apply")});
    EXPECT_NE(bad.exitCode, 0);
    // Reads the folder row afterwards, as a nonzero exit code alone wouldn't show that nothing was
    // stored.
    EXPECT_EQ(Sql(QStringLiteral("select coalesce(Userdefined, 0) from folders where folderid = 1")), QStringLiteral("0"));
}

TEST_F(PropsCli, PathMaskPreviewOfFiveHundredTitles)
{
    QString sql = QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, main, deleted, preview) values (1, 'Anna', 'ANNA', 'ANA', 1, 0, 0);");
    // The one arg call replaces every %1, so album 10 is also named "Album 10". The six albums
    // have the ids 10 to 15.
    for (int a = 0; a < 6; ++a)
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, sampler, main, deleted, preview) values (%1, 1, 1, 'Album %1', 'ALBUM %1', 0, 1, 0, 0);")
                   .arg(a + 10);
    // 520 titles are 20 more than the preview takes. The title number picks album and year: 1 goes
    // to album 11 and 1991, 6 to album 10 and 1990.
    for (int t = 1; t <= 520; ++t)
        sql += QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, genre, ID3Year, main, deleted, preview) values "
                              "(%1, 1, %2, 't', 'T', 'Pop', %3, 1, 0, 0);")
                   .arg(t)
                   .arg(10 + t % 6)
                   .arg(1990 + t % 3);
    Sql(sql);
    // The mask has doubled backslashes and one at each end, which must not lead to empty folder
    // levels.
    auto r = Cli({QStringLiteral("props"), QStringLiteral("mask"), QStringLiteral("1"), QStringLiteral("\\%Genre%\\\\%Year%\\%Album%\\"), QStringLiteral("--seed"),
                  QStringLiteral("3")});
    // Only 500 of the 520 titles are used. The year 1990 falls on multiples of 3, which lie in the
    // albums 10 and 13, so "Album 10" is the first line below it. It has 86 such titles, too many
    // for the 20 left out to make it vanish.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("samples|500|titles=500\nPop\n  1990\n    Album 10\n"))) << r.out.toStdString();
    // Leaves 30 titles, too few for a useful preview.
    Sql(QStringLiteral("delete from title where trackid > 30"));
    r = Cli({QStringLiteral("props"), QStringLiteral("mask"), QStringLiteral("1"), QStringLiteral("%Genre%"), QStringLiteral("--seed"), QStringLiteral("3")});
    // The samples are filled up to 100 with made-up ones, whose genres Genre1 and Genre2 stand
    // beside the real Pop. The count after titles= names only the real ones.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("samples|100|titles=30\nGenre1\nGenre2\nPop\n"))) << r.out.toStdString();
}

} // namespace
