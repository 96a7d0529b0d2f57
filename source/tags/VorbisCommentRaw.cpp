#include "tags/VorbisCommentRaw.h"

#include <QFile>

namespace {

// A comment larger than this is not read: real ones (pictures included) stay
// far below, and a broken length must not make us allocate gigabytes.
constexpr qint64 kMaxCommentBytes = 64LL << 20;
// Pages looked at before the comment packet of an Ogg stream must be found.
constexpr int kMaxOggPages = 4096;

quint32 LittleEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

// Reads a file front to back through a reader of bytes at positions, as a
// file would be read with seek and read.
class TRawCursor {
public:
    explicit TRawCursor(const TRawBytesAt& at) : m_at(at) {}
    QByteArray read(qint64 length)
    {
        if (length <= 0)
            return QByteArray();
        QByteArray b = m_at(m_pos, length);
        m_pos += b.size();
        return b;
    }
    bool seek(qint64 pos)
    {
        if (pos < 0)
            return false;
        m_pos = pos;
        return true;
    }
    qint64 pos() const { return m_pos; }

private:
    const TRawBytesAt& m_at;
    qint64 m_pos = 0;
};

// FLAC: "fLaC", then metadata blocks of a one-byte header (last-block bit,
// type in the low seven bits) and a 24-bit big-endian length.
std::optional<QByteArray> FlacCommentBlock(TRawCursor& f)
{
    QByteArray head = f.read(10);
    if (head.size() < 4)
        return std::nullopt;
    if (head.startsWith("ID3") && head.size() == 10) {
        // An ID3v2 tag before the stream: its size is syncsafe.
        const auto* u = reinterpret_cast<const unsigned char*>(head.constData());
        qint64 size = (qint64(u[6] & 0x7F) << 21) | (qint64(u[7] & 0x7F) << 14) | (qint64(u[8] & 0x7F) << 7) | qint64(u[9] & 0x7F);
        size += 10;
        if (u[5] & 0x10)
            size += 10; // footer
        if (!f.seek(size))
            return std::nullopt;
        head = f.read(4);
    } else if (!f.seek(4)) {
        return std::nullopt;
    }
    if (!head.startsWith("fLaC"))
        return std::nullopt;
    for (;;) {
        const QByteArray h = f.read(4);
        if (h.size() < 4)
            return std::nullopt;
        const auto* u = reinterpret_cast<const unsigned char*>(h.constData());
        const bool last = (u[0] & 0x80) != 0;
        const int type = u[0] & 0x7F;
        const qint64 length = (qint64(u[1]) << 16) | (qint64(u[2]) << 8) | qint64(u[3]);
        if (type == 4) {
            QByteArray block = f.read(length);
            if (block.size() < length)
                return std::nullopt;
            return block;
        }
        if (last || type == 127 || !f.seek(f.pos() + length))
            return std::nullopt;
    }
}

// Ogg: the second packet of the first logical stream is its comment header.
std::optional<QByteArray> OggCommentPacket(TRawCursor& f)
{
    QByteArray packet;
    int packetIndex = 0;
    quint32 serial = 0;
    bool first = true;
    for (int page = 0; page < kMaxOggPages; ++page) {
        const QByteArray h = f.read(27);
        if (h.size() < 27 || !h.startsWith("OggS"))
            return std::nullopt;
        const quint32 s = LittleEndian32(h.constData() + 14);
        const int segments = static_cast<unsigned char>(h[26]);
        const QByteArray lacing = f.read(segments);
        if (lacing.size() < segments)
            return std::nullopt;
        qint64 bodySize = 0;
        for (char l : lacing)
            bodySize += static_cast<unsigned char>(l);
        const QByteArray body = f.read(bodySize);
        if (body.size() < bodySize)
            return std::nullopt;
        if (first) {
            serial = s;
            first = false;
        } else if (s != serial) {
            continue; // a page of another stream of a multiplexed file
        }
        qsizetype pos = 0;
        for (char l : lacing) {
            const int lace = static_cast<unsigned char>(l);
            packet.append(body.constData() + pos, lace);
            pos += lace;
            if (packet.size() > kMaxCommentBytes)
                return std::nullopt;
            if (lace < 255) {
                if (packetIndex == 1) {
                    if (packet.startsWith("\x03vorbis"))
                        return packet.mid(7);
                    if (packet.startsWith("OpusTags"))
                        return packet.mid(8);
                    return std::nullopt;
                }
                ++packetIndex;
                packet.clear();
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QList<TRawVorbisField>> ParseVorbisCommentBlock(const QByteArray& block)
{
    const char* p = block.constData();
    const qint64 size = block.size();
    qint64 pos = 0;
    auto take32 = [&](quint32& v) {
        if (pos + 4 > size)
            return false;
        v = LittleEndian32(p + pos);
        pos += 4;
        return true;
    };
    quint32 vendor = 0, count = 0;
    if (!take32(vendor) || pos + qint64(vendor) > size)
        return std::nullopt;
    pos += vendor;
    if (!take32(count))
        return std::nullopt;
    QList<TRawVorbisField> fields;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!take32(length) || pos + qint64(length) > size)
            break; // a truncated list: the fields before it stand
        const QByteArray entry(p + pos, qsizetype(length));
        pos += length;
        const qsizetype eq = entry.indexOf('=');
        if (eq <= 0)
            continue;
        fields.append({QString::fromUtf8(entry.left(eq)).toUpper(), entry.mid(eq + 1)});
    }
    return fields;
}

std::optional<QList<TRawVorbisField>> ReadRawVorbisComment(const TRawBytesAt& at)
{
    TRawCursor f(at);
    const QByteArray magic = at(0, 4);
    const std::optional<QByteArray> block = magic == "OggS" ? OggCommentPacket(f) : FlacCommentBlock(f);
    if (!block)
        return std::nullopt;
    return ParseVorbisCommentBlock(*block);
}

std::optional<QList<TRawVorbisField>> ReadRawVorbisComment(const QString& path)
{
    // Unbuffered: the readers ask for exactly the bytes they parse.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    return ReadRawVorbisComment([&f](qint64 pos, qint64 length) {
        if (pos < 0 || length <= 0 || !f.seek(pos))
            return QByteArray();
        return f.read(length);
    });
}
