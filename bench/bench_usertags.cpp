// User tags at scale: a library of 20,000 titles. Measures the bulk
// assignment of two tags to every title (batches of 501 with one read per
// batch), the full tag backup export (one hash-map join in memory), the
// restore of those files, and the md5 reset of the consistency check (two
// temporary tables instead of a pairwise comparison).
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "core/Registry.h"
#include "core/WideStringHashMap.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/TagSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTitles = 20000;

// Set by PrepareLibrary. The export writes its files here and the restore reads them back, so both
// depend on that call having come first.
QString g_backupFolder;

// Each benchmark calls this first, since a filter on the command line can leave out any of the
// others. The static pointer makes later calls return at once. It is destroyed after main returns,
// so the folder goes away after main has released the connection.
void PrepareLibrary()
{
    static std::unique_ptr<QTemporaryDir> home;
    if (home)
        return;
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                           + QStringLiteral("/mmk-bench-tags-XXXXXX"));
    // The environment has to point into the temporary folder before OpenConnection runs.
    qputenv("XDG_DATA_HOME", (home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/config")).toUtf8());
    g_backupFolder = home->path() + QStringLiteral("/backup");
    QDir().mkpath(g_backupFolder);
    OpenConnection();
    // In the text given to arg(), "%1" is the sole placeholder; the other percent signs are
    // followed by a space and stay SQL modulo operators. Every hundredth title gets one of seven
    // shared checksums: titles 100 and 800 both get "dup2". That makes 200 of the 20,000 rows
    // share checksums, the rest are unique.
    GlobalConnection->Execute(QStringLiteral(
        "insert into title (trackid, artistid, albumid, TrackName, filename, md5sum, main, deleted, preview) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
        "select i, 1, 1, 'Title ' || i, '/music/Artist/Album/' || i || ' - Title.mp3', "
        "case when i % 100 = 0 then 'dup' || (i % 7) else 'md5-' || i end, 1, 0, 0 from n")
                                  .arg(kTitles));
    GlobalConnection->CommitTrans();
}

// Matches the track ids the insert in PrepareLibrary hands out, 1 to kTitles without gaps.
QList<int> AllTracks()
{
    QList<int> ids;
    for (int i = 1; i <= kTitles; ++i)
        ids << i;
    return ids;
}

void BM_AddTagsToTracks(benchmark::State& state)
{
    PrepareLibrary();
    const QList<int> tracks = AllTracks();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts without any assignment; otherwise the second and third would meet
        // titles that already carry both tags. The delete runs with the clock stopped.
        GlobalConnection->Execute(QStringLiteral("delete from tagrel"));
        state.ResumeTiming();
        TTagList tags{{QStringLiteral("rock"), 0}, {QStringLiteral("live"), 0}};
        TTagSupport::AddTagsToTracks(tracks, tags);
    }
    GlobalConnection->CommitTrans();
}
BENCHMARK(BM_AddTagsToTracks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportTaggedFiles(benchmark::State& state)
{
    PrepareLibrary();
    // When this benchmark runs alone, no tags exist yet. They are assigned before the loop and do
    // not count in the measured time.
    if (QueryCount(QStringLiteral("select count(*) as anz from tagrel")) == 0) {
        TTagList tags{{QStringLiteral("rock"), 0}, {QStringLiteral("live"), 0}};
        TTagSupport::AddTagsToTracks(AllTracks(), tags);
    }
    for (auto _ : state)
        TTagSupport::ExportTaggedFiles(g_backupFolder, nullptr, nullptr);
}
BENCHMARK(BM_ExportTaggedFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreTagBackups(benchmark::State& state)
{
    PrepareLibrary();
    // Without backup files from the export benchmark, tags and files are made here, outside the
    // measured loop.
    if (QDir(g_backupFolder).entryList({QStringLiteral("*.mmk")}).isEmpty()) {
        TTagList tags{{QStringLiteral("rock"), 0}, {QStringLiteral("live"), 0}};
        TTagSupport::AddTagsToTracks(AllTracks(), tags);
        TTagSupport::ExportTaggedFiles(g_backupFolder, nullptr, nullptr);
    }
    // Loaded once before the loop, so the time covers the restore without the building of the map.
    auto map = LoadTrackFileNameMap(1.0);
    for (auto _ : state)
        TTagSupport::RestoreTagBackups(g_backupFolder, *map, true);
    GlobalConnection->CommitTrans();
}
BENCHMARK(BM_RestoreTagBackups)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResetInvalidMd5sum(benchmark::State& state)
{
    PrepareLibrary();
    for (auto _ : state)
        TConsistencyCheck::ResetInvalidMd5sum([](int, int) {});
}
BENCHMARK(BM_ResetInvalidMd5sum)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The connection exists only if some benchmark ran; a filter that matches nothing leaves it
    // null. Pending changes are committed before it is released.
    if (GlobalConnection) {
        GlobalConnection->CommitTrans();
        FreeGlobalConnection();
    }
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
    benchmark::Shutdown();
    return 0;
}
