// The ad-block check over 10,000 addresses with the 26 built-in patterns:
// the time per address (µs) as a page's every link is checked. Most
// addresses are plain pages (every pattern is tried), some are blocked early
// or late in the list.
#include "online/AdBlock.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kAddresses = 10000;

const std::vector<QString>& Addresses()
{
    static const std::vector<QString> list = [] {
        std::vector<QString> a;
        a.reserve(kAddresses);
        for (int i = 0; i < kAddresses; ++i) {
            switch (i % 10) {
            case 0:
                a.push_back(QStringLiteral("https://www.video.test/pagead/conversion/%1/?label=x&value=0").arg(i));
                break;
            case 1:
                a.push_back(QStringLiteral("https://cdn%1.smartadserver.com/ac?siteid=%1&pgid=9").arg(i));
                break;
            default:
                a.push_back(QStringLiteral("https://lyrics.test/wiki/Artist_%1:Song_Title_Number_%2?action=view&oldid=%3")
                                .arg(i / 100).arg(i).arg(i * 7));
            }
        }
        return a;
    }();
    return list;
}

void BM_IsBlocked(benchmark::State& state)
{
    const TAdBlock block(TAdBlock::BuiltInPatterns());
    const std::vector<QString>& addresses = Addresses();
    int blocked = 0;
    for (auto _ : state) {
        blocked = 0;
        for (const QString& a : addresses)
            blocked += block.IsBlocked(a) ? 1 : 0;
        benchmark::DoNotOptimize(blocked);
    }
    state.counters["blocked"] = blocked;
    // A rate of millions of addresses, inverted: microseconds per address.
    state.counters["us_per_address"] = benchmark::Counter(double(kAddresses) * double(state.iterations()) / 1e6,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IsBlocked)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
