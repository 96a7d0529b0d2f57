// What a start reads from a file's tags: the texts for the play history and
// the ReplayGain value the output plays with.
#include "common/TestEnv.h"
#include "player/PlayTags.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks which ReplayGain value a start uses and what is read from a file's tags. The rule is
// first tested on plain numbers, through the record's own method and through the free function,
// which must agree. Then a real FLAC file is made and tagged with external programs, read back,
// and read once more through the command-line driver. Gains are in dB, and values of -99 or below
// stand for none.
struct TGainCase {
    double track, album;
    bool useAlbum;
    double expected;
    const char* why;
};

TEST(PlayTags, GainRule)
{
    // The limit itself counts as none: -99.0 falls back to the track gain, while -98.5 is used as
    // it is. With both missing the track's -100 is passed on, so the caller still has to recognise
    // it.
    const TGainCase cases[] = {
        {-3.5, -6.0, true, -6.0, "the album gain when asked for"},
        {-3.5, -6.0, false, -3.5, "the track gain otherwise"},
        {-3.5, -99.0, true, -3.5, "an album gain of -99 dB means none: the track gain"},
        {-3.5, -100.0, true, -3.5, "no album gain: the track gain"},
        {-100.0, -100.0, true, -100.0, "neither: none"},
        {-100.0, 2.0, false, -100.0, "no track gain and the album gain unwanted: none"},
        {4.25, -98.5, true, -98.5, "an album gain just above -99 dB counts"},
    };
    for (const TGainCase& c : cases) {
        TPlayTags t;
        t.TrackGain = c.track;
        t.AlbumGain = c.album;
        EXPECT_DOUBLE_EQ(t.GetTrackGain(c.useAlbum), c.expected) << c.why;
        EXPECT_DOUBLE_EQ(PlayGainOf(c.track, c.album, c.useAlbum), c.expected) << c.why;
    }
}

TEST(PlayTags, ReadsTextsAndGainsAndSurvivesABrokenFile)
{
    // Without these programs the test file cannot be made, so the test is skipped and does not
    // fail.
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("metaflac")))
        GTEST_SKIP() << "sox or metaflac missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("playtags"));
    const QString flac = dir + QStringLiteral("/tagged.flac");
    // Creates a three-second stereo tone. It has to exist before metaflac can write tags into it.
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", flac, "synth", "3", "sine", "440"}).exitCode, 0);
    ASSERT_EQ(mmktest::Run(QStringLiteral("metaflac"),
                           {"--set-tag=ARTIST=Anna Berg", "--set-tag=TITLE=Lied", "--set-tag=ALBUM=Platte", "--set-tag=GENRE=Jazz",
                            "--set-tag=REPLAYGAIN_TRACK_GAIN=-3.50 dB", "--set-tag=REPLAYGAIN_ALBUM_GAIN=-6.00 dB", flac})
                  .exitCode,
              0);
    const TPlayTags t = ReadPlayTags(flac);
    ASSERT_TRUE(t.Valid);
    EXPECT_EQ(t.Artist, QStringLiteral("Anna Berg"));
    EXPECT_EQ(t.Title, QStringLiteral("Lied"));
    EXPECT_EQ(t.Album, QStringLiteral("Platte"));
    EXPECT_EQ(t.Genre, QStringLiteral("Jazz"));
    // The length is a fraction of a day, so it is turned back into seconds.
    EXPECT_NEAR(t.Duration * 86400.0, 3.0, 0.1);
    EXPECT_NEAR(t.TrackGain, -3.5, 0.01);
    EXPECT_NEAR(t.AlbumGain, -6.0, 0.01);
    EXPECT_NEAR(t.GetTrackGain(true), -6.0, 0.01);

    // A file that is no audio file and one that vanished: no record, no throw.
    const QString junk = dir + QStringLiteral("/junk.mp3");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, '\x5a'));
    // Closed before the read, so the bytes are on disk when the file is opened by name.
    f.close();
    EXPECT_NO_THROW({
        const TPlayTags j = ReadPlayTags(junk);
        EXPECT_LT(j.GetTrackGain(true), -99);
    });
    EXPECT_FALSE(ReadPlayTags(dir + QStringLiteral("/gone.flac")).Valid);

    // The driver reaches both by name.
    const auto call = mmktest::Mmkcli({"call", "ReadPlayTags", flac});
    ASSERT_EQ(call.exitCode, 0) << call.err.toStdString();
    EXPECT_TRUE(call.out.startsWith(QStringLiteral("True\n"))) << call.out.toStdString();
    EXPECT_TRUE(call.out.contains(QStringLiteral("AlbumGain=-6.00\n"))) << call.out.toStdString();
    // The album gain is wanted but is -99, so the track gain is printed, with two decimals.
    EXPECT_EQ(mmktest::Mmkcli({"call", "PlayGainOf", "-3.5", "-99", "1"}).out.trimmed(), QStringLiteral("-3.50"));
}

} // namespace
