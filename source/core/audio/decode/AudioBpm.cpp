// Tempo detection over SoundTouch's beat detector.
#include "core/audio/decode/AudioDsp.h"

#include <soundtouch/BPMDetect.h>

#include <cmath>
#include <vector>

namespace mmkaudio {

TBpmRange BpmSearchRange(float minBPM, float maxBPM)
{
    TBpmRange r;
    r.low = int(qMin(200.0f, qMax(29.0f, minBPM)));
    if (maxBPM == 0) {
        r.high = 200;
    } else {
        r.high = int(qMin(200.0f, maxBPM));
        if (r.high < r.low + 10)
            r.high = r.low + 10;
    }
    return r;
}

float FoldBpmIntoRange(float bpm, const TBpmRange& range)
{
    if (!(bpm > 0) || !std::isfinite(bpm))
        return 0;
    // Doubling and halving keep the beat; an octave error is the detector's
    // usual mistake.
    for (int i = 0; i < 8 && bpm < range.low; ++i)
        bpm *= 2;
    // Above the range: halve only while that stays inside the lower bound, so
    // a range narrower than an octave keeps the doubled value.
    for (int i = 0; i < 8 && bpm > range.high && bpm / 2 >= range.low; ++i)
        bpm /= 2;
    return bpm;
}

float DetectBPM(TAudioStream& stream, double startSec, double endSec, const TBpmRange& range,
                const std::function<bool(double)>& progress)
{
    const int ch = stream.Channels();
    const int rate = stream.Rate();
    if (ch <= 0 || rate <= 0 || !(startSec >= 0)) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    qint64 first = qint64(startSec * rate);
    qint64 last = endSec > 0 ? qint64(endSec * rate) : -1;
    const qint64 length = stream.GetLengthFrames();
    if (length >= 0) {
        if (first > length)
            first = length;
        if (last < 0 || last > length)
            last = length;
    }
    if (first > 0 && !stream.SetPositionFrames(first))
        return -1;
    soundtouch::BPMDetect detector(ch, rate);
    std::vector<float> buf(size_t(8192) * ch);
    qint64 pos = first;
    const qint64 span = last > first ? last - first : 0;
    while (last < 0 || pos < last) {
        qint64 want = 8192;
        if (last >= 0)
            want = qMin(want, last - pos);
        const qint64 got = stream.ReadFloatFrames(buf.data(), want);
        if (got <= 0)
            break;
        detector.inputSamples(buf.data(), int(got));
        pos += got;
        if (progress && !progress(span > 0 ? double(pos - first) / double(span) : 0.0))
            break;
    }
    return FoldBpmIntoRange(detector.getBpm(), range);
}

float DetectFileBPM(const QString& path, double startSec, double endSec, const TBpmRange& range,
                    const std::function<bool(double)>& progress)
{
    TAudioStreamPtr s = OpenAudioFile(path, TSampleFormat::Float32);
    if (!s)
        return -1;
    return DetectBPM(*s, startSec, endSec, range, progress);
}

struct TBpmWatcher::Impl {
    double period = 10;
    TBpmRange range;
    std::function<void(float)> callback;
    std::unique_ptr<soundtouch::BPMDetect> detector;
    int channels = 0;
    int rate = 0;
    qint64 fed = 0;
};

TBpmWatcher::TBpmWatcher(double periodSec, TBpmRange range, std::function<void(float)> callback)
    : m_impl(new Impl)
{
    m_impl->period = periodSec > 0.5 ? periodSec : 0.5;
    m_impl->range = range;
    m_impl->callback = std::move(callback);
}

TBpmWatcher::~TBpmWatcher() = default;

void TBpmWatcher::Process(const float* frames, qint64 frameCount, int channels, int rate)
{
    Impl& d = *m_impl;
    if (!frames || frameCount <= 0 || channels <= 0 || rate <= 0)
        return;
    if (!d.detector || channels != d.channels || rate != d.rate) {
        d.detector.reset(new soundtouch::BPMDetect(channels, rate));
        d.channels = channels;
        d.rate = rate;
        d.fed = 0;
    }
    // The detector may scribble on its input; it gets a copy.
    std::vector<float> copy(frames, frames + frameCount * channels);
    d.detector->inputSamples(copy.data(), int(frameCount));
    d.fed += frameCount;
    if (d.fed >= qint64(d.period * rate)) {
        const float bpm = FoldBpmIntoRange(d.detector->getBpm(), d.range);
        d.detector.reset(new soundtouch::BPMDetect(channels, rate));
        d.fed = 0;
        if (d.callback)
            d.callback(bpm);
    }
}

} // namespace mmkaudio
