#pragma once
// Decoding streams of the audio layer.
//
// A stream delivers interleaved PCM frames, either as 32-bit float (-1..1) or
// as signed 16-bit samples, at its own rate and channel count. Every length and
// position crosses this interface in bytes of the stream's own sample format
// (frames x channels x bytes per sample), so 1 second of a 44,100 Hz stereo
// float stream is 352,800 bytes.
//
// A stream is used by one thread at a time; different streams may decode in
// parallel on different threads. Failures set the calling thread's last error
// code (AudioErrors.h) and return -1, 0 or false as each call describes.
#include "core/audio/decode/AudioErrors.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace mmkaudio {

enum class TSampleFormat { Float32, Int16 };

inline int BytesPerSample(TSampleFormat f) { return f == TSampleFormat::Float32 ? 4 : 2; }

struct TAudioInfo {
    int rate = 0;                 // frames per second
    int channels = 0;
    TSampleFormat format = TSampleFormat::Float32;
    int codecId = 0;              // FFmpeg's AVCodecID of the decoder; 0 for our own streams
    QString codecName;            // FFmpeg's short codec name ("flac", "mp3"…), or the stream kind
    QString containerName;        // FFmpeg's demuxer name, or empty
    qint64 declaredFrames = 0;    // length known before decoding; -1 when unknown
    bool exactLength = false;     // declaredFrames equals what decoding gives
    qint64 channelMask = 0;       // FFmpeg channel layout mask, 0 when unknown
    bool isModule = false;        // a tracker module
};

// Options for OpenAudioFile.
struct TOpenOptions {
    TSampleFormat format = TSampleFormat::Float32;
    bool allowModules = true;     // tracker modules through FFmpeg's libopenmpt demuxer
};

// FFT block sizes accepted by GetFFT / ComputeFFT.
inline bool IsValidFFTSize(int points) {
    return points >= 256 && points <= 16384 && (points & (points - 1)) == 0;
}

class TAudioStream {
public:
    virtual ~TAudioStream();
    TAudioStream(const TAudioStream&) = delete;
    TAudioStream& operator=(const TAudioStream&) = delete;

    const TAudioInfo& Info() const { return m_info; }
    int Rate() const { return m_info.rate; }
    int Channels() const { return m_info.channels; }
    TSampleFormat Format() const { return m_info.format; }
    int BytesPerFrame() const { return m_info.channels * BytesPerSample(m_info.format); }

    // Reads up to `bytes` bytes in the stream's own format, rounded down to
    // whole frames. Returns the bytes written; 0 at the end (error 45) or when
    // `bytes` holds no whole frame (error 20); -1 on error (its code set).
    qint64 Read(void* buffer, qint64 bytes);
    // The same, converting to `format` on the way (a float read of a 16-bit
    // stream and the reverse). Byte counts are those of `format`.
    qint64 ReadAs(void* buffer, qint64 bytes, TSampleFormat format);
    // Float frames: returns frames read, 0 at the end, -1 on error.
    qint64 ReadFloatFrames(float* frames, qint64 frameCount);

    // Length in bytes; -1 when unknown (error 37).
    qint64 GetLength() const;
    qint64 GetLengthFrames() const { return m_lengthFrames; }
    // Byte position of the next frame Read returns.
    qint64 GetPosition() const { return GetPositionFrames() * BytesPerFrame(); }
    // Stages that change the time scale report their source's position.
    virtual qint64 GetPositionFrames() const { return m_position; }
    // Sample-accurate seek. A position beyond the length (when known), negative
    // or not on a frame boundary after rounding down fails with error 7.
    bool SetPosition(qint64 bytes);
    bool SetPositionFrames(qint64 frame);

    // Exact conversions at the stream's rate and frame size.
    double BytesToSeconds(qint64 bytes) const;
    qint64 SecondsToBytes(double seconds) const; // rounded down to a whole frame

    // False once a read has reached the end (or a read error ended the stream).
    bool IsActive() const { return !m_ended; }
    bool HasEnded() const { return m_ended; }

    // Reads `points` frames from the current position and writes points/2
    // magnitudes (Hann window, a full-scale sine at a bin centre reads 1.0):
    // the mean of the channels when perChannel is false, else points/2 values
    // per channel interleaved by channel (out holds points/2 x channels).
    // Returns the bytes consumed (a short block at the end is zero-padded);
    // 0 at the end (error 45); -1 on error (20 for a bad size).
    qint64 GetFFT(float* out, int points, bool perChannel);

protected:
    explicit TAudioStream(const TAudioInfo& info);
    // Decodes up to frameCount float frames. Returns frames (> 0), 0 at the
    // end, -1 on error (code set).
    virtual qint64 DoRead(float* frames, qint64 frameCount) = 0;
    // Positions the decoder so that the next DoRead returns `frame`.
    virtual bool DoSeek(qint64 frame) = 0;

    TAudioInfo m_info;
    qint64 m_lengthFrames = -1;   // -1 unknown
    qint64 m_position = 0;        // frames delivered since the start
    bool m_ended = false;

private:
    std::unique_ptr<float[]> m_scratch;
    qint64 m_scratchFrames = 0;
    float* Scratch(qint64 frames);
};

using TAudioStreamPtr = std::unique_ptr<TAudioStream>;

// Opens a file by its path as stored. Returns nullptr with the thread's last
// error set: 2 cannot open/read or not a regular file, 41 unsupported format,
// 44 no decoder, 1 memory.
TAudioStreamPtr OpenAudioFile(const QString& path, const TOpenOptions& options = TOpenOptions());
inline TAudioStreamPtr OpenAudioFile(const QString& path, TSampleFormat format) {
    TOpenOptions o; o.format = format; return OpenAudioFile(path, o);
}

// The 44,100 Hz stereo mixer over one source: channels folded by the layer's
// matrix (mono to both at unity; front left/right 1.0, centre and surrounds
// 0.7071, LFE dropped), resampled with the resampler's delay compensated. It
// ends when the source has ended and the resampler's tail is out. The mixer
// owns its source; Source() stays valid as long as the mixer lives.
constexpr int kMixerRate = 44100;
class TMixerStream;
std::unique_ptr<TMixerStream> CreateMixerStream(TAudioStreamPtr source,
                                                TSampleFormat format = TSampleFormat::Float32);

class TMixerStream : public TAudioStream {
public:
    ~TMixerStream() override;
    TAudioStream* Source() const { return m_source.get(); }
protected:
    qint64 DoRead(float* frames, qint64 frameCount) override;
    bool DoSeek(qint64 frame) override;
private:
    friend std::unique_ptr<TMixerStream> CreateMixerStream(TAudioStreamPtr, TSampleFormat);
    TMixerStream(TAudioStreamPtr source, const TAudioInfo& info);
    bool Setup();
    struct Impl;
    TAudioStreamPtr m_source;
    std::unique_ptr<Impl> m_impl;
};

// Folds `channels` interleaved source frames to stereo with the layer's matrix.
// channelMask is FFmpeg's layout mask (0: the default layout for the count).
void FoldToStereo(const float* in, int channels, qint64 channelMask, qint64 frames, float* outStereo);

// A stream over a caller's PCM source (the CD layer): `pull` fills up to
// frameCount interleaved float frames and returns how many (0 = end, -1 = error);
// `seek` (optional) positions it on a frame and returns success.
struct TPcmSource {
    int rate = 44100;
    int channels = 2;
    qint64 lengthFrames = -1;     // -1 unknown
    std::function<qint64(float* frames, qint64 frameCount)> pull;
    std::function<bool(qint64 frame)> seek;
};
TAudioStreamPtr CreatePcmStream(TPcmSource source, TSampleFormat format = TSampleFormat::Float32);

// FFT of one block of interleaved float frames (points frames, zero-padded by
// the caller when short). Same output layout as TAudioStream::GetFFT. Returns
// false for an invalid size or channel count.
bool ComputeFFT(const float* frames, int channels, int points, bool perChannel, float* out);

// Converts float samples to 16-bit: rounded and clipped, no dither.
void FloatToInt16(const float* in, qint16* out, qint64 samples);
void Int16ToFloat(const qint16* in, float* out, qint64 samples);

} // namespace mmkaudio
