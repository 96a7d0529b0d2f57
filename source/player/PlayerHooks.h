#pragma once
// What the player reaches outside the headless core: the spectrum painter
// (implemented by the window framework's TSpectrum) and the play history
// (told when a title stops).
#include "core/ProgramState.h"

#include <functional>
#include <memory>

class QPainter;

// Draws the small spectrum of the main output. The player sets its looks and
// feeds it magnitudes (up to 4,097 values; 1,024 bins of 22050/1024 Hz).
class ISpectrumPainter {
public:
    virtual ~ISpectrumPainter() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetBackgroundColor(TMmkColor c) = 0;
    virtual TMmkColor BackgroundColor() const = 0;
    virtual void SetBarColor(TMmkColor c) = 0;
    virtual TMmkColor BarColor() const = 0;
    virtual void SetPeakColor(TMmkColor c) = 0;
    virtual TMmkColor PeakColor() const = 0;
    virtual void SetBandCount(int n) = 0;
    virtual int BandCount() const = 0;
    virtual void SetDrawPeaks(bool on) = 0;
    virtual bool DrawPeaks() const = 0;
    virtual void SetPeakFallStep(int n) = 0;
    virtual int PeakFallStep() const = 0;
    virtual void SetBarFallStep(int n) = 0;
    virtual int BarFallStep() const = 0;
    virtual void SetBarWidth(int n) = 0;
    virtual int BarWidth() const = 0;
    // Keeps per bin the larger of the stored and the new value.
    virtual void UpdatePeaks(const float* magnitudes, int count) = 0;
    // Merges like UpdatePeaks, draws one frame onto target, clears the peaks.
    virtual void DrawSpectrum(QPainter* target, const float* magnitudes, int count, float volume, int left, int top) = 0;
};

// Makes painters; the window framework installs TSpectrum's. Without one a
// headless painter keeps the settings and the peak memory and draws nothing.
using TSpectrumPainterFactory = std::function<std::unique_ptr<ISpectrumPainter>(int width, int height)>;
void SetSpectrumPainterFactory(TSpectrumPainterFactory factory);
std::unique_ptr<ISpectrumPainter> CreateSpectrumPainter(int width, int height);

// The headless painter (also what tests read the feed from).
class THeadlessSpectrumPainter : public ISpectrumPainter {
public:
    THeadlessSpectrumPainter(int width, int height);
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetBackgroundColor(TMmkColor c) override { m_background = c; }
    TMmkColor BackgroundColor() const override { return m_background; }
    void SetBarColor(TMmkColor c) override { m_bar = c; }
    TMmkColor BarColor() const override { return m_bar; }
    void SetPeakColor(TMmkColor c) override { m_peak = c; }
    TMmkColor PeakColor() const override { return m_peak; }
    void SetBandCount(int n) override { m_bands = n; }
    int BandCount() const override { return m_bands; }
    void SetDrawPeaks(bool on) override { m_drawPeaks = on; }
    bool DrawPeaks() const override { return m_drawPeaks; }
    void SetPeakFallStep(int n) override { m_peakFall = n; }
    int PeakFallStep() const override { return m_peakFall; }
    void SetBarFallStep(int n) override { m_barFall = n; }
    int BarFallStep() const override { return m_barFall; }
    void SetBarWidth(int n) override { m_barWidth = n; }
    int BarWidth() const override { return m_barWidth; }
    void UpdatePeaks(const float* magnitudes, int count) override;
    void DrawSpectrum(QPainter* target, const float* magnitudes, int count, float volume, int left, int top) override;
    // The peak memory (4,097 values) and the last frame handed to DrawSpectrum.
    const float* Peaks() const { return m_peaks; }
    const float* LastFrame() const { return m_lastFrame; }
    float LastVolume() const { return m_lastVolume; }
    int DrawCount() const { return m_draws; }

private:
    int m_width, m_height;
    TMmkColor m_background = 0, m_bar = 0, m_peak = 0;
    int m_bands = 0, m_peakFall = 0, m_barFall = 0, m_barWidth = 0;
    bool m_drawPeaks = false;
    float m_peaks[4097] = {};
    float m_lastFrame[4097] = {};
    float m_lastVolume = 0;
    int m_draws = 0;
};

// Told when a title on either output stops (the play history connects it).
using TTrackStoppedHook = std::function<void()>;
void SetTrackStoppedHook(TTrackStoppedHook hook);
void CallTrackStoppedHook();
