// Library edits at scale: relocating the 1,000 corpus titles after their
// folder was moved (MD5 of every file, preview copies, the "Relocated" tag),
// and DeleteArtist and PurgeFolder in a generated library of 100,000
// committed titles. The corpus (scripts/make_corpus.sh, /work/corpus or
// $MMK_CORPUS) is copied to a temporary folder and imported first.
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
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir* g_dir = nullptr;
// The corpus copy sits at one of these two paths at a time; the relocation benchmark renames it
// back and forth.
QString g_corpus, g_moved;

void Exec(const QString& sql) { GlobalConnection->Execute(sql); }

// Ends the current transaction and at once ensures a new one, so the next measured edit does not
// carry the changes made before it.
void CommitOuter()
{
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
}

// Works on a copy, because the benchmark renames the folder. The target does not exist yet, so cp
// -r makes it the corpus itself instead of placing the source inside it.
bool Prepare()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-edits-XXXXXX"));
    const QString d = g_dir->path();
    QString source = qEnvironmentVariable("MMK_CORPUS");
    if (source.isEmpty())
        source = QStringLiteral("/work/corpus");
    if (!QDir(source).exists()) {
        std::fprintf(stderr, "no corpus at %s (scripts/make_corpus.sh builds it)\n", qPrintable(source));
        return false;
    }
    g_corpus = d + QStringLiteral("/corpus");
    g_moved = d + QStringLiteral("/moved");
    if (!bench::RunTool(QStringLiteral("cp"), {QStringLiteral("-r"), source, g_corpus}, 300000))
        return false;
    return bench::OpenLibrary();
}

// The corpus imported with MD5 sums and committed in place, kept as a copy
// of the title rows that every relocation run starts from.
void ImportCorpusOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TMerge m;
    m.ClearLibrary();
    m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
    m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
    m.CalcMD5 = true;
    m.CommitTargetFolder = g_dir->path() + QStringLiteral("/library");
    m.ScanFolder(g_corpus, true, 4, 2, 1);
    // Turns imported preview rows into committed ones. SQL reads the old row for all right-hand
    // sides, so filename receives the source path although the same statement blanks
    // sourcefilename.
    Exec(QStringLiteral("update title set preview = 0, filename = sourcefilename, sourcefilename = ''"));
    for (const char* t : {"artist", "album", "MetaData", "MoreArtists", "tagrel"})
        Exec(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
    Exec(QStringLiteral("drop table if exists bench_title"));
    // Keeps the column order of title, which the plain "insert into title select *" of each
    // relocation run relies on.
    Exec(QStringLiteral("create table bench_title as select * from title"));
    CommitOuter();
    std::fprintf(stderr, "corpus: %s titles\n",
                 qPrintable(QString::number(QueryCount(QStringLiteral("select count(*) as anz from title")))));
}

void BM_RelocateFolderAfterMove(benchmark::State& state)
{
    ImportCorpusOnce();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the committed rows that still name the old folder. Without this a second run
        // would find titles that are already relocated; clearing tagrel likewise removes the tags
        // of the run before.
        Exec(QStringLiteral("delete from title"));
        Exec(QStringLiteral("insert into title select * from bench_title"));
        Exec(QStringLiteral("delete from tagrel"));
        CommitOuter();
        // A rename inside the temporary folder: the files stay as they are, but the paths in the
        // restored rows no longer exist.
        QDir().rename(g_corpus, g_moved);
        state.ResumeTiming();
        TMerge m;
        m.RelocateFolder(g_moved, true);
        state.PauseTiming();
        // Puts the folder back, so that the next iteration can move it again.
        QDir().rename(g_moved, g_corpus);
        state.ResumeTiming();
    }
    // The rows are restored at the start of an iteration, not at its end, so the result of the
    // last run is still there to be counted.
    state.counters["relocated"] = QueryCount(QStringLiteral("select count(*) as anz from title where preview = 1 and deleted = 0"));
    state.SetItemsProcessed(state.iterations() * 1000);
}

// 100,000 titles in ten folders of 1,000 albums by 100 artists each.
void FillLargeLibraryOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TMerge m;
    m.ClearLibrary();
    Exec(QStringLiteral("drop table if exists bench_title"));
    CommitOuter();
    // Ten folders, numbered 10 to 19, of 10,000 titles each. BM_PurgeFolder starts at the same
    // number, so the two must change together.
    for (int folder = 10; folder < 20; ++folder)
        bench::FillLibrary(10000, 1000, 100, g_dir->path() + QStringLiteral("/lib"), folder);
    CommitOuter();
}

void BM_DeleteArtist(benchmark::State& state)
{
    FillLargeLibraryOnce();
    int artist = 0;
    for (auto _ : state) {
        TMerge m;
        // The counter grows before the multiplication, so ten iterations take the artists 7, 14
        // and so on up to 70; none is deleted twice.
        m.DeleteArtist(++artist * 7, true);
        state.PauseTiming();
        CommitOuter();
        state.ResumeTiming();
    }
}

void BM_PurgeFolder(benchmark::State& state)
{
    FillLargeLibraryOnce();
    int folder = 10;
    for (auto _ : state) {
        TMerge m;
        // Five iterations use up the folders 10 to 14. More than ten would run past the folders
        // that were filled.
        m.PurgeFolder(folder++);
        state.PauseTiming();
        CommitOuter();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

// Has to run before the other two: FillLargeLibraryOnce clears the library and drops bench_title,
// from which relocation restores its rows.
BENCHMARK(BM_RelocateFolderAfterMove)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DeleteArtist)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PurgeFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, Prepare, QStringLiteral("could not prepare the corpus or the library"), [] { delete g_dir; });
}
