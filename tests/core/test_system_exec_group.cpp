// The programs of one piece of work (a recognition run's fpcalc) as a group:
// its end ends every program started in it and returns only when each has
// been reaped, and a start that comes after the end is refused, however the
// threads that start them are timed against it.
#include "common/LingeringTool.h"
#include "common/TestEnv.h"
#include "core/ExecuteProgram.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>
#include <vector>

namespace {

using mmktest::UnreapedChildPids;

} // namespace

TEST(ProgramGroup, ItsEndEndsAndReapsEveryProgramAndRefusesLaterStarts)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("exec-group"));
    const QSet<int> before = UnreapedChildPids();
    auto group = std::make_shared<TProgramGroup>();
    // Programs that never end by themselves, one of them deaf to SIGTERM.
    const QStringList scripts{"exec sleep 600", "exec sleep 600", "trap '' TERM; while :; do sleep 1; done"};
    std::vector<TExecuteResult> results(size_t(scripts.size()));
    std::vector<std::thread> threads;
    for (int i = 0; i < int(scripts.size()); ++i)
        threads.emplace_back([&, i] {
            TExecuteOptions o;
            o.Group = group;
            o.EndOnTimeout = true;
            results[size_t(i)] = ExecuteProgram({QStringLiteral("/bin/sh"), "-c", scripts[i]}, o);
        });
    ASSERT_TRUE(mmktest::WaitUntil([&] { return group->Count() == int(scripts.size()); }, 60000));
    EXPECT_FALSE(group->Ended());

    EXPECT_TRUE(group->EndAll(300));
    // Ended and reaped by the time the end returns, not later.
    EXPECT_EQ(group->Count(), 0);
    EXPECT_TRUE(UnreapedChildPids().subtract(before).isEmpty());
    EXPECT_TRUE(group->Ended());
    for (std::thread& t : threads)
        t.join();
    for (const TExecuteResult& r : results) {
        EXPECT_TRUE(r.Started);
        EXPECT_FALSE(r.Succeeded());
    }

    // A start after the end runs nothing.
    TExecuteOptions late;
    late.Group = group;
    const TExecuteResult r = ExecuteProgram({QStringLiteral("/bin/sh"), "-c", "touch '" + dir + "/ran'"}, late);
    EXPECT_FALSE(r.Started);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.ExitCode, ECANCELED);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/ran")));
    // Without members the end has nothing to wait for.
    EXPECT_TRUE(std::make_shared<TProgramGroup>()->EndAll());
}

// Threads that start programs one after the other, as lookup threads do,
// while the end comes at any moment: each start is either ended by it or
// refused, so no program is left once it has returned.
TEST(ProgramGroup, StartsRacingItsEndAreEndedOrRefusedNeverLeftBehind)
{
    const QSet<int> before = UnreapedChildPids();
    for (int round = 0; round < 20; ++round) {
        auto group = std::make_shared<TProgramGroup>();
        std::atomic<int> started{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 6; ++i)
            threads.emplace_back([&, i] {
                TExecuteOptions o;
                o.Group = group;
                o.EndOnTimeout = (i % 2) == 0;
                for (;;) {
                    // Short programs and long ones: the end meets starts, runs and ends.
                    const TExecuteResult r = ExecuteProgram({QStringLiteral("/bin/sh"), "-c", (i % 3) == 0 ? "exec sleep 600" : "exit 0"}, o);
                    if (!r.Started) {
                        if (r.Stopped)
                            ++refused;
                        return;
                    }
                    ++started;
                }
            });
        ASSERT_TRUE(mmktest::WaitUntil([&] { return started.load() >= 4 + round; }, 60000)) << "round " << round;
        EXPECT_TRUE(group->EndAll(300)) << "round " << round;
        EXPECT_TRUE(UnreapedChildPids().subtract(before).isEmpty()) << "round " << round;
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(refused.load(), 6) << "round " << round;
        EXPECT_TRUE(UnreapedChildPids().subtract(before).isEmpty()) << "round " << round;
    }
}

// A Cancel that comes through the events a thread runs while it waits for
// one of the group's programs (the rip's encoder on the window's thread)
// ends the group from that same thread: the end ends the program and
// returns at once instead of waiting for a reaping that only its caller can
// do, and the wait then reaps it. The same while the program is still being
// fed its input, which a program that never reads it holds up.
TEST(ProgramGroup, ItsEndFromTheThreadThatWaitsForItsProgramEndsItAndReturns)
{
    struct Case {
        const char* name;
        bool feed;
    };
    for (const Case& c : {Case{"waiting", false}, Case{"feeding its input", true}}) {
        SCOPED_TRACE(c.name);
        const QSet<int> before = UnreapedChildPids();
        auto group = std::make_shared<TProgramGroup>();
        bool ended = false;
        bool endAnswer = false;
        TExecuteOptions o;
        o.Group = group;
        o.EndOnTimeout = true;
        o.TimeoutMs = 60000;
        o.ShouldStop = [&] {
            if (!ended && group->Count() == 1) {
                ended = true;
                endAnswer = group->EndAll(300);
            }
            return false;
        };
        if (c.feed)
            o.Input = [](char* buffer, qint64 size) {
                std::fill(buffer, buffer + size, 'x');
                return size;
            };
        const TExecuteResult r = ExecuteProgram({QStringLiteral("/bin/sh"), "-c", "exec sleep 600"}, o);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(endAnswer);
        EXPECT_TRUE(r.Started);
        EXPECT_FALSE(r.TimedOut);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(group->Count(), 0);
        EXPECT_TRUE(UnreapedChildPids().subtract(before).isEmpty());
    }
}
