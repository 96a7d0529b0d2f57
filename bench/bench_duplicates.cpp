// The duplicate search at scale: a generated library of 100,000 titles
// (10,000 albums, 2,000 artists) in which 2,000 pairs share a checksum and
// 2,000 pairs share artist and title name. Each search (checksum, names)
// beside a bare SQL group-by of the same key, with wall time and the peak
// resident memory the search added.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchLibrary.h"
#include "database/Connection.h"
#include "maintenance/DuplicateSearch.h"

#include <QFile>

#include <sqlite3.h>

namespace {

QTemporaryDir* g_dir = nullptr;

qint64 StatusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

bool Prepare()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-dups-XXXXXX"));
    if (!bench::OpenLibrary())
        return false;
    bench::FillLibrary(100000, 10000, 2000, g_dir->path() + QStringLiteral("/music"));
    // Unique checksums and durations; then 2,000 titles copy the checksum of
    // another (a checksum pair) and 2,000 others take over artist and name
    // of another title (a name pair of equal length).
    GlobalConnection->Execute(QStringLiteral(
        "update title set md5sum = printf('%032d', case when trackid % 50 = 0 then trackid - 1 else trackid end), "
        "bitrate = 128 + trackid % 3 * 64, duration = (120 + trackid % 300) / 86400.0"));
    sqlite3* db = GlobalConnection->Handle();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "select trackid, artistid, TrackName, TrackNameCI from title where trackid % 50 = 23", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "update title set artistid = ?, TrackName = ?, TrackNameCI = ? where trackid = ?", -1, &write, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        sqlite3_bind_int(write, 1, sqlite3_column_int(read, 1));
        sqlite3_bind_value(write, 2, sqlite3_column_value(read, 2));
        sqlite3_bind_value(write, 3, sqlite3_column_value(read, 3));
        sqlite3_bind_int(write, 4, sqlite3_column_int(read, 0) + 2);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
    return true;
}

void Search(benchmark::State& state, TDupMode mode)
{
    TDupSearchOptions o;
    o.Mode = mode;
    qint64 added = 0;
    int groups = 0, titles = 0;
    for (auto _ : state) {
        const qint64 start = StatusKiB("VmRSS:");
        ResetPeak();
        const QList<TDupGroup> g = TDupSearch::Read(o);
        added = std::max(added, StatusKiB("VmHWM:") - start);
        groups = int(g.size());
        titles = 0;
        for (const TDupGroup& x : g)
            titles += int(x.Titles.size());
    }
    state.counters["groups"] = groups;
    state.counters["titles"] = titles;
    state.counters["peakAddedMiB"] = double(added) / 1024.0;
}

// The same key grouped by SQLite alone: keys with more than one title.
void BareGroupBy(benchmark::State& state, const char* sql)
{
    sqlite3* db = GlobalConnection->Handle();
    int groups = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        groups = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++groups;
        sqlite3_finalize(st);
    }
    state.counters["groups"] = groups;
}

void BM_DupSearchChecksum(benchmark::State& state) { Search(state, TDupMode::Checksum); }
void BM_DupSearchNames(benchmark::State& state) { Search(state, TDupMode::Names); }
void BM_BareGroupByChecksum(benchmark::State& state)
{
    BareGroupBy(state, "select md5sum from title where main = 1 and deleted = 0 and coalesce(md5sum, '') <> '' "
                       "group by md5sum having count(*) > 1");
}
void BM_BareGroupByNames(benchmark::State& state)
{
    BareGroupBy(state, "select artistid, TrackNameCI from title where main = 1 and deleted = 0 and coalesce(TrackNameCI, '') <> '' "
                       "group by artistid, TrackNameCI having count(*) > 1");
}

BENCHMARK(BM_DupSearchChecksum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareGroupByChecksum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DupSearchNames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareGroupByNames)->Unit(benchmark::kMillisecond)->Iterations(3);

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
