#pragma once
// The entries that the type-ahead look-up of the global search box finds for
// one query (artists, albums and titles); the main window fills the search
// box's drop-down list from them. The kind of an entry follows from its
// texts: an artist has only the artist name, an album also the album name, a
// title the title name (with its album and additional artists).
#include <QList>
#include <QString>

class TSpotifyResultItem {
public:
    TSpotifyResultItem(const QString& artistName, bool moreArtistMarked, bool marked, const QString& moreArtists,
                       const QString& titleName, const QString& albumName)
        : ArtistName(artistName), MoreArtists(moreArtists), AlbumName(albumName), TitleName(titleName), Marked(marked),
          MoreArtistMarked(moreArtistMarked)
    {
    }

    enum class Kind { Artist, Album, Title };
    Kind EntryKind() const
    {
        if (!TitleName.isEmpty())
            return Kind::Title;
        return AlbumName.isEmpty() ? Kind::Artist : Kind::Album;
    }

    QString ArtistName;
    // For a title: the names of its additional artists joined by ", ".
    QString MoreArtists;
    QString AlbumName;
    QString TitleName;
    // The entry's own artist, album or title is one of the look-up's marked ids.
    bool Marked;
    // For a title: one of its additional artists is a marked artist.
    bool MoreArtistMarked;
};

class TSpotifyResultList {
public:
    TSpotifyResultList() = default;
    ~TSpotifyResultList() { Clear(); }
    TSpotifyResultList(const TSpotifyResultList&) = delete;
    TSpotifyResultList& operator=(const TSpotifyResultList&) = delete;

    // Takes ownership.
    void Add(TSpotifyResultItem* item) { m_items.append(item); }
    // Frees every item, then empties the list.
    void Clear()
    {
        qDeleteAll(m_items);
        m_items.clear();
    }
    int Count() const { return int(m_items.size()); }
    // nullptr for an index outside the list.
    TSpotifyResultItem* GetItem(int index) const { return index >= 0 && index < m_items.size() ? m_items[index] : nullptr; }

private:
    QList<TSpotifyResultItem*> m_items;
};
