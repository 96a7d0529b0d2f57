// The checksum of the audio data (see AudioDataMD5Hex in the header).
#include "tags/AudioGenie3Internal.h"

#include "core/FastMD5.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "core/Logging.h"
#include "tags/TaglibBinding.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Computes an MD5 over the encoded audio of a file instead of the whole file. AudioDataMD5Hex
// looks at the first four bytes: what resembles MPEG audio goes to MpegRangeMD5, which hashes one
// byte range, and the rest to PacketMD5, which hashes demuxed packets without decoding them. An
// empty result means that no checksum could be made.
const char* const kSender = "AudioDataMD5";

// The same range the TagLib back end hashes, so that checksums stored by
// either back end match.
QByteArray MpegRangeMD5(const QString& fileName, bool& handled)
{
    handled = false;
    TaglibFileHandle h = taglib_file_new_w(fileName);
    qint64 offset = 0, length = 0;
    const bool ranged = h && taglib_file_is_valid(h) && taglib_mpeg_audio_range(h, &offset, &length);
    taglib_file_free(h);
    if (!ranged)
        return QByteArray();
    // Set before the file is opened: a read failure from here on is the final, empty answer, and
    // the caller does not fall back to packets.
    handled = true;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return QByteArray();
    TFastMD5 md5;
    md5.UpdateStream(f, length);
    return md5.DigestHex();
}

QByteArray PacketMD5(const QString& fileName)
{
    AVFormatContext* ctx = nullptr;
    const QByteArray path = QFile::encodeName(fileName);
    if (mmkaudio::OpenLocalInput(&ctx, path) < 0)
        return QByteArray();
    QByteArray result;
    if (avformat_find_stream_info(ctx, nullptr) >= 0) {
        const int stream = av_find_best_stream(ctx, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            TFastMD5 md5;
            AVPacket* pkt = av_packet_alloc();
            qint64 bytes = 0;
            while (pkt && av_read_frame(ctx, pkt) >= 0) {
                if (pkt->stream_index == stream && pkt->size > 0) {
                    md5.Update(reinterpret_cast<const char*>(pkt->data), pkt->size);
                    bytes += pkt->size;
                }
                // Needed for skipped packets of other streams too, since each read hands over a
                // new reference.
                av_packet_unref(pkt);
            }
            av_packet_free(&pkt);
            // With no audio bytes the digest would be the valid-looking MD5 of empty input.
            if (bytes > 0)
                result = md5.DigestHex();
        }
    }
    avformat_close_input(&ctx);
    return result;
}

} // namespace

QByteArray AudioDataMD5Hex(const QString& fileName)
{
    try {
        QFile probe(fileName);
        if (!probe.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray head = probe.read(4);
        probe.close();
        const auto u = reinterpret_cast<const unsigned char*>(head.constData());
        // The frame sync is eleven set bits: FF FB passes (FB & E0 = E0), FF D8 does not (C0).
        const bool mpegLike = head.startsWith("ID3") || (head.size() >= 2 && u[0] == 0xFF && (u[1] & 0xE0) == 0xE0);
        if (mpegLike) {
            bool handled = false;
            const QByteArray r = MpegRangeMD5(fileName, handled);
            if (handled)
                return r;
        }
        return PacketMD5(fileName);
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Audio checksum of \"%1\" failed: %2").arg(fileName, QString::fromLocal8Bit(e.what())));
    }
    return QByteArray();
}
