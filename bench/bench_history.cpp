// The play history at scale: 10,000 plays counted against a generated
// library of 100,000 titles (the count statement of each play, its median
// and 99th percentile), and a history of 2,000 entries saved to and loaded
// from the table playinfo.
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "BenchLibrary.h"
#include "core/Registry.h"
#include "core/audio/output/AudioClock.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "player/PlayInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kArtists = 2000;
constexpr int kAlbums = 8000;
constexpr int kTitles = 100000;
constexpr int kPlays = 10000;

void EndRun() { bench::CloseLibrary(); }

void PrepareLibrary() { bench::PrepareGeneratedLibrary("history", kTitles, kAlbums, kArtists); }

// The file name of title i as the generated library stores it, in another
// letter case (the count matches ignoring case).
QString PlayedFile(int i)
{
    const int albumId = (i - 1) % kAlbums + 1;
    return QStringLiteral("/MUSIC/ARTIST %1/ALBUM %2/%3.MP3").arg((albumId - 1) % kArtists + 1).arg(albumId).arg(i);
}

void BM_CountPlays(benchmark::State& state)
{
    PrepareLibrary();
    OpenConnection();
    std::vector<QString> files;
    files.reserve(kPlays);
    for (int i = 0; i < kPlays; ++i)
        files.push_back(PlayedFile((i * 7919) % kTitles + 1));
    std::vector<double> micros;
    micros.reserve(size_t(kPlays) * 4);
    {
        TPlayInfo p;
        p.StartedAt = DatabaseNow();
        for (auto _ : state) {
            for (const QString& f : files) {
                QElapsedTimer t;
                t.start();
                p.CountPlay(f);
                micros.push_back(double(t.nsecsElapsed()) / 1000.0);
            }
            state.PauseTiming();
            GlobalConnection->CommitTrans(); // the pending list goes with the commit
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["plays_per_s"] = benchmark::Counter(double(kPlays), benchmark::Counter::kIsIterationInvariantRate);
    GlobalConnection->Execute(QStringLiteral("update title set playcount = 0, lastplayed = null"));
    GlobalConnection->CommitTrans();
    EndRun();
}
BENCHMARK(BM_CountPlays)->Unit(benchmark::kMillisecond)->Iterations(3);

// The statement as an OR of the two columns, for comparison: with the
// library's statistics SQLite reads the whole table for it.
void BM_CountStatementAsOr(benchmark::State& state)
{
    PrepareLibrary();
    OpenConnection();
    constexpr int kOrPlays = 100;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" update title  set playcount = playcount + 1, lastplayed = ? where  ( "
                            "      (filename = ? collate unicode_ci)    OR (sourcefilename = ? collate unicode_ci) ) ");
    for (auto _ : state) {
        for (int i = 0; i < kOrPlays; ++i) {
            const QString f = PlayedFile((i * 7919) % kTitles + 1);
            q->Params = {45000.5, f, f};
            q->ExecSQL();
        }
    }
    state.counters["seconds_per_play"] = benchmark::Counter(double(kOrPlays), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    GlobalConnection->Rollback();
    EndRun();
}
BENCHMARK(BM_CountStatementAsOr)->Unit(benchmark::kMillisecond)->Iterations(1);

// A full history: 2,000 entries in memory, the newest 1,000 written.
void FillHistory(TPlayInfo& p)
{
    p.History.Clear();
    for (int i = 0; i < TPlayInfo::MaxHistory; ++i) {
        auto e = std::make_unique<TPlayInfoItem>(PlayedFile(i + 1), 45000.0 - i / 1440.0);
        e->Artist = bench::GenArtistName(i % kArtists + 1);
        e->Album = bench::GenAlbumName(i % kAlbums + 1);
        e->Title = bench::GenTitleName(i + 1);
        e->Duration = 215.0 / 86400.0;
        p.History.Add(std::move(e));
    }
    p.Changed = true;
}

void BM_SaveHistory(benchmark::State& state)
{
    PrepareLibrary();
    OpenConnection();
    {
        TPlayInfo p;
        for (auto _ : state) {
            state.PauseTiming();
            FillHistory(p);
            state.ResumeTiming();
            p.SaveHistory();
            state.PauseTiming();
            GlobalConnection->CommitTrans();
            state.ResumeTiming();
        }
        p.Changed = false;
    }
    EndRun();
}
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);

void BM_LoadHistory(benchmark::State& state)
{
    PrepareLibrary();
    OpenConnection();
    {
        TPlayInfo p;
        FillHistory(p);
        p.SaveHistory();
        GlobalConnection->CommitTrans();
        for (auto _ : state) {
            p.LoadHistory();
            benchmark::DoNotOptimize(p.History.Count());
        }
        state.counters["entries"] = p.History.Count();
    }
    EndRun();
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
