#pragma once
// Fast sets of library ids for the type-ahead index and the library
// synchronisation. TBitList is a bit set of a size fixed at creation, held in
// 32-bit words, with a cached count. TIndexedBitList addresses bits by
// arbitrary 32-bit ids: each new id gets the next free bit index, and the
// lists of one family share that numbering, so that their bits combine word
// by word.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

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
    quint32 IndexOf(quint32 id);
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
    quint32 MappedCount() const;

    void ClearBit(quint32 id) override;
    void ClearAll() override;
    bool GetBit(quint32 id) override;
    bool FindFirst(quint32& bit) override;
    QString GetAsText() override;
    void GetStrings(QStringList& list) override;
    void GetList(QList<quint32>& list) override;
    bool AssignBits(TBitList& other) override;

private:
    struct TFamily;
    std::shared_ptr<TFamily> m_family;
    TIndexedBitList* m_master = nullptr;
};
