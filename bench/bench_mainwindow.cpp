// The main window's core at scale: the generated library of 100,000 titles,
// 8,000 albums and 2,000 artists (bench/BenchLibrary.h). Measures the
// start-up of the window's core until the start-up is complete (settings,
// merge engine, explorer with its full tree), EnableActions with the track
// list focused (one title selected) and UpdateCommitActions with nothing
// pending (all five counts asked).
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "BenchLibrary.h"

#include "database/OpenDatabase.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"
#include "mainwindow/MainFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Torn down before main() returns: the settings and the connection go
// first, then the application, then the temporary library.
struct TBench {
    ~TBench()
    {
        settings.reset();
        FreeGlobalConnection();
    }
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<TSettings> settings;
    bool ready = false;
};

std::unique_ptr<TBench> g_bench;

TBench& Bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<TBench>();
    TBench& b = *g_bench;
    static int argc = 1;
    static char name[] = "bench_mainwindow";
    static char* argv[] = {name, nullptr};
    b.app = std::make_unique<QCoreApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                             + QStringLiteral("/mmk-bench-mainwindow-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    bench::FillLibrary(100000, 8000, 2000, b.home->path() + QStringLiteral("/music"), 1);
    GlobalConnection->Execute(QStringLiteral("analyze"));
    GlobalConnection->CommitTrans();
    b.settings = std::make_unique<TSettings>();
    b.ready = true;
    return b;
}

TActionContext listFocused()
{
    TActionContext c;
    c.TreeFocused = true;
    TRuleNodeData album;
    album.FolderId = 1;
    album.ArtistId = 12;
    album.AlbumId = 40;
    c.TreeData = album;
    c.ListFocused = true;
    c.ListTitle = TRuleTitle{};
    c.ListSelected = 1;
    c.IsSamplerFolder = [](int) { return false; };
    c.UserCatalogHasRows = [] { return false; };
    return c;
}

void BM_StartupUntilComplete(benchmark::State& state)
{
    Bench();
    for (auto _ : state) {
        TVirtualTree tree, list;
        std::unique_ptr<TMerge> merge;
        std::unique_ptr<TMP3Explorer> explorer;
        TMainFrame frame;
        frame.Hooks.CreateSettings = [] { return QString(); };
        frame.Hooks.CreateMerge = [&] { merge = std::make_unique<TMerge>(); };
        frame.Hooks.CreateExplorer = [&] { explorer = std::make_unique<TMP3Explorer>(&tree, &list, nullptr, nullptr); };
        frame.Hooks.ReloadTree = [&] { explorer->RefreshTree(); };
        frame.Hooks.CommitCounts = [] { return LibraryCommitCounts(); };
        frame.Hooks.Context = [] { return listFocused(); };
        frame.FormCreate();
        frame.Initialize();
        frame.FormShow();
        if (!frame.StartupComplete())
            state.SkipWithError("the start-up did not complete");
        state.counters["nodes"] = tree.NodeCount();
    }
}
BENCHMARK(BM_StartupUntilComplete)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EnableActionsListFocus(benchmark::State& state)
{
    Bench();
    TActionSet set;
    TEnableMemory memory;
    const TActionContext c = listFocused();
    for (auto _ : state)
        EnableActions(set, c, memory);
}
BENCHMARK(BM_EnableActionsListFocus)->Unit(benchmark::kMicrosecond)->Repetitions(20)->ReportAggregatesOnly(true);

void BM_UpdateCommitActionsNothingPending(benchmark::State& state)
{
    Bench();
    TActionSet set;
    const TActionContext c = listFocused();
    const TCommitCounts counts = LibraryCommitCounts();
    for (auto _ : state) {
        int asked = 0;
        if (UpdateCommitActions(set, c, counts, &asked) || asked != 5)
            state.SkipWithError("changes are pending");
    }
}
BENCHMARK(BM_UpdateCommitActionsNothingPending)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset();
    return 0;
}
