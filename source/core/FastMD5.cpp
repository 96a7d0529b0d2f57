/*
 * Computes MD5 digests incrementally and builds file and text helpers on top of them. Files and
 * streams pass through ReadAll, texts through a byte array, and both end in Update, which hands
 * 64-byte blocks to MD5Transform and keeps the remainder in m_buffer. Final pads a copy of that
 * remainder and works on a copy of the chaining values, so adding data can go on afterwards. Init
 * must come between two unrelated messages, because nothing else clears the running state. The
 * free functions at the end use a fresh object per call and answer with an empty string where
 * there is no digest to give.
 */
#include "core/FastMD5.h"

#include "core/Errors.h"
#include "core/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cstring>

namespace {

// Also serves as the end test in ReadAll: a block filled to less than this ends the reading.
constexpr qint64 kReadBlock = 10240;

// c must lie between 1 and 31, since a shift by 32 is undefined; the entries of kShift run from 4
// to 23.
inline quint32 Rotl(quint32 x, int c) { return (x << c) | (x >> (32 - c)); }

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters: 01 02
// 03 04 gives 0x04030201.
inline quint32 LoadLE(const quint8* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

constexpr quint32 kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The RFC 1321 compression of one 64-byte block into state.
void MD5Transform(quint32 state[4], const quint8* block)
{
    quint32 m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = LoadLE(block + 4 * i);
    quint32 a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        quint32 f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each later round visits the 16 words in another order: i = 16 takes word (80 + 1) &
            // 15 = 1, i = 17 word 6.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        const quint32 tmp = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kK[i] + m[g], kShift[i]);
        a = tmp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

QByteArray ToHexUpper(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out(bytes.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[i]);
        out[2 * i] = digits[b >> 4];
        out[2 * i + 1] = digits[b & 15];
    }
    return out;
}

} // namespace

TFastMD5::TFastMD5() { Init(); }

void TFastMD5::Init()
{
    // The old bytes in m_buffer may stay, as m_buffered = 0 puts them out of use.
    m_bitCount[0] = m_bitCount[1] = 0;
    m_buffered = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    // Makes Final compute a digest even when no data follows, as for an empty message.
    m_changed = true;
}

void TFastMD5::Update(const void* data, std::size_t length)
{
    m_changed = true;
    const quint64 bits = quint64(length) * 8;
    const quint32 oldLow = m_bitCount[0];
    m_bitCount[0] += quint32(bits);
    // A low word smaller than before has wrapped: 0xFFFFFFF8 + 8 gives 0 and carries 1 into the
    // high word.
    m_bitCount[1] += quint32(bits >> 32) + (m_bitCount[0] < oldLow ? 1 : 0);
    if (length == 0)
        return;

    const auto* p = static_cast<const quint8*>(data);
    // Earlier leftovers must be completed to a block first, or the bytes would be hashed out of
    // order.
    if (m_buffered > 0) {
        const std::size_t take = std::min<std::size_t>(64 - m_buffered, length);
        std::memcpy(m_buffer + m_buffered, p, take);
        m_buffered += int(take);
        p += take;
        length -= take;
        if (m_buffered < 64)
            return;
        MD5Transform(m_state, m_buffer);
        m_buffered = 0;
    }
    // Whole blocks are read straight from the caller's memory without a copy.
    while (length >= 64) {
        MD5Transform(m_state, p);
        p += 64;
        length -= 64;
    }
    if (length > 0) {
        std::memcpy(m_buffer, p, length);
        m_buffered = int(length);
    }
}

void TFastMD5::UpdateWideString(const QString& s)
{
    QByteArray bytes(s.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        // The low byte goes first whatever the host's order: U+20AC becomes AC 20.
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    UpdateAnsiString(bytes);
}

QByteArray TFastMD5::Final()
{
    // The padding goes into a local tail and the result into m_digest, so m_state, m_buffer and
    // the bit count stay as they are. A second call without new data reuses m_digest.
    if (m_changed) {
        std::memcpy(m_digest, m_state, sizeof m_digest);
        quint8 tail[128] = {};
        std::memcpy(tail, m_buffer, size_t(m_buffered));
        tail[m_buffered] = 0x80;
        // The 0x80 byte and the 8 length bytes need 9 bytes: 55 buffered bytes just fill one
        // block, 56 need a second.
        const int total = m_buffered > 55 ? 128 : 64;
        quint8* len = tail + total - 8;
        for (int i = 0; i < 4; ++i) {
            len[i] = quint8(m_bitCount[0] >> (8 * i));
            len[4 + i] = quint8(m_bitCount[1] >> (8 * i));
        }
        MD5Transform(m_digest, tail);
        if (total == 128)
            MD5Transform(m_digest, tail + 64);
        m_changed = false;
    }
    QByteArray out(16, Qt::Uninitialized);
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i)
            out[4 * w + i] = char(quint8(m_digest[w] >> (8 * i)));
    return out;
}

QByteArray TFastMD5::DigestHex()
{
    return ToHexUpper(Final());
}

void TFastMD5::ReadAll(QIODevice& device, qint64 maxBytes, const QString& what)
{
    QByteArray block(kReadBlock, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // Fill the whole block: a device may hand out less than asked for
        // before its end.
        qint64 got = 0;
        while (got < kReadBlock) {
            const qint64 n = device.read(block.data() + got, kReadBlock - got);
            if (n < 0)
                throw EMelomark(QStringLiteral("Cannot read file %1: %2").arg(what, device.errorString()));
            if (n == 0)
                break;
            got += n;
        }
        // Only bytes within the limit count: with maxBytes 15000 the first block gives 10240, the
        // second is clipped to 4760 and, being short, ends the loop.
        qint64 counted = got;
        if (maxBytes > 0 && total + counted > maxBytes)
            counted = maxBytes - total;
        if (counted > 0)
            Update(block.constData(), std::size_t(counted));
        total += counted;
        if (counted < kReadBlock)
            break;
    }
}

// When reading fails part-way, the blocks before the failure are already in the state, so call
// Init before using the object for another digest.
void TFastMD5::UpdateFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot create file %1").arg(fileName));
    ReadAll(file, maxBytes, fileName);
}

void TFastMD5::UpdateStream(QIODevice& stream, qint64 maxBytes)
{
    ReadAll(stream, maxBytes, QStringLiteral("stream"));
}

QByteArray TFastMD5::FileDigestHex(const QString& fileName, qint64 maxBytes)
{
    Init();
    UpdateFile(fileName, maxBytes);
    return DigestHex();
}

QString FileMD5Hex(const QString& fileName, const QByteArray& extra)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return QString();
    // UpdateFile reports failure by throwing; here it becomes a log entry and an empty result.
    try {
        TFastMD5 md5;
        md5.UpdateFile(fileName);
        if (!extra.isEmpty())
            md5.UpdateAnsiString(extra);
        return QString::fromLatin1(md5.DigestHex());
    } catch (const std::exception& e) {
        // The file went away or became unreadable after the test.
        WriteLog("TFastMD5", LOG_ERROR, QStringLiteral("FileMD5Hex failed for %1: %2").arg(fileName, QString::fromStdString(e.what())));
        return QString();
    }
}

QString WideStringMD5Hex(const QString& text)
{
    if (text.isEmpty())
        return QString();
    TFastMD5 md5;
    md5.UpdateWideString(text);
    return QString::fromLatin1(md5.DigestHex());
}
