#pragma once
// What the background searches that fill a value album by album (release
// year, genre) share: the albums of a selection of titles, shrinking the
// album list to the albums that still lack the value, loading an album with
// its catalogue ids on the main thread, status texts, and writing the value
// to the album's titles as preview changes. The service requests run on the
// job's thread; every database step runs synchronised on the main thread,
// inside whatever transaction is open there (the job never commits, so the
// user's commit or rollback decides).
#include "core/MkThread.h"
#include "core/WebRequest.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <mutex>
#include <memory>

class TMerge;
class TMusicBrainz;

class TAlbumSearchJob : public TMkThread {
public:
    using TStatus = std::function<void(const QString& text)>;
    using TClientMaker = std::function<std::unique_ptr<TMusicBrainz>(bool discogs)>;

    // Main thread. With track ids (at least one) the albums are those of
    // the first 10,001 titles, and only those titles are updated.
    TAlbumSearchJob(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status, const QList<int>& trackIds);
    ~TAlbumSearchJob() override;

    // Any thread: the search stops, and the request under way ends at once.
    void Cancel();
    // Why the run ended early: its service could not be reached (in the
    // user's words); empty otherwise. For the caller after the end.
    QString Failure() const;

    // Unset: clients of the settings.
    TClientMaker MakeClient;

    const QList<int>& AlbumIDs() const { return m_albums; }
    QString TrackFilter() const { return m_trackFilter; }
    bool UpdateAll() const { return m_updateAll; }
    bool UseDiscogs() const { return m_useDiscogs; }
    // For the caller after the end.
    int AlbumsSearched() const { return m_searched; }
    int AlbumsFound() const { return m_found; }
    int TitlesUpdated() const { return m_titlesUpdated; }

    static constexpr int kMaxTrackFilter = 10001;

protected:
    struct TAlbumRow {
        int AlbumID = -1;
        QString AlbumName;
        QString ArtistName;
        QString AlbumServiceID;
        QString ArtistServiceID;
    };
    // Main thread: false when the album is gone or has no name.
    bool LoadAlbum(int albumId, TAlbumRow& row);
    // Unless UpdateAll: only albums with titles matching the condition stay.
    void ShrinkAlbumList(const QString& condition, const char* sender);
    void SetStatus(const QString& text);
    // "<format> (…% erledigt), Verstrichen: …, Verbleibend: …" after album
    // `done` of the list.
    void ProgressStatus(const QString& format, int done);
    // Main thread: the value goes to every title of the album that the
    // condition (unless UpdateAll) and the track filter leave.
    void ApplyValue(const TAlbumRow& album, const QString& column, const QVariant& value, const QString& missingCondition,
                    const QString& statusFormat, const QString& logText, const char* sender);
    std::unique_ptr<TMusicBrainz> NewClient(bool discogs) const;
    // The client whose request Cancel ends (nullptr when it is gone).
    void WatchClient(TMusicBrainz* client);
    // After a request: when it did not reach the service, the run ends with
    // that said (true).
    bool EndsUnreachable(const TMusicBrainz& client);
    bool EndsUnreachable(TWebFailure failure, const QString& text);
    // The flag that ends a Last.fm request when the job is cancelled.
    const std::atomic<bool>* CancelFlag() const { return &m_cancelRequested; }
    // The service's id column: "mbid" or "dgid".
    virtual QString IdColumn() const { return m_useDiscogs ? QStringLiteral("dgid") : QStringLiteral("mbid"); }

    QList<int> m_albums;
    QList<int> m_tracks;
    QString m_trackFilter;
    bool m_updateAll;
    bool m_useDiscogs;
    TStatus m_status;
    std::unique_ptr<TMerge> m_merge;
    qint64 m_startMs = 0;
    std::atomic<bool> m_cancelRequested{false};
    mutable std::mutex m_clientLock;
    TMusicBrainz* m_client = nullptr;
    QString m_failure;
    int m_searched = 0;
    int m_found = 0;
    int m_titlesUpdated = 0;
};
