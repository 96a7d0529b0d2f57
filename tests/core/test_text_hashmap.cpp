/*
 * Checks the string-keyed hash map from its hash functions up to long random runs. Each bucket
 * holds an unbalanced binary tree, so tests pick the bucket count to shape the trees: one bucket
 * puts every key in one tree. Traits passed at creation decide how keys are hashed and compared,
 * and the case-insensitive map brings its own. Add refuses a key that is present, SetData adds or
 * replaces, and Remove hands back the stored value or throws.
 */
#include "core/WideStringHashMap.h"

#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

TEST(WideStringHashMap, ElfHashMatchesTheObjectFileFormat)
{
    // Reference values worked out by hand from the ELF definition.
    EXPECT_EQ(WideDataHash("", 0), 0u);
    EXPECT_EQ(WideDataHash("a", 1), 0x61u);
    // Each step shifts the hash left by 4 bits and adds the next byte: 0x61 becomes 0x610, plus
    // 0x62 gives 0x672.
    EXPECT_EQ(WideDataHash("ab", 2), 0x672u);
    // Long input: every step keeps the result within 28 bits.
    const QByteArray many(10000, char(0xFF));
    EXPECT_LT(WideDataHash(many.constData(), size_t(many.size())), 1u << 28);
    // UTF-16 code units, low byte first.
    const char bytes[] = {'a', 0, 'b', 0};
    EXPECT_EQ(WideStrHash(QStringLiteral("ab")), WideDataHash(bytes, 4));
    EXPECT_EQ(WideTextHash(QStringLiteral("ab")), WideStrHash(QStringLiteral("AB")));
    // The upper-cased key counts only as many code units as the key had.
    EXPECT_EQ(WideTextHash(QString::fromUtf8("ß")), WideStrHash(QStringLiteral("S")));
}

TEST(WideStringHashMap, AbsentKeysAndDuplicates)
{
    TWideStringHashMap map(WideCaseSensitiveTraits(), 17);
    // An absent key reads as 0, the same as a stored 0, so callers that may store 0 need Has or
    // Find.
    EXPECT_EQ(map.GetData(QStringLiteral("x")), 0);
    THashValue v = 99;
    EXPECT_FALSE(map.Find(QStringLiteral("x"), v));
    EXPECT_EQ(v, 99);                               // untouched
    map.Add(QStringLiteral("zero"), 0);
    EXPECT_TRUE(map.Has(QStringLiteral("zero")));   // a stored 0 is told apart by Has/Find
    EXPECT_TRUE(map.Find(QStringLiteral("zero"), v));
    EXPECT_EQ(v, 0);

    map.Add(QStringLiteral("a"), 1);
    // Caught by hand because EXPECT_THROW checks only the type, and the message must name the key.
    // FAIL leaves the test if nothing is thrown.
    try {
        map.Add(QStringLiteral("a"), 2);
        FAIL() << "duplicate Add did not raise";
    } catch (const EJclWideStringHashMapError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Duplicate hash list entry: a"));
    }
    map.SetData(QStringLiteral("a"), 3);
    map.SetData(QStringLiteral("a"), 4);
    EXPECT_EQ(map.GetData(QStringLiteral("a")), 4);
    // The refused Add and both SetData calls left one entry for "a", so with "zero" there are two.
    EXPECT_EQ(map.Count(), 2);
    EXPECT_FALSE(map.Has(QStringLiteral("A")));     // case-sensitive
    try {
        map.Remove(QStringLiteral("nothing"));
        FAIL() << "Remove of an absent key did not raise";
    } catch (const EJclWideStringHashMapError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tried to remove invalid node: nothing"));
    }
    EXPECT_EQ(map.Remove(QStringLiteral("a")), 4);
    EXPECT_EQ(map.Count(), 1);
}

// A map gets its buckets with its first key: everything a map without keys
// answers, and the first keys of a large and of a case-blind map.
TEST(WideStringHashMap, MapsBeforeTheirFirstKey)
{
    TWideStringHashMap map(WideCaseSensitiveTraits(), 100000);
    THashValue v = 7;
    EXPECT_FALSE(map.Has(QStringLiteral("x")));
    EXPECT_FALSE(map.Find(QStringLiteral("x"), v));
    EXPECT_EQ(map.GetData(QStringLiteral("x")), 0);
    // Both walks count into the same variable through the user pointer, so a single call from
    // either one would show.
    int visited = 0;
    map.Iterate(&visited, [](void* user, const QString&, THashValue) {
        ++*static_cast<int*>(user);
        return true;
    });
    map.IterateMethod(&visited, [](void* user, const QString&, THashValue) {
        ++*static_cast<int*>(user);
        return true;
    });
    EXPECT_EQ(visited, 0);
    EXPECT_THROW(map.Remove(QStringLiteral("x")), EJclWideStringHashMapError);
    // Clearing must also work while there are no buckets yet, and the map must still take its
    // first key afterwards.
    map.Clear();
    map.Add(QStringLiteral("a"), 1);
    map.SetData(QStringLiteral("b"), 2);
    EXPECT_EQ(map.GetData(QStringLiteral("a")), 1);
    EXPECT_EQ(map.GetData(QStringLiteral("b")), 2);
    map.Clear();
    EXPECT_FALSE(map.Has(QStringLiteral("a")));
    map.Add(QStringLiteral("a"), 3);
    EXPECT_EQ(map.GetData(QStringLiteral("a")), 3);

    TCaseInsensitiveWideStringHashMap blind(100000);
    EXPECT_FALSE(blind.Has(QStringLiteral("Köln")));
    blind.SetData(QStringLiteral("Köln"), 5);
    EXPECT_EQ(blind.GetData(QStringLiteral("KÖLN")), 5);
}

TEST(WideStringHashMap, CreationRules)
{
    // Makes sure that something is thrown. The try block below only checks the message and would
    // pass silently without an exception.
    EXPECT_THROW(TWideStringHashMap(nullptr, 10), EMelomark);
    try {
        TWideStringHashMap m(nullptr, 10);
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("HashList must have traits"));
    }
    // Zero buckets: taken as one.
    TWideStringHashMap empty(WideCaseSensitiveTraits(), 0);
    EXPECT_EQ(empty.HashSize(), 1u);
    empty.Add(QStringLiteral("k"), 5);
    EXPECT_EQ(empty.GetData(QStringLiteral("k")), 5);
}

TEST(WideStringHashMap, CaseInsensitiveMap)
{
    TCaseInsensitiveWideStringHashMap map(100);
    map.Add(QStringLiteral("abc"), 7);
    EXPECT_TRUE(map.Has(QStringLiteral("ABC")));
    EXPECT_EQ(map.GetData(QStringLiteral("aBc")), 7);
    EXPECT_THROW(map.Add(QStringLiteral("ABC"), 1), EJclWideStringHashMapError);

    TCaseInsensitiveWideStringHashMap set(100);
    set.SetData(QStringLiteral("abc"), 1);
    // One entry per key: counting it twice would hand owned values out twice.
    EXPECT_EQ(set.Count(), 1);
    set.SetData(QStringLiteral("ABC"), 2);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.GetData(QStringLiteral("abc")), 2);
    EXPECT_EQ(set.Remove(QStringLiteral("abc")), 2);
    EXPECT_EQ(set.Count(), 0);
    QString key;
    // In an empty map the search by value throws, while in a map with keys a value that isn't
    // there just answers false, as IterationOrderAndStop shows.
    EXPECT_THROW(set.FindData(1, key), EJclWideStringHashMapError);

    // Upper-casing follows Qt: ß and SS are the same key.
    map.Add(QString::fromUtf8("Straße"), 9);
    EXPECT_EQ(map.GetData(QStringLiteral("STRASSE")), 9);
}

TEST(WideStringHashMap, RemovalInAnyOrderKeepsTheRestFindable)
{
    // Few buckets so that the trees are deep and both deletion strategies
    // meet nodes with zero, one and two children.
    for (quint32 buckets : {1u, 3u, 101u}) {
        for (int seed = 1; seed <= 20; ++seed) {
            // Fixed seeds make a failure repeatable: three bucket counts with 20 seeds each give
            // 60 runs.
            QRandomGenerator rng(seed);
            TWideStringHashMap map(WideCaseSensitiveTraits(), buckets);
            std::vector<QString> keys;
            for (int i = 0; i < 300; ++i)
                keys.push_back(QStringLiteral("key%1").arg(rng.bounded(100000)));
            // Random numbers can repeat and Add throws on a duplicate, so repeats are dropped
            // first; std::unique finds only neighbours, hence the sort. The shuffle then undoes
            // the order, which would otherwise turn each tree into a chain.
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
            for (size_t i = 0; i < keys.size(); ++i)
                map.Add(keys[i], THashValue(i + 1));
            std::vector<size_t> order(keys.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Removal follows its own shuffle, independent of the order of insertion, so nodes go
            // from the root, the middle and the leaves. Values are index + 1, which lets Remove's
            // answer prove that the right node went.
            std::shuffle(order.begin(), order.end(), std::mt19937(seed * 7));
            std::vector<bool> removed(keys.size(), false);
            for (size_t n = 0; n < order.size(); ++n) {
                const size_t k = order[n];
                ASSERT_EQ(map.Remove(keys[k]), THashValue(k + 1));
                removed[k] = true;
                ASSERT_EQ(map.Count(), int(keys.size() - n - 1));
                // Looking up every key after every removal would be slow, so it is done at each
                // 17th removal and after the last four. With 300 keys the latter are n = 296 to
                // 299, where the trees are almost empty.
                if (n % 17 == 0 || n + 5 > order.size()) {
                    for (size_t j = 0; j < keys.size(); ++j)
                        ASSERT_EQ(map.Has(keys[j]), !removed[j]) << keys[j].toStdString();
                }
            }
        }
    }
}

TEST(WideStringHashMap, IterationOrderAndStop)
{
    TWideStringHashMap map(WideCaseSensitiveTraits(), 1);
    // One bucket: pre-order starts at the root, the first key added.
    map.Add(QStringLiteral("b"), 2);
    map.Add(QStringLiteral("a"), 1);
    map.Add(QStringLiteral("c"), 3);
    QStringList seen;
    // IterateMethod takes a lambda with captures, so the user pointer can stay null; the Iterate
    // call further down passes its state through that pointer instead.
    map.IterateMethod(nullptr, [&](void*, const QString& k, THashValue) { seen << k; return true; });
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.first(), QStringLiteral("b"));
    // Only the root's place is checked above; sorting keeps the test independent of the order in
    // which its children come.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
    seen.clear();
    int calls = 0;
    // The first call answers 1 < 2, true, and the second 2 < 2, false, so the third key is never
    // visited.
    map.IterateMethod(nullptr, [&](void*, const QString&, THashValue) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);   // stops as soon as the callback answers false
    int sum = 0;
    map.Iterate(&sum, [](void* user, const QString&, THashValue v) { *static_cast<int*>(user) += int(v); return true; });
    EXPECT_EQ(sum, 6);
    QString key;
    // Searches by value and fills in the key, the reverse of GetData.
    EXPECT_TRUE(map.FindData(3, key));
    EXPECT_EQ(key, QStringLiteral("c"));
    EXPECT_FALSE(map.FindData(42, key));
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_FALSE(map.Has(QStringLiteral("b")));
    map.Add(QStringLiteral("b"), 5);   // usable after Clear
    EXPECT_EQ(map.GetData(QStringLiteral("b")), 5);
}

TEST(WideStringHashMap, SortedKeysInOneBucketDoNotExhaustTheStack)
{
    // Keys in order make the unbalanced tree a chain; walking and clearing it
    // must not recurse once per node.
    TWideStringHashMap map(WideCaseSensitiveTraits(), 1);
    // Padding to six digits, 000000 to 004999, makes text order equal to number order. Without it
    // "10" would sort before "2" and the tree would not be a plain chain.
    for (int i = 0; i < 5000; ++i)
        map.Add(QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), i);
    int n = 0;
    map.IterateMethod(nullptr, [&](void*, const QString&, THashValue) { ++n; return true; });
    EXPECT_EQ(n, 5000);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
}

TEST(WideStringHashMap, AgreesWithQHashUnderRandomOperations)
{
    TCaseInsensitiveWideStringHashMap map(257);
    QHash<QString, THashValue> reference;
    QRandomGenerator rng(99);
    // Eight letters are four once case is ignored, so keys of one to three letters give at most 4
    // + 16 + 64 = 84 different entries. Over 20000 steps replacements, removals and re-adding
    // therefore happen often.
    const QString letters = QString::fromUtf8("aAbBcCäÄ");
    for (int step = 0; step < 20000; ++step) {
        QString key;
        for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i)
            key += letters.at(rng.bounded(letters.size()));
        // QHash compares case-sensitively, so the reference is keyed by the upper-cased text while
        // the map gets the key as it was drawn.
        const QString upper = key.toUpper();
        switch (rng.bounded(3)) {
        case 0:
            map.SetData(key, step);
            reference[upper] = step;
            break;
        case 1:
            if (reference.contains(upper)) {
                // take removes the entry from the reference as it returns the value, which keeps
                // both sides in step.
                ASSERT_EQ(map.Remove(key), reference.take(upper));
            } else {
                ASSERT_THROW(map.Remove(key), EJclWideStringHashMapError);
            }
            break;
        default:
            // Absent keys must give 0 on both sides, hence the explicit default.
            ASSERT_EQ(map.GetData(key), reference.value(upper, 0));
        }
        // Checked after every kind of step: replacing a value, a refused Remove and a lookup must
        // leave the count as it was.
        ASSERT_EQ(map.Count(), reference.size());
    }
}
