// The end of the session announced by logind: the delay inhibitor taken at
// start, the orderly close when PrepareForShutdown(true) arrives, the
// inhibitor given back after it, and a start without a system bus. logind is
// a stand-in on a private dbus-daemon.
#include "common/TestEnv.h"
#include "core/Logging.h"
#include "mainwindow/SessionEndWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

// A private message bus and a stand-in for logind on it, for the tests of
// the end of the session: the bus is a dbus-daemon of our own, which the
// program under test finds through DBUS_SYSTEM_BUS_ADDRESS; the stand-in owns
// "org.freedesktop.login1", hands out one end of a pipe for every Inhibit
// call (so a test sees when the last copy is closed) and announces a
// shut-down on request.
class TFakeLogind : public QDBusVirtualObject {
public:
    TFakeLogind() = default;
    ~TFakeLogind() override;

    // Starts the bus and registers the stand-in; false (and why) when
    // dbus-daemon cannot be started.
    bool Start(QString& why);
    QString Address() const { return m_address; }
    // Sends PrepareForShutdown(start).
    void Announce(bool start);
    // Whether every copy of the descriptor handed out last is closed.
    bool LastInhibitorReleased() const;
    QStringList Calls; // "what|who|why|mode" per Inhibit call

    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusUnixFileDescriptor inhibit(const QStringList& args);

    QProcess m_daemon;
    QString m_address;
    QString m_connection;
    int m_readEnd = -1;
};

TFakeLogind::~TFakeLogind()
{
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

bool TFakeLogind::Start(QString& why)
{
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(10000)) {
        why = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    static int serial = 0;
    m_connection = QStringLiteral("fake-logind-%1").arg(++serial);
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connection);
    if (!bus.isConnected()) {
        why = QStringLiteral("no connection to the private bus at ") + m_address;
        return false;
    }
    if (!bus.registerService(QStringLiteral("org.freedesktop.login1"))
        || !bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this)) {
        why = QStringLiteral("the stand-in could not register");
        return false;
    }
    return true;
}

bool TFakeLogind::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.interface() != QLatin1String("org.freedesktop.login1.Manager") || message.member() != QLatin1String("Inhibit"))
        return false;
    QStringList args;
    for (const QVariant& v : message.arguments())
        args << v.toString();
    connection.send(message.createReply(QVariant::fromValue(inhibit(args))));
    return true;
}

QDBusUnixFileDescriptor TFakeLogind::inhibit(const QStringList& args)
{
    Calls << args.join(QLatin1Char('|'));
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return QDBusUnixFileDescriptor();
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    m_readEnd = fds[0];
    ::fcntl(m_readEnd, F_SETFL, O_NONBLOCK);
    QDBusUnixFileDescriptor handed(fds[1]); // holds a copy of its own
    ::close(fds[1]);
    return handed;
}

void TFakeLogind::Announce(bool start)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForShutdown"));
    signal << start;
    QDBusConnection(m_connection).send(signal);
}

bool TFakeLogind::LastInhibitorReleased() const
{
    if (m_readEnd < 0)
        return false;
    char c;
    // End of file once no write end is left anywhere.
    return ::read(m_readEnd, &c, 1) == 0;
}

namespace {

bool spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString logText()
{
    QFile f(LogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray raw = f.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

struct SessionEnd : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("dbus-daemon")))
            GTEST_SKIP() << "dbus-daemon missing";
        QString why;
        ASSERT_TRUE(logind.Start(why)) << why.toStdString();
        saved = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", logind.Address().toUtf8());
    }
    void TearDown() override { qputenv("DBUS_SYSTEM_BUS_ADDRESS", saved); }

    TFakeLogind logind;
    QByteArray saved;
};

} // namespace

TEST_F(SessionEnd, DelayInhibitorIsHeldUntilTheOrderlyCloseIsDone)
{
    TSessionEndWatcher w;
    QStringList order;
    w.OnSessionEnding = [&] {
        order << (logind.LastInhibitorReleased() ? QStringLiteral("close without inhibitor") : QStringLiteral("close"));
        w.Release();
    };
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(spinUntil([&] { return w.HoldsInhibitor(); }));
    ASSERT_EQ(logind.Calls.size(), 1);
    const QStringList call = logind.Calls.first().split(QLatin1Char('|'));
    EXPECT_EQ(call.value(0), QStringLiteral("shutdown:sleep"));
    EXPECT_EQ(call.value(1), QStringLiteral("Melomark"));
    EXPECT_EQ(call.value(3), QStringLiteral("delay"));
    EXPECT_FALSE(logind.LastInhibitorReleased());

    logind.Announce(true);
    ASSERT_TRUE(spinUntil([&] { return !order.isEmpty(); }));
    EXPECT_EQ(order, QStringList{QStringLiteral("close")}) << "the close runs while the inhibitor is held";
    EXPECT_FALSE(w.HoldsInhibitor());
    EXPECT_TRUE(spinUntil([&] { return logind.LastInhibitorReleased(); })) << "every copy of the descriptor is closed";
    // A second announcement of the same shut-down closes nothing twice.
    logind.Announce(true);
    spinUntil([] { return false; }, 300);
    EXPECT_EQ(order.size(), 1);
}

TEST_F(SessionEnd, ACalledOffShutdownTakesTheInhibitorAgain)
{
    TSessionEndWatcher w;
    w.OnSessionEnding = [&] { w.Release(); };
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(spinUntil([&] { return w.HoldsInhibitor(); }));
    logind.Announce(true);
    ASSERT_TRUE(spinUntil([&] { return !w.HoldsInhibitor(); }));
    logind.Announce(false);
    ASSERT_TRUE(spinUntil([&] { return w.HoldsInhibitor(); }));
    EXPECT_EQ(logind.Calls.size(), 2);
}

TEST(SessionEndWithoutBus, TheProgramGoesOnWithALogLine)
{
    const QByteArray saved = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/mmk-no-bus");
    TSessionEndWatcher w;
    EXPECT_FALSE(w.Start());
    EXPECT_FALSE(w.HoldsInhibitor());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", saved);
    EXPECT_TRUE(logText().contains(QStringLiteral("No system bus"))) << LogFileName().toStdString();
}

// The main window under the stand-in: the inhibitor is taken at start; the
// announcement closes the window the way the user would, its state is stored,
// and only then is the inhibitor given back.
TEST_F(SessionEnd, TheMainWindowClosesInOrderAndThenReleases)
{
    QFile::remove(LogFileName());
    QProcess gui;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), logind.Address());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gui.setProcessEnvironment(env);
    gui.start(mmktest::MmkcliPath(), {"gui", "session wait 20000"});
    ASSERT_TRUE(gui.waitForStarted(10000));
    // The announcement comes once the window says it holds the inhibitor:
    // before that the window may not be open yet, or not hold the descriptor.
    QString out;
    ASSERT_TRUE(spinUntil([&] {
        out += QString::fromUtf8(gui.readAllStandardOutput());
        return out.contains(QStringLiteral("session|inhibitor|")) || gui.state() == QProcess::NotRunning;
    }, 60000)) << gui.readAllStandardError().toStdString();
    ASSERT_FALSE(logind.Calls.isEmpty());
    logind.Announce(true);
    ASSERT_TRUE(spinUntil([&] { return gui.state() == QProcess::NotRunning; }, 60000));
    out += QString::fromUtf8(gui.readAllStandardOutput());
    EXPECT_EQ(gui.exitCode(), 0) << gui.readAllStandardError().toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("session|inhibitor|1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("session|closed|1"))) << out.toStdString();
    EXPECT_TRUE(logind.LastInhibitorReleased());
    const QString log = logText();
    const qsizetype announced = log.indexOf(QStringLiteral("The session is ending (PrepareForShutdown)"));
    const qsizetype destroyEnd = log.indexOf(QStringLiteral("<--FormDestroy"));
    const qsizetype released = log.indexOf(QStringLiteral("Shut-down inhibitor released"));
    EXPECT_GE(announced, 0) << log.toStdString();
    EXPECT_GT(destroyEnd, announced);
    EXPECT_GT(released, destroyEnd) << "the inhibitor goes after the window's state is stored";
}
