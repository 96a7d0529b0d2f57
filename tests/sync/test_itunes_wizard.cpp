// The iTunes import of the import wizard through "mmkcli wizard itunes": a
// library XML file of four entries (one file listed twice, one rated, one
// compilation) becomes three previews (the second entry of the file counts
// as existing); the ratings are taken over whatever
// the rating box says; compare-only mode writes the compare log and changes
// no row; broken files and a missing iTunes end the run without a row.
#include "SyncTestUtil.h"
#include "common/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TTrack;

QString Line(const QString& out, const QString& prefix)
{
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            return l;
    return QString();
}

struct ITunesWizardTest : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        const QString own = mmktest::FreshDir(QStringLiteral("itwizhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (own + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (own + QStringLiteral("/config")).toUtf8());
        restore = true;
        dir = mmktest::FreshDir(QStringLiteral("itwizmusic"));
        for (int i = 0; i < 3; ++i)
            tracks << synctest::ToneTrack(i, dir);
        tracks[1].Rating = 80;
        tracks[2].Compilation = true;
        // The first file once more under another id.
        TTrack twice = tracks[0];
        twice.ID = 200;
        twice.PersistentID = QStringLiteral("00000000ABCD0200");
        tracks << twice;
        xml = dir + QStringLiteral("/iTunes Music Library.xml");
        synctest::WriteFile(xml, synctest::LibraryXml(tracks));
        ASSERT_EQ(Cli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static mmktest::RunResult Cli(const QStringList& args) { return mmktest::Mmkcli(args, 300000); }
    static QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }

    QString dir, xml;
    QList<TTrack> tracks;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

TEST_F(ITunesWizardTest, XmlImportCountsEachFileOnceAndTakesRatingsOver)
{
    const auto r = Cli({"wizard", "itunes", "--xml", xml, "cRating=0"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "counters|"), QStringLiteral("counters|new=3|exist=1|processed=4")) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringLiteral("3"));
    EXPECT_EQ(Sql("select count(*) from logfile where logtype = 2"), QStringLiteral("3"));
    // The rating came over although the box was off; the box keeps its state.
    EXPECT_EQ(Sql(QStringLiteral("select rating from title where sourcefilename = '%1'").arg(tracks[1].Path)), QStringLiteral("80"));
    EXPECT_EQ(Cli({"settings-store", "get", "Settings", "iTunesMMKRating"}).out.trimmed(), QStringLiteral("0"));
    // The iTunes identity is stored with the title.
    EXPECT_EQ(Sql(QStringLiteral("select iTunesID from title where sourcefilename = '%1'").arg(tracks[1].Path)),
              tracks[1].PersistentID);
    EXPECT_EQ(Sql(QStringLiteral("select b.sampler from title t join album b on b.albumid = t.albumid "
                                 "where t.sourcefilename = '%1'").arg(tracks[2].Path)),
              QStringLiteral("1"));
    EXPECT_FALSE(Line(r.out, "report|").section(QLatin1Char('|'), 1).isEmpty());
}

TEST_F(ITunesWizardTest, CompareOnlyWritesTheLogAndChangesNoRow)
{
    const auto r = Cli({"wizard", "itunes", "--xml", xml, "cCompare=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList log = Line(r.out, "log|").split(QLatin1Char('|'));
    ASSERT_EQ(log.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral("iTunesLog.txt")));
    EXPECT_EQ(log[2], QStringLiteral("1"));
    EXPECT_EQ(Sql("select count(*) from title"), QStringLiteral("0"));
    EXPECT_EQ(Cli({"settings-store", "get", "Settings", "iTunesMMKCheck"}).out.trimmed(), QStringLiteral("1"));
}

TEST_F(ITunesWizardTest, BrokenFilesAndMissingITunesChangeNothing)
{
    const QByteArray good = synctest::LibraryXml(tracks);
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"truncated.xml", good.left(good.size() / 2)},
        {"notxml.xml", QByteArray("this is no plist at all")},
        {"entity.xml", QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                  "<plist version=\"1.0\"><dict><key>Tracks</key><dict/>&x;</dict></plist>\n")},
    };
    for (const auto& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        synctest::WriteFile(file, c.text);
        const auto r = Cli({"wizard", "itunes", "--xml", file});
        EXPECT_EQ(r.exitCode, 2) << c.name << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(Line(r.out, "loaded|"), QStringLiteral("loaded|0")) << c.name;
        EXPECT_TRUE(r.out.contains(QStringLiteral("Die XML-Datei kann nicht geladen werden."))) << c.name << r.out.toStdString();
    }
    const auto r = Cli({"wizard", "itunes", "--com"});
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("iTunes kann nicht gestartet werden"))) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title"), QStringLiteral("0"));
}

} // namespace
