// Running external programs: exit codes, start failures, time-outs, the
// announcements to the main window, priorities and the argument vector.
#include "common/TestEnv.h"
#include "core/ExecuteProgram.h"
#include "core/MainMessages.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

using namespace mmktest;

namespace {

class TMessageRecorder : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (IsMainMessageEvent(e)) {
            auto* m = static_cast<TMainMessageEvent*>(e);
            messages.append({m->Id, m->WParam, m->LParam});
            return true;
        }
        return QObject::event(e);
    }
    struct Msg {
        int id;
        qintptr w, l;
    };
    QList<Msg> messages;
};

class Exec : public ::testing::Test {
protected:
    void SetUp() override { RegisterMainMessageReceiver(&recorder); }
    void TearDown() override { UnregisterMainMessageReceiver(&recorder); }
    QList<TMessageRecorder::Msg> Messages()
    {
        QCoreApplication::processEvents();
        return recorder.messages;
    }
    QString ReadText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QStringLiteral("<missing>");
    }
    const QString sh = QStringLiteral("/bin/sh");
    TMessageRecorder recorder;
};

} // namespace

TEST_F(Exec, ExitCodesAndAnnouncements)
{
    struct Case {
        QStringList argv;
        int result;
    } cases[] = {
        {{QStringLiteral("true")}, 0},
        {{QStringLiteral("false")}, 1},
        {{sh, QStringLiteral("-c"), QStringLiteral("exit 7")}, 7},
        {{sh, QStringLiteral("-c"), QStringLiteral("exit 255")}, 255},
        {{sh, QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        EXPECT_EQ(ExecuteAndWait(c.argv, QString(), SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000), c.result)
            << c.argv.join(' ').toStdString();
        const auto msgs = Messages();
        ASSERT_EQ(msgs.size(), 2);
        EXPECT_EQ(msgs[0].id, WM_EXTERNALPROCESS);
        EXPECT_EQ(msgs[0].l, 1);
        EXPECT_EQ(msgs[1].l, -1);
        EXPECT_EQ(msgs[0].w, msgs[1].w);
        EXPECT_GT(msgs[0].w, 0);
    }
}

TEST_F(Exec, StartFailuresAnswerTheSystemErrorAndAnnounceNothing)
{
    const QString dir = FreshDir(QStringLiteral("startfail"));
    const QString notExecutable = dir + QStringLiteral("/script.sh");
    {
        QFile f(notExecutable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
    }
    QStringList withNul{sh};
    withNul.append(QStringLiteral("-c") + QChar(0) + QStringLiteral("x"));
    struct Case {
        QStringList argv;
        QString folder;
        int result;
    } cases[] = {
        {{QStringLiteral("mmk-no-such-program-xyz")}, QString(), ENOENT},
        {{dir + QStringLiteral("/missing")}, QString(), ENOENT},
        {{notExecutable}, QString(), EACCES},
        {{dir}, QString(), EACCES},
        {{QStringLiteral("true")}, dir + QStringLiteral("/no/such/folder"), ENOENT},
        {{}, QString(), EINVAL},
        {{QString()}, QString(), EINVAL},
        {withNul, QString(), EINVAL},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        EXPECT_EQ(ExecuteAndWait(c.argv, c.folder, SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 5000), c.result)
            << c.argv.join(' ').toStdString();
        EXPECT_TRUE(Messages().isEmpty());
    }
}

TEST_F(Exec, TimeOutLeavesTheProgramRunning)
{
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ExecuteAndWait({QStringLiteral("sleep"), QStringLiteral("30")}, QString(), SW_HIDE,
                             NORMAL_PRIORITY_CLASS, 0, 200),
              STILL_ACTIVE_RESULT);
    EXPECT_LT(t.elapsed(), 5000);
    const auto msgs = Messages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[1].l, -1); // the main window is told the wait has ended
    const pid_t pid = pid_t(msgs[0].w);
    EXPECT_EQ(::kill(pid, 0), 0) << "still running";
    EXPECT_TRUE(RunningExternalProcesses().contains(qintptr(pid)));
    EXPECT_TRUE(TerminateExternalProcess(pid));
    // It is reaped once it has ended, and then no longer signalled.
    QElapsedTimer w;
    w.start();
    while (RunningExternalProcesses().contains(qintptr(pid)) && w.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(RunningExternalProcesses().contains(qintptr(pid)));
    EXPECT_FALSE(TerminateExternalProcess(pid));
    EXPECT_FALSE(TerminateExternalProcess(0));
    EXPECT_FALSE(TerminateExternalProcess(-1));
}

TEST_F(Exec, UnreadableExitCodeIsNotASuccess)
{
    // With SIGCHLD ignored the kernel reaps children itself, so no exit code
    // can be read; that must not pass for a clean exit.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &old), 0);
    const int result = ExecuteAndWait({QStringLiteral("true")}, QString(), SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000);
    ::sigaction(SIGCHLD, &old, nullptr);
    EXPECT_EQ(result, WAIT_TIMEOUT_RESULT);
    EXPECT_EQ(Messages().size(), 2);
}

TEST_F(Exec, ArgumentsReachTheProgramLiterally)
{
    const QString dir = FreshDir(QStringLiteral("args"));
    const QString out = dir + QStringLiteral("/out.txt");
    const QStringList tricky{QStringLiteral("a b"), QStringLiteral("\"q\""), QStringLiteral("$(echo no)"),
                             QStringLiteral("; rm -rf x"), QStringLiteral("*"), QStringLiteral("Müller")};
    QStringList argv{sh, QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\" > \"$0\""), out};
    argv += tricky;
    EXPECT_EQ(ExecuteAndWait(argv, QString(), SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000), 0);
    EXPECT_EQ(ReadText(out), tricky.join(QLatin1Char('|')) + QLatin1Char('|'));
}

TEST_F(Exec, CommandLineIsSplitWithoutAShell)
{
    struct Case {
        const char* line;
        QStringList argv;
    } cases[] = {
        {"lame -V2 \"in file.wav\" out.mp3",
         {QStringLiteral("lame"), QStringLiteral("-V2"), QStringLiteral("in file.wav"), QStringLiteral("out.mp3")}},
        {"  a   b  ", {QStringLiteral("a"), QStringLiteral("b")}},
        {"", {}},
        {"x \"\"", {QStringLiteral("x"), QString()}},
        {"echo $(id) | cat", {QStringLiteral("echo"), QStringLiteral("$(id)"), QStringLiteral("|"), QStringLiteral("cat")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.line)), c.argv) << c.line;

    EXPECT_EQ(ExecuteAndWait(QStringLiteral("\"/bin/sh\" -c \"exit 3\""), QString(), SW_HIDE, NORMAL_PRIORITY_CLASS, 0,
                             10000),
              3);
    // Shell syntax in a command line is just text for the program.
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("false; true"), QString(), SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000), ENOENT);
}

TEST_F(Exec, WorkingFolderAndShownOutput)
{
    const QString dir = FreshDir(QStringLiteral("wd"));
    EXPECT_EQ(ExecuteAndWait({sh, QStringLiteral("-c"), QStringLiteral("pwd > here.txt")}, dir, SW_HIDE,
                             NORMAL_PRIORITY_CLASS, 0, 10000),
              0);
    EXPECT_EQ(ReadText(dir + QStringLiteral("/here.txt")), dir);
    // Hidden programs read nothing from our input.
    EXPECT_EQ(ExecuteAndWait({sh, QStringLiteral("-c"), QStringLiteral("read x; test -z \"$x\"")}, dir, SW_HIDE,
                             NORMAL_PRIORITY_CLASS, 0, 10000),
              0);
}

TEST_F(Exec, PriorityClassesMapToNiceLevels)
{
    struct Case {
        int flags;
        int nice;
    } cases[] = {
        {IDLE_PRIORITY_CLASS, 19},       {BELOW_NORMAL_PRIORITY_CLASS, 10}, {NORMAL_PRIORITY_CLASS, 0},
        {ABOVE_NORMAL_PRIORITY_CLASS, 0}, {HIGH_PRIORITY_CLASS, 0},         {REALTIME_PRIORITY_CLASS, 0},
        {REALTIME_PRIORITY_CLASS | 0x10, 0}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NiceLevelForPriorityClass(c.flags), c.nice) << c.flags;

    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, 0);
    const QString dir = FreshDir(QStringLiteral("nice"));
    auto childNice = [&](int flags) {
        const QString out = dir + QStringLiteral("/n.txt");
        QFile::remove(out);
        EXPECT_EQ(ExecuteAndWait({sh, QStringLiteral("-c"), QStringLiteral("nice > n.txt")}, dir, SW_HIDE, flags, 0,
                                 10000),
                  0);
        return ReadText(out).toInt();
    };
    EXPECT_EQ(childNice(IDLE_PRIORITY_CLASS), std::max(own, 19));
    EXPECT_EQ(childNice(BELOW_NORMAL_PRIORITY_CLASS), std::max(own, 10));
    EXPECT_EQ(childNice(REALTIME_PRIORITY_CLASS), own);
    // The default comes from the setting, below normal when none is stored.
    EXPECT_EQ(DefaultExecutePriorityClass(), BELOW_NORMAL_PRIORITY_CLASS);
    EXPECT_EQ(childNice(EXECUTE_DEFAULT_PRIORITY), std::max(own, 10));
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ExecutePriorityClass"), IDLE_PRIORITY_CLASS);
    EXPECT_EQ(childNice(EXECUTE_DEFAULT_PRIORITY), 19);
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("ExecutePriorityClass"));
}

TEST_F(Exec, AffinityMaskRestrictsTheProcessors)
{
    // The first processor this test may use (containers may not offer CPU 0).
    cpu_set_t own;
    ASSERT_EQ(::sched_getaffinity(0, sizeof own, &own), 0);
    int cpu = 0;
    while (cpu < 64 && !CPU_ISSET(cpu, &own))
        ++cpu;
    if (cpu >= 64)
        GTEST_SKIP() << "no processor below 64 available";
    const QString dir = FreshDir(QStringLiteral("affinity"));
    EXPECT_EQ(ExecuteAndWait({sh, QStringLiteral("-c"), QStringLiteral("grep Cpus_allowed_list /proc/self/status > a.txt")},
                             dir, SW_HIDE, NORMAL_PRIORITY_CLASS, quint64(1) << cpu, 10000),
              0);
    EXPECT_TRUE(ReadText(dir + QStringLiteral("/a.txt")).endsWith(QStringLiteral("\t%1").arg(cpu)))
        << ReadText(dir + QStringLiteral("/a.txt")).toStdString();
}

TEST_F(Exec, RunsFromWorkerThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&ok, i, this] {
            if (ExecuteAndWait({sh, QStringLiteral("-c"), QStringLiteral("exit %1").arg(i)}, QString(), SW_HIDE,
                               NORMAL_PRIORITY_CLASS, 0, 10000)
                == i)
                ++ok;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 4);
    EXPECT_EQ(Messages().size(), 8);
}

TEST(ExecDriver, TimeOutAndMissingProgram)
{
    const RunResult slow = Mmkcli({QStringLiteral("call"), QStringLiteral("ExecuteAndWait"), QStringLiteral("--timeout=200"),
                                   QStringLiteral("sleep"), QStringLiteral("5")});
    EXPECT_EQ(slow.exitCode, 0) << slow.err.toStdString();
    EXPECT_EQ(slow.out, QStringLiteral("259\n"));
    const RunResult missing = Mmkcli({QStringLiteral("call"), QStringLiteral("ExecuteAndWait"),
                                      QStringLiteral("mmk-no-such-program-xyz")});
    EXPECT_EQ(missing.exitCode, 0) << missing.err.toStdString();
    EXPECT_EQ(missing.out, QStringLiteral("2\n"));
    const RunResult code = Mmkcli({QStringLiteral("call"), QStringLiteral("ExecuteAndWait"), QStringLiteral("/bin/sh"),
                                   QStringLiteral("-c"), QStringLiteral("exit 4")});
    EXPECT_EQ(code.out, QStringLiteral("4\n"));
    // The function's own six arguments: command line, folder, show, flags, affinity, time-out.
    const RunResult six = Mmkcli({QStringLiteral("call"), QStringLiteral("ExecuteAndWait"), QStringLiteral("sleep 5"),
                                  QString(), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("0"),
                                  QStringLiteral("200")});
    EXPECT_EQ(six.out, QStringLiteral("259\n")) << six.err.toStdString();
    const RunResult bad = Mmkcli({QStringLiteral("call"), QStringLiteral("ExecuteAndWait"), QStringLiteral("--timeout=soon"),
                                  QStringLiteral("true")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("timeout")));
}

TEST_F(Exec, StandardInputIsFedThroughAPipe)
{
    const QString dir = FreshDir(QStringLiteral("stdin"));
    const QString out = dir + QStringLiteral("/copy.bin");
    // More than a pipe holds, so the feeding must wait for the reader.
    QByteArray data(1 << 20, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + i / 251);
    qint64 at = 0;
    auto reader = [&data, &at](char* buf, qint64 size) {
        const qint64 n = std::min<qint64>(size, data.size() - at);
        memcpy(buf, data.constData() + at, size_t(n));
        at += n;
        return n;
    };
    EXPECT_EQ(ExecuteAndWaitWithInput({sh, QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), out}, QString(), reader,
                                      SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000),
              0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == data);
    EXPECT_EQ(Messages().size(), 2);
}

TEST_F(Exec, AProgramThatStopsReadingEndsTheInputNotUs)
{
    // The program exits at once: the writes meet a closed pipe. Our process
    // must survive that (no SIGPIPE) and report the program's own exit code.
    qint64 calls = 0;
    auto endless = [&calls](char* buf, qint64 size) {
        ++calls;
        memset(buf, 'x', size_t(size));
        return size;
    };
    EXPECT_EQ(ExecuteAndWaitWithInput({sh, QStringLiteral("-c"), QStringLiteral("exit 4")}, QString(), endless,
                                      SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000),
              4);
    EXPECT_GE(calls, 1);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));

    // A program that neither reads nor ends: the time-out ends the feeding.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ExecuteAndWaitWithInput({QStringLiteral("sleep"), QStringLiteral("30")}, QString(), endless, SW_HIDE,
                                      NORMAL_PRIORITY_CLASS, 0, 300),
              STILL_ACTIVE_RESULT);
    EXPECT_LT(t.elapsed(), 5000);
    const auto msgs = Messages();
    ASSERT_GE(msgs.size(), 4);
    EXPECT_TRUE(TerminateExternalProcess(msgs[2].w));

    // A failing input source ends the input; the program sees its end.
    const QString dir = FreshDir(QStringLiteral("stdin-fail"));
    const QString out = dir + QStringLiteral("/n.txt");
    auto failing = [](char*, qint64) { return qint64(-1); };
    EXPECT_EQ(ExecuteAndWaitWithInput({sh, QStringLiteral("-c"), QStringLiteral("wc -c > \"$0\""), out}, QString(), failing,
                                      SW_HIDE, NORMAL_PRIORITY_CLASS, 0, 10000),
              0);
    EXPECT_EQ(ReadText(out), QStringLiteral("0"));
}
