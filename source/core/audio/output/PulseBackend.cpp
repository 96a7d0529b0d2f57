// PulseAudio output (PipeWire desktops serve the same protocol): the sinks
// are the devices, each initialised device plays through one playback stream.
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/OutputBackend.h"

#ifdef MMK_HAVE_PULSE
#include "core/Logging.h"

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace mmkaudio {

namespace {

// Lives on the stack of ListPulseSinks. The callbacks fill it from inside pa_mainloop_iterate, on
// the same thread, so it needs no lock.
struct SinkQuery {
    QList<BackendDevice> sinks;
    QByteArray defaultSink;
    bool serverDone = false;
    bool sinksDone = false;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* user)
{
    auto* q = static_cast<SinkQuery*>(user);
    if (info && info->default_sink_name)
        q->defaultSink = info->default_sink_name;
    // Set even when info is null, or the wait loop would run to its deadline.
    q->serverDone = true;
}

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* user)
{
    auto* q = static_cast<SinkQuery*>(user);
    // PulseAudio calls this once per sink with eol 0, then once more with a nonzero eol for the
    // end of the list or an error.
    if (eol != 0 || !info) {
        q->sinksDone = true;
        return;
    }
    BackendDevice d;
    d.driver = info->name ? QByteArray(info->name) : QByteArray();
    // Sink "hdmi" gets driver "hdmi" and key "pulse:hdmi"; the bare name is what is compared with
    // the default sink.
    d.key = "pulse:" + d.driver;
    d.name = (info->description && *info->description) ? QByteArray(info->description) : d.driver;
    // Only a port known to be unplugged disables the sink; an unknown state or no port at all
    // leaves it enabled.
    d.enabled = !(info->active_port && info->active_port->available == PA_PORT_AVAILABLE_NO);
    q->sinks.append(d);
}

class PulseBackend : public OutputBackend {
public:
    explicit PulseBackend(const QByteArray& sink) : m_sink(sink) {}
    ~PulseBackend() override
    {
        if (m_pa)
            pa_simple_free(m_pa);
    }
    bool Open(int& code) override
    {
        pa_sample_spec ss;
        ss.format = PA_SAMPLE_FLOAT32LE;
        ss.rate = kOutputRate;
        ss.channels = 2;
        // A short buffer keeps pause, stop and volume changes audible within
        // a few tens of milliseconds.
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        // 40 ms; at 48000 Hz, for example, that is 1920 frames of 8 bytes, or 15360 bytes. Fields
        // set to -1 are left to the server.
        attr.tlength = uint32_t(pa_usec_to_bytes(40000, &ss));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(pa_usec_to_bytes(10000, &ss));
        attr.fragsize = uint32_t(-1);
        int err = 0;
        m_pa = pa_simple_new(nullptr, "Melomark", PA_STREAM_PLAYBACK, m_sink.isEmpty() ? nullptr : m_sink.constData(),
                             "Melomark", &ss, nullptr, &attr, &err);
        if (!m_pa) {
            WriteLog("TAudioOutput", LOG_ERROR,
                     QStringLiteral("PulseAudio stream on sink %1 failed: %2")
                         .arg(QString::fromUtf8(m_sink), QString::fromUtf8(pa_strerror(err))));
            // code is written only on failure.
            code = (err == PA_ERR_BUSY) ? 46 : (err == PA_ERR_NOENTITY ? 23 : -1);
            return false;
        }
        return true;
    }
    // Never waits: the blocking pa_simple_write in Write sets the pace, so any request fits until
    // the stream has died.
    int WaitForRoom(int frames) override { return m_dead ? -1 : frames; }
    bool Write(const float* interleaved, int frames) override
    {
        if (m_dead)
            return false;
        int err = 0;
        // A frame is two 4-byte floats, hence 8 bytes. Open must have succeeded first, as m_pa is
        // used unchecked.
        if (pa_simple_write(m_pa, interleaved, size_t(frames) * 8, &err) < 0) {
            WriteLog("TAudioOutput", LOG_ERROR,
                     QStringLiteral("PulseAudio output to sink %1 ended: %2")
                         .arg(QString::fromUtf8(m_sink), QString::fromUtf8(pa_strerror(err))));
            m_dead = true;
            return false;
        }
        return true;
    }
    int64_t LatencyFrames() override
    {
        if (m_dead)
            return 0;
        int err = 0;
        const pa_usec_t us = pa_simple_get_latency(m_pa, &err);
        if (us == pa_usec_t(-1))
            return 0;
        // Multiplying before dividing keeps the precision: 40000 us at 48000 Hz gives 1920 frames.
        return int64_t(us) * kOutputRate / 1000000;
    }
    bool WantsSilence() const override { return false; }
    // A Write in progress is not cut short; it returns by itself.
    void Interrupt() override {}

private:
    QByteArray m_sink;
    pa_simple* m_pa = nullptr;
    // Set by the first failed write and never cleared, so playing again takes a new backend.
    std::atomic<bool> m_dead{false};
};

} // namespace

// Blocks the caller for about two seconds at most. True means both queries finished, even if no
// sink was found; on false the list is empty.
bool ListPulseSinks(QList<BackendDevice>& sinks)
{
    sinks.clear();
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return false;
    pa_context* ctx = pa_context_new(pa_mainloop_get_api(loop), "Melomark");
    bool ok = false;
    if (ctx && pa_context_connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        SinkQuery q;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool asked = false;
        for (;;) {
            const pa_context_state_t st = pa_context_get_state(ctx);
            if (st == PA_CONTEXT_FAILED || st == PA_CONTEXT_TERMINATED)
                break;
            if (st == PA_CONTEXT_READY && !asked) {
                asked = true;
                // Unref drops only our reference, and the callback still runs. A null operation
                // will never call back, so its part is marked done here.
                if (pa_operation* o = pa_context_get_server_info(ctx, OnServerInfo, &q))
                    pa_operation_unref(o);
                else
                    q.serverDone = true;
                if (pa_operation* o = pa_context_get_sink_info_list(ctx, OnSinkInfo, &q))
                    pa_operation_unref(o);
                else
                    q.sinksDone = true;
            }
            if (asked && q.serverDone && q.sinksDone) {
                ok = true;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline)
                break;
            // Does not block, so the deadline is checked on every pass; the sleep below keeps the
            // loop from spinning.
            if (pa_mainloop_iterate(loop, 0, nullptr) < 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (ok) {
            for (auto& s : q.sinks) {
                // Matched only now because the default's name and the sinks come in separate
                // replies.
                s.isDefault = (s.driver == q.defaultSink);
                sinks.append(s);
            }
        }
        pa_context_disconnect(ctx);
    }
    if (ctx)
        pa_context_unref(ctx);
    // The context uses this loop's API, so the loop must be freed last.
    pa_mainloop_free(loop);
    return ok;
}

// Connects nothing until Open. The name goes to the server unchanged, so pass it without the
// "pulse:" prefix; an empty one selects the default sink.
std::unique_ptr<OutputBackend> CreatePulseBackend(const QByteArray& sinkName)
{
    return std::make_unique<PulseBackend>(sinkName);
}

} // namespace mmkaudio

#else

namespace mmkaudio {
bool ListPulseSinks(QList<BackendDevice>& sinks)
{
    sinks.clear();
    return false;
}
// Callers must be ready for null in builds without PulseAudio.
std::unique_ptr<OutputBackend> CreatePulseBackend(const QByteArray&)
{
    return nullptr;
}
} // namespace mmkaudio

#endif
