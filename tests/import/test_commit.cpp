// The commit run through the driver, as a user meets it: files placed where
// the target rules say, tags an independent reader sees, titles that fail
// and the next run that completes them, files that are not the run's to
// touch, an interrupted run, a full file system and bad targets. Fixtures
// are 1-second files made by sox, lame and flac at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using textlines::Lines;
using importtest::Content;

// The folder settings files are UTF-16 with a byte-order mark.
QString IniText(const QString& path)
{
    // The mark takes two bytes and each unit two more, so a file of 10 bytes gives 4 units.
    // Without the mark the bytes are read as UTF-8, and a file that cannot be read gives an empty
    // text.
    const QByteArray d = Content(path);
    if (d.startsWith("\xff\xfe"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(d.constData() + 2), (d.size() - 2) / 2);
    return QString::fromUtf8(d);
}

// Hidden files are listed too, so leftovers with a leading dot do not escape a check. The result
// is sorted because the iterator promises no order. Without filters every file counts.
QStringList FilesBelow(const QString& folder, const QStringList& filters = {})
{
    QStringList r;
    QDirIterator it(folder, filters, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    r.sort();
    return r;
}

// Runs the driver as a child process for each step, over a source folder src and a library folder
// lib. The tests count on track ids that start at 1 and follow the order of the imported files, so
// files.at(0) belongs to title 1.
struct CommitTest : ::testing::Test {
    void SetUp() override
    {
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        src = mmktest::FreshDir(QStringLiteral("src"));
        lib = mmktest::FreshDir(QStringLiteral("lib"));
    }

    // Once asUser is set, its first entry is the program to run, and the rest of it, the driver's
    // path and args follow as arguments. Tests that start a QProcess themselves do not pass
    // through here.
    mmktest::RunResult Cli(const QStringList& args, int timeoutMs = 120000)
    {
        if (!asUser.isEmpty())
            return mmktest::Run(asUser.first(), asUser.mid(1) + QStringList{mmktest::MmkcliPath()} + args, timeoutMs);
        return mmktest::Mmkcli(args, timeoutMs);
    }
    // Root writes everywhere: from here on the driver runs as an ordinary
    // user, over this test home opened to it.
    void AsOrdinaryUser()
    {
        // An empty prefix leaves everything as it is, and the driver goes on running as the
        // current user. Otherwise only what exists now is opened: files made later by the test
        // need a chmod of their own, and a file meant to be read-only has to get its mode after
        // this call.
        asUser = mmktest::OrdinaryUserPrefix();
        if (asUser.isEmpty())
            return;
        QDirIterator it(mmktest::TestHome(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()).constData(), 0777);
        ::chmod(QFile::encodeName(mmktest::TestHome()).constData(), 0777);
    }
    // For steps that must succeed. A failure is reported with the arguments and both outputs, but
    // the test goes on, and the text returned may then be empty.
    QString Ok(const QStringList& args)
    {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    // The tone is made once for each length and then reused: 1 gives tone1.wav, 2 gives tone2.wav.
    // Tests ask for another length when two files without tags must not hold the same audio.
    QString Wav(double seconds = 1)
    {
        const QString wav = mmktest::TestHome() + QStringLiteral("/tone%1.wav").arg(seconds);
        if (!QFileInfo::exists(wav)) {
            const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", QString::number(seconds), "sine", "440"});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        return wav;
    }
    // The name may contain folders, which are made below src. The genre is fixed to Rock, and
    // tests compare against it.
    QString Mp3(const QString& name, const QString& artist, const QString& album, const QString& title, int track)
    {
        const QString out = src + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(out).path());
        const auto r = mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title,
                                                              "--tn", QString::number(track), "--tg", "Rock", Wav(), out});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    // No folders are made here, so the name has to be a plain file name.
    QString Flac(const QString& name, const QString& artist, const QString& album, const QString& title, int track)
    {
        const QString out = src + QLatin1Char('/') + name;
        const auto r = mmktest::Run(QStringLiteral("flac"), {"--silent", "-f", "-T", "ARTIST=" + artist, "-T", "ALBUM=" + album,
                                                              "-T", "TITLE=" + title, "-T", "TRACKNUMBER=" + QString::number(track),
                                                              "-o", out, Wav()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    // Only for tagged files: a file without tags is answered with "notag|" and would make the
    // count too small.
    void Import(const QStringList& files)
    {
        const QString out = Ok(QStringList{QStringLiteral("import")} + files);
        EXPECT_EQ(out.count(QStringLiteral("imported|")), files.size()) << out.toStdString();
    }
    void SetTarget(const QString& folder) { Ok({"settings", "set", "TargetDir", folder}); }
    QStringList Sql(const QString& statement) { return Lines(Ok({"sql", statement})); }
    // The first row, or an empty string when there is none, so a missing row is not mistaken for
    // "0".
    QString One(const QString& statement)
    {
        const QStringList l = Sql(statement);
        return l.isEmpty() ? QString() : l.first();
    }
    // Tag values as an independent reader sees them ("key=value", easy keys).
    QMap<QString, QString> Mutagen(const QString& file)
    {
        // A file without tags gives an empty map. Several values of one key are joined by a bar,
        // and each line is split at its first equals sign, so a value may contain more of them.
        const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                    {"-c", "import sys, mutagen\nf = mutagen.File(sys.argv[1], easy=True)\n"
                                           "for k, v in (f.tags or {}).items(): print(k + '=' + '|'.join(v))\n",
                                     file});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QMap<QString, QString> m;
        for (const QString& l : Lines(r.out))
            m.insert(l.section(QLatin1Char('='), 0, 0), l.section(QLatin1Char('='), 1));
        return m;
    }
    // Gives an empty string once the title is marked deleted or its row is gone. Tests that delete
    // a title therefore read its path beforehand.
    QString FileOf(int trackId)
    {
        return One(QStringLiteral("select filename from title where trackid=%1 and main=1 and deleted=0").arg(trackId));
    }

    // count copies of seed with their own titles (4 albums), retagged by mutagen.
    QStringList Many(const QString& seed, int count)
    {
        // Copying and retagging one seed is much quicker than encoding every file. The artist
        // stays the seed's. The album comes from i // 50: titles 1 to 49 get "Many 0", 50 to 99
        // "Many 1", and title 200 "Many 4".
        const QString script = "import sys, shutil\nfrom mutagen.easyid3 import EasyID3\nseed, folder, n = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
                               "for i in range(1, n + 1):\n"
                               "    p = '%s/m%03d.mp3' % (folder, i)\n"
                               "    shutil.copy(seed, p)\n"
                               "    t = EasyID3(p)\n"
                               "    t['title'] = 'Song %03d' % i\n"
                               "    t['tracknumber'] = str(i)\n"
                               "    t['album'] = 'Many %d' % (i // 50)\n"
                               "    t.save()\n";
        const QString many = mmktest::FreshDir("many");
        const auto r = mmktest::Run("/usr/bin/python3", {"-c", script, seed, many, QString::number(count)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList files;
        // These names have to match the ones the script writes with %03d: 7 becomes m007.mp3 in
        // both.
        for (int i = 1; i <= count; ++i)
            files << many + QStringLiteral("/m%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        return files;
    }

    QString src, lib;
    QStringList asUser;
};

TEST_F(CommitTest, FilesGoWhereTargetSaysWithTagsAndFolderFiles)
{
    const QStringList files = {Mp3("a.mp3", "Anna Berg", "First Light", "Morning", 1),
                               Mp3("b.mp3", "Anna Berg", "First Light", "Noon", 2),
                               Mp3("c.mp3", "Carl Dorn", "Deep Water", "Tide", 1)};
    // The bytes are read before the import, so the comparison below covers both the import and the
    // commit.
    QList<QByteArray> before;
    for (const QString& f : files)
        before << Content(f);
    Import(files);
    SetTarget(lib);
    QStringList targets;
    // The paths are asked for before the commit, while the titles are still previews; the run then
    // has to place the files exactly there.
    for (int id = 1; id <= 3; ++id)
        targets << Ok({"target", QString::number(id)});
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|committed=3|failed=0"))) << r.out.toStdString();
    // i counts files from 0 while track ids start at 1, hence i + 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.out.contains(QStringLiteral("file|") + targets.at(i))) << targets.at(i).toStdString();
        EXPECT_EQ(FileOf(i + 1), targets.at(i));
        EXPECT_TRUE(targets.at(i).startsWith(lib + QLatin1Char('/')));
        EXPECT_EQ(Content(files.at(i)), before.at(i)) << "a source changed";
    }
    EXPECT_EQ(One("select count(*) from title where preview=1"), "0");
    EXPECT_EQ(One("select count(*) from title where deleted=1"), "0");
    const auto tags = Mutagen(targets.at(0));
    EXPECT_EQ(tags.value("artist"), "Anna Berg");
    EXPECT_EQ(tags.value("album"), "First Light");
    EXPECT_EQ(tags.value("title"), "Morning");
    // A track number may be written with a total, as in "1/2"; only the part before the slash is
    // compared.
    EXPECT_EQ(tags.value("tracknumber").section('/', 0, 0), "1");
    EXPECT_EQ(tags.value("genre"), "Rock");
    // The library root's settings file holds only the base-folder mark.
    const QString root = IniText(lib + QStringLiteral("/Melomk.ini"));
    EXPECT_TRUE(root.contains("BaseFolder=-1")) << root.toStdString();
    // One equals sign means one entry, so nothing but the mark was written.
    EXPECT_EQ(root.count('='), 1) << root.toStdString();
    // Nothing of the run stays behind.
    EXPECT_TRUE(FilesBelow(lib, {"*.mmk-part"}).isEmpty());
    // The journal is there only while a run is under way; one left after a finished run would look
    // like an interrupted one.
    EXPECT_FALSE(QFileInfo::exists(mmktest::TestHome() + QStringLiteral("/.local/share/MeloMK/commit.journal")));
}

TEST_F(CommitTest, DeleteSourceFilesMovesFilesOutOfTheSourceFolder)
{
    const QStringList files = {Mp3("in/a.mp3", "Anna Berg", "Moves", "One", 1), Mp3("in/b.mp3", "Anna Berg", "Moves", "Two", 2)};
    Import(files);
    SetTarget(lib);
    // The setting is given as an argument of this run instead of being stored first.
    const auto r = Cli({"commit", "DeleteSourceFiles=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (int id = 1; id <= 2; ++id) {
        EXPECT_FALSE(QFileInfo::exists(files.at(id - 1)));
        EXPECT_TRUE(QFileInfo::exists(FileOf(id)));
    }
    // The emptied source folder goes, its parent outside the library stays.
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/in")));
    EXPECT_TRUE(QFileInfo::exists(src));
}

TEST_F(CommitTest, PropertyChangesReachTheFileInPlaceAndAfterARename)
{
    if (!mmktest::HaveProgram("flac") || !mmktest::HaveProgram("metaflac"))
        GTEST_SKIP() << "flac missing";
    // The order gives the ids used below: the MP3 is title 1, the FLAC title 2.
    Import({Mp3("a.mp3", "Anna Berg", "Changes", "Before", 1), Flac("b.flac", "Anna Berg", "Changes", "Lossless", 2)});
    SetTarget(lib);
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    const QString mp3 = FileOf(1), flac = FileOf(2);
    for (const QString id : {"1", "2"}) {
        // Each call changes the row in the library only. The file gets the new values with the
        // next commit, which is why the tags are read after it.
        Ok({"call", "TMerge.SetTitleProperty", id, "genre", "Jazz"});
        Ok({"call", "TMerge.SetTitleProperty", id, "rating", "80"});
        Ok({"call", "TMerge.SetTitleProperty", id, "trackgain", "-6.5"});
    }
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Genre, rating and gain are not part of the file name, so the files stay where they are and
    // are tagged in place.
    EXPECT_EQ(FileOf(1), mp3);
    EXPECT_EQ(FileOf(2), flac);
    EXPECT_EQ(Mutagen(mp3).value("genre"), "Jazz");
    const QString flacTags = mmktest::Run("metaflac", {"--show-tag=GENRE", "--show-tag=REPLAYGAIN_TRACK_GAIN", "--show-tag=RATING", flac}).out;
    EXPECT_TRUE(flacTags.contains("GENRE=Jazz")) << flacTags.toStdString();
    // The gain is written with six decimals, so -6.5 in the row is -6.500000 in the file.
    EXPECT_TRUE(flacTags.contains("REPLAYGAIN_TRACK_GAIN=-6.500000")) << flacTags.toStdString();
    EXPECT_TRUE(flacTags.contains("RATING=")) << flacTags.toStdString();
    // Opened without the easy keys, since the gain and the rating are looked up by their ID3
    // frames: a TXXX frame with its description, and POPM.
    const auto py = mmktest::Run("/usr/bin/python3", {"-c", "import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
                                                            "print(f.tags['TXXX:REPLAYGAIN_TRACK_GAIN'].text[0])\n"
                                                            "print([k for k in f.tags.keys() if k.startswith('POPM')])\n", mp3});
    EXPECT_TRUE(py.out.startsWith("-6.500000")) << py.out.toStdString() << py.err.toStdString();
    EXPECT_TRUE(py.out.contains("POPM")) << py.out.toStdString();

    // A new title name gives a new file name: the file moves and keeps its tags.
    Ok({"call", "TMerge.SetTitleProperty", "2", "TrackName", "After"});
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    const QString moved = FileOf(2);
    EXPECT_NE(moved, flac);
    EXPECT_TRUE(moved.contains("After"));
    EXPECT_FALSE(QFileInfo::exists(flac));
    // The items set before the rename are read again from the new path, because a move that wrote
    // only the new title could have lost them.
    const QString movedTags = mmktest::Run("metaflac", {"--show-tag=TITLE", "--show-tag=GENRE", "--show-tag=REPLAYGAIN_TRACK_GAIN", moved}).out;
    EXPECT_TRUE(movedTags.contains("TITLE=After")) << movedTags.toStdString();
    EXPECT_TRUE(movedTags.contains("GENRE=Jazz"));
    EXPECT_TRUE(movedTags.contains("REPLAYGAIN_TRACK_GAIN=-6.500000"));
}

TEST_F(CommitTest, ADeletedTitleLosesItsFileUnlessAnotherTitleNamesIt)
{
    Import({Mp3("a.mp3", "Anna Berg", "Gone", "One", 1), Mp3("b.mp3", "Anna Berg", "Gone", "Two", 2),
            Mp3("c.mp3", "Anna Berg", "Gone", "Three", 3)});
    SetTarget(lib);
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    // Read before the rows are marked, as FileOf passes over deleted titles.
    const QString one = FileOf(1), two = FileOf(2);
    // Title 3 names title 2's file too.
    Ok({"sql", QStringLiteral("update title set filename = (select filename from title where trackid=2) where trackid=3")});
    Ok({"sql", "update title set deleted=1, deletedmanually=1 where trackid in (1, 2)"});
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(one));
    // Title 2 is gone from the library, but title 3 still names this file. Deleting it would leave
    // title 3 without its music.
    EXPECT_TRUE(QFileInfo::exists(two));
    EXPECT_EQ(One("select count(*) from title where trackid in (1, 2)"), "0");
}

TEST_F(CommitTest, AMissingSourceFailsTheTitleUntilItIsBack)
{
    const QStringList files = {Mp3("a.mp3", "Anna Berg", "Lost", "Here", 1), Mp3("b.mp3", "Anna Berg", "Lost", "Away", 2)};
    Import(files);
    SetTarget(lib);
    const QString aside = mmktest::TestHome() + QStringLiteral("/aside.mp3");
    // The file is moved away after the import, so the library still expects it at the old path
    // when the commit starts.
    ASSERT_TRUE(QFile::rename(files.at(1), aside));
    auto r = Cli({"commit"});
    // Exit code 2 stands for a run that went through to its end with failed titles: title 1 is
    // placed all the same.
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("log|101||") + files.at(1) + "|Fehler: Datei konnte nicht kopiert werden. Die angegebene Datei \""
                               + files.at(1) + "\" existiert nicht."))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("summary|committed=1|failed=1")) << r.out.toStdString();
    EXPECT_EQ(One("select commitfailed from title where trackid=2 and main=1"), "1");
    // The title stays a preview, and so the next run takes it up again without a new import.
    EXPECT_EQ(One("select preview from title where trackid=2 and main=1"), "1");
    EXPECT_TRUE(QFileInfo::exists(FileOf(1)));

    ASSERT_TRUE(QFile::rename(aside, files.at(1)));
    r = Cli({"commit"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // Both flags are joined into one text: "00" means neither failed nor still a preview.
    EXPECT_EQ(One("select commitfailed || preview from title where trackid=2 and main=1"), "00");
    EXPECT_TRUE(FileOf(2).startsWith(lib));
    EXPECT_TRUE(QFileInfo::exists(FileOf(2)));
}

TEST_F(CommitTest, AnUnrelatedFileAtTheTargetIsLeftAlone)
{
    Import({Mp3("a.mp3", "Anna Berg", "Crowded", "Spot", 1)});
    SetTarget(lib);
    // Asking for the target tells the test which path to occupy before the commit wants it.
    const QString target = Ok({"target", "1"});
    QDir().mkpath(QFileInfo(target).path());
    const QByteArray stranger("not a song of the library");
    {
        // The inner block closes the file, and so writes its bytes to disk, before the driver
        // looks at it.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stranger);
    }
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Content(target), stranger);
    const QString placed = FileOf(1);
    EXPECT_NE(placed, target);
    // The song goes into the same folder under a longer name that begins with the wanted one.
    EXPECT_EQ(QFileInfo(placed).path(), QFileInfo(target).path());
    EXPECT_TRUE(QFileInfo(placed).completeBaseName().startsWith(QFileInfo(target).completeBaseName())) << placed.toStdString();
    EXPECT_EQ(Mutagen(placed).value("title"), "Spot");
}

// 200 titles; the first run is killed after its 80th file.
TEST_F(CommitTest, AKilledRunIsCompletedByTheNextOne)
{
    // The seed itself is not imported; only its 200 copies are.
    const QString seed = Mp3("seed.mp3", "Anna Berg", "Many", "Seed", 1);
    const QStringList files = Many(seed, 200);
    Import(files);
    SetTarget(lib);

    QProcess p;
    // Started directly and not through Cli, which returns only at the end, whereas this run has to
    // be watched and killed on its way.
    p.start(mmktest::MmkcliPath(), {"commit"});
    ASSERT_TRUE(p.waitForStarted());
    int seen = 0;
    QByteArray pending;
    while (seen < 80 && p.state() == QProcess::Running) {
        // The wait is short so that the loop notices soon when the process has ended by itself.
        p.waitForReadyRead(100);
        pending += p.readAllStandardOutput();
        int nl;
        // Lines come in bursts: counting stops at the 80th.
        while (seen < 80 && (nl = pending.indexOf('\n')) >= 0) {
            if (pending.startsWith("file|"))
                ++seen;
            // Whole lines are taken off the front. A line that has arrived only in part stays in
            // pending until its rest is read, so it is neither lost nor counted twice.
            pending.remove(0, nl + 1);
        }
    }
    // A run that ended by itself would leave nothing to complete, and the rest of the test would
    // prove nothing.
    ASSERT_EQ(seen, 80) << "the run ended before its 80th file";
    ::kill(pid_t(p.processId()), SIGKILL);
    // The killed process must be gone before the next command opens the same library.
    p.waitForFinished();

    // SQLite checks the whole database file here, before the second run writes to it.
    EXPECT_EQ(One("pragma integrity_check"), "ok");
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(One("select count(*) from title where preview=1 or commitfailed=1"), "0");
    const QStringList rows = Sql("select trackid, filename from title where main=1 and deleted=0 order by trackid");
    ASSERT_EQ(rows.size(), 200);
    QSet<QString> paths;
    for (const QString& row : rows) {
        // Everything after the first bar is the path, even if the path has a bar in it.
        const QString path = row.section('|', 1);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        paths.insert(path);
    }
    // A set drops repeated paths, so 200 entries mean that no two titles share a file.
    EXPECT_EQ(paths.size(), 200);
    // Every file once, nothing half-made.
    EXPECT_EQ(FilesBelow(lib, {"*.mp3"}).size(), 200);
    EXPECT_TRUE(FilesBelow(lib, {"*.mmk-part"}).isEmpty());
    // The first and the last title, and the two on either side of the kill: around 80 and 81 a
    // file could have been placed but not tagged, or recorded twice.
    for (int id : {1, 80, 81, 200}) {
        const auto tags = Mutagen(FileOf(id));
        EXPECT_EQ(tags.value("title"), QStringLiteral("Song %1").arg(id, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(tags.value("artist"), "Anna Berg");
    }
}

TEST_F(CommitTest, ASourceRemovedDuringTheRunFailsOnlyItsTitle)
{
    const QStringList files = Many(Mp3("seed.mp3", "Anna Berg", "Many", "Seed", 1), 120);
    Import(files);
    SetTarget(lib);
    QProcess p;
    p.start(mmktest::MmkcliPath(), {"commit"});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray out;
    // The first "file|" line shows that copying has begun. The last of the 120 files is then most
    // likely still waiting, so it can be taken away in the middle of the run.
    while (!out.contains("file|") && p.state() == QProcess::Running) {
        p.waitForReadyRead(50);
        out += p.readAllStandardOutput();
    }
    // The result is kept and checked only after the process has ended, so a failed check does not
    // leave the test while the run is still writing.
    const bool removed = QFile::remove(files.last());
    p.waitForFinished(120000);
    // Output that came after the loop is still in the pipe, among it the summary checked below.
    out += p.readAllStandardOutput();
    ASSERT_TRUE(removed);
    // The run may have been quicker than the removal. Then no title failed, and there is nothing
    // to test.
    if (p.exitCode() == 0 && !out.contains("log|101|"))
        GTEST_SKIP() << "the run took the last file before it was removed";
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(out.contains(("log|101||" + files.last() + "|Fehler: Datei konnte nicht kopiert werden.").toUtf8())) << out.constData();
    EXPECT_TRUE(out.contains("summary|committed=119|failed=1")) << out.constData();
}

// Root only: a small tmpfs as the library.
TEST_F(CommitTest, AFullFileSystemFailsWhatDoesNotFitAndTheNextRunPlacesIt)
{
    if (::geteuid() != 0 || !mmktest::HaveProgram("mount"))
        GTEST_SKIP() << "needs root to mount a tmpfs";
    const QString mnt = mmktest::FreshDir("tiny");
    if (mmktest::Run("mount", {"-t", "tmpfs", "-o", "size=3m", "tmpfs", mnt}).exitCode != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    // The destructor unmounts on every way out of the test, also when an ASSERT returns early. It
    // is set up only after the mount has worked.
    struct Unmount {
        QString m;
        ~Unmount() { mmktest::Run("umount", {m}); }
    } unmount{mnt};
    // Ten noisy files of about 400 KB: some fit, some do not.
    const QString wav = mmktest::TestHome() + "/noise.wav";
    ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "44100", "-c", "2", wav, "synth", "10", "whitenoise"}).exitCode, 0);
    QStringList files;
    for (int i = 1; i <= 10; ++i) {
        const QString out = src + QStringLiteral("/n%1.mp3").arg(i);
        // 320 kbit/s for 10 seconds is 400,000 bytes. Ten such files need about 4 MB, more than
        // the 3 MB of the file system, while several of them do fit.
        ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "320", "--ta", "Anna Berg", "--tl", "Full", "--tt", QStringLiteral("Noise %1").arg(i),
                                        "--tn", QString::number(i), wav, out})
                      .exitCode,
                  0);
        files << out;
    }
    Import(files);
    SetTarget(mnt);
    auto r = Cli({"commit"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString() << r.out.toStdString();
    // Counting "\nfile|" finds lines that follow another one; a match at the very start of the
    // output has no line feed before it and is added by hand.
    const int placed = int(r.out.count("\nfile|") + (r.out.startsWith("file|") ? 1 : 0));
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 10);
    // What does not fit stays at its source: a copy failure, not a placed
    // file without its tags.
    const QStringList logs = Lines(r.out).filter(QRegularExpression("^log\\|"));
    // Each file is either placed or has exactly one log row, so both counts add up to ten.
    EXPECT_EQ(logs.size(), 10 - placed) << r.out.toStdString();
    // 28 is ENOSPC on Linux, the error for a device with no space left.
    for (const QString& l : logs)
        EXPECT_TRUE(l.startsWith("log|101|") && l.contains("(28:")) << l.toStdString();
    EXPECT_TRUE(FilesBelow(mnt, {"*.mmk-part"}).isEmpty());
    // Every file that is there is whole: its title is committed and readable.
    for (const QString& f : FilesBelow(mnt, {"*.mp3"}))
        EXPECT_EQ(Mutagen(f).value("artist"), "Anna Berg") << f.toStdString();

    // A remount with a new size keeps the files already placed, so the second run has to add only
    // the missing ones.
    ASSERT_EQ(mmktest::Run("mount", {"-o", "remount,size=64m", mnt}).exitCode, 0);
    r = Cli({"commit"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(One("select count(*) from title where preview=1 or commitfailed=1"), "0");
    EXPECT_EQ(FilesBelow(mnt, {"*.mp3"}).size(), 10);
}

TEST_F(CommitTest, AFolderThatCannotBeCreatedGivesRow102)
{
    // Called first, so that the import already runs as the ordinary user and the library it makes
    // belongs to that user. The MP3 is made afterwards by the test's own user and therefore opened
    // by hand below.
    AsOrdinaryUser();
    const QString file = Mp3("a.mp3", "Anna Berg", "Locked", "Out", 1);
    ::chmod(QFile::encodeName(file).constData(), 0666);
    ::chmod(QFile::encodeName(src).constData(), 0777);
    Import({file});
    // Without write permission for anybody, nothing can be created inside this folder. The target
    // lies one level deeper, at a folder that does not exist yet, so the commit has to try to make
    // it.
    const QString locked = mmktest::FreshDir("locked");
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    SetTarget(locked + QStringLiteral("/music"));
    const auto r = Cli({"commit"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString() << r.out.toStdString();
    // 13 is EACCES, permission denied. The row names the folder that could not be made; its path
    // is escaped because it becomes part of a pattern.
    EXPECT_TRUE(Lines(r.out).filter(QRegularExpression("^log\\|102\\|" + QRegularExpression::escape(locked)
                                                       + "/music/.*\\|\\|Fehler: Ordner konnte nicht angelegt werden\\. \\(13:"))
                    .size()
                == 1)
        << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).filter(QRegularExpression("^log\\|101\\|")).isEmpty()) << "the folder's row is the title's only one";
    EXPECT_EQ(One("select commitfailed from title where trackid=1 and main=1"), "1");
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(CommitTest, AReadOnlyFileIsAFailedTitleWithTheReason)
{
    Import({Mp3("a.mp3", "Anna Berg", "Guarded", "Shut", 1)});
    SetTarget(lib);
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    // The first commit puts the file into the library while it can still be written; only the
    // later change of its tags is to fail.
    const QString file = FileOf(1);
    Ok({"call", "TMerge.SetTitleProperty", "1", "genre", "Blues"});
    AsOrdinaryUser();
    // The mode is set after AsOrdinaryUser, which opens every file of the test home to 0777 and
    // would undo it. The change of user matters as well, because root may write to a file of mode
    // 0444.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    const auto r = Cli({"commit"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString() << r.out.toStdString();
    const QStringList rows = Lines(r.out).filter("log|104|");
    ASSERT_EQ(rows.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(rows.first().startsWith("log|104|" + file + "||Fehler: ID-Tags konnten nicht gesetzt werden. ")) << rows.first().toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("summary|committed=0|failed=1"))) << r.out.toStdString();
    EXPECT_EQ(One("select commitfailed from title where trackid=1 and main=1"), "1");
    // The library row says Blues, but the file still has its old genre. The failed flag above is
    // what marks the difference.
    EXPECT_NE(Mutagen(file).value("genre"), "Blues");
}

TEST_F(CommitTest, ATargetLongerThan2000CharactersGivesRow105)
{
    Import({Mp3("a.mp3", "Anna Berg", "Far", "Away", 1)});
    QString deep = lib;
    // Each step adds a slash and 200 letters, 201 characters in all. One long name would not do,
    // as Linux file systems usually allow 255 bytes for a name, while a path may have up to 4096.
    while (deep.size() < 2100)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    // The folders are made beforehand, so the length of the path is what fails and not the
    // creation of a folder.
    ASSERT_TRUE(QDir().mkpath(deep));
    SetTarget(deep);
    const auto r = Cli({"commit"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    const QStringList rows = Lines(r.out).filter("log|105|");
    ASSERT_EQ(rows.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(rows.first().contains("Hinweis: Datei konnte nicht umbenannt werden.: ")) << rows.first().toStdString();
    // The third field of the row is the path itself, and it is not shortened in the log.
    EXPECT_GT(rows.first().section('|', 2, 2).size(), 2000);
    EXPECT_EQ(One("select commitfailed from title where trackid=1 and main=1"), "1");
}

TEST_F(CommitTest, IgnoreReadOnlyFlagKeepsAReadOnlyFileReadOnlyAfterTagging)
{
    Import({Mp3("a.mp3", "Anna Berg", "Guarded", "Still", 1)});
    SetTarget(lib);
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    const QString file = FileOf(1);
    // Set after the first commit, so the file is read-only only when its tags are due to change.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    Ok({"call", "TMerge.SetTitleProperty", "1", "genre", "Blues"});
    const auto r = Cli({"commit", "IgnoreReadOnlyFlag=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(FileOf(1), file);
    EXPECT_EQ(Mutagen(file).value("genre"), "Blues");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // 0222 covers the write bits of owner, group and others. A result of 0 shows that the run did
    // not leave the file writable after tagging it.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

// Each kind of title lands exactly where "mmkcli target" said before the run:
// the commit's own preparation (disc numbering of preview albums, the
// compilation masks, the unknown-name texts) must not move it elsewhere.
TEST_F(CommitTest, EveryKindOfTitleLandsWhereTargetSaid)
{
    // Both settings are stored before any target is asked for, so the target command and the
    // commit work by the same rules.
    Ok({"settings", "set", "UseSubfolderForMultiDiscAlbum", "3"});
    Ok({"settings", "set", "MaskAlbumSampler", "%Year% %Album%"});
    struct Case {
        const char* what;
        QStringList files;
        QString sql; // turns the imported album into the case, when needed
    };
    const QString bare = src + QStringLiteral("/bare/untagged.mp3");
    QDir().mkpath(QFileInfo(bare).path());
    // No tag options are given, so the file has no names at all; its 2-second tone sets it apart
    // from the other fixtures.
    ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", Wav(2), bare}).exitCode, 0);
    const QList<Case> cases = {
        {"second disc", {Mp3("d/1.mp3", "Disc Band", "Live Set (CD 2)", "Part One", 1), Mp3("d/2.mp3", "Disc Band", "Live Set (CD 2)", "Part Two", 2)}, {}},
        {"compilation", {Mp3("c/1.mp3", "Cara Vox", "Summer Mix", "Sun", 1), Mp3("c/2.mp3", "Dan Eel", "Summer Mix", "Sea", 2)},
         "update album set sampler=1, folderid=2 where albumname='Summer Mix'"},
        {"untagged", {bare}, {}},
        {"no names at all", {}, {}},
    };
    // The id the next imported title will get. It is 1 for the second disc, 3 for the compilation,
    // 5 for the untagged file, 6 for the title without names, and 7 at the end, so the loops below
    // run from 1 to 6.
    int next = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.files.isEmpty()) {
            // A title whose artist, album and title are all empty.
            const QString other = src + QStringLiteral("/bare/empty.mp3");
            ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "32", Wav(3), other}).exitCode, 0);
            EXPECT_TRUE(Ok({"import", other}).startsWith("notag|"));
            // The import may have filled in names of its own, so all three are emptied in the
            // library. Artist and album are found through the title's row.
            Ok({"sql", QStringLiteral("update title set trackname='', tracknumber=0 where trackid=%1").arg(next)});
            Ok({"sql", QStringLiteral("update artist set artistname='' where artistid=(select artistid from title where trackid=%1)").arg(next)});
            Ok({"sql", QStringLiteral("update album set albumname='' where albumid=(select albumid from title where trackid=%1)").arg(next)});
        } else {
            const QString out = Ok(QStringList{"import"} + c.files);
            // Files with and without tags are answered with different words, and both kinds count
            // as imported here.
            EXPECT_EQ(Lines(out).filter(QRegularExpression("^(imported|notag)\\|")).size(), c.files.size()) << out.toStdString();
        }
        if (!c.sql.isEmpty())
            Ok({"sql", c.sql});
        next += c.files.isEmpty() ? 1 : int(c.files.size());
    }
    SetTarget(lib);
    // The disc numbers of all albums in one text, compared again after the questions: asking for a
    // target must not number the discs as the commit does.
    const QString before = One("select group_concat(discnumber || '/' || disccount) from album");
    QStringList said;
    // Built in the form of the commit's own lines, so both lists can be compared directly.
    for (int id = 1; id < next; ++id)
        said << QStringLiteral("file|") + Ok({"target", QString::number(id)});
    EXPECT_EQ(One("select group_concat(discnumber || '/' || disccount) from album"), before) << "asking changed the library";
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList placed = Lines(r.out).filter(QRegularExpression("^file\\|"));
    // Compares the order too: the commit has to report the titles by rising id.
    EXPECT_EQ(placed, said);
    for (int id = 1; id < next; ++id)
        EXPECT_TRUE(QFileInfo::exists(FileOf(id))) << FileOf(id).toStdString();
    // The disc number comes from "(CD 2)" in the album name, and the setting above turns it into a
    // folder.
    EXPECT_TRUE(FileOf(1).contains(QStringLiteral("/disc 2/"))) << FileOf(1).toStdString();
}

// A title marked deleted by nothing but its flag loses its file too.
TEST_F(CommitTest, ATitleMarkedDeletedByItsFlagAloneLosesItsFile)
{
    Import({Mp3("a.mp3", "Anna Berg", "Flags", "One", 1), Mp3("b.mp3", "Anna Berg", "Flags", "Two", 2)});
    SetTarget(lib);
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    const QString one = FileOf(1), two = FileOf(2);
    // Unlike the earlier test, deletedmanually is left as it was, so the deleted flag has to be
    // enough for the file to go.
    Ok({"sql", "update title set deleted=1 where trackid=1"});
    const auto r = Cli({"commit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(one));
    EXPECT_TRUE(QFileInfo::exists(two));
    EXPECT_EQ(One("select count(*) from title where trackid=1"), "0");
}

// Sources on another file system: each is copied whole, then removed.
TEST_F(CommitTest, MovesAcrossFileSystemsLeaveWholeTargetsAndNoSources)
{
    struct stat shm, home;
    // Equal device numbers mean one file system, where a move would be a plain rename and nothing
    // would be copied.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(lib).constData(), &home) != 0 || shm.st_dev == home.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The folder is removed with its contents when the test ends, also after a failed check.
    QTemporaryDir far(QStringLiteral("/dev/shm/mmk-commit-XXXXXX"));
    ASSERT_TRUE(far.isValid());
    QStringList files;
    QList<QByteArray> audio;
    for (int i = 1; i <= 3; ++i) {
        const QString made = Mp3(QStringLiteral("x%1.mp3").arg(i), "Anna Berg", "Far Away", QStringLiteral("Song %1").arg(i), i);
        const QString moved = far.path() + QStringLiteral("/x%1.mp3").arg(i);
        // The test's own move crosses file systems as well, so copy and remove stand ready if the
        // rename fails.
        ASSERT_TRUE(QFile::rename(made, moved) || (QFile::copy(made, moved) && QFile::remove(made)));
        files << moved;
        const QByteArray whole = Content(moved);
        // Tags lie at the ends of an MP3, so 2000 bytes from the middle survive the tagging.
        // Finding them in the placed file shows that the audio arrived unchanged, although the
        // files as a whole differ.
        audio << whole.mid(whole.size() / 2, 2000); // audio only: the tags change
    }
    Import(files);
    SetTarget(lib);
    const auto r = Cli({"commit", "DeleteSourceFiles=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(QFileInfo::exists(files.at(i)));
        const QString placed = FileOf(i + 1);
        EXPECT_TRUE(placed.startsWith(lib + QLatin1Char('/'))) << placed.toStdString();
        EXPECT_TRUE(Content(placed).contains(audio.at(i))) << placed.toStdString();
        EXPECT_EQ(Mutagen(placed).value("title"), QStringLiteral("Song %1").arg(i + 1));
    }
    EXPECT_TRUE(FilesBelow(lib, {"*.mmk-part"}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(mmktest::TestHome() + QStringLiteral("/.local/share/MeloMK/commit.journal")));
}

// ReplayGain items: placed files get them like files tagged in place; a track
// gain of -90 removes the items, an album gain of -90 leaves the album item.
TEST_F(CommitTest, GainItemsFollowTheRowsForPlacedAndInPlaceFiles)
{
    if (!mmktest::HaveProgram("flac") || !mmktest::HaveProgram("metaflac"))
        GTEST_SKIP() << "flac missing";
    const QString file = Flac("g.flac", "Anna Berg", "Gains", "Loud", 1);
    // The album gain is in the file before the import, so the cases below can show whether the
    // commit leaves such an item alone.
    ASSERT_EQ(mmktest::Run("metaflac", {"--set-tag=REPLAYGAIN_ALBUM_GAIN=-3.000000", file}).exitCode, 0);
    Import({file});
    SetTarget(lib);
    auto gains = [](const QString& f) {
        return mmktest::Run("metaflac", {"--show-tag=REPLAYGAIN_TRACK_GAIN", "--show-tag=REPLAYGAIN_ALBUM_GAIN", f}).out;
    };
    // Placed by a copy: the row's track gain reaches the new file.
    Ok({"call", "TMerge.SetTitleProperty", "1", "trackgain", "-4.25"});
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    const QString placed = FileOf(1);
    // If the file had stayed at its source, the checks below would compare it with itself.
    ASSERT_NE(placed, file);
    EXPECT_TRUE(gains(placed).contains("REPLAYGAIN_TRACK_GAIN=-4.250000")) << gains(placed).toStdString();
    EXPECT_TRUE(gains(file).isEmpty() || !gains(file).contains("TRACK")) << "the source changed";

    struct Case {
        const char* trackGain;
        const char* albumGain;
        const char* trackItem; // expected item text, or nullptr when none
        const char* albumItem;
    };
    // The cases run one after another on the same file. The second takes away the track item that
    // the first has set, and the third has to bring it back.
    const Case cases[] = {
        {"-6.5", "-3", "REPLAYGAIN_TRACK_GAIN=-6.500000", "REPLAYGAIN_ALBUM_GAIN=-3.000000"},
        {"-90", "-3", nullptr, "REPLAYGAIN_ALBUM_GAIN=-3.000000"},
        // No album gain in the row: the file's album item stays as it is.
        {"-1.5", "-90", "REPLAYGAIN_TRACK_GAIN=-1.500000", "REPLAYGAIN_ALBUM_GAIN=-3.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trackGain) + " / " + c.albumGain);
        Ok({"call", "TMerge.SetTitleProperty", "1", "trackgain", c.trackGain});
        Ok({"call", "TMerge.SetTitleProperty", "1", "albumgain", c.albumGain});
        ASSERT_EQ(Cli({"commit"}).exitCode, 0);
        // Only gains have changed, so the file is tagged where it lies.
        EXPECT_EQ(FileOf(1), placed);
        const QString g = gains(placed);
        if (c.trackItem)
            EXPECT_TRUE(g.contains(QLatin1String(c.trackItem))) << g.toStdString();
        else
            EXPECT_FALSE(g.contains("REPLAYGAIN_TRACK_GAIN")) << g.toStdString();
        if (c.albumItem) {
            EXPECT_TRUE(g.contains(QLatin1String(c.albumItem))) << g.toStdString();
        }
    }
}

// Album names that only say the album is unknown never reach the tag.
TEST_F(CommitTest, UnknownAlbumNamesAreNotWrittenToTheTag)
{
    Import({Mp3("a.mp3", "Anna Berg", "Real Name", "Song", 1)});
    SetTarget(lib);
    ASSERT_EQ(Cli({"commit"}).exitCode, 0);
    // The album item is there at first, as "Real Name", so the first round has to remove it and
    // not just leave it out. The last round shows that a real name is written again.
    const struct {
        const char* album;
        const char* tag; // nullptr: no album item
    } cases[] = {{"Unknown Album", nullptr}, {"Neues Album", nullptr}, {"Unbekanntes Album", nullptr}, {"Known Album", "Known Album"}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.album);
        Ok({"sql", QStringLiteral("update album set albumname='%1' where albumid=(select albumid from title where trackid=1)").arg(c.album)});
        // A new genre in each round makes the title due for tagging. Found in the file below, it
        // proves that the tags were written and that a missing album item is no sign of a skipped
        // file.
        Ok({"call", "TMerge.SetTitleProperty", "1", "genre", QStringLiteral("Genre %1").arg(++round)});
        const auto r = Cli({"commit"});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const auto tags = Mutagen(FileOf(1));
        EXPECT_EQ(tags.value("genre"), QStringLiteral("Genre %1").arg(round));
        if (c.tag)
            EXPECT_EQ(tags.value("album"), QString::fromUtf8(c.tag));
        else
            EXPECT_FALSE(tags.contains("album")) << tags.value("album").toStdString();
    }
}

} // namespace

// A title that a duplicate replaced: its file goes with the commit only when
// the files are moved; left in place, it may be the one the library keeps
// for the duplicate, whatever the setting "delete duplicates" says.
TEST_F(CommitTest, FilesLeftInPlaceKeepTheFileOfAReplacedDuplicate)
{
    Import({Mp3("a.mp3", "Anna Berg", "Twice", "One", 1)});
    SetTarget(lib);
    // With MoveFiles=0 the title is committed where it lies, and its file stays in the source
    // folder.
    ASSERT_EQ(Cli({"commit", "MoveFiles=0"}).exitCode, 0);
    const struct {
        const char* move;
        int trackId;
        bool kept;
    } cases[] = {{"MoveFiles=0", 99, true}, {"MoveFiles=1", 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        // A real file with the same tags as title 1, under a new name for each case, since the
        // second case deletes its file.
        const QString dup = Mp3(QStringLiteral("dup%1.mp3").arg(c.trackId), "Anna Berg", "Twice", "One", 1);
        // Puts in the row of a replaced duplicate: deleted but not by hand, still a preview, with
        // the artist and album of title 1. The ids 99 and 100 are far from those given by the
        // import.
        Ok({"sql", QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, main, deleted, preview, "
                                  "deletedmanually) select %1, artistid, albumid, 'One', '%2', 1, 1, 1, 0 from title where trackid = 1")
                       .arg(c.trackId)
                       .arg(dup)});
        const auto r = Cli({"commit", QString::fromLatin1(c.move)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(QFileInfo::exists(dup), c.kept);
    }
}
