// Writing through the second back end, checked by mutagen: ID3v2 versions and
// encodings, stacked ID3v1 tags, gains, popularimeters, lyrics, WMA
// attributes, Vorbis items, pictures and the removal operations.
#include <gtest/gtest.h>

#include "test_ag3_util.h"

#include "core/FastMD5.h"
#include "core/Logging.h"

#include <QFileInfo>

using namespace tagtest;
using namespace ag3test;

namespace {

// Base of the tests below. SetUp and TearDown both put the tag settings back to the defaults,
// because SetTagSettings changes state outside the fixture: a test that switches a setting would
// otherwise change what the next one sees.
struct Ag3Write : ::testing::Test {
    QString dir;
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so dir stays empty. GoogleTest then leaves out
        // the test body but still runs TearDown.
        if (!HaveMutagen())
            GTEST_SKIP() << "mutagen missing";
        dir = mmktest::FreshDir(QStringLiteral("ag3write"));
        SetTagSettings(Defaults());
    }
    void TearDown() override { SetTagSettings(Defaults()); }
};

// "ID3 version|frame:encoding=text;…" of the frames mutagen finds.
QString Id3Dump(const QString& file)
{
    // The dump holds the version on its first line, then one line per frame in key order, such as
    // "TIT2:1=Plain". Frames without an encoding get -1. With translate=False mutagen leaves
    // ID3v2.3 frames as stored; otherwise it would turn TYER into TDRC and hide which of the two
    // was written.
    return Mutagen(QStringLiteral(
                       "from mutagen.id3 import ID3\nt = ID3(sys.argv[1], translate=False)\nout = ['%d.%d' % t.version[:2]]\n"
                       "for k in sorted(t.keys()):\n"
                       "    f = t[k]\n"
                       "    enc = int(getattr(f, 'encoding', -1))\n"
                       "    out.append('%s:%d=%s' % (k, enc, str(f)))\n"
                       "print('\\n'.join(out))\n"),
                   file);
}

// Returns what follows "key:" in the first matching line, so TIT2 on "TIT2:1=Plain" gives
// "1=Plain". The colon keeps a key from matching a longer one with the same beginning. A missing
// frame gives a null string, which fails the comparisons of the callers.
QString Line(const QString& dump, const QString& key)
{
    for (const QString& l : dump.split(QLatin1Char('\n')))
        if (l.startsWith(key + QLatin1Char(':')))
            return l.mid(key.size() + 1);
    return QString();
}

// Walks back from the end of the file in steps of 128 bytes, the fixed size of an ID3v1 tag, as
// long as each block starts with "TAG". Three stacked tags give 3; a tag with other data behind it
// is not counted.
int Id3v1Count(const QString& file)
{
    const QByteArray b = FileBytes(file);
    int n = 0;
    for (qsizetype end = b.size(); end >= 128 && b.mid(end - 128, 3) == "TAG"; end -= 128)
        ++n;
    return n;
}

} // namespace

TEST_F(Ag3Write, Id3v2VersionsAndEncodings)
{
    const QString base = MakeFixture(Kind::Mp3Id3v23, dir, QStringLiteral("base"));
    if (base.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // Format 2 asks for ID3v2.3, 3 for ID3v2.4, and 0 keeps the version of the file, here 2.3 from
    // the fixture. textEncoding is the encoding number expected in the frame: 0 Latin-1, 1 UTF-16
    // with a byte order mark, 2 UTF-16 big endian, 3 UTF-8. The third case asks for 2 in an
    // ID3v2.3 tag and gets 1.
    struct Case { int format, encoding; const char* version; int textEncoding; } cases[] = {
        {2, 0, "2.3", 0}, {2, 1, "2.3", 1}, {2, 2, "2.3", 1}, {3, 1, "2.4", 1}, {3, 2, "2.4", 2}, {3, 3, "2.4", 3}, {0, 1, "2.3", 1},
    };
    for (const Case& c : cases) {
        // Each case starts from an untouched copy. Writing on in one file would leave the version
        // of the case before, and the last case, which keeps the file's version, would then find
        // 2.4.
        const QString f = Copy(base, dir + QStringLiteral("/enc.mp3"));
        auto a = Open(f, c.format, c.encoding);
        ASSERT_TRUE(a->Valid);
        // The accented letter lies outside ASCII but inside Latin-1, so encoding 0 can store it
        // and a wrong encoding shows up as a changed text.
        a->SetTitle(QStringLiteral("Título"));
        a->SetAlbum(QStringLiteral("Plain"));
        a->SetYear(1987);
        a->SetTrackNumber(3);
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
        a.reset();
        const QString dump = Id3Dump(f);
        EXPECT_TRUE(dump.startsWith(QLatin1String(c.version))) << c.format << "/" << c.encoding << "\n" << dump.toStdString();
        // Latin-1 keeps a text it can hold; the other encodings as asked
        // (ID3v2.3 knows only UTF-16 besides Latin-1).
        EXPECT_EQ(Line(dump, QStringLiteral("TIT2")), QStringLiteral("%1=Título").arg(c.textEncoding)) << c.format << "/" << c.encoding;
        EXPECT_TRUE(Line(dump, QStringLiteral("TRCK")).startsWith(QLatin1String("0="))) << "numbers are stored as Latin-1";
        // ID3v2.4 keeps the year in TDRC, ID3v2.3 in TYER. Format 0 takes the TYER branch because
        // the fixture is 2.3. Only the end of the line is compared, so the encoding number plays
        // no part here.
        EXPECT_TRUE(Line(dump, c.format == 3 ? QStringLiteral("TDRC") : QStringLiteral("TYER")).endsWith(QLatin1String("=1987"))) << dump.toStdString();
        auto back = Open(f, c.format, c.encoding);
        EXPECT_EQ(back->Title, QStringLiteral("Título"));
        EXPECT_EQ(back->Year, 1987);
    }
}

// The title is set once only. The first commit has to fail without touching a byte of the file,
// and the second succeeds with that same pending title after the encoding alone was put right.
TEST_F(Ag3Write, Utf8NeedsId3v24AndAFailedCommitKeepsTheValues)
{
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QByteArray before = FileBytes(f);
    TID3AccessAG3 a(2, 1);
    a.SetFileName(f);
    a.ID3V2Encoding = 3; // as a caller that sets the field past the setter
    a.SetTitle(QStringLiteral("never written"));
    EXPECT_FALSE(a.Commit(true));
    EXPECT_TRUE(a.Modified) << "a failed commit keeps the pending values";
    EXPECT_EQ(FileBytes(f), before);
    a.ID3V2Encoding = 1;
    // Commit(false) is enough for the retry because Modified is still set from the failed attempt.
    EXPECT_TRUE(a.Commit(false));
    EXPECT_FALSE(a.Modified);
    EXPECT_EQ(Open(f)->Title, QStringLiteral("never written"));

    // Commit(false) with nothing changed writes nothing.
    const QByteArray written = FileBytes(f);
    auto b = Open(f);
    EXPECT_TRUE(b->Commit(false));
    EXPECT_EQ(FileBytes(f), written);
}

// Prepares one file with several frames and stacked ID3v1 tags, rewrites it through the back end,
// then opens it again to remove a gain and the URLs. Frames that no setter touched, such as the
// album gain, must come through the rewrites.
TEST_F(Ag3Write, StackedId3v1GainsPopmLyricsAndIds)
{
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // v1=2 makes mutagen write an ID3v1 tag even where there was none. The last 128 bytes of the
    // file are then that tag, and appending them twice gives the stack of three. The data is read
    // before the file is opened for appending.
    Mutagen(QStringLiteral("from mutagen.id3 import ID3, POPM, TXXX, WXXX\nt = ID3(sys.argv[1])\n"
                           "t.add(POPM(email='keep', rating=64, count=17))\nt.add(POPM(email='other', rating=255, count=2))\n"
                           "t.add(TXXX(encoding=0, desc='REPLAYGAIN_ALBUM_GAIN', text=['-1.000000']))\n"
                           "t.add(WXXX(encoding=0, desc='w', url='http://example.invalid/'))\n"
                           "t.save(sys.argv[1], v1=2, v2_version=3)\n"
                           "d = open(sys.argv[1], 'rb').read()\nopen(sys.argv[1], 'ab').write(d[-128:] + d[-128:])\n"),
            f);
    ASSERT_EQ(Id3v1Count(f), 3);
    TTagSettings s = Defaults();
    // "keep" is the POPM owner whose rating is read and written. The second owner holds 255, so a
    // back end that read the wrong frame would not report the 40 expected below. The settings are
    // in place before the file is opened.
    s.RatingsIn = {QStringLiteral("keep")};
    s.RatingsOut = {QStringLiteral("keep")};
    s.RatingsRemoveOther = true;
    SetTagSettings(s);
    auto a = Open(f, 2, 1);
    ASSERT_TRUE(a->Valid);
    // The POPM byte does not map linearly to the rating: 64 of 255 reads as 40, and the 60 set
    // below is stored as 128.
    EXPECT_EQ(a->Rating, 40);
    EXPECT_EQ(a->ReadPlayCounter, 17);
    a->SetRating(60);
    a->SetLyrics(QStringLiteral("line one\nline two"));
    a->SetTrackGain(-6.5f);
    a->MBArtistID = "mb-artist";
    a->AcoustID = "acoust";
    a->SetOrchestra(QStringLiteral("Orchestra"));
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    EXPECT_EQ(Id3v1Count(f), 0) << "every stacked ID3v1 tag is gone";
    const QMap<QString, QString> t = MutagenTags(f);
    EXPECT_EQ(t.value(QStringLiteral("POPM:keep")), QStringLiteral("128"));
    EXPECT_FALSE(t.contains(QStringLiteral("POPM:other"))) << "other owners are removed";
    EXPECT_EQ(t.value(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")), QStringLiteral("-6.500000"));
    // No setter touched the album gain, so the value mutagen stored at the start has to survive in
    // its original form.
    EXPECT_EQ(t.value(QStringLiteral("TXXX:REPLAYGAIN_ALBUM_GAIN")), QStringLiteral("-1.000000"));
    EXPECT_EQ(t.value(QStringLiteral("USLT")), QStringLiteral("line one\nline two"));
    EXPECT_EQ(t.value(QStringLiteral("TXXX:MusicBrainz Artist Id")), QStringLiteral("mb-artist"));
    EXPECT_EQ(t.value(QStringLiteral("TXXX:Acoustid Id")), QStringLiteral("acoust"));
    EXPECT_EQ(t.value(QStringLiteral("TXXX:ORCHESTRA")), QStringLiteral("Orchestra"));
    EXPECT_TRUE(t.contains(QStringLiteral("WXXX:w"))) << "URLs stay unless removed";
    // The count is fetched directly because the value checked under POPM:keep is the rating alone.
    // Index 0 is the right frame as the one of the other owner was removed.
    const QString counter = Mutagen(QStringLiteral("from mutagen.id3 import ID3\nprint(ID3(sys.argv[1]).getall('POPM')[0].count)\n"), f);
    EXPECT_EQ(counter, QStringLiteral("17")) << "the play counter survives the rewrite";
    const QString lang = Mutagen(QStringLiteral("from mutagen.id3 import ID3\nprint(ID3(sys.argv[1]).getall('USLT')[0].lang)\n"), f);
    EXPECT_EQ(lang, QStringLiteral("XXX"));

    // The same rating again leaves the frame alone; gains below -99 go.
    a = Open(f, 2, 1);
    EXPECT_EQ(a->Rating, 60);
    // -100 stands for "no gain", the value GetTrackGain also returns when there is none. Setting
    // it removes the stored frame on commit instead of writing the number.
    a->SetTrackGain(-100);
    a->RemoveUrls();
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    const QMap<QString, QString> t2 = MutagenTags(f);
    EXPECT_EQ(t2.value(QStringLiteral("POPM:keep")), QStringLiteral("128"));
    EXPECT_FALSE(t2.contains(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")));
    EXPECT_FALSE(t2.contains(QStringLiteral("WXXX:w")));
}

TEST_F(Ag3Write, ArtistsYearZeroAndRemoveComments)
{
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // Gives the file one frame for each rule checked below: a comment with a block of the system,
    // texts that RemoveComments takes away, a gain it must leave, and a year for SetYear(0) to
    // remove.
    Mutagen(QStringLiteral("from mutagen.id3 import ID3, COMM, TXXX, TENC, TCOP, TYER\nt = ID3(sys.argv[1])\n"
                           "t.add(COMM(encoding=1, lang='eng', desc='', text=['old <MeloMK>sys</MeloMK>']))\n"
                           "t.add(COMM(encoding=1, lang='eng', desc='x', text=['plain']))\n"
                           "t.add(TXXX(encoding=0, desc='REPLAYGAIN_TRACK_GAIN', text=['-2.000000']))\n"
                           "t.add(TXXX(encoding=0, desc='ORCHESTRA', text=['Orc']))\n"
                           "t.add(TENC(encoding=0, text=['enc']))\nt.add(TCOP(encoding=0, text=['cop']))\nt.add(TYER(encoding=0, text=['1990']))\n"
                           "t.save(sys.argv[1], v2_version=3)\n"),
            f);
    auto a = Open(f, 2, 1);
    a->SetArtist(QStringLiteral("A"));
    a->SetMoreArtists(QStringLiteral("B,C"));
    // The quoted entries are joining words, one for each further artist. The first puts " feat."
    // between A and B, and the empty second one leaves C to the plain slash, which gives "A feat.
    // B/C". The space before B is not in the entry.
    a->MoreArtistsAttributes = QStringLiteral("\" feat.\",");
    a->SetYear(0);
    a->RemoveComments();
    EXPECT_TRUE(a->Modified);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    const QMap<QString, QString> t = MutagenTags(f);
    EXPECT_EQ(t.value(QStringLiteral("TPE1")), QStringLiteral("A feat. B/C"));
    EXPECT_FALSE(t.contains(QStringLiteral("TYER")) || t.contains(QStringLiteral("TDRC"))) << "year 0 is not written";
    // Only the presence of the marked block is checked, as the text around it is what
    // RemoveComments is for.
    EXPECT_TRUE(t.value(QStringLiteral("COMM")).contains(QLatin1String("<MeloMK>sys</MeloMK>"))) << "the block of the system stays";
    EXPECT_FALSE(t.contains(QStringLiteral("TENC")));
    EXPECT_FALSE(t.contains(QStringLiteral("TCOP")));
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:ORCHESTRA")));
    EXPECT_EQ(t.value(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")), QStringLiteral("-2.000000"));

    TTagSettings s = Defaults();
    // With this setting the caption follows the main artist as it stands: "A" and " (with B)" give
    // "A (with B)", with no joined list of names. TearDown puts the setting back.
    s.UsePerformerSortOrder = true;
    SetTagSettings(s);
    a = Open(f, 2, 1);
    a->SetArtist(QStringLiteral("A"));
    a->SetMoreArtists(QStringLiteral("B"));
    a->SetMoreArtistsCaption(QStringLiteral(" (with B)"));
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    EXPECT_EQ(MutagenTags(f).value(QStringLiteral("TPE1")), QStringLiteral("A (with B)"));
}

// Each pass of the loop writes to the same file, so the second and third also prove that values
// already stored are replaced, not added to.
TEST_F(Ag3Write, WmaAttributes)
{
    const QString f = MakeFixture(Kind::Wma, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // The stored comment is there to be kept when an empty one is set; the URL stays in place
    // until the removal after the loop.
    Mutagen(QStringLiteral("from mutagen.asf import ASF\nf = ASF(sys.argv[1])\nf.tags['Description'] = ['kept comment']\n"
                           "f.tags['WM/PromotionURL'] = ['http://example.invalid/']\nf.save()\n"),
            f);
    // The shared rating has its own scale: 60 is stored as 50, 100 as 99 and 20 as 1. SDB/RATING
    // holds the exact number beside it, and reading the file again has to give the exact rating.
    for (const auto& [rating, shared] : {std::pair{60, "50"}, {100, "99"}, {20, "1"}}) {
        auto a = Open(f);
        ASSERT_TRUE(a->Valid);
        a->SetArtist(QStringLiteral("A"));
        a->SetMoreArtists(QStringLiteral("B,C"));
        a->SetTitle(QStringLiteral("Wma Title"));
        a->SetAlbum(QStringLiteral("Wma Album"));
        a->SetComment(QString());
        a->SetComposer(QStringLiteral("Comp"));
        a->SetRating(rating);
        a->SetDiscNumber(1);
        a->SetDiscCount(2);
        a->SetYear(2010);
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
        a.reset();
        const QMap<QString, QString> t = MutagenTags(f);
        // Three names as three values: the two backslashes that join them
        // in the values never reach the file.
        EXPECT_EQ(t.value(QStringLiteral("AUTHOR")), QStringLiteral("A;B;C"));
        EXPECT_EQ(t.value(QStringLiteral("TITLE")), QStringLiteral("Wma Title"));
        EXPECT_EQ(t.value(QStringLiteral("WM/AlbumTitle")), QStringLiteral("Wma Album"));
        EXPECT_EQ(t.value(QStringLiteral("DESCRIPTION")), QStringLiteral("kept comment")) << "an empty comment keeps the stored one";
        EXPECT_EQ(t.value(QStringLiteral("WM/Composer")), QStringLiteral("Comp"));
        EXPECT_EQ(t.value(QStringLiteral("WM/SharedUserRating")), QLatin1String(shared)) << rating;
        EXPECT_EQ(t.value(QStringLiteral("SDB/RATING")), QString::number(rating));
        EXPECT_EQ(t.value(QStringLiteral("WM/PartOfSet")), QStringLiteral("1/2"));
        EXPECT_EQ(t.value(QStringLiteral("WM/Year")), QStringLiteral("2010"));
        EXPECT_FALSE(t.contains(QStringLiteral("WM/Conductor"))) << "an absent item is not created empty";
        EXPECT_EQ(Open(f)->Rating, rating);
    }
    auto a = Open(f);
    a->RemoveUrls();
    EXPECT_TRUE(a->Modified);
    // The removal is the only change here, so Commit(false) writes just because RemoveUrls set
    // Modified.
    ASSERT_TRUE(a->Commit(false));
    a.reset();
    EXPECT_FALSE(MutagenTags(f).contains(QStringLiteral("WM/PromotionURL")));
}

// Covers FLAC, Ogg and MP4 in turn. The fixtures are made up front, so a missing tool skips the
// whole test before anything is written.
TEST_F(Ag3Write, VorbisItems)
{
    const QString flac = MakeFixture(Kind::Flac, dir);
    const QString ogg = MakeFixture(Kind::Ogg, dir);
    const QString m4a = MakeFixture(Kind::M4a, dir);
    if (flac.isEmpty() || ogg.isEmpty() || m4a.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // The stored text depends on the value: 50 is written as "2.5", which is 50 / 20, while 80 and
    // 0 are written as plain numbers. Reading must tell the two forms apart and return the
    // original rating each time.
    for (const auto& [rating, text] : {std::pair{50, "2.5"}, {80, "80"}, {0, "0"}}) {
        auto a = Open(flac);
        a->SetRating(rating);
        a->SetArtist(QStringLiteral("A"));
        a->SetMoreArtists(QStringLiteral("B"));
        a->SetOrigYear(1966);
        ASSERT_TRUE(a->Commit(true));
        a.reset();
        const QMap<QString, QString> t = MutagenTags(flac);
        EXPECT_EQ(t.value(QStringLiteral("RATING")), QLatin1String(text));
        EXPECT_EQ(t.value(QStringLiteral("ARTIST")), QStringLiteral("A;B"));
        EXPECT_EQ(t.value(QStringLiteral("ORIGINALDATE")), QStringLiteral("1966"));
        EXPECT_FALSE(t.contains(QStringLiteral("COMPOSER")));
        EXPECT_EQ(Open(flac)->Rating, rating);
    }
    auto a = Open(ogg);
    a->SetDiscNumber(2);
    // A count of 1 is lower than disc number 2. The two values are then kept in separate items and
    // not joined to "2/1".
    a->SetDiscCount(1);
    a->SetCompilation(true);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    QMap<QString, QString> t = MutagenTags(ogg);
    EXPECT_EQ(t.value(QStringLiteral("DISCNUMBER")), QStringLiteral("2"));
    EXPECT_EQ(t.value(QStringLiteral("DISCCOUNT")), QStringLiteral("1"));
    EXPECT_EQ(t.value(QStringLiteral("ITUNESCOMPILATION")), QStringLiteral("1"));
    a = Open(ogg);
    // Only the count is set, so the 2 in the expected "2/3" comes from the file. With a count that
    // fits the number, both go into DISCNUMBER.
    a->SetDiscCount(3);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    t = MutagenTags(ogg);
    EXPECT_EQ(t.value(QStringLiteral("DISCNUMBER")), QStringLiteral("2/3"));

    a = Open(m4a);
    ASSERT_TRUE(a->Valid);
    a->SetTitle(QStringLiteral("Mp4 Title"));
    a->SetRating(70);
    a->SetBPM(100);
    a->SetCompilation(true);
    a->SetDiscNumber(1);
    a->SetDiscCount(2);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    t = MutagenTags(m4a);
    EXPECT_EQ(t.value(QStringLiteral("\u00A9nam")), QStringLiteral("Mp4 Title"));
    EXPECT_EQ(t.value(QStringLiteral("tmpo")), QStringLiteral("100"));
    // "True" is how Python prints the boolean that mutagen returns for this atom.
    EXPECT_EQ(t.value(QStringLiteral("cpil")), QStringLiteral("True"));
    auto back = Open(m4a);
    // Rating and disc values are checked through the back end itself, so this proves the round
    // trip and not the names of the atoms.
    EXPECT_EQ(back->Rating, 70);
    EXPECT_EQ(back->DiscNumber, 1);
    EXPECT_EQ(back->DiscCount, 2);
}

TEST_F(Ag3Write, PicturesWithPlaceholdersLimitsAndExtraction)
{
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    const QString flac = MakeFixture(Kind::Flac, dir);
    if (f.isEmpty() || flac.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString png = MakePicture(dir, QStringLiteral("p"), true, 300);
    const QString jpg = MakePicture(dir, QStringLiteral("j"), false, 300);
    const QString tiny = dir + QStringLiteral("/tiny.png");
    const QString small = dir + QStringLiteral("/small.png");
    {
        // The inner block closes both files before AddPicture reads them; until then the few bytes
        // could still sit in the buffers of QFile. Cut to 24 and 25 bytes, the pictures lie on
        // either side of the smallest size accepted and still begin as a PNG.
        QFile t(tiny), s(small);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly) && s.open(QIODevice::WriteOnly));
        t.write(FileBytes(png).left(24));
        s.write(FileBytes(png).left(25));
    }
    auto a = Open(f, 2, 1);
    EXPECT_FALSE(a->AddPicture(tiny, 3, QString())) << "24 bytes are too small";
    EXPECT_TRUE(a->AddPicture(small, 0, QStringLiteral("smallest"))) << "25 bytes are enough";
    // An empty description is stored as a placeholder with the picture's position, here #002 and
    // #003 below. ID3v2 wants the descriptions of the pictures in one tag to differ, and two empty
    // ones would collide.
    EXPECT_TRUE(a->AddPicture(png, 3, QString()));
    EXPECT_TRUE(a->AddPicture(jpg, 4, QString()));
    EXPECT_TRUE(a->Modified);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    const QMap<QString, QString> t = MutagenTags(f);
    // The fields are picture type, description, MIME type and size in bytes. The truncated file is
    // still recognised as a PNG.
    EXPECT_EQ(t.value(QStringLiteral("PIC1")), QStringLiteral("0|smallest|image/png|25"));
    EXPECT_TRUE(t.value(QStringLiteral("PIC2")).startsWith(QLatin1String("3|#002|image/png|")));
    EXPECT_TRUE(t.value(QStringLiteral("PIC3")).startsWith(QLatin1String("4|#003|image/jpeg|")));

    a = Open(f, 2, 1);
    EXPECT_EQ(a->GetPictureCount(), 3);
    QList<TPictureFile> files;
    const QString out = dir + QStringLiteral("/out");
    EXPECT_EQ(a->ExtractPictures(out, files), 3);
    ASSERT_EQ(files.size(), 3);
    // The name is made of the type's name, its number in two digits, the position and, if there is
    // one, the description. The extension follows the picture's format.
    EXPECT_EQ(QFileInfo(files[0].FileName).fileName(), QStringLiteral("Other[00]_01_smallest.png"));
    EXPECT_EQ(QFileInfo(files[1].FileName).fileName(), QStringLiteral("Front[03]_02.png")) << "placeholders read as empty";
    EXPECT_EQ(QFileInfo(files[2].FileName).fileName(), QStringLiteral("Back[04]_03.jpg"));
    EXPECT_EQ(files[1].PictureType, 3);
    EXPECT_EQ(FileBytes(files[1].FileName), FileBytes(png));
    // The second run into the same folder finds Front[03]_02.png taken and moves on to 03.
    // Back[04]_03.jpg does not stand in the way, as its name begins differently. The list is
    // filled afresh, since files[1] is now the new file.
    EXPECT_EQ(a->ExtractPictures(out, files), 3);
    EXPECT_EQ(QFileInfo(files[1].FileName).fileName(), QStringLiteral("Front[03]_03.png")) << "an existing name counts up";
    // Positions count from 1: the PNG was added second. A position past the last picture gives an
    // empty result.
    EXPECT_EQ(a->GetPictureMD5(2), FileMD5Hex(png).toLatin1());
    EXPECT_TRUE(a->GetPictureMD5(9).isEmpty());
    a->DeletePicture(1);
    EXPECT_TRUE(a->Modified);
    a->SetActive(false); // an active MPEG file commits the deletion
    a.reset();
    // No Commit was called after DeletePicture, so the count of 2 shows that SetActive(false)
    // wrote the change.
    EXPECT_EQ(Open(f)->GetPictureCount(), 2);

    auto fl = Open(flac);
    EXPECT_TRUE(fl->AddPicture(png, 3, QStringLiteral("cover")));
    ASSERT_TRUE(fl->Commit(true));
    fl.reset();
    EXPECT_EQ(MutagenTags(flac).value(QStringLiteral("PIC1")), QStringLiteral("3|cover|image/png|%1").arg(QFileInfo(png).size()));
    fl = Open(flac);
    fl->RemovePictures();
    EXPECT_TRUE(fl->Modified);
    ASSERT_TRUE(fl->Commit(false));
    fl.reset();
    EXPECT_FALSE(MutagenTags(flac).contains(QStringLiteral("PIC1")));
}

TEST_F(Ag3Write, GainsOfOtherFormatsAndRemoval)
{
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    const QString wma = MakeFixture(Kind::Wma, dir);
    if (f.isEmpty() || wma.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    auto w = Open(wma);
    w->SetTrackGain(-6.5f);
    // The setter is without effect on a WMA file: the getter still returns -100, the value for "no
    // gain".
    EXPECT_EQ(w->GetTrackGain(), -100) << "WMA gains are not written";
    w.reset();
    auto a = Open(f, 2, 1);
    a->SetTrackGain(-6.5f);
    a->SetAlbumGain(-4.25f);
    // The new gain can be read before the commit. RemoveGainTags below works the same way: the
    // getter reports -100 at once, and the file follows with the commit.
    EXPECT_NEAR(a->GetTrackGain(), -6.5, 1e-6);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    a = Open(f, 2, 1);
    EXPECT_NEAR(a->GetAlbumGain(), -4.25, 1e-6);
    a->RemoveGainTags();
    EXPECT_EQ(a->GetTrackGain(), -100);
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    const QMap<QString, QString> t = MutagenTags(f);
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")));
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:REPLAYGAIN_ALBUM_GAIN")));
}

// Builds a file whose ID3v2 tag claims a version the direct rewrite does not handle, then checks
// that the title is still written by the other path and that the audio stays the same.
TEST_F(Ag3Write, UnknownTagVersionFallsBackToTheEnginePath)
{
    const QString mp3 = MakeFixture(Kind::Mp3, dir);
    if (mp3.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    QByteArray audio = FileBytes(mp3);
    if (audio.startsWith("ID3")) {
        // The tag size is stored in four bytes of 7 bits each and leaves out the 10-byte header.
        // Bytes 0, 0, 1, 1 mean 128 + 1 = 129, so the audio begins at 139. The cast to unsigned
        // keeps a byte above 127 from turning negative in the shifts.
        const auto* b = reinterpret_cast<const unsigned char*>(audio.constData());
        audio = audio.mid(10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]));
    }
    const QString f = dir + QStringLiteral("/future.mp3");
    {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Major version 7 with a size of 0x15 = 21: a 10-byte frame header and 11 bytes of
        // content, namely the encoding byte and the ten letters of "future tag". Both lengths are
        // given explicitly because the literals contain zero bytes, at which QByteArray would
        // otherwise stop.
        out.write(QByteArray("ID3\x07\x00\x00\x00\x00\x00\x15", 10) + QByteArray("TIT2\x00\x00\x00\x0B\x00\x00\x00", 11)
                  + QByteArray("future tag") + audio);
    }
    // Format mode 0 keeps the file's version, so no conversion runs first.
    auto a = Open(f, 0, 1);
    ASSERT_TRUE(a->Valid);
    a->SetTitle(QStringLiteral("Legacy"));
    ASSERT_TRUE(a->Commit(true));
    a.reset();
    // The log line is the evidence for the path taken; the title alone would look the same after a
    // direct rewrite.
    EXPECT_TRUE(GetRecentLogLines(0, 0).contains(QLatin1String("Processing file in legacy mode..."))) << "the direct rewrite gave way";
    EXPECT_EQ(MutagenTags(f).value(QStringLiteral("TIT2")), QStringLiteral("Legacy"));
    // The comparison is with the untouched fixture, so it also covers the cutting and joining done
    // by this test.
    EXPECT_EQ(AudioDataMD5Hex(f), AudioDataMD5Hex(mp3)) << "the audio is untouched";
}

// The smallest size is a rule for pictures being added. One that is already in the file, and the
// PCNT frame beside it, must be carried over when only the title changes.
TEST_F(Ag3Write, PicturesOutsideTheLimitsSurviveARewrite)
{
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // A ten-byte picture, smaller than any the back end would add itself.
    Mutagen(QStringLiteral("from mutagen.id3 import ID3, APIC, PCNT\nt = ID3(sys.argv[1])\n"
                           "t.add(APIC(encoding=0, mime='image/png', type=3, desc='tiny', data=b'0123456789'))\n"
                           "t.add(PCNT(count=42))\nt.save(sys.argv[1], v2_version=3)\n"),
            f);
    auto a = Open(f, 2, 1);
    a->SetTitle(QStringLiteral("rewritten"));
    ASSERT_TRUE(a->Commit(true));
    // Asked of the same object after its commit, so the picture must also still be known in
    // memory; the checks below look at the file.
    EXPECT_EQ(a->GetPictureCount(), 1);
    a.reset();
    const QMap<QString, QString> t = MutagenTags(f);
    EXPECT_EQ(t.value(QStringLiteral("PIC1")), QStringLiteral("3|tiny|image/png|10"));
    EXPECT_EQ(t.value(QStringLiteral("TIT2")), QStringLiteral("rewritten"));
    EXPECT_EQ(Mutagen(QStringLiteral("from mutagen.id3 import ID3\nprint(ID3(sys.argv[1]).getall('PCNT')[0].count)\n"), f), QStringLiteral("42"))
        << "the play counter frame survives";
}
