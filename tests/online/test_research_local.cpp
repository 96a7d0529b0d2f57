// The research window's library searches over a library of known rows: the
// name patterns, the title words, the compilation union, the detail and tag
// fields, the phonetic switch and its refusals, and bad input. Every value
// reaches SQL bound: no search text ever appears in a statement.
#include "ResearchTestSupport.h"

#include "database/TagSupport.h"

using namespace researchtest;

namespace {

// Drives the search session directly, in the test's own process and on the global connection. A
// test fills the fields, calls Search and reads the session's lists. Messages that the window
// would show are collected in a list.
class ResearchLocal : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateResearchLibrary();
        session = LocalSession();
        session->OnMessage = [this](TQuestionKind, const QString& text, TResearchField) { messages << text; };
    }
    void TearDown() override
    {
        // The session goes first, because its searches use the connection that is freed after it.
        session.reset();
        FreeGlobalConnection();
    }
    void Search(const TResearchFields& f)
    {
        // Cleared before each search, so that a check sees the messages of the last search only.
        // The fields are replaced as a whole for the same reason: nothing stays from the search
        // before.
        messages.clear();
        session->Fields = f;
        session->Search();
    }
    std::unique_ptr<TResearchSession> session;
    QStringList messages;
};

// The three main fields as a search; the detail fields stay at their defaults and do not restrict
// it.
TResearchFields Fields(const char* artist, const char* album = "", const char* title = "")
{
    TResearchFields f;
    f.Artist = QString::fromUtf8(artist);
    f.Album = QString::fromUtf8(album);
    f.Title = QString::fromUtf8(title);
    return f;
}

} // namespace

TEST_F(ResearchLocal, ArtistPatternsFindTheNamesTheyDescribe)
{
    struct Case {
        const char* field;
        QStringList found;
    };
    // "beat" matches anywhere in a name and so finds The Beatles. With an opening quote alone it
    // must stand at the start, which leaves that band out. With both quotes it is the whole name,
    // in any case.
    const Case cases[] = {
        {"beat", {QStringLiteral("Beat Happening"), QStringLiteral("Beatnik Kids"), QStringLiteral("The Beatles")}},
        {"\"The Beatles\"", {QStringLiteral("The Beatles")}},
        {"\"the beatles\"", {QStringLiteral("The Beatles")}},
        {"\"Beat", {QStringLiteral("Beat Happening"), QStringLiteral("Beatnik Kids")}},
        // A pattern with a wildcard is the whole name: anchored at both ends.
        {"be*les", {QStringLiteral("Beautiful Smiles")}},
        {"*be*les", {QStringLiteral("Beautiful Smiles"), QStringLiteral("The Beatles")}},
        {"b?at happening", {QStringLiteral("Beat Happening")}},
        // A band named by digits is a name like any other.
        {"311", {QStringLiteral("311")}},
        {"nobody here", {}},
    };
    for (const Case& c : cases) {
        Search(Fields(c.field));
        EXPECT_EQ(ArtistNames(session->Artists), c.found) << c.field;
        EXPECT_TRUE(messages.isEmpty()) << c.field;
    }
}

TEST_F(ResearchLocal, TitleWordsMustAllBeInTheTitle)
{
    // "Love Song" has only the first of the two words and must be missing here, though the search
    // for "love" finds it.
    Search(Fields("", "", "love me"));
    EXPECT_EQ(TitleNames(session->Titles), QStringList{QStringLiteral("Love Me Do")});
    Search(Fields("", "", "love"));
    EXPECT_EQ(TitleNames(session->Titles), (QStringList{QStringLiteral("Love Me Do"), QStringLiteral("Love Song")}));
    // With an artist, only that artist's titles.
    Search(Fields("beat happening", "", "love"));
    EXPECT_EQ(TitleNames(session->Titles), QStringList{QStringLiteral("Love Song")});
    // Artists and albums are derived from the titles found.
    EXPECT_EQ(ArtistNames(session->Artists), QStringList{QStringLiteral("Beat Happening")});
    // The helper writes an album as title and artist with a slash between them, which lets the
    // tests below tell apart two rows of one album.
    EXPECT_EQ(AlbumNames(session->Albums), QStringList{QStringLiteral("Dreamy/Beat Happening")});
}

TEST_F(ResearchLocal, AnAlbumSearchFindsCompilationsThroughTheArtistsOfTheirTitles)
{
    // The compilation is found by way of a title of 311 on it, and the row names the artist
    // searched for.
    Search(Fields("311", "chart"));
    EXPECT_EQ(AlbumNames(session->Albums), QStringList{QStringLiteral("Chartbusters/311")});
    EXPECT_EQ(ArtistNames(session->Artists), QStringList{QStringLiteral("311")});
    // Without an artist, the compilation once per artist of its titles.
    Search(Fields("", "chart"));
    // One album gives two rows here, since its titles are by two artists.
    EXPECT_EQ(AlbumNames(session->Albums), (QStringList{QStringLiteral("Chartbusters/311"), QStringLiteral("Chartbusters/Beat Happening")}));
    Search(Fields("beatles", "abbey"));
    EXPECT_EQ(AlbumNames(session->Albums), QStringList{QStringLiteral("Abbey Road/The Beatles")});
}

TEST_F(ResearchLocal, DetailFieldsAloneRunTheTitleQuery)
{
    struct Case {
        const char* field;
        const char* value;
        QStringList found;
    };
    // The rating is given in stars: Come Together has 85 points, more than the 80 of four stars,
    // so ">4" finds it.
    const Case cases[] = {
        {"genre", "Punk", {QStringLiteral("Beautiful Disaster"), QStringLiteral("Call Me"), QStringLiteral("Down")}},
        {"rating", ">4", {QStringLiteral("Come Together"), QStringLiteral("Something")}},
        {"conductor", "George", {QStringLiteral("Come Together")}},
        {"conductor", "Martin", {}},
        {"filename", "/music/101.mp3", {QStringLiteral("Something")}},
    };
    for (const Case& c : cases) {
        TResearchFields f;
        const QString v = QString::fromUtf8(c.value);
        // The last branch takes every name not listed above it as the file name, so a new kind of
        // case needs a branch of its own.
        if (QLatin1String(c.field) == QLatin1String("genre"))
            f.Genre = v;
        else if (QLatin1String(c.field) == QLatin1String("rating"))
            f.Rating = v;
        else if (QLatin1String(c.field) == QLatin1String("conductor"))
            f.Conductor = v;
        else
            f.FileName = v;
        Search(f);
        EXPECT_EQ(TitleNames(session->Titles), c.found) << c.field << "=" << c.value;
        // One filled detail field counts as a search term. Without that, the request to enter one
        // would be in the list.
        EXPECT_TRUE(messages.isEmpty()) << c.field;
        // The search was a title search: the artists come from its titles.
        EXPECT_EQ(session->Artists.Count(), session->Titles.IsEmpty() ? 0 : session->Artists.Count());
    }
}

TEST_F(ResearchLocal, ATagExpressionFiltersAndUnknownTagsCreateNothing)
{
    const int tag = TTagSupport::GetTagID(QStringLiteral("Favourite"), true, false);
    TTagSupport::AddTagToTrack(101, tag);
    // Counted after "Favourite" was made, so that any later difference can only come from the
    // searches.
    const int tagsBefore = CountOf(QStringLiteral("select count(*) from tags"));
    TResearchFields f;
    f.Tags = QStringLiteral("Favourite");
    Search(f);
    EXPECT_EQ(TitleNames(session->Titles), QStringList{QStringLiteral("Something")});
    f.Tags = QStringLiteral("NoSuchTag");
    Search(f);
    EXPECT_TRUE(session->Titles.IsEmpty());
    // Looking up a name that does not exist must not add it to the tags.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from tags")), tagsBefore);
}

TEST_F(ResearchLocal, ATildeTurnsThePhoneticSearchOnAndWildcardsAreThenRefused)
{
    EXPECT_FALSE(session->IsPhonetic());
    Search(Fields("~beatles"));
    // The tilde in a single field switches the whole session to phonetic. It is not part of the
    // name searched for, as the hit below shows.
    EXPECT_TRUE(session->IsPhonetic());
    EXPECT_EQ(ArtistNames(session->Artists), QStringList{QStringLiteral("The Beatles")});
    EXPECT_EQ(session->ModeCaption(), QStringLiteral("Lokale Datenbank phonetisch durchsuchen"));

    Search(Fields("~beat*"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Platzhalter (* oder ?) werden bei der phonetischen Suche nicht unterstützt.")});
    // The search stops before it clears the lists: nothing new is found.
    EXPECT_EQ(ArtistNames(session->Artists), QStringList{QStringLiteral("The Beatles")});
}

TEST_F(ResearchLocal, EmptyFieldsAskForASearchTerm)
{
    Search(TResearchFields());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Bitte geben Sie mindestens einen Suchbegriff an.")});
    // No search came before this one in the session, so there are no rows left over either.
    EXPECT_TRUE(session->ArtistRows.isEmpty());
}

TEST_F(ResearchLocal, TheCascadeShowsTheFirstArtistsAlbumsAndTheirTitles)
{
    Search(Fields("beat happening"));
    // "[alle]" first, focused: the albums of all artists found, then the
    // titles of the selection.
    ASSERT_EQ(session->ArtistRows.size(), 2);
    EXPECT_TRUE(session->ArtistRows.at(0).All);
    EXPECT_EQ(session->FocusedRow(rlArtists), 0);
    QStringList albums;
    for (const TAlbumRow& r : session->AlbumRows)
        albums << (r.All ? QStringLiteral("[alle]") : r.Item->Title);
    EXPECT_EQ(albums, (QStringList{QStringLiteral("[alle]"), QStringLiteral("Chartbusters"), QStringLiteral("Dreamy")}));
    QStringList titles;
    for (const TTitleRow& r : session->TitleRows)
        titles << r.Item->Title;
    // Sorted here because the test is about which titles are shown, not about their order.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Chart Song"), QStringLiteral("Indian Summer"), QStringLiteral("Love Song")}));
    // Two titles come from Dreamy and one, Chart Song, from the compilation.
    EXPECT_EQ(session->Status(), QStringLiteral("3 Titel"));

    // An album row loads that album's titles; of a compilation only the
    // focused artist's unless all titles are asked for.
    session->FocusRow(rlArtists, 1);
    // The row is looked up by title, as its place depends on the sort. The item is tested before
    // its title is read, and -1 stops the test at the assertion below.
    int chart = -1;
    for (int i = 0; i < session->AlbumRows.size(); ++i)
        if (session->AlbumRows.at(i).Item && session->AlbumRows.at(i).Item->Title == QLatin1String("Chartbusters"))
            chart = i;
    ASSERT_GE(chart, 0);
    session->FocusRow(rlAlbums, chart);
    ASSERT_EQ(session->TitleRows.size(), 1);
    EXPECT_EQ(session->TitleRows.at(0).Item->Title, QStringLiteral("Chart Song"));
    // The compilation has two titles, but only one of them is by the focused artist. The count
    // names both numbers as long as something is hidden.
    EXPECT_EQ(session->Status(), QStringLiteral("1 von 2 Titel"));
    session->ShowAllTracks = true;
    // Setting the flag does not change the rows by itself; they are built again here.
    session->RedisplayTitles();
    EXPECT_EQ(session->TitleRows.size(), 2);
}

TEST_F(ResearchLocal, BadInputFindsNothingChangesNothingAndIsNeverPartOfAStatement)
{
    QStringList statements;
    // The callback keeps a reference to a local list, so it has to be taken off the connection
    // before the test ends.
    GlobalConnection->StatementTrace = [&statements](const QString& sql) { statements << sql; };
    const QString before = QStringLiteral("%1/%2/%3/%4")
                               .arg(CountOf(QStringLiteral("select count(*) from artist")))
                               .arg(CountOf(QStringLiteral("select count(*) from album")))
                               .arg(CountOf(QStringLiteral("select count(*) from title")))
                               .arg(CountOf(QStringLiteral("select count(*) from tags")));
    // Each text contains "Zq", a marker that is easy to find in the recorded statements. Around it
    // stand characters with a meaning in SQL or in patterns: apostrophe, backslash, percent sign,
    // underscore and a piece of a statement.
    const char* const texts[] = {"Zq'x", "Zq\\x", "Zq%x", "Zq_x", "Zq'); drop table title; --", "\"Zq'\""};
    for (const char* text : texts) {
        TResearchFields f;
        f.Artist = QString::fromUtf8(text);
        f.Album = QString::fromUtf8(text);
        f.Title = QString::fromUtf8(text);
        f.Genre = QString::fromUtf8(text);
        f.Conductor = QString::fromUtf8(text);
        f.Lyrics = QString::fromUtf8(text);
        f.Comment = QString::fromUtf8(text);
        f.FileName = QString::fromUtf8(text);
        // The tag is a fixed word with the same marker, so the tag filter is covered by the check
        // as well.
        f.Tags = QStringLiteral("Zqtag");
        Search(f);
        EXPECT_TRUE(session->Titles.IsEmpty()) << text;
        EXPECT_TRUE(messages.isEmpty()) << text << ": " << messages.join(QLatin1Char('|')).toStdString();
        // The search above fills all fields at once. These two use the artist alone and the album
        // alone, so that their own queries see each text too: three searches for each of the six
        // texts.
        Search(Fields(text));
        Search(Fields("", text));
    }
    GlobalConnection->StatementTrace = nullptr;
    // Compared without regard to case, because a text might have been changed to capitals or small
    // letters on its way into a statement.
    for (const QString& sql : statements)
        EXPECT_FALSE(sql.contains(QLatin1String("ZQ"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_FALSE(statements.isEmpty());
    const QString after = QStringLiteral("%1/%2/%3/%4")
                              .arg(CountOf(QStringLiteral("select count(*) from artist")))
                              .arg(CountOf(QStringLiteral("select count(*) from album")))
                              .arg(CountOf(QStringLiteral("select count(*) from title")))
                              .arg(CountOf(QStringLiteral("select count(*) from tags")));
    // The tags are part of the comparison, so "Zqtag" must not have been created either.
    EXPECT_EQ(after, before);
}
