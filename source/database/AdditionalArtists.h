#pragma once
// The further artists of a title (A feat. B, A vs. B, A, B & C): the list kept
// in table MoreArtists, the splitting of a combined artist text, and the texts
// made from the list for display, tags and storage.
#include <QList>
#include <QString>

class TAdditionalArtistItem {
public:
    TAdditionalArtistItem(int trackId, int artistId, int sortId, const QString& attribute)
        : TrackID(trackId), ArtistID(artistId), SortID(sortId), Attribute(attribute) {}
    int TrackID;
    int ArtistID;
    int SortID;
    QString Name;
    // The joining text in front of the name with its leading blank (" feat."),
    // empty for a plain comma.
    QString Attribute;

    void SetName(const QString& v) { Name = v; }
    void SetArtistID(int v) { ArtistID = v; }
    void SetAttribute(const QString& v) { Attribute = v; }
    void SetSortID(int v) { SortID = v; }
    void SetTrackID(int v) { TrackID = v; }
    // " feat. B", ", C".
    QString GetCaption() const;
};

// Owns its items.
class TAdditionalArtistList {
public:
    explicit TAdditionalArtistList(int trackId = -1) : TrackID(trackId) {}
    ~TAdditionalArtistList();
    TAdditionalArtistList(const TAdditionalArtistList&) = delete;
    TAdditionalArtistList& operator=(const TAdditionalArtistList&) = delete;

    int TrackID;

    int Count() const { return int(m_items.size()); }
    void Add(TAdditionalArtistItem* item) { m_items.append(item); }
    TAdditionalArtistItem* GetItem(int index) const { return m_items.at(index); }
    // The replaced item is not freed: it belongs to the caller again.
    void SetItem(int index, TAdditionalArtistItem* item) { m_items[index] = item; }
    void Delete(int index);
    void Clear();
    int IndexOfName(const QString& name) const;

    QString GetCaption() const;
    QString GetNamesCommaText() const;
    QString GetAttributesCommaText() const;
    QString GetStorageText() const;
    // Rebuilds the list from a storage text, creating missing artists. Raises
    // "TAdditionalArtistList.InternalSetCaption: Invalid format" for an odd
    // number of values (the list is left empty).
    void InternalSetCaption(const QString& storageText);

    static bool CanSplitArtistText(const QString& text, bool extended);
    // Appends the artists of the text to the list; sort id 0 is the main artist.
    static void SplitArtistText(const QString& text, TAdditionalArtistList& list, bool extended);
    static QString GetMainArtistName(const QString& text, bool extended);

    // The items in sort-id order.
    QList<TAdditionalArtistItem*> Sorted() const;

private:
    QList<TAdditionalArtistItem*> m_items;
};

// The joining text of a kind (2 to 9), as the language in use spells it.
QString ArtistJoiningText(int kind);

// Modes: 1 pending, 2 replaced, 3 both, 5 committed, others in force.
void LoadAdditionalArtists(int trackId, TAdditionalArtistList& list, int mode);
// Replaces the track's rows by the list as preview rows, in one savepoint;
// reloads the list from all the track's rows and gives a committed title a
// preview copy. Raises "track missing" when the title has no single main row.
void SaveAdditionalArtists(int trackId, TAdditionalArtistList& list);
QString GetAdditionalArtistsText(int trackId, int mode);
