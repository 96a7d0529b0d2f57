// Sorting a million names with the program's own comparison beside Qt's
// case-insensitive comparison.
#include "core/UnicodeCompare.h"

#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kNames = 1000000;

// Artist and title names as a library holds them: mostly ASCII, some accented
// letters, varied case.
const std::vector<QString>& Names()
{
    // Built on the first call and kept for the whole program, so both benchmarks sort the same
    // names. That first call falls in a paused stretch, which keeps the building out of the
    // figures.
    static const std::vector<QString> names = [] {
        const QString words[] = {QStringLiteral("the"), QStringLiteral("Beatles"), QStringLiteral("Müller"),
                                 QStringLiteral("ÉCOLE"), QStringLiteral("straße"), QStringLiteral("Love"),
                                 QStringLiteral("NIGHT"), QStringLiteral("of"), QStringLiteral("Björk"),
                                 QStringLiteral("orchestra"), QStringLiteral("Live"), QStringLiteral("Symphony")};
        // The fixed seed yields the same sequence of names in every run of the program.
        QRandomGenerator rng(42);
        std::vector<QString> v;
        v.reserve(kNames);
        for (int i = 0; i < kNames; ++i) {
            QString s;
            // bounded(4) yields 0 to 3, so a name has one to four words, and a word may occur
            // twice in it.
            const int n = 1 + rng.bounded(4);
            for (int w = 0; w < n; ++w) {
                if (w)
                    s += u' ';
                s += words[rng.bounded(12)];
            }
            // Numbers run from 0 to 99999, so a million names must reuse them. Two words and a
            // number give, for example, "Love NIGHT 512".
            s += QStringLiteral(" %1").arg(rng.bounded(100000));
            v.push_back(s);
        }
        return v;
    }();
    return names;
}

void BM_Sort_CompareTextWide(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The sort works in place, so each pass needs a fresh unsorted copy; otherwise every pass
        // after the first would time sorted input. Copying happens while the clock is paused.
        std::vector<QString> v = Names();
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [](const QString& a, const QString& b) { return CompareTextWide(a, b) < 0; });
        benchmark::DoNotOptimize(v.data());
    }
    // Counts names, not comparisons: three passes report 3,000,000 items.
    state.SetItemsProcessed(state.iterations() * kNames);
}

// Same steps and input as the benchmark above; only the comparison differs, so the two times can
// be set side by side.
void BM_Sort_QStringCaseInsensitive(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> v = Names();
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}

} // namespace

BENCHMARK(BM_Sort_CompareTextWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_QStringCaseInsensitive)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
