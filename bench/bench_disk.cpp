// The library kept in step with the disk, at scale:
// - comparing the generated 100,000-title library (10,000 albums) with its
//   folders, tags off and on, beside a bare directory walk with stat;
// - a watched tree taking 1,000 new files in one second: the time until all
//   rows exist.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchLibrary.h"
#include "core/MkThread.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/WatchDirectory.h"
#include "maintenance/WatchDirectoryWorker.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <thread>

namespace {

// Created by Prepare and deleted by the last callback in main; the benchmarks in between borrow
// it.
QTemporaryDir* g_dir = nullptr;
QString g_music;

bool Prepare()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-disk-XXXXXX"));
    if (!bench::OpenLibrary())
        return false;
    g_music = g_dir->path() + QStringLiteral("/music");
    bench::FillLibrary(100000, 10000, 2000, g_music);
    // The files the rows name, one byte each: the walk and the look-ups are
    // measured, not the tag reader's work on real audio.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The paths are read back from the rows instead of being composed a second time, so folders
    // and database agree by construction.
    q->SQL = QStringLiteral("select filename from title");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString f = q->Fields(0)->AsString();
        // mkpath also succeeds for a folder that exists, so the titles of one album can repeat the
        // call.
        QDir().mkpath(f.left(f.lastIndexOf(QLatin1Char('/'))));
        QFile file(f);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
    return true;
}

// Runs one complete comparison per iteration. The scan works in its own thread while this one
// keeps calling WaitForSynchronize, and the result is read once IsFinished reports true.
void Compare(benchmark::State& state, bool tags)
{
    int missing = 0;
    for (auto _ : state) {
        // A new object for each iteration, so MissingFiles holds the result of that pass alone.
        TCompareArchive c(g_music, {}, {}, {});
        c.CompareTags = tags;
        TScanFolderThread* t = c.Run();
        t->Start();
        while (!c.IsFinished())
            TMkThread::WaitForSynchronize(5);
        missing = int(c.MissingFiles.size());
    }
    state.counters["missing"] = missing;
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_Compare100kTagsOff(benchmark::State& state) { Compare(state, false); }
void BM_Compare100kTagsOn(benchmark::State& state) { Compare(state, true); }

// The lower bound for the comparison: the same folders, without a database. The stat result is
// discarded because the cost of the call is what counts, and the counter starts over in each pass
// so that it shows one walk, not the sum.
void BM_BareWalkWithStat100k(benchmark::State& state)
{
    int files = 0;
    for (auto _ : state) {
        files = 0;
        QDirIterator it(g_music, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            struct stat st;
            ::stat(QFile::encodeName(it.next()).constData(), &st);
            ++files;
        }
    }
    state.counters["files"] = files;
}

void BM_Watch1000NewFiles(benchmark::State& state)
{
    const QString tone = g_dir->path() + QStringLiteral("/tone.mp3");
    // A fifth of a second of mono sound keeps the file small, so a thousand copies cost little
    // beside the work of the watcher.
    const bool haveAudio = bench::RunTool(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", g_dir->path() + "/tone.wav",
                                                                  "synth", "0.2", "sine", "440"})
                           && bench::RunTool(QStringLiteral("lame"), {"--quiet", "-b", "32", g_dir->path() + "/tone.wav", tone});
    if (!haveAudio) {
        state.SkipWithError("sox and lame are needed");
        return;
    }
    int rows = 0, round = 0;
    for (auto _ : state) {
        // Each round gets a folder of its own, so the row count further down starts at zero again.
        const QString tree = g_dir->path() + QStringLiteral("/watched%1").arg(++round);
        QDir().mkpath(tree);
        // Started before the first file is copied. The pointer is not kept; the round ends through
        // StopAll on the registry.
        new TWatchDirectoryThread(tree, {});
        QElapsedTimer clock;
        clock.start();
        // 1,000 files in about one second, ten folders of a hundred.
        for (int i = 0; i < 1000; ++i) {
            const QString folder = tree + QStringLiteral("/f%1").arg(i / 100);
            if (i % 100 == 0)
                QDir().mkpath(folder);
            // Each copy with a title of its own (an ID3v1 tag), so that no
            // file is a duplicate of another.
            const QString target = folder + QStringLiteral("/t%1.mp3").arg(i);
            QFile::copy(tone, target);
            QFile out(target);
            // An ID3v1 tag is the last 128 bytes of a file, so appending it to the finished copy
            // is enough.
            if (out.open(QIODevice::Append)) {
                QByteArray tag("TAG");
                // ID3v1 fields have fixed widths, so values are cut or padded with zero bytes:
                // "Title 7" is 7 bytes and gets 23 more. With the marker and the final genre byte
                // the sum is 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128.
                auto field = [&tag](const QByteArray& v, int n) { tag += v.left(n).leftJustified(n, '\0'); };
                field("Title " + QByteArray::number(i), 30);
                field("Watch Bench", 30);
                field("Album " + QByteArray::number(i / 100), 30);
                field("2024", 4);
                field("", 30);
                tag += char(0);
                out.write(tag);
            }
            // After each hundred files, sleeps until as many milliseconds have passed as files
            // were written. At i = 299 with 240 ms on the clock it waits 60 ms; when already late,
            // the maximum with 0 means no wait.
            if (i % 100 == 99)
                std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(0, (i + 1) - clock.elapsed())));
        }
        const QString like = tree + QStringLiteral("/%");
        for (;;) {
            TMkThread::WaitForSynchronize(20);
            rows = QueryCount(QStringLiteral("select count(*) as anz from title where sourcefilename like '") + like
                              + QStringLiteral("' and deleted = 0"));
            // Gives up after 300,000 ms, five minutes. The rows counter then shows how far the
            // import came.
            if (rows >= 1000 || clock.elapsed() > 300000)
                break;
        }
        // Given in seconds and used as the reported time because of UseManualTime. The clock has
        // run since before the first copy, so the second or so spent creating files is part of the
        // figure.
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        WatchDirectoryRegistry()->StopAll();
    }
    TWatchDirectoryWorkerThread::Shutdown();
    state.counters["rows"] = rows;
}

BENCHMARK(BM_BareWalkWithStat100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Compare100kTagsOff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Compare100kTagsOn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Watch1000NewFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Deleting the QTemporaryDir removes the folder with its contents, so the library is closed
    // first.
    return bench::RunBenchmarks(
        argc, argv, [] { return Prepare(); }, QStringLiteral("could not prepare the generated library"),
        [] {
            bench::CloseLibrary();
            delete g_dir;
        });
}
