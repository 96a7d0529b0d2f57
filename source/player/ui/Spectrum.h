#pragma once
// The player's spectrum: a row of bars, spaced logarithmically from 30 Hz to
// the highest frequency, with falling peak markers. Bars are cut out of a
// pre-drawn gradient (red at the top, yellow in the middle, green at the
// bottom), so louder bars reach into the warmer colours. Each frame is
// composed off-screen and reaches the target in one copy.
#include "player/PlayerHooks.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

class QPainter;

class TSpectrum : public ISpectrumPainter {
public:
    TSpectrum(int width, int height);

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetBackgroundColor(TMmkColor c) override { BackColor = c; }
    TMmkColor BackgroundColor() const override { return BackColor; }
    void SetBarColor(TMmkColor c) override { PenColor = c; }
    TMmkColor BarColor() const override { return PenColor; }
    void SetPeakColor(TMmkColor c) override { PeakColor_ = c; }
    TMmkColor PeakColor() const override { return PeakColor_; }
    void SetBandCount(int n) override { BandCount_ = qBound(1, n, 1024); }
    int BandCount() const override { return BandCount_; }
    void SetDrawPeaks(bool on) override { ShowPeak = on; }
    bool DrawPeaks() const override { return ShowPeak; }
    void SetPeakFallStep(int n) override { PeakFall = n; }
    int PeakFallStep() const override { return PeakFall; }
    void SetBarFallStep(int n) override { m_barFall = n; }
    int BarFallStep() const override { return m_barFall; }
    void SetBarWidth(int n) override { m_barWidth = n; }
    int BarWidth() const override { return m_barWidth; }
    void UpdatePeaks(const float* magnitudes, int count) override;
    void DrawSpectrum(QPainter* target, const float* magnitudes, int count, float volume, int left, int top) override;
    // The same frame composed without a target (what DrawSpectrum copies).
    void DrawFrame(const float* magnitudes, int count, int left, int top);
    void ResetPeaks();

    const QImage& DrawImage() const { return m_draw; }
    QImage& BackgroundImage() { return m_background; }
    const QImage& GradientImage() const { return m_gradient; }
    int BandPeak(int band) const { return band >= 1 && band <= 1024 ? m_peak[band] : 0; }
    int FrameCount() const { return m_frames; }

    TMmkColor BackColor = MmkRGB(0, 0, 0);
    TMmkColor PenColor = MmkRGB(255, 255, 255);
    TMmkColor PeakColor_ = MmkRGB(255, 255, 0);
    int BandCount_ = 30;
    double HighFreq = 22050;
    bool ClearEachFrame = true;
    bool UseBackgroundBitmap = false;
    int PeakFall = 2;
    bool ShowPeak = true;

private:
    int m_width, m_height;
    QImage m_draw, m_background, m_gradient;
    int m_barWidth = 0, m_barFall = 0, m_frames = 0;
    int m_peak[1025] = {};
    int m_hold[1025] = {};
    float m_binMax[4097] = {};
};

// Draws a gradient of n segments through the colours 0..n, lines across the
// rectangle (vertical lines when horizontal). Raises EMelomark when n < 1.
void DrawGradient(QPainter& canvas, const QRect& rect, bool horizontal, int segments, const QList<QColor>& colors);
// Makes the player's painters TSpectrum painters.
void InstallSpectrumPainter();
