// The research window's online searches against the fixture server: the
// request each combination of fields sends, the wildcard and barcode rules,
// a failing or unreadable answer, the cache switch and the hit-count hint.
#include "OnlineTestSupport.h"

#include "online/Discogs.h"
#include "online/ResearchSession.h"
#include "online/ResearchText.h"

using namespace onlinetest;

namespace {

// Fixture that runs a TResearchSession against the local test server. The session gets its clients
// from the factory set in SetUp(). The tests drive it through Search() and then look at the
// requests the server logged, the rows the session filled and the texts it reported through
// OnMessage.
class ResearchOnline : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The session asks for a client by flag: true for Discogs, false for MusicBrainz. Both
        // come back as TMusicBrainz pointers, so the session works with one type. The Discogs
        // client gets pauses of 20 and 10 ms so that several requests in a row do not hold up the
        // test.
        session = std::make_unique<TResearchSession>([this](bool discogs) -> std::unique_ptr<TMusicBrainz> {
            if (discogs) {
                auto c = MakeClient<TDiscogs>();
                c->SpacingMs = 20;
                c->BusyPauseMs = 10;
                return c;
            }
            return MakeClient<TMusicBrainz>();
        });
        session->SetSearchMusicBrainz(true);
        // Messages are collected instead of shown, so a test can compare the exact text. The
        // question kind and the field are dropped here.
        session->OnMessage = [this](TQuestionKind, const QString& text, TResearchField) { messages << text; };
    }
    void TearDown() override
    {
        // The session goes first, as it uses clients made for the server that the base class looks
        // after.
        session.reset();
        ServerTest::TearDown();
    }
    // Runs one search as if just these fields had been filled in. Messages and fields of an
    // earlier search are cleared first, so messages holds only what this search reported and no
    // old field slips into its query.
    bool Search(const QString& artist, const QString& album = QString(), const QString& title = QString(), const QString& barcode = QString())
    {
        messages.clear();
        session->Fields = TResearchFields();
        session->Fields.Artist = artist;
        session->Fields.Album = album;
        session->Fields.Title = title;
        session->Fields.Barcode = barcode;
        return session->Search();
    }
    std::unique_ptr<TResearchSession> session;
    QStringList messages;
};

} // namespace

TEST_F(ResearchOnline, EachCombinationOfFieldsSendsItsQuery)
{
    struct Case {
        const char *artist, *album, *title;
        const char* path;
        const char* query;
    };
    // A lone title goes out without a field name, but as track: beside an artist and as recording:
    // beside an album. Artist and album together put the album first and add status:official,
    // which neither gets alone.
    const Case cases[] = {
        {"The Lanterns", "", "", "/ws/2/artist", "artist:The Lanterns"},
        {"", "Harbour Lights", "", "/ws/2/release", "release:Harbour Lights"},
        {"", "", "Tide Tables", "/ws/2/recording", "Tide Tables"},
        {"The Lanterns", "", "Tide Tables", "/ws/2/recording", "(artist:The Lanterns) AND (track:Tide Tables)"},
        {"", "Harbour Lights", "Tide Tables", "/ws/2/recording", "(release:Harbour Lights) AND (recording:Tide Tables)"},
        {"The Lanterns", "Harbour Lights", "", "/ws/2/release", "status:official AND (release:Harbour Lights) AND (artist:The Lanterns)"},
        // Blanks collapse; trailing question marks go.
        {"  The   Lanterns ??", "", "", "/ws/2/artist", "artist:The Lanterns"},
    };
    for (const Case& c : cases) {
        // The log grows over the whole loop, so its size before the search is the index of the
        // first request this search sends. The ASSERT_GT below keeps at(before) in range.
        const int before = int(m_server.Requests().size());
        EXPECT_TRUE(Search(QString::fromUtf8(c.artist), QString::fromUtf8(c.album), QString::fromUtf8(c.title)))
            << c.query << ": " << messages.join(QLatin1Char('|')).toStdString();
        session->Client()->IgnoreCachedAnswers = false;
        const QList<LoggedRequest> all = m_server.Requests();
        ASSERT_GT(all.size(), before) << c.query;
        const LoggedRequest& r = all.at(before);
        EXPECT_EQ(r.Path(), QString::fromUtf8(c.path)) << c.query;
        EXPECT_EQ(r.Param(QStringLiteral("query")), QString::fromUtf8(c.query));
        EXPECT_FALSE(session->ArtistRows.isEmpty()) << c.query;
        // The last case ends in the same query as the first, artist:The Lanterns. With the old
        // cache it could be answered from there, no request would be logged and the case would
        // fail.
        m_cacheFolder = UseFreshCache(true);
    }
}

TEST_F(ResearchOnline, TheResultsAreShownInTheThreeLists)
{
    ASSERT_TRUE(Search(QString(), QString(), QStringLiteral("Tide Tables")));
    // One recording on two official releases (the vinyl without a status
    // is left out): two titles, their artist and albums derived from them.
    ASSERT_EQ(session->Titles.Count(), 2);
    EXPECT_EQ(session->Artists.Count(), 1);
    EXPECT_EQ(session->Artists.GetItem(0)->Name, QStringLiteral("The Lanterns"));
    QStringList albums;
    for (const TAlbumItem* a : session->Albums)
        albums << a->Title;
    albums.sort();
    EXPECT_EQ(albums, (QStringList{QStringLiteral("Harbour Lights"), QStringLiteral("Live at the Quay")}));
    // One artist gives two rows: the first stands for all artists, the artist itself follows at
    // index 1. The title list has no such extra row here, two titles giving two rows.
    ASSERT_EQ(session->ArtistRows.size(), 2);
    EXPECT_TRUE(session->ArtistRows.first().All);
    ASSERT_EQ(session->TitleRows.size(), 2);
    QStringList cells;
    // Column 0 shows the credit with the guest, while the artist item above is plain The Lanterns.
    // The cells are sorted afterwards because the order of the two titles is not what is tested.
    for (int i = 0; i < session->TitleRows.size(); ++i)
        cells << session->CellText(rlTitles, i, 0) + QLatin1Char('/') + session->CellText(rlTitles, i, 2);
    cells.sort();
    EXPECT_EQ(cells, (QStringList{QStringLiteral("The Lanterns feat. Mara Quay/Tide Tables"),
                                  QStringLiteral("The Lanterns feat. Mara Quay/Tide Tables (live)")}));

    // An album search reports how many releases the service has.
    ASSERT_TRUE(Search(QString(), QStringLiteral("Harbour Lights")));
    EXPECT_EQ(session->Client()->ReportedCount, 5);
    EXPECT_EQ(session->Status(), HitCountHintText(session->Client()->ResultCount, 5));
    EXPECT_FALSE(session->AlbumRows.isEmpty());
}

TEST_F(ResearchOnline, WildcardsAreForASingleFieldOnly)
{
    // A wildcard at the end of a single field is allowed. Whether anything is found does not
    // matter here, only that no message comes and one request goes out.
    EXPECT_TRUE(Search(QStringLiteral("Lanter*")) || messages.isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).size(), 1);

    // The three refusals below are decided before anything is sent: a wildcard with two fields, a
    // wildcard as the first character, and no field at all. The count at the end must still be
    // this one.
    const int before = int(m_server.Requests().size());
    EXPECT_FALSE(Search(QStringLiteral("Lanter*"), QStringLiteral("Harbour")));
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Eine Suche mit Platzhaltern (* oder ?) wird von MusicBrainz nur für eine einzelene Suchbedingung unterstützt.")});
    EXPECT_FALSE(Search(QStringLiteral("*Lanterns")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Das erste Zeichen darf kein Platzhalter (* oder ?) sein.")});
    EXPECT_FALSE(Search(QString()));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Bitte geben Sie mindestens einen Suchbegriff an.")});
    EXPECT_EQ(m_server.Requests().size(), before);
}

TEST_F(ResearchOnline, ABarcodeIsSearchedByItsDigitsWithALimitOf25)
{
    // The blanks and the hyphen are dropped, so " 4 006381-333931 " becomes 4006381333931. The
    // barcode also outranks the artist: the query has no artist part and the artist search gets no
    // request.
    ASSERT_TRUE(Search(QStringLiteral("ignored artist"), QString(), QString(), QStringLiteral(" 4 006381-333931 ")));
    const QList<LoggedRequest> r = m_server.RequestsTo(QStringLiteral("/ws/2/release"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().Param(QStringLiteral("query")), QStringLiteral("barcode:4006381333931"));
    EXPECT_EQ(r.first().Param(QStringLiteral("limit")), QStringLiteral("25"));
    EXPECT_TRUE(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).isEmpty());
    // Without MusicBrainz there is no barcode field.
    session->SetSearchDiscogs(true);
    // The barcode is the only field filled in and does not count in this mode, so the message is
    // the one for an empty form.
    EXPECT_FALSE(Search(QString(), QString(), QString(), QStringLiteral("4006381333931")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Bitte geben Sie mindestens einen Suchbegriff an.")});
}

TEST_F(ResearchOnline, AFailingOrUnreadableAnswerLeavesTheListsAsTheyWere)
{
    ASSERT_TRUE(Search(QStringLiteral("The Lanterns")));
    const int rows = int(session->ArtistRows.size());
    // The row for all artists and The Lanterns: the state both failed searches have to leave in
    // place.
    ASSERT_EQ(rows, 2);
    session->Client()->RetryStepMs = 10;
    for (const char* name : {"Broken", "Garbage"}) {
        EXPECT_FALSE(Search(QString::fromUtf8(name))) << name;
        EXPECT_EQ(session->ArtistRows.size(), rows) << name;
        EXPECT_EQ(session->ArtistRows.at(1).Item->Name, QStringLiteral("The Lanterns")) << name;
    }
}

TEST_F(ResearchOnline, CtrlSendsAgainThoughTheAnswerIsCached)
{
    // BypassCache plays the Ctrl key and reads ctrl by reference, so a change counts from the next
    // search on. The request count tells where an answer came from: still 1 after two equal
    // searches, 2 with ctrl set, 3 with UseCache off.
    bool ctrl = false;
    session->BypassCache = [&ctrl] { return ctrl; };
    ASSERT_TRUE(Search(QStringLiteral("The Lanterns")));
    ASSERT_TRUE(Search(QStringLiteral("The Lanterns")));
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).size(), 1);
    ctrl = true;
    ASSERT_TRUE(Search(QStringLiteral("The Lanterns")));
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).size(), 2);
    // The switch held for that one search only.
    EXPECT_FALSE(session->Client()->IgnoreCachedAnswers);
    ctrl = false;
    session->UseCache = false;
    ASSERT_TRUE(Search(QStringLiteral("The Lanterns")));
    EXPECT_EQ(m_server.RequestsTo(QStringLiteral("/ws/2/artist")).size(), 3);
}

TEST_F(ResearchOnline, DiscogsSearchesItsOwnService)
{
    session->SetSearchDiscogs(true);
    EXPECT_TRUE(session->IsDiscogs());
    EXPECT_FALSE(session->IsMusicBrainz());
    EXPECT_EQ(session->ModeCaption(), QStringLiteral("Discogs online-Recherche"));
    // The result is not checked, only where the request went. The title is filled in but not used:
    // the first request is of type artist and nothing reaches the recording search.
    Search(QStringLiteral("Lanterns"), QString(), QStringLiteral("ignored title"));
    const QList<LoggedRequest> r = m_server.RequestsTo(QStringLiteral("/database/search"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.first().Param(QStringLiteral("type")), QStringLiteral("artist"));
    EXPECT_TRUE(m_server.RequestsTo(QStringLiteral("/ws/2/recording")).isEmpty());
    // Back to the library: the title field counts again.
    session->SetSearchLocal(true);
    EXPECT_FALSE(session->IsDiscogs());
    EXPECT_EQ(session->ModeCaption(), QStringLiteral("Lokale Datenbank durchsuchen"));
}
