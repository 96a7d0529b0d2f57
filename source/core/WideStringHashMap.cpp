#include "core/WideStringHashMap.h"

#include "core/CaseMapping.h"
#include "core/UnicodeCompare.h"

#include <QChar>
#include <cstring>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

inline quint32 ElfStep(quint32 h, quint8 b)
{
    h = (h << 4) + b;
    const quint32 g = h & 0xF0000000u;
    if (g != 0)
        h = (h ^ (g >> 24)) & ~0xF0000000u;
    return h;
}

// Ordinal order of the raw code units; any two different keys are different.
int OrdinalCompare(QStringView a, QStringView b)
{
    const int r = a.compare(b, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

quint32 WideDataHash(const void* data, std::size_t length)
{
    const auto* p = static_cast<const quint8*>(data);
    quint32 h = 0;
    for (std::size_t i = 0; i < length; ++i)
        h = ElfStep(h, p[i]);
    return h;
}

quint32 WideStrHash(const QString& key)
{
    quint32 h = 0;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        h = ElfStep(h, quint8(u & 0xFF));
        h = ElfStep(h, quint8(u >> 8));
    }
    return h;
}

quint32 WideTextHash(const QString& key)
{
    const QString upper = key.toUpper();
    const qsizetype n = std::min(upper.size(), key.size());
    quint32 h = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = upper.at(i).unicode();
        h = ElfStep(h, quint8(u & 0xFF));
        h = ElfStep(h, quint8(u >> 8));
    }
    return h;
}

// The keys are compared by code unit rather than by a locale's collation: a
// collation may call two different keys equal (ignorable characters), which
// would merge distinct file names, and it would make a map's layout depend on
// the user's locale.
//
// Buckets are chosen with a well-spread hash rather than the ELF hash: over
// UTF-16 code units the ELF hash shifts every character's high byte (zero for
// Latin text) through the state, and a million file paths that end alike
// collapse into about a thousand values, which turns the bucket trees into
// long chains.
quint32 TWideCaseSensitiveTraits::Hash(QStringView key) const { return HashTextRaw(key); }
int TWideCaseSensitiveTraits::Compare(QStringView a, QStringView b) const { return OrdinalCompare(a, b); }

quint32 TWideCaseInsensitiveTraits::Hash(QStringView key) const { return HashTextUpper(key); }
// Both sides upper-cased as they stream: the order of UpperCaseText(a) against
// UpperCaseText(b), which is CompareTextWideFull's.
int TWideCaseInsensitiveTraits::Compare(QStringView a, QStringView b) const
{
    return CompareUpperBoth(a, b);
}

TWideStringHashMapTraits* WideCaseSensitiveTraits()
{
    static TWideCaseSensitiveTraits traits;
    return &traits;
}

TWideStringHashMapTraits* WideCaseInsensitiveTraits()
{
    static TWideCaseInsensitiveTraits traits;
    return &traits;
}

TWideStringHashMap::TWideStringHashMap(TWideStringHashMapTraits* traits, quint32 hashSize)
    : m_traits(traits), m_hashSize(hashSize == 0 ? 1 : hashSize)
{
    if (!traits)
        throw EMelomark(QStringLiteral("HashList must have traits"));
    // Small maps stay in cache anyway and keep exactly the buckets asked for.
    m_bucketCount = std::size_t(m_hashSize) * (m_hashSize >= kSpreadFrom ? kBucketSpread : 1);
    // The buckets come with the first key: an import run makes a dozen maps
    // of 100,000 buckets, and some of them never get a key.
}

TWideStringHashMap::THashNode* TWideStringHashMap::s_noBuckets = nullptr;

namespace {

// Bucket arrays from this size on are mapped pages of their own: the system
// hands them out zeroed, page by page as keys land in them, where the heap
// would clear all of them at once (a map of an import run has 800,000
// buckets, and a run of a thousand files touches a fraction of their pages).
constexpr std::size_t kMappedBuckets = std::size_t(1) << 20;

} // namespace

void TWideStringHashMap::AllocateBuckets()
{
    const std::size_t bytes = m_bucketCount * sizeof(THashNode*);
    if (bytes >= kMappedBuckets) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        m_buckets = static_cast<THashNode**>(p);
        return;
    }
    m_buckets = static_cast<THashNode**>(std::calloc(m_bucketCount, sizeof(THashNode*)));
    if (!m_buckets)
        throw std::bad_alloc();
}

void TWideStringHashMap::ReleaseBuckets()
{
    if (!m_buckets)
        return;
    const std::size_t bytes = m_bucketCount * sizeof(THashNode*);
    if (bytes >= kMappedBuckets)
        ::munmap(m_buckets, bytes);
    else
        std::free(m_buckets);
    m_buckets = nullptr;
}

TWideStringHashMap::~TWideStringHashMap()
{
    ReleaseChunks();
    ReleaseBuckets();
}

// Nodes come from chunks owned by the map: a million keys cost a few dozen
// allocations, neighbours in insertion order stay neighbours in memory, and
// the large chunks are backed by huge pages where the system allows, which
// spares a page-table walk on most random node visits. Freed nodes wait in
// free lists by size for the next key of that size; Clear returns everything.
std::size_t TWideStringHashMap::NodeBytes(qsizetype length)
{
    const std::size_t raw = sizeof(THashNode) + std::size_t(length) * sizeof(char16_t);
    return (raw + kNodeGranule - 1) / kNodeGranule * kNodeGranule;
}

TWideStringHashMap::THashNode* TWideStringHashMap::AllocNode(qsizetype length)
{
    const std::size_t bytes = NodeBytes(length);
    const std::size_t cls = bytes / kNodeGranule;
    void* raw = nullptr;
    if (cls < m_freeNodes.size() && m_freeNodes[cls]) {
        THashNode* n = m_freeNodes[cls];
        m_freeNodes[cls] = n->Left;
        raw = n;
    } else {
        if (m_chunks.empty() || m_chunkUsed + bytes > m_chunks.back().size) {
            const std::size_t size = std::max(m_nextChunkSize, bytes);
            m_chunks.push_back(AllocChunk(size));
            m_chunkUsed = 0;
            m_nextChunkSize = std::min(m_nextChunkSize * 2, kLargeChunk);
        }
        raw = m_chunks.back().data + m_chunkUsed;
        m_chunkUsed += bytes;
    }
    return new (raw) THashNode{0, nullptr, nullptr, 0, qint32(length)};
}

void TWideStringHashMap::FreeNode(THashNode* node)
{
    const std::size_t cls = NodeBytes(node->Length) / kNodeGranule;
    if (cls >= m_freeNodes.size())
        m_freeNodes.resize(cls + 1, nullptr);
    node->Left = m_freeNodes[cls];
    m_freeNodes[cls] = node;
}

TWideStringHashMap::TChunk TWideStringHashMap::AllocChunk(std::size_t size)
{
    if (size >= kLargeChunk) {
        size = (size + kLargeChunk - 1) / kLargeChunk * kLargeChunk;
        void* p = std::aligned_alloc(kLargeChunk, size);
        if (!p)
            throw std::bad_alloc();
        madvise(p, size, MADV_HUGEPAGE);
        return {static_cast<char*>(p), size};
    }
    void* p = std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    return {static_cast<char*>(p), size};
}

void TWideStringHashMap::ReleaseChunks()
{
    for (const TChunk& c : m_chunks)
        std::free(c.data);
    m_chunks.clear();
    m_freeNodes.clear();
    m_chunkUsed = 0;
    m_nextChunkSize = kFirstChunk;
}

TWideStringHashMap::THashNode** TWideStringHashMap::BucketLink(quint32 hash) const
{
    // Before the first key every bucket is the one empty slot; it is never
    // written (InsertAt makes the buckets first).
    if (!m_buckets)
        return &s_noBuckets;
    return &m_buckets[hash % m_bucketCount];
}

TWideStringHashMap::THashNode** TWideStringHashMap::FindNode(QStringView key) const
{
    return FindLink(m_traits->Hash(key), [&](QStringView other) { return m_traits->Compare(key, other); });
}

TWideStringHashMap::THashNode* TWideStringHashMap::InsertAt(THashNode** link, QStringView key, quint32 hash, THashValue value)
{
    if (!m_buckets) {
        AllocateBuckets();
        link = BucketLink(hash);
    }
    THashNode* n = AllocNode(key.size());
    std::memcpy(n->Chars(), key.data(), std::size_t(key.size()) * sizeof(char16_t));
    n->Length = qint32(key.size());
    n->Ptr = value;
    n->Hash = hash;
    n->Left = nullptr;
    n->Right = nullptr;
    *link = n;
    ++m_count;
    return n;
}

void TWideStringHashMap::DeleteAt(THashNode** link)
{
    THashNode* node = *link;
    const bool usePredecessor = m_deleteWithPredecessor;
    m_deleteWithPredecessor = !m_deleteWithPredecessor;
    if (!usePredecessor) {
        if (THashNode* r = node->Right) {
            if (!r->Left) {
                r->Left = node->Left;
                *link = r;
            } else {
                THashNode* parent = r;
                THashNode* s = r->Left;
                while (s->Left) {
                    parent = s;
                    s = s->Left;
                }
                parent->Left = s->Right;
                s->Left = node->Left;
                s->Right = node->Right;
                *link = s;
            }
        } else {
            *link = node->Left;
        }
    } else {
        if (THashNode* l = node->Left) {
            if (!l->Right) {
                l->Right = node->Right;
                *link = l;
            } else {
                THashNode* parent = l;
                THashNode* p = l->Right;
                while (p->Right) {
                    parent = p;
                    p = p->Right;
                }
                parent->Right = p->Left;
                p->Left = node->Left;
                p->Right = node->Right;
                *link = p;
            }
        } else {
            *link = node->Right;
        }
    }
    --m_count;
    FreeNode(node);
}

THashValue TWideStringHashMap::GetData(const QString& key)
{
    THashNode* n = *FindNode(key);
    return n ? n->Ptr : 0;
}

void TWideStringHashMap::SetData(const QString& key, THashValue value)
{
    THashNode** link = FindNode(key);
    if (*link)
        (*link)->Ptr = value;
    else
        InsertAt(link, key, m_traits->Hash(key), value);
}

void TWideStringHashMap::Add(const QString& key, THashValue value)
{
    THashNode** link = FindNode(key);
    if (*link)
        throw EJclWideStringHashMapError(QStringLiteral("Duplicate hash list entry: %1").arg(key));
    InsertAt(link, key, m_traits->Hash(key), value);
}

THashValue TWideStringHashMap::Remove(const QString& key)
{
    THashNode** link = FindNode(key);
    if (!*link)
        throw EJclWideStringHashMapError(QStringLiteral("Tried to remove invalid node: %1").arg(key));
    const THashValue value = (*link)->Ptr;
    DeleteAt(link);
    return value;
}

bool TWideStringHashMap::Has(const QString& key)
{
    return *FindNode(key) != nullptr;
}

bool TWideStringHashMap::Find(const QString& key, THashValue& value)
{
    THashNode* n = *FindNode(key);
    if (!n)
        return false;
    value = n->Ptr;
    return true;
}

// Pre-order with an explicit stack: a bucket filled in key order degenerates
// into a long chain, which recursion could not walk safely.
template <typename F>
bool TWideStringHashMap::WalkBucket(THashNode* root, F& visit) const
{
    if (!root)
        return true;
    std::vector<THashNode*> stack;
    stack.push_back(root);
    while (!stack.empty()) {
        THashNode* n = stack.back();
        stack.pop_back();
        if (!visit(n))
            return false;
        if (n->Right)
            stack.push_back(n->Right);
        if (n->Left)
            stack.push_back(n->Left);
    }
    return true;
}

bool TWideStringHashMap::FindData(THashValue value, QString& key)
{
    bool found = false;
    auto visit = [&](THashNode* n) {
        if (n->Ptr == value) {
            key = n->Key().toString();
            found = true;
            return false;
        }
        return true;
    };
    for (std::size_t b = 0; m_buckets && b < m_bucketCount; ++b)
        if (!WalkBucket(m_buckets[b], visit))
            break;
    return found;
}

void TWideStringHashMap::Iterate(void* userData, TIterateFunc func) const
{
    if (!func)
        return;
    auto visit = [&](THashNode* n) { return func(userData, n->Key().toString(), n->Ptr); };
    for (std::size_t b = 0; m_buckets && b < m_bucketCount; ++b)
        if (!WalkBucket(m_buckets[b], visit))
            return;
}

void TWideStringHashMap::IterateMethod(void* userData, const TIterateMethod& method) const
{
    if (!method)
        return;
    auto visit = [&](THashNode* n) { return method(userData, n->Key().toString(), n->Ptr); };
    for (std::size_t b = 0; m_buckets && b < m_bucketCount; ++b)
        if (!WalkBucket(m_buckets[b], visit))
            return;
}

void TWideStringHashMap::Clear()
{
    // Every node lives in the map's chunks and owns nothing: releasing the
    // chunks frees them all, with no walk over the trees.
    // The buckets go too; the next key brings new ones.
    ReleaseBuckets();
    m_count = 0;
    ReleaseChunks();
}

TCaseInsensitiveWideStringHashMap::TCaseInsensitiveWideStringHashMap(quint32 hashSize)
    : TWideStringHashMap(WideCaseSensitiveTraits(), hashSize)
{
}

// Stored keys are the upper-cased forms. A lookup hashes and compares the
// upper-cased key as it streams, so only insertion builds the upper-cased copy;
// the answers are those of the base map called with UpperCaseText(key).
TWideStringHashMap::THashNode** TCaseInsensitiveWideStringHashMap::FindUpper(const QString& key, quint32 hash) const
{
    return FindLink(hash, [&](QStringView stored) { return CompareUpperWithRaw(key, stored); });
}

THashValue TCaseInsensitiveWideStringHashMap::GetData(const QString& key)
{
    THashNode* n = *FindUpper(key, HashTextUpper(key));
    return n ? n->Ptr : 0;
}

// One entry per key, under its upper-cased form: a second entry under the key as
// given would count the key twice and hand an owned value twice to an owner
// that frees its values by iterating.
void TCaseInsensitiveWideStringHashMap::SetData(const QString& key, THashValue value)
{
    const quint32 hash = HashTextUpper(key);
    THashNode** link = FindUpper(key, hash);
    if (*link)
        (*link)->Ptr = value;
    else
        InsertAt(link, UpperCaseText(key), hash, value);
}

void TCaseInsensitiveWideStringHashMap::Add(const QString& key, THashValue value)
{
    const quint32 hash = HashTextUpper(key);
    THashNode** link = FindUpper(key, hash);
    if (*link)
        throw EJclWideStringHashMapError(QStringLiteral("Duplicate hash list entry: %1").arg(UpperCaseText(key)));
    InsertAt(link, UpperCaseText(key), hash, value);
}

THashValue TCaseInsensitiveWideStringHashMap::Remove(const QString& key)
{
    THashNode** link = FindUpper(key, HashTextUpper(key));
    if (!*link)
        throw EJclWideStringHashMapError(QStringLiteral("Tried to remove invalid node: %1").arg(UpperCaseText(key)));
    const THashValue value = (*link)->Ptr;
    DeleteAt(link);
    return value;
}

bool TCaseInsensitiveWideStringHashMap::Has(const QString& key)
{
    return *FindUpper(key, HashTextUpper(key)) != nullptr;
}

bool TCaseInsensitiveWideStringHashMap::Find(const QString& key, THashValue& value)
{
    THashNode* n = *FindUpper(key, HashTextUpper(key));
    if (!n)
        return false;
    value = n->Ptr;
    return true;
}

bool TCaseInsensitiveWideStringHashMap::FindData(THashValue, QString&)
{
    throw EJclWideStringHashMapError(QStringLiteral("FindData not supported."));
}
