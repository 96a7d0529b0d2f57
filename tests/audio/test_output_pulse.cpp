// Real output through a private PulseAudio server with two null sinks,
// recorded from their monitors. Skipped when pulseaudio cannot start here.
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "core/Registry.h"
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"
#include "player/BassAccess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

using namespace mmkaudio;

namespace {

// Left: a tone. Right: the same tone, or (rampRight) a slow ramp from 0 to
// 0.9 over the file, so a recorded sample tells which moment of it was heard.
void WriteToneWav(const QString& path, double hz, float amplitude, double seconds, bool rampRight = false)
{
    const int frames = int(seconds * 44100);
    QByteArray data(frames * 8, '\0');
    float* p = reinterpret_cast<float*>(data.data());
    for (int i = 0; i < frames; ++i) {
        p[i * 2] = float(amplitude * std::sin(2 * M_PI * hz * i / 44100.0));
        p[i * 2 + 1] = rampRight ? float(0.9 * i / frames) : p[i * 2];
    }
    char h[44];
    auto put32 = [&](int at, quint32 v) { memcpy(h + at, &v, 4); };
    auto put16 = [&](int at, quint16 v) { memcpy(h + at, &v, 2); };
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first eight bytes of the file: 44 - 8 = 36 header bytes plus
    // the data.
    put32(4, quint32(36 + data.size()));
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    // Format code 3 is IEEE float. The fields that follow must agree with each other: two channels
    // of 32 bits make blocks of 8 bytes, and 44100 of these a second give the byte rate.
    put16(20, 3);
    put16(22, 2);
    put32(24, 44100);
    put32(28, 44100 * 8);
    put16(32, 8);
    put16(34, 32);
    memcpy(h + 36, "data", 4);
    put32(40, quint32(data.size()));
    QFile f(path);
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(h, 44);
    f.write(data);
}

// Records a sink's monitor as float stereo.
// Records a sink's monitor as float stereo into a file; parec writes in
// bursts, so the samples are read after it was told to finish.
class TRecorder {
public:
    TRecorder(const QString& monitor, const QString& file) : m_file(file)
    {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.setStandardOutputFile(file);
        m_p.start(QStringLiteral("parec"), {QStringLiteral("-d"), monitor, QStringLiteral("--format=float32le"),
                                            QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                                            QStringLiteral("--latency-msec=10"), QStringLiteral("--raw")});
        m_p.waitForStarted(5000);
    }
    ~TRecorder() { Finish(); }
    // May be called repeatedly: once parec has stopped, it returns at once. That lets Channel be
    // called for both sides and the destructor follow. parec is first asked to end so that it can
    // write out what it holds, and is killed only after three seconds.
    void Finish()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.terminate();
        if (!m_p.waitForFinished(3000)) {
            m_p.kill();
            m_p.waitForFinished(3000);
        }
    }
    // The bytes recorded so far (the monitor records silence too).
    qint64 Bytes() const { return QFileInfo(m_file).size(); }
    // Until another `seconds` of sound have been recorded.
    bool RecordFurther(double seconds) const
    {
        // The cast to whole frames comes before the factor 8, so the target lies a whole number of
        // frames further on: one second is 352800 bytes.
        const qint64 until = Bytes() + qint64(seconds * 44100) * 8;
        QDeadlineTimer limit(60000);
        while (Bytes() < until && !limit.hasExpired())
            QThread::msleep(20);
        // Compares once more instead of reporting the timer, so data that arrived just at the
        // limit still counts.
        return Bytes() >= until;
    }
    // One channel (0 left, 1 right) of what was recorded.
    std::vector<float> Channel(int c)
    {
        // Ends the recording for good, so RecordFurther has to be called before the first Channel.
        Finish();
        QFile f(m_file);
        f.open(QIODevice::ReadOnly);
        const QByteArray data = f.readAll();
        // The division drops an incomplete frame at the end of the file.
        std::vector<float> l(size_t(data.size() / 8));
        const float* p = reinterpret_cast<const float*>(data.constData());
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = p[i * 2 + c];
        return l;
    }

private:
    QString m_file;
    QProcess m_p;
};

float Peak(const std::vector<float>& s, size_t from, size_t to)
{
    float p = 0;
    // An end beyond the recording is cut to its size, so SIZE_MAX means "to the end". An empty
    // range gives 0, the same as silence.
    for (size_t i = from; i < to && i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// A null sink may take a moment to start rendering a new stream: waits until
// that much of the output's title was heard (a loaded machine may take long).
bool WaitUntilHeard(TBassAccess& p, int channel, double seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        // GetPosition counts in days, as a fraction; 86400 turns that into seconds.
        if (p.GetPosition(channel) * 86400.0 >= seconds)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Starts a server of its own for each test, points this process at it and waits until both sinks
// are listed. GoogleTest calls TearDown even when SetUp skipped or failed, so TearDown must cope
// with a server that never ran and a player that was never made.
class PulseOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("pulseaudio")) || !mmktest::HaveProgram(QStringLiteral("parec")))
            GTEST_SKIP() << "pulseaudio or parec is not installed";
        m_dir = mmktest::FreshDir(QStringLiteral("pulse"));
        const QString runtime = m_dir + QStringLiteral("/run");
        QDir().mkpath(runtime);
        // Owner-only rights are what the XDG rules demand of a runtime directory.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_socket = m_dir + QStringLiteral("/native");
        QFile script(m_dir + QStringLiteral("/server.pa"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Null sinks need no hardware, and each has a monitor to record from. Their format, float
        // stereo at 44100 Hz, matches the test files and parec, so levels can be compared
        // directly. Making "first" the default fixes which device is listed as default.
        script.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                    "load-module module-null-sink sink_name=first format=float32le rate=44100 channels=2 sink_properties=device.description=First\n"
                                    "load-module module-null-sink sink_name=second format=float32le rate=44100 channels=2 sink_properties=device.description=Second\n"
                                    "set-default-sink first\n")
                         .arg(m_socket)
                         .toUtf8());
        // Closing writes the buffered text to disk, which must happen before the server reads the
        // script.
        script.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Staying in the foreground keeps the server a direct child, so that killing m_server
        // really ends it. The idle setting stops it from leaving while no client is connected.
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error")});
        QElapsedTimer t;
        t.start();
        // The socket file shows that the server is up. The loop also ends when the process has
        // died, so a server that cannot run leads to a quick skip.
        while (!QFile::exists(m_socket) && t.elapsed() < 60000 && m_server.state() != QProcess::NotRunning)
            QThread::msleep(20);
        if (!QFile::exists(m_socket))
            GTEST_SKIP() << "pulseaudio cannot start here";
        // Set for the whole test process, so the audio layer uses the private server and so do
        // parec, pactl and mmkcli, which inherit the variable when they are started later.
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        SetSimulatedOutputDevices(-1);
        SetOutputClockMode(TOutputClockMode::Real);
        // The sinks are there once the server answers.
        t.restart();
        while (OutputDeviceCount() < 2 && t.elapsed() < 60000)
            QThread::msleep(50);
        // The count leaves out "No sound", which is device 0; the sinks are therefore devices 1
        // and 2.
        ASSERT_EQ(OutputDeviceCount(), 2);
    }
    void TearDown() override
    {
        // The order matters: the player lets go of its streams first, then the devices are freed,
        // and the server they are connected to ends last.
        m_player.reset();
        FreeAllOutputDevices();
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
        qunsetenv("PULSE_SERVER");
    }
    TBassAccess& P()
    {
        // Created on first use and not in SetUp, so a test can store settings before the player
        // exists, as the test of the dying server does.
        if (!m_player)
            m_player = std::make_unique<TBassAccess>(nullptr);
        return *m_player;
    }

    QString m_dir, m_socket;
    QProcess m_server;
    std::unique_ptr<TBassAccess> m_player;
};

} // namespace

TEST_F(PulseOutput, ListsNoSoundAndBothSinks)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("audio"), QStringLiteral("devices")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("0|No sound||enabled|\n1|First|first|enabled|default\n2|Second|second|enabled|\n"));
    EXPECT_EQ(TBassAccess::GetEnabledBassDeviceCount(), 2);
    EXPECT_EQ(P().DefaultDevice, 1);
    EXPECT_EQ(P().GetDeviceID1(), 1);

    // A device plugged in later is seen by the next count.
    const auto load = mmktest::Run(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                                            QStringLiteral("sink_name=third")});
    ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();
    // The server announces the new sink by itself, not with pactl's answer.
    QElapsedTimer seen;
    seen.start();
    // Polls for up to 30 s, and the check after the loop reports a sink that did not appear.
    while (TBassAccess::GetBassDeviceCount() != 3 && seen.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_EQ(TBassAccess::GetBassDeviceCount(), 3);
    TBassDeviceInfo info;
    ASSERT_TRUE(P().GetDeviceInfo(3, info));
    EXPECT_EQ(info.Driver, QByteArray("third"));
    EXPECT_FALSE(info.Initialized);
    EXPECT_TRUE(P().GetDeviceInfo(1, info));
    // Device 1 is in use already because making the player initialised it; the sink added later is
    // listed but not initialised.
    EXPECT_TRUE(info.Initialized);
}

TEST_F(PulseOutput, PlaysAtTheExpectedLevelOnItsSinkAndPausesQuickly)
{
    const QString tone = m_dir + QStringLiteral("/tone.wav");
    const double seconds = 5;
    WriteToneWav(tone, 1000, 0.5f, seconds, true);
    TRecorder first(QStringLiteral("first.monitor"), m_dir + QStringLiteral("/first.raw"));
    TRecorder second(QStringLiteral("second.monitor"), m_dir + QStringLiteral("/second.raw"));
    P().SetDeviceID1(1);
    P().Play(tone, 0, 0, -6.0);
    ASSERT_TRUE(WaitUntilHeard(P(), 0, 1.0));
    const double heardAtPause = P().GetPosition(0) * 86400.0;
    P().Pause(0);
    // State 2 is paused; the tests below also meet 1 for playing and 3 once the server is gone.
    EXPECT_EQ(P().GetState(), 2);
    // What the sink played after the pause is on record.
    ASSERT_TRUE(first.RecordFurther(1.0));

    const double g = std::pow(10.0, -6.0 / 20);
    const auto left = first.Channel(0);
    const auto right = first.Channel(1);
    // Finds the last audible frame on the ramp, which stays above zero until the pause. The tone
    // would not do for this, as it crosses zero all the time.
    size_t last = 0;
    for (size_t i = 0; i < right.size(); ++i)
        if (right[i] > 1e-4f)
            last = i;
    // Also guards the subtraction below, which is unsigned and would wrap for a shorter recording.
    ASSERT_GT(last, 22050u) << "the tone was recorded";
    // The peak of the last half second against the expected one: -6 dB is a factor of about 0.501,
    // so the tone of 0.5 should peak near 0.251, give or take half a decibel.
    EXPECT_NEAR(20 * std::log10(Peak(left, last - 22050, last) / (0.5 * g)), 0.0, 0.5);
    // The moment of the title heard last, from the ramp.
    const double lastHeard = right[last] / (0.9 * g) * seconds;
    EXPECT_LE(lastHeard - heardAtPause, 0.100) << "silent within 100 ms of the pause";
    EXPECT_GE(lastHeard - heardAtPause, -0.030) << "the position is what was heard";
    EXPECT_LT(Peak(second.Channel(0), 0, SIZE_MAX), 1e-6f) << "the other sink stays silent";
}

TEST_F(PulseOutput, MainAndPrelistenPlayOnTheTwoSinksAtOnce)
{
    const QString a = m_dir + QStringLiteral("/a.wav");
    const QString b = m_dir + QStringLiteral("/b.wav");
    WriteToneWav(a, 1000, 0.4f, 4);
    WriteToneWav(b, 500, 0.2f, 4);
    TRecorder first(QStringLiteral("first.monitor"), m_dir + QStringLiteral("/first.raw"));
    TRecorder second(QStringLiteral("second.monitor"), m_dir + QStringLiteral("/second.raw"));
    P().SetDeviceID1(1);
    P().SetDeviceID2(2);
    // A gain of -100 leaves the level alone: the peaks expected below are the amplitudes written
    // to the files.
    P().Play(a, 0, 0, -100);
    P().Play(b, 1, 0, -100);
    ASSERT_TRUE(WaitUntilHeard(P(), 0, 1.0));
    ASSERT_TRUE(WaitUntilHeard(P(), 1, 1.0));
    const auto s1 = first.Channel(0);
    const auto s2 = second.Channel(0);
    // The second half skips the silence recorded before play began. The two amplitudes differ, so
    // swapped sinks, or both titles on one sink, would show in the peaks.
    EXPECT_NEAR(Peak(s1, s1.size() / 2, s1.size()), 0.4f, 0.02f);
    EXPECT_NEAR(Peak(s2, s2.size() / 2, s2.size()), 0.2f, 0.02f);
}

TEST_F(PulseOutput, AServerThatDiesEndsItsStreamsWithoutHanging)
{
    const QString tone = m_dir + QStringLiteral("/tone.wav");
    WriteToneWav(tone, 1000, 0.5f, 10);
    // Must come before the first P(), because the player picks up the stored device when it is
    // created.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 1);
    ASSERT_EQ(P().GetDeviceID1(), 1);
    P().Play(tone, 0, 0, -100);
    ASSERT_TRUE(WaitUntilHeard(P(), 0, 0.2));
    EXPECT_EQ(P().GetState(), 1);
    // A kill gives the server no chance to say goodbye to its clients, so the loss has to be
    // noticed from the broken connection.
    m_server.kill();
    m_server.waitForFinished(5000);
    QElapsedTimer t;
    t.start();
    int state = 1;
    // Waits only while the state is still "playing"; the limit turns a stream that hangs into a
    // failure.
    while (state == 1 && t.elapsed() < 60000) {
        QThread::msleep(20);
        state = P().GetState();
    }
    EXPECT_EQ(state, 3);
    try {
        P().Play(tone, 0, 0, -100);
        // Reached only if Play did not throw.
        ADD_FAILURE() << "playing on a dead server must fail";
    } catch (const EMelomark& e) {
        // Only the text before the error code is compared, so the test does not depend on which
        // code is reported.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Datei kann nicht wiedergegeben werden. Fehlercode: ")));
    }
    // Re-initialising audio, even with the lost device stored, finds only
    // "No sound" now and plays there.
    QThread::msleep(300);
    P().InitDevicesFromSettings();
    // The setting still names device 1, yet device 0 is chosen, since the sinks have gone with
    // their server.
    EXPECT_EQ(P().GetDeviceID1(), 0);
    EXPECT_TRUE(AudioDeviceReady[0]);
    P().Play(tone, 0, 0, -100);
    EXPECT_EQ(P().GetState(), 1);
}
