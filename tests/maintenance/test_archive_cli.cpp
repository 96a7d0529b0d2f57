// The archive tools as a user meets them through the driver: a committed
// library lost and rebuilt from its music folder alone, a plain folder that
// is refused, status backups and restores with flags, and the backup run
// with its library copy and protocol. Fixtures are 1-second MP3s made by sox
// and lame at test time.
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void PutStale(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("stale");
}

using textlines::Lines;

// Before each test SetUp makes three tagged MP3s, starts a new library, imports them and commits
// with moving and renaming into lib. Every step goes through the driver as its own process, so
// what passes from one step to the next lies on disk.
struct ArchiveCli : ::testing::Test {
    QString src, lib;
    void SetUp() override
    {
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        src = mmktest::FreshDir(QStringLiteral("src"));
        lib = mmktest::FreshDir(QStringLiteral("lib"));
        const QString wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
        // The tone is the same for all songs, so it is made once and reused by later tests; only
        // the tags and file names differ.
        if (!QFileInfo::exists(wav)) {
            ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        // Two titles share an album and the third has another artist and album, so the library
        // holds more than one of each.
        const struct {
            const char *artist, *album, *title, *track;
        } songs[] = {{"Anna", "Erstes", "Eins", "1"}, {"Anna", "Erstes", "Zwei", "2"}, {"Bert", "Nacht", "Drei", "1"}};
        QStringList files;
        for (const auto& s : songs) {
            const QString out = src + QStringLiteral("/%1-%2.mp3").arg(QLatin1String(s.artist), QLatin1String(s.title));
            ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", s.artist, "--tl", s.album, "--tt", s.title, "--tn",
                                            s.track, wav, out})
                          .exitCode,
                      0);
            files << out;
        }
        // Each test starts from an empty library of its own.
        const QString db = DbFile();
        // The rollback journal goes with the database, as SQLite could take one left behind for
        // the journal of the new file of the same name.
        QFile::remove(db);
        QFile::remove(db + "-journal");
        Ok({"settings", "set", "TargetDir", lib});
        Ok(QStringList{"import"} + files);
        Ok({"commit", "MoveFiles=1", "RenameFiles=1"});
    }
    // Uses EXPECT because ASSERT cannot return a value. After a failed command the test goes on
    // with whatever was printed, and the message shows the arguments with both outputs.
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    // One list entry per row, with the fields joined by "|" and NULL as nothing: playcount NULL,
    // bpm 99 and trackgain NULL read "|99|".
    QStringList Sql(const QString& s) { return Lines(Ok({"sql", s})); }
    QString DbFile() { return Ok({"call", "GetDatabaseFileName"}); }
};

// The sort by name gives Drei, Eins, Zwei whatever the row ids are, so lists taken before and
// after a rebuild can be compared directly. The folder id is included because the rebuild has to
// keep it.
const char* kTitles = "select t.trackname, t.playcount, a.albumname, a.folderid, a.reviewed from title t join album a "
                      "on a.albumid = t.albumid and a.main = 1 and a.deleted = 0 where t.deleted = 0 order by t.trackname";

} // namespace

TEST_F(ArchiveCli, ALostLibraryIsRebuiltFromTheArchive)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // Play count, review mark and dictionary rule are not among the tags lame wrote, so after the
    // loss they can only come back from the status files.
    Sql("update title set playcount = 4, lastplayed = 45000.5 where trackname = 'Zwei'");
    Sql("update album set reviewed = 1 where albumname = 'Erstes'");
    Ok({"rules", "add", "1", "1", "0", "teh", "the"});
    // The next commit writes the status files beside the music.
    Ok({"commit"});
    ASSERT_TRUE(QFileInfo::exists(lib + "/.Melomk.tag/$folder.txt")) << Ok({"sql", "select 1"}).toStdString();
    const QStringList before = Sql(kTitles);
    const QStringList folders = Sql("select folderid, foldername from folders where deleted = 0 order by folderid");
    const QStringList files = Sql("select filename from title where deleted = 0 order by filename");
    // Makes sure the join found all three titles; two empty lists would also compare equal later.
    ASSERT_EQ(before.size(), 3);
    // The library file is lost.
    const QString db = DbFile();
    ASSERT_TRUE(QFile::remove(db));
    QFile::remove(db + "-journal");
    // Only the folder is named here, so the rebuild has the music and the status files beside it
    // to work from.
    const QString out = Ok({"rescan", lib});
    EXPECT_TRUE(out.contains("summary|folders=")) << out.toStdString();
    EXPECT_EQ(Sql(kTitles), before);
    EXPECT_EQ(Sql("select folderid, foldername from folders where deleted = 0 order by folderid"), folders);
    // Nothing moved or renamed.
    EXPECT_EQ(Sql("select filename from title where deleted = 0 order by filename"), files);
    EXPECT_EQ(Sql("select SearchPattern, ReplaceText from userdictionary"), QStringList{"teh|the"});
}

TEST_F(ArchiveCli, APlainFolderIsRefusedAndTheLibraryStays)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QStringList before = Sql(kTitles);
    // Calls Mmkcli directly, since Ok would count the expected nonzero exit code as a failure.
    const auto r = mmktest::Mmkcli({"rescan", src});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("Das angegebene Verzeichnis ist kein Melomark Musikarchiv!")) << r.err.toStdString();
    EXPECT_EQ(Sql(kTitles), before);
}

// Backs up three values, clears them and restores twice, first with a single flag and then with
// the default, to show that the flags choose the fields.
TEST_F(ArchiveCli, StatusBackupAndRestoreWithFlags)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString dir = mmktest::FreshDir("stats");
    Sql("update title set playcount = 3, bpm = 99, trackgain = -4.25 where trackname = 'Eins'");
    const QString out = Ok({"status", "backup", dir});
    for (const char* f : {"$folder.txt", "$AR.artist", "$dictionary.txt", "$TitleStatus.txt"})
        EXPECT_TRUE(out.contains(QStringLiteral("wrote|") + dir + "/" + QLatin1String(f))) << out.toStdString();
    // Without a where clause this clears all titles, so what is read later must come from the
    // backup.
    Sql("update title set playcount = NULL, bpm = NULL, trackgain = NULL");
    // Flag 2 stands for the BPM value alone: 99 returns while playcount and trackgain stay NULL.
    // The second restore, without flags, brings back all three.
    Ok({"status", "restore", dir, "--flags", "2"});
    EXPECT_EQ(Sql("select playcount, bpm, trackgain from title where trackname = 'Eins'"), QStringList{"|99|"});
    Ok({"status", "restore", dir});
    EXPECT_EQ(Sql("select playcount, bpm, trackgain from title where trackname = 'Eins'"), QStringList{"3|99|-4.25"});
}

TEST_F(ArchiveCli, BackupCopiesMusicStatusAndLibrary)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    Sql("update title set playcount = 2, lastplayed = 45000.25 where trackname = 'Drei'");
    const QString target = mmktest::FreshDir("backup");
    // This file has no counterpart in the library, so RemoveOrphanedFiles must delete it; it is
    // the one counted in "Gelöscht: 1" of the protocol.
    PutStale(target + "/stale.mp3");
    const QString out = Ok({"backup", lib, target, "LogAdded=1", "RemoveOrphanedFiles=1"});
    EXPECT_TRUE(out.contains("status|Sicherung erfolgreich abgeschlossen.")) << out.toStdString();
    for (const char* f : {"Stats/$folder.txt", "Stats/$TitleStatus.txt", "$playInfo.txt"})
        EXPECT_TRUE(QFileInfo::exists(target + "/" + QLatin1String(f))) << f;
    EXPECT_FALSE(QFileInfo::exists(target + "/stale.mp3"));
    // The copy keeps the file name of the live database and lies directly in the target folder.
    const QString copy = target + "/" + QFileInfo(DbFile()).fileName();
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The copy is a sound library with the committed titles.
    EXPECT_EQ(Ok({"call", "CheckLibraryCopy", copy}), QStringLiteral("ok\ntitles=3"));
    // LogAdded=1 prints a line for each added file. Counting only those ending in .mp3 leaves out
    // the status files and gives the three songs.
    int mp3 = 0;
    for (const QString& l : Lines(out))
        if (l.startsWith("added|") && l.endsWith(".mp3"))
            ++mp3;
    EXPECT_EQ(mp3, 3) << out.toStdString();
    // The protocol: UTF-16 with a byte-order mark, its sections in order.
    QFile p(Lines(out).last().section('|', 1));
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    const QByteArray bytes = p.readAll();
    // FF FE marks little-endian UTF-16. The conversion skips these two bytes and halves the rest:
    // 12 bytes hold 5 code units.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    qsizetype at = 0;
    for (const char* h : {"Nicht geändert: ", "Hinzugefügt: ", "Überschrieben: ", "Gelöscht: 1", "Fehler: 0",
                          "Datenbank gesichert in Datei: "}) {
        const qsizetype next = text.indexOf(QString::fromUtf8(h), at);
        // Means next >= at. It also fails for a missing heading, since indexOf then gives -1 and
        // at is never below 0.
        EXPECT_GT(next, at - 1) << h << "\n" << text.toStdString();
        // Keeps the last good position when a heading is missing, so the following ones are still
        // checked in order.
        at = std::max(at, next);
    }
    // A second run changes nothing.
    const QString again = Ok({"backup", lib, target});
    // The bars on both sides make it the whole field, so that a count with more digits cannot
    // match.
    EXPECT_TRUE(again.contains("|added=0|")) << again.toStdString();
}
