// "mmkcli itunes …" end to end: the XML import and write-back, the export,
// the difference lists, the folder mirror and the playlist backup, each in a
// process of its own over the data folder of the test.
#include "SyncTestUtil.h"

#include "common/TextLines.h"
#include "core/AppFolders.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TTrack;
using textlines::Lines;

// Runs each command as a separate mmkcli process and judges it by exit code, by its output lines
// with fields split at "|", and by the files and database rows it leaves. SetUp generates three
// audio files and an XML library that lists them, and skips when an encoder is missing. Processes
// share nothing but what is stored, so a setting or row written by one command is what the next
// one finds, and the order of the calls within a test matters.
struct CliTest : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("cli"));
        for (int i = 0; i < 3; ++i) {
            TTrack t = synctest::ToneTrack(i, dir);
            t.DiscNumber = 1;
            t.DiscCount = 1;
            // Ratings 20, 40 and 60 and play counts 0, 1 and 2 differ for each track, so a value
            // that lands on the wrong row shows up.
            t.Rating = 20 * (i + 1);
            t.PlayCount = i;
            tracks << t;
        }
        xml = dir + QStringLiteral("/iTunes Music Library.xml");
        synctest::WriteFile(xml, synctest::LibraryXml(tracks));
    }
    static mmktest::RunResult Cli(const QStringList& args) { return mmktest::Mmkcli(args); }
    // Returns only the trimmed output and drops the exit code, so the effect of an update has to
    // be proved by a later check. Columns come back split by "|", rows by line breaks.
    static QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }

    QString dir, xml;
    QList<TTrack> tracks;
};

TEST_F(CliTest, ImportXmlTakesThreeTracksOverAndCompareOnlyChangesNothing)
{
    if (IsSkipped())
        return;
    // The compare run has to come before the real import: with an empty title table all three
    // tracks count as new, and the table must still be empty afterwards.
    auto r = Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml, QStringLiteral("--compare-only")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    QStringList compare;
    for (const QString& l : Lines(r.out))
        if (l.startsWith(QLatin1String("compare|")))
            compare << l.mid(8);
    // Each new track gives two lines, its path and then the change found for it, in the order of
    // the XML file.
    EXPECT_EQ(compare, QStringList({tracks[0].Path, QStringLiteral("Hinzugefügt: ") + tracks[0].Path, tracks[1].Path,
                                    QStringLiteral("Hinzugefügt: ") + tracks[1].Path, tracks[2].Path,
                                    QStringLiteral("Hinzugefügt: ") + tracks[2].Path}));
    // The last output line carries the path of the log file. Taking everything from field 1 on
    // keeps the path whole even if it contained a "|".
    const QString log = Lines(r.out).last().section(QLatin1Char('|'), 1);
    EXPECT_EQ(synctest::ReadUtf16Lines(log), compare);

    r = Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("added|3")));
    // The expected rows are the values from SetUp, so this shows that the persistent ID, rating
    // and play count all arrive on the right title.
    EXPECT_EQ(Sql(QStringLiteral("select itunesid, rating, playcount from title where main = 1 order by itunesid")),
              QStringLiteral("00000000ABCD0101|20|0\n00000000ABCD0102|40|1\n00000000ABCD0103|60|2"));
    // Reads the path reported by the compare run again, so it relies on both runs writing to the
    // same log file. The heading was not there after the first run, whose log equalled the compare
    // lines exactly.
    const QStringList logLines = synctest::ReadUtf16Lines(log);
    EXPECT_TRUE(logLines.contains(QStringLiteral("Dateien, die aus iTunes importiert wurden")));
}

// Every track of the XML import gets an answer, by the import's kinds: the
// twin of a file imported, a file of a type the import does not take, one
// that is gone, one the tag layer refuses and a stream that names no file;
// the run log names each that was not imported, with its reason.
TEST_F(CliTest, ImportXmlAnswersEveryTrackByItsKind)
{
    if (IsSkipped())
        return;
    // The kind of an answer depends on what the library already holds; a title left over would
    // turn "imported" into "present".
    ASSERT_EQ(Cli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")}).exitCode, 0);
    QList<TTrack> all = tracks;
    // The twin has its own ID and persistent ID but the path of the first track. It comes later in
    // the file, so that path is already taken when its turn comes.
    TTrack twin = tracks[0];
    twin.ID = 200;
    twin.PersistentID = QStringLiteral("00000000ABCD0200");
    // Builds a track with a persistent ID made from its number, padded to four digits (203 gives
    // 00000000ABCD0203), and points it at the given path. A null byte array means that no file is
    // written there; an empty but non-null one would still create a file.
    const auto extra = [&](int id, const QString& path, const QByteArray& bytes) {
        TTrack t = synctest::OtherTrack(id, QStringLiteral("00000000ABCD%1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("Alpha"),
                                        QStringLiteral("Hits"), QStringLiteral("Extra %1").arg(id), dir);
        // The file that OtherTrack named must go before Path is changed, since afterwards its name
        // is lost and the wrong file would be removed.
        QFile::remove(t.Path);
        t.Path = path;
        if (!bytes.isNull())
            synctest::WriteFile(path, bytes);
        return t;
    };
    const QString pdf = dir + QStringLiteral("/booklet.pdf"), gone = dir + QStringLiteral("/gone.mp3"),
                  noise = dir + QStringLiteral("/noise.mp3");
    TTrack stream = extra(204, QString(), QByteArray());
    // With no path, the location is the only thing that identifies the stream, and it is what the
    // answer prints in place of a file name.
    stream.Location = QStringLiteral("http://radio.example/stream");
    stream.Type = QStringLiteral("URL");
    // The order here is the order of the expected answers. The noise file has an accepted
    // extension but no audio in it, so it passes the type check and is refused only when its
    // content is read.
    all << twin << extra(201, pdf, "%PDF-1.4\n") << extra(202, gone, QByteArray()) << extra(203, noise, QByteArray(4096, 'x')) << stream;
    synctest::WriteFile(xml, synctest::LibraryXml(all));

    const auto r = Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList answers;
    // Fields 1 to 2 are the kind and the path; the reason that follows is left out here and
    // checked in the log instead.
    for (const QString& l : Lines(r.out))
        if (l.startsWith(QLatin1String("answer|")))
            answers << l.section(QLatin1Char('|'), 1, 2);
    EXPECT_EQ(answers, QStringList({QStringLiteral("imported|") + tracks[0].Path, QStringLiteral("imported|") + tracks[1].Path,
                                    QStringLiteral("imported|") + tracks[2].Path, QStringLiteral("present|") + tracks[0].Path,
                                    QStringLiteral("skipped|") + pdf, QStringLiteral("refused|") + gone, QStringLiteral("refused|") + noise,
                                    QStringLiteral("refused|http://radio.example/stream")}))
        << r.out.toStdString();
    // Eight tracks in all: three imported, the twin present, the PDF skipped, and the missing
    // file, the noise and the stream refused.
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("answers|imported=3|present=1|refused=3|skipped=1"))) << r.out.toStdString();
    const QStringList log = synctest::ReadUtf16Lines(Lines(r.out).last().section(QLatin1Char('|'), 1));
    const qsizetype section = log.indexOf(QStringLiteral("Dateien, die übersprungen oder abgelehnt wurden, mit dem Grund:"));
    // A missing heading gives -1, and the slice below would then quietly start at the top of the
    // log, so the test stops here.
    ASSERT_GE(section, 0) << log.join(QLatin1Char('\n')).toStdString();
    // Four lines cover the one skipped and the three refused tracks. The order is left open
    // because the checks only ask whether a line is among them.
    const QStringList named = log.mid(section + 1, 4);
    EXPECT_TRUE(named.contains(pdf + QStringLiteral(": Dateien vom Typ \"pdf\" werden nicht importiert"))) << named.join('\n').toStdString();
    EXPECT_TRUE(named.contains(gone + QStringLiteral(": Die angegebene Datei \"%1\" existiert nicht.").arg(gone)))
        << named.join('\n').toStdString();
}

// The import through automation answers the tracks it passes over too: a
// podcast (while podcasts are skipped), a video and a file of a type the
// import does not take, each skipped with what it is.
TEST_F(CliTest, TheAutomationImportAnswersTheTracksItPassesOver)
{
    if (IsSkipped())
        return;
    ASSERT_EQ(Cli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")}).exitCode, 0);
    QList<TTrack> all = tracks;
    TTrack podcast = synctest::OtherTrack(301, QStringLiteral("00000000ABCD0301"), QStringLiteral("Talk"), QStringLiteral("Show"),
                                          QStringLiteral("Episode"), dir);
    podcast.Podcast = true;
    TTrack video = synctest::OtherTrack(302, QStringLiteral("00000000ABCD0302"), QStringLiteral("Film"), QStringLiteral("Clips"),
                                        QStringLiteral("Clip"), dir);
    TTrack pdf = synctest::OtherTrack(303, QStringLiteral("00000000ABCD0303"), QStringLiteral("Alpha"), QStringLiteral("Hits"),
                                      QStringLiteral("Booklet"), dir);
    // Replaces the generated file with a PDF that really exists, so that the type is what decides
    // and not a missing file.
    QFile::remove(pdf.Path);
    pdf.Path = dir + QStringLiteral("/booklet.pdf");
    synctest::WriteFile(pdf.Path, "%PDF-1.4\n");
    all << podcast << video << pdf;
    QByteArray library = synctest::LibraryXml(all);
    // The flag is spliced into the finished XML right behind the video's persistent ID.
    // QByteArray::replace does nothing when the text is not found, so the assertion makes sure
    // that the spot exists before relying on it.
    const QByteArray videoId = "<key>Persistent ID</key><string>00000000ABCD0302</string>";
    ASSERT_TRUE(library.contains(videoId));
    library.replace(videoId, videoId + "\n\t\t\t<key>Has Video</key><true/>");
    // "itunes import" gets no file name; it works on the library named by the
    // ITunesSimulatedLibrary setting. The setting is stored by a process of its own and picked up
    // by the import started after it.
    const QString sim = dir + QStringLiteral("/sim/iTunes Library.xml");
    QDir().mkpath(QFileInfo(sim).path());
    synctest::WriteFile(sim, library);
    ASSERT_EQ(Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"),
                   QStringLiteral("ITunesSimulatedLibrary"), sim}).exitCode, 0);
    const auto r = Cli({QStringLiteral("itunes"), QStringLiteral("import")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    QStringList answers;
    for (const QString& l : Lines(r.out))
        if (l.startsWith(QLatin1String("answer|")))
            answers << l.mid(7);
    // An imported track has no reason, so its line ends in an empty field. This is why the
    // expected text closes with "|".
    for (const TTrack& t : tracks)
        EXPECT_TRUE(answers.contains(QStringLiteral("imported|%1|").arg(t.Path))) << answers.join('\n').toStdString();
    EXPECT_TRUE(answers.contains(QStringLiteral("skipped|%1|Podcast").arg(podcast.Path))) << answers.join('\n').toStdString();
    EXPECT_TRUE(answers.contains(QStringLiteral("skipped|%1|Video").arg(video.Path))) << answers.join('\n').toStdString();
    EXPECT_TRUE(answers.contains(QStringLiteral("skipped|%1|pdf").arg(pdf.Path))) << answers.join('\n').toStdString();
    // The checks above accept any order and would not notice extra lines; the count shows that six
    // tracks gave exactly six answers.
    EXPECT_EQ(answers.size(), 6) << answers.join('\n').toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("answers|imported=3|skipped=3"))) << r.out.toStdString();
}

TEST_F(CliTest, UpdateXmlWritesTheRatingBackAfterABackup)
{
    if (IsSkipped())
        return;
    // The import fills the rows that the write-back compares with the file. Without it there would
    // be no titles whose rating could differ.
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml}).exitCode, 0);
    // Only the second track is changed, from 40 to 100, so exactly one value in the XML has to
    // move.
    Sql(QStringLiteral("update title set rating = 100 where itunesid = '00000000ABCD0102'"));
    const QString backup = dir + QStringLiteral("/iTunes Music Library.bak");
    const QByteArray original = synctest::ReadFile(xml);
    auto r = Cli({QStringLiteral("itunes"), QStringLiteral("update-xml"), xml, QStringLiteral("--compare-only")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("compare|\tRating:\t40\t-->\t100"))) << r.out.toStdString();
    // A compare run reports the difference but leaves no trace on disk: no backup and not one
    // changed byte.
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_EQ(synctest::ReadFile(xml), original);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("update-xml"), xml});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The backup sits beside the library with the ending .bak and holds the bytes from before the
    // write.
    EXPECT_EQ(synctest::ReadFile(backup), original);
    QByteArray expected = original;
    // The expected file is made from the original bytes by one text replacement; 40 is the rating
    // of one track only. Comparing whole files therefore also proves that spacing, key order and
    // all other tracks are kept as they were.
    expected.replace("<key>Rating</key><integer>40</integer>", "<key>Rating</key><integer>100</integer>");
    EXPECT_EQ(synctest::ReadFile(xml), expected);
}

TEST_F(CliTest, BadFilesFailWithAClearMessageAndChangeNoRow)
{
    if (IsSkipped())
        return;
    const QByteArray good = synctest::ReadFile(xml);
    const QString bad = dir + QStringLiteral("/bad.xml");
    struct Case {
        QByteArray data;
        const char* message;
    };
    // A library cut in half, data that is no XML at all, and a document type declaring an external
    // entity, which fails to load even though the inserted text never uses the entity.
    const Case cases[] = {
        {good.left(good.size() / 2), "Die XML-Datei kann nicht geladen werden. Premature end of document"},
        {"%PDF-1.4", "Die XML-Datei kann nicht geladen werden."},
        {QByteArray(good).replace("<plist version=\"1.0\">", "<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/hostname\">]><plist>"),
         "Die XML-Datei kann nicht geladen werden."},
    };
    for (const Case& c : cases) {
        synctest::WriteFile(bad, c.data);
        const auto r = Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), bad});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // The user sees a single line on the error stream, without parser output around it.
        EXPECT_EQ(Lines(r.err).size(), 1) << r.err.toStdString();
    }
    // Asked once after all cases. The file cut in half may already contain complete track entries,
    // and not even those may reach the table.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
}

TEST_F(CliTest, TheSimulatedITunesTakesExportsMirrorsAndBackups)
{
    if (IsSkipped())
        return;
    const QString sim = dir + QStringLiteral("/sim/iTunes Library.xml");
    QDir().mkpath(QFileInfo(sim).path());
    synctest::WriteFile(sim, synctest::LibraryXml(tracks));
    ASSERT_EQ(Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"),
                   QStringLiteral("ITunesSimulatedLibrary"), sim}).exitCode, 0);
    // The XML file and the simulated library describe the same tracks, so the imported titles
    // carry the persistent IDs that the export needs to find them in iTunes.
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml}).exitCode, 0);
    // Changed in the library alone, so the new name can reach the track list below only through
    // the export.
    Sql(QStringLiteral("update title set trackname = 'Renamed' where itunesid = '00000000ABCD0101'"));
    auto r = Cli({QStringLiteral("itunes"), QStringLiteral("export"), QStringLiteral("BackupPlaylists=0")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("updatedfile|") + tracks[0].Path)) << r.out.toStdString();
    r = Cli({QStringLiteral("itunes"), QStringLiteral("tracks")});
    EXPECT_TRUE(Lines(r.out).first().startsWith(QStringLiteral("00000000ABCD0101|Renamed|Alpha|"))) << r.out.toStdString();

    // Difference lists: a file iTunes has and the library lacks, and one gone.
    const TTrack t = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Delta"), QStringLiteral("Other"),
                                          QStringLiteral("Extra"), dir);
    const QString extra = t.Path;
    QList<TTrack> all = tracks;
    all << t;
    // Rewrites the simulated library from the test's own list. This adds the extra track and also
    // puts the first one back to its old name, undoing the export above.
    synctest::WriteFile(sim, synctest::LibraryXml(all));
    QFile::remove(tracks[2].Path);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("diff")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The two kinds of line order their fields differently: a new file gives its path first and
    // the ID last, a missing one gives the ID before the path.
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("new|%1|1|00000000000000EE").arg(extra))) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("missing|00000000ABCD0103|%1").arg(tracks[2].Path))) << r.out.toStdString();

    // A folder tree mirrored twice: the second run adds nothing.
    const QString tree = dir + QStringLiteral("/tree");
    QDir().mkpath(tree + QStringLiteral("/Rock"));
    // The copies get paths of their own, so for iTunes they are new files and not the tracks it
    // already has.
    QFile::copy(tracks[0].Path, tree + QStringLiteral("/a.mp3"));
    QFile::copy(tracks[1].Path, tree + QStringLiteral("/Rock/b.mp3"));
    // Escaped for C++, the argument is two backslashes and the name; the same pair separates the
    // levels of a playlist path.
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("mirror"), tree, QStringLiteral("\\\\Export")}).exitCode, 0);
    const QString listed = Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("list")}).out;
    // The tree's root becomes a folder and, inside it, a playlist of the same name for the files
    // lying directly in it, here a.mp3. The subfolder Rock becomes a second playlist with b.mp3.
    EXPECT_EQ(Lines(listed), QStringList({QStringLiteral("\\\\Export|folder|0"), QStringLiteral("\\\\Export|playlist|1"),
                                          QStringLiteral("\\\\Export\\\\Rock|playlist|1")}));
    // Counted after the first mirror, when the copies are already tracks, so any growth in the
    // second run would mean that they were added twice.
    const int before = int(Lines(Cli({QStringLiteral("itunes"), QStringLiteral("tracks")}).out).size());
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("mirror"), tree, QStringLiteral("\\\\Export")}).exitCode, 0);
    EXPECT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("list")}).out, listed);
    EXPECT_EQ(Lines(Cli({QStringLiteral("itunes"), QStringLiteral("tracks")}).out).size(), before);

    const QString backups = dir + QStringLiteral("/backups");
    r = Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("backup"), backups});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each file takes the last part of the playlist's path as its name. The folder itself leaves
    // no file, so two files stand for three listed entries.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList({QStringLiteral("Export.m3u"), QStringLiteral("Rock.m3u")}));

    // iTunes cannot start on a read-only library: a clear error, nothing changed.
    QFile::setPermissions(sim, QFileDevice::ReadOwner);
    // The owner can still read the file, so the test can compare its bytes before and after the
    // failed export.
    const QByteArray simBefore = synctest::ReadFile(sim);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("export")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("is read-only"))) << r.err.toStdString();
    EXPECT_EQ(synctest::ReadFile(sim), simBefore);
    // Another command that writes to iTunes must fail in the same way, even for a target that does
    // not exist yet.
    r = Cli({QStringLiteral("itunes"), QStringLiteral("mirror"), tree, QStringLiteral("\\\\Other")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("is read-only"))) << r.err.toStdString();
}

} // namespace
