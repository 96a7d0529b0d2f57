// Reading through the second back end: precedence of the tag items, rating
// maps, genres and the other conversions, over fixtures tagged by mutagen.
#include <gtest/gtest.h>

#include "test_ag3_util.h"
#include <QFileInfo>

using namespace tagtest;
using namespace ag3test;

namespace {

// Gives each test its own start: a fresh folder and the default settings. Tests in this group may
// therefore leave changed settings behind, because the next SetUp puts the defaults back.
struct Ag3Read : ::testing::Test {
    QString dir;
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies need no check for
        // mutagen.
        if (!HaveMutagen())
            GTEST_SKIP() << "mutagen missing";
        dir = mmktest::FreshDir(QStringLiteral("ag3read"));
        SetTagSettings(Defaults());
    }
    // A fresh MP3 with only the frames the python code adds (ID3v2 version v).
    QString Mp3(const QString& name, const QString& frames, int version = 3)
    {
        // An empty path is handed on as it is, and the tests check for it and skip.
        const QString f = MakeFixture(Kind::Mp3, dir, name);
        if (f.isEmpty())
            return f;
        // The frames text is put between a fixed head and the save call, so it must consist of
        // whole Python lines that work on t. A frame class not in the import list has to be added
        // there first. The script uses sys without importing it and so relies on Mutagen for that.
        Mutagen(QStringLiteral("from mutagen.id3 import ID3, TPE1, TPE2, TPE3, TPE4, TIT2, TALB, COMM, TCMP, TDRC, TYER, TORY, TCON, TPOS, TRCK, TBPM, TXXX, TCOM, POPM, USLT, APIC\nt = ID3()\n") + frames
                    + QStringLiteral("\nt.save(sys.argv[1], v2_version=int(sys.argv[2]))\n"),
                f, {QString::number(version)});
        return f;
    }
};

} // namespace

TEST(Ag3Tables, PopularimeterBytes)
{
    // The ranges follow each other without a gap from 0 to 255, so the loop below checks every
    // byte. The ratings do not rise steadily: 29 gives 30 but 30 gives 10, and 133 gives 60 but
    // 134 gives 50. Ranges can therefore not be merged or replaced by a formula that only rises.
    const struct { int from, to, rating; } table[] = {
        {0, 0, 0}, {1, 1, 20}, {2, 8, 0}, {9, 18, 10}, {19, 28, 20}, {29, 29, 30}, {30, 39, 10}, {40, 49, 20},
        {50, 59, 30}, {60, 69, 40}, {70, 90, 30}, {91, 113, 40}, {114, 123, 50}, {124, 133, 60}, {134, 141, 50},
        {142, 167, 60}, {168, 191, 70}, {192, 218, 80}, {219, 247, 90}, {248, 255, 100},
    };
    for (const auto& row : table)
        for (int v = row.from; v <= row.to; ++v)
            EXPECT_EQ(TID3AccessAG3::PopularimeterToRating(v), row.rating) << "POPM " << v;
    // Every rating the writer produces reads back as itself.
    for (int r = 0; r <= 100; r += 10)
        EXPECT_EQ(TID3AccessAG3::PopularimeterToRating(TID3AccessAG3::RatingToPopularimeter(r)), r) << r;
    // The index is the rating divided by ten: entry 8 is 196, the byte written for rating 80, and
    // 196 lies in the range that reads as 80.
    const int bytes[] = {0, 13, 23, 54, 64, 118, 128, 186, 196, 242, 252};
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(TID3AccessAG3::RatingToPopularimeter(i * 10), bytes[i]);
}

TEST(Ag3Tables, WmaSharedRatingAndGenresAndVersions)
{
    // Mostly pairs on both sides of a step: 10 gives 20 and 11 gives 40, 30 gives 40 and 31 gives
    // 60, 85 gives 80 and 86 gives 100. A value of -1 counts as 100 here, not as a missing rating.
    const std::pair<int, int> shared[] = {{0, 0}, {1, 20}, {10, 20}, {11, 40}, {25, 40}, {30, 40}, {31, 60}, {50, 60},
                                          {60, 60}, {61, 80}, {75, 80}, {85, 80}, {86, 100}, {99, 100}, {-1, 100}};
    for (const auto& [v, r] : shared)
        EXPECT_EQ(TID3AccessAG3::WmaSharedRatingToRating(v), r) << v;
    // Writing is coarser than the rating itself: 20 and 30 both become "1", which reads back as
    // 20. The result is text, not a number.
    const std::pair<int, const char*> out[] = {{0, "0"}, {20, "1"}, {30, "1"}, {40, "25"}, {60, "50"}, {80, "75"}, {100, "99"}};
    for (const auto& [r, v] : out)
        EXPECT_EQ(TID3AccessAG3::RatingToWmaSharedRating(r), QLatin1String(v)) << r;

    EXPECT_EQ(TID3AccessAG3::GenreIDOf(QStringLiteral("Rock")), 17);
    // The search ignores case. Since 0 is a real genre, 255 is the answer for a name that is not
    // found.
    EXPECT_EQ(TID3AccessAG3::GenreIDOf(QStringLiteral("blues")), 0);
    EXPECT_EQ(TID3AccessAG3::GenreIDOf(QStringLiteral("psychadelic")), TID3AccessAG3::GenreIDOf(QStringLiteral("Psychedelic")));
    // Needed beside the line before, which would also hold if both spellings were unknown and gave
    // 255.
    EXPECT_NE(TID3AccessAG3::GenreIDOf(QStringLiteral("Psychedelic")), 255);
    EXPECT_EQ(TID3AccessAG3::GenreIDOf(QStringLiteral("no such genre")), 255);
    EXPECT_EQ(TID3AccessAG3::GenreNameOf(0), QStringLiteral("Blues"));
    EXPECT_FALSE(TID3AccessAG3::GenreNameOf(147).isEmpty());
    EXPECT_TRUE(TID3AccessAG3::GenreNameOf(148).isEmpty()) << "only the list up to 147 counts";
    EXPECT_TRUE(TID3AccessAG3::GenreNameOf(-1).isEmpty());

    EXPECT_EQ(GetPictureTypeIdent(17), QStringLiteral("Finish"));
    // ID3v2 defines the picture types 0 to 20, so 21 shows what a number past the end gives.
    EXPECT_EQ(GetPictureTypeIdent(21), QStringLiteral("Other"));
    EXPECT_EQ(GetPictureTypeIdent(2), QStringLiteral("Icon"));
}

// Works without a file: the setters act on the object, and the stored format is looked up when the
// encoding changes.
TEST(Ag3Tables, SettersAndEncodingModes)
{
    TTagSettings s = Defaults();
    s.ID3V2_Format = 0;
    SetTagSettings(s);
    TID3AccessAG3 a(2, 1);
    // 25 and 35 lie halfway between two steps of ten. The results 20 and 40 show that a half goes
    // to the even step.
    a.SetRating(25);
    EXPECT_EQ(a.Rating, 20);
    a.SetRating(35);
    EXPECT_EQ(a.Rating, 40);
    // The object was made with format 2; encoding 3 lifts it to 3.
    a.SetID3V2Encoding(3);
    EXPECT_EQ(a.ID3V2Format, 3);
    a.SetID3V2Encoding(1);
    EXPECT_EQ(a.ID3V2Format, 2) << "a stored format 0 gives ID3v2.3";
    s.ID3V2_Format = 1;
    SetTagSettings(s);
    // Going through encoding 3 first sets the format to 3, so the 1 found after the next call must
    // come from the settings stored just before. The object was made earlier and still follows the
    // new settings.
    a.SetID3V2Encoding(3);
    a.SetID3V2Encoding(0);
    EXPECT_EQ(a.ID3V2Format, 1) << "the stored format comes back";
    // The setters above may have marked the object as changed, so the flag is cleared first. An
    // empty caption is then enough to set it again.
    a.Modified = false;
    a.SetMoreArtistsCaption(QString());
    EXPECT_TRUE(a.Modified) << "the caption always counts as a change";
    // This test has no fixture class to reset the settings, so it puts them back itself.
    SetTagSettings(Defaults());
}

TEST_F(Ag3Read, ArtistsCommentsAndCompilation)
{
    // Four comment frames that differ by description. The one named ITUNESCOMPILATION does double
    // duty: its 1 sets the compilation flag and also appears in the joined comment.
    const QString two = Mp3(QStringLiteral("two"),
                            QStringLiteral("t.add(TPE1(encoding=1, text=['B']))\n"
                                           "t.add(COMM(encoding=1, lang='eng', desc='', text=['x']))\n"
                                           "t.add(COMM(encoding=1, lang='eng', desc='d2', text=['y']))\n"
                                           "t.add(COMM(encoding=1, lang='eng', desc='own', text=['keep <MeloMK>a</MeloMK>']))\n"
                                           "t.add(COMM(encoding=1, lang='eng', desc='ITUNESCOMPILATION', text=['1']))\n"));
    if (two.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // An ID3v1 tag with artist A under the ID3v2 tag.
    Mutagen(QStringLiteral("from mutagen.id3 import ID3\nt = ID3(sys.argv[1])\nt.add(__import__('mutagen.id3').id3.TPE1(encoding=0, text=['B']))\n"
                           "t.save(sys.argv[1], v1=2, v2_version=3)\n"),
            two);
    auto a = Open(two);
    ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
    EXPECT_EQ(a->TagKind, AG3_KIND_ID3V2);
    EXPECT_EQ(a->Artist, QStringLiteral("B"));
    EXPECT_EQ(a->Comment, QStringLiteral("x\r\ny\r\n1")) << "comments joined, the block of the system left out";
    EXPECT_TRUE(a->Compilation);
    EXPECT_TRUE(a->Active) << "an MPEG file is active after reading";
    EXPECT_FALSE(a->Modified);

    // A frame described as Melomark is taken alone: the comment is z, without the x and the 0 of
    // the other frames. Both sources of the compilation flag say 0 here.
    const QString own = Mp3(QStringLiteral("own"),
                            QStringLiteral("t.add(COMM(encoding=1, lang='eng', desc='', text=['x']))\n"
                                           "t.add(COMM(encoding=1, lang='eng', desc='Melomark', text=['z']))\n"
                                           "t.add(COMM(encoding=1, lang='eng', desc='ITUNESCOMPILATION', text=['0']))\n"
                                           "t.add(TCMP(encoding=0, text=['0']))\n"));
    a = Open(own);
    EXPECT_EQ(a->Comment, QStringLiteral("z"));
    EXPECT_FALSE(a->Compilation);
}

TEST_F(Ag3Read, YearsGenresDiscsAndIds)
{
    // TORY holds 1970 beside the recording date, so an original year that slipped into Year would
    // show up as 1970 instead of 2004.
    const QString v24 = Mp3(QStringLiteral("v24"),
                            QStringLiteral("t.add(TDRC(encoding=0, text=['2004-05-06']))\n"
                                           "t.add(TCON(encoding=0, text=['Rock/Pop']))\n"
                                           "t.add(TPOS(encoding=0, text=['2/3']))\n"
                                           "t.add(TRCK(encoding=0, text=['7/12']))\n"
                                           "t.add(TBPM(encoding=0, text=['128']))\n"
                                           "t.add(TORY(encoding=0, text=['1970']))\n"
                                           "t.add(TXXX(encoding=1, desc='ORCHESTRA', text=['Orc']))\n"
                                           "t.add(TXXX(encoding=0, desc='MusicBrainz Artist Id', text=['abc-1']))\n"
                                           "t.add(TPE3(encoding=1, text=['Cond']))\n"
                                           "t.add(TPE4(encoding=1, text=['Remix']))\n"
                                           "t.add(TCOM(encoding=1, text=['Comp']))\n"),
                            4);
    if (v24.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    auto a = Open(v24);
    ASSERT_TRUE(a->Valid);
    EXPECT_EQ(a->Year, 2004) << "ID3v2.4 takes the year from TDRC";
    // Rock/Pop is no single genre name, yet it gives 17, the number of Rock.
    EXPECT_EQ(a->GenreID, 17);
    // A text of the form N/M fills two fields: 2/3 gives disc 2 of 3, and 7/12 gives track 7 of
    // 12.
    EXPECT_EQ(a->DiscNumber, 2);
    EXPECT_EQ(a->DiscCount, 3);
    EXPECT_EQ(a->TrackNumber, 7);
    EXPECT_EQ(a->TrackCount, 12);
    EXPECT_EQ(a->BPM, 128);
    EXPECT_EQ(a->Orchestra, QStringLiteral("Orc"));
    EXPECT_EQ(a->Conductor, QStringLiteral("Cond"));
    EXPECT_EQ(a->RemixArtist, QStringLiteral("Remix"));
    EXPECT_EQ(a->Composer, QStringLiteral("Comp"));
    EXPECT_EQ(a->MBArtistID, QByteArray("abc-1"));
    // -1 means that no rating was found. A popularimeter byte of 0 would give 0, so the two cases
    // stay apart.
    EXPECT_EQ(a->Rating, -1) << "no popularimeter: none read";
    EXPECT_TRUE(a->IsID3V24());

    const QString v23 = Mp3(QStringLiteral("v23"), QStringLiteral("t.add(TYER(encoding=0, text=['1999']))\n"), 3);
    a = Open(v23);
    EXPECT_EQ(a->Year, 1999);
    EXPECT_FALSE(a->IsID3V24());

    // An empty genre text with ID3v1 genre 0 gives Blues.
    const QString blues = Mp3(QStringLiteral("blues"), QStringLiteral("t.add(TIT2(encoding=0, text=['b']))\n"), 3);
    // Appends a bare ID3v1 tag: 3 bytes of mark, 124 zero bytes and the genre byte make the 128
    // bytes such a tag has. The ID3v2 tag has a title but no genre, so the number 0 must supply
    // the name.
    Mutagen(QStringLiteral("open(sys.argv[1], 'ab').write(b'TAG' + bytes(124) + bytes([0]))\n"), blues);
    a = Open(blues);
    EXPECT_EQ(a->GenreID, 0);
    EXPECT_EQ(a->Genre, QStringLiteral("Blues"));
}

TEST_F(Ag3Read, PopularimeterOwnersAndValues)
{
    const QString f = Mp3(QStringLiteral("popm"),
                          QStringLiteral("t.add(POPM(email='first', rating=255, count=3))\n"
                                         "t.add(POPM(email='second', rating=128, count=9))\n"));
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TTagSettings s = Defaults();
    // The settings must be in place before Open, which reads the rating. The list puts the owner
    // second in front, so its byte 128 wins and gives 60, although the file also holds 255 from
    // first.
    s.RatingsIn = {QStringLiteral("second"), QStringLiteral("first")};
    SetTagSettings(s);
    auto a = Open(f);
    EXPECT_EQ(a->Rating, 60);
    // The play count comes from the same frame as the rating: 9, not the 3 of the other owner.
    EXPECT_EQ(a->ReadPlayCounter, 9);
    EXPECT_EQ(a->ReadRating, 60);
    s.RatingsIn = {QStringLiteral("*")};
    SetTagSettings(s);
    a = Open(f);
    EXPECT_EQ(a->Rating, 100) << "with only the wildcard the first frame counts";
    s.RatingsIn = {QStringLiteral("nobody")};
    SetTagSettings(s);
    a = Open(f);
    EXPECT_EQ(a->Rating, -1) << "owners not listed are ignored";

    s.RatingsIn = {QStringLiteral("*")};
    SetTagSettings(s);
    // Checks some bytes of the conversion table again, this time through a real file. Each round
    // deletes the old popularimeter frames, so the wildcard finds just the new one.
    for (const auto& [byte, rating] : {std::pair{128, 60}, {196, 80}, {255, 100}, {1, 20}, {5, 0}}) {
        Mutagen(QStringLiteral("from mutagen.id3 import ID3, POPM\nt = ID3(sys.argv[1])\nt.delall('POPM')\n"
                               "t.add(POPM(email='a', rating=int(sys.argv[2]), count=0))\nt.save(sys.argv[1], v2_version=3)\n"),
                f, {QString::number(byte)});
        a = Open(f);
        EXPECT_EQ(a->Rating, rating) << "POPM " << byte;
    }
}

TEST_F(Ag3Read, WmaRatingsAndAttributes)
{
    const QString wma = MakeFixture(Kind::Wma, dir);
    if (wma.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // All cases use the same file, so the script first removes the three rating attributes and
    // then writes those whose argument is not a dash. The spaces around Album are there to be
    // trimmed by the reader.
    const QString setter = QStringLiteral(
        "from mutagen.asf import ASF\nf = ASF(sys.argv[1])\n"
        "for k in ['WM/SharedUserRating', 'SDB/Rating', 'WM/ProviderRating']:\n"
        "    if k in f.tags: del f.tags[k]\n"
        "if sys.argv[2] != '-': f.tags['WM/SharedUserRating'] = [__import__('mutagen.asf').asf.ASFDWordAttribute(int(sys.argv[2]))]\n"
        "if sys.argv[3] != '-': f.tags['SDB/Rating'] = [sys.argv[3]]\n"
        "if sys.argv[4] != '-': f.tags['WM/ProviderRating'] = [sys.argv[4]]\n"
        "f.tags['Author'] = ['Main Artist']\nf.tags['WM/AlbumTitle'] = ['  Album  ']\nf.tags['WM/PartOfSet'] = ['2/4']\n"
        "f.tags['WM/Composer'] = ['Comp']\nf.tags['ITUNESCOMPILATION'] = ['1']\nf.tags['WM/BEATSPERMINUTE'] = ['99']\n"
        "f.tags['Description'] = ['note <MeloMK>x</MeloMK>']\nf.save()\n");
    // A shared rating goes through the step table, so 75 gives 80. SDB/Rating 70 wins over it, but
    // SDB/Rating 50 gives way to it and the result is 80. A provider rating on its own is taken as
    // it stands.
    struct Case { const char *shared, *sdb, *provider; int rating; } cases[] = {
        {"99", "-", "-", 100}, {"75", "-", "-", 80}, {"50", "-", "-", 60}, {"25", "-", "-", 40}, {"1", "-", "-", 20},
        {"75", "70", "-", 70}, {"75", "50", "-", 80}, {"-", "-", "40", 40}, {"0", "-", "-", 0},
    };
    for (const Case& c : cases) {
        Mutagen(setter, wma, {QLatin1String(c.shared), QLatin1String(c.sdb), QLatin1String(c.provider)});
        auto a = Open(wma);
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        EXPECT_EQ(a->TagKind, AG3_KIND_WMA);
        EXPECT_EQ(a->Rating, c.rating) << c.shared << " " << c.sdb << " " << c.provider;
        EXPECT_EQ(a->Artist, QStringLiteral("Main Artist"));
        EXPECT_EQ(a->Album, QStringLiteral("Album"));
        EXPECT_EQ(a->DiscNumber, 2);
        EXPECT_EQ(a->DiscCount, 4);
        EXPECT_EQ(a->Composer, QStringLiteral("Comp"));
        EXPECT_TRUE(a->Compilation);
        EXPECT_EQ(a->BPM, 99);
        // Cutting out the marked block can leave the space that stood before it, so the comparison
        // trims the text.
        EXPECT_EQ(a->Comment.trimmed(), QStringLiteral("note"));
        EXPECT_FALSE(a->Active) << "only MPEG files become active on reading";
    }
}

TEST_F(Ag3Read, FlacOggAndMp4Items)
{
    const QString flac = MakeFixture(Kind::Flac, dir);
    const QString ogg = MakeFixture(Kind::Ogg, dir);
    const QString m4a = MakeFixture(Kind::M4a, dir);
    if (flac.isEmpty() || ogg.isEmpty() || m4a.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // Deletes the old tags, so that each run leaves just the items passed to it. Splitting at the
    // first equals sign alone lets a value contain further ones.
    const QString vorbis = QStringLiteral(
        "import mutagen\nf = mutagen.File(sys.argv[1])\nf.delete()\n"
        "for kv in sys.argv[2:]:\n    k, v = kv.split('=', 1)\n    f[k] = [v]\nf.save()\n");
    // Small numbers count as stars worth 20 each: 4 gives 80, 2.5 gives 50 and 3.5 gives 70. The
    // 60 is taken as it is, and an empty item gives 0, not the -1 of a missing rating.
    for (const auto& [text, rating] : {std::pair<const char*, int>{"4", 80}, {"2.5", 50}, {"60", 60}, {"", 0}, {"3.5", 70}}) {
        Mutagen(vorbis, flac, {QStringLiteral("RATING=") + QLatin1String(text), QStringLiteral("ARTIST=Solo"), QStringLiteral("DISCNUMBER=2/3")});
        auto a = Open(flac);
        ASSERT_TRUE(a->Valid);
        EXPECT_EQ(a->TagKind, AG3_KIND_FLAC);
        EXPECT_EQ(a->Rating, rating) << "FLAC RATING " << text;
        EXPECT_EQ(a->AlbumArtist, QStringLiteral("Solo")) << "without ALBUMARTIST the artist stands in";
        EXPECT_EQ(a->DiscNumber, 2);
        EXPECT_EQ(a->DiscCount, 3);
    }
    // Passes the same DISCNUMBER=2/3 as the FLAC case above, where the count became 3. The spaces
    // around the title must be gone after reading.
    Mutagen(vorbis, ogg, {QStringLiteral("DISCNUMBER=2/3"), QStringLiteral("RATING=70"), QStringLiteral("TITLE= T "), QStringLiteral("LYRICS=la")});
    auto a = Open(ogg);
    ASSERT_TRUE(a->Valid);
    EXPECT_EQ(a->TagKind, AG3_KIND_OGG);
    EXPECT_EQ(a->DiscNumber, 2);
    EXPECT_EQ(a->DiscCount, 1) << "the Ogg reader takes the count from DISCCOUNT (or DISCTOTAL), not from N/M";
    EXPECT_EQ(a->Rating, 70);
    EXPECT_EQ(a->Title, QStringLiteral("T"));
    EXPECT_EQ(a->Lyrics, QStringLiteral("la"));

    // The doubled backslash lets Python see the escape and build the first character of the item
    // name itself. The disc is stored as a pair of numbers, so no text has to be split.
    Mutagen(QStringLiteral("from mutagen.mp4 import MP4\nf = MP4(sys.argv[1])\nf['\\xa9ART'] = ['Artist']\nf['aART'] = ['AA']\n"
                           "f['disk'] = [(1, 2)]\nf['cpil'] = True\nf['tmpo'] = [120]\nf['\\xa9wrt'] = ['Comp']\n"
                           "f['----:com.apple.iTunes:MIXARTIST'] = [b'Mixer']\nf.save()\n"),
            m4a);
    a = Open(m4a);
    ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
    EXPECT_EQ(a->TagKind, AG3_KIND_MP4);
    EXPECT_EQ(a->Artist, QStringLiteral("Artist"));
    EXPECT_EQ(a->AlbumArtist, QStringLiteral("AA"));
    EXPECT_EQ(a->DiscNumber, 1);
    EXPECT_EQ(a->DiscCount, 2);
    EXPECT_TRUE(a->Compilation);
    EXPECT_EQ(a->BPM, 120);
    EXPECT_EQ(a->Composer, QStringLiteral("Comp"));
    EXPECT_EQ(a->RemixArtist, QStringLiteral("Mixer"));
    EXPECT_TRUE(a->IsVBR);
    // -1 stands for an original year that the file does not give.
    EXPECT_EQ(a->OrigYear, -1);
}

TEST_F(Ag3Read, AudioPropertiesGainsAndUndo)
{
    // One description is in upper case and one in lower case. The album gain is deliberately no
    // number, to reach the fallback value.
    const QString f = Mp3(QStringLiteral("gain"),
                          QStringLiteral("t.add(TXXX(encoding=0, desc='REPLAYGAIN_TRACK_GAIN', text=['-6.48 dB']))\n"
                                         "t.add(TXXX(encoding=0, desc='replaygain_album_gain', text=['abc']))\n"
                                         "t.add(TXXX(encoding=0, desc='MP3GAIN_UNDO', text=['-2,-2,N']))\n"));
    const QString opus = MakeFixture(Kind::Opus, dir);
    if (f.isEmpty() || opus.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    auto a = Open(f);
    ASSERT_TRUE(a->Valid);
    // The unit after the number is ignored: "-6.48 dB" gives -6.48.
    EXPECT_NEAR(a->GetTrackGain(), -6.48, 1e-6);
    EXPECT_EQ(a->GetAlbumGain(), -100) << "a text that is no number";
    EXPECT_NEAR(a->GetMP3GainUndo(), -2, 1e-9);
    EXPECT_EQ(a->SampleRate, 8000);
    EXPECT_EQ(a->ChannelMode, 3) << "the fixture is mono";
    EXPECT_GT(a->Bitrate, 0);
    // The duration is held in days; times 86400 it becomes seconds, so the fixture must last more
    // than 0.3 seconds.
    EXPECT_GT(a->Duration * 86400, 0.3);
    EXPECT_GT(a->FileDate, 40000);
    EXPECT_EQ(a->FileSize, QFileInfo(f).size());
    // The APE undo item wins over the user text.
    Mutagen(QStringLiteral("from mutagen.apev2 import APEv2\nt = APEv2()\nt['MP3GAIN_UNDO'] = '-3,-3,N'\nt.save(sys.argv[1])\n"), f);
    a = Open(f);
    // The user text with -2 is still in the file, so -3 shows which of the two sources was used.
    EXPECT_NEAR(a->GetMP3GainUndo(), -3, 1e-9);

    a = Open(opus);
    EXPECT_FALSE(a->Valid) << "Opus files are not read by this back end";
    // The format is recognised even though the file is refused, so a caller can still tell what
    // kind of file it was.
    EXPECT_EQ(a->FileFormat, TAG_FORMAT_OPUS);
}
