/*
 * Creates track records, keeps them in an owning list with a hash of their keys, and builds the
 * text keys of tracks and tree nodes. Rows come from two installed loader functions that share one
 * mutex; each use copies the loader under the lock and calls the copy after releasing it. A fresh
 * record holds -1 in many numbers, whereas one made from a track id is zeroed before its loader
 * fills it. The additional artists are fetched on first request and then stay in the record.
 */
#include "tags/MP3List.h"

#include "core/Errors.h"
#include "tags/TaglibBinding.h"

#include <mutex>

namespace {

// Guards both loaders below, and just for the moment of swapping or copying them. A loader running
// under it could not install another one, as std::mutex is not recursive.
std::mutex g_loaderLock;
TTrackLoader g_trackLoader;
TAdditionalArtistsLoader g_artistsLoader;

QByteArray BoolKey(bool b)
{
    return b ? QByteArrayLiteral("-1") : QByteArrayLiteral("0");
}

// The state CreateFromTrackID starts from: every number 0, every text empty,
// every flag false, the additional-artists cache empty (not Null).
void ZeroAll(TMP3Item& i)
{
    // These are the members whose initializer is not already zero, empty or false. A new member
    // that starts at -1 has to be added here too.
    i.SampleRate = 0;
    i.GenreID = 0;
    i.ArtistID = 0;
    i.AlbumID = 0;
    i.ChannelMode = 0;
    i.Bitrate = 0;
    i.FileSize = 0;
    i.TrackNumber = 0;
    i.Duration = 0;
    i.TrackID = 0;
    // An invalid QVariant is not the Null marker, so AdditionalArtists takes it as loaded and
    // answers an empty text without calling its loader until ClearAdditionalArtists runs.
    i.AdditionalArtistsCache = QVariant();
    for (int& m : i.CompareMarks)
        m = 0;
    i.RowID = 0;
}

} // namespace

void SetTrackLoader(TTrackLoader loader)
{
    std::lock_guard<std::mutex> g(g_loaderLock);
    g_trackLoader = std::move(loader);
}

void SetAdditionalArtistsLoader(TAdditionalArtistsLoader loader)
{
    std::lock_guard<std::mutex> g(g_loaderLock);
    g_artistsLoader = std::move(loader);
}

// ---- TMP3Item ------------------------------------------------------------------------

QVariant TMP3Item::NullVariant()
{
    return QVariant::fromValue(nullptr);
}

bool TMP3Item::IsNullVariant(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

TMP3Item::TMP3Item()
    : AdditionalArtistsCache(NullVariant())
{
}

TMP3Item* TMP3Item::CreateFromTrackID(int trackID)
{
    TTrackLoader loader;
    {
        std::lock_guard<std::mutex> g(g_loaderLock);
        loader = g_trackLoader;
    }
    auto* item = new TMP3Item;
    ZeroAll(*item);
    bool found = false;
    try {
        found = loader && loader(trackID, *item);
    } catch (...) {
        delete item;
        throw;
    }
    if (!found) {
        delete item;
        throw EMelomark(QStringLiteral("Track not found"));
    }
    // Set after the loader ran, so a mark it may have left does not survive.
    item->Marked = false;
    return item;
}

TMP3Item* TMP3Item::Clone() const
{
    auto* c = new TMP3Item;
    *c = *this;
    return c;
}

QByteArray TMP3Item::GetKey() const
{
    // Folder 3, track 17, deleted and no preview gives "3*17*-1*0".
    return QByteArray::number(FolderID) + '*' + QByteArray::number(TrackID) + '*' + BoolKey(Deleted) + '*'
        + BoolKey(Preview);
}

int TMP3Item::GetCompareMark(int index) const
{
    return (index >= 0 && index < 6) ? CompareMarks[index] : -1;
}

void TMP3Item::SetCompareMark(int index, int value)
{
    if (index >= 0 && index < 6)
        CompareMarks[index] = value;
}

QString TMP3Item::AdditionalArtists(int mode)
{
    if (IsNullVariant(AdditionalArtistsCache)) {
        TAdditionalArtistsLoader loader;
        {
            std::lock_guard<std::mutex> g(g_loaderLock);
            loader = g_artistsLoader;
        }
        // An empty answer, or the empty text used without a loader, is stored as well, so the next
        // call does not ask again.
        AdditionalArtistsCache = loader ? loader(TrackID, mode) : QString();
    }
    return AdditionalArtistsCache.toString();
}

void TMP3Item::ClearAdditionalArtists()
{
    AdditionalArtistsCache = NullVariant();
}

void TMP3Item::SetGenreID(int v)
{
    GenreID = v;
    GenreName = v < 0 ? QString() : QString::fromUtf8(taglib_id3v1_genre_name(v));
}

// ---- TMP3List ------------------------------------------------------------------------

TMP3List::TMP3List()
{
    m_items.reserve(500);
    TrackKeyIndex.reserve(1000);
}

TMP3List::~TMP3List()
{
    Clear();
}

int TMP3List::Add(TMP3Item* item)
{
    if (item) {
        const QByteArray key = item->GetKey();
        // A second item with a known key joins the list, but the key keeps pointing at the first
        // one.
        if (!TrackKeyIndex.contains(key))
            TrackKeyIndex.insert(key, int(m_items.size()));
    }
    m_items.append(item);
    return int(m_items.size()) - 1;
}

void TMP3List::Delete(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    TMP3Item* item = m_items[index];
    if (item)
        TrackKeyIndex.remove(item->GetKey());
    delete item;
    m_items.removeAt(index);
}

int TMP3List::IndexOfKey(const QString& key) const
{
    return TrackKeyIndex.value(key.toUtf8(), -1);
}

void TMP3List::Clear()
{
    qDeleteAll(m_items);
    m_items.clear();
    TrackKeyIndex.clear();
}

// ---- TNodeData ------------------------------------------------------------------------

TNodeData::TNodeData(int id, int artistID, int albumID, bool deleted, bool preview, bool isFolder, bool sampler,
                     bool complete, const QString& caption)
    : Caption(caption), ID(id), ArtistID(artistID), AlbumID(albumID), Deleted(deleted), Preview(preview),
      Sampler(sampler), Complete(complete), IsFolder(isFolder)
{
}

QByteArray TNodeData::GetKey() const
{
    // Built in one buffer: the tree's status restore asks every node.
    const QByteArray caption = Caption.toUtf8();
    QByteArray key;
    // Room for the longest key: three numbers of up to 11 characters, six separators and three
    // flags of up to 2 make 45 bytes beside the caption.
    key.reserve(caption.size() + 48);
    const auto flag = [&key](bool b) { key.append(b ? "-1" : "0"); };
    key.append(QByteArray::number(KeyNumber)).append('*').append(caption).append('*');
    key.append(QByteArray::number(ArtistID)).append('*').append(QByteArray::number(AlbumID)).append('*');
    flag(Deleted);
    key.append('*');
    flag(Preview);
    key.append('*');
    flag(Sampler);
    return key;
}
