// The Last.fm client against a local stand-in for the service: what the
// requests carry and how they are signed, the cache, retries and errors, the
// session, and look-up answers.
#include "LastFMTestSupport.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/audio/output/AudioClock.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "player/PlayInfo.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

using lfmtest::FakeService;

namespace {

// Drives TLastFM and the play history against a local HTTP service that gives prepared answers and
// records what it received. The fixture points the client's settings at that service before the
// test body runs; a test then sets answers or a handler, calls the client, and inspects the
// recorded requests, the error fields, the stored settings and the log. Settings, the session and
// cached answers outlive a single client, so several tests create a second client to see what was
// kept. Tests that change a setting do so before they create the client that has to obey it. The
// test of dates, tags and the stored session needs no service and runs without the fixture.
QString RecentLog() { return GetRecentLogLines(400, 0); }

// Numbers come both as JSON numbers and as strings, the date has leading spaces, and some entries
// are unusable on purpose: a null, a negative and a far too long duration, and a tag without a
// count. The look-up test below relies on these exact values.
const QByteArray kAlbumAnswer = R"({"album":{"name":"Mezzanine","artist":"Massive Attack","id":"2026126",
 "mbid":"6a26f4a4-1b1b-4ae1-a08a-5d9bf7ab9a2b","url":"https://www.last.fm/music/Massive+Attack/Mezzanine",
 "releasedate":"    20 Apr 1998, 00:00","listeners":"1234567","playcount":98765,
 "image":[{"#text":"https://img/s.png","size":"small"},{"#text":"https://img/m.png","size":"medium"},
          {"#text":"https://img/l.png","size":"large"},{"#text":"https://img/xl.png","size":"extralarge"},
          {"#text":"https://img/mega.png","size":"mega"}],
 "tracks":{"track":[{"name":"Angel","duration":"379"},{"name":"Risingson","duration":298},{"name":"Teardrop","duration":null},{"name":"Inertia Creeps","duration":"99999999"},{"name":"Exchange","duration":-5}]},
 "toptags":{"tag":[{"name":"trip-hop","count":100},{"name":"Favourite Albums","count":40},{"name":"electronic","count":"60"},
                   {"name":"MY COLLECTION","count":5},{"name":"bristol"}]}}})";

// GoogleTest builds a new fixture object for each test, so the service starts with no recorded
// requests and the counts in one test do not depend on another.
class LastFMTest : public ::testing::Test {
protected:
    // Runs after the service member is built, so its address is known by then.
    void SetUp() override { lfmtest::Configure(service.apiURL()); }
    FakeService service;
};

} // namespace

// One scrobble makes one form POST, whose track fields carry the index [0]. Non-ASCII letters and
// the ampersand in the title must survive the form encoding, or both the fields and the signature
// would differ.
TEST_F(LastFMTest, AScrobbleCarriesTheTitleAndASignatureTheServiceAccepts)
{
    service.SetAnswers({R"({"scrobbles":{"@attr":{"accepted":1,"ignored":0}}})"});
    TLastFM c;
    ASSERT_TRUE(c.HasSession());
    // Taken before and after the call, so the timestamp can be checked against a range instead of
    // an exact second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(c.Scrobble(QStringLiteral("Sigur Rós"), QStringLiteral("Ágætis byrjun"), QByteArray(), 210.0 / 86400.0, 3,
                           QStringLiteral("Svefn-g-englar & more")));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    // Stops the test when nothing was sent, because first() must not be called on an empty list.
    ASSERT_EQ(service.requests().size(), 1);
    const webtest::HttpRequest r = service.requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/2.0/");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("User-Agent"), "Melomark");
    const auto p = lfmtest::ParamMap(r);
    EXPECT_EQ(p.value(QStringLiteral("method")), QStringLiteral("track.scrobble"));
    EXPECT_EQ(p.value(QStringLiteral("artist[0]")), QStringLiteral("Sigur Rós"));
    EXPECT_EQ(p.value(QStringLiteral("track[0]")), QStringLiteral("Svefn-g-englar & more"));
    EXPECT_EQ(p.value(QStringLiteral("album[0]")), QStringLiteral("Ágætis byrjun"));
    EXPECT_EQ(p.value(QStringLiteral("trackNumber[0]")), QStringLiteral("3"));
    // Lengths are passed as fractions of a day and sent as whole seconds: 210.0 / 86400.0 becomes
    // 210.
    EXPECT_EQ(p.value(QStringLiteral("duration[0]")), QStringLiteral("210"));
    // An empty id leaves the field out instead of sending it without a value.
    EXPECT_FALSE(p.contains(QStringLiteral("mbid[0]")));
    const qint64 ts = p.value(QStringLiteral("timestamp[0]")).toLongLong();
    EXPECT_GE(ts, before - 1);
    EXPECT_LE(ts, after + 1) << "the moment of the scrobble, in UTC";
    EXPECT_EQ(p.value(QStringLiteral("api_key")), QString::fromLatin1(lfmtest::kApiKey));
    EXPECT_EQ(p.value(QStringLiteral("sk")), QString::fromLatin1(lfmtest::kSession));
    EXPECT_EQ(p.value(QStringLiteral("format")), QStringLiteral("json"));
    // The expected signature is worked out from the request as it arrived, so a field changed or
    // added after signing would show up here.
    EXPECT_EQ(p.value(QStringLiteral("api_sig")).toLatin1(), lfmtest::ExpectedSignature(r));
}

// Empty texts and zero numbers mean unknown and are left out. Unlike a scrobble, the now-playing
// call uses field names without an index.
TEST_F(LastFMTest, NowPlayingLeavesOutWhatIsNotKnown)
{
    service.SetAnswers({R"({"nowplaying":{}})"});
    TLastFM c;
    EXPECT_TRUE(c.UpdateLastPlaying(QStringLiteral("Artist"), QString(), QByteArray("mb-1"), 0, 0, QStringLiteral("Song")));
    const webtest::HttpRequest r = service.requests().value(0);
    const auto p = lfmtest::ParamMap(r);
    EXPECT_EQ(p.value(QStringLiteral("method")), QStringLiteral("track.updateNowPlaying"));
    // Comparing the whole key list also catches a field too many, which single look-ups would
    // miss.
    EXPECT_EQ(p.keys(), (QStringList{QStringLiteral("api_key"), QStringLiteral("api_sig"), QStringLiteral("artist"), QStringLiteral("format"),
                                     QStringLiteral("mbid"), QStringLiteral("method"), QStringLiteral("sk"), QStringLiteral("track")}))
        << "no album, track number or duration";
    EXPECT_EQ(p.value(QStringLiteral("api_sig")).toLatin1(), lfmtest::ExpectedSignature(r));

    // Switched off: nothing is sent.
    RegistryWriteBoolean(QString::fromLatin1(kLastFMSection), QStringLiteral("UpdateLastPlayed"), false);
    // The two calls have separate switches, so both are turned off before the new client is
    // created.
    RegistryWriteBoolean(QString::fromLatin1(kLastFMSection), QStringLiteral("Scrobble"), false);
    TLastFM off;
    EXPECT_FALSE(off.UpdateLastPlaying(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("S")));
    EXPECT_FALSE(off.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("S")));
    // Still the one request from the first part: both refused calls returned false without
    // contacting the service.
    EXPECT_EQ(service.requests().size(), 1);
}

// Follows one album look-up from the request through the parsed answer to a repeat by another
// client, which has to be served without a second request.
TEST_F(LastFMTest, EqualLookUpsSendOneRequestAndTheAnswerFillsTheAlbum)
{
    service.SetAnswers({kAlbumAnswer});
    std::unique_ptr<TAlbumInfo> info;
    {
        // This client is gone before the second one is created, so the later cache hit cannot come
        // from state held in the first object.
        TLastFM c;
        ASSERT_TRUE(c.GetAlbumInfo(QStringLiteral("Mezzanine (Disc 1)"), QStringLiteral("Massive Attack"), info));
    }
    const auto p = lfmtest::ParamMap(service.requests().value(0));
    EXPECT_EQ(service.requests().value(0).method, "GET");
    EXPECT_EQ(p.value(QStringLiteral("album")), QStringLiteral("Mezzanine")) << "asked without its disc part";
    EXPECT_FALSE(p.contains(QStringLiteral("sk"))) << "look-ups go without the session";
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Name, QStringLiteral("Mezzanine"));
    EXPECT_EQ(info->Artist, QStringLiteral("Massive Attack"));
    EXPECT_EQ(info->Id, QStringLiteral("2026126"));
    EXPECT_EQ(info->Mbid, QByteArray("6a26f4a4-1b1b-4ae1-a08a-5d9bf7ab9a2b"));
    // The leading spaces and the time after the comma do not disturb the date, which is stored as
    // a day number like the other times.
    EXPECT_EQ(info->ReleaseDate, DateTimeToDayNumber(QDateTime(QDate(1998, 4, 20), QTime(0, 0))));
    EXPECT_EQ(info->Listeners, 1234567);
    EXPECT_EQ(info->Playcount, 98765);
    EXPECT_EQ(info->ImageSmall, QByteArray("https://img/s.png"));
    EXPECT_EQ(info->ImageExtraLarge, QByteArray("https://img/xl.png"));
    EXPECT_EQ(info->ImageMega, QByteArray("https://img/mega.png"));
    // Joined as name:count so that one comparison covers names, counts and order. Of five tags two
    // remain: two are collection tags and one has no count, while the count given as the string
    // "60" is read as 60.
    QStringList tags;
    for (const TTagCount& t : info->Tags)
        tags << t.Name + QLatin1Char(':') + QString::number(t.Count);
    EXPECT_EQ(tags, (QStringList{QStringLiteral("trip-hop:100"), QStringLiteral("electronic:60")}))
        << "collection tags dropped, an unreadable entry skipped";
    // A track with an unusable length stays in the list and only its length becomes 0, so the
    // positions still match the answer.
    ASSERT_EQ(info->Tracks.size(), 5);
    EXPECT_EQ(info->Tracks[0].Name, QStringLiteral("Angel"));
    // The length is in whole seconds here, whether it came as the string "379" or, for the next
    // track, as the number 298.
    EXPECT_EQ(info->Tracks[0].Count, 379);
    EXPECT_EQ(info->Tracks[1].Count, 298);
    EXPECT_EQ(info->Tracks[2].Count, 0);
    // Lengths beyond a day or below zero are no lengths.
    EXPECT_EQ(info->Tracks[3].Count, 0);
    EXPECT_EQ(info->Tracks[4].Count, 0);

    TLastFM again;
    std::unique_ptr<TAlbumInfo> cached;
    // The same names as before, disc part included, so this is the equal look-up that the cache
    // must answer.
    ASSERT_TRUE(again.GetAlbumInfo(QStringLiteral("Mezzanine (Disc 1)"), QStringLiteral("Massive Attack"), cached));
    EXPECT_EQ(service.requests().size(), 1) << "the second answer came from the cache";
    EXPECT_EQ(cached->Name, info->Name);

    // The collection tags stay in the plain tag look-up.
    service.SetAnswers({R"({"toptags":{"tag":[{"name":"My Collection","count":3}]}})"});
    // This look-up does not filter collection tags as the album look-up does. An empty artist is
    // asked for as "various artists".
    TTagCountList albumTags;
    EXPECT_TRUE(again.getTopAlbumTags(QStringLiteral("Mezzanine"), QString(), &albumTags));
    ASSERT_EQ(albumTags.size(), 1);
    EXPECT_EQ(lfmtest::ParamMap(service.requests().last()).value(QStringLiteral("artist")), QStringLiteral("various artists"));
    // The result list is required: a null pointer raises an exception instead of returning false.
    EXPECT_THROW(again.getTopAlbumTags(QStringLiteral("x"), QStringLiteral("y"), nullptr), std::exception);
}

// An answer that cannot be parsed counts as a passing fault and is asked for again, three requests
// in total, before the call fails with -5.
TEST_F(LastFMTest, AnswersThatAreNoJSONAreTriedThreeTimesWithGrowingWaits)
{
    service.SetAnswers({"<html>busy</html>"});
    TLastFM c;
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c.CallMethodNoSession(c.BuildParams("album.getinfo", {{"artist", QStringLiteral("a")}}), answer));
    EXPECT_EQ(c.LastError, -5);
    EXPECT_EQ(c.LastErrorText, QStringLiteral("Invalid JSON format"));
    const QList<qint64> times = service.times();
    ASSERT_EQ(times.size(), 3);
    // The full wait would be 833 ms; the bound is a little lower to allow for timer accuracy. The
    // second wait is 1333 ms in the same way.
    EXPECT_GE(times[1] - times[0], 820) << "333 + 500 ms after the first";
    EXPECT_GE(times[2] - times[1], 1320) << "333 + 1000 ms after the second";
    EXPECT_LT(times[2] - times[1], 2500);
    // Nothing bad is kept for later: the same look-up asks again.
    service.SetAnswers({R"({"album":{"name":"a"}})"});
    EXPECT_TRUE(c.CallMethodNoSession(c.BuildParams("album.getinfo", {{"artist", QStringLiteral("a")}}), answer));
    // Three failed tries plus one: had the bad answer been cached, the count would have stayed at
    // 3.
    EXPECT_EQ(service.requests().size(), 4);
}

// Codes 9 and 14 mean that the stored session is of no use, so the client drops it both in memory
// and in the settings. Other errors leave the account connected.
TEST_F(LastFMTest, ErrorsNineAndFourteenForgetTheSession)
{
    for (int code : {9, 14}) {
        SCOPED_TRACE(code);
        // Sets up the session again, because the pass before this one has erased it.
        lfmtest::Configure(service.apiURL());
        // The error arrives with HTTP status 403, yet the code and message in the body must be
        // reported, not a transport failure.
        service.SetAnswers({QStringLiteral(R"({"error":%1,"message":"Invalid session key - Please re-authenticate"})").arg(code).toUtf8()}, 403);
        // The recorded requests add up over both passes, so the checks below count from here.
        const int before = service.requests().size();
        TLastFM c;
        ASSERT_TRUE(c.HasSession());
        EXPECT_FALSE(c.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 100.0 / 86400, 0, QStringLiteral("T")));
        EXPECT_EQ(c.LastError, code);
        EXPECT_EQ(c.GetLastErrorText(), QStringLiteral("Invalid session key - Please re-authenticate (%1)").arg(code));
        EXPECT_FALSE(c.HasSession());
        EXPECT_FALSE(IsLastFMConfigured());
        // With "x" as the default, a value that was cleared can be told from one that does not
        // exist.
        EXPECT_EQ(RegistryReadStringDefault(QString::fromLatin1(kLastFMSection), QStringLiteral("Session"), QStringLiteral("x")), QString());
        EXPECT_EQ(service.requests().size(), before + 1) << "a service error is not retried";
        // Later scrobbles say why they do nothing.
        TLastFM later;
        // A new client finds no session in the settings, so it returns false without a request and
        // leaves the reason in the log.
        EXPECT_FALSE(later.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 100.0 / 86400, 0, QStringLiteral("T")));
        EXPECT_EQ(service.requests().size(), before + 1);
        EXPECT_TRUE(RecentLog().contains(QStringLiteral("Scrobbling deactivated: No valid session configured")));
    }
}

// Four causes share the code -2: a refused connection, a time-out, an answer that is too large,
// and an address that signed requests must not use. The texts, request counts and elapsed times
// tell them apart.
TEST_F(LastFMTest, TransportFailuresAreErrorMinusTwoWithTheirText)
{
    // Nobody listens.
    lfmtest::Configure(QStringLiteral("http://127.0.0.1:%1/2.0/").arg(webtest::ClosedPort()));
    {
        TLastFM c;
        EXPECT_FALSE(c.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("T")));
        EXPECT_EQ(c.LastError, -2);
        EXPECT_FALSE(c.LastErrorText.isEmpty());
        // In the user's words, naming the service and the cause.
        EXPECT_EQ(c.GetLastErrorText(), QStringLiteral("Last.fm: Der Server ist nicht erreichbar (Verbindung abgelehnt)"));
        EXPECT_TRUE(c.HasSession()) << "a failed connection keeps the account";
    }
    // A server that never answers: the time-out ends the wait, with no retry.
    lfmtest::Configure(service.apiURL());
    RegistryWriteInteger(QString::fromLatin1(kLastFMSection), QStringLiteral("TimeoutMs"), 400);
    // The pause of 5000 ms is far longer than the limit of 400 ms. Returning in under 3000 ms
    // shows that the client ended the wait itself.
    service.SetHandler([this](const webtest::HttpRequest&, int) { service.server().Pause(5000); });
    {
        TLastFM c;
        QElapsedTimer t;
        t.start();
        QByteArray answer;
        EXPECT_FALSE(c.CallMethodNoSession(c.BuildParams("artist.search", {{"artist", QStringLiteral("x")}}), answer));
        EXPECT_EQ(c.LastError, -2);
        EXPECT_LT(t.elapsed(), 3000);
        // Unlike an answer that is no JSON, a time-out is not tried again, so the caller does not
        // wait several times the limit.
        EXPECT_EQ(service.requests().size(), 1);
    }
    // An answer of 10 MB is refused and not kept.
    service.SetHandler({});
    // With the JSON around the 10 * 1024 * 1024 letters the body is 14 bytes longer than 10 MB. It
    // is valid JSON, so only its size can be the reason for refusal.
    service.SetAnswers({"{\"results\":\"" + QByteArray(10 * 1024 * 1024, 'x') + "\"}"});
    // The limit of 400 ms from above could cut off this large transfer. That would also give -2
    // and hide whether the size was checked.
    RegistryWriteInteger(QString::fromLatin1(kLastFMSection), QStringLiteral("TimeoutMs"), 5000);
    {
        TLastFM c;
        QByteArray answer;
        EXPECT_FALSE(c.CallMethodNoSession(c.BuildParams("artist.search", {{"artist", QStringLiteral("big")}}), answer));
        EXPECT_EQ(c.LastError, -2);
        EXPECT_TRUE(answer.isEmpty());
        // Counted after the first refusal, so the repeat must add exactly one request.
        const int n = service.requests().size();
        c.CallMethodNoSession(c.BuildParams("artist.search", {{"artist", QStringLiteral("big")}}), answer);
        EXPECT_EQ(service.requests().size(), n + 1) << "nothing was cached";
    }
    // Signed requests never go in the clear to another machine.
    lfmtest::Configure(QStringLiteral("http://api.lastfm.test/2.0/"));
    {
        TLastFM c;
        EXPECT_FALSE(c.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("T")));
        EXPECT_EQ(c.LastError, -2);
        // A failed name look-up could end with -2 as well; the text proves that the plain address
        // was the reason. The local service uses plain http too and is accepted.
        EXPECT_TRUE(c.LastErrorText.contains(QStringLiteral("plain http")));
    }
}

// A scrobble on the main thread while the service takes the request and
// keeps silent: the windows' events run meanwhile (the player does not
// freeze until the time limit), and the failure names the service.
TEST_F(LastFMTest, AScrobbleWaitingForASilentServiceKeepsTheEventsRunning)
{
    // Atomic, so that the handler may count on another thread than the one on which the timer
    // reads.
    std::atomic<int> arrived{0};
    service.SetHandler([this, &arrived](const webtest::HttpRequest&, int) {
        ++arrived;
        // Longer than the time limit of 3000 ms set below, so the limit ends the call and not an
        // answer.
        service.server().Pause(20000);
    });
    RegistryWriteInteger(QString::fromLatin1(kLastFMSection), QStringLiteral("TimeoutMs"), 3000);
    bool ranWhileWaiting = false;
    QTimer poll;
    poll.setInterval(10);
    // Only a tick after the request has arrived counts. Events that run before it is sent would
    // prove nothing about the wait.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (arrived.load() > 0) {
            ranWhileWaiting = true;
            poll.stop();
        }
    });
    // Must start before the scrobble, which does not return until the time limit. From then on the
    // timer can only fire if the call itself lets events run.
    poll.start();
    TLastFM c;
    EXPECT_FALSE(c.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("T")));
    EXPECT_TRUE(ranWhileWaiting) << "the events waited for the service";
    // The cause in brackets differs from that of a refused connection, although both are error -2.
    EXPECT_EQ(c.GetLastErrorText(), QStringLiteral("Last.fm: Der Server ist nicht erreichbar (keine Antwort in der vorgesehenen Zeit)"));
    EXPECT_TRUE(c.HasSession());
}

// Makes a look-up and a signed call fail, because failures write the request to the log, then
// searches the log for the real key values.
TEST_F(LastFMTest, KeysNeverReachTheLog)
{
    service.SetAnswers({R"({"error":6,"message":"Album not found"})"});
    TLastFM c;
    std::unique_ptr<TAlbumInfo> info;
    EXPECT_FALSE(c.GetAlbumInfo(QStringLiteral("None"), QStringLiteral("Nobody"), info));
    EXPECT_EQ(c.LastError, 6);
    service.SetAnswers({R"({"error":11,"message":"Service Offline"})"});
    c.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("T"));
    EXPECT_EQ(c.LastError, 11);
    const QString log = RecentLog();
    EXPECT_TRUE(log.contains(QStringLiteral("error calling")));
    // The masked field must be present: without it the next checks would also pass if the request
    // had not been logged at all.
    EXPECT_TRUE(log.contains(QStringLiteral("sk=***")));
    for (const QByteArray& secret : {lfmtest::kApiKey, lfmtest::kSecret, lfmtest::kSession})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret.constData();
    // The last address belongs to the signed scrobble, so it contains the session, the key and the
    // signature, and the three must be masked.
    const QString masked = c.MaskKeys(c.LastAddress());
    EXPECT_TRUE(masked.contains(QStringLiteral("sk=***")));
    EXPECT_TRUE(masked.contains(QStringLiteral("api_key=***")));
    EXPECT_TRUE(masked.contains(QStringLiteral("api_sig=***")));
}

// A stored session that fails the check is treated like no session: the scrobble returns false and
// no request goes out.
TEST_F(LastFMTest, ASessionValueThatIsNotTextCountsAsNone)
{
    const QString s = QString::fromLatin1(kLastFMSection);
    const QStringList bad = {QStringLiteral("short"), QStringLiteral("a&bs=kc&xyzz1234"), QString::fromUtf8("ä\u0001ö\u0002ü\u0003ß\u0004é\u0005è\u0006")};
    for (const QString& v : bad) {
        SCOPED_TRACE(v.toStdString());
        RegistryWriteString(s, QStringLiteral("Session"), v);
        TLastFM c;
        EXPECT_FALSE(c.HasSession());
        EXPECT_FALSE(c.Scrobble(QStringLiteral("A"), QString(), QByteArray(), 0, 0, QStringLiteral("T")));
    }
    // Checked once after the loop, so it covers the three values together.
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("stored Last.fm session is not valid")));
    // Without keys nothing is sent either.
    RegistryWriteString(s, QStringLiteral("APIKey"), QString());
    TLastFM none;
    QByteArray answer;
    // Missing keys are found before anything is sent, with the error -1 of their own.
    EXPECT_FALSE(none.CallMethodNoSession("method=x", answer));
    EXPECT_EQ(none.LastError, -1);
    EXPECT_TRUE(service.requests().isEmpty());
}

// Connecting takes three steps in a fixed order: fetch a token, let the user approve it on the web
// page, then exchange the same token for a session.
TEST_F(LastFMTest, ConnectingAnAccount)
{
    // Has to be in place before the page is opened, so that the address is recorded instead of
    // reaching a real browser.
    const QString opened = lfmtest::FakeBrowser();
    // Used in order: the first answer serves the token request, the second the session request.
    service.SetAnswers({R"({"token":"cf45fe5a3e3cebe168480a086d7fe481"})",
                        R"({"session":{"name":"MyName","key":"0123abcd0123abcd0123abcd0123abcd","subscriber":0}})"});
    TLastFM c;
    const QByteArray token = c.GetAuthToken();
    EXPECT_EQ(token, QByteArray("cf45fe5a3e3cebe168480a086d7fe481"));
    EXPECT_EQ(lfmtest::ParamMap(service.requests().value(0)).value(QStringLiteral("method")), QStringLiteral("auth.gettoken"));
    ASSERT_TRUE(c.OpenAuthPage(token));
    EXPECT_EQ(lfmtest::Opened(opened), QStringList{QStringLiteral("https://web.lastfm.test/api/auth/?api_key=%1&token=%2")
                                                      .arg(QString::fromLatin1(lfmtest::kApiKey), QString::fromLatin1(token))});
    // Between opening the page and GetSession no account is connected. If the user gives up there,
    // the old session does not come back.
    EXPECT_FALSE(c.HasSession()) << "the old session is forgotten";
    EXPECT_FALSE(IsLastFMConfigured());
    ASSERT_TRUE(c.GetSession(token));
    // Index 1 is the session request, because opening the page sends nothing to the service
    // itself.
    const auto p = lfmtest::ParamMap(service.requests().value(1));
    EXPECT_EQ(p.value(QStringLiteral("method")), QStringLiteral("auth.getSession"));
    EXPECT_EQ(p.value(QStringLiteral("token")), QString::fromLatin1(token));
    EXPECT_EQ(p.value(QStringLiteral("api_sig")).toLatin1(), lfmtest::ExpectedSignature(service.requests().value(1)));
    EXPECT_TRUE(IsLastFMConfigured());
    const QString stored = RegistryReadStringDefault(QString::fromLatin1(kLastFMSection), QStringLiteral("Session"), QString());
    EXPECT_NE(stored, QStringLiteral("0123abcd0123abcd0123abcd0123abcd")) << "kept disguised";
    // The stored form must be reversible, as a later client has to sign with the original key.
    EXPECT_EQ(TLastFM::UnscrambleSessionKey(stored), QByteArray("0123abcd0123abcd0123abcd0123abcd"));
    // A client created afterwards takes the session and the user name from the settings.
    TLastFM reopened;
    EXPECT_TRUE(reopened.HasSession());
    EXPECT_EQ(reopened.UserName(), QStringLiteral("MyName"));
}

// Album tags are asked for first. Twelve of them are enough, while with three or one the artist's
// tags are fetched and added if their names are new.
TEST_F(LastFMTest, GenresAskTheArtistOnlyForFewAlbumTags)
{
    // Builds an answer with n tags that have different names and falling counts: album0 has 100,
    // album1 has 99, and so on.
    auto tagsAnswer = [](int n, const char* prefix) {
        QByteArray s = R"({"toptags":{"tag":[)";
        for (int i = 0; i < n; ++i)
            s += (i ? "," : "") + QStringLiteral(R"({"name":"%1%2","count":%3})").arg(QLatin1String(prefix)).arg(i).arg(100 - i).toUtf8();
        return s + "]}}";
    };
    service.SetAnswers({tagsAnswer(12, "album")});
    TLastFM c;
    TTagCountList tags;
    EXPECT_TRUE(c.GetGenres(QStringLiteral("Big"), QStringLiteral("Band"), tags));
    EXPECT_EQ(tags.size(), 12);
    EXPECT_EQ(service.requests().size(), 1);

    // One album answer with three tags, then the artist's answer, whose single tag is an object
    // and not an array. Together with the request above that makes three.
    service.SetAnswers({R"({"toptags":{"tag":[{"name":"rock","count":9},{"name":"pop","count":5},{"name":"indie","count":2}]}})",
                        R"({"toptags":{"tag":{"name":"ROCK","count":50}}})"});
    TTagCountList few;
    EXPECT_TRUE(c.GetGenres(QStringLiteral("Small"), QStringLiteral("Band"), few));
    EXPECT_EQ(service.requests().size(), 3);
    EXPECT_EQ(lfmtest::ParamMap(service.requests().last()).value(QStringLiteral("method")), QStringLiteral("artist.getTopTags"));
    EXPECT_EQ(few.size(), 3) << "ROCK is there already; a single entry is read as a list of one";

    // Other names than before, so that no earlier answer can be reused. "A" equals "a" without
    // regard to case, so only jazz is added, behind the album's own tag.
    service.SetAnswers({R"({"toptags":{"tag":[{"name":"a","count":1}]}})",
                        R"({"toptags":{"tag":[{"name":"jazz","count":7},{"name":"A","count":1}]}})"});
    TTagCountList added;
    c.GetGenres(QStringLiteral("Other"), QStringLiteral("Other Band"), added);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[1].Name, QStringLiteral("jazz"));
    EXPECT_EQ(added[1].Count, 7);
}

// With a title the address is built without asking the service. Without one, the artist and its
// albums are looked up to reach the album's page.
TEST_F(LastFMTest, TheWebPageOfATitleIsTheSearchPage)
{
    const QString opened = lfmtest::FakeBrowser();
    TLastFM c;
    const QString page = c.OpenWebPage(QStringLiteral("AC/DC"), QStringLiteral("Back & Black"), QStringLiteral("Hells Bells"));
    // The parts are encoded separately and then joined with a plus sign, in the order album,
    // artist, title. The slash in AC/DC therefore becomes %2F and cannot split the address.
    EXPECT_EQ(page, QStringLiteral("https://web.lastfm.test/search?q=Back%20%26%20Black+AC%2FDC+Hells%20Bells"));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(lfmtest::Opened(opened), QStringList{page});
    // Parts that are empty or only blanks leave nothing to search for, so the result is empty.
    EXPECT_TRUE(c.OpenWebPage(QString(), QStringLiteral(" "), QString()).isEmpty());

    // An artist found well enough, with its albums: the album's page.
    service.SetAnswers({R"({"results":{"artistmatches":{"artist":[{"name":"Massive Attack","mbid":"mb-ma"}]}}})",
                        R"({"topalbums":{"album":[{"name":"Blue Lines"},{"name":"Mezzanine"}]}})"});
    // The page uses the service's spelling "Massive Attack" instead of the lower-case input, and
    // the disc part is removed before the album is compared.
    EXPECT_EQ(c.OpenWebPage(QStringLiteral("massive attack"), QStringLiteral("Mezzanine (Disc 2)"), QString()),
              QStringLiteral("https://web.lastfm.test/music/Massive%20Attack/Mezzanine"));
}

TEST(LastFMText, DatesTagsAndTheStoredSession)
{
    struct Case {
        const char* text;
        QDate date;
    };
    // An unreadable day or month falls back to the first, so "40 Foo 2001" becomes 1 January 2001.
    // A missing year, another format or a day the month does not have, such as 31 February, gives
    // no date.
    const Case dates[] = {
        {"    20 Apr 1998, 00:00", QDate(1998, 4, 20)},
        {"1 jan 2001, 00:00", QDate(2001, 1, 1)},
        {"40 Foo 2001, 00:00", QDate(2001, 1, 1)},
        {"x Dec 1999, 00:00", QDate(1999, 12, 1)},
        {"31 Feb 2001, 00:00", QDate()},
        {"12 Mar year, 00:00", QDate()},
        {"2001-01-01", QDate()},
        {"", QDate()},
    };
    for (const Case& c : dates) {
        SCOPED_TRACE(c.text);
        // No date is expressed as day number 0.0.
        const double expected = c.date.isValid() ? DateTimeToDayNumber(QDateTime(c.date, QTime(0, 0))) : 0.0;
        EXPECT_EQ(TLastFM::DecodeDate(QString::fromLatin1(c.text)), expected);
    }
    // Capitals do not matter, and both the British and the American spelling are known. The single
    // word "favourite" below is an ordinary tag.
    for (const char* t : {"Favourite Albums", "my collection", "ALBUMS I OWN", "favorites"})
        EXPECT_TRUE(TLastFM::IsCollectionTag(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(TLastFM::IsCollectionTag(QStringLiteral("favourite")));
    EXPECT_TRUE(TLastFM::UnscrambleSessionKey(QStringLiteral("abcdefghi")).isEmpty());
    const QByteArray scrambled = TLastFM::ScrambleSessionKey("key12345");
    // Eight bytes of key become 16 characters.
    EXPECT_EQ(scrambled.size(), 16);
    EXPECT_EQ(TLastFM::UnscrambleSessionKey(QString::fromLatin1(scrambled)), QByteArray("key12345"));
    // Summer and winter in the zone of the test run: UTC differs by the
    // zone's offset on that date.
    for (const QDate d : {QDate(2020, 1, 15), QDate(2020, 7, 15)}) {
        const QDateTime local(d, QTime(12, 0));
        // The tolerance of 1e-9 of a day is less than a tenth of a millisecond. It allows for
        // rounding in the day numbers but not for a wrong offset.
        EXPECT_NEAR(LocalTimeToUTC(DateTimeToDayNumber(local)), DateTimeToDayNumber(local.toUTC()), 1e-9);
    }
}

// Uses the real player history with a stepped clock, so play time passes only when the test says
// so and the moment of the scrobble can be hit exactly.
TEST_F(LastFMTest, ThePlayHistoryScrobblesLongTitlesOnce)
{
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    ASSERT_TRUE(OpenConnection());
    service.SetAnswers({R"({"ok":1})"});
    QStringList messages;
    {
        TPlayInfo p;
        p.OnMessage = [&](const QString& m) { messages << m; };
        // A title of 100 s, so half its length is reached at 50 s: 49000 ms must not scrobble, and
        // the next 1000 ms must.
        p.TrackStarted(QStringLiteral("/m/long.mp3"), QStringLiteral("Artist"), QStringLiteral("Album"), QStringLiteral("Long"), 100.0 / 86400);
        EXPECT_EQ(service.requests().size(), 1) << "now playing at the start";
        mmkaudio::StepOutputClock(49000);
        EXPECT_EQ(service.requests().size(), 1);
        mmkaudio::StepOutputClock(1000);
        ASSERT_EQ(service.requests().size(), 2) << "scrobbled after half its length";
        EXPECT_EQ(lfmtest::ParamMap(service.requests().last()).value(QStringLiteral("track[0]")), QStringLiteral("Long"));
        EXPECT_EQ(messages, QStringList{QStringLiteral("Titel erfolgreich nach last.fm gescrobbelt: Long")});
        // Runs well past the end of the title, to show that the scrobble is not repeated while the
        // same title remains.
        mmkaudio::StepOutputClock(120000);
        EXPECT_EQ(service.requests().size(), 2) << "once";

        // Two requests so far; the start adds the now-playing call as the third. The 60 s that
        // follow are longer than the title and still bring no scrobble.
        p.TrackStarted(QStringLiteral("/m/short.mp3"), QStringLiteral("Artist"), QString(), QStringLiteral("Short"), 25.0 / 86400);
        mmkaudio::StepOutputClock(60000);
        EXPECT_EQ(service.requests().size(), 3) << "now playing only: 25 s are never scrobbled";

        service.SetAnswers({R"({"error":11,"message":"Service Offline"})"});
        p.TrackStarted(QStringLiteral("/m/late.mp3"), QStringLiteral("Artist"), QString(), QStringLiteral("Late"), 600.0 / 86400);
        // Half of 600 s would be 300 s, yet the scrobble is already tried within 240 s, so long
        // titles do not have to reach their half.
        mmkaudio::StepOutputClock(240000);
        EXPECT_EQ(messages.last(), QStringLiteral("Fehler beim scrobbeln von \"Late\" nach last.fm: Service Offline (11)"));
        p.TrackStopped();
    }
    // The block above has ended, so the history object is gone before the connection is freed.
    FreeGlobalConnection();
}
