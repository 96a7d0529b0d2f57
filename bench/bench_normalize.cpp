// Loudness normalisation against running its tools by hand:
// - ReplayGain of 10 albums × 10 FLACs (three minutes each; the albums share
//   the same ten files) through the
//   normalisation job (album by album, the scanner on all cores) beside
//   loudprobe run directly on the same album lists;
// - the gain tool over 10 albums × 10 MP3s of the same length through the
//   job's thread (copies in a work folder, copied back by rename) beside
//   mp3gain run directly on the files with the same switches.
// The difference is the job's overhead: list files, tag writes and rows for
// ReplayGain; copies, the tool's log and the rows for mp3gain. Every mp3gain
// run starts from the untouched files (restored outside the timing).
//   bench_normalize [--seconds N] [--benchmark_*]
#include "BenchFiles.h"
#include "analysis/NormalizeJob.h"
#include "analysis/NormalizeRGThread.h"
#include "analysis/NormalizeThread.h"
#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QFile>
#include <QThread>

namespace {

constexpr int kAlbums = 10;
constexpr int kTracks = 10;
int g_seconds = 180;
QTemporaryDir* g_home = nullptr;
QList<QStringList> g_flacAlbums, g_mp3Albums;
QString g_mp3Originals;

// Tools in parallel, as many as there are cores.
bool RunAll(const QList<QPair<QString, QStringList>>& jobs)
{
    const int width = std::max(1, QThread::idealThreadCount());
    for (qsizetype i = 0; i < jobs.size(); i += width) {
        QList<QProcess*> running;
        for (qsizetype j = i; j < std::min<qsizetype>(jobs.size(), i + width); ++j) {
            auto* p = new QProcess;
            p->start(jobs[j].first, jobs[j].second);
            running << p;
        }
        bool ok = true;
        for (QProcess* p : running) {
            ok = p->waitForFinished(600000) && p->exitCode() == 0 && ok;
            delete p;
        }
        if (!ok)
            return false;
    }
    return true;
}

void AddAlbumRows(int albumId, const QStringList& files)
{
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, "
                                             "preview) values (%1, 1, 1, 'Album %1', 'ALBUM %1', 1, 0, 0)").arg(albumId));
    for (int i = 0; i < files.size(); ++i) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, filetype, md5sum, main, deleted, "
                                "preview) values (?, 1, ?, ?, ?, ?, '', 1, 0, 0)");
        q->Params = {albumId * 100 + i + 1, albumId, QStringLiteral("Track %1").arg(i + 1), files[i], QFileInfo(files[i]).suffix()};
        q->ExecSQL();
    }
}

bool Prepare()
{
    g_home = bench::MakeHome(QStringLiteral("mmkbench-normalize-XXXXXX"));
    const QString d = g_home->path();
    const QString src = d + QStringLiteral("/src");
    QDir().mkpath(src);
    // Ten different tracks (a tone sweep over low noise), made once.
    QList<QPair<QString, QStringList>> make;
    for (int t = 0; t < kTracks; ++t)
        make << qMakePair(QStringLiteral("sox"),
                          QStringList{"-R", "-n", "-r", "44100", "-c", "2", "-b", "16", src + QStringLiteral("/%1.wav").arg(t), "synth",
                                      QString::number(g_seconds), "sine", QStringLiteral("%1-%2").arg(100 + 40 * t).arg(2000 + 300 * t),
                                      "vol", QString::number(0.2 + 0.06 * t)});
    if (!RunAll(make))
        return false;
    make.clear();
    for (int t = 0; t < kTracks; ++t) {
        const QString wav = src + QStringLiteral("/%1.wav").arg(t);
        make << qMakePair(QStringLiteral("flac"), QStringList{"--silent", "-f", "-o", src + QStringLiteral("/%1.flac").arg(t), wav});
        make << qMakePair(QStringLiteral("lame"), QStringList{"--quiet", "-b", "192", wav, src + QStringLiteral("/%1.mp3").arg(t)});
    }
    if (!RunAll(make))
        return false;
    g_mp3Originals = src;
    for (int t = 0; t < kTracks; ++t)
        QFile::remove(src + QStringLiteral("/%1.wav").arg(t));
    // The FLAC albums share their ten files (the scanner reads them, the job
    // writes their tags: the same work for each album, and a tenth of the
    // disk); the MP3 albums have copies of their own, as mp3gain changes them.
    QStringList flacs;
    for (int t = 0; t < kTracks; ++t)
        flacs << src + QStringLiteral("/%1.flac").arg(t);
    for (int a = 1; a <= kAlbums; ++a) {
        QStringList mp3s;
        for (int t = 0; t < kTracks; ++t) {
            const QString m = d + QStringLiteral("/mp3/%1/%2.mp3").arg(a).arg(t + 1, 2, 10, QLatin1Char('0'));
            QDir().mkpath(QFileInfo(m).path());
            if (!QFile::copy(src + QStringLiteral("/%1.mp3").arg(t), m))
                return false;
            mp3s << m;
        }
        g_flacAlbums << flacs;
        g_mp3Albums << mp3s;
    }
    if (!bench::OpenLibrary())
        return false;
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) "
                                             "values (1, 'Artist', 'ARTIST', 1, 0, 0)"));
    for (int a = 1; a <= kAlbums; ++a) {
        AddAlbumRows(a, g_flacAlbums[a - 1]);
        AddAlbumRows(100 + a, g_mp3Albums[a - 1]);
    }
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    return true;
}

void RestoreMp3s()
{
    for (const QStringList& album : g_mp3Albums)
        for (int t = 0; t < album.size(); ++t) {
            QFile::remove(album[t]);
            QFile::copy(g_mp3Originals + QStringLiteral("/%1.mp3").arg(t), album[t]);
        }
}

QList<int> AlbumIds(int first)
{
    QList<int> ids;
    for (int a = 0; a < kAlbums; ++a)
        ids << first + a;
    return ids;
}

void BM_ReplayGainJob(benchmark::State& state)
{
    int failed = 0;
    for (auto _ : state) {
        TNormalizeTree job;
        job.SetNormalizeMode(NORMALIZE_MODE_REPLAYGAIN);
        job.Interactive = false;
        job.PresetOptions = TNormalizeOptions();
        job.NormalizeAlbums(AlbumIds(1), false);
        for (const TNormalizeFileResult& r : job.Results)
            failed += r.Done ? 0 : 1;
    }
    state.counters["failed"] = failed;
    state.counters["files"] = kAlbums * kTracks;
}

void BM_ReplayGainLoudprobeDirect(benchmark::State& state)
{
    const QString dir = g_home->path() + QStringLiteral("/direct");
    QDir().mkpath(dir);
    int failed = 0;
    for (auto _ : state) {
        for (int a = 0; a < kAlbums; ++a) {
            const QString list = dir + QStringLiteral("/list.txt"), result = dir + QStringLiteral("/result.txt");
            QFile f(list);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(ScannerListBytes(g_flacAlbums[a]));
            f.close();
            TExecuteOptions o;
            o.Environment = {QStringLiteral("LC_ALL=C.UTF-8")};
            failed += ExecuteProgram({TNormalizeRGThread::DefaultScannerProgram(), list, result}, o).Succeeded() ? 0 : 1;
        }
    }
    state.counters["failed"] = failed;
}

void BM_Mp3GainThroughTheThread(benchmark::State& state)
{
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RestoreMp3s();
        state.ResumeTiming();
        TNormalizeTree job;
        job.SetNormalizeMode(NORMALIZE_MODE_GAINTOOL);
        job.Interactive = false;
        TNormalizeOptions o;
        o.AlbumGain = true;
        job.PresetOptions = o;
        job.NormalizeAlbums(AlbumIds(101), false);
        for (const TNormalizeFileResult& r : job.Results)
            failed += r.Done ? 0 : 1;
    }
    state.counters["failed"] = failed;
}

void BM_Mp3GainDirect(benchmark::State& state)
{
    TNormalizeOptions o;
    o.AlbumGain = true;
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RestoreMp3s();
        state.ResumeTiming();
        for (const QStringList& album : g_mp3Albums) {
            TExecuteOptions e;
            e.StdoutFile = g_home->path() + QStringLiteral("/direct-mp3gain.txt");
            failed += ExecuteProgram(QStringList{QStringLiteral("mp3gain")} + GainToolSwitches(o) + album, e).Succeeded() ? 0 : 1;
        }
    }
    state.counters["failed"] = failed;
}

BENCHMARK(BM_ReplayGainJob)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReplayGainLoudprobeDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Mp3GainThroughTheThread)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Mp3GainDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--seconds")
            g_seconds = std::max(1, QByteArray(argv[i + 1]).toInt());
    // Google Benchmark would refuse the option.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--seconds") {
            ++i;
            continue;
        }
        args.push_back(argv[i]);
    }
    int n = int(args.size());
    return bench::RunBenchmarks(
        n, args.data(), [] { return Prepare(); }, QStringLiteral("could not make the albums (sox, flac, lame needed)"),
        [] {
            FreeGlobalConnection();
            delete g_home;
        });
}
