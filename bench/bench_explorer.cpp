// The explorer at scale: the generated library of 100,000 titles, 8,000
// albums and 2,000 artists (bench/BenchLibrary.h), arranged with letter
// groups, a compilation folder, further folders and preview titles. Measures
// the full tree build and an album's track list (median over 100 albums),
// each beside the same statements run bare through the SQLite C API, a
// build under a keyword filter, and the status save and restore with 2,000
// expanded nodes.
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "BenchLibrary.h"

#include "core/Registry.h"
#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

// The state shared by the benchmarks of this program, filled by the first call of Bench and taken
// down by main. The explorer is built with pointers to the two trees, so they are declared before
// it and outlive it.
struct TBench {
    // Before the program's static objects (the settings store) go.
    void Close()
    {
        // The reverse of the order in Bench: the explorer first, then the settings, and the
        // connection last.
        explorer.reset();
        settings.reset();
        FreeGlobalConnection();
    }
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<TSettings> settings;
    TVirtualTree tree, list;
    std::unique_ptr<TMP3Explorer> explorer;
};

TBench g_bench;

TBench& Bench()
{
    TBench& b = g_bench;
    // The explorer is the last member to be set, so a non-null pointer means that the whole setup
    // is done.
    if (b.explorer)
        return b;
    // QCoreApplication keeps references to argc and argv, so they must live as long as the
    // application does; hence the statics.
    static int argc = 1;
    static char name[] = "bench_explorer";
    static char* argv[] = {name, nullptr};
    b.app = std::make_unique<QCoreApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                             + QStringLiteral("/mmk-bench-explorer-XXXXXX"));
    // Set before OpenConnection, so that data and configuration folders found through the XDG
    // variables lie in the temporary home and not in the user's own.
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    bench::FillLibrary(100000, 8000, 2000, b.home->path() + QStringLiteral("/music"), 1);
    auto& c = *GlobalConnection;
    // Artists start with every letter: "Alben" groups them by letter.
    c.Execute(QStringLiteral("update artist set ArtistName = char(65 + artistid % 26) || ArtistName, "
                             "ArtistNameCI = char(65 + artistid % 26) || ArtistNameCI"));
    c.Execute(QStringLiteral("update folders set Subcategories = 1 where folderid = 1"));
    // Further folders, a tenth of the albums as compilations, previews.
    for (int f = 5; f <= 8; ++f)
        c.Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder, IncludeArtist, IncludeAlbum) "
                                 "values (%1, 0, 'Folder %1', %2, 1, 1)")
                      .arg(f)
                      .arg(f * 1000000));
    // Albums whose id ends in 1 or 6, spread over the folders 5 to 8: album 6 goes to 7, album 11
    // to 8, album 16 to 5. The compilations below have ids ending in 2, so the two groups do not
    // overlap.
    c.Execute(QStringLiteral("update album set folderid = 5 + albumid % 4 where albumid % 5 = 1"));
    c.Execute(QStringLiteral("update album set folderid = 2, sampler = 1 where albumid % 10 = 2"));
    c.Execute(QStringLiteral("update title set preview = 1 where trackid % 50 = 0"));
    c.Execute(QStringLiteral("update album set preview = 1 where albumid % 97 = 0"));
    UpdateAlbumTrackCount(-1, -1, -1);
    // Gives SQLite's query planner statistics about the final data, so it comes after the updates
    // above.
    c.Execute(QStringLiteral("analyze"));
    c.CommitTrans();
    b.settings = std::make_unique<TSettings>();
    // Stays set while the tree is measured; the two album list benchmarks clear it for their run
    // and set it again.
    ListLoadingSuspended = true;
    b.explorer = std::make_unique<TMP3Explorer>(&b.tree, &b.list, nullptr, nullptr);
    return b;
}

// Runs statements as the program would without the query layer: prepare,
// step, read every column.
void RunBare(const QStringList& statements)
{
    sqlite3* db = GlobalConnection->Handle();
    for (const QString& sql : statements) {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        // A statement that cannot be prepared stops the run with an exception, since skipping it
        // would make the bare time look too good.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            // Fetching each column as text makes SQLite deliver the values, so the bare run pays
            // for reading them as well as for finding the rows.
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        }
        sqlite3_finalize(st);
    }
}

// The statements one call of fn sends.
QStringList Trace(const std::function<void()>& fn)
{
    QStringList statements;
    // The hook refers to the local list, so it must be cleared before this function returns.
    // Keeping just the selects leaves statements that can be replayed any number of times without
    // changing data.
    GlobalConnection->StatementTrace = [&](const QString& s) {
        if (s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            statements << s;
    };
    fn();
    GlobalConnection->StatementTrace = nullptr;
    return statements;
}

void BM_TreeFullBuild(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state)
        b.explorer->RefreshTree();
    int nodes = b.tree.NodeCount();
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_TreeFullBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TreeStatementsBare(benchmark::State& state)
{
    TBench& b = Bench();
    // One refresh is traced ahead of the timing and its selects are then replayed. The gap to
    // BM_TreeFullBuild is what the program spends beyond SQLite.
    const QStringList statements = Trace([&] { b.explorer->RefreshTree(); });
    for (auto _ : state)
        RunBare(statements);
    state.counters["statements"] = statements.size();
}
BENCHMARK(BM_TreeStatementsBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TreeKeywordFilter(benchmark::State& state)
{
    TBench& b = Bench();
    b.explorer->SetQuickSearchText(QStringLiteral("Hits 12"));
    for (auto _ : state)
        b.explorer->RefreshTree();
    // Filter off and tree rebuilt, so that later benchmarks do not start from the reduced tree.
    b.explorer->SetQuickSearchText(QString());
    b.explorer->RefreshTree();
}
BENCHMARK(BM_TreeKeywordFilter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 100 album nodes spread over the tree.
QList<TExplorerNode*> Albums(TBench& b)
{
    QList<TExplorerNode*> all;
    for (TExplorerNode* n = b.tree.GetFirst(); n; n = b.tree.GetNext(n))
        if (n->Data && n->Data->AlbumID != -1)
            all << n;
    QList<TExplorerNode*> picked;
    // Even steps through the list: with 7,900 albums the indexes are 0, 79, 158 and so on up to
    // 7,821. Fewer than 100 albums means that some are picked more than once, and none gives an
    // empty list.
    for (int i = 0; i < 100 && !all.isEmpty(); ++i)
        picked << all.at(int((qint64(i) * all.size()) / 100));
    return picked;
}

// Takes a copy, so sorting leaves the caller's list alone. For an even count it returns the upper
// of the two middle values: index 50 of 100.
double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void BM_AlbumListMedian(benchmark::State& state)
{
    TBench& b = Bench();
    // The tree is rebuilt before the albums are collected, because the node pointers have to
    // belong to the tree as it stands during the timing.
    b.explorer->RefreshTree();
    ListLoadingSuspended = false;
    const QList<TExplorerNode*> albums = Albums(b);
    double median = 0;
    for (auto _ : state) {
        QList<double> ms;
        // Each list is timed by itself for the median, while the time the library reports covers
        // all the picked albums together.
        for (TExplorerNode* a : albums) {
            QElapsedTimer t;
            t.start();
            b.explorer->ShowNodeTracks(a);
            ms << t.nsecsElapsed() / 1e6;
        }
        median = Median(ms);
    }
    ListLoadingSuspended = true;
    state.counters["median_ms"] = median;
}
BENCHMARK(BM_AlbumListMedian)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AlbumListBareMedian(benchmark::State& state)
{
    TBench& b = Bench();
    b.explorer->RefreshTree();
    ListLoadingSuspended = false;
    QList<QStringList> statements;
    // Keeps the statements that contain exactly this text, its run of spaces included. If the
    // explorer's SQL is laid out differently, the filter matches nothing and the replay has
    // nothing to time.
    for (TExplorerNode* a : Albums(b))
        statements << Trace([&] { b.explorer->ShowNodeTracks(a); }).filter(QStringLiteral("from     title, artist"));
    ListLoadingSuspended = true;
    double median = 0;
    for (auto _ : state) {
        QList<double> ms;
        for (const QStringList& s : statements) {
            QElapsedTimer t;
            t.start();
            RunBare(s);
            ms << t.nsecsElapsed() / 1e6;
        }
        median = Median(ms);
    }
    state.counters["median_ms"] = median;
}
BENCHMARK(BM_AlbumListBareMedian)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatusSaveRestore2000Expanded(benchmark::State& state)
{
    TBench& b = Bench();
    b.explorer->RefreshTree();
    int expanded = 0;
    // Expands the first nodes with children in tree order, up to 2,000, and fewer if the tree ends
    // sooner.
    for (TExplorerNode* n = b.tree.GetFirst(); n && expanded < 2000; n = b.tree.GetNext(n)) {
        if (n->HasChildren()) {
            b.tree.SetExpanded(n, true);
            ++expanded;
        }
    }
    for (auto _ : state) {
        b.explorer->SaveStatusToDB();
        b.explorer->LoadTreeStatus();
    }
    // Taken from the explorer's status after the last load, not from the local count, so it shows
    // what came through saving and loading.
    state.counters["expanded"] = b.explorer->TreeStatus().Expanded.size();
}
BENCHMARK(BM_StatusSaveRestore2000Expanded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StatusSaveRestoreInMemory(benchmark::State& state)
{
    // Does no expanding of its own: it goes on with the tree as the benchmark before it left it,
    // so the order of registration matters.
    TBench& b = Bench();
    for (auto _ : state) {
        b.explorer->SaveTreeStatus();
        b.explorer->RestoreTreeStatus(false, false);
    }
    state.counters["expanded"] = b.explorer->TreeStatus().Expanded.size();
}
BENCHMARK(BM_StatusSaveRestoreInMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Spelled out instead of using BENCHMARK_MAIN, because the teardown has to follow the last
    // benchmark. The connection is closed here before the temporary folder, which holds the data,
    // is removed.
    g_bench.Close();
    // The application goes before the program's static objects do.
    g_bench.home.reset();
    g_bench.app.reset();
    return 0;
}
