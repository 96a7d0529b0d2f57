// Processor use of playback with the main window open (offscreen) and the
// visualisation off: a FLAC title of 60 s plays on the "No sound" device in
// real time for 10 s while the window's timers run; the counter "cpu_pct"
// is the process's processor time (all threads) over the wall time, in
// percent of one core (target: below 5). The same window idle, nothing
// playing, for comparison.
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/TrackFromLibrary.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

struct TBench {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TMainForm> form;
    QString flac;
    bool ready = false;
};

TBench g_bench;

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TBench& Bench()
{
    TBench& b = g_bench;
    if (b.ready)
        return b;
    static int argc = 1;
    static char name[] = "bench_play_cpu";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the "No sound" device: no sound server is asked.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
    b.app = std::make_unique<QApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base)) +
                                             QStringLiteral("/mmk-bench-playcpu-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    InstallLibraryTagHooks();
    b.flac = b.home->path() + QStringLiteral("/tone.flac");
    const int rc = QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                            QStringLiteral("-c"), QStringLiteral("2"), b.flac, QStringLiteral("synth"),
                                                            QStringLiteral("60"), QStringLiteral("sine"), QStringLiteral("220-880"),
                                                            QStringLiteral("vol"), QStringLiteral("0.5")});
    if (rc != 0)
        b.flac.clear();
    b.form = std::make_unique<TMainForm>();
    b.form->SetSplashForm(nullptr);
    b.form->Initialize(nullptr);
    b.form->show();
    QApplication::processEvents();
    b.ready = true;
    return b;
}

// Lets the window run in real time; the processor share of that time.
double RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    const double cpu0 = ProcessCpuSeconds();
    wall.start();
    loop.exec();
    const double cpu = ProcessCpuSeconds() - cpu0;
    return 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9);
}

void BM_PlayFlacWindowOpen(benchmark::State& state)
{
    TBench& b = Bench();
    if (b.flac.isEmpty()) {
        state.SkipWithError("sox could not make the FLAC title");
        return;
    }
    if (b.form->Frame().InitFailed()) {
        state.SkipWithError("the main window did not start");
        return;
    }
    TMainPlayer& player = b.form->Road().Player();
    player.PlayFile(b.flac);
    // The start (opening, first buffers) is not what is measured.
    RunFor(1000);
    if (!player.IsPlaying()) {
        state.SkipWithError("the title does not play");
        return;
    }
    double pct = 0;
    for (auto _ : state)
        pct = RunFor(10000);
    state.counters["cpu_pct"] = pct;
    state.counters["playing"] = player.IsPlaying() ? 1 : 0;
    player.StopPlaying();
    RunFor(200);
}
BENCHMARK(BM_PlayFlacWindowOpen)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_IdleWindowOpen(benchmark::State& state)
{
    TBench& b = Bench();
    if (b.form->Frame().InitFailed()) {
        state.SkipWithError("the main window did not start");
        return;
    }
    double pct = 0;
    for (auto _ : state)
        pct = RunFor(5000);
    state.counters["cpu_pct"] = pct;
}
BENCHMARK(BM_IdleWindowOpen)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_bench.form.reset();
    FreeGlobalConnection();
    // The application goes before the program's static objects do.
    if (g_bench.app) {
        QApplication::processEvents();
        g_bench.app.reset();
    }
    benchmark::Shutdown();
    return 0;
}
