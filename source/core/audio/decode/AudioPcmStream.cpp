// Streams over a caller's PCM source (audio CD tracks and the like).
#include "core/audio/decode/AudioStream.h"

namespace mmkaudio {

namespace {

class TPcmStream final : public TAudioStream {
public:
    TPcmStream(const TAudioInfo& info, TPcmSource src) : TAudioStream(info), m_src(std::move(src))
    {
        m_lengthFrames = m_src.lengthFrames;
    }

protected:
    qint64 DoRead(float* frames, qint64 frameCount) override
    {
        if (m_lengthFrames >= 0)
            frameCount = qMin(frameCount, m_lengthFrames - m_srcPos);
        if (frameCount <= 0)
            return 0;
        const qint64 got = m_src.pull(frames, frameCount);
        if (got < 0) {
            // A failing source ends the stream like its end.
            return 0;
        }
        m_srcPos += qMin(got, frameCount);
        return qMin(got, frameCount);
    }
    bool DoSeek(qint64 frame) override
    {
        if (!m_src.seek || !m_src.seek(frame)) {
            SetAudioLastError(AE_POSITION);
            return false;
        }
        m_srcPos = frame;
        return true;
    }

private:
    TPcmSource m_src;
    qint64 m_srcPos = 0; // frames pulled since the start or the last seek
};

} // namespace

TAudioStreamPtr CreatePcmStream(TPcmSource source, TSampleFormat format)
{
    if (source.rate <= 0 || source.channels <= 0 || source.channels > 64 || !source.pull) {
        SetAudioLastError(AE_ILLPARAM);
        return nullptr;
    }
    TAudioInfo info;
    info.rate = source.rate;
    info.channels = source.channels;
    info.format = format;
    info.codecName = QStringLiteral("pcm callback");
    info.declaredFrames = source.lengthFrames;
    info.exactLength = source.lengthFrames >= 0;
    return TAudioStreamPtr(new TPcmStream(info, std::move(source)));
}

} // namespace mmkaudio
