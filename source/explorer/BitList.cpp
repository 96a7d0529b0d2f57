/*
 * Keeps sets of numbers as bits in 32-bit words and combines whole sets word by word. Single-bit
 * changes keep the count current, while the combining methods mark it stale and Count() recounts
 * on demand. The indexed list first turns an id into a bit index through the numbering its family
 * shares, then uses the base methods on that index. Two indexed lists can therefore be combined
 * meaningfully only while they share a family, which the combining methods do not check.
 */
#include "BitList.h"

#include "core/Errors.h"

#include <QHash>

#include <algorithm>

#include <bit>
#include <cmath>

// Rounds up to whole words: size 33 gives 2 words, size 0 none. A double holds every 32-bit value
// exactly, so the rounding is exact up to the largest size.
TBitList::TBitList(quint32 size)
    : m_size(size), m_wordCount(quint32(std::ceil(double(size) / 32.0)))
{
    m_bits.assign(m_wordCount, 0);
}

int TBitList::Count()
{
    if (m_countStale) {
        int n = 0;
        for (quint32 w : m_bits)
            n += std::popcount(w);
        m_setCount = n;
        m_countStale = false;
    }
    return m_setCount;
}

// A bit beyond the last word is ignored. The count moves only when the bit really changes, so
// setting it twice counts once.
void TBitList::SetBit(quint32 bit)
{
    const quint32 word = bit / 32;
    const quint32 mask = 1u << (bit % 32);
    if (word < m_wordCount && !(m_bits[word] & mask)) {
        m_bits[word] |= mask;
        ++m_setCount;
    }
}

void TBitList::ClearBit(quint32 bit)
{
    const quint32 word = bit / 32;
    const quint32 mask = 1u << (bit % 32);
    if (word < m_wordCount && (m_bits[word] & mask)) {
        m_bits[word] &= ~mask;
        --m_setCount;
    }
}

void TBitList::ClearAll()
{
    std::fill(m_bits.begin(), m_bits.end(), 0u);
    m_setCount = 0;
    m_countStale = false;
}

bool TBitList::GetBit(quint32 bit)
{
    const quint32 word = bit / 32;
    if (bit > m_size || word >= m_wordCount)
        return false;
    return m_bits[word] & (1u << (bit % 32));
}

// Leaves bit untouched when the set is empty. With word 0 empty and word 1 equal to 8, the answer
// is 32 + 3 = 35.
bool TBitList::FindFirst(quint32& bit)
{
    for (quint32 w = 0; w < m_wordCount; ++w)
        if (m_bits[w]) {
            bit = w * 32 + quint32(std::countr_zero(m_bits[w]));
            return true;
        }
    return false;
}

void TBitList::GetList(QList<quint32>& list)
{
    // Written in place: an append per bit is a call that the compiler may
    // keep out of line, and lists of 10,000 bits are common.
    qsizetype n = 0;
    for (quint32 w : m_bits)
        n += std::popcount(w);
    list.resize(n);
    quint32* out = list.data();
    for (quint32 w = 0; w < m_wordCount; ++w) {
        quint32 v = m_bits[w];
        while (v) {
            *out++ = w * 32 + quint32(std::countr_zero(v));
            // Clears the lowest set bit, binary 1100 to 1000, so the numbers come out ascending.
            v &= v - 1;
        }
    }
}

QString TBitList::GetAsText()
{
    QList<quint32> list;
    // The qualified call bypasses the virtual GetList, so this method deals in bit numbers, never
    // in ids.
    TBitList::GetList(list);
    QStringList parts;
    parts.reserve(list.size());
    for (quint32 b : list)
        parts << QString::number(b);
    return parts.join(QLatin1Char(','));
}

void TBitList::GetStrings(QStringList& list)
{
    QList<quint32> bits;
    TBitList::GetList(bits);
    list.clear();
    list.reserve(bits.size());
    for (quint32 b : bits)
        list << QString::number(b);
}

bool TBitList::AssignBits(TBitList& other)
{
    if (other.m_wordCount != m_wordCount)
        return false;
    m_bits = other.m_bits;
    // Count() may refresh the cache of other, which is why other is not const.
    m_setCount = other.Count();
    m_countStale = false;
    return true;
}

bool TBitList::AndBits(TBitList& other)
{
    if (other.m_wordCount != m_wordCount)
        return false;
    for (quint32 w = 0; w < m_wordCount; ++w)
        m_bits[w] &= other.m_bits[w];
    m_countStale = true;
    return true;
}

bool TBitList::OrBits(TBitList& other)
{
    if (other.m_wordCount != m_wordCount)
        return false;
    for (quint32 w = 0; w < m_wordCount; ++w)
        m_bits[w] |= other.m_bits[w];
    m_countStale = true;
    return true;
}

bool TBitList::AndNotBits(TBitList& other)
{
    if (other.m_wordCount != m_wordCount)
        return false;
    for (quint32 w = 0; w < m_wordCount; ++w)
        m_bits[w] &= ~other.m_bits[w];
    m_countStale = true;
    return true;
}

// ---- indexed lists -------------------------------------------------------------

quint32 TIndexedBitList::TFamily::AddSlow(quint32 id)
{
    const quint32 index = quint32(IdOfIndex.size());
    // Checked before anything is changed, so a full family stays as it was.
    if (index >= MaxIds)
        throw EMelomark(QStringLiteral("The id list is full: more than %1 ids (id %2)").arg(MaxIds).arg(id));
    if (id < DenseIds) {
        // Grows by half or up to the id, whichever is more, but never past DenseIds; new cells
        // hold -1. From 1000 cells, id 1200 gives 1500 cells and id 5000 gives 5001.
        if (id >= Dense.size())
            Dense.resize(std::min<size_t>(DenseIds, std::max<size_t>(size_t(id) + 1, Dense.size() + Dense.size() / 2)), -1);
        Dense[id] = qint32(index);
    } else {
        Sparse.insert(id, index);
    }
    IdOfIndex.push_back(id);
    DataOfIndex.push_back(nullptr);
    ++Version;
    return index;
}

qint64 TIndexedBitList::TFamily::FindSparse(quint32 id) const
{
    const auto it = Sparse.constFind(id);
    return it == Sparse.constEnd() ? -1 : qint64(it.value());
}

void TIndexedBitList::TFamily::Clear()
{
    // Resets only the cells in use and keeps the array's size; it needs IdOfIndex, so that is
    // emptied afterwards. Version moves on instead of restarting, so an earlier version number
    // does not match again.
    for (quint32 id : IdOfIndex)
        if (id < Dense.size())
            Dense[id] = -1;
    Sparse.clear();
    IdOfIndex.clear();
    DataOfIndex.clear();
    ++Version;
}

TIndexedBitList::TIndexedBitList(quint32 capacity)
    : TIndexedBitList(capacity, nullptr)
{
}

TIndexedBitList::TIndexedBitList(quint32 capacity, TIndexedBitList* master)
    : TBitList(capacity)
{
    if (!master) {
        m_family = std::make_shared<TFamily>();
        return;
    }
    m_master = master;
    m_family = master->m_family;
}

// The index may lie beyond this list's words when the family has numbered more ids than the list
// holds; the bit is then dropped, but the index is still returned.
quint32 TIndexedBitList::IncludeValue(quint32 id)
{
    const quint32 index = IndexOf(id);
    TBitList::SetBit(index);
    return index;
}

// The slot belongs to the family, so the data is seen through all its lists and replaces what was
// stored for this id.
void TIndexedBitList::IncludeValueWithData(quint32 id, void* data)
{
    SetDataSlot(IncludeValue(id), data);
}

// Numbers an id the family does not know yet and then gives null; GetDataByIndex numbers nothing.
void* TIndexedBitList::GetData(quint32 id) { return m_family->DataOfIndex[IndexOf(id)]; }

void* TIndexedBitList::GetDataByIndex(quint32 index) const
{
    return index < m_family->DataOfIndex.size() ? m_family->DataOfIndex[index] : nullptr;
}

// The family is freed when the last list holding it lets go. Calls that need the numbering,
// ClearAll among them, must not follow.
void TIndexedBitList::ReleaseIndex()
{
    m_family.reset();
    m_master = nullptr;
}

// Takes an id, whereas SetBit has no override here and takes a bit index.
void TIndexedBitList::ClearBit(quint32 id) { TBitList::ClearBit(IndexOf(id)); }

// An owner also resets the numbering. Other lists of the family keep their bits, whose indexes are
// then given to new ids, so clear those lists as well.
void TIndexedBitList::ClearAll()
{
    TBitList::ClearAll();
    if (IsOwner())
        m_family->Clear();
}

bool TIndexedBitList::GetBit(quint32 id) { return TBitList::GetBit(IndexOf(id)); }

bool TIndexedBitList::FindFirst(quint32&) { throw EMelomark(QStringLiteral("Not implemented")); }

void TIndexedBitList::GetStrings(QStringList&) { throw EMelomark(QStringLiteral("Not implemented")); }

// The order is that of the numbering, not of the ids: if 900 was numbered before 5, the list is
// 900, 5. An index without an id stays as it is.
void TIndexedBitList::GetList(QList<quint32>& list)
{
    TBitList::GetList(list);
    const TFamily& f = *m_family;
    for (quint32& v : list)
        v = v < f.IdOfIndex.size() ? f.IdOfIndex[v] : v;
}

QString TIndexedBitList::GetAsText()
{
    QList<quint32> list;
    GetList(list);
    QString text;
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(list.at(i));
    }
    return text;
}

// The bits are indexes into the other list's numbering, so its family is taken over with them, and
// this list is no longer an owner. A plain TBitList leaves the family unchanged.
bool TIndexedBitList::AssignBits(TBitList& other)
{
    auto* indexed = dynamic_cast<TIndexedBitList*>(&other);
    if (indexed && indexed != this) {
        m_family = indexed->m_family;
        m_master = indexed;
    }
    return TBitList::AssignBits(other);
}
