#pragma once
// MD5 digests (RFC 1321) of buffers, texts, streams and files, as 32 upper-case
// hexadecimal characters. The library keeps them for duplicate detection and the
// web caches name their entries by them.
#include <QByteArray>
#include <QString>
#include <cstddef>

class QIODevice;

class TCustomMD5 {
protected:
    quint32 m_digest[4] = {};    // the digest last produced by Final
    quint32 m_state[4] = {};     // chaining values A, B, C, D
    quint32 m_bitCount[2] = {};  // message bits so far, low word first
    quint8 m_buffer[64] = {};    // bytes not yet processed
    int m_buffered = 0;
    bool m_changed = true;       // data was added since the last Final
};

class TFastMD5 : public TCustomMD5 {
public:
    TFastMD5();
    void Init();
    void Reset() { Init(); }

    void Update(const void* data, std::size_t length);
    void UpdateByte(quint8 b) { Update(&b, 1); }
    void UpdateAnsiString(const QByteArray& s) { Update(s.constData(), std::size_t(s.size())); }
    // UTF-16LE, two bytes per character.
    void UpdateWideString(const QString& s);
    // maxBytes 0 means all. Throws EMelomark "Cannot create file %s" when the file
    // cannot be opened and "Cannot read file %s" when reading fails part-way (a
    // digest of part of a file must not pass for the file's digest).
    void UpdateFile(const QString& fileName, qint64 maxBytes = 0);
    // From the stream's current position; the same rules.
    void UpdateStream(QIODevice& stream, qint64 maxBytes = 0);

    // The 16-byte digest of everything added so far. The running state stays, so
    // more data may follow and Final be called again.
    QByteArray Final();
    // Final as 32 upper-case hexadecimal characters.
    QByteArray DigestHex();
    // Init, UpdateFile, DigestHex.
    QByteArray FileDigestHex(const QString& fileName, qint64 maxBytes = 0);

private:
    void ReadAll(QIODevice& device, qint64 maxBytes, const QString& what);
};

// The digest of the whole file followed by the bytes of extra; empty when the
// file does not exist or cannot be read (logged).
QString FileMD5Hex(const QString& fileName, const QByteArray& extra = QByteArray());
// The digest of the text's UTF-16LE bytes; empty for an empty text.
QString WideStringMD5Hex(const QString& text);
