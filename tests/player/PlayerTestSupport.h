#pragma once
// Fixtures and probes shared by the player tests: WAV files written here,
// the stepped output clock, captured "No sound" output, log checks.
#include "core/Logging.h"
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"
#include "player/PlaylistEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace ptest {

// Writes a WAV file of `seconds` with samples from gen(frame, channel);
// float (IEEE, 32-bit) or 16-bit PCM.
inline void WriteWav(const QString& path, int rate, int channels, double seconds,
                     const std::function<float(int64_t, int)>& gen, bool floatSamples = true)
{
    const int64_t frames = int64_t(std::llround(seconds * rate));
    const int bytesPerSample = floatSamples ? 4 : 2;
    QByteArray data;
    data.resize(qsizetype(frames * channels * bytesPerSample));
    char* p = data.data();
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const float v = gen(f, c);
            if (floatSamples) {
                memcpy(p, &v, 4);
                p += 4;
            } else {
                const int s = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
                qToLittleEndian<qint16>(qint16(s), p);
                p += 2;
            }
        }
    char h[44];
    memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(quint32(36 + data.size()), h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(floatSamples ? 3 : 1, h + 20);
    qToLittleEndian<quint16>(quint16(channels), h + 22);
    qToLittleEndian<quint32>(quint32(rate), h + 24);
    qToLittleEndian<quint32>(quint32(rate * channels * bytesPerSample), h + 28);
    qToLittleEndian<quint16>(quint16(channels * bytesPerSample), h + 32);
    qToLittleEndian<quint16>(quint16(bytesPerSample * 8), h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(data.size()), h + 40);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(h, 44);
        f.write(data);
    }
}

inline std::function<float(int64_t, int)> Constant(float v)
{
    return [v](int64_t, int) { return v; };
}

inline std::function<float(int64_t, int)> Sine(double hz, float amplitude, int rate = 44100)
{
    return [=](int64_t f, int) { return float(amplitude * std::sin(2.0 * M_PI * hz * double(f) / rate)); };
}

// Stepped clock and "No sound" alone, whatever the machine has.
inline void UseSteppedNoSound(int simulatedDevices = 0, int defaultDevice = 1, const QList<int>& disabled = {})
{
    mmkaudio::SetSimulatedOutputDevices(simulatedDevices, defaultDevice, disabled);
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
}

// Steps the clock in polls of `pollMs`, calling poll after each; stops when
// poll answers true. Returns the milliseconds stepped.
inline double StepUntil(double maxMs, double pollMs, const std::function<bool()>& poll)
{
    double t = 0;
    while (t < maxMs) {
        mmkaudio::StepOutputClock(pollMs);
        t += pollMs;
        if (poll())
            break;
    }
    return t;
}

// Everything "No sound" consumes from now on (stereo frames).
class TCapture {
public:
    TCapture()
    {
        mmkaudio::SetNoSoundCapture([this](const float* f, int n) {
            std::lock_guard<std::mutex> g(m_lock);
            m_samples.insert(m_samples.end(), f, f + size_t(n) * 2);
        });
    }
    ~TCapture() { mmkaudio::SetNoSoundCapture({}); }
    std::vector<float> Samples()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_samples;
    }
    size_t Frames()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_samples.size() / 2;
    }
    // Left sample at a time in milliseconds from the start of the capture.
    float LeftAt(double ms)
    {
        std::lock_guard<std::mutex> g(m_lock);
        const size_t i = size_t(std::llround(ms * 44.1)) * 2;
        return i < m_samples.size() ? m_samples[i] : NAN;
    }
    // Peak of the left channel between two times.
    float PeakBetween(double fromMs, double toMs)
    {
        std::lock_guard<std::mutex> g(m_lock);
        float p = 0;
        for (size_t i = size_t(fromMs * 44.1) * 2; i < size_t(toMs * 44.1) * 2 && i < m_samples.size(); i += 2)
            p = std::max(p, std::fabs(m_samples[i]));
        return p;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_samples.clear();
    }

private:
    std::mutex m_lock;
    std::vector<float> m_samples;
};

inline bool LogHas(const QString& text)
{
    return GetRecentLogLines(0, 0).contains(text);
}

// Amplitude of a frequency in interleaved stereo (left channel), by
// correlation with a sine and a cosine over the block.
inline double ToneAmplitude(const std::vector<float>& s, size_t fromFrame, size_t frames, double hz)
{
    double re = 0, im = 0;
    size_t n = 0;
    for (size_t i = 0; i < frames && (fromFrame + i) * 2 < s.size(); ++i, ++n) {
        const double ph = 2.0 * M_PI * hz * double(i) / 44100.0;
        re += s[(fromFrame + i) * 2] * std::cos(ph);
        im += s[(fromFrame + i) * 2] * std::sin(ph);
    }
    return n ? 2.0 * std::sqrt(re * re + im * im) / double(n) : 0.0;
}

// Frequency of the left channel from its rising zero crossings.
inline double ZeroCrossFrequency(const std::vector<float>& s, size_t fromFrame, size_t frames)
{
    long first = -1, last = -1, count = 0;
    for (size_t i = fromFrame + 1; i < fromFrame + frames && i * 2 < s.size(); ++i) {
        if (s[(i - 1) * 2] < 0 && s[i * 2] >= 0) {
            if (first < 0)
                first = long(i);
            last = long(i);
            ++count;
        }
    }
    if (count < 2)
        return 0;
    return double(count - 1) * 44100.0 / double(last - first);
}

// ---- files and the driver's output -------------------------------------------

// A file's bytes (empty when it cannot be read).
inline QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file, its folders first; fails the test when it cannot.
inline void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The rest of each line of a driver's output that starts with "kind|".
inline QStringList RowsWithoutKind(const QString& out, const QString& kind)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (l.startsWith(kind + QLatin1Char('|')))
            r << l.mid(kind.size() + 1);
    return r;
}

// The file names of a playlist editor's entries, in list order.
inline QStringList Names(const TPlaylistEditor& ed)
{
    QStringList l;
    for (int i = 0; i < ed.Count(); ++i)
        l << QFileInfo(ed.NodeAt(i)->Data.FileName).fileName();
    return l;
}

} // namespace ptest
