/*
 * Estimates how long a job takes by fitting a least-squares line through its (progress, value)
 * samples, and gathers album statistics under case-insensitive keys. AddValue only stores a sample
 * and marks the line stale; Evaluate refits when it is next asked, and GetEstimatedTime corrects
 * the line's answer by the newest sample. The album list owns its items in a vector and finds them
 * through a hash map of indexes, so both must change together.
 */
#include "database/TimeEstimater.h"

#include "core/Errors.h"
#include "core/WideStringHashMap.h"

#include <algorithm>
#include <cmath>

TTimeEstimater::TTimeEstimater() : m_ring(1000) {}

void TTimeEstimater::SetMaxValueCount(int n)
{
    if (n < 2)
        throw EMelomark(QStringLiteral("MaxValueCount must be > 1"));
    m_ring.assign(size_t(n), TValue());
}

void TTimeEstimater::SetModel(int kind)
{
    m_model = kind;
    m_modelSet = true;
}

void TTimeEstimater::Reset()
{
    m_count = 0;
    m_first = TValue();
    m_valueAdded = false;
    m_modelSet = false;
}

void TTimeEstimater::AddValue(double x, double y)
{
    // m_count goes on growing past the capacity and the remainder picks the slot: with 1000 slots,
    // the 1001st sample overwrites slot 0. That is why the very first sample is also kept in
    // m_first.
    m_ring[size_t(m_count) % m_ring.size()] = {x, y};
    if (m_count == 0)
        m_first = {x, y};
    ++m_count;
    m_valueAdded = true;
}

void TTimeEstimater::fit()
{
    const int capacity = int(m_ring.size());
    const int used = std::min(capacity, m_count);
    int n;
    double step;
    // Long series are thinned to m_fitSize samples spread evenly over the ring: 600 stored samples
    // give step 2, so every second one is used.
    if (used >= m_fitSize) {
        n = m_fitSize;
        step = double(used) / m_fitSize;
    } else {
        n = used;
        step = 1;
    }
    // Once the ring is full the oldest sample sits in the slot written next, for example slot 250
    // after 1250 samples.
    const int first = m_count < capacity ? 0 : m_count % capacity;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 0; i < n; ++i) {
        const long long idx = std::llrint(first + i * step) % capacity;
        const TValue& v = m_ring[size_t(idx)];
        sx += v.X;
        sy += v.Y;
        sxy += v.X * v.Y;
        sxx += v.X * v.X;
    }
    // Zero when the x values are all equal: two samples at 0.5 give 2 * 0.5 - 1 * 1 = 0, and the
    // slope would be a division by zero.
    const double denominator = n * sxx - sx * sx;
    if (denominator == 0)
        throw EMelomark(QStringLiteral("No estimate: all samples have the same progress"));
    m_b = (n * sxy - sx * sy) / denominator;
    m_a = (sy - m_b * sx) / n;
    m_valueAdded = false;
    m_modelSet = false;
}

double TTimeEstimater::Evaluate(double x)
{
    if (m_count < 2)
        return 0;
    if (m_valueAdded || m_modelSet)
        fit();
    return m_a + m_b * x;
}

double TTimeEstimater::GetEstimatedTime(double x)
{
    if (m_count == 0 || x == 0)
        return 0;
    const TValue last = m_ring[size_t(m_count - 1) % m_ring.size()];
    const double ratio = last.X / x;
    if (ratio < 0)
        throw EMelomark(QStringLiteral("Invalid value, must be >= 0"));
    // The job is already past x, so the value is interpolated from the samples instead of the
    // line: with a first value of 0 and a newest sample of (1.0, 20), x = 0.5 gives 10.
    if (ratio > 1)
        return m_first.Y + x * (last.Y - m_first.Y) / last.X;
    // Shifts the line's value by a share of the newest sample's distance from the line. The share
    // grows with progress: half of it at 0.5 for x = 1, and all of it when the newest progress
    // reaches x, where the result is the newest value itself.
    return Evaluate(x) + ratio * (last.Y - Evaluate(last.X));
}

double TTimeEstimater::FormatTimeSpan(double elapsed, double total, QString* pattern)
{
    const double m = (total - elapsed) * 1440.0;
    const double p = total == 0 ? 0 : elapsed / total;
    const double elapsedSeconds = elapsed * 86400.0;
    // Divides the row limits below, so early estimates are rounded more coarsely. With 104 seconds
    // (1.73 minutes) left, d = 1 stays under the limit of 5 and shows 104; d = 4 lowers that limit
    // to 1.25, and the next row rounds to 100.
    const double d = (elapsedSeconds > 15 || p > 0.1) ? 1 : (elapsedSeconds > 5 ? 2 : 4);
    struct Row {
        double below;
        int step;
        bool seconds;
    };
    // Limits are in minutes, steps in seconds. The rows must stay in ascending order because the
    // first match wins; beyond the last one the step is 600 seconds.
    static const Row rows[] = {{5, 1, true}, {10, 10, true}, {30, 20, true}, {60, 30, true}, {120, 60, false}, {180, 300, false}};
    int step = 600;
    bool seconds = false;
    for (const Row& r : rows) {
        if (m < r.below / d) {
            step = r.step;
            seconds = r.seconds;
            break;
        }
    }
    if (pattern)
        *pattern = seconds ? QStringLiteral("HH:NN:SS") : QStringLiteral("HH:NN");
    return std::nearbyint(m * 60.0 / step) * step / 86400.0;
}

void TAlbumStatItem::AddArtistId(int id)
{
    // The order is that of text, not of numbers: "10" comes before "9". The binary search relies
    // on it.
    const QString s = QString::number(id);
    auto it = std::lower_bound(ArtistIds.begin(), ArtistIds.end(), s);
    if (it == ArtistIds.end() || *it != s)
        ArtistIds.insert(it, s);
}

void TAlbumStatItem::AddArtist(const QString& name, int tagArtistIndex)
{
    auto it = std::lower_bound(Artists.begin(), Artists.end(), name,
                               [](const QPair<QString, int>& a, const QString& b) { return a.first < b; });
    // A name that is already listed keeps the index it was first added with.
    if (it == Artists.end() || it->first != name)
        Artists.insert(it, qMakePair(name, tagArtistIndex));
}

TAlbumStatList::TAlbumStatList() : m_map(std::make_unique<TCaseInsensitiveWideStringHashMap>(2000)) {}

TAlbumStatList::~TAlbumStatList() = default;

TAlbumStatItem* TAlbumStatList::FindOrAdd(const QString& key)
{
    THashValue v = 0;
    if (m_map->Find(key, v))
        return m_items.at(size_t(v)).get();
    m_items.push_back(std::make_unique<TAlbumStatItem>(key));
    // The map holds the position, not the pointer. Items are allocated singly, so pointers handed
    // out stay valid while the vector grows, until Clear.
    m_map->Add(key, THashValue(m_items.size() - 1));
    return m_items.back().get();
}

void TAlbumStatList::Clear()
{
    m_items.clear();
    m_map->Clear();
}
