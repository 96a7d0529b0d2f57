// Every field of the tag interface written and read back per format, what was
// written confirmed by independent readers, and the audio left untouched.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3Access.h"
#include "tags/TagSettings.h"
#include "tags/TaglibFormats.h"

#include <QFileInfo>
#include <QFile>

using namespace tagtest;

namespace {

// What a format is expected to give back after WriteAll. The defaults describe a format that keeps
// everything, and ExpectFor clears what a kind does not store.
struct Expect {
    bool gains = true;     // ReplayGain values are written
    bool origYear = true;  // the original year lives in the file
    bool mbIds = true;     // MusicBrainz ids live in the file
};

Expect ExpectFor(Kind k)
{
    Expect e;
    if (k == Kind::M4a) {
        e.gains = false;
        e.origYear = false;
        e.mbIds = false;
    }
    // These two still keep their gains, unlike M4A; just the original year and the ids are not
    // expected back.
    if (k == Kind::Wma || k == Kind::Wav) {
        e.origYear = false;
        e.mbIds = false;
    }
    return e;
}

// Decoded audio as ffmpeg sees it, so a tag write can be shown to leave the
// sound alone.
QString AudioDigest(const QString& file)
{
    // The md5 output hashes the decoded samples of the mapped audio streams and prints the result
    // to standard output. Tags and padding do not enter it, so it stays the same when a tag grows
    // and the audio moves within the file.
    const auto r = mmktest::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                                          QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-f"), QStringLiteral("md5"), QStringLiteral("-")});
    // Any failure of ffmpeg comes back as an empty string, not as an error of its own.
    return r.exitCode == 0 ? r.out.trimmed() : QString();
}

// These round trips check the TagLib back end's keys per format. The facade
// hands WMA, WAV and most MP3 files to the second back end, which has its own
// keys and round-trip tests (test_ag3_*), so the TagLib back end is used here
// directly.
void WriteAll(const QString& file)
{
    TID3AccessTaglib access;
    QString ticket;
    // The lock is held from before the file is opened until after it is closed. If the ASSERT
    // below returns early, unlock is not reached and the destructor releases the level.
    access.lock(&access, "test", ticket);
    access.SetFileName(file);
    TID3AccessBase* a = &access;
    // An ASSERT leaves just this function, not the test that called it, so callers check
    // HasFailure before they go on.
    ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
    a->SetTitle(QStringLiteral("Tïtle ✓"));
    a->SetArtist(QStringLiteral("Anna Berg"));
    // Further artists are a list of quoted names, and the attributes hold the quoted text that
    // joins each to what comes before. With the main artist the file gets "Anna Berg feat. Carl
    // Dorn", which the independent reader checks, while the TagLib back end must split it into the
    // same three fields again.
    a->SetMoreArtists(QStringLiteral("\"Carl Dorn\""));
    a->MoreArtistsAttributes = QStringLiteral("\" feat.\"");
    a->SetAlbum(QStringLiteral("Älbum"));
    a->SetAlbumArtist(QStringLiteral("Album Artist"));
    a->SetGenre(QStringLiteral("Jazz"));
    a->SetComment(QStringLiteral("A comment"));
    a->SetComposer(QStringLiteral("Composer C"));
    a->SetConductor(QStringLiteral("Conductor D"));
    a->SetOrchestra(QStringLiteral("Orchestra O"));
    a->SetRemixArtist(QStringLiteral("Remixer R"));
    a->SetLyrics(QStringLiteral("First line\nSecond line"));
    a->SetYear(1999);
    a->SetOrigYear(1975);
    a->SetTrackNumber(3);
    // The track count, like the ids and the artist attributes, is assigned directly and has no
    // setter call here; the setters around it are what the later check of Modified can rely on.
    a->TrackCount = 12;
    a->SetDiscNumber(2);
    a->SetDiscCount(3);
    a->SetCompilation(true);
    // Formats store this on their own scales: 196 in POPM, 4 in FLAC, 75 in WMA and 80 unchanged
    // in Ogg, Opus and M4A. Reading has to lead back to 80 from all of them.
    a->SetRating(80);
    a->SetBPM(128);
    // Both gains are exact in binary and differ from each other, so rounding cannot blur the
    // comparison and swapped track and album values would show.
    a->SetTrackGain(-7.25f);
    a->SetAlbumGain(-6.5f);
    a->MBArtistID = "0383dadf-2a4e-4d10-a46a-e9e041da8eb3";
    a->MBAlbumID = "f5093c06-23e3-404f-aeaa-40f72885ee3a";
    a->MBReleaseTrackID = "a5f6fd1d-0000-4000-8000-000000000001";
    a->AcoustID = "3f0c1c4e-0000-4000-8000-000000000002";
    // Modified is set by the changes and cleared by a successful Commit. If it stayed set, closing
    // the file below could write it a second time.
    EXPECT_TRUE(a->Modified);
    EXPECT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
    EXPECT_FALSE(a->Modified);
    // The file is closed before control returns, because the callers hand it straight to other
    // programs.
    access.SetActive(false);
    access.unlock(ticket, &access);
}

class TagFormats : public ::testing::TestWithParam<Kind> {};

} // namespace

TEST_P(TagFormats, EveryFieldRoundTrips)
{
    const Kind kind = GetParam();
    const QString dir = mmktest::FreshDir(QStringLiteral("roundtrip"));
    const QString file = MakeFixture(kind, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    SetTagSettings(TTagSettings());
    const QString audioBefore = AudioDigest(file);
    WriteAll(file);
    // Without this stop, a file that could not be written would produce a long row of misleading
    // mismatches below.
    if (HasFailure())
        return;
    EXPECT_EQ(AudioDigest(file), audioBefore) << "a tag write must not touch the audio";

    const Expect e = ExpectFor(kind);
    // A new object is used so that the values come from the file and cannot be left over from the
    // one that wrote them.
    TID3AccessTaglib access;
    access.SetFileName(file);
    TID3AccessBase* a = &access;
    ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
    EXPECT_EQ(a->Title, QStringLiteral("Tïtle ✓"));
    EXPECT_EQ(a->Artist, QStringLiteral("Anna Berg"));
    EXPECT_EQ(a->MoreArtists, QStringLiteral("\"Carl Dorn\""));
    EXPECT_EQ(a->MoreArtistsAttributes, QStringLiteral("\" feat.\""));
    EXPECT_EQ(a->Album, QStringLiteral("Älbum"));
    EXPECT_EQ(a->AlbumArtist, QStringLiteral("Album Artist"));
    EXPECT_EQ(a->Genre, QStringLiteral("Jazz"));
    EXPECT_EQ(a->Comment, QStringLiteral("A comment"));
    EXPECT_EQ(a->Composer, QStringLiteral("Composer C"));
    EXPECT_EQ(a->Conductor, QStringLiteral("Conductor D"));
    EXPECT_EQ(a->Orchestra, QStringLiteral("Orchestra O"));
    EXPECT_EQ(a->RemixArtist, QStringLiteral("Remixer R"));
    EXPECT_EQ(a->Lyrics, QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(a->Year, 1999);
    // -1 stands for no original year, so in M4A, WMA and WAV the field has to read as absent and
    // not as 0.
    EXPECT_EQ(a->OrigYear, e.origYear ? 1975 : -1);
    EXPECT_EQ(a->TrackNumber, 3);
    EXPECT_EQ(a->TrackCount, 12);
    EXPECT_EQ(a->DiscNumber, 2);
    EXPECT_EQ(a->DiscCount, 3);
    EXPECT_TRUE(a->Compilation);
    EXPECT_EQ(a->Rating, 80);
    EXPECT_EQ(a->ReadRating, 80);
    EXPECT_EQ(a->BPM, 128);
    // -100 is the value for no gain. It lies far outside real gains, whereas 0 would be a valid
    // one.
    EXPECT_FLOAT_EQ(float(a->GetTrackGain()), e.gains ? -7.25f : -100.0f);
    EXPECT_FLOAT_EQ(float(a->GetAlbumGain()), e.gains ? -6.5f : -100.0f);
    EXPECT_EQ(a->MBArtistID, e.mbIds ? QByteArray("0383dadf-2a4e-4d10-a46a-e9e041da8eb3") : QByteArray());
    EXPECT_EQ(a->AcoustID, e.mbIds ? QByteArray("3f0c1c4e-0000-4000-8000-000000000002") : QByteArray());
    EXPECT_GT(a->SampleRate, 0);
    // Duration is held in days, so 86400 turns it into seconds: half a second is about 0.0000058
    // and passes, since 0.5 is above 0.3.
    EXPECT_GT(a->Duration * 86400.0, 0.3);
    // The size is compared after the write, so it has to be that of the file as it is now.
    EXPECT_EQ(a->FileSize, QFileInfo(file).size());
    // Filling the fields while reading must not count as a change, or merely closing a file would
    // rewrite it.
    EXPECT_FALSE(a->Modified);
}

// The round trip alone would also pass if writer and reader shared the same wrong key. Here
// mutagen reads the file, so the keys and stored forms themselves are checked.
TEST_P(TagFormats, IndependentReaderSeesWhatWasWritten)
{
    const Kind kind = GetParam();
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("mutagen"));
    const QString file = MakeFixture(kind, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    SetTagSettings(TTagSettings());
    WriteAll(file);
    if (HasFailure())
        return;
    const QMap<QString, QString> t = MutagenTags(file);
    const QString lyrics = QStringLiteral("First line\nSecond line");
    switch (kind) {
    // The MP3 fixtures start with different kinds of tag, yet all must end up with the same ID3v2
    // frames.
    case Kind::Mp3:
    case Kind::Mp3Id3v23:
    case Kind::Mp3Id3v1:
    case Kind::Mp3Ape:
    case Kind::Wav:
        EXPECT_EQ(t.value(QStringLiteral("TIT2")), QStringLiteral("Tïtle ✓"));
        // The three artist fields arrive as one text, joined by the stored attribute without its
        // quotes.
        EXPECT_EQ(t.value(QStringLiteral("TPE1")), QStringLiteral("Anna Berg feat. Carl Dorn"));
        EXPECT_EQ(t.value(QStringLiteral("TPE2")), QStringLiteral("Album Artist"));
        // Gains are written with six decimals and no unit.
        EXPECT_EQ(t.value(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")), QStringLiteral("-7.250000"));
        EXPECT_EQ(t.value(QStringLiteral("TXXX:REPLAYGAIN_ALBUM_GAIN")), QStringLiteral("-6.500000"));
        // WAV keeps the numbers in its RIFF INFO list, which mutagen does not read.
        if (kind != Kind::Wav) {
            EXPECT_EQ(t.value(QStringLiteral("TRCK")), QStringLiteral("3/12"));
            EXPECT_EQ(t.value(QStringLiteral("TPOS")), QStringLiteral("2/3"));
            EXPECT_EQ(t.value(QStringLiteral("POPM:")), QStringLiteral("196")) << "POPM byte of rating 80 for the no-address owner";
            EXPECT_EQ(t.value(QStringLiteral("USLT")), lyrics);
            EXPECT_EQ(t.value(QStringLiteral("TCMP")), QStringLiteral("1"));
            EXPECT_EQ(t.value(QStringLiteral("TXXX:ORCHESTRA")), QStringLiteral("Orchestra O"));
            EXPECT_EQ(t.value(QStringLiteral("TDOR")), QStringLiteral("1975"));
            EXPECT_EQ(t.value(QStringLiteral("HASID3V1")), QStringLiteral("0")) << "ID3v1 is stripped while SaveID3V1 is off";
            EXPECT_FALSE(t.contains(QStringLiteral("APE:TITLE"))) << "APE tags are stripped from MPEG files";
        }
        break;
    // The three kinds share Vorbis comment names and differ here just in the scale of the rating.
    case Kind::Flac:
    case Kind::Ogg:
    case Kind::Opus:
        EXPECT_EQ(t.value(QStringLiteral("TITLE")), QStringLiteral("Tïtle ✓"));
        EXPECT_EQ(t.value(QStringLiteral("ARTIST")), QStringLiteral("Anna Berg feat. Carl Dorn"));
        EXPECT_EQ(t.value(QStringLiteral("ALBUMARTIST")), QStringLiteral("Album Artist"));
        // Number and count share one field as "3/12". The disc count is also written to a field of
        // its own, so both forms are checked and must agree.
        EXPECT_EQ(t.value(QStringLiteral("TRACKNUMBER")), QStringLiteral("3/12"));
        EXPECT_EQ(t.value(QStringLiteral("DISCNUMBER")), QStringLiteral("2/3"));
        EXPECT_EQ(t.value(QStringLiteral("DISCCOUNT")), QStringLiteral("3"));
        // FLAC holds 4 for a rating of 80, Ogg and Opus the 80 itself. Anyone changing one scale
        // has to change its reading too, as the round trip expects 80 for all three.
        EXPECT_EQ(t.value(QStringLiteral("RATING")), kind == Kind::Flac ? QStringLiteral("4") : QStringLiteral("80"));
        EXPECT_EQ(t.value(QStringLiteral("REPLAYGAIN_TRACK_GAIN")), QStringLiteral("-7.250000"));
        EXPECT_EQ(t.value(QStringLiteral("REPLAYGAIN_ALBUM_GAIN")), QStringLiteral("-6.500000"));
        EXPECT_EQ(t.value(QStringLiteral("LYRICS")), lyrics);
        EXPECT_EQ(t.value(QStringLiteral("COMPILATION")), QStringLiteral("1"));
        EXPECT_EQ(t.value(QStringLiteral("MUSICBRAINZ_ARTISTID")), QStringLiteral("0383dadf-2a4e-4d10-a46a-e9e041da8eb3"));
        break;
    case Kind::M4a:
        EXPECT_EQ(t.value(QStringLiteral("\u00A9nam")), QStringLiteral("Tïtle ✓"));
        EXPECT_EQ(t.value(QStringLiteral("aART")), QStringLiteral("Album Artist"));
        // MP4 stores number and count as a pair of integers, which appears here in Python's
        // notation for a tuple.
        EXPECT_EQ(t.value(QStringLiteral("trkn")), QStringLiteral("(3, 12)"));
        EXPECT_EQ(t.value(QStringLiteral("disk")), QStringLiteral("(2, 3)"));
        EXPECT_EQ(t.value(QStringLiteral("rate")), QStringLiteral("80"));
        EXPECT_EQ(t.value(QStringLiteral("cpil")), QStringLiteral("True"));
        EXPECT_EQ(t.value(QStringLiteral("\u00A9lyr")), lyrics);
        // This matches the M4A case in ExpectFor, where gains are expected to read as -100.
        EXPECT_FALSE(t.contains(QStringLiteral("----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN"))) << "MP4 gains are not written";
        break;
    case Kind::Wma:
        EXPECT_EQ(t.value(QStringLiteral("TITLE")), QStringLiteral("Tïtle ✓"));
        EXPECT_EQ(t.value(QStringLiteral("WM/AlbumArtist")), QStringLiteral("Album Artist"));
        EXPECT_EQ(t.value(QStringLiteral("WM/TrackNumber")), QStringLiteral("3/12"));
        EXPECT_EQ(t.value(QStringLiteral("WM/PartOfSet")), QStringLiteral("2/3"));
        // 80 is stored as 75 and still has to read as 80 in the round trip, so the two directions
        // are steps of one table and not the same number.
        EXPECT_EQ(t.value(QStringLiteral("WM/SharedUserRating")), QStringLiteral("75"));
        EXPECT_EQ(t.value(QStringLiteral("REPLAYGAIN_TRACK_GAIN")), QStringLiteral("-7.250000"));
        EXPECT_EQ(t.value(QStringLiteral("WM/Lyrics")), lyrics);
        break;
    }
    // A second independent reader for FLAC, used where it is installed. The output lines follow
    // the order of the two options, so the expected text depends on that order.
    if (kind == Kind::Flac && mmktest::HaveProgram(QStringLiteral("metaflac"))) {
        const auto r = mmktest::Run(QStringLiteral("metaflac"), {QStringLiteral("--show-tag=RATING"), QStringLiteral("--show-tag=DISCNUMBER"), file});
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("RATING=4\nDISCNUMBER=2/3"));
    }
}

// The last argument names each case after its kind. GoogleTest needs these names to be unique and
// free of spaces and punctuation, so a new kind needs such a name from KindName.
INSTANTIATE_TEST_SUITE_P(All, TagFormats,
                         ::testing::Values(Kind::Mp3, Kind::Mp3Id3v23, Kind::Mp3Id3v1, Kind::Mp3Ape, Kind::Flac, Kind::Ogg,
                                           Kind::Opus, Kind::M4a, Kind::Wma, Kind::Wav),
                         [](const ::testing::TestParamInfo<Kind>& i) { return KindName(i.param).toStdString(); });

TEST(TagRead, OlderTagKindsAreRead)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("older"));
    const QString v1 = MakeFixture(Kind::Mp3Id3v1, dir, QStringLiteral("v1"));
    const QString ape = MakeFixture(Kind::Mp3Ape, dir, QStringLiteral("ape"));
    if (v1.isEmpty() || ape.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // Unlike the round trips this goes through the facade, so the old tags have to be readable in
    // whichever back end it picks.
    TID3Access facade;
    facade.SetFileName(v1);
    TID3AccessBase* a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    EXPECT_EQ(a->Title, QStringLiteral("V1 Title"));
    EXPECT_EQ(a->Artist, QStringLiteral("V1 Artist"));
    EXPECT_EQ(a->Year, 2001);
    EXPECT_EQ(a->TrackNumber, 5);
    EXPECT_EQ(a->FileFormat, 1);
    EXPECT_EQ(a->ChannelMode, 3) << "the fixture is mono";
    facade.SetFileName(ape);
    // The pointer is fetched again because the facade may serve the new file with another back
    // end.
    a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    EXPECT_EQ(a->Title, QStringLiteral("Ape Title"));
    EXPECT_EQ(a->TrackNumber, 4);
}

TEST(TagRead, RatingsByOwnerPriority)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("popm"));
    const QString file = MakeFixture(Kind::Mp3, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    SetTagSettings(TTagSettings());
    // Arguments have the form owner=rating; "=0" splits into an empty owner and the rating 0. The
    // script adds to the frames already there, so later calls build on earlier ones.
    const QString addPopm = QStringLiteral("import sys\nfrom mutagen.id3 import ID3, POPM\n"
                                           "t = ID3(sys.argv[1])\n"
                                           "for pair in sys.argv[2:]:\n"
                                           "    owner, rating = pair.split('=')\n"
                                           "    t.add(POPM(email=owner, rating=int(rating), count=0))\n"
                                           "t.save(sys.argv[1], v2_version=4)\n");
    // 196 stands for 80. The second owner is not in the default list and carries the highest byte,
    // so taking the largest or the last rating would give a different result.
    Python(addPopm, {file, QStringLiteral("Windows Media Player 9 Series=196"), QStringLiteral("someone@example.org=255")});
    {
        TID3Access facade;
        facade.SetFileName(file);
        EXPECT_EQ(facade.GetAccess()->Rating, 80) << "the listed owner wins over an unlisted one";
    }
    Python(addPopm, {file, QStringLiteral("=0")});
    {
        TID3Access facade;
        facade.SetFileName(file);
        // A 0 from the first owner is a rating like any other; it must not be taken for missing
        // and passed over in favour of the 80.
        EXPECT_EQ(facade.GetAccess()->Rating, 0) << "the no-address owner comes first";
    }
    TTagSettings s;
    // With a list that leaves out the empty owner, its 0 no longer counts and the same file gives
    // 80 again.
    s.RatingsIn = QStringList{QStringLiteral("Windows Media Player 9 Series")};
    SetTagSettings(s);
    {
        TID3Access facade;
        facade.SetFileName(file);
        EXPECT_EQ(facade.GetAccess()->Rating, 80);
    }
    // The settings outlive the test, so the shortened owner list would otherwise affect tests that
    // run later.
    SetTagSettings(TTagSettings());
}

TEST(TagWrite, RemovalOperations)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("remove"));
    const QString file = MakeFixture(Kind::Mp3, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    SetTagSettings(TTagSettings());
    Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, TXXX, COMM, WXXX, TENC\n"
                          "t = ID3(sys.argv[1])\n"
                          "t.add(TXXX(encoding=3, desc='Acoustid Id', text=['x']))\n"
                          "t.add(TXXX(encoding=3, desc='ORCHESTRA', text=['o']))\n"
                          "t.add(TXXX(encoding=3, desc='REPLAYGAIN_TRACK_GAIN', text=['-1.00 dB']))\n"
                          "t.add(COMM(encoding=3, lang='eng', desc='', text=['c']))\n"
                          "t.add(WXXX(encoding=3, desc='', url='http://127.0.0.1/'))\n"
                          "t.add(TENC(encoding=3, text=['enc']))\n"
                          "t.save(sys.argv[1], v2_version=4)\n"),
           {file});
    {
        // The format object reduces the user texts to gains and MusicBrainz data.
        TaglibFileHandle h = taglib_file_new_w(file);
        ASSERT_TRUE(taglib_file_is_valid(h));
        // Creating this object already drops the user texts it does not keep: Acoustid Id and
        // ORCHESTRA are gone below although no call here removes them, while the gain stays.
        TTaglibID3V2 id3(TAGLIB_TYPE_MPEG, file, taglib_file_tag(h), h);
        EXPECT_TRUE(id3.RemoveComments());
        // The result tells whether anything was removed, hence true at first and false for the
        // repeated call.
        EXPECT_TRUE(id3.RemoveUrls());
        EXPECT_FALSE(id3.RemoveUrls()) << "nothing left to remove";
        // The removals change the tag in memory; they reach the disk with this save, which has to
        // come before the handle is freed.
        EXPECT_EQ(taglib_file_save(h), 1);
        taglib_file_free(h);
    }
    QMap<QString, QString> t = MutagenTags(file);
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:Acoustid Id")));
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:ORCHESTRA")));
    EXPECT_TRUE(t.contains(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")));
    EXPECT_FALSE(t.contains(QStringLiteral("COMM")));
    EXPECT_FALSE(t.contains(QStringLiteral("TENC")));
    EXPECT_FALSE(t.contains(QStringLiteral("WXXX:")));

    TID3Access facade;
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    // The text "-1.00 dB" is read as a number, so a unit behind the value does no harm.
    EXPECT_FLOAT_EQ(float(a->GetTrackGain()), -1.0f);
    // Cleared by hand so that the check after the removal shows RemoveGainTags itself sets the
    // flag; without it Commit might see nothing to write.
    a->Modified = false;
    a->RemoveGainTags();
    EXPECT_TRUE(a->Modified);
    ASSERT_TRUE(a->Commit(true));
    EXPECT_FLOAT_EQ(float(a->GetTrackGain()), -100.0f) << "a removal lasts through the commit";
    // The file is closed before mutagen reads it, which confirms that the frame is gone from the
    // disk and not just from the fields.
    facade.Setactive(false);
    t = MutagenTags(file);
    EXPECT_FALSE(t.contains(QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN")));
}

TEST(TagWrite, ZeroNumbersAreRemovedAndDiscCountRaised)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("zero"));
    const QString file = MakeFixture(Kind::Ogg, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    SetTagSettings(TTagSettings());
    {
        TID3Access facade;
        facade.SetFileName(file);
        TID3AccessBase* a = facade.GetAccess();
        a->SetTrackNumber(0);
        // A count without a track number: the 10 must not bring back a number, and the track still
        // reads as 0 after reopening.
        a->TrackCount = 10;
        a->SetDiscNumber(4);
        // Disc 4 of 2 cannot be right, so the count is raised to 4. It is checked on the object
        // after Commit and again from the reopened file, so memory and disk have to agree.
        a->SetDiscCount(2);
        ASSERT_TRUE(a->Commit(true));
        EXPECT_EQ(a->DiscCount, 4) << "the disc count is raised to the disc number";
    }
    TID3Access facade;
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    EXPECT_EQ(a->TrackNumber, 0);
    EXPECT_EQ(a->DiscNumber, 4);
    EXPECT_EQ(a->DiscCount, 4);
}
