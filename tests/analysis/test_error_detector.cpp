// The error detector: dropouts confirmed as digital silence, the filters of
// lead-in, fade-out and pauses, the two length checks, bad input, 64-bit
// lengths, the result cache and cancelling.
#include "AnalysisTestSupport.h"

#include "analysis/ErrorDetector.h"
#include "core/Logging.h"
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"

#include <atomic>

using namespace analysistest;

namespace {

// Plain copies of what the tests compare, so the values outlive the detector that produced them. A
// quality of 0 means there was no result; the real codes run from 1 (no finding) over 2 (dropout)
// and 3 (over-length) to 4 (error).
struct Detected {
    int quality = 0;
    double seconds = 0;
    QList<TSilenceItem> findings;
    bool partly = false;
};

// Uses a new detector for each call, so no cached result or cancel carries over from one analysis
// to the next. An expected length of 0 turns the length check off.
Detected Analyze(const QString& file, int expected = 0, double budget = 10)
{
    TErrorDetector d;
    d.TimeBudgetSeconds = budget;
    EXPECT_TRUE(d.AnalyzeSingleFile(file, expected));
    Detected r;
    if (const TResultItem* item = d.CurrentResult()) {
        r.quality = item->Silences.GetQuality();
        // Duration is held in days, so 240 s is stored as 240 / 86400, about 0.00278.
        r.seconds = item->Duration * 86400.0;
        r.findings = item->Silences.Items();
    }
    r.partly = d.PartlyAnalysed();
    return r;
}

// 4 minutes of stereo sine with one gap at 60 s.
QString GapFile(const QString& name, const TSegment& gap)
{
    // The last part shrinks by the length of the gap, so the file always lasts 240 s: with 0.08 s
    // it is 60 + 0.08 + 179.92.
    return FlacFixture(name, {SineFor(60), gap, SineFor(180 - gap.seconds)});
}

// Needs the audio tools but no library connection, as the detector works on files alone.
struct ErrorDetectorTest : ::testing::Test {
    void SetUp() override
    {
        if (!HaveTools())
            GTEST_SKIP() << "sox, lame, flac or ffmpeg missing";
    }
};

} // namespace

TEST(QualityCodes, DatabaseValuesBothWays)
{
    // The detector's code is one above the database value: code 2, a dropout, is stored as 1.
    // Codes outside 1 to 4 become an invalid variant, and an invalid variant reads back as 0.
    const struct {
        int code;
        QVariant value;
    } pairs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
    for (const auto& p : pairs) {
        EXPECT_EQ(QualityToVariant(p.code), p.value) << p.code;
        EXPECT_EQ(VariantToQuality(p.value), p.code) << p.code;
    }
    EXPECT_FALSE(QualityToVariant(5).isValid());
    EXPECT_FALSE(QualityToVariant(0).isValid());
    EXPECT_EQ(VariantToQuality(QVariant()), 0);
}

TEST(QualityCodes, NullEmptyAndOtherValuesGiveZero)
{
    EXPECT_EQ(VariantToQuality(QVariant::fromValue(nullptr)), 0);
    EXPECT_EQ(VariantToQuality(QVariant(QString())), 0);
    EXPECT_EQ(VariantToQuality(QVariant(QStringLiteral("x"))), 0);
    EXPECT_EQ(VariantToQuality(QVariant(7)), 0);
    EXPECT_EQ(VariantToQuality(QVariant(-1)), 0);
    // The low 32 bits of 2^40 are all zero. Cut down to an int it would read as 0 and give code 1,
    // a file without findings, so the range has to be checked on the full value.
    EXPECT_EQ(VariantToQuality(QVariant(qint64(1) << 40)), 0);
    // A fraction is refused rather than rounded or cut, while 2.0 is a whole number and maps to 3
    // just like the integer 2.
    EXPECT_EQ(VariantToQuality(QVariant(2.5)), 0);
    EXPECT_EQ(VariantToQuality(QVariant(2.0)), 3);
    EXPECT_EQ(VariantToQuality(QVariant(qint64(2))), 3);
}

TEST(QualityCodes, WorstFindingDecides)
{
    // The findings are added in rising order of weight, so each one lifts the result by one step:
    // 1 for the empty list, then 2, 3 and 4.
    TSilenceList l;
    EXPECT_EQ(l.GetQuality(), 1);
    l.Add(TSilenceItem(0, 60, 60.07, 100, false));
    EXPECT_EQ(l.GetQuality(), 2);
    TSilenceItem over(0, 90, 90, 0, false);
    // Over-length has its own flag, set after construction; the last constructor argument marks an
    // error only.
    over.Overlength = true;
    l.Add(over);
    EXPECT_EQ(l.GetQuality(), 3);
    l.Add(TSilenceItem(0, 0, 0, 0, true));
    EXPECT_EQ(l.GetQuality(), 4);
    // The copy must own its items: clearing the source list afterwards leaves all three findings
    // and both flags in it.
    const TSilenceList copy = l.Clone();
    l.Clear();
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_TRUE(copy.HasErrors());
    EXPECT_TRUE(copy.HasOverlength());
}

TEST_F(ErrorDetectorTest, DigitalDropoutOf80MsIsFoundAnd50MsIsNot)
{
    const QString gap80 = GapFile(QStringLiteral("gap80.flac"), SilenceFor(0.080));
    const QString gap50 = GapFile(QStringLiteral("gap50.flac"), SilenceFor(0.050));
    // The same 80 ms gap filled with very faint noise. It shows that being quiet is not enough for
    // a dropout.
    const QString noisy = GapFile(QStringLiteral("gap80noise.flac"), NoiseFor(0.080, 0.00004));
    const QString clean = FlacFixture(QStringLiteral("clean60.flac"), {SineFor(60)});
    ASSERT_FALSE(gap80.isEmpty());
    const Detected a = Analyze(gap80);
    EXPECT_EQ(a.quality, 2);
    ASSERT_EQ(a.findings.size(), 1);
    // The tolerance is 20 ms, or 882 frames at 44,100 Hz. For StartByte that makes 7,056 bytes
    // around 60 * 44,100 * 8 = 21,168,000.
    EXPECT_NEAR(a.findings[0].StartTime, 60.0, 0.02);
    EXPECT_NEAR(a.findings[0].EndTime, 60.08, 0.02);
    EXPECT_FALSE(a.findings[0].IsError);
    // Bytes of the float stream: 4 per value, two channels.
    EXPECT_NEAR(double(a.findings[0].StartByte), 60.0 * 44100 * 8, 44100 * 8 * 0.02);
    EXPECT_NEAR(a.seconds, 240.0, 0.01);
    // No 2,048-frame block lies wholly inside 50 ms; low noise is no digital silence.
    EXPECT_EQ(Analyze(gap50).quality, 1);
    EXPECT_EQ(Analyze(noisy).quality, 1);
    const Detected c = Analyze(clean);
    EXPECT_EQ(c.quality, 1);
    EXPECT_TRUE(c.findings.isEmpty());
}

TEST_F(ErrorDetectorTest, DropoutsCloseTogetherMergeIntoAPauseAndFarApartStayTwo)
{
    // Only the sine between the gaps differs. With 1 s the two gaps merge into one stretch from 30
    // to 31.16 s, too long for a dropout; with 2 s they stay apart, at 30 and 32.08 s, and both
    // are reported.
    const QString near = FlacFixture(QStringLiteral("two1s.flac"),
                                     {SineFor(30), SilenceFor(0.08), SineFor(1), SilenceFor(0.08), SineFor(60)});
    const QString far = FlacFixture(QStringLiteral("two2s.flac"),
                                    {SineFor(30), SilenceFor(0.08), SineFor(2), SilenceFor(0.08), SineFor(60)});
    EXPECT_EQ(Analyze(near).quality, 1);
    const Detected f = Analyze(far);
    EXPECT_EQ(f.quality, 2);
    EXPECT_EQ(f.findings.size(), 2);
}

TEST_F(ErrorDetectorTest, LeadInFadeOutAndPausesAreNoDropouts)
{
    // The 80 ms gap would be a dropout in the middle of a file. Here it lies 4 s after the start,
    // and in the next file 10 s before the end, and both positions are left out. The third file
    // has its gap in the middle, but 0.5 s counts as a pause.
    const QString early = FlacFixture(QStringLiteral("early.flac"), {SineFor(4), SilenceFor(0.08), SineFor(60)});
    const QString late = FlacFixture(QStringLiteral("late.flac"), {SineFor(60), SilenceFor(0.08), SineFor(10)});
    const QString pause = FlacFixture(QStringLiteral("pause.flac"), {SineFor(30), SilenceFor(0.5), SineFor(60)});
    EXPECT_EQ(Analyze(early).quality, 1);
    EXPECT_EQ(Analyze(late).quality, 1);
    EXPECT_EQ(Analyze(pause).quality, 1);
}

TEST_F(ErrorDetectorTest, ExpectedLengthAgainstTheStream)
{
    const QString clean = FlacFixture(QStringLiteral("clean60.flac"), {SineFor(60)});
    const struct {
        int expected;
        int quality;
    } cases[] = {{60, 1}, {62, 1}, {58, 1}, {63, 4}, {57, 4}, {20, 4}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        const Detected d = Analyze(clean, c.expected);
        EXPECT_EQ(d.quality, c.quality) << c.expected;
        if (c.quality == 4) {
            ASSERT_EQ(d.findings.size(), 1);
            // At the smaller of the two lengths.
            EXPECT_NEAR(d.findings[0].StartTime, std::min(60, c.expected), 0.001);
            // A wrong expected length is an error whichever side is longer. Over-length is kept
            // for files that decode longer than they declare themselves.
            EXPECT_TRUE(d.findings[0].IsError);
        }
    }
}

TEST_F(ErrorDetectorTest, TruncatedAndOverlongMp3)
{
    const QString wav = Fixture(QStringLiteral("tone30.wav"), [](const QString& p) {
        return WriteSignal(p, 44100, 2, {SineFor(30)});
    });
    const QString mp3 = LameFixture(QStringLiteral("tone30.mp3"), wav, 128);
    ASSERT_FALSE(mp3.isEmpty());
    QFile in(mp3);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString cut = WorkDir() + QStringLiteral("/truncated.mp3");
    const QString twice = WorkDir() + QStringLiteral("/twice.mp3");
    QFile c(cut), t(twice);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly) && t.open(QIODevice::WriteOnly));
    // The header at the front survives the cut, so the file still declares 30 s but holds data for
    // about 15 s.
    c.write(bytes.left(bytes.size() / 2));
    t.write(bytes + bytes);
    // Both files are closed before they are analysed, so that no bytes are left in the write
    // buffers.
    c.close();
    t.close();
    // The encoder's header declares 30 s: half the file decodes short (error),
    // two files one after the other decode long (over-length, no error).
    const Detected d1 = Analyze(cut);
    EXPECT_EQ(d1.quality, 4);
    ASSERT_EQ(d1.findings.size(), 1);
    // The finding sits where the decoded sound ends, near 15 s. The reported length stays at the
    // declared 30 s.
    EXPECT_NEAR(d1.findings[0].StartTime, 15, 1);
    EXPECT_NEAR(d1.seconds, 30, 0.1);
    const Detected d2 = Analyze(twice);
    EXPECT_EQ(d2.quality, 3);
    ASSERT_EQ(d2.findings.size(), 1);
    EXPECT_TRUE(d2.findings[0].Overlength);
    EXPECT_FALSE(d2.findings[0].IsError);
    // The uncut file as a control: the ratings above come from the changed bytes, not from the
    // encoding.
    EXPECT_EQ(Analyze(mp3).quality, 1);
}

TEST_F(ErrorDetectorTest, BadInputIsRatedAsErrorWithALogEntry)
{
    const QString random = WorkDir() + QStringLiteral("/random.mp3");
    {
        QFile f(random);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A fixed seed gives the same junk on every run. The unsigned arithmetic wraps by
        // definition, and the bytes are taken from bit 16 upwards because the low bits of such a
        // generator repeat after few steps.
        quint32 x = 7;
        QByteArray junk(40000, 0);
        for (char& ch : junk) {
            x = x * 1103515245u + 12345u;
            ch = char(x >> 16);
        }
        f.write(junk);
    }
    const QString empty = Fixture(QStringLiteral("empty.wav"), [](const QString& p) { return WriteSignal(p, 44100, 2, {}); });
    const QString missing = WorkDir() + QStringLiteral("/missing.flac");
    const QString clean = FlacFixture(QStringLiteral("clean60.flac"), {SineFor(60)});
    TErrorDetector d;
    // A failure before the length is known stores 0, not the last file's length.
    ASSERT_TRUE(d.AnalyzeSingleFile(clean, 0));
    // Three ways to fail: data that cannot be decoded, a WAV without samples and a file that does
    // not exist. Each gives exactly one finding at 0; the expected 200 s must not add a second
    // one.
    for (const QString& f : {random, empty, missing}) {
        // Bad input still returns true, because an error rating is a result like any other. False
        // is what a cancelled run returns.
        ASSERT_TRUE(d.AnalyzeSingleFile(f, 200)) << f.toStdString();
        const TResultItem* r = d.CurrentResult();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->FileName, f);
        EXPECT_EQ(r->Silences.GetQuality(), 4) << f.toStdString();
        ASSERT_EQ(r->Silences.Count(), 1);
        EXPECT_EQ(r->Silences.At(0).StartTime, 0);
        EXPECT_EQ(r->Duration, 0);
    }
    // Looks only at the newest 20 lines. The missing file comes last in the loop, so its entry is
    // among them. The texts are compared literally and must change together with the messages.
    const QString log = GetRecentLogLines(20, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("AnalyzeSingleFile(") + missing + QLatin1Char(')'))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("channel could not be openend: "))) << log.toStdString();
}

TEST_F(ErrorDetectorTest, FiveHourFileKeepsItsLengthAndIsRatedOnThePartRead)
{
    const QString path = WorkDir() + QStringLiteral("/five-hours.wav");
    // Five hours of stereo make 18,000 * 44,100 * 8 = 6,350,400,000 bytes as floats, more than the
    // 4,294,967,296 that 32 bits can count. A byte position kept in 32 bits would wrap.
    ASSERT_TRUE(WriteSparseWav(path, 44100, 2, 5 * 3600));
    // 6.35 GB of float samples: past 32 bits.
    const Detected d = Analyze(path, 5 * 3600, 0.5);
    EXPECT_TRUE(d.partly);
    // The full 18,000 s are reported although the half-second budget ends the reading early, so
    // the length cannot come from the amount of data read.
    EXPECT_NEAR(d.seconds, 18000, 0.01);
    EXPECT_EQ(d.quality, 1);
    EXPECT_TRUE(GetRecentLogLines(5, 0).contains(QStringLiteral("was not analyzed completely because it is too large")));
    // The expected-length check still applies to a file read in part.
    EXPECT_EQ(Analyze(path, 3600, 0.5).quality, 4);
    QFile::remove(path);
}

TEST_F(ErrorDetectorTest, CacheAnswersByNameInAnyCaseAndCancelKeepsThePreviousResult)
{
    const QString gap80 = GapFile(QStringLiteral("gap80.flac"), SilenceFor(0.080));
    // Works on a copy because the file is deleted below, while the fixture itself is needed again
    // at the end of the test.
    const QString copy = WorkDir() + QStringLiteral("/Cached.flac");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(gap80, copy));
    TErrorDetector d;
    d.SetCacheResults(true);
    int decoded = 0;
    // Counts only progress calls with a value of zero or more. If the count stays at 0 after the
    // reset below, the answer came from the cache without any decoding.
    d.OnProgress = [&](int p, int) {
        if (p >= 0)
            ++decoded;
    };
    ASSERT_TRUE(d.AnalyzeSingleFile(copy, 0));
    EXPECT_EQ(d.CurrentResult()->Silences.GetQuality(), 2);
    // The cache answers the same name in another case without opening a file.
    QFile::remove(copy);
    decoded = 0;
    QString upper = copy;
    upper.replace(QStringLiteral("Cached"), QStringLiteral("CACHED"));
    ASSERT_TRUE(d.AnalyzeSingleFile(upper, 0));
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(d.CurrentResult()->Silences.GetQuality(), 2);
    // Switched off, the cache is gone: the missing file is an error now.
    d.SetCacheResults(false);
    ASSERT_TRUE(d.AnalyzeSingleFile(copy, 0));
    EXPECT_EQ(d.CurrentResult()->Silences.GetQuality(), 4);

    // A cancelled run returns false and the previous result stays.
    const TResultItem before = d.CurrentResult()->Clone();
    // Cancels from inside the running analysis, through the hook the detector calls while it
    // works. The result must then still carry the name of the file analysed before.
    d.KeepAlive = [&d] { d.Cancel(); };
    EXPECT_FALSE(d.AnalyzeSingleFile(gap80, 0));
    EXPECT_EQ(d.CurrentResult()->FileName, before.FileName);
    EXPECT_FALSE(d.AnalyzeSingleFile(gap80, 0)); // stays cancelled
}

TEST_F(ErrorDetectorTest, PlayFileRangePlaysTheSectionOnTheCurrentDevice)
{
    using namespace mmkaudio;
    const QString clean = FlacFixture(QStringLiteral("clean60.flac"), {SineFor(60)});
    // Without an output device nothing plays.
    EXPECT_FALSE(TErrorDetector::PlayFileRange(clean, 1, 1.3, {}));
    EXPECT_FALSE(TErrorDetector::PlayFileRange(WorkDir() + QStringLiteral("/none.flac"), 1, 1.3, {}));
    SetSimulatedOutputDevices(0);
    SetOutputClockMode(TOutputClockMode::Fast);
    // Atomic because the capture callback may run on an output thread while the test reads the
    // count.
    std::atomic<qint64> frames{0};
    SetNoSoundCapture([&frames](const float*, int n) { frames += n; });
    ASSERT_TRUE(InitOutputDevice(0));
    EXPECT_TRUE(TErrorDetector::PlayFileRange(clean, 1, 1.3, {}));
    // The section from 1 to 1.3 s is 0.3 * 44,100 = 13,230 frames. More is allowed, since output
    // may be delivered in whole periods.
    EXPECT_GE(frames.load(), qint64(0.3 * 44100));
    // The stop callback ends it after its first period.
    int asked = 0;
    // Returning true from the callback stops the playback, so the 49 s section ends early. The
    // call still returns true: being stopped does not count as a failure.
    EXPECT_TRUE(TErrorDetector::PlayFileRange(clean, 1, 50, [&asked] { return ++asked > 0; }));
    EXPECT_GT(asked, 0);
    // The capture refers to the local frame counter, so it has to be removed before the test
    // returns. The device and the clock mode are shared by the whole process and are reset for the
    // tests that follow.
    SetNoSoundCapture({});
    FreeAllOutputDevices();
    SetOutputClockMode(TOutputClockMode::Real);
}
