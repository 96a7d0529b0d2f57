// Bit lists and id-addressed bit lists: counts, word-wise algebra, the
// spare bits of the last word and the shared numbering of a family.
#include "core/Errors.h"
#include "explorer/BitList.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(BitList, SingleBitOperationsKeepTheCountExact)
{
    TBitList b(100);
    EXPECT_EQ(b.WordCount(), 4u);
    b.SetBit(3);
    b.SetBit(3);
    b.SetBit(40);
    EXPECT_EQ(b.Count(), 2);
    b.ClearBit(5);
    b.ClearBit(40);
    b.ClearBit(40);
    EXPECT_EQ(b.Count(), 1);
    b.SetBit(17);
    b.SetBit(40);
    EXPECT_EQ(b.GetAsText(), QStringLiteral("3,17,40"));
    quint32 first = 99;
    EXPECT_TRUE(b.FindFirst(first));
    EXPECT_EQ(first, 3u);
    QStringList strings;
    b.GetStrings(strings);
    EXPECT_EQ(strings, QStringList({"3", "17", "40"}));
    b.ClearAll();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.GetAsText(), QString());
    first = 99;
    EXPECT_FALSE(b.FindFirst(first));
    EXPECT_EQ(first, 99u);
}

TEST(BitList, SpareBitsOfTheLastWord)
{
    TBitList b(10000);
    EXPECT_EQ(b.WordCount(), 313u);
    b.SetBit(10010);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_FALSE(b.GetBit(10010));
    b.SetBit(10000);
    EXPECT_TRUE(b.GetBit(10000));
    QList<quint32> list;
    b.GetList(list);
    EXPECT_EQ(list, QList<quint32>({10000, 10010}));
    // Outside the words: nothing happens.
    b.SetBit(10016);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_FALSE(b.GetBit(20000));
}

TEST(BitList, WordWiseOperationsRecountOnce)
{
    struct Case {
        const char* name;
        bool (TBitList::*op)(TBitList&);
        const char* text;
    };
    const Case cases[] = {
        {"and", &TBitList::AndBits, "2"},
        {"or", &TBitList::OrBits, "1,2,3"},
        {"andnot", &TBitList::AndNotBits, "1"},
        {"assign", &TBitList::AssignBits, "2,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitList a(64), b(64);
        a.SetBit(1);
        a.SetBit(2);
        b.SetBit(2);
        b.SetBit(3);
        EXPECT_TRUE((a.*c.op)(b));
        EXPECT_EQ(a.GetAsText(), QString::fromLatin1(c.text));
        EXPECT_EQ(a.Count(), int(QString::fromLatin1(c.text).split(',').size()));
        // Different word counts: refused, nothing changed.
        TBitList small(100), large(10000);
        small.SetBit(5);
        EXPECT_FALSE((small.*c.op)(large));
        EXPECT_EQ(small.GetAsText(), QStringLiteral("5"));
    }
}

TEST(IndexedBitList, FamilySharesTheNumbering)
{
    TIndexedBitList owner(10000);
    TIndexedBitList sharer(10000, &owner);
    // A mere test maps the id.
    EXPECT_FALSE(owner.GetBit(777));
    EXPECT_EQ(sharer.IndexOf(777), 0u);
    owner.IncludeValue(500);
    owner.IncludeValue(7);
    owner.IncludeValue(42);
    EXPECT_EQ(sharer.IndexOf(42), 3u);
    QList<quint32> ids;
    owner.GetList(ids);
    EXPECT_EQ(ids, QList<quint32>({500, 7, 42}));
    EXPECT_EQ(owner.GetAsText(), QStringLiteral("500,7,42"));
    sharer.IncludeValue(7);
    EXPECT_TRUE(owner.AndBits(sharer));
    EXPECT_EQ(owner.GetAsText(), QStringLiteral("7"));
    int data = 5;
    sharer.IncludeValueWithData(9, &data);
    EXPECT_EQ(owner.GetData(9), &data);
    quint32 bit = 0;
    EXPECT_THROW(owner.FindFirst(bit), EMelomark);
    QStringList strings;
    EXPECT_THROW(owner.GetStrings(strings), EMelomark);
    // The owner's reset forgets the ids of the whole family.
    owner.ClearAll();
    sharer.ClearAll();
    EXPECT_EQ(sharer.IndexOf(123), 0u);
}

TEST(IndexedBitList, AFullFamilyRaisesAClearError)
{
    TIndexedBitList owner(100);
    for (quint32 id = 0; id < TIndexedBitList::MaxIds; ++id)
        owner.IndexOf(id);
    EXPECT_EQ(owner.MappedCount(), TIndexedBitList::MaxIds);
    EXPECT_NO_THROW(owner.IndexOf(17));
    try {
        owner.IndexOf(TIndexedBitList::MaxIds + 5);
        FAIL() << "no error";
    } catch (const EMelomark& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("full")), -1);
    }
}

// Small ids and very large ids share one first-come numbering, and an
// owner's reset forgets both.
TEST(IndexedBitList, SmallAndLargeIdsShareTheNumbering)
{
    TIndexedBitList owner(100);
    const quint32 ids[] = {5, 4000000000u, 0, 1u << 22, (1u << 22) - 1, 5, 4000000000u};
    const quint32 expected[] = {0, 1, 2, 3, 4, 0, 1};
    for (size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(owner.IndexOf(ids[i]), expected[i]);
    }
    owner.IncludeValue(4000000000u);
    owner.IncludeValue(0);
    EXPECT_EQ(owner.GetAsText(), QStringLiteral("4000000000,0"));
    owner.ClearAll();
    EXPECT_EQ(owner.IndexOf(4000000000u), 0u);
    EXPECT_EQ(owner.IndexOf(5), 1u);
    EXPECT_EQ(owner.MappedCount(), 2u);
}

// The probe numbers new ids only while their index could still hold a bit
// of the list (32 bits a word); known ids keep answering their index.
TEST(IndexedBitList, ProbeNumbersOnlyWhileThereIsRoom)
{
    TIndexedBitList owner(40);  // two words: indexes 0..63
    TIndexedBitList sharer(40, &owner);
    for (quint32 id = 100; id < 164; ++id)
        EXPECT_EQ(sharer.IndexOfWhileRoom(id), qint64(id - 100));
    EXPECT_EQ(sharer.IndexOfWhileRoom(7), -1);
    EXPECT_EQ(owner.MappedCount(), 64u);
    EXPECT_EQ(sharer.IndexOfWhileRoom(163), 63);
    // The index beyond Size reads false, as GetBit does.
    sharer.SetBit(63);
    EXPECT_FALSE(sharer.TestIndex(63));
    sharer.SetBit(40);
    EXPECT_TRUE(sharer.TestIndex(40));
    int data = 1;
    sharer.SetDataSlot(40, &data);
    EXPECT_EQ(owner.GetData(140), &data);
    // IndexOf still numbers past the room.
    EXPECT_EQ(owner.IndexOf(7), 64u);
}

// The lookup takes the bits of an earlier walk again while the family's
// version stands: every new id, changed data slot and reset moves it on,
// and nothing else does.
TEST(IndexedBitList, FamilyVersionMovesOnEveryChangeOnly)
{
    TIndexedBitList owner(64);
    TIndexedBitList sharer(64, &owner);
    int a = 1, b = 2;
    quint64 v = owner.FamilyVersion();
    sharer.IndexOf(5);
    EXPECT_GT(owner.FamilyVersion(), v);
    v = owner.FamilyVersion();
    sharer.IndexOf(5);
    sharer.IncludeValue(5);
    EXPECT_EQ(owner.FamilyVersion(), v) << "known id";
    sharer.SetDataSlot(0, &a);
    EXPECT_GT(owner.FamilyVersion(), v);
    v = owner.FamilyVersion();
    sharer.SetDataSlot(0, &a);
    owner.IncludeValueWithData(5, &a);
    EXPECT_EQ(owner.FamilyVersion(), v) << "same data";
    owner.IncludeValueWithData(5, &b);
    EXPECT_GT(sharer.FamilyVersion(), v);
    v = owner.FamilyVersion();
    owner.ClearAll();
    EXPECT_GT(sharer.FamilyVersion(), v);
}

} // namespace
