// The online catalogue clients: reading a 100-release MusicBrainz answer and
// a 250-result Discogs search, the release filter over 5,000 albums, the
// answer cache's hit path, and the request spacing of 8 threads against a
// local server (the gaps the server sees).
#include "core/HTTPCache.h"
#include "core/WebRequest.h"
#include "online/Discogs.h"
#include "online/MusicBrainz.h"
#include "online/RequestSpacing.h"

#include "../tests/core/test_web_server.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A search answer of 100 releases as the service writes them: status,
// credits, release group with types, events, barcode, ASIN and media.
QByteArray HundredReleases()
{
    // The header claims 612 matches while only 100 releases follow, so the answer looks like the
    // first page of a larger result. The reading benchmark checks for the 100 that are present,
    // not for this count.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\" "
                     "xmlns:ext=\"http://musicbrainz.org/ns/ext#-2.0\"><release-list count=\"612\" offset=\"0\">";
    for (int i = 0; i < 100; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Adding i to a 12-digit number keeps the last group of the id at its full length: i = 7
        // gives 100000000007. The score falls from 100 to 61 and starts again at i = 40, and the
        // year runs from 1970 to 1999 and starts again at i = 30.
        xml += "<release id=\"1e000000-0000-4000-8000-" + QByteArray::number(100000000000LL + i) + "\" ext:score=\"" +
               QByteArray::number(100 - i % 40) + "\"><title>Harbour Lights " + n +
               "</title><status id=\"4e304316-386d-3409-af2e-78857eec5cfe\">Official</status><quality>normal</quality>"
               "<text-representation><language>eng</language><script>Latn</script></text-representation>"
               "<artist-credit><name-credit joinphrase=\" feat. \"><artist id=\"0a1b2c3d-0000-4000-8000-000000000001\"><name>The Lanterns</name>"
               "<sort-name>Lanterns, The</sort-name></artist></name-credit><name-credit><artist id=\"0a1b2c3d-0000-4000-8000-000000000009\">"
               "<name>Mara Quay</name><sort-name>Quay, Mara</sort-name></artist></name-credit></artist-credit>"
               "<release-group id=\"2e000000-0000-4000-8000-000000000001\" type=\"Album\"><primary-type>Album</primary-type>"
               "<secondary-type-list><secondary-type>Live</secondary-type></secondary-type-list></release-group>"
               "<date>19" + QByteArray::number(70 + i % 30) + "-03-01</date><country>GB</country><release-event-list count=\"2\">"
               "<release-event><date>1999-03-01</date><area id=\"8a754a16-0027-3a29-b6d7-2b40ea0481ed\"><name>United Kingdom</name>"
               "<sort-name>United Kingdom</sort-name><iso-3166-1-code-list><iso-3166-1-code>GB</iso-3166-1-code></iso-3166-1-code-list></area>"
               "</release-event><release-event><date>2001-06</date><area><name>Germany</name></area></release-event></release-event-list>"
               "<barcode>50123456789" + n + "</barcode><asin>B00000LN" + n + "</asin><label-info-list count=\"1\"><label-info>"
               "<catalog-number>QR 0" + n + "</catalog-number><label id=\"x\"><name>Quayside Records</name></label></label-info></label-info-list>"
               "<medium-list count=\"2\"><track-count>24</track-count><medium><format>CD</format><disc-list count=\"1\"/>"
               "<track-list count=\"12\"/></medium><medium><format>CD</format><disc-list count=\"1\"/><track-list count=\"12\"/></medium>"
               "</medium-list></release>";
    }
    return xml + "</release-list></metadata>";
}

// The remainders mix the results so that ReadAlbum meets different cases: of the 250, 84 are from
// Germany, 50 are masters and 36 are promos. Eight are master and promo at once (i = 0, 35, up to
// 245).
QByteArray DiscogsSearch250()
{
    QJsonArray results;
    for (int i = 0; i < 250; ++i) {
        QJsonObject r;
        r.insert(QStringLiteral("country"), i % 3 ? QStringLiteral("UK") : QStringLiteral("Germany"));
        r.insert(QStringLiteral("year"), QString::number(1970 + i % 40));
        r.insert(QStringLiteral("format"), QJsonArray{QStringLiteral("CD"), QStringLiteral("Album"), i % 7 ? QStringLiteral("Reissue") : QStringLiteral("Promo")});
        r.insert(QStringLiteral("label"), QJsonArray{QStringLiteral("Quayside Records")});
        r.insert(QStringLiteral("type"), i % 5 ? QStringLiteral("release") : QStringLiteral("master"));
        r.insert(QStringLiteral("genre"), QJsonArray{QStringLiteral("Rock")});
        r.insert(QStringLiteral("style"), QJsonArray{QStringLiteral("Indie Rock")});
        r.insert(QStringLiteral("id"), 1000 + i);
        r.insert(QStringLiteral("title"), QStringLiteral("The Lanterns - Harbour Lights %1").arg(i));
        r.insert(QStringLiteral("thumb"), QStringLiteral("https://img.discogs.test/thumb/%1.jpg").arg(i));
        r.insert(QStringLiteral("uri"), QStringLiteral("/The-Lanterns-Harbour-Lights/release/%1").arg(1000 + i));
        r.insert(QStringLiteral("resource_url"), QStringLiteral("https://api.discogs.test/releases/%1").arg(1000 + i));
        results.append(r);
    }
    QJsonObject page;
    // One page with 250 items agrees with the array below, so the answer is complete in itself.
    page.insert(QStringLiteral("pagination"), QJsonObject{{QStringLiteral("page"), 1}, {QStringLiteral("pages"), 1}, {QStringLiteral("items"), 250}});
    page.insert(QStringLiteral("results"), results);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

void BM_ReadHundredReleases(benchmark::State& state)
{
    const QByteArray answer = HundredReleases();
    // The braces matter: with round brackets around TOnlineSettings() the line would declare a
    // function instead of creating a client.
    TMusicBrainz mb{TOnlineSettings()};
    for (auto _ : state) {
        // A new list for each pass keeps the check for exactly 100 valid, as albums from an
        // earlier pass cannot add up. Creating and freeing it is part of the measured time.
        TAlbumList list;
        benchmark::DoNotOptimize(mb.XMLToAlbumList2(answer, list));
        if (list.Count() != 100)
            state.SkipWithError("not 100 releases");
    }
    state.counters["bytes"] = double(answer.size());
}
BENCHMARK(BM_ReadHundredReleases)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadDiscogsSearch250(benchmark::State& state)
{
    const QByteArray answer = DiscogsSearch250();
    TOnlineSettings s;
    s.OfficialAlbumsOnly = true;
    TDiscogs dg(s);
    for (auto _ : state) {
        // Parsing the JSON text is inside the loop on purpose: the time covers the way from the
        // bytes to the album items, not ReadAlbum alone.
        const QJsonObject page = QJsonDocument::fromJson(answer).object();
        int kept = 0;
        for (const QJsonValue v : page.value(QLatin1String("results")).toArray())
            if (TAlbumItem* a = dg.ReadAlbum(v.toObject())) {
                // A null from ReadAlbum means the result gave no album and is not counted. An item
                // that is returned belongs to the caller, so it is freed here, within the measured
                // time.
                ++kept;
                delete a;
            }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["bytes"] = double(answer.size());
}
BENCHMARK(BM_ReadDiscogsSearch250)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FilterFiveThousandAlbums(benchmark::State& state)
{
    TOnlineSettings s;
    s.OfficialAlbumsOnly = true;
    s.UseCountryWhiteList = true;
    // Names and codes stand side by side, as the releases below carry both forms. Of the four
    // countries used there, only DE appears literally in this list.
    s.SetCountryWhitelist(QStringLiteral("[Worldwide],United States,United Kingdom,Europe,Germany,Japan,US,UK,XE,DE,JP"));
    TMusicBrainz mb(s);
    const QStringList countries{QStringLiteral("GB"), QStringLiteral("France"), QStringLiteral("DE"), QStringLiteral("Brazil")};
    // The null string gives every fourth album no release kind, so the filter also meets albums
    // without that information.
    const QStringList kinds{QStringLiteral("Album Official (CD)"), QStringLiteral("Album Bootleg (CD-R)"), QString(),
                            QStringLiteral("Compilation Promotion (Cassette)")};
    for (auto _ : state) {
        // FilterAlbums takes albums out of the list, so a second pass over the same list would
        // have less to do. Each pass therefore gets 5,000 new albums, built while the clock stands
        // still.
        state.PauseTiming();
        // The list is held by pointer so that it can be freed at a chosen moment. As a plain local
        // it would be destroyed at the end of the loop body, after the clock has been started
        // again.
        auto owned = std::make_unique<TAlbumList>();
        TAlbumList& list = *owned;
        for (int i = 0; i < 5000; ++i) {
            auto* a = new TAlbumItem(QStringLiteral("1e000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
            a->ReleaseKind = kinds[i % 4];
            // An album gets one to three releases, with the countries shifted by its number. Album
            // 5 has 5 % 3 = 2, so three releases: France, DE and Brazil. Over all albums that
            // makes 9,999 releases.
            for (int e = 0; e < 1 + i % 3; ++e)
                a->Releases->Add(countries[(i + e) % 4], 36000 + i);
            list.Add(a);
        }
        state.ResumeTiming();
        mb.FilterAlbums(list);
        benchmark::DoNotOptimize(list.Count());
        // The albums that stay are freed outside the measured time.
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FilterFiveThousandAlbums)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CacheHit(benchmark::State& state)
{
    THTTPCache* cache = GeneralHTTPCache();
    TMusicBrainz mb{TOnlineSettings()};
    const QString url = mb.BaseURL + QStringLiteral("artist?query=artist:Lanterns&fmt=xml&offset=0&limit=100");
    // The answer is stored under the key derived from the very URL requested below, so Request
    // finds it without the network. The body lists releases although the URL asks for artists;
    // that does not matter, as only its size is used here.
    cache->Put(TMusicBrainz::CacheKeyOf(url), HundredReleases());
    QByteArray answer;
    for (auto _ : state) {
        if (!mb.Request(url, answer))
            state.SkipWithError("no cached answer");
        benchmark::DoNotOptimize(answer.size());
    }
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// 8 threads, 2 searches each, against a local server that notes when each
// request arrives: the smallest gap between two arrivals.
void SpacingUnderEightThreads()
{
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    const QByteArray body = "<metadata><artist-list count=\"1\"><artist id=\"a\"><name>The Lanterns</name></artist></artist-list></metadata>";
    // The handler refers to the lock, the arrivals and the body, so these are declared before the
    // server and outlive it.
    webtest::TestHttpServer server([&](const webtest::HttpRequest&, int fd) {
        {
            // The lock covers only the note of the time. It is released before the answer is sent,
            // so a slow client does not hold up the note for another request.
            std::lock_guard<std::mutex> g(lock);
            arrivals.push_back(std::chrono::steady_clock::now());
        }
        webtest::SendAll(fd, webtest::Response(200, body));
    });
    TOnlineSettings s;
    s.MusicBrainzURL = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    // With 16 requests there are 15 gaps, so a run that keeps this delay takes at least 15 × 1.05
    // = 15.75 s.
    s.MusicBrainzDelay = 1050;
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&s, t] {
            // Each thread has a client of its own, so a gap kept between threads has to come from
            // something the clients share. The settings are shared by reference, which holds
            // because the threads are joined before s goes away.
            TMusicBrainz mb(s);
            // An answer from the cache would never reach the server and would leave no arrival to
            // measure.
            mb.IgnoreCachedAnswers = true;
            for (int i = 0; i < 2; ++i) {
                TArtistList list;
                mb.SearchArtist(QStringLiteral("Thread %1 search %2").arg(t).arg(i), list, -1);
            }
        });
    for (auto& t : threads)
        t.join();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(arrivals.begin(), arrivals.end());
    // The start value is larger than any real gap. With fewer than two arrivals the loop does not
    // run and this value is printed.
    double smallest = 1e9;
    for (size_t i = 1; i < arrivals.size(); ++i)
        smallest = std::min(smallest, std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    std::printf("request spacing, 8 threads x 2 searches: %zu requests in %.1f s, smallest gap %.1f ms (at least 1050)\n", arrivals.size(),
                total, smallest);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/mmkbench-online-XXXXXX"));
    const QString home = dir.path();
    // The variables are set before the caches and clients are created, so folders derived from
    // them lie in the temporary folder and not in the user's own.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    // Only the loopback address can be reached.
    TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
        address = "127.0.0.1";
        return host == "127.0.0.1";
    });
    THTTPCacheConfig config;
    config.cacheFolder = home + QStringLiteral("/cache/");
    ConfigureHTTPCaches(config);
    // The scan is waited for before the benchmarks start, so that its work does not fall into
    // their times.
    GeneralHTTPCache()->WaitForScan(5000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The spacing run is no registered benchmark, so a benchmark filter does not leave it out.
    // Setting the variable does, even to an empty value.
    if (!qEnvironmentVariableIsSet("MMK_BENCH_NO_SPACING"))
        SpacingUnderEightThreads();
    // The caches go before main() returns, while their folder still exists: the temporary folder
    // is removed when dir is destroyed.
    FreeHTTPCaches();
    return 0;
}
