// The player's spectrum painter: its pixels and peaks, and its place as the
// painter the player makes.
#include "player/PlayerHooks.h"
#include "player/ui/Spectrum.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {
std::vector<float> frameWith(std::initializer_list<std::pair<int, float>> bins)
{
    std::vector<float> f(4096, 0.0f);
    for (auto [i, v] : bins)
        f[i] = v;
    return f;
}
} // namespace

TEST(SpectrumPainter, BarsOfAKnownFrame)
{
    TSpectrum s(600, 100);
    // Band 1 spans bins 0..1 (30 to about 37 Hz), band 2 starts at bin 3.
    auto frame = frameWith({{1, 1.5f}, {3, 0.5f}});
    QImage target(600, 100, QImage::Format_RGB32);
    target.fill(Qt::blue);
    QPainter p(&target);
    s.DrawSpectrum(&p, frame.data(), 4096, 1.0f, 0, 0);
    p.end();
    EXPECT_EQ(s.BarWidth(), 20);
    // Band 1: a full bar, 18 pixels wide, red at the top and green below.
    const QColor top = target.pixelColor(5, 1), bottom = target.pixelColor(5, 97);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 30);
    EXPECT_LT(bottom.red(), 10);
    EXPECT_GT(bottom.green(), 100);
    EXPECT_EQ(target.pixelColor(17, 50), target.pixelColor(5, 50));
    // The 2-pixel gap stays background.
    EXPECT_EQ(target.pixelColor(18, 50), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(19, 50), QColor(Qt::black));
    // Band 2: half height; its peak marker (yellow) on top of the bar.
    EXPECT_EQ(target.pixelColor(25, 30), QColor(Qt::black));
    EXPECT_NE(target.pixelColor(25, 70), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(25, 50), QColor(255, 255, 0));
    // Band 3 got nothing.
    EXPECT_EQ(target.pixelColor(45, 95), QColor(Qt::black));
}

TEST(SpectrumPainter, PeaksHoldForTwentyFramesThenFall)
{
    TSpectrum s(600, 100);
    auto loud = frameWith({{0, 1.0f}});
    auto silent = frameWith({});
    s.DrawSpectrum(nullptr, loud.data(), 4096, 1, 0, 0);
    EXPECT_EQ(s.BandPeak(1), 100);
    for (int i = 0; i < 20; ++i)
        s.DrawSpectrum(nullptr, silent.data(), 4096, 1, 0, 0);
    EXPECT_EQ(s.BandPeak(1), 100);
    s.DrawSpectrum(nullptr, silent.data(), 4096, 1, 0, 0);
    EXPECT_EQ(s.BandPeak(1), 98);
    s.DrawSpectrum(nullptr, silent.data(), 4096, 1, 0, 0);
    EXPECT_EQ(s.BandPeak(1), 96);
}

TEST(SpectrumPainter, FeedsBetweenFramesKeepTheLoudestValue)
{
    TSpectrum s(300, 50);
    auto a = frameWith({{0, 0.2f}});
    auto b = frameWith({{0, 0.8f}});
    auto c = frameWith({{0, std::numeric_limits<float>::quiet_NaN()}});
    s.UpdatePeaks(b.data(), 4096);
    s.UpdatePeaks(c.data(), 4096);
    s.DrawSpectrum(nullptr, a.data(), 4096, 1, 0, 0);
    EXPECT_EQ(s.BandPeak(1), 40);
    // Negative magnitudes draw nothing.
    auto neg = frameWith({{40, -3.0f}});
    s.DrawSpectrum(nullptr, neg.data(), 4096, 1, 0, 0);
    EXPECT_EQ(s.DrawImage().pixelColor(100, 49), QColor(Qt::black));
}

TEST(SpectrumPainter, GradientNeedsTwoColours)
{
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_THROW(DrawGradient(p, QRect(0, 0, 10, 10), false, 0, {Qt::red}), std::exception);
}

TEST(SpectrumPainter, InstalledAsThePlayersPainter)
{
    InstallSpectrumPainter();
    auto painter = CreateSpectrumPainter(200, 40);
    ASSERT_NE(dynamic_cast<TSpectrum*>(painter.get()), nullptr);
    EXPECT_EQ(painter->BandCount(), 30);
}
