#pragma once
// The MusicBrainz client for windows on the main thread: each GET runs on a
// TGetURLThread while the main thread keeps processing its events (and the
// synchronised calls of worker threads), so the window stays responsive.
// OnSlow is called once when a GET takes longer than SlowAfterMs (a window
// shows that it is busy), OnDone after every GET.
#include "core/MkThread.h"
#include "online/MusicBrainz.h"

#include <QList>

// One GET on a thread of its own: answer cache, its own retries (3 tries,
// spaced as every MusicBrainz request is) and the error text.
class TGetURLThread : public TMkThread {
public:
    // delayMs: the spacing; quietOn404: a missing page (and a service still
    // busy after two tries) is no error; alreadySpaced: the caller has just
    // waited for the spacing, so the first try does not wait again.
    TGetURLThread(int delayMs, bool quietOn404, const QString& url, const TMusicBrainz::TRequestSetup& setup, bool alreadySpaced);
    // Asks the thread to stop; its answer is then dropped.
    void Stop();

    // Read after the thread has finished.
    QByteArray Answer;
    QString ErrorText;
    QString StatusText;
    // Why the server was not reached (ErrorText then says so, naming
    // Service); None after an answer.
    TWebFailure Failure = TWebFailure::None;
    QString Service = QStringLiteral("MusicBrainz");
    // False: the cached answer is not read (the client ignores cached
    // answers for this search); a new answer is still stored.
    bool ReadCache = true;
    // Base pause before a retry (a random 0-999 ms is added).
    int RetryPauseMs = 2000;
    int RetryStepMs = 200;

protected:
    void executeInternal() override;

private:
    void Pause(int ms) const;

    const int m_delay;
    const bool m_quietOn404;
    const QString m_url;
    const TMusicBrainz::TRequestSetup m_setup;
    const bool m_alreadySpaced;
    std::atomic<bool> m_stop{false};
};

class TThMusicBrainz : public TMusicBrainz {
public:
    using TClientCallback = std::function<void(TThMusicBrainz* client)>;

    TThMusicBrainz(TClientCallback onDone = {}, TClientCallback onSlow = {});
    TThMusicBrainz(const TOnlineSettings& settings, TClientCallback onDone = {}, TClientCallback onSlow = {});
    // Stops the threads still running and waits for them.
    ~TThMusicBrainz() override;

    // Runs the GET on a thread and waits for it, processing events on the
    // main thread meanwhile. Failures end in LastError, never in an
    // exception; a missing page is no failure.
    void geturl(const QString& url, QByteArray& answer) override;
    // Stops every running GET of this client, then the client itself.
    void Cancel() override;

    TClientCallback OnDone;
    TClientCallback OnSlow;
    int SlowAfterMs = 600;
    // Handed to the threads (tests shorten them).
    int ThreadRetryPauseMs = 2000;

private:
    QList<TGetURLThread*> m_threads;
};
