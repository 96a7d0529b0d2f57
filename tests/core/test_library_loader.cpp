// The helper that the libcurl and FFmpeg loaders share: what a failed open
// or a missing function says, and the one-time load that many threads ask
// for at once.
#include "core/LibraryLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TStrlen = size_t (*)(const char*);

// The function table that a load fills in. Pointers stay null until Resolve finds the name.
struct TLoaderApi {
    TStrlen Strlen = nullptr;
};

// Counts the runs of LoadLibc. It is atomic so that a loader which wrongly ran on several threads
// would still be counted correctly.
std::atomic<int> g_loaderLoads{0};

// A load that succeeds. Keep() is called only once the function was found; otherwise the reason is
// copied out while libs still exists.
mmkload::TLoadResult<TLoaderApi> LoadLibc()
{
    ++g_loaderLoads;
    mmkload::TLoadResult<TLoaderApi> r;
    mmkload::TLibraryLoader libs;
    void* h = libs.Open("libc.so.6");
    r.Ok = libs.Resolve(h, "libc.so.6", "strlen", r.Api.Strlen);
    if (r.Ok)
        libs.Keep();
    else
        r.Error = libs.Error();
    return r;
}

// A load that fails at Open. The result is given as table, success flag and reason, in that order.
mmkload::TLoadResult<TLoaderApi> LoadMissing()
{
    mmkload::TLibraryLoader libs(QStringLiteral("the test library"));
    libs.Open("libmmk-not-installed.so.1");
    return {TLoaderApi(), false, libs.Error()};
}

} // namespace

TEST(LibraryLoader, AFailureSaysWhatWasNotFoundAndWhere)
{
    // A null symbol means that Open itself must fail. With a symbol, Open must succeed and Resolve
    // must fail, so the text names the function as well as the library. A non-empty kind is put
    // before the library's file name.
    const struct {
        const char* kind;
        const char* soname;
        const char* symbol;
        QStringList said;
    } cases[] = {
        {"", "libmmk-not-installed.so.1", nullptr, {"Cannot load libmmk-not-installed.so.1: "}},
        {"the FFmpeg library", "libmmk-not-installed.so.1", nullptr, {"Cannot load the FFmpeg library libmmk-not-installed.so.1: "}},
        {"", "libc.so.6", "mmk_no_such_function", {"Cannot find mmk_no_such_function in libc.so.6: ", "mmk_no_such_function"}},
        {"the FFmpeg library", "libc.so.6", "mmk_no_such_function", {"Cannot find mmk_no_such_function in the FFmpeg library libc.so.6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        mmkload::TLibraryLoader libs(QString::fromLatin1(c.kind));
        void* h = libs.Open(c.soname);
        TStrlen f = nullptr;
        if (c.symbol) {
            // A null handle here would make the Resolve check below say nothing about a missing
            // function, so the test stops.
            ASSERT_NE(h, nullptr) << libs.Error().toStdString();
            EXPECT_FALSE(libs.Resolve(h, c.soname, c.symbol, f));
            EXPECT_EQ(f, nullptr);
        } else {
            EXPECT_EQ(h, nullptr);
        }
        for (const QString& part : c.said)
            EXPECT_TRUE(libs.Error().contains(part)) << libs.Error().toStdString();
    }
    mmkload::TLibraryLoader libs;
    TStrlen f = nullptr;
    ASSERT_TRUE(libs.Resolve(libs.Open("libc.so.6"), "libc.so.6", "strlen", f));
    // Calling through the pointer proves that it is the real function: "four" has 4 characters.
    EXPECT_EQ(f("four"), 4u);
}

TEST(LibraryLoader, TheLoadRunsOnceForEveryThreadThatAsks)
{
    // Building the object must not load anything. The checks before the threads start would notice
    // a load that came too early.
    static mmkload::TLateLoad<TLoaderApi> late(LoadLibc);
    EXPECT_FALSE(late.Started());
    EXPECT_FALSE(late.Loaded()) << "asking whether it is loaded loads nothing";
    EXPECT_EQ(late.LoadedApi(), nullptr);
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // A thread counts only if it got a table whose function already works, so a
            // half-finished load seen by a second thread would leave the total below 8.
            if (const TLoaderApi* api = late.Api(); api && api->Strlen("abc") == 3)
                ++answered;
        });
    // All threads must have ended before the two counters are read.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(answered.load(), 8);
    EXPECT_EQ(g_loaderLoads.load(), 1);
    EXPECT_TRUE(late.Started());
    EXPECT_TRUE(late.Loaded());
    // A known text goes in, so that the check after Load can tell "left alone" from "emptied" on
    // success.
    QString why = QStringLiteral("untouched");
    EXPECT_TRUE(late.Load(&why));
    EXPECT_EQ(why, QStringLiteral("untouched"));

    static mmkload::TLateLoad<TLoaderApi> missing(LoadMissing);
    EXPECT_EQ(missing.Api(), nullptr);
    EXPECT_FALSE(missing.Load(&why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("Cannot load the test library libmmk-not-installed.so.1"))) << why.toStdString();
    // A failed load counts as started but not as loaded.
    EXPECT_TRUE(missing.Started());
    EXPECT_FALSE(missing.Loaded());
}
