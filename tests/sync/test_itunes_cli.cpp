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
            t.Rating = 20 * (i + 1);
            t.PlayCount = i;
            tracks << t;
        }
        xml = dir + QStringLiteral("/iTunes Music Library.xml");
        synctest::WriteFile(xml, synctest::LibraryXml(tracks));
    }
    static mmktest::RunResult Cli(const QStringList& args) { return mmktest::Mmkcli(args); }
    static QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }

    QString dir, xml;
    QList<TTrack> tracks;
};

TEST_F(CliTest, ImportXmlTakesThreeTracksOverAndCompareOnlyChangesNothing)
{
    if (IsSkipped())
        return;
    auto r = Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml, QStringLiteral("--compare-only")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    QStringList compare;
    for (const QString& l : Lines(r.out))
        if (l.startsWith(QLatin1String("compare|")))
            compare << l.mid(8);
    EXPECT_EQ(compare, QStringList({tracks[0].Path, QStringLiteral("Hinzugefügt: ") + tracks[0].Path, tracks[1].Path,
                                    QStringLiteral("Hinzugefügt: ") + tracks[1].Path, tracks[2].Path,
                                    QStringLiteral("Hinzugefügt: ") + tracks[2].Path}));
    const QString log = Lines(r.out).last().section(QLatin1Char('|'), 1);
    EXPECT_EQ(synctest::ReadUtf16Lines(log), compare);

    r = Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("added|3")));
    EXPECT_EQ(Sql(QStringLiteral("select itunesid, rating, playcount from title where main = 1 order by itunesid")),
              QStringLiteral("00000000ABCD0101|20|0\n00000000ABCD0102|40|1\n00000000ABCD0103|60|2"));
    const QStringList logLines = synctest::ReadUtf16Lines(log);
    EXPECT_TRUE(logLines.contains(QStringLiteral("Dateien, die aus iTunes importiert wurden")));
}

TEST_F(CliTest, UpdateXmlWritesTheRatingBackAfterABackup)
{
    if (IsSkipped())
        return;
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml}).exitCode, 0);
    Sql(QStringLiteral("update title set rating = 100 where itunesid = '00000000ABCD0102'"));
    const QString backup = dir + QStringLiteral("/iTunes Music Library.bak");
    const QByteArray original = synctest::ReadFile(xml);
    auto r = Cli({QStringLiteral("itunes"), QStringLiteral("update-xml"), xml, QStringLiteral("--compare-only")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("compare|\tRating:\t40\t-->\t100"))) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_EQ(synctest::ReadFile(xml), original);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("update-xml"), xml});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(synctest::ReadFile(backup), original);
    QByteArray expected = original;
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
        EXPECT_EQ(Lines(r.err).size(), 1) << r.err.toStdString();
    }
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
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), xml}).exitCode, 0);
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
    synctest::WriteFile(sim, synctest::LibraryXml(all));
    QFile::remove(tracks[2].Path);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("diff")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("new|%1|1|00000000000000EE").arg(extra))) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("missing|00000000ABCD0103|%1").arg(tracks[2].Path))) << r.out.toStdString();

    // A folder tree mirrored twice: the second run adds nothing.
    const QString tree = dir + QStringLiteral("/tree");
    QDir().mkpath(tree + QStringLiteral("/Rock"));
    QFile::copy(tracks[0].Path, tree + QStringLiteral("/a.mp3"));
    QFile::copy(tracks[1].Path, tree + QStringLiteral("/Rock/b.mp3"));
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("mirror"), tree, QStringLiteral("\\\\Export")}).exitCode, 0);
    const QString listed = Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("list")}).out;
    EXPECT_EQ(Lines(listed), QStringList({QStringLiteral("\\\\Export|folder|0"), QStringLiteral("\\\\Export|playlist|1"),
                                          QStringLiteral("\\\\Export\\\\Rock|playlist|1")}));
    const int before = int(Lines(Cli({QStringLiteral("itunes"), QStringLiteral("tracks")}).out).size());
    ASSERT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("mirror"), tree, QStringLiteral("\\\\Export")}).exitCode, 0);
    EXPECT_EQ(Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("list")}).out, listed);
    EXPECT_EQ(Lines(Cli({QStringLiteral("itunes"), QStringLiteral("tracks")}).out).size(), before);

    const QString backups = dir + QStringLiteral("/backups");
    r = Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("backup"), backups});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList({QStringLiteral("Export.m3u"), QStringLiteral("Rock.m3u")}));

    // iTunes cannot start on a read-only library: a clear error, nothing changed.
    QFile::setPermissions(sim, QFileDevice::ReadOwner);
    const QByteArray simBefore = synctest::ReadFile(sim);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("export")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("is read-only"))) << r.err.toStdString();
    EXPECT_EQ(synctest::ReadFile(sim), simBefore);
    r = Cli({QStringLiteral("itunes"), QStringLiteral("mirror"), tree, QStringLiteral("\\\\Other")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("is read-only"))) << r.err.toStdString();
}

} // namespace
