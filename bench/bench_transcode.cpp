// Transcoding speed: 20 three-minute FLAC files to MP3 (lame -V 2) on one
// transcoding thread per processor, beside running lame itself on the same
// audio as WAV files with as many processes at once.
//
// Fixtures (made on first run in $MMK_BENCH_DIR or /tmp/mmk-bench-transcode):
// 20 three-minute pink-noise tones as WAV and as FLAC. Reported counters:
// files/s of ours and of plain lame, their ratio (ours / lame; the decoding,
// tag copy and checks are the difference), and how busy the processors were
// (CPU time of the process and its children over wall time times cores).
// The fixtures take about 1 GB; they are removed at the end unless
// MMK_BENCH_KEEP is set.
#include "core/SystemUtils.h"
#include "media/TranscodeBatch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kFiles = 20;

QString BenchDir()
{
    const QByteArray env = qgetenv("MMK_BENCH_DIR");
    const QString dir = env.isEmpty() ? QDir::tempPath() + QStringLiteral("/mmk-bench-transcode") : QString::fromLocal8Bit(env);
    QDir().mkpath(dir);
    return dir;
}

bool RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// n.wav and n.flac for n = 0 … 19, each a different noise.
bool MakeFixtures()
{
    const QString dir = BenchDir();
    for (int i = 0; i < kFiles; ++i) {
        const QString wav = dir + QStringLiteral("/%1.wav").arg(i);
        const QString flac = dir + QStringLiteral("/%1.flac").arg(i);
        if (QFileInfo(wav).size() == 0 &&
            !RunTool(QStringLiteral("sox"), {"-R", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "180", "pinknoise",
                                             "vol", QString::number(0.3 + i * 0.02)}))
            return false;
        if (QFileInfo(flac).size() == 0 && !RunTool(QStringLiteral("flac"), {"-s", "-f", wav, "-o", flac}))
            return false;
    }
    return true;
}

double CpuSeconds()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto sec = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return sec(self.ru_utime) + sec(self.ru_stime) + sec(children.ru_utime) + sec(children.ru_stime);
}

// lame on the WAV files, `cores` processes at a time; wall seconds.
double LameSeconds(int cores)
{
    const QString dir = BenchDir();
    const QString out = dir + QStringLiteral("/lame-out");
    QDir().mkpath(out);
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    int next = 0;
    while (next < kFiles || !running.empty()) {
        while (next < kFiles && int(running.size()) < cores) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("lame"), {"--quiet", "-V", "2", dir + QStringLiteral("/%1.wav").arg(next),
                                              out + QStringLiteral("/%1.mp3").arg(next)});
            running.push_back(std::move(p));
            ++next;
        }
        running.front()->waitForFinished(-1);
        running.erase(running.begin());
    }
    return timer.nsecsElapsed() / 1e9;
}

void BM_TranscodeFlacToMp3(benchmark::State& state)
{
    if (!MakeFixtures()) {
        state.SkipWithError("sox, flac or lame missing");
        return;
    }
    const int cores = GetProcessorCount();
    const QString dir = BenchDir();
    const double lame = LameSeconds(cores);
    double wall = 0, cpu = 0;
    int converted = 0;
    for (auto _ : state) {
        QList<TTranscodeJob> jobs;
        for (int i = 0; i < kFiles; ++i)
            jobs.append({dir + QStringLiteral("/%1.flac").arg(i), dir + QStringLiteral("/ours/%1.mp3").arg(i), false, QString()});
        const double cpuBefore = CpuSeconds();
        QElapsedTimer timer;
        timer.start();
        converted = TranscodeInParallel(jobs, QStringLiteral("lame -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\""), cores);
        wall = timer.nsecsElapsed() / 1e9;
        cpu = CpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
    }
    state.counters["files"] = converted;
    state.counters["files_per_s"] = kFiles / wall;
    state.counters["lame_files_per_s"] = kFiles / lame;
    state.counters["ratio"] = (kFiles / wall) / (kFiles / lame);
    state.counters["cpu_busy_pct"] = 100.0 * cpu / (wall * cores);
    state.counters["cores"] = cores;
}
BENCHMARK(BM_TranscodeFlacToMp3)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (qEnvironmentVariableIsEmpty("MMK_BENCH_KEEP"))
        QDir(BenchDir()).removeRecursively();
    return 0;
}
