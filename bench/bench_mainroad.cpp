// The main window's main road at scale, on the generated library of 100,000
// titles, 8,000 albums and 2,000 artists (bench/BenchLibrary.h):
//  - one focus change of the track list as the window handles it: the main
//    window (offscreen) runs ShowSelectedTrack on a title record, which copies
//    it, reads its featured artists, fills the details panel's edits and
//    labels and re-evaluates every action (target: median below 20 ms);
//  - the same without the window: the record copy and the field texts only;
//  - the plan of a long command line (switches and 1,000 files).
// The import half of a command line is the merge engine's file-list import,
// measured against "mmkcli import" by bench_import.sh.
#include "BenchLibrary.h"

#include "core/Logging.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/TrackFromLibrary.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/TrackDetails.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "tags/MP3List.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct TBench {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TSettings> settings;
    std::vector<std::unique_ptr<TMP3Item>> items;
    bool ready = false;
    void Close()
    {
        if (form)
            form->Road().ShowSelectedTrack(nullptr, nullptr);
        form.reset();
        items.clear();
        settings.reset();
        FreeGlobalConnection();
    }
};

TBench g_bench;

TBench& Bench()
{
    TBench& b = g_bench;
    if (b.ready)
        return b;
    static int argc = 1;
    static char name[] = "bench_mainroad";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    b.app = std::make_unique<QApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base)) +
                                             QStringLiteral("/mmk-bench-mainroad-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    // The program installs these at start; the records come from the library.
    InstallLibraryTagHooks();
    bench::FillLibrary(100000, 8000, 2000, b.home->path() + QStringLiteral("/music"), 1);
    GlobalConnection->Execute(QStringLiteral("analyze"));
    GlobalConnection->CommitTrans();
    b.settings = std::make_unique<TSettings>();
    // The records the explorer's list nodes hold: spread over the library.
    QRandomGenerator rnd(42);
    // Ids of titles that exist (the generated ids start above any present).
    QList<int> ids;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from title where main = 1 and deleted = 0");
    q->Open();
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsString().toInt();
    for (int i = 0; i < 200 && !ids.isEmpty(); ++i)
        RunLogged([&] { b.items.emplace_back(TMP3Item::CreateFromTrackID(ids.at(int(rnd.bounded(qsizetype(ids.size())))))); });
    b.ready = true;
    return b;
}

// The main window over the same library, as the program starts it.
TMainForm* Window()
{
    TBench& b = Bench();
    if (!b.form) {
        b.form = std::make_unique<TMainForm>();
        b.form->SetSplashForm(nullptr);
        b.form->Initialize(nullptr);
        b.form->show();
        QApplication::processEvents();
    }
    return b.form.get();
}

void BM_ShowSelectedTrackWindow(benchmark::State& state)
{
    TBench& b = Bench();
    if (b.items.empty()) {
        state.SkipWithError("no titles");
        return;
    }
    TMainForm* form = Window();
    if (form->Frame().InitFailed()) {
        state.SkipWithError("the main window did not start");
        return;
    }
    size_t i = 0;
    for (auto _ : state)
        form->Road().ShowSelectedTrack(b.items[i++ % b.items.size()].get(), nullptr);
    form->Road().ShowSelectedTrack(nullptr, nullptr);
}
BENCHMARK(BM_ShowSelectedTrackWindow)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ShowSelectedTrackFocusChange(benchmark::State& state)
{
    TBench& b = Bench();
    if (b.items.empty()) {
        state.SkipWithError("no titles");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const TMP3Item* focused = b.items[i++ % b.items.size()].get();
        std::unique_ptr<TMP3Item> current(focused->Clone());
        current->ClearAdditionalArtists();
        const QString featuring = current->AdditionalArtists(0);
        const TTrackDetailTexts texts = TrackDetailTexts(current.get(), 1, false, featuring);
        benchmark::DoNotOptimize(texts.Fields.size());
    }
}
BENCHMARK(BM_ShowSelectedTrackFocusChange)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PlanCommandLine1000Files(benchmark::State& state)
{
    QStringList args{QStringLiteral("first.mp3"), QStringLiteral("/import")};
    for (int i = 0; i < 1000; ++i)
        args << QStringLiteral("/music/corpus/%1.mp3").arg(i);
    args << QStringLiteral("/play");
    for (auto _ : state) {
        const TCommandLinePlan plan = PlanCommandLine(args);
        benchmark::DoNotOptimize(plan.ImportFiles.size());
    }
}
BENCHMARK(BM_PlanCommandLine1000Files)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_bench.Close();
    benchmark::Shutdown();
    return 0;
}
