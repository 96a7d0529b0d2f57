// The MusicBrainz searches and look-ups against the fixture server: release
// filters, the queries sent, multi-disc albums, disc ids, release years,
// cover addresses and the library album made from a release.
#include "OnlineTestSupport.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowLookup.h"

#include <QDate>
#include <QDir>

using namespace onlinetest;

namespace {

// One event per country, all on the same date, so country filters are the only thing the events
// can influence. An empty list of countries gives an album without events.
TAlbumItem* ReleasedAlbum(const QString& id, const QString& kind, const QStringList& countries)
{
    auto* a = new TAlbumItem(id);
    a->ReleaseKind = kind;
    for (const QString& c : countries)
        a->Releases->Add(c, Day(2000, 1, 1));
    return a;
}

// Keeps the list's order, so comparing the result checks both which albums were kept and their
// sequence.
QStringList Ids(const TAlbumList& list)
{
    QStringList ids;
    for (const TAlbumItem* a : list)
        ids << a->ID;
    return ids;
}

class OnlineSearches : public ServerTest {};

} // namespace

// Needs no server, as the filters work on lists built here. A new client is made after each change
// to the settings.
TEST(OnlineFilters, OfficialStatusAndCountryLists)
{
    TOnlineSettings s;
    s.OfficialAlbumsOnly = true;
    {
        TMusicBrainz mb(s);
        TAlbumList list;
        list.Add(ReleasedAlbum(QStringLiteral("bootleg"), QStringLiteral("Album BOOTLEG (CD)"), {}));
        list.Add(ReleasedAlbum(QStringLiteral("official"), QStringLiteral("Album Official (CD)"), {}));
        list.Add(ReleasedAlbum(QStringLiteral("empty"), QString(), {}));
        // Contains the word "official" and must be dropped all the same, so a plain substring test
        // would not do. An album without any status is kept.
        list.Add(ReleasedAlbum(QStringLiteral("unofficial"), QStringLiteral("Unofficial"), {}));
        mb.FilterAlbums(list);
        EXPECT_EQ(Ids(list), (QStringList{QStringLiteral("official"), QStringLiteral("empty")}));
    }
    s.UseCountryWhiteList = true;
    // The spaces, the lower case and the trailing comma are deliberate: the entry "de" still has
    // to match the country DE.
    s.SetCountryWhitelist(QStringLiteral(" de , AT,"));
    {
        TMusicBrainz mb(s);
        TAlbumList list;
        // One listed country among several is enough to keep an album, and an album without
        // countries is not judged by the list at all.
        list.Add(ReleasedAlbum(QStringLiteral("gb+de"), QStringLiteral("Official"), {QStringLiteral("GB"), QStringLiteral("DE")}));
        list.Add(ReleasedAlbum(QStringLiteral("us"), QStringLiteral("Official"), {QStringLiteral("US")}));
        list.Add(ReleasedAlbum(QStringLiteral("none"), QStringLiteral("Official"), {}));
        mb.FilterAlbums(list);
        EXPECT_EQ(Ids(list), (QStringList{QStringLiteral("gb+de"), QStringLiteral("none")}));
    }
    // The whitelist has to go off first: JP is not on it, so the track expected to stay could not
    // be put down to the blacklist alone.
    s.UseCountryWhiteList = false;
    s.UseCountryBlackList = true;
    s.SetCountryBlacklist(QStringLiteral("us"));
    {
        TMusicBrainz mb(s);
        TTrackList tracks;
        for (const QString& c : {QStringLiteral("US"), QStringLiteral("JP")}) {
            auto* t = new TTrackItem(c);
            t->Releases->Add(c, 0);
            tracks.Add(t);
        }
        mb.FilterTracks(tracks);
        ASSERT_EQ(tracks.Count(), 1);
        EXPECT_EQ(tracks[0]->ID, QStringLiteral("JP"));
        // An empty country passes the blacklist too.
        EXPECT_TRUE(mb.PassesFilter(QStringLiteral("Official"), QString()));
    }
}

TEST_F(OnlineSearches, AlbumSearchFiltersAndSplitsMultiDiscReleases)
{
    auto mb = MakeClient();
    TAlbumList list;
    ASSERT_TRUE(mb->SearchAlbum(QStringLiteral("Harbour Lights"), list, -1));
    EXPECT_EQ(list.Count(), 4); // two releases kept, one of them with its two discs
    EXPECT_EQ(list[2]->Title, QStringLiteral("Harbour Lights (disc 1)"));
    // An empty search text raises EMelomark instead of returning false, so callers need a handler
    // besides the check of the result.
    EXPECT_THROW(mb->SearchAlbum(QString(), list, -1), EMelomark);
    // The temporary list lives until the end of the full expression, long enough for the call to
    // use the reference.
    EXPECT_THROW(mb->SearchArtist(QString(), *std::make_unique<TArtistList>(), -1), EMelomark);

    // The album of an artist: official releases asked for by name.
    TAlbumList ofArtist;
    ASSERT_TRUE(mb->SearchAlbumOfArtist(QStringLiteral("The Lanterns"), QStringLiteral("Harbour Lights"), -1, ofArtist)) << mb->LastError.toStdString();
    EXPECT_EQ(ofArtist.Count(), 2);
    // The last logged request is read because the searches above have been logged as well. The
    // artist's name goes out without quotes here, unlike the first attempt of a track search.
    EXPECT_EQ(m_server.Requests().last().Param(QStringLiteral("query")),
              QStringLiteral("status:official AND (release:Harbour Lights) AND (artist:The Lanterns)"));
}

TEST_F(OnlineSearches, AlbumsOfAnArtistIncludeEachDiscAndComeLatestFirst)
{
    auto mb = MakeClient();
    TAlbumList list;
    ASSERT_TRUE(mb->GetAlbumsOfArtist(QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001"), list, -1));
    QStringList titles;
    for (const TAlbumItem* a : list)
        titles << a->Title;
    // A release with two discs shows up three times, as the whole album and once per disc, with
    // disc 2 ahead of disc 1.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Harbour Lights (disc 2)"), QStringLiteral("Harbour Lights (disc 1)"),
                                   QStringLiteral("Harbour Lights"), QStringLiteral("Signal Fires"), QStringLiteral("Paper Boats")}));
    // The disc entry counts its own 12 tracks, the entry for the whole release all 24.
    EXPECT_EQ(list[0]->TrackCount, 12);
    EXPECT_EQ(list[2]->TrackCount, 24);
}

TEST_F(OnlineSearches, TrackSearchesQuoteTheArtistAndFallBackWithoutQuotes)
{
    auto mb = MakeClient();
    TTrackList list;
    ASSERT_TRUE(mb->SearchTrackOfArtist(QStringLiteral("Tide Tables"), QStringLiteral("The Lanterns"), -1, list));
    EXPECT_EQ(list.Count(), 2); // the vinyl without status is no official release
    // A single request shows that the fallback is not tried when the quoted name finds something.
    EXPECT_EQ(m_server.Requests().size(), 1);
    const LoggedRequest first = m_server.Requests()[0];
    // Compared in the raw target, where the quotes appear as %22; Param gives the decoded text.
    EXPECT_TRUE(first.Target.contains(QStringLiteral("query=(track:Tide%20Tables)%20AND%20(artist:%22The%20Lanterns%22)&")))
        << first.Target.toStdString();

    // Nothing under the quoted name: the same without quotes.
    ASSERT_TRUE(mb->SearchTrackOfArtist(QStringLiteral("Tide Tables"), QStringLiteral("Lanterns"), -1, list));
    // The same list is passed again and still ends with two entries, so a search replaces earlier
    // results instead of adding to them.
    EXPECT_EQ(list.Count(), 2);
    // One request from the first search, then the quoted attempt and the unquoted one, which is
    // why the fallback is at index 2.
    EXPECT_EQ(m_server.Requests().size(), 3);
    EXPECT_EQ(m_server.Requests()[2].Param(QStringLiteral("query")), QStringLiteral("(track:Tide Tables) AND (artist:Lanterns)"));

    // A title of wildcards only asks by artist id alone.
    TOnlineSettings s = ServerSettings(m_server);
    // With the official filter off the vinyl without status is kept, which makes three entries
    // instead of two.
    s.OfficialAlbumsOnly = false;
    TMusicBrainz all(s);
    ASSERT_TRUE(all.SearchRecording(QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001"), QString(), -1, list, QStringLiteral("*")));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(m_server.Requests().last().Param(QStringLiteral("query")), QStringLiteral("(arid:0a1b2c3d-0000-4000-8000-000000000001)"));

    // The releases of a recording as albums.
    TAlbumList albums;
    ASSERT_TRUE(mb->FindAlbumsOfRecording(QStringLiteral("The Lanterns"), QStringLiteral("Tide Tables"), -1, albums));
    ASSERT_EQ(albums.Count(), 2);
    EXPECT_EQ(albums[1]->Title, QStringLiteral("Live at the Quay"));
    // Title names the release, MatchedTitle the recording found on it, and that name may differ
    // from the text searched for.
    EXPECT_EQ(albums[1]->MatchedTitle, QStringLiteral("Tide Tables (live)"));
    EXPECT_EQ(albums[1]->LibraryAlbumID, -1);
}

TEST_F(OnlineSearches, DiscIdOfTheSecondDisc)
{
    auto mb = MakeClient();
    QList<TMusicBrainz::TDiscRelease> releases;
    ASSERT_TRUE(mb->LookupDiscID("LanternsHarbourDisc2xxxxxxx-", releases));
    ASSERT_EQ(releases.size(), 1);
    EXPECT_EQ(releases[0].Position, QByteArray("2/2"));
    EXPECT_EQ(releases[0].Title, QStringLiteral("Harbour Lights (disc 2/2)"));
    // Track numbers run on across the discs: the first disc has 12 tracks, so the second starts at
    // 13.
    EXPECT_EQ(releases[0].FirstTrack, QByteArray("13"));
    EXPECT_EQ(releases[0].YearText, QStringLiteral("1999 (United Kingdom)"));
    EXPECT_EQ(releases[0].Year, 1999);
    EXPECT_EQ(releases[0].ReleaseID, QByteArray("1e000000-0000-4000-8000-000000000001"));
    // The disc-id look-up is not paged.
    EXPECT_EQ(m_server.Requests()[0].Target, QStringLiteral("/ws/2/discid/LanternsHarbourDisc2xxxxxxx-?fmt=xml"));

    // The list still holds the second disc's release when it is passed in; the first entry must
    // now describe disc 1.
    ASSERT_TRUE(mb->LookupDiscID("LanternsHarbourDisc1xxxxxxx-", releases));
    EXPECT_EQ(releases[0].Position, QByteArray("1/2"));
    EXPECT_EQ(releases[0].FirstTrack, QByteArray("1"));
    EXPECT_EQ(releases[0].Title, QStringLiteral("Harbour Lights (disc 1/2)"));
}

TEST_F(OnlineSearches, ReleaseYearOfTheBestMatchAndOfAnExactId)
{
    auto mb = MakeClient();
    const QString artist = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001");
    // The result is a full date despite the method's name, here 1 March 1999.
    EXPECT_EQ(mb->DetermineYear(QStringLiteral("Harbour Lights"), QString(), QString(), artist), Day(1999, 3, 1));
    // The stored id decides even when the names hardly agree.
    EXPECT_EQ(mb->DetermineYear(QStringLiteral("Origami Ships"), QString(), QStringLiteral("1e000000-0000-4000-8000-000000000010"), artist),
              Day(1991, 4, 22));
    // When no release agrees well enough with the title, the answer is 0 rather than the date of
    // the nearest one.
    EXPECT_EQ(mb->DetermineYear(QStringLiteral("Something Else Entirely"), QString(), QString(), artist), 0);
    // Failures give 0 and never raise.
    EXPECT_EQ(mb->DetermineYear(QString(), QString(), QString(), QString()), 0);
}

TEST_F(OnlineSearches, CoverAddressIsTheLastFrontImagesLargeThumbnail)
{
    auto mb = MakeClient();
    QString url;
    ASSERT_TRUE(mb->GetCoverURL(QStringLiteral("1e000000-0000-4000-8000-000000000001"), url));
    EXPECT_EQ(url, QStringLiteral("http://coverart.test/1-500.jpg"));
    // The failed look-up must also empty the text, which still holds the address from the
    // successful call; otherwise a caller could show the wrong cover.
    EXPECT_FALSE(mb->GetCoverURL(QStringLiteral("1e000000-0000-4000-8000-0000000000ff"), url));
    EXPECT_TRUE(url.isEmpty());
}

// Gives each test a newly created library next to the fixture server, so that tests can expect
// exact folder ids and row counts.
class OnlineAlbumCreation : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The connection has to be closed before the file is removed, and opened again only
        // afterwards, or the test would go on working with the old library.
        FreeGlobalConnection();
        QFile::remove(dbtest::LibraryPath());
        ASSERT_TRUE(OpenConnection());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the library is closed before the server fixture is taken down.
        FreeGlobalConnection();
        ServerTest::TearDown();
    }
};

TEST_F(OnlineAlbumCreation, TwiceOnOneReleaseGivesNameAndNameOne)
{
    // Set to a known value so that the check further down can tell whether creating albums leaves
    // the factor as it was.
    SetActiveSimilarityFactor(0.9);
    auto mb = MakeClient();
    const QString release = QStringLiteral("1e000000-0000-4000-8000-000000000001");
    const int first = mb->CreateAlbumFromRelease(release, QStringLiteral("from MusicBrainz"), -1);
    const int second = mb->CreateAlbumFromRelease(release, QString(), -1);
    // Fatal checks, because the ids are inserted into the queries that follow.
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(GetActiveSimilarityFactor(), 0.9);
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select AlbumName from album where albumid = %1").arg(first)), QStringLiteral("Harbour Lights"));
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select AlbumName from album where albumid = %1").arg(second)), QStringLiteral("Harbour Lights (1)"));
    // Joining the columns allows one comparison for all of them. In SQL a null in any part makes
    // the whole text null, so an unset column fails the test too.
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select folderid || '|' || trackcount || '|' || preview || '|' || sampler from album where albumid = %1").arg(first)),
              QStringLiteral("1|5|1|0"));
    // Still one row after two albums, so the second creation used the existing artist.
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from artist where ArtistName = 'The Lanterns'")), QStringLiteral("1"));

    // Durations are stored as fractions of a day: times 86400 gives seconds, and rounding removes
    // the floating-point remainder, hence 205.0. The import time differs on each run, so it is
    // only checked to be above 0.
    const QStringList titles = dbtest::Column(
        QStringLiteral("select tracknumber || '|' || TrackName || '|' || TrackNameCI || '|' || round(duration * 86400) || '|' || preview || '|' || main"
                       " || '|' || deleted || '|' || filetype || '|' || Comment || '|' || albumgain || '|' || trackgain || '|' || hasMP3Gain"
                       " || '|' || hasReplayGain || '|' || ID3Year || '|' || (imported > 0) from title where albumid = %1 order by tracknumber")
            .arg(first));
    ASSERT_EQ(titles.size(), 5);
    EXPECT_EQ(titles[0], QStringLiteral("1|Lamplighter|LAMPLIGHTER|205.0|1|1|0|(keine)|from MusicBrainz|-100.0|-100.0|0|0|0|1"));
    EXPECT_EQ(titles[4], QStringLiteral("5|Harbour Lights (reprise)|HARBOUR LIGHTS (REPRISE)|98.0|1|1|0|(keine)|from MusicBrainz|-100.0|-100.0|0|0|0|1"));
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(distinct artistid) from title where albumid = %1").arg(second)),
              QStringLiteral("1"));
}

TEST_F(OnlineAlbumCreation, ACompilationGoesToTheCompilationFolderAndKeepsTitleArtists)
{
    auto mb = MakeClient();
    const int album = mb->CreateAlbumFromRelease(QStringLiteral("1e000000-0000-4000-8000-000000000007"), QString(), -1);
    ASSERT_GT(album, 0);
    // The album itself has no single artist, hence -1 with the sampler flag set and folder 2,
    // where the ordinary album above went to folder 1.
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select folderid || '|' || artistid || '|' || sampler || '|' || AlbumName from album where albumid = %1").arg(album)),
              QStringLiteral("2|-1|1|Coastal Nights '96"));
    // The inner join leaves out a title whose artist row does not exist, so two names in track
    // order also prove that both artists were stored.
    EXPECT_EQ(dbtest::Column(QStringLiteral("select a.ArtistName from title t join artist a on a.artistid = t.artistid where t.albumid = %1 order by t.tracknumber")
                                 .arg(album)),
              (QStringList{QStringLiteral("The Lanterns"), QStringLiteral("Mara Quay")}));
}

TEST_F(OnlineAlbumCreation, AReleaseThatCannotBeReadCreatesNothing)
{
    auto mb = MakeClient();
    const QString before = dbtest::Scalar(QStringLiteral("select count(*) from album"));
    // The id contains a quote and SQL text; the call must end with the server's 404 and return -1,
    // and the title table is queried afterwards to show that it still exists and is empty.
    EXPECT_EQ(mb->CreateAlbumFromRelease(QStringLiteral("no-such-release'); drop table title; --"), QString(), -1), -1);
    EXPECT_TRUE(mb->LastError.contains(QStringLiteral("404")));
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from album")), before);
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
}
