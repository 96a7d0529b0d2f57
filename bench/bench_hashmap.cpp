// The case-insensitive wide-string map beside QHash on the same million keys:
// file paths as the import and the disk comparison look them up.
#include "core/WideStringHashMap.h"

#include <QHash>
#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Serves both as the loop bound and as the item count for the rates. Against kBuckets it asks for
// about 3.3 keys per bucket (1,000,000 / 300,000).
constexpr int kKeys = 1000000;
// The largest bucket count the program's creators use.
constexpr quint32 kBuckets = 300000;

// The list is built on the first call and then shared by reference. The benchmarks call this
// before their timed loop, so generating the strings stays out of the measurement.
const std::vector<QString>& Keys()
{
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        k.reserve(kKeys);
        // For i = 12345 this gives "/home/user/Music/Artist 12/Album 34/05 Track title number
        // 12345.mp3". The full number at the end keeps the keys distinct, while neighbouring keys
        // share a long prefix.
        for (int i = 0; i < kKeys; ++i)
            k.push_back(QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 Track title number %4.mp3")
                            .arg(i / 1000).arg((i / 10) % 100).arg(i % 10, 2, 10, QChar(u'0')).arg(i));
        return k;
    }();
    return keys;
}

// The same keys in another case, as lookups from tags and the disk arrive.
const std::vector<QString>& LookupKeys()
{
    // Entry i must stay the counterpart of Keys()[i]. The paths contain capitals, so a lower-cased
    // key never equals its stored form in a case-sensitive comparison.
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        k.reserve(kKeys);
        for (const QString& s : Keys())
            k.push_back(s.toLower());
        return k;
    }();
    return keys;
}

// Exact-case copies that share no data with the stored keys, as lookups of
// names read from tags or the disk do.
const std::vector<QString>& CopiedKeys()
{
    // Building from pointer and length allocates a new buffer. A plain QString copy would only
    // raise a reference count and still point at the stored characters.
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        k.reserve(kKeys);
        for (const QString& s : Keys())
            k.push_back(QString(s.constData(), s.size()));
        return k;
    }();
    return keys;
}

void BM_WideMap_Insert(benchmark::State& state)
{
    const auto& keys = Keys();
    for (auto _ : state) {
        // A new map for each pass, so no pass adds to one already filled. Its construction and
        // destruction fall inside the measured time.
        TCaseInsensitiveWideStringHashMap map(kBuckets);
        for (int i = 0; i < kKeys; ++i)
            map.Add(keys[i], i);
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_QHash_Insert(benchmark::State& state)
{
    const auto& keys = Keys();
    for (auto _ : state) {
        // No reserve here: the table's growth and rehashing are part of the time, whereas the
        // wide-string map receives its bucket count up front.
        QHash<QString, THashValue> map;
        for (int i = 0; i < kKeys; ++i)
            map.insert(keys[i], i);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// QHash with the case folding a case-insensitive map needs, for a like-for-like view.
void BM_QHashUpper_Insert(benchmark::State& state)
{
    // The toUpper call for each key runs inside the timed loop, so folding and the new string it
    // produces count towards the insert.
    const auto& keys = Keys();
    for (auto _ : state) {
        QHash<QString, THashValue> map;
        for (int i = 0; i < kKeys; ++i)
            map.insert(keys[i].toUpper(), i);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// The map is filled before the loop, so only Find is timed.
void BM_WideMap_Lookup(benchmark::State& state)
{
    const auto& keys = Keys();
    const auto& lookups = LookupKeys();
    TCaseInsensitiveWideStringHashMap map(kBuckets);
    for (int i = 0; i < kKeys; ++i)
        map.Add(keys[i], i);
    for (auto _ : state) {
        // 64 bits are needed: the values 0 to 999,999 add up to 499,999,500,000. Handing the sum
        // to DoNotOptimize keeps the lookups from being dropped as unused.
        qint64 sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            THashValue v = 0;
            if (map.Find(lookups[i], v))
                sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// Looks up the very QString objects that were inserted, so key and stored key share one buffer.
// BM_QHash_LookupCopies differs only in that respect.
void BM_QHash_Lookup(benchmark::State& state)
{
    const auto& keys = Keys();
    QHash<QString, THashValue> map;
    for (int i = 0; i < kKeys; ++i)
        map.insert(keys[i], i);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            // constFind does not detach the hash, and one search yields both the hit test and the
            // value.
            auto it = map.constFind(keys[i]);
            if (it != map.constEnd())
                sum += *it;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_QHash_LookupCopies(benchmark::State& state)
{
    const auto& keys = Keys();
    const auto& lookups = CopiedKeys();
    QHash<QString, THashValue> map;
    for (int i = 0; i < kKeys; ++i)
        map.insert(keys[i], i);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            auto it = map.constFind(lookups[i]);
            if (it != map.constEnd())
                sum += *it;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// Both sides must be folded the same way: the stored keys once before the loop, the lower-cased
// lookups on every search within the timed part.
void BM_QHashUpper_Lookup(benchmark::State& state)
{
    const auto& keys = Keys();
    const auto& lookups = LookupKeys();
    QHash<QString, THashValue> map;
    for (int i = 0; i < kKeys; ++i)
        map.insert(keys[i].toUpper(), i);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            auto it = map.constFind(lookups[i].toUpper());
            if (it != map.constEnd())
                sum += *it;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

} // namespace

BENCHMARK(BM_WideMap_Insert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHash_Insert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHashUpper_Insert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideMap_Lookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHash_Lookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHash_LookupCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHashUpper_Lookup)->Unit(benchmark::kMillisecond);

// The key lists are built on demand, so a run with --benchmark_filter=Insert never creates the two
// lookup lists.
BENCHMARK_MAIN();
