// The release-year and genre searches and the best-album consolidation
// against a local stand-in of the catalogues: what is matched, what is
// written (as previews), what is left alone.
#include "common/AlbumJobRows.h"
#include "common/CatalogueStandIn.h"
#include "analysis/CompressAlbums.h"
#include "analysis/SearchGenre.h"
#include "analysis/SearchYear.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/WebRequest.h"
#include "online/Discogs.h"
#include "online/OnlineResults.h"
#include "online/RequestSpacing.h"
#include "player/LastFM.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace jobrows;
using catalogue::Release;

namespace {

class AlbumSearchJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answers for the literal loopback address alone; every other host gets false, so a client
        // left on a public catalogue's address gets no address from here.
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1")
                return false;
            address = "127.0.0.1";
            return true;
        });
        // Spacing, prompt choices, caches and the resolver are reached through static or free
        // functions and outlive a single test. They are put back here so that one test's requests
        // do not delay or answer the next one's.
        TRequestSpacing::MusicBrainz().Reset();
        TRequestSpacing::Discogs().Reset();
        TMusicBrainz::ResetPromptChoices();
        FreeHTTPCaches();
        THTTPCacheConfig config;
        config.cacheFolder = mmktest::FreshDir(QStringLiteral("httpcache")) + QLatin1Char('/');
        config.useCache = false;
        ConfigureHTTPCaches(config);
        const QString lfm = QString::fromLatin1(kLastFMSection);
        RegistryWriteString(lfm, QStringLiteral("APIURL"), service.LastFMRoot());
        RegistryWriteString(lfm, QStringLiteral("APIKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        // The Last.fm test searches the recent log for this same value, so the two literals must
        // change together; otherwise that check passes without testing anything.
        RegistryWriteString(lfm, QStringLiteral("SharedSecret"), QStringLiteral("fedcba9876543210fedcba9876543210"));
        FreshLibrary();
    }
    void TearDown() override
    {
        FreeHTTPCaches();
        // Clears the lambda installed in SetUp(), which would otherwise stay in force for later
        // tests of the same program.
        TWebRequest::SetHostResolver(nullptr);
    }
    TAlbumSearchJob::TClientMaker Clients()
    {
        // The address is copied into the maker because the job calls it after Clients() has
        // returned.
        const QString root = service.Root();
        return [root](bool discogs) -> std::unique_ptr<TMusicBrainz> {
            TOnlineSettings s;
            s.MusicBrainzURL = root;
            s.DiscogsURL = root;
            s.MusicBrainzDelay = 0;
            std::unique_ptr<TMusicBrainz> m;
            if (discogs) {
                // SpacingMs and BusyPauseMs are set through the TDiscogs pointer, before the move
                // into the base class pointer that both branches share.
                auto d = std::make_unique<TDiscogs>(s);
                d->SpacingMs = 0;
                d->BusyPauseMs = 10;
                m = std::move(d);
            } else {
                m = std::make_unique<TMusicBrainz>(s);
            }
            // Millisecond steps keep a test that runs into retries or failures well inside the 30
            // seconds that Run() allows.
            m->RetryStepMs = 20;
            m->FailurePushMs = 5;
            return m;
        };
    }
    // Runs the job to its end on this (main) thread.
    void Run(TAlbumSearchJob& job)
    {
        // The callbacks and the client maker must be in place before Start(), since the job may
        // need them at once.
        bool ended = false;
        job.OnTerminate = [&ended](TMkThread*) { ended = true; };
        job.MakeClient = Clients();
        job.Start();
        QElapsedTimer clock;
        clock.start();
        // Waiting blindly would leave this thread's synchronised calls and Qt events unserved
        // while the job runs, so both are pumped in turn. The time limit turns a job that hangs
        // into a failed assertion rather than a stuck test program.
        while (!ended && clock.elapsed() < 30000) {
            TMkThread::WaitForSynchronize(10);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(ended);
        job.WaitFor();
    }
    // A title can have a committed row and a preview row with the same track id; sorting by
    // preview in descending order makes the preview win. "1973|1" is thus a proposed year,
    // "1985|0" a committed one with no proposal beside it, and "|0" a title with neither.
    static QString Year(int id) { return Scalar(QStringLiteral("select coalesce(ID3Year,'') || '|' || preview from title where trackid = ? and main = 1 order by preview desc limit 1"), {id}); }
    // Reads like Year(): the preview row wins, and the digit after the bar tells which row was
    // read.
    static QString Genre(int id) { return Scalar(QStringLiteral("select coalesce(genre,'') || '|' || preview from title where trackid = ? and main = 1 order by preview desc limit 1"), {id}); }

    catalogue::StandIn service;
    QStringList statuses;
};

// Each event is a pair of date and country, and either a full date or a bare year is accepted by
// the tests' data. TrackCount is set to 1 for every release made here; a caller that needs genres,
// tracks or a kind sets them on the result.
Release R(const QString& id, const QString& title, const QString& artist, QList<QPair<QString, QString>> events = {})
{
    Release r{id, title, artist, QString()};
    r.Events = std::move(events);
    r.TrackCount = 1;
    return r;
}

} // namespace

// Album 10 offers 1900, 1973 and 1979: 1900 is dropped as a placeholder and 1973 is the smallest
// left. Track 102 shows that a stored year of 0 counts as missing, while track 101 keeps its 1985.
// Album 11 offers nothing but 1900 and stays without a year.
TEST_F(AlbumSearchJobs, TheYearIsTheEarliestReleaseAfter1900)
{
    Artist(1, QStringLiteral("Pinkish"));
    Album(10, 1, QStringLiteral("Dark Side"), 3);
    Title(100, 1, 10, 1, QStringLiteral("Speak"));
    Title(101, 1, 10, 2, QStringLiteral("Breathe"), 180, 1985);
    Title(102, 1, 10, 3, QStringLiteral("Time"), 180, 0);
    Album(11, 1, QStringLiteral("Placeholder Dates"), 1);
    Title(110, 1, 11, 1, QStringLiteral("Old"));
    // All titles of this album have years: not even asked.
    Album(12, 1, QStringLiteral("Complete"), 1);
    Title(120, 1, 12, 1, QStringLiteral("Dated"), 180, 1990);
    service.Releases(QStringLiteral("(release:Dark Side) AND (artist:Pinkish)"),
                     {R(QStringLiteral("r1"), QStringLiteral("Dark Side"), QStringLiteral("Pinkish"),
                        {{QStringLiteral("1900"), QStringLiteral("United Kingdom")}, {QStringLiteral("1973-03-01"), QStringLiteral("United Kingdom")}}),
                      R(QStringLiteral("r2"), QStringLiteral("Dark Side"), QStringLiteral("Pinkish"), {{QStringLiteral("1979"), QStringLiteral("Germany")}})});
    service.Releases(QStringLiteral("(release:Placeholder Dates) AND (artist:Pinkish)"),
                     {R(QStringLiteral("r3"), QStringLiteral("Placeholder Dates"), QStringLiteral("Pinkish"), {{QStringLiteral("1900"), QString()}})});
    TSearchYear job({10, 11, 12}, false, false, [this](const QString& t) { statuses << t; });
    Run(job);
    EXPECT_EQ(Year(100), QStringLiteral("1973|1"));
    EXPECT_EQ(Year(101), QStringLiteral("1985|0"));
    EXPECT_EQ(Year(102), QStringLiteral("1973|1"));
    EXPECT_EQ(Year(110), QStringLiteral("|0"));
    EXPECT_EQ(Year(120), QStringLiteral("1990|0"));
    // Three albums go in, but album 12 is complete and is left out of the count. Album 11 is
    // searched without a usable result, hence two searched, one found and two requests.
    EXPECT_EQ(job.AlbumsSearched(), 2);
    EXPECT_EQ(job.AlbumsFound(), 1);
    EXPECT_EQ(service.Count(QStringLiteral("/ws/2/release")), 2);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("Suche nach Jahr-Informationen gestarted."));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setzte Jahr-Infos für Album Dark Side...")));
    EXPECT_EQ(statuses.last(), QStringLiteral("Suche nach Jahr-Informationen beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."));

    // "Update all" overwrites every year.
    TSearchYear all({10}, true, false, {});
    // The committed 1985 is still in the library; the new year arrives as a preview row, which
    // Year() prefers.
    Run(all);
    EXPECT_EQ(Year(101), QStringLiteral("1973|1"));
}

// Catalogues date a release whose day nobody knows 1 January 1901 (or give
// the year 1901 alone): such an event is no year, whether it comes by id or
// by name; the day after is.
TEST_F(AlbumSearchJobs, ReleasesOnOrBeforeTheFirstOf1901GiveNoYear)
{
    struct Case {
        const char* album;
        QList<QPair<QString, QString>> events;
        const char* year;
    };
    // The cases sit on both sides of the limit: 1 January 1901 gives no year, 2 January gives
    // 1901. The last one shows that a placeholder is skipped on its own and does not spoil a real
    // date in the same release.
    const Case cases[] = {
        {"First Day", {{QStringLiteral("1901-01-01"), QString()}}, ""},
        {"Year Alone", {{QStringLiteral("1901"), QString()}}, ""},
        {"Both Placeholders", {{QStringLiteral("1900"), QString()}, {QStringLiteral("1901-01-01"), QString()}}, ""},
        {"Second Day", {{QStringLiteral("1901-01-02"), QString()}}, "1901"},
        {"Placeholder Then Real", {{QStringLiteral("1901-01-01"), QString()}, {QStringLiteral("1975-05-02"), QString()}}, "1975"},
    };
    Artist(1, QStringLiteral("Oldies"));
    QList<int> albums;
    int id = 10;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.album);
        Album(id, 1, name, 1);
        // Track ids are ten times the album id, so album 10 has track 100. The checking loop below
        // rebuilds the ids from the same start and must step through the cases in the same order.
        Title(id * 10, 1, id, 1, QStringLiteral("Song"));
        service.Releases(QStringLiteral("(release:%1) AND (artist:Oldies)").arg(name),
                         {R(QStringLiteral("r%1").arg(id), name, QStringLiteral("Oldies"), c.events)});
        albums << id++;
    }
    TSearchYear job(albums, false, false, {});
    Run(job);
    id = 10;
    for (const Case& c : cases) {
        // The preview flag is cut off because it differs between the cases: a year that was found
        // reads "1901|1", none reads "|0".
        EXPECT_EQ(Year(id * 10).section(QLatin1Char('|'), 0, 0), QString::fromLatin1(c.year)) << c.album;
        ++id;
    }
    // "Second Day" and "Placeholder Then Real" are the two that yield a year.
    EXPECT_EQ(job.AlbumsFound(), 2);

    // By id the same: the placeholder of the stored release does not win
    // over the name match's real date.
    TAlbumList candidates;
    auto* byId = new TAlbumItem(QStringLiteral("r-id"));
    byId->Title = QStringLiteral("Other Name");
    byId->Releases->Add(new TReleaseItem(QString(), DateTimeToDayNumber(QDateTime(QDate(1901, 1, 1), QTime(0, 0)))));
    candidates.Add(byId);
    auto* byName = new TAlbumItem(QStringLiteral("r-name"));
    byName->Title = QStringLiteral("Same Name");
    byName->Releases->Add(new TReleaseItem(QString(), DateTimeToDayNumber(QDateTime(QDate(1968, 7, 1), QTime(0, 0)))));
    candidates.Add(byName);
    // MatchYear() is called directly, without a job or service. The candidate with the wanted id
    // has just the placeholder date, so the search goes on to the one with the wanted name and
    // gives 1968. In the next call no name matches either, and the result is -1.
    EXPECT_EQ(TSearchYear::MatchYear(candidates, QStringLiteral("Same Name"), QString(), QStringLiteral("r-id")), 1968);
    EXPECT_EQ(TSearchYear::MatchYear(candidates, QStringLiteral("Unknown"), QString(), QStringLiteral("r-id")), -1);
}

// The stored release id picks "Greatest" and 1980, although the other release has the album's
// exact name and an earlier year. Neither the name nor the smaller year may override the id.
TEST_F(AlbumSearchJobs, AnIdMatchWinsOverABetterName)
{
    Artist(1, QStringLiteral("Band"), QStringLiteral("art-1"));
    Album(10, 1, QStringLiteral("Best Of"), 1, false, QStringLiteral("r-b"));
    Title(100, 1, 10, 1, QStringLiteral("Song"));
    Release a = R(QStringLiteral("r-a"), QStringLiteral("Best Of"), QStringLiteral("Band"), {{QStringLiteral("1970"), QString()}});
    Release b = R(QStringLiteral("r-b"), QStringLiteral("Greatest"), QStringLiteral("Band"), {{QStringLiteral("1980"), QString()}});
    // The artist row carries an id, so the search expected here is by that id rather than by album
    // and artist name.
    service.Releases(QStringLiteral("arid:art-1"), {a, b});
    TSearchYear job({10}, false, false, {});
    Run(job);
    EXPECT_EQ(Year(100), QStringLiteral("1980|1"));
}

TEST_F(AlbumSearchJobs, TitlesRestrictTheUpdateToTheFirst10001)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Many"), 0);
    // One recursive statement makes all 12,000 rows, with track ids 100001 to 112000 and no year.
    Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 12000) "
                        "insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, filename) "
                        "select 100000 + i, 1, 10, i, 't' || i, 'T' || i, '/m/' || i from n"));
    QList<int> ids;
    for (int i = 1; i <= 12000; ++i)
        ids << 100000 + i;
    TSearchYear many({}, false, false, {}, ids);
    // The album list passed in is empty; album 10 is derived from the titles. This job is never
    // started, as its constructor already settles the albums and the filter.
    EXPECT_EQ(many.AlbumIDs(), QList<int>{10});
    const QStringList filter = many.TrackFilter().split(QLatin1Char(','));
    EXPECT_EQ(filter.size(), 10001);
    // 10,001 ids starting at 100001 end at 110001; the remaining 1,999 are cut off.
    EXPECT_EQ(filter.last(), QStringLiteral("110001"));

    // The filter is what the update keeps to.
    service.Releases(QStringLiteral("(release:Many) AND (artist:Band)"), {R(QStringLiteral("r1"), QStringLiteral("Many"), QStringLiteral("Band"),
                                                                          {{QStringLiteral("2001"), QString()}})});
    TSearchYear few({}, false, false, {}, {100001, 100002});
    Run(few);
    EXPECT_EQ(Year(100001), QStringLiteral("2001|1"));
    EXPECT_EQ(Year(100002), QStringLiteral("2001|1"));
    // Track 100003 belongs to the same matched album and also lacks a year, so the filter alone
    // keeps it unchanged.
    EXPECT_EQ(Year(100003), QStringLiteral("|0"));
}

// "Loud" gets two votes for Rock and one for Jazz. "Mixed" has one each, and Jazz wins by alphabet
// although Rock is listed first. Track 101 keeps its Pop because the job does not update all.
TEST_F(AlbumSearchJobs, DiscogsGenresAreCountedAndTiesGoToTheFirstName)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Loud"), 2);
    Title(100, 1, 10, 1, QStringLiteral("One"));
    Title(101, 1, 10, 2, QStringLiteral("Two"), 180, 0, QStringLiteral("Pop"));
    Album(11, 1, QStringLiteral("Mixed"), 1);
    Title(110, 1, 11, 1, QStringLiteral("Three"));
    auto rel = [](int n, const QString& title, const QString& genre) {
        Release r = R(QStringLiteral("R-%1").arg(n), title, QStringLiteral("Band"));
        r.Genres = {genre};
        r.Tracks = {{QStringLiteral("x"), 100}};
        return r;
    };
    service.DiscogsSearch(QStringLiteral("Loud"), QStringLiteral("Band"),
                          {rel(1, QStringLiteral("Loud"), QStringLiteral("Rock")), rel(2, QStringLiteral("Loud"), QStringLiteral("Rock")),
                           rel(3, QStringLiteral("Loud"), QStringLiteral("Jazz"))});
    service.DiscogsSearch(QStringLiteral("Mixed"), QStringLiteral("Band"),
                          {rel(4, QStringLiteral("Mixed"), QStringLiteral("Rock")), rel(5, QStringLiteral("Mixed"), QStringLiteral("Jazz"))});
    TSearchGenre job({10, 11}, false, true, {});
    Run(job);
    EXPECT_EQ(Genre(100), QStringLiteral("Rock|1"));
    EXPECT_EQ(Genre(101), QStringLiteral("Pop|0"));
    EXPECT_EQ(Genre(110), QStringLiteral("Jazz|1"));
    EXPECT_EQ(TSearchGenre::VoteWinner({}), QString());
}

// "Quiet" is answered with an empty tag list, which sends the job to the artist's tags, where
// Indie comes first. "Noisy" has tags of its own, and the first of them is taken without looking
// at the artist.
TEST_F(AlbumSearchJobs, LastFMAlbumTagsElseTheArtistsFirstTopTag)
{
    Artist(1, QStringLiteral("Someone"));
    Album(10, 1, QStringLiteral("Quiet"), 1);
    Title(100, 1, 10, 1, QStringLiteral("Hush"));
    Album(11, 1, QStringLiteral("Noisy"), 1);
    Title(110, 1, 11, 1, QStringLiteral("Din"));
    service.AlbumTags(QStringLiteral("Quiet"), {});
    service.ArtistTags(QStringLiteral("Someone"), {QStringLiteral("Indie"), QStringLiteral("Folk")});
    service.AlbumTags(QStringLiteral("Noisy"), {QStringLiteral("Shoegaze"), QStringLiteral("Rock")});
    TSearchGenre job({10, 11}, false, false, {});
    Run(job);
    EXPECT_EQ(Genre(100), QStringLiteral("Indie|1"));
    EXPECT_EQ(Genre(110), QStringLiteral("Shoegaze|1"));
    // The keys went along, never into the log.
    EXPECT_FALSE(GetRecentLogLines(400, 0).contains(QStringLiteral("fedcba9876543210fedcba9876543210")));
}

// Of the releases given for the recordings, "Harbour Lights" holds three titles and "Paper Boats"
// two. Lamp is on both and goes to the stronger. Foghorn is on "Paper Boats" and the live
// recording, and the live one is passed over.
TEST_F(AlbumSearchJobs, BestAlbumsGatherTitlesOnTheStrongestOfficialAlbum)
{
    Artist(1, QStringLiteral("Lanterns"), QStringLiteral("art-L"));
    Album(10, 1, QStringLiteral("Misc"), 5);
    const QStringList names{QStringLiteral("Tide"), QStringLiteral("Lamp"), QStringLiteral("Beacon"), QStringLiteral("Foghorn"), QStringLiteral("Nowhere")};
    for (int i = 0; i < names.size(); ++i)
        Title(100 + i, 1, 10, i + 1, names[i]);
    Release harbour = R(QStringLiteral("R1"), QStringLiteral("Harbour Lights"), QStringLiteral("Lanterns"));
    Release boats = R(QStringLiteral("R2"), QStringLiteral("Paper Boats"), QStringLiteral("Lanterns"));
    Release live = R(QStringLiteral("R3"), QStringLiteral("2003-11-21: Live in Berlin"), QStringLiteral("Lanterns"));
    Release single = R(QStringLiteral("R4"), QStringLiteral("Tide"), QStringLiteral("Lanterns"));
    // Tide's answer lists this single first, so the test fails if the job simply takes the first
    // release.
    single.Kind = QStringLiteral("Single");
    service.Releases(QStringLiteral("arid:art-L"), {harbour, boats, live, single});
    auto rec = [this](const QString& title, const QList<Release>& list) {
        // The client escapes the id's hyphen as the query language asks.
        service.Releases(QStringLiteral("(arid:art\\-L) AND (recording:%1)").arg(title), list);
    };
    rec(QStringLiteral("Tide"), {single, harbour, live});
    rec(QStringLiteral("Lamp"), {harbour, boats});
    rec(QStringLiteral("Beacon"), {harbour});
    // "Nowhere" deliberately gets no answer and supplies the failure line checked below.
    rec(QStringLiteral("Foghorn"), {boats, live});

    TCompressAlbums job;
    job.MakeClient = [this] { return Clients()(false); };
    int begun = 0;
    job.OnBeginEdit = [&begun] { ++begun; };
    job.SetArtist(1);
    // This is the job's own Run(), which works on the calling thread; the fixture's pumping loop
    // is not involved.
    job.Run();
    EXPECT_TRUE(job.Moved);
    // One edit is opened for the whole run, not one for each of the four moved titles.
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(job.MovedLines, (QStringList{QStringLiteral("Tide (von Lanterns): Harbour Lights"), QStringLiteral("Lamp (von Lanterns): Harbour Lights"),
                                           QStringLiteral("Beacon (von Lanterns): Harbour Lights"),
                                           QStringLiteral("Foghorn (von Lanterns): Paper Boats")}));
    EXPECT_EQ(job.NotFoundLines, QStringList{QStringLiteral("Nowhere (von Lanterns): Keine Alben gefunden.")});
    // Both the title and the album may have preview rows, so previews are preferred in both. The
    // digit returned is the title's: "Misc|0" means that no move was proposed.
    auto albumOf = [](int id) {
        return Scalar(QStringLiteral("select a.AlbumName || '|' || t.preview from title t join album a on a.albumid = t.albumid and a.main = 1 "
                                     "where t.trackid = ? and t.main = 1 and t.deleted = 0 order by t.preview desc, a.preview desc limit 1"),
                      {id});
    };
    EXPECT_EQ(albumOf(100), QStringLiteral("Harbour Lights|1"));
    EXPECT_EQ(albumOf(101), QStringLiteral("Harbour Lights|1"));
    EXPECT_EQ(albumOf(103), QStringLiteral("Paper Boats|1"));
    EXPECT_EQ(albumOf(104), QStringLiteral("Misc|0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where AlbumName like '%Berlin%'")), QStringLiteral("0"));

    // The report: the success lines, then the failures with their counts.
    const QString path = TCompressAlbums::SaveReport(job.MovedLines, job.NotFoundLines);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("Erfolgreich zugeordnet: 4"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Tide (von Lanterns): Harbour Lights"));
    // Index 5 follows the heading and the four moved titles. Empty lines were dropped in the
    // split, so blank separators in the report do not shift the count.
    EXPECT_EQ(lines.value(5), QStringLiteral("Nicht gefunden: 1"));
}

TEST_F(AlbumSearchJobs, BestAlbumsOfAnArtistUnknownToTheServiceEndWithAFailureLine)
{
    Artist(1, QStringLiteral("Ghost Artist"));
    Album(10, 1, QStringLiteral("Misc"), 1);
    Title(100, 1, 10, 1, QStringLiteral("Boo"));
    TCompressAlbums job;
    job.MakeClient = [this] { return Clients()(false); };
    job.SetArtist(1);
    job.Run();
    EXPECT_FALSE(job.Moved);
    EXPECT_EQ(job.NotFoundLines, QStringList{QStringLiteral("Ghost Artist: Der gesuchte Interpret wurde nicht gefunden.")});
}
