#pragma once
// One job of a file analyzer on a worker thread, and the caller that
// analyses one or two files side by side and waits for both.
#include "core/MkThread.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class TFileAnalyzer;

class TFileAnalyzerThread : public TMkThread {
public:
    // Progress of the job in bytes of the analysed part, on the main thread.
    using TProgress = std::function<void(TFileAnalyzerThread* sender, qint64 position, qint64 maximum)>;

    // The thread waits until a Start call and frees itself when done; its
    // termination handler (main thread) reads Result(), ErrorText(),
    // Identifier() and Analyzer(). The analyzer is not owned.
    TFileAnalyzerThread(int identifier, TProgress progress, std::function<void(TMkThread*)> onTerminate,
                        TFileAnalyzer* analyzer);

    void StartFrequencyAnalysis(double startValue, double endValue);
    // `unused` is kept for callers that hand a second name along.
    void StartSpectrogram(const QString& pictureFile, const QString& unused, double startValue, double endValue,
                          bool perChannel);
    void Cancel();
    bool IsCancelled() const { return m_cancelled; }

    int Identifier() const { return m_id; }
    TFileAnalyzer* Analyzer() const { return m_analyzer; }
    // The frequency, -2 for a file of no length, the number of pictures, or
    // -1 when the job failed (ErrorText says why).
    int Result() const { return m_result; }
    QString ErrorText() const;

protected:
    void executeInternal() override;

private:
    int m_id;
    TProgress m_progress;
    TFileAnalyzer* m_analyzer;
    int m_mode = 0; // 1 spectrogram, 2 frequency
    double m_start = 0, m_end = 0;
    QString m_picture;
    bool m_perChannel = false;
    std::atomic<int> m_result{0};
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_lock;
    QString m_error;
};

class TFileAnalyzerHelper {
public:
    struct TResult {
        int Frequency = 0; // 0 also for a missing file
        QString Error;
    };
    // Analyses both files (either may be empty) at the same time with the
    // window of the settings TriggerFrequencyStart and
    // TriggerFrequencyDuration, and waits for both. A missing file is logged
    // and keeps 0. Callable from the main thread or a worker thread.
    static void AnalyzeFiles(const QString& file1, const QString& file2, TResult& result1, TResult& result2);
    // The same with an explicit window.
    static void AnalyzeFiles(const QString& file1, const QString& file2, TResult& result1, TResult& result2,
                             double startValue, double endValue);
};
