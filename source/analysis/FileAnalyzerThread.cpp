/*
 * Runs one analyzer job on a worker thread and hands its progress to the main thread; a helper
 * runs up to two such jobs in parallel and waits for them. The start methods store the job's
 * parameters before starting the thread, and executeInternal then selects the job by m_mode. The
 * outcome is a number, or -1 with an error text, and the terminate handler picks it up. The thread
 * does not delete its analyzer; the helper's handler does.
 */
#include "analysis/FileAnalyzerThread.h"

#include "analysis/FileAnalyzer.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

TFileAnalyzerThread::TFileAnalyzerThread(int identifier, TProgress progress, std::function<void(TMkThread*)> onTerminate,
                                         TFileAnalyzer* analyzer)
    : m_id(identifier), m_progress(std::move(progress)), m_analyzer(analyzer)
{
    FreeOnTerminate = true;
    OnTerminate = std::move(onTerminate);
    // Progress reaches the caller on the main thread, at most every 50 ms.
    auto last = std::make_shared<QElapsedTimer>();
    analyzer->OnProgress = [this, last](qint64 position, qint64 maximum) {
        if (!m_progress)
            return;
        const bool end = position < 0;
        // The closing call with -1 skips the time limit, so the caller does not miss the end. The
        // first call passes because the timer is not yet valid.
        if (!end && last->isValid() && last->elapsed() < 50)
            return;
        last->restart();
        // An exception from the caller's handler would otherwise enter the analyzer's read loop
        // and end the job.
        try {
            TMkThread::Synchronize([this, position, maximum] { m_progress(this, position, maximum); });
        } catch (...) {
            LogCaught();
        }
    };
}

void TFileAnalyzerThread::StartFrequencyAnalysis(double startValue, double endValue)
{
    m_mode = 2;
    m_start = startValue;
    m_end = endValue;
    Start();
}

void TFileAnalyzerThread::StartSpectrogram(const QString& pictureFile, const QString&, double startValue, double endValue,
                                           bool perChannel)
{
    m_mode = 1;
    m_picture = pictureFile;
    m_start = startValue;
    m_end = endValue;
    m_perChannel = perChannel;
    Start();
}

void TFileAnalyzerThread::Cancel()
{
    // The analyzer is told first, so its loop stops before the next block. Even if that throws,
    // the thread's own flag and Terminate() still follow.
    try {
        m_analyzer->Cancel();
    } catch (...) {
        LogCaught();
    }
    m_cancelled = true;
    Terminate();
}

QString TFileAnalyzerThread::ErrorText() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_error;
}

void TFileAnalyzerThread::executeInternal()
{
    try {
        if (m_mode == 1)
            m_result = m_analyzer->CreateSpectrogram(m_picture, m_perChannel, m_start, m_end);
        else
            m_result = m_analyzer->GetHighestFrequency(m_start, m_end);
    } catch (const std::exception& e) {
        // Marks a raised error, distinct from the analyzer's own -2 for a file without
        // considerable length.
        m_result = -1;
        LogException("TFileAnalyzerThread", QStringLiteral("Error analyzing file"), &e);
        std::lock_guard<std::mutex> g(m_lock);
        m_error = QString::fromUtf8(e.what());
        // Guarantees that a caught failure has a text, so callers can tell it by a non-empty
        // error.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Unknown error");
    }
    // At shutdown the handler is dropped so that it no longer reaches into the caller's objects.
    // The helper's wait loop does not depend on it then, as it checks for termination itself.
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}

// ---- two files side by side ------------------------------------------------------------

void TFileAnalyzerHelper::AnalyzeFiles(const QString& file1, const QString& file2, TResult& result1, TResult& result2)
{
    const TSettings* s = GlobalSettings();
    // Without settings the part starts at 20 % of the file and lasts 60 s, which is 48 to 108 s of
    // a 240 s title.
    AnalyzeFiles(file1, file2, result1, result2, s ? s->TriggerFrequencyStart : -20, s ? s->TriggerFrequencyDuration : 60);
}

void TFileAnalyzerHelper::AnalyzeFiles(const QString& file1, const QString& file2, TResult& result1, TResult& result2,
                                       double startValue, double endValue)
{
    // Shared with the handlers because the wait below can end at shutdown while a thread still
    // runs; its handler then writes here and not into a finished stack frame.
    struct TState {
        std::atomic<int> pending{0};
        TResult results[2];
    };
    auto state = std::make_shared<TState>();
    result1 = TResult();
    result2 = TResult();
    const QString files[2] = {file1, file2};
    for (int i = 0; i < 2; ++i) {
        if (files[i].isEmpty())
            continue;
        if (!SafeFileExists(AddLongPathPrefix(files[i]))) {
            WriteLog("TFileAnalyzerHelper", LOG_INFO,
                     (i == 0 ? QStringLiteral("File to analyze does not exist, skipping: ")
                             : QStringLiteral("File to analyze  does not exist, skipping: "))
                         + files[i]);
            continue;
        }
        auto* analyzer = new TFileAnalyzer;
        analyzer->SetFileName(files[i]);
        auto* thread = new TFileAnalyzerThread(i + 1, {}, [state](TMkThread* sender) {
            auto* t = static_cast<TFileAnalyzerThread*>(sender);
            TResult& r = state->results[t->Identifier() - 1];
            r.Frequency = t->Result();
            r.Error = t->ErrorText();
            delete t->Analyzer();
            // Comes last because the waiting loop may read the results as soon as pending reaches
            // 0.
            --state->pending;
        }, analyzer);
        ++state->pending;
        thread->StartFrequencyAnalysis(startValue, endValue);
    }
    const bool mainThread = IsMainThread();
    while (state->pending > 0 && !IsApplicationTerminating()) {
        // Calls synchronized to the main thread run only when it fetches them, so blocking here
        // without this would stall them. Processing events also means that other user actions can
        // run during this call.
        if (mainThread) {
            TMkThread::CheckSynchronize();
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
        QThread::msleep(2);
    }
    result1 = state->results[0];
    result2 = state->results[1];
}
