#pragma once
// Fast sets of library ids for the type-ahead index and the library
// synchronisation. TBitList is a bit set of a size fixed at creation, held in
// 32-bit words, with a cached count. TIndexedBitList addresses bits by
// arbitrary 32-bit ids: each new id gets the next free bit index, and the
// lists of one family share that numbering, so that their bits combine word
// by word.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <bit>
#include <memory>
#include <vector>

class TBitList {
public:
    explicit TBitList(quint32 size);
    virtual ~TBitList() = default;
    TBitList(const TBitList&) = delete;
    TBitList& operator=(const TBitList&) = delete;

    int Count();
    // Clears every bit set in other; false (nothing changed) for another word count.
    bool AndNotBits(TBitList& other);

    virtual void SetBit(quint32 bit);
    virtual void ClearBit(quint32 bit);
    virtual void ClearAll();
    virtual bool GetBit(quint32 bit);
    virtual bool FindFirst(quint32& bit);
    virtual QString GetAsText();
    virtual void GetStrings(QStringList& list);
    virtual void GetList(QList<quint32>& list);
    virtual bool AssignBits(TBitList& other);
    virtual bool AndBits(TBitList& other);
    virtual bool OrBits(TBitList& other);

    quint32 Size() const { return m_size; }
    quint32 WordCount() const { return m_wordCount; }

    // SetBit of the base list, inline for the lookup's hot loops.
    void SetRaw(quint32 bit)
    {
        const quint32 word = bit / 32;
        const quint32 mask = 1u << (bit % 32);
        if (word < m_wordCount && !(m_bits[word] & mask)) {
            m_bits[word] |= mask;
            ++m_setCount;
        }
    }
    // ClearBit of the base list, inline.
    void ClearRaw(quint32 bit)
    {
        const quint32 word = bit / 32;
        const quint32 mask = 1u << (bit % 32);
        if (word < m_wordCount && (m_bits[word] & mask)) {
            m_bits[word] &= ~mask;
            --m_setCount;
        }
    }
    // Calls f(bit) for every set bit, ascending; then descending. Each word
    // is read once, so f may change the bit it is given.
    template <typename F>
    void ForEachBit(F f) const
    {
        for (quint32 w = 0; w < m_wordCount; ++w)
            for (quint32 v = m_bits[w]; v; v &= v - 1)
                f(w * 32 + quint32(std::countr_zero(v)));
    }
    template <typename F>
    void ForEachBitDown(F f) const
    {
        for (quint32 w = m_wordCount; w-- > 0;)
            for (quint32 v = m_bits[w]; v;) {
                const quint32 b = 31 - quint32(std::countl_zero(v));
                v &= ~(1u << b);
                f(w * 32 + b);
            }
    }
    // Clears every set bit for which keep(bit) answers false, in ascending order.
    template <typename Keep>
    void KeepBits(Keep keep)
    {
        int cleared = 0;
        for (quint32 w = 0; w < m_wordCount; ++w) {
            quint32 v = m_bits[w];
            while (v) {
                const quint32 low = v & (0u - v);
                v ^= low;
                if (!keep(w * 32 + quint32(std::countr_zero(low)))) {
                    m_bits[w] &= ~low;
                    ++cleared;
                }
            }
        }
        if (m_countStale)
            return;
        m_setCount -= cleared;
    }

protected:
    std::vector<quint32> m_bits;
    quint32 m_size;
    quint32 m_wordCount;
    int m_setCount = 0;
    bool m_countStale = false;
};

class TIndexedBitList : public TBitList {
public:
    // The most ids one family maps between two resets.
    static constexpr quint32 MaxIds = 500001;

    // The owner of a new family.
    explicit TIndexedBitList(quint32 capacity);
    // A list of the family of master (a new family when master is null).
    TIndexedBitList(quint32 capacity, TIndexedBitList* master);

    // The bit index of id; a new id gets the next free index. Raises
    // EMelomark when the family already holds MaxIds ids.
    quint32 IndexOf(quint32 id)
    {
        const qint64 found = m_family->Find(id);
        return found >= 0 ? quint32(found) : m_family->Add(id);
    }
    // As IndexOf while a new index would still fall inside this list's
    // words; once the family has numbered that many ids, an id not yet
    // numbered answers -1 and stays unnumbered (it could never hold a bit).
    qint64 IndexOfWhileRoom(quint32 id)
    {
        const qint64 found = m_family->Find(id);
        if (found >= 0)
            return found;
        if (m_family->IdOfIndex.size() >= size_t(m_wordCount) * 32)
            return -1;
        return m_family->Add(id);
    }
    // The bit index the family gave id, -1 while it has none (numbers nothing).
    qint64 MappedIndex(quint32 id) const { return m_family->Find(id); }
    // The id a bit index stands for (no range check).
    quint32 IdAt(quint32 index) const { return m_family->IdOfIndex[index]; }
    // The data slot of a bit index (no range check).
    void* DataSlot(quint32 index) const { return m_family->DataOfIndex[index]; }
    void SetDataSlot(quint32 index, void* data)
    {
        void*& slot = m_family->DataOfIndex[index];
        if (slot != data) {
            slot = data;
            ++m_family->Version;
        }
    }
    // Moves on whenever the family numbers a new id, changes a data slot
    // or is cleared: equal versions mean equal numbering and data.
    quint64 FamilyVersion() const { return m_family->Version; }
    // The raw bit of an index, read as GetBit of the base list does.
    bool TestIndex(quint32 index) const
    {
        return index <= m_size && index / 32 < m_wordCount && (m_bits[index / 32] & (1u << (index % 32)));
    }
    quint32 IncludeValue(quint32 id);
    void IncludeValueWithData(quint32 id, void* data);
    void* GetData(quint32 id);
    void* GetDataByIndex(quint32 index) const;
    void GetIndexList(QList<quint32>& list) { TBitList::GetList(list); }
    void ClearIndex(quint32 index) { TBitList::ClearBit(index); }
    // Leaves the family structures (an owner frees its own).
    void ReleaseIndex();
    bool IsOwner() const { return m_master == nullptr; }
    // Ids mapped by the family so far.
    quint32 MappedCount() const { return quint32(m_family->IdOfIndex.size()); }

    void ClearBit(quint32 id) override;
    void ClearAll() override;
    bool GetBit(quint32 id) override;
    bool FindFirst(quint32& bit) override;
    QString GetAsText() override;
    void GetStrings(QStringList& list) override;
    void GetList(QList<quint32>& list) override;
    bool AssignBits(TBitList& other) override;

private:
    // The numbering one family shares, with the same first-come numbering
    // as per-bucket trees would give: ids below DenseIds are looked up in a
    // plain array (library ids are row ids, small and dense), larger ones in
    // a hash.
    struct TFamily {
        static constexpr quint32 DenseIds = 1u << 22;
        std::vector<qint32> Dense;  // id -> index, -1 none
        QHash<quint32, quint32> Sparse;
        std::vector<quint32> IdOfIndex;
        std::vector<void*> DataOfIndex;
        quint64 Version = 0;

        qint64 Find(quint32 id) const
        {
            if (id < Dense.size())
                return Dense[id];
            return id < DenseIds ? -1 : FindSparse(id);
        }
        qint64 FindSparse(quint32 id) const;
        // Inline for the common case of a small id with room in the arrays.
        quint32 Add(quint32 id)
        {
            const quint32 index = quint32(IdOfIndex.size());
            if (index >= MaxIds || id >= Dense.size())
                return AddSlow(id);
            Dense[id] = qint32(index);
            IdOfIndex.push_back(id);
            DataOfIndex.push_back(nullptr);
            ++Version;
            return index;
        }
        quint32 AddSlow(quint32 id);
        void Clear();
    };
    std::shared_ptr<TFamily> m_family;
    TIndexedBitList* m_master = nullptr;
};
