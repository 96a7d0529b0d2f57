/*
 * Fills the folder and artist names of album items through two process-wide name caches guarded by
 * one mutex. Constructing a TAutoSearchSamplerDetailList creates them empty and destroying it
 * drops them; in between, a name is fetched once per id. Without a living list the items still
 * work and query the database each time.
 */
#include "database/SamplerSearchLists.h"

#include "database/RowQueries.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <mutex>

namespace {

struct NameCache {
    QStringList names;
    QHash<QByteArray, int> positions;
};

struct NameCaches {
    std::mutex lock;
    std::unique_ptr<NameCache> artists;
    std::unique_ptr<NameCache> folders;
};

NameCaches& Caches()
{
    static NameCaches c;
    return c;
}

// The caller holds the lock, also while fetch runs. An id without a row is cached with its empty
// name, and a name changed later in the database is not noticed until the caches are dropped.
template <typename Fetch>
QString CachedName(std::unique_ptr<NameCache>& cache, int id, Fetch fetch)
{
    if (!cache)
        return fetch(id);
    const QByteArray key = QByteArray::number(id);
    auto it = cache->positions.constFind(key);
    if (it != cache->positions.constEnd())
        return cache->names.at(*it);
    const QString name = fetch(id);
    cache->names.append(name);
    cache->positions.insert(key, int(cache->names.size() - 1));
    return name;
}

} // namespace

TSamplerAlbumItem::TSamplerAlbumItem(int folderId, int trackCount, int artistId, int albumId)
    : AlbumId(albumId), TrackCount(trackCount)
{
    SetFolder(folderId);
    SetArtist(artistId);
    // Keeps the name found by the search, which later SetArtist calls leave alone.
    FoundArtistName = ArtistName;
}

void TSamplerAlbumItem::SetArtist(int artistId)
{
    ArtistId = artistId;
    NameCaches& c = Caches();
    std::lock_guard<std::mutex> guard(c.lock);
    ArtistName = CachedName(c.artists, artistId, [](int id) {
        QString n;
        GetArtistName(id, n);
        return n;
    });
}

void TSamplerAlbumItem::SetFolder(int folderId)
{
    FolderId = folderId;
    NameCaches& c = Caches();
    std::lock_guard<std::mutex> guard(c.lock);
    FolderName = CachedName(c.folders, folderId, [](int id) { return GetFolderName(id); });
}

TAutoSearchSamplerDetailList::TAutoSearchSamplerDetailList()
{
    NameCaches& c = Caches();
    std::lock_guard<std::mutex> guard(c.lock);
    c.artists = std::make_unique<NameCache>();
    c.artists->names.reserve(5000);
    c.artists->positions.reserve(5000);
    c.folders = std::make_unique<NameCache>();
    c.folders->names.reserve(50);
}

TAutoSearchSamplerDetailList::~TAutoSearchSamplerDetailList()
{
    NameCaches& c = Caches();
    std::lock_guard<std::mutex> guard(c.lock);
    c.artists.reset();
    c.folders.reset();
}
