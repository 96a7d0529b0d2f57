/*
 * Drives one import or one commit of the engine from start to end and keeps the figures that are
 * shown for it. TImportRunTally hooks itself into the engine's events; most of them change
 * counters or write an import log row, and then give the caller's idle hook a turn.
 * RunImportWizardJob attaches the tally, lays the caller's parameters over the stored settings,
 * runs the scan and turns rows and counters into report pages. CommitAfterImport goes on with that
 * same engine, while RunCommitWizardJob sets one up from the settings and checks the disk space
 * first. Both jobs hold a TJobScope, so the global job state is reset on every way out.
 */
#include "import/ImportWizardRun.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/MRUList.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/ImportReports.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"
#include "import/WizardOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <QLocale>

namespace {

const char* const kSender = "TWizardImportForm";
const char* const kCommitSender = "TWizardCommitForm";

const TTranslator Tr("TWizardImportForm");
const TTranslator TrCommit("TWizardCommitForm");

// Why a file of that type was not imported, for the error report.
QString SkippedTypeText(const QString& type)
{
    // A file without an extension gets its own sentence, as the other one would show an empty pair
    // of quotes.
    return type.isEmpty() ? Tr("Dateien ohne Endung werden nicht importiert")
                          : Tr("Dateien vom Typ \"%1\" werden nicht importiert").arg(type);
}

double DaysSince(const QDateTime& start)
{
    // Milliseconds over those of a day: 90 minutes are 5400000 / 86400000 = 0.0625. This is
    // wall-clock time, so setting the clock during a run shifts the result.
    return start.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
}

// Clears the job flags however the run ends.
struct TJobScope {
    explicit TJobScope(const std::function<void(QObject*)>& cancel)
    {
        SetJobRunning(true);
        if (cancel)
            SetJobCancelHandler(cancel);
    }
    // Runs on a normal return and when the job raises. The handler is cleared even if none was
    // passed in.
    ~TJobScope()
    {
        SetJobRunning(false);
        ClearJobCancelHandler();
        CallMainProgressCallback(-1, -1);
    }
    // A copy's destructor would clear the job state while the job still runs.
    TJobScope(const TJobScope&) = delete;
    TJobScope& operator=(const TJobScope&) = delete;
};

} // namespace

// ---- tally --------------------------------------------------------------------

void TImportRunTally::Reset()
{
    TotalFiles = ProcessedFiles = NewFiles = ExistingFiles = UntaggedFiles = OtherFiles = InvalidFiles = SkippedFiles = 0;
    // Without this, a rollback before the first OnBeginTrans would bring back counts of the
    // previous run.
    m_snapshot = {};
    NewFileSet.clear();
    ExistingFileSet.clear();
}

void TImportRunTally::changed()
{
    if (OnCounters)
        OnCounters();
}

void TImportRunTally::idle()
{
    if (OnIdle)
        OnIdle();
}

QString TImportRunTally::CountText(int n)
{
    // Uses the default locale's digit grouping, so 12345 reads "12,345" in an English one.
    return QLocale().toString(qlonglong(n));
}

QString TImportRunTally::UntaggedText() const
{
    // The number in brackets is no part of the first one: files counted as invalid also go into
    // OtherFiles, not into UntaggedFiles. 7 untagged and 2 invalid files give "7 (2)".
    if (InvalidFiles != 0)
        return QStringLiteral("%1 (%2)").arg(CountText(UntaggedFiles), CountText(InvalidFiles));
    return CountText(UntaggedFiles);
}

QString TImportRunTally::FileCountText(bool complete) const
{
    // A complete run shows the total on both sides, so 118 processed of 120 reads "120/120". A
    // negative total counts as 0.
    const int total = qMax(0, TotalFiles);
    return QStringLiteral("%1/%2").arg(complete ? total : ProcessedFiles).arg(total);
}

// The handlers keep a pointer to this tally, and two of them a reference to the engine, so the
// tally must live for as long as the engine can raise events. Handlers set on these events before
// are replaced.
void TImportRunTally::Attach(TMerge& m)
{
    m.OnBeginTrans = [this](TMerge*) {
        // Filled by position: the order here must match the order of the snapshot's members.
        m_snapshot = {ProcessedFiles, OtherFiles, ExistingFiles, NewFiles, UntaggedFiles, SkippedFiles};
        idle();
    };
    m.OnRollbackTrans = [this](TMerge*) {
        ProcessedFiles = m_snapshot.Processed;
        OtherFiles = m_snapshot.Other;
        // With an iTunes source these two counts are the sizes of the file sets. The sets are not
        // rolled back, so restoring the counts would put them out of step.
        if (!ITunesSource) {
            ExistingFiles = m_snapshot.Existing;
            NewFiles = m_snapshot.New;
        }
        UntaggedFiles = m_snapshot.Untagged;
        SkippedFiles = m_snapshot.Skipped;
        changed();
        idle();
    };
    m.OnCommitTrans = [this](TMerge*) { idle(); };
    m.OnProgress = [this](int position, int maximum) {
        // The progress maximum serves as the total only until there is one; OnFileCount overwrites
        // it at any time.
        if (TotalFiles <= 0)
            TotalFiles = maximum;
        if (OnProgress)
            OnProgress(qMax(0, position), qMax(0, maximum));
        // Cutting off at 0 also keeps a negative engine value from looking like the -1, -1 that
        // TJobScope sends at the end of a job.
        CallMainProgressCallback(qMax(0, position), qMax(0, maximum));
        idle();
    };
    m.OnFileCount = [this](int count) {
        TotalFiles = count;
        changed();
        idle();
    };
    m.OnTitleImported = [this](const QString& artist, const QString& album, const QString& title, const QString& file) {
        if (ITunesSource) {
            // A track reported twice counts once.
            if (NewFileSet.contains(file.toUpper()))
                return;
            // Upper case makes paths that differ only in case one entry. The early return above
            // also spares a repeated track its second log row.
            NewFileSet.insert(file.toUpper());
            NewFiles = int(NewFileSet.size());
        } else {
            ++NewFiles;
        }
        changed();
        if (OnCurrentFile)
            OnCurrentFile(file);
        WriteImportLogRow(ilImported, file, {artist, album, title, file});
        idle();
    };
    // The file is already known as the existing one. An iTunes source may report it repeatedly:
    // only the first report writes a row, and the count is taken from the set.
    m.OnFileImported = [this](const QString& file, const QString& existing) {
        if (ITunesSource) {
            if (OnCurrentFile)
                OnCurrentFile(file);
            if (!ExistingFileSet.contains(file.toUpper())) {
                ExistingFileSet.insert(file.toUpper());
                WriteImportLogRow(ilExisting, file, {file, existing}, existing);
            }
            ExistingFiles = int(ExistingFileSet.size());
            changed();
            idle();
            return;
        }
        ++ExistingFiles;
        changed();
        WriteImportLogRow(ilExisting, file, {file, existing}, existing);
        idle();
    };
    m.OnDuplicateReplaced = [this](const QString& file, const QString& existing) {
        if (ITunesSource) {
            if (OnCurrentFile)
                OnCurrentFile(file);
            if (!ExistingFileSet.contains(file.toUpper())) {
                ExistingFileSet.insert(file.toUpper());
                WriteImportLogRow(ilExisting, file, {file, existing}, existing);
            }
            NewFileSet.remove(file.toUpper());
            ExistingFiles = int(ExistingFileSet.size());
            NewFiles = int(NewFileSet.size());
            changed();
            idle();
            return;
        }
        // Moves one file from new to existing, so the sum stays: 10 new and 4 existing become 9
        // and 5. The row is of kind ilExisting, not ilReplaced.
        ++ExistingFiles;
        --NewFiles;
        changed();
        WriteImportLogRow(ilExisting, file, {file, existing}, existing);
        idle();
    };
    // The engine is captured by reference because NoTagMode must be read when the event comes:
    // RunImportWizardJob attaches the tally before it sets the options.
    m.OnNoTagInfo = [this, &m](const QString& file) {
        ++UntaggedFiles;
        changed();
        // In this mode the file got its title in the untagged folder.
        WriteImportLogRow(m.NoTagMode == 1 ? ilImportedUntagged : ilNotImported, file,
                          {file, Tr("Keine Informationen über Interpret/Album/Titel gefunden")});
        idle();
    };
    m.OnNotImported = [this](const QString& file, const QString& reason) {
        if (OnCurrentFile)
            OnCurrentFile(file);
        // Files refused for other reasons share the counter of the untagged ones; only the row's
        // text tells them apart.
        ++UntaggedFiles;
        changed();
        WriteImportLogRow(ilNotImported, file, {file, reason});
        idle();
    };
    m.OnUnknownFormat = [this, &m](const QString& file) {
        // A music file the tag layer refused is not taken as a side file:
        // it is shown as the refusal it is, with the tag layer's reason.
        if (m.LastImportRefused && !m.LastImportError.isEmpty()) {
            // Counted as OnImportError counts: invalid and other at once, with a row of kind
            // ilNotImported.
            ++InvalidFiles;
            ++OtherFiles;
            changed();
            WriteImportLogRow(ilNotImported, file, {file, m.LastImportError.simplified()});
            idle();
            return;
        }
        ++OtherFiles;
        changed();
        // This row is provisional: OnSideFileDropped deletes it if the file finds no place after
        // all.
        WriteImportLogRow(ilMetadata, file, {file, Tr("Kein bekanntes Musikformat; als Metadata aufgenommen")});
        idle();
    };
    m.OnSkippedFile = [this](const QString& file, const QString& type) {
        ++SkippedFiles;
        changed();
        WriteImportLogRow(ilNotImported, file, {file, SkippedTypeText(type)});
        idle();
    };
    m.OnUnknownCountCorrection = [this](int n) {
        // Never below 0: a correction by 5 with 3 counted leaves 0.
        OtherFiles = qMax(0, OtherFiles - n);
        changed();
        idle();
    };
    m.OnSideFileDropped = [this](const QString& file) {
        ++SkippedFiles;
        // The ilMetadata row goes first, so the file is not listed both as taken and as refused.
        // OtherFiles is not touched here; OnUnknownCountCorrection lowers it.
        DeleteImportLogRows(ilMetadata, file);
        WriteImportLogRow(ilNotImported, file, {file, Tr("Weder einem Album noch einem Interpreten zuzuordnen; nicht aufgenommen")});
        changed();
        idle();
    };
    // Mind the order: the existing file comes first here, unlike in OnFileImported and
    // OnDuplicateReplaced. The row is stored under the existing file, with the other as its second
    // name.
    m.OnDuplicateFile = [this](const QString& existing, const QString& file, bool kept) {
        if (OnCurrentFile)
            OnCurrentFile(existing);
        if (ITunesSource) {
            // Afterwards the file is only in the existing set and the existing one only in the new
            // set, so neither path counts on both sides.
            ExistingFileSet.remove(existing.toUpper());
            ExistingFileSet.insert(file.toUpper());
            NewFileSet.remove(file.toUpper());
            NewFileSet.insert(existing.toUpper());
            ExistingFiles = int(ExistingFileSet.size());
            NewFiles = int(NewFileSet.size());
            changed();
            WriteImportLogRow(kept ? ilExisting : ilReplaced, existing, {file, existing}, file);
            idle();
            return;
        }
        ++ExistingFiles;
        changed();
        WriteImportLogRow(kept ? ilExisting : ilReplaced, existing, {file, existing}, file);
        idle();
    };
    m.OnFile = [this](const QString& path) {
        // An empty path is no file and is not counted, but the idle hook still gets its turn.
        if (!path.isEmpty()) {
            ++ProcessedFiles;
            changed();
            if (OnCurrentFile)
                OnCurrentFile(path);
        }
        idle();
    };
    m.OnImportError = [this](const QString& file, const QString& message) {
        ++InvalidFiles;
        ++OtherFiles;
        changed();
        WriteImportLogRow(ilNotImported, file, {file, message});
        idle();
    };
    m.OnStatus = [this](const QString& text) {
        if (OnStatus)
            OnStatus(text);
        idle();
    };
    m.OnFolder = [this](const QString& path) {
        if (OnCurrentFolder)
            OnCurrentFolder(path);
        idle();
    };
    m.OnTimeUpdate = [this](double elapsed, double remaining) {
        if (OnTime)
            OnTime(elapsed, remaining);
        idle();
    };
}

// ---- import run ---------------------------------------------------------------

TImportRunResult RunImportWizardJob(TMerge& m, TImportRunTally& tally, const TImportRunParams& p,
                                    const std::function<void(QObject*)>& cancelHandler)
{
    TImportRunResult result;
    TSettings* s = TMerge::EngineSettings();
    // Declared before the restoring object below, so it is destroyed after it: the job counts as
    // running until the global options are back. An exception from the scan passes through to the
    // caller, and no report is written then.
    TJobScope job(cancelHandler);
    const QDateTime start = QDateTime::currentDateTime();
    tally.Reset();
    tally.OnCounters ? tally.OnCounters() : void();
    // A list left by an earlier run must not pass for this run's. If there is none, the failing
    // remove does no harm.
    QFile::remove(InvalidFilesListName());
    CallMainProgressCallback(0, 100);

    WriteLog(kSender, LOG_INFO, QStringLiteral("Cleanup reports dir..."));
    try {
        // Runs before this run's pages exist, so they come on top of the limit until the next
        // clean-up. Without settings the limits are 50 pages and 365 days.
        CleanupReports(s ? s->MaxReportCount : 50, s ? s->MaxReportAgeInDays : 365);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("execute"), &e);
    }

    tally.Attach(m);
    // Must come before the lines below, which put the caller's parameters over the stored choices;
    // the other way round the settings would win.
    ConfigureImportRun(m);
    // The tags are made now, not when the options were checked.
    TTagList tags;
    TTagSupport::ParseTagNames(p.UserTags, tags);
    TTagSupport::GetTagIDs(tags, true);
    m.SetUserTags(p.UserTags);
    m.SetUseLib(p.Library);
    // As in ConfigureImportRun, the bit rate counts only when quality decides: with
    // DecideByQuality off this is 0 whatever VerifyBitrate says.
    m.VerifyBitrate = p.DecideByQuality && p.VerifyBitrate ? 1 : 0;
    m.SetExtendedQualityCheck(p.DecideByQuality && s && s->ExtendedQualityCheck);
    // ConfigureImportRun lets the tag choice win if both are stored; here both flags are taken as
    // passed, so the caller settles which one holds.
    m.NoSamplerDetection = p.SamplerOff;
    m.SamplerDetectionByTagOnly = p.SamplerByTag;

    // The factor belongs to the whole program, not to this engine, so the old value is kept and
    // put back at the end, also when the run raises.
    const double oldFactor = TSettings::SimilarityFactor();
    TSettings::SetSimilarityFactor(SimilarityFactorOfLevel(p.SoundExLevel));
    m.SetAnnounceFirstUnsavedChange(false);
    struct TRestore {
        double Factor;
        TMerge& M;
        ~TRestore()
        {
            TSettings::SetSimilarityFactor(Factor);
            M.SetAnnounceFirstUnsavedChange(true);
        }
    } restore{oldFactor, m};

    WriteLog(kSender, LOG_INFO, QStringLiteral("Init logfiles..."));
    if (tally.OnStatus)
        tally.OnStatus(Tr("Logfiles initialisieren..."));
    // The log rows are this run's report (a compare-only run reports too);
    // the MD5 recheck rewrites titles, which a compare-only run must not.
    ClearImportLog();
    if (!p.CompareOnly && s && (s->CreateDupsOnMD5Diff || s->CalcMD5 || s->CalcMD5Audio))
        m.RecheckMD5Sums(QStringLiteral("sourcefilename"));
    WriteLog(kSender, LOG_INFO, QStringLiteral("done."));

    if (p.SourceRun) {
        // A run of the caller's own gets no folder arguments, so it finds the folders in the
        // engine's options.
        m.SetImportTargetFolder(p.TargetFolder);
        m.SetSamplerFolder(p.SamplerFolder);
        m.SetUntaggedFolder(p.UntaggedFolder);
        p.SourceRun(m);
    } else {
        {
            // The block ends the list's life before the scan starts, which can take long.
            TMRUList mru(QStringLiteral("MRU\\Import"), 15);
            mru.Add(p.SourceDir);
        }
        // The folders are passed as untagged, compilation, target, the reverse of the setters
        // above.
        m.ScanFolder(p.SourceDir, p.Recurse, p.UntaggedFolder, p.SamplerFolder, p.TargetFolder);
    }
    // Only after a folder scan that ran to its end. The sort order wins over the separator, and
    // the conditions limit the change to titles still in preview, so those already in the library
    // stay as they are.
    if (!p.SourceRun && s && s->AllowAutoSplitArtist && m.AbortFlag == 0) {
        if (s->UsePerformerSortOrder)
            m.ApplyPerformerSortOrder(QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
        else if (s->UseUserdefinedSeparator && s->ID3ArtistSeparator.size() > 1)
            m.SplitArtistsBySeparator(s->ID3ArtistSeparator, QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
    }
    // Taken before the reports are written, so their time is not included. An aborted run gets its
    // reports too.
    result.Elapsed = FormatDaysAndTime(DaysSince(start));
    result.Aborted = m.AbortFlag != 0;

    if (tally.OnStatus)
        tally.OnStatus(Tr("Logfiles werden erzeugt..."));
    try {
        TImportReportSummary sum;
        sum.Elapsed = result.Elapsed;
        sum.ProcessedFiles = tally.ProcessedFiles;
        sum.OtherFiles = tally.OtherFiles;
        sum.NewFiles = TImportRunTally::CountText(tally.NewFiles);
        sum.ExistingFiles = TImportRunTally::CountText(tally.ExistingFiles);
        sum.UntaggedFiles = tally.UntaggedText();
        sum.SkippedFiles = TImportRunTally::CountText(tally.SkippedFiles);
        // A source of its own names itself; the folder scan's is the stored one.
        result.ReportBase = WriteImportReports(sum, p.SourceRun || !s ? p.SourceDir : s->SourceDir);
    } catch (const std::exception& e) {
        // A failed report does not fail the import; ReportBase then keeps its initial value.
        LogException(kSender, QStringLiteral("Error while writing logfiles"), &e);
    }
    if (tally.OnStatus)
        tally.OnStatus(Tr("Import abgeschlossen."));
    return result;
}

bool CommitAfterImport(TMerge& m)
{
    TSettings* s = TMerge::EngineSettings();
    // False means that no commit was started. A failure during the commit is raised instead, as
    // CommitPreview is called directly and not through CommitConfigured.
    if (!s || !QFileInfo(s->TargetDir).isDir())
        return false;
    // The import's options stay; the target and the names come from the
    // settings, and the tags keep what they hold.
    ConfigureCommitRun(
        m,
        [s](TMerge& e) {
            e.CommitTargetFolder = s->TargetDir;
            e.SetCommitTargetFolder(s->TargetDir);
            e.IgnoreReadOnlyFlag = s->IgnoreReadOnlyFlag;
            e.CaseConvertMode = s->CaseConvertMode;
            e.CalcMD5 = s->CalcMD5;
            e.SetMD5Check(s->CalcMD5Audio);
            // An empty setting leaves the text the import has used.
            if (!s->UnknownAlbum.isEmpty())
                e.SetUnknownAlbumText(s->UnknownAlbum);
            if (!s->UnknownArtist.isEmpty())
                e.SetUnknownArtistText(s->UnknownArtist);
            e.SetFileMask(s->MaskStandard);
            e.SetFileMaskWithAlbum(s->MaskSampler);
            e.MaskArtist = s->MaskArtist;
            e.MaskAlbum = s->MaskAlbum;
            // This holds because of CallersOnly: with FromSettings, ConfigureCommitRun would turn
            // it on again for files renamed in place.
            e.DeleteSourceFiles = false;
            e.SetRemoveComments(false);
            e.SetRemoveUrls(false);
            e.SetRemovePics(false);
        },
        TCommitOptions::CallersOnly);
    // The engine reports the committed files as it reported the imported
    // ones; they are no files of the import and leave its counter alone.
    const auto onFile = std::exchange(m.OnFile, nullptr);
    // Puts the handler back even if the commit raises. The tally's other handlers stay attached,
    // so progress and status still arrive.
    struct TRestore {
        TMerge& m;
        decltype(m.OnFile) f;
        ~TRestore() { m.OnFile = std::move(f); }
    } restore{m, onFile};
    m.CommitPreview();
    return true;
}

// ---- commit run ---------------------------------------------------------------

TCommitRunResult RunCommitWizardJob(TMerge& m, const TCommitRunParams& p, const TCommitRunHooks& hooks,
                                    const std::function<void(QObject*)>& cancelHandler)
{
    TCommitRunResult result;
    TJobScope job(cancelHandler);
    CallMainProgressCallback(0, 100);
    const QDateTime start = QDateTime::currentDateTime();
    // Holds hooks by reference and stays set on the engine after the return, so hooks must outlive
    // any later progress event. The three handlers below are plain assignments.
    m.OnProgress = [&hooks](int position, int maximum) {
        if (hooks.OnProgress)
            hooks.OnProgress(qMax(0, position), qMax(0, maximum));
        CallMainProgressCallback(qMax(0, position), qMax(0, maximum));
    };
    m.OnFile = hooks.OnFile;
    m.OnTimeUpdate = hooks.OnTime;
    m.OnStatus = hooks.OnStatus;
    // Emptied on every way out; otherwise the next commit with this engine would be limited to the
    // same titles.
    struct TClearSelection {
        TMerge& M;
        ~TClearSelection()
        {
            M.CommitSelection.clear();
            M.CommitSelectionOnly = false;
        }
    } clearSelection{m};
    // An empty selection means every preview, not none.
    m.CommitSelectionOnly = !p.Selection.isEmpty();
    if (m.CommitSelectionOnly)
        m.CommitSelection = p.Selection;
    // Has to precede the space check, which reads the target folder set here.
    ConfigureCommitRun(m);

    if (hooks.OnStatus)
        hooks.OnStatus(TrCommit("Benötigter Plattenplatz wird ermittelt..."));
    const qint64 needed = hooks.NeededBytes ? hooks.NeededBytes() : m.GetCommitSpaceNeeded();
    const qint64 required = CommitSpaceRequired(needed);
    const qint64 freeBytes = hooks.FreeBytes ? hooks.FreeBytes(m.CommitTargetFolder) : CommitTargetFreeBytes(m.CommitTargetFolder);
    // Whole megabytes, rounded down: 1572864 bytes are logged as 1. The comparison below uses the
    // exact bytes.
    WriteLog(kCommitSender, LOG_INFO,
             QStringLiteral("Check free disk space: needed: %1 MB free: %2 MB")
                 .arg(QLocale().toString(qlonglong(required / 1048576)), QLocale().toString(qlonglong(freeBytes / 1048576))));
    // An empty question means there is nothing to ask and the commit goes ahead. If there is one
    // and no AskSpace hook to answer it, the commit does not run.
    const QString question = CommitSpaceQuestion(required, freeBytes);
    bool go = true;
    if (!question.isEmpty())
        go = hooks.AskSpace ? hooks.AskSpace(question) : false;
    if (hooks.OnProgress)
        hooks.OnProgress(0, 100);
    if (go) {
        // What was committed before a failure stays; the log and the report say the rest.
        const TCommitOutcome outcome = CommitConfigured(m);
        // CommitConfigured returns a failure instead of raising it, so the lines below still run.
        // Success leaves Committed at its initial value.
        if (outcome.Failed) {
            result.Committed = false;
            result.Error = outcome.Error;
        } else {
            WriteLog(kCommitSender, LOG_INFO, QStringLiteral("Files have been committed."));
        }
    } else {
        // Declined for want of space: Error is left untouched, unlike after a failure.
        result.Committed = false;
    }
    // Includes the space check and the time the question stood open.
    result.Elapsed = FormatDaysAndTime(DaysSince(start));
    return result;
}
