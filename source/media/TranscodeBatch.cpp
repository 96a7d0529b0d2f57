/*
 * Spreads a list of jobs over several encoder threads and keeps the calling thread alive until the
 * last of them has finished. Each worker asks its OnGetNextFile callback for work; the callback
 * first books the outcome of that worker's previous job, then hands out the next index. The
 * callbacks share the index, the count and the job list by reference, so the list must not change
 * in size during the run.
 */
#include "media/TranscodeBatch.h"

#include "core/ExecuteProgram.h"
#include "core/MkThread.h"
#include "core/SystemUtils.h"
#include "media/TranscoderThread.h"

#include <QCoreApplication>
#include <memory>
#include <thread>
#include <vector>

int TranscodeInParallel(QList<TTranscodeJob>& jobs, const QString& commandLine, int threads,
                        const std::function<bool()>& cancelled)
{
    if (jobs.isEmpty())
        return 0;
    if (threads <= 0)
        threads = GetProcessorCount();
    // More workers than jobs would find nothing to do: 3 jobs on 8 processors start 3 threads.
    threads = qMin<int>(threads, int(jobs.size()));
    int next = 0;
    int converted = 0;
    auto programs = std::make_shared<TProgramGroup>();
    std::vector<TTransCoderThread*> workers;
    for (int w = 0; w < threads; ++w) {
        auto* t = new TTransCoderThread;
        t->CommandLine = commandLine;
        t->Programs = programs;
        // The hand-out runs on this thread: no lock needed for next.
        auto current = std::make_shared<int>(-1);
        t->OnGetNextFile = [&, t, current](QString& source, QString& target, QString& lookup) {
            // An index of -1 means no file in hand, as on a first call. Booking comes before the
            // cancel test, so a file finished after a cancel still counts.
            if (*current >= 0) {
                TTranscodeJob& done = jobs[*current];
                done.Done = t->LastSucceeded();
                done.Message = t->LastMessage();
                if (done.Done)
                    ++converted;
                *current = -1;
            }
            if (next >= jobs.size() || (cancelled && cancelled()))
                return false;
            *current = next++;
            source = jobs[*current].Source;
            target = jobs[*current].Target;
            lookup = source;
            return true;
        };
        workers.push_back(t);
    }
    for (TTransCoderThread* t : workers)
        t->Start();
    for (;;) {
        bool running = false;
        for (TTransCoderThread* t : workers)
            running = running || !t->Finished();
        if (!running)
            break;
        // The workers' calls to this thread are delivered here; a plain wait would leave them
        // without an answer.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        TMkThread::CheckSynchronize();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (TTransCoderThread* t : workers)
        t->Free();
    // The files in hand were finished (a cancel stops the hand-out only);
    // no encoder of the run outlives it.
    programs->EndAll();
    return converted;
}
