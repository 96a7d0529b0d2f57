// The 44,100 Hz stereo mixer.
#include "test_decode_fixtures.h"

#include "core/audio/decode/AudioStream.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace mmkaudio;
using namespace decodetest;

namespace {

// Reads until a call returns zero or less, so a read error ends the loop just as the end of the
// sound does; the callers catch a short result by comparing frame counts. ReadFloatFrames counts
// frames, not floats, hence the doubling: 100 frames returned append 200 floats.
TPcm ReadMixer(TMixerStream& m)
{
    TPcm out;
    out.rate = m.Rate();
    out.channels = 2;
    std::vector<float> buf(8192 * 2);
    for (;;) {
        const qint64 n = m.ReadFloatFrames(buf.data(), 8192);
        if (n <= 0)
            break;
        out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + n * 2);
    }
    return out;
}

// The mixer takes over the opened source. A fixture that cannot be opened gives a null pointer,
// which the tests assert on before they use the mixer.
std::unique_ptr<TMixerStream> MixerOf(const char* fixture)
{
    TAudioStreamPtr src = OpenAudioFile(Fixture(QLatin1String(fixture)));
    if (!src)
        return nullptr;
    return CreateMixerStream(std::move(src));
}

} // namespace

TEST(Mixer, ResamplesToTheRightLengthAndKeepsTiming)
{
    auto m = MixerOf("imp48.wav");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Rate(), 44100);
    EXPECT_EQ(m->Channels(), 2);
    EXPECT_NEAR(double(m->GetLengthFrames()), 44100.0, 1.0);
    const TPcm out = ReadMixer(*m);
    EXPECT_NEAR(double(out.frames()), 44100.0, 1.0);
    // The announced length may be a frame off the ideal because of rounding, but what is read must
    // match it exactly.
    EXPECT_EQ(out.frames(), m->GetLengthFrames());
    qint64 peakAt = 0;
    float peak = 0;
    // Looks at the left channel only, and the strict comparison keeps the first of several equal
    // peaks.
    for (qint64 i = 0; i < out.frames(); ++i)
        if (std::fabs(out.samples[size_t(i) * 2]) > peak) {
            peak = std::fabs(out.samples[size_t(i) * 2]);
            peakAt = i;
        }
    EXPECT_NEAR(double(peakAt), 22050.0, 1.0);
    EXPECT_FALSE(m->IsActive());
    EXPECT_FALSE(m->Source()->IsActive());
}

TEST(Mixer, MonoGoesToBothChannelsAtUnity)
{
    auto m = MixerOf("mono22.wav");
    ASSERT_TRUE(m);
    const TPcm out = ReadMixer(*m);
    EXPECT_NEAR(double(out.frames()), 44100.0, 1.0);
    double maxAbs = 0;
    for (qint64 i = 0; i < out.frames(); ++i) {
        // Compared without a tolerance: both sides must carry the very same float.
        ASSERT_EQ(out.samples[size_t(i) * 2], out.samples[size_t(i) * 2 + 1]);
        maxAbs = qMax(maxAbs, double(std::fabs(out.samples[size_t(i) * 2])));
    }
    EXPECT_GT(maxAbs, 0.3); // not attenuated
}

// Left and right must come through at unity and the centre at 0.7071 on both sides, so a centre
// sample of 0.5 is expected as about 0.3536 left and right.
TEST(Mixer, SixChannelsFoldDownByTheMatrix)
{
    TPcm six;
    ASSERT_TRUE(ReadWav(Fixture(QStringLiteral("ch6_lr.wav")), six));
    // The samples of the WAV file are the reference for the FLAC file too, so both decoders must
    // feed the fold-down alike.
    for (const char* f : {"ch6_lr.wav", "ch6.flac"}) {
        SCOPED_TRACE(f);
        auto m = MixerOf(f);
        ASSERT_TRUE(m);
        const TPcm out = ReadMixer(*m);
        ASSERT_EQ(out.frames(), six.frames());
        double worst = 0;
        for (qint64 i = 0; i < out.frames(); ++i)
            for (int c = 0; c < 2; ++c)
                worst = qMax(worst, double(std::fabs(out.samples[size_t(i) * 2 + c] - six.samples[size_t(i) * 6 + c])));
        EXPECT_LE(worst, 1e-6);
    }
    TPcm centre;
    ASSERT_TRUE(ReadWav(Fixture(QStringLiteral("ch6_c.wav")), centre));
    auto m = MixerOf("ch6_c.wav");
    ASSERT_TRUE(m);
    const TPcm out = ReadMixer(*m);
    ASSERT_EQ(out.frames(), centre.frames());
    double worst = 0;
    for (qint64 i = 0; i < out.frames(); ++i)
        for (int c = 0; c < 2; ++c)
            worst = qMax(worst, std::fabs(double(out.samples[size_t(i) * 2 + c]) - 0.70710678 * centre.samples[size_t(i) * 6 + 2]));
    EXPECT_LE(worst, 1e-6);
}

TEST(Mixer, StereoAt44100PassesUnchangedAndSixteenBitRounds)
{
    TPcm src;
    ASSERT_TRUE(ReadWav(Fixture(QStringLiteral("src.wav")), src));
    auto m = MixerOf("src.wav");
    ASSERT_TRUE(m);
    // Comparing whole vectors checks the length as well as the bits of each sample.
    EXPECT_EQ(ReadMixer(*m).samples, src.samples);
    auto m16 = CreateMixerStream(OpenAudioFile(Fixture(QStringLiteral("src.wav"))), TSampleFormat::Int16);
    ASSERT_TRUE(m16);
    std::vector<qint16> buf(200);
    // Read counts bytes where ReadFloatFrames counts frames: 200 samples of two bytes are 400
    // bytes, or 100 stereo frames.
    ASSERT_EQ(m16->Read(buf.data(), 400), 400);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(buf[size_t(i)], qint16(std::lrint(src.samples[size_t(i)] * 32768.0)));
}

TEST(Mixer, SeeksMatchAContinuousRead)
{
    auto full = MixerOf("s48.wav");
    ASSERT_TRUE(full);
    const TPcm all = ReadMixer(*full);
    // The last two positions lie near the end: 5000 frames before it a full block of 4000 still
    // fits, one frame before it a single frame must come back.
    for (qint64 at : {qint64(0), qint64(12345), all.frames() - 5000, all.frames() - 1}) {
        SCOPED_TRACE(at);
        // A new mixer for each position keeps one seek from leaving state behind for the next.
        auto m = MixerOf("s48.wav");
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->SetPositionFrames(at));
        std::vector<float> buf(4000 * 2);
        const qint64 n = m->ReadFloatFrames(buf.data(), 4000);
        ASSERT_EQ(n, qMin<qint64>(4000, all.frames() - at));
        double worst = 0;
        for (qint64 i = 0; i < n * 2; ++i)
            worst = qMax(worst, double(std::fabs(buf[size_t(i)] - all.samples[size_t(at * 2 + i)])));
        EXPECT_LE(worst, 1e-5);
    }
    auto m = MixerOf("s48.wav");
    EXPECT_FALSE(m->SetPositionFrames(all.frames() + 10));
    EXPECT_EQ(AudioLastError(), AE_POSITION);
}

TEST(Mixer, RefusesNoSource)
{
    EXPECT_FALSE(CreateMixerStream(nullptr));
    EXPECT_EQ(AudioLastError(), AE_HANDLE);
}
