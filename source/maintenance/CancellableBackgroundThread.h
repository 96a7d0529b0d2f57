#pragma once
// A maintenance job on a worker thread that reports status texts and progress
// to the main thread and stops when asked. The launcher dialog takes over the
// callbacks while it is open and gives them back when the job goes on in the
// background.
#include "core/MkThread.h"

#include <QString>
#include <functional>
#include <mutex>

class TCancellableBackgroundThread : public TMkThread {
public:
    using TStatusCallback = std::function<void(const QString& text)>;
    using TProgressCallback = std::function<void(int position, int maximum)>;

    TCancellableBackgroundThread() = default;

    // Set before the thread runs, or on the main thread between two
    // synchronised calls (the launcher dialog does that).
    void SetOnStatus(const TStatusCallback& cb) { m_onStatus = cb; }
    void SetOnProgress(const TProgressCallback& cb) { m_onProgress = cb; }
    const TStatusCallback& OnStatusCallback() const { return m_onStatus; }
    const TProgressCallback& OnProgressCallback() const { return m_onProgress; }

    // Called by the job on its own thread; the callback runs synchronised on
    // the main thread and not at all once the job is cancelled. A failing
    // callback is logged and the job goes on.
    void DoStatus(const QString& text);
    void DoProgress(int position, int maximum);

    // Requests the end; neither waits nor frees.
    virtual void Cancel() { Terminate(); }

private:
    TStatusCallback m_onStatus;
    TProgressCallback m_onProgress;
    std::mutex m_pendingLock;
    QString m_pendingStatus;
    int m_pendingPosition = 0;
    int m_pendingMaximum = 0;
};
