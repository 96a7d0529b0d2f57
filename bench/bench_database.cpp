// The library database at scale: a generated library of 100,000 titles, 8,000
// albums and 2,000 artists. Measures opening it (OpenConnection with pragmas
// and version check) and 10,000 name lookups through the collations
// unicode_ci and unicode_ciAlb, as the import's row lookups run them.
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "BenchLibrary.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kArtists = 2000;
constexpr int kAlbums = 8000;
constexpr int kTitles = 100000;
constexpr int kLookups = 10000;

void EndRun() { bench::CloseLibrary(); }

// Creates the library once; later calls only make sure it is closed.
void PrepareLibrary() { bench::PrepareGeneratedLibrary("db", kTitles, kAlbums, kArtists); }

void BM_OpenLibrary(benchmark::State& state)
{
    PrepareLibrary();
    for (auto _ : state) {
        OpenConnection();
        state.PauseTiming();
        EndRun();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond);

// 10,000 lookups of one kind: the names in another letter case (and, for
// albums, another spelling of the disc part), each through its own query
// object as the row lookups do.
void Lookups(benchmark::State& state, const QString& sql, const std::function<QString(int)>& name, int count)
{
    PrepareLibrary();
    OpenConnection();
    std::vector<QString> keys;
    keys.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i)
        keys.push_back(name((i * 7919) % count + 1));
    long long found = 0;
    for (auto _ : state) {
        for (const QString& k : keys) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = sql;
            q->Params = {k};
            q->Open();
            found += q->RecordCount();
        }
    }
    state.counters["found_per_run"] = double(found) / double(state.iterations());
    state.counters["lookups_per_s"] = benchmark::Counter(double(kLookups), benchmark::Counter::kIsIterationInvariantRate);
    EndRun();
}

void BM_ArtistLookups_unicode_ci(benchmark::State& state)
{
    Lookups(state, QStringLiteral("select artistid from artist where ArtistNameCI = ? collate unicode_ci and main = 1 and deleted = 0"),
            [](int i) { return bench::GenArtistName(i).toLower(); }, kArtists);
}
BENCHMARK(BM_ArtistLookups_unicode_ci)->Unit(benchmark::kMillisecond);

void BM_AlbumLookups_unicode_ciAlb(benchmark::State& state)
{
    // "Vol. 7 (Disc 2)" is looked up as "VOL. 007 CD2": equal under unicode_ciAlb.
    Lookups(state, QStringLiteral("select albumid from album where AlbumNameCI = ? collate unicode_ciAlb and main = 1 and deleted = 0"),
            [](int i) { return QStringLiteral("GREATEST HITS VOL. %1 CD%2").arg(i / 2 + 1, 3, 10, QLatin1Char('0')).arg(i % 2 + 1); }, kAlbums);
}
BENCHMARK(BM_AlbumLookups_unicode_ciAlb)->Unit(benchmark::kMillisecond);

void BM_TitleLookups_unicode_ci(benchmark::State& state)
{
    Lookups(state, QStringLiteral("select trackid from title where TrackNameCI = ? collate unicode_ci and main = 1 and deleted = 0"),
            [](int i) { return bench::GenTitleName(i).toLower(); }, kTitles);
}
BENCHMARK(BM_TitleLookups_unicode_ci)->Unit(benchmark::kMillisecond);

void BM_FileNameLookups_unicode_ci(benchmark::State& state)
{
    Lookups(state, QStringLiteral("select trackid from title where filename = ? collate unicode_ci"),
            [](int i) {
                const int albumId = (i - 1) % kAlbums + 1;
                return QStringLiteral("/MUSIC/ARTIST %1/ALBUM %2/%3.MP3").arg((albumId - 1) % kArtists + 1).arg(albumId).arg(i);
            },
            kTitles);
}
BENCHMARK(BM_FileNameLookups_unicode_ci)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
