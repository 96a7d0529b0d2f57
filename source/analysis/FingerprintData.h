#pragma once
// The in-memory model of the fingerprint result window: one TFileItem per
// library title with a pending identification result, its candidates
// (TMatchItem) and the grouping of the candidates made while loading by
// title, artist and album. The grouping classes share their names with the
// online result lists, so they live in a namespace of their own.
//
// Durations are day fractions (one second is 1/86400). Lists own their items;
// an album entry only points at a candidate of its file's Matches.
#include <QByteArray>
#include <QString>

#include <vector>

namespace fpdata {

// An ordered list that owns its items.
template <class T>
class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;
    ~TOwnedList() { Clear(); }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetItem(int index) const { return m_items.at(size_t(index)); }
    T* operator[](int index) const { return GetItem(index); }
    T* Last() const { return m_items.empty() ? nullptr : m_items.back(); }
    T* Add(T* item)
    {
        m_items.push_back(item);
        return item;
    }
    void Clear()
    {
        std::vector<T*> items;
        items.swap(m_items);
        for (T* item : items)
            delete item;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};

class TMatchItem {
public:
    int Index = 0;
    QByteArray Reserved; // copied with the candidate; emptied for a common-album candidate
    QString Title;
    QString Artist;
    QString AlbumType;
    QString Album;
    QByteArray AlbumMBID;
    QByteArray ArtistMBID;
    QString TrackNumber;
    double Duration = 0;
    QString OrgTrackNumber;
    QString OrgTitle;
    QString OrgArtist;
    QString OrgAlbum;
    int SamplerMode = -1;    // -1 undecided, 0 the artist's album, 1 compilation
    int TargetFolderID = -1; // -1 undecided
    int TargetAlbumID = -1;  // -1 undecided
    bool Hidden = false;     // made by an edit; not listed among the candidates
    int Status = 0;          // non-zero: a confirmed answer
    QString Genre;
    int Year = 0;
    QString Country;
    int Score = 0; // the answer's score times 100
};

using TMatchList = TOwnedList<TMatchItem>;

// Every field copied, Index included.
TMatchItem* CopyMatchItem(const TMatchItem& source);

class TAlbumItem {
public:
    QString Name;
    TMatchItem* Match = nullptr; // belongs to the file's Matches
};
using TAlbumList = TOwnedList<TAlbumItem>;

class TArtistItem {
public:
    TAlbumList Albums;
    QString Name;
};
using TArtistList = TOwnedList<TArtistItem>;

class TTrackItem {
public:
    TArtistList Artists;
    QString Title;
    QString TrackNumber;
    double Duration = 0;
};
using TTrackList = TOwnedList<TTrackItem>;

class TFileItem {
public:
    TFileItem() = default;
    TFileItem(const TFileItem&) = delete;
    TFileItem& operator=(const TFileItem&) = delete;
    ~TFileItem();

    TMatchList Matches;
    TTrackList Tracks;
    QString Puid;
    int TrackID = 0;
    QString FileName;
    double Duration = 0;
    int State = 0;
    int Selected = -1;
    bool Exact = false;
    bool Checked = false;
    bool Removed = false;
    bool MarkedForDeletion = false;
    QString CurArtist;
    QString CurAlbum;
    QString CurTitle;
    QString CurTrackNumber;
    QString NewGenre;
    QString CurGenre;
    int CurArtistID = -1;
    int CurAlbumID = -1;
    int CurFolderID = -1;
    int NewYear = 0;
    int CurYear = 0;

    // The chosen candidate, nullptr when none is chosen.
    TMatchItem* SelectedMatch() const { return Selected >= 0 && Selected < Matches.Count() ? Matches[Selected] : nullptr; }
    // Appends the candidate with its Index set to its position.
    TMatchItem* AddMatch(TMatchItem* match);
};
using TFileList = TOwnedList<TFileItem>;

// Result states and the text the list shows for each.
constexpr int StateNotChecked = -1000;
QString StateText(int state);
// The image index of the main window's 16-pixel list for a state.
int StateImage(int state, bool expertMode);

} // namespace fpdata
