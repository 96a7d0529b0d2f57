// "mmkcli research": the window's search without the window, its three
// lists, the status panel and the messages, over the known library and the
// fixture server.
#include "OnlineTestSupport.h"
#include "ResearchTestSupport.h"

#include "common/TextLines.h"
#include "core/Registry.h"

using namespace researchtest;
using mmktest::Mmkcli;

namespace {

using textlines::Rows;

// Each test gets its own library, fixture server and cache folder. SetUp leaves the addresses in
// the settings, and the tests then check the rows the tool prints.
class ResearchCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateResearchLibrary();
        FreeGlobalConnection();
        // The variable belongs to the whole process, so TearDown removes it again for the tests
        // that follow.
        qputenv("MMK_LOOPBACK_ONLY", "1");
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), m_server.Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 20);
        RegistryWriteString(s, QStringLiteral("DiscogsURL"), m_server.Root());
        // A fresh folder per test keeps the request counts exact: an answer cached by an earlier
        // test would make the first search send nothing.
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(QStringLiteral("clicache")));
    }
    void TearDown() override { qunsetenv("MMK_LOOPBACK_ONLY"); }
    mmktest::RunResult Research(const QStringList& args)
    {
        // Refused searches come through here too, so a message to the user must still end with
        // exit code 0.
        auto r = Mmkcli(QStringList{QStringLiteral("research")} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r;
    }
    onlinetest::FixtureServer m_server;
};

} // namespace

TEST_F(ResearchCli, ALibrarySearchPrintsTheListsAfterTheCascade)
{
    auto r = Research({QStringLiteral("local"), QStringLiteral("--artist"), QStringLiteral("beatles")});
    const QStringList artists = Rows(r.out, QStringLiteral("artist"));
    // The size is asserted because at(0) and at(1) below need both rows to exist.
    ASSERT_EQ(artists.size(), 2);
    EXPECT_EQ(artists.at(0), QStringLiteral("artist|*|[alle]||"));
    EXPECT_TRUE(artists.at(1).startsWith(QStringLiteral("artist|1|The Beatles||"))) << artists.at(1).toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("album")),
              (QStringList{QStringLiteral("album|*|[alle]||||"), QStringLiteral("album|10|Abbey Road|4||-1|")}));
    // With value(0) a missing row gives an empty string and a failed comparison, not an abort.
    EXPECT_EQ(Rows(r.out, QStringLiteral("title")).value(0), QStringLiteral("title|100|The Beatles|Abbey Road|Come Together|1|00:04:40|85"));
    EXPECT_EQ(Rows(r.out, QStringLiteral("status")), QStringList{QStringLiteral("status|4 Titel")});

    // A detail field is written as name=value and mixes with the options. In the expected row 109
    // is the title's id and 311 the artist's name.
    r = Research({QStringLiteral("local"), QStringLiteral("genre=Punk"), QStringLiteral("--title"), QStringLiteral("down")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("title")), QStringList{QStringLiteral("title|109|311|Grassroots|Down|2|00:04:49|0")});

    r = Research({QStringLiteral("local")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("message")), QStringList{QStringLiteral("message|Bitte geben Sie mindestens einen Suchbegriff an.")});
    r = Research({QStringLiteral("local"), QStringLiteral("--phonetic"), QStringLiteral("--artist"), QStringLiteral("beat*")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("message")),
              QStringList{QStringLiteral("message|Platzhalter (* oder ?) werden bei der phonetischen Suche nicht unterstützt.")});
}

TEST_F(ResearchCli, AnOnlineSearchUsesTheCacheUnlessToldNotTo)
{
    const QStringList search{QStringLiteral("mb"), QStringLiteral("--artist"), QStringLiteral("The Lanterns")};
    auto r = Research(search);
    EXPECT_EQ(Rows(r.out, QStringLiteral("artist")).value(1),
              QStringLiteral("artist|0a1b2c3d-0000-4000-8000-000000000001|The Lanterns||100"));
    // The same search again must be answered from the cache, so the server's count stays at 1. The
    // count covers the artist path alone.
    Research(search);
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).size(), 1);
    Research(search + QStringList{QStringLiteral("--no-cache")});
    // The log keeps adding up over the test: one request from the first run, none from the second,
    // one from this.
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).size(), 2);
}

TEST_F(ResearchCli, AnAnswerThatIsNoXmlGivesAMessageAndNoHit)
{
    const auto r = Research({QStringLiteral("mb"), QStringLiteral("--artist"), QStringLiteral("Garbage")});
    // Even the "[alle]" row is missing here, since a failed search prints no artist row at all.
    EXPECT_EQ(Rows(r.out, QStringLiteral("message")).size(), 1) << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("artist")).isEmpty());
}
