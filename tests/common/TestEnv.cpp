/*
 * Gives a test program a private temporary home and runs other programs against it. InitTestHome
 * has to come first: it creates the folder and points the environment variables at it, which child
 * processes then inherit, so the test and the programs it starts see the same settings and data.
 * Child processes go through Run, which turns each outcome into a RunResult. For tests about file
 * rights, command lines can be prefixed so that a root run drops to an ordinary user.
 */
#include "common/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace mmktest {

namespace {
// Null before InitTestHome and after CleanupTestHome. TestHome is then empty, so FreshDir may only
// be called in between; otherwise its path would start at the root of the file system.
QTemporaryDir* g_home = nullptr;
}

void InitTestHome()
{
    g_home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/mmktest-XXXXXX"));
    const QString h = g_home->path();
    QDir().mkpath(h + QStringLiteral("/.local/share"));
    QDir().mkpath(h + QStringLiteral("/.config"));
    QDir().mkpath(h + QStringLiteral("/run"));
    // The XDG rules want the runtime folder open to its owner alone (0700), and Qt checks this
    // when it looks the folder up.
    QFile::setPermissions(h + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", h.toUtf8());
    qputenv("XDG_DATA_HOME", (h + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (h + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (h + QStringLiteral("/run")).toUtf8());
    // Lets Qt programs run without a display. It must be set before the application object is
    // created, since Qt picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_NUMERIC", "C");
    StoreGermanTexts(h + QStringLiteral("/.config"));
}

void StoreGermanTexts(const QString& configHome)
{
    const QString folder = configHome + QStringLiteral("/Trovane");
    QDir().mkpath(folder);
    QFile ini(folder + QStringLiteral("/MeloMK.ini"));
    // An existing store is left as it is, with its rights, so a choice already stored there
    // survives.
    if (ini.exists() || !ini.open(QIODevice::WriteOnly))
        return;
    ini.write("[Settings]\nLanguage=DEU\n");
    ini.close();
    // An ordinary user the test runs the driver as stores settings there too.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Folders get 0777, as the execute bit is needed to enter them, and the file gets 0666.
    // Setting the rights explicitly is needed because the umask narrows those that mkpath and open
    // give.
    QFile::setPermissions(configHome, all | exe);
    QFile::setPermissions(folder, all | exe);
    ini.setPermissions(all);
}

void CleanupTestHome()
{
    // MMK_KEEP_TEST_HOME=1 keeps the folder for a look after a failure.
    if (g_home && qEnvironmentVariableIntValue("MMK_KEEP_TEST_HOME") != 0) {
        g_home->setAutoRemove(false);
        fprintf(stderr, "test home kept: %s\n", qPrintable(g_home->path()));
    }
    // Deleting the QTemporaryDir removes the folder unless auto-remove was switched off above. The
    // null afterwards makes a second call harmless.
    delete g_home;
    g_home = nullptr;
}

StoredLanguage::StoredLanguage(const char* code)
{
    // The language is written by a separate mmkcli process, which finds the store through the
    // inherited XDG_CONFIG_HOME.
    const auto r = Mmkcli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"),
                           QString::fromLatin1(code)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

StoredLanguage::~StoredLanguage()
{
    // Restores German, not the value found at construction, so after an inner scope ends an outer
    // one no longer has its own language.
    Mmkcli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"),
            QStringLiteral("DEU")});
}

QString TestHome()
{
    return g_home ? g_home->path() : QString();
}

QString FreshDir(const QString& name)
{
    static int counter = 0;
    // The counter makes each call's path new: asking for "a" twice gives "t1-a" and then "t2-a".
    const QString p = TestHome() + QStringLiteral("/t%1-").arg(++counter) + name;
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

QString BinDir()
{
    // The link names the running executable itself, so the result depends neither on the working
    // directory nor on how the program was called.
    static const QString dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return dir;
}

QString SourceDir()
{
    // The build writes the source folder beside the programs.
    static const QString dir = [] {
        // Runs once per process, and a failure is remembered as well: the folder then stays empty
        // for all later calls.
        QFile f(BinDir() + QStringLiteral("/mmk-source-dir.txt"));
        if (!f.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "the source folder is unknown: %s is missing\n", qPrintable(f.fileName()));
            return QString();
        }
        return QString::fromUtf8(f.readAll()).trimmed();
    }();
    return dir;
}

bool WaitUntil(const std::function<bool()>& condition, int capMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is asked once more at the time limit, so work that finished during the
        // last 20 ms sleep still counts.
        if (clock.elapsed() >= capMs)
            return condition();
        QThread::msleep(20);
    }
    return true;
}

QString MmkcliPath() { return BinDir() + QStringLiteral("/mmkcli"); }

RunResult Run(const QString& program, const QStringList& args, int timeoutMs)
{
    // exitCode starts at -1 and keeps that value when the program does not start or times out; err
    // then tells which. A crash gives -1 too, but with the program's real output.
    RunResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        // The killed process is waited for, so that it is gone before p is destroyed. Its output
        // so far is not returned.
        p.kill();
        p.waitForFinished(5000);
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

RunResult Mmkcli(const QStringList& args, int timeoutMs)
{
    return Run(mmktest::MmkcliPath(), args, timeoutMs);
}

bool HaveProgram(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

bool RunningAsRoot() { return ::geteuid() == 0; }

QStringList OrdinaryUserPrefix()
{
    if (!RunningAsRoot())
        return {};
    // Clearing the groups matters because root's supplementary groups would still grant access.
    // The final "--" keeps the options of the program that follows from being read as setpriv's.
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups"), QStringLiteral("--")};
}

RunResult MmkcliAsOrdinaryUser(const QString& home, const QStringList& args, int timeoutMs)
{
    QStringList all = OrdinaryUserPrefix();
    // env sets the folders for this one command and leaves the test's own environment alone. It
    // also becomes the program to start when the prefix is empty; as root that is setpriv.
    all << QStringLiteral("env") << QStringLiteral("HOME=") + home << QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/data")
        << QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/config")
        << QStringLiteral("XDG_RUNTIME_DIR=") + home + QStringLiteral("/run") << mmktest::MmkcliPath() << args;
    const QString program = all.takeFirst();
    return Run(program, all, timeoutMs);
}

bool RunAgainAsOrdinaryUser()
{
    // This also ends the recursion: the second process is no longer root, gets false here and runs
    // the body.
    if (!RunningAsRoot())
        return false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!HaveProgram(QStringLiteral("setpriv"))) {
        // True is returned although nothing ran, so that the caller does not go on to run the body
        // as root.
        ADD_FAILURE() << "setpriv is missing: the test cannot run as an ordinary user";
        return true;
    }
    // The run makes a test home of its own, which that user may write.
    QStringList args = OrdinaryUserPrefix();
    args << QCoreApplication::applicationFilePath()
         << QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()));
    const QString program = args.takeFirst();
    const RunResult r = Run(program, args, 300000);
    EXPECT_EQ(r.exitCode, 0) << "as an ordinary user:\n" << r.out.toStdString() << r.err.toStdString();
    // Exit code 0 is not enough, since gtest also returns it when the filter matches no test or
    // the test was skipped. This line proves that one test really passed.
    EXPECT_TRUE(r.out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << "as an ordinary user:\n" << r.out.toStdString();
    return true;
}

} // namespace mmktest
