#pragma once
// zlib compression of memory buffers and texts (RFC 1950 format, level 9).
#include <QByteArray>

class TCompressionTools {
public:
    // Replace the buffer's content from position pos on with its compressed
    // (or decompressed) form; the bytes before pos are dropped, as a stream
    // read from its current position would be.
    static void CompressStream(QByteArray& stream, qsizetype pos = 0);
    // Raises EMelomark on corrupt or truncated input.
    static void DecompressStream(QByteArray& stream, qsizetype pos = 0);

    static QByteArray Compress(const QByteArray& data);
    static QByteArray Decompress(const QByteArray& data);

    // Compressed and MIME Base64 encoded, CR LF after every 76 characters.
    static QByteArray CompressToBase64(const QByteArray& text);
    // Characters outside the Base64 alphabet (line breaks) are skipped.
    static QByteArray DecompressFromBase64(const QByteArray& text);

    // Inflated output beyond this raises instead of exhausting memory.
    static constexpr qsizetype MaxDecompressedSize = qsizetype(1) << 30;
};
