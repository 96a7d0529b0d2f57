// What the album, artist, folder and title property dialogs load and write,
// and the preview of user path masks.
#include "BatchRows.h"
#include "editing/PropertyEngines.h"
#include "editing/TitleProperties.h"
#include "editing/UserPathMask.h"

#include <QLocale>

using namespace batchtest;

namespace {

// Drives the data objects behind the property dialogs without a window: a test writes rows with
// SQL, loads an object, sets its fields, calls Apply and reads the tables back. The fixture
// provides artist 1 and album 10, and T adds titles to them. When the loaded titles disagree on a
// value, the field shows one of them and is red, and Apply leaves red fields alone until they are
// edited. Success is reported differently: the album object returns a bool, the artist and folder
// objects an error text that is empty on success, and the title object the number of changed
// titles. The id conditions, disc names and similar helpers are checked by direct calls.
struct Props : BatchRows {
    void SetUp() override
    {
        // The base class goes first, as the rows below are written into what it sets up.
        BatchRows::SetUp();
        Artist(1, QStringLiteral("Anna"));
        Album(10, 1, QStringLiteral("Live (disc 1: Berlin)"));
    }
    int T(const QString& year, const QString& genre = QStringLiteral("Pop"))
    {
        const int id = Title(1, 10, QStringLiteral("t%1").arg(nextTrack + 1), nextTrack + 1);
        // The year goes into the SQL unquoted and so has to be a number, while the genre is quoted
        // by Q. Passing all three values in one arg call keeps a percent sign in the genre from
        // being taken for a placeholder.
        Exec(QStringLiteral("update title set ID3Year = %1, genre = %2 where trackid = %3").arg(year, Q(genre), QString::number(id)));
        return id;
    }
    // Years of the current titles in trackid order, joined by commas. A null year appears as an
    // empty entry, so it can be told from a stored 0.
    static QString Years()
    {
        return Column(QStringLiteral("select coalesce(ID3Year, '') from title where main = 1 and deleted = 0 order by trackid")).join(QLatin1Char(','));
    }
};

TEST_F(Props, AlbumRangesRedValuesAndApply)
{
    // Equal years are shown plainly. Of 1998 and 2001 the smaller is shown in red. A 0 counts as
    // no year for the display, so 0 and 2001 show 2001, but the titles still differ and the field
    // is red.
    struct Case {
        QStringList years;
        const char* shown;
        bool red;
    } cases[] = {{{"1999", "1999"}, "1999", false}, {{"1998", "2001"}, "1998", true}, {{"0", "2001"}, "2001", true}};
    for (const Case& c : cases) {
        Exec(QStringLiteral("delete from title"));
        // Restarts the numbering that T uses for names and track numbers, as the titles of the
        // previous case are gone.
        nextTrack = 0;
        for (const QString& y : c.years)
            T(y);
        // A new object for each case, so no field or red mark is carried over.
        TAlbumProperties p(*m);
        p.Load(10, -1);
        EXPECT_EQ(p.Year.Text, QLatin1String(c.shown));
        EXPECT_EQ(p.Year.Red, c.red);
        // OK without touching a red field writes no year.
        ASSERT_TRUE(p.Apply());
        EXPECT_EQ(Years(), c.years.join(QLatin1Char(',')));
    }
    // Works on the titles of the last case, 0 and 2001, which the loop leaves in the table.
    TAlbumProperties p(*m);
    p.Load(10, -1);
    // Taken from the "(disc 1: Berlin)" part of the album name, which stays in Name as well.
    EXPECT_EQ(p.DiscEntry, 1);
    EXPECT_EQ(p.Name, QStringLiteral("Live (disc 1: Berlin)"));
    p.Year.Text = QStringLiteral("1987");
    // Setting the text alone isn't enough: with the red mark still on, Apply would leave the year
    // out.
    p.Year.Red = false;
    ASSERT_TRUE(p.Apply());
    EXPECT_EQ(Years(), QStringLiteral("1987,1987"));
    EXPECT_EQ(p.TitlesChanged, 2);
    // Text that isn't a number is no error; Apply succeeds and stores 0 in both titles.
    p.Year.Text = QStringLiteral("abc");
    ASSERT_TRUE(p.Apply());
    EXPECT_EQ(Years(), QStringLiteral("0,0"));
    // A library filter without titles keeps the album's own name.
    TAlbumProperties filtered(*m);
    filtered.Load(10, 77);
    EXPECT_EQ(filtered.Name, QStringLiteral("Live (disc 1: Berlin)"));
    ASSERT_TRUE(filtered.Apply());
    EXPECT_EQ(Scalar(QStringLiteral("select albumname from album where albumid = 10 and main = 1 and deleted = 0")),
              QStringLiteral("Live (disc 1: Berlin)"));
    // Reviewed, complete, comment and album artist; a rename.
    p.Comment = QStringLiteral("Notiz");
    p.Complete = true;
    p.Reviewed = true;
    p.AlbumArtist = QStringLiteral("Anna & Co");
    // Exchanges only the number and keeps the disc title: "disc 1: Berlin" becomes "disc 2:
    // Berlin".
    p.Name = TAlbumProperties::NameWithDisc(p.Name, 2);
    ASSERT_TRUE(p.Apply());
    // Looks the album up by p.AlbumID instead of the fixed 10, so the check follows the object
    // should the rename lead to another id. Reviewed and complete are read without a separator,
    // hence "11".
    EXPECT_EQ(Scalar(QStringLiteral("select albumname || '|' || albumcomment || '|' || reviewed || complete || '|' || albumartist from album "
                                    "where albumid = %1 and main = 1 and deleted = 0").arg(p.AlbumID)),
              QStringLiteral("Live (disc 2: Berlin)|Notiz|11|Anna & Co"));
}

TEST_F(Props, DiscNamesAndAlbumCounts)
{
    // Disc 0 removes the whole bracket, the disc title included.
    EXPECT_EQ(TAlbumProperties::NameWithDisc(QStringLiteral("Live (disc 1: Berlin)"), 0), QStringLiteral("Live"));
    EXPECT_EQ(TAlbumProperties::NameWithDisc(QStringLiteral("Best Of (disc 1)"), 3), QStringLiteral("Best Of (disc 3)"));
    // Names that differ only in the disc number count as one album with several CDs; other names
    // give a plain number, as the next check shows.
    EXPECT_EQ(AlbumCountText({QStringLiteral("Hits (disc 1)"), QStringLiteral("Hits (disc 2)")}), QStringLiteral("1 Album, 2 CDs"));
    EXPECT_EQ(AlbumCountText({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("2"));
    EXPECT_EQ(AlbumCountText({}), QStringLiteral("0"));
}

TEST_F(Props, ArtistApplyRules)
{
    Exec(QStringLiteral("update artist set defaultgenre = 'Pop' where artistid = 1"));
    // One title without a genre and one with its own, to tell filling from overwriting.
    const int empty = T(QStringLiteral("2000"), QString());
    const int own = T(QStringLiteral("2000"), QStringLiteral("Jazz"));
    TArtistProperties a(*m);
    a.Load(1, 1, -1);
    EXPECT_EQ(a.Genre, QStringLiteral("Pop"));
    a.ForceSampler = true;
    a.Genre.clear();
    // With ForceSampler on, an empty genre is refused. Apply returns the message for the user.
    EXPECT_EQ(a.Apply(), QStringLiteral("Das Genre darf bei diesen Einstellungen nicht leer sein."));
    EXPECT_TRUE(a.ForceGenre);
    // Only the comment: no rename, no genre fill.
    TArtistProperties b(*m);
    // Loads again into a second object, because the first one still holds the refused settings.
    b.Load(1, 1, -1);
    b.Comment = QStringLiteral("Notiz");
    EXPECT_TRUE(b.Apply().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select coalesce(genre, '') from title where trackid = %1 and main = 1 and deleted = 0").arg(empty)), QString());
    // A new default genre fills the empty title and keeps the other.
    b.Genre = QStringLiteral("Rock");
    EXPECT_TRUE(b.Apply().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select genre from title where trackid = %1 and main = 1 and deleted = 0").arg(empty)), QStringLiteral("Rock"));
    // The default genre only goes where nothing stands, so Jazz survives the change from Pop to
    // Rock.
    EXPECT_EQ(Scalar(QStringLiteral("select genre from title where trackid = %1 and main = 1 and deleted = 0").arg(own)), QStringLiteral("Jazz"));
    b.Name = QStringLiteral("Anne");
    EXPECT_TRUE(b.Apply().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select artistname from artist where artistid = %1 and main = 1 and deleted = 0").arg(b.ArtistID)),
              QStringLiteral("Anne"));
}

TEST(FolderCondition, IdListsAndChunks)
{
    // An empty list still gives a condition, on id -2. Without any condition the query would let
    // every album through.
    EXPECT_EQ(AlbumIdCondition({}), QStringLiteral(" and album.albumid = -2 "));
    EXPECT_EQ(AlbumIdCondition({3, 5}), QStringLiteral(" and album.albumid in (3,5) "));
    auto ids = [](int n) {
        QList<int> l;
        for (int i = 1; i <= n; ++i)
            l << i;
        return l;
    };
    // Up to 1000 ids stay in one list, and longer lists are cut into chunks of 800. The rest may
    // be slightly larger: 1605 leaves 805, which stays whole, while 1610 leaves 810, which is cut
    // into 800 and 10.
    struct {
        int n;
        QList<int> chunks;
    } cases[] = {{1000, {1000}}, {1001, {800, 201}}, {1605, {800, 805}}, {1610, {800, 800, 10}}};
    for (const auto& c : cases) {
        const QString cond = AlbumIdCondition(ids(c.n));
        // A single list comes without the outer brackets and the "or", so the checks below don't
        // apply to it.
        if (c.chunks.size() == 1) {
            EXPECT_TRUE(cond.startsWith(QStringLiteral(" and album.albumid in (1,2,")));
            continue;
        }
        EXPECT_TRUE(cond.startsWith(QStringLiteral(" and ( album.albumid in (1,"))) << c.n;
        EXPECT_TRUE(cond.endsWith(QStringLiteral(") )"))) << c.n;
        // Each chunk is its own "in" list joined by "or", so the split gives one part per chunk.
        const QStringList parts = cond.split(QStringLiteral(" or "));
        ASSERT_EQ(parts.size(), c.chunks.size()) << c.n;
        // A chunk of n ids contains n - 1 commas.
        for (int i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts.at(i).count(QLatin1Char(',')) + 1, c.chunks.at(i)) << c.n << " chunk " << i;
    }
}

TEST_F(Props, FolderApply)
{
    Exec(QStringLiteral("delete from folders where folderid <> 1"));
    // IncludeArtist and IncludeAlbum are both 0, the state in which subcategories must not lead to
    // a preview.
    Exec(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, IncludeArtist, IncludeAlbum, deleted) values (5, 'Jazz', 1, 0, 0, 0)"));
    Exec(QStringLiteral("update album set folderid = 5 where albumid = 10"));
    // A title in the folder, so that the count of preview rows below could be something other than
    // 0.
    T(QStringLiteral("2000"));
    TFolderProperties f(*m);
    f.Load(5, -1);
    EXPECT_EQ(f.Name, QStringLiteral("Jazz"));
    // Subcategories while artist and album are off: stored, but no preview.
    f.Subcategories = true;
    EXPECT_TRUE(f.Apply().isEmpty());
    // The part after the bar is empty and not "null", so OverrideMask is stored as an empty
    // string.
    EXPECT_EQ(Scalar(QStringLiteral("select Subcategories || '|' || coalesce(OverrideMask, 'null') from folders where folderid = 5")), QStringLiteral("1|"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 1")), QStringLiteral("0"));
    // A name of blanks only counts as empty.
    f.Name = QStringLiteral("  ");
    EXPECT_EQ(f.Apply(), QStringLiteral("Name darf nicht leer sein!"));
    f.Name = QStringLiteral("Jazz");
    // A mask with ".." is refused by an exception, and Userdefined stays off.
    EXPECT_THROW(f.SetUserMask(QStringLiteral("%Artist%/../x")), EMelomark);
    EXPECT_FALSE(f.Userdefined);
    f.Sampler = true;
    EXPECT_TRUE(f.Apply().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select SamplerFolder from folders where folderid = 5")), QStringLiteral("1"));
    // The sampler setting of the folder is passed on to the albums in it.
    EXPECT_EQ(Scalar(QStringLiteral("select sampler from album where albumid = 10 and main = 1 and deleted = 0")), QStringLiteral("1"));
    // Folder -1 stands for the whole library: it has a fixed name and can't be edited.
    TFolderProperties root(*m);
    root.Load(-1, -1);
    EXPECT_EQ(root.Name, QStringLiteral("Meine Musik"));
    EXPECT_TRUE(root.ReadOnly);
}

TEST_F(Props, TitleValuesAcrossSeveralTitles)
{
    const int a = T(QStringLiteral("2001"), QString());
    const int b = T(QStringLiteral("1999"), QStringLiteral("Rock"));
    const int c = T(QStringLiteral("0"));
    Exec(QStringLiteral("update title set rating = 50 where trackid = %1").arg(a));
    TTitleValues va, vb, vc;
    ASSERT_TRUE(ReadTitleValues(a, va));
    ASSERT_TRUE(ReadTitleValues(b, vb));
    ASSERT_TRUE(ReadTitleValues(c, vc));
    TTitleProperties p;
    p.SetTrack(va);
    EXPECT_EQ(p.RatingEntry, 5);
    // The first title is added again after SetTrack, yet the caption below still counts three
    // titles: t1 and two more.
    for (const auto& v : {va, vb, vc})
        p.AddTrack(v);
    // Of 2001, 1999 and 0 the smallest real year is shown; the 0 is passed over.
    EXPECT_EQ(p.Fields[TTitleProperties::fYear].Text, QStringLiteral("1999"));
    EXPECT_TRUE(p.Fields[TTitleProperties::fYear].Red);
    // The first title has no genre, so the next one's is shown. The field is red because the
    // titles differ.
    EXPECT_EQ(p.Fields[TTitleProperties::fGenre].Text, QStringLiteral("Rock"));
    EXPECT_TRUE(p.Fields[TTitleProperties::fGenre].Red);
    EXPECT_EQ(p.Caption(), QStringLiteral("Eigenschaften von t1 (und 2 weitere)"));
    EXPECT_FALSE(p.IsModified());
    // Without an edit nothing is written, although the titles differ in year and genre.
    EXPECT_EQ(p.Apply(*m, {a, b, c}), 0);
    // Typing the first title's value back into a red field still writes it to all.
    p.Edit(TTitleProperties::fYear, QStringLiteral("2001"));
    EXPECT_TRUE(p.IsModified());
    // Only two titles change, as the first already has the year 2001.
    EXPECT_EQ(p.Apply(*m, {a, b, c}), 2);
    EXPECT_EQ(Years(), QStringLiteral("2001,2001,2001"));
    // Entries run against the rating: 50 is entry 5, and 45, which lies between two steps, goes to
    // entry 6. Entry 10 is no rating at all.
    EXPECT_EQ(TTitleProperties::RatingToEntry(45), 6);
    // The decimal comma comes from the default locale, which holds for the whole process and is
    // therefore set back right after the check.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(TTitleProperties::RatingEntryText(5), QStringLiteral("2,5 Sterne"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(TTitleProperties::RatingEntryText(10), QStringLiteral("Keine Bewertung"));
    // The key drops the low quotation mark U+201A, which looks like a comma, and the line break.
    EXPECT_EQ(TTitleProperties::CommentKey(QStringLiteral("x") + QChar(0x201A) + QStringLiteral("\n")), QStringLiteral("x"));
}

TEST_F(Props, PathMaskPreview)
{
    // Backslashes become slashes, doubled ones become one, and those at either end go.
    EXPECT_EQ(TUserPathMask::CleanMask(QStringLiteral("\\%Genre%\\\\%Artist%\\")), QStringLiteral("%Genre%/%Artist%"));
    Exec(QStringLiteral("update album set folderid = 1 where albumid = 10"));
    Album(11, 1, QStringLiteral("Live (disc 2: Berlin)"));
    for (int i = 0; i < 15; ++i)
        T(QStringLiteral("2000"));
    for (int i = 0; i < 15; ++i)
        Title(1, 11, QStringLiteral("u%1").arg(i), i + 1);
    TUserPathMask mask;
    // A fixed seed makes the choice of samples repeatable.
    mask.Seed = 7;
    mask.LoadSamples(1);
    // The folder has only 30 titles, so the list is filled up to 100. Indexes 0 to 29 are real
    // titles, and the made-up ones from 30 on have the TrackID "-1".
    ASSERT_EQ(mask.Samples.size(), 100);
    EXPECT_EQ(mask.Samples.at(29).TrackID.toInt() > 0, true);
    EXPECT_EQ(mask.Samples.at(30).TrackID, QStringLiteral("-1"));
    ASSERT_TRUE(mask.UpdatePreview(QStringLiteral("%Artist%\\%Album%")));
    const QStringList lines = mask.Lines();
    // Both discs share one album folder.
    EXPECT_TRUE(lines.contains(QStringLiteral("Anna"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Live")).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // The names must rise strictly without regard to case, which also rules out two equal folders
    // side by side.
    for (int i = 1; i < mask.Root.Children.size(); ++i)
        EXPECT_LT(mask.Root.Children[i - 1].Name.compare(mask.Root.Children[i].Name, Qt::CaseInsensitive), 0);
    EXPECT_FALSE(mask.UpdatePreview(QStringLiteral("%Artist%/../%Album%")));
    EXPECT_FALSE(mask.Error.isEmpty());
}

} // namespace
