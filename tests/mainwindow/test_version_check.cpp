// The update check against a local stand-in server: the offer rules of the
// receiver (once a day automatically, every time by hand), what a download
// address may reach, the switched-off check, and bad answers (garbage, a huge
// file, a server that never answers).
#include "common/TestEnv.h"
#include "core/MkThread.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/test_web_server.h"
#include "database/Connection.h"
#include "mainwindow/VersionCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using webtest::HttpRequest;
using webtest::Response;
using webtest::TestHttpServer;

namespace {

// Runs the update check over HTTP on loopback and watches what it asks, opens and stores. In the
// fixture's tests, Check starts a TCheckVersionThread, which fetches the version file and the news
// from a TestHttpServer; its receiver passes the finished thread to OnVersionChecked, which
// decides on the offer. Scripted answers replace the user, hooks record opened addresses and news,
// and a settable day replaces the clock. What lasts between checks sits in the settings store, so
// SetUp clears the version section first. The VersionCheckDriver tests run mmkcli as a process of
// its own, set it up through further mmkcli calls and environment variables, and read its output.
const QString kVersion = QStringLiteral("Settings\\Version");

// A server that answers the version file with versionFile and the news file
// with news ("Neu!" and a second line, without a key) and counts what it was
// asked.
std::unique_ptr<TestHttpServer> VersionServer(const QByteArray& versionFile, const QByteArray& news = "Neu!\nZweite Zeile")
{
    // Both bodies are captured by value, because the handler keeps answering after this function
    // has returned.
    return std::make_unique<TestHttpServer>([versionFile, news](const HttpRequest& req, int fd) {
        // The part from "?" on is cut off before the comparison, and the comparison looks at the
        // end of the path. Update addresses with a folder ("/melomk/") and without one, as the
        // driver tests use, therefore reach the same two files.
        const QByteArray path = req.target.left(req.target.indexOf('?'));
        if (path.endsWith("/melomkversion5.txt"))
            webtest::SendAll(fd, Response(200, versionFile, "Content-Type: text/plain\r\n", "OK"));
        else if (path.endsWith("/news.txt"))
            webtest::SendAll(fd, Response(200, news, "Content-Type: text/plain\r\n", "OK"));
        else
            webtest::SendAll(fd, Response(404, "no"));
    });
}

// Fixture for checks inside the test process. It replaces the question service and the database
// clock for the length of a test.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(questions);
        // Removes the day marks of earlier tests; a leftover mark for the same version and day
        // would turn an offer into AlreadyToday.
        RegistryDeleteKey(kVersion);
        // The clock reads today at each call, so a test moves on a day just by assigning the
        // member. The added quarter of a day makes sure the stored mark is a whole day: 46000.25
        // is expected back as 46000.
        SetDatabaseClock([this] { return today + 0.25; });
        // A static limit shared by all checks. Two tests change it, and this line sets it back for
        // the next one.
        TCheckVersionThread::TimeoutMs = 15000;
    }
    void TearDown() override
    {
        // The clock function holds a pointer to this fixture, so it has to go before the fixture
        // does.
        SetDatabaseClock(nullptr);
        SetQuestionService(nullptr);
    }

    // A check that is allowed and would succeed: the server's address, and an own version that the
    // tests' version files are measured against. Tests for the refusals change one member of the
    // copy.
    TVersionCheckSetup SetupFor(const TestHttpServer& server) const
    {
        TVersionCheckSetup s;
        s.UpdateURL = QStringLiteral("http://127.0.0.1:%1/melomk/").arg(server.port());
        s.Allowed = true;
        s.OwnVersion = QStringLiteral("5.1.0.10");
        return s;
    }

    // Starts a check and waits for its receiver; answers what it did.
    TVersionOfferResult Check(const TVersionCheckSetup& setup, bool manual)
    {
        // The receiver sets this flag and the loop below polls it.
        std::atomic<bool> received{false};
        TVersionOfferResult result = TVersionOfferResult::NotChecked;
        // Only the news is reset per check. The opened addresses pile up over several checks, and
        // newsShown keeps its last value, so tests clear opened where they need to.
        news.clear();
        TVersionOfferHooks hooks;
        hooks.OpenAddress = [this](const QString& a) {
            opened << a;
            return true;
        };
        // Always notes the raw text, key included. The real dialog gets it just when a test
        // switched showNews on; otherwise its question would add to the counts that the other
        // tests check.
        hooks.ShowNews = [this](const QString& n) {
            news = n;
            if (showNews)
                newsShown = ShowNews(n);
        };
        TCheckVersionThread* t = StartVersionCheck(setup, manual, [&](TCheckVersionThread& check) {
            // Copied out here because the thread frees itself when done and cannot be asked later.
            lastError = check.Error;
            result = OnVersionChecked(check, setup.OwnVersion, hooks);
            // Set last: the waiting loop ends as soon as it sees the flag, and the result has to
            // be in place by then.
            received = true;
        });
        // No thread means that the check was not started, so the receiver will not be called and
        // there is nothing to wait for.
        if (!t)
            return TVersionOfferResult::NotChecked;
        QElapsedTimer guard;
        guard.start();
        // Waits through WaitForSynchronize in short steps instead of sleeping, so that the thread
        // can hand over its result meanwhile. The two minutes are just a stop for a hanging test,
        // far above the 15 seconds of the check's own limit.
        while (!received && guard.elapsed() < 120000)
            TMkThread::WaitForSynchronize(50);
        EXPECT_TRUE(received) << "the check never reported";
        return result;
    }

    // The texts in the order they were asked, counted from the last Clear().
    QStringList AskedTexts() const
    {
        QStringList r;
        for (const TQuestion& q : questions->Asked())
            r << q.Text;
        return r;
    }

    std::shared_ptr<TScriptedQuestionService> questions;
    // The day number that the clock gives out; its size does not matter, only whether it changes
    // between checks.
    double today = 46000;
    QStringList opened;
    QString news;
    // The receiver's news goes to the window's dialog (else it is only kept).
    bool showNews = false;
    // What ShowNews answered last: whether the dialog was really shown.
    bool newsShown = false;
    QString lastError;
};

} // namespace

TEST_F(VersionCheck, ANewerVersionIsOfferedOnceADayAutomaticallyAndEveryTimeByHand)
{
    auto server = VersionServer("10.3.0.0\r\nhttps://downloads.example.org/melomark-10.3.tar.gz\r\nx\r\n");
    const TVersionCheckSetup setup = SetupFor(*server);

    questions->QueueAnswers(QStringLiteral("No"));
    EXPECT_EQ(Check(setup, false), TVersionOfferResult::Declined);
    // A declined automatic offer asks a second question, about the automatic check itself. The
    // check by hand further down asks just one.
    ASSERT_EQ(questions->Asked().size(), 2);
    EXPECT_TRUE(AskedTexts()[0].startsWith(QStringLiteral("Es gibt eine neue Version 10.3.0.0")));
    EXPECT_TRUE(AskedTexts()[0].contains(QStringLiteral("https://downloads.example.org/melomark-10.3.tar.gz")));
    EXPECT_TRUE(AskedTexts()[1].contains(QStringLiteral("automatische Versionsprüfung")));
    // The mark carries the version in its name and the day as its value, so it holds back this
    // version for this day.
    EXPECT_EQ(RegistryReadIntegerDefault(kVersion, QStringLiteral("CHK10.3.0.0"), 0), 46000);
    // The default of -1 tells a stored 0 from a missing value. The 0 does not stop later automatic
    // checks: the one on the next day offers again.
    EXPECT_EQ(RegistryReadIntegerDefault(kVersion, QStringLiteral("DOCHK"), -1), 0);
    EXPECT_EQ(news, QStringLiteral("Neu!\nZweite Zeile"));
    EXPECT_TRUE(opened.isEmpty());

    // The same day, automatically: nothing asked.
    questions->Clear();
    // The answer still comes from the receiver: this check fetches both files as the others do,
    // which is why the request count at the end includes it.
    EXPECT_EQ(Check(setup, false), TVersionOfferResult::AlreadyToday);
    EXPECT_TRUE(questions->Asked().isEmpty());

    // By hand: asked again; Yes opens the https address in the browser.
    questions->QueueAnswers(QStringLiteral("Yes"));
    EXPECT_EQ(Check(setup, true), TVersionOfferResult::Offered);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://downloads.example.org/melomark-10.3.tar.gz")});
    // The offer accepted by hand leaves the stored value as it was.
    EXPECT_EQ(RegistryReadIntegerDefault(kVersion, QStringLiteral("DOCHK"), -1), 0);

    // The next day the automatic check offers it again.
    today = 46001;
    questions->Clear();
    questions->QueueAnswers(QStringLiteral("No"));
    EXPECT_EQ(Check(setup, false), TVersionOfferResult::Declined);
    EXPECT_EQ(RegistryReadIntegerDefault(kVersion, QStringLiteral("CHK10.3.0.0"), 0), 46001);
    // Two requests per check: the version file and the news.
    EXPECT_EQ(server->requests().size(), 8);
    EXPECT_TRUE(server->requests().first().header("Cache-Control").startsWith("no-"));
}

// The news text is a key, "*" and the message: shown in a hint with a box
// that, ticked, keeps that key's news away for good; a text without "*"
// shows nothing. It comes whether or not the version file could be read.
TEST_F(VersionCheck, TheNewsShowsUntilItsKeyIsMarkedAsShown)
{
    // Lies outside the section that SetUp clears, so this test deletes it at its start and at its
    // end.
    const QString newsKey = QStringLiteral("Settings\\News");
    RegistryDeleteKey(newsKey);
    showNews = true;
    // The offered version equals the own one. An automatic check then has nothing to say, and the
    // only question left is the news.
    auto server = VersionServer("5.1.0.10\r\nhttps://downloads.example.org/m\r\n", "herbst-2024*Neue Cover-Suche\r\nim Herbst");
    TVersionCheckSetup setup = SetupFor(*server);

    // Shown, the box left empty: it comes again with the next check.
    questions->QueueAnswers(QStringLiteral("OK"));
    EXPECT_EQ(Check(setup, false), TVersionOfferResult::UpToDate);
    ASSERT_EQ(questions->Asked().size(), 1);
    // A copy, not a reference, as the list it comes from is cleared further down.
    const TQuestion q = questions->Asked().first();
    EXPECT_EQ(q.Caption, QStringLiteral("Melomark"));
    EXPECT_EQ(q.Instruction, QStringLiteral("Melomark News"));
    // Key and "*" are cut off, while the line break inside the message is kept.
    EXPECT_EQ(q.Text, QStringLiteral("Neue Cover-Suche\r\nim Herbst"));
    EXPECT_EQ(q.VerificationText, QStringLiteral("Diese News-Meldung künftig nicht mehr anzeigen"));
    EXPECT_EQ(q.Buttons, TQuestionButtons{qbOK});
    EXPECT_TRUE(newsShown);
    // Closing the hint with OK alone leaves no mark, so the same key may come again.
    EXPECT_FALSE(RegistryReadBoolDefault(newsKey, QStringLiteral("herbst-2024"), false));

    // Ticked: marked as shown, and never asked again.
    questions->Clear();
    questions->QueueAnswers(QStringLiteral("OK+checked"));
    Check(setup, false);
    EXPECT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(RegistryReadBoolDefault(newsKey, QStringLiteral("herbst-2024"), false));
    questions->Clear();
    // By hand, so the check has a message of its own. The list compared below has to hold that one
    // text and no news.
    Check(setup, true);
    EXPECT_EQ(AskedTexts(), QStringList{QStringLiteral("Ihre Version befindet sich auf dem aktuellesten Stand.")});
    // It was true after the check before, so the dialog was called this time too and itself
    // decided to show nothing.
    EXPECT_FALSE(newsShown);

    // Texts the dialog leaves alone: no "*", no key, a key that would name a
    // section of the store.
    for (const QByteArray& text : {QByteArray("Nur eine Meldung"), QByteArray("*ohne Schlüssel"), QByteArray("a/b*Meldung"),
                                   QByteArray("neu*")}) {
        auto other = VersionServer("5.1.0.10", text);
        questions->Clear();
        Check(SetupFor(*other), false);
        EXPECT_TRUE(questions->Asked().isEmpty()) << text.constData();
        EXPECT_FALSE(newsShown) << text.constData();
    }

    // A version file that cannot be read still lets the news through.
    auto broken = std::make_unique<TestHttpServer>([](const HttpRequest& req, int fd) {
        // Answers just the news; the version file gets a 404.
        if (req.target.contains("/news.txt"))
            webtest::SendAll(fd, Response(200, "winter*Frohes Fest", "Content-Type: text/plain\r\n", "OK"));
        else
            webtest::SendAll(fd, Response(404, "no"));
    });
    questions->Clear();
    // The failure itself stays silent in an automatic check, so the news is the one question in
    // the list.
    EXPECT_EQ(Check(SetupFor(*broken), false), TVersionOfferResult::Failed);
    EXPECT_EQ(AskedTexts(), QStringList{QStringLiteral("Frohes Fest")});
    RegistryDeleteKey(newsKey);
}

TEST_F(VersionCheck, AOneLineFileStillOffersWithoutOpeningAnything)
{
    // A version with two parts and no second line, hence no address that a browser could get.
    auto server = VersionServer("10.3");
    EXPECT_EQ(Check(SetupFor(*server), false), TVersionOfferResult::Offered);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(AskedTexts()[0].startsWith(QStringLiteral("Es gibt eine neue Version 10.3")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VersionCheck, AnEqualVersionIsReportedOnlyByHand)
{
    auto server = VersionServer("5.1.0.10\nhttps://downloads.example.org/x");
    // The automatic check keeps quiet about an equal version. The same server is then asked by
    // hand, where the user expects an answer.
    EXPECT_EQ(Check(SetupFor(*server), false), TVersionOfferResult::UpToDate);
    EXPECT_TRUE(questions->Asked().isEmpty());
    EXPECT_EQ(Check(SetupFor(*server), true), TVersionOfferResult::UpToDate);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(AskedTexts()[0], QStringLiteral("Ihre Version befindet sich auf dem aktuellesten Stand."));
}

TEST_F(VersionCheck, OnlyAnHttpsDownloadAddressIsEverOpened)
{
    struct Case {
        QByteArray address;
        bool opens;
    };
    // Plain http is refused here as well, even though an update address on loopback may use it.
    // The other rows are local paths, command lines, a script address and an option, none of which
    // may reach the desktop's opener.
    const Case cases[] = {
        {"https://downloads.example.org/m.tar.gz", true},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"xterm -e rm -rf ~", false},
        {"http://downloads.example.org/m.tar.gz", false},
        {"javascript:alert(1)", false},
        {"--help", false},
    };
    for (const Case& c : cases) {
        auto server = VersionServer("99.0\n" + c.address);
        // Addresses add up over the checks, so the list is emptied for each row; otherwise the
        // first row's address would make the others look opened.
        opened.clear();
        questions->Clear();
        questions->QueueAnswers(QStringLiteral("Yes"));
        // By hand, because all rows offer version 99.0 on the same day and an automatic check
        // would offer it just once.
        Check(SetupFor(*server), true);
        EXPECT_EQ(!opened.isEmpty(), c.opens) << c.address.constData();
        ASSERT_EQ(questions->Asked().size(), 1) << c.address.constData();
        // The address is always shown, as text where it is not opened.
        EXPECT_TRUE(AskedTexts()[0].contains(QString::fromUtf8(c.address))) << c.address.constData();
    }
}

TEST_F(VersionCheck, SwitchedOffOrWithoutAddressNothingIsSent)
{
    auto server = VersionServer("99.0\nhttps://downloads.example.org/m");
    TVersionCheckSetup off = SetupFor(*server);
    off.Allowed = false;
    // Automatically, a switched-off check does nothing visible; by hand it tells the user why
    // nothing happened.
    EXPECT_EQ(Check(off, false), TVersionOfferResult::NotChecked);
    EXPECT_TRUE(questions->Asked().isEmpty());
    EXPECT_EQ(Check(off, true), TVersionOfferResult::NotChecked);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(AskedTexts()[0].contains(QStringLiteral("ausgeschaltet")));

    TVersionCheckSetup empty = SetupFor(*server);
    // Here the check is allowed and just the address is missing, which has to give a message of
    // its own.
    empty.UpdateURL.clear();
    questions->Clear();
    EXPECT_EQ(Check(empty, true), TVersionOfferResult::NotChecked);
    ASSERT_EQ(questions->Asked().size(), 1);
    // The message says what is missing, not the setting's internal name.
    EXPECT_TRUE(AskedTexts()[0].contains(QStringLiteral("keine Update-Adresse"))) << AskedTexts()[0].toStdString();
    EXPECT_FALSE(AskedTexts()[0].contains(QStringLiteral("UpdateURL"))) << AskedTexts()[0].toStdString();
    // Covers all three attempts, the news file included.
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(VersionCheck, UpdateAddressesArePlainHttpOnlyOnLoopback)
{
    struct Case {
        const char* address;
        bool usable;
    };
    const Case cases[] = {
        {"", false},
        {"https://updates.example.org/melomk/", true},
        {"http://updates.example.org/melomk/", false},
        {"http://127.0.0.1:8080/melomk", true},
        {"http://[::1]:8080/melomk", true},
        {"http://localhost/melomk", true},
        {"ftp://updates.example.org/", false},
        {"file:///etc/", false},
        {"not an address", false},
    };
    // UpdateAddressProblem answers with a description of the problem, so an empty answer means
    // that the address can be used. The loopback rows matter to this file itself: its servers
    // speak plain http on 127.0.0.1.
    for (const Case& c : cases)
        EXPECT_EQ(UpdateAddressProblem(QString::fromLatin1(c.address)).isEmpty(), c.usable) << c.address;
}

TEST_F(VersionCheck, GarbageOrAHugeVersionFileFailsClearly)
{
    // A web page instead of a version, a version with a letter among its parts, and ten mebibytes
    // of digits. The last one consists of digits alone, so looking for odd characters would not be
    // enough to turn it down.
    const QByteArray bodies[] = {
        QByteArray("<html><body>Wartungsarbeiten</body></html>"),
        QByteArray("1.2.x.4\nhttps://downloads.example.org/m"),
        QByteArray(10 * 1024 * 1024, '7'),
    };
    for (const QByteArray& body : bodies) {
        auto server = VersionServer(body);
        questions->Clear();
        // Each body is checked twice: silently first, then by hand, where the same failure has to
        // be reported.
        EXPECT_EQ(Check(SetupFor(*server), false), TVersionOfferResult::Failed);
        EXPECT_TRUE(questions->Asked().isEmpty()) << "an automatic check fails silently";
        EXPECT_EQ(Check(SetupFor(*server), true), TVersionOfferResult::Failed);
        ASSERT_EQ(questions->Asked().size(), 1);
        EXPECT_TRUE(AskedTexts()[0].startsWith(QStringLiteral("Die Versionsprüfung ist fehlgeschlagen")));
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(VersionCheck, AServerThatNeverAnswersEndsTheCheck)
{
    // Counted on the server's side and read by the test, hence atomic.
    std::atomic<int> accepted{0};
    // Declared before it is filled, because the handler reaches the server through this variable
    // to learn when to stop.
    std::unique_ptr<TestHttpServer> server;
    server = std::make_unique<TestHttpServer>([&](const HttpRequest&, int) {
        ++accepted;
        // Silent until the test ends.
        while (!server->stopping())
            server->Pause(20);
    });
    // Short, so that the test need not sit out the usual 15 seconds; the next SetUp sets the limit
    // back.
    TCheckVersionThread::TimeoutMs = 300;
    EXPECT_EQ(Check(SetupFor(*server), true), TVersionOfferResult::Failed);
    // At least one connection shows that the check failed by waiting for the answer and not before
    // it got through. The exact number is left open.
    EXPECT_GE(accepted.load(), 1);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(AskedTexts()[0].startsWith(QStringLiteral("Die Versionsprüfung ist fehlgeschlagen")));
    // In words, without the request's internal names.
    for (const char* internal : {"SEND_REQUEST_FAILED", "ERROR_", "OKAY"})
        EXPECT_FALSE(AskedTexts()[0].contains(QLatin1String(internal))) << AskedTexts()[0].toStdString();
}

// An update server that refuses the connection is named as not reached,
// not as a failed answer.
TEST_F(VersionCheck, AServerThatRefusesIsSaidToBeUnreachable)
{
    // Built by hand, since SetupFor needs a running server and here nobody may listen on the port.
    TVersionCheckSetup setup;
    setup.UpdateURL = QStringLiteral("http://127.0.0.1:%1/melomk/").arg(webtest::ClosedPort());
    setup.Allowed = true;
    setup.OwnVersion = QStringLiteral("5.1.0.10");
    EXPECT_EQ(Check(setup, true), TVersionOfferResult::Failed);
    // Compared in full: the host without its port, then the reason in words. The question below
    // has to contain this same text.
    EXPECT_EQ(lastError, QStringLiteral("127.0.0.1: Der Server ist nicht erreichbar (Verbindung abgelehnt)"));
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(AskedTexts()[0].contains(lastError)) << AskedTexts()[0].toStdString();
}

// A check stopped while the server took the request and keeps silent (its
// time limit minutes away) ends at once and reports to nobody: nothing is
// asked, nothing offered.
TEST_F(VersionCheck, AStoppedCheckEndsAWaitingRequestAtOnce)
{
    std::atomic<int> accepted{0};
    std::unique_ptr<TestHttpServer> server;
    server = std::make_unique<TestHttpServer>([&](const HttpRequest&, int) {
        ++accepted;
        while (!server->stopping())
            server->Pause(20);
    });
    // Ten minutes. If the thread is gone within the 30 seconds allowed below, it was Terminate
    // that ended it and not the time limit.
    TCheckVersionThread::TimeoutMs = 600000;
    // The thread frees itself, so t may not be touched once it was stopped. The number of running
    // threads tells instead when it has gone.
    const int before = RunningThreadCount();
    bool received = false;
    // Started directly instead of through Check, which would wait two minutes for a report that
    // must not come.
    TCheckVersionThread* t = StartVersionCheck(SetupFor(*server), true, [&](TCheckVersionThread&) { received = true; });
    ASSERT_NE(t, nullptr);
    QElapsedTimer guard;
    guard.start();
    // Terminate has to meet a request that is already waiting. Stopping before the server has
    // taken it would test something else.
    while (accepted.load() == 0 && guard.elapsed() < 60000)
        TMkThread::WaitForSynchronize(20);
    ASSERT_EQ(accepted.load(), 1);
    t->Terminate();
    // Far below the request's own limits; the thread frees itself when done.
    guard.restart();
    while (RunningThreadCount() > before && guard.elapsed() < 30000) {
        // Both kinds of waiting work are served, the event queue and the calls handed over by
        // threads, so that a wrongly sent report would arrive here and be noticed below.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        TMkThread::WaitForSynchronize(20);
    }
    EXPECT_EQ(RunningThreadCount(), before) << "the stopped check still waits for the server";
    EXPECT_FALSE(received);
    EXPECT_TRUE(questions->Asked().isEmpty());
    // Still the one request: after the stop the thread did not go on to ask for another file.
    EXPECT_EQ(accepted.load(), 1);
}

// The driver's run with the desktop's opener replaced by a script that notes
// its arguments.
TEST(VersionCheckDriver, AnHttpsAddressReachesXdgOpenAndAProgramPathNever)
{
    // Holds the script under the opener's name and, beside it, the log that the script writes.
    const QString bin = mmktest::FreshDir(QStringLiteral("fake-opener"));
    const QString log = bin + QStringLiteral("/opened.txt");
    {
        QFile f(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes one line per argument and appends, so a second call or an additional argument
        // would show up in the final comparison.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + log.toUtf8() + "'\n");
        // Closed before it is run, as Linux refuses to execute a file that is still open for
        // writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // Put in front, so that the script is found before a real xdg-open. The mmkcli processes
    // started below inherit this environment.
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    // The two addresses that must not open come first and the https address last. The log then has
    // to consist of that one line.
    for (const QByteArray& address : {QByteArray("/usr/bin/xterm"), QByteArray("file:///usr/bin/xterm"),
                                      QByteArray("https://downloads.example.org/m.tar.gz")}) {
        auto server = VersionServer("77.0.0.1\n" + address);
        // The scripted answer accepts the offer, so a refused address is held back by the check
        // and not by the user.
        qputenv("MMK_ANSWERS", "Yes");
        mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"),
                QStringLiteral("UpdateURL"), QStringLiteral("http://127.0.0.1:%1").arg(server->port())});
        const auto r = mmktest::Mmkcli({QStringLiteral("version-check"), QStringLiteral("--manual")});
        qunsetenv("MMK_ANSWERS");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The offer is made for all three addresses; what differs is just whether the opener is
        // called.
        EXPECT_TRUE(r.out.contains(QStringLiteral("result=offered"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("news=Neu!"))) << r.out.toStdString();
    }
    qputenv("PATH", oldPath);
    // The opener runs detached: wait for its note.
    QElapsedTimer guard;
    guard.start();
    // Waits for the file to appear, for at most a minute.
    while (!QFileInfo::exists(log) && guard.elapsed() < 60000)
        QThread::msleep(20);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An exact comparison: it fails for a missing note as well as for a program path noted beside
    // it.
    EXPECT_EQ(f.readAll(), QByteArray("https://downloads.example.org/m.tar.gz\n"));
}

TEST(VersionCheckDriver, SwitchedOffTheDriverSendsNothing)
{
    auto server = VersionServer("77.0");
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"),
                     QStringLiteral("UpdateURL"), QStringLiteral("http://127.0.0.1:%1").arg(server->port())});
    // Stored for later mmkcli processes too, so the end of this test switches it on again.
    const auto off = mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("AllowVersionCheck"),
                                      QStringLiteral("False")});
    EXPECT_EQ(off.exitCode, 0) << off.err.toStdString();
    const auto r = mmktest::Mmkcli({QStringLiteral("version-check"), QStringLiteral("--manual")});
    // A check that is switched off is no error for the driver: it ends with 0 and names the reason
    // in its output.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("result=not-checked"))) << r.out.toStdString();
    EXPECT_TRUE(server->requests().isEmpty());
    mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("AllowVersionCheck"), QStringLiteral("True")});
}

// The main window's first start checks once it is shown, while the check is
// allowed; switched off, it sends nothing.
TEST(VersionCheckDriver, TheFirstStartChecksOnlyWhileAllowed)
{
    auto server = VersionServer("77.0\nhttps://downloads.example.org/m");
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
    // Switched off comes first, because both passes share one server. Its request list has to be
    // empty after the first pass and hold exactly the two files after the second; the other way
    // round, the emptiness could not be shown.
    for (const bool allowed : {false, true}) {
        mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"),
                         QStringLiteral("UpdateURL"), url});
        // Set back for each pass, so that each start counts as a first one.
        mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteInteger"), QStringLiteral("Settings"),
                         QStringLiteral("FirstVersionCheckCount"), QStringLiteral("0")});
        // Clears the day marks, so that an earlier offer of this version cannot suppress the one
        // expected here.
        mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryDeleteKey"), QStringLiteral("Settings\\Version")});
        mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("AllowVersionCheck"),
                         allowed ? QStringLiteral("True") : QStringLiteral("False")});
        // The script waits up to 60 seconds for the check, and the process as a whole gets twice
        // that, so starting the window does not eat into the wait.
        const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("open TMainForm"),
                                        QStringLiteral("await-version-check 60000")},
                                       120000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        if (allowed) {
            // The given answer is No, which is what makes the result "declined".
            EXPECT_TRUE(r.out.contains(QStringLiteral("version-check|declined"))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("Es gibt eine neue Version 77.0"))) << r.out.toStdString();
            EXPECT_EQ(server->requests().size(), 2);
        } else {
            EXPECT_TRUE(r.out.contains(QStringLiteral("version-check|not-started"))) << r.out.toStdString();
            EXPECT_TRUE(server->requests().isEmpty());
        }
    }
    // Takes the address away again, as its server ends with this test.
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("UpdateURL"),
                     QString()});
}

// The window's start-up check shows the maker's news in its dialog; once its
// box was ticked, the next start shows nothing. The driver's question list
// is what the user saw.
TEST(VersionCheckDriver, TheWindowShowsTheNewsOnceItsBoxIsTicked)
{
    // Far below a real version, so there is no offer and the news is the dialog to look for.
    auto server = VersionServer("0.0.1\nhttps://downloads.example.org/m", "k1*Hallo aus dem Test");
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("UpdateURL"), url});
    // Done once before the loop and not inside it: the mark set by the first start has to survive
    // into the second.
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryDeleteKey"), QStringLiteral("Settings\\News")});
    mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("AllowVersionCheck"), QStringLiteral("True")});
    for (const bool first : {true, false}) {
        // Reset on each pass so that the second start checks as well. Without a check the news
        // would be missing for the wrong reason.
        mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteInteger"), QStringLiteral("Settings"),
                         QStringLiteral("FirstVersionCheckCount"), QStringLiteral("0")});
        const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("OK+checked"), QStringLiteral("open TMainForm"),
                                        QStringLiteral("await-version-check 60000")},
                                       120000);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        // Expected in both passes: it proves that the second start did ask the server and held the
        // news back because of the mark.
        EXPECT_TRUE(r.out.contains(QStringLiteral("version-check|up-to-date"))) << r.out.toStdString();
        // Compared with first: the line has to be there on the first start and missing on the
        // second.
        EXPECT_EQ(r.out.contains(QStringLiteral("|Melomark|Melomark News Hallo aus dem Test|OK\n")), first) << r.out.toStdString();
    }
    // Read by yet another process, so the mark really reached the store. The default is False,
    // which means that True cannot come from a missing value.
    const auto marked = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryReadBoolDefault"), QStringLiteral("Settings\\News"),
                                         QStringLiteral("k1"), QStringLiteral("False")});
    EXPECT_EQ(marked.out.trimmed(), QStringLiteral("True")) << marked.out.toStdString() << marked.err.toStdString();
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryDeleteKey"), QStringLiteral("Settings\\News")});
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("UpdateURL"),
                     QString()});
}

// "mmkcli version-check" shows the news as the window does.
TEST(VersionCheckDriver, TheCheckByHandShowsTheNewsAsTheWindowDoes)
{
    auto server = VersionServer("0.0.1", "k2*Zweite Meldung");
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("UpdateURL"),
                     QStringLiteral("http://127.0.0.1:%1").arg(server->port())});
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryDeleteKey"), QStringLiteral("Settings\\News")});
    // The file that the runs write their questions to. It lies in a fresh folder, so older entries
    // cannot disturb the count.
    const QString record = mmktest::FreshDir(QStringLiteral("news-questions")) + QStringLiteral("/asked.txt");
    qputenv("MMK_QUESTIONS", record.toUtf8());
    // Each run: the version is current (OK), then the news.
    qputenv("MMK_ANSWERS", "OK,OK");
    // Two answers, in the order of the questions. The box stays empty here, so the news has to
    // come again in the second run.
    const auto first = mmktest::Mmkcli({QStringLiteral("version-check"), QStringLiteral("--manual")});
    qputenv("MMK_ANSWERS", "OK,OK+checked");
    // The second run ticks the box. The third starts with the same answers but asks just the first
    // question, as the key is now marked.
    const auto second = mmktest::Mmkcli({QStringLiteral("version-check"), QStringLiteral("--manual")});
    const auto third = mmktest::Mmkcli({QStringLiteral("version-check"), QStringLiteral("--manual")});
    // Both variables are taken away before later tests start processes that would inherit them.
    qunsetenv("MMK_ANSWERS");
    qunsetenv("MMK_QUESTIONS");
    for (const auto* r : {&first, &second, &third})
        EXPECT_EQ(r->exitCode, 0) << r->err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("news-shown=1"))) << first.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("news-shown=1"))) << second.out.toStdString();
    EXPECT_TRUE(third.out.contains(QStringLiteral("news-shown=0"))) << third.out.toStdString();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString asked = QString::fromUtf8(f.readAll());
    // Three runs but two entries: the first and second showed the news, the third did not. The
    // count also shows that the runs add to the file instead of replacing it.
    EXPECT_EQ(asked.count(QStringLiteral("|Melomark|Melomark News Zweite Meldung\n")), 2) << asked.toStdString();
    // Removes the mark and the address, so that later runs find neither.
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryDeleteKey"), QStringLiteral("Settings\\News")});
    mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("UpdateURL"),
                     QString()});
}
