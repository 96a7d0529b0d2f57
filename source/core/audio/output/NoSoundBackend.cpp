// Device 0, "No sound": consumes audio on the output clock and hands each
// block to an optional capture, so playback, fades and end-of-song rules run
// as on a real device without a sound card.
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"
#include "core/audio/output/OutputBackend.h"

#include <QElapsedTimer>
#include <atomic>
#include <mutex>
#include <thread>

namespace mmkaudio {

namespace {
// Outlive the mixing threads at program exit.
std::mutex& g_captureLock = *new std::mutex;
CaptureFunction& g_capture = *new CaptureFunction;

class NoSoundBackend : public OutputBackend {
public:
    ~NoSoundBackend() override
    {
        if (m_open)
            NoSoundSetRunning(false);
    }
    bool Open(int&) override
    {
        m_base = m_consumed = NoSoundSetRunning(true);
        m_open = true;
        m_real.start();
        return true;
    }
    int WaitForRoom(int frames) override
    {
        switch (OutputClockMode()) {
        case TOutputClockMode::Stepped: {
            const int64_t allowed = NoSoundWaitAllowed(m_consumed, [this] { return m_stop.load(); });
            if (m_stop)
                return 0;
            m_realBase = -1;
            return int(std::min<int64_t>(frames, allowed - m_consumed));
        }
        case TOutputClockMode::Fast:
            m_realBase = -1;
            return frames;
        case TOutputClockMode::Real:
            break;
        }
        // Real time: a block is taken when the audio before it has been
        // "heard", so the heard position never runs ahead of the clock.
        if (m_realBase < 0) {
            m_realBase = m_consumed;
            m_real.restart();
        }
        const double dueMs = double(m_consumed - m_realBase) * 1000.0 / kOutputRate;
        for (;;) {
            if (m_stop)
                return 0;
            const double left = dueMs - double(m_real.nsecsElapsed()) / 1e6;
            if (left <= 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(int64_t(std::min(left, 5.0) * 1000)));
        }
        return frames;
    }
    bool Write(const float* interleaved, int frames) override
    {
        {
            std::lock_guard<std::mutex> g(g_captureLock);
            if (g_capture)
                g_capture(interleaved, frames);
        }
        m_consumed += frames;
        return true;
    }
    void Committed() override { NoSoundReportConsumed(m_consumed); }
    int64_t LatencyFrames() override { return 0; }
    // As fast as possible means idle while nothing plays: silence would only
    // burn a processor and push the title back in a capture.
    bool WantsSilence() const override { return OutputClockMode() != TOutputClockMode::Fast; }
    void Interrupt() override
    {
        m_stop = true;
        NoSoundWake();
    }

private:
    bool m_open = false;
    std::atomic<bool> m_stop{false};
    int64_t m_base = 0;
    int64_t m_consumed = 0;
    int64_t m_realBase = -1;
    QElapsedTimer m_real;
};
class SimulatedBackend : public OutputBackend {
public:
    bool Open(int&) override
    {
        m_real.start();
        return true;
    }
    int WaitForRoom(int frames) override
    {
        const double dueMs = double(m_consumed) * 1000.0 / kOutputRate;
        while (!m_stop) {
            const double left = dueMs - double(m_real.nsecsElapsed()) / 1e6;
            if (left <= 0)
                return frames;
            std::this_thread::sleep_for(std::chrono::microseconds(int64_t(std::min(left, 5.0) * 1000)));
        }
        return 0;
    }
    bool Write(const float*, int frames) override
    {
        m_consumed += frames;
        return true;
    }
    int64_t LatencyFrames() override { return 0; }
    bool WantsSilence() const override { return true; }
    void Interrupt() override { m_stop = true; }

private:
    std::atomic<bool> m_stop{false};
    int64_t m_consumed = 0;
    QElapsedTimer m_real;
};
} // namespace

std::unique_ptr<OutputBackend> CreateSimulatedBackend()
{
    return std::make_unique<SimulatedBackend>();
}

std::unique_ptr<OutputBackend> CreateNoSoundBackend()
{
    return std::make_unique<NoSoundBackend>();
}

void SetNoSoundCapture(CaptureFunction capture)
{
    std::lock_guard<std::mutex> g(g_captureLock);
    g_capture = std::move(capture);
}

} // namespace mmkaudio
