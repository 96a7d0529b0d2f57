#pragma once
// The synchronisation of one library artist (artist mode) or one compilation
// (album mode) against the catalogue: reading both sides, matching, applying
// the chosen catalogue data to the in-memory items, and saving it into the
// library in undoable change steps. The window presents a session; mmkcli
// drives one without a window.
//
// Change steps are savepoints inside the user's open transaction: a save
// never commits it. The session keeps one level of its own around all its
// steps, so that undoing everything rolls back to the state before its first
// write while edits the user made elsewhere before survive.
//
// Catalogue ids live in the columns of the session's catalogue: "mb…" for
// MusicBrainz, "dg…" for Discogs; a Discogs id never reaches an mb column.
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"
#include "online/SyncMatching.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>
#include <functional>
#include <memory>

class TMkThread;

class TMBSyncSession {
public:
    using TClientFactory = std::function<std::unique_ptr<TMusicBrainz>()>;
    // Without a factory the clients are those of the catalogue on the
    // program's settings.
    explicit TMBSyncSession(bool useDiscogs, TClientFactory makeClient = {});
    ~TMBSyncSession();
    TMBSyncSession(const TMBSyncSession&) = delete;
    TMBSyncSession& operator=(const TMBSyncSession&) = delete;

    bool UseDiscogs() const { return m_useDiscogs; }
    // "mb" or "dg".
    QString Prefix() const { return m_useDiscogs ? QStringLiteral("dg") : QStringLiteral("mb"); }

    // ---- selection ----
    bool AlbumMode = false;
    int LocalID = -1;
    int FolderFilter = -1;
    int TargetFolder = 1;
    bool OnlyPreview = false;
    bool OnlyUnchecked = false;
    // The library row of the selection: its name, the stored catalogue id
    // and name (an ambiguous MusicBrainz row counts as having no id).
    // Raises on a missing or duplicate row.
    void ReadSelection();
    QString LocalName;
    // Album mode: whether the album is a compilation, and its artist. The
    // album mode sets one compilation against a catalogue release; an album
    // of one artist is synchronised with its artist.
    bool LocalIsCompilation = false;
    int LocalArtistID = -1;
    // Empty when the selection read last can be synchronised; else why not.
    QString WhyNotSynchronisable() const;
    QString StoredOnlineID;
    QString StoredOnlineName;
    // The chosen catalogue artist (artist mode) or release (album mode).
    QString OnlineID;
    QString OnlineName;
    // The disc number read from the compilation's name (album mode; 0 none).
    int DiscNumber = 0;

    // ---- loading ----
    TAlbumList LocalAlbums;
    TAlbumList OnlineAlbums;
    // Reads the local albums and their tracks.
    void FillTree();
    // The library values of the local tracks and albums read again by their
    // ids after a change elsewhere (no loading, no matching): names, numbers
    // and years the window has not changed take the library's, durations and
    // files always; what the window changed stays and is saved against the
    // new values. True when anything changed.
    bool RefreshLibraryValues();
    // Reads the catalogue side for OnlineID: album mode its tracks, artist
    // mode its albums and the tracks of every album that fits a local one,
    // on up to 3 worker threads. Then matches. False with ErrorText when
    // nothing came (or the run was cancelled).
    bool LoadOnline();
    // Searches the catalogue for the local name (artist or album) and takes
    // the first result as OnlineID. False when nothing was found.
    bool SearchOnline(const QString& text);
    void Match();
    // Matches a local album's tracks against its chosen catalogue album
    // again, reading that album's tracks first when needed.
    bool Rematch(TAlbumItem& local, bool autoCheck);
    // Runs matching after a change of the local side.
    void RefreshAll();
    // Reads the tracks of a catalogue album the loading left without (the
    // user chose it for a local album); false when none came.
    bool ReadAlbumTracks(TAlbumItem& online);
    // Cancels the running load: a new run token and every worker stopped.
    void Cancel();
    bool Busy() const { return m_running.load() > 0 || m_loading || m_searching; }
    QString ErrorText;
    // The last load failed because the catalogue was not reached (ErrorText
    // says so); nothing was found or not found.
    bool Unreachable = false;

    // Task list and threads (artist mode), for the window's display and tests.
    int ThreadsStarted() const { return m_threadsStarted; }
    QStringList FetchedAlbumIDs() const { return m_fetched; }
    int TasksTotal() const { return m_tasksTotal; }
    int TasksDone() const { return m_tasksDone; }
    QString RunToken() const { return m_token; }
    // How many worker threads a list of n catalogue albums gets.
    static int ThreadCountFor(int albums) { return albums < 4 ? albums : 3; }
    // Whether a local album is worth fetching a catalogue album for.
    static bool AlbumFits(const TAlbumItem& local, const TAlbumItem& online, int localCount, int onlineCount);

    // ---- applying and saving ----
    void ApplyAlbum(bool withTracks);
    void Applytracks(TAlbumItem& album);
    void SaveChanges();
    // Soft-deletes the unmarked tracks of an album (one change step); the
    // number deleted.
    int DeleteNonMarkedTracks(TAlbumItem& album);
    void BeginChangeStep();
    void EndChangeStep(bool commit);
    void Undo();
    void UndoAll();
    // Commits an open step into the session's level and that into the
    // user's transaction (the session ends; its writes stay previews).
    void Finish();
    // Moves the unmarked tracks of an album (those without an accepted
    // catalogue track) into the album of that name, found or created beside
    // the selection (a compilation in album mode), in one change step. An
    // empty name means "Unbekanntes Album". The number moved.
    int ReassignNonMarked(TAlbumItem& album, const QString& targetName);
    // Completes an album from the library: every track of its chosen
    // catalogue album that no local track has (by id or name) is searched
    // among the titles of its artist; a title found is copied (its file into
    // the temporary music folder) into the album as a preview, in one change
    // step. False when the album has no catalogue album.
    bool SearchMissingTracks(TAlbumItem& album, int& found, int& notFound);
    // Stores a catalogue release (found by its barcode) as the album's, in
    // one change step.
    void StoreRelease(const TAlbumItem& album, const TAlbumItem& release);
    // ---- automatic assignment (MusicBrainz) ----
    // Copies of the tracks to search: those of one album (or of all), less
    // placeholders and marked tracks that have an assignment.
    std::vector<std::unique_ptr<TTrackItem>> CollectUnassigned(const TAlbumItem* onlyAlbum) const;
    // The best search result for a local track with its candidate list
    // (chosen first), or none. Not for Discogs.
    std::unique_ptr<TTrackItem> SearchTrackOnline(const TTrackItem& local);
    // Writes the marked tracks whose MatchedItem is set (a change step must
    // be open): each goes into the album of its result. The number written;
    // skipped gets the others.
    int CommitMatchedTtracks(const std::vector<std::unique_ptr<TTrackItem>>& tracks, int& skipped);
    // Whether the review marks a result of this score at first.
    static bool MarkedByScore(int score) { return score > 75; }

    bool Modified = false;
    bool Undone = false;
    bool LibraryChanged = false;
    bool StepOpen() const { return m_stepOpen; }

    // ---- hooks of the presenting window ----
    std::function<void(const QString&)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    // Runs between long steps (keeps a window alive).
    std::function<void()> Pump;
    // The first write of the session: the window opens the user's
    // transaction here (the explorer's).
    std::function<void()> OnFirstWrite;
    // Asks for another album name when a compilation of the new name exists;
    // empty keeps the loaded name.
    std::function<QString(const QString& question, const QString& name)> AskAlbumName;
    // Asked when the window's own client failed several times in a row
    // (cancel gives the request up); without it the client's own rules hold.
    void SetClientErrorHandler(TMusicBrainz::TErrorCallback handler);
    TMusicBrainz::TErrorCallback ClientErrorHandler() const { return m_clientError; }
    // How the session's clients run their blocking steps (TMusicBrainz::
    // RunBlocking); the window's keeps its events running meanwhile.
    void SetBlockingRunner(std::function<void(const std::function<void()>& step)> runner);
    std::function<void(const std::function<void()>& step)> BlockingRunner() const { return m_blockingRunner; }
    // Called on the main thread whenever a worker delivered an album's tracks.
    std::function<void(TAlbumItem& album)> OnAlbumTracksRead;

private:
    std::unique_ptr<TMusicBrainz> MakeClient() const;
    void Status(const QString& text) const;
    void NewToken();
    bool LoadAlbumTracks(TMusicBrainz& client);
    bool LoadArtistAlbums(TMusicBrainz& client);
    void BuildTaskList();
    void StartWorkers();
    void WaitForWorkers();
    void TakeTracks(TAlbumItem& album, const TTrackList& tracks) const;
    void SaveSelectionRow();
    void SaveAlbum(TAlbumItem& album);
    int SaveTrack(TAlbumItem& album, TTrackItem& track, bool& nameChanged);
    void AddMoreArtists(const TTrackItem& track, int trackId);
    void CloseSessionLevel(bool commit);
    void ForgetScores();

    bool m_useDiscogs;
    TClientFactory m_makeClient;
    std::unique_ptr<TMusicBrainz> m_client;
    TMusicBrainz::TErrorCallback m_clientError;
    std::function<void(const std::function<void()>& step)> m_blockingRunner;
    QString m_token;
    std::atomic<int> m_running{0};
    bool m_loading = false;
    bool m_searching = false;
    bool m_cancelled = false;
    QList<TMkThread*> m_threads;
    struct TPendingTask {
        QString ID;
        int Index;
    };
    QList<TPendingTask> m_tasks;
    QStringList m_fetched;
    int m_threadsStarted = 0;
    int m_tasksTotal = 0;
    int m_tasksDone = 0;
    bool m_stepOpen = false;
    bool m_levelOpen = false;
    bool m_firstWriteDone = false;
};
