#pragma once
// Matching of local albums and tracks against catalogue albums and tracks,
// as the synchronisation window does it: the score of a local track against
// one search result, the score of a local album against a catalogue album
// with the assignment of its tracks, the best catalogue album per local album,
// re-matching one album, and the placeholder rows of catalogue tracks that no
// local track took.
//
// Local albums and tracks are TAlbumItem / TTrackItem too: a local album's
// ID is its stored catalogue id, LibraryAlbumID its library id, Tracks its
// titles in list order (LibraryTrackID each). After matching, an album's
// Candidates hold one entry per catalogue album (the entry's Album), its
// ChosenCandidate the best; each local track holds at most one candidate
// (the catalogue track, its album and its index there).
#include "online/OnlineResults.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// An album score as the cache keeps it.
struct TCacheItem {
    int Assigned = 0;
    int Unassigned = 0;
    // Per local track "j:score," or "-1," (j the catalogue track's index).
    QString Assignment;
    double Score = 0;
};

// The album scores of the running session, keyed by both albums' ids, names
// and track counts and the local track ids, so a refresh that changes none of
// them scores nothing again. One per process; not thread-safe (the matching
// runs on the main thread).
class TMatchCache {
public:
    static TMatchCache& Instance();
    static QString Key(const TAlbumItem& local, const TAlbumItem& online);
    const TCacheItem* Find(const QString& key) const;
    void Store(const QString& key, const TCacheItem& item);
    void Clear();
    // Removes the entries of one local album (after its titles were deleted
    // or moved, its track ids no longer describe it).
    void Purge(int libraryAlbumId);
    int Count() const { return int(m_items.size()); }

private:
    TMatchCache();
    QHash<QString, TCacheItem> m_items; // upper-cased key
};

double ScoreTrackMatch(const TTrackItem& local, const TTrackItem& online);

struct TAlbumMatch {
    double Score = 0; // percent, 0..100
    int Unassigned = 0;
    int Assigned = 0;
    QString Assignment;
};

// pump, when given, runs between track comparisons (keeps a window alive).
TAlbumMatch ScoreAlbumMatch(const TAlbumItem& local, const TAlbumItem& online, bool useCache, const std::function<void()>& pump = {});

// One field of an assignment text; Valid false for a field that cannot be read.
struct TAssignmentField {
    int Index = -1;
    int Score = 0;
    bool Valid = false;
};
QList<TAssignmentField> ParseAssignment(const QString& assignment);

// An online album is the stored match of a local album when its id is the
// local album's stored one and both agree on being one medium of several.
bool IsStoredMatch(const TAlbumItem& local, const TAlbumItem& online);

struct TMatchControl {
    bool AlbumMode = false; // threshold 12, else 25
    std::function<void()> Pump;
    std::function<bool()> Cancelled;
    // Called with the index of the local album about to be matched.
    std::function<void(int)> Progress;
};

// Fills every local album's candidates and chosen candidate, and the track
// candidates of the chosen one; marks follow the score (above 45) except on
// locked tracks.
void MatchAlbumList(TAlbumList& local, const TAlbumList& online, const TMatchControl& control = {});

// Reads an album's assignment text into its tracks: each assigned track gets
// one candidate and chosen index 0. setMarks says whether marks follow the
// scores (locked tracks keep theirs); clearInvalid makes an unreadable field
// clear the track's assignment instead of skipping it.
void ApplyAssignment(TAlbumItem& local, const TAlbumItem& online, const QString& assignment, bool setMarks, bool clearInvalid);

// Re-assigns one local album's tracks against its chosen catalogue album
// (the catalogue tracks must be there). False when the album has no chosen
// candidate.
bool RematchAlbum(TAlbumItem& local, bool autoCheck);

// The chosen catalogue album of a local album, or none.
TAlbumItem* ChosenOnlineAlbum(const TAlbumItem& local);
// The catalogue track a local track is assigned to, or none.
TTrackItem* AssignedOnlineTrack(const TTrackItem& local);

// The rows of an album in the track list: its local tracks, and, for every
// track of the chosen catalogue album that no local track took, a
// placeholder (reserved id, one candidate of score 100) placed so that the
// catalogue track with index i stands before the row reached by moving i
// rows on from the first.
class TAlbumRows {
public:
    explicit TAlbumRows(const TAlbumItem& local);
    const QList<TTrackItem*>& Rows() const { return m_rows; }
    static bool IsPlaceholder(const TTrackItem& t);
    static QString PlaceholderID();

private:
    QList<TTrackItem*> m_rows;
    std::vector<std::unique_ptr<TTrackItem>> m_placeholders;
};
