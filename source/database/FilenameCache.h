#pragma once
// In-memory indexes for one long operation: which titles use a file name, and
// the most frequent genre and year of albums and artists.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class TWideStringHashMap;

class TFileMapItem {
public:
    QList<QByteArray> TrackIds;
    QList<int> FolderIds;
    // 0 live, -1 soft-deleted.
    QList<int> Deleted;
    int LiveCount = 0;
    int Rating = 0;
    // True when an entry was added or revived.
    bool Add(int trackId, int folderId, bool deleted);
};

class TFilenameCache {
public:
    TFilenameCache();
    ~TFilenameCache();
    TFilenameCache(const TFilenameCache&) = delete;
    TFilenameCache& operator=(const TFilenameCache&) = delete;

    // The key of a file name: upper case, "/" as "\", no long-path prefix.
    static QString NormalizeName(const QString& fileName);

    // Rating -1: keep the rating the name has.
    void AddEx(const QString& fileName, int trackId, bool deleted, int rating, int folderId);
    void Remove(const QString& fileName, int trackId);
    // folderId -1: all entries of the name. -1 and count 0 for an unknown name.
    int Find(const QString& fileName, int folderId, int& count) const;
    int GetLiveCount(const QString& fileName) const;
    int GetRating(const QString& fileName) const;
    void Clear();
    int Count() const;

private:
    TFileMapItem* item(const QString& fileName) const;
    std::unique_ptr<TWideStringHashMap> m_map;
    std::vector<std::unique_ptr<TFileMapItem>> m_items;
};

struct TAlbumData {
    QString Genre;
    // Decimal text, "0" when none was found.
    QString Year;
};

class TAlbumCache {
public:
    QString GetAlbumGenre(int albumId) { return albumData(albumId).Genre; }
    QString GetAlbumYear(int albumId) { return albumData(albumId).Year; }
    QString GetArtistGenre(int artistId) { return artistData(artistId).Genre; }
    QString GetArtistYear(int artistId) { return artistData(artistId).Year; }

private:
    const TAlbumData& albumData(int albumId);
    const TAlbumData& artistData(int artistId);
    QHash<QByteArray, TAlbumData> m_data;
};

// libid of the artist's main, non-deleted row; -1 when none or null.
int GetArtistLibraryID(int artistId);
