// The gain tool end to end: "mmkcli normalize mp3gain" on lame-made MP3s,
// checked with mp3gain's own undo information (mutagen reads the APE tag),
// ffmpeg's frame checksums and the rows.
#include "NormalizeTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sys/mount.h>

using namespace normtest;

namespace {

// Runs the command-line program on generated MP3s in a library of its own and compares files, rows
// and messages before and after. A test makes its files, adds them as an album, takes checksums
// and then starts the program, through Ok where the run has to succeed and through Cli where exit
// code and error text are examined. Title IDs follow the album and the position, so the first file
// of album 1 is row 101 and that of album 2 is row 201. A run that fails has to leave the bytes
// and the rows of the album as they were and nothing in the work folder.
struct Mp3GainTest : ::testing::Test {
    void SetUp() override { NORM_NEED_TOOLS("sox", "lame", "mp3gain", "ffmpeg", "/usr/bin/python3"); }
};

QStringList ThreeMp3s(const QString& folder)
{
    // A space and an apostrophe in the names show whether paths reach the tool in one piece.
    return {Mp3(folder + "/01.mp3", 0.2), Mp3(folder + "/02 zwei.mp3", 0.5), Mp3(folder + "/03'drei.mp3", 0.8)};
}

} // namespace

TEST_F(Mp3GainTest, ThreeMp3sAreChangedWithUndoInformationAndComeBackOnUndo)
{
    TLibrary lib(QStringLiteral("mg-three"));
    const QStringList files = ThreeMp3s(lib.root + QStringLiteral("/music"));
    lib.AddAlbum(1, "Drei", files);
    QStringList frames, sums;
    for (const QString& f : files) {
        // The frames are fingerprinted apart from the whole file, because after an undo the tag
        // stays in the file with zeroed values: the audio comes back, the file as a whole need
        // not.
        frames << FramesMd5(f);
        sums << Md5(f);
        EXPECT_FALSE(ApeTags(f).contains(QStringLiteral("MP3GAIN_UNDO")));
    }

    // Every file's frames must differ afterwards, so a gain per title is asked for, with a target
    // of 95 dB.
    const QString out = lib.Ok({"normalize", "mp3gain", "--albums", "1", "AlbumGain=0", "NoClipping=0", "TargetDB=95"});
    EXPECT_TRUE(out.contains(QStringLiteral("summary|files=3|done=3|failed=0"))) << out.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        const QString& f = files[i];
        EXPECT_TRUE(out.contains(QStringLiteral("file|%1|mp3gain=").arg(f))) << out.toStdString();
        // mp3gain's own undo information, the frames changed, the row told.
        const QString ape = ApeTags(f);
        EXPECT_TRUE(ape.contains(QStringLiteral("MP3GAIN_UNDO="))) << ape.toStdString();
        EXPECT_NE(FramesMd5(f), frames[i]);
        // With "-s c" mp3gain only reads the stored tag and analyses nothing, so a recommendation
        // in its output proves that the analysis was saved in the file.
        const mmktest::RunResult check = mmktest::Run(QStringLiteral("mp3gain"), {"-s", "c", f});
        EXPECT_EQ(check.exitCode, 0);
        EXPECT_TRUE(check.out.contains(QStringLiteral("Recommended \"Track\" dB change"))) << check.out.toStdString();
        const QStringList row = lib.Row(101 + i, QStringLiteral("hasMP3Gain, filesize, md5sum")).split(QLatin1Char('|'));
        ASSERT_EQ(row.size(), 3);
        EXPECT_EQ(row[0], QStringLiteral("1"));
        // Gain and tag both change the file, so size and checksum in the row must be those of the
        // finished file and not of the one that was added.
        EXPECT_EQ(row[1].toLongLong(), QFileInfo(f).size());
        // Compared with the program's own checksum function, run on the changed file.
        EXPECT_EQ(row[2], lib.Ok({"call", "TMerge.GetMD5Sum", f, "1"}).trimmed());
        // Rows start with X as their checksum, as the runs that fail show with "0|X"; any other
        // value was written by this run.
        EXPECT_NE(row[2], QStringLiteral("X"));
    }
    // The work folder is gone with its copies and logs.
    EXPECT_TRUE(lib.TempEntries().isEmpty()) << lib.TempEntries().join(' ').toStdString();

    // Undo through the job: the frames come back, the flag goes.
    const QString undone = lib.Ok({"normalize", "mp3gain", "--albums", "1", "Undo=1"});
    EXPECT_TRUE(undone.contains(QStringLiteral("summary|files=3|done=3|failed=0"))) << undone.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(FramesMd5(files[i]), frames[i]) << files[i].toStdString();
        // Nothing left to undo.
        EXPECT_TRUE(ApeTags(files[i]).contains(QStringLiteral("MP3GAIN_UNDO=+000,+000,"))) << ApeTags(files[i]).toStdString();
        // The flag is cleared although the tag is still in the file, since its undo values are
        // zero.
        EXPECT_EQ(lib.Row(101 + i, QStringLiteral("hasMP3Gain")), QStringLiteral("0"));
    }
}

TEST_F(Mp3GainTest, OnlyMpegFilesGoToTheToolAndOnlyMissingSkipsDoneAlbums)
{
    // Needed on top of the fixture's tools, for the FLAC in the mixed album.
    NORM_NEED_TOOLS("flac");
    TLibrary lib(QStringLiteral("mg-mixed"));
    const QString music = lib.root + QStringLiteral("/music");
    const QString mp3 = Mp3(music + "/01.mp3", 0.4);
    const QString flac = Flac(music + "/02.flac", 0.4);
    lib.AddAlbum(1, "Gemischt", {mp3, flac});
    const QByteArray flacBefore = Bytes(flac);
    QString out = lib.Ok({"normalize", "mp3gain", "--albums", "1"});
    // The FLAC counts neither as done nor as failed; it never enters the list for the gain tool.
    EXPECT_TRUE(out.contains(QStringLiteral("summary|files=1|done=1|failed=0"))) << out.toStdString();
    EXPECT_EQ(Bytes(flac), flacBefore);
    EXPECT_EQ(lib.Row(102, QStringLiteral("hasMP3Gain")), QStringLiteral("0"));

    // Every MP3 has its information now: nothing to do.
    const mmktest::RunResult again = lib.Cli({"normalize", "mp3gain", "--albums", "1", "OnlyMissing=1", "Interactive=0"});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("nothing to normalise"))) << again.err.toStdString();
    // Asked interactively, the user hears so.
    const mmktest::RunResult asked = lib.Cli({"normalize", "mp3gain", "--albums", "1", "OnlyMissing=1"});
    // Without Interactive=0 the same empty selection is told to the user, on standard output and
    // not on standard error.
    EXPECT_TRUE(asked.out.contains(QStringLiteral("Es wurden keine Titel gefunden"))) << asked.out.toStdString();
}

TEST_F(Mp3GainTest, AToolThatNeverEndsIsEndedAndTheOriginalsStayAsTheyWere)
{
    TLibrary lib(QStringLiteral("mg-hang"));
    const QStringList files = ThreeMp3s(lib.root + QStringLiteral("/music"));
    lib.AddAlbum(1, "Haengt", files);
    const QStringList before = Md5s(files);
    const QString pidFile = lib.root + QStringLiteral("/stub.pid");
    const QString stub = HangingTool(lib.root, pidFile);

    QElapsedTimer t;
    t.start();
    const mmktest::RunResult r = lib.Cli({"normalize", "mp3gain", "--albums", "1", "Interactive=0", "GainTool=" + stub, "Timeout=1500"});
    // The limit is far above the 1.5 seconds given to the tool, leaving room for starting the
    // program and ending the process on a slow machine.
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_NE(r.exitCode, 0);
    // The album goes to the tool as one unit, so a single call that does not end fails all three
    // files.
    EXPECT_TRUE(r.err.contains(QStringLiteral("3 of 3 files not normalised"))) << r.err.toStdString();
    // The message counts whole seconds, so 1500 ms appears as 1. Either language is accepted.
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 Sekunden")) || r.err.contains(QStringLiteral("1 seconds"))) << r.err.toStdString();
    EXPECT_FALSE(ProcessAlive(pidFile));
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(Md5(files[i]), before[i]) << files[i].toStdString();
        // Neither the flag nor the checksum of the row has been written.
        EXPECT_EQ(lib.Row(101 + i, QStringLiteral("hasMP3Gain, md5sum")), QStringLiteral("0|X"));
    }
    EXPECT_TRUE(lib.TempEntries().isEmpty()) << lib.TempEntries().join(' ').toStdString();
}

TEST_F(Mp3GainTest, AMissingToolAndAVanishedFileChangeNothing)
{
    TLibrary lib(QStringLiteral("mg-missing"));
    const QStringList files = ThreeMp3s(lib.root + QStringLiteral("/music"));
    lib.AddAlbum(1, "Fehlt", files);
    const QStringList before = Md5s(files);

    // mp3gain not on the PATH.
    const QString path = lib.root + QStringLiteral("/emptybin");
    // The folder exists but stays empty, so a search along this PATH finds no mp3gain.
    QDir().mkpath(path);
    mmktest::RunResult r = lib.Cli({"normalize", "mp3gain", "--albums", "1", "Interactive=0"}, {"PATH=" + path});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("mp3gain"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("nicht gefunden")) || r.err.contains(QStringLiteral("not found"))) << r.err.toStdString();

    // One file of the album gone: the album is measured as a whole, so none
    // of it changes.
    QFile::rename(files[1], files[1] + QStringLiteral(".away"));
    r = lib.Cli({"normalize", "mp3gain", "--albums", "1", "Interactive=0"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"%1\"").arg(files[1]))) << r.err.toStdString();
    // Put back before the checksums are taken, so that the same three paths can be compared in the
    // same order.
    QFile::rename(files[1] + QStringLiteral(".away"), files[1]);
    EXPECT_EQ(Md5s(files), before);
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(lib.Row(101 + i, QStringLiteral("hasMP3Gain")), QStringLiteral("0"));
    EXPECT_TRUE(lib.TempEntries().isEmpty());
}

// As an ordinary user: a read-only file of the user's own is normalised and
// read-only again; a file in a folder the user may not write stays as it was.
TEST_F(Mp3GainTest, ReadOnlyFilesOfAnOrdinaryUser)
{
    // Root can write in spite of file modes. Without setpriv there is no way to run as someone
    // else, and the test would say nothing.
    if (::geteuid() == 0 && !mmktest::HaveProgram(QStringLiteral("setpriv")))
        GTEST_SKIP() << "setpriv missing";
    TLibrary lib(QStringLiteral("mg-readonly"), true);
    const QString own = lib.root + QStringLiteral("/own"), foreign = lib.root + QStringLiteral("/foreign");
    const QString mine = Mp3(own + "/01.mp3", 0.3);
    const QString theirs = Mp3(foreign + "/02.mp3", 0.5);
    ::chmod(QFile::encodeName(own).constData(), 0777);
    ::chmod(QFile::encodeName(mine).constData(), 0444);
    // A user can change the mode only of a file he owns, so the file is given to the user the
    // program will run as.
    if (lib.asUser)
        ::chown(QFile::encodeName(mine).constData(), 65534, 65534);
    ::chmod(QFile::encodeName(foreign).constData(), 0755);
    ::chmod(QFile::encodeName(theirs).constData(), 0644);
    lib.AddAlbum(1, "Eigen", {mine});
    lib.AddAlbum(2, "Fremd", {theirs});
    const QString framesMine = FramesMd5(mine);
    const QByteArray theirsBefore = Bytes(theirs);

    QString out = lib.Ok({"normalize", "mp3gain", "--albums", "1", "AlbumGain=0", "TargetDB=95"});
    EXPECT_TRUE(out.contains(QStringLiteral("summary|files=1|done=1|failed=0"))) << out.toStdString();
    EXPECT_NE(FramesMd5(mine), framesMine);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: 0444 must be back although the
    // file was written in between.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    if (lib.asUser) {
        // The owner has to survive as well, also if the file was replaced by a finished copy.
        EXPECT_EQ(st.st_uid, 65534u);
    }
    EXPECT_EQ(lib.Row(101, QStringLiteral("hasMP3Gain")), QStringLiteral("1"));

    // As root the folder's mode would not stop the write, so the second half only makes sense for
    // another user.
    if (!lib.asUser && ::geteuid() == 0)
        return;
    const mmktest::RunResult r = lib.Cli({"normalize", "mp3gain", "--albums", "2", "Interactive=0", "TargetDB=95"});
    EXPECT_NE(r.exitCode, 0);
    // The number in brackets is the ID of the album that failed.
    EXPECT_TRUE(r.err.contains(QStringLiteral("(2): "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(theirs)) << r.err.toStdString();
    EXPECT_EQ(Bytes(theirs), theirsBefore);
    EXPECT_EQ(lib.Row(201, QStringLiteral("hasMP3Gain")), QStringLiteral("0"));
    // Hidden names are listed too: one entry means no temporary file was left beside the original.
    EXPECT_TRUE(QDir(foreign).entryList(QDir::Files | QDir::Hidden).size() == 1) << QDir(foreign).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

// The work copies go to the temporary folder; when it is full the album is
// not touched.
TEST_F(Mp3GainTest, AFullWorkFolderChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    TLibrary lib(QStringLiteral("mg-full"));
    const QStringList files = ThreeMp3s(lib.root + QStringLiteral("/music"));
    lib.AddAlbum(1, "Voll", files);
    const QStringList before = Md5s(files);
    // The normalisation's work folder (the data folder's "_norm") on a file
    // system too small for the copies.
    const QString small = lib.root + QStringLiteral("/data/MeloMK/_norm");
    QDir().mkpath(small);
    // Mounting can be refused even to root, for example in a container, and the test is then
    // skipped. The 48 KB cover only the work folder, so the music and the database still have
    // room.
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=48k") != 0)
        GTEST_SKIP() << "no tmpfs mount possible here";
    const mmktest::RunResult r = lib.Cli({"normalize", "mp3gain", "--albums", "1", "Interactive=0"});
    // Listed before the unmount, because afterwards the path shows the empty folder underneath and
    // leftovers would go unseen.
    const QStringList left = QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ::umount(QFile::encodeName(small).constData());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("(1): "))) << r.err.toStdString();
    // The system's own text for a full device must reach the user, not just a general failure.
    EXPECT_TRUE(r.err.contains(QStringLiteral("No space left on device"))) << r.err.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_EQ(Md5s(files), before);
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(lib.Row(101 + i, QStringLiteral("hasMP3Gain")), QStringLiteral("0"));
}
