#pragma once
// The same-name track finder: for each title in the scope, every other title
// of the same artist with exactly the same name (case aside) is moved into
// that title's album through the merge engine, whose handling of same-name
// titles within one album keeps the better version. Protected titles stay
// where they are; the trash folder is never looked at. Writes are committed
// every 1,000 operations, never ending an edit the user has open.
// Optionally the small albums of every artist met are merged afterwards into
// one album of a given name per folder.
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TMerge;

class TDuplicateTracksfinder {
public:
    TDuplicateTracksfinder();
    ~TDuplicateTracksfinder();
    TDuplicateTracksfinder(const TDuplicateTracksfinder&) = delete;
    TDuplicateTracksfinder& operator=(const TDuplicateTracksfinder&) = delete;

    void SetAlbumID(int id) { m_albumId = id; }
    void SetArtistID(int id) { m_artistId = id; }
    void SetFolderID(int id) { m_folderId = id; }
    void SetAllTracks(bool v) { m_allTracks = v; }
    void SetIncludeSampler(bool v) { m_includeSampler = v; }
    void SetOnProgress(const std::function<void(int, int)>& cb) { m_onProgress = cb; }
    void SetOnStatus(const std::function<void(const QString&)>& cb) { m_onStatus = cb; }
    // Albums of at most this many titles are merged (0: none are).
    void SetUnifyTrackCount(int n) { m_unifyTrackCount = n; }
    // Empty: "Unbekanntes Album".
    void SetUnifyAlbumName(const QString& name);
    bool IncludeCompleteAlbums = false;
    bool IncludeReviewedAlbums = false;

    // Raises "Either Artist, Album oder Folder must be specified" without a scope.
    void Execute();
    void Cancel() { m_cancel = true; }
    bool Changed() const { return m_changed; }
    int Moved() const { return m_moved; }

private:
    void ProcessArtist(int artistId, int share, int offset);
    void Gather(const QList<int>& ids, int share, int offset);
    QString AlbumCondition() const;
    void CountOperation();
    void Progress(double v);
    void UnifySmallAlbums();

    std::unique_ptr<TMerge> m_merge;
    int m_albumId = -1, m_artistId = -1, m_folderId = -1;
    bool m_allTracks = false, m_includeSampler = true;
    std::function<void(int, int)> m_onProgress;
    std::function<void(const QString&)> m_onStatus;
    std::atomic<bool> m_cancel{false};
    bool m_changed = false, m_committed = false;
    int m_writes = 0, m_moved = 0;
    int m_unifyTrackCount = 0;
    QString m_unifyAlbumName;
    QSet<int> m_touchedArtists;
};
