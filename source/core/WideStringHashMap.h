#pragma once
// Hash maps from wide-string keys to pointer-sized values (numbers, or pointers
// to objects that the caller owns). The maps never own their values: an owner
// that stores object pointers frees them itself, usually by iterating before
// Clear or destruction.
//
// Each bucket holds an unbalanced binary search tree. A well-spread hash keeps
// the trees shallow at the bucket counts the callers choose, without
// rebalancing.
#include "core/Errors.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

// A stored value: wide enough for a pointer on this platform.
using THashValue = std::intptr_t;

class EJclWideStringHashMapError : public EMelomark {
public:
    using EMelomark::EMelomark;
};

// Hashing and ordering of keys. Stateless; shared process-wide.
class TWideStringHashMapTraits {
public:
    virtual ~TWideStringHashMapTraits() = default;
    virtual quint32 Hash(QStringView key) const = 0;
    // Negative, 0 or positive.
    virtual int Compare(QStringView a, QStringView b) const = 0;
};

// Code-unit order of the keys as they are; HashTextRaw (core/CaseMapping.h).
class TWideCaseSensitiveTraits : public TWideStringHashMapTraits {
public:
    quint32 Hash(QStringView key) const override;
    int Compare(QStringView a, QStringView b) const override;
};

// Code-unit order of the upper-cased keys; HashTextUpper.
class TWideCaseInsensitiveTraits : public TWideStringHashMapTraits {
public:
    quint32 Hash(QStringView key) const override;
    int Compare(QStringView a, QStringView b) const override;
};

// The process-wide traits objects.
TWideStringHashMapTraits* WideCaseSensitiveTraits();
TWideStringHashMapTraits* WideCaseInsensitiveTraits();

// ELF hash (System V object files) of a byte range; at most 28 bits wide. Kept
// for callers that need these exact values; the maps do not bucket by them.
quint32 WideDataHash(const void* data, std::size_t length);
// WideDataHash of the key's UTF-16 code units, low byte first.
quint32 WideStrHash(const QString& key);
// WideStrHash of the upper-cased key, over as many code units as the key had.
quint32 WideTextHash(const QString& key);

class TWideStringHashMap {
public:
    // A node and its key's code units share one allocation: a lookup that
    // reaches its node finds the text it must compare right behind it.
    struct THashNode {
        THashValue Ptr;
        THashNode* Left;
        THashNode* Right;
        // The traits' hash of the key. Within a bucket the tree is ordered by
        // this hash first and by the traits' Compare among equal hashes, so a
        // walk rarely has to read the keys' text.
        quint32 Hash;
        qint32 Length;
        const char16_t* Chars() const { return reinterpret_cast<const char16_t*>(this + 1); }
        char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
        QStringView Key() const { return QStringView(Chars(), Length); }
    };
    static_assert(std::is_trivially_destructible_v<THashNode>, "nodes are released with their chunks");
    // The key passed to a callback is a copy; it may be kept.
    using TIterateFunc = bool (*)(void* userData, const QString& key, THashValue value);
    using TIterateMethod = std::function<bool(void* userData, const QString& key, THashValue value)>;

    // Throws EMelomark "HashList must have traits" without traits. A bucket count
    // of 0 is taken as 1 (callers size maps from lists that may be empty).
    TWideStringHashMap(TWideStringHashMapTraits* traits, quint32 hashSize);
    virtual ~TWideStringHashMap();
    TWideStringHashMap(const TWideStringHashMap&) = delete;
    TWideStringHashMap& operator=(const TWideStringHashMap&) = delete;

    // 0 when the key is absent (use Find or Has where 0 is a valid value).
    virtual THashValue GetData(const QString& key);
    virtual void SetData(const QString& key, THashValue value);
    // Throws EJclWideStringHashMapError "Duplicate hash list entry: %s".
    virtual void Add(const QString& key, THashValue value);
    // Throws EJclWideStringHashMapError "Tried to remove invalid node: %s".
    virtual THashValue Remove(const QString& key);
    virtual bool Has(const QString& key);
    // True and the value when present; value untouched otherwise.
    virtual bool Find(const QString& key, THashValue& value);
    // The first key (iteration order) holding the value.
    virtual bool FindData(THashValue value, QString& key);

    // Calls func for every entry until it answers false. Buckets in index order,
    // each tree in pre-order (node, left, right). The map must not change
    // during the walk.
    void Iterate(void* userData, TIterateFunc func) const;
    void IterateMethod(void* userData, const TIterateMethod& method) const;
    // Frees every node and the buckets; the next key brings new buckets.
    void Clear();

    quint32 HashSize() const { return m_hashSize; }
    int Count() const { return m_count; }
    TWideStringHashMapTraits* Traits() const { return m_traits; }

protected:
    // A node with room for a key of length code units. Nodes live in the
    // map's chunks: Clear and the destructor release the chunks without
    // calling FreeNode, so an override must keep its nodes there too.
    virtual THashNode* AllocNode(qsizetype length);
    virtual void FreeNode(THashNode* node);

    // The root slot of the bucket of a hash.
    THashNode** BucketLink(quint32 hash) const;
    // The link where the key is, or where it would be attached.
    THashNode** FindNode(QStringView key) const;
    // The link where a key with this hash is, or would be attached; compare
    // orders the key against a node's key.
    template <typename Cmp>
    THashNode** FindLink(quint32 hash, Cmp compare) const
    {
        THashNode** link = BucketLink(hash);
        while (THashNode* n = *link) {
            int c = hash < n->Hash ? -1 : (hash > n->Hash ? 1 : 0);
            if (c == 0)
                c = compare(n->Key());
            if (c < 0)
                link = &n->Left;
            else if (c > 0)
                link = &n->Right;
            else
                break;
        }
        return link;
    }
    THashNode* InsertAt(THashNode** link, QStringView key, quint32 hash, THashValue value);
    void AllocateBuckets();
    void ReleaseBuckets();
    static THashNode* s_noBuckets;
    void DeleteAt(THashNode** link);

private:
    struct TChunk {
        char* data;
        std::size_t size;
    };
    // More tree roots than the bucket count asked for: shallower trees, and so
    // fewer scattered node visits per lookup, for 8 more bytes per bucket. Only
    // for the large maps of an import run: a map of a few thousand buckets is
    // made per folder pass, and zeroing eight times its buckets cost more than
    // its look-ups.
    static constexpr std::size_t kBucketSpread = 8;
    static constexpr quint32 kSpreadFrom = 4096;
    static constexpr std::size_t kNodeGranule = 16;
    static constexpr std::size_t kFirstChunk = 4096;
    static constexpr std::size_t kLargeChunk = std::size_t(2) << 20;

    template <typename F>
    bool WalkBucket(THashNode* root, F& visit) const;
    static std::size_t NodeBytes(qsizetype length);
    static TChunk AllocChunk(std::size_t size);
    void ReleaseChunks();

    TWideStringHashMapTraits* m_traits;
    quint32 m_hashSize;
    int m_count = 0;
    bool m_deleteWithPredecessor = false;
    // Zeroed when allocated (calloc, or fresh mapped pages for large arrays),
    // so the roots of buckets that stay empty cost no memory.
    THashNode** m_buckets = nullptr;
    std::size_t m_bucketCount = 0;
    std::vector<TChunk> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_nextChunkSize = kFirstChunk;
    std::vector<THashNode*> m_freeNodes;  // by size class, linked through Left
};

// Keys compare without regard to case: every operation upper-cases the key
// first, so the stored keys are the upper-cased forms.
class TCaseInsensitiveWideStringHashMap : public TWideStringHashMap {
public:
    explicit TCaseInsensitiveWideStringHashMap(quint32 hashSize);

    THashValue GetData(const QString& key) override;
    void SetData(const QString& key, THashValue value) override;
    void Add(const QString& key, THashValue value) override;
    THashValue Remove(const QString& key) override;
    bool Has(const QString& key) override;
    bool Find(const QString& key, THashValue& value) override;
    // Throws EJclWideStringHashMapError "FindData not supported.".
    bool FindData(THashValue value, QString& key) override;

private:
    THashNode** FindUpper(const QString& key, quint32 hash) const;
};
