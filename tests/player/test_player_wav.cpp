// Conversion to 16-bit stereo 44,100 Hz PCM (WAV or CD-sector raw) and the
// WAV header helpers.
#include "PlayerFixture.h"

#include <QBuffer>
#include <QtEndian>

namespace {

// Converts generated sources with ConvertToWav and reads the result back from disk to check header
// fields, length, padding and sample data. ReadAll fetches the bytes and ReadHeader decodes them
// into this struct, whose zero defaults stand for a header that could not be read. The failure
// tests cover sources that cannot be opened and targets that cannot be created. The last test
// drives the two header helpers directly on a memory buffer.
struct WavHeader {
    QByteArray riff, wave, fmt, data;
    quint32 riffSize = 0, fmtSize = 0, rate = 0, byteRate = 0, dataSize = 0;
    quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
};

// Reads fixed offsets and does not walk the chunks, so it fits only a 16-byte fmt chunk followed
// directly by the data chunk. Input shorter than 44 bytes returns the empty defaults, which makes
// the callers' comparisons fail instead of reading past the end.
WavHeader ReadHeader(const QByteArray& b)
{
    WavHeader h;
    if (b.size() < 44)
        return h;
    const char* p = b.constData();
    h.riff = b.mid(0, 4);
    h.riffSize = qFromLittleEndian<quint32>(p + 4);
    h.wave = b.mid(8, 4);
    h.fmt = b.mid(12, 4);
    h.fmtSize = qFromLittleEndian<quint32>(p + 16);
    h.format = qFromLittleEndian<quint16>(p + 20);
    h.channels = qFromLittleEndian<quint16>(p + 22);
    h.rate = qFromLittleEndian<quint32>(p + 24);
    h.byteRate = qFromLittleEndian<quint32>(p + 28);
    h.blockAlign = qFromLittleEndian<quint16>(p + 32);
    h.bits = qFromLittleEndian<quint16>(p + 34);
    h.data = b.mid(36, 4);
    h.dataSize = qFromLittleEndian<quint32>(p + 40);
    return h;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(PlayerFixture, ConvertToWavMakesStereo44100WithSizesAndPadding)
{
    struct Case {
        const char* what;
        int rate, channels;
        double seconds;
    } cases[] = {
        {"mono 22,050 Hz through the mixer", 22050, 1, 1.3},
        {"stereo 48,000 Hz resampled", 48000, 2, 1.1},
        {"stereo 44,100 Hz copied", 44100, 2, 1.0},
    };
    for (const auto& c : cases) {
        const QString src = Wav(QStringLiteral("src%1.wav").arg(c.rate), c.seconds, ptest::Sine(440, 0.5f, c.rate), c.rate,
                                c.channels, false);
        const QString dst = m_dir + QStringLiteral("/out%1.wav").arg(c.rate);
        ASSERT_TRUE(TBassAccess::ConvertToWav(src, dst, true)) << c.what;
        const QByteArray b = ReadAll(dst);
        const WavHeader h = ReadHeader(b);
        EXPECT_EQ(h.riff, QByteArray("RIFF")) << c.what;
        EXPECT_EQ(h.wave, QByteArray("WAVE"));
        EXPECT_EQ(h.fmt, QByteArray("fmt "));
        EXPECT_EQ(h.fmtSize, 16u);
        EXPECT_EQ(h.format, 1);
        EXPECT_EQ(h.channels, 2) << c.what;
        EXPECT_EQ(h.rate, 44100u) << c.what;
        EXPECT_EQ(h.blockAlign, 4);
        EXPECT_EQ(h.byteRate, 4u * 44100u);
        EXPECT_EQ(h.bits, 16);
        EXPECT_EQ(h.data, QByteArray("data"));
        EXPECT_EQ(h.dataSize, quint32(b.size() - 44)) << c.what;
        EXPECT_EQ(h.riffSize, quint32(b.size() - 8)) << c.what;
        // A CD sector of 2352 bytes holds 588 frames of 4 bytes. One second is exactly 75 sectors
        // and needs no padding, whereas 1.3 seconds are 57,330 frames or 97.5 sectors and grow to
        // 98.
        EXPECT_EQ(h.dataSize % 2352, 0u) << c.what;
        const qint64 frames = qint64(std::llround(c.seconds * 44100));
        // Resampling may round the length by one frame, hence the slack of 1 on both sides; beyond
        // that, less than one sector may be added.
        EXPECT_GE(qint64(h.dataSize) / 4, frames - 1) << c.what << ": nothing lost";
        EXPECT_LT(qint64(h.dataSize) / 4, frames + 588 + 1) << c.what << ": only padding added";
    }
}

TEST_F(PlayerFixture, ConvertToWavCopies44100StereoSampleForSample)
{
    // The values cover -1.0 to 1.0 and differ between left and right, so swapped channels or a
    // shifted start would show.
    const QString src = Wav(QStringLiteral("s.wav"), 0.5, [](int64_t f, int c) { return float(((f * 37 + c * 11) % 2001) - 1000) / 1000.0f; },
                            44100, 2, false);
    const QString dst = m_dir + QStringLiteral("/raw.pcm");
    ASSERT_TRUE(TBassAccess::ConvertToWav(src, dst, false));
    // The source already has the target's format, so its bytes after the 44-byte header can be
    // compared directly. Half a second is 88,200 bytes or 37.5 sectors, which leaves 1176 zero
    // bytes at the end.
    const QByteArray in = ReadAll(src).mid(44);
    const QByteArray out = ReadAll(dst);
    EXPECT_EQ(out.size() % 2352, 0);
    ASSERT_GE(out.size(), in.size());
    EXPECT_EQ(out.left(in.size()), in) << "headerless output is the raw samples";
    EXPECT_EQ(out.mid(in.size()), QByteArray(out.size() - in.size(), '\0')) << "then zero padding";
}

// Covers a missing file and an existing one without audio. In both cases the target must not
// appear, so the source has to be opened before the target is created.
TEST_F(PlayerFixture, ConvertToWavOfAnUnopenableSourceCreatesNothing)
{
    const QString dst = m_dir + QStringLiteral("/never.wav");
    EXPECT_FALSE(TBassAccess::ConvertToWav(m_dir + QStringLiteral("/missing.flac"), dst, true));
    EXPECT_FALSE(QFile::exists(dst));
    const QString junk = m_dir + QStringLiteral("/junk.mp3");
    {
        // The inner scope closes the file, so its bytes are written out before the conversion
        // reads it.
        QFile f(junk);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("not audio").repeated(500));
    }
    EXPECT_FALSE(TBassAccess::ConvertToWav(junk, dst, false));
    EXPECT_FALSE(QFile::exists(dst));
}

// A bad source returns false, but a target that cannot be created throws, so callers have to
// handle both.
TEST_F(PlayerFixture, ConvertToWavRaisesWhenTheTargetCannotBeCreated)
{
    const QString src = Wav(QStringLiteral("s.wav"), 0.2, ptest::Constant(0.1f), 44100, 2, false);
    EXPECT_ANY_THROW(TBassAccess::ConvertToWav(src, m_dir + QStringLiteral("/no/such/folder/x.wav"), true));
}

TEST_F(PlayerFixture, WavHeaderHelpers)
{
    const QString src = Wav(QStringLiteral("m.wav"), 0.1, ptest::Constant(0.1f), 22050, 1, false);
    auto stream = mmkaudio::OpenAudioFile(src, mmkaudio::TSampleFormat::Int16);
    ASSERT_TRUE(stream);
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    TBassAccess::WriteWavHeader(buf, *stream);
    WavHeader h = ReadHeader(buf.data());
    // The header describes the stream as it is, not the 44,100 Hz stereo of ConvertToWav: one
    // 16-bit channel makes 2 bytes a frame, and 22,050 frames make 44,100 bytes a second.
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.rate, 22050u);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.byteRate, 44100u);
    EXPECT_EQ(h.riffSize, 0u);
    EXPECT_EQ(h.dataSize, 0u);
    // The sizes stay 0 until this call derives them from the buffer's length: 44 - 8 = 36 for RIFF
    // and 44 - 44 = 0 for the data.
    TBassAccess::FinishWavHeader(buf);
    h = ReadHeader(buf.data());
    EXPECT_EQ(h.riffSize, 36u) << "a file holding only a header";
    EXPECT_EQ(h.dataSize, 0u);
    // The data must start right after the header, wherever the previous call left the position.
    // Finishing a second time then updates both sizes: 1044 - 8 and 1044 - 44.
    buf.seek(44);
    buf.write(QByteArray(1000, '\x01'));
    TBassAccess::FinishWavHeader(buf);
    h = ReadHeader(buf.data());
    EXPECT_EQ(h.riffSize, 1036u);
    EXPECT_EQ(h.dataSize, 1000u);
}
