// Folder scans and import batches: folder passes with their savepoints,
// compilations recognised across a folder, files and folders the scan passes
// over, link loops, unreadable folders and file lists. Fixtures are short
// MP3 files made by sox and lame at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>


namespace {

// Names distinct enough that no name-matching mode takes two for one artist.
const QStringList kSingers = {"Anna Berg", "Carl Dorn", "Eva Frost", "Gus Hale"};

using importtest::Column;

// Lends each test a TMerge whose callbacks append to one list in call order, as "kind|file" or
// "pass|step". A test builds files with Mp3 or Write, runs Scan or a batch, then checks the
// events, the counters of m and the rows that Column reads from the database.
struct ScanTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        // Without a ready base there is no TMerge: m stays null and no callback is set.
        if (!Ready())
            return;
        m = std::make_unique<TMerge>();
        // A scan needs this folder: with it cleared, ScanFolder throws EMelomark before it imports
        // a title.
        m->CommitTargetFolder = mmktest::FreshDir(QStringLiteral("library"));
        m->SetUnknownArtistText(QStringLiteral("Unknown Artist"));
        m->SetUnknownAlbumText(QStringLiteral("Unknown Album"));
        m->OnBeginTrans = [this](TMerge*) { events << QStringLiteral("pass|begin"); };
        m->OnCommitTrans = [this](TMerge*) { events << QStringLiteral("pass|commit"); };
        m->OnRollbackTrans = [this](TMerge*) { events << QStringLiteral("pass|rollback"); };
        // Only the file is kept and the message text is dropped, so tests compare error events by
        // path alone.
        m->OnImportError = [this](const QString& f, const QString&) { events << QStringLiteral("error|") + f; };
        m->OnNoTagInfo = [this](const QString& f) { events << QStringLiteral("notag|") + f; };
        m->OnUnknownFormat = [this](const QString& f) { events << QStringLiteral("unknown|") + f; };
        // The three texts before the file are ignored; an entry reads "imported|" followed by the
        // path.
        m->OnTitleImported = [this](const QString&, const QString&, const QString&, const QString& f) {
            events << QStringLiteral("imported|") + f;
        };
    }

    // Returns the path of the new file, which callers pass on to cut or ImportFileList. The tone
    // it is encoded from lies in the scanned folder itself, and Scan deletes it; tests call Mp3
    // again after a scan, so the helper must cope with the tone being gone.
    QString Mp3(const QString& name, const QString& artist, const QString& album, const QString& title)
    {
        return importtest::ToneMp3(dir + QStringLiteral("/.tone.wav"), dir + QLatin1Char('/') + name, artist, album, title);
    }
    void Write(const QString& name, const QByteArray& data)
    {
        // QFile::open creates no folders, so the parent has to exist first.
        QDir().mkpath(QFileInfo(dir + QLatin1Char('/') + name).path());
        QFile f(dir + QLatin1Char('/') + name);
        // An ASSERT leaves only the function it stands in, here this helper; the calling test is
        // marked as failed but goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    void Scan(const QString& folders, bool recurse = true)
    {
        // The tone is a helper file below dir. It has to go before the walk starts, or it could
        // enter the totals that tests compare with exact numbers.
        QFile::remove(dir + QStringLiteral("/.tone.wav"));
        m->ScanFolder(folders, recurse, 4, 2, 1);
    }
    // Counts entries equal to the whole text, which suits the fixed pass events. Events that end
    // in a path are picked with filter instead, which matches any part of an entry.
    int Count(const QString& pass) const { return int(events.count(pass)); }

    // Declared before m and therefore destroyed after it, so the list still exists while TMerge is
    // being torn down and its callbacks could write to it.
    QStringList events;
    std::unique_ptr<TMerge> m;
};

TEST_F(ScanTest, AlbumFoldersEachCommitOnePassAndCountEveryFile)
{
    // Three folders of two files make six. For a=2 and t=1 the name becomes "Artist 2/Album
    // 2/1.mp3", because the first arg replaces both places of %1.
    for (int a = 1; a <= 3; ++a)
        for (int t = 1; t <= 2; ++t)
            Mp3(QStringLiteral("Artist %1/Album %1/%2.mp3").arg(a).arg(t), QStringLiteral("Band %1").arg(a),
                QStringLiteral("Album %1").arg(a), QStringLiteral("Song %1").arg(t));
    

    Scan(dir);
    EXPECT_EQ(m->TotalFileCount, 6);
    EXPECT_EQ(m->ImportedFileCount, 6);
    // Expected equals the number of files as long as no folder has to be imported twice; a
    // repeated pass would add its files once more.
    EXPECT_EQ(m->ExpectedFileCount, 6);
    EXPECT_EQ(Count(QStringLiteral("pass|rollback")), 0);
    // With no rollback, equal counts mean that each pass opened was closed by a commit. How many
    // passes there were is left open here.
    EXPECT_EQ(Count(QStringLiteral("pass|begin")), Count(QStringLiteral("pass|commit")));
    EXPECT_EQ(events.filter(QStringLiteral("imported|")).size(), 6) << events.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title where main=1 and deleted=0")), QStringList{"6"});
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, trackcount from album order by AlbumName")),
              (QStringList{"Album 1|2", "Album 2|2", "Album 3|2"}));

    // Not recursing takes only the files directly in the folder.
    events.clear();
    Mp3(QStringLiteral("Loose.mp3"), QStringLiteral("Solo"), QStringLiteral("Single"), QStringLiteral("Loose"));
    Scan(dir, false);
    // The counters start afresh with each scan: the six album files of the first one are not in
    // this number, which holds only Loose.mp3.
    EXPECT_EQ(m->TotalFileCount, 1);
}

// A music file the import refuses (here cut to a quarter of its length) is
// counted as refused, not as imported, also across a folder pass that is
// rolled back and imported again as a compilation.
TEST_F(ScanTest, RefusedFilesAreCountedAsRefusedNotAsImported)
{
    // Keeps the first quarter of the file. ReadWrite matters, since opening with WriteOnly alone
    // would empty the file before its size is read.
    auto cut = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 4));
    };
    Mp3(QStringLiteral("Album/1.mp3"), QStringLiteral("Band"), QStringLiteral("Album"), QStringLiteral("One"));
    cut(Mp3(QStringLiteral("Album/2.mp3"), QStringLiteral("Band"), QStringLiteral("Album"), QStringLiteral("Two")));
    // Both files carry the same band, so no compilation is suspected and a single pass yields one
    // imported and one refused file.
    Scan(dir + QStringLiteral("/Album"));
    EXPECT_EQ(m->TotalFileCount, 2);
    EXPECT_EQ(m->ImportedFileCount, 1);
    EXPECT_EQ(m->RefusedFileCount, 1);
    EXPECT_EQ(events.filter(QStringLiteral("error|")), QStringList{QStringLiteral("error|") + dir + QStringLiteral("/Album/2.mp3")});

    events.clear();
    for (int i = 1; i <= 3; ++i)
        Mp3(QStringLiteral("Hits/%1.mp3").arg(i), kSingers.at(i - 1), QStringLiteral("Summer Hits"), QStringLiteral("Song %1").arg(i));
    // The three intact files by three singers are still enough for a compilation, so the folder is
    // rolled back and run again with the cut file in both passes.
    cut(Mp3(QStringLiteral("Hits/4.mp3"), kSingers.at(3), QStringLiteral("Summer Hits"), QStringLiteral("Song 4")));
    Scan(dir + QStringLiteral("/Hits"));
    EXPECT_EQ(Count(QStringLiteral("pass|rollback")), 1) << events.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m->ImportedFileCount, 3);
    // The cut file is refused in both passes but counted once: what the undone pass counted must
    // not remain in the result.
    EXPECT_EQ(m->RefusedFileCount, 1);
    // Four files in two passes make 8. The refused file is part of this number, and the two files
    // of the earlier scan are not.
    EXPECT_EQ(m->ExpectedFileCount, 8);
}

TEST_F(ScanTest, OneAlbumOfManyArtistsIsImportedAgainAsCompilation)
{
    for (int i = 1; i <= 4; ++i)
        Mp3(QStringLiteral("Hits/%1.mp3").arg(i), kSingers.at(i - 1), QStringLiteral("Summer Hits"),
            QStringLiteral("Song %1").arg(i));
    Scan(dir + QStringLiteral("/Hits"));
    // The first pass imports the files under their own artists, is undone when the folder turns
    // out to be one album of many artists, and a second pass imports them as a compilation.
    EXPECT_EQ(Count(QStringLiteral("pass|rollback")), 1) << events.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m->ImportedFileCount, 4);
    // Four files, each gone through twice, while the imported count above stays at 4.
    EXPECT_EQ(m->ExpectedFileCount, 8);
    // The recognised compilation is remembered under its album name in capitals.
    EXPECT_EQ(Column(QStringLiteral("select FilterText from sampler")), QStringList{"SUMMER HITS"});
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title where main=1 and deleted=0")), QStringList{"4"});
    // "1|2|2" reads as one distinct album whose lowest and highest folderid are both 2. Four
    // albums, one per singer, would give 4 in the first place.
    EXPECT_EQ(Column(QStringLiteral("select count(distinct t.albumid), min(a.folderid), max(a.folderid) from title t join album a on a.albumid = t.albumid where t.main=1 and t.deleted=0")),
              QStringList{"1|2|2"});
}

TEST_F(ScanTest, TwoFilesAreACompilationOnlyInABatch)
{
    // The paths are kept because the batch below takes files by name, not by folder.
    const QString a = Mp3(QStringLiteral("Duo/1.mp3"), kSingers.at(0), QStringLiteral("Pair"), QStringLiteral("A"));
    const QString b = Mp3(QStringLiteral("Duo/2.mp3"), kSingers.at(1), QStringLiteral("Pair"), QStringLiteral("B"));
    Scan(dir + QStringLiteral("/Duo"));
    // Two files by two artists stay below what a folder scan needs for a compilation, so the pass
    // stands and no filter text is stored.
    EXPECT_EQ(Count(QStringLiteral("pass|rollback")), 0);
    EXPECT_TRUE(Column(QStringLiteral("select FilterText from sampler")).isEmpty());

    // Drops the preview of the folder scan so that the same two files can be imported again;
    // clearing the events makes the rollback counted below belong to the batch alone.
    m->RollbackPreview();
    events.clear();
    // BeginImport lowers the number of files needed for a compilation to 2, which is why the same
    // pair is now recognised. It has to come before ImportFileList.
    m->BeginImport(2);
    EXPECT_EQ(m->MinFilesPerSampler, 2);
    m->ImportFileList({{a, 0}, {b, 0}}, 1, 2, 4);
    EXPECT_EQ(Count(QStringLiteral("pass|rollback")), 1);
    // Both files were imported in two passes, yet only two ids are listed: those of the undone
    // pass must not stay behind.
    EXPECT_EQ(m->ScanResultTitleIDs.size(), 2);
    EXPECT_EQ(Column(QStringLiteral("select FilterText from sampler")), QStringList{"PAIR"});
}

TEST_F(ScanTest, NoCompilationPassWhenDetectionIsOff)
{
    // Three singers with one album would be enough for a second pass, as the refused-files test
    // shows, so only the switch set below keeps this folder to one.
    for (int i = 1; i <= 3; ++i)
        Mp3(QStringLiteral("Mix/%1.mp3").arg(i), kSingers.at(i - 1), QStringLiteral("Mix"), QStringLiteral("S%1").arg(i));
    m->NoSamplerDetection = true;
    Scan(dir + QStringLiteral("/Mix"));
    EXPECT_EQ(Count(QStringLiteral("pass|rollback")), 0);
    // Three files in one pass; a compilation pass would have made it 6.
    EXPECT_EQ(m->ExpectedFileCount, 3);
}

TEST_F(ScanTest, FolderIniAndHousekeepingFilesArePassedOver)
{
    // One folder with its folder.ini. The skipped field tells whether the audio files in it and in
    // its subfolder are expected to stay out of the library.
    struct Case {
        const char* folder;
        QByteArray ini;
        bool skipped;
    };
    // Covers 1 and TRUE as values, section and key in any case, blanks around the equals sign,
    // both line ends, and a key in another section, which has no effect. The wide text is 24
    // characters of two bytes, hence 48; the length is given because its zero bytes would end a
    // plain C string.
    const QList<Case> cases = {
        {"one", "[Melomark]\nSkipFolder=1\n", true},
        {"true", "[melomark]\r\nskipfolder = TRUE\r\n", true},
        {"false", "[Melomark]\nSkipFolder=false\n", false},
        {"other", "[Other]\nSkipFolder=1\n", false},
        // UTF-16 with byte-order mark.
        {"wide", QByteArray("\xFF\xFE", 2) + QByteArray::fromRawData(reinterpret_cast<const char*>(u"[Melomark]\nSkipFolder=1\n"), 48), true},
    };
    for (const Case& c : cases) {
        Write(QStringLiteral("%1/folder.ini").arg(c.folder), c.ini);
        Mp3(QStringLiteral("%1/a.mp3").arg(c.folder), QStringLiteral("Band %1").arg(c.folder), QStringLiteral("Album"), QStringLiteral("T"));
        // The file in the subfolder shows that skipping reaches downwards: a skipped folder has to
        // give 0 titles, not 1.
        Mp3(QStringLiteral("%1/sub/b.mp3").arg(c.folder), QStringLiteral("Band %1").arg(c.folder), QStringLiteral("Album"), QStringLiteral("U"));
    }
    // These go into a folder the scan does enter; in a skipped one they would prove nothing. Mixed
    // case checks that names are compared without regard to it. None of the seven may appear in
    // the total of 6.
    for (const char* name : {"thumbs.db", "Thumbs.DB", "a.BAK", "b.bak", "Melomk.ini", "desktop.ini", "melomk.inf"})
        Write(QStringLiteral("false/") + QLatin1String(name), "x");
    Scan(dir);
    for (const Case& c : cases) {
        // The artist name carries the folder name, so the titles can be counted folder by folder.
        const QString n = Column(QStringLiteral("select count(*) from title t join artist a on a.artistid = t.artistid "
                                                "where a.ArtistName = 'Band %1'").arg(c.folder)).value(0);
        EXPECT_EQ(n, c.skipped ? "0" : "2") << c.folder;
    }
    // The count goes by what the scan answers: the folders folder.ini skips
    // are not counted (2 ini + 4 audio files of the folders entered).
    EXPECT_EQ(m->TotalFileCount, 6);
    EXPECT_EQ(m->ImportedFileCount, 6);   // 4 audio and 2 ini files of the folders entered
}

TEST_F(ScanTest, LinkLoopEndsAndUnreadableFolderIsOneError)
{
    Mp3(QStringLiteral("top/a.mp3"), QStringLiteral("Loop"), QStringLiteral("Around"), QStringLiteral("A"));
    // The link target is resolved from the folder holding the link, so top/back leads to dir
    // itself, and following it would go through top and back again without end.
    ASSERT_EQ(::symlink("..", QFile::encodeName(dir + QStringLiteral("/top/back")).constData()), 0);
    Mp3(QStringLiteral("locked/b.mp3"), QStringLiteral("Lock"), QStringLiteral("Box"), QStringLiteral("B"));
    // Root reads folders whatever their permission bits say, so the locked folder only tests
    // something for an ordinary user.
    const bool canLock = ::geteuid() != 0;
    if (canLock)
        ::chmod(QFile::encodeName(dir + QStringLiteral("/locked")).constData(), 0);
    Scan(dir);
    // Given back right after the scan and before the checks, so that the folder can be read and
    // cleared again whatever the checks find.
    if (canLock)
        ::chmod(QFile::encodeName(dir + QStringLiteral("/locked")).constData(), 0755);
    // A file reached a second time through the link would raise this to 2 or more.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title t join artist a on a.artistid = t.artistid where a.ArtistName = 'Loop'")),
              QStringList{"1"});
    if (canLock) {
        // Comparing the whole list also shows that there was exactly one error; it names the
        // folder, with a closing slash, and not the file inside.
        EXPECT_EQ(events.filter(QStringLiteral("error|")), QStringList{QStringLiteral("error|") + dir + QStringLiteral("/locked/")});
    }
}

TEST_F(ScanTest, MissingCommitTargetIsRefusedBeforeAnything)
{
    Mp3(QStringLiteral("x/a.mp3"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    m->CommitTargetFolder.clear();
    EXPECT_THROW(Scan(dir), EMelomark);
    // The audio file was there to be imported, so an empty title table shows that the exception
    // came before any title was written.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title")), QStringList{"0"});
}

} // namespace

namespace {

// Runs the command line program as its own process and reads the "kind|details" lines it prints,
// first for a folder and then for a list file holding the same two MP3s and one path without a
// file.
TEST(ScanCli, FolderScanAndListBatchPrintTheirPassesAndSummary)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("cli"));
    const QString wav = dir + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "330"}).exitCode, 0);
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        files << dir + QStringLiteral("/Pair/%1.mp3").arg(i + 1);
        // The folder has to exist before lame writes to it; mkpath on an existing folder simply
        // succeeds, so repeating it in the loop does no harm.
        QDir().mkpath(dir + QStringLiteral("/Pair"));
        ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", kSingers.at(i), "--tl", "Duets", "--tt",
                                                        QStringLiteral("Song %1").arg(i), wav, files.last()})
                      .exitCode,
                  0);
    }
    // Taken away so that only the two MP3 files remain below dir.
    QFile::remove(wav);
    auto r = mmktest::Mmkcli({QStringLiteral("import"), dir + QStringLiteral("/Pair")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The anchored pattern keeps these four kinds of line in their printed order and drops the
    // rest. Two files are too few for a compilation in a folder scan, hence one pass and
    // expected=2.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^(count|folder|pass|summary)\\|"))),
              (QStringList{"count|2", "folder|" + dir + "/Pair/", "pass|begin", "pass|commit", "summary|total=2|imported=2|expected=2"}));

    // The same files as a batch: two are enough for a compilation there; a
    // file that has gone is answered as refused in each pass and counted.
    ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.RollbackPreview")}).exitCode, 0);
    QFile list(dir + QStringLiteral("/list.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Three entries: a plain path, a path with no file behind it, and a path followed by "|2", the
    // longer form a list line may have.
    list.write((files.at(0) + "\n" + dir + "/gone.mp3\n" + files.at(1) + "|2\n").toUtf8());
    // Closing writes the buffered text to disk; the other process could otherwise read an empty
    // list.
    list.close();
    r = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("--list"), list.fileName()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString gone = "error|" + dir + "/gone.mp3|File does not exist: " + dir + "/gone.mp3";
    // Three entries in two passes make expected=6. The absent file prints its error in each pass
    // but counts as refused once, so total=3 is two imported and one refused.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^(error|missing|pass|summary)\\|"))),
              (QStringList{"pass|begin", gone, "pass|rollback", "pass|begin", gone, "pass|commit",
                           "summary|total=3|imported=2|expected=6|refused=1"}));
}

} // namespace

namespace {

TEST_F(ScanTest, ClosingABatchReorganisesAGrownLibraryAndSwitchesTheCachesOff)
{
    const QString a = Mp3(QStringLiteral("b/1.mp3"), kSingers.at(0), QStringLiteral("Alone"), QStringLiteral("One"));
    m->BeginImport(1);
    m->ImportFileList({{a, 0}}, 1, 2, 4);
    // The caches have to outlast ImportFileList, as a batch may bring several lists; only
    // CheckReorg below ends the batch and switches them off.
    EXPECT_TRUE(m->UseImportCaches);
    m->CheckReorg();
    EXPECT_FALSE(m->UseImportCaches);
    // Never reorganised (0) and now one title: both values follow the library.
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastReorgCount"), -1), 1);
    // The fallback of -1 differs from both 0 and 1, so a value that was not stored cannot pass for
    // a count.
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), -1), 1);
}

TEST_F(ScanTest, SpaceNeededCountsWholeBlocksOfFilesThatChangeFileSystem)
{
    const QString local = dir + QStringLiteral("/x.mp3");
    const QString other = QStringLiteral("/dev/shm/melomark-space-test/x.mp3");
    // With both paths on one file system nothing would have to be copied across, and the sum
    // checked below could not arise.
    if (TMerge::FileSystemOf(local) == TMerge::FileSystemOf(QStringLiteral("/dev/shm")))
        GTEST_SKIP() << "no second file system";
    // Title 901 goes from dir to another file system, so its 5000 bytes need room there. No audio
    // file is made for it: the size comes from the filesize column.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview, filename, "
                                             "sourcefilename, filesize) values (901, 1, 1, 'x', 1, 0, 1, '%1', '%2', 5000)")
                                  .arg(other, local));
    // Title 902 has the same path as source and target, so it needs no new space although it is
    // just as large.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview, filename, "
                                             "sourcefilename, filesize) values (902, 1, 1, 'y', 1, 0, 1, '%1', '%1', 5000)")
                                  .arg(local));
    m->MoveFiles = true;
    m->DeleteSourceFiles = false;
    // 5000 bytes fill one block of 4096 and part of a second, so 2 * 4096 = 8192. Counting title
    // 902 as well would give 16384, and plain bytes would give 5000.
    EXPECT_EQ(m->GetCommitSpaceNeeded(), 8192);
}

TEST_F(ScanTest, RecheckOfMD5SumsTakesOnlyFileNameColumns)
{
    // The argument names a column of the query, so text that is more than a known file name column
    // has to be refused before any SQL runs.
    EXPECT_THROW(m->RecheckMD5Sums(QStringLiteral("filename from title; drop table title --")), EMelomark);
    EXPECT_NO_THROW(m->RecheckMD5Sums(QStringLiteral("sourcefilename")));
    // Also shows that the title table still exists, as the query would fail without it.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title")), QStringList{"0"});
}

} // namespace

namespace {

TEST_F(ScanTest, DiscsOfOneAlbumGetDiscPartsAndTheTokenCanChange)
{
    // The Mp3 helper takes no disc number, so these files are tagged by ffmpeg.
    if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    // The same path that Scan deletes, so this tone does not reach the import either.
    const QString wav = dir + QStringLiteral("/.tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "550"}).exitCode, 0);
    QDir().mkpath(dir + QStringLiteral("/Live"));
    for (int d = 1; d <= 2; ++d) {
        const auto r = mmktest::Run(QStringLiteral("ffmpeg"),
                                    {"-loglevel", "error", "-i", wav, "-b:a", "64k", "-metadata", "artist=Anna Berg", "-metadata",
                                     "album=Live", "-metadata", QStringLiteral("title=Part %1").arg(d), "-metadata",
                                     QStringLiteral("disc=%1/2").arg(d), dir + QStringLiteral("/Live/%1.mp3").arg(d)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    Scan(dir + QStringLiteral("/Live"));
    // Both files are tagged with the plain album name "Live"; the disc tags 1/2 and 2/2 split them
    // into two albums and supply the part in brackets.
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, discnumber, disccount from album where main=1 and deleted=0 order by AlbumName")),
              (QStringList{"Live (disc 1)|1|2", "Live (disc 2)|2|2"}));

    // Renames the albums already stored, not only those imported later.
    m->ApplyDiscIDToken(QStringLiteral("CD"));
    EXPECT_EQ(Column(QStringLiteral("select AlbumName from album where main=1 and deleted=0 order by AlbumName")),
              (QStringList{"Live (CD 1)", "Live (CD 2)"}));
    // Back to the word that the album names in the other tests use.
    m->ApplyDiscIDToken(QStringLiteral("disc"));
}

TEST_F(ScanTest, DiscNumbersOfAGroupAreMadeConsistent)
{
    struct Row {
        const char* name;
        int number, count;
    };
    // The rows are albums of one artist as stored before the numbering; expected holds
    // "name|number|count" sorted by name, as the query below returns them.
    struct Case {
        QList<Row> rows;
        QStringList expected;
    };
    // The number in the name wins over the stored one: "Live (disc 2)" with 3 of 3 becomes 2 of 2.
    // The count is the highest disc or count in the group, so 1 of 3 beside 3 of 1 gives 3 for
    // both. A plain name beside disc 2 becomes disc 1, while a single disc 1 of 1 loses its disc
    // part.
    const QList<Case> cases = {
        {{{"Live (disc 1)", 1, 2}, {"Live (disc 2)", 2, 2}}, {"Live (disc 1)|1|2", "Live (disc 2)|2|2"}},
        {{{"Live (disc 1)", 1, 1}, {"Live (disc 2)", 2, 1}}, {"Live (disc 1)|1|2", "Live (disc 2)|2|2"}},
        {{{"Live (disc 2)", 3, 3}}, {"Live (disc 2)|2|2"}},
        {{{"Live (disc 1)", 1, 1}}, {"Live|1|1"}},
        {{{"Live", 1, 1}, {"Live (disc 2)", 2, 2}}, {"Live (disc 1)|1|2", "Live (disc 2)|2|2"}},
        {{{"Live (disc 1)", 1, 3}, {"Live (disc 3: Encore)", 3, 1}}, {"Live (disc 1)|1|3", "Live (disc 3: Encore)|3|3"}},
        // A disc part of another word is not this token's: name and numbers stay.
        {{{"Live (CD 2)", 5, 7}}, {"Live (CD 2)|5|7"}},
        {{{"Live", 5, 7}}, {"Live|1|1"}},
    };
    // One above the highest id in use; ifnull makes it 1 when the table has no artists.
    const QString artist = Column(QStringLiteral("select ifnull(max(artistid), 0) + 1 from artist")).value(0);
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName, main, deleted) values (%1, 'Nora', 1, 0)").arg(artist));
    for (const Case& c : cases) {
        // Nearly all cases use the name "Live" for the same artist, so albums left from the case
        // before would join the next group.
        GlobalConnection->Execute(QStringLiteral("delete from album"));
        int id = 500;
        for (const Row& r : c.rows)
            GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, discnumber, disccount, "
                                                     "main, deleted, preview) values (%1, %2, 1, '%3', upper('%3'), %4, %5, 1, 0, 1)")
                                          .arg(id++)
                                          .arg(artist)
                                          .arg(QLatin1String(r.name))
                                          .arg(r.number)
                                          .arg(r.count));
        m->NormalizeDiscNumbers(true);
        EXPECT_EQ(Column(QStringLiteral("select AlbumName, discnumber, disccount from album where main=1 and deleted=0 "
                                        "order by AlbumName")),
                  c.expected)
            << c.rows.first().name;
    }
}

// Asking for a title's target numbers the discs of preview albums in a
// savepoint that is undone; with more albums than one batch of the
// numbering (150), nothing of it may be committed on the way.
TEST_F(ScanTest, AskingForATargetLeavesManyDiscAlbumsAndTheCallersLevelAlone)
{
    const QString artist = Column(QStringLiteral("select ifnull(max(artistid), 0) + 1 from artist")).value(0);
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName, main, deleted) values (%1, 'Nora', 1, 0)").arg(artist));
    // Each album has its own name, so each is a group of its own, and 320 of them need three
    // batches of 150, 150 and 20. All are stored as disc 3 of 3 but named disc 2, so numbering
    // would change every row and a trace of it could not go unnoticed.
    for (int i = 0; i < 320; ++i)
        GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, discnumber, disccount, "
                                                 "main, deleted, preview) values (%1, %2, 1, 'Live %3 (disc 2)', upper('Live %3 (disc 2)'), 3, 3, 1, 0, 1)")
                                      .arg(1000 + i)
                                      .arg(artist)
                                      .arg(i));
    // Settles the artist and the albums first, so that the rollback further down takes back only
    // what follows BeginTrans.
    GlobalConnection->CommitTrans();
    // Joins all albums into a single text, so one comparison covers name, number and count of all
    // 320.
    const QString albums = QStringLiteral("select group_concat(AlbumName || '|' || discnumber || '|' || disccount) from album");
    const QStringList before = Column(albums);

    GlobalConnection->BeginTrans();
    const int depth = GlobalConnection->SavepointDepth;
    // A marker row inside the caller's open level: it has to survive the question and vanish with
    // the caller's rollback.
    GlobalConnection->Execute(QStringLiteral("insert into sampler (FilterText) values ('CALLER')"));
    // No title has this id, so the answer is empty; the checks after it are about what asking
    // leaves behind.
    EXPECT_EQ(m->TargetFileNameOfTrack(999999), QString());
    // A savepoint opened for the question and not closed, or one closed too many, would show as
    // another depth.
    EXPECT_EQ(GlobalConnection->SavepointDepth, depth);
    EXPECT_EQ(Column(albums), before) << "asking changed the albums";
    EXPECT_EQ(Column(QStringLiteral("select count(*) from sampler where FilterText = 'CALLER'")), QStringList{"1"});
    GlobalConnection->Rollback();
    // Had the numbering committed on its way, the marker would already be permanent and the
    // rollback could not remove it.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from sampler where FilterText = 'CALLER'")), QStringList{"0"})
        << "the caller's level was committed";
    EXPECT_EQ(Column(albums), before);

    // The numbering itself still works through the same albums.
    m->NormalizeDiscNumbers(true);
    // The same albums now do change, from 3 of 3 to the 2 in their names, so they were unchanged
    // above because the work was undone, not because there was none.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from album where discnumber = 2 and disccount = 2")), QStringList{"320"});
}

} // namespace

namespace {

TEST_F(ScanTest, JoinedDiscsBecomeOneAlbumNumberedThrough)
{
    if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    const QString wav = dir + QStringLiteral("/.tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "660"}).exitCode, 0);
    QDir().mkpath(dir + QStringLiteral("/Best"));
    // Two discs of two tracks, with track numbers starting at 1 on each disc; the title records
    // disc and track so that the order after joining can be read from it.
    for (int d = 1; d <= 2; ++d)
        for (int t = 1; t <= 2; ++t) {
            const auto r = mmktest::Run(QStringLiteral("ffmpeg"),
                                        {"-loglevel", "error", "-i", wav, "-b:a", "64k", "-metadata", "artist=Eva Frost", "-metadata",
                                         "album=Best Of", "-metadata", QStringLiteral("title=D%1 T%2").arg(d).arg(t), "-metadata",
                                         QStringLiteral("track=%1").arg(t), "-metadata", QStringLiteral("disc=%1/2").arg(d),
                                         dir + QStringLiteral("/Best/%1-%2.mp3").arg(d).arg(t)});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    Scan(dir + QStringLiteral("/Best"));
    const int artist = Column(QStringLiteral("select artistid from artist where ArtistName = 'Eva Frost'")).value(0).toInt();
    // The album is given by the name of its first disc part, which the scan made from the tags
    // "Best Of" and disc 1/2.
    m->JoinMultiDiscAlbum(1, artist, QStringLiteral("Best Of (disc 1)"), true, false);
    // The disc part is gone from the name, and disc 2 goes on after the two tracks of disc 1: its
    // track 1 becomes 2 + 1 = 3.
    EXPECT_EQ(Column(QStringLiteral("select a.AlbumName, t.tracknumber, t.TrackName from title t join album a on a.albumid = t.albumid "
                                    "where t.main=1 and t.deleted=0 and a.main=1 and a.deleted=0 order by t.tracknumber")),
              (QStringList{"Best Of|1|D1 T1", "Best Of|2|D1 T2", "Best Of|3|D2 T1", "Best Of|4|D2 T2"}));
}

} // namespace

namespace {

TEST_F(ScanTest, AlbumMetadataSubfolderBelongsToItsAlbumFolder)
{
    TSettings* s = GlobalSettings();
    ASSERT_NE(s, nullptr);
    // Both settings have to be in place before the scan, which decides by them whether a subfolder
    // is part of its album folder.
    s->AlbumMetadataInSubfolder = true;
    s->AlbumMetadataSubfolderName = QStringLiteral("Extras");
    Mp3(QStringLiteral("Album/1.mp3"), kSingers.at(2), QStringLiteral("Northern"), QStringLiteral("One"));
    // The folder is written "extras" while the setting says "Extras", so the name has to be
    // matched without regard to case.
    Mp3(QStringLiteral("Album/extras/2.mp3"), kSingers.at(2), QStringLiteral("Northern"), QStringLiteral("Two"));
    QStringList folders;
    m->OnFolder = [&folders](const QString& f) { folders << f; };
    Scan(dir + QStringLiteral("/Album"));
    // Counting visits it; the walk does not enter it on its own.
    EXPECT_EQ(folders.filter(QStringLiteral("xtras/")), QStringList());
    // The title in the subfolder is imported all the same, together with its album folder.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title where main=1 and deleted=0")), QStringList{"2"});
    EXPECT_EQ(m->ImportedFileCount, 2);
}

} // namespace

namespace {

// Answers questions without a user: it keeps the text of each and returns the answer and tick set
// at that moment. The default is No without a tick.
struct RecordingQuestions : IQuestionService {
    QStringList asked;
    int answer = qbNo;
    bool tick = false;
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        asked << q.Text;
        return {answer, tick};
    }
};

TEST_F(ScanTest, RenamingAnArtistAsksOnlyWhenAlbumsOrOtherFoldersAreConcerned)
{
    auto questions = std::make_shared<RecordingQuestions>();
    // The test keeps its own pointer to the service, so it can read the questions and change the
    // answer between calls.
    SetQuestionService(questions);
    // An artist without any album, for whom renaming is confirmed without a question.
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName, main, deleted) values (700, 'Lone', 1, 0)"));
    EXPECT_TRUE(TMerge::ConfirmArtistRename(700, 1));
    EXPECT_TRUE(questions->asked.isEmpty());

    Mp3(QStringLiteral("r/1.mp3"), kSingers.at(3), QStringLiteral("Harbour"), QStringLiteral("One"));
    Scan(dir + QStringLiteral("/r"));
    const int artist = Column(QStringLiteral("select artistid from artist where ArtistName = 'Gus Hale'")).value(0).toInt();
    // The scan gave this artist an album, so the question is asked, and the default No makes the
    // result false.
    EXPECT_FALSE(TMerge::ConfirmArtistRename(artist, 1));
    ASSERT_EQ(questions->asked.size(), 1);
    EXPECT_TRUE(questions->asked.first().contains(QStringLiteral("Gus Hale")));
    questions->answer = qbYes;
    questions->tick = true;
    EXPECT_TRUE(TMerge::ConfirmArtistRename(artist, 1));
    // Ticked: not asked again.
    EXPECT_TRUE(TMerge::ConfirmArtistRename(artist, 1));
    // Three calls for this artist but two questions: the tick given with Yes settles the third.
    EXPECT_EQ(questions->asked.size(), 2);
}

TEST_F(ScanTest, PlayListsOfChangedTitlesBecomePreviews)
{
    // The one title still in preview; it stands for a title that has changed.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview) "
                                             "values (800, 1, 1, 'x', 1, 0, 1)"));
    GlobalConnection->Execute(QStringLiteral("insert into MetaData (DataID, DataType, filename, sourcefilename, isPlaylist, main, "
                                             "deleted, preview) values (90, 3, '/lib/a.m3u', '/src/a.m3u', 1, 1, 0, 0)"));
    // List 91 gets no entry in PlaylistInfo, so it has no changed title and must stay as it is.
    GlobalConnection->Execute(QStringLiteral("insert into MetaData (DataID, DataType, filename, sourcefilename, isPlaylist, main, "
                                             "deleted, preview) values (91, 3, '/lib/b.m3u', '/src/b.m3u', 1, 1, 0, 0)"));
    GlobalConnection->Execute(QStringLiteral("insert into PlaylistInfo (DataID, TrackID) values (90, 800)"));
    TMerge::MarkChangedPlaylists(-1);
    // List 90 ends as two rows with the same DataID: the old one marked deleted, and a new preview
    // that takes the library file /lib/a.m3u as its source instead of /src/a.m3u. Sorting by
    // row_id as well puts the old row first.
    EXPECT_EQ(Column(QStringLiteral("select DataID, filename, sourcefilename, preview, deleted from MetaData order by DataID, row_id")),
              (QStringList{"90|/lib/a.m3u|/src/a.m3u|0|1", "90|/lib/a.m3u|/lib/a.m3u|1|0", "91|/lib/b.m3u|/src/b.m3u|0|0"}));
}

} // namespace

namespace {

TEST_F(ScanTest, DeviceFolderIsImportedThroughLocalCopies)
{
    auto questions = std::make_shared<RecordingQuestions>();
    SetQuestionService(questions);
    // A device is represented by a folder below "devices/", and its name is the first part of a
    // device path.
    const QString device = GetApplicationDataFolder() + QStringLiteral("devices/Phone/");
    Mp3(QStringLiteral("src/1.mp3"), kSingers.at(1), QStringLiteral("Pocket"), QStringLiteral("One"));
    QDir().mkpath(device + QStringLiteral("Music/Pocket"));
    ASSERT_TRUE(QFile::copy(dir + QStringLiteral("/src/1.mp3"), device + QStringLiteral("Music/Pocket/1.mp3")));
    // "Phone/Music" counts as a device path because the folder made above exists. "Tablet" has
    // none, and the full local path of the device folder is not taken for a device path either.
    EXPECT_TRUE(TMerge::IsPortableDevicePath(QStringLiteral("Phone/Music")));
    EXPECT_FALSE(TMerge::IsPortableDevicePath(QStringLiteral("Tablet/Music")));
    EXPECT_FALSE(TMerge::IsPortableDevicePath(device));
    // A path that climbs out of the device folder with ".." is answered with an empty one.
    EXPECT_EQ(TMerge::DeviceLocalPath(QStringLiteral("Phone/../../x")), QString());

    Scan(QStringLiteral("Phone/Music"));
    // The mode serves a single scan and must be off again afterwards, or later local paths could
    // be treated as device paths.
    EXPECT_FALSE(m->PortableDeviceMode);
    EXPECT_EQ(m->ImportedFileCount, 1);
    const QStringList files = Column(QStringLiteral("select sourcefilename from title where main=1 and deleted=0"));
    ASSERT_EQ(files.size(), 1);
    // The title points to the local copy, not to the file on the device, and the check below shows
    // that the original stays in place.
    EXPECT_TRUE(files.first().startsWith(GetMtpFolder())) << files.first().toStdString();
    EXPECT_TRUE(QFileInfo::exists(device + QStringLiteral("Music/Pocket/1.mp3")));

    // A folder the device does not have: one message, no exception.
    Scan(QStringLiteral("Phone/Videos"));
    // The sum over both scans, so the successful one asked nothing.
    EXPECT_EQ(questions->asked.size(), 1);
}

} // namespace

namespace {

// Run as an ordinary user (setpriv when the tests run as root), so that a
// folder without permissions really cannot be read.
TEST(ScanCli, UnreadableFolderIsOneErrorAndTheRestIsImported)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    // QTemporaryDir creates a folder that only its owner may enter; it is opened to all below,
    // because the program runs as another user when the tests run as root.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/mmkscan-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    ::chmod(QFile::encodeName(d).constData(), 0777);
    const QString wav = d + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    for (const char* sub : {"music/open", "music/locked", "home"}) {
        QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
    }
    // The modes are set explicitly because the umask may take bits away from folders made by
    // mkpath.
    for (const char* sub : {"music", "music/open", "music/locked", "home"})
        ::chmod(QFile::encodeName(d + QLatin1Char('/') + QLatin1String(sub)).constData(), 0777);
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "--ta", "Anna Berg", "--tl", "Open", "--tt", "One", wav,
                                                    d + QStringLiteral("/music/open/1.mp3")}).exitCode, 0);
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "--ta", "Carl Dorn", "--tl", "Shut", "--tt", "Two", wav,
                                                    d + QStringLiteral("/music/locked/2.mp3")}).exitCode, 0);
    // The files themselves are readable by everyone, so only the mode of the locked folder can
    // cause the error.
    for (const char* f : {"music/open/1.mp3", "music/locked/2.mp3"})
        ::chmod(QFile::encodeName(d + QLatin1Char('/') + QLatin1String(f)).constData(), 0644);
    ::chmod(QFile::encodeName(d + QStringLiteral("/music/locked")).constData(), 0);
    const auto r = mmktest::MmkcliAsOrdinaryUser(d + QStringLiteral("/home"), {QStringLiteral("import"), d + QStringLiteral("/music")});
    ::chmod(QFile::encodeName(d + QStringLiteral("/music/locked")).constData(), 0755);
    // A folder that cannot be read is reported but does not make the import as a whole fail.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^error\\|"))).size(), 1) << r.out.toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^error\\|"))).value(0).contains(QStringLiteral("/music/locked")));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^imported\\|"))).size(), 1);
}

} // namespace

namespace {

TEST_F(ScanTest, CombinedArtistsAreSplitAndSeparatorsMatchLiterally)
{
    Mp3(QStringLiteral("f/1.mp3"), QStringLiteral("Anna Berg feat. Carl Dorn"), QStringLiteral("Guests"), QStringLiteral("Duet"));
    Mp3(QStringLiteral("f/2.mp3"), QStringLiteral("Eva Frost"), QStringLiteral("Guests"), QStringLiteral("Solo"));
    Scan(dir + QStringLiteral("/f"));
    // A wildcard as separator is a character like any other: no artist holds it.
    const QString before = Column(QStringLiteral("select group_concat(artistid) from title where main=1 and deleted=0")).value(0);
    const QStringList moreBefore = Column(QStringLiteral("select * from moreartists"));
    // In an SQL LIKE pattern "%" stands for any text and "_" for any one character, so either
    // would match every artist if it were not taken literally.
    m->SplitArtistsBySeparator(QStringLiteral("%"), QString(), QString());
    m->SplitArtistsBySeparator(QStringLiteral("_"), QString(), QString());
    EXPECT_EQ(Column(QStringLiteral("select group_concat(artistid) from title where main=1 and deleted=0")).value(0), before);
    EXPECT_EQ(Column(QStringLiteral("select * from moreartists")), moreBefore);

    // The separator starts with a blank, so "Anna Berg feat. Carl Dorn" leaves "Anna Berg" without
    // one at the end. The other two arguments are pieces of SQL conditions, hence the leading
    // "and"; they limit the split to preview titles.
    m->SplitArtistsBySeparator(QStringLiteral(" feat."), QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
    EXPECT_EQ(Column(QStringLiteral("select t.TrackName, a.ArtistName from title t join artist a on a.artistid = t.artistid "
                                    "where t.main=1 and t.deleted=0 order by t.TrackName")),
              (QStringList{"Duet|Anna Berg", "Solo|Eva Frost"}));
    // The first name stays the artist of the title, and the second is linked through moreartists.
    // Eva Frost has no separator in her name and must not appear here.
    EXPECT_EQ(Column(QStringLiteral("select distinct a.ArtistName from moreartists m join artist a on a.artistid = m.artistid "
                                    "where m.deleted = 0")),
              QStringList{"Carl Dorn"});
}

} // namespace

namespace {

TEST_F(ScanTest, PlayListOfAFolderWithoutAlbumsIsAFileOfNeither)
{
    Write(QStringLiteral("lists/mix.m3u"), "#EXTM3U\n/music/a.mp3\n");
    Write(QStringLiteral("lists/notes.txt"), "text");
    int corrections = 0;
    // Adds up the amounts passed, not the number of calls, so the 1 expected below is the net
    // correction for the folder.
    m->OnUnknownCountCorrection = [&corrections](int n) { corrections += n; };
    Scan(dir + QStringLiteral("/lists"));
    // Turning NULL into the word 'null' makes an absent artist or album visible in the joined
    // text, so it cannot be mistaken for an empty value or an id of 0.
    EXPECT_EQ(Column(QStringLiteral("select DataType, ifnull(artistid, 'null'), ifnull(albumid, 'null'), preview, deleted "
                                    "from MetaData where sourcefilename like '%mix.m3u'")),
              QStringList{"3|null|null|1|0"});
    EXPECT_EQ(corrections, 1);
}

} // namespace
