// The power layer every long run ends with: the rules over a fake backend
// (never past another program's block inhibitor, hibernate before suspend),
// the simulated backend that tests select with MMK_POWER_SIMULATE, and the
// logind backend against a fake login1 service on a private bus.
#include "common/TestEnv.h"
#include "core/PowerSave.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>

namespace {

uint OwnPid() { return static_cast<uint>(QCoreApplication::applicationPid()); }

// Builds an inhibitor in "block" mode with uid 0. The default pid stands for some other process; a
// case that needs the program's own inhibitor passes OwnPid() instead.
TPowerInhibitor Block(const char* what, const char* who, const char* why, uint pid = 4242)
{
    return {QString::fromLatin1(what), QString::fromLatin1(who), QString::fromLatin1(why), QStringLiteral("block"), 0, pid};
}

// With these defaults a suspend request ends in Suspend, because hibernate starts out as false. A
// test changes only the fields its case is about and then reads calls to see what reached the
// backend.
struct FakePower : IPowerBackend {
    bool hibernate = false, suspend = true, poweroff = true, listOk = true, accept = true, throws = false;
    QList<TPowerInhibitor> inhibitors;
    QStringList calls;
    bool CanHibernate() override { return hibernate; }
    bool CanSuspend() override { return suspend; }
    bool CanPowerOff() override { return poweroff; }
    // Has two separate ways to fail: an exception, thrown before list is touched, and a false
    // return, which comes after list has been filled. The power layer must request nothing in
    // either case.
    bool ListInhibitors(QList<TPowerInhibitor>& list) override
    {
        if (throws)
            throw std::runtime_error("bus gone");
        list = inhibitors;
        return listOk;
    }
    bool Hibernate() override { return call("Hibernate"); }
    bool Suspend() override { return call("Suspend"); }
    bool PowerOff() override { return call("PowerOff"); }
    // Logs the request before answering, so a refused action still shows up in calls. The
    // "refused" case relies on it: it expects {"Suspend"} in the log together with Requested ==
    // false.
    bool call(const char* what)
    {
        calls << QString::fromLatin1(what);
        return accept;
    }
};

// Installs a backend for one test and leaves a harmless one behind.
struct InstalledPower {
    // A null backend is a valid argument: the power layer then picks one itself, which is how the
    // MMK_POWER_SIMULATE test gets its backend.
    explicit InstalledPower(std::shared_ptr<IPowerBackend> backend) { SetPowerBackend(std::move(backend)); }
    // Runs on an early return from a failed ASSERT too, so a fake does not stay installed for the
    // next test.
    ~InstalledPower() { SetPowerBackend(CreateSimulatedPowerBackend(QString())); }
};

} // namespace

TEST(PowerSave, ActionsNeverGoPastAnotherProgramsInhibitor)
{
    // Each row holds the action, a change to a fresh FakePower, the exact backend calls expected,
    // and the outcome. An empty calls list is the stronger half of a blocked row: it proves that
    // the backend was not even asked, not merely that the outcome says no.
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
        {"sleep blocked", TAfterRunAction::Suspend, [](FakePower& p) { p.inhibitors << Block("sleep", "burner", "writing"); },
         {}, false, "burner: writing"},
        {"hibernate blocked too", TAfterRunAction::Suspend,
         [](FakePower& p) {
             // Hibernating is possible here and would be the first choice, so the empty call list
             // shows that a sleep block covers hibernation as well. What is a colon-separated
             // list, and "sleep" has to be found as its second item.
             p.hibernate = true;
             p.inhibitors << Block("handle-lid-switch:sleep", "burner", "writing");
         },
         {}, false, "burner: writing"},
        {"shutdown blocked", TAfterRunAction::PowerOff, [](FakePower& p) { p.inhibitors << Block("shutdown", "apt", "upgrading"); },
         {}, false, "apt: upgrading"},
        {"a sleep block leaves power off", TAfterRunAction::PowerOff, [](FakePower& p) { p.inhibitors << Block("sleep", "x", "y"); },
         {"PowerOff"}, true, ""},
        {"a delay only delays", TAfterRunAction::Suspend,
         [](FakePower& p) {
             // Block() sets the mode to "block", so it is overwritten afterwards. The entry names
             // both sleep and shutdown and would stop the action if the mode were ignored.
             auto delay = Block("sleep:shutdown", "player", "fading out");
             delay.Mode = QStringLiteral("delay");
             p.inhibitors << delay;
         },
         {"Suspend"}, true, ""},
        {"our own block does not count", TAfterRunAction::PowerOff,
         [](FakePower& p) { p.inhibitors << Block("shutdown", "Melomark", "saving", OwnPid()); }, {"PowerOff"}, true, ""},
        {"inhibitors unknown", TAfterRunAction::Suspend, [](FakePower& p) { p.listOk = false; }, {}, false, "prüfen"},
        {"inhibitor list fails", TAfterRunAction::PowerOff, [](FakePower& p) { p.throws = true; }, {}, false, "abgelehnt"},
        {"cannot sleep", TAfterRunAction::Suspend, [](FakePower& p) { p.suspend = false; }, {}, false, "nicht möglich"},
        {"cannot power off", TAfterRunAction::PowerOff, [](FakePower& p) { p.poweroff = false; }, {}, false,
         "nicht heruntergefahren"},
        {"refused", TAfterRunAction::Suspend, [](FakePower& p) { p.accept = false; }, {"Suspend"}, false, "abgelehnt"},
    };
    for (const auto& c : cases) {
        // A new fake for each row keeps calls and inhibitors from leaking into the next one. The
        // test holds its own shared pointer, so it can still read the log after handing the
        // backend over.
        auto p = std::make_shared<FakePower>();
        c.setup(*p);
        InstalledPower installed(p);
        const TAfterRunOutcome r = TPowerSave::Run(c.action);
        EXPECT_EQ(p->calls, c.calls) << c.name;
        EXPECT_EQ(r.Requested, c.requested) << c.name;
        // The expected text is only a fragment, decoded as UTF-8 because some German messages
        // contain umlauts. An empty fragment means that the message itself must be empty, not that
        // it goes unchecked.
        if (*c.message) {
            EXPECT_TRUE(r.Message.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.Message.toStdString();
        } else {
            EXPECT_TRUE(r.Message.isEmpty()) << c.name << ": " << r.Message.toStdString();
        }
    }
}

// Most runs end through Suspend, PowerOff or PowerDown, which answer only
// yes or no: they obey the same rule, and a blocked sleep is never turned
// into a switch-off.
TEST(PowerSave, TheShortCallsObeyTheSameRule)
{
    auto p = std::make_shared<FakePower>();
    InstalledPower installed(p);
    p->inhibitors << Block("sleep", "burner", "writing");
    EXPECT_FALSE(TPowerSave::Suspend());
    // Powering off is possible and not blocked at this point, so a fallback from sleep to
    // switch-off would show up as "PowerOff" in calls.
    EXPECT_FALSE(TPowerSave::PowerDown());
    EXPECT_TRUE(p->calls.isEmpty()) << p->calls.join(',').toStdString();
    bool ok = false;
    // The list holds one "who: why" text per blocking inhibitor. ok tells whether the inhibitors
    // could be read, which keeps "nothing blocks" apart from "unknown".
    EXPECT_EQ(TPowerSave::BlockingInhibitors(TAfterRunAction::Suspend, ok), QStringList{"burner: writing"});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(TPowerSave::BlockingInhibitors(TAfterRunAction::PowerOff, ok).isEmpty());

    // Replaces the sleep block instead of adding to it. With suspend and hibernate both
    // unavailable, PowerDown has only switching off left, and that is now what is blocked.
    p->inhibitors = {Block("shutdown", "apt", "upgrading")};
    p->suspend = false;
    EXPECT_FALSE(TPowerSave::PowerOff());
    EXPECT_FALSE(TPowerSave::PowerDown()); // nothing to sleep with, and switching off is blocked
    EXPECT_TRUE(p->calls.isEmpty()) << p->calls.join(',').toStdString();

    // Suspend is still unavailable, so PowerDown may now switch off. That fallback is for a
    // machine that cannot sleep, not for one whose sleep is blocked.
    p->inhibitors.clear();
    EXPECT_TRUE(TPowerSave::PowerDown());
    // The single entry also confirms that the earlier refused calls left nothing in the log.
    EXPECT_EQ(p->calls, QStringList{"PowerOff"});
}

TEST(PowerSave, TheSimulatedBackendPretendsOtherProgramsInhibitors)
{
    QList<TPowerInhibitor> list;
    // The specification is a comma-separated list of key=value items. A key that is left out keeps
    // its default, as poweroff does here.
    auto plain = CreateSimulatedPowerBackend(QStringLiteral("hibernate=0,suspend=1"));
    EXPECT_TRUE(plain->CanPowerOff()); // unless switched off explicitly
    EXPECT_TRUE(plain->ListInhibitors(list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(CreateSimulatedPowerBackend(QStringLiteral("poweroff=0"))->CanPowerOff());
    // Simulates a list that cannot be read, the same situation as listOk = false in FakePower.
    EXPECT_FALSE(CreateSimulatedPowerBackend(QStringLiteral("inhibitors=unreadable"))->ListInhibitors(list));

    // A block item reads what/who/why. The first one gives only "sleep", so who and why are filled
    // in as "burner" and "writing a disc". The spaces around it must be trimmed, or What would not
    // compare equal to "sleep".
    auto blocked = CreateSimulatedPowerBackend(QStringLiteral("suspend=1, block=sleep ,block=shutdown/apt/upgrading"));
    ASSERT_TRUE(blocked->ListInhibitors(list));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].What, QStringLiteral("sleep"));
    EXPECT_EQ(list[0].Who + ": " + list[0].Why, QStringLiteral("burner: writing a disc"));
    EXPECT_EQ(list[0].Mode, QStringLiteral("block"));
    EXPECT_EQ(list[1].Who + ": " + list[1].Why, QStringLiteral("apt: upgrading"));
    // The simulated pid has to differ from the test's own, because blocks held by this process do
    // not count and the simulation would then block nothing.
    EXPECT_NE(list[1].Pid, OwnPid());

    // Without an installed backend MMK_POWER_SIMULATE selects this one.
    qputenv("MMK_POWER_SIMULATE", "hibernate=1,suspend=1,block=sleep/burner/writing a disc");
    {
        // The variable is set before this line, so it is in place whenever the power layer turns
        // to it for a backend.
        InstalledPower installed(nullptr);
        const TAfterRunOutcome r = TPowerSave::Run(TAfterRunAction::Suspend);
        EXPECT_FALSE(r.Requested);
        EXPECT_TRUE(r.Message.contains("burner: writing a disc")) << r.Message.toStdString();
        // The simulated block names only sleep, so switching off goes through under the same
        // specification.
        EXPECT_TRUE(TPowerSave::PowerOff());
    }
    qunsetenv("MMK_POWER_SIMULATE");
}

// ---- logind over a private bus ----

namespace {

// One entry of logind's ListInhibitors reply: four strings followed by two unsigned integers, the
// D-Bus structure (ssssuu). The members must keep this order, because the test fills them by
// position.
struct Inhibitor {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
};

// The streaming order fixes the D-Bus signature. Swapping fields of the same type, such as who and
// why, would keep the signature valid and silently mix up the values.
QDBusArgument& operator<<(QDBusArgument& a, const Inhibitor& i)
{
    a.beginStructure();
    a << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    a.endStructure();
    return a;
}

// Reads the fields in exactly the order in which operator<< writes them. Registering the type with
// Qt D-Bus needs both operators, even though the fake only sends.
const QDBusArgument& operator>>(const QDBusArgument& a, Inhibitor& i)
{
    a.beginStructure();
    a >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    a.endStructure();
    return a;
}

} // namespace

// Has to stand at global scope, so the anonymous namespace is closed before it and opened again
// after it. QVariant::fromValue on the list further down depends on the declaration.
Q_DECLARE_METATYPE(Inhibitor)

namespace {

// org.freedesktop.login1.Manager as far as the power layer uses it; it
// records the actions and their interactive flag.
class FakeLogind : public QDBusVirtualObject {
public:
    // Guards the members below. handleMessage reads and writes them on the service thread while
    // the test changes them from its own.
    std::mutex lock;
    QStringList calls;
    QList<Inhibitor> inhibitors;
    QString canSuspend = QStringLiteral("yes"), canHibernate = QStringLiteral("no");

    QString introspect(const QString&) const override { return {}; }
    // Dispatches on the member name alone and sends the reply itself. It returns true for unknown
    // members too, because they have already been answered with an error reply.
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
            reply = m.createReply(QVariant::fromValue(inhibitors));
        } else if (member == QLatin1String("Suspend") || member == QLatin1String("PowerOff")
                   || member == QLatin1String("Hibernate")) {
            // Records the action with its first argument, for example "Suspend(false)". That
            // argument is logind's interactive flag; true would allow it to ask the user for
            // authorization.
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

TEST(PowerSave, LogindIsAskedOverTheBusWithoutForcing)
{
    if (!mmktest::HaveProgram("dbus-daemon"))
        GTEST_SKIP() << "dbus-daemon missing";
    // Both the structure and its list must be registered before the first ListInhibitors reply,
    // otherwise Qt cannot marshal them.
    qDBusRegisterMetaType<Inhibitor>();
    qDBusRegisterMetaType<QList<Inhibitor>>();
    QProcess daemon;
    // --print-address writes the address of the new bus to standard output, where the test reads
    // it. --nofork keeps the daemon a direct child, so terminate() at the end reaches it.
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QString address = QString::fromLatin1(daemon.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    {
        // The service answers from a thread of its own while the test blocks in its calls.
        QThread serviceThread;
        serviceThread.start();
        // Declared after the thread and before the fake, so it is destroyed after the fake and
        // before the QThread. A failed ASSERT therefore still stops the thread; destroying a
        // running QThread would abort the process.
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
        // Service and client use separate named connections, so calls really travel through the
        // daemon.
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-login1"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &fake));
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("power-client"));
        ASSERT_TRUE(client.isConnected());
        // The backend is given only the connection's name, so a connection of that name has to be
        // open first.
        const auto power = CreateLogindPowerBackend(QStringLiteral("power-client"));
        InstalledPower installed(power);

        EXPECT_TRUE(power->CanSuspend());
        EXPECT_FALSE(power->CanHibernate());
        EXPECT_TRUE(power->CanPowerOff()); // "challenge" counts as allowed
        // A delay inhibitor, our own block and one for another action do not block sleep.
        {
            // The lock is held only while the list is changed. Run() waits for replies from
            // handleMessage, which takes the same mutex, so holding it across that call would
            // stall both sides.
            std::lock_guard<std::mutex> g(fake.lock);
            fake.inhibitors = {{"sleep", "player", "fading out", "delay", 1000, 10},
                               {"sleep", "Melomark", "saving", "block", 1000, OwnPid()},
                               {"shutdown:idle", "apt", "upgrading", "block", 0, 11}};
        }
        // CanHibernate answers "no" so far, so this request arrives as Suspend, the first entry in
        // the log checked below.
        EXPECT_TRUE(TPowerSave::Run(TAfterRunAction::Suspend).Requested);
        {
            // The list is unchanged, but now its third entry counts: "shutdown:idle" contains
            // shutdown, and its pid is not ours.
            const TAfterRunOutcome r = TPowerSave::Run(TAfterRunAction::PowerOff);
            EXPECT_FALSE(r.Requested);
            EXPECT_TRUE(r.Message.contains("apt: upgrading")) << r.Message.toStdString();
        }
        {
            std::lock_guard<std::mutex> g(fake.lock);
            fake.inhibitors = {{"handle-lid-switch:sleep", "burner", "writing a disc", "block", 1000, 12}};
        }
        EXPECT_FALSE(TPowerSave::Suspend());
        {
            std::lock_guard<std::mutex> g(fake.lock);
            fake.inhibitors.clear();
            // From here on hibernation is offered, so the same Suspend action must arrive as
            // Hibernate.
            fake.canHibernate = QStringLiteral("yes");
        }
        EXPECT_TRUE(TPowerSave::Run(TAfterRunAction::Suspend).Requested);
        EXPECT_TRUE(TPowerSave::PowerOff());
        {
            // Three entries for five requests: the blocked PowerOff and the blocked Suspend did
            // not reach the service.
            std::lock_guard<std::mutex> g(fake.lock);
            // Never interactive.
            EXPECT_EQ(fake.calls, (QStringList{"Suspend(false)", "Hibernate(false)", "PowerOff(false)"}));
        }
        // Taken off the bus before the fake changes threads, so no further message is dispatched
        // to it.
        service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("power-client"));
        // Back to this thread (only the object's own thread may move it).
        QThread* here = QThread::currentThread();
        // Blocks until the lambda has run on the service thread, which needs that thread's event
        // loop. It must therefore come before StopThread quits the loop. Afterwards the fake can
        // be destroyed on the thread it belongs to.
        QMetaObject::invokeMethod(&fake, [&fake, here] { fake.moveToThread(here); }, Qt::BlockingQueuedConnection);
    }
    // Without the service nothing is possible and nothing is requested.
    {
        // The daemon is still running, but nobody owns the login1 name any more. This is a working
        // bus without logind, not a failed connection.
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("lonely-client"));
        const auto power = CreateLogindPowerBackend(QStringLiteral("lonely-client"));
        InstalledPower installed(power);
        EXPECT_FALSE(power->CanSuspend());
        QList<TPowerInhibitor> list;
        EXPECT_FALSE(power->ListInhibitors(list));
        EXPECT_FALSE(TPowerSave::Run(TAfterRunAction::PowerOff).Requested);
        QDBusConnection::disconnectFromBus(QStringLiteral("lonely-client"));
    }
    daemon.terminate();
    // Gives the daemon up to five seconds to exit before the QProcess object is destroyed.
    daemon.waitForFinished(5000);
}
