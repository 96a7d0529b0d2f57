/*
 * Feeds data through zlib in steps of kStep bytes, using a stack buffer for output and collecting
 * the result in a QByteArray. Compress and Decompress do the work; the stream and Base64 variants
 * only prepare their input or wrap their output. Errors go through Fail, which logs and throws
 * EMelomark, so a returned array holds a complete result.
 */
#include "core/Compression.h"

#include "core/Errors.h"
#include "core/Logging.h"

#include <zlib.h>

#include <new>

namespace {

constexpr int kStep = 10000;

// Never returns, so a caller with a started z_stream must end it first, or zlib's memory would
// leak.
[[noreturn]] void Fail(const QString& what)
{
    WriteLog("TCompressionTools", LOG_ERROR, what);
    throw EMelomark(what);
}

} // namespace

QByteArray TCompressionTools::Compress(const QByteArray& data)
{
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK)
        Fail(QStringLiteral("Compression could not start: %1").arg(QString::fromLatin1(zs.msg ? zs.msg : "")));
    QByteArray out;
    char buf[kStep];
    qsizetype pos = 0;
    int rc = Z_OK;
    try {
        do {
            const qsizetype chunk = qMin<qsizetype>(kStep, data.size() - pos);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + pos));
            zs.avail_in = uInt(chunk);
            pos += chunk;
            // The last chunk must carry Z_FINISH, or the stream gets no end. 25000 bytes go in as
            // 10000, 10000 and 5000, the third with Z_FINISH; empty data gets it at once and still
            // yields a valid stream.
            const int flush = pos >= data.size() ? Z_FINISH : Z_NO_FLUSH;
            // A full output buffer means deflate may hold more, so it is called again until it
            // leaves room.
            do {
                zs.next_out = reinterpret_cast<Bytef*>(buf);
                zs.avail_out = sizeof buf;
                rc = deflate(&zs, flush);
                if (rc == Z_STREAM_ERROR)
                    break;
                out.append(buf, qsizetype(sizeof buf - zs.avail_out));
            } while (zs.avail_out == 0);
        } while (pos < data.size() && rc != Z_STREAM_ERROR);
    } catch (const std::bad_alloc&) {
        // Fail throws the error in its place.
        deflateEnd(&zs);
        Fail(QStringLiteral("Out of memory while compressing %1 bytes").arg(data.size()));
    }
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        Fail(QStringLiteral("Compression failed (zlib code %1)").arg(rc));
    return out;
}

QByteArray TCompressionTools::Decompress(const QByteArray& data)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK)
        Fail(QStringLiteral("Decompression could not start"));
    QByteArray out;
    char buf[kStep];
    qsizetype pos = 0;
    int rc = Z_OK;
    try {
        while (rc != Z_STREAM_END) {
            // New input is loaded only when the last chunk is used up; a call that stopped because
            // buf was full continues with the rest.
            if (zs.avail_in == 0) {
                if (pos >= data.size())
                    break;
                const qsizetype chunk = qMin<qsizetype>(kStep, data.size() - pos);
                zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + pos));
                zs.avail_in = uInt(chunk);
                pos += chunk;
            }
            zs.next_out = reinterpret_cast<Bytef*>(buf);
            zs.avail_out = sizeof buf;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                const QString msg = QString::fromLatin1(zs.msg ? zs.msg : "invalid data");
                inflateEnd(&zs);
                Fail(QStringLiteral("Compressed data is corrupt: %1").arg(msg));
            }
            out.append(buf, qsizetype(sizeof buf - zs.avail_out));
            // Checked after each step, so a small input that inflates hugely is stopped at most
            // one buffer (10000 bytes) past the limit.
            if (out.size() > MaxDecompressedSize) {
                inflateEnd(&zs);
                Fail(QStringLiteral("Decompressed data exceeds %1 bytes").arg(MaxDecompressedSize));
            }
            if (rc == Z_BUF_ERROR && zs.avail_in == 0 && pos >= data.size())
                break;
        }
    } catch (const std::bad_alloc&) {
        // Fail throws the error in its place.
        inflateEnd(&zs);
        Fail(QStringLiteral("Out of memory while decompressing"));
    }
    inflateEnd(&zs);
    // Input that ran out before the stream's end lands here, empty input included.
    if (rc != Z_STREAM_END)
        Fail(QStringLiteral("Compressed data is truncated (%1 bytes read)").arg(data.size()));
    return out;
}

void TCompressionTools::CompressStream(QByteArray& stream, qsizetype pos)
{
    // Assigned only once Compress has returned, so an error leaves stream unchanged.
    stream = Compress(pos > 0 ? stream.mid(pos) : stream);
}

void TCompressionTools::DecompressStream(QByteArray& stream, qsizetype pos)
{
    stream = Decompress(pos > 0 ? stream.mid(pos) : stream);
}

QByteArray TCompressionTools::CompressToBase64(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray b64 = Compress(text).toBase64();
    QByteArray out;
    // Two bytes for every 76 characters is size / 38: 200 characters need two breaks, 4 bytes, and
    // 5 + 2 are reserved.
    out.reserve(b64.size() + b64.size() / 38 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            out.append("\r\n");
        out.append(b64.mid(i, 76));
    }
    return out;
}

QByteArray TCompressionTools::DecompressFromBase64(const QByteArray& text)
{
    // Mirrors CompressToBase64, which leaves empty text empty; Decompress would raise on it.
    if (text.isEmpty())
        return {};
    QByteArray clean;
    clean.reserve(text.size());
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
            clean.append(c);
    }
    return Decompress(QByteArray::fromBase64(clean));
}
