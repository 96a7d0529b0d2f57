// Transcoding speed: 20 three-minute FLAC files to MP3 (lame -V 2) on one
// transcoding thread per processor, beside running lame itself on the same
// audio as WAV files with as many processes at once, at the niceness the
// program gives its encoders (ExecutePriorityClass, below normal: nice 10),
// so that other load on the machine weighs on both alike. The lame run is
// timed before and after ours and the faster one counts.
//
// Fixtures (about 1 GB, made in a temporary home and removed at the end): 20
// three-minute pink-noise tones as WAV and as FLAC. Reported counters: files/s
// of ours and of plain lame, their ratio (ours / lame; decoding, the tag copy
// and the checks of the result are the difference), and how busy the
// processors were (CPU time of the process and its children over wall time
// times cores).
#include "BenchFiles.h"
#include "core/SystemUtils.h"
#include "media/TranscodeBatch.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kFiles = 20;
std::unique_ptr<QTemporaryDir> g_home;

QString BenchDir()
{
    return g_home->path() + QStringLiteral("/fixtures");
}

// n.wav and n.flac for n = 0 … 19, each a different noise.
bool MakeFixtures()
{
    g_home.reset(bench::MakeHome(QStringLiteral("mmk-bench-transcode-XXXXXX")));
    const QString dir = BenchDir();
    QDir().mkpath(dir);
    for (int i = 0; i < kFiles; ++i) {
        const QString wav = dir + QStringLiteral("/%1.wav").arg(i);
        const QString flac = dir + QStringLiteral("/%1.flac").arg(i);
        if (!bench::RunTool(QStringLiteral("sox"), {"-R", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "180",
                                                     "pinknoise", "vol", QString::number(0.3 + i * 0.02)}) ||
            !bench::RunTool(QStringLiteral("flac"), {"-s", "-f", wav, "-o", flac}))
            return false;
    }
    return bench::RunTool(QStringLiteral("lame"), {"--version"});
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
            p->start(QStringLiteral("nice"), {"-n", "10", "lame", "--quiet", "-V", "2", dir + QStringLiteral("/%1.wav").arg(next),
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
    const int cores = GetProcessorCount();
    const QString dir = BenchDir();
    double lame = LameSeconds(cores);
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
    lame = std::min(lame, LameSeconds(cores));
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
    return bench::RunBenchmarks(argc, argv, MakeFixtures, QStringLiteral("sox, flac or lame missing"), [] { g_home.reset(); });
}
