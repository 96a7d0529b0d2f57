// What target paths do on disk and in the rows: committed files moved to the
// paths the rules give now, the folder settings files of the library tree,
// the commit log rows, the file-name cache and "mmkcli target".
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "database/OpenDatabase.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using importtest::Column;
using importtest::Scalar;

// Gives an empty array when the file can't be opened, so a missing file and an empty one look the
// same. Comparing with the expected bytes therefore also proves that the file exists, as long as
// those bytes aren't empty.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders and replaces what the file held. A failed ASSERT_TRUE leaves this
// helper but not the calling test, which goes on and reports its own failures as well.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Reads a settings file as text in either encoding: UTF-16 when it starts with the byte order mark
// FF FE, UTF-8 otherwise. The tests can so compare files they wrote as plain bytes with files the
// library wrote.
QString IniText(const QString& path)
{
    const QByteArray b = ReadAll(path);
    if (!b.startsWith("\xFF\xFE"))
        return QString::fromUtf8(b);
    // Skips the two mark bytes and counts in 16-bit units: a file of 10 bytes gives (10 - 2) / 2 =
    // 4 characters. The cast takes the bytes in the machine's own order, which fits the mark on
    // little-endian machines.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
}

// Gives each test an open library, an empty target root (lib), an empty place outside it (src) and
// a TMerge that commits to lib. AddTitle sets up rows together with their files, and FileOf reads
// back where a row says its file is now.
struct TargetFilesTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        lib = mmktest::FreshDir(QStringLiteral("lib"));
        src = mmktest::FreshDir(QStringLiteral("src"));
        m = std::make_unique<TMerge>();
        m->LoadTargetPathSettings();
        // Set after the settings are loaded, so that the test's own folder is the one in force
        // whatever the load brings.
        m->CommitTargetFolder = lib;
    }

    // A committed title of folder 1 whose file holds its own name.
    int AddTitle(const QString& artist, const QString& album, const QString& title, int track, const QString& file)
    {
        // One number serves as artist, album and title id, which keeps the three rows of a title
        // together and apart from those of other titles. The first call gives 101.
        const int id = ++lastId;
        // The texts go into the SQL as they are, so callers pass names and paths without a single
        // quote.
        GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName, main, deleted, preview) values (%1, '%2', 1, 0, 0)")
                                      .arg(id).arg(artist));
        GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview) "
                                                 "values (%1, %1, 1, '%2', 1, 0, 0)")
                                      .arg(id).arg(album));
        GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, tracknumber, filename, "
                                                 "main, deleted, preview) values (%1, %1, %1, '%2', %3, '%4', 1, 0, 0)")
                                      .arg(id).arg(title).arg(track).arg(file));
        // The content is the path the file starts at. After a move a test can tell from the bytes
        // which file arrived, even if two files swapped places or one was replaced.
        WriteFile(file, file.toUtf8());
        return id;
    }

    // Asks the database on each call, so the answer is the row's present state and not the path
    // AddTitle was given.
    QString FileOf(int id) { return Scalar(QStringLiteral("select filename from title where trackid = %1").arg(id)); }

    QString lib, src;
    int lastId = 100;
    std::unique_ptr<TMerge> m;
};

TEST_F(TargetFilesTest, RenamingCommittedFilesMovesThemAndTheRowsFollow)
{
    // Both songs and the scan lie in the same folder, so it is empty after the run only if all
    // three were moved.
    const QString oldA = src + QStringLiteral("/in/a.mp3");
    const QString oldB = src + QStringLiteral("/in/b.mp3");
    const int a = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, oldA);
    const int b = AddTitle(QStringLiteral("Ben"), QStringLiteral("Live"), QStringLiteral("Intro"), 2, oldB);
    // Shares the base name "a" with a.mp3, which is what ties the scan to that song when it moves.
    WriteFile(src + QStringLiteral("/in/a.scn"), "scan");
    GlobalConnection->Execute(QStringLiteral("insert into metadata (DataID, DataType, filename, main, deleted, preview) values "
                                             "(1, 3, '%1', 1, 0, 0)").arg(src + QStringLiteral("/in/a.scn")));
    // Something of the user's own already sits where b belongs.
    const QString bTarget = lib + QStringLiteral("/Alben/Ben/Live/Ben - Live - [02] - Intro.mp3");
    WriteFile(bTarget, "user's file");

    // Starting at -1 shows that the call sets both counters itself; the second run below likewise
    // expects fresh counts and not a running total.
    int renamed = -1, failed = -1;
    m->RenameCommittedFiles(renamed, failed, QString(), QString());
    EXPECT_EQ(renamed, 2);
    EXPECT_EQ(failed, 0);
    const QString aTarget = lib + QStringLiteral("/Alben/Anna/Best Of/Anna - Best Of - [01] - Song.mp3");
    EXPECT_EQ(FileOf(a), aTarget);
    EXPECT_EQ(ReadAll(aTarget), oldA.toUtf8());
    // The taken name gets a number before the extension: "Intro.mp3" is occupied, so the file
    // becomes "Intro1.mp3", and the row must name that path and not the one the mask gave.
    const QString bFree = lib + QStringLiteral("/Alben/Ben/Live/Ben - Live - [02] - Intro1.mp3");
    EXPECT_EQ(FileOf(b), bFree);
    EXPECT_EQ(ReadAll(bFree), oldB.toUtf8());
    EXPECT_EQ(ReadAll(bTarget), QByteArray("user's file"));
    // The scan file went along and its row with it.
    const QString scn = lib + QStringLiteral("/Alben/Anna/Best Of/Anna - Best Of - [01] - Song.scn");
    EXPECT_EQ(ReadAll(scn), QByteArray("scan"));
    EXPECT_EQ(Scalar(QStringLiteral("select filename from metadata where DataID = 1")), scn);
    // The emptied source folder is gone, not its parent outside the library.
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/in")));
    EXPECT_TRUE(QFileInfo::exists(src));
    EXPECT_TRUE(QFileInfo::exists(lib));

    // A second run finds everything in place.
    m->RenameCommittedFiles(renamed, failed, QString(), QString());
    // The rules still give "Intro.mp3" for b, where the user's file remains. Zero shows that b
    // counts as being in place under "Intro1.mp3" and doesn't move on to another number with each
    // run.
    EXPECT_EQ(renamed, 0);
    EXPECT_EQ(failed, 0);
}

TEST_F(TargetFilesTest, FoldersEmptiedInsideTheLibraryGoUpToItsRoot)
{
    // Two levels become empty here: "Old Album" when the file leaves, then "Old Artist" once "Old
    // Album" is removed. "Alben" stays because it now holds the new artist folder.
    const QString old = lib + QStringLiteral("/Alben/Old Artist/Old Album/x.mp3");
    const int id = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, old);
    int renamed = 0, failed = 0;
    m->RenameCommittedFiles(renamed, failed, QString(), QString());
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(FileOf(id), lib + QStringLiteral("/Alben/Anna/Best Of/Anna - Best Of - [01] - Song.mp3"));
    EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/Alben/Old Artist")));
    EXPECT_TRUE(QFileInfo::exists(lib + QStringLiteral("/Alben/Anna")));
}

TEST_F(TargetFilesTest, RenamingTakesTheCallersConditionAndNewLetterCase)
{
    // Differs from the target in letter case alone. Taking paths as equal without regard to case
    // would leave this file where it is.
    const QString oldA = lib + QStringLiteral("/Alben/anna/best of/anna - best of - [01] - song.mp3");
    const int a = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, oldA);
    const QString oldB = src + QStringLiteral("/b.mp3");
    const int b = AddTitle(QStringLiteral("Ben"), QStringLiteral("Live"), QStringLiteral("Intro"), 2, oldB);
    int renamed = 0, failed = 0;
    // The condition is added to the query's own where clause, so it has to begin with " and ".
    // Here it picks title a and leaves b out of the run.
    m->RenameCommittedFiles(renamed, failed, QString(), QStringLiteral(" and trackid = %1").arg(a));
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(failed, 0);
    const QString newA = lib + QStringLiteral("/Alben/Anna/Best Of/Anna - Best Of - [01] - Song.mp3");
    EXPECT_EQ(FileOf(a), newA);
    EXPECT_EQ(ReadAll(newA), oldA.toUtf8());
    // Needs a file system that tells letter case apart; elsewhere this path would find the new
    // "Anna" folder.
    EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/Alben/anna")));
    EXPECT_EQ(FileOf(b), oldB);
    EXPECT_TRUE(QFileInfo::exists(oldB));
}

TEST_F(TargetFilesTest, RenamingObeysTheMoveAndRenameSwitches)
{
    const QString old = src + QStringLiteral("/keep/x.mp3");
    const int id = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, old);
    int renamed = 0, failed = 0;
    // Without moving, the file gets its new name inside its present folder, src/keep.
    m->MoveFiles = false;
    m->RenameCommittedFiles(renamed, failed, QString(), QString());
    EXPECT_EQ(FileOf(id), src + QStringLiteral("/keep/Anna - Best Of - [01] - Song.mp3"));
    m->MoveFiles = true;
    // The second run starts from the first one's result. The base name is kept, but it is already
    // the one the mask gives, so moving alone brings the file to its full target.
    m->RenameFiles = false;
    m->RenameCommittedFiles(renamed, failed, QString(), QString());
    EXPECT_EQ(FileOf(id), lib + QStringLiteral("/Alben/Anna/Best Of/Anna - Best Of - [01] - Song.mp3"));
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(QFileInfo::exists(FileOf(id)));
}

TEST_F(TargetFilesTest, ATargetTooLongOrUnwritableFailsAndIsListed)
{
    const QString old = src + QStringLiteral("/x.mp3");
    const int id = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, old);
    // A user-defined path of twelve levels of 200 characters: far beyond 2,000.
    QString mask;
    // Each level is 200 equal letters, "a" for the first up to "l" for the twelfth, plus a slash:
    // 12 * 201 = 2412 characters before the file name is added.
    for (int i = 0; i < 12; ++i)
        mask += QString(200, QChar(u'a' + i)) + QLatin1Char('/');
    // The row changes after SetUp has loaded the path settings, so the run has to read the
    // folder's mask from the database when it is called.
    GlobalConnection->Execute(QStringLiteral("update folders set Userdefined = 1, MaskPath = '%1' where folderid = 1").arg(mask));
    const QString list = src + QStringLiteral("/failures.txt");
    int renamed = 0, failed = 0;
    // The third argument names the file that receives the failures; the other tests pass an empty
    // string there and look at the counters alone.
    m->RenameCommittedFiles(renamed, failed, list, QString());
    EXPECT_EQ(renamed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(FileOf(id), old);
    EXPECT_TRUE(QFileInfo::exists(old));
    const QStringList lines = QString::fromUtf8(ReadAll(list)).split(QLatin1Char('\n'));
    // Stops the test before at(2) reads past the end if the list is shorter than a heading, a line
    // of dashes and one failure.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Die folgenden Dateien konnten nicht umbenannt werden:"));
    EXPECT_EQ(lines.at(1), QString(80, QLatin1Char('-')));
    EXPECT_TRUE(lines.at(2).startsWith(old + QStringLiteral(" --> ")));
    // The line ends with the system's own text for the error, which depends on the locale, so the
    // expected text is taken from strerror at run time. Since endsWith is used, nothing may follow
    // it on the line.
    EXPECT_TRUE(lines.at(2).endsWith(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))) << lines.at(2).toStdString();
}

TEST_F(TargetFilesTest, FolderSettingsFilesMirrorTheFolderRows)
{
    // A leftover from before the run, which must be gone afterwards.
    WriteFile(lib + QStringLiteral("/Melomk.inf"), "old");
    // The user's own key in the root's file survives the rewrite.
    WriteFile(lib + QStringLiteral("/Melomk.ini"), "[MeloMK]\r\nKeepFolder=1\r\nBaseFolder=0\r\n");
    EXPECT_TRUE(m->WriteAllFolderInfo());
    EXPECT_TRUE(m->FolderInfoErrors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/Melomk.inf")));
    // BaseFolder changes from 0 to -1, the value these files use for a flag that is set, while the
    // other key and the order of the lines stay.
    EXPECT_EQ(IniText(lib + QStringLiteral("/Melomk.ini")), QStringLiteral("[MeloMK]\r\nKeepFolder=1\r\nBaseFolder=-1\r\n"));
    // The written file has to be read-only for its owner.
    EXPECT_FALSE(QFile::permissions(lib + QStringLiteral("/Melomk.ini")) & QFileDevice::WriteOwner);

    const QString albums = IniText(lib + QStringLiteral("/Alben/Melomk.ini"));
    // The line break is part of each search, so a value must match to its end: "FolderID=1" can't
    // be satisfied by "FolderID=10", and "MaskPath=" passes only with an empty value.
    for (const char* line : {"[MeloMK]", "FolderName=Alben", "UseGenre=0", "IncludeArtist=-1", "IncludeAlbum=-1", "Subcategories=0",
                             "SamplerFolder=0", "FolderID=1", "ParentFolderID=0", "Userdefined=0", "MaskPath="})
        EXPECT_TRUE(albums.contains(QLatin1String(line) + QStringLiteral("\r\n"))) << line;
    EXPECT_TRUE(IniText(lib + QStringLiteral("/Compilations/Melomk.ini")).contains(QStringLiteral("SamplerFolder=-1\r\n")));

    // A fresh root holds nothing but its one key.
    const QString other = mmktest::FreshDir(QStringLiteral("lib2"));
    // This folder doesn't exist yet, and its name has a space; the call has to create it before it
    // can write there.
    m->CommitTargetFolder = other + QStringLiteral("/new root");
    EXPECT_TRUE(m->WriteAllFolderInfo());
    EXPECT_EQ(IniText(other + QStringLiteral("/new root/Melomk.ini")), QStringLiteral("[MeloMK]\r\nBaseFolder=-1\r\n"));
}

TEST_F(TargetFilesTest, NoFolderInfoWritesNothing)
{
    // With the switch on, the call still reports success: writing nothing is the wanted result and
    // no error.
    GlobalSettings()->NoFolderInfo = true;
    EXPECT_TRUE(m->WriteAllFolderInfo());
    // Looks at hidden entries and folders too, so even an empty "Alben" folder would fail the
    // test. The top level is enough, because anything deeper needs a folder here.
    EXPECT_TRUE(QDir(lib).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(TargetFilesTest, CommitLogRowsKeepTheirTextsAsTheyAre)
{
    // The whole table is compared below, so rows from before would spoil the result.
    GlobalConnection->Execute(QStringLiteral("delete from logfile"));
    const QString message = QStringLiteral("Fehler: Datei konnte nicht kopiert werden. Die angegebene Datei \"/a/ä ö.mp3\" existiert nicht.");
    m->AddCommitLogRow(TCommitLogCode::CopyFailed, QString(), message, QStringLiteral("/a/ä ö.mp3"));
    m->AddCommitLogRow(TCommitLogCode::RenameFailed, QStringLiteral("/t/x.mp3"), QStringLiteral("Hinweis"));
    // Empty file names must be stored as empty text and not as null, which typeof shows. The time
    // differs from run to run, so it is checked against a lower bound; a true comparison yields
    // the 1 at the end of each row.
    EXPECT_EQ(Column(QStringLiteral("select logtype, filename, filename2, logmessage, resolved, typeof(filename), "
                                    "typeof(filename2), logtimestamp > 40000 from logfile order by logtype")),
              (QStringList{QStringLiteral("101||/a/ä ö.mp3|") + message + QStringLiteral("|0|text|text|1"),
                           QStringLiteral("105|/t/x.mp3||Hinweis|0|text|text|1")}));
}

TEST_F(TargetFilesTest, FileNameCacheHoldsFilesSourcesAndExtensionPatterns)
{
    const struct {
        QString path, key;
    } keys[] = {
        {QStringLiteral("/In/a.flac"), QStringLiteral("/In/a.???")},
        {QStringLiteral("/In/what?.mp3"), QStringLiteral("/In/what[?].???")},
        {QStringLiteral("/In/[live] *.ogg"), QStringLiteral("/In/[[]live] [*].???")},
        {QStringLiteral("/In.d/noext"), QStringLiteral("/In.d/noext.???")},
    };
    for (const auto& k : keys)
        EXPECT_EQ(TMerge::ExtensionPatternKey(k.path), k.key);

    const int a = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, src + QStringLiteral("/a.mp3"));
    // An imported title not yet committed: it has no filename, so the cache can find it through
    // sourcefilename alone.
    GlobalConnection->Execute(QStringLiteral("update title set preview = 1, filename = null, sourcefilename = '/In/a.flac' where trackid = %1").arg(a));
    const int d = AddTitle(QStringLiteral("Dora"), QStringLiteral("Gone"), QStringLiteral("Old"), 1, src + QStringLiteral("/d.mp3"));
    GlobalConnection->Execute(QStringLiteral("update title set deleted = 1 where trackid = %1").arg(d));
    GlobalConnection->Execute(QStringLiteral("update album set deleted = 1 where albumid = %1").arg(d));

    std::shared_ptr<TFilenameCache> cache;
    // The pointer is still null, so the call has to create the cache. With these flags it takes
    // live rows and leaves deleted ones out, which is why d.mp3 gives -1 below.
    m->CacheFilenames(cache, false, false, true, 0, 100, -1);
    ASSERT_TRUE(cache);
    int count = 0;
    EXPECT_EQ(cache->Find(QStringLiteral("/In/a.flac"), -1, count), a);
    // Find gives the track id for a path, here regardless of letter case, and -1 when the path is
    // unknown.
    EXPECT_EQ(cache->Find(QStringLiteral("/in/A.FLAC"), -1, count), a);
    // The same row also answers to its extension pattern, so a.mp3 or a.ogg in that folder could
    // be traced back to the title imported from a.flac.
    EXPECT_EQ(cache->Find(QStringLiteral("/In/a.???"), -1, count), a);
    EXPECT_EQ(cache->Find(src + QStringLiteral("/d.mp3"), -1, count), -1);

    // With deleted rows, and an existing cache is emptied first.
    cache->AddEx(QStringLiteral("/stale.mp3"), 1, false, 0, 1);
    m->CacheFilenames(cache, true, false, true, 0, 100, -1);
    EXPECT_EQ(cache->Find(src + QStringLiteral("/d.mp3"), -1, count), d);
    EXPECT_EQ(cache->Find(QStringLiteral("/stale.mp3"), -1, count), -1);
    // Only deleted rows of tracks without a live row.
    m->CacheFilenames(cache, true, false, false, 0, 100, -1);
    // Title d has no live row, so it stays in; title a is live and drops out.
    EXPECT_EQ(cache->Find(src + QStringLiteral("/d.mp3"), -1, count), d);
    EXPECT_EQ(cache->Find(QStringLiteral("/In/a.flac"), -1, count), -1);
}

TEST_F(TargetFilesTest, UpdateFileNamesReplaceOnePathInEveryRow)
{
    const int a = AddTitle(QStringLiteral("Anna"), QStringLiteral("Best Of"), QStringLiteral("Song"), 1, src + QStringLiteral("/a.mp3"));
    // A second, deleted row of the same track. It has the path in sourcefilename and in capitals,
    // so the update must reach deleted rows, the other column and another letter case.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, sourcefilename, main, deleted, preview) "
                                             "values (%1, %1, %1, '%2', 1, 1, 1)").arg(a).arg(src.toUpper() + QStringLiteral("/A.MP3")));
    GlobalConnection->Execute(QStringLiteral("insert into metadata (DataID, filename, sourcefilename) values (5, '%1', '%1')").arg(src + QStringLiteral("/a.mp3")));
    // With false as the last argument both calls throw while rows hold the old path. They must
    // leave those rows unchanged, or the calls with true would find nothing to replace.
    EXPECT_THROW(TMerge::UpdateTitleFileName(src + QStringLiteral("/a.mp3"), QStringLiteral("/n.mp3"), false), EMelomark);
    EXPECT_THROW(TMerge::UpdateMetadataFileName(src + QStringLiteral("/a.mp3"), QStringLiteral("/n.mp3"), false), EMelomark);
    // The quote in the new name must reach the rows as it is and not end the SQL text early.
    TMerge::UpdateTitleFileName(src + QStringLiteral("/a.mp3"), QStringLiteral("/n'o.mp3"), true);
    TMerge::UpdateMetadataFileName(src + QStringLiteral("/a.mp3"), QStringLiteral("/n'o.mp3"), true);
    // Sorted by deleted, the live row comes first. A "-" stands for null: a column that was empty
    // must stay so and not receive the new path.
    EXPECT_EQ(Column(QStringLiteral("select ifnull(filename, '-'), ifnull(sourcefilename, '-') from title order by deleted")),
              (QStringList{QStringLiteral("/n'o.mp3|-"), QStringLiteral("-|/n'o.mp3")}));
    EXPECT_EQ(Scalar(QStringLiteral("select filename || '|' || sourcefilename from metadata")), QStringLiteral("/n'o.mp3|/n'o.mp3"));
}

// The driver prints where the commit will put an imported title.
TEST(TargetDriverTest, MmkcliTargetPrintsTheTargetOfAnImportedTitle)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const QString in = mmktest::FreshDir(QStringLiteral("in"));
    const QString lib = mmktest::FreshDir(QStringLiteral("lib"));
    auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", in + "/t.wav", "synth", "1", "sine", "440"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Track 4 is what shows as "[04]" in the expected path, filled up to two digits.
    r = mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna", "--tl", "Best Of", "--tt", "Song", "--tn", "4",
                                              in + "/t.wav", in + "/t.mp3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The import below takes the whole folder, so the wave file has to go first; the query for the
    // track id is then expected to give a single line.
    QFile::remove(in + "/t.wav");
    ASSERT_EQ(mmktest::Mmkcli({"import", in}).exitCode, 0);
    // The target folder is set after the import, so the path is worked out from the settings at
    // the time of the "target" call and isn't fixed by the import.
    ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "TargetDir", lib}).exitCode, 0);
    const auto id = mmktest::Mmkcli({"sql", "select trackid from title"});
    r = mmktest::Mmkcli({"target", id.out.trimmed()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), lib + QStringLiteral("/Alben/Anna/Best Of/Anna - Best Of - [04] - Song.mp3"));
    // An id without a title must give a failing exit code and a message on the error stream, so
    // that a script doesn't take an empty answer for a path.
    r = mmktest::Mmkcli({"target", "999"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.isEmpty());
}

} // namespace
