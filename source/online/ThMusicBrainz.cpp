/*
 * Fetches a MusicBrainz address on a worker thread while the calling thread waits in a loop that,
 * on the main thread, keeps events running. The client's geturl creates and configures the thread,
 * starts it, polls for its end and then takes over the answer and error. The thread looks in the
 * answer cache first, then sends the request with spacing and retries, and stores a non-empty
 * answer. Stopping works through one atomic flag that the pauses, the spacing and the running
 * request all watch. The thread's options must be set before Start, and its results are read only
 * after it has finished.
 */
#include "online/ThMusicBrainz.h"

#include "core/EventLoopWait.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/WebRequest.h"
#include "online/RequestSpacing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <thread>

namespace {
constexpr char kSender[] = "TGetURLThread";
constexpr int kThreadTries = 3;
constexpr int kThreadAttempts = 9;
} // namespace

TGetURLThread::TGetURLThread(int delayMs, bool quietOn404, const QString& url, const TMusicBrainz::TRequestSetup& setup, bool alreadySpaced)
    : m_delay(delayMs), m_quietOn404(quietOn404), m_url(url), m_setup(setup), m_alreadySpaced(alreadySpaced)
{
}

void TGetURLThread::Stop()
{
    // The flag comes first, so the thread's own checks already see the stop when Terminate marks
    // it as terminated.
    m_stop = true;
    Terminate();
}

void TGetURLThread::Pause(int ms) const
{
    // Sleeping in slices of at most 10 ms lets a stop or the program's end cut the pause short; 25
    // ms become 10, 10 and 5. A value of zero or less returns at once.
    for (int waited = 0; waited < ms && !m_stop && !IsApplicationTerminating(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin(10, ms - waited)));
}

void TGetURLThread::executeInternal()
{
    const QByteArray sent = m_url.toUtf8();
    // The key is built from the bytes that are sent: each UTF-8 byte becomes one character, so "ü"
    // counts as two.
    const QString key = TMusicBrainz::CacheKeyOf(QString::fromLatin1(sent));
    THTTPCache* cache = GeneralHTTPCache();
    if (ReadCache && cache && cache->Enabled() && cache->Contains(key)) {
        try {
            Answer = cache->Get(key);
            StatusText = QStringLiteral("200 OK");
            // An empty cached answer, like a failed read, falls through to a real request.
            if (!Answer.isEmpty())
                return;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Reading the cached answer %1").arg(key), &e);
        }
    }
    TRequestSpacing& spacing = TRequestSpacing::MusicBrainz();
    for (int tries = 1, attempts = 1; tries <= kThreadTries && attempts <= kThreadAttempts; ++tries, ++attempts) {
        // Later tries wait longer: with a delay of 1000 and the default step of 200, the second
        // asks for 1200 ms and the third for 1400. Only the first try can rely on the caller's
        // wait.
        if (!(m_alreadySpaced && tries == 1) && !spacing.WaitForTurn(m_delay + (tries - 1) * RetryStepMs, m_stop))
            return;
        if (m_stop || IsApplicationTerminating())
            return;
        TWebRequest r;
        TMusicBrainz::PrepareRequest(r, sent, m_setup);
        r.SetAcceptTypes("application/xml");
        // The request watches the same flag, so Stop can also reach a transfer under way. The flag
        // is a member and outlives the request object.
        r.CancelFlag = &m_stop;
        spacing.MarkRequest();
        r.Execute();
        spacing.MarkAnswer();
        if (m_stop)
            return;
        const QString error = TMusicBrainz::RequestError(r);
        const int code = r.PlainErrorCode().toInt();
        StatusText = QString::fromUtf8(r.FullResponseHeader()).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (error.isEmpty()) {
            Answer = r.ResponseString();
            ErrorText.clear();
            if (cache && cache->Enabled() && !Answer.isEmpty()) {
                try {
                    cache->Put(key, Answer);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("Storing the answer %1").arg(key), &e);
                }
            }
            return;
        }
        Failure = r.Failure();
        ErrorText = r.ConnectionFailed() ? r.UnreachableText(Service) : error + QStringLiteral("\r\n(%1: %2)").arg(code).arg(StatusText);
        spacing.PushBack(1000);
        // An unknown name or a failing secure connection stays so for a while.
        if (Failure == TWebFailure::HostNotFound || Failure == TWebFailure::Secure)
            return;
        // A 404 ends quietly at once, while a 503 on tries 1 and 2 is retried and only the third
        // ends quietly. Answer stays empty and ErrorText is cleared, so the client sees no error.
        if (m_quietOn404 && (code == 404 || (code == 503 && tries > 2))) {
            ErrorText.clear();
            return;
        }
        if (tries >= kThreadTries)
            return;
        // The retry pause is waited outside every lock.
        Pause(RetryPauseMs + int(QRandomGenerator::global()->bounded(1000)));
    }
}

TThMusicBrainz::TThMusicBrainz(TClientCallback onDone, TClientCallback onSlow) : OnDone(std::move(onDone)), OnSlow(std::move(onSlow)) {}

TThMusicBrainz::TThMusicBrainz(const TOnlineSettings& settings, TClientCallback onDone, TClientCallback onSlow)
    : TMusicBrainz(settings), OnDone(std::move(onDone)), OnSlow(std::move(onSlow))
{
}

TThMusicBrainz::~TThMusicBrainz()
{
    // All threads are told to stop before the first is waited for, so they wind down side by side
    // instead of one after the other.
    for (TGetURLThread* t : m_threads)
        t->Stop();
    for (TGetURLThread* t : m_threads)
        t->Free();
    m_threads.clear();
}

void TThMusicBrainz::geturl(const QString& url, QByteArray& answer)
{
    answer.clear();
    auto* t = new TGetURLThread(Delay, true, url, RequestSetup(url.toUtf8()), true);
    t->RetryPauseMs = ThreadRetryPauseMs;
    t->ReadCache = !IgnoreCachedAnswers;
    t->Service = ServiceName(url);
    m_threads.append(t);
    t->Start();
    const bool mainThread = IsMainThread();
    // The window's events run in this loop, as in the waits of other clients.
    const TEventLoopWaitScope wait;
    bool slowReported = false;
    QElapsedTimer clock;
    clock.start();
    while (!t->Finished() && !t->Terminated()) {
        // Only the main thread may run window events and synchronised calls; any other caller just
        // sleeps between checks. The events can lead to Cancel, which then stops this thread
        // through m_threads.
        if (mainThread) {
            TMkThread::CheckSynchronize();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!slowReported && clock.elapsed() > SlowAfterMs) {
            slowReported = true;
            if (OnSlow) {
                try {
                    // An exception from the callback is logged and not passed on, because leaving
                    // the loop here would skip collecting the thread's result.
                    OnSlow(this);
                } catch (...) {
                    LogCaught();
                }
            }
        }
    }
    if (t->Finished()) {
        // Taken off the list before it is deleted, so neither Cancel nor the destructor can reach
        // a freed thread.
        m_threads.removeOne(t);
        t->WaitFor();
        answer = t->Answer;
        LastError = t->ErrorText;
        LastFailure = t->Failure;
        if (!LastError.isEmpty())
            answer.clear();
        delete t;
    } else {
        // Stopped while its request is still under way: the thread is freed
        // once it has ended (at the latest with the client).
        answer.clear();
    }
    if (OnDone) {
        try {
            OnDone(this);
        } catch (...) {
            LogCaught();
        }
    }
}

void TThMusicBrainz::Cancel()
{
    for (TGetURLThread* t : m_threads) {
        try {
            // Each Stop has its own handler, so one failure does not keep the remaining threads
            // running. The threads are not freed here, since a geturl further up the call stack
            // may still be polling one.
            t->Stop();
        } catch (...) {
            LogCaught();
        }
    }
    TMusicBrainz::Cancel();
}
