#pragma once
// The result of the automatic search for compilations spread over several
// albums: groups of albums that the user reviews and the merge engine
// applies. All lists own their items.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

struct TTrackDetailItem {
    int TrackID = -1;
    int TrackNumber = 0;
    QString Title;
    QString ArtistName;
    QString AlbumName;
    double Duration = 0; // days
    int Bitrate = 0;
    bool IsVBR = false;
    int ChannelMode = 0;
    QString FileName;    // filename, else sourcefilename
    bool Delete = false;
};

template <typename T>
class TOwnedItems {
public:
    int Count() const { return int(m_items.size()); }
    T* GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    T* Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    void Clear() { m_items.clear(); }
private:
    std::vector<std::unique_ptr<T>> m_items;
};

using TTrackDetailList = TOwnedItems<TTrackDetailItem>;

class TSamplerAlbumItem {
public:
    TSamplerAlbumItem(int folderId, int trackCount, int artistId, int albumId);
    int AlbumId;
    int TrackCount;
    int ArtistId = -1;
    QString ArtistName;
    QString FoundArtistName;
    int FolderId = -1;
    QString FolderName;
    bool Selected = true;
    bool Delete = false;
    TTrackDetailList Tracks;
    // Set the id and the name from the search's name caches.
    void SetArtist(int artistId);
    void SetFolder(int folderId);
};

using TSamplerAlbumList = TOwnedItems<TSamplerAlbumItem>;

class TAutoSearchSamplerItem {
public:
    explicit TAutoSearchSamplerItem(const QString& albumName) : AlbumName(albumName), FoundAlbumName(albumName) {}
    QString AlbumName;
    QString FoundAlbumName;
    bool Selected = true;
    bool DeleteAll = false;
    TSamplerAlbumList Albums;
};

// Its lifetime brackets the search's artist and folder name caches.
class TAutoSearchSamplerDetailList : public TOwnedItems<TAutoSearchSamplerItem> {
public:
    TAutoSearchSamplerDetailList();
    ~TAutoSearchSamplerDetailList();
    TAutoSearchSamplerDetailList(const TAutoSearchSamplerDetailList&) = delete;
    TAutoSearchSamplerDetailList& operator=(const TAutoSearchSamplerDetailList&) = delete;
};
