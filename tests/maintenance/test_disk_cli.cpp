// The library kept in step with the disk through the driver: a committed
// tree compared with its folders (a file added, one deleted, one re-tagged)
// and each kind of difference applied; empty folders checked and removed;
// immediate moves with their proposal and the cover that follows; metadata
// renames and deletion. Fixtures are 1-second MP3s made by sox and lame.
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using textlines::Lines;

QStringList WithPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

using testfiles::Put;

struct DiskCli : ::testing::Test {
    QString src, lib, wav;
    void SetUp() override
    {
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        src = mmktest::FreshDir(QStringLiteral("src"));
        lib = mmktest::FreshDir(QStringLiteral("lib"));
        wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
        if (!QFileInfo::exists(wav)) {
            ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        const struct {
            const char *artist, *album, *title, *track;
        } songs[] = {{"Anna", "Erstes", "Eins", "1"}, {"Anna", "Erstes", "Zwei", "2"}, {"Anna", "Erstes", "Drei", "3"}};
        QStringList files;
        for (const auto& s : songs) {
            const QString out = src + QStringLiteral("/%1-%2.mp3").arg(QLatin1String(s.artist), QLatin1String(s.title));
            Mp3(out, s.artist, s.album, s.title, s.track);
            files << out;
        }
        const QString db = Ok({"call", "GetDatabaseFileName"});
        QFile::remove(db);
        QFile::remove(db + "-journal");
        Ok({"settings", "set", "TargetDir", lib});
        Ok(QStringList{"import"} + files);
        Ok({"commit", "MoveFiles=1", "RenameFiles=1"});
    }
    void Mp3(const QString& out, const char* artist, const char* album, const char* title, const char* track)
    {
        ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title, "--tn", track, wav, out})
                      .exitCode,
                  0);
    }
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    QStringList Sql(const QString& s) { return Lines(Ok({"sql", s})); }
    QString FileOf(const QString& title)
    {
        return Ok({"sql", QStringLiteral("select coalesce(nullif(filename,''), sourcefilename) from title where trackname = '%1' "
                                         "and deleted = 0")
                              .arg(title)});
    }
    int IdOf(const QString& title)
    {
        return Ok({"sql", QStringLiteral("select trackid from title where trackname = '%1' and deleted = 0").arg(title)}).toInt();
    }
};

} // namespace

TEST_F(DiskCli, ACommittedTreeComparesCleanAndListsEachKindOfChange)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    EXPECT_EQ(WithPrefix(Lines(Ok({"compare", lib, "--tags"})), "summary").value(0), "summary|new=0|missing=0|changed=0|empty=0");

    const QString eins = FileOf("Eins"), zwei = FileOf("Zwei"), drei = FileOf("Drei");
    ASSERT_TRUE(QFileInfo::exists(eins)) << eins.toStdString();
    const QString extra = QFileInfo(eins).absolutePath() + QStringLiteral("/Vier.mp3");
    Mp3(extra, "Anna", "Erstes", "Vier", "4");
    ASSERT_TRUE(QFile::remove(zwei));
    Mp3(drei, "Anna", "Erstes", "Drei neu", "3");

    // Without tags only new and missing files are found.
    const QStringList plain = Lines(Ok({"compare", lib}));
    EXPECT_EQ(WithPrefix(plain, "summary").value(0), "summary|new=1|missing=1|changed=0|empty=0");

    const QStringList out = Lines(Ok({"compare", lib, "--tags"}));
    EXPECT_EQ(WithPrefix(out, "new|"), QStringList{"new|" + extra + "|audio"});
    EXPECT_EQ(WithPrefix(out, "missing|").value(0).section('|', 1, 1), zwei);
    EXPECT_EQ(WithPrefix(out, "changed|").value(0).section('|', 1, 1), drei);
    EXPECT_TRUE(out.contains("diff|Titel:\t{Melomark} Drei --> Drei neu {Datei}")) << out.join('\n').toStdString();

    // Each kind applied gives its rows.
    Ok({"compare", lib, "--tags", "--apply", "missing"});
    EXPECT_TRUE(Sql("select trackid from title where trackname = 'Zwei'").isEmpty());
    Ok({"compare", lib, "--tags", "--apply", "new"});
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Vier' and deleted = 0"), QStringList{"1"});
    EXPECT_EQ(FileOf("Vier"), extra); // inside the library: imported in place
    Ok({"compare", lib, "--tags", "--apply", "changed"});
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Drei neu' and deleted = 0"), QStringList{"1"});
    EXPECT_EQ(WithPrefix(Lines(Ok({"compare", lib, "--tags"})), "summary").value(0), "summary|new=0|missing=0|changed=0|empty=0");
}

TEST_F(DiskCli, MissingRowsGoWithTheirRelationsAndKnownEmptyFilesStay)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString eins = FileOf("Eins"), zwei = FileOf("Zwei");
    const int id = IdOf("Eins");
    Sql(QStringLiteral("insert into checkrel (trackid, deleted) values (%1, 0)").arg(id));
    ASSERT_TRUE(QFile::remove(eins));
    // A known file emptied to zero bytes is reported, never removed.
    Put(zwei, QByteArray());
    const QStringList out = Lines(Ok({"compare", lib, "--apply", "all"}));
    EXPECT_EQ(WithPrefix(out, "summary").value(0), "summary|new=0|missing=1|changed=0|empty=1");
    EXPECT_TRUE(Sql(QStringLiteral("select trackid from title where trackid = %1").arg(id)).isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from checkrel where trackid = %1 and deleted = 0").arg(id)), QStringList{"0"});
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Zwei' and deleted = 0"), QStringList{"1"});
}

TEST_F(DiskCli, ASiblingFolderWithTheSamePrefixIsNotInsideTheBase)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // "/…/lib" must not take "/…/lib2" for its own.
    const QString sibling = lib + QStringLiteral("2");
    QDir().mkpath(sibling);
    const QString eins = FileOf("Eins");
    const QString moved = sibling + QStringLiteral("/Eins.mp3");
    ASSERT_TRUE(QFile::rename(eins, moved));
    Sql(QStringLiteral("update title set filename = '%1' where trackname = 'Eins'").arg(moved));
    const QStringList out = Lines(Ok({"compare", lib}));
    EXPECT_EQ(WithPrefix(out, "summary").value(0), "summary|new=0|missing=0|changed=0|empty=0");
    QDir(sibling).removeRecursively();
}

TEST_F(DiskCli, BadComparisonInputIsRefused)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"compare", "/does/not/exist"}, "Quellverzeichnis"},
        {{"compare", "--apply", "x"}, "--apply"},
        {{"compare", "/tmp", "--apply", "everything"}, "--apply"},
    };
    for (const auto& c : cases) {
        const auto r = mmktest::Mmkcli(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
}

TEST_F(DiskCli, EmptyFoldersAreCheckedThenRemovedAndTheTagFolderStays)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString junk = lib + QStringLiteral("/Leer/Tief");
    Put(junk + QStringLiteral("/desktop.ini"));
    Put(junk + QStringLiteral("/Thumbs.db"));
    Put(lib + QStringLiteral("/Leer/alt.bak"));
    const QString kept = lib + QStringLiteral("/Behalten");
    QDir().mkpath(kept + QStringLiteral("/.Melomk.tag"));
    const QString music = QFileInfo(FileOf("Eins")).absolutePath();
    QDir().mkpath(music + QStringLiteral("/Scans"));

    const QStringList check = Lines(Ok({"empty-folders", lib, "--check"}));
    EXPECT_TRUE(check.contains("would-delete-folder|" + junk + "/")) << check.join('\n').toStdString();
    EXPECT_TRUE(check.contains("would-delete-folder|" + lib + "/Leer/"));
    EXPECT_TRUE(check.contains("would-delete-folder|" + music + "/Scans/"));
    EXPECT_FALSE(check.join('\n').contains("Behalten"));
    EXPECT_TRUE(QFileInfo::exists(junk + QStringLiteral("/desktop.ini"))); // check-only removes nothing

    const QStringList run = Lines(Ok({"empty-folders", lib}));
    EXPECT_TRUE(run.contains("deleted-folder|" + lib + "/Leer/")) << run.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/Leer")));
    EXPECT_FALSE(QFileInfo::exists(music + QStringLiteral("/Scans")));
    EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/.Melomk.tag")));
    EXPECT_TRUE(QFileInfo::exists(music)); // it holds music the library knows
}

TEST_F(DiskCli, OrphanDeletionStaysInsideTheLibraryAndKeepsKnownEmptyFiles)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString outside = mmktest::FreshDir(QStringLiteral("draussen"));
    const auto refused = mmktest::Mmkcli({"empty-folders", outside, "--orphaned"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QLatin1String("nicht Teil Ihrere Musiksammlung"))) << refused.err.toStdString();
    // A sibling that merely begins with the root's name is outside too.
    QDir().mkpath(lib + QStringLiteral("x"));
    EXPECT_NE(mmktest::Mmkcli({"empty-folders", lib + QStringLiteral("x"), "--orphaned"}).exitCode, 0);
    QDir(lib + QStringLiteral("x")).removeRecursively();

    const QString zwei = FileOf("Zwei");
    Put(zwei, QByteArray()); // emptied, still in the library
    const QString stray = lib + QStringLiteral("/Fremd/notiz.txt");
    Put(stray, "kein Eintrag");
    const QStringList out = Lines(Ok({"empty-folders", lib, "--orphaned"}));
    EXPECT_TRUE(out.contains("kept-empty|" + zwei)) << out.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(zwei));
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Zwei' and deleted = 0"), QStringList{"1"});
    const auto wild = mmktest::Mmkcli({"empty-folders", lib, "--orphaned", "--delete-ext", "jp?"});
    EXPECT_NE(wild.exitCode, 0);
    EXPECT_TRUE(wild.err.contains(QLatin1String("Wildcards are not allowed"))) << wild.err.toStdString();
}

TEST_F(DiskCli, MovesProposeTheRemainingTracksFolderAndTheCoverFollowsLast)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString folder = QFileInfo(FileOf("Eins")).absolutePath() + QLatin1Char('/');
    const QString cover = folder + QStringLiteral("cover.jpg");
    Put(cover, "jpeg");
    const QString albumId = Ok({"sql", "select albumid from title where trackname = 'Eins'"});
    Sql(QStringLiteral("insert into metadata (dataid, datatype, albumid, artistid, filename, sourcefilename, main, deleted, preview) "
                       "values (9001, 2, %1, -1, '%2', '%2', 1, 0, 0)")
            .arg(albumId, cover));
    const QString eins = QString::number(IdOf("Eins")), zwei = QString::number(IdOf("Zwei")), drei = QString::number(IdOf("Drei"));
    EXPECT_EQ(Ok({"propose-folder", eins, zwei}), folder);

    const QString target = lib + QStringLiteral("/Neu");
    Ok({"move-files", target, eins, zwei});
    EXPECT_EQ(QFileInfo(FileOf("Eins")).absolutePath(), target);
    EXPECT_TRUE(QFileInfo::exists(FileOf("Eins")));
    EXPECT_TRUE(QFileInfo::exists(cover)) << "one track stays behind: so does the cover";
    Ok({"move-files", target, drei});
    EXPECT_FALSE(QFileInfo::exists(cover));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/cover.jpg")));
    EXPECT_EQ(Sql("select filename from metadata where dataid = 9001"), QStringList{target + QStringLiteral("/cover.jpg")});

    // A name taken at the target fails that file only; its row stays.
    const QString back = folder;
    Put(back + QFileInfo(FileOf("Zwei")).fileName(), "occupied");
    const auto r = mmktest::Mmkcli({"move-files", back, eins, zwei});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.contains(QLatin1String("error|"))) << r.out.toStdString();
    EXPECT_EQ(QFileInfo(FileOf("Zwei")).absolutePath(), target);
    EXPECT_EQ(QFileInfo(FileOf("Eins")).absolutePath() + "/", back);
}

TEST_F(DiskCli, MetadataRenamesNumberTheFilesOfAnAlbum)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString folder = QFileInfo(FileOf("Eins")).absolutePath() + QLatin1Char('/');
    const QString albumId = Ok({"sql", "select albumid from title where trackname = 'Eins'"});
    const struct {
        const char* name;
        int id, main;
    } files[] = {{"cover.jpg", 9101, 1}, {"back.jpg", 9102, 0}, {"scan.png", 9103, 0}};
    for (const auto& f : files) {
        Put(folder + QLatin1String(f.name), "img");
        Sql(QStringLiteral("insert into metadata (dataid, datatype, albumid, artistid, filename, sourcefilename, main, deleted, "
                           "preview) values (%1, 2, %2, -1, '%3', '%3', %4, 0, 0)")
                .arg(QString::number(f.id), albumId, folder + QLatin1String(f.name), QString::number(f.main)));
    }
    const QStringList out = Lines(Ok({"rename-metadata", "--ext", "JPG", albumId}));
    EXPECT_TRUE(out.contains("renamed|2")) << out.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "Folder.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "Folder1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "scan.png")); // not among the extensions
    EXPECT_EQ(Sql("select filename from metadata where dataid in (9101, 9102) order by dataid"),
              (QStringList{folder + "Folder.jpg", folder + "Folder1.jpg"}));
    // Names already right: nothing to do.
    EXPECT_TRUE(Lines(Ok({"rename-metadata", "--ext", "JPG", albumId})).contains("renamed|0"));
    // Swapped names end right through temporary names.
    Sql("update metadata set main = case dataid when 9102 then 1 else 0 end where dataid in (9101, 9102)");
    EXPECT_TRUE(Lines(Ok({"rename-metadata", "--ext", "JPG", albumId})).contains("renamed|2"));
    EXPECT_EQ(Sql("select filename from metadata where dataid in (9101, 9102) order by dataid"),
              (QStringList{folder + "Folder1.jpg", folder + "Folder.jpg"}));
    EXPECT_NE(mmktest::Mmkcli({"rename-metadata", "--base", "Fo*der", albumId}).exitCode, 0);

    // Deletion: a listing first, then the files and rows; remove-only keeps the file.
    EXPECT_TRUE(Lines(Ok({"delete-metadata", "--pics", "--list"})).contains("count|3"));
    Ok({"delete-metadata", "--other", "*.png", "--dir", folder, "--remove-only"});
    EXPECT_TRUE(QFileInfo::exists(folder + "scan.png"));
    EXPECT_TRUE(Sql("select dataid from metadata where dataid = 9103").isEmpty());
    Ok({"delete-metadata", "--pics"});
    EXPECT_FALSE(QFileInfo::exists(folder + "Folder.jpg"));
    EXPECT_TRUE(Sql("select dataid from metadata where dataid in (9101, 9102)").isEmpty());
    for (const QString& f : {folder, lib})
        EXPECT_TRUE(QFileInfo::exists(f));
}

namespace {

QString ReadUtf16(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray b = f.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
}

} // namespace

// Run as an ordinary user (setpriv when the tests run as root), so that a
// folder without rights really cannot be read: its rows are not missing.
TEST(DiskCliRights, AFolderWithoutReadRightsLosesNoRow)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    if (mmktest::RunningAsRoot() && mmktest::OrdinaryUserPrefix().isEmpty())
        GTEST_SKIP() << "no way to run as an ordinary user";
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/mmkdisk-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    for (const char* sub : {"", "/music", "/music/open", "/music/locked", "/home"}) {
        QDir().mkpath(d + QLatin1String(sub));
        ::chmod(QFile::encodeName(d + QLatin1String(sub)).constData(), 0777);
    }
    const QString wav = d + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    for (const char* f : {"open/1.mp3", "locked/2.mp3"}) {
        const QString out = d + QStringLiteral("/music/") + QLatin1String(f);
        ASSERT_EQ(mmktest::Run("lame", {"--quiet", "--ta", "Anna", "--tl", "Zu", "--tt", QLatin1String(f), wav, out}).exitCode, 0);
        ::chmod(QFile::encodeName(out).constData(), 0666);
    }
    const QString home = d + QStringLiteral("/home");
    auto run = [&](const QStringList& args) {
        const auto r = mmktest::MmkcliAsOrdinaryUser(home, args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r.out;
    };
    run({"import", d + "/music/open/1.mp3", d + "/music/locked/2.mp3"});
    ::chmod(QFile::encodeName(d + QStringLiteral("/music/locked")).constData(), 0);
    const QString out = run({"compare", d + "/music", "--apply", "missing"});
    ::chmod(QFile::encodeName(d + QStringLiteral("/music/locked")).constData(), 0777);
    EXPECT_TRUE(out.contains(QLatin1String("summary|new=0|missing=0|changed=0|empty=0"))) << out.toStdString();
    EXPECT_TRUE(run({"sql", "select count(*) from title where deleted = 0"}).trimmed() == QLatin1String("2"));
    EXPECT_TRUE(ReadUtf16(home + QStringLiteral("/data/MeloMK/Logfile.txt"))
                    .contains(QStringLiteral("Failed to scan folder ") + d + QStringLiteral("/music/locked/")));
}

TEST_F(DiskCli, TheResultWindowShowsTheListsAndAppliesWhatIsChecked)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The window's texts are read in English, as the program shows them by default.
    const mmktest::StoredLanguage english("EN");
    const QString eins = FileOf("Eins");
    Mp3(QFileInfo(eins).absolutePath() + QStringLiteral("/Vier.mp3"), "Anna", "Erstes", "Vier", "4");
    ASSERT_TRUE(QFile::remove(FileOf("Zwei")));
    // Only the removal is applied: the new file stays unimported.
    const QStringList out = Lines(Ok({"gui", "open TCompareArchiveResultForm " + lib, "dump compare", "set ckImportNew=0",
                                      "press btnOK", "dump compare"}));
    // The test home stores no language: the windows speak English.
    EXPECT_TRUE(out.contains("tab|No longer present (1)|current")) << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("tab|New (1)|"));
    EXPECT_TRUE(out.contains("tab|Changed tags (0)|"));
    EXPECT_TRUE(out.contains("task|Import finished."));
    EXPECT_TRUE(out.contains("control|ckChanged|0|0"));
    EXPECT_TRUE(Sql("select trackid from title where trackname = 'Zwei'").isEmpty());
    EXPECT_TRUE(Sql("select trackid from title where trackname = 'Vier'").isEmpty());

    const auto bad = mmktest::Mmkcli({"gui", "open TCompareArchiveOptionsForm /gibt/es/nicht", "press btnOK", "dump compare"});
    EXPECT_TRUE(bad.out.contains(QLatin1String("is invalid"))) << bad.out.toStdString() << bad.err.toStdString();
}

TEST(DiskCliCalls, SmallRulesOfTheTools)
{
    const struct {
        QStringList args;
        const char* expected;
    } cases[] = {
        {{"call", "TMetaRenamer.EstimateMemoryMB", "100000"}, "126.29"},
        {{"call", "TMetaRenamer.EstimateMemoryMB", "10"}, "72.89"},
        {{"call", "TCompareArchive.EstimateMemoryMB", "100000", "1"}, "336.10"},
        {{"call", "TCompareArchive.EstimateMemoryMB", "0", "0"}, "53.61"},
        {{"call", "TCompareArchive.NormaliseText", " a\rb\n\rc\r\n "}, "a\\r\\nb\\r\\nc"},
        {{"call", "TDeleteEmptyFolderThread.ParseExtensions", "jpg, .PNG,*,*.*,.*, "}, ".JPG\n.PNG"},
        {{"call", "BuildDeleteMetadataCondition", "0", "", "0", ""}, ""},
        {{"call", "BuildDeleteMetadataCondition", "1", "/m/it's", "1", "*.txt"},
         "(    (CompFilename(filename, '/m/it''s/*.txt')<>0)   or (CompFilename(sourcefilename, '/m/it''s/*.txt')<>0) )"},
        {{"call", "HasUserWriteAccess", "/does/not/exist", "1"}, "True"},
        {{"call", "IsFolderPath", "/"}, "True"},
    };
    for (const auto& c : cases) {
        const auto r = mmktest::Mmkcli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), QString::fromUtf8(c.expected)) << c.args.join(' ').toStdString();
    }
}

TEST(DiskCliRights, AReadOnlyFolderRefusesTheProbeAndKeepsNoProbeFile)
{
    if (mmktest::RunningAsRoot() && mmktest::OrdinaryUserPrefix().isEmpty())
        GTEST_SKIP() << "no way to run as an ordinary user";
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/mmkprobe-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    for (const char* sub : {"", "/home", "/ro"}) {
        QDir().mkpath(d + QLatin1String(sub));
        ::chmod(QFile::encodeName(d + QLatin1String(sub)).constData(), 0777);
    }
    ::chmod(QFile::encodeName(d + QStringLiteral("/ro")).constData(), 0555);
    const auto r = mmktest::MmkcliAsOrdinaryUser(d + QStringLiteral("/home"), {"call", "HasUserWriteAccess", d + "/ro", "1"});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("False")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("/ro/$$$temp.$$$")));
    const auto w = mmktest::MmkcliAsOrdinaryUser(d + QStringLiteral("/home"), {"call", "HasUserWriteAccess", d + "/home", "1"});
    EXPECT_EQ(w.out.trimmed(), QStringLiteral("True")) << w.err.toStdString();
}

TEST_F(DiskCli, AMoveToAnotherFileSystemCopiesAndRemovesTheSource)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isWritable())
        GTEST_SKIP() << "no second file system at /dev/shm";
    QTemporaryDir other(shm + QStringLiteral("/mmkmove-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const QString source = FileOf("Eins");
    const QByteArray before = [&] {
        QFile f(source);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Ok({"move-files", other.path(), QString::number(IdOf("Eins"))});
    const QString moved = other.path() + QLatin1Char('/') + QFileInfo(source).fileName();
    EXPECT_FALSE(QFileInfo::exists(source));
    QFile f(moved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(FileOf("Eins"), moved);
}

TEST_F(DiskCli, TheOptionsDialogRunsTheComparisonAndOpensTheResult)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The window's texts are read in English, as the program shows them by default.
    const mmktest::StoredLanguage english("EN");
    ASSERT_TRUE(QFile::remove(FileOf("Zwei")));
    const QStringList out = Lines(Ok({"gui", "open TCompareArchiveOptionsForm " + lib, "set cCompareTags=0", "press btnOK",
                                      "compare-wait 60000", "dump compare"}));
    EXPECT_TRUE(out.contains("finished|new=0|missing=1|changed=0")) << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("closed|result=1"));
    EXPECT_TRUE(out.contains("tab|No longer present (1)|current"));
}
