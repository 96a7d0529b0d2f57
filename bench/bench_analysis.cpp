// Audio analysis against the decoder alone: 100 three-minute MP3s (128
// kbit/s, made with lame from a mix of tones and noise) through
//   the error detector (whole files),
//   the cut-off analysis (its default window of 60 s, and whole files),
//   ffmpeg -af astats -f null (decoding and simple statistics),
// each with all cores (one file per worker at a time): wall time, CPU time
// and the realtime factor per core (audio seconds per CPU second). Then the
// spectrogram of a 10-minute file (800 x 600, one picture and one per channel).
//   bench_analysis [--files N] [--seconds S] [--keep DIR]
#include "BenchFiles.h"

#include "analysis/ErrorDetector.h"
#include "analysis/FileAnalyzer.h"
#include "analysis/ui/SpectrogramPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

double CpuSeconds(int who)
{
    struct rusage ru {};
    getrusage(who, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct TRun {
    double wall = 0, cpu = 0;
    int failures = 0;
};

// Runs job(file) over the files on `workers` threads; the CPU time of this
// process, or with `children` of the programs it ran.
TRun Parallel(const QStringList& files, int workers, const std::function<bool(const QString&)>& job, bool children = false)
{
    const int who = children ? RUSAGE_CHILDREN : RUSAGE_SELF;
    std::atomic<int> next{0}, failures{0};
    const double cpu0 = CpuSeconds(who);
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (int i; (i = next++) < files.size();)
                if (!job(files[i]))
                    ++failures;
        });
    for (auto& th : pool)
        th.join();
    TRun r;
    r.wall = t.elapsed() / 1000.0;
    r.cpu = CpuSeconds(who) - cpu0;
    r.failures = failures;
    return r;
}

void Report(const char* what, const TRun& r, double audioSeconds, int workers)
{
    std::printf("%-34s wall %7.2f s  cpu %7.2f s  realtime/core %6.1fx  all cores %6.1fx  (%d workers%s)\n", what, r.wall,
                r.cpu, audioSeconds / std::max(1e-9, r.cpu), audioSeconds / std::max(1e-9, r.wall), workers,
                r.failures ? ", FAILURES" : "");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int count = 100;
    double seconds = 180;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--files"))
            count = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--seconds"))
            seconds = args.value(++i).toDouble();
        else if (args[i] == QLatin1String("--keep"))
            keep = args.value(++i);
    }
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-analysis-XXXXXX")));
    const QString dir = keep.isEmpty() ? home->path() + QStringLiteral("/music") : keep;
    QDir().mkpath(dir);
    InstallSpectrogramCanvas();

    // Music-like material: a chord with a melody over soft noise.
    const QString first = dir + QStringLiteral("/track000.mp3");
    auto makeMp3 = [&](const QString& out, double secs) {
        const QString wav = out + QStringLiteral(".wav");
        const bool ok = bench::RunTool(QStringLiteral("sox"), {"-D", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                                               QString::number(secs), "sine", "220", "sine", "277", "sine", "330",
                                                               "pinknoise", "remix", "1,2,3,4", "1,2,3,4", "vol", "0.5"}, 120000)
                        && bench::RunTool(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, out}, 300000);
        QFile::remove(wav);
        return ok;
    };
    if (!QFileInfo::exists(first) && !makeMp3(first, seconds)) {
        std::fprintf(stderr, "bench_analysis: sox or lame failed\n");
        return 1;
    }
    QStringList files{first};
    for (int i = 1; i < count; ++i) {
        const QString f = dir + QStringLiteral("/track%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(f))
            QFile::copy(first, f);
        files << f;
    }
    // Warm the page cache once.
    for (const QString& f : files) {
        QFile in(f);
        if (in.open(QIODevice::ReadOnly))
            while (!in.read(1 << 20).isEmpty()) {
            }
    }
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    const double audio = seconds * files.size();
    std::printf("%d files of %.0f s (%.0f s of audio), %d cores\n", int(files.size()), seconds, audio, workers);

    const TRun detector = Parallel(files, workers, [](const QString& f) {
        TErrorDetector d;
        d.TimeBudgetSeconds = 3600;
        d.KeepAlive = [] {};
        return d.AnalyzeSingleFile(f, 0) && d.CurrentResult()->Silences.GetQuality() == 1;
    });
    Report("error detector", detector, audio, workers);
    const TRun cutoff = Parallel(files, workers, [](const QString& f) {
        TFileAnalyzer a;
        a.SetFileName(f);
        return a.GetHighestFrequency(-20, 60) > 0;
    });
    Report("cut-off (60-s window)", cutoff, std::min(60.0, seconds) * files.size(), workers);
    const TRun cutoffAll = Parallel(files, workers, [](const QString& f) {
        TFileAnalyzer a;
        a.SetFileName(f);
        return a.GetHighestFrequency(0, 0) > 0;
    });
    Report("cut-off (whole files)", cutoffAll, audio, workers);

    // ffmpeg's decoder with astats, the same files, as many processes at once.
    const TRun ffmpeg = Parallel(files, workers, [](const QString& f) {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {"-v", "error", "-nostdin", "-i", f, "-af", "astats", "-f", "null", "-"});
        return p.waitForFinished(600000) && p.exitCode() == 0;
    }, true);
    Report("ffmpeg -af astats", ffmpeg, audio, workers);

    // The spectrogram of a 10-minute file.
    const QString ten = dir + QStringLiteral("/ten-minutes.mp3");
    if (!QFileInfo::exists(ten) && !makeMp3(ten, 600)) {
        std::fprintf(stderr, "bench_analysis: the 10-minute file could not be made\n");
        return 1;
    }
    for (bool perChannel : {false, true}) {
        TFileAnalyzer a;
        a.SetFileName(ten);
        const double cpu0 = CpuSeconds(RUSAGE_SELF);
        QElapsedTimer t;
        t.start();
        const int pictures = a.CreateSpectrogram(dir + QStringLiteral("/ten.png"), perChannel, 0, 0);
        std::printf("spectrogram of 600 s%-17s wall %7.2f s  cpu %7.2f s  %d picture(s)\n", perChannel ? " (per channel)" : "",
                    t.elapsed() / 1000.0, CpuSeconds(RUSAGE_SELF) - cpu0, pictures);
    }
    return 0;
}
