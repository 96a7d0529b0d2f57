/*
 * Gives decoding streams their shared reading, seeking and unit conversion; derived classes supply
 * only DoRead and DoSeek. Reads in either sample format and FFT blocks all pass through
 * ReadFloatFrames, which advances m_position and sets m_ended, so an FFT consumes the frames it
 * analyses. Once m_ended is set, reads return 0 without asking DoRead until a successful
 * SetPositionFrames clears it. Byte counts are turned into frames at the edge, and the work inside
 * is done in frames.
 */
#include "core/audio/decode/AudioStream.h"

#include <cmath>
#include <cstring>
#include <new>

namespace mmkaudio {

TAudioStream::TAudioStream(const TAudioInfo& info) : m_info(info) {}
TAudioStream::~TAudioStream() = default;

// Returns a buffer that is kept between calls and only grows; its old contents are lost when it
// does. m_scratchFrames counts floats: 16,384 stereo frames need 32,768. After a failed allocation
// it is 0, so the next call tries again.
float* TAudioStream::Scratch(qint64 frames)
{
    const qint64 need = frames * qMax(1, m_info.channels);
    if (need > m_scratchFrames) {
        m_scratch.reset(new (std::nothrow) float[size_t(need)]);
        m_scratchFrames = m_scratch ? need : 0;
    }
    return m_scratch.get();
}

qint64 TAudioStream::ReadFloatFrames(float* frames, qint64 frameCount)
{
    if (!frames || frameCount <= 0) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    if (m_ended) {
        SetAudioLastError(AE_ENDED);
        return 0;
    }
    qint64 done = 0;
    while (done < frameCount) {
        const qint64 got = DoRead(frames + done * m_info.channels, frameCount - done);
        if (got < 0) {
            // Frames decoded before the error are still delivered as a short read. m_ended stays
            // false, so the next call asks DoRead again and can return the error itself.
            if (done > 0)
                break;
            return -1;
        }
        if (got == 0) {
            m_ended = true;
            break;
        }
        done += got;
    }
    m_position += done;
    if (done == 0)
        SetAudioLastError(AE_ENDED);
    return done;
}

qint64 TAudioStream::Read(void* buffer, qint64 bytes)
{
    return ReadAs(buffer, bytes, m_info.format);
}

qint64 TAudioStream::ReadAs(void* buffer, qint64 bytes, TSampleFormat format)
{
    const int bpf = m_info.channels * BytesPerSample(format);
    if (!buffer || bytes < 0 || bpf <= 0) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    const qint64 frames = bytes / bpf;
    if (frames == 0) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    if (format == TSampleFormat::Float32) {
        const qint64 got = ReadFloatFrames(static_cast<float*>(buffer), frames);
        return got <= 0 ? got : got * bpf;
    }
    // 16-bit: decode into scratch space in bounded pieces, then convert.
    qint16* out = static_cast<qint16*>(buffer);
    qint64 done = 0;
    while (done < frames) {
        const qint64 piece = qMin<qint64>(frames - done, 16384);
        float* tmp = Scratch(piece);
        if (!tmp) {
            SetAudioLastError(AE_MEMORY);
            return done > 0 ? done * bpf : -1;
        }
        const qint64 got = ReadFloatFrames(tmp, piece);
        if (got < 0) {
            if (done > 0)
                break;
            return -1;
        }
        if (got == 0)
            break;
        FloatToInt16(tmp, out + done * m_info.channels, got * m_info.channels);
        done += got;
        if (got < piece)
            break;
    }
    if (done == 0) {
        SetAudioLastError(AE_ENDED);
        return 0;
    }
    return done * bpf;
}

qint64 TAudioStream::GetLength() const
{
    if (m_lengthFrames < 0) {
        SetAudioLastError(AE_NODATA);
        return -1;
    }
    return m_lengthFrames * BytesPerFrame();
}

bool TAudioStream::SetPosition(qint64 bytes)
{
    if (bytes < 0 || BytesPerFrame() <= 0) {
        SetAudioLastError(AE_POSITION);
        return false;
    }
    return SetPositionFrames(bytes / BytesPerFrame());
}

bool TAudioStream::SetPositionFrames(qint64 frame)
{
    // A frame equal to the length is allowed and leaves the stream at its end: with length 100,
    // frame 100 passes and 101 fails.
    if (frame < 0 || (m_lengthFrames >= 0 && frame > m_lengthFrames)) {
        SetAudioLastError(AE_POSITION);
        return false;
    }
    if (!DoSeek(frame))
        return false;
    m_position = frame;
    m_ended = false;
    return true;
}

double TAudioStream::BytesToSeconds(qint64 bytes) const
{
    const int bpf = BytesPerFrame();
    if (bpf <= 0 || m_info.rate <= 0 || bytes < 0) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    return double(bytes) / bpf / m_info.rate;
}

qint64 TAudioStream::SecondsToBytes(double seconds) const
{
    const int bpf = BytesPerFrame();
    if (bpf <= 0 || m_info.rate <= 0 || !(seconds >= 0) || !std::isfinite(seconds)) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    // A tiny epsilon keeps exact products (1.5 s x 44,100) from rounding down.
    const qint64 frames = qint64(std::floor(seconds * m_info.rate + 1e-7));
    return frames * bpf;
}

qint64 TAudioStream::GetFFT(float* out, int points, bool perChannel)
{
    if (!out || !IsValidFFTSize(points)) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    const int ch = m_info.channels;
    std::unique_ptr<float[]> block(new (std::nothrow) float[size_t(points) * ch]);
    if (!block) {
        SetAudioLastError(AE_MEMORY);
        return -1;
    }
    const qint64 got = ReadFloatFrames(block.get(), points);
    if (got <= 0)
        return got;
    // The unread tail must be zeroed because new float[] leaves it uninitialised. The return value
    // counts real frames only: 1,000 of 1,024 stereo float frames give 8,000 bytes.
    if (got < points)
        std::memset(block.get() + got * ch, 0, size_t(points - got) * ch * sizeof(float));
    ComputeFFT(block.get(), ch, points, perChannel, out);
    return got * BytesPerFrame();
}

// Scales by 32,768, so -1.0 gives -32768 exactly while 1.0 would give 32768 and is clipped to
// 32767. The negated comparison also catches NaN, which becomes 0.
void FloatToInt16(const float* in, qint16* out, qint64 samples)
{
    for (qint64 i = 0; i < samples; ++i) {
        float v = in[i] * 32768.0f;
        // Clipping first keeps NaN and huge values away from lrintf.
        if (!(v > -32768.0f))
            v = v != v ? 0.0f : -32768.0f;
        else if (v > 32767.0f)
            v = 32767.0f;
        out[i] = qint16(std::lrintf(v));
    }
}

// Uses the same factor as FloatToInt16, so a 16-bit sample converted to float and back keeps its
// value; -32768 becomes -1.0 and 32767 stays just below 1.0.
void Int16ToFloat(const qint16* in, float* out, qint64 samples)
{
    for (qint64 i = 0; i < samples; ++i)
        out[i] = float(in[i]) * (1.0f / 32768.0f);
}

} // namespace mmkaudio
