// What the main output sounds like, captured from "No sound": ReplayGain,
// pre-amps, the twice-counted device level, equalizer, reverb, tempo and rate.
#include "PlayerFixture.h"

using ptest::TCapture;

// Plays generated WAV files through the fixture's player and checks what reaches the main output.
// Constant signals turn gain into a plain sample value, while sines let the tests measure
// amplitude and frequency. Settings go straight into the player, Step advances its time in
// milliseconds, and a TCapture records from the moment it is created, so LeftAt counts
// milliseconds from that point. The last test reads the spectrum painter instead of a capture.
TEST_F(PlayerFixture, VolumeGainAndPreamps)
{
    const QString f = Wav(QStringLiteral("dc.wav"), 5.0, ptest::Constant(0.8f));
    struct Case {
        const char* what;
        int volume;
        double gain;
        bool useRG;
        float preRG, preNonRG;
        // Volume enters squared: 50 % gives 0.5 * 0.5, and -6.0206 dB halves again, so 0.8 becomes
        // 0.1. A gain of -100 means the title has no ReplayGain and selects the other pre-amp,
        // whereas -99 is still applied as a gain. The limit acts on the factor, not on the
        // samples: +12 dB would give about 3.2 and clipped samples 1.0, but 0.8 is expected.
        float expected;
    } cases[] = {
        {"device level counts twice", 50, -6.0206, true, 0, 0, 0.1f},
        {"full volume, no ReplayGain", 100, -100, true, 0, 0, 0.8f},
        {"gain -99 is a ReplayGain value", 100, -99, true, 0, 0, float(0.8 * std::pow(10.0, -99 / 20.0))},
        {"pre-amp for titles without ReplayGain", 100, -100, true, 0, -6.0206f, 0.4f},
        {"pre-amp added to ReplayGain", 100, -12.0412, true, 6.0206f, -40, 0.4f},
        {"ReplayGain off", 50, -6.0206, false, 0, 0, 0.2f},
        {"clamped to full scale", 100, 12, true, 0, 0, 0.8f},
    };
    for (const auto& c : cases) {
        P().SetVolume(c.volume, 0);
        P().UseReplayGain = c.useRG;
        P().PreampRG = c.preRG;
        P().PreampNonRG = c.preNonRG;
        TCapture cap;
        P().Play(f, 0, 0, c.gain);
        Step(100);
        EXPECT_NEAR(cap.LeftAt(50), c.expected, 1e-4f) << c.what;
        P().Stop(0);
        Step(600);
    }
}

// The capture starts in the middle of playback and each change is followed by 50 ms, so the probes
// at 20, 70 and 120 ms fall inside the three stretches.
TEST_F(PlayerFixture, ChangingTheVolumeOrPreampsReappliesAtOnce)
{
    const QString f = Wav(QStringLiteral("dc.wav"), 5.0, ptest::Constant(0.8f));
    P().Play(f, 0, 0, -100);
    Step(100);
    TCapture cap;
    P().SetPreampNonRG(-6.0206f);
    Step(50);
    P().SetVolume(50, 0);
    Step(50);
    P().SetUseReplayGain(false);
    Step(50);
    // The pre-amp halves 0.8 to 0.4, and volume 50 then quarters that to 0.1. Switching ReplayGain
    // off drops the pre-amp as well, which leaves 0.8 * 0.25 = 0.2.
    EXPECT_NEAR(cap.LeftAt(20), 0.4f, 1e-4f);
    EXPECT_NEAR(cap.LeftAt(70), 0.1f, 1e-4f);
    EXPECT_NEAR(cap.LeftAt(120), 0.2f, 1e-4f);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Set preamp non-rg to  -6.021")));
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Use ReplayGain: 0")));
}

// The second title is silent, so the capture shows the main title alone. Re-applying the volume
// with the gain of the title started last (-20 dB) would give 0.08 instead of 0.4.
TEST_F(PlayerFixture, PrelisteningKeepsTheMainTitlesGain)
{
    const QString a = Wav(QStringLiteral("a.wav"), 5.0, ptest::Constant(0.8f));
    const QString b = Wav(QStringLiteral("b.wav"), 5.0, ptest::Constant(0.0f));
    P().Play(a, 0, 0, -6.0206);
    P().Play(b, 1, 0, -20);
    Step(50);
    TCapture cap;
    P().SetVolume(100, 0); // re-applies the main volume
    Step(50);
    EXPECT_NEAR(cap.LeftAt(20), 0.4f, 1e-4f) << "the main title keeps its own ReplayGain";
}

TEST_F(PlayerFixture, FlatEqualizerAndSilentReverbPassSamplesUnchanged)
{
    const QString f = Wav(QStringLiteral("noise.wav"), 2.0, [](int64_t fr, int c) {
        return float(std::sin(fr * 0.37 + c) * 0.6 + std::sin(fr * 0.011) * 0.3);
    });
    TCapture cap;
    P().Play(f, 0, 0, -100);
    Step(1000);
    // Without this check the test would also pass if the effects were simply bypassed.
    ASSERT_TRUE(P().EffectsApplied());
    const auto s = cap.Samples();
    ASSERT_GE(s.size(), size_t(44100 * 2));
    for (int64_t i = 0; i < 44100; ++i) {
        const float expect = float(std::sin(i * 0.37 + 0) * 0.6 + std::sin(i * 0.011) * 0.3);
        // The comparison is exact, not approximate. It works because the expected value is
        // computed by the same double expression and narrowed to float in the same way as the
        // source; changing one formula means changing both. Samples are interleaved, so index i *
        // 2 is the left channel.
        ASSERT_EQ(s[size_t(i) * 2], expect) << "frame " << i;
    }
}

TEST_F(PlayerFixture, EqualizerBandBoostsItsFrequencyOnly)
{
    const QString f = Wav(QStringLiteral("two.wav"), 3.0, [](int64_t fr, int) {
        return float(0.05 * std::sin(2 * M_PI * 1000.0 * fr / 44100.0) + 0.05 * std::sin(2 * M_PI * 100.0 * fr / 44100.0));
    });
    P().SetEQGain(8, 12); // the 1-kHz band
    TCapture cap;
    P().Play(f, 0, 0, -100);
    Step(2000);
    const auto s = cap.Samples();
    const double a1k = ptest::ToneAmplitude(s, 44100, 44100, 1000.0);
    const double a100 = ptest::ToneAmplitude(s, 44100, 44100, 100.0);
    // 12 dB is a factor of about 3.98 and lifts the 1 kHz tone from 0.05 to about 0.2. Together
    // with the 100 Hz tone the peak stays near 0.25, well below full scale.
    EXPECT_NEAR(20 * std::log10(a1k / 0.05), 12.0, 0.3);
    EXPECT_NEAR(20 * std::log10(a100 / 0.05), 0.0, 0.5);
}

// A tempo of 10 means 10 % faster: ten seconds shrink to 10 / 1.1 = 9.09, both in the reported
// length and in the time until state 3. Speeding up by resampling would move the tone to 1100 Hz,
// far outside the 5 Hz tolerance.
TEST_F(PlayerFixture, TempoPlaysFasterAtUnchangedPitch)
{
    const QString f = Wav(QStringLiteral("tone.wav"), 10.0, ptest::Sine(1000, 0.5f));
    P().UseFX = true;
    P().SetTempo(10);
    TCapture cap;
    P().Play(f, 0, 0, -100);
    EXPECT_NEAR(P().GetRateRatio(0), 1.1f, 1e-4f);
    EXPECT_NEAR(Sec(P().GetSongLength(0)), 10.0 / 1.1, 0.01);
    const double t = ptest::StepUntil(12000, 10, [&] { return P().GetState() == 3; });
    EXPECT_NEAR(t / 1000.0, 9.09, 0.05);
    const auto s = cap.Samples();
    EXPECT_NEAR(ptest::ZeroCrossFrequency(s, 44100, 44100 * 4), 1000.0, 5.0);
}

// The counterpart to the tempo test: here the same 10 % must raise the tone from 1000 to 1100 Hz.
TEST_F(PlayerFixture, RateChangesPitchAndSpeed)
{
    const QString f = Wav(QStringLiteral("tone.wav"), 4.0, ptest::Sine(1000, 0.5f));
    P().UseFX = true;
    P().SetSampleRate(10);
    TCapture cap;
    P().Play(f, 0, 0, -100);
    Step(3000);
    const auto s = cap.Samples();
    EXPECT_NEAR(ptest::ZeroCrossFrequency(s, 22050, 44100 * 2), 1100.0, 5.0);
}

TEST_F(PlayerFixture, SpectrumFeedPeaksAtTheTonesBin)
{
    const QString f = Wav(QStringLiteral("tone.wav"), 3.0, ptest::Sine(1000, 0.9f));
    P().Play(f, 0, 0, -100);
    Step(500);
    P().UpdatePeaks();
    auto* painter = dynamic_cast<THeadlessSpectrumPainter*>(P().Spectrum());
    ASSERT_NE(painter, nullptr);
    const float* peaks = painter->Peaks();
    int best = 0;
    for (int i = 1; i < 1024; ++i)
        if (peaks[i] > peaks[best])
            best = i;
    // If 1024 bins span 0 to 22,050 Hz, each is about 21.5 Hz wide and 1000 Hz falls at 46.4.
    EXPECT_EQ(best, 46);
    for (int i = 1024; i < 4097; ++i)
        ASSERT_EQ(peaks[i], 0.0f) << i;
    // Drawing moves the peaks into the frame and zeroes them, so the search for the highest bin
    // has to come before this call.
    P().DrawSpectrum(nullptr);
    EXPECT_EQ(painter->DrawCount(), 1);
    EXPECT_GT(painter->LastFrame()[46], 0.5f);
    EXPECT_EQ(painter->Peaks()[46], 0.0f) << "drawing clears the peak memory";
    EXPECT_EQ(painter->BandCount(), 25);
    P().ResizeSpectrum(300, 100);
    // These checks ask for Spectrum() again and so do not rely on the earlier painter pointer
    // outliving the resize.
    EXPECT_EQ(P().Spectrum()->Width(), 300);
    EXPECT_EQ(P().Spectrum()->BandCount(), 25);
    EXPECT_EQ(P().Spectrum()->BarWidth(), 20);
    EXPECT_EQ(P().Spectrum()->PeakColor(), MmkRGB(255, 190, 190));
}
