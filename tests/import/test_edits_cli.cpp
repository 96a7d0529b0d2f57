// Deletes and relocation through mmkcli, as a user or script reaches them:
// questions printed with their details, a real commit afterwards, files moved
// with mv, and folders and files the user may not read or delete (run as an
// ordinary user through setpriv when the tests run as root).
#include "common/TestEnv.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Renders a one-second sine tone to a WAV named after its frequency, encodes it with the given
// album and title and returns the path below dir. Callers pass a different freq for each title so
// that the audio, and with it the checksum, differs. Failures are only recorded by EXPECT, so the
// path comes back even when sox or lame failed.
QString Mp3(const QString& dir, const QString& name, const QString& album, const QString& title, int freq)
{
    const QString wav = dir + QStringLiteral("/%1.wav").arg(freq);
    EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", QString::number(freq)})
                  .exitCode,
              0);
    const QString out = dir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(out).path());
    EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", album, "--tt", title, wav, out})
                  .exitCode,
              0);
    QFile::remove(wav);
    return out;
}

// For steps that must succeed. EXPECT lets the test go on after a failed run, with the arguments
// and the error text in the message. Runs that are meant to fail go through UserRun::Run instead.
mmktest::RunResult Cli(const QStringList& args)
{
    const auto r = mmktest::Mmkcli(args, 120000);
    EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    return r;
}

// Columns come back joined by '|' and rows on lines of their own. A query without rows yields an
// empty string, which callers can test for.
QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }

bool HaveFixtureTools()
{
    return mmktest::HaveProgram(QStringLiteral("sox")) && mmktest::HaveProgram(QStringLiteral("lame"));
}

// Eleven titles are one more than the question lists by name, so the shortened list with its
// closing "..." is covered as well.
TEST(EditsCli, AlbumOfElevenTitlesToTheTrashAndCommittedOnce)
{
    if (!HaveFixtureTools())
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("elf"));
    // i = 1 gives src/01.mp3, "Song 01" at 337 Hz; i = 11 gives src/11.mp3, "Song 11" at 707 Hz.
    // The leading zero makes text order equal number order, on which the line checks below depend.
    for (int i = 1; i <= 11; ++i)
        Mp3(dir, QStringLiteral("src/%1.mp3").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Elf"), QStringLiteral("Song %1").arg(i, 2, 10, QLatin1Char('0')),
            300 + 37 * i);
    // Set before the album is taken apart, because the titles are later expected under this name
    // in folder 3.
    Cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UnknownAlbum"), QStringLiteral("Ohne Album")});
    Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
    Cli({QStringLiteral("commit")});
    const QString album = Sql(QStringLiteral("select albumid from album where AlbumName = 'Elf'"));
    ASSERT_FALSE(album.isEmpty());

    const auto r = Cli({QStringLiteral("call"), QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("TMerge.ConfirmAlbumDelete"),
                        QStringLiteral("0"), album, QStringLiteral("1"), QStringLiteral("0")});
    const QStringList out = r.out.split(QLatin1Char('\n'));
    // Fatal, because the checks below read up to index 13: the question, a heading, ten titles,
    // the "..." line and a closing "0" make 14 lines.
    ASSERT_GE(out.size(), 14) << r.out.toStdString();
    EXPECT_EQ(out.at(0), QStringLiteral("question|Das zu löschende Album enthält noch 11 Titel Bitte legen Sie fest, was Sie nun tun "
                                        "möchten:|Album löschen,Album löschen, Titel verschieben,Abbrechen"));
    EXPECT_EQ(out.at(1), QStringLiteral("Folgende Titel sind betroffen:"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(out.at(1 + i), QStringLiteral("  - Alben\\Elf\\Song %1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(out.at(12), QStringLiteral("  - ..."));
    EXPECT_EQ(out.at(13), QStringLiteral("0"));
    // Equal min and max show that all eleven rows sit in one album name. They are still previews
    // here, as nothing has been committed since the question.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) || '|' || min(a.AlbumName) || '|' || max(a.AlbumName) from title t "
                                 "join album a on a.albumid = t.albumid where a.folderid = 3 and t.preview = 1 and t.deleted = 0")),
              QStringLiteral("11|Ohne Album|Ohne Album"));

    Cli({QStringLiteral("call"), QStringLiteral("TMerge.DeleteAlbum"), album});
    // With distinct, one output line means that every row left under the old album id has the same
    // pair of flags. A single live row would add a second line and fail the comparison.
    EXPECT_EQ(Sql(QStringLiteral("select distinct deleted || '|' || deletedmanually from title where albumid = %1").arg(album)),
              QStringLiteral("1|1"));
    EXPECT_EQ(Sql(QStringLiteral("select distinct deleted from album where albumid = %1").arg(album)), QStringLiteral("1"));

    // The commit keeps every file once, in the trash folder.
    Cli({QStringLiteral("commit")});
    const QString target = Cli({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("TargetDir")}).out.trimmed();
    // The folder path is appended to the target folder. cleanPath removes doubled and trailing
    // slashes, without which the prefix check and the LIKE pattern below could miss.
    const QString trash = QDir::cleanPath(target + QLatin1Char('/') + Cli({QStringLiteral("call"), QStringLiteral("TMerge.GetFolderPath"), QStringLiteral("3")}).out.trimmed());
    QStringList mp3;
    // The lambda calls itself, so it needs a named std::function that it can capture by reference;
    // auto would not compile here.
    std::function<void(const QString&)> walk = [&](const QString& d) {
        for (const QFileInfo& fi : QDir(d).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                walk(fi.filePath());
            else if (fi.suffix() == QLatin1String("mp3"))
                mp3 << fi.filePath();
        }
    };
    // Walks the whole target and not just the trash, so a copy left behind in the old album folder
    // would raise the count above 11.
    walk(target);
    EXPECT_EQ(mp3.size(), 11) << mp3.join('\n').toStdString();
    // The added slash keeps a sibling folder whose name merely begins like the trash folder from
    // passing.
    for (const QString& f : mp3)
        EXPECT_TRUE(f.startsWith(trash + QLatin1Char('/'))) << f.toStdString();
    // The database must agree with the disk: eleven live, committed rows whose file names lie
    // below the trash folder.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where deleted = 0 and preview = 0 and filename like '%1/%'").arg(trash)),
              QStringLiteral("11"));
}

TEST(EditsCli, RelocateFolderAfterMv)
{
    if (!HaveFixtureTools())
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("reloc"));
    Mp3(dir, QStringLiteral("src/a.mp3"), QStringLiteral("Best"), QStringLiteral("Eins"), 440);
    // Must be on before the import, since relocation finds a title by the checksum stored with it.
    Cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("CalcMD5"), QStringLiteral("1")});
    Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
    Cli({QStringLiteral("commit")});
    const QString id = Sql(QStringLiteral("select trackid from title where TrackName = 'Eins' and deleted = 0"));
    const QString committed = Sql(QStringLiteral("select filename from title where trackid = %1 and deleted = 0").arg(id));
    ASSERT_TRUE(QFileInfo::exists(committed)) << committed.toStdString();
    QDir().mkpath(dir + QStringLiteral("/moved"));
    const QString moved = dir + QStringLiteral("/moved/a.mp3");
    // An outside program moves the file, so the title row still names the old path until
    // RelocateFolder runs.
    ASSERT_EQ(mmktest::Run(QStringLiteral("mv"), {committed, moved}).exitCode, 0);
    // Made after the move and never imported. Its 523 Hz tone differs from the 440 Hz one, so its
    // checksum belongs to no title.
    const QString stranger = Mp3(dir, QStringLiteral("moved/x.mp3"), QStringLiteral("Fremd"), QStringLiteral("Fremd"), 523);

    Cli({QStringLiteral("call"), QStringLiteral("TMerge.RelocateFolder"), dir + QStringLiteral("/moved"), QStringLiteral("1")});
    // The result "|<moved>|1" means no committed name, the new place as source and a pending
    // preview. ifnull is needed because joining NULL with || would turn the whole line into NULL.
    EXPECT_EQ(Sql(QStringLiteral("select ifnull(filename, '') || '|' || sourcefilename || '|' || preview from title "
                                 "where trackid = %1 and main = 1 and deleted = 0").arg(id)),
              QStringLiteral("|%1|1").arg(moved));
    EXPECT_EQ(Sql(QStringLiteral("select t.TagName from tagrel r join tags t on t.TagID = r.tagid where r.trackid = %1 and r.deleted = 0").arg(id)),
              QStringLiteral("Relocated"));
    // Relocation only reconnects known titles; it must not import the stranger on the way.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where sourcefilename = '%1' or filename = '%1'").arg(stranger)), QStringLiteral("0"));
    // The log (UTF-16) names the file that matched nothing.
    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QByteArray bytes = log.readAll();
    // fromUtf16 counts 16-bit units and not bytes, hence the halved size.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // The message carries the checksum as 32 hex digits. The path is escaped because its dots
    // would otherwise match any character.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Could not relocate file \\([0-9A-Fa-f]{32}\\): ")
                                                 + QRegularExpression::escape(stranger))));
}

// An ordinary user's library in a folder of its own: setpriv when root.
struct UserRun {
    // The folder is removed along with the object, so a test has to restore the permissions of
    // anything it locks inside.
    QTemporaryDir tmp{QDir::tempPath() + QStringLiteral("/mmkedits-XXXXXX")};
    QString home;
    bool root = mmktest::RunningAsRoot();

    // Call this before Run, which needs home. The temporary folder starts out private to its
    // creator and mkpath obeys the umask, so both are opened by chmod for the other user that
    // mmkcli may run as.
    bool Prepare()
    {
        if (!tmp.isValid())
            return false;
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
        home = tmp.path() + QStringLiteral("/home");
        QDir().mkpath(home);
        ::chmod(QFile::encodeName(home).constData(), 0777);
        mmktest::StoreGermanTexts(home + QStringLiteral("/config"));
        return true;
    }
    // Returns the exit code unchecked, since some of these runs are expected to fail.
    mmktest::RunResult Run(const QStringList& mmkArgs) { return mmktest::MmkcliAsOrdinaryUser(home, mmkArgs); }
};

TEST(EditsCli, UnreadableFolderInRelocateFolderIsAClearErrorAndChangesNothing)
{
    UserRun user;
    // Root ignores permission bits, so without setpriv the locked folder would be readable and the
    // test would prove nothing.
    if (user.root && !mmktest::HaveProgram(QStringLiteral("setpriv")))
        GTEST_SKIP() << "setpriv missing";
    ASSERT_TRUE(user.Prepare());
    const QString locked = user.tmp.path() + QStringLiteral("/locked");
    QDir().mkpath(locked);
    // One committed title with a checksum gives the failing run something it could wrongly change.
    ASSERT_EQ(user.Run({QStringLiteral("sql"), QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, md5sum, "
                                                              "filename, main, deleted, preview) values (1, 1, 1, 'T', 'AB', '/x/t.mp3', 1, 0, 0)")})
                  .exitCode,
              0);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    // The folder is closed only for this one call and reopened before any check, so a failed
    // expectation cannot leave it locked.
    const auto r = user.Run({QStringLiteral("call"), QStringLiteral("TMerge.RelocateFolder"), locked, QStringLiteral("1")});
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Could not read folder \"%1\"").arg(locked))) << r.err.toStdString();
    EXPECT_EQ(user.Run({QStringLiteral("sql"), QStringLiteral("select trackid, filename, preview from title")}).out.trimmed(),
              QStringLiteral("1|/x/t.mp3|0"));
    EXPECT_EQ(user.Run({QStringLiteral("sql"), QStringLiteral("select count(*) from tagrel")}).out.trimmed(), QStringLiteral("0"));
}

TEST(EditsCli, MetadataFileThatCannotBeDeletedIsListedAndKeepsItsRow)
{
    UserRun user;
    if (user.root && !mmktest::HaveProgram(QStringLiteral("setpriv")))
        GTEST_SKIP() << "setpriv missing";
    ASSERT_TRUE(user.Prepare());
    const QString folder = user.tmp.path() + QStringLiteral("/pics");
    QDir().mkpath(folder);
    const QString cover = folder + QStringLiteral("/cover.jpg");
    {
        // The inner scope closes the file, and so flushes it, before the permissions change.
        QFile f(cover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    ::chmod(QFile::encodeName(cover).constData(), 0644);
    // The folder belongs to another user and is closed for writing.
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // Deleting a file needs write permission on its folder, not on the file. Root is left out of
    // this probe because access() would answer for root, while mmkcli runs as another user.
    if (!user.root && ::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        GTEST_SKIP() << "the folder stays writable";
    ASSERT_EQ(user.Run({QStringLiteral("sql"), QStringLiteral("insert into MetaData (DataID, DataType, filename, deleted, preview) "
                                                              "values (1, 3, '%1', 0, 0)").arg(cover)})
                  .exitCode,
              0);
    const auto r = user.Run({QStringLiteral("call"), QStringLiteral("TMerge.DeleteMetadataFiles"), QStringLiteral("1"), QStringLiteral("0"),
                             QStringLiteral("0"), QString(), QStringLiteral("0"), QStringLiteral("0")});
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // A file that resists deletion is reported in the output and does not make the command fail.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Datei \"%1\" konnte nicht gelöscht werden. ").arg(cover))) << r.out.toStdString();
    // The first letter is left out so that both "Permission" and "permission" match.
    EXPECT_TRUE(r.out.contains(QStringLiteral("ermission"))) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cover));
    EXPECT_EQ(user.Run({QStringLiteral("sql"), QStringLiteral("select DataID, deleted from MetaData")}).out.trimmed(), QStringLiteral("1|0"));
}

} // namespace
