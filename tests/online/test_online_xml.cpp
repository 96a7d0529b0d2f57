// The readers of the MusicBrainz XML answers over hand-written fixtures, the
// date, duration and query-text helpers, and answers that must not be read.
#include "OnlineTestSupport.h"
#include "core/TextUtils.h"
#include "online/Discogs.h"
#include "online/XmlAnswer.h"

#include <QDate>

using namespace onlinetest;

namespace {

// A client that never goes on the network: the readers only.
TMusicBrainz& Reader()
{
    // Built at the first call and then shared by the tests of this program, so a test must not
    // leave changed settings behind in it.
    static TMusicBrainz mb{TOnlineSettings()};
    return mb;
}

} // namespace

TEST(OnlineXml, ArtistListReadsIdsScoresTypesAndBeginYears)
{
    TArtistList list;
    // The return value is the total the answer states, not the number of items read: 250 hits in
    // all, of which this page holds 3.
    EXPECT_EQ(Reader().XMLToArtistList(Fixture(QStringLiteral("mb/artist-lanterns-1.xml")), list), 250);
    ASSERT_EQ(list.Count(), 3);
    const TArtistItem* a = list[0];
    EXPECT_EQ(a->ID, QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001"));
    EXPECT_EQ(a->Name, QStringLiteral("The Lanterns"));
    EXPECT_EQ(a->SortName, QStringLiteral("Lanterns, The"));
    EXPECT_EQ(a->Score, 100);
    EXPECT_EQ(a->ArtistType, QStringLiteral("Group"));
    EXPECT_EQ(a->BeginYear, 1987);
    EXPECT_EQ(a->Disambiguation, QStringLiteral("Bristol indie band"));
    EXPECT_EQ(list[1]->BeginYear, 1975);
    EXPECT_EQ(list[2]->BeginYear, 0); // no life span
    EXPECT_EQ(list[2]->ArtistType, QStringLiteral("Character"));

    // The older form carries the begin date as an attribute.
    TArtistList third;
    Reader().XMLToArtistList(Fixture(QStringLiteral("mb/artist-lanterns-3.xml")), third);
    ASSERT_EQ(third.Count(), 1);
    EXPECT_EQ(third[0]->BeginYear, 1990);
    EXPECT_EQ(third[0]->Name, QStringLiteral("Léa Lanterne"));
}

TEST(OnlineXml, ReleaseSearchBuildsKindsMediaEventsAndCredits)
{
    TAlbumList list;
    EXPECT_EQ(Reader().XMLToAlbumList2(Fixture(QStringLiteral("mb/release-search-harbour.xml")), list), 5);
    ASSERT_EQ(list.Count(), 5);

    // The kind is put together from the release's types, its status and, in brackets, the medium.
    // Parts that are not given are left out, but the space before the bracket stays, as the row
    // with only a vinyl medium shows.
    struct Row {
        const char* kind;
        int tracks;
        int discs;
    } rows[] = {{"Compilation Live Official (CD)", 24, 2}, {"Album Bootleg (CD-R)", 10, 1}, {"Album Official (Digital Media)", 12, 1},
                {" (12\" Vinyl)", 11, 1}, {"Promotion (Cassette)", 5, 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->ReleaseKind, QString::fromUtf8(rows[i].kind));
        EXPECT_EQ(list[i]->TrackCount, rows[i].tracks);
        EXPECT_EQ(list[i]->DiscCount, rows[i].discs);
    }
    const TAlbumItem* a = list[0];
    // From a search answer this list holds the track count of each medium: 12 and 12 make up the
    // 24 tracks and 2 discs of the first row.
    EXPECT_EQ(a->MediumNumbers, (QList<int>{12, 12}));
    EXPECT_EQ(a->Score, 100);
    EXPECT_EQ(a->ASIN, QStringLiteral("B00000LNTR"));
    EXPECT_EQ(a->ArtistName, QStringLiteral("The Lanterns"));
    EXPECT_EQ(a->ArtistID, QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001"));
    // The first credited artist becomes ArtistName and ArtistID; the further ones go here.
    EXPECT_EQ(a->MoreArtists, QStringList{QStringLiteral("Mara Quay")});
    // Events latest first; a month without a day is the 1st.
    ASSERT_EQ(a->Releases->Count(), 2);
    EXPECT_EQ(a->Releases->GetItem(0)->Date, Day(2001, 6, 1));
    EXPECT_EQ(a->Releases->GetItem(0)->Country, QStringLiteral("Germany"));
    EXPECT_EQ(a->Releases->GetItem(1)->Date, Day(1999, 3, 1));
    // Only the year is shown, and each event ends with a comma, the last one too.
    EXPECT_EQ(FormatReleaseDates(*a->Releases), QStringLiteral("2001 (Germany), 1999 (United Kingdom),"));

    // Without events, one is made of the release's own country and date.
    ASSERT_EQ(list[1]->Releases->Count(), 1);
    // XE is MusicBrainz's code for Europe; it is passed on as the code, while the countries above
    // appear by name.
    EXPECT_EQ(list[1]->Releases->GetItem(0)->Country, QStringLiteral("XE"));
    EXPECT_EQ(list[1]->Releases->GetItem(0)->Date, Day(2003, 1, 1));
    // An event without a date has none: it neither sorts first nor poses as
    // a release of today.
    ASSERT_EQ(list[4]->Releases->Count(), 1);
    // 0 stands for no date. The formatted text then has nothing before the space and the country.
    EXPECT_EQ(list[4]->Releases->GetItem(0)->Date, 0);
    EXPECT_EQ(FormatReleaseDates(*list[4]->Releases), QStringLiteral(" (Japan),"));
}

TEST(OnlineXml, MultiDiscReleasesBecomeOneRowPerDisc)
{
    TAlbumList list;
    Reader().XMLToAlbumList2(Fixture(QStringLiteral("mb/release-search-harbour.xml")), list);
    TMusicBrainz::SplitMultiDiscAlbums(list);
    // The only release with two discs gains two rows at the end while its own row stays: 5 + 2 =
    // 7.
    ASSERT_EQ(list.Count(), 7);
    EXPECT_EQ(list[0]->Title, QStringLiteral("Harbour Lights"));
    EXPECT_FALSE(list[0]->IsDiscPart);
    for (int disc = 1; disc <= 2; ++disc) {
        // The five rows of the search keep the places 0 to 4, so disc 1 is at 5 and disc 2 at 6.
        const TAlbumItem* part = list[4 + disc];
        EXPECT_EQ(part->Title, QStringLiteral("Harbour Lights (disc %1)").arg(disc));
        // A part counts the tracks of its own disc, 12, not the 24 of the release.
        EXPECT_EQ(part->TrackCount, 12);
        EXPECT_EQ(part->DiscNumber, disc);
        EXPECT_TRUE(part->IsDiscPart);
        // The parts share the release's ID, so only DiscNumber tells them apart.
        EXPECT_EQ(part->ID, list[0]->ID);
        EXPECT_EQ(part->Releases->Count(), 2);
    }
}

TEST(OnlineXml, ReleaseTracksNumberLaterMediaAfterEarlierOnes)
{
    TTrackList list;
    // Numbers run on over the discs: the first one has three tracks, so the first track of the
    // second becomes 4.
    EXPECT_EQ(Reader().XMLToTrackList(Fixture(QStringLiteral("mb/release-harbour-2disc.xml")), list), 5);
    struct Row {
        int number, disc, seconds;
        const char* title;
    } rows[] = {{1, 1, 205, "Lamplighter"}, {2, 1, 187, "Tide Tables"}, {3, 1, 301, "Breakwater"},
                {4, 2, 244, "Foghorn (live)"}, {5, 2, 98, "Harbour Lights (reprise)"}};
    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TTrackItem* t = list[i];
        EXPECT_EQ(t->TrackNumber, rows[i].number);
        EXPECT_EQ(t->DiscNumber, rows[i].disc);
        EXPECT_EQ(Seconds(t->Duration), rows[i].seconds);
        EXPECT_EQ(t->Title, QString::fromUtf8(rows[i].title));
        EXPECT_EQ(t->AlbumTitle, QStringLiteral("Harbour Lights"));
        EXPECT_EQ(t->AlbumArtist, QStringLiteral("The Lanterns"));
        EXPECT_EQ(t->ReleaseID, QStringLiteral("1e000000-0000-4000-8000-000000000001"));
        EXPECT_EQ(t->ReleaseKind, QStringLiteral("Album Official (CD)"));
        EXPECT_EQ(t->Releases->Count(), 1);
    }
    EXPECT_EQ(list[0]->ArtistComment, QStringLiteral("Bristol indie band"));
    // A recording's own credit replaces the release's.
    EXPECT_EQ(list[1]->ArtistName, QStringLiteral("The Lanterns"));
    EXPECT_EQ(list[1]->MoreArtists, QStringList{QStringLiteral("Mara Quay")});
}

TEST(OnlineXml, VinylSidesAreNumberedInOrder)
{
    TTrackList list;
    Reader().XMLToTrackList(Fixture(QStringLiteral("mb/release-vinyl.xml")), list);
    ASSERT_EQ(list.Count(), 4);
    // The sides of a record do not give one plain running number, so the order in the answer
    // decides: the four tracks get 1 to 4 over both sides.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i]->TrackNumber, i + 1) << i;
    // A missing length is no error; the duration is simply 0.
    EXPECT_EQ(list[3]->Duration, 0); // no length given
    EXPECT_EQ(list[0]->ReleaseKind, QStringLiteral("Album (12\" Vinyl)"));
}

TEST(OnlineXml, ARecordingOnThreeReleasesGivesThreeTracks)
{
    TTrackList list;
    // The count is of tracks made, one for each release the single recording is on.
    EXPECT_EQ(Reader().XMLToTrackList(Fixture(QStringLiteral("mb/recording-search.xml")), list), 3);
    ASSERT_EQ(list.Count(), 3);
    const QStringList ids{QStringLiteral("1e000000-0000-4000-8000-000000000001"), QStringLiteral("1e000000-0000-4000-8000-000000000004"),
                          QStringLiteral("1e000000-0000-4000-8000-000000000008")};
    // The first two releases have the same title, so it takes the ID and the kind to tell them
    // apart.
    const QStringList albums{QStringLiteral("Harbour Lights"), QStringLiteral("Harbour Lights"), QStringLiteral("Live at the Quay")};
    const QStringList kinds{QStringLiteral("Album Official (CD)"), QStringLiteral("Album (12\" Vinyl)"), QStringLiteral("Live Official (CD)")};
    // The list offset is the 0-based place of the track: a side position
    // ("A2") takes the place after it.
    const int numbers[] = {2, 2, 7};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->ReleaseID, ids[i]);
        EXPECT_EQ(list[i]->AlbumTitle, albums[i]);
        EXPECT_EQ(list[i]->ReleaseKind, kinds[i]);
        EXPECT_EQ(list[i]->TrackNumber, numbers[i]);
        EXPECT_EQ(list[i]->ArtistName, QStringLiteral("The Lanterns"));
        EXPECT_EQ(list[i]->MoreArtists, QStringList{QStringLiteral("Mara Quay")});
        // The score belongs to the recording, so the three tracks made from it repeat it.
        EXPECT_EQ(list[i]->Score, 98); // the recording's score
    }
    EXPECT_EQ(Seconds(list[0]->Duration), 187);
    EXPECT_EQ(Seconds(list[1]->Duration), 187); // the recording's length where the track has none
    EXPECT_EQ(list[1]->Title, QStringLiteral("Tide Tables"));
    EXPECT_EQ(list[2]->Title, QStringLiteral("Tide Tables (live)"));
    EXPECT_EQ(list[0]->TrackCount, 24);
}

TEST(OnlineXml, DiscAnswerCarriesDiscIdsAndFirstTrackNumbers)
{
    TAlbumList list;
    Reader().XMLToAlbumList(Fixture(QStringLiteral("mb/discid-harbour.xml")), list);
    ASSERT_EQ(list.Count(), 1);
    const TAlbumItem* a = list[0];
    EXPECT_EQ(a->DiscCount, 2);
    // Has to stop the test when it fails, as the next lines index the second entry.
    ASSERT_EQ(a->DiscIDs.size(), 2);
    EXPECT_EQ(a->DiscIDs[1].first, QByteArray("LanternsHarbourDisc2xxxxxxx-"));
    // Each entry pairs a disc ID with the number of the disc it belongs to.
    EXPECT_EQ(a->DiscIDs[1].second, 2);
    // From a disc answer the same field holds the first track number of each medium, not its track
    // count as after a search: 1 and 13, as the first disc has 12 tracks. Code that reads
    // MediumNumbers must know which reader filled it.
    EXPECT_EQ(a->MediumNumbers, (QList<int>{1, 13}));
    EXPECT_EQ(a->Releases->GetItem(0)->Date, Day(1999, 3, 1));
    EXPECT_EQ(a->Releases->GetItem(0)->Country, QStringLiteral("United Kingdom"));
}

TEST(OnlineXml, StructuralErrorsReachTheCaller)
{
    TAlbumList list;
    try {
        // Caught by hand because the message matters as well as the type; FAIL is reached only if
        // the reader returns without throwing.
        Reader().XMLToAlbumList2(Fixture(QStringLiteral("mb/two-children.xml")), list);
        FAIL() << "two children were read";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unexpected result"));
    }
    try {
        // Well-formed and of the expected root, but the disc names no releases. This has its own
        // message, so a caller can tell it from a malformed structure.
        Reader().XMLToAlbumList(QByteArray("<metadata><disc id=\"x\"><sectors>1</sectors></disc></metadata>"), list);
        FAIL() << "a disc without releases was read";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("disc not found"));
    }
    // The list was passed to both failed reads and is still empty: an error leaves no half-read
    // albums behind.
    EXPECT_EQ(list.Count(), 0);
    // Another answer than the one asked for is no result.
    EXPECT_EQ(Reader().XMLToAlbumList2(Fixture(QStringLiteral("mb/artist-lanterns-1.xml")), list), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(OnlineXml, AnswersThatAreNotReadGiveAClearErrorAndNoItems)
{
    // The 200 elements are never closed, so the text is also truncated. The expected message is
    // the one about depth, so the limit has to strike while reading, before the end of the text is
    // found missing.
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    struct Case {
        const char* name;
        // The oversized answer is valid XML: as many spaces as the limit allows, plus 21 bytes for
        // its two tags. Its size alone makes it fail.
        QByteArray answer;
        // Only a part of the message is compared, so the wording around it may change.
        const char* says;
    } cases[] = {
        {"html", Fixture(QStringLiteral("mb/not-xml.html")), "document type"},
        {"well-formed error page", Fixture(QStringLiteral("mb/error-page.html")), "not one of MusicBrainz"},
        {"external entity", Fixture(QStringLiteral("mb/external-entity.xml")), "document type"},
        {"entity expansion", Fixture(QStringLiteral("mb/entity-expansion.xml")), "document type"},
        {"undeclared entity", Fixture(QStringLiteral("mb/undeclared-entity.xml")), "not readable XML"},
        {"truncated", Fixture(QStringLiteral("mb/artist-lanterns-1.xml")).left(400), "not readable XML"},
        {"empty", QByteArray(), "not readable XML"},
        {"too large", "<metadata>" + QByteArray(kMaxXmlAnswerBytes, ' ') + "</metadata>", "too large"},
        {"too deep", "<metadata>" + deep, "deeper"},
    };
    // A document type is refused as such, which covers the HTML page and both entity cases before
    // any entity could be expanded or fetched. The error page without one gets further and is
    // refused for its root element.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case. The truncated answer matters most here, as its readable
        // beginning must not leave artists in the list.
        TArtistList list;
        try {
            Reader().XMLToArtistList(c.answer, list);
            ADD_FAILURE() << "read";
        } catch (const EOnlineAnswer& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.message().toStdString();
        }
        EXPECT_EQ(list.Count(), 0);
    }
}

// A well-formed page that is no MusicBrainz answer is an error for every
// reader, never a result of no items.
TEST(OnlineXml, AWellFormedErrorPageIsAnErrorForEveryReader)
{
    const QByteArray page = Fixture(QStringLiteral("mb/error-page.html"));
    // The lambdas have different types, so std::function puts them in one array. Each reader fills
    // a list of its own kind.
    const std::function<int()> readers[] = {
        [&] { TArtistList l; return Reader().XMLToArtistList(page, l); },
        [&] { TAlbumList l; return Reader().XMLToAlbumList(page, l); },
        [&] { TAlbumList l; return Reader().XMLToAlbumList2(page, l); },
        [&] { TTrackList l; return Reader().XMLToTrackList(page, l); },
    };
    for (const auto& read : readers) {
        try {
            const int count = read();
            ADD_FAILURE() << "read as " << count << " results";
        } catch (const EOnlineAnswer& e) {
            // The message names the root element that was found. A MusicBrainz answer of another
            // kind, in contrast, reads as 0 items without an error.
            EXPECT_TRUE(e.message().contains(QLatin1String("<html>"))) << e.message().toStdString();
        }
    }
}

TEST(OnlineXml, ReleaseDatesOfYearOrYearAndMonth)
{
    // 0 means no valid date. A text shorter than four characters, or a year that is no number,
    // falls back to 1900, while a readable month is kept: 19xx-05 gives May 1900. Month 00, 30
    // February and the year 0000 are not corrected but give 0.
    struct Case {
        const char* text;
        double date;
    } cases[] = {
        {"1999", Day(1999, 1, 1)},      {"1999-03", Day(1999, 3, 1)}, {"1999-03-07", Day(1999, 3, 7)},
        {"199", Day(1900, 1, 1)},       {"", Day(1900, 1, 1)},        {"1999-00", 0},
        {"1999-02-30", 0},              {"0000", 0},                  {"19xx-05", Day(1900, 5, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseReleaseDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(OnlineXml, DiscogsDurations)
{
    // Parts count from the right: 1:02:03 is 3600 + 120 + 3 = 3723. A part that is not a number
    // counts as 0, so 4:xx is 240. More than 24 hours or a negative part makes the whole duration
    // 0, without clamping.
    struct Case {
        const char* text;
        int seconds;
    } cases[] = {{"3:25", 205}, {"1:02:03", 3723}, {"45", 45}, {"", 0}, {"x:10", 10}, {"4:xx", 240},
                 {"23:59:59", 86399}, {"24:00:00", 86400}, {"24:00:01", 0}, {"99999999:99", 0}, {"-3:25", 0},
                 {"3:-25", 0}, {"99999999999999999999:10", 0}, {"2147483647:00:00", 0}};
    // Numbers too big for an integer also give 0 for the whole text, not just for their part: the
    // twenty-digit minutes do not leave the 10 seconds standing, as x:10 does. 2147483647 hours
    // would overflow when turned into 32-bit seconds and must not come out as some small value.
    for (const Case& c : cases)
        EXPECT_EQ(Seconds(TDiscogs::ParseDuration(QString::fromLatin1(c.text))), c.seconds) << c.text;
}

TEST(OnlineXml, QueryValuesAreEscapedForTheSearchSyntax)
{
    // Both columns are C++ literals, so a doubled backslash is a single one in the text. The words
    // and, or and not are escaped in either case, but only as whole words: band order stays as it
    // is.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"AC/DC", "AC\\/DC"},
        {"rock and roll", "rock \\and roll"},
        {"a\\b", "a\\\\b"},
        {"NOT this OR that", "\\NOT this \\OR that"},
        {"and and and", "\\and \\and \\and"},
        {"band order", "band order"},
        // Letters whose upper case is longer ("ß" is "SS") before the word.
        {"Straße and Weg", "Straße \\and Weg"},
        {"ßßßß and x", "ßßßß \\and x"},
        {"(What's) [the] {story}?", "\\(What's\\) \\[the\\] \\{story\\}\\?"},
        {"a+b-c&&d||e!f^g\"h~i*j:k", "a\\+b\\-c\\&\\&d\\|\\|e\\!f\\^g\\\"h\\~i\\*j\\:k"},
    };
    // In the row of three ands neighbouring words share the space between them, so a search that
    // used it up would miss the middle one. In the row with four ß the word starts at 5, but at 9
    // in an upper-cased copy; a place found there cannot be used in the original.
    for (const Case& c : cases)
        EXPECT_EQ(TMusicBrainz::EscapeQuery(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Escaping comes first, then the percent encoding of the UTF-8 bytes: the slash becomes a
    // backslash and a slash, then %5C%2F. The other way round, the slash would already be %2F and
    // no longer be found for escaping.
    EXPECT_EQ(TMusicBrainz::EncodeQueryValue(QStringLiteral("Sigur Rós / AND")), QStringLiteral("Sigur%20R%C3%B3s%20%5C%2F%20%5CAND"));
}

TEST(OnlineXml, WildcardsAreUnescapedStarsQuestionMarksAndTildes)
{
    EXPECT_TRUE(TMusicBrainz::ContainsWildcards(QStringLiteral("*")));
    EXPECT_TRUE(TMusicBrainz::ContainsWildcards(QStringLiteral("Lan?erns")));
    // A tilde counts at the front of a word too.
    EXPECT_TRUE(TMusicBrainz::ContainsWildcards(QStringLiteral("~Lanterns")));
    // In the text itself one backslash stands before each sign, which makes it an ordinary
    // character. EscapeQuery writes the same form, so signs it has escaped do not count as
    // wildcards.
    EXPECT_FALSE(TMusicBrainz::ContainsWildcards(QStringLiteral("What\\? Me\\*")));
    EXPECT_FALSE(TMusicBrainz::ContainsWildcards(QStringLiteral("Lanterns")));
}
