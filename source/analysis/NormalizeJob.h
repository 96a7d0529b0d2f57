#pragma once
// The normalisation job: every loudness normalisation of library albums runs
// through one TNormalizeTree. It collects the titles of a set of albums,
// hosts the normalisation wizard (options and progress), and processes the
// albums one after the other on a worker thread of its kind: the gain tool
// (mode 0, TNormalizeThread: mp3gain changes the MPEG frames) or ReplayGain
// (mode 1, TNormalizeRGThread: loudprobe measures, the gains go into the
// tags). It runs on the main thread and keeps the event loop going while a
// worker works; created for one run and freed by its caller.
//
// The entry point for other parts of the program (the commit wizard's
// "ReplayGain berechnen" and "MP3Gain berechnen", the CD ripper, the main
// window's actions):
//
//   TNormalizeTree job;
//   job.SetNormalizeMode(NORMALIZE_MODE_REPLAYGAIN);   // or NORMALIZE_MODE_GAINTOOL
//   job.Interactive = false;      // no message boxes (commit wizard, ripper)
//   job.WarnBeforeStart = false;  // no warning before the first run
//   job.AutoRun = true;           // the wizard starts by itself
//   UseNormalizeWizard(job, parentWindow);   // analysis/ui/WizardNormalizeForm.h
//   job.NormalizeAlbums(albumIds, onlyMissing, progress);
//
// The commit wizard passes onlyMissing = !Normalize/MP3Force for mode 0 and
// false for mode 1. Without UseNormalizeWizard (or with Interactive and
// AutoRun both off) no window is shown: the run takes its options from the
// settings the wizard keeps (TNormalizeSettings) and reports to progress.
#include "analysis/NormalizeSelection.h"
#include "analysis/NormalizeSettings.h"
#include "analysis/NormalizeWork.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TMerge;
class TMkThread;
class TMP3GainLogThread;
class TNormalizeTree;
class TProgramGroup;

// What the job needs of its wizard (TWizardNormalizeForm).
class INormalizeWizard {
public:
    virtual ~INormalizeWizard() = default;
    // The page of the kind becomes the active one, with the info text.
    virtual void ShowInfo(int mode, const QString& info) = 0;
    // Shows the wizard modally; autoRun starts the run 200 ms after it is
    // shown. True when it closed with OK (the run ended).
    virtual bool Execute(bool autoRun) = 0;
    // The options of the kind as the wizard's controls hold them.
    virtual TNormalizeOptions Options(int mode) const = 0;
    virtual void ShowAlbum(const QString& name) = 0;
    virtual void ShowProgressText(const QString& text) = 0;
    virtual void Progress(int position, int maximum) = 0;
};
using TNormalizeWizardFactory = std::function<std::unique_ptr<INormalizeWizard>(TNormalizeTree& job)>;

using TNormalizeProgress = std::function<void(int position, int maximum)>;

class TNormalizeTree {
public:
    TNormalizeTree();
    ~TNormalizeTree();
    TNormalizeTree(const TNormalizeTree&) = delete;
    TNormalizeTree& operator=(const TNormalizeTree&) = delete;

    int NormalizeMode = NORMALIZE_MODE_GAINTOOL;
    void SetNormalizeMode(int mode) { NormalizeMode = mode == NORMALIZE_MODE_REPLAYGAIN ? mode : NORMALIZE_MODE_GAINTOOL; }
    // May show message boxes: the preview question, empty selections,
    // errors, the final summary.
    bool Interactive = true;
    // The wizard warns once before the first run.
    bool WarnBeforeStart = true;
    // The wizard starts by itself 200 ms after it is shown.
    bool AutoRun = false;
    // Only albums and files without normalisation information.
    bool OnlyMissing = false;
    QList<int> AlbumIDs;
    QString AlbumFilter;

    // The options of the running pass, read from the wizard (or the
    // settings) when it starts.
    TNormalizeOptions Options;
    // Options for a run without the wizard in place of the stored ones.
    std::optional<TNormalizeOptions> PresetOptions;

    // Makes the wizard; empty: no window (see above).
    TNormalizeWizardFactory WizardFactory;
    // Tools and their time (defaults: loudprobe beside the program, mp3gain
    // from the PATH, 1,200,000 ms per album).
    QString ScannerProgram;
    QString GainToolProgram = QStringLiteral("mp3gain");
    int ToolTimeoutMs = NormalizeToolTimeoutMs;

    // The albums under a node of the library tree (see AlbumIDsOfNode).
    // False when nothing ran (empty, declined, cancelled before the start).
    bool NormalizeSelection(const INormalizeTreeNode& node, TNormalizeProgress progress = {});
    bool NormalizeAlbums(const QList<int>& albumIds, bool onlyMissing, TNormalizeProgress progress = {});

    // The wizard's start handler: the run itself (main thread).
    void Run();
    // The wizard's cancel handler: the running album's tool is ended, its
    // files stay as they were, the remaining albums are skipped. Run returns
    // only when every tool it started has been reaped.
    void Cancel() { Cancelled = true; }

    // State of the run.
    int TotalFiles = 0;
    int DoneFiles = 0;
    bool Cancelled = false;
    bool ThreadDone = false;
    bool Started = false;
    QString ErrorText;  // of the album being processed
    double Elapsed = 0; // days
    // Every file the run handed to a worker, with its outcome.
    TNormalizeResults Results;
    // Every error text of the run (per album), for callers without boxes.
    QStringList Errors;
    // Called on the main thread for each file as its album ends.
    std::function<void(const TNormalizeFileResult&)> OnFileResult;

    // Step 2 of a run: the filter of AlbumIDs, narrowed to the albums that
    // need work when OnlyMissing is on. Public for tests.
    void BuildFilter();
    // The files of the filter, in album order (step 3); the row count.
    int LoadFiles();
    // The work lists the run forms from the loaded files, one per album.
    QList<TNormalizeWorkList> WorkLists() const;

private:
    struct TFileRow {
        QString FileName;
        int AlbumID = -1;
        int TrackID = -1;
        int Mask = 0; // bit 0 hasMp3Gain, bit 1 hasReplayGain
    };
    bool Prepare();
    bool Load();
    bool Qualifies(const TFileRow& row) const;
    void ProcessAlbum(const TNormalizeWorkList& work);
    void ReadBackTags(TNormalizeResults& results);
    void ReportProgress(int position, int maximum);
    QString AlbumDisplayName(int albumId) const;
    QString FilesFoundInfo() const;

    QList<TFileRow> m_rows;
    TNormalizeProgress m_progress;
    INormalizeWizard* m_wizard = nullptr;
    std::unique_ptr<TMerge> m_merge;
    // The tools of the running pass (core/ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> m_programs;
};

// "1.234" in the language shown (German or English separators).
QString FormatCountText(qint64 value);
// How the progress page names an album: "Name (von Artist)", the name alone
// for a compilation or without an artist.
QString NormalizeAlbumCaption(const QString& albumName, const QString& artistName);
