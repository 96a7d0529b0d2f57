// The MusicBrainz request engine against the fixture server: what a search
// sends, paging, errors and retries, the request spacing across threads, the
// answer cache, cancellation and answers that must not be read.
#include "OnlineTestSupport.h"
#include "../core/test_web_server.h"
#include "core/FastMD5.h"
#include "core/Logging.h"
#include "online/Discogs.h"
#include "online/XmlAnswer.h"

#include <QDeadlineTimer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

using namespace onlinetest;

namespace {

class OnlineEngine : public ServerTest {};

QList<double> Gaps(const QList<LoggedRequest>& requests)
{
    QList<double> gaps;
    for (int i = 1; i < requests.size(); ++i)
        gaps << (requests[i].Time - requests[i - 1].Time) * 1000.0;
    return gaps;
}

} // namespace

TEST_F(OnlineEngine, ArtistSearchSendsTheEscapedQueryAndPagesThrough250Results)
{
    auto mb = MakeClient();
    TArtistList list;
    ASSERT_TRUE(mb->SearchArtist(QStringLiteral("Lanterns"), list, -1)) << mb->LastError.toStdString();
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(mb->ReportedCount, 250); // the first page's count, not the sum of the pages
    EXPECT_EQ(mb->ResultCount, 6);

    const QList<LoggedRequest> sent = m_server.RequestsTo(QStringLiteral("/ws/2/artist"));
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].Param(QStringLiteral("query")), QStringLiteral("artist:Lanterns"));
        EXPECT_EQ(sent[i].Param(QStringLiteral("fmt")), QStringLiteral("xml"));
        EXPECT_EQ(sent[i].Param(QStringLiteral("offset")), QString::number(i * 100));
        EXPECT_EQ(sent[i].Param(QStringLiteral("limit")), QStringLiteral("100"));
        EXPECT_TRUE(sent[i].UserAgent.startsWith(QStringLiteral("Melomark/"))) << sent[i].UserAgent.toStdString();
    }

    // A limit is page size and maximum at once.
    auto second = MakeClient();
    second->IgnoreCachedAnswers = true;
    TArtistList limited;
    ASSERT_TRUE(second->SearchArtist(QStringLiteral("Lanterns"), limited, 50));
    const QList<LoggedRequest> more = m_server.RequestsTo(QStringLiteral("/ws/2/artist"));
    ASSERT_EQ(more.size(), 4);
    EXPECT_EQ(more[3].Param(QStringLiteral("limit")), QStringLiteral("50"));
}

TEST_F(OnlineEngine, SearchValuesAreEscapedAndEncoded)
{
    auto mb = MakeClient();
    TArtistList list;
    mb->SearchArtist(QStringLiteral("AC/DC and \"Friends\""), list, -1);
    const QList<LoggedRequest> sent = m_server.RequestsTo(QStringLiteral("/ws/2/artist"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].Target.contains(QStringLiteral("query=artist:AC%5C%2FDC%20%5Cand%20%5C%22Friends%5C%22&"))) << sent[0].Target.toStdString();
    EXPECT_EQ(sent[0].Param(QStringLiteral("query")), QStringLiteral("artist:AC\\/DC \\and \\\"Friends\\\""));
}

TEST_F(OnlineEngine, AMissingPageIsOneRequestAndAnErrorWithItsCode)
{
    auto mb = MakeClient();
    TTrackList list;
    EXPECT_FALSE(mb->GetAlbumTracks(QStringLiteral("1e000000-0000-4000-8000-0000000000ff"), list, -1));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(mb->LastError.contains(QStringLiteral("404"))) << mb->LastError.toStdString();
    EXPECT_EQ(m_server.Requests().size(), 1);
    EXPECT_EQ(mb->LastResponseCode, 404);
}

TEST_F(OnlineEngine, ABusyServerIsAskedFourTimesWithGrowingPauses)
{
    auto mb = MakeClient(100);
    TArtistList list;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(mb->SearchArtist(QStringLiteral("Busy"), list, -1));
    EXPECT_TRUE(mb->LastError.contains(QStringLiteral("503"))) << mb->LastError.toStdString();
    const QList<LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 4);
    // Delay, plus one retry step per earlier try; each failure also pushes
    // the next request back.
    const QList<double> gaps = Gaps(sent);
    for (int i = 0; i < gaps.size(); ++i)
        EXPECT_GE(gaps[i], 100 + 50 * (i + 1)) << i;

    // A busy server that recovers: the third try gets the answer.
    auto flaky = MakeClient(20);
    EXPECT_TRUE(flaky->SearchArtist(QStringLiteral("Flaky"), list, -1)) << flaky->LastError.toStdString();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(flaky->LastError.isEmpty());
    EXPECT_EQ(m_server.Requests().size(), 7);
}

TEST_F(OnlineEngine, TheErrorPromptGrantsMoreTriesUpToNineAndItsCancelStops)
{
    auto mb = MakeClient();
    int asked = 0;
    mb->OnError = [&asked](const QString& error, bool& cancel) {
        EXPECT_TRUE(error.contains(QStringLiteral("500")));
        ++asked;
        cancel = false;
    };
    QByteArray answer;
    EXPECT_FALSE(mb->Request(mb->BaseURL + QStringLiteral("artist?query=artist:Broken"), answer));
    EXPECT_EQ(m_server.Requests().size(), 9);
    EXPECT_EQ(asked, 1);
    // A busy service (503) is not asked about: after its fourth try the
    // request ends.
    TMusicBrainz::ResetPromptChoices();
    auto busy = MakeClient();
    busy->OnError = [&asked](const QString&, bool&) { ++asked; };
    EXPECT_FALSE(busy->Request(busy->BaseURL + QStringLiteral("artist?query=artist:Busy"), answer));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_server.Requests().size(), 13);

    // A second client failing within 3 s follows the retry answer without
    // asking; then the user cancels.
    TMusicBrainz::ResetPromptChoices();
    auto cancelling = MakeClient();
    cancelling->OnError = [](const QString&, bool& cancel) { cancel = true; };
    EXPECT_FALSE(cancelling->Request(cancelling->BaseURL + QStringLiteral("artist?query=artist:Broken&x=1"), answer));
    EXPECT_TRUE(cancelling->Cancelled);
    EXPECT_EQ(m_server.Requests().size(), 17);
    // Another client that fails right after follows the cancel at once.
    auto follower = MakeClient();
    int followerAsked = 0;
    follower->OnError = [&followerAsked](const QString&, bool&) { ++followerAsked; };
    EXPECT_FALSE(follower->Request(follower->BaseURL + QStringLiteral("artist?query=artist:Broken&x=2"), answer));
    EXPECT_TRUE(follower->Cancelled);
    EXPECT_EQ(followerAsked, 0);
    EXPECT_EQ(m_server.Requests().size(), 18);
}

TEST_F(OnlineEngine, TwoThreadsRequestAtLeastTheDelayApart)
{
    // The delay of a private server comes from MusicBrainzDelay; 1050 ms is
    // the pace of the public service.
    auto one = MakeClient(1050);
    auto two = MakeClient(1050);
    EXPECT_EQ(one->Delay, 1050);
    TArtistList a, b;
    std::thread t1([&] { one->SearchArtist(QStringLiteral("Spacing One"), a, -1); });
    std::thread t2([&] { two->SearchArtist(QStringLiteral("Spacing Two"), b, -1); });
    t1.join();
    t2.join();
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 1);
    const QList<LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 2);
    // The gap is seen where the requests arrive: on a busy machine the first
    // may reach the server some way after the client sent it. Without the
    // spacing the two arrive together.
    EXPECT_GE(Gaps(sent)[0], 1050.0 - 250.0);
}

// The spacing of a catalogue holds where the requests arrive even after a
// slow answer: the next request waits the gap from the answer, not from the
// start of the slow request. Measured at the server, as a lower bound: the
// second request cannot arrive before the first's answer delay and the gap.
TEST_F(OnlineEngine, AfterASlowAnswerTheNextRequestWaitsTheGapFromTheAnswer)
{
    constexpr double kAnswerDelayMs = 900, kGapMs = 400;
    auto mb = MakeClient(int(kGapMs));
    TArtistList slow, next;
    ASSERT_TRUE(mb->SearchArtist(QStringLiteral("Slow"), slow, -1)) << mb->LastError.toStdString();
    ASSERT_TRUE(mb->SearchArtist(QStringLiteral("The Lanterns"), next, -1)) << mb->LastError.toStdString();
    const QList<LoggedRequest> sent = m_server.RequestsTo(QStringLiteral("/ws/2/artist"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_GE(Gaps(sent)[0], kAnswerDelayMs + kGapMs - 1.0) << "MusicBrainz";

    // Discogs: its artist search asks again by name variation after the
    // slow, empty answer.
    TDiscogs dg(ServerSettings(m_server));
    dg.SpacingMs = int(kGapMs);
    dg.BusyPauseMs = 20;
    TArtistList found;
    dg.SearchArtist(QStringLiteral("Slow"), found, -1);
    const QList<LoggedRequest> searched = m_server.RequestsTo(QStringLiteral("/database/search"));
    ASSERT_EQ(searched.size(), 2);
    EXPECT_EQ(searched[0].Param(QStringLiteral("q")), QStringLiteral("Slow"));
    EXPECT_GE(Gaps(searched)[0], kAnswerDelayMs + kGapMs - 1.0) << "Discogs";

    // The spacing's own clock: a turn after an answer counts from it.
    TRequestSpacing spacing;
    TRequestSpacing::Clock::time_point now{std::chrono::hours(1)};
    spacing.Now = [&now] { return now; };
    spacing.Sleep = [&now](TRequestSpacing::Clock::duration d) { now += d; };
    std::atomic<bool> cancelled{false};
    ASSERT_TRUE(spacing.WaitForTurn(2000, cancelled));
    const auto first = now;
    now += std::chrono::milliseconds(1500);
    spacing.MarkAnswer();
    ASSERT_TRUE(spacing.WaitForTurn(2000, cancelled));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(now - first).count(), 3500);
}

TEST_F(OnlineEngine, ThePublicServiceKeepsItsOwnPace)
{
    TOnlineSettings s;
    s.MusicBrainzURL = QStringLiteral("https://musicbrainz.org/");
    s.MusicBrainzDelay = 10;
    TMusicBrainz publicService(s);
    EXPECT_EQ(publicService.Delay, 1050);
    EXPECT_EQ(publicService.BaseURL, QStringLiteral("https://musicbrainz.org/ws/2/"));
    s.MusicBrainzURL = QStringLiteral("http://mirror.example/ws/2");
    TMusicBrainz mirror(s);
    EXPECT_EQ(mirror.Delay, 10);
    EXPECT_EQ(mirror.BaseURL, QStringLiteral("http://mirror.example/ws/2/"));
}

TEST_F(OnlineEngine, CachedAnswersAreServedWithoutRequestsUntilTheyExpire)
{
    auto mb = MakeClient();
    TArtistList list;
    ASSERT_TRUE(mb->SearchArtist(QStringLiteral("The Lanterns"), list, -1));
    EXPECT_EQ(m_server.Requests().size(), 1);
    const QString key = mb->LastCacheKey;
    EXPECT_EQ(key, WideStringMD5Hex(mb->BaseURL + QStringLiteral("artist?query=artist:The%20Lanterns&fmt=xml&offset=0&limit=100")) +
                       QStringLiteral(".xml"));

    // Equal look-up: nothing is sent, even by a cancelled client.
    auto again = MakeClient();
    ASSERT_TRUE(again->SearchArtist(QStringLiteral("The Lanterns"), list, -1));
    EXPECT_EQ(list.Count(), 1);
    again->Cancel();
    QByteArray answer;
    EXPECT_TRUE(again->Request(again->BaseURL + QStringLiteral("artist?query=artist:The%20Lanterns&fmt=xml&offset=0&limit=100"), answer));
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_EQ(m_server.Requests().size(), 1);

    // An entry older than the cache's age limit is gone when the cache is
    // read again, and the look-up asks the service once more.
    const QString file = GetCacheFilePath(GeneralHTTPCache()->CacheFolder(), key);
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    FreeHTTPCaches();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-400), QFileDevice::FileModificationTime));
    }
    THTTPCacheConfig config;
    config.cacheFolder = m_cacheFolder;
    config.expireOffset = 180;
    ConfigureHTTPCaches(config);
    GeneralHTTPCache()->WaitForScan(5000);
    auto third = MakeClient();
    ASSERT_TRUE(third->SearchArtist(QStringLiteral("The Lanterns"), list, -1));
    EXPECT_EQ(m_server.Requests().size(), 2);

    // With the cache off every look-up is sent.
    UseFreshCache(false);
    for (int i = 0; i < 2; ++i) {
        auto c = MakeClient();
        ASSERT_TRUE(c->SearchArtist(QStringLiteral("The Lanterns"), list, -1));
    }
    EXPECT_EQ(m_server.Requests().size(), 4);
}

TEST_F(OnlineEngine, EmptyResultsAreKeptOnlyWhenTheSettingSaysSo)
{
    auto keep = MakeClient();
    TArtistList list;
    EXPECT_TRUE(keep->SearchArtist(QStringLiteral("Nobody"), list, -1));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(GeneralHTTPCache()->Contains(keep->LastCacheKey));

    UseFreshCache(true);
    TOnlineSettings s = ServerSettings(m_server);
    s.CacheEmptyResults = false;
    TMusicBrainz drop(s);
    EXPECT_TRUE(drop.SearchArtist(QStringLiteral("Nobody"), list, -1));
    EXPECT_FALSE(GeneralHTTPCache()->Contains(drop.LastCacheKey));
    TMusicBrainz dropAgain(s);
    dropAgain.SearchArtist(QStringLiteral("Nobody"), list, -1);
    EXPECT_EQ(m_server.Requests().size(), 3);
}

TEST_F(OnlineEngine, UnreadableAnswersAreAClearErrorAndLeaveNothingBehind)
{
    struct Case {
        const char* name;
        const char* says;
        int requests;
    } cases[] = {
        {"Garbage", "document type", 1},
        {"ErrorPage", "not one of MusicBrainz", 1},
        {"Entity", "document type", 1},
        {"Expansion", "document type", 1},
        {"Undeclared", "not readable XML", 1},
        {"Huge", "larger than", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(m_server.Requests().size());
        auto mb = MakeClient();
        TArtistList list;
        EXPECT_FALSE(mb->SearchArtist(QString::fromLatin1(c.name), list, -1));
        EXPECT_EQ(list.Count(), 0);
        EXPECT_TRUE(mb->LastError.contains(QLatin1String(c.says))) << mb->LastError.toStdString();
        EXPECT_FALSE(GeneralHTTPCache()->Contains(mb->LastCacheKey));
        EXPECT_EQ(int(m_server.Requests().size()) - before, c.requests);
    }
    EXPECT_FALSE(GetRecentLogLines(400, 0).contains(QStringLiteral("root:")));
}

TEST_F(OnlineEngine, AServerThatNeverAnswersTimesOutAndACancelEndsTheRetries)
{
    auto mb = MakeClient();
    mb->ReadTimeoutMs = 800;
    TArtistList list;
    QElapsedTimer sinceCancel;
    std::thread canceller([&] {
        // Cancel during the second attempt.
        QDeadlineTimer limit(120000);
        while (m_server.Requests().size() < 2 && !limit.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sinceCancel.start();
        mb->Cancel();
    });
    EXPECT_FALSE(mb->SearchArtist(QStringLiteral("Silent"), list, -1));
    canceller.join();
    // The cancel ends the attempt under way (it does not wait for its read
    // time-out), and no further one starts.
    EXPECT_LT(sinceCancel.elapsed(), 20000);
    EXPECT_TRUE(mb->Cancelled);
    EXPECT_TRUE(mb->LastError.contains(QStringLiteral("Abgebrochen"))) << mb->LastError.toStdString();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(m_server.Requests().size(), 2);
    EXPECT_FALSE(GeneralHTTPCache()->Contains(mb->LastCacheKey));

}

TEST_F(OnlineEngine, IdsWithQuotesAndSlashesStayInsideTheirPathPart)
{
    auto mb = MakeClient();
    TTrackList list;
    EXPECT_FALSE(mb->GetAlbumTracks(QStringLiteral("x' OR 1=1 --/../../artist?query=artist:Lanterns"), list, -1));
    EXPECT_EQ(list.Count(), 0);
    const QList<LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Path(), QStringLiteral("/ws/2/release/x'%20OR%201%3D1%20--%2F..%2F..%2Fartist%3Fquery%3Dartist%3ALanterns"));
    EXPECT_TRUE(mb->LastError.contains(QStringLiteral("404")));
}

TEST(OnlineSpacing, EightThreadsNeverStartCloserThanTheGap)
{
    TRequestSpacing spacing;
    // The turn is the clock reading the spacing takes as it lets a thread go:
    // each thread keeps its last reading, which a clock read afterwards
    // would not be (a thread woken late would seem to start late).
    static thread_local TRequestSpacing::Clock::time_point lastReading;
    spacing.Now = [] { return lastReading = TRequestSpacing::Clock::now(); };
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    std::vector<TRequestSpacing::Clock::time_point> starts;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                ASSERT_TRUE(spacing.WaitForTurn(30, cancelled));
                const TRequestSpacing::Clock::time_point turn = lastReading;
                std::lock_guard<std::mutex> g(lock);
                starts.push_back(turn);
            }
        });
    for (auto& t : threads)
        t.join();
    ASSERT_EQ(starts.size(), 40u);
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(starts[i] - starts[i - 1]).count(), 30000) << i;

    // A waiting thread gives up at once when cancelled, and a failure pushes
    // the next turn back.
    spacing.PushBack(120000);
    QElapsedTimer sinceCancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sinceCancel.start();
        cancelled = true;
    });
    EXPECT_FALSE(spacing.WaitForTurn(0, cancelled));
    canceller.join();
    EXPECT_LT(sinceCancel.elapsed(), 20000) << "the two minutes of the push-back were not waited for";
}

// The catalogue not reached: its name not found ends the request after one
// attempt; a server that closes without answering gets the usual four. Both
// say so in words, naming the service, and never ask the error prompt for a
// name that is not found.
TEST_F(OnlineEngine, AServiceNotReachedIsSaidAsSuch)
{
    TOnlineSettings s = ServerSettings(m_server);
    s.MusicBrainzURL = QStringLiteral("http://musicbrainz.invalid/");
    TMusicBrainz mb(s);
    mb.RetryStepMs = 50;
    mb.FailurePushMs = 10;
    int asked = 0;
    mb.OnError = [&asked](const QString&, bool&) { ++asked; };
    TArtistList artists;
    EXPECT_FALSE(mb.SearchArtist(QStringLiteral("Anyone"), artists, 10));
    EXPECT_EQ(mb.LastError, QStringLiteral("MusicBrainz: Der Server ist nicht erreichbar (Name musicbrainz.invalid nicht gefunden)"));
    EXPECT_TRUE(mb.Unreachable());
    EXPECT_EQ(asked, 0);

    std::atomic<int> arrived{0};
    webtest::TestHttpServer closing([&arrived](const webtest::HttpRequest&, int) { ++arrived; });
    s.MusicBrainzURL = QStringLiteral("http://127.0.0.1:%1/").arg(closing.port());
    TMusicBrainz silent(s);
    silent.RetryStepMs = 50;
    silent.FailurePushMs = 10;
    EXPECT_FALSE(silent.SearchArtist(QStringLiteral("Anyone"), artists, 10));
    EXPECT_EQ(silent.LastError, QStringLiteral("MusicBrainz: Der Server ist nicht erreichbar (Verbindung ohne Antwort beendet)"));
    EXPECT_EQ(arrived.load(), 4);

    // A missing page is an answer: nothing was found, the server was reached.
    auto missing = MakeClient();
    TTrackList tracks;
    EXPECT_FALSE(missing->GetAlbumTracks(QStringLiteral("missing-release"), tracks, -1));
    EXPECT_FALSE(missing->Unreachable());
}
