// String maps whose buckets come with the first key, are mapped pages when
// large, and go away with Clear: the same answers as a plain hash under
// removals, clears and reuse, for small and large bucket arrays.
#include "core/WideStringHashMap.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every key the map iterates, with its value; fails on a key seen twice.
QHash<QString, THashValue> Contents(const TWideStringHashMap& map)
{
    QHash<QString, THashValue> seen;
    map.IterateMethod(&seen, [](void* user, const QString& key, THashValue value) {
        auto& s = *static_cast<QHash<QString, THashValue>*>(user);
        EXPECT_FALSE(s.contains(key)) << key.toStdString();
        s.insert(key, value);
        return true;
    });
    return seen;
}

} // namespace

// 17 buckets (heap), 5,000 (spread, heap) and 40,000 (spread, mapped pages).
class HashMapReuseSizes : public ::testing::TestWithParam<quint32> {};

TEST_P(HashMapReuseSizes, RemovalsClearsAndReuseAgreeWithQHash)
{
    TWideStringHashMap map(WideCaseSensitiveTraits(), GetParam());
    QHash<QString, THashValue> reference;
    QRandomGenerator rng(GetParam());
    for (int step = 0; step < 30000; ++step) {
        const QString key = QStringLiteral("k%1").arg(rng.bounded(400)) + QString(rng.bounded(4), QChar(u'ä'));
        const int op = rng.bounded(100);
        if (op < 45) {
            map.SetData(key, step);
            reference[key] = step;
        } else if (op < 75) {
            if (reference.contains(key)) {
                ASSERT_EQ(map.Remove(key), reference.take(key));
            } else {
                ASSERT_THROW(map.Remove(key), EJclWideStringHashMapError);
            }
        } else if (op < 76) {
            map.Clear();
            reference.clear();
        } else {
            THashValue v = -1;
            ASSERT_EQ(map.Find(key, v), reference.contains(key));
            if (reference.contains(key)) {
                ASSERT_EQ(v, reference.value(key));
                QString back;
                ASSERT_TRUE(map.FindData(v, back));
                ASSERT_EQ(back, key);
            }
        }
        ASSERT_EQ(map.Count(), reference.size());
        if (step % 997 == 0) {
            ASSERT_EQ(Contents(map), reference);
        }
    }
    ASSERT_EQ(Contents(map), reference);
    // A cleared map answers like a new one and takes keys again.
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_TRUE(Contents(map).isEmpty());
    QString none;
    EXPECT_FALSE(map.FindData(0, none));
    EXPECT_THROW(map.Remove(QStringLiteral("k1")), EJclWideStringHashMapError);
    map.Add(QStringLiteral("k1"), 11);
    EXPECT_EQ(map.GetData(QStringLiteral("k1")), 11);
    EXPECT_EQ(map.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HashMapReuseSizes, ::testing::Values(17u, 5000u, 40000u));

// Many maps made, filled, cleared and dropped (as the import's per-folder
// maps are): no map sees another's keys.
TEST(HashMapReuse, ManyLargeMapsStayApart)
{
    std::vector<std::unique_ptr<TCaseInsensitiveWideStringHashMap>> maps;
    for (int m = 0; m < 6; ++m) {
        maps.push_back(std::make_unique<TCaseInsensitiveWideStringHashMap>(100000));
        for (int k = 0; k < 200; ++k)
            maps.back()->Add(QStringLiteral("map%1 key%2").arg(m).arg(k), m * 1000 + k);
    }
    maps[2]->Clear();
    maps.erase(maps.begin() + 4);
    for (size_t m = 0; m < maps.size(); ++m) {
        const int id = m < 4 ? int(m) : int(m) + 1;
        for (int k = 0; k < 200; ++k) {
            THashValue v = -1;
            const bool found = maps[m]->Find(QStringLiteral("MAP%1 KEY%2").arg(id).arg(k), v);
            if (id == 2) {
                EXPECT_FALSE(found);
            } else {
                ASSERT_TRUE(found);
                EXPECT_EQ(v, id * 1000 + k);
            }
            EXPECT_FALSE(maps[m]->Has(QStringLiteral("map%1 key%2").arg(id == 0 ? 1 : 0).arg(k)));
        }
    }
    maps[2]->Add(QStringLiteral("again"), 5);
    EXPECT_EQ(maps[2]->GetData(QStringLiteral("AGAIN")), 5);
    EXPECT_EQ(maps[2]->Count(), 1);
}
