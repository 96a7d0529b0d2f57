// The move-to-folder chooser of the main window's pop-ups over a library of
// 5,000 folders: the folder query and the menu's first build (grouped by
// leading characters into sub-menus), and the rebuild of the next pop-up,
// which the folder-count cache answers by setting the enabled states only.
// Runs offscreen with a real menu.
#include "BenchLibrary.h"

#include "database/LibraryLists.h"
#include "mainwindow/ui/MenuEntries.h"

#include <QApplication>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFolders = 5000;

struct TBench {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QApplication> app;
};

TBench& Bench()
{
    static TBench b;
    if (b.app)
        return b;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_menu_folders";
    static char* argv[] = {name, nullptr};
    b.app = std::make_unique<QApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                             + QStringLiteral("/mmk-bench-menu-folders-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    static const char* kWords[] = {"Rock", "Pop", "Jazz", "Klassik", "Hörspiele", "Soundtracks", "Blues", "Archiv", "Z-Import", "Live"};
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("insert into folders (folderid, foldername, SamplerFolder, deleted) values (?, ?, ?, 0)");
    for (int i = 0; i < kFolders; ++i) {
        q->Params = {100 + i, QStringLiteral("%1 %2").arg(QLatin1String(kWords[i % 10])).arg(i, 5, 10, QLatin1Char('0')), i % 50 == 0 ? 1 : 0};
        q->ExecSQL();
    }
    GlobalConnection->CommitTrans();
    return b;
}

// What the window's InsertSentToFolder does per call: the folders in name
// order and the compilation folders from the library, then the menu.
bool Insert(TSendToFolderMenus& menus, QMenu* menu, int disableId, bool allowAll)
{
    TIdStringList folders, samplers;
    FillFolderList(folders, true, true);
    FillFolderList(samplers, false, true);
    QSet<int> samplerIds;
    for (int i = 0; i < samplers.Count(); ++i)
        samplerIds.insert(samplers.Id(i));
    QList<menufill::TFolderItem> items;
    items.reserve(folders.Count());
    for (int i = 0; i < folders.Count(); ++i)
        items << menufill::TFolderItem{folders.Id(i), folders.Text(i), samplerIds.contains(folders.Id(i))};
    return menus.InsertSentToFolder(menu, items, samplerIds, disableId, allowAll, [](int) {});
}

void BM_InsertSentToFolderFirstBuild(benchmark::State& state)
{
    Bench();
    int entries = 0;
    for (auto _ : state) {
        QMenu menu;
        TSendToFolderMenus menus;
        if (!Insert(menus, &menu, 100, true))
            state.SkipWithError("the first call did not build");
        entries = menuui::DynamicCount(&menu);
    }
    state.counters["entries"] = entries;
}
BENCHMARK(BM_InsertSentToFolderFirstBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InsertSentToFolderCachedRebuild(benchmark::State& state)
{
    Bench();
    QMenu menu;
    TSendToFolderMenus menus;
    Insert(menus, &menu, 100, true);
    int node = 0;
    for (auto _ : state) {
        // The next pop-up on another folder's node: same count, new states.
        ++node;
        if (Insert(menus, &menu, 100 + node % kFolders, node % 2 == 0))
            state.SkipWithError("an unchanged count rebuilt the entries");
    }
}
BENCHMARK(BM_InsertSentToFolderCachedRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeGlobalConnection();
    return 0;
}
