// Bad input: every case gets its decided code, without hanging or crashing.
#include "test_decode_fixtures.h"

#include "common/TestEnv.h"
#include "core/audio/decode/AudioStream.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

using namespace mmkaudio;
using namespace decodetest;

namespace {

// The file is closed when f goes out of scope at the return, so its bytes are on disk before the
// caller opens the returned path. That lets the calls stand directly inside a table of cases or an
// argument list.
QString WriteBytes(const QString& dir, const QString& name, const QByteArray& data)
{
    const QString p = dir + QLatin1Char('/') + name;
    QFile f(p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data);
    return p;
}

// The seed is fixed by the caller and std::mt19937 gives the same sequence everywhere, so a
// failing input can be produced again from its seed.
QByteArray RandomBytes(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(gen() & 0xff);
    return b;
}

// An unreadable or missing file gives an empty array, so callers have to check for that before
// cutting or damaging the bytes.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Opens and, when that works, decodes, seeks and reads FFT blocks to the end.
int Exercise(const QString& path)
{
    TAudioStreamPtr s = OpenAudioFile(path);
    if (!s)
        return AudioLastError();
    // Samples are interleaved, so 4096 frames of a stereo stream need 8192 floats.
    std::vector<float> buf(size_t(4096) * s->Channels());
    // Both 0 and a negative count end the loop. A stream that kept returning frames for broken
    // input would hang the test here.
    while (s->ReadFloatFrames(buf.data(), 4096) > 0) {
    }
    // The FFT is taken from the middle, for instance frame 44100 of 88200, after the stream has
    // already run to its end. The lower bound of 0 covers a length that is reported as negative.
    s->SetPositionFrames(qMax<qint64>(0, s->GetLengthFrames() / 2));
    std::vector<float> fft(size_t(1024) * s->Channels());
    s->GetFFT(fft.data(), 2048, true);
    // A result of 0 says only that the file opened; how far decoding got is not reported.
    return 0;
}

} // namespace

TEST(DecodeBadInput, RefusalsCarryTheDecidedCodes)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("bad"));
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
                                         "0000000d4944415478da63f8ffff3f0005fe02fea7d6a4ac0000000049454e44ae426082");
    // A WAV whose format tag names no codec FFmpeg knows.
    QByteArray noCodec = QByteArray::fromHex("524946460000000057415645666d74201000000077770200"
                                             "44ac000010b1020004001000646174610010000000");
    noCodec += QByteArray(4096, '\0');
    struct TCase { QString path; int code; };
    // The files are written while this table is initialised, so all of them exist before the first
    // one is opened.
    const TCase cases[] = {
        {dir + QStringLiteral("/missing.mp3"), AE_FILEOPEN},
        {WriteBytes(dir, QStringLiteral("empty.mp3"), QByteArray()), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("empty.flac"), QByteArray()), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("random.mp3"), RandomBytes(20000, 7)), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("random.flac"), RandomBytes(20000, 8)), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("text.mp3"), QByteArray("This is not music at all.\n").repeated(200)), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("text.flac"), QByteArray("fLaC is how it starts, but no more.\n").repeated(50)), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("picture.mp3"), png), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("picture.flac"), png), AE_FORMAT},
        {WriteBytes(dir, QStringLiteral("nocodec.wav"), noCodec), AE_CODEC},
        {dir, AE_FILEOPEN}, // a folder
        {QStringLiteral("/dev/null"), AE_FILEOPEN},
        {QString(), AE_FILEOPEN},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Many neighbouring cases expect AE_FORMAT, so a code left over from the previous case
        // could pass for the right one without this reset.
        SetAudioLastError(0);
        EXPECT_FALSE(OpenAudioFile(c.path));
        EXPECT_EQ(AudioLastError(), c.code);
    }
}

TEST(DecodeBadInput, FifoIsRefusedWithoutBlocking)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("fifo"));
    const QString fifo = dir + QStringLiteral("/pipe.mp3");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would block the whole test. mkfifo also fails on an existing name, which is why the
    // folder has to be fresh.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(OpenAudioFile(fifo));
    EXPECT_EQ(AudioLastError(), AE_FILEOPEN);
}

TEST(DecodeBadInput, TruncatedAndCorruptedFilesDecodeWhatIsThere)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("broken"));
    for (const char* f : {"flac16.flac", "lame.mp3", "vorbis.ogg", "aac.m4a", "src.wav", "opus.opus"}) {
        SCOPED_TRACE(f);
        const QByteArray whole = FileBytes(Fixture(QLatin1String(f)));
        // Fixture gives an empty path for a file that was not generated, which ends the test here
        // instead of exercising empty data.
        ASSERT_FALSE(whole.isEmpty());
        // Cut in the middle: what is there decodes, and the stream ends.
        const QString cut = WriteBytes(dir, QStringLiteral("cut-") + QLatin1String(f), whole.left(whole.size() / 2));
        // Half a file may also be refused: an MP4 that keeps its index at the end has lost it
        // after the cut.
        const int code = Exercise(cut);
        EXPECT_TRUE(code == 0 || code == AE_FORMAT) << code;
        // Garbage in the middle: broken packets are skipped.
        QByteArray bad = whole;
        // The noise overwrites 2000 bytes rather than being inserted, so everything after it keeps
        // its offset.
        const QByteArray noise = RandomBytes(2000, 11);
        bad.replace(bad.size() / 2, noise.size(), noise);
        EXPECT_EQ(Exercise(WriteBytes(dir, QStringLiteral("bad-") + QLatin1String(f), bad)), 0);
        // Only the first bytes: refused, not hung.
        const int head = Exercise(WriteBytes(dir, QStringLiteral("head-") + QLatin1String(f), whole.left(100)));
        // With 100 bytes either outcome is fine, opened or refused, as long as the code does not
        // claim that the file could not be opened.
        EXPECT_NE(head, AE_FILEOPEN);
    }
}

TEST(DecodeBadInput, TruncatedWavReportsTheFramesItHas)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("cutwav"));
    const QByteArray whole = FileBytes(Fixture(QStringLiteral("src.wav")));
    // This keeps the 44-byte header, 4000 frames of 4 bytes (16-bit stereo) and 3 stray bytes,
    // 16047 in all. The header still announces 88200 frames, and the incomplete last frame must
    // not be counted.
    const QString cut = WriteBytes(dir, QStringLiteral("cut.wav"), whole.left(44 + 4000 * 4 + 3));
    TPcm dec;
    ASSERT_TRUE(DecodeAll(cut, dec));
    EXPECT_EQ(dec.frames(), 4000);
}
