// Library maintenance at scale:
// - RecalcMD5 over the 1,000 titles of the benchmark corpus (a copy of
//   /work/corpus, built by scripts/make_corpus.sh, scanned into a fresh
//   library) beside md5sum over the same files; both with a warm page cache;
// - RenameFolder and MoveFolder of a folder holding a generated library of
//   100,000 titles (10,000 albums), the previews of each run rolled back
//   afterwards (outside the timing).
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchLibrary.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir* g_dir = nullptr;
QStringList g_files;

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).path());
        if (!QFile::copy(src, dst))
            return false;
        g_files << dst;
    }
    return !g_files.isEmpty();
}

bool Prepare(const QString& corpus)
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-maint-XXXXXX"));
    const QString d = g_dir->path();
    if (!CopyTree(corpus, d + QStringLiteral("/music")))
        return false;
    if (!bench::OpenLibrary())
        return false;
    TMerge m;
    m.CommitTargetFolder = d + QStringLiteral("/library");
    m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
    m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
    m.KeepFileInPlace = true;
    m.ScanFolder(d + QStringLiteral("/music"), true, 4, 2, 1);
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    const int titles = QueryCount(QStringLiteral("select count(*) as anz from title where main = 1 and deleted = 0"));
    std::fprintf(stderr, "corpus: %lld files, %d titles\n", (long long)g_files.size(), titles);
    return titles > 0;
}

void BM_RecalcMD5Corpus(benchmark::State& state)
{
    int computed = 0, failed = 0;
    for (auto _ : state) {
        TMerge m;
        m.RecalcMD5(true, computed, {}, failed, nullptr);
    }
    state.counters["computed"] = computed;
    state.counters["failed"] = failed;
    state.SetItemsProcessed(state.iterations() * computed);
}

void BM_Md5sumTool(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("md5sum"), g_files);
        p.waitForFinished(600000);
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
    state.SetItemsProcessed(state.iterations() * g_files.size());
}

// The checksum of one format's files alone, to see where RecalcMD5 spends its time.
void BM_GetMD5SumByFormat(benchmark::State& state)
{
    static const char* const kExt[] = {".mp3", ".flac", ".ogg", ".m4a"};
    const QString ext = QLatin1String(kExt[state.range(0)]);
    QStringList files;
    for (const QString& f : g_files)
        if (f.endsWith(ext))
            files << f;
    TMerge m;
    for (auto _ : state)
        for (const QString& f : files)
            benchmark::DoNotOptimize(m.GetMD5Sum(f, true));
    state.SetLabel(ext.toStdString());
    state.SetItemsProcessed(state.iterations() * files.size());
}

// A second library of 100,000 titles in folder 50 (below folder 40), for the folder operations.
void BigLibrary()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder) values "
                                             "(40, 0, 'Archive', 40000000), (50, 40, 'Big', 40001000), (60, 0, 'Other', 41000000)"));
    bench::FillLibrary(100000, 10000, 1000, g_dir->path() + QStringLiteral("/big"), 50);
}

template <typename Op>
void RolledBack(benchmark::State& state, Op op)
{
    BigLibrary();
    for (auto _ : state) {
        op();
        state.PauseTiming();
        // The operations commit in between, so the savepoint alone cannot undo them.
        TMerge undo;
        undo.RollbackPreview();
        GlobalConnection->CommitTrans();
        state.ResumeTiming();
    }
}

void BM_RenameFolderBig(benchmark::State& state)
{
    const bool force = state.range(0) != 0;
    RolledBack(state, [force] {
        TMerge m;
        m.RenameFolder(50, QStringLiteral("Big Renamed"), force);
    });
}

void BM_MoveFolderBig(benchmark::State& state)
{
    const bool otherParent = state.range(0) != 0;
    RolledBack(state, [otherParent] {
        TMerge m;
        if (otherParent)
            m.MoveFolder(50, 60, 0); // below another parent: every album becomes a preview
        else
            m.MoveFolder(60, 40, -1); // reorder within the top level
    });
}

BENCHMARK(BM_Md5sumTool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecalcMD5Corpus)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetMD5SumByFormat)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RenameFolderBig)->Arg(0)->Arg(1)->ArgName("forcepreview")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MoveFolderBig)->Arg(0)->Arg(1)->ArgName("otherparent")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    const QString corpus = qEnvironmentVariable("MMK_CORPUS", QStringLiteral("/work/corpus"));
    return bench::RunBenchmarks(
        argc, argv, [&] { return Prepare(corpus); },
        QStringLiteral("could not prepare the corpus library from %1 (build it with scripts/make_corpus.sh)").arg(corpus),
        [] {
            GlobalConnection->Rollback();
            delete g_dir;
        });
}
