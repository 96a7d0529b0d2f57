/*
 * Runs a loop that fetches a task, lets the client fill a list for it and delivers the result.
 * Fetching and delivering go through Synchronize while TaskLock is held; the query between them
 * runs without the lock, so several threads can query side by side. Cancel works through three
 * flags: the client's own, m_cancelled and the thread's Terminated state.
 */
#include "online/MBThread.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "online/Discogs.h"

#include <mutex>

namespace {
constexpr char kSender[] = "TMBThread";
}

// Created at first use, so it does not depend on the order in which static objects are built. Code
// on the main thread must not wait for this lock: its holder may itself be waiting in Synchronize
// for the main thread.
std::mutex& TaskLock()
{
    static std::mutex lock;
    return lock;
}

TMBThread::TMBThread(bool useDiscogs, TMusicBrainz::TErrorCallback onError, int number, const QString& name, int proxyPort,
                     const QString& proxyServer, TTerminateCallback onTerminate, TTaskCallback onTaskDone, TTaskCallback getNextTask)
    : Number(number), Name(name), m_onError(std::move(onError)), m_onTaskDone(std::move(onTaskDone)), m_getNextTask(std::move(getNextTask))
{
    if (useDiscogs)
        m_client = std::make_unique<TDiscogs>();
    else
        m_client = std::make_unique<TMusicBrainz>();
    // The proxy has to be set before Setup, which starts the thread that uses the client.
    m_client->SetProxyServer(proxyServer);
    m_client->SetProxyPort(proxyPort);
    Setup(std::move(onTerminate));
}

TMBThread::TMBThread(std::unique_ptr<TMusicBrainz> client, TMusicBrainz::TErrorCallback onError, int number, const QString& name,
                     TTerminateCallback onTerminate, TTaskCallback onTaskDone, TTaskCallback getNextTask)
    : Number(number), Name(name), m_client(std::move(client)), m_onError(std::move(onError)), m_onTaskDone(std::move(onTaskDone)),
      m_getNextTask(std::move(getNextTask))
{
    Setup(std::move(onTerminate));
}

// Start comes last, because the new thread may use the client and these callbacks at once. As the
// thread frees itself, the creator's pointer must not be used after the end.
void TMBThread::Setup(TTerminateCallback onTerminate)
{
    m_client->OnError = [this](const QString& error, bool& cancel) { AskUser(error, cancel); };
    FreeOnTerminate = true;
    OnTerminate = std::move(onTerminate);
    Start();
}

TMBThread::~TMBThread()
{
    // An exception leaving a destructor would end the program.
    try {
        m_client.reset();
    } catch (...) {
        LogCaught();
    }
}

void TMBThread::Cancel()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Thread %1-%2 received cancel signal.").arg(Number).arg(Name));
    // Kept apart from the client's flag, which RunQuery clears whenever a query begins. A cancel
    // that falls just before a query would otherwise be forgotten.
    m_cancelled = true;
    try {
        m_client->Cancel();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CancelMB"), &e);
    }
    Terminate();
}

void TMBThread::AskUser(const QString& error, bool& cancel)
{
    cancel = true;
    if (Terminated() || m_cancelled)
        return;
    // The lambda writes to this local by reference, which holds because Synchronize returns only
    // after the call has run. Without a prompt it stays true, meaning cancel.
    bool answer = true;
    TMkThread::Synchronize([this, &error, &answer]() {
        if (!m_onError)
            return;
        try {
            m_onError(error, answer);
        } catch (...) {
            LogCaught();
        }
    });
    cancel = answer;
}

bool TMBThread::FetchTask()
{
    if (Terminated())
        return false;
    // A fresh task each time, so no result pointer, limit or failure of the previous one carries
    // over.
    m_task = std::make_unique<TTask>();
    m_task->RunID = Name;
    std::lock_guard<std::mutex> g(TaskLock());
    // Asked again because waiting for the lock can take as long as another thread's callback. Kind
    // is still None then, which ends the loop.
    if (!Terminated()) {
        try {
            TMkThread::Synchronize([this]() { m_getNextTask(*m_task); });
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("GetNextTask"), &e);
            // The owner may have filled in a kind before it failed; None keeps a half-prepared
            // task from running.
            m_task->Kind = TTask::None;
        } catch (...) {
            LogCaught();
            m_task->Kind = TTask::None;
        }
    }
    return m_task->Kind != TTask::None && !Terminated();
}

void TMBThread::executeInternal()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Starting task %1-%2...").arg(Number).arg(Name));
    // Raised outside the try below, so a missing callback leaves this method as an error instead
    // of being logged like a failed query.
    if (!m_getNextTask)
        throw EMelomark(QStringLiteral("GetNextTask not assigned"));
    if (!m_onTaskDone)
        throw EMelomark(QStringLiteral("OnTaskDone not assigned"));
    try {
        while (!Terminated() && FetchTask()) {
            TTask& task = *m_task;
            switch (task.Kind) {
            case TTask::ArtistSearch:
                m_artists = std::make_unique<TArtistList>();
                task.ArtistResult = m_artists.get();
                m_client->SearchArtist(task.Query, *m_artists, task.Limit != 0 ? task.Limit : 50);
                break;
            case TTask::AlbumsOfArtist:
                m_albums = std::make_unique<TAlbumList>();
                task.AlbumResult = m_albums.get();
                m_client->GetAlbumsOfArtist(task.Query, *m_albums, task.Limit != 0 ? task.Limit : -1);
                break;
            case TTask::ReleaseTracks:
                m_tracks = std::make_unique<TTrackList>();
                task.TrackResult = m_tracks.get();
                m_client->GetAlbumTracks(task.Query, *m_tracks, task.Limit != 0 ? task.Limit : -1);
                break;
            // Shares m_albums with AlbumsOfArtist, so a task of either kind frees the list that
            // the other one filled.
            case TTask::CompilationSearch:
                m_albums = std::make_unique<TAlbumList>();
                task.AlbumResult = m_albums.get();
                m_client->SearchAlbumOfArtist(QStringLiteral("Various Artists"), task.Query, task.Limit != 0 ? task.Limit : -1, *m_albums);
                break;
            // An unknown kind is still delivered, with its result pointers null.
            default:
                WriteLog(kSender, LOG_WARN, QStringLiteral("Thread %1-%2: unknown task kind %3").arg(Number).arg(Name).arg(task.Kind));
                break;
            }
            if (Terminated() || m_cancelled)
                break;
            task.Failure = m_client->Unreachable() && !m_client->Cancelled ? m_client->LastError : QString();
            // Held to the end of the loop body and thus released before FetchTask takes it again;
            // a std::mutex locked twice by one thread would hang. An exception from the callback
            // is caught here, so the loop goes on.
            std::lock_guard<std::mutex> g(TaskLock());
            try {
                TMkThread::Synchronize([this]() { m_onTaskDone(*m_task); });
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("OnTaskDone"), &e);
            } catch (...) {
                LogCaught();
            }
        }
    } catch (const std::exception& e) {
        // An exception from a query lands here and ends the thread, without its task being
        // delivered.
        LogException(kSender, QStringLiteral("Exception in OnExecute"), &e);
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Finishing task %1-%2...").arg(Number).arg(Name));
    // Frees the lists before OnTerminate runs, so the owner must have copied what it needs by
    // then.
    m_task.reset();
    m_artists.reset();
    m_albums.reset();
    m_tracks.reset();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Finished task %1-%2.").arg(Number).arg(Name));
    // An ending program calls no owner back.
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}
