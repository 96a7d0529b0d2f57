// ALSA output through the "default" PCM, for systems without a sound server.
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/OutputBackend.h"

#ifdef MMK_HAVE_ALSA
#include "core/Logging.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace mmkaudio {

namespace {

// ALSA reports its configuration trouble on stderr; it belongs in our log.
void AlsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    WriteLog("TAudioOutput", LOG_DEBUG,
             QStringLiteral("ALSA %1:%2 (%3): %4%5")
                 .arg(QString::fromUtf8(file), QString::number(line), QString::fromUtf8(function), QString::fromUtf8(text),
                      err ? QStringLiteral(": ") + QString::fromUtf8(snd_strerror(err)) : QString()));
}

void QuietAlsa()
{
    // The handler is global to the ALSA library, so it is installed once, by whichever of the
    // usability probe or the first Open comes first.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(AlsaMessage); });
}

class AlsaBackend : public OutputBackend {
public:
    ~AlsaBackend() override
    {
        if (m_pcm) {
            snd_pcm_drop(m_pcm);
            snd_pcm_close(m_pcm);
        }
    }
    bool Open(int& code) override
    {
        QuietAlsa();
        // Mode 0 opens the PCM blocking. That paces the mixing thread: WaitForRoom grants every
        // request at once, and snd_pcm_writei in Write then waits for space in the buffer.
        int err = snd_pcm_open(&m_pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
        if (err < 0) {
            // The destructor drops and closes any non-null PCM, so a failed open must leave null
            // here.
            m_pcm = nullptr;
            WriteLog("TAudioOutput", LOG_ERROR, QStringLiteral("ALSA default PCM failed: %1").arg(QString::fromUtf8(snd_strerror(err))));
            code = (err == -EBUSY) ? 46 : 23;
            return false;
        }
        // The 1 lets ALSA resample when the hardware runs at another rate. The latency is in
        // microseconds: 50000 is 50 ms, or 2,205 frames.
        err = snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, kOutputRate, 1, 50000);
        if (err < 0) {
            WriteLog("TAudioOutput", LOG_ERROR, QStringLiteral("ALSA default PCM refused 44,100 Hz stereo float: %1").arg(QString::fromUtf8(snd_strerror(err))));
            snd_pcm_close(m_pcm);
            m_pcm = nullptr;
            code = -1;
            return false;
        }
        return true;
    }
    int WaitForRoom(int frames) override { return m_dead ? -1 : frames; }
    bool Write(const float* interleaved, int frames) override
    {
        while (frames > 0 && !m_dead) {
            snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, interleaved, snd_pcm_uframes_t(frames));
            if (n < 0) {
                // Recovery prepares the PCM again after an underrun or a suspend. The pointer and
                // the count have not moved, so the loop then offers the same samples again; any
                // other error comes back negative and ends the output for good.
                n = snd_pcm_recover(m_pcm, int(n), 1);
                if (n < 0) {
                    WriteLog("TAudioOutput", LOG_ERROR, QStringLiteral("ALSA output ended: %1").arg(QString::fromUtf8(snd_strerror(int(n)))));
                    m_dead = true;
                    return false;
                }
                continue;
            }
            // A write may take fewer frames than offered. If 300 of 441 are taken, the pointer
            // moves on by 600 floats and 141 frames remain.
            interleaved += n * 2;
            frames -= int(n);
        }
        return !m_dead;
    }
    int64_t LatencyFrames() override
    {
        snd_pcm_sframes_t d = 0;
        // A negative delay, possible after an underrun, counts as 0, so the heard position cannot
        // pass the frames written.
        if (m_dead || snd_pcm_delay(m_pcm, &d) < 0 || d < 0)
            return 0;
        return d;
    }
    bool WantsSilence() const override { return false; }
    void Interrupt() override {}

private:
    snd_pcm_t* m_pcm = nullptr;
    // Set by Write on an error it cannot recover from and not cleared again; WaitForRoom then
    // answers -1, which ends the mixing loop.
    std::atomic<bool> m_dead{false};
};

} // namespace

bool AlsaDefaultUsable()
{
    QuietAlsa();
    snd_pcm_t* pcm = nullptr;
    // With SND_PCM_NONBLOCK a busy device fails at once instead of making the device list wait, so
    // it counts as unusable.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_close(pcm);
    return true;
}

std::unique_ptr<OutputBackend> CreateAlsaBackend()
{
    return std::make_unique<AlsaBackend>();
}

} // namespace mmkaudio

#else

namespace mmkaudio {
bool AlsaDefaultUsable()
{
    return false;
}
std::unique_ptr<OutputBackend> CreateAlsaBackend()
{
    return nullptr;
}
} // namespace mmkaudio

#endif
