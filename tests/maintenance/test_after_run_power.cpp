// What happens to the computer after a backup: the rules over a fake power
// interface (never past a block inhibitor, hibernate before suspend), the
// logind implementation against a fake login1 service on a private bus, and
// the wizard's choice through "mmkcli gui".
#include "common/TestEnv.h"
#include "maintenance/AfterRunPower.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// The defaults describe a computer that can suspend and power off but not hibernate, has no
// inhibitors and accepts every request. Tests change single fields from there and read the
// requests back from calls.
struct FakePower : IAfterRunPower {
    bool hibernate = false, suspend = true, poweroff = true, listOk = true;
    QStringList sleepBlock, shutdownBlock;
    bool accept = true;
    QStringList calls;
    bool CanHibernate() override { return hibernate; }
    bool CanSuspend() override { return suspend; }
    bool CanPowerOff() override { return poweroff; }
    // Two separate lists let a test show that a sleep inhibitor leaves power off alone. With
    // listOk false the list is still returned, so the code under test has to look at ok to tell
    // "nobody blocks" from "could not find out".
    QStringList BlockingInhibitors(TAfterRunAction a, bool& ok) override
    {
        ok = listOk;
        return a == TAfterRunAction::PowerOff ? shutdownBlock : sleepBlock;
    }
    bool Hibernate() override { return call("Hibernate"); }
    bool Suspend() override { return call("Suspend"); }
    bool PowerOff() override { return call("PowerOff"); }
    // The request is noted before accept is returned, so a refused one still shows in calls. The
    // "refused" row relies on this: it expects the call "Suspend" together with Requested false.
    bool call(const char* what)
    {
        calls << QString::fromLatin1(what);
        return accept;
    }
};

} // namespace

TEST(AfterRunPower, ActionsNeverGoPastInhibitors)
{
    // Each setup changes only what its row is about. The calls are compared as a whole list, so an
    // empty list proves that nothing was requested, and "Hibernate" alone proves that no Suspend
    // followed it.
    struct {
        const char* name;
        TAfterRunAction action;
        std::function<void(FakePower&)> setup;
        QStringList calls;
        bool requested;
        const char* message; // part of the message, "" for none
    } const cases[] = {
        {"nothing", TAfterRunAction::None, [](FakePower&) {}, {}, false, ""},
        {"suspend", TAfterRunAction::Suspend, [](FakePower&) {}, {"Suspend"}, true, ""},
        {"hibernate first", TAfterRunAction::Suspend, [](FakePower& p) { p.hibernate = true; }, {"Hibernate"}, true, ""},
        {"power off", TAfterRunAction::PowerOff, [](FakePower&) {}, {"PowerOff"}, true, ""},
        {"sleep blocked", TAfterRunAction::Suspend, [](FakePower& p) { p.sleepBlock << "burner: writing"; }, {}, false,
         "burner: writing"},
        {"shutdown blocked", TAfterRunAction::PowerOff, [](FakePower& p) { p.shutdownBlock << "apt: upgrading"; }, {},
         false, "apt: upgrading"},
        {"sleep block leaves power off", TAfterRunAction::PowerOff, [](FakePower& p) { p.sleepBlock << "x: y"; },
         {"PowerOff"}, true, ""},
        {"inhibitors unknown", TAfterRunAction::Suspend, [](FakePower& p) { p.listOk = false; }, {}, false, "prüfen"},
        {"cannot sleep", TAfterRunAction::Suspend, [](FakePower& p) { p.suspend = false; }, {}, false, "nicht möglich"},
        {"cannot power off", TAfterRunAction::PowerOff, [](FakePower& p) { p.poweroff = false; }, {}, false,
         "nicht heruntergefahren"},
        {"refused", TAfterRunAction::Suspend, [](FakePower& p) { p.accept = false; }, {"Suspend"}, false, "abgelehnt"},
    };
    for (const auto& c : cases) {
        // A new fake for each row keeps calls and blockers of one case out of the next.
        FakePower p;
        c.setup(p);
        const TAfterRunOutcome r = RunAfterRunAction(c.action, p);
        EXPECT_EQ(p.calls, c.calls) << c.name;
        EXPECT_EQ(r.Requested, c.requested) << c.name;
        // Every string contains the empty string, so a row without a message needs a check of its
        // own, that the text is empty.
        if (*c.message) {
            EXPECT_TRUE(r.Message.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.Message.toStdString();
        } else {
            EXPECT_TRUE(r.Message.isEmpty()) << c.name << ": " << r.Message.toStdString();
        }
    }
}

// One fake goes through three states: hibernation available, only suspend left, then neither.
// Hibernation wins while both are possible, as in RunAfterRunAction, so the caption names what
// would really happen. In the last state only the disabled option counts, not its caption.
TEST(AfterRunPower, SuspendOptionFollowsWhatTheSystemAllows)
{
    FakePower p;
    QString caption;
    bool enabled = false;
    p.hibernate = true;
    AfterRunSuspendOption(p, caption, enabled);
    EXPECT_EQ(caption, "...Ruhezustand aktivieren");
    EXPECT_TRUE(enabled);
    p.hibernate = false;
    AfterRunSuspendOption(p, caption, enabled);
    EXPECT_EQ(caption, "...Energiesparmodus aktivieren");
    EXPECT_TRUE(enabled);
    p.suspend = false;
    AfterRunSuspendOption(p, caption, enabled);
    EXPECT_FALSE(enabled);
}

// ---- logind over a private bus ----

namespace {

// One entry of the ListInhibitors reply. The field types fix the D-Bus signature (ssssuu); with
// int instead of uint it would end in ii and no longer be the type logind sends.
struct Inhibitor {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
};

// The order of the fields here is the order on the wire, and beginStructure and endStructure make
// them one struct instead of six loose arguments.
QDBusArgument& operator<<(QDBusArgument& a, const Inhibitor& i)
{
    a.beginStructure();
    a << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    a.endStructure();
    return a;
}

// Has to read in the order the other operator writes. qDBusRegisterMetaType needs both directions,
// even where a test only sends.
const QDBusArgument& operator>>(const QDBusArgument& a, Inhibitor& i)
{
    a.beginStructure();
    a >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    a.endStructure();
    return a;
}

} // namespace

// The macro specializes a Qt template and so has to stand at global scope, which is why the
// unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Inhibitor)

namespace {

// org.freedesktop.login1.Manager as far as the backup uses it; it records
// the calls and their interactive flag.
class FakeLogind : public QDBusVirtualObject {
public:
    // Guards the fields below: handleMessage uses them on the service thread while the test
    // changes or reads them on its own.
    std::mutex lock;
    QStringList calls;
    QList<Inhibitor> inhibitors;
    QString canSuspend = QStringLiteral("yes"), canHibernate = QStringLiteral("no");

    QString introspect(const QString&) const override { return {}; }
    // Receives the messages for the registered path and replies itself, so it returns true even
    // for a method it does not know; that caller gets an UnknownMethod error at once instead of
    // waiting for a timeout.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override
    {
        std::lock_guard<std::mutex> g(lock);
        const QString member = m.member();
        QDBusMessage reply;
        if (member == QLatin1String("CanSuspend")) {
            reply = m.createReply(canSuspend);
        } else if (member == QLatin1String("CanHibernate")) {
            reply = m.createReply(canHibernate);
        } else if (member == QLatin1String("CanPowerOff")) {
            reply = m.createReply(QStringLiteral("challenge"));
        } else if (member == QLatin1String("ListInhibitors")) {
            // Works only after the list type is registered with QtDBus, which the test does before
            // it connects.
            reply = m.createReply(QVariant::fromValue(inhibitors));
        } else if (member == QLatin1String("Suspend") || member == QLatin1String("PowerOff")
                   || member == QLatin1String("Hibernate")) {
            // The first argument is logind's interactive flag, kept in the entry: Suspend called
            // with false is noted as "Suspend(false)".
            calls << member + QStringLiteral("(") + (m.arguments().value(0).toBool() ? "true" : "false") + ")";
            reply = m.createReply();
        } else {
            reply = m.createErrorReply(QDBusError::UnknownMethod, member);
        }
        bus.send(reply);
        return true;
    }
};

} // namespace

TEST(AfterRunPower, LogindIsAskedOverTheBusWithoutForcing)
{
    if (!mmktest::HaveProgram("dbus-daemon"))
        GTEST_SKIP() << "dbus-daemon missing";
    // Both the struct and its list are registered, as QtDBus has to know the element's signature
    // to marshal the list.
    qDBusRegisterMetaType<Inhibitor>();
    qDBusRegisterMetaType<QList<Inhibitor>>();
    QProcess daemon;
    // With --nofork the daemon stays the direct child of this QProcess, so terminate at the end
    // reaches it. --print-address writes the address of the private bus to standard output, where
    // the next lines read it.
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QString address = QString::fromLatin1(daemon.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    {
        // The service answers from a thread of its own while the test blocks in its calls.
        QThread serviceThread;
        serviceThread.start();
        // Stops the thread also when an ASSERT leaves the block early. Locals die in reverse
        // order, so this runs before the destructor of serviceThread, and destroying a QThread
        // that still runs aborts the program.
        struct StopThread {
            QThread& t;
            ~StopThread()
            {
                t.quit();
                t.wait();
            }
        } stopThread{serviceThread};
        FakeLogind fake;
        fake.moveToThread(&serviceThread);
        // Service and client use different connection names, because connectToBus returns the
        // existing connection for a name already in use. The calls therefore really travel over
        // the bus.
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-login1"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &fake));
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("backup-client"));
        ASSERT_TRUE(client.isConnected());
        const auto power = CreateLogindAfterRunPower(QStringLiteral("backup-client"));

        EXPECT_TRUE(power->CanSuspend());
        EXPECT_FALSE(power->CanHibernate());
        EXPECT_TRUE(power->CanPowerOff()); // "challenge" counts as allowed
        // A delay inhibitor and one for another action do not block sleep.
        {
            // The inner block releases the lock before the next request. If the test kept it,
            // handleMessage would wait for the lock while the test waits for the reply.
            std::lock_guard<std::mutex> g(fake.lock);
            fake.inhibitors = {{"sleep", "player", "fading out", "delay", 1000, 10},
                               {"shutdown:idle", "apt", "upgrading", "block", 0, 11}};
        }
        EXPECT_TRUE(RunAfterRunAction(TAfterRunAction::Suspend, *power).Requested);
        {
            // The same two inhibitors now do block, as "shutdown:idle" is a list split by colons
            // that includes shutdown. The message is built from who and why, "apt: upgrading".
            const TAfterRunOutcome r = RunAfterRunAction(TAfterRunAction::PowerOff, *power);
            EXPECT_FALSE(r.Requested);
            EXPECT_TRUE(r.Message.contains("apt: upgrading")) << r.Message.toStdString();
        }
        {
            std::lock_guard<std::mutex> g(fake.lock);
            // Sleep stands second in the colon list, so comparing the whole string with "sleep"
            // would miss it.
            fake.inhibitors = {{"handle-lid-switch:sleep", "burner", "writing a disc", "block", 1000, 12}};
        }
        EXPECT_FALSE(RunAfterRunAction(TAfterRunAction::Suspend, *power).Requested);
        {
            std::lock_guard<std::mutex> g(fake.lock);
            fake.inhibitors.clear();
            fake.canHibernate = QStringLiteral("yes");
        }
        EXPECT_TRUE(RunAfterRunAction(TAfterRunAction::Suspend, *power).Requested);
        EXPECT_TRUE(RunAfterRunAction(TAfterRunAction::PowerOff, *power).Requested);
        {
            // Five actions ran but only three entries are expected: the two blocked ones must not
            // reach the service at all. Hibernate comes second because canHibernate was switched
            // to "yes" after the first suspend.
            std::lock_guard<std::mutex> g(fake.lock);
            // Never interactive.
            EXPECT_EQ(fake.calls, (QStringList{"Suspend(false)", "Hibernate(false)", "PowerOff(false)"}));
        }
        service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("backup-client"));
        // Back to this thread (only the object's own thread may move it).
        QThread* here = QThread::currentThread();
        // Runs the move on the service thread and waits for it. It has to happen while that
        // thread's event loop still runs; after quit the call would never be carried out and this
        // thread would wait for good.
        QMetaObject::invokeMethod(&fake, [&fake, here] { fake.moveToThread(here); }, Qt::BlockingQueuedConnection);
    }
    // Without the service nothing is possible and nothing is requested.
    {
        // The bus is still up but nobody owns the login1 name any more, so the calls fail instead
        // of being answered with "no".
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("lonely-client"));
        const auto power = CreateLogindAfterRunPower(QStringLiteral("lonely-client"));
        EXPECT_FALSE(power->CanSuspend());
        EXPECT_FALSE(RunAfterRunAction(TAfterRunAction::PowerOff, *power).Requested);
        QDBusConnection::disconnectFromBus(QStringLiteral("lonely-client"));
    }
    daemon.terminate();
    daemon.waitForFinished(5000);
}

// The expected status and memo lines are German, so the language is stored first.
TEST(AfterRunPower, TheWizardActsOnlyAfterAFinishedRun)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
    struct {
        const char* env;
        QStringList steps;
        const char* expect;   // a line that must be printed, "" for none
        const char* unexpect; // a line that must not be printed
    } const cases[] = {
        {"suspend=1,poweroff=1", {"set cLrtSuspend=1"}, "power|Suspend", "power|PowerOff"},
        {"suspend=1,poweroff=1", {"set cLrtShutdown=1"}, "power|PowerOff", "power|Suspend"},
        {"suspend=1,poweroff=1", {}, "", "power|"},
        {"suspend=1,poweroff=1,block=sleep", {"set cLrtSuspend=1"}, "memo|burner: writing a disc", "power|"},
    };
    // mmkcli runs as a child process and inherits the variable. It is removed straight after the
    // run so that later tests do not see it.
    for (const auto& c : cases) {
        const QString src = mmktest::FreshDir("pwsrc"), dst = mmktest::FreshDir("pwdst");
        QFile f(src + "/a.mp3");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("music");
        f.close();
        qputenv("MMK_AFTER_RUN_POWER", c.env);
        const auto r = mmktest::Mmkcli(QStringList{"gui", "open TBackupDirectoryForm", "set cbSource=" + src,
                                                   "set cbTarget=" + dst}
                                           + c.steps + QStringList{"press btnOK", "dump backup"},
                                       120000);
        qunsetenv("MMK_AFTER_RUN_POWER");
        // A blocked action does not make the backup fail: the exit code and the success line are
        // required in every row.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("status|Sicherung erfolgreich abgeschlossen.")) << r.out.toStdString();
        if (*c.expect) {
            EXPECT_TRUE(r.out.contains(QLatin1String(c.expect))) << c.env << r.out.toStdString();
        }
        // Here no row leaves the text empty. The bare prefix "power|" forbids any action, while
        // "power|PowerOff" forbids just that one.
        EXPECT_FALSE(r.out.contains(QLatin1String(c.unexpect))) << c.env << r.out.toStdString();
    }
}
