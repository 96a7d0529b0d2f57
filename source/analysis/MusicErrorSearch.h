#pragma once
// The search for music files with errors: library files analysed one after
// the other by the error detector, each outcome stored with
// TAnalyzeTools::UpdateCheckInfo. The error-search wizard presents it; the
// driver runs it without a window. Main thread; it keeps the windows alive.
//
// Sources: the given titles (list mode), else every main, undeleted title
// not analysed yet (or every one with ForceRecalc). The work is committed
// every 501 entries and at the end, inside the user's edit when one is open.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TErrorDetector;
class TMP3Explorer;

struct TErrorSearchStats {
    int Total = 0;
    int Position = 0;          // entries processed
    int Skipped = 0;           // list entries without a title, or analysed already
    int Analysed = 0;          // files that existed and were analysed
    int FilesWithFindings = 0;
    double ElapsedDays = 0;
    double RemainingDays = 0;  // by the rate of the entries not skipped
};

class TMusicErrorSearch {
public:
    TMusicErrorSearch();
    ~TMusicErrorSearch();

    QList<int> TrackIds;
    bool ForceRecalc = false;
    // Its list status is kept and its list not redrawn meanwhile; may be null.
    TMP3Explorer* Explorer = nullptr;
    // Per-file wall-clock budget of the detector.
    double TimeBudgetSeconds = 10.0;

    std::function<void(const QString& fileName)> OnFile;
    std::function<void(const TErrorSearchStats& stats)> OnStatistics;
    // Installed as the running job's cancel handler while the search runs;
    // without one, the handler cancels the search.
    std::function<void(QObject* sender)> OnCancelRequest;
    // Called between files and inside the detector; the default processes
    // the main thread's events.
    std::function<void()> KeepAlive;

    // Runs the search. Failures of single files are logged and the run goes
    // on; any other failure is logged and raised.
    void Run();
    // Stops at the next sample; what was analysed stays stored.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }
    bool Running() const { return m_running; }
    const TErrorSearchStats& Stats() const { return m_stats; }

    // The message shown at the end ("Prüflauf Beendet.\nEine Datei
    // überprüft.keine Fehler gefunden." …).
    static QString ClosingMessage(bool cancelled, int total, int position, int filesWithFindings);

private:
    void Statistics(double startMs);
    void Alive();

    TErrorSearchStats m_stats;
    bool m_cancelled = false;
    bool m_running = false;
    TErrorDetector* m_detector = nullptr;
};
