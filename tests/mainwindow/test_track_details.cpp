// The track-details panel without widgets: field texts for none, one and
// several titles, the changes a save collects, and saves against a library of
// small MP3 files (title rename, album case only, reassign, bad numbers).
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/ImportTestUtil.h"
#include "import/Merge.h"
#include "import/MergeServices.h"
#include "mainwindow/TrackDetails.h"
#include "tags/MP3List.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the track-details panel in two layers. The first works on one in-memory title:
// TrackDetailTexts turns it into field texts, TTrackDetailEdits::From takes those over as the
// panel's edits, and CollectTrackDetailChanges compares the edits with the title to say what a
// save has to write. The second layer imports freshly encoded MP3 files into a test library, loads
// a title back by its id and runs SaveTrackDetails on it. There the result flags, the item itself
// and the database rows are compared, since a save has to bring all three into step.
TMP3Item sampleItem()
{
    TMP3Item t;
    t.ArtistName = QStringLiteral("ABBA");
    t.AlbumName = QStringLiteral("Gold");
    t.TrackName = QStringLiteral("Waterloo");
    t.TrackNumber = 3;
    t.Genre = QStringLiteral("Pop");
    t.Year = 1974;
    t.OrigYear = 0;
    t.Composer = QStringLiteral("Andersson");
    t.Bitrate = 128;
    t.EstimatedBitrate = 100;
    t.ChannelMode = 0;
    t.FileType = "MP3";
    t.PlayCount = 0;
    t.TrackID = 7;
    return t;
}

} // namespace

TEST(TrackDetailTexts, NoneOneAndSeveralTitles)
{
    const TMP3Item t = sampleItem();
    // Only a count of exactly 1 shows the item's own values. The last row passes an item with a
    // count of 0 and still expects the placeholder for several titles and a read-only panel; a
    // null item gives empty texts instead.
    struct Case {
        const TMP3Item* item;
        int selected;
        bool readOnly;
        const char* artist;
        const char* year;
        bool expectReadOnly;
    } cases[] = {
        {nullptr, 0, false, "", "", true},
        {&t, 1, false, "ABBA", "1974", false},
        {&t, 1, true, "ABBA", "1974", true},
        {&t, 2, false, "<Mehrere Dateien>", "", true},
        {&t, 0, false, "<Mehrere Dateien>", "", true},
    };
    for (const Case& c : cases) {
        const TTrackDetailTexts x = TrackDetailTexts(c.item, c.selected, c.readOnly);
        EXPECT_EQ(x.Text(QStringLiteral("sArtist")), QString::fromUtf8(c.artist)) << c.selected << c.readOnly;
        EXPECT_EQ(x.Text(QStringLiteral("sYear")), QLatin1String(c.year));
        EXPECT_EQ(x.ReadOnly, c.expectReadOnly);
        // The field list has the same length in all five cases, even without an item. A field
        // added to or taken from the panel has to change this number.
        EXPECT_EQ(x.Fields.size(), 22);
    }
}

TEST(TrackDetailTexts, FieldTextsOfOneTitle)
{
    TMP3Item t = sampleItem();
    // Featuring and tags are handed in as arguments; the item does not supply them here. The calls
    // further down leave both out.
    const TTrackDetailTexts x = TrackDetailTexts(&t, 1, false, QStringLiteral("Benny"), QStringLiteral("Party"));
    EXPECT_EQ(x.Text(QStringLiteral("sAlbum")), QStringLiteral("Gold"));
    EXPECT_EQ(x.Text(QStringLiteral("sTrackNumber")), QStringLiteral("3"));
    EXPECT_EQ(x.Text(QStringLiteral("sTrackName")), QStringLiteral("Waterloo"));
    EXPECT_EQ(x.Text(QStringLiteral("sOrgYear")), QString()) << "0 is shown empty";
    EXPECT_EQ(x.Text(QStringLiteral("sFeaturing")), QStringLiteral("Benny"));
    EXPECT_EQ(x.Text(QStringLiteral("sTags")), QStringLiteral("Party"));
    EXPECT_EQ(x.Text(QStringLiteral("lType2")), QStringLiteral("MP3"));
    EXPECT_EQ(x.Text(QStringLiteral("lLastPlayed")), QStringLiteral("(noch nie)"));
    EXPECT_FALSE(x.PlayCountShown);
    // The texts are built anew after this change, because x was made while the count was still 0.
    t.PlayCount = 2;
    EXPECT_TRUE(TrackDetailTexts(&t, 1, false).PlayCountShown);
    EXPECT_EQ(TrackDetailTexts(&t, 1, false).Text(QStringLiteral("lPlayCount")), QStringLiteral("2 mal gespielt"));
}

TEST(TrackDetailTexts, BitrateWithTheCorrectedBitrate)
{
    // The corrected bitrate appears once it is far enough from the nominal one: 128 - 114 = 14
    // leaves it out, 128 - 113 = 15 shows it. An estimate of 0 adds nothing, as the vbr row shows,
    // although 192 and 0 lie far apart.
    struct Case {
        int bitrate;
        bool vbr;
        int estimated;
        const char* text;
    } cases[] = {
        {128, false, 100, "128 kbit/s (Korrigierte Bitrate: 100)"},
        {128, false, 114, "128 kbit/s"},
        {128, false, 113, "128 kbit/s (Korrigierte Bitrate: 113)"},
        {192, true, 0, "192 kbit/s vbr"},
        {0, false, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitrateText(c.bitrate, c.vbr, c.estimated), QString::fromUtf8(c.text)) << c.bitrate << " " << c.estimated;
}

TEST(TrackDetailChanges, CollectedAsTable)
{
    const TMP3Item t = sampleItem();
    // Title, album and artist put no name into the list; they raise a flag, since a save renames
    // or reassigns for them. The numeric fields drop a text that is no number, so "abc" as a year
    // is no change at all.
    struct Case {
        const char* field;
        const char* text;
        const char* names; // joined by ","
        bool rename, move;
    } cases[] = {
        {"sYear", "1975", "ID3Year", false, false},
        {"sYear", "abc", "", false, false},
        {"sOrgYear", "1970", "ID3OrigYear", false, false},
        {"sOrgYear", "x", "", false, false},
        {"sTrackNumber", "4", "TRACKNUMBER", false, false},
        {"sTrackNumber", "four", "", false, false},
        {"sGenre", "Rock", "GENRE", false, false},
        {"sComposer", "Ulvaeus", "COMPOSER", false, false},
        {"sRemixOf", "DJ", "RemixArtist", false, false},
        {"sComment", "nice", "Comment", false, false},
        {"sTrackName", "SOS", "", true, false},
        {"sAlbum", "GOLD", "", false, true},
        {"sArtist", "Abba", "", false, true},
    };
    for (const Case& c : cases) {
        // Fresh edits for each row, so that a change from one case does not show up in the next.
        TTrackDetailEdits e = TTrackDetailEdits::From(TrackDetailTexts(&t, 1, false));
        ASSERT_TRUE(e.SetField(QLatin1String(c.field), QString::fromUtf8(c.text)));
        const TTrackDetailChanges ch = CollectTrackDetailChanges(t, e);
        EXPECT_EQ(ch.Names.join(QLatin1Char(',')), QLatin1String(c.names)) << c.field << "=" << c.text;
        EXPECT_EQ(ch.RenameTitle, c.rename) << c.field;
        EXPECT_EQ(ch.ArtistOrAlbum, c.move) << c.field;
    }
    // The sample's original year is 0 but shown as an empty text. The comparison has to treat the
    // two as equal, or an untouched panel would report a change.
    const TTrackDetailEdits same = TTrackDetailEdits::From(TrackDetailTexts(&t, 1, false));
    EXPECT_FALSE(CollectTrackDetailChanges(t, same).Any()) << "the unchanged panel saves nothing";
}

namespace {

// Library fixture for the save tests: makes tagged MP3 files, imports them through one TMerge and
// saves single-field edits. When Ready() is false, SetUp returns before m is created, so each test
// asks Ready() again before it uses m.
struct DetailSaves : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        if (!Ready())
            return;
        InstallMergeServices();
        m = std::make_unique<TMerge>();
    }
    int Import(const QString& artist, const QString& album, const QString& title)
    {
        // The counter goes up here once, and the lines below reuse its value for the tone and the
        // MP3 name. The first import gets 300 + 40 * 1 = 340 Hz, the second 380 Hz, so two imports
        // never have the same sound.
        const QString wav = dir + QStringLiteral("/%1.wav").arg(++n);
        // EXPECT and not ASSERT throughout this method: a fatal assertion returns without a value,
        // which a function returning int does not allow.
        EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "0.5", "sine", QString::number(300 + 40 * n)}).exitCode, 0);
        const QString out = dir + QStringLiteral("/src/%1.mp3").arg(n);
        QDir().mkpath(QFileInfo(out).path());
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title, wav, out}).exitCode, 0);
        EXPECT_TRUE(m->ImportFile(out, nullptr, false));
        return m->LastTitleID;
    }
    // Takes ownership of the raw pointer. The tests check it for null before they use it.
    std::unique_ptr<TMP3Item> Item(int id) { return std::unique_ptr<TMP3Item>(TMP3Item::CreateFromTrackID(id)); }
    // Changes one field and leaves the others as the item shows them. The item is passed by
    // reference and updated by the save, so a test that needs an old value has to read it before
    // this call.
    TTrackDetailSaveResult Save(TMP3Item& item, const char* field, const QString& text)
    {
        TTrackDetailEdits e = TTrackDetailEdits::From(TrackDetailTexts(&item, 1, false));
        e.SetField(QLatin1String(field), text);
        return SaveTrackDetails(*m, item, e);
    }
    std::unique_ptr<TMerge> m;
    int n = 0;
};

} // namespace

TEST_F(DetailSaves, TitleRename)
{
    if (!Ready())
        return;
    const int id = Import(QStringLiteral("ABBA"), QStringLiteral("Gold"), QStringLiteral("Waterloo"));
    auto item = Item(id);
    ASSERT_TRUE(item);
    const TTrackDetailSaveResult r = Save(*item, "sTrackName", QStringLiteral("SOS"));
    EXPECT_TRUE(r.TitleRenamed);
    // Looks the title up by the id in the result, not by the imported one.
    EXPECT_EQ(importtest::Scalar(QStringLiteral("select TrackName from title where trackid = %1 and deleted = 0").arg(r.TrackId)), QStringLiteral("SOS"));
}

TEST_F(DetailSaves, AlbumCaseOnlyRenamesTheAlbumInPlace)
{
    if (!Ready())
        return;
    const int id = Import(QStringLiteral("ABBA"), QStringLiteral("Gold"), QStringLiteral("Waterloo"));
    auto item = Item(id);
    ASSERT_TRUE(item);
    // Kept from before the save, to show that a change of case stays on the same album id.
    const int album = item->AlbumID;
    const TTrackDetailSaveResult r = Save(*item, "sAlbum", QStringLiteral("GOLD"));
    EXPECT_TRUE(r.AlbumRenamed);
    EXPECT_FALSE(r.Reassigned);
    EXPECT_EQ(item->AlbumID, album);
    // Sorting by preview descending picks the row with the higher preview value, should two rows
    // exist for this album.
    EXPECT_EQ(importtest::Scalar(QStringLiteral("select albumname from album where albumid = %1 and deleted = 0 order by preview desc limit 1").arg(album)),
              QStringLiteral("GOLD"));
}

TEST_F(DetailSaves, AnotherAlbumReassignsTheTitle)
{
    if (!Ready())
        return;
    const int id = Import(QStringLiteral("ABBA"), QStringLiteral("Gold"), QStringLiteral("Waterloo"));
    // Creates the album that the first title moves to; its own id is not needed.
    Import(QStringLiteral("ABBA"), QStringLiteral("Arrival"), QStringLiteral("Dancing Queen"));
    auto item = Item(id);
    ASSERT_TRUE(item);
    // Read before the save, which writes the new album id into the same item.
    const int oldAlbum = item->AlbumID;
    const TTrackDetailSaveResult r = Save(*item, "sAlbum", QStringLiteral("Arrival"));
    EXPECT_TRUE(r.Reassigned);
    EXPECT_NE(item->AlbumID, oldAlbum);
    EXPECT_EQ(importtest::Scalar(QStringLiteral("select albumid from title where trackid = %1 and deleted = 0 order by preview desc limit 1").arg(r.TrackId)),
              QString::number(item->AlbumID));
}

TEST_F(DetailSaves, NonNumericYearAndNumberWriteNothing)
{
    if (!Ready())
        return;
    const int id = Import(QStringLiteral("ABBA"), QStringLiteral("Gold"), QStringLiteral("Waterloo"));
    // The encoder was given no year and no track number, so known values are set directly in the
    // table. This has to happen before the item is loaded, or it would not carry them.
    importtest::Exec(QStringLiteral("update title set ID3Year = 1974, tracknumber = 3 where trackid = %1").arg(id));
    auto item = Item(id);
    ASSERT_TRUE(item);
    // Two bad fields go into one save here; the Save helper can set just one.
    TTrackDetailEdits e = TTrackDetailEdits::From(TrackDetailTexts(item.get(), 1, false));
    e.Year = QStringLiteral("nineteen");
    e.TrackNumber = QStringLiteral("x");
    const TTrackDetailSaveResult r = SaveTrackDetails(*m, *item, e);
    EXPECT_FALSE(r.PropertiesChanged);
    EXPECT_EQ(item->Year, 1974);
    // Joins both columns into one value, so a single query shows that neither was touched.
    EXPECT_EQ(importtest::Scalar(QStringLiteral("select ID3Year || '|' || tracknumber from title where trackid = %1 and deleted = 0").arg(id)),
              QStringLiteral("1974|3"));
}

TEST_F(DetailSaves, ANumericYearIsWritten)
{
    if (!Ready())
        return;
    const int id = Import(QStringLiteral("ABBA"), QStringLiteral("Gold"), QStringLiteral("Waterloo"));
    auto item = Item(id);
    ASSERT_TRUE(item);
    const TTrackDetailSaveResult r = Save(*item, "sYear", QStringLiteral("1976"));
    EXPECT_TRUE(r.PropertiesChanged);
    // The item in memory has to follow the save too, not just the row read below.
    EXPECT_EQ(item->Year, 1976);
    EXPECT_EQ(importtest::Scalar(QStringLiteral("select ID3Year from title where trackid = %1 and deleted = 0 order by preview desc limit 1").arg(r.TrackId)),
              QStringLiteral("1976"));
}
