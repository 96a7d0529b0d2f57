// The player's mmkcli commands and calls.
#include "PlayerFixture.h"

#include <QProcess>
#include <QtEndian>

using mmktest::Mmkcli;
using mmktest::RunResult;

namespace {

// Parses a WAV file with the plain 44-byte header by reading fixed offsets. Format tag 3 at byte
// 20 means 32-bit float samples; a shorter file or another tag leaves channels at 0 and returns no
// samples. Callers therefore check channels before they index the result, which is interleaved:
// frame n of a stereo file starts at element 2n.
std::vector<float> ReadFloatWav(const QString& path, int& channels)
{
    QFile f(path);
    std::vector<float> out;
    channels = 0;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray b = f.readAll();
    if (b.size() < 44 || qFromLittleEndian<quint16>(b.constData() + 20) != 3)
        return out;
    channels = qFromLittleEndian<quint16>(b.constData() + 22);
    // The integer division drops a trailing partial sample, so the copy below stays within the
    // bytes that were read.
    out.resize(size_t(b.size() - 44) / 4);
    memcpy(out.data(), b.constData() + 44, out.size() * 4);
    return out;
}

} // namespace

// Follows a constant level through the whole command. The gain of -6.0206 dB halves 0.8 to 0.4,
// and volume 50 is applied as 0.5 twice, which leaves 0.4 * 0.25 = 0.1.
TEST_F(PlayerFixture, CliPlaysFastIntoACapture)
{
    const QString f = Wav(QStringLiteral("dc.wav"), 3.0, ptest::Constant(0.8f));
    const QString cap = m_dir + QStringLiteral("/cap.wav");
    const RunResult r = Mmkcli({QStringLiteral("audio"), QStringLiteral("play"), f, QStringLiteral("--clock"), QStringLiteral("fast"),
                                QStringLiteral("--capture"), cap, QStringLiteral("--volume"), QStringLiteral("50"),
                                QStringLiteral("--gain"), QStringLiteral("-6.0206")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("3\ndevice=0\nlength=3.000\n"))) << r.out.toStdString();
    int channels = 0;
    const auto s = ReadFloatWav(cap, channels);
    ASSERT_EQ(channels, 2);
    // Skips the silence captured before the title starts, looking at the left channel. A capture
    // that is silent throughout leaves first at the end of the data, and the size check then fails
    // before anything is indexed.
    size_t first = 0;
    while (first < s.size() && s[first] == 0.0f)
        first += 2;
    ASSERT_GE(s.size(), first + size_t(3 * 44100 * 2));
    // Samples one second into the sound, away from its start and end.
    EXPECT_NEAR(s[first + 44100 * 2], 0.1f, 1e-4f) << "the device level counts twice";
}

// A tempo of +10 percent plays 10 s in 10 / 1.1 = 9.09 s.
TEST_F(PlayerFixture, CliTempoShortensThePlayingTime)
{
    const QString f = Wav(QStringLiteral("tone.wav"), 10.0, ptest::Sine(1000, 0.5f));
    const QString cap = m_dir + QStringLiteral("/cap.wav");
    const RunResult r = Mmkcli({QStringLiteral("audio"), QStringLiteral("play"), f, QStringLiteral("--clock"), QStringLiteral("fast"),
                                QStringLiteral("--capture"), cap, QStringLiteral("--tempo"), QStringLiteral("10")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    int channels = 0;
    const auto s = ReadFloatWav(cap, channels);
    // The captured sound ends where the title ended (silence follows until the poll saw it).
    size_t last = 0;
    // Keeps the last frame louder than 0.01. Single samples near the sine's zero crossings fall
    // below that but do not matter, because a later loud one overwrites the result.
    for (size_t i = 0; i < s.size(); i += 2)
        if (std::fabs(s[i]) > 0.01f)
            last = i / 2;
    EXPECT_NEAR(double(last) / 44100.0, 9.09, 0.05);
}

TEST_F(PlayerFixture, CliPlayOfABadFileFailsWithTheCode)
{
    const RunResult r = Mmkcli({QStringLiteral("audio"), QStringLiteral("play"), m_dir + QStringLiteral("/none.mp3"),
                                QStringLiteral("--clock"), QStringLiteral("fast")});
    EXPECT_NE(r.exitCode, 0);
    // Code 2 is the one whose text is "Can't open the file". The message is expected on the error
    // stream, not in the normal output.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Die Datei kann nicht wiedergegeben werden. Fehlercode: 2"))) << r.err.toStdString();
    const RunResult bad = Mmkcli({QStringLiteral("audio"), QStringLiteral("play"), m_dir, QStringLiteral("--clock"), QStringLiteral("slow")});
    EXPECT_NE(bad.exitCode, 0);
}

TEST_F(PlayerFixture, CliDevicesOnSimulatedHardware)
{
    // The command inherits this variable. "2:2" gives two simulated devices with the second as
    // default, as the expected listing shows.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "2:2");
    const RunResult r = Mmkcli({QStringLiteral("audio"), QStringLiteral("devices")});
    // Unset before the first assertion: a failing ASSERT leaves the function at once and would
    // leave the variable set for later tests.
    qunsetenv("MMK_AUDIO_SIMULATED_DEVICES");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Device 0 is listed although it is not one of the two simulated devices; its driver field is
    // empty, and the last field is filled for the default device alone.
    EXPECT_EQ(r.out, QStringLiteral("0|No sound||enabled|\n1|Simulated device 1|sim1|enabled|\n2|Simulated device 2|sim2|enabled|default\n"));
}

TEST_F(PlayerFixture, CliClassFunctions)
{
    struct Case {
        QStringList args;
        QString out;
    } cases[] = {
        {{QStringLiteral("TBassAccess.GetBassErrorText"), QStringLiteral("26")}, QStringLiteral("Unknown error (Code: 26)\n")},
        {{QStringLiteral("TBassAccess.GetBassErrorText"), QStringLiteral("-1")}, QStringLiteral("Some other mystery error (Code: -1)\n")},
        {{QStringLiteral("TBassAccess.GetBassDeviceCount")}, QStringLiteral("0\n")},
    };
    // With no simulated devices the count is 0, because "No sound" is not counted.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
    for (const auto& c : cases) {
        const RunResult r = Mmkcli(QStringList{QStringLiteral("call")} + c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(QLatin1Char(' ')).toStdString();
    }
    const RunResult ready = Mmkcli({QStringLiteral("call"), QStringLiteral("AudioDeviceReady")});
    qunsetenv("MMK_AUDIO_SIMULATED_DEVICES");
    // The main output is ready on device 0, "No sound"; -2 stands for a pre-listen output without
    // a device.
    EXPECT_EQ(ready.out, QStringLiteral("True\nprelisten=False\ndevice1=0\ndevice2=-2\n"));
}

TEST_F(PlayerFixture, CliToWavOfAFlacIsBitIdenticalToTheReferenceDecoder)
{
    if (!mmktest::HaveProgram(QStringLiteral("flac")))
        GTEST_SKIP() << "flac is not installed";
    // The two channels carry different frequencies, so swapped channels would show in the byte
    // comparison. The peak stays at or below 0.8, which rules out clipping.
    const QString wav = Wav(QStringLiteral("src.wav"), 1.7, [](int64_t fr, int c) {
        return float(0.6 * std::sin(fr * (c ? 0.031 : 0.047)) + 0.2 * std::sin(fr * 0.0007));
    }, 44100, 2, false);
    const QString flac = m_dir + QStringLiteral("/src.flac");
    ASSERT_EQ(mmktest::Run(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), flac, wav}).exitCode, 0);
    const QString ref = m_dir + QStringLiteral("/ref.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-d"), QStringLiteral("-f"), QStringLiteral("-o"), ref, flac}).exitCode, 0);
    const QString out = m_dir + QStringLiteral("/out.wav");
    const QString raw = m_dir + QStringLiteral("/out.pcm");
    RunResult r = Mmkcli({QStringLiteral("audio"), QStringLiteral("towav"), flac, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Mmkcli({QStringLiteral("audio"), QStringLiteral("towav"), flac, raw, QStringLiteral("--raw")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile a(ref), b(out), c(raw);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    // Headers may differ between the two programs, so the comparison starts after the 44 header
    // bytes. The raw output has no header and is compared whole.
    const QByteArray refData = a.readAll().mid(44);
    const QByteArray outData = b.readAll().mid(44);
    const QByteArray rawData = c.readAll();
    ASSERT_GE(outData.size(), refData.size());
    EXPECT_EQ(outData.left(refData.size()), refData);
    // The output is filled up to whole blocks of 2352 bytes, by less than one block. At 4 bytes
    // per frame, 1.7 s is 299880 bytes or 127.5 blocks, so 1176 bytes are added.
    EXPECT_EQ(outData.size() % 2352, 0);
    EXPECT_EQ(rawData, outData);
    EXPECT_LT(outData.size() - refData.size(), 2352);
    // An unopenable source fails.
    r = Mmkcli({QStringLiteral("audio"), QStringLiteral("towav"), m_dir + QStringLiteral("/none.flac"), out});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Can't open the file (Code: 2)"))) << r.err.toStdString();
}
