// Decoding speed of the audio layer beside FFmpeg's own command-line decoder.
//
// Fixtures (made on first run in $MMK_BENCH_DIR or /tmp/mmk-bench-decode):
// 10 minutes of pink noise as FLAC and as 192 kbit/s MP3, and one minute at
// 48 kHz for the mixer. Each decode benchmark reports `ratio`: its wall time
// divided by the median of five runs of
//   ffmpeg -v error -threads 1 -i FILE -c:a pcm_f32le -f null -
// on the same file; the goal is at most 1.2.
#include "core/audio/decode/AudioStream.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace mmkaudio;

namespace {

// Creates the folder on demand, so fixtures made by one run are found again by the next. An empty
// variable counts the same as an unset one.
QString BenchDir()
{
    const QByteArray env = qgetenv("MMK_BENCH_DIR");
    const QString dir = env.isEmpty() ? QDir::tempPath() + QStringLiteral("/mmk-bench-decode") : QString::fromLocal8Bit(env);
    QDir().mkpath(dir);
    return dir;
}

// Blocks without a time limit, because encoding ten minutes of audio can outlast Qt's default wait
// of 30 seconds. A program that cannot be started makes the wait return false, so a missing tool
// reads as an ordinary failure.
bool RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Returns the path of a fixture, building it on first use, or an empty string when it could not be
// made. A file already there is reused as it is, so changed tool arguments take effect after the
// old file is deleted.
QString Fixture(const QString& name)
{
    const QString dir = BenchDir();
    const QString path = dir + QLatin1Char('/') + name;
    // QFileInfo reports size 0 for a file that does not exist, so this one test covers both a
    // missing and an empty fixture.
    if (QFileInfo(path).size() > 0)
        return path;
    const QString wav = dir + QStringLiteral("/long.wav");
    // The FLAC and the MP3 are both encoded from this WAV, so the two decoders work on the same
    // noise.
    if (QFileInfo(wav).size() == 0)
        RunTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                                        QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), wav, QStringLiteral("synth"),
                                        QStringLiteral("600"), QStringLiteral("pinknoise"), QStringLiteral("vol"), QStringLiteral("0.5")});
    if (name == QLatin1String("long.flac"))
        RunTool(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"), wav, QStringLiteral("-o"), path});
    else if (name == QLatin1String("long.mp3"))
        RunTool(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("192"), wav, path});
    else if (name == QLatin1String("minute48.wav"))
        RunTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                                        QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
                                        QStringLiteral("60"), QStringLiteral("pinknoise"), QStringLiteral("vol"), QStringLiteral("0.5")});
    // The file on disk decides, not the tools' exit codes. A name that matches none of the
    // branches ends here as an empty string too.
    return QFileInfo(path).size() > 0 ? path : QString();
}

// Median wall time of five FFmpeg decodes of the file, in seconds (cached).
double FFmpegSeconds(const QString& path)
{
    // Static, because DecodeFile comes here again for both read sizes and for the repetitions; the
    // five FFmpeg runs are then paid once per file and process.
    static QMap<QString, double> cache;
    if (cache.contains(path))
        return cache[path];
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        // The clock includes starting the ffmpeg process, not just its decoding.
        timer.start();
        RunTool(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-threads"), QStringLiteral("1"),
                                           QStringLiteral("-i"), path, QStringLiteral("-c:a"), QStringLiteral("pcm_f32le"),
                                           QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        t.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(t.begin(), t.end());
    // The middle of five sorted values, so a single outlier has no pull: 0.9, 1.0, 1.1, 1.2 and
    // 5.0 give 1.1.
    return cache[path] = t[2];
}

// Reads until the stream returns 0 or less, so the end of the data and a read error stop it alike.
// One buffer is reused throughout, which keeps allocation out of the per-read cost.
qint64 DecodeWhole(TAudioStream& s, qint64 readBytes)
{
    std::vector<char> buf(static_cast<size_t>(readBytes));
    qint64 total = 0;
    for (;;) {
        const qint64 n = s.Read(buf.data(), readBytes);
        if (n <= 0)
            break;
        total += n;
    }
    return total;
}

void DecodeFile(benchmark::State& state, const char* name)
{
    const QString path = Fixture(QLatin1String(name));
    if (path.isEmpty()) {
        state.SkipWithError("fixture tools (sox, flac, lame) missing");
        return;
    }
    // The reference is measured before the benchmark loop starts, so its time stays out of the
    // reported figure.
    const double ff = FFmpegSeconds(path);
    const qint64 readBytes = state.range(0);
    for (auto _ : state) {
        // A timer of its own, because the ratio needs the elapsed seconds inside the loop. It
        // starts before the file is opened, as the FFmpeg measurement also includes opening.
        QElapsedTimer timer;
        timer.start();
        TAudioStreamPtr s = OpenAudioFile(path);
        if (!s) {
            state.SkipWithError("cannot open the fixture");
            return;
        }
        benchmark::DoNotOptimize(DecodeWhole(*s, readBytes));
        state.counters["ratio"] = (timer.nsecsElapsed() / 1e9) / ff;
    }
    state.counters["ffmpeg_s"] = ff;
}

void BM_DecodeFlac(benchmark::State& state) { DecodeFile(state, "long.flac"); }
void BM_DecodeMp3(benchmark::State& state) { DecodeFile(state, "long.mp3"); }

// One minute at 48 kHz through the mixer: float, and 16-bit as WAV conversion reads it.
void BM_Mixer48To44(benchmark::State& state)
{
    const QString path = Fixture(QStringLiteral("minute48.wav"));
    if (path.isEmpty()) {
        state.SkipWithError("sox missing");
        return;
    }
    // Argument 0 selects float and 1 selects 16-bit; the same format goes to the file stream and
    // to the mixer.
    const TSampleFormat fmt = state.range(0) ? TSampleFormat::Int16 : TSampleFormat::Float32;
    for (auto _ : state) {
        auto m = CreateMixerStream(OpenAudioFile(path, fmt), fmt);
        if (!m) {
            state.SkipWithError("cannot open the fixture");
            return;
        }
        benchmark::DoNotOptimize(DecodeWhole(*m, 32768));
    }
    // The library multiplies the 60 seconds of audio by the iterations and divides by the elapsed
    // time: one pass in 0.05 s shows as 1200.
    state.counters["x_realtime"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// The arguments are the bytes asked for per read. Real time is used because the ratio compares
// wall times; one iteration is one whole decode, and the report covers the five repetitions
// together.
BENCHMARK(BM_DecodeFlac)->Arg(8000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeMp3)->Arg(8000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Mixer48To44)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
