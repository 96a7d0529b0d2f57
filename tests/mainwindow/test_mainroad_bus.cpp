// Media commands and the session lock over D-Bus, each on a dbus-daemon of
// our own: MPRIS PlayPause on the session bus pauses the main window's
// player; logind's Lock and Unlock of our session (a stand-in on a private
// system bus) pause and resume it.
#include "common/TestEnv.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// A dbus-daemon of our own, ended with the test.
class TPrivateBus {
public:
    // Returns true once the daemon has printed its address, which Address() then hands out. On
    // failure it returns false and puts the reason in why; on success why stays untouched.
    bool Start(QString& why)
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!m_daemon.waitForStarted(5000)) {
            why = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
            return false;
        }
        QElapsedTimer t;
        t.start();
        // Waits for a whole line, so half an address is not taken; after 10 s the read below goes
        // ahead with whatever came.
        while (!m_daemon.canReadLine() && t.elapsed() < 10000)
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty()) {
            why = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
        return true;
    }
    // Asks the daemon to end and kills it if it is still there after 3 s. The last wait reaps the
    // killed child before QProcess is destroyed.
    ~TPrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
    QString Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// logind's manager: every session asked for is ours.
class TLogindStandIn : public QDBusVirtualObject {
public:
    // GetSession's reply and the test's Lock and Unlock signals share this path; a listener bound
    // to the path from the reply would miss signals sent from another.
    static QString SessionPath() { return QStringLiteral("/org/freedesktop/login1/session/_31"); }
    std::atomic<int> Asked{0};
    QString introspect(const QString&) const override { return QString(); }
    // Matches on the method name alone, whatever session id or PID is passed. Returning false
    // leaves other calls to QtDBus, which answers them with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetSession") || message.member() == QLatin1String("GetSessionByPID")) {
            ++Asked;
            // The reply has to carry a D-Bus object path; a plain string would have a different
            // signature from logind's real answer.
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(SessionPath()))));
            return true;
        }
        return false;
    }
};

// Makes a ten-second tone in a fresh folder and returns its path, or an empty string if sox fails,
// which SetUp turns into a failure.
QString wavFixture()
{
    const QString wav = mmktest::FreshDir(QStringLiteral("busplay")) + QStringLiteral("/tone.wav");
    if (mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "10", "sine", "440"}).exitCode != 0)
        return QString();
    return wav;
}

// Waits up to ms for text in what the process printed so far.
bool waitForOutput(QProcess& p, QString& out, const QString& text, int ms, const std::function<void()>& meanwhile = {})
{
    // out keeps growing from call to call and is searched as a whole, so text from an earlier wait
    // matches at once. A caller that needs a new occurrence has to cut out first, as the lock test
    // does.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // The stand-in answers from this thread's event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        p.waitForReadyRead(50);
        out += QString::fromUtf8(p.readAllStandardOutput());
        if (out.contains(text))
            return true;
        // Checked after the read and the search, so text from the last read still counts when the
        // process has already ended.
        if (p.state() == QProcess::NotRunning)
            return false;
        if (meanwhile)
            meanwhile();
    }
    return false;
}

// m_gui is declared after m_bus and so is destroyed before it: the daemon outlives the program
// that talks to it.
class MainRoadBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("dbus-daemon")) || !mmktest::HaveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "dbus-daemon or sox missing";
        QString why;
        ASSERT_TRUE(m_bus.Start(why)) << why.toStdString();
        m_wav = wavFixture();
        ASSERT_FALSE(m_wav.isEmpty());
    }
    void TearDown() override
    {
        // A failed assertion can leave the program waiting in its script, so it is killed here
        // instead of running on after the test.
        if (m_gui.state() != QProcess::NotRunning) {
            m_gui.kill();
            m_gui.waitForFinished(5000);
        }
    }
    // busVariable picks which of the two buses is redirected to the private daemon; the other one
    // stays as in the environment. The script dumps the player three times, and the tests expect
    // playing, paused and playing in turn.
    void StartGui(const char* busVariable)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(busVariable), m_bus.Address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_gui.setProcessEnvironment(env);
        m_gui.start(mmktest::MmkcliPath(), {"gui", "play " + m_wav, "dump player", "idle 30000 paused", "dump player",
                                                     "idle 30000 playing", "dump player"});
        ASSERT_TRUE(m_gui.waitForStarted());
    }
    TPrivateBus m_bus;
    QProcess m_gui;
    QString m_wav;
};

} // namespace

TEST_F(MainRoadBus, MprisPlayPausePausesAndPlays)
{
    StartGui("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("mpris-test"));
    ASSERT_TRUE(bus.isConnected());
    const QString service = QStringLiteral("org.mpris.MediaPlayer2.melomark");
    QString out;
    ASSERT_TRUE(waitForOutput(m_gui, out, QStringLiteral("player|playing|"), 60000)) << out.toStdString();
    QElapsedTimer t;
    t.start();
    // The playing line can come before the service name is on the bus, and a PlayPause sent too
    // early would reach nobody.
    while (!bus.interface()->isServiceRegistered(service) && t.elapsed() < 30000)
        QThread::msleep(50);
    ASSERT_TRUE(bus.interface()->isServiceRegistered(service));
    auto playPause = [&] {
        bus.call(QDBusMessage::createMethodCall(service, QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                QStringLiteral("PlayPause")),
                 QDBus::NoBlock);
    };
    // The call does not wait for a reply; its effect is read from the program's next player line.
    playPause();
    ASSERT_TRUE(waitForOutput(m_gui, out, QStringLiteral("player|paused|"), 30000)) << out.toStdString();
    playPause();
    ASSERT_TRUE(m_gui.waitForFinished(60000));
    out += QString::fromUtf8(m_gui.readAllStandardOutput());
    EXPECT_EQ(m_gui.exitCode(), 0) << out.toStdString();
    // One playing line from before the pause and one from after the second PlayPause. A count of 1
    // would mean that playback did not resume.
    EXPECT_EQ(out.count(QStringLiteral("player|playing|")), 2) << out.toStdString();
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-test"));
}

TEST_F(MainRoadBus, LockingTheSessionPausesAndUnlockingResumes)
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("logind-test"));
    ASSERT_TRUE(bus.isConnected());
    TLogindStandIn logind;
    // Object and name are in place before StartGui, so the window's first question already finds a
    // logind to answer it.
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &logind));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
    StartGui("DBUS_SYSTEM_BUS_ADDRESS");
    auto emitSignal = [&](const char* name) {
        bus.send(QDBusMessage::createSignal(TLogindStandIn::SessionPath(), QStringLiteral("org.freedesktop.login1.Session"), QLatin1String(name)));
    };
    QString out;
    ASSERT_TRUE(waitForOutput(m_gui, out, QStringLiteral("player|playing|"), 60000)) << out.toStdString();
    QElapsedTimer asked;
    asked.start();
    // handleMessage answers through this thread's event loop, so the wait has to process events; a
    // plain sleep would leave the question unanswered.
    while (logind.Asked.load() == 0 && asked.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(logind.Asked.load(), 0) << "the window asked for its session";
    // The window listens once it asked; the signals repeat until they land.
    ASSERT_TRUE(waitForOutput(m_gui, out, QStringLiteral("player|paused|"), 30000, [&] { emitSignal("Lock"); })) << out.toStdString();
    // What follows the paused line: playing again.
    out = out.mid(out.lastIndexOf(QStringLiteral("player|paused|")));
    // out now begins with the paused line itself, so the leading newline demands a playing line
    // after it. Unlock is sent again in each round until that line shows.
    ASSERT_TRUE(waitForOutput(m_gui, out, QStringLiteral("\nplayer|playing|"), 30000, [&] { emitSignal("Unlock"); })) << out.toStdString();
    ASSERT_TRUE(m_gui.waitForFinished(60000));
    EXPECT_EQ(m_gui.exitCode(), 0);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("logind-test"));
}
