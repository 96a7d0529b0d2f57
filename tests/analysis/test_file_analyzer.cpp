// The file analyzer: the window rule, the highest frequency of a block and of
// a file, the bitrate its cut-off stands for, and spectrogram pictures.
#include "AnalysisTestSupport.h"

#include "analysis/FileAnalyzer.h"
#include "analysis/FileAnalyzerThread.h"
#include "analysis/SearchTriggerFrequencyThread.h"
#include "analysis/ui/SpectrogramPicture.h"
#include "core/Logging.h"

#include <QImage>

using namespace analysistest;

TEST(AnalysisWindow, StartAndEndValues)
{
    const struct {
        double s, e, length;
        double start, end;
    } cases[] = {
        {0, 0, 100, 0, 100},     // the whole file
        {30, 90, 100, 30, 90},   // seconds
        {95, 0, 100, 80, 100},   // at most 20 s before the end
        {-20, 60, 100, 20, 80},  // 60 s from 20 %
        {-50, 60, 100, 40, 100}, // moved back to keep 60 s
        {-20, 0, 100, 20, 100},  // percent with no length: to the end
        {-90, 0, 100, 80, 100},  // …but 20 s at least
        {-1, 60, 100, 0, 60},    // -1 is no percentage
        {-99, 60, 100, 0, 60},
        {10, 500, 100, 10, 100}, // an end beyond the file: the whole length
        {-20, 60, 15, 0, 15},    // a short file
    };
    for (const auto& c : cases) {
        const TAnalysisWindow w = TFileAnalyzer::AnalysisWindow(c.s, c.e, c.length, 44100);
        EXPECT_TRUE(w.Valid) << c.s << " " << c.e;
        EXPECT_NEAR(w.Start, c.start, 1e-9) << c.s << " " << c.e;
        EXPECT_NEAR(w.End, c.end, 1e-9) << c.s << " " << c.e;
    }
    EXPECT_FALSE(TFileAnalyzer::AnalysisWindow(50, 30, 100, 44100).Valid);
}

TEST(AnalysisWindow, FFTSizeFollowsTheLength)
{
    EXPECT_EQ(TFileAnalyzer::PointsForLength(kFFT2048, 0.5), 256);
    EXPECT_EQ(TFileAnalyzer::PointsForLength(kFFT2048, 3), 512);
    EXPECT_EQ(TFileAnalyzer::PointsForLength(kFFT2048, 9.9), 1024);
    EXPECT_EQ(TFileAnalyzer::PointsForLength(kFFT2048, 10), 2048);
    EXPECT_EQ(TFileAnalyzer::PointsForLength(0x80000005u, 300), 8192);
    EXPECT_EQ(TFileAnalyzer::PointsForLength(kFFT256, 300), 256);
    EXPECT_EQ(TFileAnalyzer::ValuesOfMode(0x12345u), 128);
    EXPECT_EQ(TFileAnalyzer::ValuesOfMode(0x80000006u), 8192);
}

TEST(HighestFrequency, BlockRules)
{
    std::vector<float> v(1024, 0.0f);
    for (int i = 0; i <= 500; ++i)
        v[size_t(i)] = 0.01f;
    const double bin = 44100 / 2.0 / 1023;
    // Strict: a run of N values ends at index i; the result is i - N + 2.
    EXPECT_EQ(TFileAnalyzer::BlockHighestFrequency(v.data(), 1024, 1, bin, false, 8), int(std::lround(bin * 487)));
    // Encoder-tolerant: the 4th value in a row at i gives i - 2.
    EXPECT_EQ(TFileAnalyzer::BlockHighestFrequency(v.data(), 1024, 1, bin, true, 8), int(std::lround(bin * 495)));
    // A single quiet value inside the run is tolerated by the strict rule.
    v[497] = 0;
    EXPECT_EQ(TFileAnalyzer::BlockHighestFrequency(v.data(), 1024, 1, bin, false, 8), int(std::lround(bin * 486)));
    // Isolated values above the floor do not count.
    std::vector<float> sparse(1024, 0.0f);
    sparse[900] = sparse[700] = 0.5f;
    EXPECT_EQ(TFileAnalyzer::BlockHighestFrequency(sparse.data(), 1024, 1, bin, false, 8), 0);
    // Interleaved channels: the stride picks one.
    std::vector<float> two(2048, 0.0f);
    for (int i = 0; i < 300; ++i)
        two[size_t(i) * 2 + 1] = 0.1f;
    EXPECT_EQ(TFileAnalyzer::BlockHighestFrequency(two.data() + 1, 1024, 2, bin, true, 8), int(std::lround(bin * 294)));
    EXPECT_EQ(TFileAnalyzer::BlockHighestFrequency(two.data(), 1024, 2, bin, true, 8), 0);
}

TEST(HighestFrequency, ResultOfTheBlocks)
{
    QList<int> blocks;
    for (int i = 0; i < 200; ++i)
        blocks << 10000 + i;
    // Tolerant: the mean around the top 5 %; strict: the value a third down.
    EXPECT_EQ(TFileAnalyzer::ResultFrequency(blocks, true), 10189);
    EXPECT_EQ(TFileAnalyzer::ResultFrequency(blocks, false), 10134);
    EXPECT_EQ(TFileAnalyzer::ResultFrequency({}, true), 0);
    EXPECT_THROW(TFileAnalyzer::ResultFrequency({}, false), std::exception);
    EXPECT_EQ(TFileAnalyzer::ResultFrequency({5000}, false), 5000);
}

TEST(CutoffBitrate, Table)
{
    const struct {
        int f, kbits;
    } bands[] = {{-2, -2},     {0, 0},       {1000, 0},    {1001, 32},   {9200, 32},   {9201, 56},   {9950, 56},
                 {10950, 64},  {11950, 80},  {12950, 96},  {13950, 112}, {13951, 128}, {16000, 128}, {16600, 128},
                 {17300, 160}, {17900, 192}, {18500, 224}, {19100, 256}, {19101, 320}, {22050, 320}};
    for (const auto& b : bands)
        EXPECT_EQ(BitrateOfCutoff(b.f), b.kbits) << b.f;
}

TEST(CutoffBitrate, TaggedBitrateCorrectsTheEstimate)
{
    const struct {
        int f, tagged;
        bool vbr;
        int stored;
    } cases[] = {
        {16000, 320, false, 128}, // a 320 file made from a 128 source
        {17500, 192, true, 192},  // VBR at its table value
        {17000, 200, true, 160},  // 200 - 160 is not below 18
        {17000, 175, true, 175},  // VBR close below the tag
        {17000, 175, false, 160},
        {20000, 1411, false, 1411}, // lossless: T above 320 and the estimate 320 or more
        {20000, 256, false, 256}, // never above the tag
        {-1, 320, false, 0},      // failed analysis
        {-2, 320, false, 0},
        {0, 320, false, 0},       // missing file
        {15000, 0, false, 0},     // no tagged bitrate
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstimateBitrateFromCutoff(c.f, c.tagged, c.vbr), c.stored) << c.f << " " << c.tagged;
}

namespace {

struct AnalyzerFiles : ::testing::Test {
    void SetUp() override
    {
        if (!HaveTools())
            GTEST_SKIP() << "sox, lame, flac or ffmpeg missing";
        InstallSpectrogramCanvas();
    }
};

int Frequency(const QString& file, double s = -20, double e = 60)
{
    TFileAnalyzer a;
    a.SupportFHGEncoder = true;
    a.SetFileName(file);
    return a.GetHighestFrequency(s, e);
}

} // namespace

TEST_F(AnalyzerFiles, FifteenSinesAndTheirMp3AreInThe128Band)
{
    const QString wav = SinesWav();
    const QString mp3 = LameFixture(QStringLiteral("sines128.mp3"), wav, 128);
    ASSERT_FALSE(mp3.isEmpty());
    for (const QString& f : {wav, mp3}) {
        const int hz = Frequency(f);
        EXPECT_GT(hz, 13950) << f.toStdString();
        EXPECT_LE(hz, 16600) << f.toStdString();
        EXPECT_EQ(BitrateOfCutoff(hz), 128);
        EXPECT_EQ(EstimateBitrateFromCutoff(hz, 320, false), 128);
    }
    // The whole file and the strict rule agree on the band.
    TFileAnalyzer strict;
    strict.SupportFHGEncoder = false;
    strict.SetFileName(mp3);
    EXPECT_EQ(BitrateOfCutoff(strict.GetHighestFrequency(0, 0)), 128);
    EXPECT_NEAR(strict.AnalysedLength() * 86400, 60, 0.1);
}

TEST_F(AnalyzerFiles, ShortMissingAndBrokenFiles)
{
    const QString tiny = Fixture(QStringLiteral("tiny.wav"), [](const QString& p) { return WriteSignal(p, 44100, 1, {SineFor(0.0005)}); });
    EXPECT_EQ(Frequency(tiny), -2);
    EXPECT_TRUE(GetRecentLogLines(5, 0).contains(QStringLiteral("Song has no considerable length")));
    TFileAnalyzer a;
    a.SetFileName(WorkDir() + QStringLiteral("/nothing.mp3"));
    try {
        a.GetHighestFrequency(0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("FileAnalyzer: ") + WorkDir() + QStringLiteral("/nothing.mp3does not exist."));
    }
    // Both files of the helper at once; the missing one keeps 0, the broken one -1.
    const QString broken = WorkDir() + QStringLiteral("/broken.mp3");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    TFileAnalyzerHelper::TResult r1, r2;
    TFileAnalyzerHelper::AnalyzeFiles(broken, WorkDir() + QStringLiteral("/nothing.mp3"), r1, r2, 0, 0);
    EXPECT_EQ(r1.Frequency, -1);
    EXPECT_TRUE(r1.Error.contains(QStringLiteral("Channel could not be openend"))) << r1.Error.toStdString();
    EXPECT_EQ(r2.Frequency, 0);
    EXPECT_TRUE(GetRecentLogLines(10, 0).contains(QStringLiteral("File to analyze  does not exist, skipping: ")));
    TFileAnalyzerHelper::AnalyzeFiles(SinesWav(), QString(), r1, r2, -20, 60);
    EXPECT_EQ(BitrateOfCutoff(r1.Frequency), 128);
    EXPECT_EQ(r2.Frequency, 0);
}

TEST_F(AnalyzerFiles, FiveHourFileIsAnalysedInItsWindow)
{
    const QString path = WorkDir() + QStringLiteral("/five-hours-fa.wav");
    ASSERT_TRUE(WriteSparseWav(path, 44100, 2, 5 * 3600));
    TFileAnalyzer a;
    a.SetFileName(path);
    EXPECT_EQ(a.GetHighestFrequency(-20, 60), 0); // silence
    EXPECT_NEAR(a.LengthSeconds(), 18000, 0.01);
    EXPECT_NEAR(a.Window().Start, 3600, 0.01);
    EXPECT_NEAR(a.Window().End, 3660, 0.01);
    QFile::remove(path);
}

TEST_F(AnalyzerFiles, SpectrogramPicturesPerChannelAndCombined)
{
    const QString wav = SinesWav();
    const QString dir = mmktest::FreshDir(QStringLiteral("spectro"));
    TFileAnalyzer a;
    a.SetFileName(wav);
    EXPECT_EQ(a.CreateSpectrogram(dir + QStringLiteral("/s.png"), true, 0, 0), 2);
    EXPECT_EQ(a.PictureFiles(), (QStringList{dir + QStringLiteral("/s-1.png"), dir + QStringLiteral("/s-2.png")}));
    for (const QString& f : a.PictureFiles()) {
        QImage image(f);
        EXPECT_EQ(image.size(), QSize(800, 600)) << f.toStdString();
    }
    // The 15 kHz line is drawn; above the cut-off the plot stays black.
    QImage image(a.PictureFiles().first());
    auto bright = [&image](int y) {
        int n = 0;
        for (int x = 100; x < 700; ++x)
            n += qRed(image.pixel(x, y)) > 200 ? 1 : 0;
        return n;
    };
    int brightRows = 0;
    for (int y = 0; y < 600; ++y)
        brightRows += bright(y) > 500 ? 1 : 0;
    EXPECT_GE(brightRows, 15);
    EXPECT_EQ(bright(60), 0);

    a.PictureWidth = 640;
    a.PictureHeight = 300;
    EXPECT_EQ(a.CreateSpectrogram(dir + QStringLiteral("/c.jpg"), false, -20, 20), 1);
    QImage jpeg(dir + QStringLiteral("/c.jpg"));
    EXPECT_EQ(jpeg.size(), QSize(640, 300));
    QFile f(dir + QStringLiteral("/c.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == QByteArray("\xFF\xD8", 2));
}

TEST_F(AnalyzerFiles, SixChannelsGiveOneCombinedPicture)
{
    const QString six = Fixture(QStringLiteral("six.wav"), [](const QString& p) { return WriteSignal(p, 44100, 6, {SineFor(12)}); });
    TFileAnalyzer a;
    a.SetFileName(six);
    EXPECT_EQ(a.CreateSpectrogram(mmktest::FreshDir(QStringLiteral("six")) + QStringLiteral("/six.bmp"), true, 0, 0), 1);
    EXPECT_TRUE(GetRecentLogLines(10, 0).contains(QStringLiteral("6 channels not supported, using unified mono channel instead.")));
    EXPECT_TRUE(QImage(a.PictureFiles().value(0)).size() == QSize(800, 600));
}
