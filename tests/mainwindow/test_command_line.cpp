// The command line as the running window executes it: the plan of switches
// and files, one command line at a time, and the hand-over file's guards.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/HandOver.h"
#include "mainwindow/CommandLine.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Writes a plan as one line of text so that the table can hold it: first the steps in their order,
// then import, play and editor if they apply. "/enqueue a.mp3 /play" gives "add:a.mp3+next
// play:a.mp3 editor".
QString describe(const TCommandLinePlan& p)
{
    QStringList parts;
    for (const TCommandLineStep& s : p.Steps)
        parts << (s.Kind == TCommandLineStep::Clean ? QStringLiteral("clean")
                                                    : QStringLiteral("add:%1%2%3").arg(s.File, s.NewPlaylist ? QStringLiteral("+new") : QString(),
                                                                                        s.AsNext ? QStringLiteral("+next") : QString()));
    // Tests the flag and not the list, so "/import" without files still shows up, as "import:"
    // with nothing after it. The same goes for "play:".
    if (p.Import)
        parts << QStringLiteral("import:") + p.ImportFiles.join(QLatin1Char(','));
    if (p.Play)
        parts << QStringLiteral("play:") + p.FileToPlay();
    if (p.ShowPlaylistEditor())
        parts << QStringLiteral("editor");
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Covers how switches and files act on each other, including case, unknown switches and paths that
// begin with a slash.
TEST(CommandLinePlan, SwitchesAndFilesAsTable)
{
    struct Case {
        QStringList args;
        const char* plan;
    };
    // A first file without a switch starts a new playlist, and "/add" prevents that. Files after
    // "/import" are imported, those before it still go to the playlist, and "/play" then picks the
    // first imported one. "/foo" and the empty argument are passed over, while "/clean/z.mp3" is a
    // path although it begins like a switch.
    const Case cases[] = {
        {{}, ""},
        {{"a.mp3", "b.mp3"}, "add:a.mp3+new add:b.mp3 editor"},
        {{"/add", "a.mp3"}, "add:a.mp3 editor"},
        {{"/APPEND", "a.mp3"}, "add:a.mp3 editor"},
        {{"/enqueue", "a.mp3", "/play"}, "add:a.mp3+next play:a.mp3 editor"},
        {{"x.mp3", "/import", "y.mp3", "z.mp3", "/play"}, "add:x.mp3+new import:y.mp3,z.mp3 play:y.mp3"},
        {{"x.mp3", "/import", "y.mp3", "z.mp3"}, "add:x.mp3+new import:y.mp3,z.mp3"},
        {{"/CLEAN"}, "clean"},
        {{"/clean", "/foo", "", "a.mp3"}, "clean add:a.mp3+new editor"},
        {{"/import"}, "import:"},
        {{"/music/x.mp3", "/IMPORT", "/music/y.mp3", "/clean/z.mp3"}, "add:/music/x.mp3+new import:/music/y.mp3,/clean/z.mp3"},
        {{"/play"}, "play:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(PlanCommandLine(c.args)), QString::fromUtf8(c.plan)) << c.args.join(' ').toStdString();
}

// The runner calls Execute again from inside its own run, as an arriving hand-over would. The
// second command line has to wait and then run before the outer Execute returns.
TEST(CommandLineGate, AHandOverDuringARunWaitsItsTurn)
{
    QList<QStringList> ran;
    // The runner needs the gate that is still being built around it. The pointer is set after
    // construction and before the first Execute, so it is valid when the runner uses it.
    TCommandLineGate* gate = nullptr;
    TCommandLineGate g([&](const QStringList& args) {
        ran << args;
        // A hand-over arrives while the first command line runs.
        if (args == QStringList{QStringLiteral("first")}) {
            gate->Execute({QStringLiteral("second")});
            EXPECT_TRUE(gate->Executing());
            EXPECT_EQ(gate->Pending(), 1);
            // Still one entry right after the nested Execute, so that call only queued its
            // arguments.
            EXPECT_EQ(ran.size(), 1) << "not run inside the first";
        }
    });
    gate = &g;
    g.Execute({QStringLiteral("first")});
    EXPECT_EQ(ran, (QList<QStringList>{{QStringLiteral("first")}, {QStringLiteral("second")}}));
    EXPECT_FALSE(g.Executing());
    EXPECT_EQ(g.Pending(), 0);
}

// The first run queues "after" and then throws. The gate keeps the exception, runs what is waiting
// and only then passes it to the caller, so a failure neither loses a hand-over nor leaves the
// gate shut.
TEST(CommandLineGate, AFailureReachesTheCallerAfterTheQueueAndOpensTheGate)
{
    int runs = 0;
    TCommandLineGate* gate = nullptr;
    TCommandLineGate g([&](const QStringList& args) {
        ++runs;
        if (args.value(0) == QLatin1String("bad")) {
            gate->Execute({QStringLiteral("after")});
            throw EMelomark(QStringLiteral("broken"));
        }
    });
    gate = &g;
    EXPECT_THROW(g.Execute({QStringLiteral("bad")}), EMelomark);
    EXPECT_EQ(runs, 2) << "the queued run still ran";
    EXPECT_FALSE(g.Executing());
    g.Execute({QStringLiteral("again")});
    // A third run takes place, which a gate still marked as executing would have queued instead.
    EXPECT_EQ(runs, 3);
}

// Each test puts something at the path of the hand-over file and calls LoadParamFile. A refusal
// means an exception and an empty list.
class HandOverGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        // Removes a file or a link left by an earlier test, but not a folder. The folder test
        // therefore has to clean up after itself.
        QFile::remove(GetParamFileName());
    }
    // Encodes text as the hand-over file holds it: the mark FF FE, then each unit with its low
    // byte first, so "x" becomes 78 00.
    static QByteArray utf16(const QString& text)
    {
        QByteArray b("\xFF\xFE", 2);
        for (QChar c : text) {
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
        return b;
    }
    // The file is closed when f goes out of scope, so the bytes are on disk before a test reads
    // them.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(HandOverGuard, ALinkIsRemovedAndItsTargetNeitherReadNorDeleted)
{
    const QString target = mmktest::FreshDir(QStringLiteral("handover")) + QStringLiteral("/target.param");
    // The target is a well-formed hand-over file, so only the link can be the reason for the
    // refusal.
    write(target, utf16(QStringLiteral("/import\r\n/etc/passwd\r\n")));
    ASSERT_TRUE(QFile::link(target, GetParamFileName()));
    // Starts with an old entry, so that the empty list afterwards shows it was cleared and not
    // just left alone.
    QStringList lines{QStringLiteral("old")};
    EXPECT_THROW(LoadParamFile(lines), EMelomark);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(QFileInfo(GetParamFileName()).isSymLink()) << "the link is gone";
    EXPECT_TRUE(QFile::exists(target)) << "the target stays";
}

TEST_F(HandOverGuard, AFolderInItsPlaceIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(GetParamFileName()));
    QStringList lines;
    EXPECT_THROW(LoadParamFile(lines), EMelomark);
    EXPECT_TRUE(lines.isEmpty());
    // SetUp cannot remove a folder, and one left here would block the tests that follow.
    QDir(GetParamFileName()).removeRecursively();
}

TEST_F(HandOverGuard, AFileOfAnotherUserIsNotRead)
{
    // Only root may give a file away, so other users skip the test.
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user nobody";
    write(GetParamFileName(), utf16(QStringLiteral("/import\r\nx.mp3\r\n")));
    ASSERT_EQ(::chown(QFile::encodeName(GetParamFileName()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QStringList lines;
    // Root could read the file whoever owns it. The refusal therefore comes from comparing the
    // owner and not from a failed open.
    EXPECT_THROW(LoadParamFile(lines), EMelomark);
    EXPECT_TRUE(lines.isEmpty());
    // The refused file is removed too, so it does not turn up again at the next hand-over.
    EXPECT_FALSE(QFile::exists(GetParamFileName()));
}

TEST_F(HandOverGuard, AnOrdinaryFileOfOursIsStillRead)
{
    write(GetParamFileName(), utf16(QStringLiteral("x.mp3\r\n/import\r\ny.mp3\r\n")));
    QStringList lines;
    LoadParamFile(lines);
    // The order is kept, the line ends are gone and the last line break adds no empty entry.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("x.mp3"), QStringLiteral("/import"), QStringLiteral("y.mp3")}));
    // Reading uses the file up, so the same command line is not carried out twice.
    EXPECT_FALSE(QFile::exists(GetParamFileName()));
}
