#pragma once
// The result lists that every online search, look-up, window and job
// exchanges: artists, albums (releases), release events, tracks (recordings)
// and alternative assignments. Plain objects; the lists own their items
// (a TTrackList only while OwnsItems is set). The same items carry working
// state of the windows that present them (chosen candidate, library ids,
// flags); those fields only have defaults here.
//
// Dates are day numbers since 1899-12-30 (0: none); durations are day
// fractions. Ids are the catalogue's own: MusicBrainz MBIDs, Discogs "R-123"
// (release), "M-45" (master) or plain artist numbers.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TReleaseItem;
class TTrackItem;
class TAlbumItem;

// One release event: where and when a release came out.
class TReleaseItem {
public:
    TReleaseItem(const QString& country, double date) : Date(date), Country(country) {}
    double Date = 0;
    QString Country;
};

// Lists of owned items share this frame: insertion order, index access,
// in-place sorts by exchanging entries.
template <class T>
class TOwningList {
public:
    explicit TOwningList(bool ownsItems = true) : OwnsItems(ownsItems) {}
    ~TOwningList() { FreeAll(); }
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // nullptr for an index outside the list.
    T* GetItem(int index) const { return index >= 0 && index < m_items.size() ? m_items[index] : nullptr; }
    T* operator[](int index) const { return GetItem(index); }
    const QList<T*>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // When set, Clear and Delete free the items and the list frees them at
    // its end; when not, the items belong to someone else.
    bool OwnsItems;

protected:
    void FreeAll()
    {
        if (OwnsItems)
            qDeleteAll(m_items);
        m_items.clear();
    }
    QList<T*> m_items;
};

class TReleaseList : public TOwningList<TReleaseItem> {
public:
    void Add(TReleaseItem* item) { m_items.append(item); }
    void Add(const QString& country, double date) { m_items.append(new TReleaseItem(country, date)); }
    void Clear() { FreeAll(); }
    // New items with the same country and date.
    TReleaseList* Clone() const;
    void CopyFrom(const TReleaseList& other);
    // Latest date first.
    void SortByDate();
};

// Release events as "1999 (GB), 2001," : per event the year (when it has a
// date), " (country)" when it has one, then ", "; the last character of the
// whole is dropped, so a non-empty text ends with a comma.
QString FormatReleaseDates(const TReleaseList& list);

// The smallest year after 1900 among the release events; events without a
// date or dated 1900 or earlier do not count (placeholder dates). -1 when
// none is left.
int GetEarliestReleaseYear(const TReleaseList& list);

class TAmbiguousItem {
public:
    TAmbiguousItem(int score, TTrackItem* track, TAlbumItem* album, int index)
        : Score(score), Index(index), Album(album), Track(track) {}
    ~TAmbiguousItem();
    TAmbiguousItem(const TAmbiguousItem&) = delete;
    TAmbiguousItem& operator=(const TAmbiguousItem&) = delete;
    int Score;
    int Index;
    TAlbumItem* Album;
    TTrackItem* Track;
    // When set, the entry frees Album and Track with itself.
    bool OwnsItems = false;
};

class TAmbiguousList : public TOwningList<TAmbiguousItem> {
public:
    void Add(TAmbiguousItem* item) { m_items.append(item); }
    void Clear() { FreeAll(); }
    // New entries with the same score, index and references; they own nothing.
    TAmbiguousList* Clone() const;
    void CopyFrom(const TAmbiguousList& other);
    // Descending by the Score of the entry's track; entries without track last.
    void SortByScore();
};

class TArtistItem {
public:
    explicit TArtistItem(const QString& id) : ID(id) {}
    TArtistItem* Clone() const { return new TArtistItem(*this); }

    QString ID;
    QString Name;
    QString SortName;
    QString Note;
    int Score = 0;
    int BeginYear = 0;
    QString Disambiguation;
    QString ArtistType; // "Person", "Group", "other", "character" … as sent
    int Tag = 0;
    int RefID = -1;
    QString WebPath;  // Discogs "uri"
    QString ThumbURL; // Discogs thumbnail
};

class TTrackList;

class TAlbumItem {
public:
    explicit TAlbumItem(const QString& id);
    ~TAlbumItem();
    TAlbumItem(const TAlbumItem&) = delete;
    TAlbumItem& operator=(const TAlbumItem&) = delete;
    // Every field except Tracks (the copy's list is empty), Role, IsComplete,
    // HasTrackCount and Unconfirmed; releases and candidates are cloned.
    TAlbumItem* Clone() const;

    TReleaseList* Releases;
    TTrackList* Tracks;
    QString ID;
    QString InitialID; // the id given at construction
    QString MainRelease;
    QString ASIN;
    QString Title;
    QString StoredName, StoredID, StoredASIN;
    int Score = 0;
    QString ReleaseKind;
    int TrackCount = 0;
    int Tag = 0;
    QString ArtistName;
    QString ArtistID;
    QStringList MoreArtists;
    QString Note;
    int Data = 0;
    TAmbiguousList* Candidates;
    int ChosenCandidate = -1;
    int FirstCandidate = -1;
    int LibraryAlbumID = -1;
    int LibraryArtistID = -1;
    int LibraryFolderID = -1;
    QString Role; // Discogs role: "Main", "appearance", "trackappearance"…
    bool TracksRead = false;
    bool Applied = false;
    bool NameEdited = false;
    bool IsSampler = false;
    bool IsComplete = false;
    bool HasTrackCount = false;
    bool Unconfirmed = false;
    // CD disc ids, each with the position of its medium.
    QList<QPair<QByteArray, int>> DiscIDs;
    // One number per medium: the first track number of the medium (disc-id
    // answers) or its track count (search answers).
    QList<int> MediumNumbers;
    int DiscCount = 1;
    int DiscNumber = 1;
    bool IsDiscPart = false;
    double Duration = 0;
    QString MatchedTitle;
    QString Country;
    QStringList Formats;
    QString ThumbURL;
    QString WebPath;
};

class TTrackItem {
public:
    explicit TTrackItem(const QString& id);
    // Virtual so that a window may keep its own kind of item in a list.
    virtual ~TTrackItem();
    TTrackItem(const TTrackItem&) = delete;
    TTrackItem& operator=(const TTrackItem&) = delete;
    // Every field except MatchedItem; releases and candidates are cloned.
    TTrackItem* Clone() const;

    QString ID;
    int Score = 0;
    QString ReleaseKind;
    QString Title;
    double Duration = 0;
    int TrackNumber = 0;
    int TrackCount = -1;
    int DiscNumber = 1;
    QString ArtistName;
    QString ArtistComment;
    QString ArtistID;
    QStringList MoreArtists;
    QString AlbumTitle;
    QString ReleaseID;
    QString ASIN;
    // The artist credited for the whole release ("Various Artists" for a
    // compilation); empty when the answer names none.
    QString AlbumArtist;
    TReleaseList* Releases;
    int Year = -1;
    QString Genre;
    QByteArray FormatsText;
    TAmbiguousList* Candidates;
    int ChosenCandidate = -1;
    bool Accepted = false;
    bool Locked = false;
    int LibraryTrackID = -1;
    TTrackItem* MatchedItem = nullptr; // not owned
    QByteArray PUID;
    QByteArray Country;
    int Status = 0;
    int RefID = -1;
    int RefID2 = -1;
    int AltID = -1;
    QString Note, Note2, Note3;
    int Data = 0;
    void* Link = nullptr;
};

class TTrackList : public TOwningList<TTrackItem> {
public:
    explicit TTrackList(bool ownsItems = true) : TOwningList(ownsItems) {}
    void Add(TTrackItem* item) { m_items.append(item); }
    // Frees the item when owning, then removes it; a bad index does nothing.
    void Delete(int index);
    void Clear() { FreeAll(); }
    // Copies of all items; the copy owns them.
    TTrackList* Clone() const;
    // Ascending by TrackNumber.
    void SortByNumber();
    // Deletes, from the last item to the first, every item the test names.
    void RemoveIf(const std::function<bool(const TTrackItem&)>& test);
};

// Artists and albums are also found by id: the index compares ids without
// regard to case and holds an id once however often it is added.
template <class T>
class TIndexedList : public TOwningList<T> {
public:
    void Add(T* item)
    {
        this->m_items.append(item);
        ++m_index[item->ID.toUpper()];
    }
    void Clear()
    {
        this->FreeAll();
        m_index.clear();
    }
    // The position of the first item with that id, -1 when none.
    int IndexOfID(const QString& id) const
    {
        const QString key = id.toUpper();
        if (!m_index.contains(key))
            return -1;
        for (int i = 0; i < this->m_items.size(); ++i)
            if (this->m_items[i]->ID.toUpper() == key)
                return i;
        return -1;
    }
    bool ContainsID(const QString& id) const { return m_index.contains(id.toUpper()); }

protected:
    // Takes the item out of the list (freeing it when owning); its id leaves
    // the index unless another item carries it.
    void Remove(qsizetype index)
    {
        T* item = this->m_items.takeAt(index);
        Unindex(item);
        if (this->OwnsItems)
            delete item;
    }
    void Unindex(const T* item)
    {
        const auto it = m_index.find(item->ID.toUpper());
        if (it != m_index.end() && --it.value() <= 0)
            m_index.erase(it);
    }

private:
    QHash<QString, int> m_index; // upper-cased id -> items with that id
};

class TArtistList : public TIndexedList<TArtistItem> {
public:
    TArtistList* Clone() const;
};

class TAlbumList : public TIndexedList<TAlbumItem> {
public:
    // Frees and removes the item; its id leaves the index unless another item
    // carries it. A bad index does nothing.
    void Delete(int index);
    TAlbumList* Clone() const;
    // By the date of the first release event, latest first; within one date
    // by Title, descending (code units).
    void SortByDate();
    // Ascending by Title, then the item with more tracks first.
    void SortByTitle();
    // Deletes every item the test names, keeping the order of the others.
    void RemoveIf(const std::function<bool(const TAlbumItem&)>& test);
};
