// mmkcli mb … and mmkcli discogs … against the fixture server: the printed
// rows, the album made from a release, the answer cache across processes and
// failures as one line on stderr.
#include "OnlineTestSupport.h"
#include "core/Registry.h"

#include <QDateTime>
#include <QDirIterator>

using namespace onlinetest;
using mmktest::Mmkcli;

namespace {

class OnlineCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("MMK_LOOPBACK_ONLY", "1");
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), m_server.Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 20);
        RegistryWriteString(s, QStringLiteral("DiscogsURL"), m_server.Root());
        RegistryWriteString(s, QStringLiteral("CoverArtArchiveURL"), m_server.Root() + QStringLiteral("release/"));
        m_cache = mmktest::FreshDir(QStringLiteral("clicache"));
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), m_cache);
    }
    void TearDown() override { qunsetenv("MMK_LOOPBACK_ONLY"); }

    static QStringList Rows(const QString& out, const QString& kind)
    {
        QStringList rows;
        for (const QString& line : out.split(QLatin1Char('\n')))
            if (line.startsWith(kind + QLatin1Char('|')))
                rows << line;
        return rows;
    }

    FixtureServer m_server;
    QString m_cache;
};

} // namespace

TEST_F(OnlineCli, SearchesPrintTheirRows)
{
    auto r = Mmkcli({QStringLiteral("mb"), QStringLiteral("search-artist"), QStringLiteral("Lanterns")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList artists = Rows(r.out, QStringLiteral("artist"));
    ASSERT_EQ(artists.size(), 6);
    EXPECT_EQ(artists[0], QStringLiteral("artist|0a1b2c3d-0000-4000-8000-000000000001|The Lanterns|100|Group|1987|Bristol indie band"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\ncount=6\nreported=250\n")));

    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("release"), QStringLiteral("1e000000-0000-4000-8000-000000000001")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList tracks = Rows(r.out, QStringLiteral("track"));
    ASSERT_EQ(tracks.size(), 5);
    EXPECT_EQ(tracks[3], QStringLiteral("track|3e000000-0000-4000-8000-000000000201|4|Foghorn (live)|244|2|The Lanterns|Harbour Lights|"
                                        "1e000000-0000-4000-8000-000000000001|Album Official (CD)|-1|"));

    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("search-album"), QStringLiteral("Harbour Lights")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("album")).value(0),
              QStringLiteral("album|1e000000-0000-4000-8000-000000000001|Harbour Lights|The Lanterns|100|Compilation Live Official (CD)|24|1|2|12,12|"
                             "2001-06-01 Germany; 1999-03-01 United Kingdom"));

    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("discid"), QStringLiteral("LanternsHarbourDisc2xxxxxxx-")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("disc")),
              QStringList{QStringLiteral("disc|1e000000-0000-4000-8000-000000000001|Harbour Lights (disc 2/2)|1999 (United Kingdom)|1999|13|2/2")});

    r = Mmkcli({QStringLiteral("discogs"), QStringLiteral("release"), QStringLiteral("123")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("track")).value(2),
              QStringLiteral("track||3|Breakwater|3723|1|Mara Quay|Harbour Lights|R-123||1999|Rock,Pop/Indie Rock"));
    r = Mmkcli({QStringLiteral("discogs"), QStringLiteral("search"), QStringLiteral("release"), QStringLiteral("Harbour Lights"),
                QStringLiteral("--limit"), QStringLiteral("100")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("album")).size(), 2);
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/database/search")).size(), 1);
}

TEST_F(OnlineCli, CreateAlbumTwiceGivesNameAndNameOne)
{
    const QString release = QStringLiteral("1e000000-0000-4000-8000-000000000001");
    auto r = Mmkcli({QStringLiteral("mb"), QStringLiteral("create-album"), release, QStringLiteral("--comment"), QStringLiteral("fetched")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList first = Rows(r.out, QStringLiteral("album"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(QStringLiteral("|Harbour Lights|"))) << first[0].toStdString();
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("|1|0|5|1"))) << first[0].toStdString(); // folder, compilation, titles, preview
    const QStringList titles = Rows(r.out, QStringLiteral("title"));
    ASSERT_EQ(titles.size(), 5);
    EXPECT_TRUE(titles[1].endsWith(QStringLiteral("|2|Tide Tables|187|") + first[0].section(QLatin1Char('|'), 3, 3) +
                                   QStringLiteral("|0||1|(keine)|fetched")))
        << titles[1].toStdString();

    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("create-album"), release});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("album")).value(0).contains(QStringLiteral("|Harbour Lights (1)|")));
    // The second run read the release from the cache.
    EXPECT_EQ(m_server.Requests().size(), 1);

    r = Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from title where preview = 1")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("10"));
}

TEST_F(OnlineCli, TheCacheServesLaterProcessesUntilItsEntriesExpire)
{
    const QStringList search{QStringLiteral("mb"), QStringLiteral("search-artist"), QStringLiteral("The Lanterns")};
    ASSERT_EQ(Mmkcli(search).exitCode, 0);
    ASSERT_EQ(Mmkcli(search).exitCode, 0);
    EXPECT_EQ(m_server.Requests().size(), 1);

    // Cache off: every look-up is sent.
    ASSERT_EQ(Mmkcli(search + QStringList{QStringLiteral("--cache"), QStringLiteral("0")}).exitCode, 0);
    ASSERT_EQ(Mmkcli(search + QStringList{QStringLiteral("--cache"), QStringLiteral("0")}).exitCode, 0);
    EXPECT_EQ(m_server.Requests().size(), 3);

    // An entry older than the age limit is dropped when the next process
    // reads the cache, and the look-up is sent again.
    QDirIterator it(m_cache, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-400), QFileDevice::FileModificationTime));
    f.close();
    ASSERT_EQ(Mmkcli(search + QStringList{QStringLiteral("--cache"), QStringLiteral("1")}).exitCode, 0);
    EXPECT_EQ(m_server.Requests().size(), 4);
}

TEST_F(OnlineCli, FailuresExitNonZeroWithOneLine)
{
    auto r = Mmkcli({QStringLiteral("mb"), QStringLiteral("release"), QStringLiteral("no-such-release")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("404"))) << r.err.toStdString();
    EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0);
    EXPECT_TRUE(Rows(r.out, QStringLiteral("track")).isEmpty());

    r = Mmkcli({QStringLiteral("discogs"), QStringLiteral("search"), QStringLiteral("artist"), QStringLiteral("Locked")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("401"))) << r.err.toStdString();
    EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0);

    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("create-album"), QStringLiteral("x'; drop table album; --")});
    EXPECT_EQ(r.exitCode, 1);
    r = Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from album")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}
