// Tempo, equalizer, reverb, level meter and BPM stages.
#include "test_decode_fixtures.h"

#include "core/audio/decode/AudioDsp.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <cmath>

using namespace mmkaudio;
using namespace decodetest;

namespace {

// Runs generated signals through the audio stages and measures the result as level, pitch, length
// or tempo. Equalizer, reverb and meter work on sample buffers, while the tempo and effect stages
// wrap a source stream and are pulled by reading from them. ReadAll drains such a stream until a
// read returns nothing, which also drives whatever watches the stream on the way. Tones are mostly
// measured away from their start, so that filters and time stretching have settled.
TPcm ReadAll(TAudioStream& s)
{
    TPcm out;
    out.rate = s.Rate();
    out.channels = s.Channels();
    std::vector<float> buf(size_t(4096) * out.channels);
    for (;;) {
        const qint64 n = s.ReadFloatFrames(buf.data(), 4096);
        if (n <= 0)
            break;
        out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + n * out.channels);
    }
    return out;
}

// Frequency of the strongest component, by counting upward zero crossings.
double ToneHz(const TPcm& p, qint64 from, qint64 count)
{
    // Only channel 0 is looked at. N crossings enclose N - 1 whole periods, so the span from first
    // to last is divided by that: 2000 crossings of a 1000 Hz tone at 44100 span 1999 periods,
    // about 88156 frames.
    int crossings = 0;
    qint64 first = -1, last = -1;
    for (qint64 i = from + 1; i < from + count && i < p.frames(); ++i) {
        // Zero belongs to the upper side only, so a sample of exactly 0 can't count the same
        // crossing twice.
        if (p.samples[size_t((i - 1) * p.channels)] < 0 && p.samples[size_t(i * p.channels)] >= 0) {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    // A single crossing encloses no period and would divide by zero; the answer is then 0.
    return crossings > 1 ? double(crossings - 1) * p.rate / double(last - first) : 0;
}

TEqBand PlayerBand(float centre, float gain)
{
    // As the player sets a band: 8 semitones wide, in octaves.
    TEqBand b;
    b.centreHz = centre;
    // Eight semitones are 0.667 octaves, so the lower limit of 0.11 doesn't take effect here.
    b.bandwidthOctaves = qMax(0.11f, 8.0f / 12.0f);
    b.gainDb = gain;
    return b;
}

// Index 8 is the 1000 Hz band, the one the tests boost.
const float kCentres[kEqBands] = {25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000, 16000};

} // namespace

TEST(Dsp, EqualizerBoostsItsBandAndLeavesOthers)
{
    TEqualizer eq;
    for (int b = 0; b < kEqBands; ++b)
        eq.SetBand(b, PlayerBand(kCentres[b], b == 8 ? 12.0f : 0.0f));
    struct TCase { double hz; double expectDb; double tolerance; };
    for (const TCase c : {TCase{1000, 12.0, 0.3}, TCase{100, 0.0, 0.5}}) {
        SCOPED_TRACE(c.hz);
        // Clears what the previous tone left in the filters. The bands are set once before the
        // loop, so their gains have to survive this call.
        eq.Reset();
        TPcm tone = Sine(44100, 2, 1.0, c.hz, 0.1);
        // Only the second half of the tone is measured, after the filters have settled. The level
        // before comes from channel 0 and the one after from channel 1, so the second channel has
        // to be processed too.
        const double before = LevelDb(tone.samples.data() + 22050 * 2, 22050, 2, 0);
        eq.Process(tone.samples.data(), tone.frames(), 2, 44100);
        const double after = LevelDb(tone.samples.data() + 22050 * 2, 22050, 2, 1);
        EXPECT_NEAR(after - before, c.expectDb, c.tolerance);
    }
}

TEST(Dsp, FlatEqualizerAndSilentReverbPassSamplesUnchanged)
{
    const TPcm src = Noise(44100, 2, 0.5, 0.5, 9);
    TPcm x = src;
    TEqualizer eq;
    for (int b = 0; b < kEqBands; ++b)
        eq.SetBand(b, PlayerBand(kCentres[b], 0.0f));
    // Flat bands must leave the samples untouched, not just nearly so: the comparison is exact,
    // and rounding in an active filter would fail it.
    eq.Process(x.samples.data(), x.frames(), 2, 44100);
    EXPECT_EQ(x.samples, src.samples);
    TReverb rv;
    TReverbParams p; // construction values: mix -96 dB
    rv.SetParams(p);
    rv.Process(x.samples.data(), x.frames(), 2, 44100);
    EXPECT_EQ(x.samples, src.samples);
    // Audible reverb leaves a tail after the signal.
    p.mixDb = 0;
    rv.SetParams(p);
    TPcm burst = Noise(44100, 2, 0.5, 0.5, 10);
    // Doubles the length with silence: noise up to frame 22050, zeros after it.
    burst.samples.resize(burst.samples.size() * 2, 0.0f);
    rv.Process(burst.samples.data(), burst.frames(), 2, 44100);
    // The window starts 950 frames after the noise ends, so whatever sounds there can only be the
    // tail.
    EXPECT_GT(LevelDb(burst.samples.data() + 23000 * 2, 4000, 2, 0), -60.0);
}

TEST(Dsp, ReverbClampsItsParameters)
{
    TReverb rv;
    TReverbParams p;
    p.inGainDb = 5;
    p.mixDb = -200;
    p.timeMs = 5000;
    p.hfRatio = 0;
    // Out-of-range values are limited silently, and GetParams returns the values in effect rather
    // than those passed in.
    rv.SetParams(p);
    const TReverbParams got = rv.GetParams();
    EXPECT_EQ(got.inGainDb, 0.0f);
    EXPECT_EQ(got.mixDb, -96.0f);
    EXPECT_EQ(got.timeMs, 3000.0f);
    EXPECT_FLOAT_EQ(got.hfRatio, 0.001f);
}

TEST(Dsp, TempoPlaysFasterAtTheSamePitch)
{
    auto t = CreateTempoStream(StreamOf(Sine(44100, 2, 10.0, 1000, 0.5)));
    ASSERT_TRUE(t);
    // Tempo is a change in percent: 10 plays at 1.1 times the speed.
    t->SetTempo(10);
    EXPECT_NEAR(t->GetRateRatio(), 1.1, 1e-9);
    // Length and position count source frames, not output frames. About 400909 frames come out,
    // yet the position ends near 441000.
    EXPECT_EQ(t->GetLengthFrames(), 441000); // the source's length
    const TPcm out = ReadAll(*t);
    EXPECT_NEAR(double(out.frames()) / 44100.0, 10.0 / 1.1, 0.05);
    EXPECT_NEAR(ToneHz(out, 44100, 88200), 1000.0, 5.0);
    EXPECT_NEAR(double(t->GetPositionFrames()), 441000.0, 2000.0);
}

TEST(Dsp, RateChangeMovesPitchAndSpeed)
{
    auto t = CreateTempoStream(StreamOf(Sine(44100, 1, 4.0, 1000, 0.5)));
    ASSERT_TRUE(t);
    t->SetRateFrequency(44100 * 1.1);
    t->SetTempo(10);
    // Both changes multiply: 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(t->GetRateRatio(), 1.21, 1e-9);
    // With the tempo back at 0 only the rate change is left, which raises the pitch to 1100 Hz and
    // shortens 4 s to about 3.64 s.
    t->SetTempo(0);
    const TPcm out = ReadAll(*t);
    EXPECT_NEAR(ToneHz(out, 22050, 44100), 1100.0, 5.0);
    EXPECT_NEAR(double(out.frames()) / 44100.0, 4.0 / 1.1, 0.05);
}

TEST(Dsp, UnchangedTempoPassesTheSourceThroughAndSeeksGoToIt)
{
    const TPcm src = Noise(44100, 2, 1.0, 0.5, 12);
    auto t = CreateTempoStream(StreamOf(src));
    ASSERT_TRUE(t);
    EXPECT_EQ(ReadAll(*t).samples, src.samples);
    // The stream has been read to its end, so this also checks that a seek brings it back.
    ASSERT_TRUE(t->SetPositionFrames(22050));
    EXPECT_EQ(t->GetPositionFrames(), 22050);
    std::vector<float> buf(200);
    ASSERT_EQ(t->ReadFloatFrames(buf.data(), 100), 100);
    EXPECT_EQ(buf[0], src.samples[22050 * 2]);
    // The source has 44100 frames, so this is one past the end.
    EXPECT_FALSE(t->SetPositionFrames(44101));
    EXPECT_EQ(AudioLastError(), AE_POSITION);
}

TEST(Dsp, LevelMeterHoldsThePeaksOfTheLast20ms)
{
    TLevelMeter meter;
    EXPECT_EQ(meter.GetLevel(), 0u);
    TPcm st = Sine(44100, 2, 0.1, 1000, 0.5);
    for (qint64 i = 0; i < st.frames(); ++i)
        st.samples[size_t(i) * 2 + 1] *= 0.25f;
    // The right channel was cut to a quarter: 0.5 * 0.25 * 32768 = 4096, against 16384 on the
    // left.
    meter.Process(st.samples.data(), st.frames(), 2, 44100);
    const quint32 level = meter.GetLevel();
    EXPECT_NEAR(TLevelMeter::PeakLeft(level), 16384, 20);
    EXPECT_NEAR(TLevelMeter::PeakRight(level), 4096, 20);
    // 20 ms of silence push the peaks out.
    TPcm quiet;
    // 882 frames are exactly 20 ms at 44100 Hz.
    quiet.samples.assign(882 * 2, 0.0f);
    meter.Process(quiet.samples.data(), 882, 2, 44100);
    EXPECT_EQ(meter.GetLevel(), 0u);
    // Mono shows on both sides; full scale is 32768.
    const TPcm mono = Sine(44100, 1, 0.05, 1000, 1.0);
    meter.Process(mono.samples.data(), mono.frames(), 1, 44100);
    EXPECT_EQ(TLevelMeter::PeakLeft(meter.GetLevel()), TLevelMeter::PeakRight(meter.GetLevel()));
    // Full scale is one more than a signed 16-bit value can hold, so the peaks must be kept
    // unsigned.
    EXPECT_NEAR(TLevelMeter::PeakLeft(meter.GetLevel()), 32768, 10);
}

TEST(Dsp, EffectStreamChainsAfterTempoAndMetersWhatItPlays)
{
    auto t = CreateTempoStream(StreamOf(Sine(44100, 2, 2.0, 1000, 0.1)));
    ASSERT_TRUE(t);
    auto fx = CreateEffectStream(std::move(t));
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->GetLengthFrames(), 88200);
    for (int b = 0; b < kEqBands; ++b)
        fx->Equalizer().SetBand(b, PlayerBand(kCentres[b], b == 8 ? 12.0f : 0.0f));
    // Setting the bands and switching the equalizer on are separate steps.
    fx->SetEqualizerEnabled(true);
    std::vector<float> buf(44100 * 2);
    ASSERT_EQ(fx->ReadFloatFrames(buf.data(), 44100), 44100);
    // 0.1 boosted by 12 dB is about 0.4: the meter sees the equalized signal.
    EXPECT_NEAR(TLevelMeter::PeakLeft(fx->Meter().GetLevel()), 0.398 * 32768, 400);
    EXPECT_EQ(fx->GetPositionFrames(), 44100);
}

TEST(Dsp, BpmSearchRangeFollowsThePlayersBounds)
{
    struct TCase { float minBpm, maxBpm; int low, high; };
    // A bound of 0 means unset and gives the full 29 to 200. Too narrow a range is widened to 10
    // (150 to 155 becomes 150 to 160), but the cap of 200 wins, so 195 keeps only 195 to 200.
    const TCase cases[] = {
        {0, 0, 29, 200}, {195, 0, 195, 200}, {150, 155, 150, 160}, {10, 300, 29, 200},
        {250, 0, 200, 200}, {60, 65, 60, 70}, {100, 180, 100, 180},
    };
    for (const TCase& c : cases) {
        const TBpmRange r = BpmSearchRange(c.minBpm, c.maxBpm);
        EXPECT_EQ(r.low, c.low) << c.minBpm << " " << c.maxBpm;
        EXPECT_EQ(r.high, c.high) << c.minBpm << " " << c.maxBpm;
    }
    // Tempos are doubled or halved into the range: 60 becomes 120, 240 becomes 120, and 90 already
    // fits. Zero stays 0, as doubling would never lift it.
    EXPECT_EQ(FoldBpmIntoRange(0, {29, 200}), 0.0f);
    EXPECT_EQ(FoldBpmIntoRange(60, {100, 180}), 120.0f);
    EXPECT_EQ(FoldBpmIntoRange(240, {60, 180}), 120.0f);
    EXPECT_EQ(FoldBpmIntoRange(90, {29, 200}), 90.0f);
}

TEST(Dsp, ClickTrackMeasures120Bpm)
{
    const QString click = Fixture(QStringLiteral("click120.wav"));
    ASSERT_FALSE(click.isEmpty());
    EXPECT_NEAR(DetectFileBPM(click, 0, 0, BpmSearchRange(0, 0)), 120.0, 1.0);
    // A window inside the file, and a range that asks for double time.
    EXPECT_NEAR(DetectFileBPM(click, 2, 14, BpmSearchRange(0, 0)), 120.0, 1.0);
    // The range shrinks to 200 to 200; 120 lies below it and is doubled once to 240, which is
    // accepted although it is above the top.
    EXPECT_NEAR(DetectFileBPM(click, 0, 0, BpmSearchRange(200, 0)), 240.0, 2.0);
    // A file that can't be opened gives -1, distinct from a tempo of 0.
    EXPECT_EQ(DetectFileBPM(QStringLiteral("/nonexistent/x.mp3"), 0, 0, BpmSearchRange(0, 0)), -1.0f);
    EXPECT_EQ(AudioLastError(), AE_FILEOPEN);
}

TEST(Dsp, RunningBpmDetectorReportsEachPeriod)
{
    TAudioStreamPtr s = OpenAudioFile(Fixture(QStringLiteral("click120.wav")));
    ASSERT_TRUE(s);
    auto fx = CreateEffectStream(std::move(s));
    std::vector<float> reports;
    fx->SetBpmWatcher(std::make_unique<TBpmWatcher>(7.0, BpmSearchRange(0, 0), [&](float b) { reports.push_back(b); }));
    // Reading is what feeds the watcher; the samples themselves are dropped. The last 2 s don't
    // fill a period and give no report.
    ReadAll(*fx);
    ASSERT_EQ(reports.size(), 2u); // 16 s in periods of 7 s
    for (float b : reports)
        EXPECT_NEAR(b, 120.0, 1.5);
}

TEST(Dsp, FormatFamiliesInTheirOrder)
{
    const QList<TFormatFamily> f = LoadAudioFormatFamilies();
    QStringList names;
    for (const TFormatFamily& x : f)
        names << x.name;
    // The order is part of the contract, so the joined names are compared as a whole.
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("wv,spx,wma,flac,ape,aac,alac,mpc,tta,opus,dsd,mixer"));
    for (const TFormatFamily& x : f)
        if (x.name != QLatin1String("spx")) { // Speex needs an optional decoder
            EXPECT_TRUE(x.loaded) << x.name.toStdString();
        }
    EXPECT_TRUE(DecoderVersionString().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))));
    // Catches a library loaded at run time whose major version differs from the one built against.
    EXPECT_EQ(DecoderRuntimeMajor(), DecoderBuildMajor());
    EXPECT_EQ(TempoRuntimeMajor(), TempoBuildMajor());
}
