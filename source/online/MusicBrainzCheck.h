#pragma once
// Gives the library its catalogue ids in bulk. An artist run searches every
// artist without an id and stores the best match; an album run fetches the
// releases of every artist that has an id (and searches every compilation
// without one) and stores the best matching release of each library album:
// id, kind, ASIN, a descriptive name, completeness and the year of titles
// that have none.
//
// Up to four task threads do the requests; every database step runs on the
// main thread in their callbacks, inside whatever transaction the connection
// has open: the run never commits, so the user's commit or rollback decides
// (a changed album becomes a preview).
//
//   TMBCheck check(false, true, progress, [](TMBCheck*) { done = true; }, 0, "");
//   check.StartArtists();
//   while (!done) process events;
//
// Cancel stops every thread; OnDone follows once the last one has ended.
#include "online/MBThread.h"
#include "online/MusicBrainz.h"

#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TMerge;

class TMBCheck {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    using TDone = std::function<void(TMBCheck* sender)>;
    // Makes the client of a thread (and of the track comparison).
    using TClientMaker = std::function<std::unique_ptr<TMusicBrainz>()>;

    TMBCheck(bool discogs, bool useCache, TProgress progress, TDone onDone, int proxyPort, const QString& proxyServer);
    ~TMBCheck();
    TMBCheck(const TMBCheck&) = delete;
    TMBCheck& operator=(const TMBCheck&) = delete;

    void StartArtists();
    void StartAlbums();
    // Stops every running thread; OnDone follows after the last one ended.
    void Cancel();

    // Off: rows already marked reviewed are left alone.
    bool IncludeReviewed = false;
    // Asked on the main thread after repeated request failures.
    TMusicBrainz::TErrorCallback OnError;
    // Unset: clients of the settings (Discogs or MusicBrainz, with the proxy).
    TClientMaker MakeClient;

    bool Discogs() const { return m_discogs; }
    bool UseCache() const { return m_useCache; }
    bool Cancelled() const { return m_cancelled; }
    // The run ended because the service could not be reached (in the user's
    // words); empty otherwise.
    QString Failure() const { return m_failure; }
    bool Running() const { return m_runningThreads.load() > 0; }
    int Total() const { return m_total; }
    int ItemsDone() const { return m_itemsDone.load(); }
    int RowsWritten() const { return m_rowsWritten; }
    int ThreadsLaunched() const { return m_threadsLaunched; }
    int TasksHandedOut() const { return m_tasksHandedOut; }
    QString RunID() const { return m_runId; }
    // "mb" or "dg": the prefix of the catalogue's id columns.
    QString Prefix() const { return m_discogs ? QStringLiteral("dg") : QStringLiteral("mb"); }

    // The thread callbacks (main thread).
    void GetNextArtist(TTask& task);
    void OnArtistDone(TTask& task);
    void GetNextAlbum(TTask& task);
    void OnAlbumDone(TTask& task);
    void ThreadTerminated(TMkThread* thread);
    void Finish();

    // The library album's titles match the release track by track: number,
    // name (90 % or one containing the other) and length within 10 s.
    bool CompareTracks(const QString& releaseId, int albumId);
    // Titles of the album whose year is missing or 1900 or less take the year
    // (as preview changes).
    void SetAlbumYear(int albumId, int year);

    // The release's events name the preferred country ("DE" or "Germany").
    bool NamesPreferredCountry(const TAlbumItem& album) const;

    // How many threads a run of that many items starts.
    static int ThreadCountFor(int total) { return std::min(total, 3) + 1; }

private:
    // A task whose service was not reached ends the run (true: not a result).
    bool StopWhenUnreachable(const TTask& task);
    struct TQueueItem {
        QString Text;
        int LibraryID = -1;
        bool Compilation = false;
    };
    struct TArtistRow {
        int ArtistID = -1;
        QString Name;
    };
    void Reset();
    void LaunchThreads(bool albums);
    std::unique_ptr<TMusicBrainz> NewClient() const;
    bool TaskBelongsToRun(const TTask& task) const;
    void MatchAlbumRow(int albumId, const QString& albumName, const QString& storedId, const QString& storedType, const TAlbumList& found);

    bool m_discogs;
    bool m_useCache;
    TProgress m_progress;
    TDone m_onDone;
    int m_proxyPort;
    QString m_proxyServer;
    const QString m_countryCode = QStringLiteral("DE");
    const QString m_countryName = QStringLiteral("GERMANY");

    QString m_runId;
    QString m_failure;
    double m_startTime = 0;
    QList<TArtistRow> m_artists;
    QList<TQueueItem> m_queue;
    bool m_albumRun = false;
    bool m_started = false;
    int m_total = 0;
    int m_nextItem = 1;
    std::atomic<int> m_itemsDone{0};
    int m_rowsWritten = 0;
    std::atomic<int> m_runningThreads{0};
    bool m_cancelled = false;
    bool m_doneReported = false;
    int m_threadsLaunched = 0;
    int m_tasksHandedOut = 0;
    static constexpr int kSlots = 7;
    TMBThread* m_slots[kSlots] = {};
    // Every thread of this object that has not reported its end.
    QSet<TMBThread*> m_alive;
    // Only for its release filter (the MusicBrainz answers pass it again).
    std::unique_ptr<TMusicBrainz> m_filter;
    std::unique_ptr<TMerge> m_merge;
};
