// mmkcli mbsync …: the score tables, a library artist against the
// catalogue on the fixture server (matches, save, undo all), and the window
// offscreen with its dumps.
#include "SyncTestSupport.h"

#include "core/Registry.h"

using namespace onlinetest;
using namespace synctest;
using mmktest::Mmkcli;

namespace {

const QString kArtist = QStringLiteral("0a000000-0000-4000-8000-0000000000bb");

QString ReleaseId(int n) { return QStringLiteral("1e000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

QStringList Rows(const QString& out, const QString& kind)
{
    QStringList rows;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(kind + QLatin1Char('|')))
            rows << line;
    return rows;
}

class SyncCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("MMK_LOOPBACK_ONLY", "1");
        CreateLibrary({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Sink Slowly"), 180, 2}}},
                       {QStringLiteral("Signal Fires"), {{QStringLiteral("Ember"), 200, 1}}}});
        researchtest::Exec(QStringLiteral("update artist set mbid = ?, mbArtistName = 'Catalogue Artist' where artistid = 1"), {kArtist});
        GlobalConnection->CommitTrans();
        FreeGlobalConnection();
        m_catalogue = std::make_unique<Catalogue>(
            kArtist, QList<Release>{{ReleaseId(1), QStringLiteral("Paper Boats"), QStringLiteral("1991-04-22"),
                                     {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Bonus"), 300, 2}, {QStringLiteral("Sink Slowly"), 180, 3}}},
                                    {ReleaseId(2), QStringLiteral("Signal Fires"), QString(), {{QStringLiteral("Ember"), 200, 1}}}});
        const QString routes = m_catalogue->Write();
        m_server = std::make_unique<FixtureServer>(routes, m_catalogue->Dir());
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), m_server->Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 5);
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(QStringLiteral("synccache")));
    }
    void TearDown() override
    {
        m_server.reset();
        qunsetenv("MMK_LOOPBACK_ONLY");
    }
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<FixtureServer> m_server;
};

} // namespace

TEST_F(SyncCli, ScoreTrackTable)
{
    struct Case {
        QStringList args;
        QString score;
    } cases[] = {
        {{QStringLiteral("Morning Light"), QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("Morning Light"), QStringLiteral("230"),
          QStringLiteral("1")},
         QStringLiteral("0.8000")},
        {{QStringLiteral("Morning Light"), QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("Morning Light"), QStringLiteral("205"),
          QStringLiteral("1")},
         QStringLiteral("0.9756")},
    };
    for (const Case& c : cases) {
        auto r = Mmkcli(QStringList{QStringLiteral("mbsync"), QStringLiteral("score-track")} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), c.score);
    }
}

TEST_F(SyncCli, MatchSaveAndUndoAll)
{
    auto before = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1")});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    const QStringList albums = Rows(before.out, QStringLiteral("album"));
    ASSERT_EQ(albums.size(), 2);
    // Fold matches fully; Sink Slowly loses the number share (78 %); two
    // local tracks against three catalogue tracks (fewer than 6) cost a
    // third of the average: 89 × (1 − 1/3).
    EXPECT_EQ(albums[0], QStringLiteral("album|10|Paper Boats|%1|59|0:100,2:78,|0").arg(ReleaseId(1)));
    const QStringList tracks = Rows(before.out, QStringLiteral("track"));
    ASSERT_EQ(tracks.size(), 3);
    EXPECT_EQ(tracks[1], QStringLiteral("track|101|Sink Slowly|2|%1-t2|Sink Slowly|3|78|1").arg(ReleaseId(1)));

    // Saving and undoing everything in one run: the rows are those before
    // and nothing reaches the library.
    auto undone = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--apply-all"),
                          QStringLiteral("--save"), QStringLiteral("--undo-all")});
    ASSERT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(Rows(undone.out, QStringLiteral("track")), tracks);
    EXPECT_EQ(Rows(undone.out, QStringLiteral("album")), albums);
    auto q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from album where mbid is not null or reviewed <> 0")});
    EXPECT_EQ(q.out.trimmed(), QStringLiteral("0")) << q.out.toStdString();

    auto saved = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--apply-all"),
                         QStringLiteral("--save")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select mbid, reviewed, ambiguous, mbAlbumName from album where albumid = 10 and main = 1 "
                                                      "and deleted = 0")});
    EXPECT_TRUE(q.out.contains(ReleaseId(1) + QStringLiteral("|1|0|Paper Boats"))) << q.out.toStdString();
    // The committed title whose number changed: a preview and a deleted copy.
    q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select tracknumber, preview, deleted, ID3Year from title where trackid = 101 order by deleted")});
    EXPECT_TRUE(q.out.contains(QStringLiteral("3|1|0|1991"))) << q.out.toStdString();
    EXPECT_TRUE(q.out.contains(QStringLiteral("2|0|1|0"))) << q.out.toStdString();
    // A later run reads what was saved and matches it again.
    auto again = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1")});
    EXPECT_EQ(Rows(again.out, QStringLiteral("track")), Rows(saved.out, QStringLiteral("track")));
}

TEST_F(SyncCli, WindowShowsMatchesWithRedNumbers)
{
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("mbsync-focus 0"), QStringLiteral("dump mbsync")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList albums = Rows(r.out, QStringLiteral("album"));
    ASSERT_EQ(albums.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(albums[0].startsWith(QStringLiteral("album|0|Paper Boats|2|Paper Boats|"))) << albums[0].toStdString();
    const QStringList tracks = Rows(r.out, QStringLiteral("track"));
    ASSERT_EQ(tracks.size(), 3) << r.out.toStdString();
    // Row 1 is the catalogue's bonus track without a local title.
    EXPECT_TRUE(tracks[1].startsWith(QStringLiteral("track|1||||Bonus|2|"))) << tracks[1].toStdString();
    // "Sink Slowly" is 2 here and 3 in the catalogue: both number cells red.
    const QStringList colours = tracks[2].section(QLatin1Char('|'), -1).split(QLatin1Char(','));
    ASSERT_EQ(colours.size(), 7);
    EXPECT_EQ(colours[1], QStringLiteral("#ff2828"));
    EXPECT_EQ(colours[4], QStringLiteral("#ff2828"));
    EXPECT_EQ(colours[0], QStringLiteral("-"));
}
