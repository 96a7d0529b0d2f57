#include "loudprobe/BassRG.h"

#include "core/audio/decode/AudioDsp.h"
#include "loudprobe/StreamEnds.h"


#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
}

namespace loudprobe {

using namespace mmkaudio;

namespace {

// Lossless decoders (and the layer's own streams, codec 0) give every frame
// the header counts.
bool DecodesExactly(int codecId)
{
    if (codecId == 0)
        return true;
    const AVCodecDescriptor* d = avcodec_descriptor_get(AVCodecID(codecId));
    return d && (d->props & AV_CODEC_PROP_LOSSLESS) && !(d->props & AV_CODEC_PROP_LOSSY);
}

} // namespace

TScanDecoder::~TScanDecoder() = default;

bool TScanDecoder::VersionMatches()
{
    // A major version of FFmpeg's libraries other than the one built against
    // changes their binary interface.
    return DecoderRuntimeMajor() == DecoderBuildMajor()
           && AV_VERSION_MAJOR(avformat_version()) == LIBAVFORMAT_VERSION_MAJOR
           && AV_VERSION_MAJOR(avutil_version()) == LIBAVUTIL_VERSION_MAJOR
           && AV_VERSION_MAJOR(swresample_version()) == LIBSWRESAMPLE_VERSION_MAJOR;
}

bool TScanDecoder::Init()
{
    // The layer needs no device for decoding; it is usable when FFmpeg knows
    // at least one of the format families.
    for (const TFormatFamily& f : AudioFormatFamilies())
        if (f.loaded)
            return true;
    return false;
}

TAudioStreamPtr TScanDecoder::Open(const QString& path, int& code)
{
    TAudioStreamPtr s = OpenAudioFile(path, TSampleFormat::Float32);
    if (!s) {
        code = AudioLastError();
        if (code == AE_OK)
            code = AE_UNKNOWN;
    }
    return s;
}

TAudioStreamPtr TScanDecoder::Mix(TAudioStreamPtr source, int& code)
{
    TAudioStreamPtr m = CreateMixerStream(std::move(source), TSampleFormat::Float32);
    if (!m) {
        code = AudioLastError();
        if (code == AE_OK)
            code = AE_UNKNOWN;
    }
    return m;
}

std::shared_ptr<TScanDecoder> DefaultScanDecoder()
{
    static const std::shared_ptr<TScanDecoder> decoder = std::make_shared<TScanDecoder>();
    return decoder;
}

TBassAccess::TBassAccess(std::shared_ptr<TScanDecoder> decoder)
    : m_decoder(decoder ? std::move(decoder) : DefaultScanDecoder())
{
    if (!m_decoder->VersionMatches())
        throw EWrongVersion();
    if (!m_decoder->Init())
        throw ELoudprobe(QStringLiteral("Bass_init failed"));
}

TBassAccess::~TBassAccess() = default;

bool TBassAccess::ConvertToWavMixer(const QString& SourceFile)
{
    int code = 0;
    TAudioStreamPtr stream = m_decoder->Open(SourceFile, code);
    if (!stream)
        throw ELoudprobe(QStringLiteral("Could not create channel for \"%1\", code=%2").arg(SourceFile, QString::number(code)));
    // The file's own stream, also when the mixer comes after it (it owns it).
    const TAudioStream* source = stream.get();
    // Anything but 44,100 Hz stereo goes through the mixer, which folds the
    // channels and resamples, so the analysis always runs at one rate.
    if (stream->Channels() != 2 || stream->Rate() != kMixerRate) {
        stream = m_decoder->Mix(std::move(stream), code);
        if (!stream)
            throw ELoudprobe(QStringLiteral("Could not create channel for \"%1\", code=%2").arg(SourceFile, QString::number(code)));
        const auto* mixer = dynamic_cast<const TMixerStream*>(stream.get());
        source = mixer ? mixer->Source() : nullptr;
    }

    TSingleArray buffer(size_t(kBlockFrames) * 2);
    TDoubleArray left(kBlockFrames, 0.0), right(kBlockFrames, 0.0);
    // Until the stream itself reports its end: the mixer's resampler tail
    // comes after the file's last frame.
    for (;;) {
        if (ShouldAbort && ShouldAbort())
            return false;
        const qint64 frames = stream->ReadFloatFrames(buffer.data(), kBlockFrames);
        if (frames < 0)
            break; // a read error ends the file: its length tells whether it is whole
        for (qint64 i = 0; i < frames; ++i) {
            // A NaN or infinite sample (float WAV files may hold them) counts
            // as silence rather than poisoning the whole title.
            const double l = double(buffer[size_t(2 * i)]) * 32767.0;
            const double r = double(buffer[size_t(2 * i + 1)]) * 32767.0;
            left[size_t(i)] = std::isfinite(l) ? l : 0.0;
            right[size_t(i)] = std::isfinite(r) ? r : 0.0;
        }
        if (OnSamplesDecoded)
            OnSamplesDecoded(quint32(frames), left, right);
        if (frames == 0)
            break;
    }
    if (source)
        CheckWhole(SourceFile, *source);
    stream.reset();
    if (OnFileDone)
        OnFileDone(SourceFile);
    return true;
}

void TBassAccess::CheckWhole(const QString& SourceFile, const TAudioStream& source)
{
    const TAudioInfo& info = source.Info();
    const qint64 decoded = source.GetPositionFrames();
    const int rate = std::max(1, info.rate);
    auto seconds = [rate](qint64 frames) { return QString::number(double(frames) / rate, 'f', 2); };
    // Only a length that decoding must reach counts: an estimate from the
    // bit rate is no promise. Lossy decoders may end a frame short of it.
    if (info.exactLength && info.declaredFrames > 0) {
        const qint64 slack = DecodesExactly(info.codecId) ? 0 : 2 * 1152;
        if (decoded + slack < info.declaredFrames)
            throw ETruncatedStream(QStringLiteral("The stream of \"%1\" ends after %2 s, before the %3 s its header declares, code=%4")
                                       .arg(SourceFile, seconds(decoded), seconds(info.declaredFrames))
                                       .arg(int(AE_ENDED)));
    }
    // Ogg states the end of its stream in the last page, not in a header.
    if (info.containerName == QLatin1String("ogg") && !OggFileEndsWhole(SourceFile))
        throw ETruncatedStream(QStringLiteral("The stream of \"%1\" ends after %2 s without its last page, code=%3")
                                   .arg(SourceFile, seconds(decoded))
                                   .arg(int(AE_ENDED)));
    // MPEG audio often declares no length at all; its last frame then tells.
    if (info.containerName == QLatin1String("mp3") && !MpegAudioFileEndsWhole(SourceFile))
        throw ETruncatedStream(QStringLiteral("The stream of \"%1\" ends after %2 s inside a frame cut short, code=%3")
                                   .arg(SourceFile, seconds(decoded))
                                   .arg(int(AE_ENDED)));
}

} // namespace loudprobe
