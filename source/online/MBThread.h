#pragma once
// Worker threads that run a stream of catalogue tasks, each with a client of
// its own. A thread keeps no queue: before each task it asks its owner for
// the next one (GetNextTask) and hands each result back (OnTaskDone), both on
// the main thread, so the owner counts and hands out work without locks.
// Of all task threads of the process only one is in these two steps at a
// time. The request spacing keeps several threads within the service's pace.
//
// Typical owner (batch id assignment, synchronisation window):
//   new TMBThread(false, onError, 1, runId, 0, "", onTerminate,
//                 [&](TTask& t) { /* read t.ArtistResult … */ },
//                 [&](TTask& t) { t.Kind = TTask::ArtistSearch; t.Query = …; });
// The thread starts at once, frees itself when it ends and then calls
// onTerminate on the main thread. The main thread must process events (or
// call TMkThread::CheckSynchronize) while threads run.
#include "core/MkThread.h"
#include "online/MusicBrainz.h"

#include <QString>

#include <functional>
#include <memory>

class TTask {
public:
    enum Kinds {
        None = 0,                // ends the thread
        ArtistSearch = 1,        // Query: an artist name
        AlbumsOfArtist = 2,      // Query: an artist id
        ReleaseTracks = 3,       // Query: a release id
        CompilationSearch = 4,   // Query: the title of a compilation
    };
    QString Query;
    int Kind = None;
    // The list the thread filled for the task's kind; it belongs to the
    // thread and stays valid until its next task of the same kind or its
    // end. The owner copies what it keeps.
    TArtistList* ArtistResult = nullptr;
    TAlbumList* AlbumResult = nullptr;
    TTrackList* TrackResult = nullptr;
    // 0: the kind's default (50 artists; all pages otherwise).
    int Limit = 0;
    // Free values the task source sets and reads back when the task is done.
    int ItemIndex = 0;
    int Flags = 0;
    // The name of the thread that took the task (a batch run's token).
    QString RunID;
    // The service could not be reached (in the user's words): the empty
    // result says nothing of the item.
    QString Failure;
};

class TMBThread : public TMkThread {
public:
    using TTaskCallback = std::function<void(TTask& task)>;
    using TTerminateCallback = std::function<void(TMkThread* thread)>;

    // Makes its client (TDiscogs when useDiscogs, else TMusicBrainz, with the
    // proxy given), and starts. Both task callbacks are required.
    TMBThread(bool useDiscogs, TMusicBrainz::TErrorCallback onError, int number, const QString& name, int proxyPort,
              const QString& proxyServer, TTerminateCallback onTerminate, TTaskCallback onTaskDone, TTaskCallback getNextTask);
    // The same with a client made by the caller (a client on other settings).
    TMBThread(std::unique_ptr<TMusicBrainz> client, TMusicBrainz::TErrorCallback onError, int number, const QString& name,
              TTerminateCallback onTerminate, TTaskCallback onTaskDone, TTaskCallback getNextTask);
    ~TMBThread() override;

    // Any thread: stops the client's requests and the task loop; the running
    // task is not handed back and no further task is fetched.
    void Cancel();

    const int Number;
    const QString Name;

protected:
    void executeInternal() override;

private:
    void Setup(TTerminateCallback onTerminate);
    bool FetchTask();
    // The client's error prompt: asks the owner on the main thread; cancel
    // when the owner has no prompt or the thread is stopping.
    void AskUser(const QString& error, bool& cancel);

    std::unique_ptr<TMusicBrainz> m_client;
    TMusicBrainz::TErrorCallback m_onError;
    TTaskCallback m_onTaskDone;
    TTaskCallback m_getNextTask;
    std::unique_ptr<TTask> m_task;
    std::unique_ptr<TArtistList> m_artists;
    std::unique_ptr<TAlbumList> m_albums;
    std::unique_ptr<TTrackList> m_tracks;
    std::atomic<bool> m_cancelled{false};
};

// The lock around the task hand-out and the result delivery of all task
// threads of the process.
std::mutex& TaskLock();
