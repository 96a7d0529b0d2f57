// The field tools at scale, each beside a bare PCRE2 loop over the same texts:
// tags from file names over 10,000 file names of the generated library (the
// mask's expression compiled once, matched per name) and the
// regular-expression search over the 100,000 titles of the generated library
// (query, match, marking the hits).
#include <benchmark/benchmark.h>

#include "BenchLibrary.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "editing/RegexSearch.h"
#include "editing/TagsFromFilename.h"

// Must stand before the include, because pcre2.h reads it to choose its code unit size. 16 fits
// QString's UTF-16, so the texts go to the matcher without conversion.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// The generated file names are "<track id>.mp3" below artist and album folders.
const QString kMask = QStringLiteral("%track%");
// Hits titles that end in "Ärger ", any digits and a 7: "Ärger 127" matches, "Ärger 128" doesn't.
const QString kSearch = QStringLiteral("Ärger \\d*7$");

// Each benchmark calls this first, and the flag makes the library be built once per process,
// however often the functions are entered. It runs outside the timed loops.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::PrepareGeneratedLibrary("fieldtools", 100000, 10000, 2000);
    OpenConnection();
}

// Returns the first column of the rows as text. The limit is appended to the statement, so sql
// must end where a limit clause may follow, without one of its own.
QStringList Column(const QString& sql, int limit)
{
    QStringList r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql + QStringLiteral(" limit ") + QString::number(limit);
    q->Open();
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r;
}

// Compiles the pattern once per call and then searches each text from its start, so the
// compilation is part of the time measured around it. The result counts texts with a hit, not
// hits: a text with two matches adds 1.
int BarePcre2(const QString& pattern, const QStringList& texts)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_16* code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                                           PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    pcre2_match_data_16* data = pcre2_match_data_create_from_pattern_16(code, nullptr);
    int hits = 0;
    // PCRE2_NOTEMPTY rejects empty matches, so a pattern that can match nothing doesn't count
    // every text. Negative results stand for no match or an error.
    for (const QString& t : texts)
        if (pcre2_match_16(code, reinterpret_cast<PCRE2_SPTR16>(t.utf16()), PCRE2_SIZE(t.size()), 0, PCRE2_NOTEMPTY, data, nullptr) >= 0)
            ++hits;
    pcre2_match_data_free_16(data);
    pcre2_code_free_16(code);
    return hits;
}

void BM_FromNamePreview10k(benchmark::State& state)
{
    Prepare();
    const QStringList names = Column(QStringLiteral("select filename from title order by trackid"), 10000);
    TTagsFromFilenameStep s;
    s.SetMask(kMask);
    s.PreviewMilliseconds = 1000000;
    for (auto _ : state) {
        // Fresh in each pass, so that no pass starts with the rows of the one before.
        QList<TFromNamePreviewRow> rows;
        QString error;
        s.ComputePreview(names, rows, error);
        benchmark::DoNotOptimize(rows.size());
    }
    // Lets the library print names per second, which can be set beside the bare loop even if the
    // two ran a different number of passes.
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_FromNamePreview10k)->Unit(benchmark::kMillisecond);

void BM_FromNameBarePcre2_10k(benchmark::State& state)
{
    Prepare();
    const QStringList names = Column(QStringLiteral("select filename from title order by trackid"), 10000);
    std::array<int, kFromNameGroups> map;
    // The mask is translated outside the loop, so the bare time holds only compiling and matching.
    // The group map is needed for the call alone; the loop just counts hits.
    const QString re = MaskToRegex(kMask, map);
    for (auto _ : state)
        benchmark::DoNotOptimize(BarePcre2(re, names));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_FromNameBarePcre2_10k)->Unit(benchmark::kMillisecond);

void BM_RegexSearch100k(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        // A new step per pass, so query, matching and marking are all done again each time.
        TRegexSearchStep s;
        s.FieldColumn = 0;
        s.Expression = kSearch;
        s.Execute();
        benchmark::DoNotOptimize(s.FoundCount());
    }
    // Undoes what the passes wrote without committing, after the clock has stopped, and then opens
    // a transaction again for whatever runs next on this connection.
    GlobalConnection->RollbackTrans();
    GlobalConnection->EnsureTransaction();
    state.SetItemsProcessed(state.iterations() * 100000);
}
// Fixes the count at three passes instead of letting the library choose it from the running time.
BENCHMARK(BM_RegexSearch100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegexBarePcre2_100k(benchmark::State& state)
{
    Prepare();
    // Reading the titles stays outside the loop here, while the search step's own time includes
    // its query.
    const QStringList titles = Column(QStringLiteral("select TrackName from title order by trackid"), 100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(BarePcre2(kSearch, titles));
    state.SetItemsProcessed(state.iterations() * titles.size());
}
BENCHMARK(BM_RegexBarePcre2_100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The connection is null if the filter on the command line chose no benchmark, because only
    // Prepare opens it.
    if (GlobalConnection) {
        GlobalConnection->RollbackTrans();
        FreeGlobalConnection();
    }
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
    benchmark::Shutdown();
    return 0;
}
