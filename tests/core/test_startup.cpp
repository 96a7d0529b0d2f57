// Start-up: command-line parsing, the hand-over file, second-instance codes
// and the single-instance hand-over between two running programs.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/HandOver.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/StartUp.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A missing or unreadable file gives the same empty result as an empty one, so tests that care
// about the difference ask QFile::exists.
QByteArray readBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from the function it stands in, which gtest allows only in void functions. A
// failure here is recorded, but the calling test goes on.
void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Writes each UTF-16 unit low byte first, whatever the byte order of the machine: ä, U+00E4,
// becomes E4 00. Characters outside the basic plane pass as their two surrogates.
QByteArray utf16LE(const QString& s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QString logText()
{
    const QByteArray b = readBytes(LogFileName());
    // The log is read as UTF-16 in the machine's own byte order. Half the byte count is the number
    // of characters, and an odd last byte, as from a line still being written, is dropped.
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

// Polls the log file because the text comes from another process. The whole file is searched, so
// the needle must be text that no earlier step has logged.
bool waitForLog(const QString& needle, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (logText().contains(needle))
            return true;
        QThread::msleep(50);
    }
    // One last look catches text that arrived during the final sleep.
    return logText().contains(needle);
}

// For lines that occur repeatedly: the caller passes the total expected since the log began, so a
// second occurrence is told from the first by a count of 2.
bool waitForCount(const QString& needle, int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (logText().count(needle) >= count)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString meloMK()
{
    return mmktest::BinDir() + QStringLiteral("/MeloMK");
}

} // namespace

TEST(CommandLine, ParseNextParamFollowsTheArgumentRules)
{
    const struct {
        const char* line;
        QStringList args;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog\t\"C:/My Music/x.mp3\"  /play", {"prog", "C:/My Music/x.mp3", "/play"}},
        {"prog \"\" a", {"prog", "a"}},                  // a lone pair of quotes is skipped
        {"prog \"\"\"\" a", {"prog", "a"}},              // also several pairs
        {"prog a\"b c\"d", {"prog", "ab cd"}},           // quoted part inside an argument
        {"prog \"rest with blanks", {"prog", "rest with blanks"}}, // lone quote: rest is one argument
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLineParams(QString::fromUtf8(c.line)), c.args) << c.line;

    // Each call starts at the position the last one returned. The first stops at 3, right behind
    // "one", so skipping the blank is left to the next call.
    QString arg;
    const QString line = QStringLiteral("one \"two three\" four");
    int pos = ParseNextParam(line, 0, arg);
    EXPECT_EQ(arg, QStringLiteral("one"));
    EXPECT_EQ(pos, 3);
    pos = ParseNextParam(line, pos, arg);
    EXPECT_EQ(arg, QStringLiteral("two three"));
    pos = ParseNextParam(line, pos, arg);
    pos = ParseNextParam(line, pos, arg);
    // The line is 20 characters long and used up after "four"; the fourth call clears the argument
    // and stays at 20, which is how a caller sees the end.
    EXPECT_EQ(arg, QString());
    EXPECT_EQ(pos, line.size());
}

TEST(CommandLine, WideParamsSkipEmptyArgumentsAndAnswerEmptyBeyondTheEnd)
{
    SetWideParams({QStringLiteral("/play"), QString::fromUtf8("Ünïcødé ♫.mp3")});
    EXPECT_EQ(WideParamCount(), 2);
    EXPECT_EQ(WideParamStr(2), QString::fromUtf8("Ünïcødé ♫.mp3"));
    EXPECT_EQ(WideParamStr(5), QString());
    // Index 0 is the program's own absolute path, so the arguments count from 1 and WideParamCount
    // leaves the program out.
    EXPECT_EQ(WideParamStr(0), GetExeFileName());
    EXPECT_TRUE(WideParamStr(0).startsWith(QLatin1Char('/')));

    // Runs in a process of its own, so the arguments come from a real command line and not from
    // SetWideParams. Only "a" and "b" are counted.
    auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("WideParamCount"), QStringLiteral("a"), QString(), QStringLiteral("b")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("2")) << "an empty argument neither counts nor ends the count";
}

// No arguments give 0. MELOMKMENUID in any case, followed by a number, gives that number, and 0
// when the text is not numeric. Everything else, including the word on its own, gives 702, the
// code for a command line passed on by file.
TEST(CommandLine, SecondInstanceCodes)
{
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{}, 0},
        {{"MELOMKMENUID", "701"}, 701},
        {{"melomkmenuid", "701"}, 701},
        {{"MELOMKMENUID", "abc"}, 0},
        {{"MELOMKMENUID"}, 702},
        {{"/play", "x.mp3"}, 702},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondInstanceCode(c.args), c.code) << c.args.join(' ').toStdString();
}

TEST(HandOver, SaveWritesUtf16WithBomAndCrLfAfterEveryLine)
{
    ASSERT_TRUE(SaveParamFile({QStringLiteral("/play"), QString::fromUtf8("/my music/ä b.mp3")}));
    // The length 2 is given explicitly, so exactly the two bytes of the byte order mark are taken.
    const QByteArray expected = QByteArray("\xFF\xFE", 2) + utf16LE(QString::fromUtf8("/play\r\n/my music/ä b.mp3\r\n"));
    EXPECT_EQ(readBytes(GetParamFileName()), expected);
    EXPECT_TRUE(GetParamFileName().endsWith(QStringLiteral("/MeloMK/mmk.param")));

    // The list starts with an old entry to show that loading replaces its content and does not
    // append to it.
    QStringList lines{QStringLiteral("old")};
    LoadParamFile(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("/play"), QString::fromUtf8("/my music/ä b.mp3")}));
    EXPECT_FALSE(QFile::exists(GetParamFileName())) << "read and deleted";
    LoadParamFile(lines);
    EXPECT_TRUE(lines.isEmpty()) << "no file empties the list";
}

TEST(HandOver, DamagedFilesGiveClearErrorsAndNoCrash)
{
    // Truncated inside a character and without its last line break.
    writeBytes(GetParamFileName(), QByteArray("\xFF\xFE", 2) + utf16LE(QStringLiteral("/add\r\n/x")) + QByteArray("\x41", 1));
    QStringList lines;
    LoadParamFile(lines);
    // The single byte after "/x" is half a character: it is dropped and logged, while the complete
    // lines before it are kept.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("/add"), QStringLiteral("/x")}));
    EXPECT_TRUE(logText().contains(QStringLiteral("ends inside a character")));

    // Not UTF-16 at all.
    writeBytes(GetParamFileName(), QByteArray("/play song.mp3\n"));
    // The list still holds the two lines from the load above, so finding it empty shows that it is
    // cleared even when the load throws. The bad file is deleted as well, so it cannot fail a
    // second time.
    EXPECT_THROW(LoadParamFile(lines), EMelomark);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(QFile::exists(GetParamFileName()));

    // Empty file.
    writeBytes(GetParamFileName(), QByteArray());
    // An empty file is an error, unlike a missing one, which just gives an empty list.
    EXPECT_THROW(LoadParamFile(lines), EMelomark);
}

// Two programs: the first runs (offscreen), later ones hand over and end.
TEST(SingleInstance, SecondInstancesHandOverAndExitAtOnce)
{
    QProcess first;
    // The program's output goes straight to the test's own, so it appears in the test log and no
    // pipe has to be read.
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(meloMK(), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Later starts must find a first instance that is already up, so the test waits until its main
    // window has been activated.
    ASSERT_TRUE(waitForLog(QStringLiteral("Message 1811: activating the main window"), 20000)) << logText().toStdString();

    // Runs a further instance to its end. It must exit with 0 and within 8 seconds; the 20 second
    // limit only stops one that hangs.
    auto second = [](const QStringList& args) {
        QElapsedTimer t;
        t.start();
        auto r = mmktest::Run(meloMK(), args, 20000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_LT(t.elapsed(), 8000) << "a second instance does not wait";
    };

    // A stale hand-over file is deleted by every new instance first.
    writeBytes(GetParamFileName(), QByteArray("stale"));
    second({});
    // The line break is part of the text, so "code 0" matches only when the code ends there.
    const QString code0 = QStringLiteral("Single-instance message received: code 0\r\n");
    EXPECT_TRUE(waitForCount(code0, 1, 10000));
    EXPECT_FALSE(QFile::exists(GetParamFileName()));

    second({QStringLiteral("MELOMKMENUID"), QStringLiteral("701")});
    EXPECT_TRUE(waitForLog(QStringLiteral("code 701"), 10000));
    second({QStringLiteral("melomkmenuid"), QStringLiteral("12x")});
    // The same line is already in the log from the start without arguments, so only a count of 2
    // proves that "12x" was sent as 0.
    EXPECT_TRUE(waitForCount(code0, 2, 10000)) << "a menu number that is no number sends 0";

    second({QStringLiteral("/play"), QStringLiteral("/my music/a b.mp3")});
    EXPECT_TRUE(waitForLog(QStringLiteral("Code 702: command line of 2 argument(s): /play | /my music/a b.mp3"), 10000))
        << logText().toStdString();
    // Without a number the word is no menu command, so it travels through the file as an ordinary
    // command line of one argument.
    second({QStringLiteral("MELOMKMENUID")});
    EXPECT_TRUE(waitForLog(QStringLiteral("Code 702: command line of 1 argument(s): MELOMKMENUID"), 10000));
    EXPECT_FALSE(QFile::exists(GetParamFileName())) << "the running instance deletes the file";

    // A hand-over file that is not UTF-16 is reported and the program goes on.
    writeBytes(GetParamFileName(), QByteArray("/play x.mp3\n"));
    // The code is sent directly because a new program instance would first delete the file
    // prepared here.
    auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TSingleInstance.SendCode"), QStringLiteral("702")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("True"));
    EXPECT_TRUE(waitForLog(QStringLiteral("is not UTF-16LE text"), 10000));
    // The failed load leaves an empty list, so code 702 is still handled, with 0 arguments.
    EXPECT_TRUE(waitForLog(QStringLiteral("Code 702: command line of 0 argument(s)"), 10000));
    EXPECT_EQ(first.state(), QProcess::Running);

    // The program is asked to end and killed only if it does not within 5 seconds, so it does not
    // run on into later tests.
    first.terminate();
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

namespace {
// Starts MeloMK and waits until its event loop answers the single-instance
// socket; returns false when it does not within the time.
bool startAndReach(QProcess& p, int timeoutMs)
{
    p.start(meloMK(), {});
    if (!p.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    // A program that has ended can never answer, so the wait stops early instead of using up the
    // whole time.
    while (!deadline.hasExpired() && p.state() == QProcess::Running) {
        // Code 0 serves as the probe. "True" means a running instance took the message, which
        // needs its event loop and not just a started process.
        auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TSingleInstance.SendCode"), QStringLiteral("0")});
        if (r.out.trimmed() == QStringLiteral("True"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// A running program must be ended before its QProcess is destroyed or its error output is read
// completely; the kill covers one that ignores the request.
void stop(QProcess& p)
{
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}
} // namespace

TEST(StartUp, ACorruptSettingsStoreIsReportedAndTheProgramRuns)
{
    const QString ini = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Trovane/MeloMK.ini");
    QDir().mkpath(QFileInfo(ini).path());
    // The length is given because the data contains zero bytes, the first at the very start;
    // without it the array would end there and be empty.
    const QByteArray garbage("\x00\x01[Settings\n\xff=\x00\n[[[\n", 16);
    writeBytes(ini, garbage);
    QProcess p;
    ASSERT_TRUE(startAndReach(p, 20000));
    EXPECT_TRUE(waitForLog(QStringLiteral("Main form shown"), 10000));
    EXPECT_TRUE(logText().contains(QStringLiteral("is not a valid INI file"))) << logText().toStdString();
    stop(p);
    EXPECT_EQ(readBytes(ini), garbage) << "the store is left as it was";
}

TEST(StartUp, NoUsableDataFolderIsSaidOnStderrAndTheProgramRuns)
{
    // A plain file stands where the path needs a folder, so the data folder below it cannot be
    // created, whatever rights the test runs with.
    const QString blocker = mmktest::FreshDir(QStringLiteral("nodata")) + QStringLiteral("/file");
    writeBytes(blocker, "x");
    // The child process inherits the environment, so this has to be set before the program starts.
    qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toUtf8());
    QProcess p;
    ASSERT_TRUE(startAndReach(p, 20000));
    stop(p);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("cannot write the log file")));
}

TEST(StartUp, AKilledFirstInstanceLeavesNoLockBehind)
{
    QProcess p;
    ASSERT_TRUE(startAndReach(p, 20000));
    p.kill(); // no clean-up at all
    // The first process must be completely gone before the next start, or the new one could still
    // find it and hand over to it.
    p.waitForFinished(5000);
    QProcess again;
    // With the first one dead, only the new process can answer. Had it taken itself for a second
    // instance, it would have ended and this would be false.
    ASSERT_TRUE(startAndReach(again, 20000)) << "the next start is the first instance again";
    stop(again);
}

TEST(StartUp, DatabaseFailureEndsBeforeAnyWindowUnlessRepairing)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    int loops = 0, repairs = 0;
    // This refers to the program's shared hooks, so the assignments below take effect inside
    // RunStartUp.
    TStartUpHooks& hooks = StartUpHooks();
    hooks.OpenConnection = [] { throw std::runtime_error("database is locked"); };
    hooks.RunMessageLoop = [&] { ++loops; return 0; };
    hooks.RepairDatabase = [&] { ++repairs; return 3; };

    SetWideParams({});
    EXPECT_EQ(RunStartUp(), 1) << "a failed start-up exits with 1";
    EXPECT_EQ(loops, 0) << "no window after a failed open";
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(questions->Asked()[0].Text, QStringLiteral("database is locked"));
    EXPECT_EQ(questions->Asked()[0].Kind, TQuestionKind::Error);
    EXPECT_EQ(questions->Asked()[0].Caption, QStringLiteral("Melomark"));
    EXPECT_TRUE(IsApplicationTerminating());
    // RunStartUp is called again in the same process, so the flag set by the failed start must not
    // carry over.
    ResetApplicationTerminating();

    SetWideParams({QStringLiteral("/REPAIR")});
    EXPECT_EQ(RunStartUp(), 3) << "the repair's exit code";
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(loops, 0);
    // The list of questions keeps growing over both runs, so an unchanged size of 1 means that the
    // second run asked nothing.
    EXPECT_EQ(questions->Asked().size(), 1) << "the open error is ignored with /repair";

    // With no open hook nothing can fail: the message loop runs once, and its result 0 becomes the
    // exit code.
    hooks.OpenConnection = nullptr;
    SetWideParams({});
    EXPECT_EQ(RunStartUp(), 0);
    EXPECT_EQ(loops, 1);
    // The hooks hold references to this test's local counters, so they must be replaced before the
    // function returns.
    hooks = TStartUpHooks();
    SetQuestionService(nullptr);
}
