/*
 * Reads the library's play order on a worker thread and delivers it through one callback. Create
 * builds and starts the thread, executeInternal fills List and CurrentIndex, and the OnTerminate
 * closure then passes the thread object itself to onDone. The two sides share only the members, so
 * the owner reads the result inside that callback and not while the thread still runs.
 */
#include "explorer/PlayOrderThread.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"

namespace {
const char* const kSender = "TGetPlayOrderThread";
} // namespace

TGetPlayOrderThread::TGetPlayOrderThread(int currentTrackID, std::function<void(TGetPlayOrderThread*)> onDone,
                                         const QString& sortColumn)
    : m_currentTrackID(currentTrackID), m_sortColumn(sortColumn)
{
    List = std::make_unique<TMP3List>();
    // The worker uses this member and does not touch GlobalConnection itself; without a global
    // connection it stays empty.
    if (GlobalConnection)
        Database = GlobalConnection->Database;
    // The pointer from Create is therefore good only until the termination event has ended; List
    // must be moved out during it.
    FreeOnTerminate = true;
    // The event runs on the main thread, where DetachOnTerminate is called
    // too: a detached owner is never reached.
    OnTerminate = [this, onDone = std::move(onDone)](TMkThread*) {
        if (!m_detached && !IsApplicationTerminating() && onDone)
            onDone(this);
    };
}

TGetPlayOrderThread* TGetPlayOrderThread::Create(int currentTrackID, std::function<void(TGetPlayOrderThread*)> onDone,
                                                 const QString& sortColumn)
{
    auto* t = new TGetPlayOrderThread(currentTrackID, std::move(onDone), sortColumn);
    // Started only after construction, so executeInternal finds List, Database and OnTerminate
    // set.
    t->Start();
    return t;
}

void TGetPlayOrderThread::executeInternal()
{
    try {
        // Stays 0 when the current track is not among the ids.
        CurrentIndex = 0;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving PlayOrder..."));
        TMP3UNIDacConnection connection;
        connection.NestedTransactions = false;
        connection.Database = Database;
        connection.Open();
        QList<int> ids;
        LoadLibraryPlayOrder(m_sortColumn, ids, &connection);
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("PlayOrder retrieved, %1 tracks found.").arg(ids.size()));
        for (int id : ids) {
            // Leaving early keeps the items added so far.
            if (Terminated())
                break;
            auto* item = new TMP3Item();
            item->TrackID = id;
            // With ids 7, 9, 12 and current track 9, the second item sets CurrentIndex to 1.
            const int index = List->Add(item);
            if (id == m_currentTrackID)
                CurrentIndex = index;
        }
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("ItemList successfully created."));
        try {
            connection.Close();
        } catch (...) {
            // A read-only connection has nothing to lose when closing fails.
            LogCaught(LOG_DEBUG);
        }
    } catch (const std::exception& e) {
        // The error ends here, and List keeps whatever was added before it.
        LogException(kSender, QStringLiteral("Error in TGetPlayOrderThread.Execute"), &e);
    }
}
