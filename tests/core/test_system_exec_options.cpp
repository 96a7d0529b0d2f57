// Starts with more control: output into files, a changed environment, and a
// program that outlives its time (or is no longer wanted) ended with all it
// started.
#include "common/TestEnv.h"
#include "core/ExecuteProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

const QString kSh = QStringLiteral("/bin/sh");

QString Text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

bool AliveNow(int pid)
{
    // A zombie (ended, waiting for its parent) counts as gone.
    if (pid <= 0 || ::kill(pid, 0) != 0)
        return false;
    const QString stat = Text(QStringLiteral("/proc/%1/stat").arg(pid));
    return !stat.section(QLatin1Char(')'), -1).trimmed().startsWith(QLatin1Char('Z'));
}

// Whether the process named in the file still runs once it had time to end
// (a killed process may take a while on a busy machine).
bool Alive(const QString& pidFile)
{
    const int pid = Text(pidFile).trimmed().toInt();
    QElapsedTimer t;
    t.start();
    while (AliveNow(pid) && t.elapsed() < 60000)
        QThread::msleep(20);
    return AliveNow(pid);
}

} // namespace

TEST(ExecOptions, OutputGoesToFilesAndTheEnvironmentIsChanged)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("exec-out"));
    TExecuteOptions o;
    o.StdoutFile = dir + QStringLiteral("/out.txt");
    o.StderrFile = dir + QStringLiteral("/err.txt");
    o.Environment = {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("MMK_EXEC_TEST=ä b")};
    for (int i = 0; i < 2; ++i) {
        const TExecuteResult r = ExecuteProgram({kSh, "-c", "echo \"$LC_ALL|$MMK_EXEC_TEST|$HOME\"; echo oops >&2; exit 3"}, o);
        EXPECT_TRUE(r.Started);
        EXPECT_EQ(r.ExitCode, 3);
        EXPECT_FALSE(r.Succeeded());
    }
    // Appended, not replaced; the rest of the environment is inherited.
    const QString line = QStringLiteral("C.UTF-8|ä b|") + qEnvironmentVariable("HOME") + QLatin1Char('\n');
    EXPECT_EQ(Text(o.StdoutFile), line + line);
    EXPECT_EQ(Text(o.StderrFile), QStringLiteral("oops\noops\n"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(o.StdoutFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An output file that cannot be made: nothing starts, and the reason is told.
    TExecuteOptions bad;
    bad.StdoutFile = dir + QStringLiteral("/no/such/folder/out.txt");
    const TExecuteResult r = ExecuteProgram({kSh, "-c", "touch " + dir + "/ran"}, bad);
    EXPECT_FALSE(r.Started);
    EXPECT_TRUE(r.OutputError.contains(bad.StdoutFile)) << r.OutputError.toStdString();
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/ran")));
}

TEST(ExecOptions, AProgramPastItsTimeIsEndedWithWhatItStarted)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("exec-end"));
    QString child = dir + QStringLiteral("/child.pid");
    TExecuteOptions o;
    o.TimeoutMs = 1000;
    o.EndOnTimeout = true;
    QElapsedTimer t;
    t.start();
    TExecuteResult r = ExecuteProgram({kSh, "-c", "sleep 30 & echo $! > " + child + "; wait"}, o);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(r.Started);
    EXPECT_TRUE(r.TimedOut);
    EXPECT_EQ(r.ExitCode, 128 + SIGTERM);
    EXPECT_FALSE(Alive(child));
    EXPECT_TRUE(RunningExternalProcesses().isEmpty());

    // One that ignores SIGTERM goes by SIGKILL after the grace time.
    child = dir + QStringLiteral("/shell.pid");
    o.KillGraceMs = 300;
    t.restart();
    r = ExecuteProgram({kSh, "-c", "trap '' TERM; echo $$ > " + child + "; while :; do sleep 1; done"}, o);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(r.TimedOut);
    EXPECT_EQ(r.ExitCode, 128 + SIGKILL);
    EXPECT_FALSE(Alive(child));
}

TEST(ExecOptions, AProgramNoLongerWantedIsEndedOnRequest)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("exec-stop"));
    QElapsedTimer t;
    t.start();
    TExecuteOptions o;
    o.EndOnTimeout = true;
    o.ShouldStop = [&] { return t.elapsed() > 200; };
    const TExecuteResult r = ExecuteProgram({kSh, "-c", "sleep 30"}, o);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(r.Stopped);
    EXPECT_FALSE(r.TimedOut);
    EXPECT_FALSE(r.Succeeded());

    // A quick program is not disturbed by the question.
    o.ShouldStop = [] { return false; };
    EXPECT_TRUE(ExecuteProgram({kSh, "-c", "exit 0"}, o).Succeeded());
}
