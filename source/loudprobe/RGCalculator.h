#pragma once
// Drives the scanner's decoder over one album's files, feeds the analysis,
// prints progress and keeps the track gains and the album gain.
#include "loudprobe/BassRG.h"
#include "loudprobe/GainAnalysis.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace loudprobe {

// Where the scanner's console text goes: standard output in the program,
// a string in tests. Every Write is flushed.
class TConsole {
public:
    virtual ~TConsole();
    virtual void Write(const QString& text) = 0;
};

// Files analysed at the same time: LOUDPROBE_THREADS when it holds a number
// of 1 or more, else the number of cores this process may use.
int ScannerThreadsFromEnvironment();

class TRGCalculator {
public:
    // Creates the decoder (raises as TBassAccess does).
    explicit TRGCalculator(TConsole& console, std::shared_ptr<TScanDecoder> decoder = DefaultScanDecoder(),
                           const QLocale& locale = QLocale::system());
    ~TRGCalculator();
    TRGCalculator(const TRGCalculator&) = delete;
    TRGCalculator& operator=(const TRGCalculator&) = delete;

    // Files analysed at the same time; 1 decodes on the calling thread.
    void SetThreads(int threads) { m_threads = threads < 1 ? 1 : threads; }
    int Threads() const { return m_threads; }

    // Analyses the files in order, writing one progress line per finished
    // file to protocolFilename. Raises on the first file that cannot be
    // opened (the files before it keep their lines) and on progress-file
    // failures (EFileError).
    void calcRG(const QStringList& filenames, const QString& protocolFilename);

    // Track gain per path as given (exact text); a file without a complete
    // 50-ms block has no entry.
    const QHash<QString, double>& results() const { return m_results; }
    // The album gain; empty when no file had a complete block.
    std::optional<double> AlbumGain() const { return m_albumGain; }

    // Removes the progress file when this calculator made it (a failed run
    // leaves no half result behind). Returns false when it could not.
    bool RemoveProgressFile();

private:
    struct TSlot;
    void Announce(const QString& path);
    void MaybeDot();
    void Commit(const QString& path, double gain, const TGainHistogram& title);
    void RunSequential(const QStringList& filenames);
    void RunParallel(const QStringList& filenames, int workers);

    TConsole& m_console;
    std::shared_ptr<TScanDecoder> m_decoder;
    QLocale m_locale;
    int m_threads = 1;
    std::unique_ptr<TBassAccess> FBass;
    TGainAnalysis m_analysis;
    TGainHistogram m_albumHistogram;
    QHash<QString, double> m_results;
    std::optional<double> m_albumGain;
    QString FProtocolFilename;
    std::unique_ptr<QFile> FProtocol;
    bool m_protocolCreated = false;
    std::chrono::steady_clock::time_point FLastTS;
};

} // namespace loudprobe
