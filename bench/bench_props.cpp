// The property tools at scale: the album dialog's sums over a 300-title
// album on a worker connection, the picture editor loading and saving 200
// files with three pictures each, and filling genres and years over the
// generated 100,000-title library (defaults, then most frequent values).
#include <benchmark/benchmark.h>

#include "BenchLibrary.h"
#include "core/AppFolders.h"
#include "core/MkThread.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/ThreadQuery.h"
#include "editing/CoverTools.h"
#include "editing/PropertyEngines.h"
#include "editing/UpdateGenreYear.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::PrepareGeneratedLibrary("props", 100000, 10000, 2000);
    OpenConnection();
}

void BM_AlbumSumsOnThreadQuery(benchmark::State& state)
{
    Prepare();
    // The biggest album is topped up to 300 titles.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select albumid from title where main = 1 and deleted = 0 group by albumid order by count(*) desc limit 1"));
    const int album = q->Fields(0)->AsInteger();
    GlobalConnection->Execute(QStringLiteral("update title set albumid = %1 where trackid in (select trackid from title where main = 1 and "
                                             "deleted = 0 and albumid <> %1 limit max(0, 300 - (select count(*) from title where albumid = %1)))")
                                  .arg(album));
    GlobalConnection->CommitTrans();
    TMerge merge;
    TAlbumProperties p(merge);
    p.Load(album, -1);
    const QString sql = p.SumsSQL();
    for (auto _ : state) {
        int count = -1;
        TDBThreadQuery::Create(sql, [&count](TDBThreadQuery* t) { count = t->Query() ? TAlbumProperties::ReadSums(*t->Query()).TrackCount : 0; });
        while (count < 0)
            if (!TMkThread::CheckSynchronize())
                QThread::usleep(100);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_AlbumSumsOnThreadQuery)->Unit(benchmark::kMillisecond);

// 200 MP3 files with three pictures each (one shared, two of their own).
QStringList PictureFiles()
{
    static QStringList files;
    if (!files.isEmpty())
        return files;
    const QString dir = QDir::tempPath() + QStringLiteral("/mmk_bench_props");
    QDir().mkpath(dir);
    const QString script = QStringLiteral(
        "import sys, os, struct, zlib, subprocess, shutil\n"
        "d = sys.argv[1]\n"
        "from mutagen.id3 import ID3, APIC\n"
        "def png(rgb):\n"
        "    w = h = 300\n"
        "    raw = b''.join(b'\\x00' + bytes(rgb) * w for _ in range(h))\n"
        "    c = lambda t, x: struct.pack('>I', len(x)) + t + x + struct.pack('>I', zlib.crc32(t + x) & 0xffffffff)\n"
        "    return b'\\x89PNG\\r\\n\\x1a\\n' + c(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + c(b'IDAT', zlib.compress(raw)) + c(b'IEND', b'')\n"
        "base = os.path.join(d, 'base.mp3')\n"
        "subprocess.run(['ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=1', '-c:a', 'libmp3lame', '-y', base], check=True)\n"
        "front = png((200, 0, 0))\n"
        "for i in range(200):\n"
        "    f = os.path.join(d, '%03d.mp3' % i)\n"
        "    shutil.copy(base, f)\n"
        "    t = ID3()\n"
        "    t.add(APIC(encoding=3, mime='image/png', type=3, desc='Front', data=front))\n"
        "    t.add(APIC(encoding=3, mime='image/png', type=4, desc='Back', data=png((i % 256, 100, 0))))\n"
        "    t.add(APIC(encoding=3, mime='image/png', type=5, desc='Leaflet', data=png((0, i % 256, 100))))\n"
        "    t.save(f)\n");
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, dir}) != 0)
        return files;
    for (int i = 0; i < 200; ++i)
        files << dir + QStringLiteral("/%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
    return files;
}

void BM_PictureEditorLoad(benchmark::State& state)
{
    Prepare();
    const QStringList files = PictureFiles();
    if (files.isEmpty()) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    for (auto _ : state) {
        TCoverTools tools(GetFiledataFolder());
        for (const QString& f : files)
            tools.AddMusicFile(f, -1);
        TPictureRows rows(tools);
        rows.Build();
        benchmark::DoNotOptimize(rows.Rows.size());
    }
}
BENCHMARK(BM_PictureEditorLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PictureEditorSave(benchmark::State& state)
{
    Prepare();
    const QStringList files = PictureFiles();
    if (files.isEmpty()) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        TCoverTools tools(GetFiledataFolder());
        for (const QString& f : files)
            tools.AddMusicFile(f, -1);
        TPictureRows rows(tools);
        rows.Build();
        rows.SetDescription({0}, QStringLiteral("Cover"));
        state.ResumeTiming();
        rows.Save();
        benchmark::DoNotOptimize(rows.SavedFiles);
    }
}
BENCHMARK(BM_PictureEditorSave)->Unit(benchmark::kMillisecond)->Iterations(2);

void FillRun(benchmark::State& state, bool defaults)
{
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        // Every fifth title without year and genre, as a library grown over years.
        GlobalConnection->Execute(QStringLiteral("update title set ID3Year = case when trackid % 5 = 0 then null else 1990 + trackid % 7 end, "
                                                 "genre = case when trackid % 5 = 0 then '' else 'Genre ' || (trackid % 3) end, preview = 0 "
                                                 "where main = 1"));
        GlobalConnection->Execute(QStringLiteral("delete from title where deleted = 1"));
        GlobalConnection->CommitTrans();
        state.ResumeTiming();
        TUpdateGenreYear e;
        if (defaults) {
            e.DefaultYear = 1999;
            e.DefaultGenre = QStringLiteral("Rock");
        }
        e.Execute();
        state.counters["years"] = e.YearCount;
        state.counters["genres"] = e.GenreCount;
        state.PauseTiming();
        GlobalConnection->RollbackTrans();
        state.ResumeTiming();
    }
}

void BM_FillGenreYearDefaults(benchmark::State& state) { FillRun(state, true); }
void BM_FillGenreYearMostFrequent(benchmark::State& state) { FillRun(state, false); }
BENCHMARK(BM_FillGenreYearDefaults)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FillGenreYearMostFrequent)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
