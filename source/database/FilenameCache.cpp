/*
 * Maps file names to the tracks that use them, and works out the usual genre and year of albums
 * and artists. The map holds plain pointers as its hash values, while m_items owns the objects
 * behind them, so both must be filled and cleared together. Lookups and changes go through the
 * same normalized key. The album and artist values are queried on first use and then answered from
 * m_data.
 */
#include "database/FilenameCache.h"

#include "core/WideStringHashMap.h"
#include "database/Query.h"

// Case-sensitive comparison is enough, because NormalizeName has already turned every key into
// upper case.
TFilenameCache::TFilenameCache() : m_map(std::make_unique<TWideStringHashMap>(WideCaseSensitiveTraits(), 1000000)) {}

TFilenameCache::~TFilenameCache() = default;

// Brings spellings of one path to one key: "\\?\C:\Music/a.mp3" becomes "C:\MUSIC\A.MP3". The UNC
// prefix is tested first because the shorter prefix matches it too.
QString TFilenameCache::NormalizeName(const QString& fileName)
{
    QString n = fileName;
    if (n.startsWith(QLatin1String("\\\\?\\UNC\\")))
        n = QStringLiteral("\\\\") + n.mid(8);
    else if (n.startsWith(QLatin1String("\\\\?\\")))
        n = n.mid(4);
    n = n.toUpper();
    n.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return n;
}

// Returns whether anything changed. Adding a live track that is already live gives false; if its
// entry is marked deleted, that entry is revived. The three lists run in parallel, one index per
// entry.
bool TFileMapItem::Add(int trackId, int folderId, bool deleted)
{
    const QByteArray id = QByteArray::number(trackId);
    if (!deleted) {
        const int i = int(TrackIds.indexOf(id));
        if (i >= 0) {
            if (Deleted.at(i) == 0)
                return false;
            Deleted[i] = 0;
            return true;
        }
    }
    TrackIds.append(id);
    FolderIds.append(folderId);
    Deleted.append(deleted ? -1 : 0);
    return true;
}

// The pointer belongs to m_items and is valid until Clear. Each item is allocated on its own, so
// adding further names does not move it.
TFileMapItem* TFilenameCache::item(const QString& fileName) const
{
    THashValue v = 0;
    if (!m_map->Find(NormalizeName(fileName), v))
        return nullptr;
    return reinterpret_cast<TFileMapItem*>(v);
}

void TFilenameCache::AddEx(const QString& fileName, int trackId, bool deleted, int rating, int folderId)
{
    if (fileName.isEmpty())
        return;
    TFileMapItem* it = item(fileName);
    if (!it) {
        m_items.push_back(std::make_unique<TFileMapItem>());
        it = m_items.back().get();
        m_map->Add(NormalizeName(fileName), reinterpret_cast<THashValue>(it));
    }
    // Nothing changed, so neither the live count nor the rating is touched.
    if (!it->Add(trackId, folderId, deleted))
        return;
    if (!deleted)
        ++it->LiveCount;
    // A rating of -1 means unknown and leaves the one stored earlier.
    if (rating != -1)
        it->Rating = rating;
}

// The item stays in the map even when its last track is gone, so the name keeps its rating and is
// still counted.
void TFilenameCache::Remove(const QString& fileName, int trackId)
{
    TFileMapItem* it = item(fileName);
    if (!it)
        return;
    const int i = int(it->TrackIds.indexOf(QByteArray::number(trackId)));
    if (i < 0)
        return;
    if (it->Deleted.at(i) == 0)
        --it->LiveCount;
    // All three lists must lose the same index, or ids would be paired with the wrong folder and
    // state.
    it->TrackIds.removeAt(i);
    it->FolderIds.removeAt(i);
    it->Deleted.removeAt(i);
}

// Returns the first matching track and sets count to the number of matches, deleted entries
// included. A folderId of -1 accepts every folder.
int TFilenameCache::Find(const QString& fileName, int folderId, int& count) const
{
    count = 0;
    const TFileMapItem* it = item(fileName);
    if (!it)
        return -1;
    int result = -1;
    for (int i = 0; i < it->TrackIds.size(); ++i) {
        if (folderId != -1 && it->FolderIds.at(i) != folderId)
            continue;
        if (count == 0)
            result = it->TrackIds.at(i).toInt();
        ++count;
    }
    return result;
}

int TFilenameCache::GetLiveCount(const QString& fileName) const
{
    const TFileMapItem* it = item(fileName);
    return it ? it->LiveCount : 0;
}

int TFilenameCache::GetRating(const QString& fileName) const
{
    const TFileMapItem* it = item(fileName);
    return it ? it->Rating : -1;
}

void TFilenameCache::Clear()
{
    // The map goes first, since its values point into m_items.
    m_map->Clear();
    m_items.clear();
}

// Counts file names, not tracks.
int TFilenameCache::Count() const { return m_map->Count(); }

namespace {

// The most frequent non-empty value of the grouped rows (value, count); ties
// keep the row returned first.
QString MostFrequent(const QString& sql, bool years)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    int best = 0;
    QString value;
    for (; !q->Eof(); q->Next()) {
        const int count = q->Fields(1)->AsInteger();
        if (years) {
            bool ok = false;
            const int y = q->Fields(0)->AsString().trimmed().toInt(&ok);
            if (!ok || y <= 1000 || count <= best)
                continue;
            best = count;
            value = QString::number(y);
        } else {
            const QString g = q->Fields(0)->AsString().trimmed();
            // Only a strictly larger count wins: Rock 5, Pop 5 gives Rock, and a following Jazz 7
            // replaces it.
            if (g.isEmpty() || count <= best)
                continue;
            best = count;
            value = g;
        }
    }
    // With no usable year the answer is "0", with no usable genre an empty string.
    return years && value.isEmpty() ? QStringLiteral("0") : value;
}

} // namespace

const TAlbumData& TAlbumCache::albumData(int albumId)
{
    const QByteArray key = QByteArray::number(albumId);
    auto it = m_data.find(key);
    if (it != m_data.end())
        return *it;
    TAlbumData d;
    d.Genre = MostFrequent(QStringLiteral("select genre, count(*) from title where albumid = %1 and deleted = 0 group by genre").arg(albumId), false);
    d.Year = MostFrequent(QStringLiteral("select ID3Year, count(*) from title where albumid = %1 and deleted = 0 and ID3Year > 1000 "
                                         "group by ID3Year").arg(albumId),
                          true);
    return *m_data.insert(key, d);
}

const TAlbumData& TAlbumCache::artistData(int artistId)
{
    // The prefix keeps artist 12 apart from album 12, as both kinds share m_data.
    const QByteArray key = "AR" + QByteArray::number(artistId);
    auto it = m_data.find(key);
    if (it != m_data.end())
        return *it;
    TAlbumData d;
    // Restricts the count to the artist's own live albums, samplers excluded. The year condition
    // applies to the genre count as well.
    const QString titles = QStringLiteral(" from title, album where title.artistid = %1 and album.artistid = %1 "
                                          "and album.albumid = title.albumid and title.deleted = 0 and album.deleted = 0 "
                                          "and album.main = 1 and album.sampler = 0 and title.ID3Year > 1000 ")
                               .arg(artistId);
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select defaultgenre from artist where artistid = %1 and main = 1 and deleted = 0").arg(artistId);
        q->Open();
        if (!q->IsEmpty())
            d.Genre = q->Fields(0)->AsString();
    }
    // The artist's default genre takes precedence; titles are counted only when it is empty.
    if (d.Genre.isEmpty())
        d.Genre = MostFrequent(QStringLiteral("select title.genre, count(*)") + titles + QStringLiteral("group by title.genre"), false);
    d.Year = MostFrequent(QStringLiteral("select title.ID3Year, count(*)") + titles + QStringLiteral("group by title.ID3Year"), true);
    return *m_data.insert(key, d);
}

// Returns -1 both when there is no live main row and when its libid is null.
int GetArtistLibraryID(int artistId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select libid from artist where artistid = ? and main = 1 and deleted = 0");
    q->Params = {artistId};
    q->Open();
    if (q->IsEmpty() || q->Fields(0)->IsNull())
        return -1;
    return q->Fields(0)->AsInteger();
}
