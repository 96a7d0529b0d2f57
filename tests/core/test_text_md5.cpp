/*
 * Checks the MD5 code against published vectors and against Qt's own MD5 as an independent
 * reference. Small helpers supply predictable bytes, write them to disk and compute the expected
 * digest, so a test states only how the data is fed in. The tests then go from memory to wide
 * texts, files and streams, including input that cannot be read.
 */
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "core/FastMD5.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Md5Upper(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper();
}

// The QFile closes when the function returns, so the bytes are on disk before a caller hashes the
// path. EXPECT is used because ASSERT needs a function that returns void.
QString WriteFile(const QString& name, const QByteArray& data)
{
    const QString path = mmktest::FreshDir(QStringLiteral("md5")) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// Byte i is (i * 131 + 7) mod 256, so the data starts 7, 138, 13. As 131 is odd, values repeat
// only after 256 bytes, and a shifted or dropped byte changes the digest.
QByteArray Pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + 7) & 0xFF);
    return b;
}

} // namespace

TEST(FastMD5, RfcVectors)
{
    struct Case { const char* text; const char* digest; };
    // The last text has 80 bytes, so it runs past the first 64-byte block.
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) {
        TFastMD5 md5;
        md5.UpdateAnsiString(QByteArray(c.text));
        EXPECT_EQ(md5.DigestHex(), QByteArray(c.digest)) << c.text;
    }
}

TEST(FastMD5, IncrementalInAnyPiecesAndRepeatedFinal)
{
    const QByteArray data = Pattern(1000);
    // Every split point across the 55/56/64-byte padding boundaries.
    for (int split : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 999, 1000}) {
        TFastMD5 md5;
        // Splits 0 and 1000 make one of the two calls an empty update, which must leave the digest
        // unchanged.
        md5.Update(data.constData(), size_t(split));
        md5.Update(data.constData() + split, size_t(data.size() - split));
        EXPECT_EQ(md5.DigestHex(), Md5Upper(data)) << split;
    }
    TFastMD5 md5;
    md5.UpdateAnsiString(data.left(100));
    const QByteArray first = md5.DigestHex();
    EXPECT_EQ(first, Md5Upper(data.left(100)));
    EXPECT_EQ(md5.DigestHex(), first);                 // no new data: the same digest
    // Asking for a digest must not end the running sum: 900 more bytes follow the first 100, and
    // the result covers all 1000.
    md5.UpdateAnsiString(data.mid(100));
    EXPECT_EQ(md5.DigestHex(), Md5Upper(data));        // all data so far
    md5.Reset();
    EXPECT_EQ(md5.DigestHex(), QByteArray("D41D8CD98F00B204E9800998ECF8427E"));
    // Padding needs one marker byte and eight length bytes, so 55 bytes still fit one block and 56
    // need a second. Lengths 50 to 69 cover that step and the full block at 64.
    for (int len = 50; len < 70; ++len) {
        TFastMD5 m;
        for (int i = 0; i < len; ++i)
            m.UpdateByte(quint8(data[i]));
        EXPECT_EQ(m.DigestHex(), Md5Upper(data.left(len))) << len;
    }
}

TEST(FastMD5, WideTextsUseTwoBytesPerCharacter)
{
    const QString text = QString::fromUtf8("Müller");
    QByteArray utf16;
    for (QChar c : text) {
        // Low byte first: "ü" is U+00FC and gives FC 00.
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(WideStringMD5Hex(text).toLatin1(), Md5Upper(utf16));
    EXPECT_NE(WideStringMD5Hex(QStringLiteral("abc")).toLatin1(), Md5Upper("abc"));
    // An empty text gives an empty result, while an empty file gives the digest of zero bytes.
    EXPECT_EQ(WideStringMD5Hex(QString()), QString());
}

TEST(FastMD5, FileDigestsWithMaximum)
{
    const QByteArray data = Pattern(25000);
    const QString path = WriteFile(QStringLiteral("data.bin"), data);
    TFastMD5 md5;
    struct Case { qint64 max; int bytes; };
    // A maximum of 0 means the whole file, and one beyond the end stops at the end. One md5 object
    // serves every case without Reset, so FileDigestHex must not carry over earlier data.
    const Case cases[] = {{0, 25000}, {1, 1}, {10240, 10240}, {10241, 10241}, {20480, 20480}, {25000, 25000}, {999999, 25000}};
    for (const Case& c : cases)
        EXPECT_EQ(md5.FileDigestHex(path, c.max), Md5Upper(data.left(c.bytes))) << c.max;
    EXPECT_EQ(FileMD5Hex(path).toLatin1(), Md5Upper(data));
    // The extra bytes are hashed after the file's content.
    EXPECT_EQ(FileMD5Hex(path, "extra").toLatin1(), Md5Upper(data + "extra"));
    // A file of exactly one block.
    const QString exact = WriteFile(QStringLiteral("exact.bin"), data.left(10240));
    EXPECT_EQ(FileMD5Hex(exact).toLatin1(), Md5Upper(data.left(10240)));
    const QString empty = WriteFile(QStringLiteral("empty.bin"), QByteArray());
    EXPECT_EQ(FileMD5Hex(empty), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST(FastMD5, MissingAndUnreadableFiles)
{
    const QString missing = mmktest::FreshDir(QStringLiteral("md5missing")) + QStringLiteral("/none.bin");
    // FileMD5Hex reports a missing file, an empty path and a folder as an empty text; UpdateFile
    // throws instead.
    EXPECT_EQ(FileMD5Hex(missing), QString());
    EXPECT_EQ(FileMD5Hex(QString()), QString());
    EXPECT_EQ(FileMD5Hex(mmktest::FreshDir(QStringLiteral("md5folder"))), QString());
    TFastMD5 md5;
    try {
        md5.UpdateFile(missing);
        FAIL() << "no error for a missing file";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot create file %1").arg(missing));
    }
    // A file removed while it is open still reads to its end on Linux.
    const QByteArray data = Pattern(30000);
    const QString path = WriteFile(QStringLiteral("vanish.bin"), data);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile::remove(path);
    TFastMD5 s;
    s.UpdateStream(f);
    EXPECT_EQ(s.DigestHex(), Md5Upper(data));
}

TEST(FastMD5, StreamsFromTheirPosition)
{
    const QByteArray data = Pattern(30000);
    QBuffer buffer;
    buffer.setData(data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(100);
    TFastMD5 md5;
    // Reading starts at the current position, so this covers bytes 100 to 20099.
    md5.UpdateStream(buffer, 20000);
    EXPECT_EQ(md5.DigestHex(), Md5Upper(data.mid(100, 20000)));
    // A write-only device cannot be read: an error, not a silent partial digest.
    QBuffer sink;
    ASSERT_TRUE(sink.open(QIODevice::WriteOnly));
    TFastMD5 bad;
    EXPECT_THROW(bad.UpdateStream(sink), EMelomark);
}
