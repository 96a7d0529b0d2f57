// The two back ends agree: values written through one read back the same
// through the other; the audio checksum ignores tags and follows the audio.
#include <gtest/gtest.h>

#include "test_ag3_util.h"
#include "tags/ID3AccessTaglib.h"

using namespace tagtest;
using namespace ag3test;

namespace {

// The values differ from field to field, so a back end that mixes up two fields, such as disc
// number 2 and disc count 3, is noticed. The caller has to commit afterwards.
void Fill(TID3AccessBase* a)
{
    a->SetTitle(QStringLiteral("Cross Title"));
    a->SetArtist(QStringLiteral("Cross Artist"));
    a->SetAlbum(QStringLiteral("Cross Album"));
    a->SetAlbumArtist(QStringLiteral("Album Artist"));
    a->SetGenre(QStringLiteral("Jazz"));
    a->SetComment(QStringLiteral("A comment"));
    a->SetComposer(QStringLiteral("Composer"));
    a->SetConductor(QStringLiteral("Conductor"));
    a->SetOrchestra(QStringLiteral("Orchestra"));
    a->SetRemixArtist(QStringLiteral("Remixer"));
    a->SetLyrics(QStringLiteral("Some lyrics"));
    a->SetYear(1984);
    a->SetTrackNumber(4);
    a->SetDiscNumber(2);
    a->SetDiscCount(3);
    a->SetCompilation(true);
    // 80 survives the coarse rating scales: it becomes 196 and back as a popularimeter byte, and
    // 75 and back as a WMA shared rating. A rating of 30 would come back from the WMA scale as 20.
    a->SetRating(80);
    a->SetBPM(120);
}

// Field name -> value text of what a back end read.
QMap<QString, QString> Fields(TID3AccessBase* a)
{
    // Numbers and the flag become text too, so one loop can compare all the fields and name the
    // one that differs. A compilation flag that is set gives "1".
    return {
        {QStringLiteral("Title"), a->Title},
        {QStringLiteral("Artist"), a->Artist},
        {QStringLiteral("Album"), a->Album},
        {QStringLiteral("AlbumArtist"), a->AlbumArtist},
        {QStringLiteral("Genre"), a->Genre},
        {QStringLiteral("Comment"), a->Comment},
        {QStringLiteral("Composer"), a->Composer},
        {QStringLiteral("Conductor"), a->Conductor},
        {QStringLiteral("Orchestra"), a->Orchestra},
        {QStringLiteral("RemixArtist"), a->RemixArtist},
        {QStringLiteral("Lyrics"), a->Lyrics},
        {QStringLiteral("Year"), QString::number(a->Year)},
        {QStringLiteral("TrackNumber"), QString::number(a->TrackNumber)},
        {QStringLiteral("DiscNumber"), QString::number(a->DiscNumber)},
        {QStringLiteral("DiscCount"), QString::number(a->DiscCount)},
        {QStringLiteral("Compilation"), QString::number(a->Compilation)},
        {QStringLiteral("Rating"), QString::number(a->Rating)},
        {QStringLiteral("BPM"), QString::number(a->BPM)},
    };
}

// Fields a format does not carry in one of the back ends' mappings. The
// TagLib back end keeps an MP4 remix artist in "rmix", this one in the
// free-form item "MIXARTIST" (and reads "rmix" when that is missing).
QStringList NotCarried(Kind k, bool ag3Writes)
{
    // M4a is the one format where the direction counts; the lists for Ogg and FLAC hold whichever
    // back end wrote the file.
    switch (k) {
    case Kind::M4a: return ag3Writes ? QStringList{QStringLiteral("RemixArtist")} : QStringList{};
    case Kind::Ogg: return {QStringLiteral("AlbumArtist"), QStringLiteral("Compilation")};
    case Kind::Flac: return {QStringLiteral("Compilation")};
    default: return {};
    }
}

// Carries no state of its own. It exists so that the test body can ask GetParam for the format.
class Ag3Cross : public ::testing::TestWithParam<Kind> {};

} // namespace

// Runs two rounds per format, one for each writer. Each round tags a new fixture, lets go of it,
// reads it with both back ends and compares the fields by name.
TEST_P(Ag3Cross, WrittenByOneReadByTheOther)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    // Tag settings outlive a single test, and others change them, so the defaults are set before
    // anything is written.
    SetTagSettings(Defaults());
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3cross"));
    const Kind k = GetParam();
    for (bool ag3Writes : {true, false}) {
        // A file name of its own for each round keeps the tags of the first writer out of the
        // second round.
        const QString f = MakeFixture(k, dir, ag3Writes ? QStringLiteral("byag3") : QStringLiteral("bytaglib"));
        if (f.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        {
            // Held through the base class, so that filling and committing run through the same
            // lines for both back ends.
            std::unique_ptr<TID3AccessBase> writer;
            if (ag3Writes)
                writer = std::make_unique<TID3AccessAG3>(0, 1);
            else
                writer = std::make_unique<TID3AccessTaglib>(0, 1);
            writer->SetFileName(f);
            ASSERT_TRUE(writer->Valid) << f.toStdString();
            Fill(writer.get());
            // A failed commit must end the test: both readers would then agree on the old tags of
            // the fixture and the comparison would prove nothing.
            ASSERT_TRUE(writer->Commit(true)) << f.toStdString() << ": " << writer->GetLastErrorText().toStdString();
            // The writer is made inactive and destroyed at the end of this block, before the two
            // readers set the same file.
            writer->SetActive(false);
        }
        TID3AccessAG3 ag3(0, 1);
        ag3.SetFileName(f);
        TID3AccessTaglib taglib(0, 1);
        taglib.SetFileName(f);
        // Both must have read the file, as two objects with nothing but default values would
        // compare equal.
        ASSERT_TRUE(ag3.Valid && taglib.Valid) << f.toStdString();
        const QMap<QString, QString> a = Fields(&ag3), b = Fields(&taglib);
        for (auto it = a.begin(); it != a.end(); ++it) {
            // The lookup is by field name, so the names in NotCarried must be spelled as the keys
            // in Fields.
            if (NotCarried(k, ag3Writes).contains(it.key()))
                continue;
            EXPECT_EQ(it.value(), b.value(it.key())) << KindName(k).toStdString() << " written by " << (ag3Writes ? "AG3" : "TagLib")
                                                     << ": field " << it.key().toStdString();
        }
        // The loop only shows that the readers agree with each other. This ties them to the value
        // Fill has set.
        EXPECT_EQ(ag3.Title, QStringLiteral("Cross Title"));
        ag3.SetActive(false);
        taglib.SetActive(false);
    }
}

// The lambda gives each test the name of its format instead of a number. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Formats, Ag3Cross, ::testing::Values(Kind::Mp3Id3v23, Kind::Flac, Kind::Ogg, Kind::Wma, Kind::M4a),
                         [](const ::testing::TestParamInfo<Kind>& i) { return KindName(i.param).toStdString(); });

TEST(Ag3Checksum, AudioMD5IgnoresTagsAndFollowsTheAudio)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3md5"));
    for (Kind k : {Kind::Mp3Id3v23, Kind::Flac, Kind::Ogg, Kind::Wma, Kind::M4a, Kind::Wav}) {
        const QString f = MakeFixture(k, dir, QStringLiteral("md5"));
        if (f.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        // Taken before any tag is changed; this is the value that the later checksums of this file
        // are held against.
        const QByteArray before = Open(f)->GetAudioMD5();
        // Stops on a wrong size, since two empty results would pass the comparison further down.
        ASSERT_EQ(before.size(), 32) << KindName(k).toStdString();
        // Checksums are compared as text, so the case of the hex digits is part of the result.
        EXPECT_EQ(before, before.toUpper());
        {
            auto a = Open(f);
            // The title, the comment and the picture make the tags grow, which can push the audio
            // to another offset in the file.
            a->SetTitle(QString(500, QLatin1Char('t')));
            a->SetComment(QStringLiteral("a longer comment that moves the audio"));
            a->AddPicture(MakePicture(dir, QStringLiteral("md5pic"), true, 2000), 3, QStringLiteral("c"));
            ASSERT_TRUE(a->Commit(true)) << KindName(k).toStdString();
        }
        const QByteArray fileBefore = Open(f)->GetFileMD5();
        EXPECT_EQ(Open(f)->GetAudioMD5(), before) << KindName(k).toStdString() << ": only tags changed";
        // The free function works from the path alone and must give the same text as the method.
        EXPECT_EQ(AudioDataMD5Hex(f), before);
        EXPECT_NE(fileBefore, QByteArray());
    }
    // The checksum follows the audio: a fixture with a changed sample differs.
    const QString a = MakeFixture(Kind::Flac, dir, QStringLiteral("one"));
    // Relies on base-tone.wav lying in the folder by now, so it has to come after the fixtures are
    // made.
    const QString wav = dir + QStringLiteral("/base-tone.wav");
    QByteArray pcm = FileBytes(wav);
    // Guards the index below: with more than 2000 bytes, a place 1000 bytes before the end is at
    // least 1001 bytes from the start.
    ASSERT_GT(pcm.size(), 2000);
    // XOR with a value that is not zero changes the byte whatever it was: 0x00 becomes 0x55. The
    // length stays the same, so only the content can make the checksums differ.
    pcm[pcm.size() - 1000] = char(pcm[pcm.size() - 1000] ^ 0x55);
    {
        QFile w(dir + QStringLiteral("/changed.wav"));
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(pcm);
    }
    const QString b = dir + QStringLiteral("/changed.flac");
    // The option -f lets flac replace an existing file, and -s keeps it quiet. A failed run would
    // leave nothing to compare.
    ASSERT_EQ(mmktest::Run(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"), dir + QStringLiteral("/changed.wav"),
                                                    QStringLiteral("-o"), b}).exitCode,
              0);
    EXPECT_NE(AudioDataMD5Hex(a), AudioDataMD5Hex(b));
    EXPECT_NE(AudioDataMD5Hex(MakeFixture(Kind::Wav, dir, QStringLiteral("w1"))), AudioDataMD5Hex(dir + QStringLiteral("/changed.wav")));
}

TEST(Ag3Checksum, Mp3ChecksumEqualsTheTaglibBackEnds)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3md5mp3"));
    const QString f = MakeFixture(Kind::Mp3Id3v23, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TID3AccessTaglib taglib(0, 1);
    taglib.SetFileName(f);
    // Both read the same untouched file, so the MP3 checksums must match to the letter, case
    // included.
    EXPECT_EQ(Open(f)->GetAudioMD5(), taglib.GetAudioMD5()) << "stored checksums stay valid whichever back end computed them";
}
