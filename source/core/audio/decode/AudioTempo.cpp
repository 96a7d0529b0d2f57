// Tempo and rate changes over SoundTouch.
#include "core/audio/decode/AudioDsp.h"

#include <soundtouch/SoundTouch.h>

#include <cmath>
#include <vector>

namespace mmkaudio {

struct TTempoStream::Impl {
    soundtouch::SoundTouch st;
    std::vector<float> in;
    bool sourceEnded = false;
    bool flushed = false;
    qint64 sourceFrames = 0;  // source frames fed since the last seek
    qint64 outFrames = 0;     // frames delivered since the last seek
    qint64 base = 0;          // source frame of the last seek
    double ratio = 1.0;
    qint64 reported = 0;      // source frame reported as the position
};

// Length and position are taken over in source frames, whatever the tempo, so a seek target is
// checked against the source's own length.
TTempoStream::TTempoStream(TAudioStreamPtr source, const TAudioInfo& info)
    : TAudioStream(info), m_source(std::move(source)), m_impl(new Impl)
{
    m_rateHz = double(m_info.rate);
    m_impl->st.setSampleRate(uint(m_info.rate));
    m_impl->st.setChannels(uint(m_info.channels));
    m_lengthFrames = m_source->GetLengthFrames();
    m_position = m_source->GetPositionFrames();
    m_impl->base = m_impl->reported = m_position;
}

qint64 TTempoStream::GetPositionFrames() const
{
    return m_impl->reported;
}

TTempoStream::~TTempoStream() = default;

// Only stores the value and then raises m_dirty; SoundTouch itself is changed by the next DoRead.
// The lower bound keeps the tempo factor above zero: -95 gives 0.05.
void TTempoStream::SetTempo(float percent)
{
    m_tempoPercent = qBound(-95.0f, percent, 5000.0f);
    m_dirty = true;
}

void TTempoStream::SetRateFrequency(double hz)
{
    if (!(hz > 0) || !std::isfinite(hz))
        return;
    m_rateHz = hz;
    m_dirty = true;
}

// Source frames used up per frame delivered: a tempo of +50 at the unchanged rate gives 1.5.
double TTempoStream::GetRateRatio() const
{
    return (1.0 + m_tempoPercent.load() / 100.0) * (m_rateHz.load() / m_info.rate);
}

// The flag is cleared before the values are read, so a setter running in between raises it again
// and the next read applies the newer value.
void TTempoStream::ApplySettings()
{
    if (!m_dirty.exchange(false))
        return;
    m_impl->st.setTempo(1.0 + m_tempoPercent.load() / 100.0);
    m_impl->st.setRate(m_rateHz.load() / m_info.rate);
    m_impl->ratio = GetRateRatio();
}

qint64 TTempoStream::DoRead(float* frames, qint64 frameCount)
{
    Impl& d = *m_impl;
    const int ch = m_info.channels;
    qint64 done = 0;
    ApplySettings();
    // The ratio alone is not enough: a tempo of +100 with half the rate gives 2.0 x 0.5 = 1.0, yet
    // the sound must still be processed.
    const bool identity = std::fabs(d.ratio - 1.0) < 1e-9 && m_tempoPercent.load() == 0.0f
                          && m_rateHz.load() == double(m_info.rate);
    // Frames still inside SoundTouch must come out before the source is read directly, or they
    // would be skipped.
    if (identity && d.st.numSamples() == 0 && d.st.numUnprocessedSamples() == 0) {
        // Unchanged tempo passes the source through untouched.
        const qint64 got = m_source->ReadFloatFrames(frames, frameCount);
        if (got <= 0)
            return 0;
        d.sourceFrames += got;
        d.outFrames += got;
        d.reported = d.base + d.sourceFrames;
        return got;
    }
    while (done < frameCount) {
        const uint avail = d.st.numSamples();
        if (avail > 0) {
            const uint take = d.st.receiveSamples(frames + done * ch, uint(qMin<qint64>(frameCount - done, avail)));
            done += take;
            continue;
        }
        if (d.flushed)
            break;
        // SoundTouch holds back some input, which flush() pushes out. The loop then goes round
        // again to collect it, and d.flushed ends the loop once nothing is left.
        if (d.sourceEnded) {
            d.st.flush();
            d.flushed = true;
            continue;
        }
        const int chunk = 4096;
        d.in.resize(size_t(chunk) * ch);
        const qint64 got = m_source->ReadFloatFrames(d.in.data(), chunk);
        if (got <= 0) {
            d.sourceEnded = true;
            continue;
        }
        d.sourceFrames += got;
        d.st.putSamples(d.in.data(), uint(got));
    }
    d.outFrames += done;
    // Positions are those of the source: what was delivered, scaled back.
    const qint64 srcPos = d.base + qint64(std::llround(double(d.outFrames) * d.ratio));
    // At ratio 1.5, 44,100 delivered frames stand for 66,150 source frames. The cap is needed
    // because flush() can add padding, which would carry the position past what the source gave.
    d.reported = qMin(srcPos, d.base + d.sourceFrames);
    return done;
}

// The source moves first, so a refused seek leaves the buffered sound and the counters as they
// were.
bool TTempoStream::DoSeek(qint64 frame)
{
    if (!m_source->SetPositionFrames(frame))
        return false;
    Impl& d = *m_impl;
    d.st.clear();
    d.sourceEnded = d.flushed = false;
    d.sourceFrames = d.outFrames = 0;
    d.base = d.reported = frame;
    return true;
}

std::unique_ptr<TTempoStream> CreateTempoStream(TAudioStreamPtr source)
{
    if (!source) {
        SetAudioLastError(AE_HANDLE);
        return nullptr;
    }
    // The info must be copied before source is moved from below.
    TAudioInfo info = source->Info();
    info.codecName = QStringLiteral("tempo");
    return std::unique_ptr<TTempoStream>(new TTempoStream(std::move(source), info));
}

// Asks the library loaded at run time, while TempoBuildMajor gives the header's constant, so a
// caller can compare the two.
int TempoRuntimeMajor()
{
    return int(soundtouch::SoundTouch::getVersionId() / 10000);
}

int TempoBuildMajor()
{
    return int(SOUNDTOUCH_VERSION_ID / 10000);
}

} // namespace mmkaudio
