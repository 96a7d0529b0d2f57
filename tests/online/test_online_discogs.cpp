// The Discogs client against the fixture server: paging, name variations,
// tracklists, filters, spacing, credentials, errors and retries.
#include "../core/test_web_server.h"
#include "OnlineTestSupport.h"
#include "core/Logging.h"
#include "online/Discogs.h"

#include <QDeadlineTimer>

#include <atomic>
#include <thread>

using namespace onlinetest;

namespace {

class OnlineDiscogs : public ServerTest {
protected:
    // Quick spacing unless the test is about it.
    std::unique_ptr<TDiscogs> Discogs(bool officialOnly = true, int spacingMs = 20)
    {
        TOnlineSettings s = ServerSettings(m_server);
        s.OfficialAlbumsOnly = officialOnly;
        auto d = std::make_unique<TDiscogs>(s);
        d->BusyPauseMs = 20;
        d->SpacingMs = spacingMs;
        return d;
    }
};

} // namespace

TEST_F(OnlineDiscogs, AReleaseSearchOf250ResultsFetchesThreePages)
{
    auto dg = Discogs();
    TAlbumList list;
    ASSERT_TRUE(dg->SearchAlbum(QStringLiteral("Harbour Lights"), list, -1)) << dg->LastError.toStdString();
    const QList<LoggedRequest> sent = m_server.RequestsTo(QStringLiteral("/database/search"));
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].Param(QStringLiteral("page")), QString::number(i + 1));
        EXPECT_EQ(sent[i].Param(QStringLiteral("per_page")), QStringLiteral("100"));
        EXPECT_EQ(sent[i].Param(QStringLiteral("release_title")), QStringLiteral("Harbour Lights"));
        EXPECT_TRUE(sent[i].UserAgent.startsWith(QStringLiteral("Melomark/")));
    }
    // Promotional and unofficial editions are dropped.
    QStringList ids;
    for (const TAlbumItem* a : list)
        ids << a->ID;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("R-123"), QStringLiteral("M-45"), QStringLiteral("R-125"), QStringLiteral("R-127")}));
    const TAlbumItem* first = list[0];
    EXPECT_EQ(first->Title, QStringLiteral("Harbour Lights"));
    EXPECT_EQ(first->ArtistName, QStringLiteral("The Lanterns"));
    EXPECT_EQ(first->Formats, (QStringList{QStringLiteral("CD"), QStringLiteral("Album"), QStringLiteral("Compilation")}));
    EXPECT_EQ(first->ReleaseKind, QStringLiteral("release"));
    EXPECT_EQ(FormatReleaseDates(*first->Releases), QStringLiteral("1999 (UK),"));
    EXPECT_EQ(list[1]->MainRelease, QStringLiteral("123"));

    auto everything = Discogs(false);
    everything->IgnoreCachedAnswers = true;
    TAlbumList all;
    ASSERT_TRUE(everything->SearchAlbum(QStringLiteral("Harbour Lights"), all, 100));
    EXPECT_EQ(all.Count(), 3); // one page only
    EXPECT_EQ(m_server.Requests().size(), 4);
}

TEST_F(OnlineDiscogs, AnArtistNotFoundByNameIsSearchedAsANameVariation)
{
    auto dg = Discogs();
    TArtistList list;
    ASSERT_TRUE(dg->SearchArtist(QStringLiteral("Lanterns"), list, -1));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->ID, QStringLiteral("777001"));
    EXPECT_EQ(list[0]->Name, QStringLiteral("The Lanterns (2)"));
    EXPECT_EQ(list[0]->WebPath, QStringLiteral("/artist/777001-The-Lanterns-2"));
    const QList<LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].Param(QStringLiteral("q")), QStringLiteral("Lanterns"));
    EXPECT_EQ(sent[1].Param(QStringLiteral("anv")), QStringLiteral("Lanterns"));
}

TEST_F(OnlineDiscogs, TracklistsAreNumberedInOrderWithoutHeadings)
{
    auto dg = Discogs();
    TTrackList list;
    ASSERT_TRUE(dg->GetAlbumTracks(QStringLiteral("R-123"), list, -1));
    struct Row {
        int number, seconds;
        const char *title, *artist;
    } rows[] = {{1, 205, "Lamplighter", "The Lanterns (2)"}, {2, 187, "Tide Tables", "The Lanterns (2)"},
                {3, 3723, "Breakwater", "Mara Quay"}, {4, 0, "Foghorn", "The Lanterns (2)"}};
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->TrackNumber, rows[i].number);
        EXPECT_EQ(Seconds(list[i]->Duration), rows[i].seconds);
        EXPECT_EQ(list[i]->Title, QString::fromUtf8(rows[i].title));
        EXPECT_EQ(list[i]->ArtistName, QString::fromUtf8(rows[i].artist));
        EXPECT_EQ(list[i]->Genre, QStringLiteral("Rock,Pop/Indie Rock"));
        EXPECT_EQ(list[i]->FormatsText, QByteArray("Vinyl, CD"));
        EXPECT_EQ(list[i]->AlbumTitle, QStringLiteral("Harbour Lights"));
        EXPECT_EQ(list[i]->AlbumArtist, QStringLiteral("The Lanterns (2)"));
        EXPECT_EQ(list[i]->Year, 1999);
    }
    EXPECT_EQ(m_server.Requests()[0].Target, QStringLiteral("/releases/123?"));

    ASSERT_TRUE(dg->GetAlbumTracks(QStringLiteral("M-45"), list, -1));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2]->TrackNumber, 3);
    EXPECT_EQ(m_server.Requests().last().Target, QStringLiteral("/masters/45?"));

    // The cover: the primary image, with the scheme it was given.
    QString url;
    ASSERT_TRUE(dg->GetCoverURL(QStringLiteral("M-45"), url));
    EXPECT_EQ(url, QStringLiteral("http://img.discogs.test/images/45-front.jpg"));
    ASSERT_TRUE(dg->GetCoverURL(QStringLiteral("R-123"), url));
    EXPECT_EQ(url, QStringLiteral("https://img.discogs.test/images/123-front.jpg"));
    EXPECT_EQ(m_server.Requests().size(), 2); // both answers came from the cache

    EXPECT_EQ(dg->GetAlbumWebURL(QStringLiteral("R-123")), QStringLiteral("https://www.discogs.test/release/123"));
    EXPECT_EQ(dg->GetAlbumWebURL(QStringLiteral("M-45")), QStringLiteral("https://www.discogs.test/master/45"));
    EXPECT_EQ(dg->GetArtistWebURL(QStringLiteral("777001")), QStringLiteral("https://www.discogs.test/artist/777001"));

    EXPECT_FALSE(dg->SearchTrack(QStringLiteral("Tide Tables"), list, -1));
    EXPECT_EQ(list.Count(), 0);
}

// Lengths beyond a day, negative or beyond any number are refused (the
// track has no length), never wrapped around into another number.
TEST_F(OnlineDiscogs, OutOfRangeDurationsAreRefused)
{
    auto dg = Discogs();
    TTrackList list;
    ASSERT_TRUE(dg->GetAlbumTracks(QStringLiteral("R-666"), list, -1));
    ASSERT_EQ(list.Count(), 5);
    const int seconds[] = {0, 0, 0, 0, 205};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Seconds(list[i]->Duration), seconds[i]) << list[i]->Title.toStdString();
        EXPECT_GE(list[i]->Duration, 0.0);
    }
}

TEST_F(OnlineDiscogs, ReleasesOfAnArtistWithoutAppearancesDuplicatesAndPromos)
{
    auto dg = Discogs();
    TAlbumList list;
    ASSERT_TRUE(dg->GetAlbumsOfArtist(QStringLiteral("777001"), list, -1));
    QStringList ids;
    for (const TAlbumItem* a : list)
        ids << a->ID + QLatin1Char(':') + a->Role;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("M-45:Main"), QStringLiteral("R-130:Main")}));
    EXPECT_EQ(m_server.Requests()[0].Param(QStringLiteral("sort")), QStringLiteral("title"));
}

TEST_F(OnlineDiscogs, TwoThreadsRequestAtLeastOneSecondApart)
{
    auto one = Discogs(true, 1000);
    auto two = Discogs(true, 1000);
    EXPECT_EQ(TDiscogs().SpacingMs, 1000);
    TTrackList a, b;
    std::thread t1([&] { one->GetAlbumTracks(QStringLiteral("R-123"), a, -1); });
    std::thread t2([&] { two->GetAlbumTracks(QStringLiteral("M-45"), b, -1); });
    t1.join();
    t2.join();
    EXPECT_EQ(a.Count(), 4);
    EXPECT_EQ(b.Count(), 3);
    const QList<LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 2);
    // Seen where the requests arrive: on a busy machine the first may reach
    // the server some way after the client sent it. Without the spacing the
    // two arrive together.
    EXPECT_GE((sent[1].Time - sent[0].Time) * 1000.0, 1000.0 - 250.0);
}

TEST_F(OnlineDiscogs, CredentialsAreSentButNeitherLoggedNorPartOfTheCacheKey)
{
    TOnlineSettings s = ServerSettings(m_server);
    s.DiscogsConsumerKey = QStringLiteral("KeyKeyKeyKeyKeyKeyKe");
    s.DiscogsConsumerSecret = QStringLiteral("SecretSecretSecretSecretSecret12");
    TDiscogs withKey(s);
    TTrackList list;
    ASSERT_TRUE(withKey.GetAlbumTracks(QStringLiteral("R-123"), list, -1));
    const QList<LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Param(QStringLiteral("key")), s.DiscogsConsumerKey);
    EXPECT_EQ(sent[0].Param(QStringLiteral("secret")), s.DiscogsConsumerSecret);
    const QString log = GetRecentLogLines(400, 0);
    EXPECT_FALSE(log.contains(s.DiscogsConsumerSecret));
    EXPECT_FALSE(log.contains(s.DiscogsConsumerKey));
    EXPECT_EQ(TDiscogs::CacheKeyOfPath(QStringLiteral("releases/123?")).right(5), QStringLiteral(".json"));

    // A client without credentials finds the same answer in the cache.
    auto without = Discogs();
    ASSERT_TRUE(without->GetAlbumTracks(QStringLiteral("R-123"), list, -1));
    EXPECT_EQ(m_server.Requests().size(), 1);
}

TEST_F(OnlineDiscogs, RefusedAndMissingRequestsAreNotRepeated)
{
    auto dg = Discogs();
    TArtistList artists;
    EXPECT_FALSE(dg->SearchArtist(QStringLiteral("Locked"), artists, -1));
    EXPECT_TRUE(dg->LastError.contains(QStringLiteral("401"))) << dg->LastError.toStdString();
    EXPECT_TRUE(dg->LastError.contains(QStringLiteral("DiscogsConsumerKey")));
    EXPECT_EQ(m_server.Requests().size(), 1);

    TTrackList list;
    EXPECT_FALSE(dg->GetAlbumTracks(QStringLiteral("R-404"), list, -1));
    EXPECT_TRUE(dg->LastError.contains(QStringLiteral("404")));
    EXPECT_EQ(m_server.Requests().size(), 2);

    // A bad gateway is tried twice.
    EXPECT_FALSE(dg->GetAlbumTracks(QStringLiteral("R-502"), list, -1));
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/releases/502")).size(), 2);

    // An answer that is no JSON is an error and is not kept.
    EXPECT_FALSE(dg->GetAlbumTracks(QStringLiteral("R-777"), list, -1));
    EXPECT_TRUE(dg->LastError.contains(QStringLiteral("JSON"))) << dg->LastError.toStdString();
    EXPECT_FALSE(GeneralHTTPCache()->Contains(TDiscogs::CacheKeyOfPath(QStringLiteral("releases/777?"))));
}

TEST_F(OnlineDiscogs, FailuresAreRetriedAndTheUserMayGiveUp)
{
    auto dg = Discogs();
    int asked = 0;
    dg->OnError = [&asked](const QString& error, bool& cancel) {
        EXPECT_TRUE(error.contains(QStringLiteral("500")));
        ++asked;
        cancel = true;
    };
    TTrackList list;
    EXPECT_FALSE(dg->GetAlbumTracks(QStringLiteral("R-500"), list, -1));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dg->Cancelled);
    EXPECT_TRUE(dg->ErrorAnswered);
    EXPECT_EQ(m_server.Requests().size(), 4);

    // Without a prompt every pass is made.
    auto patient = Discogs();
    EXPECT_FALSE(patient->GetAlbumTracks(QStringLiteral("R-500"), list, -1));
    EXPECT_EQ(m_server.Requests().size(), 13);
}

// A server that takes the request and then says nothing, or says "200 OK"
// and stops: each request runs out of time, the client gives up after the
// second time-out instead of nine, and names the real failure, never the
// status line of an answer that broke off.
TEST_F(OnlineDiscogs, AStalledServerIsGivenUpAndNamedAsSuch)
{
    struct Case {
        const char* name;
        QByteArray start;
    } cases[] = {{"silent", QByteArray()},
                 {"stops after 200 OK", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{\"results\": ["}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> over{false};
        webtest::TestHttpServer stalled([&c, &over](const webtest::HttpRequest&, int fd) {
            if (!c.start.isEmpty())
                webtest::SendAll(fd, c.start);
            QDeadlineTimer limit(120000);
            while (!over && !limit.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        ASSERT_TRUE(stalled.ok());
        TOnlineSettings settings = ServerSettings(m_server);
        settings.DiscogsURL = QStringLiteral("http://127.0.0.1:%1/").arg(stalled.port());
        TDiscogs dg(settings);
        dg.BusyPauseMs = 0;
        dg.SpacingMs = 0;
        dg.ReadTimeoutMs = 1000;
        TTrackList list;
        EXPECT_FALSE(dg.GetAlbumTracks(QStringLiteral("R-1"), list, -1));
        EXPECT_EQ(stalled.requests().size(), 2);
        EXPECT_TRUE(dg.LastError.contains(QStringLiteral("nicht rechtzeitig"))) << dg.LastError.toStdString();
        EXPECT_FALSE(dg.LastError.contains(QStringLiteral("200 OK"))) << dg.LastError.toStdString();
        over = true;
    }
}

// A catalogue whose name is not found is said to be unreachable, once: no
// passes with pauses, no prompt, and no "not found".
TEST_F(OnlineDiscogs, ANameNotFoundIsUnreachableAtOnceWithoutAPrompt)
{
    TOnlineSettings s = ServerSettings(m_server);
    s.DiscogsURL = QStringLiteral("http://discogs.invalid/");
    TDiscogs dg(s);
    dg.BusyPauseMs = 20;
    int asked = 0;
    dg.OnError = [&asked](const QString&, bool&) { ++asked; };
    TArtistList list;
    EXPECT_FALSE(dg.SearchArtist(QStringLiteral("Anyone"), list, 10));
    EXPECT_TRUE(dg.Unreachable());
    EXPECT_EQ(int(dg.LastFailure), int(TWebFailure::HostNotFound));
    EXPECT_EQ(dg.LastError, QStringLiteral("Discogs: Der Server ist nicht erreichbar (Name discogs.invalid nicht gefunden)"));
    EXPECT_EQ(asked, 0);

    // An answer, even an error status, is no failure to reach the server.
    auto answering = Discogs();
    TTrackList tracks;
    EXPECT_FALSE(answering->GetAlbumTracks(QStringLiteral("R-404"), tracks, -1));
    EXPECT_FALSE(answering->Unreachable());
}
