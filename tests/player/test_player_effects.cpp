// Equalizer and reverb parameters, tempo and BPM, error texts, versions.
#include "PlayerFixture.h"

#include "core/Errors.h"
#include "core/audio/decode/AudioDsp.h"

// Compares two sets of values: the getters return what the player stores, AppliedEQBand() what the
// effect on the playing title was given. The setters limit the centre to 1 to 22050, the bandwidth
// to 1 to 36 semitones and the gain to at most 15 dB.
TEST_F(PlayerFixture, EqualizerSettersClampAndTheSliderPathDoesNot)
{
    const QString f = Wav(QStringLiteral("a.wav"), 3.0, ptest::Constant(0.1f));
    P().SetEQGain(3, 20);
    EXPECT_EQ(P().GetEQGain(3), 15.0f);
    P().SetEQCenter(3, 30000);
    EXPECT_EQ(P().GetEQCenter(3), 22050.0f);
    P().SetEQCenter(3, 0);
    EXPECT_EQ(P().GetEQCenter(3), 1.0f);
    P().SetEQBandwidth(3, 50);
    EXPECT_EQ(P().GetEQBandwidth(3), 36.0f);
    P().SetEQBandwidth(3, 0.2f);
    EXPECT_EQ(P().GetEQBandwidth(3), 1.0f);
    P().SetEQSliderGain(15, 5); // ignored
    // Replaces the centre of 1 that the clamp check left behind, before the title takes over the
    // band.
    P().SetEQCenter(3, 100);

    P().Play(f, 0, 0, -100);
    float gain, octaves, centre;
    P().AppliedEQBand(3, gain, octaves, centre);
    EXPECT_EQ(gain, 15.0f);
    // Band 3 was clamped to a bandwidth of 1. Other widths are divided by 12, as band 0 shows with
    // 8 / 12 = 0.667 octaves, but 1 is passed as 0.11 instead of 0.083.
    EXPECT_NEAR(octaves, 0.11f, 1e-6f) << "1 semitone is passed as 0.11 octave, not 1/12";
    P().AppliedEQBand(0, gain, octaves, centre);
    // Band 0 was not changed by this test, so it shows the values a band starts with.
    EXPECT_EQ(centre, 25.0f);
    EXPECT_NEAR(octaves, 8.0f / 12.0f, 1e-6f);

    // The slider path skips the clamp, so 20 is stored as it is and reaches the effect with
    // UpdateEqualizer().
    P().SetEQSliderGain(3, 20);
    EXPECT_EQ(P().GetEQGain(3), 20.0f);
    P().UpdateEqualizer();
    P().AppliedEQBand(3, gain, octaves, centre);
    EXPECT_EQ(gain, 20.0f) << "the slider path passes 20 dB";
    // Setting up a new title sends the stored gains through the clamping path. The 20 dB become 15
    // both in the stored value and in the effect.
    P().Play(Wav(QStringLiteral("b.wav"), 3.0, ptest::Constant(0.1f)), 0, 0, -100);
    EXPECT_EQ(P().GetEQGain(3), 15.0f) << "the next title's set-up writes the clamped gain back";
    P().AppliedEQBand(3, gain, octaves, centre);
    EXPECT_EQ(gain, 15.0f);
}

// The slider maps to the mix by a square law, -0.24 * slider * slider: 10 gives -24, 20 gives -96,
// and 5 gives the -6 checked at the end.
TEST_F(PlayerFixture, ReverbSliderAndClamps)
{
    struct Case {
        int slider;
        float mix;
    } cases[] = {{0, 0.0f}, {20, -96.0f}, {10, -24.0f}, {21, -24.0f}, {-1, -24.0f}};
    // The rows share one player and run in order. The last two sliders are out of range and expect
    // -24, the value that the row with 10 left behind.
    for (const auto& c : cases) {
        P().SetReverb(c.slider);
        EXPECT_FLOAT_EQ(P().ReverbMix, c.mix) << c.slider;
    }
    // The limits are reached from outside: the mix ends at 0, the input gain at -96, the HF ratio
    // at 0.999 and the time between 0.001 and 3000.
    P().SetReverbMix(5);
    EXPECT_EQ(P().ReverbMix, 0.0f);
    P().SetReverbInGain(-200);
    EXPECT_EQ(P().ReverbInGain, -96.0f);
    P().SetReverbHFRatio(2);
    EXPECT_EQ(P().ReverbHFRatio, 0.999f);
    P().SetReverbTime(0);
    EXPECT_EQ(P().ReverbTime, 0.001f);
    P().SetReverbTime(5000);
    EXPECT_EQ(P().ReverbTime, 3000.0f);

    // Pushed to the playing title only when something changed.
    P().Play(Wav(QStringLiteral("a.wav"), 3.0, ptest::Constant(0.1f)), 0, 0, -100);
    P().SetReverb(5);
    float mix, inGain, time, hf;
    P().AppliedReverb(mix, inGain, time, hf);
    EXPECT_FLOAT_EQ(mix, -6.0f);
    // Input gain and time were set while nothing played. Finding them here shows that the stored
    // values reach the title, not just the mix that was changed last.
    EXPECT_EQ(inGain, -96.0f);
    EXPECT_EQ(time, 3000.0f);
}

TEST_F(PlayerFixture, UseEffectsSwitchesThemOnThePlayingTitle)
{
    P().Play(Wav(QStringLiteral("a.wav"), 3.0, ptest::Constant(0.1f)), 0, 0, -100);
    EXPECT_TRUE(P().EffectsApplied());
    P().SetUseEffects(false);
    EXPECT_FALSE(P().EffectsApplied());
    // The gain is changed while the effects are off, so there is no effect to receive it. It has
    // to come from the stored values when they are switched on again.
    P().SetEQGain(2, 6);
    P().SetUseEffects(true);
    EXPECT_TRUE(P().EffectsApplied());
    float gain, octaves, centre;
    P().AppliedEQBand(2, gain, octaves, centre);
    EXPECT_EQ(gain, 6.0f) << "re-attached with the stored values";
    P().Stop(0);
    EXPECT_FALSE(P().EffectsApplied());
}

// Tempo and sample rate are percentages whose factors multiply: 25 and -10 give 1.25 * 0.9 =
// 1.125. While nothing plays the ratio stays at 1.
TEST_F(PlayerFixture, TempoWhileIdleIsOnlyStored)
{
    P().UseFX = true;
    P().SetTempo(25);
    P().SetSampleRate(-10);
    EXPECT_EQ(P().Tempo, 25.0f);
    EXPECT_EQ(P().GetRateRatio(0), 1.0f);
    P().Play(Wav(QStringLiteral("a.wav"), 3.0, ptest::Constant(0.1f)), 0, 0, -100);
    EXPECT_NEAR(P().GetRateRatio(0), 1.25 * 0.9, 1e-3) << "the next title starts with them";
    // SetBPM() takes the title's own tempo, and GetBPM() scales it by the current ratio: 100 *
    // 1.125 = 112.5. The unscaled value stays available in LastRawBPM.
    P().SetBPM(0, 100);
    EXPECT_NEAR(P().GetBPM(0), 112.5f, 0.1f);
    EXPECT_EQ(P().LastRawBPM, 100.0f);
}

// A title of 150 s or more is measured from 30 s to 120 s, skipping its beginning. A shorter one
// is measured from 0 up to its length or 120 s, whichever is less, so 149 gives 0 to 120 and 100
// gives 0 to 100.
TEST_F(PlayerFixture, BPMWindowsOfTheImmediateMeasurement)
{
    struct Case {
        int length;
        double start, end;
    } cases[] = {{100, 0, 100}, {200, 30, 120}, {149, 0, 120}, {150, 30, 120}, {0, 0, 0}};
    for (const auto& c : cases) {
        // Starting at -1 makes a value that was not written visible, even in the rows that expect
        // 0.
        double s = -1, e = -1;
        TBassAccess::BPMWindow(c.length, s, e);
        EXPECT_EQ(s, c.start) << c.length;
        EXPECT_EQ(e, c.end) << c.length;
    }
}

// A bound of 0 means not given: the low end becomes 29 and the high end 200. Too narrow a range is
// widened to 10, so 150 to 155 becomes 150 to 160, but 200 stays the ceiling: 250 without a
// maximum gives 200 to 200.
TEST_F(PlayerFixture, BPMSearchBounds)
{
    struct Case {
        float minBPM, maxBPM;
        int low, high;
    } cases[] = {{0, 0, 29, 200}, {195, 0, 195, 200}, {150, 155, 150, 160}, {250, 0, 200, 200}, {60, 300, 60, 200}};
    for (const auto& c : cases) {
        const mmkaudio::TBpmRange r = mmkaudio::BpmSearchRange(c.minBPM, c.maxBPM);
        EXPECT_EQ(r.low, c.low) << c.minBPM << "/" << c.maxBPM;
        EXPECT_EQ(r.high, c.high) << c.minBPM << "/" << c.maxBPM;
    }
}

TEST_F(PlayerFixture, FileBPMOfAClickTrack)
{
    // 120 beats per minute: a short click every half second.
    const QString f = Wav(QStringLiteral("clicks.wav"), 30.0, [](int64_t fr, int) {
        // At 44100 frames per second 22050 frames are half a second. Each click lasts 400 frames,
        // about 9 ms, and fades linearly to zero so that its end does not make a second attack.
        const int64_t inBeat = fr % 22050;
        return inBeat < 400 ? float(0.9 * std::sin(inBeat * 0.3) * (1.0 - inBeat / 400.0)) : 0.0f;
    });
    // The narrow tolerance also rejects half and double tempo, 60 and 240.
    EXPECT_NEAR(TBassAccess::GetFileBPM(f, 0, 0, 0, 30), 120.0f, 1.0f);
    try {
        TBassAccess::GetFileBPM(m_dir + QStringLiteral("/none.mp3"), 0, 0, 0, 30);
        // Without this line a call that returns normally would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Could not decode BPM: Can't open the file (Code: 2)"));
    }
}

// Lists the gaps between the known codes as well, since those must give the generic text. Of the
// negative codes listed, -1 has a text of its own, while -2 counts as unknown.
TEST(BassErrorText, TheWholeTable)
{
    const struct {
        int code;
        const char* text;
    } table[] = {
        {-1, "Some other mystery error"}, {0, "All is OK"}, {1, "Memory error"}, {2, "Can't open the file"},
        {3, "Can't find a free/valid driver"}, {4, "The sample buffer was lost"}, {5, "Invalid handle"},
        {6, "Unsupported sample format"}, {7, "Invalid playback position"},
        {8, "BASS_Init has not been successfully called"}, {9, "BASS_Start has not been successfully called"},
        {12, "No CD in drive"}, {13, "Invalid track number"}, {14, "Already initialized/paused/whatever"},
        {16, "Not paused"}, {17, "Not an audio track"}, {18, "Can't get a free channel"},
        {19, "An illegal type was specified"}, {20, "An illegal parameter was specified"}, {21, "No 3D support"},
        {22, "No EAX support"}, {23, "Illegal device number"}, {24, "Not playing"}, {25, "Illegal sample rate"},
        {27, "The stream is not a file stream"}, {29, "No hardware voices available"},
        {31, "The MOD music has no sequence data"}, {32, "No internet connection could be opened"},
        {33, "Couldn't create the file"}, {34, "Effects are not available"}, {35, "The channel is playing"},
        {37, "Requested data is not available"}, {38, "The channel is a 'decoding channel'"},
        {39, "A sufficient DirectX version is not installed"}, {40, "Connection timedout"},
        {41, "Unsupported file format"}, {42, "Unavailable speaker"}, {43, "Invalid BASS version (used by add-ons)"},
        {44, "Codec is not available/supported"}, {45, "The channel/file has ended"},
        {46, "The device is busy (eg. in \"exclusive\" use by another process)"},
        {1000, "BassWma: the file is protected"}, {1001, "BassWma: WM9 is required"},
        {1002, "BassWma: access denied (user/pass is invalid)"}, {1003, "BassWma: no appropriate codec is installed"},
        {1004, "BassWma: individualization is needed"}, {2000, "BassEnc: ACM codec selection cancelled"},
        {2100, "BassEnc: Access denied (invalid password)"},
        {3000, "BassVst: the given effect has no inputs and is probably a VST instrument and no effect"},
        {3001, "BassVst: the given effect has no outputs"},
        {3002, "BassVst: the given effect does not support realtime processing"},
        {5000, "BASSWASAPI: no WASAPI available"},
        {6000, "BASS_AAC: non-streamable due to MP4 atom order ('mdat' before 'moov')"},
        {10, "Unknown error"}, {11, "Unknown error"}, {15, "Unknown error"}, {26, "Unknown error"},
        {28, "Unknown error"}, {30, "Unknown error"}, {36, "Unknown error"}, {-2, "Unknown error"}, {99999, "Unknown error"},
    };
    // The code is appended to unknown errors too, so a message still identifies the number behind
    // "Unknown error".
    for (const auto& row : table)
        EXPECT_EQ(TBassAccess::GetBassErrorText(row.code),
                  QByteArray(row.text) + " (Code: " + QByteArray::number(row.code) + ")")
            << row.code;
}

TEST(BassVersion, FourNumbers)
{
    const QByteArray v = TBassAccess::GetBassVersionString();
    const QList<QByteArray> parts = v.split('.');
    ASSERT_EQ(parts.size(), 4) << v.constData();
    for (const auto& p : parts) {
        bool ok = false;
        // An empty part does not convert either, so a version with two dots in a row fails here.
        p.toInt(&ok);
        EXPECT_TRUE(ok) << v.constData();
    }
}
