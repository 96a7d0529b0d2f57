// "mmkcli sync": a library of three imported titles carried to a folder
// target and to a folder-backed device, kept in step both ways.
#include "LibrarySyncFixture.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

#include <unistd.h>

namespace {

using namespace librarysync;

// Both runs use the same target and the second depends on what the first one left there. The
// count, the log, the files on disk and the assignment rows are checked separately, since a run
// could report three copies and still record wrong names.
TEST_F(SyncTest, FirstRunCopiesTheLibrarySecondRunCopiesNothing)
{
    if (IsSkipped())
        return;
    // Later counts in this test rest on exactly three titles being assigned to Car, so a wrong
    // starting state stops the test here instead of showing up as a confusing copy count.
    ASSERT_EQ(Sql(QStringLiteral("select count(*) from tagrel r join tags t on t.tagid = r.tagid where t.tagname = 'Car'")),
              QStringLiteral("3"));
    auto run = Sync(target);
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3"));
    EXPECT_EQ(run.value(QStringLiteral("completed")), QStringLiteral("True"));
    const QStringList copied = FilesBelow(target);
    ASSERT_EQ(copied.size(), 3) << copied.join(QLatin1Char(',')).toStdString();
    for (const QString& f : copied)
        EXPECT_TRUE(f.endsWith(QLatin1String(".mp3")));
    EXPECT_TRUE(QFileInfo(run.value(QStringLiteral("log"))).fileName() == QStringLiteral("Sync_Car.txt"));
    const QStringList log = ReadLog(run.value(QStringLiteral("log")));
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log.at(0).startsWith(QStringLiteral("Protokoll des Synchronisationslaufs vom ")));
    EXPECT_EQ(log.at(1), QString(67, QLatin1Char('-')));
    const QStringList kopiert = LogLinesWith(run, QStringLiteral("Kopiert"));
    ASSERT_EQ(kopiert.size(), 3);
    // Log fields are separated by tabs. Section 2 is the third field and what follows it, so the
    // check skips the first two fields and looks at the path on the target, which has to lie below
    // the target folder.
    EXPECT_TRUE(kopiert.at(0).section(QLatin1Char('\t'), 2).startsWith(target + QLatin1Char('/')));
    // Every assignment holds its file's name on the target.
    const QStringList recorded = Sql(QStringLiteral("select r.filename from tagrel r join tags t on t.tagid = r.tagid "
                                                    "where t.tagname = 'Car' order by r.filename"))
                                     .split(QLatin1Char('\n'));
    // The rows come back sorted by name and are compared position by position, so FilesBelow has
    // to give its relative paths in the same order. Putting the same prefix before each path does
    // not change that order.
    QStringList expected;
    for (const QString& f : copied)
        expected << target + QLatin1Char('/') + f;
    EXPECT_EQ(recorded, expected);

    run = Sync(target);
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("0"));
    EXPECT_TRUE(LogLinesWith(run, QStringLiteral("Kopiert")).isEmpty());
    // Copied titles get a log line each, while unchanged ones are summed up in one line that
    // carries their number. The whole list is compared, so a second such line would fail too.
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Nicht geändert")), QStringList({QStringLiteral("Nicht geändert\t3 Titel")}));
    EXPECT_EQ(FilesBelow(target), copied);
}

// A run that stops after its copies went into place but before their batch
// named them leaves copies that no row names: the next run finds them
// current, copies nothing and names them.
TEST_F(SyncTest, ACurrentCopyThatNoRowNamesIsNamedWithoutACopy)
{
    if (IsSkipped())
        return;
    auto run = Sync(target);
    ASSERT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3"));
    const QString named = QStringLiteral("select r.filename from tagrel r join tags t on t.tagid = r.tagid "
                                         "where t.tagname = 'Car' order by r.filename");
    // The names from the real run are kept as the reference. The last check compares against them,
    // so naming a copy again has to give exactly the path that copying it gave.
    const QString rows = Sql(named);
    Sql(QStringLiteral("update tagrel set filename = ''"));
    // A test run only reports.
    run = Sync(target, {QStringLiteral("SimulateOnly=1")});
    EXPECT_EQ(run.value(QStringLiteral("unchanged")), QStringLiteral("3"));
    // The simulated run already counts the three copies as unchanged, yet the names have to stay
    // blank: recognising a copy and writing its name to the row are separate, and a simulation
    // stops before the second.
    EXPECT_TRUE(Sql(named).isEmpty());
    run = Sync(target);
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("0"));
    EXPECT_EQ(run.value(QStringLiteral("unchanged")), QStringLiteral("3"));
    EXPECT_EQ(Sql(named), rows);
}

// A copy is current only while its first 20 KB are its source's: a source
// changed there (size and modification time kept, as a gain tool that keeps
// the file's time leaves it) and a copy changed there are both copied again;
// the other titles stay as they are.
TEST_F(SyncTest, ACopyWhoseHeadDiffersFromItsSourceIsCopiedAgain)
{
    if (IsSkipped())
        return;
    auto run = Sync(target);
    ASSERT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3"));
    auto overwrite = [](const QString& path, const QByteArray& bytes) {
        const QFileInfo before(path);
        const QDateTime modified = before.lastModified();
        QFile f(path);
        // ReadWrite keeps the existing content. Opening with WriteOnly alone would truncate the
        // file, and the size comparison at the end of the lambda would fail.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The changed bytes have to fall inside the compared head. A file of 10000 bytes is
        // changed at 5000, one of 100000 bytes at 12000; the seven bytes written there end at
        // 12007, well below 20 KB. Taking half the size for short files also keeps the write from
        // lengthening them.
        ASSERT_TRUE(f.seek(qMin<qint64>(before.size() / 2, 12000)));
        ASSERT_EQ(f.write(bytes), bytes.size());
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        f.close();
        ASSERT_EQ(QFileInfo(path).size(), before.size());
    };
    auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Finds the copy through the assignment row, not by guessing its file name. A title may hold
    // the given path in either of two columns, so both are compared; a single arg call fills both
    // places of %1. The result is one path only while the title has one assignment.
    auto copyOf = [&](const QString& source) {
        return Sql(QStringLiteral("select r.filename from tagrel r join title t on t.trackid = r.trackid "
                                  "where t.filename = '%1' or t.sourcefilename = '%1'").arg(source));
    };
    // Two different titles are touched, one on the source side and one on the target side, so that
    // each kind of change must be noticed on its own. Of three titles that makes two copies and
    // one unchanged.
    const QString changedSource = files.at(0);
    const QString changedCopy = copyOf(files.at(1));
    ASSERT_TRUE(QFileInfo::exists(changedCopy)) << changedCopy.toStdString();
    overwrite(changedSource, QByteArrayLiteral("changed"));
    overwrite(changedCopy, QByteArrayLiteral("damaged"));

    run = Sync(target);
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("2"));
    EXPECT_EQ(run.value(QStringLiteral("unchanged")), QStringLiteral("1"));
    // Still three files: a renewed copy replaces the old one and does not land beside it under
    // another name.
    EXPECT_EQ(FilesBelow(target).size(), 3);
    // In both cases the library's file wins. The changed source reaches the target, and the
    // damaged copy is overwritten from its source instead of travelling back.
    for (const QString& source : std::as_const(files))
        EXPECT_EQ(contents(copyOf(source)), contents(source)) << source.toStdString();
    run = Sync(target);
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("0"));
    EXPECT_EQ(run.value(QStringLiteral("unchanged")), QStringLiteral("3"));
}

// The same missing folder is used twice, first with the answer No and then with Yes. The order
// matters, because the second half needs the folder to be still absent after the first.
TEST_F(SyncTest, ATargetFolderThatDoesNotExistIsNamedAndMadeWhenTheUserWants)
{
    if (IsSkipped())
        return;
    const QString missing = target + QStringLiteral("/Auto/Musik");
    // The record of questions lies in a folder of its own, so it is not among the files counted
    // below the target.
    const QString questions = mmktest::FreshDir(QStringLiteral("syncquestions")) + QStringLiteral("/asked.txt");
    // The destructor clears both variables on the way out, also when an ASSERT leaves the test
    // early. Without it a prepared answer would stay in the process environment for the tests that
    // run afterwards.
    struct TEnv {
        ~TEnv()
        {
            qunsetenv("MMK_ANSWERS");
            qunsetenv("MMK_QUESTIONS");
        }
    } env;
    qputenv("MMK_QUESTIONS", questions.toUtf8());
    // No: nothing is made or copied, and no free-space question follows.
    qputenv("MMK_ANSWERS", "No");
    auto run = Sync(missing);
    EXPECT_EQ(run.value(QStringLiteral("completed")), QStringLiteral("False"));
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("0"));
    EXPECT_TRUE(run.value(QStringLiteral("error")).contains(QStringLiteral("existiert nicht"))) << run.value(QStringLiteral("error")).toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    QFile asked(questions);
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(asked.readAll());
    asked.close();
    EXPECT_TRUE(text.contains(QStringLiteral("Das Zielverzeichnis \"") + missing + QStringLiteral("\" existiert nicht."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Möchten Sie es anlegen?")));
    EXPECT_FALSE(text.contains(QStringLiteral("verfügbar"))) << text.toStdString();
    // Yes: the folder is made and the titles go into it.
    qputenv("MMK_ANSWERS", "Yes");
    run = Sync(missing);
    EXPECT_EQ(run.value(QStringLiteral("completed")), QStringLiteral("True"));
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3"));
    EXPECT_EQ(FilesBelow(missing).size(), 3);
}

// Back-sync reads a missing file as a wish to remove the title from the assignment. That is only
// meaningful once copies were made, so the test goes from an empty target through a filling run to
// one deleted file.
TEST_F(SyncTest, BackSyncMarksADeletedFileAndAnEmptyTargetRemovesNothing)
{
    if (IsSkipped())
        return;
    // An empty target: the first run never empties the library.
    auto run = Sync(target, {QStringLiteral("BacksyncMode=1"), QStringLiteral("SimulateOnly=1")});
    EXPECT_EQ(run.value(QStringLiteral("removed")), QStringLiteral("0"));
    run = Sync(target, {QStringLiteral("BacksyncMode=1")});
    EXPECT_EQ(run.value(QStringLiteral("removed")), QStringLiteral("0"));
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3"));
    const QStringList copied = FilesBelow(target);
    ASSERT_EQ(copied.size(), 3);
    // Deleted directly on disk, behind the library's back: the assignment row still names the
    // file, and this difference is what the next run has to find.
    ASSERT_TRUE(QFile::remove(target + QLatin1Char('/') + copied.at(0)));
    run = Sync(target, {QStringLiteral("BacksyncMode=1")});
    EXPECT_EQ(run.value(QStringLiteral("removed")), QStringLiteral("1"));
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Aus Bibliothek entfernt")).size(), 1);
    // Removal sets a flag on the assignment row; the row itself stays and can still be counted.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from tagrel r join tags t on t.tagid = r.tagid where t.tagname = 'Car' "
                                 "and r.deleted = 1")),
              QStringLiteral("1"));
    // Three copies less the deleted one: the run that marks the row must not also copy the title
    // back to the target.
    EXPECT_EQ(FilesBelow(target).size(), 2);
    // The titles themselves stay in the library.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where deleted = 0")), QStringLiteral("3"));
}

TEST_F(SyncTest, AStrayFileIsOnlyLoggedInATestRunAndGoesWithoutIt)
{
    if (IsSkipped())
        return;
    // The first run puts the three copies in place and names them in the rows, so that afterwards
    // the stray file is the one on the target that no row names.
    Sync(target);
    const QString stray = target + QStringLiteral("/stray.mp3");
    // The stray file has the same bytes as a title of the library. Having familiar content does
    // not keep it; what counts is that no assignment names this path.
    QFile::copy(files.at(0), stray);
    // A folder beside the target that only shares its name's beginning.
    const QString sibling = target + QStringLiteral("2/keep.mp3");
    QDir().mkpath(QFileInfo(sibling).path());
    QFile::copy(files.at(0), sibling);
    // The two numbers catch different changes: the count moves when a row is added or dropped, the
    // sum when a deleted flag is set or cleared.
    const QString before = Sql(QStringLiteral("select count(*), sum(deleted) from tagrel"));
    auto run = Sync(target, {QStringLiteral("AllowDelete=1"), QStringLiteral("SimulateOnly=1")});
    EXPECT_TRUE(QFileInfo::exists(stray));
    // The simulated run has to log the same line as the real one further down, so its log can be
    // read as a preview of what would be deleted.
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Gelöscht")), QStringList({QStringLiteral("Gelöscht\t") + stray}));
    EXPECT_EQ(Sql(QStringLiteral("select count(*), sum(deleted) from tagrel")), before);
    run = Sync(target, {QStringLiteral("AllowDelete=1")});
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Gelöscht")), QStringList({QStringLiteral("Gelöscht\t") + stray}));
    EXPECT_TRUE(QFileInfo::exists(sibling));
    EXPECT_EQ(FilesBelow(target).size(), 3);
}

TEST_F(SyncTest, ANewFileOnTheTargetIsImportedAndFolderPlaylistsAreWritten)
{
    if (IsSkipped())
        return;
    Sync(target, {QStringLiteral("CreatePlaylists=1")});
    QStringList playlists;
    for (const QString& f : FilesBelow(target))
        if (f.endsWith(QLatin1String(".m3u")))
            playlists << f;
    // The three titles share one folder on the target, hence a single playlist, and the slash in
    // the next check shows that it lies in that subfolder and not directly in the target.
    ASSERT_EQ(playlists.size(), 1);
    EXPECT_TRUE(playlists.at(0).endsWith(QLatin1String("/playlist.m3u")));
    QFile pl(target + QLatin1Char('/') + playlists.at(0));
    ASSERT_TRUE(pl.open(QIODevice::ReadOnly));
    // Splitting on runs of CR and LF accepts either line ending. Each remaining line is counted,
    // so three entries also mean that the playlist has no header line.
    const QStringList entries = QString::fromUtf8(pl.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    EXPECT_EQ(entries.size(), 3);

    const QString wav = music + QStringLiteral("/tone2.wav");
    const QString fresh = importtest::ToneMp3(wav, target + QStringLiteral("/New/fresh.mp3"), QStringLiteral("Bert"),
                                              QStringLiteral("Found"), QStringLiteral("Fresh"), 1);
    // AllowDelete is on together with ImportNewFiles. No row names the new file at this point,
    // just like the stray file in the test before, so the import has to claim it; three
    // assignments plus this one give the four expected below.
    auto run = Sync(target, {QStringLiteral("ImportNewFiles=1"), QStringLiteral("AllowDelete=1"),
                             QStringLiteral("AutoPlaylistName=1"), QStringLiteral("CreatePlaylists=1")});
    EXPECT_EQ(run.value(QStringLiteral("imported")), QStringLiteral("1")) << run.value(QStringLiteral("error")).toStdString();
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Hinzugefügt")), QStringList({QStringLiteral("Hinzugefügt\t") + fresh}));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from tagrel r join tags t on t.tagid = r.tagid where t.tagname = 'Car' "
                                 "and r.deleted = 0")),
              QStringLiteral("4"));
    bool named = false;
    // With AutoPlaylistName the playlist is called after the tags of the titles in its folder,
    // here Bert and Found, instead of the fixed playlist.m3u of the first run.
    for (const QString& f : FilesBelow(target))
        named = named || f.endsWith(QLatin1String("Bert - Found.m3u"));
    EXPECT_TRUE(named) << ReadLog(run.value(QStringLiteral("log"))).join(QLatin1Char('\n')).toStdString() << FilesBelow(target).join(QLatin1Char(',')).toStdString();
}

TEST_F(SyncTest, TranscodingOnTheWayWritesMp3WithTags)
{
    if (IsSkipped())
        return;
    if (!mmktest::HaveProgram(QStringLiteral("flac")))
        GTEST_SKIP() << "flac missing";
    const QString wav = music + QStringLiteral("/tone3.wav");
    // The null input of sox with synth makes one second of a 330 Hz tone, so the test needs no
    // audio file of its own.
    mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "1", "sine", "330"});
    const QString flac = music + QStringLiteral("/lossless.flac");
    auto r = mmktest::Run(QStringLiteral("flac"), {"--silent", "-f", "-T", "ARTIST=Clara", "-T", "ALBUM=Waves", "-T",
                                                   "TITLE=Deep", "-T", "TRACKNUMBER=4", "-o", flac, wav});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The FLAC file becomes the fourth title to carry over, which is why the run below copies four
    // and not three.
    Import({flac});
    auto run = Sync(target, {QStringLiteral("Transcode=1"), QStringLiteral("Extension=mp3")});
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("4")) << run.value(QStringLiteral("error")).toStdString();
    // Stays empty when no file name on the target contains the title Deep; the ASSERT after the
    // loop then stops the test before ffprobe is given an empty path.
    QString mp3;
    for (const QString& f : FilesBelow(target)) {
        EXPECT_FALSE(f.endsWith(QLatin1String(".flac"))) << f.toStdString();
        if (f.contains(QLatin1String("Deep")))
            mp3 = target + QLatin1Char('/') + f;
    }
    ASSERT_TRUE(mp3.endsWith(QLatin1String(".mp3"))) << mp3.toStdString();
    // The extension alone proves nothing about the content, so ffprobe reports the real container
    // format. It prints key=value lines, and searching for the value with its equals sign works
    // however the tag key is written.
    r = mmktest::Run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags=artist,title:format=format_name",
                                                 "-of", "default=nw=1", mp3});
    EXPECT_TRUE(r.out.contains(QStringLiteral("format_name=mp3"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("=Clara"))) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("=Deep"))) << r.out.toStdString();
    // Current without a content comparison: the next run copies nothing.
    run = Sync(target, {QStringLiteral("Transcode=1"), QStringLiteral("Extension=mp3")});
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("0"));
}

TEST_F(SyncTest, BadInputGivesALogLineAndTheRunGoesOn)
{
    if (IsSkipped())
        return;
    // A title whose source vanished, and one with a name of 300 bytes.
    ASSERT_TRUE(QFile::remove(files.at(1)));
    const QString longTitle = QString(150, QChar(0x00E4));  // 300 bytes of UTF-8
    const QString wav = music + QStringLiteral("/tone4.wav");
    Import({importtest::ToneMp3(wav, music + QStringLiteral("/long.mp3"), QStringLiteral("Anna"), QStringLiteral("Drive"),
                                longTitle, 9)});
    // Taken after the source file was removed and the long title imported, so it includes the
    // title whose file is gone. The comparison at the end shows that a failed copy does not drop a
    // title from the library.
    const QString libraryBefore = Sql(QStringLiteral("select count(*) from title where deleted = 0"));
    // The mask builds the file name from the title alone, which brings the 300 bytes straight into
    // one path component. Four titles less the one without a source give three copies.
    auto run = Sync(target, {QStringLiteral("StandardMask=%title%")});
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3")) << run.value(QStringLiteral("error")).toStdString();
    // No line break means exactly one error line, the one for the vanished source; the long name
    // must be shortened without being reported as an error.
    EXPECT_EQ(run.value(QStringLiteral("error")).count(QLatin1Char('\n')), 0);
    EXPECT_TRUE(run.value(QStringLiteral("error")).contains(files.at(1))) << run.value(QStringLiteral("error")).toStdString();
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Fehler: Datei konnte nicht kopiert werden.")).size(), 1);
    // The limit of 255 holds for each part of a path and counts bytes, not characters. An ä takes
    // two bytes in UTF-8, so a name of 150 of them has to be cut even though it looks short
    // enough.
    for (const QString& f : FilesBelow(target))
        for (const QString& part : f.split(QLatin1Char('/')))
            EXPECT_LE(part.toUtf8().size(), 255) << f.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where deleted = 0")), libraryBefore);
    // No part file is left under the target.
    for (const QString& f : FilesBelow(target))
        EXPECT_FALSE(f.contains(QLatin1String(".mmk-part")));
}

// A sync killed at any moment of its copy step (on the first, second, ...
// rename of a copy into place, the batch's sync, or not at all): no row of
// the library names a file that is not on the target, and a last run
// completes the target.
TEST_F(SyncTest, ASyncKilledMidwayLeavesNoRowNamingAMissingFile)
{
    if (IsSkipped())
        return;
    // An installed strace may still be forbidden to trace, for example inside a container, so it
    // is tried on a harmless program first.
    if (!mmktest::HaveProgram(QStringLiteral("strace"))
        || mmktest::Run(QStringLiteral("strace"), {"-o", "/dev/null", "true"}).exitCode != 0)
        GTEST_SKIP() << "strace cannot trace here";
    // Collects the recorded names that have no file behind them. Blank names are left out on
    // purpose: a copy without a name is a permitted state after a kill, a name without a copy is
    // not.
    auto rowsNamingMissingFiles = [] {
        QStringList missing;
        const QString rows = Sql(QStringLiteral("select r.filename from tagrel r join tags t on t.tagid = r.tagid "
                                                "where t.tagname = 'Car' and r.filename <> ''"));
        for (const QString& f : Lines(rows))
            if (!QFileInfo::exists(f))
                missing << f;
        return missing;
    };
    struct Kill {
        const char* calls;
        int when;
    };
    // The C library may rename through any of the three system calls, so they are listed together.
    // The first three entries aim at successive renames, the last at the first flush to disk.
    const Kill kills[] = {{"rename,renameat,renameat2", 1}, {"rename,renameat,renameat2", 2},
                          {"rename,renameat,renameat2", 3}, {"fdatasync,fsync", 1}};
    int killed = 0;
    for (const Kill& k : kills) {
        const QString to = mmktest::FreshDir(QStringLiteral("killed"));
        // Names left from the previous round could point to files that the new target does not
        // have, and the check after the kill would blame this run for them.
        Sql(QStringLiteral("update tagrel set filename = ''"));
        const auto r = mmktest::Run(
            QStringLiteral("strace"),
            {"-f", "-o", "/dev/null", "-e", QStringLiteral("trace=") + QLatin1String(k.calls), "-e",
             QStringLiteral("inject=%1:signal=KILL:when=%2").arg(QLatin1String(k.calls)).arg(k.when), mmktest::MmkcliPath(),
             "sync", "--library", "Car", "--target", to},
            120000);
        // A run that never reaches the chosen call ends normally with exit code 0 and is not
        // counted. The checks below hold for it as well.
        if (r.exitCode != 0)
            ++killed;
        EXPECT_EQ(Sql(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        EXPECT_TRUE(rowsNamingMissingFiles().isEmpty())
            << k.calls << " " << k.when << ": " << rowsNamingMissingFiles().join(QLatin1Char(' ')).toStdString();
        const auto last = Sync(to);
        EXPECT_EQ(last.value(QStringLiteral("completed")), QStringLiteral("True"));
        // Counts names below this round's target, so a row pointing anywhere else is missing from
        // the three.
        EXPECT_EQ(Sql(QStringLiteral("select count(*) from tagrel r join tags t on t.tagid = r.tagid "
                                     "where t.tagname = 'Car' and r.filename like '") + to + QStringLiteral("/%'")),
                  QStringLiteral("3"));
        EXPECT_TRUE(rowsNamingMissingFiles().isEmpty());
    }
    // Without this the test could pass with no interruption at all, having checked nothing but
    // ordinary runs.
    EXPECT_GT(killed, 0) << "no run was killed";
}

TEST_F(SyncTest, ADeviceTargetAndADeviceRemovedMidRun)
{
    if (IsSkipped())
        return;
    const QString root = mmktest::FreshDir(QStringLiteral("devroot"));
    // The setting makes the folders directly below root appear as devices, so a plain directory
    // can stand for a phone. Card lies one level deeper and is therefore not in the list.
    Ok({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), root});
    QDir().mkpath(root + QStringLiteral("/Phone/Card"));
    auto list = Cli({QStringLiteral("device"), QStringLiteral("list")});
    EXPECT_EQ(list.out.trimmed(), QStringLiteral("Phone|folder:Phone"));
    auto run = Sync(QStringLiteral("Phone/Card/Music"));
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("3")) << run.value(QStringLiteral("error")).toStdString();
    EXPECT_EQ(FilesBelow(root + QStringLiteral("/Phone/Card/Music")).size(), 3);
    // A blank name would sort before the others, so looking at the smallest one also shows that
    // none of the rows was left without a name.
    EXPECT_TRUE(Sql(QStringLiteral("select min(filename) from tagrel where deleted = 0")).startsWith(QStringLiteral("/Phone/Card/Music/")));
    run = Sync(QStringLiteral("Phone/Card/Music"));
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("0"));
    EXPECT_EQ(run.value(QStringLiteral("unchanged")), QStringLiteral("3"));

    // The device goes away after the first file: the others fail with a
    // line each, the library keeps everything.
    QDir(root + QStringLiteral("/Phone/Card/Music")).removeRecursively();
    run = Sync(QStringLiteral("Phone/Card/Music"), {QStringLiteral("--remove-after"), QStringLiteral("1"), root + QStringLiteral("/Phone")});
    EXPECT_EQ(run.value(QStringLiteral("copied")), QStringLiteral("1"));
    // One title got through before the folder was taken away, so three less one leaves two error
    // lines.
    EXPECT_EQ(run.value(QStringLiteral("error")).split(QLatin1Char('\n')).size(), 2) << run.value(QStringLiteral("error")).toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from tagrel where deleted = 0")), QStringLiteral("3"));
    // A device that is not there ends the run before it starts.
    run = Sync(QStringLiteral("Phone/Card/Music"));
    EXPECT_EQ(run.value(QStringLiteral("completed")), QStringLiteral("False"));
}

} // namespace

namespace {

using namespace librarysync;

// A target on a tiny tmpfs that holds about one and a half of the titles.
struct FullDiskTest : SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so control comes back here
        // and has to be stopped before anything is mounted.
        if (IsSkipped())
            return;
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root";
        qint64 largest = 0;
        for (const QString& f : files)
            largest = std::max(largest, QFileInfo(f).size());
        const qint64 page = 4096;
        // Both parts are rounded up to whole pages, as tmpfs hands out space by the page. If the
        // largest title has 10000 bytes, it takes 3 pages and its half 2, together 20480 bytes.
        // One such title fits; a second needs 3 pages and finds 2.
        const qint64 bytes = ((largest + page - 1) / page) * page + ((largest / 2 + page - 1) / page) * page;
        disk = mmktest::FreshDir(QStringLiteral("smalldisk"));
        const auto r = mmktest::Run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), disk});
        if (r.exitCode != 0)
            GTEST_SKIP() << "no tmpfs could be mounted here: " << r.err.toStdString();
        // Set only after the mount worked. Google Test calls TearDown after a skipped SetUp too,
        // and the flag keeps it from unmounting a folder where nothing was mounted.
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            mmktest::Run(QStringLiteral("umount"), {disk});
        SyncTest::TearDown();
    }
    QString disk;
    bool mounted = false;
};

TEST_F(FullDiskTest, ATargetThatFillsUpGivesErrorsLeavesNoPartFileAndLosesNothing)
{
    if (IsSkipped())
        return;
    const QString libraryBefore = Sql(QStringLiteral("select count(*) || '|' || sum(filesize) from title where deleted = 0"));
    // The free-space check is off so that the copies themselves meet the full disk.
    auto run = Sync(disk, {QStringLiteral("CheckFreeSpace=0")});
    // How many titles fit depends on their sizes and order, so the number is only bounded here and
    // the later checks are derived from it: with one copy made, two errors, two log lines and one
    // named row are expected.
    const int copied = run.value(QStringLiteral("copied")).toInt();
    EXPECT_GE(copied, 1);
    EXPECT_LT(copied, 3);
    const QStringList errors = run.value(QStringLiteral("error")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(errors.size(), 3 - copied) << run.value(QStringLiteral("error")).toStdString();
    for (const QString& e : errors)
        EXPECT_TRUE(e.startsWith(QStringLiteral("Fehler: Datei konnte nicht kopiert werden."))) << e.toStdString();
    EXPECT_EQ(LogLinesWith(run, QStringLiteral("Fehler: Datei konnte nicht kopiert werden.")).size(), 3 - copied);
    // What landed is whole; nothing half-written is left, hidden or not.
    QSet<qint64> sourceSizes;
    for (const QString& f : files)
        sourceSizes.insert(QFileInfo(f).size());
    const QStringList landed = FilesBelow(disk);
    EXPECT_EQ(landed.size(), copied) << landed.join(QLatin1Char(',')).toStdString();
    for (const QString& f : landed) {
        EXPECT_FALSE(QFileInfo(f).fileName().startsWith(QLatin1Char('.'))) << f.toStdString();
        EXPECT_TRUE(sourceSizes.contains(QFileInfo(disk + QLatin1Char('/') + f).size())) << f.toStdString();
    }
    // The library keeps every title and source; only the copies made are recorded.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) || '|' || sum(filesize) from title where deleted = 0")), libraryBefore);
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    // Titles that did not fit keep their assignment, not marked as deleted, but with a blank name;
    // the condition on the name leaves them out of the count.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from tagrel where deleted = 0 and filename <> ''")), QString::number(copied));
}

} // namespace
