/*
 * Drives one loudness normalisation from a set of albums to updated files and library rows. An
 * entry call turns its selection into an SQL filter, Load reads the matching titles into rows
 * sorted by album, and Run, called directly or by the wizard, gives each album's files to a worker
 * thread and waits for it. The worker reports back through a flag, its result list and its error
 * text, while event processing in the wait loop lets a cancel request arrive. Options are settled
 * at the start of Run, so work lists must be formed after that point. Gain-tool results are then
 * read back from the files into the library; the ReplayGain worker updates its rows itself.
 */
#include "analysis/NormalizeJob.h"

#include "analysis/LogFileChecker.h"
#include "analysis/NormalizeRGThread.h"
#include "analysis/NormalizeThread.h"
#include "core/ExecuteProgram.h"
#include "core/Language.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSet>


namespace {

const char* const kSender = "TNormalizeTree";

bool IsMpegAudio(const QString& path)
{
    // Only the text after the last dot counts, in lower case: "a.b.MP3" gives "mp3" and passes.
    // The file's content is not looked at.
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("mp3") || ext == QLatin1String("mp2") || ext == QLatin1String("mp1");
}

// ReadBackTags leaves the gain columns of these types alone; their checksum and size are still
// updated.
bool HasNoGainTags(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("mp4") || ext == QLatin1String("m4a") || ext == QLatin1String("aac");
}

// Sets the job-running flag and binds the stop command to the job while a
// run without the wizard (which does it itself) goes on.
class TJobRunningScope {
public:
    // Active only when no job was running yet. Otherwise the flag and the cancel handler belong to
    // whoever set them, and the destructor must leave them as they are.
    explicit TJobRunningScope(TNormalizeTree& job) : m_active(!IsJobRunning())
    {
        if (!m_active)
            return;
        SetJobRunning(true);
        // The handler holds a reference to the job, so it has to be cleared before the job goes;
        // the scope is a local of Run, which also clears it when an exception leaves.
        SetJobCancelHandler([&job](QObject*) { job.Cancel(); });
    }
    ~TJobRunningScope()
    {
        if (!m_active)
            return;
        ClearJobCancelHandler();
        SetJobRunning(false);
    }
private:
    bool m_active;
};

} // namespace

QString NormalizeAlbumCaption(const QString& albumName, const QString& artistName)
{
    if (artistName.isEmpty())
        return albumName;
    return albumName + QStringLiteral(" (") + MmkTr("von") + QLatin1Char(' ') + artistName + QLatin1Char(')');
}

QString FormatCountText(qint64 value)
{
    // Any language but "ENU" gets German separators: 1234567 reads 1,234,567 with ENU and
    // 1.234.567 otherwise.
    const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
    return locale.toString(value);
}

TNormalizeTree::TNormalizeTree() = default;
TNormalizeTree::~TNormalizeTree() = default;

bool TNormalizeTree::NormalizeSelection(const INormalizeTreeNode& node, TNormalizeProgress progress)
{
    m_progress = std::move(progress);
    AlbumIDs = AlbumIDsOfNode(node);
    if (AlbumIDs.isEmpty()) {
        if (Interactive)
            ShowError(MmkTr("Es wurden keine Alben gefunden"));
        return false;
    }
    // OnlyMissing does not narrow the albums on this path, which bypasses BuildFilter; files
    // already normalised are dropped later by Qualifies.
    AlbumFilter = BuildAlbumFilter(AlbumIDs);
    return Prepare() && Load();
}

bool TNormalizeTree::NormalizeAlbums(const QList<int>& albumIds, bool onlyMissing, TNormalizeProgress progress)
{
    m_progress = std::move(progress);
    // Both fields must be set before BuildFilter, which reads them together with NormalizeMode.
    // Run later replaces OnlyMissing with the value in its options.
    OnlyMissing = onlyMissing;
    AlbumIDs = albumIds;
    BuildFilter();
    return Prepare() && Load();
}

void TNormalizeTree::BuildFilter()
{
    AlbumFilter = BuildAlbumFilter(AlbumIDs);
    if (!OnlyMissing || AlbumIDs.isEmpty())
        return;
    // A null flag counts as missing. For the gain tool only mp3 rows can make an album qualify, so
    // an album holding nothing but m4a titles is left out here.
    const QString missing = NormalizeMode == NORMALIZE_MODE_REPLAYGAIN
                                ? QStringLiteral(" and coalesce(hasReplayGain, 0) = 0")
                                : QStringLiteral(" and filetype = 'mp3' and coalesce(hasMp3Gain, 0) = 0");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct albumid from title where deleted = 0 and main=1 ") + missing + QStringLiteral(" and ")
             + AlbumFilter;
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    if (ids.isEmpty()) {
        // A condition that matches no row: LoadFiles then finds nothing and Load returns false.
        // AlbumIDs keeps the list it was given.
        AlbumFilter = QStringLiteral(" (1=0) ");
        return;
    }
    // The narrowed list replaces the requested one, so that the album count in the wizard's info
    // text agrees with the filter. From albums 4, 7 and 9 with only 7 missing, AlbumIDs becomes 7
    // and the filter " (albumid in (7)) ".
    AlbumIDs = ids;
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    AlbumFilter = QStringLiteral(" (albumid in (") + texts.join(QLatin1Char(',')) + QStringLiteral(")) ");
}

// The preview question: previews point at the files they were imported
// from, and those are what a run changes.
bool TNormalizeTree::Prepare()
{
    // Without Interactive nothing is asked and the run goes on, previews included.
    if (!Interactive)
        return true;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct preview from title where deleted = 0 and main=1 and ") + AlbumFilter;
    q->Open();
    bool previews = false;
    for (; !q->Eof(); q->Next())
        previews = previews || q->Fields(0)->AsBoolean();
    if (!previews)
        return true;
    // "No" is the default button, and any answer but "Yes" returns false, so the caller never
    // reaches Load.
    return MessageBoxQuestion(MmkTr("Die ausgewählte Menge enthält auch Titel, die noch den Status 'Vorschau' haben. Es werden "
                                    "daher die original-Titel aus dem Quellverzeichnis normalisiert. Sind Sie sicher, dass Sie "
                                    "die Originaldateien verändern möchten?"),
                              TQuestionKind::Confirmation, {qbYes, qbNo}, qbNo)
           == qbYes;
}

int TNormalizeTree::LoadFiles()
{
    m_rows.clear();
    m_rows.reserve(100);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The order by albumid is needed: WorkLists and Run both start a new group whenever the album
    // changes from one row to the next, and unsorted rows would split an album into several passes
    // with separate album gains.
    q->SQL = QStringLiteral("Select filename, sourcefilename, albumid, trackid, md5sum, hasmp3gain, hasreplaygain  from title "
                            "where main=1 and deleted = 0 and ")
             + AlbumFilter + QStringLiteral(" order by albumid");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TFileRow row;
        row.FileName = q->Fields(0)->AsString();
        // Titles without a library file name are processed at their source file.
        if (row.FileName.isEmpty())
            row.FileName = q->Fields(1)->AsString();
        row.AlbumID = q->Fields(2)->AsInteger();
        // -1 stands for a title without an ID. Such a file is still normalised, but ReadBackTags
        // skips it and no change notice is sent for it.
        row.TrackID = q->Fields(3)->IsNull() ? -1 : q->Fields(3)->AsInteger();
        // A title with only the gain-tool flag gets 1, with only ReplayGain 2, with both 3.
        // Qualifies tests the bit of the current mode.
        row.Mask = (q->Fields(5)->AsBoolean() ? 1 : 0) | (q->Fields(6)->AsBoolean() ? 2 : 0);
        m_rows << row;
    }
    TotalFiles = int(m_rows.size());
    return TotalFiles;
}

QString TNormalizeTree::FilesFoundInfo() const
{
    const int n = int(AlbumIDs.size());
    return MmkTr("Es werden alle Alben des aktuell markierten Ordners verarbeitet.") + QStringLiteral(" (")
           + (n == 1 ? MmkTr("1 Album") : MmkTr("%1 Alben").arg(FormatCountText(n))) + QLatin1Char(')');
}

bool TNormalizeTree::Load()
{
    if (LoadFiles() == 0) {
        if (Interactive)
            ShowError(MmkTr("Es wurden keine Titel gefunden"));
        return false;
    }
    // Reset before the wizard exists: if it closes without having called Run, Started is still
    // false and the result is false too.
    Cancelled = false;
    Started = false;
    std::unique_ptr<INormalizeWizard> wizard;
    if (WizardFactory && (Interactive || AutoRun))
        wizard = WizardFactory(*this);
    if (!wizard) {
        Run();
        return Started && !Cancelled;
    }
    // A borrowed pointer that routes options and progress through the wizard while it is open. It
    // is cleared on the exception path as well, because the wizard is destroyed when this function
    // is left.
    m_wizard = wizard.get();
    wizard->ShowInfo(NormalizeMode, FilesFoundInfo());
    bool ok = false;
    try {
        ok = wizard->Execute(AutoRun);
    } catch (...) {
        m_wizard = nullptr;
        throw;
    }
    m_wizard = nullptr;
    // The wizard is gone before the closing message appears.
    wizard.reset();
    if (ok && Interactive)
        ShowMessage(MmkTr("Normalisieren beendet, Laufzeit: %1").arg(FormatDaysAndTime(Elapsed)));
    return ok && Started && !Cancelled;
}

bool TNormalizeTree::Qualifies(const TFileRow& row) const
{
    if (row.FileName.isEmpty())
        return false;
    // With OnlyMissing, a row with mask 1 is dropped for the gain tool but kept for ReplayGain.
    // The gain tool also refuses whatever is not MPEG audio by extension, with or without
    // OnlyMissing.
    if (NormalizeMode == NORMALIZE_MODE_GAINTOOL)
        return IsMpegAudio(row.FileName) && (!OnlyMissing || !(row.Mask & 1));
    return !OnlyMissing || !(row.Mask & 2);
}

QList<TNormalizeWorkList> TNormalizeTree::WorkLists() const
{
    QList<TNormalizeWorkList> lists;
    QSet<QString> seen;
    int album = 0;
    bool first = true;
    for (const TFileRow& row : m_rows) {
        // A list is opened for each album even if none of its files qualify, since Run pairs lists
        // and album IDs by index. The flag "first" is needed because the initial value 0 could
        // equal a real album ID.
        if (first || row.AlbumID != album) {
            lists << TNormalizeWorkList();
            seen.clear();
            album = row.AlbumID;
            first = false;
        }
        // Several titles may share one file, and within an album it is handed over once, with the
        // track ID of the first qualifying row. The set is cleared per album, so a file used by
        // two albums appears in both lists.
        if (Qualifies(row) && !seen.contains(row.FileName)) {
            seen.insert(row.FileName);
            lists.last() << TNormalizeWorkItem{row.FileName, row.TrackID};
        }
    }
    return lists;
}

QString TNormalizeTree::AlbumDisplayName(int albumId) const
{
    // The name is only for display: a failed lookup is logged and gives an empty caption, and the
    // run goes on.
    try {
        bool compilation = false;
        QString name;
        GetAlbumNameAndSampler(albumId, compilation, name);
        QString artist;
        if (!compilation) {
            int artistId = -1;
            GetAlbumArtistNameAndID(albumId, artistId, artist);
        }
        return NormalizeAlbumCaption(name, artist);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Album name of %1").arg(albumId), &e);
        return QString();
    }
}

void TNormalizeTree::ReportProgress(int position, int maximum)
{
    if (m_wizard)
        m_wizard->Progress(position, maximum);
    else if (m_progress)
        m_progress(position, maximum);
}

void TNormalizeTree::Run()
{
    QElapsedTimer clock;
    clock.start();
    Started = true;
    Cancelled = false;
    DoneFiles = 0;
    Results.clear();
    Errors.clear();
    TJobRunningScope running(*this);
    // The wizard's controls come first, then PresetOptions, then the stored settings.
    if (m_wizard) {
        Options = m_wizard->Options(NormalizeMode);
    } else if (PresetOptions) {
        Options = *PresetOptions;
    } else {
        TNormalizeSettings settings;
        settings.Load();
        Options = settings.OptionsFor(NormalizeMode);
    }
    Options.TargetDB = ClampTargetDB(Options.TargetDB);
    // From here on this value decides what Qualifies accepts, so WorkLists must not be called
    // earlier in the pass.
    OnlyMissing = Options.OnlyMissing;
    PostMainStatusText(MmkTr("Normalisiere..."));
    m_programs = std::make_shared<TProgramGroup>();
    // Runs on the normal and on the exception path. It empties the rows, so another pass needs
    // LoadFiles first, and it reports only titles whose files were really done.
    auto finish = [&] {
        // Nothing the pass started outlives it.
        m_programs->EndAll();
        m_rows.clear();
        TLibraryIds changed;
        for (const TNormalizeFileResult& r : Results)
            if (r.Done && r.TrackID != -1)
                changed << r.TrackID;
        if (!changed.isEmpty())
            LibraryEvents().NotifyTitles(changed);
        // Milliseconds to days: 90 minutes are 5,400,000 ms, which gives 0.0625.
        Elapsed = double(clock.elapsed()) / 86400000.0;
        PostMainStatusText(MmkTr("Normalisieren beendet, Laufzeit: %1").arg(FormatDaysAndTime(Elapsed)));
    };
    try {
        QList<int> albums;
        // Comparing with the last ID is enough because the rows are sorted; rows of albums 3, 3, 5
        // give the IDs 3 and 5, matching the two work lists.
        for (const TFileRow& row : m_rows)
            if (albums.isEmpty() || albums.last() != row.AlbumID)
                albums << row.AlbumID;
        const QList<TNormalizeWorkList> lists = WorkLists();
        const int n = int(lists.size());
        for (int i = 0; i < n && !Cancelled; ++i) {
            if (m_wizard) {
                m_wizard->ShowAlbum(AlbumDisplayName(albums.value(i)));
                m_wizard->ShowProgressText(MmkTr("%1 von %2").arg(FormatCountText(i + 1), FormatCountText(n)));
            }
            ProcessAlbum(lists[i]);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TNormalizeTree::ProcessAlbum(const TNormalizeWorkList& work)
{
    // Nothing qualified in this album: no thread is started, and DoneFiles does not move.
    if (work.isEmpty())
        return;
    ThreadDone = false;
    ErrorText.clear();
    auto onTerminate = [this](TMkThread*) { ThreadDone = true; };
    TNormalizeRGThread* rg = nullptr;
    TNormalizeThread* tool = nullptr;
    TMkThread* thread = nullptr;
    QString followed;
    if (NormalizeMode == NORMALIZE_MODE_REPLAYGAIN) {
        rg = new TNormalizeRGThread(work, Options.TargetDB, onTerminate);
        rg->Undo = Options.Undo;
        if (!ScannerProgram.isEmpty())
            rg->ScannerProgram = ScannerProgram;
        rg->TimeoutMs = ToolTimeoutMs;
        rg->Programs = m_programs;
        // The follower needs the path before the worker starts, so it is taken from the freshly
        // constructed thread.
        followed = rg->ResultFile();
        thread = rg;
    } else {
        tool = new TNormalizeThread(work, onTerminate);
        tool->SetAlbumGain(Options.AlbumGain);
        tool->SetNoClipping(Options.NoClipping);
        tool->SetUndo(Options.Undo);
        tool->SetTargetDB(Options.TargetDB);
        tool->SetForceRecalc(Options.ForceRecalc);
        tool->ToolProgram = GainToolProgram;
        tool->TimeoutMs = ToolTimeoutMs;
        tool->Programs = m_programs;
        followed = tool->LogFile();
        thread = tool;
    }
    TMP3GainLogThread* follower = nullptr;
    if (!followed.isEmpty())
        follower = new TMP3GainLogThread(followed, 100, [this](TMP3GainLogThread* f) {
            // The follower counts within the current album only; with 12 files done before it, its
            // third item is reported as 15.
            ReportProgress(f->ItemCount() + DoneFiles, TotalFiles);
        });

    thread->Start();
    // The window stays alive; the worker's calls to the main thread (a row
    // per file) run as soon as they come, not at the next 50 ms tick.
    while (!ThreadDone && !Cancelled) {
        // Cancel is reached through these events, from the wizard or the stop command, and the
        // loop condition then sees the flag.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        TMkThread::WaitForSynchronize(50);
    }
    if (Cancelled)
        thread->Terminate();
    // Needed on both ways out of the loop: the results and error text below may only be read once
    // the worker has ended.
    thread->WaitFor();
    if (follower) {
        follower->RequestStop();
        follower->Free();
    }

    TNormalizeResults results = rg ? rg->Results() : tool->Results();
    const QString threadError = (rg ? rg->ErrorText() : tool->ErrorText()).trimmed();
    if (!threadError.isEmpty() && threadError != QLatin1String("\r\n"))
        ErrorText += (ErrorText.isEmpty() ? QString() : QStringLiteral("\r\n")) + threadError;
    // The gain tool works on the files alone, so their rows are brought up to date here, before
    // OnFileResult hands the outcomes on. The ReplayGain worker has already written its rows.
    if (NormalizeMode == NORMALIZE_MODE_GAINTOOL)
        ReadBackTags(results);
    for (const TNormalizeFileResult& r : results) {
        Results << r;
        if (OnFileResult)
            OnFileResult(r);
    }
    if (!ErrorText.isEmpty()) {
        Errors << ErrorText;
        if (Interactive && !Cancelled) {
            QStringList lines = ErrorText.split(QStringLiteral("\r\n"));
            // A text of 14 lines is shown as its first ten and "..."; Errors keeps it in full.
            if (lines.size() > 10) {
                lines = lines.mid(0, 10);
                lines << QStringLiteral("...");
            }
            if (MessageBoxQuestion(MmkTr("Fehler beim Normalisieren: ") + lines.join(QStringLiteral("\r\n")), TQuestionKind::Error,
                                   {qbOK, qbCancel})
                == qbCancel)
                Cancelled = true;
        }
    }
    DoneFiles += int(work.size());
    ReportProgress(DoneFiles, TotalFiles);
    // Freed last, since rg and tool point to the same object.
    thread->Free();
}

// The gain tool changed the files: their checksum, size and the gains the
// tool stored in them go into the rows.
void TNormalizeTree::ReadBackTags(TNormalizeResults& results)
{
    // Without a finished file that has a track ID, neither the merge object nor the tag reader is
    // needed.
    bool any = false;
    for (const TNormalizeFileResult& r : results)
        any = any || (r.Done && r.TrackID != -1);
    if (!any)
        return;
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    TID3Access tags;
    for (TNormalizeFileResult& r : results) {
        if (!r.Done || r.TrackID == -1)
            continue;
        // -100 means no gain and stays in place when the tags are invalid or cannot be read; it
        // ends up as null in the row.
        double trackGain = -100, albumGain = -100;
        QString ticket;
        tags.lock(this, "ProcessFiles", ticket);
        try {
            tags.SetFileName(r.FileName);
            tags.Setactive(true);
            if (TID3AccessBase* a = tags.GetAccess(); a && a->Valid) {
                trackGain = a->TrackGain;
                albumGain = a->AlbumGain;
            }
            tags.Setactive(false);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error in ProcessFiles(%1)").arg(r.TrackID), &e);
            // Both paths deactivate the reader before it is unlocked, so the next file starts from
            // the same state.
            tags.Setactive(false);
        }
        tags.unlock(ticket, this);
        // Each file has its own handler: a failed update is logged and the remaining files still
        // get theirs.
        try {
            const QString md5 = m_merge->GetMD5Sum(r.FileName, true);
            const qint64 size = QFileInfo(r.FileName).size();
            auto q = CreateQuery(TQueryMode::ReadOnly);
            // A row whose checksum is null or empty keeps it that way; only an existing checksum
            // is replaced. An empty new checksum is bound as null.
            QString sql = QStringLiteral("update title set md5sum = case when md5sum is null or md5sum = '' then md5sum else ? end, "
                                         "filesize = ?");
            // The parameters are bound by position, so they must be added in the order of the
            // question marks: checksum, size, then the three gain values if present, and the track
            // ID last.
            q->Params = {md5.isEmpty() ? QVariant() : QVariant(md5), size};
            if (!HasNoGainTags(r.FileName)) {
                const bool valid = TID3AccessBase::IsValidGain(float(trackGain));
                sql += QStringLiteral(", trackgain = ?, albumgain = ?, hasReplayGain = ?");
                q->Params << (trackGain > -100 ? QVariant(StoredGain(trackGain)) : QVariant())
                          << (albumGain > -100 ? QVariant(StoredGain(albumGain)) : QVariant()) << (valid ? 1 : 0);
                r.TrackGain = trackGain;
                r.AlbumGain = albumGain;
                r.HasReplayGain = valid ? 1 : 0;
            }
            q->SQL = sql + QStringLiteral(" where trackid = ? and main=1 and deleted = 0");
            q->Params << r.TrackID;
            q->ExecSQL();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error in ProcessFiles(%1)").arg(r.TrackID), &e);
        }
    }
}
