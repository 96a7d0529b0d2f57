#pragma once
// The type-ahead name index and its lookup. Every word prefix of every
// artist, album and title name points at the entries of those names; a
// lookup matches the words of a search text against the prefixes, spread
// over the three kinds, and turns the matches into at most 7 artist, 20 title
// and 15 album result items.
//
// One handler per process (LookupHandler). The index is built once on a
// worker thread; lookups run on a worker thread and hand a copy of what they
// matched to the main thread, which loads the names and calls back. The
// handler's lock (LookupLock) is held for a whole build or match; renames
// that meet a held lock are queued and applied by the holder before it lets
// the lock go, so the main thread never waits for a worker.
#include "BitList.h"
#include "explorer/SpotifyResultList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class TMP3UNIDacConnection;

// Entry kinds.
constexpr int LookupArtist = 0, LookupAlbum = 1, LookupTitle = 2;

// One index entry as the introspection hands it out.
struct TIDListItem {
    int Id = -1;
    int ArtistId = -1;
    int AlbumId = -1;
    QList<int> ExtraArtists;
};

// One index entry as the index keeps it: 16 bytes inline in its list. The
// further artist ids, which few entries have, live in a side table of the
// handler (Extra is their slot there, -1 none).
struct TIndexEntry {
    qint32 Id = -1;
    qint32 ArtistId = -1;
    qint32 AlbumId = -1;
    qint32 Extra = -1;
};
using TIDList = std::vector<TIndexEntry>;

struct TLookUpItem {
    TIDList Lists[3];
};

// What a lookup row stands for (beside its result item).
struct TLookupRow {
    int Kind = LookupArtist;
    int Id = -1;
    int ArtistId = -1;
    int AlbumId = -1;
};

// The matches of one lookup, copied out of the handler's sets: every found
// id in list order, the representatives of the albums and titles that the
// result rows can show (the first RepresentedRows of each list), and the
// excluded ids.
struct TLookupMatch {
    static constexpr int RepresentedRows = 20;
    struct TRep {
        int ArtistId = -1;
        int AlbumId = -1;
        int ExtraCount = 0;
    };
    bool Valid = false;
    QList<int> Artists, Albums, Titles;
    QSet<int> ExcludedArtists, ExcludedAlbums, ExcludedTitles;
    QHash<int, TRep> AlbumRep, TitleRep;
};

class TLookupHandler {
public:
    // Sizes the index from the library and, for libraries of more than
    // 50,000 titles, loads the stop words; raises for a stop word listed twice.
    TLookupHandler();
    ~TLookupHandler();
    TLookupHandler(const TLookupHandler&) = delete;
    TLookupHandler& operator=(const TLookupHandler&) = delete;

    void Cancel() { Aborted = true; }
    // Fills the index; on a private connection to the library unless one is given.
    void BuildIndex(TMP3UNIDacConnection* connection = nullptr);
    // False when the library is too large for an index (the memory estimate
    // is 1.5 MB per 1,000 titles).
    bool CheckMemory();
    void LoadStopwords(const QString& commaText);
    static QString DefaultStopwords();

    // Keep the index current; never raise (failures are logged).
    void RenameArtist(const QString& oldName, const QString& newName, int oldId, int newId);
    void RenameAlbum(const QString& oldName, const QString& newName, int oldId, int newId, int oldArtistId,
                     int newArtistId);
    void RenameTitle(const QString& oldName, const QString& newName, int oldId, int newId, int oldArtistId,
                     int newArtistId, int oldAlbumId, int newAlbumId);
    // A deleted row leaves the index: an artist (LookupArtist) with its
    // albums and titles, an album with its titles, or a title.
    void RemoveRow(int kind, int id);

    // Starts a lookup on a worker thread; callback runs on the main thread
    // (only for the last lookup started). Texts shorter than 2 characters
    // start nothing.
    void StartLookup(const QString& text, std::function<void()> callback);
    void StopLookupThread();
    // The same lookup on the calling thread (main thread): results ready on return.
    void Lookup(const QString& text);
    // The matching part of a lookup (any thread); takes the lock.
    TLookupMatch RunLookup(const QString& text);
    // Names and result items of a match (main thread, main connection).
    void BuildResults(const TLookupMatch& match);

    // Index introspection (tests and the driver).
    bool HasKey(const QString& key) const;
    QList<TIDListItem> Entries(const QString& key, int kind) const;
    int KeyCount() const { return int(m_prefixIndex.size()); }
    bool IsStopword(const QString& word) const { return m_stopWords.contains(word); }
    int TitleCount() const { return m_titleCount; }

    TSpotifyResultList Results;
    QList<TLookupRow> ResultRows;
    bool ArtistsComplete = true, AlbumsComplete = true, TitlesComplete = true;
    std::atomic<bool> Busy{false};
    std::atomic<bool> Aborted{false};
    std::atomic<bool> Destroying{false};
    bool SearchMoreArtists = true;
    // Applied renames that had to wait for the lock (diagnostics and tests).
    std::atomic<int> QueuedRenames{0};

    // The words of a name as the index takes them.
    static QStringList SplitWords(const QString& name);

private:
    void AddName(const QString& name, int id, int artistId, int albumId, int kind, int extraArtistId);
    void RemoveName(const QString& name, int id, int kind);
    void LoadNames(TMP3UNIDacConnection* connection, const QString& sql, int kind, int artistColumn, int albumColumn,
                   bool extraColumn);
    void FreeIndexItems();
    void Rename(std::function<void()> change, const char* what);
    void ReleaseLock();
    void DrainRenames();
    void EvaluateAssignment(const std::vector<int>& assignment, const std::vector<TLookUpItem*>& items);
    void SpreadAssignment(std::unique_ptr<TIndexedBitList> (&sets)[3], const bool (&used)[3]);
    struct TWalk;
    void NarrowTitles(TIndexedBitList& set, const TLookUpItem& item, TWalk& walk);
    const std::vector<quint64>& TitleIdBits(const TLookUpItem& item);
    TIndexedBitList& FamilyOf(int kind);
    void AddExtra(TIndexEntry& r, int artistId);
    qint32 NewExtraSlot();
    const QList<int>& ExtrasOf(const TIndexEntry& e) const;
    void FreeExtra(TIndexEntry& e);
    void CompactIndex();
    void NoteTitleOwner(int id, int artistId, int albumId);
    bool TitleUniversesNumbered();

    std::unordered_map<QString, TLookUpItem> m_prefixIndex;
    // Further artist ids of entries (TIndexEntry::Extra) and the free slots.
    std::vector<QList<int>> m_extras;
    std::vector<qint32> m_freeExtras;
    // Per title id, the artist and album that all its title entries carry
    // (ids below TitleOwnerIds): a walk may pass over such an entry once its
    // bit index lies beyond the bit lists, as it can change nothing then.
    // An id whose entries differ (further artists, a rename to another
    // artist or album) is marked as mixed until the next build.
    struct TTitleOwner {
        qint32 ArtistId;
        qint32 AlbumId;
    };
    static constexpr int TitleOwnerIds = 1 << 22;
    std::vector<TTitleOwner> m_titleOwners;
    // Title ids that are mixed or lie beyond TitleOwnerIds (counted, never
    // taken back before the next build).
    int m_mixedTitles = 0;
    // The artists and albums that title entries name, each once. A title
    // walk that has met every id holding a bit index can stop when no title
    // id is mixed (and, for the walk that opens the titles' set, when the
    // lookup has numbered all of these): the rest of its list could change
    // nothing.
    struct TIdUniverse {
        std::vector<qint32> Ids;
        std::vector<bool> Known;
        // An id beyond TitleOwnerIds: the list is never taken as complete.
        bool Open = false;
        void Add(int id);
        void Clear();
    };
    TIdUniverse m_titleArtists, m_titleAlbums;
    // Per lookup: how far the two lists are known to be numbered (artists
    // first, then albums), and whether all of them are.
    size_t m_universeCursor = 0;
    bool m_universesNumbered = false;
    QSet<QString> m_stopWords;
    QSet<QString> m_evaluated;
    // The bits of each word's walk in one lookup, by word, kind and whether
    // it opened its kind's set, with the family version they hold for (for
    // a title word that narrows, the number of ids the family had mapped).
    struct TWalk {
        quint64 Version = 0;
        std::unique_ptr<TIndexedBitList> Bits;
    };
    std::vector<TWalk> m_walks;
    // The title ids under a key as a bit set by id, for the keys of the last
    // lookups (a keystroke mostly repeats the words of the one before). Valid
    // while the index keeps its version.
    struct TTitleIds {
        const TLookUpItem* Item = nullptr;
        quint64 LastUse = 0;
        std::vector<quint64> Bits;
    };
    std::vector<TTitleIds> m_titleIds;
    quint64 m_titleIdsUse = 0;
    quint64 m_titleIdsVersion = 0;
    // Moves on with every change of the index's lists, and of the further
    // artists of its entries.
    quint64 m_indexVersion = 1;
    quint64 m_extrasVersion = 0;
    struct TLastMatch {
        QStringList Words, Exclusions;
        quint64 IndexVersion = 0, ExtrasVersion = 0;
        TLookupMatch Match;
    };
    TLastMatch m_lastMatch;
    int m_titleCount = 0;
    TIndexedBitList m_foundTitles{10000}, m_foundAlbums{10000}, m_foundArtists{10000};
    TIndexedBitList m_excludedTitles{10000, &m_foundTitles};
    TIndexedBitList m_excludedArtists{10000, &m_foundArtists};
    TIndexedBitList m_excludedAlbums{10000, &m_foundAlbums};

    std::mutex m_renameMutex;
    std::deque<std::function<void()>> m_pendingRenames;

    std::thread m_thread;
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
};

// The handler of the process (null when none).
extern TLookupHandler* LookupHandler;
// LookupHandler follows the library's rename and removal notices (every
// handler makes sure of it).
void FollowNameChanges();
// Held for a whole build or match.
std::recursive_mutex& LookupLock();
