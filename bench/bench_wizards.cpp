// The import wizard's run over 1,000 short MP3 files (100 albums of 10
// titles) beside the plain folder scan that "mmkcli import DIR" runs: the
// wizard adds its counters, one log row per file and the five report pages.
// And the report writing over 200,000 generated log rows, with the peak
// memory of the process (the rows are read a page of 10,000 at a time).
#include "BenchFiles.h"
#include "database/Connection.h"
#include "import/ImportReports.h"
#include "import/ImportRuns.h"
#include "import/ImportWizardRun.h"
#include "import/Merge.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Owned here as a raw pointer and deleted by the cleanup function that main passes on.
QTemporaryDir* g_dir = nullptr;
QString g_music;

using bench::RunTool;

bool MakeFiles()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbenchwiz-XXXXXX"));
    const QString d = g_dir->path();
    const QString wav = d + QStringLiteral("/tone.wav");
    if (!RunTool(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}))
        return false;
    g_music = d + QStringLiteral("/music");
    for (int a = 0; a < 100; ++a)
        for (int t = 0; t < 10; ++t) {
            // arg() replaces every occurrence of the lowest placeholder, so the album number fills
            // both folders: album 27, title 3 becomes /B27/A27/3.mp3.
            const QString out = g_music + QStringLiteral("/B%1/A%1/%2.mp3").arg(a).arg(t);
            QDir().mkpath(QFileInfo(out).path());
            // The letter and the number after it keep the 100 artist names distinct: album 1 gives
            // "Band NrBx0", album 27 gives "Band NrBx1". All files hold the same one-second tone
            // and differ in their tags alone.
            if (!RunTool(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta",
                                                  QStringLiteral("Band Nr%1x").arg(QChar(u'A' + a % 26)) + QString::number(a / 26), "--tl",
                                                  QStringLiteral("Record %1").arg(a), "--tt", QStringLiteral("Song %1 of %2").arg(t).arg(a), wav, out}))
                return false;
        }
    QFile::remove(wav);
    return bench::OpenLibrary();
}

// Empties the library before an iteration, so that each one imports all files as new. The commit
// ends the clearing here, in the untimed part, and the import starts in a transaction of its own.
void Fresh()
{
    TMerge m;
    m.ClearLibrary();
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
}

// On Linux ru_maxrss is in KiB. It is a high-water mark for the whole process and never falls, so
// a difference of two readings shows growth beyond the earlier peak and nothing below it.
long PeakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_PlainFolderScan(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        TMerge m;
        ConfigureImportRun(m);
        ScanFolders(m, {g_music}, true);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_ImportWizardRun(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        TMerge m;
        TImportRunTally tally;
        TImportRunParams p;
        p.SourceDir = g_music;
        RunImportWizardJob(m, tally, p, {});
        // An import that took in fewer files would look faster than it is; the run is reported as
        // an error instead.
        if (tally.NewFiles != 1000)
            state.SkipWithError("not every file was imported");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WriteReports200k(benchmark::State& state)
{
    // Import runs before this one may have left log rows, which would add to the 200,000.
    GlobalConnection->Execute(QStringLiteral("delete from logfile"));
    // The log types 1, 2 and 3 take turns, about 66,667 rows each. Row 12345 gets the path
    // "/music/Band 123/Record 1234/00012345 Song.mp3" and a finished table row as its message, as
    // the report pages need it.
    GlobalConnection->Execute(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200000) "
        "insert into logfile (logtimestamp, logtype, filename, filename2, logmessage, resolved) "
        "select 0, 1 + i % 3, printf('/music/Band %d/Record %d/%08d Song.mp3', i / 100, i / 10, i), '', "
        "printf('<tr><td class=\"list\">Band %d</td><td class=\"list\">Record %d</td><td class=\"list\">Song %d</td>"
        "<td class=\"list\">/music/Band %d/Record %d/%08d Song.mp3</td></tr>', i / 100, i / 10, i, i / 100, i / 10, i), 0 from n"));
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    // Read after the rows are inserted, so the memory the insert took does not count as growth of
    // the report writing.
    const long before = PeakKiB();
    for (auto _ : state) {
        const QString base = WriteImportReports({}, QStringLiteral("/music"));
        // The five pages are removed with the clock stopped, and the next iteration writes new
        // files.
        state.PauseTiming();
        for (const char* s : {"_success.html", "_duplicate.html", "_replaced.html", "_error.html", "_summary.html"})
            QFile::remove(base + QLatin1String(s));
        state.ResumeTiming();
    }
    state.counters["peak_KiB"] = double(PeakKiB());
    state.counters["peak_growth_KiB"] = double(PeakKiB() - before);
    state.SetItemsProcessed(state.iterations() * 200000);
}

// Benchmarks run in the order of registration. The report benchmark comes last, so its peak_KiB
// includes what the imports before it reached; run alone through a filter, it shows its own peak.
BENCHMARK(BM_PlainFolderScan)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportWizardRun)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteReports200k)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, MakeFiles, QStringLiteral("could not generate the files (sox and lame are needed)"),
                                [] { delete g_dir; });
}
