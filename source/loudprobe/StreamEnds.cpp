#include "loudprobe/StreamEnds.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <optional>

namespace loudprobe {

namespace {

struct TMpegFrame {
    int version = 0; // the header's two version bits
    int layer = 0;   // 1, 2 or 3
    int rate = 0;
    qint64 length = 0;
};

// A frame header with a bit rate, sample rate and layer that exist; free
// format frames (no bit rate given) have no length to check and are not
// taken for frames.
std::optional<TMpegFrame> MpegFrameAt(const uchar* p)
{
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    static const short kKbps[5][16] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},    // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // MPEG-2/2.5 layers II, III
    };
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (p[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layerBits = (p[1] >> 1) & 3;
    const int rateIndex = (p[2] >> 2) & 3;
    const int kbpsIndex = p[2] >> 4;
    if (version == 1 || layerBits == 0 || rateIndex == 3 || kbpsIndex == 0 || kbpsIndex == 15)
        return std::nullopt;
    TMpegFrame f;
    f.version = version;
    f.layer = 4 - layerBits;
    const bool mpeg1 = version == 3;
    f.rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
    const qint64 bitRate = qint64(kKbps[mpeg1 ? f.layer - 1 : f.layer == 1 ? 3 : 4][kbpsIndex]) * 1000;
    const int padding = (p[2] >> 1) & 1;
    if (f.layer == 1)
        f.length = (12 * bitRate / f.rate + padding) * 4;
    else if (f.layer == 3 && !mpeg1)
        f.length = 72 * bitRate / f.rate + padding;
    else
        f.length = 144 * bitRate / f.rate + padding;
    return f;
}

bool SameStream(const TMpegFrame& a, const TMpegFrame& b)
{
    return a.version == b.version && a.layer == b.layer && a.rate == b.rate;
}

quint32 LittleEndian32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The end of the audio: tags that programs append after the last frame
// (ID3v1, an ID3v2 tag with its footer, APEv2, Lyrics3 in either version) are
// left out, in any order.
qint64 MpegAudioEnd(const uchar* d, qint64 start, qint64 end)
{
    for (bool found = true; found;) {
        found = false;
        if (end - start >= 20 && std::memcmp(d + end - 10, "3DI", 3) == 0) {
            const uchar* h = d + end - 10;
            const qint64 size = 20 + (qint64(h[6] & 0x7F) << 21 | qint64(h[7] & 0x7F) << 14 | qint64(h[8] & 0x7F) << 7 | qint64(h[9] & 0x7F));
            if (size <= end - start) {
                end -= size;
                found = true;
            }
        }
        if (end - start >= 128 && std::memcmp(d + end - 128, "TAG", 3) == 0) {
            end -= 128;
            found = true;
        }
        if (end - start >= 32 && std::memcmp(d + end - 32, "APETAGEX", 8) == 0) {
            // The size counts the items and the footer; a header may precede them.
            qint64 size = LittleEndian32(d + end - 32 + 12);
            if (LittleEndian32(d + end - 32 + 20) & 0x80000000u)
                size += 32;
            if (size >= 32 && size <= end - start) {
                end -= size;
                found = true;
            }
        }
        if (end - start >= 15 && std::memcmp(d + end - 9, "LYRICS200", 9) == 0) {
            bool digits = true;
            qint64 size = 0;
            for (int i = 0; i < 6; ++i) {
                const uchar c = d[end - 15 + i];
                digits = digits && c >= '0' && c <= '9';
                size = size * 10 + (c - '0');
            }
            if (digits && size + 15 <= end - start) {
                end -= size + 15;
                found = true;
            }
        } else if (end - start >= 20 && std::memcmp(d + end - 9, "LYRICSEND", 9) == 0) {
            // Lyrics3 v1: at most 5,100 bytes after its "LYRICSBEGIN".
            const qint64 from = std::max(start, end - 9 - 5100 - 11);
            const QByteArray window(reinterpret_cast<const char*>(d + from), end - from);
            const qsizetype at = window.lastIndexOf("LYRICSBEGIN");
            if (at >= 0) {
                end = from + at;
                found = true;
            }
        }
    }
    return end;
}

} // namespace

bool OggFileEndsWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    // The largest page: its header, 255 lacing values and 255 x 255 bytes.
    constexpr qint64 kMaxPage = 27 + 255 + 255 * 255;
    const qint64 start = std::max<qint64>(0, size - kMaxPage);
    if (!f.seek(start))
        return false;
    const QByteArray tail = f.read(size - start);
    if (tail.size() != size - start)
        return false;
    // The last page is the one that ends exactly at the end of the file.
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0; at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1) {
        if (at + 27 > tail.size())
            continue;
        const int segments = quint8(tail[at + 26]);
        if (at + 27 + segments > tail.size())
            continue;
        qint64 length = 27 + segments;
        for (int i = 0; i < segments; ++i)
            length += quint8(tail[at + 27 + i]);
        if (at + length == tail.size())
            return (quint8(tail[at + 5]) & 0x04) != 0; // the end-of-stream flag
    }
    return false;
}

bool MpegAudioFileEndsWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size < 4)
        return true; // nothing to walk: the decoder judges such a file
    const uchar* d = f.map(0, size);
    if (!d)
        return false;
    qint64 pos = 0;
    // ID3v2 tags before the audio; their sizes are syncsafe.
    while (size - pos >= 10 && std::memcmp(d + pos, "ID3", 3) == 0) {
        const uchar* h = d + pos;
        pos += 10 + (qint64(h[6] & 0x7F) << 21 | qint64(h[7] & 0x7F) << 14 | qint64(h[8] & 0x7F) << 7 | qint64(h[9] & 0x7F));
        if (h[5] & 0x10)
            pos += 10; // footer
    }
    const qint64 end = MpegAudioEnd(d, std::min(pos, size), size);
    std::optional<TMpegFrame> first;
    bool chained = false; // the frame at pos follows the one before it directly
    while (pos + 4 <= end) {
        std::optional<TMpegFrame> frame = MpegFrameAt(d + pos);
        if (frame && first && !SameStream(*frame, *first))
            frame.reset();
        if (frame && !first) {
            // The first frame counts when another frame of its kind follows
            // it, so that a stray sync pattern before the audio is skipped.
            const qint64 next = pos + frame->length;
            std::optional<TMpegFrame> second = next + 4 <= end ? MpegFrameAt(d + next) : std::nullopt;
            if (next == end || (second && SameStream(*second, *frame)))
                first = frame;
            else
                frame.reset();
        }
        if (!frame) {
            ++pos;
            chained = false;
            continue;
        }
        if (pos + frame->length > end)
            return !chained;
        pos += frame->length;
        chained = true;
    }
    // Up to three bytes after the last frame: the start of a header cut off,
    // or padding.
    return pos >= end || !chained || d[pos] != 0xFF;
}

} // namespace loudprobe
