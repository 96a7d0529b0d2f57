/*
 * Keeps the painter factory and the stop hook behind one mutex, and gathers peaks for the headless
 * painter.
 */
#include "player/PlayerHooks.h"

#include "core/Logging.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex g_hookLock;
TSpectrumPainterFactory g_factory;
TTrackStoppedHook g_trackStopped;
} // namespace

THeadlessSpectrumPainter::THeadlessSpectrumPainter(int width, int height) : m_width(width), m_height(height) {}

void THeadlessSpectrumPainter::UpdatePeaks(const float* magnitudes, int count)
{
    // The peak arrays hold 4097 values, and a negative count becomes 0.
    count = std::clamp(count, 0, 4097);
    for (int i = 0; i < count; ++i)
        m_peaks[i] = std::max(m_peaks[i], magnitudes[i]);
}

void THeadlessSpectrumPainter::DrawSpectrum(QPainter*, const float* magnitudes, int count, float volume, int, int)
{
    // Peaks gathered since the last draw count too: 0.2 and 0.7 fed earlier and 0.5 now record
    // 0.7, then the bin restarts at 0.
    UpdatePeaks(magnitudes, count);
    std::copy(m_peaks, m_peaks + 4097, m_lastFrame);
    std::fill(m_peaks, m_peaks + 4097, 0.0f);
    m_lastVolume = volume;
    ++m_draws;
}

void SetSpectrumPainterFactory(TSpectrumPainterFactory factory)
{
    std::lock_guard<std::mutex> g(g_hookLock);
    g_factory = std::move(factory);
}

std::unique_ptr<ISpectrumPainter> CreateSpectrumPainter(int width, int height)
{
    TSpectrumPainterFactory f;
    {
        std::lock_guard<std::mutex> g(g_hookLock);
        f = g_factory;
    }
    if (f)
        if (auto p = f(width, height))
            return p;
    return std::make_unique<THeadlessSpectrumPainter>(width, height);
}

void SetTrackStoppedHook(TTrackStoppedHook hook)
{
    std::lock_guard<std::mutex> g(g_hookLock);
    g_trackStopped = std::move(hook);
}

void CallTrackStoppedHook()
{
    TTrackStoppedHook h;
    {
        std::lock_guard<std::mutex> g(g_hookLock);
        // The hook is copied under the lock and called after its release, so it may set a new hook
        // without deadlocking on the non-recursive mutex.
        h = g_trackStopped;
    }
    if (h)
        h();
}
