// Folder scans through "mmkcli import": folders and file lists as batches,
// side files that become files of albums and artists, the folder-wide
// artist and album of untagged files, albums of several discs, and runs that
// end badly (killed, disk full). Fixtures are made by sox, lame, flac,
// oggenc and ffmpeg at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/TimeEstimater.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using importtest::Column;

// Tests index this list up to 11 and the compilation test needs twelve different artists, so keep
// at least twelve entries and no duplicates.
const QStringList kArtists = {"Anna Berg", "Carl Dorn", "Eva Frost", "Gus Hale", "Ida Jung", "Kai Lind",
                              "Mia Nord", "Olaf Pohl", "Quinn Ross", "Sara Tell", "Udo Voss", "Wanda Xu"};

// The search stops at the first program that is not found. Callers turn false into a skipped test,
// so a machine without the encoders reports no failures. Name each program that the test's
// fixtures will run, sox included, because the tone itself comes from it.
bool HaveEncoders(std::initializer_list<const char*> programs)
{
    for (const char* p : programs)
        if (!mmktest::HaveProgram(QLatin1String(p)))
            return false;
    return true;
}

// Makes small tagged audio files in one folder tree.
struct Fixtures {
    // Makes one second of a 440 Hz mono tone, which Make encodes again for each file, so fixtures
    // differ in tags and format but not in sound. A constructor cannot hold an ASSERT, so a
    // failing sox is recorded here and the test runs on.
    explicit Fixtures(const QString& root) : dir(root)
    {
        wav = dir + QStringLiteral("/.tone.wav");
        const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", "-b", "16", "-e", "signed-integer", wav, "synth", "1", "sine", "440"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // The tone lies inside the tree that gets imported. Tests that start mmkcli therefore keep
    // their Fixtures in an inner block, whose end removes it before the scan starts.
    ~Fixtures() { QFile::remove(wav); }

    // Kind from the extension: mp3 (lame), flac, ogg, m4a (ffmpeg). An empty
    // artist, album and title make an untagged file.
    QString Make(const QString& name, const QString& artist, const QString& album, const QString& title, int track = 0,
                 const QString& disc = QString())
    {
        const QString out = dir + QLatin1Char('/') + name;
        // A name may contain subfolders, such as "Set/1.mp3", and the folder has to exist before
        // the encoder opens its output.
        QDir().mkpath(QFileInfo(out).path());
        const QString ext = QFileInfo(out).suffix().toLower();
        QString program;
        QStringList args;
        // An mp3 with a disc number skips lame and falls through to ffmpeg, the one branch that
        // writes the disc. For flac and ogg the disc argument has no effect.
        if (ext == QLatin1String("mp3") && disc.isEmpty()) {
            program = QStringLiteral("lame");
            args << "--quiet" << "-b" << "64";
            // Empty values leave their option out, and so does track 0, so lame gets no tag option
            // at all for an untagged file. The other branches pass empty values on, which makes
            // mp3 without a disc the format for untagged fixtures.
            if (!artist.isEmpty())
                args << "--ta" << artist;
            if (!album.isEmpty())
                args << "--tl" << album;
            if (!title.isEmpty())
                args << "--tt" << title;
            if (track > 0)
                args << "--tn" << QString::number(track);
            args << wav << out;
        } else if (ext == QLatin1String("flac")) {
            program = QStringLiteral("flac");
            args << "-s" << "-f" << "--tag=ARTIST=" + artist << "--tag=ALBUM=" + album << "--tag=TITLE=" + title
                 << "--tag=TRACKNUMBER=" + QString::number(track) << "-o" << out << wav;
        } else if (ext == QLatin1String("ogg")) {
            program = QStringLiteral("oggenc");
            args << "-Q" << "-a" << artist << "-l" << album << "-t" << title << "-N" << QString::number(track) << "-o" << out << wav;
        } else {
            program = QStringLiteral("ffmpeg");
            args << "-nostdin" << "-loglevel" << "error" << "-y" << "-i" << wav;
            // Any extension not handled above ends here: m4a becomes AAC, the rest is encoded as
            // mp3 with ID3v2.3 tags.
            if (ext == QLatin1String("m4a"))
                args << "-c:a" << "aac" << "-b:a" << "48k";
            else
                args << "-c:a" << "libmp3lame" << "-b:a" << "64k" << "-id3v2_version" << "3";
            args << "-metadata" << "artist=" + artist << "-metadata" << "album=" + album << "-metadata" << "title=" + title
                 << "-metadata" << "track=" + QString::number(track);
            if (!disc.isEmpty())
                args << "-metadata" << "disc=" + disc;
            args << out;
        }
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value. The path is returned even after a failed encoder, and the message names the
        // program that failed.
        const auto r = mmktest::Run(program, args);
        EXPECT_EQ(r.exitCode, 0) << program.toStdString() << ": " << r.err.toStdString();
        return out;
    }
    // The ASSERT leaves this method alone, not the calling test, which goes on with the file
    // missing. Closing and flushing happen when f goes out of scope, before an import can read the
    // file.
    void Write(const QString& name, const QByteArray& data)
    {
        const QString out = dir + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(out).path());
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QString dir, wav;
};

// Picks the output lines whose first field is one of the kinds and keeps their order, so a test
// can compare whole sequences. The kinds are a piece of a regular expression: "folder|missing"
// becomes "^(folder|missing)\|", which takes "missing|/x" but not a line that merely contains the
// word.
QStringList LinesOfKinds(const mmktest::RunResult& r, const QString& kinds)
{
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QStringLiteral("^(") + kinds + QStringLiteral(")\\|")));
}

// The statement runs in a new mmkcli process, so it sees what the import committed and nothing
// held in memory. Columns come back joined by "|", as in "12|1|2|2|1". A failed statement is
// recorded and its output returned, so the comparison in the test usually fails as well.
QString SqlText(const QString& statement)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("sql"), statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

TEST(ScanBatches, FourAlbumsInFourFormatsAreTwelveTitles)
{
    if (!HaveEncoders({"sox", "lame", "flac", "oggenc", "ffmpeg"}))
        GTEST_SKIP() << "an encoder is missing";
    const QString root = mmktest::FreshDir(QStringLiteral("formats"));
    {
        Fixtures fx(root);
        const QStringList exts = {"mp3", "flac", "ogg", "m4a"};
        const QStringList albums = {"Alpha", "Beta", "Gamma", "Delta"};
        // Artist, album and extension share the index a, so each album has one format and one
        // artist: 4 albums of 3 songs give 12 files.
        for (int a = 0; a < 4; ++a)
            for (int t = 1; t <= 3; ++t)
                fx.Make(QStringLiteral("%1/%2/%3.%4").arg(kArtists.at(a), albums.at(a)).arg(t).arg(exts.at(a)), kArtists.at(a),
                        albums.at(a), QStringLiteral("Song %1").arg(t), t);
    }
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The expected value counts the files once per pass. Here it stays at 12 because no folder
    // needs a second pass; a folder imported twice adds its files twice.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("summary")), QStringList{"summary|total=12|imported=12|expected=12"}) << r.out.toStdString();
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("count")), QStringList{"count|12"});
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("pass")).count(QStringLiteral("pass|rollback")), 0);
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("imported")).size(), 12);
    EXPECT_EQ(SqlText(QStringLiteral("select count(*) from title where main=1 and deleted=0")), QStringLiteral("12"));
    // The inner select sorts before group_concat joins the names, which puts Delta ahead of Gamma
    // although the fixtures were made in the other order.
    EXPECT_EQ(SqlText(QStringLiteral("select group_concat(AlbumName || ':' || trackcount, ',') from (select AlbumName, trackcount "
                                     "from album where main=1 and deleted=0 order by AlbumName)")),
              QStringLiteral("Alpha:3,Beta:3,Delta:3,Gamma:3"));

    // Not recursing sees only the files directly in the folder: none.
    const auto flat = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("Recurse=0"), root});
    ASSERT_EQ(flat.exitCode, 0) << flat.err.toStdString();
    EXPECT_EQ(LinesOfKinds(flat, QStringLiteral("summary")), QStringList{"summary|total=0|imported=0|expected=0"});
}

TEST(ScanBatches, TwelveArtistsOfOneAlbumBecomeOneCompilation)
{
    if (!HaveEncoders({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    const QString root = mmktest::FreshDir(QStringLiteral("summer"));
    {
        Fixtures fx(root);
        // The number is padded to two digits, giving 01.mp3 to 12.mp3, so that sorting by name is
        // also sorting by track.
        for (int i = 0; i < 12; ++i)
            fx.Make(QStringLiteral("Summer Hits/%1.mp3").arg(i + 1, 2, 10, QLatin1Char('0')), kArtists.at(i),
                    QStringLiteral("Summer Hits"), QStringLiteral("Hit %1").arg(i + 1), i + 1);
    }
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), root + QStringLiteral("/Summer Hits")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The first pass finds twelve artists under one album title and is rolled back; the second
    // imports the folder as a compilation and is committed. Both passes add to the expected value,
    // hence 24 for 12 files.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("pass")), (QStringList{"pass|begin", "pass|rollback", "pass|begin", "pass|commit"}));
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("summary")), QStringList{"summary|total=12|imported=12|expected=24"});
    // The sampler row stores the album title in upper case.
    EXPECT_EQ(SqlText(QStringLiteral("select FilterText from sampler")), QStringLiteral("SUMMER HITS"));
    // Reads as 12 titles, 1 album, lowest and highest folderid both 2, and the sampler mark set.
    // Without the compilation, the twelve artists could have ended up with albums of their own.
    EXPECT_EQ(SqlText(QStringLiteral("select count(*), count(distinct t.albumid), min(a.folderid), max(a.folderid), min(a.sampler) "
                                     "from title t join album a on a.albumid = t.albumid where t.main=1 and t.deleted=0")),
              QStringLiteral("12|1|2|2|1"));
    // Scanned once more (through the older command name), the compilation is
    // known: no second pass.
    const auto again = mmktest::Mmkcli({QStringLiteral("scan"), root});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(LinesOfKinds(again, QStringLiteral("pass")).count(QStringLiteral("pass|rollback")), 0) << again.out.toStdString();
}

// The folder-wide artist and album: an untagged file beside two tagged ones
// joins their album in a second pass.
TEST(ScanBatches, UntaggedFileJoinsTheAlbumOfItsFolder)
{
    if (!HaveEncoders({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    const QString root = mmktest::FreshDir(QStringLiteral("intro"));
    {
        Fixtures fx(root);
        fx.Make(QStringLiteral("Set/1.mp3"), QStringLiteral("Xaver Yost"), QStringLiteral("Yonder"), QStringLiteral("First"), 1);
        fx.Make(QStringLiteral("Set/2.mp3"), QStringLiteral("Xaver Yost"), QStringLiteral("Yonder"), QStringLiteral("Second"), 2);
        // No artist, album, title or track: lame writes this file without tags, and the folder has
        // to supply what is missing.
        fx.Make(QStringLiteral("Set/Intro.mp3"), QString(), QString(), QString());
    }
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), root + QStringLiteral("/Set")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The artist and album of the folder are known only after its files have been read, so the
    // first pass is undone and the three files are imported again, which makes 6 expected.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("pass")), (QStringList{"pass|begin", "pass|rollback", "pass|begin", "pass|commit"}))
        << r.out.toStdString();
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("summary")), QStringList{"summary|total=3|imported=3|expected=6"});
    // The file name stands in for the missing title, so the untagged Intro.mp3 is expected as
    // track "Intro", with artist and album taken from its two neighbours.
    EXPECT_EQ(SqlText(QStringLiteral("select group_concat(x, ',') from (select ar.ArtistName || '/' || al.AlbumName || '/' || t.TrackName as x "
                                     "from title t join artist ar on ar.artistid = t.artistid join album al on al.albumid = t.albumid "
                                     "where t.main=1 and t.deleted=0 order by t.TrackName)")),
              QStringLiteral("Xaver Yost/Yonder/First,Xaver Yost/Yonder/Intro,Xaver Yost/Yonder/Second"));
}

TEST(ScanBatches, SideFilesBecomeFilesOfTheirAlbumOrArtist)
{
    if (!HaveEncoders({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    const QString root = mmktest::FreshDir(QStringLiteral("side"));
    {
        Fixtures fx(root);
        // Two albums under one artist folder, two songs each. The layout decides where the
        // pictures belong: one lies inside an album, the other above both.
        for (const char* album : {"Early", "Late"})
            for (int t = 1; t <= 2; ++t)
                fx.Make(QStringLiteral("Anna Berg/%1/%2.mp3").arg(QLatin1String(album)).arg(t), QStringLiteral("Anna Berg"),
                        QLatin1String(album), QStringLiteral("%1 %2").arg(QLatin1String(album)).arg(t), t);
        // The explicit length covers 4 marker bytes, 12 characters of text and the closing zero,
        // 17 in all. The space after \xE0 matters too: the e of "early" is a hex digit and would
        // otherwise be read as part of the escape.
        fx.Write(QStringLiteral("Anna Berg/Early/cover.jpg"), QByteArray("\xFF\xD8\xFF\xE0 early cover", 17));
        fx.Write(QStringLiteral("Anna Berg/folder.jpg"), QByteArray("\xFF\xD8\xFF\xE0 artist picture", 20));
        // Housekeeping files are neither counted nor imported.
        fx.Write(QStringLiteral("Anna Berg/Late/thumbs.db"), "x");
        // The upper-case extension checks that the housekeeping names are recognised regardless of
        // case.
        fx.Write(QStringLiteral("Anna Berg/Late/a.BAK"), "x");
        fx.Write(QStringLiteral("Anna Berg/Late/Melomk.ini"), "[MeloMK]\n");
    }
    // Every file, not only the music: the pictures are kept as metadata files.
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("FileImportMode=0"), root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Four songs and two pictures make 6. The thumbs.db, .BAK and .ini files would raise this to 9
    // if they were counted.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("count")), QStringList{"count|6"});
    EXPECT_TRUE(LinesOfKinds(r, QStringLiteral("unknown|refused|error")).filter(QRegularExpression(QStringLiteral("thumbs|BAK|Melomk"))).isEmpty());
    // The cover shares its folder with a single album, so its row has DataType 2 and names both
    // artist and album.
    EXPECT_EQ(SqlText(QStringLiteral("select m.DataType || '|' || ifnull(ar.ArtistName, '-') || '|' || ifnull(al.AlbumName, '-') || '|' || m.preview "
                                     "from MetaData m left join artist ar on ar.artistid = m.ArtistID left join album al on al.albumid = m.AlbumID "
                                     "where m.sourcefilename like '%cover.jpg'")),
              QStringLiteral("2|Anna Berg|Early|1"));
    // folder.jpg lies above Early and Late, so no single album fits. It gets DataType 1, belongs
    // to the artist and has a null AlbumID, shown here as "-".
    EXPECT_EQ(SqlText(QStringLiteral("select m.DataType || '|' || ifnull(ar.ArtistName, '-') || '|' || ifnull(m.AlbumID, '-') "
                                     "from MetaData m left join artist ar on ar.artistid = m.ArtistID where m.sourcefilename like '%folder.jpg'")),
              QStringLiteral("1|Anna Berg|-"));
}

TEST(ScanBatches, DiscsOfALiveAlbumAndTheirToken)
{
    if (!HaveEncoders({"sox", "ffmpeg"}))
        GTEST_SKIP() << "sox or ffmpeg missing";
    const QString root = mmktest::FreshDir(QStringLiteral("live"));
    {
        Fixtures fx(root);
        // The disc argument, "1/2" or "2/2", makes these files go through ffmpeg. Both discs carry
        // the same album title and differ in folder and disc tag.
        for (int d = 1; d <= 2; ++d)
            for (int t = 1; t <= 2; ++t)
                fx.Make(QStringLiteral("Live/CD%1/%2.mp3").arg(d).arg(t), QStringLiteral("Anna Berg"), QStringLiteral("Live"),
                        QStringLiteral("Disc %1 Song %2").arg(d).arg(t), t, QStringLiteral("%1/2").arg(d));
    }
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString albums = QStringLiteral("select group_concat(x, ',') from (select AlbumName || ':' || discnumber || '/' || disccount || ':' "
                                          "|| trackcount as x from album where main=1 and deleted=0 order by AlbumName)");
    // One album row per disc: the title gains "(disc 1)" or "(disc 2)", followed by disc number,
    // disc count and the two tracks. The same query runs again after the token call, so a
    // difference can only come from that call.
    EXPECT_EQ(SqlText(albums), QStringLiteral("Live (disc 1):1/2:2,Live (disc 2):2/2:2")) << r.out.toStdString();
    // Renames existing rows: "disc" in the stored titles becomes "CD", while disc numbers and
    // track counts must stay as they were.
    const auto token = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.ApplyDiscIDToken"), QStringLiteral("CD")});
    ASSERT_EQ(token.exitCode, 0) << token.err.toStdString();
    EXPECT_EQ(SqlText(albums), QStringLiteral("Live (CD 1):1/2:2,Live (CD 2):2/2:2"));
}

TEST(ScanBatches, ListBatchAnswersMissingFilesAndFindsCompilationsOfTwo)
{
    if (!HaveEncoders({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    const QString root = mmktest::FreshDir(QStringLiteral("list"));
    QStringList files;
    {
        Fixtures fx(root);
        files << fx.Make(QStringLiteral("a/1.mp3"), kArtists.at(0), QStringLiteral("Pair"), QStringLiteral("One"), 1);
        // A list may span folders: each entry keeps its own path.
        files << fx.Make(QStringLiteral("b/2.mp3"), kArtists.at(1), QStringLiteral("Pair"), QStringLiteral("Two"), 2);
    }
    // Two files of one album by two artists: a folder scan keeps them apart.
    // A folder of the list that is not there is reported and passed over.
    auto r = mmktest::Mmkcli({QStringLiteral("import"), root + QStringLiteral("/a;") + root + QStringLiteral("/gone;") + root +
                                                            QStringLiteral("/b")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each folder of this list is a batch of its own and holds one artist, so neither looks like a
    // compilation. The same two files sent as one file list further down do.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("pass")).count(QStringLiteral("pass|rollback")), 0);
    // The missing folder is reported ahead of both folder lines although it stands second in the
    // list, so the list is checked before the first scan begins.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("folder|missing")),
              (QStringList{"missing|" + root + "/gone", "folder|" + root + "/a/", "folder|" + root + "/b/"}));
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("summary")), QStringList{"summary|total=2|imported=2|expected=2"});
    ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("rollback")}).exitCode, 0);

    QFile list(root + QStringLiteral("/list.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The missing path stands between two good ones, to show that the batch goes on after it.
    list.write((files.at(0) + "\n" + root + "/gone.mp3\n" + files.at(1) + "\n").toUtf8());
    // Closing flushes the list to disk; mmkcli reads it from another process and could otherwise
    // find it empty or cut short.
    list.close();
    r = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("--list"), list.fileName()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A file of the list that is not there is answered in each pass and counted.
    const QString gone = "error|" + root + "/gone.mp3|File does not exist: " + root + "/gone.mp3";
    // All three entries form one batch, so two artists on "Pair" cause a second pass: 3 entries
    // times 2 passes gives 6 expected. The missing file is answered in both passes but refused
    // stands at 1, so that figure covers the last pass alone.
    EXPECT_EQ(LinesOfKinds(r, QStringLiteral("error|missing|pass|summary")),
              (QStringList{"pass|begin", gone, "pass|rollback", "pass|begin", gone, "pass|commit",
                           "summary|total=3|imported=2|expected=6|refused=1"}));
    // Sorting by path puts a/1.mp3 before b/2.mp3, the order in which files was filled, so the
    // joined list can be compared directly.
    EXPECT_EQ(SqlText(QStringLiteral("select group_concat(sourcefilename, ',') from (select sourcefilename from title "
                                     "where main=1 and deleted=0 order by sourcefilename)")),
              files.join(QLatin1Char(',')));
}

// Killed in the middle of a scan, the library keeps the finished folders; a
// second scan completes it without doubling anything.
TEST(ScanBatches, KilledScanRunAgainGivesEveryFileOneTitle)
{
    if (!HaveEncoders({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    const QString root = mmktest::FreshDir(QStringLiteral("killed"));
    {
        Fixtures fx(root);
        // One folder per artist and album, 12 folders of 4 songs, so each folder should be
        // committed as a unit and the complete library has 48 titles.
        for (int f = 0; f < 12; ++f)
            for (int t = 1; t <= 4; ++t)
                fx.Make(QStringLiteral("F%1/%2.mp3").arg(f, 2, 10, QLatin1Char('0')).arg(t), kArtists.at(f),
                        QStringLiteral("Album %1").arg(f), QStringLiteral("Track %1").arg(t), t);
    }
    // QProcess is used directly because the output has to be read while the import is still
    // running; the Run helper returns its result after the end.
    QProcess p;
    p.start(mmktest::MmkcliPath(), {QStringLiteral("import"), root});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Kill it once a few folders have been committed.
    QByteArray out;
    // Waits at most 600 times 50 ms, about 30 seconds, for the third commit. Output is collected
    // in one buffer because a "pass|commit" can be split between two reads. The loop also ends if
    // the import finishes first.
    for (int i = 0; i < 600 && out.count("pass|commit") < 3 && p.state() == QProcess::Running; ++i) {
        p.waitForReadyRead(50);
        out += p.readAllStandardOutput();
    }
    // A fast machine may have finished the import already. Then nothing is killed, and the second
    // import must still leave one title per file.
    if (p.state() == QProcess::Running)
        ::kill(pid_t(p.processId()), SIGKILL);
    // The killed process has to be gone before the next import opens the same database.
    p.waitForFinished(10000);
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(SqlText(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(SqlText(QStringLiteral("select count(*) from title where main=1 and deleted=0")), QStringLiteral("48"));
    // Lists paths whose title count is not one. Together with the 48 titles above, zero such paths
    // means 48 different files, none imported twice.
    EXPECT_EQ(SqlText(QStringLiteral("select count(*) from (select sourcefilename from title where main=1 and deleted=0 "
                                     "group by sourcefilename having count(*) <> 1)")),
              QStringLiteral("0"));
}

// The data folder on a file system that fills up: a clear error, an intact
// database, and the folders finished before keep their rows.
TEST(ScanBatches, FullDataFolderIsAClearErrorAndKeepsFinishedFolders)
{
    if (!HaveEncoders({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    // Mounting needs root, so the test is skipped for ordinary users; the same goes for systems
    // where the mount itself is refused.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString root = mmktest::FreshDir(QStringLiteral("full"));
    const QString data = mmktest::FreshDir(QStringLiteral("fulldata"));
    if (::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=560k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    // Declared right after the mount succeeded, so the file system is released on each way out of
    // the test, including the later skip. MNT_DETACH lets the unmount work even while something
    // still uses the folder.
    struct Unmount {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{data};
    {
        Fixtures fx(root);
        // Long names make the rows big, so the small file system fills.
        const QString pad(180, QLatin1Char('x'));
        // 24 folders of 6 songs. Adding f to the name turns the twelve artists into 24 different
        // ones, so more rows are needed. The audio goes to root, not to the small file system,
        // which leaves its space to the database.
        for (int f = 0; f < 24; ++f)
            for (int t = 1; t <= 6; ++t)
                fx.Make(QStringLiteral("F%1/%2 %3.mp3").arg(f, 2, 10, QLatin1Char('0')).arg(t).arg(pad),
                        kArtists.at(f % 12) + QString::number(f), QStringLiteral("Album %1 ").arg(f) + pad,
                        QStringLiteral("Track %1 ").arg(t) + pad, t);
    }
    // XDG_DATA_HOME points mmkcli at the small file system. Later queries need the same variable,
    // which is why they use withData and not SqlText: that helper would look into the normal data
    // folder.
    const QStringList env = {QStringLiteral("XDG_DATA_HOME=") + data};
    auto withData = [&](const QStringList& args) {
        return mmktest::Run(QStringLiteral("env"), env + QStringList{mmktest::MmkcliPath()} + args, 120000);
    };
    const auto r = withData({QStringLiteral("import"), root});
    // The database is checked before the test decides whether the import failed, so it has to be
    // intact in either case.
    const auto check = withData({QStringLiteral("sql"), QStringLiteral("pragma integrity_check")});
    EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok")) << check.err.toStdString();
    // If the whole library fitted there is no full disk to examine, and the test is skipped rather
    // than passed.
    if (r.exitCode == 0 && LinesOfKinds(r, QStringLiteral("error")).isEmpty())
        GTEST_SKIP() << "the library fitted: " << r.out.right(200).toStdString();
    // The error names what went wrong, on stderr or as error lines.
    EXPECT_TRUE(r.err.contains(QStringLiteral("full"), Qt::CaseInsensitive) ||
                r.out.contains(QStringLiteral("full"), Qt::CaseInsensitive) ||
                r.err.contains(QStringLiteral("space"), Qt::CaseInsensitive) ||
                r.out.contains(QStringLiteral("space"), Qt::CaseInsensitive))
        << r.err.toStdString() << r.out.right(500).toStdString();
    EXPECT_NE(r.exitCode, 0);
    // The folders finished before keep all their six titles; the folder
    // that met the full disk keeps none.
    const auto titles = withData({QStringLiteral("sql"), QStringLiteral("select count(*) from title where main=1 and deleted=0")});
    EXPECT_GE(titles.out.trimmed().toInt(), 6) << r.out.right(500).toStdString();
    // The rtrim expression cuts a path back to its folder: it strips trailing characters that
    // occur in the path without its slashes, so "/a/F01/1.mp3" stops at "/a/F01/". Any folder left
    // with a count other than six was committed in part.
    const auto partial = withData({QStringLiteral("sql"),
                                   QStringLiteral("select count(*) from (select rtrim(sourcefilename, replace(sourcefilename, '/', '')) as f "
                                                  "from title where main=1 and deleted=0 group by f having count(*) <> 6)")});
    EXPECT_EQ(partial.out.trimmed(), QStringLiteral("0"));
}

} // namespace

namespace {

// Calls TMerge inside the test process, on the connection opened here, where the earlier tests
// start mmkcli. A failed ASSERT in SetUp keeps the test body from running.
struct SideFileTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        dir = mmktest::FreshDir(QStringLiteral("files"));
        for (const char* name : {"cover.jpg", "notes.txt"}) {
            QFile f(dir + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(name) + " content");
        }
    }
    // Shows the metadata rows as DataType, artist, album, isDuplicate and deleted, with "-" for
    // null. Sorting by file name and then album puts the rows of cover.jpg before those of
    // notes.txt, the order that the expected lists rely on.
    QStringList Rows()
    {
        return Column(QStringLiteral("select DataType, ifnull(ArtistID, '-'), ifnull(AlbumID, '-'), isDuplicate, deleted from MetaData "
                                     "order by sourcefilename, AlbumID"));
    }
    QString dir;
    TMerge m;
};

TEST_F(SideFileTest, AttachingChoosesAlbumArtistOrNeither)
{
    using L = QList<QPair<QString, int>>;
    // One row of the table: the names and ids found in a folder, the per-artist setting, and the
    // return value and rows that must follow.
    struct Case {
        const char* what;
        L artists, albums;
        bool perArtist, result;
        QStringList rows; // one per file (cover.jpg, notes.txt), album order
    };
    // DataType tells where the files went: 2 to an album, 1 to an artist, 3 to neither. "Live CD
    // 1" and "Live CD 2" count as one album, so both files get a row for 11 and for 12, marked as
    // duplicates. "Live" and "Studio" differ, so the artist takes them. Two artists on one album
    // leave the artist null.
    const QList<Case> cases = {
        {"one album", {{"ANNA", 7}}, {{"EARLY", 11}}, false, true, {"2|7|11|0|0", "2|7|11|0|0"}},
        {"discs of one album", {{"ANNA", 7}}, {{"Live CD 1", 11}, {"Live CD 2", 12}}, false, true,
         {"2|7|11|1|0", "2|7|12|1|0", "2|7|11|1|0", "2|7|12|1|0"}},
        {"two albums of one artist", {{"ANNA", 7}}, {{"Live", 11}, {"Studio", 12}}, false, true, {"1|7|-|0|0", "1|7|-|0|0"}},
        {"compilation", {{"ANNA", 7}, {"CARL", 8}}, {{"HITS", 11}}, false, true, {"2|-|11|0|0", "2|-|11|0|0"}},
        {"two artists, no album", {{"ANNA", 7}, {"CARL", 8}}, {}, false, true, {"3|-|-|0|0", "3|-|-|0|0"}},
        {"per artist without artists", {}, {}, true, true, {"3|-|-|0|0", "3|-|-|0|0"}},
        {"nothing known", {}, {}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the rows of the case before, since Rows reads the whole table.
        m.ClearMetadata();
        EXPECT_EQ(m.AttachFolderFiles({dir + "/cover.jpg", dir + "/notes.txt"}, c.artists, c.albums, c.perArtist), c.result);
        EXPECT_EQ(Rows(), c.rows);
    }
    // Aborted before the first file: nothing is registered.
    m.ClearMetadata();
    m.Abort();
    EXPECT_FALSE(m.AttachFolderFiles({dir + "/cover.jpg"}, {{"ANNA", 7}}, {{"EARLY", 11}}, false));
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(SideFileTest, FolderArtistAndAlbumOnlyForOneAlbumOfFewFiles)
{
    m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
    m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
    // The album is the key under which files are grouped; tagAlbum and tagArtist hold the spelling
    // from the tags. An empty tag with an unknown text beside it stands for an untagged field.
    struct File {
        QString album, tagAlbum, artist, tagArtist;
    };
    struct Case {
        const char* what;
        QList<File> files;
        // Each file of the case is counted this many times, which lets one line describe a folder
        // of fifty.
        int copies;
        bool artistFlag, albumFlag;
        bool result;
        QString artist, album;
    };
    const File x{"YONDER", "Yonder", "XAVER", "Xaver"};
    const File other{"YONDER", "Yonder", "ZORA", "Zora"};
    const File unknownAlbum{"UNKNOWN ALBUM", "", "XAVER", "Xaver"};
    const File unknownArtist{"YONDER", "Yonder", "Unknown Artist", ""};
    // A second pass is asked for when one album and one known artist remain and some file lacks
    // either. Fifty files are too many, even with a single album. The last case returns true with
    // both flags false, because the unknown artist is found in the statistics themselves.
    const QList<Case> cases = {
        {"an untagged file beside one album", {x}, 2, true, false, true, "Xaver", "Yonder"},
        {"all files tagged", {x}, 2, false, false, false, "Xaver", "Yonder"},
        {"two artists", {x, other}, 1, true, false, false, "", "Yonder"},
        {"two albums", {x, File{"ZENITH", "Zenith", "XAVER", "Xaver"}}, 1, true, true, false, "", ""},
        {"fifty files", {x}, 50, true, false, false, "", ""},
        {"files without album", {unknownAlbum}, 2, false, false, false, "Xaver", ""},
        {"one file without artist", {x, unknownArtist}, 1, false, false, true, "Xaver", "Yonder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAlbumStatList stats;
        for (const File& f : c.files)
            for (int k = 0; k < c.copies; ++k) {
                // Repeated keys return the same entry, so {x, other} still counts as one album,
                // while YONDER and ZENITH make two.
                TAlbumStatItem* item = stats.FindOrAdd(f.album);
                item->SetTagAlbum(f.tagAlbum);
                ++item->FileCount;
                // AddArtist takes a position in TagArtists, so the spelling has to be in that list
                // first. A spelling already seen keeps its position and is not added twice.
                int index = int(item->TagArtists.indexOf(f.tagArtist));
                if (index < 0) {
                    item->TagArtists.append(f.tagArtist);
                    index = int(item->TagArtists.size()) - 1;
                }
                item->AddArtist(f.artist, index);
            }
        bool artistUnknown = c.artistFlag, albumUnknown = c.albumFlag;
        // The "stale" start values show that the call sets its results itself: a case expecting an
        // empty album fails if the old text is left in place.
        QString artist = QStringLiteral("stale"), album = QStringLiteral("stale");
        EXPECT_EQ(m.CheckUnknownArtistAlbum(stats, artist, artistUnknown, albumUnknown, album), c.result);
        // With several albums and a false result the album text is not checked. With one album it
        // is checked even after false, as in the case where all files are tagged.
        if (!c.result && stats.Count() != 1)
            continue;
        EXPECT_EQ(album, c.album);
        // The artist is compared after a true result alone, so the artist column of the false
        // cases is not tested.
        if (c.result) {
            EXPECT_EQ(artist, c.artist);
        }
    }
}

TEST_F(SideFileTest, ArtistsAndAlbumsUnderAFolderOrItsParent)
{
    const int anna = GetArtistID(QStringLiteral("Anna Berg"), 0, true, true);
    int folder = 1;
    const int early = GetAlbumID(QStringLiteral("Early"), anna, folder, QString(), 0, false, true, false, 0, 0);
    const int t = TMerge::InsertTitleRow(anna, early, QStringLiteral("Song"));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The lookup goes by the path of the titles, and InsertTitleRow was given none, so it is
    // written afterwards.
    q->SQL = QStringLiteral("update title set sourcefilename = ? where trackid = ?");
    q->Params = {QStringLiteral("/music/Anna Berg/Early/1.mp3"), t};
    q->ExecSQL();

    QList<QPair<QString, int>> artists, albums;
    TMerge::ArtistsAlbumsUnderFolder(QStringLiteral("/music/Anna Berg/Early/cover.jpg"), artists, albums);
    EXPECT_EQ(artists, (QList<QPair<QString, int>>{{"Anna Berg", anna}}));
    EXPECT_EQ(albums, (QList<QPair<QString, int>>{{"Early", early}}));

    // Nothing in the file's own folder: its parent is searched once.
    artists.clear();
    albums.clear();
    // The Scans folder has no titles, so the search moves up to "/music/Anna Berg/" and finds the
    // artist through the song in Early.
    TMerge::ArtistsAlbumsUnderFolder(QStringLiteral("/music/Anna Berg/Scans/back.jpg"), artists, albums);
    EXPECT_EQ(artists.size(), 1);
    artists.clear();
    albums.clear();
    // Neither "/other/place/deep/" nor its parent holds a title, and the search must end there
    // with empty lists.
    TMerge::ArtistsAlbumsUnderFolder(QStringLiteral("/other/place/deep/x.jpg"), artists, albums);
    EXPECT_TRUE(artists.isEmpty());
    // Wildcards of a folder name match only themselves.
    TMerge::ArtistsAlbumsUnderFolder(QStringLiteral("/musi?/Anna Berg/Early/x.jpg"), artists, albums);
    // Read as a pattern, "/musi?/" would match "/music/" and bring back Anna Berg.
    EXPECT_TRUE(artists.isEmpty());
}

} // namespace

namespace {

// Scans on the test's own engine, with the passes recorded.
struct ScanEdgeTest : ::testing::Test {
    // A skip in SetUp also skips the test body, which therefore may use fx without testing for
    // null. The three callbacks write the passes down in order, so tests can compare them as they
    // compare the "pass" lines of mmkcli.
    void SetUp() override
    {
        if (!HaveEncoders({"sox", "lame"}))
            GTEST_SKIP() << "an encoder is missing";
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        root = mmktest::FreshDir(QStringLiteral("edge"));
        fx = std::make_unique<Fixtures>(root);
        m.CommitTargetFolder = mmktest::FreshDir(QStringLiteral("target"));
        m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
        m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
        m.OnBeginTrans = [this](TMerge*) { passes << QStringLiteral("begin"); };
        m.OnCommitTrans = [this](TMerge*) { passes << QStringLiteral("commit"); };
        m.OnRollbackTrans = [this](TMerge*) { passes << QStringLiteral("rollback"); };
    }
    // The source tone is removed first so that it is not in the tree during the scan. After the
    // first Scan, fx->Make has nothing left to encode, so make the fixtures a test needs before
    // calling this.
    void Scan(const QString& sub)
    {
        QFile::remove(fx->wav);
        m.ScanFolder(root + QLatin1Char('/') + sub, true, 4, 2, 1);
    }
    QString root;
    std::unique_ptr<Fixtures> fx;
    QStringList passes;
    // Members are destroyed in reverse order, so m goes first, while passes, which its callbacks
    // write to, still exists. Keep it declared last.
    TMerge m;
};

TEST_F(ScanEdgeTest, AbortKeepsTheFilesSoFarWithoutCompilationRows)
{
    // Six artists on one album would normally cause a second pass, as in the compilation test. The
    // abort has to prevent that.
    for (int i = 0; i < 6; ++i)
        fx->Make(QStringLiteral("Hits/%1.mp3").arg(i + 1), kArtists.at(i), QStringLiteral("Party Hits"), QStringLiteral("Hit %1").arg(i), i + 1);
    int seen = 0;
    // Aborts from inside the import, right after the second title is reported, so the scan stops
    // in its first pass.
    m.OnTitleImported = [&](const QString&, const QString&, const QString&, const QString&) {
        if (++seen == 2)
            m.Abort();
    };
    Scan(QStringLiteral("Hits"));
    // The interrupted pass is committed, not rolled back: two titles stay, still marked as
    // preview, and no sampler row is written.
    EXPECT_EQ(passes, (QStringList{"begin", "commit"}));
    EXPECT_EQ(Column(QStringLiteral("select count(*), min(preview) from title where main=1 and deleted=0")), QStringList{"2|1"});
    EXPECT_TRUE(Column(QStringLiteral("select * from sampler")).isEmpty());
}

TEST_F(ScanEdgeTest, AlbumStopWordIsNeverACompilation)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("insert into stopwords (rectype, title) values (2, ?)");
    q->Params = {QStringLiteral("Greatest Hits")};
    q->ExecSQL();
    // Four artists sharing one album title would make a compilation if that title were not a stop
    // word, so the single pass below is due to the stop word.
    for (int i = 0; i < 4; ++i)
        fx->Make(QStringLiteral("Best/%1.mp3").arg(i + 1), kArtists.at(i), QStringLiteral("Greatest Hits"), QStringLiteral("Song %1").arg(i), i + 1);
    // Stop words would otherwise be dropped from the album before the scan sees it.
    m.RenameFiles = false;
    Scan(QStringLiteral("Best"));
    EXPECT_EQ(passes, (QStringList{"begin", "commit"}));
    EXPECT_TRUE(Column(QStringLiteral("select * from sampler")).isEmpty());
}

TEST_F(ScanEdgeTest, DifferingCompilationResultsOfOneAlbumCauseASecondPass)
{
    // One artist only, so no compilation candidate: the marks alone decide.
    const QString marked = fx->Make(QStringLiteral("Mixed/1.mp3"), kArtists.at(0), QStringLiteral("Split"), QStringLiteral("A"), 1,
                                    QString());
    fx->Make(QStringLiteral("Mixed/2.mp3"), kArtists.at(0), QStringLiteral("Split"), QStringLiteral("B"), 2);
    // Adds the ID3 compilation frame to the first file and leaves the second without it, so one
    // album yields two different answers.
    const auto tag = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                  {"-c", "import sys; from mutagen.id3 import ID3, TCMP; t = ID3(sys.argv[1]); "
                                         "t.add(TCMP(encoding=3, text=['1'])); t.save()",
                                   marked});
    if (tag.exitCode != 0)
        GTEST_SKIP() << "mutagen missing: " << tag.err.toStdString();
    Scan(QStringLiteral("Mixed"));
    EXPECT_EQ(passes, (QStringList{"begin", "rollback", "begin", "commit"}));
    // The expected count covers both passes, 2 files times 2, while the imported count covers the
    // committed pass alone.
    EXPECT_EQ(m.ExpectedFileCount, 4);
    EXPECT_EQ(m.ImportedFileCount, 2);

    // Without automatic detection the folder is imported once.
    passes.clear();
    m.RollbackPreview();
    // With this set, differing marks no longer lead to a rollback, so the same folder that needed
    // two passes above is done in one.
    m.SamplerDetectionByTagOnly = true;
    Scan(QStringLiteral("Mixed"));
    EXPECT_EQ(passes, (QStringList{"begin", "commit"}));
}

} // namespace
