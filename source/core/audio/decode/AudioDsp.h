#pragma once
// Sound-shaping and measuring stages of the audio layer. Each stage is a
// decoding stream over a source stream it owns, so the output side chains them
// (file -> tempo -> effects) and reads the last one. Parameter setters may be
// called from any thread while another thread reads the stream.
#include "core/audio/decode/AudioStream.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace mmkaudio {

// ---- Tempo and rate (SoundTouch) -------------------------------------------
// Tempo changes the speed at unchanged pitch; the rate plays the source at
// another frequency, moving pitch and speed together. The stream keeps its
// source's rate and channel count and reports its source's length and
// positions (in its own sample format); seeks go to the source.
class TTempoStream final : public TAudioStream {
public:
    ~TTempoStream() override;
    // Tempo in percent (0 = unchanged, -50..+100 sensible).
    void SetTempo(float percent);
    float GetTempo() const { return m_tempoPercent.load(); }
    // Playback frequency of the source in Hz (its own rate = unchanged).
    void SetRateFrequency(double hz);
    double GetRateFrequency() const { return m_rateHz.load(); }
    // Tempo factor x rate factor: how much faster than the source it plays.
    double GetRateRatio() const;
    TAudioStream* Source() const { return m_source.get(); }
    qint64 GetPositionFrames() const override;

protected:
    qint64 DoRead(float* frames, qint64 frameCount) override;
    bool DoSeek(qint64 frame) override;

private:
    friend std::unique_ptr<TTempoStream> CreateTempoStream(TAudioStreamPtr source);
    TTempoStream(TAudioStreamPtr source, const TAudioInfo& info);
    void ApplySettings();
    struct Impl;
    TAudioStreamPtr m_source;
    std::unique_ptr<Impl> m_impl;
    std::atomic<float> m_tempoPercent{0};
    std::atomic<double> m_rateHz{0};
    std::atomic<bool> m_dirty{true};
};
std::unique_ptr<TTempoStream> CreateTempoStream(TAudioStreamPtr source);

// ---- Peaking equalizer -----------------------------------------------------
constexpr int kEqBands = 15;
struct TEqBand {
    float centreHz = 1000;
    float bandwidthOctaves = 1;
    float gainDb = 0;
};

// 15 peaking biquads in series. A band at 0 dB (or centred at or above the
// Nyquist frequency) is skipped, so a flat equalizer passes samples unchanged.
class TEqualizer {
public:
    void SetBand(int band, const TEqBand& value);   // band outside 0..14 is ignored
    TEqBand GetBand(int band) const;
    void Reset();                                   // forgets the filter history
    void Process(float* frames, qint64 frameCount, int channels, int rate);

private:
    struct TState { double x1 = 0, x2 = 0, y1 = 0, y2 = 0; };
    struct TCoef { double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0; bool active = false; };
    mutable std::mutex m_lock;
    TEqBand m_bands[kEqBands];
    bool m_changed = true;
    int m_rate = 0;
    TCoef m_coef[kEqBands];
    std::vector<TState> m_state; // kEqBands x channels
};

// ---- Reverb ----------------------------------------------------------------
struct TReverbParams {
    float inGainDb = 0;       // -96..0
    float mixDb = -96;        // -96..0; -96 = off
    float timeMs = 1000;      // 0.001..3000
    float hfRatio = 0.001f;   // 0.001..0.999: high-frequency reverb time / reverb time
};

// A small room reverb (parallel damped combs and series all-passes) added to
// the dry signal. With the mix at -96 dB or below the samples pass unchanged.
class TReverb {
public:
    TReverb();
    ~TReverb();
    void SetParams(const TReverbParams& p);          // values are clamped to their ranges
    TReverbParams GetParams() const;
    void Reset();
    void Process(float* frames, qint64 frameCount, int channels, int rate);

private:
    struct Impl;
    mutable std::mutex m_lock;
    TReverbParams m_params;
    std::unique_ptr<Impl> m_impl;
};

// ---- Level meter -----------------------------------------------------------
// Left and right peaks over the last 20 ms of what passed, each 0..32,768;
// packed with the left peak in the low 16 bits and the right one in the high
// 16 bits. A mono signal gives the same peak on both sides.
class TLevelMeter {
public:
    void Process(const float* frames, qint64 frameCount, int channels, int rate);
    quint32 GetLevel() const;
    void Reset();
    static int PeakLeft(quint32 level) { return int(level & 0xffff); }
    static int PeakRight(quint32 level) { return int(level >> 16); }

private:
    mutable std::mutex m_lock;
    std::vector<float> m_left, m_right; // per-frame peaks, ring of 20 ms
    size_t m_head = 0;
    size_t m_filled = 0;
};

// ---- BPM -------------------------------------------------------------------
// The search range for a file's tempo as the player asks for it: the lowest
// tempo raised to 29 and limited to 200; the highest 200 when 0, else limited
// to 200 and raised to the lowest + 10 when below that.
struct TBpmRange { int low = 29; int high = 200; };
TBpmRange BpmSearchRange(float minBPM, float maxBPM);

// A detected tempo doubled (or halved) into the range; 0 stays 0.
float FoldBpmIntoRange(float bpm, const TBpmRange& range);

// Measures the tempo of a stream between two positions in seconds (end <= 0
// or beyond the length: to the end). progress (optional) gets 0..1 and may
// return false to cancel. Returns 0 when no tempo was found, -1 on error.
float DetectBPM(TAudioStream& stream, double startSec, double endSec, const TBpmRange& range,
                const std::function<bool(double)>& progress = {});
// Opens the file (or module) and measures it. Returns -1 with the thread's
// last error set when it cannot be opened.
float DetectFileBPM(const QString& path, double startSec, double endSec, const TBpmRange& range,
                    const std::function<bool(double)>& progress = {});

// The running detector: analyses what passes in periods of `periodSec` seconds
// and calls the callback (on the thread reading the stream) with each period's
// tempo, folded into the range.
class TBpmWatcher {
public:
    TBpmWatcher(double periodSec, TBpmRange range, std::function<void(float)> callback);
    ~TBpmWatcher();
    void Process(const float* frames, qint64 frameCount, int channels, int rate);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// ---- Effect stage ----------------------------------------------------------
// A stream that applies, in order, the equalizer and the reverb (each only
// while enabled), feeds the level meter and the running BPM detector, and
// passes its source's length and positions through. The output side keeps
// the pointers of the units to change parameters while it plays.
class TEffectStream final : public TAudioStream {
public:
    ~TEffectStream() override;
    TEqualizer& Equalizer() { return m_eq; }
    TReverb& Reverb() { return m_reverb; }
    TLevelMeter& Meter() { return m_meter; }
    void SetEqualizerEnabled(bool on) { m_eqOn = on; }
    void SetReverbEnabled(bool on) { m_reverbOn = on; }
    bool EqualizerEnabled() const { return m_eqOn; }
    bool ReverbEnabled() const { return m_reverbOn; }
    // Installs (or with nullptr removes) the running BPM detector.
    void SetBpmWatcher(std::unique_ptr<TBpmWatcher> watcher);
    TAudioStream* Source() const { return m_source.get(); }
    qint64 GetPositionFrames() const override { return m_source->GetPositionFrames(); }

protected:
    qint64 DoRead(float* frames, qint64 frameCount) override;
    bool DoSeek(qint64 frame) override;

private:
    friend std::unique_ptr<TEffectStream> CreateEffectStream(TAudioStreamPtr source);
    TEffectStream(TAudioStreamPtr source, const TAudioInfo& info);
    TAudioStreamPtr m_source;
    TEqualizer m_eq;
    TReverb m_reverb;
    TLevelMeter m_meter;
    std::atomic<bool> m_eqOn{false};
    std::atomic<bool> m_reverbOn{false};
    std::mutex m_watchLock;
    std::unique_ptr<TBpmWatcher> m_watcher;
};
std::unique_ptr<TEffectStream> CreateEffectStream(TAudioStreamPtr source);

// ---- Format families ---------------------------------------------------------
// The optional format families of the layer in their fixed order (wv, spx,
// wma, flac, ape, aac, alac, mpc, tta, opus, dsd, mixer). A family is loaded
// when FFmpeg has its demuxers and decoders.
struct TFormatFamily {
    QString name;           // "wv", "spx", …
    QString description;    // "WavPack", …
    QStringList extensions; // ".wv", …
    bool loaded = false;
};
QList<TFormatFamily> AudioFormatFamilies();
// Logs each family as loaded or missing (once per call) and returns the list.
QList<TFormatFamily> LoadAudioFormatFamilies();

// libavcodec's run-time version as four numbers ("59.37.100.0") and the
// run-time major versions of FFmpeg and SoundTouch beside the build's. When
// FFmpeg's libraries cannot be loaded the version is empty and the major 0.
QString DecoderVersionString();
int DecoderRuntimeMajor();
int DecoderBuildMajor();
int TempoRuntimeMajor();
int TempoBuildMajor();

} // namespace mmkaudio
