#include "tags/TagFileLength.h"

#include <taglib/apefooter.h>
#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggfile.h>
#include <taglib/oggpageheader.h>
#include <taglib/opusfile.h>
#include <taglib/wavfile.h>
#include <taglib/xingheader.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <climits>
#include <cmath>

namespace tagfilelength {

namespace {

QByteArray ReadAt(TagLib::File* f, qint64 pos, qint64 length)
{
    if (pos < 0 || length <= 0)
        return QByteArray();
    f->seek(long(pos), TagLib::File::Beginning);
    const TagLib::ByteVector v = f->readBlock((unsigned long)(length));
    return QByteArray(v.data(), int(v.size()));
}

quint32 U8(const QByteArray& b, qint64 at) { return quint8(b[int(at)]); }

quint32 BigEndian32(const QByteArray& b, qint64 at)
{
    return (U8(b, at) << 24) | (U8(b, at + 1) << 16) | (U8(b, at + 2) << 8) | U8(b, at + 3);
}

quint32 LittleEndian32(const QByteArray& b, qint64 at)
{
    return U8(b, at) | (U8(b, at + 1) << 8) | (U8(b, at + 2) << 16) | (U8(b, at + 3) << 24);
}

quint32 LittleEndian16(const QByteArray& b, qint64 at) { return U8(b, at) | (U8(b, at + 1) << 8); }

quint64 LittleEndian64(const QByteArray& b, qint64 at)
{
    return quint64(LittleEndian32(b, at)) | (quint64(LittleEndian32(b, at + 4)) << 32);
}

// The 80-bit extended number in which AIFF gives its sample rate.
double Extended80(const QByteArray& b, qint64 at)
{
    const int exponent = int(((U8(b, at) & 0x7F) << 8) | U8(b, at + 1));
    const quint64 mantissa = (quint64(BigEndian32(b, at + 2)) << 32) | BigEndian32(b, at + 6);
    if (exponent == 0 && mantissa == 0)
        return 0;
    return std::ldexp(double(mantissa), exponent - 16383 - 63);
}

int Rounded(double v) { return int(std::clamp(std::lround(v), 0L, long(INT_MAX))); }

// ---- MPEG --------------------------------------------------------------------------------

struct TMpegFrame {
    qint64 Length = 0;
    int Samples = 0;
    int SampleRate = 0;
};

// The MPEG audio frame header in the four bytes at h.
bool ParseMpegHeader(const uchar* h, TMpegFrame& frame)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return false;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;   // 1: III, 2: II, 3: I
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer; // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    frame.SampleRate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (h[2] >> 1) & 1;
    if (layerIndex == 0) {
        frame.Samples = 384;
        frame.Length = (12LL * bitrate / frame.SampleRate + padding) * 4;
    } else {
        frame.Samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
        frame.Length = qint64(frame.Samples) / 8 * bitrate / frame.SampleRate + padding;
    }
    return frame.Length >= 4;
}

// The frames wholly inside [from, end) of the stream, walked header by
// header (a decoder drops the cut one at the end), and the samples they
// hold. Only a cut file with a variable bit rate pays for this walk.
qint64 SamplesOfFrames(TagLib::File* file, qint64 from, qint64 end, int sampleRate)
{
    constexpr qint64 kChunk = 1 << 16;
    qint64 samples = 0;
    qint64 pos = from;
    QByteArray buf;
    qint64 bufStart = 0;
    // Between frames a decoder skips junk to the next sync word; so does
    // this walk, over as much as one large frame.
    qint64 skipped = 0;
    while (pos + 4 <= end) {
        if (pos < bufStart || pos + 4 > bufStart + buf.size()) {
            bufStart = pos;
            buf = ReadAt(file, pos, std::min(kChunk, end - pos));
            if (buf.size() < 4)
                break;
        }
        TMpegFrame frame;
        const auto* h = reinterpret_cast<const uchar*>(buf.constData() + (pos - bufStart));
        if (!ParseMpegHeader(h, frame) || frame.SampleRate != sampleRate) {
            if (++skipped > 4096)
                break;
            ++pos;
            continue;
        }
        skipped = 0;
        if (pos + frame.Length > end)
            break;
        samples += frame.Samples;
        pos += frame.Length;
    }
    return samples;
}

// ---- FLAC --------------------------------------------------------------------------------

quint8 Crc8(const char* data, qint64 size)
{
    quint8 crc = 0;
    for (qint64 i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

quint16 Crc16(const char* data, qint64 size)
{
    quint16 crc = 0;
    for (qint64 i = 0; i < size; ++i) {
        crc ^= quint16(quint8(data[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x8005) : quint16(crc << 1);
    }
    return crc;
}

struct TFlacInfo {
    int MinBlock = 0;
    int MaxBlock = 0;
    qint64 MaxFrame = 0;
    int SampleRate = 0;
    int Channels = 0;
    int Bits = 0;
    quint64 Samples = 0;
};

struct TFlacFrame {
    quint64 FirstSample = 0;
    int Block = 0;
};

// The frame header at pos of buf, checked by its CRC-8 and against the
// stream's STREAMINFO, so that audio bytes that happen to look like a sync
// code are not taken for one.
bool ParseFlacFrame(const QByteArray& buf, qint64 pos, const TFlacInfo& info, TFlacFrame& frame)
{
    const qint64 size = buf.size();
    if (pos + 6 > size || U8(buf, pos) != 0xFF || (U8(buf, pos + 1) & 0xFE) != 0xF8)
        return false;
    const bool variable = (U8(buf, pos + 1) & 1) != 0;
    const int blockCode = int(U8(buf, pos + 2) >> 4);
    const int rateCode = int(U8(buf, pos + 2) & 15);
    const int channelCode = int(U8(buf, pos + 3) >> 4);
    const int sizeCode = int((U8(buf, pos + 3) >> 1) & 7);
    if (blockCode == 0 || rateCode == 15 || channelCode > 10 || sizeCode == 3 || sizeCode == 7 || (U8(buf, pos + 3) & 1))
        return false;
    const int channels = channelCode < 8 ? channelCode + 1 : 2;
    if (info.Channels > 0 && channels != info.Channels)
        return false;
    static const int kBits[] = {0, 8, 12, 0, 16, 20, 24, 32};
    if (sizeCode != 0 && info.Bits > 0 && kBits[sizeCode] != info.Bits)
        return false;
    static const int kRates[] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
    if (rateCode >= 1 && rateCode <= 11 && info.SampleRate > 0 && kRates[rateCode] != info.SampleRate)
        return false;
    // The frame or sample number, coded as UTF-8 is (up to 7 bytes).
    qint64 at = pos + 4;
    const quint32 lead = U8(buf, at);
    int more = 0;
    quint64 number = 0;
    if (lead < 0x80) {
        number = lead;
    } else if (lead >= 0xC0 && lead < 0xE0) {
        number = lead & 0x1F, more = 1;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        number = lead & 0x0F, more = 2;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        number = lead & 0x07, more = 3;
    } else if (lead >= 0xF8 && lead < 0xFC) {
        number = lead & 0x03, more = 4;
    } else if (lead >= 0xFC && lead < 0xFE) {
        number = lead & 0x01, more = 5;
    } else if (lead == 0xFE) {
        more = 6;
    } else {
        return false;
    }
    if (at + 1 + more > size)
        return false;
    for (int i = 1; i <= more; ++i) {
        const quint32 c = U8(buf, at + i);
        if ((c & 0xC0) != 0x80)
            return false;
        number = (number << 6) | (c & 0x3F);
    }
    at += 1 + more;
    int block = 0;
    if (blockCode == 1) {
        block = 192;
    } else if (blockCode >= 2 && blockCode <= 5) {
        block = 576 << (blockCode - 2);
    } else if (blockCode == 6) {
        if (at + 1 > size)
            return false;
        block = int(U8(buf, at)) + 1, at += 1;
    } else if (blockCode == 7) {
        if (at + 2 > size)
            return false;
        block = int((U8(buf, at) << 8) | U8(buf, at + 1)) + 1, at += 2;
    } else {
        block = 256 << (blockCode - 8);
    }
    if (rateCode == 12)
        at += 1;
    else if (rateCode == 13 || rateCode == 14)
        at += 2;
    if (at + 1 > size || Crc8(buf.constData() + pos, at - pos) != quint8(buf[int(at)]))
        return false;
    if (variable) {
        frame.FirstSample = number;
    } else {
        // Every frame of a fixed-size stream but its last holds the
        // block size that STREAMINFO gives.
        const int fixed = info.MinBlock >= 16 && info.MinBlock == info.MaxBlock ? info.MinBlock : block;
        frame.FirstSample = number * quint64(fixed);
    }
    frame.Block = block;
    return true;
}

// ---- Ogg ---------------------------------------------------------------------------------

struct TOggPage {
    qint64 Size = 0; // header, segment table and data
    qint64 Granule = -1;
    quint32 Serial = 0;
};

// The page whose header starts at pos of buf, when its header lies in buf.
bool ParseOggPage(const QByteArray& buf, qint64 pos, TOggPage& page)
{
    if (pos + 27 > buf.size() || buf.mid(int(pos), 4) != "OggS" || U8(buf, pos + 4) != 0)
        return false;
    const qint64 segments = U8(buf, pos + 26);
    if (pos + 27 + segments > buf.size())
        return false;
    qint64 data = 0;
    for (qint64 i = 0; i < segments; ++i)
        data += U8(buf, pos + 27 + i);
    page.Size = 27 + segments + data;
    quint64 granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | U8(buf, pos + 6 + i);
    page.Granule = qint64(granule);
    page.Serial = LittleEndian32(buf, pos + 14);
    return true;
}

} // namespace

void CheckMpegLength(TagLib::MPEG::File* file, TTagFileCheck& check)
{
    TagLib::MPEG::Properties* props = file->audioProperties();
    // Without an encoder header TagLib measures the stream up to its last
    // frame, which a cut file has moved.
    const TagLib::MPEG::XingHeader* xing = props ? props->xingHeader() : nullptr;
    if (!xing || !xing->isValid() || xing->totalSize() == 0 || xing->totalFrames() == 0 || props->lengthInMilliseconds() <= 0)
        return;
    const long first = file->firstFrameOffset();
    if (first < 0)
        return;
    qint64 end = file->length();
    if (file->hasID3v1Tag())
        end -= 128;
    if (file->hasAPETag() && file->APETag() && file->APETag()->footer())
        end -= file->APETag()->footer()->completeTagSize();
    const qint64 held = end - first;
    const qint64 stated = xing->totalSize();
    // Encoders differ by a frame or so in what they count; a cut file
    // misses more.
    const double frameBytes = double(stated) / xing->totalFrames();
    if (held <= 0 || double(stated - held) <= 2 * frameBytes)
        return;
    const QByteArray head = ReadAt(file, first, 4);
    TMpegFrame encoderFrame;
    if (head.size() < 4 || !ParseMpegHeader(reinterpret_cast<const uchar*>(head.constData()), encoderFrame))
        return;
    // "Info" marks a constant bit rate, whose bytes hold time in proportion;
    // "Xing" and "VBRI" a variable one, whose frames are counted. The
    // encoder's own frame, which holds no audio, is not.
    const QByteArray frame = ReadAt(file, first, std::min<qint64>(encoderFrame.Length, 200));
    if (frame.contains("Info")) {
        const double share = double(held - encoderFrame.Length) / double(std::max<qint64>(stated - encoderFrame.Length, 1));
        check.LengthMs = Rounded(props->lengthInMilliseconds() * std::clamp(share, 0.0, 1.0));
        check.StatedLengthMs = props->lengthInMilliseconds();
    } else {
        const qint64 samples = SamplesOfFrames(file, first + encoderFrame.Length, end, encoderFrame.SampleRate);
        check.LengthMs = Rounded(double(samples) * 1000.0 / encoderFrame.SampleRate);
        check.StatedLengthMs = props->lengthInMilliseconds();
    }
}

void CheckFlacLength(TagLib::File* file, qint64 streamInfo, qint64 audioStart, TTagFileCheck& check)
{
    const QByteArray si = ReadAt(file, streamInfo, 4 + 34);
    if (si.size() < 38 || (U8(si, 0) & 0x7F) != 0)
        return;
    TFlacInfo info;
    info.MinBlock = int((U8(si, 4) << 8) | U8(si, 5));
    info.MaxBlock = int((U8(si, 6) << 8) | U8(si, 7));
    info.MaxFrame = qint64((U8(si, 11) << 16) | (U8(si, 12) << 8) | U8(si, 13));
    info.SampleRate = int((U8(si, 14) << 12) | (U8(si, 15) << 4) | (U8(si, 16) >> 4));
    info.Channels = int(((U8(si, 16) >> 1) & 7) + 1);
    info.Bits = int((((U8(si, 16) & 1) << 4) | (U8(si, 17) >> 4)) + 1);
    info.Samples = (quint64(U8(si, 17) & 0x0F) << 32) | BigEndian32(si, 18);
    if (info.SampleRate <= 0)
        return;
    // The last frame starts within one frame of the file's end.
    const qint64 size = file->length();
    const qint64 span = std::min<qint64>(size - audioStart, (info.MaxFrame > 0 ? info.MaxFrame : 65536) + 64);
    if (span < 16)
        return;
    const qint64 tailStart = size - span;
    const QByteArray tail = ReadAt(file, tailStart, span);
    if (tail.size() != span)
        return;
    for (qint64 pos = span - 6; pos >= 0; --pos) {
        TFlacFrame frame;
        if (!ParseFlacFrame(tail, pos, info, frame))
            continue;
        const quint64 announcedEnd = frame.FirstSample + quint64(frame.Block);
        // The stream's last frame: the file holds what STREAMINFO counts
        // (bytes after it are a tag or trailing junk, not missing audio).
        if (info.Samples > 0 && announcedEnd >= info.Samples)
            return;
        // A whole frame ends the file with its CRC-16; a cut one is dropped
        // by the decoder.
        const bool whole = span - pos >= 4
            && Crc16(tail.constData() + pos, span - pos - 2) == ((quint16(U8(tail, span - 2)) << 8) | quint16(U8(tail, span - 1)));
        const quint64 samples = whole ? announcedEnd : frame.FirstSample;
        check.LengthMs = Rounded(double(samples) * 1000.0 / info.SampleRate);
        if (info.Samples > 0)
            check.StatedLengthMs = Rounded(double(info.Samples) * 1000.0 / info.SampleRate);
        return;
    }
}

qint64 CheckWavLength(TagLib::RIFF::WAV::File* file, TTagFileCheck& check)
{
    const qint64 size = file->length();
    const QByteArray riff = ReadAt(file, 0, 12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return -1;
    int channels = 0, rate = 0, blockAlign = 0;
    quint32 byteRate = 0;
    qint64 dataStart = -1;
    quint32 declared = 0;
    qint64 pos = 12;
    for (int i = 0; i < 256 && pos + 8 <= size; ++i) {
        const QByteArray h = ReadAt(file, pos, 8);
        if (h.size() < 8)
            break;
        const quint32 chunk = LittleEndian32(h, 4);
        if (h.startsWith("fmt ") && chunk >= 16) {
            const QByteArray fmt = ReadAt(file, pos + 8, 16);
            if (fmt.size() < 16)
                break;
            channels = int(LittleEndian16(fmt, 2));
            rate = int(LittleEndian32(fmt, 4));
            byteRate = LittleEndian32(fmt, 8);
            blockAlign = int(LittleEndian16(fmt, 12));
        } else if (h.startsWith("data")) {
            dataStart = pos + 8;
            declared = chunk;
            break;
        }
        pos += 8 + qint64(chunk) + (chunk & 1);
    }
    if (dataStart < 0 || channels <= 0 || rate <= 0 || blockAlign <= 0)
        return -1;
    const qint64 held = std::max<qint64>(size - dataStart, 0);
    // A writer that could not seek back (to a pipe) leaves 0xFFFFFFFF: the
    // data then run to the end of the file.
    const bool unknown = declared == 0xFFFFFFFFu;
    const qint64 bytes = unknown ? held : std::min<qint64>(declared, held);
    const qint64 frames = bytes / blockAlign;
    const TagLib::RIFF::WAV::Properties* props = file->audioProperties();
    if (!unknown && qint64(declared) <= held && props && props->sampleRate() > 0)
        return qint64(props->sampleFrames());
    // TagLib has not seen the data chunk: a save would put a RIFF size in
    // front of it that ends the file before its audio.
    if (check.Damaged.isEmpty())
        check.Damaged = unknown || LittleEndian32(riff, 4) == 0xFFFFFFFFu
            ? QStringLiteral("its RIFF sizes say 0xFFFFFFFF (as a program writing to a pipe leaves them)")
                                : QStringLiteral("its data chunk runs past the end of the file (the file is cut)");
    check.SampleRate = rate;
    check.Channels = channels;
    check.Bitrate = Rounded(double(byteRate) * 8.0 / 1000.0);
    check.LengthMs = Rounded(byteRate > 0 ? double(bytes) * 1000.0 / byteRate : double(frames) * 1000.0 / rate);
    if (!unknown)
        check.StatedLengthMs = Rounded(byteRate > 0 ? double(declared) * 1000.0 / byteRate : double(declared / blockAlign) * 1000.0 / rate);
    return frames;
}

void CheckOggLength(TagLib::Ogg::File* file, TTagFileCheck& check)
{
    const TagLib::AudioProperties* props = file->audioProperties();
    const TagLib::Ogg::PageHeader* firstPage = file->firstPageHeader();
    if (!props || !firstPage || !firstPage->isValid())
        return;
    // TagLib's length runs to the granule position of the last page header
    // in the file, whole or not; when the file is cut inside that header,
    // TagLib finds no last page and has no length at all. Several chained
    // streams are left to it.
    const TagLib::Ogg::PageHeader* lastPage = file->lastPageHeader();
    const bool lastKnown = lastPage && lastPage->isValid() && lastPage->absoluteGranularPosition() > 0;
    const quint32 serial = firstPage->streamSerialNumber();
    if (lastKnown && lastPage->streamSerialNumber() != serial)
        return;
    const bool opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file) != nullptr;
    const int granuleRate = opus ? 48000 : props->sampleRate();
    const int known = props->lengthInMilliseconds();
    if (granuleRate <= 0 || (lastKnown && known <= 0))
        return;
    const qint64 lastGranule = lastKnown ? lastPage->absoluteGranularPosition() : -1;
    const qint64 size = file->length();
    // Back from the end, in growing windows, to the last page that is whole
    // and of the first stream; a page longer than 64 KiB does not exist.
    for (qint64 window = 16384;; window *= 2) {
        const qint64 span = std::min(window, size);
        const QByteArray tail = ReadAt(file, size - span, span);
        if (tail.size() != span)
            return;
        qint64 pos = tail.size();
        while (pos > 0 && (pos = tail.lastIndexOf("OggS", pos - 1)) >= 0) {
            TOggPage page;
            if (!ParseOggPage(tail, pos, page) || pos + page.Size > span)
                continue;
            // Inside the file a whole page is followed by the next one.
            if (pos + page.Size < span && tail.mid(int(pos + page.Size), 4) != "OggS")
                continue;
            if (page.Serial != serial || page.Granule < 0)
                continue;
            if (lastKnown) {
                if (page.Granule >= lastGranule)
                    return;
                const double missingMs = double(lastGranule - page.Granule) * 1000.0 / granuleRate;
                check.LengthMs = Rounded(known - missingMs);
                check.StatedLengthMs = known;
                return;
            }
            // Counted as TagLib counts a whole stream: from the first page's
            // granule on, an Opus stream less the samples its decoder skips.
            qint64 start = std::max<qint64>(0, firstPage->absoluteGranularPosition());
            if (opus) {
                const QByteArray head = ReadAt(file, 0, 27 + 255 + 19);
                const qint64 at = head.indexOf("OpusHead");
                if (at >= 0 && at + 12 <= head.size())
                    start += qint64(U8(head, at + 10) | (U8(head, at + 11) << 8));
            }
            // A stream of header pages alone, whole, is no cut file: it is
            // left to the reading, which finds no audio in it.
            if (page.Granule <= start && pos + page.Size == span)
                return;
            check.LengthMs = page.Granule > start ? Rounded(double(page.Granule - start) * 1000.0 / granuleRate) : 0;
            return;
        }
        if (span >= size || window >= 4 * 65536)
            return;
    }
}

qint64 CheckAiffLength(TagLib::RIFF::AIFF::File* file, TTagFileCheck& check)
{
    const qint64 size = file->length();
    const QByteArray form = ReadAt(file, 0, 12);
    if (form.size() < 12 || !form.startsWith("FORM") || (form.mid(8, 4) != "AIFF" && form.mid(8, 4) != "AIFC"))
        return -1;
    int channels = 0, bits = 0;
    double rate = 0;
    quint32 stated = 0;
    bool comm = false, plain = form.mid(8, 4) == "AIFF";
    qint64 ssnd = -1;
    quint32 declared = 0;
    qint64 pos = 12;
    for (int i = 0; i < 256 && pos + 8 <= size; ++i) {
        const QByteArray h = ReadAt(file, pos, 8);
        if (h.size() < 8)
            break;
        const quint32 chunk = BigEndian32(h, 4);
        if (h.startsWith("COMM") && chunk >= 18) {
            const QByteArray c = ReadAt(file, pos + 8, 22);
            if (c.size() < 18)
                break;
            comm = true;
            channels = int((U8(c, 0) << 8) | U8(c, 1));
            stated = BigEndian32(c, 2);
            bits = int((U8(c, 6) << 8) | U8(c, 7));
            rate = Extended80(c, 8);
            // Of the compressed kinds only those that merely store the
            // samples the other way round count by bytes.
            if (!plain && c.size() >= 22)
                plain = c.mid(18, 4) == "NONE" || c.mid(18, 4) == "sowt" || c.mid(18, 4) == "twos";
        } else if (h.startsWith("SSND") && chunk >= 8) {
            ssnd = pos + 8;
            declared = chunk;
            break;
        }
        pos += 8 + qint64(chunk) + (chunk & 1);
    }
    if (!comm || !plain || ssnd < 0 || channels <= 0 || bits <= 0 || rate < 1)
        return -1;
    const QByteArray offset = ReadAt(file, ssnd, 4);
    const qint64 dataStart = ssnd + 8 + (offset.size() == 4 ? qint64(BigEndian32(offset, 0)) : 0);
    const qint64 held = std::max<qint64>(size - dataStart, 0);
    const qint64 frameBytes = qint64(channels) * ((bits + 7) / 8);
    qint64 frames = std::min<qint64>(held / frameBytes, stated);
    const TagLib::RIFF::AIFF::Properties* props = file->audioProperties();
    if (ssnd + qint64(declared) <= size && props && props->sampleRate() > 0 && props->sampleFrames() > 0)
        return qint64(props->sampleFrames());
    if (check.Damaged.isEmpty())
        check.Damaged = QStringLiteral("its SSND chunk runs past the end of the file (the file is cut)");
    check.SampleRate = int(std::lround(rate));
    check.Channels = channels;
    check.Bitrate = Rounded(rate * frameBytes * 8 / 1000.0);
    check.LengthMs = Rounded(double(frames) * 1000.0 / rate);
    check.StatedLengthMs = Rounded(double(stated) * 1000.0 / rate);
    return frames;
}

void CheckAsfLength(TagLib::ASF::File* file, TTagFileCheck& check)
{
    const TagLib::AudioProperties* props = file->audioProperties();
    if (!props || props->lengthInMilliseconds() <= 0)
        return;
    static const char kFileProperties[9] = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11";
    static const char kData[9] = "\x36\x26\xB2\x75\x8E\x66\xCF\x11";
    const qint64 size = file->length();
    const QByteArray header = ReadAt(file, 0, 30);
    if (header.size() < 30)
        return;
    const qint64 headerSize = qint64(LittleEndian64(header, 16));
    const qint64 objects = qint64(LittleEndian32(header, 24));
    qint64 packetSize = 0;
    qint64 pos = 30;
    for (qint64 i = 0; i < std::min<qint64>(objects, 1024) && pos + 24 <= headerSize; ++i) {
        const QByteArray h = ReadAt(file, pos, 24);
        const qint64 object = h.size() == 24 ? qint64(LittleEndian64(h, 16)) : 0;
        if (object < 24)
            return;
        if (std::memcmp(h.constData(), kFileProperties, 8) == 0) {
            const QByteArray fp = ReadAt(file, pos, 100);
            if (fp.size() < 100)
                return;
            // Packets of one size only: time then goes with their number.
            if (LittleEndian32(fp, 92) == LittleEndian32(fp, 96))
                packetSize = qint64(LittleEndian32(fp, 92));
            break;
        }
        pos += object;
    }
    const QByteArray data = ReadAt(file, headerSize, 50);
    if (packetSize <= 0 || data.size() < 50 || std::memcmp(data.constData(), kData, 8) != 0)
        return;
    const quint64 stated = LittleEndian64(data, 40);
    const qint64 held = std::max<qint64>(size - headerSize - 50, 0) / packetSize;
    if (stated == 0 || quint64(held) + 1 >= stated)
        return;
    check.LengthMs = Rounded(props->lengthInMilliseconds() * double(held) / double(stated));
    check.StatedLengthMs = props->lengthInMilliseconds();
}

} // namespace tagfilelength
