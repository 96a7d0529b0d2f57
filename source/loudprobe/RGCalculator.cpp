/*
 * Runs the gain analysis over a list of files and keeps the track gains and the album gain. calcRG
 * opens the progress file and clears the previous run's state, then has the files decoded on the
 * calling thread or by several workers. Either way a finished file ends in Commit, which adds its
 * histogram to the album's, prints the gain and appends a progress line. Commit, Announce and
 * MaybeDot run only on the calling thread, so the console, the results and the progress file need
 * no lock. The album gain is computed from the summed histogram after the last file.
 */
#include "loudprobe/RGCalculator.h"

#include "loudprobe/ListFile.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace loudprobe {

namespace {

constexpr auto kDotInterval = std::chrono::milliseconds(500);

QString FileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole path is the name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool HasGain(double gain)
{
    return gain != GAIN_NOT_ENOUGH_SAMPLES;
}

} // namespace

TConsole::~TConsole() = default;

int ScannerThreadsFromEnvironment()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LOUDPROBE_THREADS", &ok);
    // A value of 300 is cut to 256; 0, a negative number or text that is no number falls through
    // to the core count.
    if (ok && n >= 1)
        return std::min(n, 256);
    return std::max(1, QThread::idealThreadCount());
}

TRGCalculator::TRGCalculator(TConsole& console, std::shared_ptr<TScanDecoder> decoder, const QLocale& locale)
    : m_console(console), m_decoder(decoder ? std::move(decoder) : DefaultScanDecoder()), m_locale(locale),
      m_albumHistogram(kGainHistogramSize, 0)
{
    FBass = std::make_unique<TBassAccess>(m_decoder);
    FBass->OnSamplesDecoded = [this](quint32 frames, const TDoubleArray& l, const TDoubleArray& r) {
        m_analysis.AnalyzeSamples(l.data(), r.data(), frames, 2);
        MaybeDot();
    };
    // These two callbacks serve sequential runs; parallel workers set up their own decoder and
    // leave m_analysis alone.
    FBass->OnFileDone = [this](const QString& path) {
        TGainHistogram title;
        const double gain = m_analysis.TakeTitle(title);
        Commit(path, gain, title);
    };
}

TRGCalculator::~TRGCalculator() = default;

bool TRGCalculator::RemoveProgressFile()
{
    if (FProtocol)
        FProtocol->close();
    FProtocol.reset();
    if (!m_protocolCreated)
        return true;
    // Cleared before the removal, so a second call returns true without touching whatever is at
    // that path by then.
    m_protocolCreated = false;
    return QFile::remove(FProtocolFilename) || !QFile::exists(FProtocolFilename);
}

void TRGCalculator::Announce(const QString& path)
{
    FLastTS = std::chrono::steady_clock::now();
    m_console.Write(FileNameOf(path) + QStringLiteral("..."));
}

void TRGCalculator::MaybeDot()
{
    const auto now = std::chrono::steady_clock::now();
    // One call prints at most one dot: after a 2-second gap there is a single dot, not four.
    if (now - FLastTS > kDotInterval) {
        FLastTS = now;
        m_console.Write(QStringLiteral("."));
    }
}

void TRGCalculator::Commit(const QString& path, double gain, const TGainHistogram& title)
{
    // The histogram is added per list entry, so a path listed twice counts twice for the album,
    // while m_results keeps one gain for it.
    for (std::size_t i = 0; i < title.size() && i < m_albumHistogram.size(); ++i)
        m_albumHistogram[i] += title[i];
    QString gainText;
    if (HasGain(gain)) {
        m_console.Write(QLatin1Char(' ') + FormatGain(gain, m_locale) + QLatin1Char('\n'));
        m_results.insert(path, gain);
        gainText = FormatGainPlain(gain);
    } else {
        // Too short for a single 50-ms block: no gain and no entry, so the
        // result line carries "?" (an earlier gain of the same path goes too,
        // as its second analysis replaces the first).
        m_console.Write(QStringLiteral(" ?\n"));
        m_results.remove(path);
        gainText = QStringLiteral("?");
    }
    const QString line = path + QLatin1Char('\t') + gainText + QStringLiteral("\r\n");
    QByteArray bytes;
    bytes.reserve(line.size() * 2);
    // The line is stored as UTF-16, low byte first and without a byte order mark: "A" (0x0041)
    // becomes 41 00.
    for (QChar c : line) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    // The flush after each line lets another process read it while later files are still being
    // decoded.
    if (!FProtocol || FProtocol->write(bytes) != bytes.size() || !FProtocol->flush())
        throw EFileError(QStringLiteral("%1: %2").arg(FProtocolFilename,
                                                       FProtocol ? FProtocol->errorString() : QStringLiteral("not open")));
}

void TRGCalculator::calcRG(const QStringList& filenames, const QString& protocolFilename)
{
    FProtocolFilename = protocolFilename;
    FProtocol = std::make_unique<QFile>(protocolFilename);
    if (!FProtocol->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = FProtocol->errorString();
        FProtocol.reset();
        throw EFileError(QStringLiteral("%1: %2").arg(protocolFilename, reason));
    }
    // Set only once the open has succeeded, so that RemoveProgressFile never deletes a file this
    // calculator could not open.
    m_protocolCreated = true;
    m_results.clear();
    m_albumGain.reset();
    std::fill(m_albumHistogram.begin(), m_albumHistogram.end(), 0);
    m_analysis.InitGainAnalysis(44100);

    // With 8 threads and 3 files there are 3 workers; one file or an empty list stays on the
    // calling thread.
    const int workers = std::min<int>(m_threads, int(filenames.size()));
    if (workers <= 1)
        RunSequential(filenames);
    else
        RunParallel(filenames, workers);

    FProtocol->close();
    FProtocol.reset();
    const double album = GainFromHistogram(m_albumHistogram);
    if (HasGain(album))
        m_albumGain = album;
}

void TRGCalculator::RunSequential(const QStringList& filenames)
{
    for (const QString& path : filenames) {
        Announce(path);
        FBass->ConvertToWavMixer(path);
    }
}

// A file of a parallel run: filled by its worker, read by the calling thread.
struct TRGCalculator::TSlot {
    enum TState { Pending, Done, Failed, Abandoned } state = Pending;
    double gain = GAIN_NOT_ENOUGH_SAMPLES;
    TGainHistogram histogram;
    std::exception_ptr error;
};

// Each worker has its own decoder and analysis; the calling thread hands the
// finished files on strictly in list order, so the console, the progress file,
// the results and the album gain are those of a sequential run.
void TRGCalculator::RunParallel(const QStringList& filenames, int workers)
{
    const int n = int(filenames.size());
    std::vector<TSlot> fileSlots(static_cast<size_t>(n));
    std::mutex mutex;
    std::condition_variable changed;
    // The mutex guards these counters, stop and the slots. Only the calling thread changes head,
    // so it may read head without the lock.
    int next = 0;                 // the next file a worker takes
    int head = 0;                 // the next file to hand on
    // Starting at n means no failure. If file 5 fails and then file 3, it drops to 3; files 0 to 2
    // still finish, because they are handed on before the error is raised.
    int firstFailure = n;         // no file after it is of any use
    // With 4 workers and head at 0, files 0 to 7 may start; file 8 waits until file 0 is
    // committed. This bounds the histograms held in memory.
    const int window = workers * 2; // files decoded ahead of the head at most
    bool stop = false;

    auto worker = [&]() {
        std::unique_ptr<TBassAccess> bass;
        TGainAnalysis analysis;
        analysis.InitGainAnalysis(44100);
        for (;;) {
            int index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || next >= n || next > firstFailure || next < head + window; });
                if (stop || next >= n || next > firstFailure)
                    return;
                index = next++;
            }
            TSlot result;
            try {
                // Created inside the try, so a decoder that cannot be built becomes this file's
                // failure instead of an exception leaving the thread, which would end the process.
                if (!bass)
                    bass = std::make_unique<TBassAccess>(m_decoder);
                // The callbacks are set anew for each file because they refer to this round's
                // index and result. ShouldAbort takes the mutex, so the decoder must run without
                // it held.
                bass->ShouldAbort = [&, index] {
                    std::lock_guard<std::mutex> lock(mutex);
                    return stop || index > firstFailure;
                };
                bass->OnSamplesDecoded = [&](quint32 frames, const TDoubleArray& l, const TDoubleArray& r) {
                    analysis.AnalyzeSamples(l.data(), r.data(), frames, 2);
                };
                bass->OnFileDone = [&](const QString&) {
                    result.gain = analysis.TakeTitle(result.histogram);
                };
                const bool finished = bass->ConvertToWavMixer(filenames[index]);
                if (finished) {
                    result.state = TSlot::Done;
                } else {
                    // A file given up for an earlier failure is never committed: the calling
                    // thread reaches that failure first and rethrows it.
                    result.state = TSlot::Abandoned;
                    // The analysis is reused for the next file, so samples of the unfinished one
                    // must not count there.
                    analysis.InitGainAnalysis(44100);
                }
            } catch (...) {
                result.state = TSlot::Failed;
                result.error = std::current_exception();
                analysis.InitGainAnalysis(44100);
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (result.state == TSlot::Failed)
                    firstFailure = std::min(firstFailure, index);
                fileSlots[size_t(index)] = std::move(result);
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    // Reserved up front so that no reallocation can throw while threads are already running.
    threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // the system gives no more threads: fewer workers do it
        }
    }
    if (threads.empty()) {
        // No worker has started, so no file has been taken and none is analysed twice.
        RunSequential(filenames);
        return;
    }
    // Must run before leaving by either path: the workers use this function's locals, and
    // destroying an unjoined thread ends the process. The join happens without the mutex, which
    // the workers need in order to finish.
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads)
            t.join();
    };

    try {
        while (head < n) {
            Announce(filenames[head]);
            TSlot slot;
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (fileSlots[size_t(head)].state == TSlot::Pending) {
                    // Released while the console is written, so that workers can store results
                    // meanwhile; the loop tests the slot again after locking.
                    lock.unlock();
                    MaybeDot();
                    lock.lock();
                    changed.wait_for(lock, std::chrono::milliseconds(100),
                                     [&] { return fileSlots[size_t(head)].state != TSlot::Pending; });
                }
                slot = std::move(fileSlots[size_t(head)]);
                // The emptied slot frees its histogram now rather than at the end of the run.
                fileSlots[size_t(head)] = TSlot();
                fileSlots[size_t(head)].state = TSlot::Abandoned;
            }
            if (slot.state == TSlot::Failed)
                std::rethrow_exception(slot.error);
            Commit(filenames[head], slot.gain, slot.histogram);
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Advanced only after Commit, which moves the window on by one file; the
                // notification wakes workers waiting for that room.
                ++head;
            }
            changed.notify_all();
        }
    } catch (...) {
        // Reached by a decoding error and by a failed progress write alike; the workers are joined
        // before the exception goes on to the caller.
        finish();
        throw;
    }
    finish();
}

} // namespace loudprobe
