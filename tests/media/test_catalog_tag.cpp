// Tagging from the user catalog: the search with its three queries, the
// grouping into albums and discs, matching by number or position, and saving
// through the merge engine as previews.
#include "ExportFixture.h"

#include "core/Errors.h"
#include "media/UserCatalogTag.h"

using namespace exporttest;

namespace {

// Every test fills the library with Library() and the usercatalog table with Catalog(), then
// drives TUserCatalogTagger directly or, in the last test, through the command line program. The
// tagger keeps its state between calls: Search fills Albums, LoadTracks fills Working, and
// ApplyAlbum copies the album at an index of Albums onto Working. A Search therefore has to come
// before ApplyAlbum, and the index means a place in the latest result. Save writes Working to the
// title table, where the checks read it back.
struct CatalogTagTest : ExportTest {
    // Values are bound by position, so their order must follow the column list. A row without
    // genre and year gets an empty genre and 0. The insert is not committed here; Catalog does
    // that once after its last row.
    void Row(const QString& discId, const QString& album, int disc, int number, const QString& artist, const QString& title,
             const QString& genre = QString(), int year = 0)
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("insert into usercatalog (discid, albumname, DiscNumber, tracknumber, artistname, trackname, "
                                "genre, ID3Year) values (?, ?, ?, ?, ?, ?, ?, ?)");
        q->Params = {discId, album, disc, number, artist, title, genre, year};
        q->ExecSQL();
    }
    void Catalog()
    {
        // The rows differ on purpose: MY-1 and MY-2 share an album name, MY-1 has a genre and year
        // in its first row alone, MY-2 has number 0 twice and two artists, and MY-3 has a percent
        // sign, which is itself a wildcard in SQL's LIKE.
        Row(QStringLiteral("MY-1"), QStringLiteral("Arrival"), 1, 1, QStringLiteral("ABBA"), QStringLiteral("When I Kissed the Teacher"),
            QStringLiteral("Pop"), 1976);
        Row(QStringLiteral("MY-1"), QStringLiteral("Arrival"), 1, 2, QStringLiteral("ABBA"), QStringLiteral("Dancing Queen"));
        Row(QStringLiteral("MY-2"), QStringLiteral("Arrival"), 2, 0, QStringLiteral("ABBA"), QStringLiteral("Bonus One"));
        Row(QStringLiteral("MY-2"), QStringLiteral("Arrival"), 2, 0, QStringLiteral("Other"), QStringLiteral("Bonus Two"));
        Row(QStringLiteral("MY-3"), QStringLiteral("100% Hits"), 1, 1, QStringLiteral("X"), QStringLiteral("Hit"));
        // The driver test reads these rows from another process, which sees them only once they
        // are committed.
        GlobalConnection->CommitTrans();
    }
};

} // namespace

TEST_F(CatalogTagTest, SearchGroupsDiscsAndWildcardsActOnlyInTheLastQuery)
{
    Library();
    Catalog();
    TUserCatalogTagger t;
    EXPECT_TRUE(TUserCatalogTagger::CatalogHasRows());
    // Four rows match whatever their case, but they make two albums because the disc ids MY-1 and
    // MY-2 differ.
    ASSERT_EQ(t.Search(QStringLiteral("arrival")), 2);
    EXPECT_EQ(t.Albums.at(0).ListText(), QStringLiteral("Arrival (ABBA)"));
    // The disc number appears from disc 2 on, and two different artists turn into "Various
    // artists".
    EXPECT_EQ(t.Albums.at(1).ListText(), QStringLiteral("Arrival (disc 2) (Various artists)"));
    EXPECT_EQ(t.Albums.at(0).Genre, QStringLiteral("Pop"));
    EXPECT_EQ(t.Albums.at(0).Year, 1976);
    // Tracks without a number take their place in the album.
    EXPECT_EQ(t.Albums.at(1).Tracks.at(1).TrackNumber, 2);
    EXPECT_EQ(t.Search(QStringLiteral("MY-3")), 1);
    // The asterisk stands for the "00% " between "1" and "Hits".
    EXPECT_EQ(t.Search(QStringLiteral("1*Hits")), 1);
    // Both words occur in "100% Hits", but in the other order, so they are not searched one by
    // one.
    EXPECT_EQ(t.Search(QStringLiteral("hits 100")), 0);
    // The apostrophe would end an SQL string literal if it were put into the statement unescaped;
    // here it must simply find nothing.
    EXPECT_EQ(t.Search(QStringLiteral("it's")), 0);
}

TEST_F(CatalogTagTest, AppliesByNumberOrByPositionAndResets)
{
    Library();
    Catalog();
    TUserCatalogTagger t;
    QString album;
    // TitlesOfAlbum returns the titles of library album 1 and writes the album's name through the
    // pointer, which the other tests leave out.
    t.LoadTracks(QStringLiteral("Arrival"), TUserCatalogTagger::TitlesOfAlbum(1, &album));
    EXPECT_EQ(album, QStringLiteral("Arrival"));
    ASSERT_EQ(t.Working.size(), 2);
    t.Search(QStringLiteral("Arrival"));
    t.ApplyAlbum(0);
    EXPECT_EQ(t.Working.at(0).Title, QStringLiteral("When I Kissed the Teacher"));
    EXPECT_EQ(t.Working.at(0).Genre, QStringLiteral("Pop"));
    EXPECT_EQ(t.Working.at(0).Year, 1976);
    EXPECT_EQ(t.Working.at(1).Genre, QStringLiteral("Pop")); // the catalog row has none
    // Reset brings back the values from LoadTracks: the title with number 1 was "Dancing Queen"
    // before the catalog renamed it.
    t.Reset();
    EXPECT_EQ(t.Working.at(0).Title, QStringLiteral("Dancing Queen"));
    // One title without a number: by position.
    t.Working[1].TrackNumber = 0;
    // One number of 0 is enough to pair by place: Working 0 takes the first catalog track and
    // Working 1 the second. By number, the second title would have found no partner.
    t.ApplyAlbum(1);
    EXPECT_EQ(t.AlbumName, QStringLiteral("Arrival (disc 2)"));
    EXPECT_EQ(t.Working.at(0).Title, QStringLiteral("Bonus One"));
    EXPECT_EQ(t.Working.at(1).Title, QStringLiteral("Bonus Two"));
    EXPECT_EQ(t.Working.at(1).Artist, QStringLiteral("Other"));
}

TEST_F(CatalogTagTest, SavesPreviewsAndChecksTheInput)
{
    Library();
    Catalog();
    TUserCatalogTagger t;
    t.LoadTracks(QStringLiteral("Arrival"), TUserCatalogTagger::TitlesOfAlbum(1));
    t.Search(QStringLiteral("MY-1"));
    t.ApplyAlbum(0);
    // The second title keeps its name but gets a genre and a year.
    t.Working[1].Year = 1977;
    t.UncheckAll();
    EXPECT_EQ(t.Validate(), QStringLiteral("Bitte markieren Sie die Titel, die Sie konvertieren möchten."));
    t.CheckAll();
    // A lone space counts as no artist. The next lines put the name back, so that the following
    // check gets as far as the missing album name.
    t.Working[0].Artist = QStringLiteral(" ");
    EXPECT_THROW(t.Save(), EMelomark);
    t.Working[0].Artist = QStringLiteral("ABBA");
    t.AlbumName.clear();
    EXPECT_EQ(t.Validate(), QStringLiteral("Bitte erassen Sie einen Namen für das Album."));
    t.AlbumName = QStringLiteral("Arrival");
    t.Save();
    EXPECT_TRUE(t.RefreshRequired);
    EXPECT_EQ(Scalar(QStringLiteral("select trackname from title where main = 1 and deleted = 0 and preview = 1 and "
                                    "trackid = %1").arg(t.Working.at(0).TitleID)),
              QStringLiteral("When I Kissed the Teacher"));
    // Joining both columns with a bar lets one Scalar check them together: "Pop" came from the
    // album, 1977 was set by hand after ApplyAlbum.
    EXPECT_EQ(Scalar(QStringLiteral("select genre || '|' || ID3Year from title where main = 1 and deleted = 0 and "
                                    "preview = 1 and trackid = 2")),
              QStringLiteral("Pop|1977"));
}

TEST_F(CatalogTagTest, DriverSearchesAndTags)
{
    Library();
    Catalog();
    // The program opens the library itself, so the test first gives up its settings and then its
    // own connection. Both are restored at the end for the fixture.
    settings.reset();
    FreeGlobalConnection();
    auto r = mmktest::Mmkcli({QStringLiteral("catalog"), QStringLiteral("search"), QStringLiteral("Arrival")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("found|Arrival (ABBA)|2|Pop|1976")));
    r = mmktest::Mmkcli({QStringLiteral("catalog"), QStringLiteral("tag"), QStringLiteral("1"), QStringLiteral("MY-1"),
                         QStringLiteral("--save")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("title|1|x|1|When I Kissed the Teacher|ABBA|Pop|1976")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("saved|changed")));
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
}
