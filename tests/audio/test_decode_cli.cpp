// The decoding side through mmkcli, as scripts and reviewers reach it.
#include "test_decode_fixtures.h"

#include "common/TestEnv.h"
#include "core/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace decodetest;
using mmktest::Mmkcli;

// The source is 2 seconds at 44100 Hz, so frames=88200 also shows that the padding added by the
// MP3 encoder is trimmed. The length is in bytes of 32-bit float stereo: 88200 * 2 * 4 = 705600.
TEST(DecodeCli, InfoPrintsTheStreamFormat)
{
    const auto r = Mmkcli({QStringLiteral("audio"), QStringLiteral("info"), Fixture(QStringLiteral("lame.mp3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* line : {"rate=44100", "channels=2", "frames=88200", "exact=True", "length=705600", "seconds=2.000000"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << "\n" << r.out.toStdString();
}

TEST(DecodeCli, DecodeWritesTheReferenceSamples)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("cli"));
    const QString out = dir + QStringLiteral("/out.raw");
    const auto r = Mmkcli({QStringLiteral("audio"), QStringLiteral("decode"), Fixture(QStringLiteral("flac16.flac")), out,
                           QStringLiteral("--s16")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The reference was decoded from the same FLAC file by the flac tool, so the comparison does
    // not depend on the decoder under test.
    QFile a(out), b(Fixture(QStringLiteral("flac16.raw")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
    // The first line of output is the byte count: 88200 frames * 2 channels * 2 bytes = 352800.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("352800\n")));
    // Through the mixer from a byte position: 48 kHz becomes 44.1 kHz stereo.
    const auto m = Mmkcli({QStringLiteral("audio"), QStringLiteral("decode"), Fixture(QStringLiteral("s48.wav")), out,
                           QStringLiteral("--mixer"), QStringLiteral("--from-byte"), QStringLiteral("8000")});
    ASSERT_EQ(m.exitCode, 0) << m.err.toStdString();
    // The byte position counts in the mixer's output, where a float stereo frame takes 8 bytes.
    // One second gives 44100 frames, and 8000 / 8 = 1000 of them are skipped, which leaves 43100.
    EXPECT_TRUE(m.out.contains(QStringLiteral("frames=43100")));
    EXPECT_EQ(QFileInfo(out).size(), 43100 * 8);
}

TEST(DecodeCli, FftAndBpm)
{
    const auto f = Mmkcli({QStringLiteral("audio"), QStringLiteral("fft"), Fixture(QStringLiteral("src.wav")), QStringLiteral("2048")});
    ASSERT_EQ(f.exitCode, 0) << f.err.toStdString();
    QStringList lines = f.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line with the number of bytes comes first, then one line for each of the 2048 / 2 bins.
    // The byte count is 2048 frames * 8 bytes = 16384.
    ASSERT_EQ(lines.size(), 1 + 1024);
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("16384"));
    int peak = 0;
    // The comparison is strict, so the lowest bin wins a tie.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].toDouble() > lines[peak].toDouble())
            peak = i;
    // The tone in src.wav is 1000 Hz and a bin is 44100 / 2048 = 21.53 Hz wide, so the peak
    // belongs at 1000 / 21.53 = 46.4, in bin 46.
    EXPECT_EQ(peak, 46);
    const auto pc = Mmkcli({QStringLiteral("audio"), QStringLiteral("fft"), Fixture(QStringLiteral("src.wav")), QStringLiteral("256"),
                            QStringLiteral("--per-channel"), QStringLiteral("--at-byte"), QStringLiteral("80000")});
    ASSERT_EQ(pc.exitCode, 0) << pc.err.toStdString();
    // value(1) is the first bin line after the byte count; a single separator means two columns,
    // one for each stereo channel.
    EXPECT_EQ(pc.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(1).count(QLatin1Char('|')), 1);

    const auto b = Mmkcli({QStringLiteral("audio"), QStringLiteral("bpm"), Fixture(QStringLiteral("click120.wav")), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("150"), QStringLiteral("0")});
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    // The upper limit was passed as 0 and is expected to come back as 200.
    EXPECT_TRUE(b.out.contains(QStringLiteral("low=150\nhigh=200")));
    // 120 lies below the range and is doubled into it.
    EXPECT_NEAR(b.out.section(QLatin1Char('\n'), 0, 0).toDouble(), 240.0, 2.0);
}

TEST(DecodeCli, FailuresExitNonZeroWithTheCode)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("clibad"));
    QFile t(dir + QStringLiteral("/text.flac"));
    t.open(QIODevice::WriteOnly);
    t.write("no audio here\n");
    // Closing flushes the text, which the separate mmkcli process could otherwise miss.
    t.close();
    struct TCase { QStringList args; const char* text; };
    // The cases are a missing file, a file without audio, an FFT size of 1000 where the tests
    // above use powers of two, and a start position far behind the 705600 bytes that src.wav
    // decodes to.
    const TCase cases[] = {
        {{QStringLiteral("audio"), QStringLiteral("info"), dir + QStringLiteral("/missing.mp3")}, "(code 2)"},
        {{QStringLiteral("audio"), QStringLiteral("info"), t.fileName()}, "(code 41)"},
        {{QStringLiteral("audio"), QStringLiteral("fft"), Fixture(QStringLiteral("src.wav")), QStringLiteral("1000")}, "(code 20)"},
        {{QStringLiteral("audio"), QStringLiteral("decode"), Fixture(QStringLiteral("src.wav")), dir + QStringLiteral("/o.raw"),
          QStringLiteral("--from-byte"), QStringLiteral("999999999")}, "(code 7)"},
    };
    for (const TCase& c : cases) {
        const auto r = Mmkcli(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.text))) << r.err.toStdString();
        // Exactly one line break means the error is a single line, with no usage text or second
        // message after it.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
    }
}

// FFmpeg's complaints about a damaged file reach the program's log, each text
// once however often the decoder repeats it, and none goes to standard error.
TEST(DecodeCli, FFmpegMessagesGoToTheLogOnceEach)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ffmpeglog"));
    QFile in(Fixture(QStringLiteral("lame.mp3")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // The last hole ends at byte 24600, so with this size every replacement stays inside the file
    // and leaves its length unchanged.
    ASSERT_GT(bytes.size(), 30000);
    // Three holes in the frames: the decoder misses a header at each.
    for (const int at : {8000, 16000, 24000})
        bytes.replace(at, 600, QByteArray(600, '\0'));
    const QString damaged = dir + QStringLiteral("/damaged.mp3");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    // The log is read anew on each call, as UTF-16 with two bytes to a character. A log that does
    // not exist yet counts as empty, so the offset taken below is then 0.
    auto logText = [] {
        QFile f(LogFileName());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray b = f.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
    };
    // The offset is in characters, and cutting the later text there leaves just what this run
    // appended.
    const qsizetype before = logText().size();
    const auto r = Mmkcli({QStringLiteral("audio"), QStringLiteral("decode"), damaged, dir + QStringLiteral("/o.raw")});
    // Damaged frames are not a failure: the command still has to finish with 0.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("mp3"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("Header missing"))) << r.err.toStdString();
    const QString added = logText().mid(before);
    // Three holes give three equal complaints, and just one entry may appear.
    EXPECT_EQ(added.count(QStringLiteral("\tFFmpeg\t[mp3float] Header missing")), 1) << added.toStdString();
    // FFmpeg puts the address of its context into the message prefix. It has to be removed, since
    // texts that differ only in the address would not be recognised as repeats.
    EXPECT_FALSE(added.contains(QLatin1String(" @ 0x"))) << added.toStdString();
}
