// Our ReplayGain 1.0 analysis on generated signals.
#include "LoudprobeSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace loudprobe;

namespace {

std::vector<double> Sine(double amplitude, double frequency, int frames, int rate = 44100)
{
    std::vector<double> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = amplitude * 32767.0 * std::sin(2 * M_PI * frequency * i / rate);
    return s;
}

std::vector<double> Noise(int frames, double amplitude, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-amplitude * 32767.0, amplitude * 32767.0);
    std::vector<double> s(static_cast<size_t>(frames));
    for (double& v : s)
        v = d(gen);
    return s;
}

} // namespace

TEST(LoudprobeAnalysis, SilenceGivesTheReferenceGainAndTooLittleGivesNone)
{
    TGainAnalysis a;
    ASSERT_TRUE(a.InitGainAnalysis(44100));
    std::vector<double> zero(44100, 0.0);
    a.AnalyzeSamples(zero.data(), zero.data(), zero.size(), 2);
    EXPECT_DOUBLE_EQ(a.GetTitleGain(), 64.82);

    // One frame short of a 50-ms block: no block, no gain.
    a.AnalyzeSamples(zero.data(), zero.data(), 2204, 2);
    EXPECT_EQ(a.GetTitleGain(), GAIN_NOT_ENOUGH_SAMPLES);
    // The partial block was dropped, not carried into the next title.
    a.AnalyzeSamples(zero.data(), zero.data(), 2204, 2);
    EXPECT_EQ(a.GetTitleGain(), GAIN_NOT_ENOUGH_SAMPLES);
    // The album holds the silent title only.
    EXPECT_DOUBLE_EQ(a.GetAlbumGain(), 64.82);

    TGainAnalysis empty;
    ASSERT_TRUE(empty.InitGainAnalysis(44100));
    EXPECT_EQ(empty.GetAlbumGain(), GAIN_NOT_ENOUGH_SAMPLES);
}

TEST(LoudprobeAnalysis, RatesOfThePublishedTableOnly)
{
    TGainAnalysis a;
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        EXPECT_TRUE(a.InitGainAnalysis(rate)) << rate;
    for (long rate : {0L, 7999L, 44000L, 96000L, 192000L, -44100L}) {
        EXPECT_FALSE(a.InitGainAnalysis(rate)) << rate;
        std::vector<double> s(4410, 1.0);
        EXPECT_FALSE(a.AnalyzeSamples(s.data(), s.data(), s.size(), 2));
    }
    ASSERT_TRUE(a.InitGainAnalysis(44100));
    std::vector<double> s(10, 1.0);
    EXPECT_FALSE(a.AnalyzeSamples(s.data(), s.data(), s.size(), 3));
    EXPECT_FALSE(a.AnalyzeSamples(s.data(), nullptr, s.size(), 2));
    EXPECT_TRUE(a.AnalyzeSamples(s.data(), nullptr, s.size(), 1));
}

// A sine's level is known: a full-scale 1-kHz tone lies 3 dB below the
// square's and gets a fixed gain; halving the amplitude adds 6.02 dB.
TEST(LoudprobeAnalysis, SineLevelsFollowTheAmplitude)
{
    TGainAnalysis a;
    ASSERT_TRUE(a.InitGainAnalysis(44100));
    const auto loud = Sine(1.0, 1000, 44100 * 2);
    a.AnalyzeSamples(loud.data(), loud.data(), loud.size(), 2);
    const double g1 = a.GetTitleGain();
    const auto quiet = Sine(0.5, 1000, 44100 * 2);
    a.AnalyzeSamples(quiet.data(), quiet.data(), quiet.size(), 2);
    const double g2 = a.GetTitleGain();
    EXPECT_NEAR(g2 - g1, 6.02, 0.02);
    // Gains come in steps of 0.01 dB.
    EXPECT_NEAR(g1 * 100, std::round(g1 * 100), 1e-6);
    // The equal-loudness curve weighs 1 kHz some 8 dB below the plain RMS
    // level (87.3 dB in 16-bit units): the reference tools give a full-scale
    // 1-kHz tone -14.17 dB.
    EXPECT_NEAR(g1, -14.17, 0.015);
}

TEST(LoudprobeAnalysis, MonoCountsAsBothChannels)
{
    const auto s = Noise(44100 * 3, 0.3, 7);
    TGainAnalysis mono, stereo;
    ASSERT_TRUE(mono.InitGainAnalysis(44100));
    ASSERT_TRUE(stereo.InitGainAnalysis(44100));
    mono.AnalyzeSamples(s.data(), nullptr, s.size(), 1);
    stereo.AnalyzeSamples(s.data(), s.data(), s.size(), 2);
    EXPECT_DOUBLE_EQ(mono.GetTitleGain(), stereo.GetTitleGain());
}

// Blocks run across calls: feeding a title in odd pieces gives the gain of
// one call, and a title's filters start from rest after GetTitleGain.
TEST(LoudprobeAnalysis, PiecesAndTitlesAreIndependentOfCallSizes)
{
    const auto l = Noise(44100 * 4, 0.4, 1), r = Noise(44100 * 4, 0.2, 2);
    TGainAnalysis whole, pieces;
    ASSERT_TRUE(whole.InitGainAnalysis(44100));
    ASSERT_TRUE(pieces.InitGainAnalysis(44100));
    whole.AnalyzeSamples(l.data(), r.data(), l.size(), 2);
    std::size_t done = 0, step = 1;
    while (done < l.size()) {
        const std::size_t n = std::min(step, l.size() - done);
        pieces.AnalyzeSamples(l.data() + done, r.data() + done, n, 2);
        done += n;
        step = step * 3 + 1; // 1, 4, 13, 40 … 3,280 frames: across chunk and block edges
        if (step > 5000)
            step = 7;
    }
    EXPECT_DOUBLE_EQ(whole.GetTitleGain(), pieces.GetTitleGain());

    // A loud title before does not leak into the next one.
    const auto loud = Sine(1.0, 50, 44100);
    TGainAnalysis after, fresh;
    ASSERT_TRUE(after.InitGainAnalysis(44100));
    ASSERT_TRUE(fresh.InitGainAnalysis(44100));
    after.AnalyzeSamples(loud.data(), loud.data(), loud.size(), 2);
    after.GetTitleGain();
    after.AnalyzeSamples(l.data(), r.data(), 44100, 2);
    fresh.AnalyzeSamples(l.data(), r.data(), 44100, 2);
    EXPECT_DOUBLE_EQ(after.GetTitleGain(), fresh.GetTitleGain());
}

// The album is the sum of the titles' blocks, so it can be formed from
// histograms of separate analysis objects in any order.
TEST(LoudprobeAnalysis, AlbumIsTheSumOfTheTitles)
{
    const auto a = Noise(44100 * 2, 0.5, 3), b = Noise(44100 * 5, 0.05, 4);
    TGainAnalysis one;
    ASSERT_TRUE(one.InitGainAnalysis(44100));
    one.AnalyzeSamples(a.data(), a.data(), a.size(), 2);
    const double ga = one.GetTitleGain();
    one.AnalyzeSamples(b.data(), b.data(), b.size(), 2);
    const double gb = one.GetTitleGain();
    EXPECT_GT(gb, ga + 10);

    TGainAnalysis x, y;
    x.InitGainAnalysis(44100);
    y.InitGainAnalysis(44100);
    TGainHistogram hx, hy;
    y.AnalyzeSamples(b.data(), b.data(), b.size(), 2);
    EXPECT_DOUBLE_EQ(y.TakeTitle(hy), gb);
    x.AnalyzeSamples(a.data(), a.data(), a.size(), 2);
    EXPECT_DOUBLE_EQ(x.TakeTitle(hx), ga);
    TGainHistogram sum(kGainHistogramSize, 0);
    for (int i = 0; i < kGainHistogramSize; ++i)
        sum[size_t(i)] = hx[size_t(i)] + hy[size_t(i)];
    EXPECT_DOUBLE_EQ(GainFromHistogram(sum), one.GetAlbumGain());
    // 40 loud blocks of 140: the loudest 5 % (7 blocks) lie in the loud
    // title, so the album is set by it.
    EXPECT_NEAR(one.GetAlbumGain(), ga, 0.3);
}

// The level is the one the loudest 5 % of the blocks (rounded up) reach,
// counted exactly: of 20 blocks the loudest one sets it, of 21 the second.
TEST(LoudprobeAnalysis, PercentileCountsWholeBlocks)
{
    struct Case { int quiet; int loud; double gain; };
    const double quiet = 64.82 - 50.00, loud = 64.82 - 70.00;
    const Case cases[] = {
        {19, 1, loud},  // 1 of 20 (1 - 0.95 taken in floating point would allow 2)
        {20, 1, quiet}, // 21 blocks: the 2nd loudest
        {19, 2, loud},
        {38, 2, loud},
        {39, 1, quiet},
        {1, 0, quiet},
        {0, 1, loud},
    };
    for (const Case& c : cases) {
        TGainHistogram h(kGainHistogramSize, 0);
        h[5000] = std::uint32_t(c.quiet);
        h[7000] = std::uint32_t(c.loud);
        EXPECT_NEAR(GainFromHistogram(h), c.gain, 1e-9) << c.quiet << "/" << c.loud;
    }
}

TEST(LoudprobeAnalysis, ExtremeInputStaysInTheHistogram)
{
    TGainAnalysis a;
    ASSERT_TRUE(a.InitGainAnalysis(48000));
    std::vector<double> huge(48000, 1e30);
    for (size_t i = 1; i < huge.size(); i += 2)
        huge[i] = -1e30;
    a.AnalyzeSamples(huge.data(), huge.data(), huge.size(), 2);
    EXPECT_NEAR(a.GetTitleGain(), 64.82 - 119.99, 1e-9);
}
