// The move-to-folder chooser of the main window with 5,000 folders: the
// first build of its entries and a rebuild that the folder-count cache
// answers without building.
#include "mainwindow/MenuFillers.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Item i gets ID i + 10, one of eight words by i % 8 and its own index padded to five digits, so i
// = 9 becomes "Pop 00009" with ID 19. The index keeps names distinct, and items 0, 50, 100 and so
// on are marked as samplers.
QList<menufill::TFolderItem> ManyFolders(int count)
{
    static const char* kWords[] = {"Rock", "Pop", "Jazz", "Klassik", "Hörspiele", "Soundtracks", "Blues", "Archiv"};
    QList<menufill::TFolderItem> folders;
    for (int i = 0; i < count; ++i)
        folders << menufill::TFolderItem{i + 10, QStringLiteral("%1 %2").arg(QLatin1String(kWords[i % 8])).arg(i, 5, 10, QLatin1Char('0')),
                                         i % 50 == 0};
    // After sorting by name, IDs no longer rise along the list.
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    return folders;
}

void BM_FolderMenuFirstBuild(benchmark::State& state)
{
    // The folders and the ID-to-sampler map are prepared ahead of the loop and stay out of the
    // timing.
    const auto folders = ManyFolders(int(state.range(0)));
    QHash<int, bool> sampler;
    for (const auto& f : folders)
        sampler.insert(f.ID, f.Sampler);
    for (auto _ : state) {
        // A new cache in each pass holds no count from the pass before, so the entries are built
        // again every time.
        menufill::TSendToFolderCache cache;
        if (!cache.Check(QStringLiteral("menu"), int(folders.size()))) {
            auto entries = menufill::BuildFolderEntries(folders);
            menufill::SetFolderEntryStates(entries, sampler, 10, true);
            benchmark::DoNotOptimize(entries);
        }
    }
}
BENCHMARK(BM_FolderMenuFirstBuild)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FolderMenuCachedRebuild(benchmark::State& state)
{
    const auto folders = ManyFolders(int(state.range(0)));
    QHash<int, bool> sampler;
    for (const auto& f : folders)
        sampler.insert(f.ID, f.Sampler);
    menufill::TSendToFolderCache cache;
    // This first call leaves the folder count in the cache; its result is not needed. The calls in
    // the loop then meet the same count and take the short path.
    cache.Check(QStringLiteral("menu"), int(folders.size()));
    auto entries = menufill::BuildFolderEntries(folders);
    for (auto _ : state) {
        // An unchanged count keeps the entries; only their states are set anew.
        if (cache.Check(QStringLiteral("menu"), int(folders.size())))
            menufill::SetFolderEntryStates(entries, sampler, 11, false);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_FolderMenuCachedRebuild)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
