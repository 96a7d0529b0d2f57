#pragma once
// The runs of the import and commit wizards without their windows: which
// engine events count what and which log rows they write, the order of a
// run's steps, the free-space check and the reports at the end. The wizards
// (and mmkcli, the bench) set the hooks to present what happens.
#include <QSet>
#include <QString>

#include <functional>

class QObject;
class TMerge;

// The counters of an import run and the engine events that move them.
class TImportRunTally {
public:
    int TotalFiles = 0;
    int ProcessedFiles = 0;
    int NewFiles = 0;
    int ExistingFiles = 0;
    int UntaggedFiles = 0;
    int OtherFiles = 0;
    int InvalidFiles = 0;
    // Files the import does not take by their type.
    int SkippedFiles = 0;
    // An iTunes source keeps the existing and new counts over a rollback and
    // counts each file once: NewFiles and ExistingFiles are the sizes of
    // these case-insensitive sets (upper-case keys).
    bool ITunesSource = false;
    QSet<QString> NewFileSet, ExistingFileSet;

    // A counter changed (the labels follow).
    std::function<void()> OnCounters;
    std::function<void(const QString& path)> OnCurrentFile;
    std::function<void(const QString& path)> OnCurrentFolder;
    std::function<void(const QString& text)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(double elapsed, double remaining)> OnTime;
    // Every event ends here (the window lets its queue run, so Cancel works).
    std::function<void()> OnIdle;

    // Sets the engine's events in the wizard's order.
    void Attach(TMerge& m);
    void Reset();

    // "%d/%d" of processed (or, complete, total) over the total.
    QString FileCountText(bool complete = false) const;
    // "%1.0n", and the untagged count with the error count in brackets
    // while there are errors.
    static QString CountText(int n);
    QString UntaggedText() const;

private:
    struct {
        int Processed = 0, Other = 0, Existing = 0, New = 0, Untagged = 0, Skipped = 0;
    } m_snapshot;
    void changed();
    void idle();
};

// The steps of one import run after the options were stored.
struct TImportRunParams {
    QString SourceDir;
    bool Recurse = true;
    int TargetFolder = 1, SamplerFolder = 2, UntaggedFolder = 4;
    // -1: no library.
    int Library = -1;
    QString UserTags;
    int SoundExLevel = 10;
    bool DecideByQuality = true;
    bool VerifyBitrate = true;
    bool SamplerOff = false;
    bool SamplerByTag = false;
    // A source of its own (the iTunes import) instead of the folder scan.
    std::function<void(TMerge& m)> SourceRun;
    // That source only compares and changes nothing: the run's own
    // preparation then leaves the library's rows alone too (no MD5 recheck).
    bool CompareOnly = false;
};

struct TImportRunResult {
    QString ReportBase;
    QString Elapsed;
    bool Aborted = false;
};

// Runs the import: clears "invalid.txt" and the import rows, tidies the
// report folder, configures the engine from the settings and the params,
// scans, splits artists as the settings ask, and writes the reports. The
// job-running flag and cancelHandler are set for the time of the run.
TImportRunResult RunImportWizardJob(TMerge& m, TImportRunTally& tally, const TImportRunParams& p,
                                    const std::function<void(QObject*)>& cancelHandler);

// The commit after an import ("Ctrl" on Finish): nothing when the target
// folder does not exist. Answers whether it ran.
bool CommitAfterImport(TMerge& m);

// ---- commit --------------------------------------------------------------------

struct TCommitRunParams {
    // Ids joined by ","; empty: every preview.
    QString Selection;
};

struct TCommitRunHooks {
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& file)> OnFile;
    std::function<void(const QString& text)> OnStatus;
    std::function<void(double elapsed, double remaining)> OnTime;
    // The free-space question (true: commit anyway).
    std::function<bool(const QString& text)> AskSpace;
    // Free bytes of the target (statvfs of its nearest existing folder by default).
    std::function<qint64(const QString& target)> FreeBytes;
    // Bytes the commit needs (the engine's estimate by default).
    std::function<qint64()> NeededBytes;
};

struct TCommitRunResult {
    bool Committed = true;
    QString Elapsed;
    QString Error;
};

// Configures the engine from the stored settings (the wizard stored its
// options just before), checks the free
// space (the question may stop the run: Committed false) and commits.
TCommitRunResult RunCommitWizardJob(TMerge& m, const TCommitRunParams& p, const TCommitRunHooks& hooks,
                                    const std::function<void(QObject*)>& cancelHandler);
