#pragma once
// The loader of the explorer's play queue when the whole library plays: it
// reads every title id in play order on a connection of its own and hands a
// list of light records (only the track id set) to its owner, whose
// termination event runs on the main thread.
#include "core/MkThread.h"
#include "tags/MP3List.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TGetPlayOrderThread : public TMkThread {
public:
    // Starts at once and frees itself. onDone runs on the main thread when
    // the list is ready, unless DetachOnTerminate was called before.
    TGetPlayOrderThread(int currentTrackID, std::function<void(TGetPlayOrderThread*)> onDone, const QString& sortColumn);
    static TGetPlayOrderThread* Create(int currentTrackID, std::function<void(TGetPlayOrderThread*)> onDone,
                                       const QString& sortColumn);
    // The owner no longer wants the result (main thread).
    void DetachOnTerminate() { m_detached = true; }
    // The result, owned by the thread until the owner takes it in its
    // termination event and calls CreateList.
    std::unique_ptr<TMP3List> List;
    int CurrentIndex = 0;
    void CreateList() { List = std::make_unique<TMP3List>(); }
    // The library file the thread opens (the global connection's).
    QString Database;

protected:
    void executeInternal() override;

private:
    int m_currentTrackID;
    QString m_sortColumn;
    std::atomic<bool> m_detached{false};
};
