// The explorer's views offscreen over the generated library of 100,000
// titles (bench/BenchLibrary.h): the first paint of a 5,000-row track list,
// sorting by title, album, rating and genre with a header click on a list
// that holds all its rows (a letter group) beside the model sort of the same
// rows, the header click on the whole library cut at its limit (read again),
// and painting the tree expanded down to the artists, each beside the same
// model work alone.
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "BenchLibrary.h"

#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/Settings.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Torn down before main() returns: the views, the explorer and the
// connection go first, then the application, then the temporary library.
struct TBench {
    ~TBench()
    {
        listView.reset();
        treeView.reset();
        explorer.reset();
        settings.reset();
        FreeGlobalConnection();
    }
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TSettings> settings;
    TVirtualTree tree, list;
    std::unique_ptr<TMP3Explorer> explorer;
    std::unique_ptr<TExplorerView> treeView, listView;
    TExplorerNode* listNode = nullptr;
};

std::unique_ptr<TBench> g_bench;

TBench& Bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<TBench>();
    TBench& b = *g_bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_explorer_views";
    static char* argv[] = {name, nullptr};
    b.app = std::make_unique<QApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base)) +
                                             QStringLiteral("/mmk-bench-views-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    bench::FillLibrary(100000, 8000, 2000, b.home->path() + QStringLiteral("/music"), 1);
    auto& c = *GlobalConnection;
    c.Execute(QStringLiteral("update artist set ArtistName = char(65 + artistid % 26) || ArtistName, "
                             "ArtistNameCI = char(65 + artistid % 26) || ArtistNameCI"));
    c.Execute(QStringLiteral("update folders set Subcategories = 1 where folderid = 1"));
    c.Execute(QStringLiteral("update title set rating = (trackid * 7) % 101"));
    UpdateAlbumTrackCount(-1, -1, -1);
    c.Execute(QStringLiteral("analyze"));
    c.CommitTrans();
    b.settings = std::make_unique<TSettings>();
    ListLoadingSuspended = false;
    b.explorer = std::make_unique<TMP3Explorer>(&b.tree, &b.list, nullptr, nullptr);
    b.explorer->SetMaxTracksInList(5000);
    b.explorer->RefreshTree();
    b.treeView = std::make_unique<TExplorerView>(b.explorer.get(), &b.tree, false);
    b.listView = std::make_unique<TExplorerView>(b.explorer.get(), &b.list, true);
    b.treeView->resize(300, 900);
    b.listView->resize(1200, 900);
    b.treeView->show();
    b.listView->show();
    QApplication::processEvents();
    // The whole library, cut at the list limit: the first 5,000 titles.
    b.settings->ShowTracksIfMaxReached = true;
    b.listNode = b.tree.GetFirst();
    return b;
}

void FillList(TBench& b)
{
    b.explorer->ShowNodeTracks(b.listNode);
}

void BM_ListFill5000Model(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state)
        FillList(b);
    state.counters["rows"] = b.list.Root()->Children.size();
}
BENCHMARK(BM_ListFill5000Model)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ListFill5000FirstPaint(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state) {
        FillList(b);
        b.listView->SyncFromModel();
        QPixmap pm = b.listView->viewport()->grab();
        benchmark::DoNotOptimize(pm);
    }
    state.counters["rows"] = b.list.Root()->Children.size();
}
BENCHMARK(BM_ListFill5000FirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SortModel(TBench& b, int column)
{
    b.list.SortChildren(b.list.Root(), [&b, column](const TExplorerNode* x, const TExplorerNode* y) {
        return b.explorer->ListCompareNodes(x, y, column) < 0;
    });
}

void BM_ListSortModel(benchmark::State& state)
{
    TBench& b = Bench();
    FillList(b);
    const int column = int(state.range(0));
    for (auto _ : state) {
        SortModel(b, ColTitle);
        SortModel(b, column);
    }
}
BENCHMARK(BM_ListSortModel)->Arg(ColTitle)->Arg(ColAlbum)->Arg(ColRating)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same mixed starting order for every sort.
void Scramble(TBench& b)
{
    b.list.SortChildren(b.list.Root(), [](const TExplorerNode* x, const TExplorerNode* y) {
        return (qint64(x->Track->TrackID) * 7919) % 10007 < (qint64(y->Track->TrackID) * 7919) % 10007;
    });
}

// A letter group's titles: a list below its limit, so every row is held.
TExplorerNode* LetterGroup(TBench& b)
{
    for (TExplorerNode* n = b.tree.GetFirst(); n; n = b.tree.GetNext(n))
        if (n->Text.size() == 1 && n->Data && n->Data->ArtistID == -1 && n->HasChildren())
            return n;
    return nullptr;
}

// The header click on a list that holds all its rows against the model sort
// of the same rows (ListCompareNodes), each from the same starting order.
void BM_HeaderClickCompleteListVsModelSort(benchmark::State& state)
{
    TBench& b = Bench();
    TExplorerNode* group = LetterGroup(b);
    if (!group) {
        state.SkipWithError("no letter group in the tree");
        return;
    }
    b.list.SortColumn = -1;
    b.explorer->ShowNodeTracks(group);
    if (!b.explorer->ListComplete()) {
        state.SkipWithError("the letter group's list was cut at its limit");
        return;
    }
    const int column = int(state.range(0));
    double modelSeconds = 0, clickSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        Scramble(b);
        clock.start();
        SortModel(b, column);
        modelSeconds += clock.nsecsElapsed() / 1e9;
        Scramble(b);
        b.list.SortColumn = -1;
        clock.start();
        b.listView->HeaderClicked(column);
        clickSeconds += clock.nsecsElapsed() / 1e9;
    }
    const double n = double(state.iterations());
    state.counters["rows"] = double(b.list.Root()->Children.size());
    state.counters["model_ms"] = 1000 * modelSeconds / n;
    state.counters["click_ms"] = 1000 * clickSeconds / n;
    state.counters["ratio"] = modelSeconds > 0 ? clickSeconds / modelSeconds : 0;
    state.SetLabel("goal: ratio <= 2");
}
BENCHMARK(BM_HeaderClickCompleteListVsModelSort)
    ->Arg(ColTitle)
    ->Arg(ColAlbum)
    ->Arg(ColRating)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The whole library cut at the list limit: the header click reads the list
// again in the new order; then the paint.
void BM_HeaderClickCutListAndPaint(benchmark::State& state)
{
    TBench& b = Bench();
    b.list.SortColumn = -1;
    FillList(b);
    const int column = int(state.range(0));
    for (auto _ : state) {
        b.list.SortColumn = -1;
        b.listView->HeaderClicked(column);
        QPixmap pm = b.listView->viewport()->grab();
        benchmark::DoNotOptimize(pm);
    }
    state.counters["rows"] = double(b.list.Root()->Children.size());
}
BENCHMARK(BM_HeaderClickCutListAndPaint)
    ->Arg(ColTitle)
    ->Arg(ColAlbum)
    ->Arg(ColRating)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Folders and letter groups open: every artist node is shown.
void ExpandToArtists(TBench& b, bool expand)
{
    b.tree.BeginUpdate();
    for (TExplorerNode* n = b.tree.GetFirst(); n; n = b.tree.GetNext(n))
        if (n->Data == nullptr || n->Data->ArtistID == -1)
            b.tree.SetExpanded(n, expand);
    b.tree.SetExpanded(b.tree.GetFirst(), true);
    b.tree.EndUpdate();
}

void BM_TreeExpandToArtistsModel(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state) {
        ExpandToArtists(b, false);
        ExpandToArtists(b, true);
    }
    state.counters["nodes"] = b.tree.NodeCount();
}
BENCHMARK(BM_TreeExpandToArtistsModel)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TreeExpandToArtistsPaint(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state) {
        ExpandToArtists(b, false);
        ExpandToArtists(b, true);
        b.treeView->SyncFromModel();
        QPixmap pm = b.treeView->viewport()->grab();
        benchmark::DoNotOptimize(pm);
    }
    state.counters["nodes"] = b.tree.NodeCount();
}
BENCHMARK(BM_TreeExpandToArtistsPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset();
    return 0;
}
