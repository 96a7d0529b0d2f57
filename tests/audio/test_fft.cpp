// FFT blocks of decoding streams.
#include "test_decode_fixtures.h"

#include "core/audio/decode/AudioStream.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace mmkaudio;
using namespace decodetest;

namespace {

// Checks the magnitude blocks that GetFFT takes from a stream. A block of N points fills N / 2
// bins per channel, spaced rate / N Hz apart, and moves the stream on by the frames it read.
// PeakBin finds the strongest bin, the lowest on a tie; stride and offset pick one channel out of
// interleaved bins.
int PeakBin(const std::vector<float>& m, int stride = 1, int offset = 0)
{
    int best = 0;
    for (int k = 0; k * stride + offset < int(m.size()); ++k)
        if (m[size_t(k * stride + offset)] > m[size_t(best * stride + offset)])
            best = k;
    return best;
}

} // namespace

TEST(FFT, OneKilohertzPeaksAtBin46)
{
    TAudioStreamPtr s = StreamOf(Sine(44100, 2, 0.2, 1000, 0.5));
    ASSERT_TRUE(s);
    std::vector<float> m(1024);
    // The result is the number of audio bytes consumed, not of magnitudes written.
    EXPECT_EQ(s->GetFFT(m.data(), 2048, false), 2048 * 8);
    // Bins are 44100 / 2048 = 21.53 Hz apart, and 1000 / 21.53 = 46.4.
    EXPECT_EQ(PeakBin(m), 46);
    EXPECT_EQ(s->GetPositionFrames(), 2048);
}

TEST(FFT, FullScaleSineAtABinCentreReadsOne)
{
    for (int points : {256, 2048, 16384}) {
        SCOPED_TRACE(points);
        // Gives 1378.125 Hz at each size, always exactly on a bin: 8 of 256, 64 of 2048.
        const int bin = points / 32;
        TAudioStreamPtr s = StreamOf(Sine(44100, 1, 0.5, double(bin) * 44100 / points, 1.0));
        std::vector<float> m(size_t(points / 2));
        ASSERT_GT(s->GetFFT(m.data(), points, false), 0);
        EXPECT_NEAR(m[size_t(bin)], 1.0, 0.05);
        EXPECT_LT(m[size_t(bin + 5)], 0.01);
    }
}

TEST(FFT, DigitalSilenceReadsExactlyZero)
{
    TPcm zero;
    zero.rate = 44100;
    zero.channels = 2;
    zero.samples.assign(4096 * 2, 0.0f);
    TAudioStreamPtr s = StreamOf(zero);
    // Prefilled with ones, so an entry left unwritten fails too.
    std::vector<float> m(1024 * 2, 1.0f);
    ASSERT_GT(s->GetFFT(m.data(), 2048, true), 0);
    for (float v : m)
        ASSERT_EQ(v, 0.0f);
}

TEST(FFT, PerChannelInterleavesAndCombinedTakesTheMean)
{
    TPcm st = Sine(44100, 2, 0.2, 1378.125, 1.0); // bin 64 of 2048
    for (qint64 i = 0; i < st.frames(); ++i)
        st.samples[size_t(i) * 2 + 1] = 0.0f;
    std::vector<float> per(1024 * 2);
    // A fresh stream for each call, since a block uses up its frames.
    ASSERT_GT(StreamOf(st)->GetFFT(per.data(), 2048, true), 0);
    EXPECT_EQ(PeakBin(per, 2, 0), 64);
    EXPECT_NEAR(per[64 * 2], 1.0, 0.05);
    EXPECT_EQ(per[64 * 2 + 1], 0.0f);
    std::vector<float> comb(1024);
    ASSERT_GT(StreamOf(st)->GetFFT(comb.data(), 2048, false), 0);
    EXPECT_NEAR(comb[64], 0.5, 0.03);
}

TEST(FFT, BlocksConsumeTheStreamAndEndWithCode45)
{
    TAudioStreamPtr s = StreamOf(Sine(44100, 1, 3000.0 / 44100, 1000, 0.5)); // 3000 frames
    std::vector<float> m(1024);
    EXPECT_EQ(s->GetFFT(m.data(), 2048, false), 2048 * 4);
    EXPECT_EQ(s->GetFFT(m.data(), 2048, false), (3000 - 2048) * 4); // short, zero-padded
    EXPECT_EQ(s->GetFFT(m.data(), 2048, false), 0);
    EXPECT_EQ(AudioLastError(), AE_ENDED);
}

TEST(FFT, OnlyPowersOfTwoFrom256To16384)
{
    TAudioStreamPtr s = StreamOf(Sine(44100, 1, 1.0, 1000, 0.5));
    std::vector<float> m(16384);
    // 128 is a power of two but too small, 1000 is in range but no power, and 32768 is too large.
    for (int bad : {0, 100, 128, 1000, 32768}) {
        EXPECT_EQ(s->GetFFT(m.data(), bad, false), -1) << bad;
        EXPECT_EQ(AudioLastError(), AE_ILLPARAM);
    }
    // Together these blocks take 32512 frames, so the one-second stream lasts for all of them.
    for (int good : {256, 512, 1024, 2048, 4096, 8192, 16384})
        EXPECT_GT(s->GetFFT(m.data(), good, false), 0) << good;
}

TEST(FFT, FileBlocksAtABytePosition)
{
    TAudioStreamPtr s = OpenAudioFile(Fixture(QStringLiteral("s48.wav")));
    ASSERT_TRUE(s);
    // Half a second at 48 kHz is 24000 frames, byte 192000.
    ASSERT_TRUE(s->SetPosition(s->SecondsToBytes(0.5)));
    std::vector<float> m(1024);
    ASSERT_EQ(s->GetFFT(m.data(), 2048, false), 2048 * 8);
    // 1 kHz at 48 kHz: 1000 / (48000 / 2048) = 42.7.
    EXPECT_NEAR(PeakBin(m), 43, 1);
}
