// Decoding streams over FFmpeg: one audio stream of a file, decoded to
// interleaved float frames with sample-accurate positions.
#include "core/audio/decode/AudioStream.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "core/Errors.h"
#include "core/Logging.h"

#include <QFile>

#include <cstring>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
}

namespace mmkaudio {

namespace {

QString AvErrorText(int err)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof(buf));
    return QString::fromUtf8(buf);
}

// Formats whose declared length is the decoded frame count.
bool ExactCodec(AVCodecID id, const char* container)
{
    switch (id) {
    case AV_CODEC_ID_FLAC:
    case AV_CODEC_ID_WAVPACK:
    case AV_CODEC_ID_TTA:
    case AV_CODEC_ID_ALAC:
    case AV_CODEC_ID_VORBIS:
    case AV_CODEC_ID_OPUS:
        return true;
    case AV_CODEC_ID_AAC:
        // FFmpeg reports this demuxer under a comma-separated list of names, hence the substring
        // search.
        return container && std::strstr(container, "mp4");
    default:
        break;
    }
    // PCM has a codec id for each sample layout. Their descriptor names share one prefix, which
    // saves listing them.
    const AVCodecDescriptor* d = avcodec_descriptor_get(id);
    return d && std::strncmp(d->name, "pcm_", 4) == 0;
}

// Encoder delay and padding recorded in an MP3's Xing/Info frame by LAME (or
// FFmpeg's own muxer). Returns false when the file carries no such tag.
bool ReadMp3GaplessInfo(const QString& path, qint64& frames, int& samplesPerFrame, int& delay, int& padding)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = f.read(10);
    qint64 start = 0;
    if (head.size() == 10 && head.startsWith("ID3")) {
        // ID3v2 sizes carry seven bits per byte. Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257, so
        // the audio starts at 10 + 257 = 267.
        const auto b = [&](int i) { return qint64(quint8(head[i]) & 0x7f); };
        start = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
        // This flag announces a 10-byte footer, which the size field does not count.
        if (quint8(head[5]) & 0x10)
            start += 10;
    }
    if (!f.seek(start))
        return false;
    const QByteArray d = f.read(4096);
    // The tag lives in the first frame, which follows the ID3v2 tag directly
    // (allow a little junk before the sync word).
    int i = 0;
    // Looks for the eleven set bits of a frame sync within the first 1024 bytes.
    while (i + 4 <= d.size() && i < 1024 && !(quint8(d[i]) == 0xff && (quint8(d[i + 1]) & 0xe0) == 0xe0))
        ++i;
    if (i + 4 > d.size() || i >= 1024)
        return false;
    const int version = (quint8(d[i + 1]) >> 3) & 3; // 3 = MPEG-1
    const int layer = (quint8(d[i + 1]) >> 1) & 3;   // 1 = layer III
    // Version 1 is a reserved value, and the side information sizes below hold for layer III only.
    if (version == 1 || layer != 1)
        return false;
    const bool mono = ((quint8(d[i + 3]) >> 6) & 3) == 3;
    // The tag follows the 4-byte frame header and the side information, whose size depends on the
    // MPEG version and on mono or not.
    const int side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    int x = i + 4 + side;
    if (x + 120 > d.size())
        return false;
    if (d.mid(x, 4) != "Xing" && d.mid(x, 4) != "Info")
        return false;
    const auto be32 = [&](int o) {
        return (quint32(quint8(d[o])) << 24) | (quint32(quint8(d[o + 1])) << 16) | (quint32(quint8(d[o + 2])) << 8)
               | quint32(quint8(d[o + 3]));
    };
    const quint32 flags = be32(x + 4);
    int p = x + 8;
    // Without the frame count the exact length cannot be worked out, so the tag is of no use here.
    if (!(flags & 1))
        return false;
    frames = be32(p);
    p += 4;
    // The optional fields come in fixed order (byte count, 100-byte seek table, quality), each
    // present only if its flag is set. Skipping them leads to the encoder's own block.
    if (flags & 2)
        p += 4;
    if (flags & 4)
        p += 100;
    if (flags & 8)
        p += 4;
    if (p + 24 > d.size())
        return false;
    const QByteArray encoder = d.mid(p, 4);
    if (encoder != "LAME" && encoder != "Lavf" && encoder != "Lavc")
        return false;
    // Three bytes hold two 12-bit numbers. 24 03 E8 gives a delay of 0x240 = 576 and a padding of
    // 0x3E8 = 1000 samples.
    const quint32 v = (quint32(quint8(d[p + 21])) << 16) | (quint32(quint8(d[p + 22])) << 8) | quint8(d[p + 23]);
    delay = int(v >> 12);
    padding = int(v & 0xfff);
    samplesPerFrame = version == 3 ? 1152 : 576;
    return frames > 0;
}

// The iTunSMPB tag: " 00000000 DELAY PADDING TOTAL …" in hexadecimal.
bool ReadITunesGapless(AVFormatContext* fmt, AVStream* stream, qint64& delay, qint64& total)
{
    // The tag may sit on the container or on the stream; the container's wins.
    const AVDictionaryEntry* e = av_dict_get(fmt->metadata, "iTunSMPB", nullptr, 0);
    if (!e)
        e = av_dict_get(stream->metadata, "iTunSMPB", nullptr, 0);
    if (!e || !e->value)
        return false;
    // simplified() removes the leading blank, so f[0] is the zero field, f[1] the delay and f[3]
    // the total. The padding in f[2] is not needed.
    const QStringList f = QString::fromLatin1(e->value).simplified().split(QLatin1Char(' '));
    if (f.size() < 4)
        return false;
    bool ok1 = false, ok2 = false;
    delay = f[1].toLongLong(&ok1, 16);
    total = f[3].toLongLong(&ok2, 16);
    // A delay of 1,048,576 frames or more is taken as a damaged tag.
    return ok1 && ok2 && delay >= 0 && delay < 1 << 20 && total > 0;
}

// A codec that can work either way carries both flags and counts as lossy here, so its seeks get
// the preroll.
bool LosslessCodec(AVCodecID id)
{
    const AVCodecDescriptor* d = avcodec_descriptor_get(id);
    return d && (d->props & AV_CODEC_PROP_LOSSLESS) && !(d->props & AV_CODEC_PROP_LOSSY);
}

// Decoded blocks wait in m_pend between the decoder, which fills it through DecodeNext, and
// DoRead, which empties it. The next frame to deliver has the index m_pendStart + m_pendPos, and
// reading, skipping and seeking all rely on that sum.
class TFileStream final : public TAudioStream {
public:
    TFileStream(const TAudioInfo& info) : TAudioStream(info) {}
    ~TFileStream() override
    {
        // Also runs for a stream that Open abandons halfway. FFmpeg's free functions accept null
        // members and reset the pointers.
        av_frame_free(&m_frame);
        av_packet_free(&m_pkt);
        avcodec_free_context(&m_dec);
        avformat_close_input(&m_fmt);
    }

    static TAudioStreamPtr Open(const QString& path, const TOpenOptions& options);

protected:
    qint64 DoRead(float* frames, qint64 frameCount) override;
    bool DoSeek(qint64 frame) override;

private:
    int DecodeNext();                  // 1 frame in m_pend, 0 end, -1 error
    bool ConvertFrame();               // m_frame -> m_pend
    qint64 FrameIndexFromPts(int64_t pts) const;
    bool SeekDecoder(qint64 targetFrame, qint64 preroll);
    bool SkipTo(qint64 target);

    AVFormatContext* m_fmt = nullptr;
    AVCodecContext* m_dec = nullptr;
    AVPacket* m_pkt = nullptr;
    AVFrame* m_frame = nullptr;
    int m_streamIndex = -1;
    // Unit of the stream's time stamps, in seconds.
    AVRational m_tb{1, 1};

    std::vector<float> m_pend;         // decoded frames not yet delivered
    qint64 m_pendFrames = 0;
    qint64 m_pendPos = 0;              // frames of m_pend already delivered
    qint64 m_pendStart = 0;            // index of m_pend's first frame
    qint64 m_nextIndex = 0;            // index of the next frame the decoder yields
    bool m_inputEnded = false;
    bool m_decoderEnded = false;
    // Time stamp of frame 0. The first decoded frame sets it, and Open may move it past the
    // encoder's priming.
    int64_t m_originPts = AV_NOPTS_VALUE;
    int64_t m_lastPts = AV_NOPTS_VALUE; // stamp of the frame decoded last
    bool m_lossless = false;
    qint64 m_cap = -1;                 // frames after which the stream ends, -1 none
    // Packets read while no frame has come out yet; DecodeNext uses it to give up on a stream that
    // yields nothing.
    int m_packetsBeforeFirst = 0;
    QString m_path;
};

qint64 TFileStream::FrameIndexFromPts(int64_t pts) const
{
    // With a time base of 1/1000 and a rate of 44,100, a stamp 500 after the origin is frame
    // 22,050. Stamps before the origin give negative indices.
    return av_rescale_q(pts - m_originPts, m_tb, AVRational{1, m_info.rate});
}

bool TFileStream::ConvertFrame()
{
    const int n = m_frame->nb_samples;
    const int ch = m_info.channels;
    // A frame may have another channel count than the stream promised at opening. Surplus channels
    // are dropped and missing ones stay silent, so the output layout never changes.
    const int fch = m_frame->ch_layout.nb_channels > 0 ? m_frame->ch_layout.nb_channels : ch;
    m_pend.resize(size_t(n) * ch);
    float* out = m_pend.data();
    const auto fmt = AVSampleFormat(m_frame->format);
    const bool planar = av_sample_fmt_is_planar(fmt);
    const int useCh = qMin(ch, fch);
    if (fch < ch)
        std::fill(m_pend.begin(), m_pend.end(), 0.0f);
    for (int c = 0; c < useCh; ++c) {
        const uint8_t* base = planar ? m_frame->extended_data[c] : m_frame->extended_data[0];
        // Planar frames have one buffer per channel. Packed ones interleave all of the frame's
        // channels, so the step is the frame's own count, not the stream's.
        const int step = planar ? 1 : fch;
        const int off = planar ? 0 : c;
        float* o = out + c;
        switch (av_get_packed_sample_fmt(fmt)) {
        case AV_SAMPLE_FMT_U8: {
            const uint8_t* s = base + off;
            for (int i = 0; i < n; ++i)
                o[size_t(i) * ch] = (int(s[size_t(i) * step]) - 128) * (1.0f / 128.0f);
            break;
        }
        case AV_SAMPLE_FMT_S16: {
            const int16_t* s = reinterpret_cast<const int16_t*>(base) + off;
            for (int i = 0; i < n; ++i)
                o[size_t(i) * ch] = s[size_t(i) * step] * (1.0f / 32768.0f);
            break;
        }
        case AV_SAMPLE_FMT_S32: {
            const int32_t* s = reinterpret_cast<const int32_t*>(base) + off;
            // Scaled in double and rounded to float once, since a float cannot hold all 32 bits.
            for (int i = 0; i < n; ++i)
                o[size_t(i) * ch] = float(double(s[size_t(i) * step]) * (1.0 / 2147483648.0));
            break;
        }
        case AV_SAMPLE_FMT_S64: {
            const int64_t* s = reinterpret_cast<const int64_t*>(base) + off;
            for (int i = 0; i < n; ++i)
                o[size_t(i) * ch] = float(double(s[size_t(i) * step]) * (1.0 / 9223372036854775808.0));
            break;
        }
        case AV_SAMPLE_FMT_FLT: {
            const float* s = reinterpret_cast<const float*>(base) + off;
            for (int i = 0; i < n; ++i)
                o[size_t(i) * ch] = s[size_t(i) * step];
            break;
        }
        case AV_SAMPLE_FMT_DBL: {
            const double* s = reinterpret_cast<const double*>(base) + off;
            for (int i = 0; i < n; ++i)
                o[size_t(i) * ch] = float(s[size_t(i) * step]);
            break;
        }
        default:
            // DecodeNext treats an unknown sample format like a broken frame and goes on.
            return false;
        }
    }
    m_pendFrames = n;
    m_pendPos = 0;
    return true;
}

// Overwrites m_pend, so call it only when the pending frames are used up or may be dropped. It
// asks the decoder first and reads a packet only when the decoder wants input, because one packet
// can yield several frames.
int TFileStream::DecodeNext()
{
    // Shared by all kinds of failure during one call, so a badly damaged file ends the stream
    // instead of looping on and on.
    int failures = 0;
    for (;;) {
        if (m_decoderEnded)
            return 0;
        int ret = avcodec_receive_frame(m_dec, m_frame);
        if (ret == 0) {
            if (m_frame->nb_samples <= 0 || !ConvertFrame()) {
                av_frame_unref(m_frame);
                if (++failures > 1000)
                    return 0;
                continue;
            }
            const int64_t pts = m_frame->best_effort_timestamp != AV_NOPTS_VALUE ? m_frame->best_effort_timestamp
                                                                                 : m_frame->pts;
            if (m_originPts == AV_NOPTS_VALUE)
                m_originPts = pts != AV_NOPTS_VALUE ? pts : 0;
            // Indices are counted from the frames decoded, not taken from the stamps, so rounded
            // stamps cause no gaps or overlaps. Only a seek sets the count anew.
            m_pendStart = m_nextIndex;
            m_nextIndex += m_pendFrames;
            m_lastPts = pts;
            av_frame_unref(m_frame);
            return 1;
        }
        if (ret == AVERROR_EOF) {
            // Remembered so that later reads return at once. SeekDecoder clears it after flushing
            // the decoder.
            m_decoderEnded = true;
            return 0;
        }
        if (ret != AVERROR(EAGAIN)) {
            // A broken frame: skip it and go on with the next packet.
            if (++failures > 1000)
                return 0;
            continue;
        }
        if (m_inputEnded) {
            // Flushing already sent and nothing more came.
            m_decoderEnded = true;
            return 0;
        }
        ret = av_read_frame(m_fmt, m_pkt);
        if (ret < 0) {
            if (ret != AVERROR_EOF)
                WriteLog("TAudioStream", LOG_WARN,
                         QStringLiteral("Read error in %1: %2").arg(m_path, AvErrorText(ret)));
            m_inputEnded = true;
            // An empty packet tells the decoder to hand out the frames it still holds back; the
            // loop then collects them.
            avcodec_send_packet(m_dec, nullptr);
            continue;
        }
        if (m_pkt->stream_index != m_streamIndex) {
            av_packet_unref(m_pkt);
            continue;
        }
        // Opening gives up when the first packets decode to nothing.
        if (m_originPts == AV_NOPTS_VALUE && ++m_packetsBeforeFirst > 512) {
            av_packet_unref(m_pkt);
            return 0;
        }
        ret = avcodec_send_packet(m_dec, m_pkt);
        // The decoder keeps its own reference to the data if it needs one, so the packet can be
        // released whatever the result.
        av_packet_unref(m_pkt);
        if (ret < 0 && ret != AVERROR(EAGAIN)) {
            if (++failures > 1000)
                return 0;
        }
    }
}

qint64 TFileStream::DoRead(float* frames, qint64 frameCount)
{
    const int ch = m_info.channels;
    // Stops at the true end of the music when the decoder would go on into the padding. At or past
    // the cap the count is not positive and nothing is read.
    if (m_cap >= 0)
        frameCount = qMin(frameCount, m_cap - (m_pendStart + m_pendPos));
    qint64 done = 0;
    while (done < frameCount) {
        if (m_pendPos >= m_pendFrames) {
            const int r = DecodeNext();
            if (r <= 0)
                break;
            // Goes round again instead of copying at once, so the amount to take is worked out
            // from the new block.
            continue;
        }
        const qint64 take = qMin(frameCount - done, m_pendFrames - m_pendPos);
        std::memcpy(frames + done * ch, m_pend.data() + m_pendPos * ch, size_t(take) * ch * sizeof(float));
        m_pendPos += take;
        done += take;
    }
    // Fewer frames than asked for means that decoding ended or the cap was reached; frames already
    // copied are still returned.
    return done;
}

// Decodes forward, dropping frames, until the next delivered frame is `target`.
bool TFileStream::SkipTo(qint64 target)
{
    for (;;) {
        const qint64 pendEnd = m_pendStart + m_pendFrames;
        if (m_pendPos < m_pendFrames && target >= m_pendStart + m_pendPos && target < pendEnd) {
            // With a block that starts at 1000 and holds 500 frames, a target of 1200 sets the
            // offset to 200.
            m_pendPos = target - m_pendStart;
            return true;
        }
        // The target lies behind the reader. Decoding only runs forward, so the caller has to
        // seek.
        if (m_pendPos < m_pendFrames && target < m_pendStart + m_pendPos)
            return false;
        // Marks the whole block as delivered, because DecodeNext is about to replace it.
        m_pendPos = m_pendFrames;
        const int r = DecodeNext();
        if (r <= 0)
            return true; // ran out: the stream sits at its end
    }
}

bool TFileStream::SeekDecoder(qint64 targetFrame, qint64 preroll)
{
    // Lossy decoders need the packets before the target (for the very start:
    // the priming packets before the origin) to produce identical samples.
    const qint64 landing = targetFrame - preroll;
    // The landing point may be negative, which asks for packets stamped before the origin.
    const int64_t ts = m_originPts + av_rescale_q(landing, AVRational{1, m_info.rate}, m_tb);
    int ret;
    if (landing <= 0)
        ret = avformat_seek_file(m_fmt, m_streamIndex, INT64_MIN, ts, ts, 0);
    else
        ret = av_seek_frame(m_fmt, m_streamIndex, ts, AVSEEK_FLAG_BACKWARD);
    if (ret < 0)
        return false;
    // Without the flush the decoder would mix data from the old position into the new one and
    // would stay in its ended state.
    avcodec_flush_buffers(m_dec);
    m_inputEnded = false;
    m_decoderEnded = false;
    m_pendFrames = 0;
    m_pendPos = 0;
    // The first decoded frame tells where the demuxer landed.
    const int r = DecodeNext();
    if (r < 0)
        return false;
    if (r == 0)
        return landing <= 0;
    // Without a stamp there is no telling where the demuxer landed, so the caller must fall back
    // to decoding from the start.
    if (m_lastPts == AV_NOPTS_VALUE)
        return false;
    // Stamps before the origin (priming the decoder did not drop this time)
    // give negative indices, which SkipTo drops.
    m_pendStart = FrameIndexFromPts(m_lastPts);
    // DecodeNext counted this block from the old position; both indices are now anchored to its
    // stamp.
    m_nextIndex = m_pendStart + m_pendFrames;
    // Landed too late: the wanted frames have already been passed.
    if (m_pendStart > targetFrame)
        return false;
    return SkipTo(targetFrame);
}

bool TFileStream::DoSeek(qint64 frame)
{
    const qint64 current = GetPositionFrames();
    // Short forward moves decode on; that is exact and cheap.
    if (frame >= current && frame - current <= qint64(m_info.rate) * 2 && !m_decoderEnded)
        return SkipTo(frame);
    // Half a second, but at least 4096 frames: 22,050 at 44,100 Hz and 4096 at 8,000 Hz. Lossless
    // decoders need no run-up.
    const qint64 preroll = m_lossless ? 0 : qMax<qint64>(m_info.rate / 2, 4096);
    if (SeekDecoder(frame, preroll))
        return true;
    // Last resort, always exact: decode from the start.
    if (!SeekDecoder(0, 0)) {
        if (av_seek_frame(m_fmt, m_streamIndex, 0, AVSEEK_FLAG_BYTE) < 0) {
            SetAudioLastError(AE_POSITION);
            return false;
        }
        avcodec_flush_buffers(m_dec);
        m_inputEnded = m_decoderEnded = false;
        m_pendFrames = m_pendPos = 0;
        m_nextIndex = 0;
        m_pendStart = 0;
    }
    // Reached with the decoder near the start, so this may decode everything up to the target.
    return SkipTo(frame);
}

// The file was readable a moment before FFmpeg opened it, so what FFmpeg
// fails on is its content.
int OpenErrorCode(int averr)
{
    if (averr == AVERROR(ENOMEM))
        return AE_MEMORY;
    if (averr == AVERROR(ENOENT) || averr == AVERROR(EACCES))
        return AE_FILEOPEN;
    return AE_FORMAT;
}

TAudioStreamPtr TFileStream::Open(const QString& path, const TOpenOptions& options)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat st;
    // Directories, pipes and devices are refused here, before anything tries to read them.
    if (path.isEmpty() || ::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetAudioLastError(AE_FILEOPEN);
        return nullptr;
    }
    {
        // A trial open that shows whether the file may be read. O_NONBLOCK keeps it from hanging
        // should the path have become a pipe since the check above.
        const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            SetAudioLastError(AE_FILEOPEN);
            return nullptr;
        }
        ::close(fd);
    }
    if (st.st_size == 0) {
        SetAudioLastError(AE_FORMAT);
        return nullptr;
    }

    AVFormatContext* fmt = nullptr;
    int ret = mmkaudio::OpenLocalInput(&fmt, local);
    if (ret < 0) {
        SetAudioLastError(OpenErrorCode(ret));
        return nullptr;
    }
    // Closes the container and sets the error. It does not know the decoder context, so failures
    // after its allocation must free that first.
    auto fail = [&](int code) {
        avformat_close_input(&fmt);
        SetAudioLastError(code);
        return nullptr;
    };
    // Refuses a file whose format FFmpeg could only guess at weakly.
    if (fmt->probe_score < AVPROBE_SCORE_RETRY)
        return fail(AE_FORMAT);
    const bool isModule = std::strcmp(fmt->iformat->name, "libopenmpt") == 0;
    if (isModule && !options.allowModules)
        return fail(AE_FORMAT);
    ret = avformat_find_stream_info(fmt, nullptr);
    if (ret < 0)
        return fail(OpenErrorCode(ret) == AE_MEMORY ? AE_MEMORY : AE_FORMAT);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    // There is audio, but no decoder for it; that is reported differently from a file without
    // audio.
    if (index == AVERROR_DECODER_NOT_FOUND)
        return fail(AE_CODEC);
    if (index < 0)
        return fail(AE_FORMAT);
    // The demuxer can then skip the packets of other streams, such as video or cover art.
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (int(i) != index)
            fmt->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = fmt->streams[index];
    if (!codec)
        return fail(AE_CODEC);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    if (!dec)
        return fail(AE_MEMORY);
    if (avcodec_parameters_to_context(dec, stream->codecpar) < 0) {
        avcodec_free_context(&dec);
        return fail(AE_CODEC);
    }
    // Lets the decoder interpret packet times, which it needs when it trims samples from a frame.
    dec->pkt_timebase = stream->time_base;
    dec->thread_count = 1;
    if (avcodec_open2(dec, codec, nullptr) < 0) {
        avcodec_free_context(&dec);
        return fail(AE_CODEC);
    }
    // The opened decoder's values come first; the container's are used only where the decoder
    // gives none.
    const int rate = dec->sample_rate > 0 ? dec->sample_rate : stream->codecpar->sample_rate;
    const int channels = dec->ch_layout.nb_channels > 0 ? dec->ch_layout.nb_channels
                                                        : stream->codecpar->ch_layout.nb_channels;
    if (rate <= 0 || channels <= 0 || channels > 64) {
        avcodec_free_context(&dec);
        return fail(AE_FORMAT);
    }

    TAudioInfo info;
    info.rate = rate;
    info.channels = channels;
    info.format = options.format;
    info.codecId = int(codec->id);
    info.codecName = QString::fromLatin1(codec->name);
    info.containerName = QString::fromLatin1(fmt->iformat->name);
    info.isModule = isModule;
    // The mask in the union is valid only for this channel order.
    if (dec->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
        info.channelMask = qint64(dec->ch_layout.u.mask);
    // Length in frames, -1 when unknown. The stream's own duration is preferred to the
    // container's, which may cover other streams.
    qint64 declared = -1;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        declared = av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        declared = av_rescale_q(fmt->duration, AV_TIME_BASE_Q, AVRational{1, rate});
    const bool estimated = fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    qint64 delay = 0, total = 0;
    // A module's length is its player's estimate of the song.
    info.exactLength = declared >= 0 && !estimated && !isModule && ExactCodec(codec->id, fmt->iformat->name);
    qint64 cap = -1;
    if (codec->id == AV_CODEC_ID_OPUS && stream->codecpar->extradata_size >= 12
        && std::memcmp(stream->codecpar->extradata, "OpusHead", 8) == 0 && declared >= 0) {
        // The Ogg length counts the pre-skip that decoding drops.
        const uint8_t* e = stream->codecpar->extradata;
        // The pre-skip is stored low byte first in bytes 10 and 11 of the header: 38 01 means
        // 0x138 = 312 frames.
        declared = qMax<qint64>(0, declared - (e[10] | (e[11] << 8)));
    } else if (codec->id == AV_CODEC_ID_MP3) {
        qint64 mpFrames = 0;
        int spf = 0, encDelay = 0, padding = 0;
        if (ReadMp3GaplessInfo(path, mpFrames, spf, encDelay, padding)) {
            // 1000 frames of 1152 samples with a delay of 576 and a padding of 1000 leave
            // 1,150,424.
            declared = qMax<qint64>(0, mpFrames * spf - encDelay - padding);
            info.exactLength = true;
        }
    } else if (codec->id == AV_CODEC_ID_AAC && std::strstr(fmt->iformat->name, "mp4")
               && ReadITunesGapless(fmt, stream, delay, total) && declared >= total + delay) {
        // iTunes records priming and padding in a tag instead of an edit list.
        // The demuxer may drop the priming (its start time tells) but keeps
        // the padding; what it leaves is dropped here.
        if (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0)
            delay = qMax<qint64>(0, delay - av_rescale_q(stream->start_time, stream->time_base, AVRational{1, rate}));
        declared = total;
        cap = total;
        info.exactLength = true;
    } else if (info.exactLength && std::strstr(fmt->iformat->name, "mp4")) {
        // The edit list gives the length; the decoder would add the last
        // packet's padding.
        cap = declared;
    }
    info.declaredFrames = declared;

    std::unique_ptr<TFileStream> s(new (std::nothrow) TFileStream(info));
    if (!s) {
        avcodec_free_context(&dec);
        return fail(AE_MEMORY);
    }
    // From here on the stream owns the container and the decoder and frees them in its destructor.
    // The `fail` helper must not be used any more, as it would close the container a second time.
    s->m_fmt = fmt;
    s->m_dec = dec;
    s->m_streamIndex = index;
    s->m_tb = stream->time_base;
    s->m_path = path;
    s->m_lossless = LosslessCodec(codec->id);
    s->m_pkt = av_packet_alloc();
    s->m_frame = av_frame_alloc();
    if (!s->m_pkt || !s->m_frame) {
        SetAudioLastError(AE_MEMORY);
        return nullptr;
    }
    // A file whose first packets decode to nothing is not one we can play.
    if (s->DecodeNext() <= 0) {
        WriteLog("TAudioStream", LOG_DEBUG, QStringLiteral("No audio decoded from %1").arg(path));
        SetAudioLastError(AE_FORMAT);
        return nullptr;
    }
    if (cap >= 0 && delay > 0) {
        // Frame 0 lies `delay` frames after the first decoded one.
        s->m_originPts += av_rescale_q(delay, AVRational{1, rate}, s->m_tb);
        // With a delay of 2112 and blocks of 1024, the first block now starts at -2112 and the
        // next at -1088. SkipTo(0) drops both and stops 64 frames into the third, which starts at
        // -64.
        s->m_pendStart -= delay;
        s->m_nextIndex -= delay;
        s->SkipTo(0);
    }
    s->m_lengthFrames = declared;
    // Set last, so the skip above runs without a limit.
    s->m_cap = cap;
    return s;
}

} // namespace

// Turns the loader's exception into a null result and an error code, so callers have just one way
// of failure to handle for a missing FFmpeg.
TAudioStreamPtr OpenAudioFile(const QString& path, const TOpenOptions& options)
{
    try {
        return TFileStream::Open(path, options);
    } catch (const EMelomark& e) {
        // FFmpeg's libraries cannot be loaded (logged by the loader): no file
        // can be decoded.
        WriteLog("TFileStream", LOG_DEBUG, QStringLiteral("Cannot decode %1: %2").arg(path, e.message()));
        SetAudioLastError(AE_CODEC);
        return nullptr;
    }
}

} // namespace mmkaudio
