// ReplayGain through the scanner, end to end: "mmkcli normalize rg" on
// generated FLAC albums, read back with metaflac and from the rows.
#include "NormalizeTestSupport.h"
#include "common/LingeringTool.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>

using namespace normtest;

namespace {

// Lets the command-line program measure and tag generated albums and checks the gains in three
// places: its output, the tags in the files and the rows. A test adds its files to a library, runs
// the program, and turns the "file|" lines into numbers to compare with the tags and the database;
// where a reference is needed, metaflac measures copies of the same files. Unlike the gain tool's
// album, an album here can succeed in part: a file that fails is reported and left alone while the
// others get their gains. Runs that are cancelled or time out must change nothing.
struct ReplayGainTest : ::testing::Test {
    void SetUp() override { NORM_NEED_TOOLS("sox", "flac", "metaflac"); }
};

// "file|PATH|trackgain=X|albumgain=Y|hasReplayGain=1" -> PATH -> {X, Y}
QHash<QString, QPair<double, double>> Written(const QString& out)
{
    // Takes only the "file|" lines, so "failed|" and "summary|" lines add no entry and the size of
    // the result is the number of files written. The numbers are read with a decimal point
    // whatever the locale.
    QHash<QString, QPair<double, double>> r;
    for (const QString& line : Lines(out)) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() >= 4 && f[0] == QLatin1String("file"))
            r.insert(f[1], {f[2].section(QLatin1Char('='), 1).toDouble(), f[3].section(QLatin1Char('='), 1).toDouble()});
    }
    return r;
}

double TagGain(const QString& file, const char* name)
{
    // Takes the number in front of the unit, so "-3.12 dB" gives -3.12. A missing tag gives 0,
    // which is why the checks for removed tags use FlacTag instead.
    return FlacTag(file, QString::fromLatin1(name)).section(QLatin1Char(' '), 0, 0).toDouble();
}

} // namespace

TEST_F(ReplayGainTest, TwoFlacAlbumsGetTheirGainsInRowsAndFiles)
{
    TLibrary lib(QStringLiteral("rg-two"));
    const QString music = lib.root + QStringLiteral("/music");
    const QStringList a1{Flac(music + "/a1/01.flac", 0.2), Flac(music + "/a1/02.flac", 0.5), Flac(music + "/a1/03.flac", 0.8)};
    const QStringList a2{Flac(music + "/a2/01.flac", 0.1), Flac(music + "/a2/02.flac", 0.3)};
    lib.AddAlbum(1, "Eins", a1);
    lib.AddAlbum(2, "Zwei", a2);

    // The reference: metaflac's own ReplayGain 1.0 on copies of the albums.
    QHash<QString, double> refTrack;
    double refAlbum[2] = {0, 0};
    for (int a = 0; a < 2; ++a) {
        const QStringList& files = a == 0 ? a1 : a2;
        QStringList copies;
        for (const QString& f : files) {
            // Both albums have a 01.flac, so the album index goes into the name: ref0-01.flac and
            // ref1-01.flac. The copies are made before the run, while the originals carry no
            // gains.
            const QString copy = lib.root + QStringLiteral("/ref%1-").arg(a) + QFileInfo(f).fileName();
            QFile::copy(f, copy);
            copies << copy;
        }
        // The copies of one album go into one call, since metaflac works out the album gain over
        // the files it is given together.
        ToolOutput(QStringLiteral("metaflac"), QStringList{QStringLiteral("--add-replay-gain")} + copies);
        for (int i = 0; i < files.size(); ++i)
            refTrack.insert(files[i], TagGain(copies[i], "REPLAYGAIN_TRACK_GAIN"));
        // Each file of the album carries the same album gain, so the first copy is enough.
        refAlbum[a] = TagGain(copies[0], "REPLAYGAIN_ALBUM_GAIN");
    }

    // 89 dB is the level metaflac refers its gains to, so the two results can be compared
    // directly.
    const QString out = lib.Ok({"normalize", "rg", "--albums", "1,2", "TargetDB=89"});
    EXPECT_TRUE(out.contains(QStringLiteral("summary|files=5|done=5|failed=0"))) << out.toStdString();
    const auto written = Written(out);
    ASSERT_EQ(written.size(), 5) << out.toStdString();
    for (int a = 0; a < 2; ++a) {
        const QStringList& files = a == 0 ? a1 : a2;
        for (int i = 0; i < files.size(); ++i) {
            const QString& f = files[i];
            const double track = written[f].first, album = written[f].second;
            // The scanner measures as metaflac does, at the reference level.
            EXPECT_NEAR(track, refTrack[f], 0.05) << f.toStdString();
            // Two separate measurements may differ slightly, hence 0.05 dB. The comparisons below
            // use 1e-6, because there one computed value has only been stored in different places.
            EXPECT_NEAR(album, refAlbum[a], 0.05) << f.toStdString();
            // The same values in the file and in the row.
            EXPECT_NEAR(TagGain(f, "REPLAYGAIN_TRACK_GAIN"), track, 1e-6);
            EXPECT_NEAR(TagGain(f, "REPLAYGAIN_ALBUM_GAIN"), album, 1e-6);
            // Album index 1 and file index 0 give row 201. The first three columns are track gain,
            // album gain and the ReplayGain flag.
            const QStringList row = lib.Row((a + 1) * 100 + i + 1).split(QLatin1Char('|'));
            ASSERT_EQ(row.size(), 4);
            EXPECT_NEAR(row[0].toDouble(), track, 1e-6);
            EXPECT_NEAR(row[1].toDouble(), album, 1e-6);
            EXPECT_EQ(row[2], QStringLiteral("1"));
            EXPECT_EQ(row[3], QStringLiteral("0"));
        }
    }
    // Neither list nor result stays behind.
    EXPECT_TRUE(lib.TempEntries().isEmpty()) << lib.TempEntries().join(' ').toStdString();

    // 95 dB puts 6 dB on every gain; the user's number form does not matter.
    const QString again = lib.Ok({"normalize", "rg", "--albums", "1", "TargetDB=95"}, {"LC_ALL=de_DE.UTF-8", "LC_NUMERIC=de_DE.UTF-8"});
    const auto raised = Written(again);
    for (const QString& f : a1) {
        // Compared with the first run: 95 - 89 = 6 dB. The files already carry gains by now, and
        // these must not enter the new measurement. A gain written with a decimal comma would be
        // read as 0 and miss the value.
        EXPECT_NEAR(raised[f].first, written[f].first + 6.0, 1e-5) << again.toStdString();
        EXPECT_NEAR(raised[f].second, written[f].second + 6.0, 1e-5);
        EXPECT_NEAR(TagGain(f, "REPLAYGAIN_TRACK_GAIN"), written[f].first + 6.0, 1e-5);
    }

    // Removing: tags gone, rows cleared; the scanner is not started.
    const QString removed = lib.Ok({"normalize", "rg", "--albums", "1", "Undo=1", "Scanner=/nonexistent/loudprobe"});
    EXPECT_TRUE(removed.contains(QStringLiteral("summary|files=3|done=3|failed=0"))) << removed.toStdString();
    for (int i = 0; i < a1.size(); ++i) {
        // The tag itself is asked for, as a gain of 0 would otherwise look the same as no gain.
        EXPECT_EQ(FlacTag(a1[i], "REPLAYGAIN_TRACK_GAIN"), QString());
        EXPECT_EQ(FlacTag(a1[i], "REPLAYGAIN_ALBUM_GAIN"), QString());
        EXPECT_EQ(lib.Row(101 + i), QStringLiteral("||0|0"));
    }
    // Album 2 was not named in the removal and keeps its flag.
    EXPECT_EQ(lib.Row(201).section(QLatin1Char('|'), 2, 2), QStringLiteral("1"));
}

TEST_F(ReplayGainTest, AnUndecodableFileLeavesTheOthersMarked)
{
    TLibrary lib(QStringLiteral("rg-bad"));
    const QString music = lib.root + QStringLiteral("/music");
    const QString good1 = Flac(music + "/01.flac", 0.3), good2 = Flac(music + "/03.flac", 0.6);
    const QString bad = music + QStringLiteral("/02 kaputt.flac");
    // Plain text under a .flac name: the file exists and can be read, but there is nothing in it
    // to decode.
    WriteBytes(bad, QByteArray("This is no audio file at all.\n").repeated(100));
    const QByteArray badBefore = Bytes(bad);
    lib.AddAlbum(1, "Gemischt", {good1, bad, good2});

    const mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("failed|%1|").arg(bad))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 of 3 files not normalised"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(bad)) << r.err.toStdString();
    EXPECT_EQ(Bytes(bad), badBefore);
    EXPECT_EQ(lib.Row(102), QStringLiteral("||0|0"));
    const auto written = Written(r.out);
    // The undecodable file must not appear among the written ones, not even with a gain of 0.
    ASSERT_EQ(written.size(), 2) << r.out.toStdString();
    for (int track : {101, 103})
        EXPECT_EQ(lib.Row(track).section(QLatin1Char('|'), 2, 2), QStringLiteral("1"));
    // The album gain is the two good files' own.
    const QString copy1 = lib.root + QStringLiteral("/c1.flac"), copy2 = lib.root + QStringLiteral("/c2.flac");
    QFile::copy(good1, copy1);
    QFile::copy(good2, copy2);
    // The copies are taken after the run and already carry its tags. Removing them first makes
    // sure that the value read below is metaflac's own.
    ToolOutput(QStringLiteral("metaflac"), {QStringLiteral("--remove-replay-gain"), copy1, copy2});
    ToolOutput(QStringLiteral("metaflac"), {QStringLiteral("--add-replay-gain"), copy1, copy2});
    // The reference covers the two good files only, so the bad one must not have counted towards
    // the album.
    EXPECT_NEAR(written[good1].second, TagGain(copy1, "REPLAYGAIN_ALBUM_GAIN"), 0.05);
    EXPECT_TRUE(lib.TempEntries().isEmpty());
}

// A file cut short after its first 20,000 bytes decodes a fraction of a
// second: the scanner refuses it instead of measuring that start, and the run
// reports it and leaves its bytes as they were, while the others get gains.
// FLAC and Ogg declare where they end; the MP3 is one without a Xing frame
// ("-t"), whose last frame is cut.
TEST_F(ReplayGainTest, ATruncatedFileIsReportedAndLeftAsItWas)
{
    struct TCase {
        const char* name;
        const char* tool;
        QStringList args; // before the WAV and the output
    };
    const TCase cases[] = {
        {"02 cut.flac", "flac", {"--silent", "-f"}},
        {"02 cut.mp3", "lame", {"--quiet", "-t", "-b", "128"}},
        {"02 cut.ogg", "oggenc", {"--quiet"}},
    };
    int album = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing encoder leaves out its own case and not the whole test; flac is already
        // required by the fixture.
        if (!mmktest::HaveProgram(QString::fromLatin1(c.tool)))
            continue;
        // Gives each case a library folder of its own, rg-cut-1 and so on, so no case sees the
        // rows or files of another.
        ++album;
        TLibrary lib(QStringLiteral("rg-cut-%1").arg(album));
        const QString music = lib.root + QStringLiteral("/music");
        const QString good = Flac(music + "/01.flac", 0.3);
        const QString cut = music + QLatin1Char('/') + QLatin1String(c.name);
        const QString wav = Noise(0.5, 20.0);
        // lame takes the output as its last argument, while flac and oggenc want it after -o and
        // the WAV at the end.
        if (QLatin1String(c.tool) == QLatin1String("lame"))
            ToolOutput(QStringLiteral("lame"), c.args + QStringList{wav, cut});
        else
            ToolOutput(QString::fromLatin1(c.tool), c.args + QStringList{"-o", cut, wav});
        // Cut after encoding, so the start of the file is intact and only the end is missing.
        WriteBytes(cut, Bytes(cut).left(20000));
        // Read after the cut: the shortened file is what the run has to leave alone.
        const QByteArray cutBefore = Bytes(cut);
        lib.AddAlbum(1, "Halb", {good, cut});

        const mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0"});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("failed|%1|").arg(cut))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("ist beschädigt: ihre Audiodaten enden vor der Länge, die ihr Kopf angibt. Sie wurde nicht verändert."))) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("1 of 2 files not normalised"))) << r.err.toStdString();
        EXPECT_EQ(Bytes(cut), cutBefore);
        EXPECT_EQ(lib.Row(102), QStringLiteral("||0|0"));
        // Row 101 is the whole file beside the cut one; it is marked although the run as a whole
        // ends with an error.
        EXPECT_EQ(lib.Row(101).section(QLatin1Char('|'), 2, 2), QStringLiteral("1"));
        EXPECT_FALSE(FlacTag(good, "REPLAYGAIN_TRACK_GAIN").isEmpty());
        EXPECT_TRUE(lib.TempEntries().isEmpty());
    }
}

// What FFmpeg says while the scanner decodes reaches the program's log, once
// per text however many files and frames repeat it: two MP3s with holes in
// their frames (no Xing frame, so no length to fall short of) are measured,
// and the decoder's complaint about the missing frame headers is logged once.
TEST_F(ReplayGainTest, TheScannersDecoderMessagesReachTheLogOnce)
{
    NORM_NEED_TOOLS("lame");
    TLibrary lib(QStringLiteral("rg-messages"));
    const QString music = lib.root + QStringLiteral("/music");
    QStringList files;
    for (int i = 1; i <= 2; ++i) {
        // Pads the number to two digits, giving 01.mp3 and 02.mp3.
        const QString mp3 = music + QStringLiteral("/%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        QDir().mkpath(music);
        ToolOutput(QStringLiteral("lame"), {"--quiet", "-t", "-b", "128", Noise(0.2 * i, 3.0), mp3});
        QByteArray bytes = Bytes(mp3);
        // At 128 kbit/s and 32 kHz or more a frame has at most 576 bytes, so 600 zeroed bytes take
        // out at least one frame header. The replacement is as long as what it replaces, so the
        // file keeps its size. At 16,000 bytes a second the holes lie near 0.5, 1 and 1.5 seconds,
        // well inside the sound.
        for (const int at : {8000, 16000, 24000})
            bytes.replace(at, 600, QByteArray(600, '\0'));
        WriteBytes(mp3, bytes);
        files << mp3;
    }
    lib.AddAlbum(1, "Loecher", files);

    const mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0"});
    // Holes alone are no failure: both files are measured and the run succeeds.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("Header missing"))) << r.err.toStdString();
    const QByteArray log = Bytes(lib.root + QStringLiteral("/data/MeloMK/Logfile.txt"));
    // The log is UTF-16, two bytes to a unit, so the length is half the byte count.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(log.constData()), log.size() / 2);
    // Two files with three holes each could give the message many times over; one entry shows that
    // repeats are dropped across files too.
    EXPECT_EQ(text.count(QStringLiteral("\tFFmpeg\tloudprobe: [mp3float] Header missing")), 1) << text.toStdString();
    EXPECT_TRUE(lib.TempEntries().isEmpty());
}

TEST_F(ReplayGainTest, AScannerThatNeverEndsIsEndedAndNothingChanges)
{
    TLibrary lib(QStringLiteral("rg-hang"));
    const QString music = lib.root + QStringLiteral("/music");
    const QStringList files{Flac(music + "/01.flac", 0.3), Flac(music + "/02.flac", 0.5)};
    lib.AddAlbum(1, "Haengt", files);
    const QByteArray before0 = Bytes(files[0]), before1 = Bytes(files[1]);
    const QString pidFile = lib.root + QStringLiteral("/stub.pid");
    const QString stub = HangingTool(lib.root, pidFile);

    QElapsedTimer t;
    t.start();
    // The timeout is given in milliseconds. The stub never ends by itself, so only the timeout can
    // finish this run.
    const mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0", "Scanner=" + stub, "Timeout=1500"});
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_NE(r.exitCode, 0);
    // One scanner call covers the album, so both files fail together.
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 of 2 files not normalised"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("failed|%1|").arg(files[0]))) << r.out.toStdString();
    // Giving up the wait is not enough, the process itself must have ended.
    EXPECT_FALSE(ProcessAlive(pidFile));
    EXPECT_EQ(Bytes(files[0]), before0);
    EXPECT_EQ(Bytes(files[1]), before1);
    EXPECT_EQ(lib.Row(101), QStringLiteral("||0|0"));
    EXPECT_TRUE(lib.TempEntries().isEmpty());
}

// A Cancel once the scanner has begun its work: the run ends only when the
// scanner and what it started have ended and been reaped, and the album's
// files and rows stay as they were.
TEST_F(ReplayGainTest, ACancelEndsTheScannerAndWhatItStartedBeforeTheRunEnds)
{
    TLibrary lib(QStringLiteral("rg-cancel"));
    const QString music = lib.root + QStringLiteral("/music");
    const QStringList files{Flac(music + "/01.flac", 0.3), Flac(music + "/02.flac", 0.5)};
    lib.AddAlbum(1, "Abbruch", files);
    const QByteArray before0 = Bytes(files[0]), before1 = Bytes(files[1]);
    // The tools get a folder of their own, so that the search for living programs below finds only
    // what this test started.
    const QString tools = mmktest::FreshDir(QStringLiteral("rg-cancel-tools"));
    const QString scanner = mmktest::WriteLingeringTool(tools, QStringLiteral("scan"), QStringLiteral("sleep 20"));
    ASSERT_FALSE(scanner.isEmpty());
    // The cancel waits for the file scan.started, so it falls into the scanner's work and not
    // before its start.
    const mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0", "Scanner=" + scanner,
                                          "CancelWhen=" + tools + "/scan.started"});
    // The program reports how many child processes it still has when the run is over; a process
    // that has ended but was not waited for would still count.
    EXPECT_TRUE(r.out.contains(QStringLiteral("children|0\n"))) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(mmktest::LivingToolPrograms(tools), QStringList());
    // Proves that the scanner really ran. Otherwise a run that ended earlier would pass the other
    // checks as well.
    EXPECT_TRUE(QFileInfo::exists(tools + QStringLiteral("/scan.started")));
    EXPECT_EQ(Bytes(files[0]), before0);
    EXPECT_EQ(Bytes(files[1]), before1);
    EXPECT_EQ(lib.Row(101), QStringLiteral("||0|0"));
    EXPECT_TRUE(lib.TempEntries().isEmpty());
}

TEST_F(ReplayGainTest, MissingFilesAndAMissingScanner)
{
    TLibrary lib(QStringLiteral("rg-missing"));
    const QString music = lib.root + QStringLiteral("/music");
    const QString kept = Flac(music + "/01.flac", 0.3);
    const QString gone = Flac(music + "/02.flac", 0.5);
    lib.AddAlbum(1, "Luecke", {kept, gone});
    // Removed only after the album was added, so its row still names the file.
    QFile::remove(gone);

    mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("failed|%1|").arg(gone))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"%1\"").arg(gone))) << r.err.toStdString();
    // The file that is there still gets its gain, whereas the gain tool refuses an album with a
    // gap as a whole.
    EXPECT_EQ(lib.Row(101).section(QLatin1Char('|'), 2, 2), QStringLiteral("1"));
    EXPECT_EQ(lib.Row(102), QStringLiteral("||0|0"));

    // Taken after the first run, which wrote tags into this file.
    const QByteArray before = Bytes(kept);
    r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0", "Undo=0", "Scanner=/nonexistent/loudprobe"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("/nonexistent/loudprobe"))) << r.err.toStdString();
    EXPECT_EQ(Bytes(kept), before);
}

// A file the user may not write: its tags stay, its row too, and the run
// says why.
TEST_F(ReplayGainTest, AFileTheUserMayNotWriteIsReported)
{
    if (::geteuid() == 0 && !mmktest::HaveProgram(QStringLiteral("setpriv")))
        GTEST_SKIP() << "setpriv missing";
    TLibrary lib(QStringLiteral("rg-readonly"), true);
    const QString music = lib.root + QStringLiteral("/music");
    const QString mine = Flac(music + "/01.flac", 0.3);
    const QString locked = Flac(music + "/02.flac", 0.5);
    // The folder is open to everyone, so it is the locked file's own mode that has to stop the run
    // and not the folder around it.
    for (const QString& p : {music, mine})
        ::chmod(QFile::encodeName(p).constData(), p == music ? 0777 : 0666);
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    lib.AddAlbum(1, "Gesperrt", {mine, locked});
    const QByteArray before = Bytes(locked);

    const mmktest::RunResult r = lib.Cli({"normalize", "rg", "--albums", "1", "Interactive=0"});
    // Root could write the locked file in spite of its mode, so the checks below would not hold.
    if (::geteuid() == 0 && !lib.asUser)
        GTEST_SKIP();
    EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("failed|%1|").arg(locked))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(locked)) << r.err.toStdString();
    EXPECT_EQ(Bytes(locked), before);
    EXPECT_EQ(lib.Row(102), QStringLiteral("||0|0"));
    // The writable file of the same album is done all the same.
    EXPECT_EQ(lib.Row(101).section(QLatin1Char('|'), 2, 2), QStringLiteral("1"));
}

// A node of the library tree: an album, an artist's albums, a folder with its
// sub-folders.
TEST_F(ReplayGainTest, TheAlbumsUnderANode)
{
    TLibrary lib(QStringLiteral("rg-node"));
    const QString music = lib.root + QStringLiteral("/music");
    lib.AddAlbum(1, "Eins", {Flac(music + "/1.flac", 0.3, 1)});
    lib.AddAlbum(2, "Zwei", {Flac(music + "/2.flac", 0.3, 1)});
    lib.AddAlbum(3, "Drei", {Flac(music + "/3.flac", 0.3, 1)});
    // Folder 51 lies inside 50. Album 2 moves into the inner folder and stays with artist 1, album
    // 3 moves into the outer one and goes to artist 2.
    lib.Sql("insert into folders (folderid, parentfolderid, foldername, sortorder, deleted, preview) values "
            "(50, 0, 'Oben', 50, 0, 0), (51, 50, 'Unten', 51, 0, 0); "
            "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (2, 'Zweiter', 'ZWEITER', 1, 0, 0); "
            "update album set folderid = 51 where albumid = 2; update album set folderid = 50, artistid = 2 where albumid = 3");
    // Runs a real normalisation for the node and returns the names of the files written, in the
    // order of the output. The later calls meet files that already have gains, and these are
    // written again.
    auto done = [&](const QString& node) {
        QStringList files;
        for (const QString& line : Lines(lib.Ok({"normalize", "rg", "--node", node})))
            if (line.startsWith(QLatin1String("file|")))
                files << QFileInfo(line.section(QLatin1Char('|'), 1, 1)).fileName();
        return files;
    };
    EXPECT_EQ(done(QStringLiteral("album=2")), (QStringList{"2.flac"}));
    EXPECT_EQ(done(QStringLiteral("artist=1")), (QStringList{"1.flac", "2.flac"}));
    EXPECT_EQ(done(QStringLiteral("artist=2")), (QStringList{"3.flac"}));
    // Album 2 is found through the sub-folder and album 3 in the folder itself; album 1 is in
    // neither.
    EXPECT_EQ(done(QStringLiteral("folder=50")), (QStringList{"2.flac", "3.flac"}));
    // There is no artist 7. A known kind of node without albums tells the user so, while an
    // unknown kind such as genre is refused as an error.
    const mmktest::RunResult empty = lib.Cli({"normalize", "rg", "--node", "artist=7"});
    EXPECT_NE(empty.exitCode, 0);
    EXPECT_TRUE(empty.out.contains(QStringLiteral("Es wurden keine Alben gefunden"))) << empty.out.toStdString();
    const mmktest::RunResult bad = lib.Cli({"normalize", "rg", "--node", "genre=1"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("unknown node kind"))) << bad.err.toStdString();
}
