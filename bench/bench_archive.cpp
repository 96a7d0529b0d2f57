// Archive side files at scale, on a generated library of 100,000 titles
// (10,000 albums, 2,000 artists, play counts and other status values set):
// - the status backup: folder, artist, album and dictionary files, then the
//   track status file of every title;
// - the restore of those files into the same library (all restore flags)
//   after the status values were lost, so that every row is written.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchLibrary.h"
#include "database/Connection.h"
#include "maintenance/StatusBackup.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_stats, g_trackFile;

bool Prepare()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-archive-XXXXXX"));
    if (!bench::OpenLibrary())
        return false;
    bench::FillLibrary(100000, 10000, 2000, g_dir->path() + QStringLiteral("/music"));
    GlobalConnection->Execute(QStringLiteral(
        "update title set playcount = trackid % 17, lastplayed = 45000 + trackid % 300, bpm = 60 + trackid % 120, "
        "md5sum = upper(hex(randomblob(16))), trackgain = (trackid % 20) - 10.5, quality = trackid % 3"));
    GlobalConnection->Execute(QStringLiteral("update album set reviewed = albumid % 2"));
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
    g_stats = g_dir->path() + QStringLiteral("/Stats/");
    g_trackFile = g_stats + QStringLiteral("$TitleStatus.txt");
    QDir().mkpath(g_stats);
    return true;
}

void BM_StatusBackup100k(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state) {
        TStatusBackup::WriteStatusFiles(g_stats);
        lines = TStatusBackup::BackupTrackStatus(g_trackFile, false, GlobalConnection).Lines;
    }
    state.counters["titlelines"] = lines;
    state.counters["MiB"] = double(QFileInfo(g_trackFile).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_StatusRestore100k(benchmark::State& state)
{
    if (!QFileInfo::exists(g_trackFile)) {
        TStatusBackup::WriteStatusFiles(g_stats);
        TStatusBackup::BackupTrackStatus(g_trackFile, false, GlobalConnection);
    }
    int restored = 0, albums = 0;
    for (auto _ : state) {
        // The values are lost first (outside the timing), so the restore
        // writes every row instead of skipping rows that already agree.
        state.PauseTiming();
        GlobalConnection->Execute(QStringLiteral("update title set playcount = null, lastplayed = null, bpm = null, "
                                                 "trackgain = null, quality = null"));
        GlobalConnection->Execute(QStringLiteral("update album set reviewed = 1 - reviewed"));
        GlobalConnection->CommitTrans();
        GlobalConnection->EnsureTransaction();
        state.ResumeTiming();
        albums = TStatusBackup::RestoreStatusFiles(g_stats).Albums;
        restored = TStatusBackup::RestoreTrackStatus(g_trackFile, false, 255).Restored;
        GlobalConnection->CommitTrans();
        GlobalConnection->EnsureTransaction();
    }
    state.counters["albums"] = albums;
    state.counters["titles"] = restored;
    state.SetItemsProcessed(state.iterations() * restored);
}

BENCHMARK(BM_StatusBackup100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatusRestore100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(
        argc, argv, [] { return Prepare(); }, QStringLiteral("could not prepare the generated library"),
        [] {
            bench::CloseLibrary();
            delete g_dir;
        });
}
