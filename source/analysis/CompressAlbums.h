#pragma once
// Gathers an artist's scattered titles onto the artist's best official
// albums: for every title it asks MusicBrainz which releases of the artist
// hold a recording of that name, ranks the candidate albums by how many of
// the artist's titles each would hold, keeps each title only on the
// strongest album that has it, and moves the title there (creating the album
// when needed). The moves are preview changes inside the open transaction.
//
//   TCompressAlbums job;
//   job.SetArtist(artistId);          // or SetAlbum, or ArtistID + AddTracks
//   job.SetArtistMBID(mbid);          // else taken from the rows or searched
//   job.Run();
//   report: job.MovedLines, job.NotFoundLines
//
// Main thread only; the requests block it (the client keeps its pace).
#include "online/OnlineResults.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMusicBrainz;
class TMerge;

struct TCAlbumItem {
    QString Title;
    int Tag = 0;
    QString Role;
};

struct TCTrackItem {
    QList<TCAlbumItem> Candidates;
    int TrackID = -1;
    int ArtistID = -1;
    int AlbumID = -1;
    QString AlbumName;
    QString ArtistName;
    QString TitleName;
    int TrackNumber = 0;
};

class TCompressAlbums {
public:
    TCompressAlbums();
    ~TCompressAlbums();
    TCompressAlbums(const TCompressAlbums&) = delete;
    TCompressAlbums& operator=(const TCompressAlbums&) = delete;

    // Empties the lists of the last artist (the report lines stay).
    void Clear();
    // Clears, then takes the titles of that album and its artist.
    void SetAlbum(int albumId);
    // The titles of the artist's albums (not its compilations).
    void SetArtist(int artistId);
    void AddTracks(const QList<int>& ids) { TrackIDs << ids; }
    void SetArtistMBID(const QString& mbid) { ArtistMBID = mbid; }
    void SetIncludeEP(bool on) { IncludeEPs = on; }
    // Also ends the request that is waiting (any thread of the caller's).
    void Cancel();
    // Loads the titles, collects candidates, chooses the best albums and
    // moves the titles. An error ends this artist's run with a line in
    // NotFoundLines.
    void Run();

    // The release takes part at all (official, not a bootleg, promotion or
    // pseudo release, no title beginning with a date and a colon).
    static bool IsOfficialCandidate(const QString& kind, const QString& title);
    // The lines of "autosearch.txt" for the moved and the failed titles.
    static QStringList ReportLines(const QStringList& moved, const QStringList& notFound);
    // Writes the report (UTF-8) to the data folder's "autosearch.txt";
    // returns the path, empty when it could not be written.
    static QString SaveReport(const QStringList& moved, const QStringList& notFound);

    QString ArtistMBID;
    int ArtistID = -1;
    QString ArtistName;
    bool IncludeLive = false;
    bool IncludeEPs = true;
    bool IncludeSingles = true;
    bool IncludeCompilations = false;
    QList<int> TrackIDs;
    QList<TCTrackItem> Tracks;
    // Candidate album titles in first-seen order, each with the indexes (into
    // Tracks) of the titles it could hold.
    QStringList Titles;
    QStringList MovedLines;
    QStringList NotFoundLines;
    bool Moved = false;
    bool Cancelled = false;
    // MusicBrainz could not be reached (Failure says so in the user's
    // words): the run ended, and runs for further artists would fail alike.
    bool Unreachable = false;
    QString Failure;

    std::function<void(const QString& text)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    // Called once before the first move (the caller opens its edit).
    std::function<void()> OnBeginEdit;
    // Unset: a MusicBrainz client of the settings.
    std::function<std::unique_ptr<TMusicBrainz>()> MakeClient;

    // The titles an album title keeps after the choice (indexes into Tracks).
    QList<int> TitleTracksOf(const QString& albumTitle) const { return m_titleTracks.value(albumTitle.toUpper()); }

private:
    // Ends the artist's run when the last request did not reach the service.
    void ThrowWhenUnanswered();
    void LoadTitles();
    void CollectCandidates();
    void ChooseBestAlbums();
    void ApplyMoves();
    void Status(const QString& text);
    void Progress(int position);
    TMusicBrainz& Client();

    QHash<QString, QList<int>> m_titleTracks; // upper-cased album title → title indexes
    QSet<QString> m_officialReleases, m_nonRemixReleases, m_albumReleases;
    std::unique_ptr<TMusicBrainz> m_client;
    std::unique_ptr<TMerge> m_merge;
    bool m_inTransaction = false;
};
