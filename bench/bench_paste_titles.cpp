// The main window's paste of cut titles at scale: 10,000 titles from 8,000
// albums cut and pasted into one album of a library of 100,000 titles. The
// outer transaction is committed every 1,000 titles; the albums are
// recounted afterwards (all at once, more than 20 albums are touched).
// Each iteration pastes the same titles into the other of two albums; one
// iteration is measured. Reported: the paste and the count at the end apart
// (paste_s, recount_s) and how many look-ups the kept names of the target
// album answered (kept_lookups, one per title).
//
// Measured (one run each, library in /dev/shm, 8 cores shared with other
// builds): every title compared with every title of the growing target album
// read anew, and the album counted after every title: 179 s (155 s CPU).
// With the target's names kept between look-ups, the score of two names from
// the parts between their common start and end, the numbering penalty from
// kept parts, and the target counted once: 18.8 to 25 s (16 to 18 s CPU) at
// a load of 11 to 12 on the 8 cores.
#include "BenchLibrary.h"

#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/FuzzyLookupCache.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "mainwindow/TitlePaste.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPasted = 10000;

// Torn down before main() returns: the settings and the connection go
// first, then the application, then the temporary library.
struct TBench {
    ~TBench()
    {
        records.clear();
        settings.reset();
        FreeGlobalConnection();
        app.reset();
        home.reset();
    }
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TSettings> settings;
    std::vector<std::unique_ptr<TMP3Item>> records;
};

std::unique_ptr<TBench> g_bench;

TBench& Bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<TBench>();
    TBench& b = *g_bench;
    static int argc = 1;
    static char name[] = "bench_paste_titles";
    static char* argv[] = {name, nullptr};
    b.app = std::make_unique<QCoreApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                             + QStringLiteral("/mmk-bench-paste-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    bench::FillLibrary(100000, 8000, 2000, b.home->path() + QStringLiteral("/music"), 1);
    GlobalConnection->Execute(QStringLiteral("analyze"));
    GlobalConnection->CommitTrans();
    b.settings = std::make_unique<TSettings>();
    // The cut titles: the first 10,000 by id (albums 1 to 8,000 take turns,
    // so they come from many albums).
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid, albumid, artistid, filename from title where deleted = 0 and albumid > 2 order by trackid limit ?");
    q->Params = {kPasted};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        auto item = std::make_unique<TMP3Item>();
        item->SetTrackID(q->Fields(0)->AsInteger());
        item->SetAlbumID(q->Fields(1)->AsInteger());
        item->SetArtistID(q->Fields(2)->AsInteger());
        item->SetFolderID(1);
        item->SetFileName(q->Fields(3)->AsString());
        b.records.push_back(std::move(item));
    }
    return b;
}

void BM_PasteCutTitles(benchmark::State& state)
{
    TBench& b = Bench();
    QList<TMP3Item*> records;
    for (const auto& r : b.records)
        records << r.get();
    int round = 0;
    titlepaste::TResult last;
    const int keptBefore = TFuzzyLookupCache::Answered();
    QElapsedTimer pasteClock, recountClock;
    double pasteSeconds = 0, recountSeconds = 0;
    for (auto _ : state) {
        // Albums 1 and 2 (artists 1 and 2) take the titles in turn.
        titlepaste::TTarget target;
        target.AlbumID = 1 + round % 2;
        target.ArtistID = 1 + round % 2;
        target.FolderID = 1;
        ++round;
        GlobalConnection->EnsureTransaction();
        TMerge merge;
        pasteClock.start();
        last = titlepaste::PasteTitles(merge, records, target, true, 46000.0);
        pasteSeconds += pasteClock.nsecsElapsed() / 1e9;
        recountClock.start();
        titlepaste::RecountAlbums(last.Albums);
        recountSeconds += recountClock.nsecsElapsed() / 1e9;
        GlobalConnection->MmkCommitTrans();
        for (TMP3Item* r : records)
            r->SetAlbumID(target.AlbumID);
        if (last.Pasted != kPasted || !last.Committed)
            state.SkipWithError("the paste did not move every title or never committed on the way");
    }
    state.counters["titles"] = last.Pasted;
    state.counters["albums"] = int(last.Albums.size());
    // The stages: moving the titles (with the intermediate commits) and the
    // count of the albums at the end; and the look-ups the kept names of the
    // target album answered.
    state.counters["paste_s"] = pasteSeconds;
    state.counters["recount_s"] = recountSeconds;
    state.counters["kept_lookups"] = TFuzzyLookupCache::Answered() - keptBefore;
    state.SetLabel("179 s before the kept names and the single count");

    // Beside it: the target (under 5 s) and the rows moved by one SQL
    // statement, in a level that is rolled back.
    double sqlSeconds = 0;
    {
        QStringList ids;
        for (const auto& r : b.records)
            ids << QString::number(r->TrackID);
        TTransactionLevel level;
        QElapsedTimer sqlClock;
        sqlClock.start();
        ExecuteBound(QStringLiteral("update title set albumid = ?, artistid = ? where trackid in (select value from "
                                                      "json_each(?)) and main = 1 and deleted = 0"),
                                       {3, 3, QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
        sqlSeconds = sqlClock.nsecsElapsed() / 1e9;
    }
    const double total = (pasteSeconds + recountSeconds) / std::max(1, round);
    std::printf("paste of %d cut titles: %.2f s (paste %.2f s, recount %.2f s); target under 5 s: ratio %.2f; "
                "the rows moved by one SQL UPDATE: %.3f s, ratio %.0f\n",
                last.Pasted, total, pasteSeconds / std::max(1, round), recountSeconds / std::max(1, round), total / 5.0, sqlSeconds,
                total / std::max(1e-9, sqlSeconds));
    std::fflush(stdout);
}
BENCHMARK(BM_PasteCutTitles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset();
    return 0;
}
