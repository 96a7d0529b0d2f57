// Equalizer, reverb, level meter and the effect stage that runs them.
#include "core/audio/decode/AudioDsp.h"

#include <cmath>
#include <cstring>

namespace mmkaudio {

// ---- Equalizer ---------------------------------------------------------------

void TEqualizer::SetBand(int band, const TEqBand& value)
{
    // Indices outside 0..14 are dropped silently, so a caller gets no sign that nothing was
    // stored.
    if (band < 0 || band >= kEqBands)
        return;
    std::lock_guard<std::mutex> g(m_lock);
    m_bands[band] = value;
    // Only marks the change. The coefficients depend on the sample rate, which is known only in
    // Process, so the next Process call computes them under the same lock.
    m_changed = true;
}

TEqBand TEqualizer::GetBand(int band) const
{
    // An invalid index yields the default band (1000 Hz, one octave, 0 dB) rather than an error.
    if (band < 0 || band >= kEqBands)
        return TEqBand();
    std::lock_guard<std::mutex> g(m_lock);
    return m_bands[band];
}

void TEqualizer::Reset()
{
    std::lock_guard<std::mutex> g(m_lock);
    // Clears the past samples but keeps bands and coefficients. After a seek this stops audio from
    // the old position ringing into the new one.
    std::fill(m_state.begin(), m_state.end(), TState());
}

// Filters the interleaved block in place, one band after another, so each active band works on the
// output of the band before it. The lock is held for the whole block, which makes a setter wait
// until the block is done.
void TEqualizer::Process(float* frames, qint64 frameCount, int channels, int rate)
{
    if (!frames || frameCount <= 0 || channels <= 0 || rate <= 0)
        return;
    std::lock_guard<std::mutex> g(m_lock);
    // m_rate starts at 0 and valid rates are positive, so the first block computes the
    // coefficients too.
    if (m_changed || rate != m_rate) {
        for (int b = 0; b < kEqBands; ++b) {
            const TEqBand& p = m_bands[b];
            TCoef& c = m_coef[b];
            // Starting from the default clears `active`, so a band that has just been set to 0 dB
            // drops out of the chain.
            c = TCoef();
            // The negated comparisons also reject NaN. A centre at half the rate (22,050 Hz at
            // 44,100) must stay out because the formulas below divide by sin(w0), which goes to
            // zero there.
            if (p.gainDb == 0.0f || !(p.centreHz > 0) || p.centreHz >= rate / 2.0 || !(p.bandwidthOctaves > 0)
                || !std::isfinite(p.gainDb))
                continue;
            // Peaking filter with its width given in octaves between the
            // half-gain (in dB) points.
            const double A = std::pow(10.0, p.gainDb / 40.0);
            const double w0 = 2.0 * M_PI * p.centreHz / rate;
            const double sw = std::sin(w0), cw = std::cos(w0);
            const double alpha = sw * std::sinh(std::log(2.0) / 2.0 * p.bandwidthOctaves * w0 / sw);
            // Every coefficient is divided by a0, so the sample loop needs no division. The gain
            // at the centre is A squared: at +12 dB A is about 1.995 and its square about 3.98,
            // which is 12 dB again.
            const double a0 = 1.0 + alpha / A;
            c.b0 = (1.0 + alpha * A) / a0;
            c.b1 = -2.0 * cw / a0;
            c.b2 = (1.0 - alpha * A) / a0;
            c.a1 = -2.0 * cw / a0;
            c.a2 = (1.0 - alpha / A) / a0;
            c.active = true;
        }
        m_changed = false;
        m_rate = rate;
    }
    // The state index depends on the channel count, so a different count invalidates the old
    // history and it starts again from silence.
    if (m_state.size() != size_t(kEqBands) * channels)
        m_state.assign(size_t(kEqBands) * channels, TState());
    for (int b = 0; b < kEqBands; ++b) {
        const TCoef& c = m_coef[b];
        if (!c.active)
            continue;
        for (int ch = 0; ch < channels; ++ch) {
            // States lie band by band: with two channels, band 2 of channel 1 is element 5.
            TState& s = m_state[size_t(b) * channels + ch];
            float* x = frames + ch;
            for (qint64 i = 0; i < frameCount; ++i) {
                const double in = x[i * channels];
                const double out = c.b0 * in + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
                s.x2 = s.x1;
                s.x1 = in;
                s.y2 = s.y1;
                // The history keeps the unrounded double. Rounding to float happens only on the
                // way out and is not fed back into the recursion.
                s.y1 = out;
                x[i * channels] = float(out);
            }
            // Keep denormals out of the recursion during silence.
            if (std::fabs(s.y1) < 1e-30) s.y1 = 0;
            if (std::fabs(s.y2) < 1e-30) s.y2 = 0;
        }
    }
}

// ---- Reverb ------------------------------------------------------------------

namespace {
// Delays at 44.1 kHz, scaled to the stream's rate.
const int kCombDelays[] = {1087, 1171, 1259, 1307, 1399, 1451, 1531, 1601};
const int kAllpassDelays[] = {227, 347, 443, 563};
// Extra delay per channel index, in samples at 44.1 kHz. The first comb is 1087 samples long in
// channel 0 and 1110 in channel 1, so the channels' echoes do not coincide.
constexpr int kChannelSpread = 23;
}

// Delay lines and gains, one independent set per channel. Build sizes the lines and Tune derives
// the gains from those sizes, so Tune must follow Build; Process calls both under the owner's
// lock.
struct TReverb::Impl {
    struct TComb {
        std::vector<float> buf;
        size_t pos = 0;
        // State of the low-pass in the feedback path, which makes high frequencies fade faster
        // than low ones.
        float lp = 0;
        float feedback = 0;
        float damp = 0;
    };
    struct TAllpass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    struct TChannel {
        std::vector<TComb> combs;
        std::vector<TAllpass> allpasses;
    };
    std::vector<TChannel> channels;
    int rate = 0;
    TReverbParams applied;
    bool dirty = true;

    // Throws away the old delay lines together with any sounding tail. It leaves `dirty` set
    // because the gains depend on the new line lengths and rate.
    void Build(int nch, int r)
    {
        channels.assign(size_t(nch), TChannel());
        for (int c = 0; c < nch; ++c) {
            for (int d : kCombDelays) {
                TComb comb;
                // At 48,000 Hz the first comb becomes 1087 * 48000 / 44100 = 1183 samples. At
                // least one sample is kept because Process reads buf[pos] before it checks for the
                // wrap.
                comb.buf.assign(size_t(qMax(1, int(double(d + c * kChannelSpread) * r / 44100.0))), 0.0f);
                channels[c].combs.push_back(std::move(comb));
            }
            for (int d : kAllpassDelays) {
                TAllpass ap;
                ap.buf.assign(size_t(qMax(1, int(double(d + c * kChannelSpread) * r / 44100.0))), 0.0f);
                channels[c].allpasses.push_back(std::move(ap));
            }
        }
        rate = r;
        dirty = true;
    }

    void Tune(const TReverbParams& p)
    {
        const double t = qMax(0.001, double(p.timeMs)) / 1000.0;
        const double thf = t * qBound(0.001, double(p.hfRatio), 0.999);
        for (TChannel& ch : channels) {
            for (TComb& comb : ch.combs) {
                // Time of one trip round the comb in seconds, taken from the rounded length so
                // that the decay matches the real buffer.
                const double d = double(comb.buf.size()) / rate;
                // Decay of 60 dB over the reverb time (the high one over its share).
                const double g = std::pow(10.0, -3.0 * d / t);
                // With a reverb time of 1 s, the 1087-sample comb at 44,100 Hz has d = 0.0246 s
                // and g = 0.843; about 40 trips of that add up to the 60 dB.
                const double ghf = std::pow(10.0, -3.0 * d / thf);
                // The cap holds the loop gain below 1, so the echoes always die away.
                comb.feedback = float(qMin(0.98, g));
                // More damping the faster the highs must fade: in the example above an hfRatio of
                // 0.5 gives ghf = 0.711 and damp = 0.157. The 1e-9 avoids dividing by zero when a
                // very short reverb time makes g underflow to 0.
                comb.damp = float(qBound(0.0, 1.0 - ghf / qMax(1e-9, g), 0.95));
            }
        }
        applied = p;
        dirty = false;
    }
};

TReverb::TReverb() : m_impl(new Impl) {}
TReverb::~TReverb() = default;

void TReverb::SetParams(const TReverbParams& p)
{
    TReverbParams c;
    c.inGainDb = qBound(-96.0f, p.inGainDb, 0.0f);
    c.mixDb = qBound(-96.0f, p.mixDb, 0.0f);
    c.timeMs = qBound(0.001f, p.timeMs, 3000.0f);
    c.hfRatio = qBound(0.001f, p.hfRatio, 0.999f);
    std::lock_guard<std::mutex> g(m_lock);
    m_params = c;
    // The gains are recomputed by the next Process call that has the mix above -96 dB. The delay
    // lines are left alone, so a change does not cut off a sounding tail.
    m_impl->dirty = true;
}

TReverbParams TReverb::GetParams() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_params;
}

// Silences the delay lines without resizing them. The read positions may stay where they are,
// since every position in a zeroed ring is equivalent.
void TReverb::Reset()
{
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& ch : m_impl->channels) {
        for (auto& c : ch.combs) {
            std::fill(c.buf.begin(), c.buf.end(), 0.0f);
            c.lp = 0;
        }
        for (auto& a : ch.allpasses)
            std::fill(a.buf.begin(), a.buf.end(), 0.0f);
    }
}

void TReverb::Process(float* frames, qint64 frameCount, int channels, int rate)
{
    if (!frames || frameCount <= 0 || channels <= 0 || rate <= 0)
        return;
    std::lock_guard<std::mutex> g(m_lock);
    // Off: the samples pass unchanged (and the tail is not kept).
    if (m_params.mixDb <= -96.0f)
        return;
    Impl& d = *m_impl;
    // Must come before the dirty check: Build sets `dirty`, and the new combs have zero feedback
    // until Tune has run.
    if (int(d.channels.size()) != channels || d.rate != rate)
        d.Build(channels, rate);
    if (d.dirty)
        d.Tune(m_params);
    const float inGain = float(std::pow(10.0, m_params.inGainDb / 20.0));
    // The comb bank sums eight echoes; its scale keeps the wet level near the dry one.
    const float wetGain = float(std::pow(10.0, m_params.mixDb / 20.0)) * 0.125f;
    for (int c = 0; c < channels; ++c) {
        Impl::TChannel& ch = d.channels[size_t(c)];
        for (qint64 i = 0; i < frameCount; ++i) {
            // A reference into the block: the dry sample stays in place at its original level and
            // only the wet part is added. The input gain affects just what enters the reverb.
            float& x = frames[i * channels + c];
            const float in = x * inGain;
            float wet = 0;
            for (Impl::TComb& comb : ch.combs) {
                // The oldest sample is read before its slot is overwritten, which makes the delay
                // exactly the length of the buffer.
                const float out = comb.buf[comb.pos];
                comb.lp = out * (1.0f - comb.damp) + comb.lp * comb.damp;
                comb.buf[comb.pos] = in + comb.lp * comb.feedback;
                if (++comb.pos == comb.buf.size())
                    comb.pos = 0;
                wet += out;
            }
            for (Impl::TAllpass& ap : ch.allpasses) {
                const float delayed = ap.buf[ap.pos];
                // The stages are chained through `wet`: each one's output is the next one's input,
                // which thickens the comb echoes.
                const float out = delayed - 0.5f * wet;
                ap.buf[ap.pos] = wet + 0.5f * delayed;
                if (++ap.pos == ap.buf.size())
                    ap.pos = 0;
                wet = out;
            }
            x += wet * wetGain;
        }
    }
}

// ---- Level meter -------------------------------------------------------------

void TLevelMeter::Process(const float* frames, qint64 frameCount, int channels, int rate)
{
    if (!frames || frameCount <= 0 || channels <= 0 || rate <= 0)
        return;
    std::lock_guard<std::mutex> g(m_lock);
    // 20 ms of frames, 882 at 44,100 Hz. The minimum of 1 covers rates below 50 Hz, where the
    // division gives 0.
    const size_t window = size_t(qMax(1, rate / 50));
    if (m_left.size() != window) {
        m_left.assign(window, 0.0f);
        m_right.assign(window, 0.0f);
        m_head = m_filled = 0;
    }
    for (qint64 i = 0; i < frameCount; ++i) {
        const float* f = frames + i * channels;
        const float l = std::fabs(f[0]);
        // Channels beyond the second are not measured.
        const float r = channels > 1 ? std::fabs(f[1]) : l;
        // `l == l` is false only for NaN. Storing 0 instead keeps NaN out of the maximum and the
        // integer conversion in GetLevel.
        m_left[m_head] = l == l ? l : 0.0f;
        m_right[m_head] = r == r ? r : 0.0f;
        if (++m_head == window)
            m_head = 0;
        if (m_filled < window)
            ++m_filled;
    }
}

quint32 TLevelMeter::GetLevel() const
{
    std::lock_guard<std::mutex> g(m_lock);
    float l = 0, r = 0;
    // Writing starts at index 0 after every restart, so the first m_filled entries are the valid
    // ones even before the ring is full. Their order does not matter for a maximum.
    for (size_t i = 0; i < m_filled; ++i) {
        l = qMax(l, m_left[i]);
        r = qMax(r, m_right[i]);
    }
    // The cap of 32,768 fits in 16 bits, so the left value cannot spill into the right half. Left
    // 0.5 and right 1.0 give 0x80004000.
    const auto scale = [](float v) { return quint32(qMin(32768.0f, std::round(v * 32768.0f))); };
    return scale(l) | (scale(r) << 16);
}

void TLevelMeter::Reset()
{
    std::lock_guard<std::mutex> g(m_lock);
    // The old samples stay in the vectors, but with m_filled at 0 GetLevel no longer looks at
    // them.
    m_head = m_filled = 0;
}

// ---- Effect stage ------------------------------------------------------------

TEffectStream::TEffectStream(TAudioStreamPtr source, const TAudioInfo& info)
    : TAudioStream(info), m_source(std::move(source))
{
    // Reads through m_source because the `source` parameter has already been moved from.
    m_lengthFrames = m_source->GetLengthFrames();
    m_position = m_source->GetPositionFrames();
}

TEffectStream::~TEffectStream() = default;

// Takes the lock that DoRead holds while the detector runs, so the old watcher is never destroyed
// in mid-block. For the same reason a watcher's callback must not call this while Process is
// running.
void TEffectStream::SetBpmWatcher(std::unique_ptr<TBpmWatcher> watcher)
{
    std::lock_guard<std::mutex> g(m_watchLock);
    m_watcher = std::move(watcher);
}

qint64 TEffectStream::DoRead(float* frames, qint64 frameCount)
{
    const qint64 got = m_source->ReadFloatFrames(frames, frameCount);
    if (got <= 0)
        return 0;
    const int ch = m_info.channels;
    if (m_eqOn)
        m_eq.Process(frames, got, ch, m_info.rate);
    if (m_reverbOn)
        m_reverb.Process(frames, got, ch, m_info.rate);
    // The meter and the detector come after the effects, so they measure what the listener gets,
    // not the raw source.
    m_meter.Process(frames, got, ch, m_info.rate);
    {
        std::lock_guard<std::mutex> g(m_watchLock);
        if (m_watcher)
            m_watcher->Process(frames, got, ch, m_info.rate);
    }
    return got;
}

bool TEffectStream::DoSeek(qint64 frame)
{
    if (!m_source->SetPositionFrames(frame))
        return false;
    // Filter history, reverb tail and peaks belong to the old position. They are dropped only once
    // the source has really moved; after a failed seek they stay as they were.
    m_eq.Reset();
    m_reverb.Reset();
    m_meter.Reset();
    return true;
}

std::unique_ptr<TEffectStream> CreateEffectStream(TAudioStreamPtr source)
{
    if (!source) {
        SetAudioLastError(AE_HANDLE);
        return nullptr;
    }
    // Copied before the source is moved into the new stream, because the pointer is empty
    // afterwards.
    TAudioInfo info = source->Info();
    return std::unique_ptr<TEffectStream>(new TEffectStream(std::move(source), info));
}

} // namespace mmkaudio
