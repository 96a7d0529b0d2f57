#pragma once
// The audio error detector: decodes a file to float samples, follows the
// signal level, keeps short digital dropouts inside the music and length
// defects as findings, and rates the file with a quality code.
//
// Quality codes (TSilenceList::GetQuality) and what the library stores for
// them in title.quality:
//   1 no finding              -> 0
//   2 dropouts only           -> 1
//   3 decoded more than the stream declared (no error) -> 2
//   4 error: analysis failed or a length defect        -> 3
// A lower code is better; callers compare codes numerically.
//
// Byte positions are those of the decoded float stream (four bytes per
// sample value, all channels interleaved) and, like every length here, 64-bit:
// a long file does not wrap.
//
// A detector serves one job on one thread; different detectors may run on
// different threads at the same time. On the main thread it keeps the
// windows alive while it decodes.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

struct TSilenceItem {
    TSilenceItem() = default;
    TSilenceItem(qint64 startByte, double startTime, double endTime, qint64 endByte, bool isError)
        : StartTime(startTime), EndTime(endTime), StartByte(startByte), EndByte(endByte), IsError(isError) {}
    TSilenceItem Clone() const { return *this; }

    double StartTime = 0; // seconds from the start of the file
    double EndTime = 0;
    qint64 StartByte = 0;
    qint64 EndByte = 0;
    bool IsError = false;
    bool Overlength = false;
};

class TSilenceList {
public:
    void Clear() { m_items.clear(); }
    TSilenceList Clone() const { return *this; }
    bool HasErrors() const;
    bool HasOverlength() const;
    bool HasItems() const { return !m_items.isEmpty(); }
    int Count() const { return int(m_items.size()); }
    const TSilenceItem& At(int i) const { return m_items.at(i); }
    TSilenceItem& operator[](int i) { return m_items[i]; }
    const QList<TSilenceItem>& Items() const { return m_items; }
    void Add(const TSilenceItem& item) { m_items.append(item); }
    void Delete(int i) { m_items.removeAt(i); }
    TSilenceItem& Last() { return m_items.last(); }
    // 4 with an error, else 3 with an over-length, else 2 with any finding, else 1.
    int GetQuality() const;

private:
    QList<TSilenceItem> m_items;
};

struct TResultItem {
    TResultItem() = default;
    TResultItem(const QString& fileName, const TSilenceList& silences) : FileName(fileName), Silences(silences) {}
    TResultItem Clone() const { return *this; }

    QString FileName;
    TSilenceList Silences;
    double Duration = 0; // decoded length as a day fraction
};

// The database value of a quality code: 1..4 give 0..3, anything else an
// empty (invalid) value.
QVariant QualityToVariant(int quality);
// The code of a database value: 0..3 give 1..4; null, empty, a value that is
// no 32-bit integer, or another integer give 0.
int VariantToQuality(const QVariant& value);

class TErrorDetector {
public:
    TErrorDetector();
    ~TErrorDetector();
    TErrorDetector(const TErrorDetector&) = delete;
    TErrorDetector& operator=(const TErrorDetector&) = delete;

    // Keeps a copy of every result by file name (letters' case ignored), so
    // that the same file is decoded once per job.
    void SetCacheResults(bool on);
    bool CacheResults() const { return m_cacheOn; }

    // Analyses the file. expectedSeconds is the library's length of the title
    // (0 or less: none). True when CurrentResult() holds this file's result,
    // also when the analysis failed (the result then carries one error
    // finding); false only when the run was cancelled, and then the previous
    // result stays.
    bool AnalyzeSingleFile(const QString& fileName, int expectedSeconds);
    // The result of the last successful call; nullptr before the first.
    const TResultItem* CurrentResult() const { return m_current.get(); }
    // True when the last analysis stopped at its time budget and rated the
    // part read.
    bool PartlyAnalysed() const { return m_partly; }

    // Stops the running or next analysis; a detector stays cancelled.
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

    // Plays seconds start..end of the file on the current output device,
    // until the end, the stop callback answers true, or playback stalls.
    // False when the file cannot be played (logged).
    static bool PlayFileRange(const QString& fileName, double startSeconds, double endSeconds,
                              const std::function<bool()>& shouldStop);

    double MaxGap = 1.6;           // seconds between dropouts that still merge into one finding
    double MaxDropoutLength = 0.1; // longer silences are pauses, not dropouts
    // Wall-clock budget of one file: past it, a file below 90 % is rated on
    // the part read.
    double TimeBudgetSeconds = 10.0;

    // Optional: progress (percent, 100; -1, -1 at the end), file started and
    // errors found.
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& fileName)> OnFileStarted;
    std::function<void(const QString& fileName)> OnErrorsFound;
    // Called often while decoding (at most every 50 ms); the default keeps
    // the main thread's windows alive and does nothing on other threads.
    std::function<void()> KeepAlive;

private:
    struct TRun;
    void Analyze(TRun& run);
    void AddSilence(TRun& run) const;
    void Finish(const QString& fileName, TSilenceList list, double lengthSeconds);
    void Tick(TRun& run);

    std::atomic<bool> m_cancelled{false};
    bool m_cacheOn = false;
    bool m_partly = false;
    QHash<QString, TResultItem> m_cache; // key: the name upper-cased
    std::unique_ptr<TResultItem> m_current;
};
