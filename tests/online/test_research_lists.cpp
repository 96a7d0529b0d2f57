// What the research window's lists show: the title field's word and
// wildcard patterns, the artist restriction ("VARIOUS ARTIST" in capitals,
// ckShowAllTracks), the star column, the status count, the header sort with
// "[alle]" first, the copied text and the texts of the helpers.
#include "OnlineTestSupport.h"
#include "ResearchTestSupport.h"

#include "online/ResearchText.h"

using namespace researchtest;

namespace {

TTrackItem* Title(const QString& title, const QString& artistId, const QString& artist, const QString& albumId, int number = 1,
                  int rating = 0)
{
    auto* t = new TTrackItem(title);
    t->Title = title;
    t->ArtistID = artistId;
    t->ArtistName = artist;
    t->ReleaseID = albumId;
    t->AlbumTitle = QStringLiteral("Album ") + albumId;
    t->TrackNumber = number;
    t->Duration = 200.0 / 86400.0;
    SetTitleRating(*t, rating);
    return t;
}

QStringList Shown(const TResearchSession& s)
{
    QStringList r;
    for (const TTitleRow& row : s.TitleRows)
        r << row.Item->Title;
    r.sort();
    return r;
}

class ResearchLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cascade must never reach a real service.
        onlinetest::AllowLoopbackOnly();
        session = std::make_unique<TResearchSession>([](bool) { return std::make_unique<TMusicBrainz>(TOnlineSettings()); });
        session->SetSearchMusicBrainz(true);
        auto artist = [this](const QString& id, const QString& name) {
            auto* a = new TArtistItem(id);
            a->Name = name;
            session->Artists.Add(a);
        };
        artist(QStringLiteral("a1"), QStringLiteral("Sea Lions"));
        artist(QStringLiteral("a2"), QStringLiteral("Various Artists"));
        artist(QStringLiteral("a3"), QStringLiteral("VARIOUS ARTISTS"));
        const QStringList titles = {QStringLiteral("Harbour Lights"), QStringLiteral("Lighthouse"), QStringLiteral("Tide Tables"),
                                    QStringLiteral("The Light Below"), QStringLiteral("Lights Out"), QStringLiteral("Salt")};
        int n = 1;
        for (const QString& t : titles)
            session->Titles.Add(Title(t, QStringLiteral("a1"), QStringLiteral("Sea Lions"), QStringLiteral("r1"), n++));
        session->Titles.Add(Title(QStringLiteral("Foreign Light"), QStringLiteral("x9"), QStringLiteral("Other"), QStringLiteral("r2"), 1));
        session->ShowResults();
    }
    void TearDown() override { TWebRequest::SetHostResolver(nullptr); }
    void Show(const QString& titleField, bool showAll = false)
    {
        session->Fields.Title = titleField;
        session->ShowAllTracks = showAll;
        session->ShowTitles(session->Titles, QString(), QString());
    }
    std::unique_ptr<TResearchSession> session;
};

} // namespace

TEST_F(ResearchLists, TheTitleFieldFiltersTheShownTitles)
{
    struct Case {
        const char* field;
        QStringList shown;
    };
    // "Foreign Light" is by none of the artists found: a title text shows
    // the found artists' titles only.
    const QStringList all{QStringLiteral("Harbour Lights"), QStringLiteral("Lighthouse"), QStringLiteral("Lights Out"), QStringLiteral("Salt"),
                          QStringLiteral("The Light Below"), QStringLiteral("Tide Tables")};
    const Case cases[] = {
        // Without wildcards any one word anywhere in the title.
        {"light", {QStringLiteral("Harbour Lights"), QStringLiteral("Lighthouse"), QStringLiteral("Lights Out"), QStringLiteral("The Light Below")}},
        {"salt tide", {QStringLiteral("Salt"), QStringLiteral("Tide Tables")}},
        {"salt OR tide", {QStringLiteral("Salt"), QStringLiteral("Tide Tables")}},
        // With a wildcard a pattern with "*" is the whole title; a word
        // without one still matches anywhere.
        {"light*", {QStringLiteral("Lighthouse"), QStringLiteral("Lights Out")}},
        {"*lights", {QStringLiteral("Harbour Lights")}},
        {"l?ghthouse salt", {QStringLiteral("Lighthouse"), QStringLiteral("Salt")}},
        {"%out", {QStringLiteral("Lights Out")}},
        // A quoted text is one pattern, blanks and all: the whole title or
        // one of its words.
        {"\"lights out\"", {QStringLiteral("Lights Out")}},
        {"\"light\"", {QStringLiteral("The Light Below")}},
        // "~" (phonetic) shows all.
        {"~light", all},
    };
    for (const Case& c : cases) {
        Show(QString::fromUtf8(c.field));
        EXPECT_EQ(Shown(*session), c.shown) << c.field;
    }
}

TEST_F(ResearchLists, TheArtistRestrictionFollowsTheFocusedArtist)
{
    // No artist focused and no title text: every artist's titles.
    Show(QString());
    EXPECT_EQ(session->TitleRows.size(), 7);
    // A title text restricts to the artists found (x9 is none of them).
    Show(QStringLiteral("light"));
    EXPECT_FALSE(Shown(*session).contains(QStringLiteral("Foreign Light")));
    // ... unless all titles of the album are asked for (and then the words
    // are off too).
    Show(QStringLiteral("light"), true);
    EXPECT_EQ(session->TitleRows.size(), 7);
    // A quoted text still applies with all titles asked for.
    Show(QStringLiteral("\"salt\""), true);
    EXPECT_EQ(Shown(*session), QStringList{QStringLiteral("Salt")});
}

TEST_F(ResearchLists, VariousArtistsCountOnlyInCapitals)
{
    auto focusArtist = [this](const QString& name) {
        for (int i = 0; i < session->ArtistRows.size(); ++i)
            if (session->ArtistRows.at(i).Item && session->ArtistRows.at(i).Item->Name == name)
                session->FocusRow(rlArtists, i);
    };
    // With an album text the focused artist filters the results shown (no
    // albums are loaded for it).
    session->Fields.Title.clear();
    session->Fields.Album = QStringLiteral("x");
    focusArtist(QStringLiteral("VARIOUS ARTISTS"));
    EXPECT_EQ(session->TitleRows.size(), 7);
    focusArtist(QStringLiteral("Various Artists"));
    EXPECT_EQ(session->TitleRows.size(), 0);
    focusArtist(QStringLiteral("Sea Lions"));
    EXPECT_EQ(session->TitleRows.size(), 6);
}

TEST_F(ResearchLists, TheAllRowStaysFirstUnderEverySort)
{
    for (int list : {rlArtists, rlAlbums}) {
        for (int column = 0; column < TResearchSession::ColumnCaptions(list, false).size(); ++column) {
            for (bool ascending : {true, false}) {
                session->SetSort(list, column, ascending);
                if (list == rlArtists) {
                    ASSERT_FALSE(session->ArtistRows.isEmpty());
                    EXPECT_TRUE(session->ArtistRows.first().All) << column << ascending;
                } else if (!session->AlbumRows.isEmpty()) {
                    EXPECT_TRUE(session->AlbumRows.first().All || !session->AlbumRows.first().Item) << column << ascending;
                }
            }
        }
    }
    // A header click reverses the sort column and starts a new one ascending.
    session->SetSort(rlArtists, 0, true);
    session->HeaderClick(rlArtists, 0);
    EXPECT_FALSE(session->SortAscending(rlArtists));
    session->HeaderClick(rlArtists, 1);
    EXPECT_TRUE(session->SortAscending(rlArtists));
    EXPECT_EQ(session->SortColumn(rlArtists), 1);
    // Names sort without regard to case.
    session->SetSort(rlArtists, 0, true);
    QStringList names;
    for (const TArtistRow& r : session->ArtistRows)
        names << (r.All ? QStringLiteral("[alle]") : r.Item->Name);
    EXPECT_EQ(names.first(), QStringLiteral("[alle]"));
    EXPECT_EQ(names.at(1), QStringLiteral("Sea Lions"));
}

TEST(ResearchTexts, StarsStatusAndHints)
{
    struct Stars {
        int rating;
        const char* text;
    };
    const Stars stars[] = {{0, ""}, {5, "½"}, {10, "½"}, {11, "★"}, {50, "★★½"}, {85, "★★★★½"}, {90, "★★★★½"}, {91, "★★★★★"}, {100, "★★★★★"}};
    for (const Stars& s : stars)
        EXPECT_EQ(RatingStars(s.rating), QString::fromUtf8(s.text)) << s.rating;
    EXPECT_EQ(TitleCountText(3, 12), QStringLiteral("3 von 12 Titel"));
    EXPECT_EQ(TitleCountText(12, 12), QStringLiteral("12 Titel"));
    EXPECT_EQ(TitleCountText(1, 1), QStringLiteral("1 Titel"));
    EXPECT_EQ(TitleCountText(0, 0), QStringLiteral("Keine Titel"));
    EXPECT_EQ(HitCountHintText(100, 250), QStringLiteral("Hinweis: Es werden nur 100 von 250 Treffern angezeigt."));
    EXPECT_EQ(HitCountHintText(6, 6), QString());
}

TEST(ResearchTexts, LikePatternsOfTheFields)
{
    struct Case {
        const char* text;
        const char* pattern;
    };
    const Case cases[] = {{"beat", "%beat%"}, {"\"The Beatles\"", "The Beatles"}, {"\"Beat", "Beat%"}, {"\"Be%", "Be%"},
                          {"be%les", "be%les"}, {"be_les", "be_les"}, {"", ""}, {"\"", "%"}};
    for (const Case& c : cases)
        EXPECT_EQ(MakeLikePattern(QString::fromUtf8(c.text)), QString::fromUtf8(c.pattern)) << c.text;
    bool phonetic = false;
    EXPECT_EQ(WildcardsToLike(QStringLiteral("b?a*"), &phonetic), QStringLiteral("b_a%"));
    EXPECT_FALSE(phonetic);
    EXPECT_EQ(WildcardsToLike(QStringLiteral("~beat"), &phonetic), QStringLiteral("beat"));
    EXPECT_TRUE(phonetic);
    EXPECT_EQ(WildcardsToLikeWords(QStringLiteral("love me*")), QStringLiteral("love%me%"));
    EXPECT_TRUE(HasWildcard(QStringLiteral("a_b")));
    EXPECT_FALSE(HasWildcard(QStringLiteral("ab")));
    EXPECT_EQ(DigitsOnly(QStringLiteral(" 4 006-381 333931 ")), QStringLiteral("4006381333931"));
}

TEST(ResearchTexts, TheCopiedListNamesArtistsAndAlbumsOnlyWhenTheyDiffer)
{
    TTrackList list;
    list.Add(Title(QStringLiteral("One"), QStringLiteral("a"), QStringLiteral("Ann"), QStringLiteral("r1"), 1));
    list.Add(Title(QStringLiteral("Two"), QStringLiteral("a"), QStringLiteral("Ann"), QStringLiteral("r1"), 2));
    QList<const TTrackItem*> titles{list.GetItem(0), list.GetItem(1)};
    EXPECT_EQ(TitleListText(titles), QStringLiteral("1.\tOne\t00:03:20\r\n2.\tTwo\t00:03:20\r\n"));
    list.GetItem(1)->ArtistName = QStringLiteral("Bob");
    EXPECT_EQ(TitleListText(titles), QStringLiteral("1.\tAnn:One\t00:03:20\r\n2.\tBob:Two\t00:03:20\r\n"));
    list.GetItem(1)->AlbumTitle = QStringLiteral("Other");
    EXPECT_EQ(TitleListText(titles), QStringLiteral("1.\tAnn:Album r1/One\t00:03:20\r\n2.\tBob:Other/Two\t00:03:20\r\n"));
}

TEST(ResearchTexts, TheBarcodeResultLine)
{
    TAlbumItem a(QStringLiteral("r1"));
    a.Title = QStringLiteral("Harbour Lights");
    a.TrackCount = 24;
    a.DiscCount = 2;
    a.Releases->Add(QStringLiteral("GB"), 36220); // 1999-02-28
    EXPECT_EQ(BarcodeAlbumLine(a), QStringLiteral("Harbour Lights (2 CDs, 24 Titel, 1999 (GB))"));
    TAlbumItem b(QStringLiteral("r2"));
    b.Title = QStringLiteral("Tide");
    b.TrackCount = 10;
    b.Role = QStringLiteral("Main");
    EXPECT_EQ(BarcodeAlbumLine(b), QStringLiteral("Tide (Main, 10 Titel)"));
}
