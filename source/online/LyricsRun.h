#pragma once
// The batch lookup of lyrics: titles one after the other through one
// TLyricsAccess, each text found stored in the title's "lyrics" column as a
// preview change of the merge engine. The lyrics wizard presents it; the
// driver runs it without a window. Main thread.
//
// Sources: the given titles, else every main, undeleted title without lyrics
// (every one with ForceRecalc). A title whose lookup takes longer than
// TitleTimeLimitMs counts as not found and the run goes on.
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class TLyricsAccess;
class TMerge;

struct TLyricsRunStats {
    int Total = 0;
    int Processed = 0;
    int NotFound = 0;
    int Saved = 0;
    double ElapsedDays = 0;
    double RemainingDays = 0;
};

// What became of one title of a run.
enum class TLyricsOutcome { Found, NotFound, Skipped };

class TLyricsRun {
public:
    TLyricsRun();
    ~TLyricsRun();

    QList<int> TrackIds;
    bool ForceRecalc = false;
    int TitleTimeLimitMs = 30000;
    // The service address and request spacing; empty/negative: the stored
    // address and the service's spacing.
    QString ServiceURL;
    int SpacingMs = -1;

    std::function<void(const QString& artist, const QString& title)> OnTitle;
    std::function<void(int trackId, const QString& artist, const QString& title, TLyricsOutcome outcome)> OnOutcome;
    std::function<void(const TLyricsRunStats& stats)> OnStatistics;
    // The display of the lookup (the page it shows); may be empty.
    std::function<void(const QString& html)> OnShowPage;
    // Installed as the running job's cancel handler; without one the handler
    // cancels the run.
    std::function<void(QObject* sender)> OnCancelRequest;
    std::function<void(const QString& message, bool& abort)> OnRetryQuery;
    // Between titles and while a lookup waits; default: the main thread's events.
    std::function<void()> KeepAlive;

    // Failures of single titles are logged and the run goes on; any other
    // failure is logged and raised.
    void Run();
    void Cancel();
    bool Cancelled() const { return m_cancelled; }
    bool Running() const { return m_running; }
    // At least one text was stored.
    bool Saved() const { return m_stats.Saved > 0; }
    const TLyricsRunStats& Stats() const { return m_stats; }
    // Why the run ended early: the lyrics service could not be reached (in
    // the user's words); empty otherwise.
    QString Failure() const { return m_failure; }

    // "Die Suche nach Liedtexten wurde abgeschlossen.\n%1.0n Dateien …".
    static QString ClosingMessage(bool cancelled, int total, int processed, int notFound);
    // The closing text of a run that ended because the service could not be
    // reached: that first, then what was done before (nothing is said of
    // lyrics "not found" that were never asked for).
    static QString FailureMessage(const QString& failure, int total, int processed, int notFound);

private:
    void onDone(TLyricsAccess* access);
    void statistics(qint64 startMs);

    TLyricsRunStats m_stats;
    bool m_cancelled = false;
    QString m_failure;
    bool m_running = false;
    bool m_done = false;
    int m_currentId = -1;
    TLyricsAccess* m_access = nullptr;
    TMerge* m_merge = nullptr;
};
