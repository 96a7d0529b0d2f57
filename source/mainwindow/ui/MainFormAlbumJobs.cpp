// The main window's library-wide catalogue jobs: the batch id wizards
// ("Interpreten/Alben mit Internetdatenbank abgleichen..."), the release-year,
// genre, tempo and cut-off frequency runs in the background (the same action
// starts and stops each), and "Beste Alben für Titel suchen..." on the main thread. Every job
// writes inside the explorer's edit, so the user's commit or rollback
// decides; a power action follows only a finished run the user asked it of.
#include "mainwindow/ui/MainActionHandlers.h"

#include "analysis/CompressAlbums.h"
#include "analysis/SearchBPMThread.h"
#include "analysis/SearchGenre.h"
#include "analysis/SearchTriggerFrequencyThread.h"
#include "analysis/SearchYear.h"
#include "analysis/ui/SearchBPMOptionsForm.h"
#include "analysis/ui/SearchGenreOptionsForm.h"
#include "analysis/ui/SearchMaxFrequencyForm.h"
#include "analysis/ui/SearchYearOptionsForm.h"
#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/ui/MainForm.h"
#include "online/MusicBrainz.h"
#include "online/ui/SelectMusicBrainzArtistForm.h"
#include "mainwindow/ui/OnlineWait.h"
#include "online/ui/WizardMBSearchForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <optional>

namespace {

// Runs long catalogue and analysis jobs over the albums or tracks chosen in the explorer. Four
// searches run as threads and are tracked per window in TRunningJobs: StartSearch gathers the ids,
// asks the options, opens the edit and creates the thread, whose end comes back through
// SearchDone, while a second click or StopAlbumJobs goes through CancelSearch. CompressAlbums
// instead works inside its own call, keeps events flowing, and publishes its job pointer so that
// StopAlbumJobs can cancel it from a nested event.
constexpr const char* kSender = "TMainForm";
const QString kSettings = QStringLiteral("Settings");

const TTranslator Tr("TMainForm");

// The jobs of one window. A null pointer means that no run of that kind is active, and StartSearch
// decides between start and cancel by exactly that. Compress only observes: the job belongs to a
// unique_ptr inside CompressAlbums.
struct TRunningJobs {
    TMkThread* Year = nullptr;
    TMkThread* Genre = nullptr;
    TMkThread* BPM = nullptr;
    TMkThread* FQ = nullptr;
    TCompressAlbums* Compress = nullptr;
    // One number per kind of run, raised by every start and cancel: status
    // texts of a run that is no longer the current one are dropped.
    int Runs[4] = {0, 0, 0, 0};
};

TRunningJobs& Jobs(TMainForm& form)
{
    // The first access for a window inserts an entry with null pointers and zero run numbers, so
    // callers need no check for a missing one.
    static QHash<TMainForm*, TRunningJobs> jobs;
    return jobs[&form];
}

// The commit and rollback entries as the library's counts say now. The
// jobs announce their previews themselves; a job that ran while the window
// held its actions is counted here once more at its end.
void RecountCommitState(TMainForm& form)
{
    RunLogged([&form] { form.Frame().UpdateCommitActions(LibraryCommitCounts()); });
}

// The views show what a job wrote; the commit and rollback entries follow.
void ShowChanges(TMainForm& form)
{
    if (TMP3Explorer* e = MainExplorer(form))
        RunLogged([e] { e->RefreshTree(); });
    RecountCommitState(form);
}

// ---- Batch id wizards ----

void RunMBSearchWizard(TMainForm& form, int mode)
{
    TMP3Explorer* e = MainExplorer(form);
    if (e) {
        // A pending in-place edit is ended and the explorer's edit opened before the wizard shows,
        // so that its writes fall inside that edit. Without an explorer the wizard still opens,
        // with a null Explorer.
        e->EndEditNodes();
        e->CheckBeginTrans();
    }
    std::unique_ptr<TWizardMBSearchForm> w(CreateMmkForm<TWizardMBSearchForm>(
        &form, mode == 0 ? Tr("Interpreten mit Internetdatenbank abgleichen") : Tr("Alben mit Internetdatenbank abgleichen"),
        mode == 0 ? QStringLiteral("wzSearchartist") : QStringLiteral("wzSearchalbum")));
    w->Explorer = e;
    if (const TSettings* s = GlobalSettings()) {
        w->ProxyServer = s->ProxyServer;
        w->ProxyPort = s->ProxyPort;
    }
    w->SetSearchMode(mode);
    w->exec();
    // A wizard closed before its run began wrote nothing, so the tree and the counts are left
    // alone.
    if (w->RunStarted())
        ShowChanges(form);
}

// ---- Year, genre, tempo and cut-off frequency ----

enum class TSearchKind { Year, Genre, BPM, FQ };

// These names must match the ones registered in InstallAlbumJobActions, because the caption change
// finds the action by them. The order of the enumerators counts too: int(k) runs from 0 for Year
// to 3 for FQ and indexes both Runs and the log texts in CancelSearch.
QString ActionName(TSearchKind k)
{
    switch (k) {
    case TSearchKind::Year: return QStringLiteral("acSearchYear");
    case TSearchKind::Genre: return QStringLiteral("acSearchGenre");
    case TSearchKind::BPM: return QStringLiteral("acSearchBPM");
    case TSearchKind::FQ: return QStringLiteral("acSearchFQ");
    }
    return QString();
}

QString IdleCaption(TSearchKind k)
{
    switch (k) {
    case TSearchKind::Year: return Tr("Jahr-Informationen suchen...");
    case TSearchKind::Genre: return Tr("Genre suchen...");
    case TSearchKind::BPM: return Tr("BPM suchen...");
    case TSearchKind::FQ: return Tr("Korrigierte Bitrate berechnen...");
    }
    return QString();
}

QString RunningCaption(TSearchKind k)
{
    switch (k) {
    case TSearchKind::Year: return Tr("Suche nach Jahr-Informationen abbrechen");
    case TSearchKind::Genre: return Tr("Suche nach Genre abbrechen");
    case TSearchKind::BPM: return Tr("Suche nach BPM abbrechen");
    case TSearchKind::FQ: return Tr("Berechnung der korrigierten Bitrate abbrechen");
    }
    return QString();
}

// Returns a reference to the slot itself, so the same function serves to read the running thread,
// to store a new one and to clear it. FQ leaves the switch and takes the final return, which gives
// every path a result.
TMkThread*& RunningSearch(TMainForm& form, TSearchKind k)
{
    switch (k) {
    case TSearchKind::Year: return Jobs(form).Year;
    case TSearchKind::Genre: return Jobs(form).Genre;
    case TSearchKind::BPM: return Jobs(form).BPM;
    case TSearchKind::FQ: break;
    }
    return Jobs(form).FQ;
}

// Clears the slot only; the thread object is not deleted here.
void ForgetSearch(TMainForm& form, TSearchKind k) { RunningSearch(form, k) = nullptr; }

// The caption goes into the frame's action set first; the sync then carries it to the visible
// actions and menu entries. Without the sync the user would keep seeing the old text.
void SetCaption(TMainForm& form, const QString& action, const QString& caption)
{
    form.Frame().Actions().SetCaption(action, caption);
    form.SyncActions();
}

// Stops a run without waiting for its end. Since the thread's end is cut off from the window,
// everything SearchDone would reset is reset here: the caption and the slot. The hint and the
// power action are left out. With no run of that kind the call does nothing, so StopAlbumJobs can
// call it for all four kinds.
void CancelSearch(TMainForm& form, TSearchKind k)
{
    TMkThread* t = RunningSearch(form, k);
    if (!t)
        return;
    static const char* const logged[] = {"Cancelling SearchYearThread...", "Cancelling SearchGenreThread...", "Cancelling SearchBPMThread...",
                                         "Cancelling SearchFQThread..."};
    WriteLog(kSender, LOG_DEBUG, QString::fromLatin1(logged[int(k)]));
    // Its end must not reach the window any more.
    t->OnTerminate = nullptr;
    try {
        // A catalogue job also ends the request it waits for.
        if (auto* job = dynamic_cast<TAlbumSearchJob*>(t))
            job->Cancel();
        else
            t->Terminate();
    } catch (...) {
        // A thread that cannot be told to stop ends by itself.
        LogCaught();
    }
    SetCaption(form, ActionName(k), IdleCaption(k));
    ForgetSearch(form, k);
    // Texts the cancelled run still sends carry the old number and are dropped, so they cannot
    // overwrite the message shown below.
    ++Jobs(form).Runs[int(k)];
    switch (k) {
    case TSearchKind::Year: form.ShowStatus(Tr("Suche nach Jahr-Informationen wurde abgebrochen.")); break;
    case TSearchKind::Genre: form.ShowStatus(Tr("Suche nach Genre wurde abgebrochen.")); break;
    case TSearchKind::BPM: form.ShowStatus(Tr("Suche nach BPM wurde abgebrochen.")); break;
    case TSearchKind::FQ: form.ShowStatus(Tr("Die Berechnung der korrigierten Bitrate  wurde abgebrochen.")); break;
    }
}

// The end of a run that was not cancelled: composes the hint, frees the slot so that the next
// click starts a new run, and restores the caption. The thread is passed in because its error list
// and failure text are read from it.
void SearchDone(QPointer<TMainForm> alive, TSearchKind k, bool suspend, TMkThread* thread)
{
    // The window may be gone by the time a thread ends; the guarded pointer is null then and
    // nothing is touched.
    if (!alive)
        return;
    TMainForm& form = *alive;
    QString text;
    switch (k) {
    case TSearchKind::Year: text = Tr("Suche nach Jahr-Informationen beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."); break;
    case TSearchKind::Genre: text = Tr("Suche nach Genre beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."); break;
    case TSearchKind::BPM: text = Tr("Suche nach BPM beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."); break;
    case TSearchKind::FQ: {
        text = Tr("Berechnung der korrigierten Bitrate beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.");
        // The files that could not be analysed are listed in a file of
        // their own, which opens before the hint shows.
        const QStringList errors = static_cast<TSearchTriggerFrequencyThread*>(thread)->ErrorList();
        if (!errors.isEmpty()) {
            text = Tr("Berechnung der korrigierten Bitrate beendet.\nEs sind %1 Fehler aufgetreten.\nDrücken Sie F5, um die Ergebnisse anzuzeigen.")
                       .arg(QLocale().toString(errors.size()));
            const QString path = SaveBitrateAnalyzerErrors(errors);
            // The path can be empty, in which case the hint still gives the number of errors but
            // no file opens.
            if (!path.isEmpty())
                ShellOpen(path.toUtf8());
        }
        break;
    }
    }
    // A service that could not be reached is what the user hears of.
    if (auto* job = dynamic_cast<TAlbumSearchJob*>(thread); job && !job->Failure().isEmpty())
        text = job->Failure();
    ForgetSearch(form, k);
    SetCaption(form, ActionName(k), IdleCaption(k));
    form.Frame().Hints().ShowBalloonHint(Tr("Hinweis"), text, 7000);
    RecountCommitState(form);
    // Last on purpose: the slot, the caption and the commit state are settled before the computer
    // powers down.
    if (suspend)
        TPowerSave::PowerDown();
}

// The options of one run, as its dialog left them.
struct TSearchOptions {
    bool Discogs = false;
    bool Suspend = false;
    bool ProcessAll = false;
    bool WholeLibrary = false;
    TBPMSettings BPM;
};

// Asks the options of a run; false when the user cancelled.
bool AskSearchOptions(TMainForm& form, TSearchKind k, const QList<int>& trackIds, const QList<int>& albumIds, bool listFocused,
                      TSearchOptions& o)
{
    if (k == TSearchKind::Year || k == TSearchKind::Genre) {
        // Year and Genre share this one setting, so hiding the dialog for one hides it for the
        // other. A hidden dialog counts as accepted, with the defaults of TSearchOptions: no
        // Discogs and no power action.
        if (!RegistryReadBoolDefault(kSettings, QStringLiteral("ShowSearchYearOptionsForm"), true))
            return true;
        std::unique_ptr<TSearchYearOptionsForm> d(k == TSearchKind::Year ? CreateMmkForm<TSearchYearOptionsForm>(&form)
                                                                          : CreateMmkForm<TSearchGenreOptionsForm>(&form));
        // Tracks take precedence in the text. With 12 track ids it speaks of 12 tracks; with none
        // it gives the number of albums, which the second argument true selects.
        d->lInfo->setText(!trackIds.isEmpty() ? TSearchYearOptionsForm::InfoText(int(trackIds.size()), false)
                                              : TSearchYearOptionsForm::InfoText(int(albumIds.size()), true));
        if (d->exec() != QDialog::Accepted)
            return false;
        o.Discogs = d->cUseDiscoGs->isChecked();
        o.Suspend = d->cSuspend->isChecked();
        // Stored only after the dialog was accepted; cancelling it leaves the setting as it was.
        if (d->cHideDialog->isChecked())
            RegistryWriteBoolean(kSettings, QStringLiteral("ShowSearchYearOptionsForm"), false);
        return true;
    }
    if (k == TSearchKind::BPM) {
        std::unique_ptr<TSearchBPMOptionsForm> d(CreateMmkForm<TSearchBPMOptionsForm>(&form));
        d->lInfo->setText(!trackIds.isEmpty() ? TSearchYearOptionsForm::InfoText(int(trackIds.size()), false)
                                              : TSearchYearOptionsForm::InfoText(int(albumIds.size()), true));
        if (d->exec() != QDialog::Accepted)
            return false;
        // The dialog accepts only whole numbers and stores them.
        o.ProcessAll = d->cProcessAll->isChecked();
        o.Suspend = d->cSuspend->isChecked();
        o.BPM.MaxBPM = d->sMax->text().trimmed().toInt();
        o.BPM.BPMStart = d->sStartSec->text().trimmed().toInt();
        o.BPM.BPMDuration = d->sDuration->text().trimmed().toInt();
        return true;
    }
    std::unique_ptr<TSearchMaxFrequencyForm> d(CreateMmkForm<TSearchMaxFrequencyForm>(&form));
    // WholeLibrary is already set when the first node of the tree was focused; no id was collected
    // then, so a count would read 0.
    if (o.WholeLibrary)
        d->SetWholeCollection();
    else
        d->lInfo->setText(TSearchYearOptionsForm::InfoText(int(listFocused ? trackIds.size() : albumIds.size()), !listFocused));
    if (d->exec() != QDialog::Accepted)
        return false;
    o.ProcessAll = d->cProcessAll->isChecked();
    o.Suspend = d->cSuspend->isChecked();
    // The checkbox can widen the run to the whole library but cannot narrow one that the focused
    // node already made global.
    o.WholeLibrary = o.WholeLibrary || d->cSearchGlobally->isChecked();
    return true;
}

// Handler of all four search actions. The same click starts a run or, while one of that kind is
// active, cancels it; runs of different kinds have separate slots. Each early return before the
// edit is opened leaves the idle caption in place, because that is set first.
void StartSearch(TMainForm& form, TSearchKind k)
{
    SetCaption(form, ActionName(k), IdleCaption(k));
    if (RunningSearch(form, k)) {
        CancelSearch(form, k);
        return;
    }
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    if (form.Frame().Hooks.StopBackgroundJobs)
        RunLogged(form.Frame().Hooks.StopBackgroundJobs);
    TSearchOptions o;
    QList<int> trackIds, albumIds;
    // Taken before the options dialog opens, since the dialog would move the focus away from the
    // list.
    const bool listFocused = TrackListActive(form);
    if (listFocused) {
        // With the list focused only the selected tracks count; an empty selection does not fall
        // back to the tree node and ends the call below.
        e->GetSelectedIDs(trackIds, 0);
    } else if (TExplorerNode* n = e->Tree()->Focused()) {
        // The cut-off frequency of the whole collection: its first node.
        if (k == TSearchKind::FQ && !e->Tree()->Root()->Children.isEmpty() && e->Tree()->Root()->Children.first() == n) {
            o.WholeLibrary = true;
        } else {
            QStringList texts;
            bool allPreview = false, allDeleted = false;
            TMP3Explorer::CollectNodeAlbumIDs(n, texts, allPreview, allDeleted);
            // The node's album ids arrive as text and are converted for the job.
            for (const QString& t : std::as_const(texts))
                albumIds << t.toInt();
        }
    }
    if (trackIds.isEmpty() && albumIds.isEmpty() && !o.WholeLibrary)
        return;
    if (!AskSearchOptions(form, k, trackIds, albumIds, listFocused, o))
        return;
    // Opened only after the options were accepted, so a cancelled dialog leaves no edit behind,
    // and before the thread is created, so that it finds the edit open.
    e->CheckBeginTrans();
    SetCaption(form, ActionName(k), RunningCaption(k));
    QPointer<TMainForm> alive(&form);
    // Example: the first start gets 1, its cancel raises the number to 2 and the next start gets
    // 3. A late text of the first run still carries 1, differs from 3 and is not shown.
    const int run = ++Jobs(form).Runs[int(k)];
    auto status = [alive, k, run](const QString& text) {
        // The window is tested first, because Jobs needs a living one to look up the number.
        if (alive && Jobs(*alive).Runs[int(k)] == run)
            alive->ShowStatus(text);
    };
    const bool suspend = o.Suspend;
    auto done = [alive, k, suspend](TMkThread* t) { SearchDone(alive, k, suspend, t); };
    const TSettings* s = GlobalSettings();
    // Without settings, the run does not ask for years to be updated everywhere.
    const bool updateAll = s ? s->UpdateAllYears : false;
    TMkThread*& slot = RunningSearch(form, k);
    switch (k) {
    case TSearchKind::Year: slot = TSearchYear::Create(albumIds, updateAll, o.Discogs, status, done, trackIds); break;
    case TSearchKind::Genre: slot = TSearchGenre::Create(albumIds, updateAll, o.Discogs, status, done, trackIds); break;
    case TSearchKind::BPM:
        slot = TSearchBPMThread::Create(albumIds, o.ProcessAll, status, done, o.BPM.BPMDuration, o.BPM.BPMStart, o.BPM.MaxBPM,
                                        TBPMSettings::MinBPM, trackIds);
        break;
    case TSearchKind::FQ: slot = TSearchTriggerFrequencyThread::Create(albumIds, o.WholeLibrary, o.ProcessAll, status, done, trackIds); break;
    }
}

// ---- Best albums ----

void CompressAlbums(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    // Ends an open in-place edit before the selection is read. The explorer's edit itself is not
    // opened here but through OnBeginEdit, when the job calls for it.
    e->EndEditNodes();
    auto job = std::make_unique<TCompressAlbums>();
    QList<int> albumIds, artistIds, trackIds;
    bool folderRun = false;
    if (!TrackListActive(form)) {
        TExplorerNode* n = e->Tree()->Focused();
        TNodeData* d = n ? n->Data.get() : nullptr;
        // No focused node, a node without data and a sampler node all end the command silently.
        if (!d || d->Sampler)
            return;
        if (d->ArtistID != -1)
            artistIds << d->ArtistID;
        // An album node: the job is bound to its artist and gets the tracks below the node. If the
        // album has no artist, artistIds stays empty and the check further down ends the command.
        if (d->AlbumID != -1) {
            job->ArtistID = d->ArtistID;
            QString mbid;
            GetArtistMBID(d->ArtistID, mbid);
            job->SetArtistMBID(mbid);
            e->GetNodeTrackIDs(n, 0, trackIds);
        } else if (d->ArtistID == -1) {
            // A node with neither album nor artist, such as a grouping folder: its albums are run
            // one by one, and its artists are collected for the id check.
            folderRun = true;
            e->GetNodeTrackIDs(n, 2, albumIds);
            e->GetNodeTrackIDs(n, 1, artistIds);
        } else if (e->IsFilterActive()) {
            // Under an active filter the tracks are named one by one, taken from the node, instead
            // of handing the job the whole artist as the branch below does.
            job->ArtistID = d->ArtistID;
            e->GetNodeTrackIDs(n, 0, trackIds);
        } else {
            job->SetArtist(d->ArtistID);
        }
    } else {
        e->GetSelectedIDs(artistIds, 1);
        e->GetSelectedIDs(trackIds, 0);
    }
    // unique removes only neighbouring duplicates, so the sort must come first. Example: 7, -1, 3,
    // 7 sorts to -1, 3, 7, 7, shrinks to -1, 3, 7 and ends as 3, 7 once -1, the mark for no
    // artist, is removed.
    std::sort(artistIds.begin(), artistIds.end());
    artistIds.erase(std::unique(artistIds.begin(), artistIds.end()), artistIds.end());
    artistIds.removeAll(-1);
    if (artistIds.isEmpty() && albumIds.isEmpty())
        return;
    // Artists without a MusicBrainz id get one first, or are left out.
    {
        std::unique_ptr<TSelectMusicBrainzArtistForm> dlg;
        for (int i = 0; i < artistIds.size(); ++i) {
            QString mbid;
            GetArtistMBID(artistIds[i], mbid);
            // An artist that already has an id is passed over; the dialog is created at the first
            // one lacking it and reused for the rest.
            if (!mbid.trimmed().isEmpty())
                continue;
            if (!dlg)
                dlg.reset(CreateMmkForm<TSelectMusicBrainzArtistForm>(&form));
            // The counter covers all artists, not just those lacking an id: the second of three
            // shows 2/3 even if the first was skipped.
            if (artistIds.size() > 1)
                dlg->setWindowTitle(QStringLiteral("Melomark %1/%2").arg(i + 1).arg(artistIds.size()));
            // The dialog is reused, so the previous artist's choice must go, or an artist without
            // a choice would inherit it.
            dlg->SelectedMBID.clear();
            {
                // The search waits with the window alive (a refused server is
                // retried for seconds): the status bar's Cancel ends it.
                TSelectMusicBrainzArtistForm* searching = dlg.get();
                TOnlineWait wait(form, [searching] { searching->CancelSearch(); });
                dlg->SearchArtist(artistIds[i]);
            }
            // The main window closed meanwhile: the program ends.
            if (IsApplicationTerminating())
                return;
            if (dlg->SearchCancelled) {
                form.ShowStatus(Tr("Suchlauf wurde abgebrochen."));
                return;
            }
            // An unreachable service was said once; the other artists would
            // only say it again.
            if (dlg->Cancelled || dlg->Unreachable || (artistIds.size() == 1 && dlg->SelectedMBID.isEmpty()))
                return;
            // Several artists: one without a choice is marked -1 in place, which keeps the
            // positions for the title counter, and the loop over artists below skips it.
            if (dlg->SelectedMBID.isEmpty())
                artistIds[i] = -1;
            else if (artistIds.size() == 1 && job->ArtistID == artistIds[i])
                job->SetArtistMBID(QString::fromLatin1(dlg->SelectedMBID));
        }
    }
    QPointer<TMainForm> alive(&form);
    job->OnStatus = [alive](const QString& text) {
        if (alive)
            alive->ShowStatus(text);
    };
    job->OnProgress = [alive](int position, int maximum) {
        if (alive)
            alive->ShowProgress(position, maximum);
        // The job runs inside this call, so without this the window could neither repaint nor take
        // a click on Cancel between steps.
        QCoreApplication::processEvents();
    };
    job->OnBeginEdit = [e] { e->CheckBeginTrans(); };
    // The catalogue's answers are waited for off the window's thread: the
    // window paints and its Cancel button ends a request that hangs.
    job->MakeClient = [] {
        auto client = std::make_unique<TMusicBrainz>();
        client->RunBlocking = RunKeepingEventsAlive;
        return client;
    };
    Jobs(form).Compress = job.get();
    TCompressAlbums* j = job.get();
    // Clears the published pointer on every way out, the early returns included. Being declared
    // after the job, it is destroyed first, so Jobs never keeps a pointer to a freed job.
    struct TEnd {
        TMainForm& form;
        ~TEnd() { Jobs(form).Compress = nullptr; }
    } end{form};
    // Only Cancel works while the job runs; closing the window ends it too.
    std::optional<TOnlineWait> wait(std::in_place, form, [j] { j->Cancel(); });
    if (folderRun) {
        for (int albumId : std::as_const(albumIds)) {
            j->SetAlbum(albumId);
            j->Run();
            // A cancel or an unreachable service ends the whole series, not just this album.
            if (j->Cancelled || j->Unreachable)
                break;
        }
    } else if (artistIds.size() == 1 && trackIds.isEmpty() && j->TrackIDs.isEmpty()) {
        // One artist, and neither the selection nor the job holds tracks: the whole artist is
        // loaded.
        j->SetArtist(artistIds.first());
        j->Run();
    } else if (artistIds.size() == 1) {
        // With a selection in the track list no node has set the artist, so the single one found
        // there is used. An artist set from the tree stays.
        if (j->ArtistID == -1)
            j->ArtistID = artistIds.first();
        if (j->ArtistMBID.isEmpty()) {
            QString mbid;
            GetArtistMBID(j->ArtistID, mbid);
            j->SetArtistMBID(mbid);
        }
        j->AddTracks(trackIds);
        j->Run();
    } else {
        for (int artistId : std::as_const(artistIds)) {
            // Example: of the artists 3, 7, 9 the user chose nothing for 7, so the list reads 3,
            // -1, 9 and the job runs twice.
            if (artistId == -1)
                continue;
            // One job object serves all artists, so it is cleared before it is filled with the
            // next artist's id and selected tracks.
            j->Clear();
            QList<int> ids;
            e->GetSelectedIDsByArtist(ids, 0, artistId);
            j->ArtistID = artistId;
            QString mbid;
            GetArtistMBID(artistId, mbid);
            j->SetArtistMBID(mbid);
            j->AddTracks(ids);
            j->Run();
            if (j->Cancelled || j->Unreachable)
                break;
        }
    }
    // Ends the waiting state before the message boxes below; from here on there is nothing left to
    // cancel.
    wait.reset();
    // Saved before the check for program end, so the report exists even if the window was closed
    // during the run. With nothing moved no report is written and the path stays empty.
    const QString path = j->Moved ? TCompressAlbums::SaveReport(j->MovedLines, j->NotFoundLines) : QString();
    // The main window closed meanwhile: what was moved stays in the edit (the
    // report names it), the program ends without a word.
    if (IsApplicationTerminating())
        return;
    // Nothing moved: a cancel is only noted in the status bar, an unreachable service gives its
    // failure text, and otherwise a plain notice appears. The views need no refresh.
    if (!j->Moved) {
        if (j->Cancelled)
            form.ShowStatus(Tr("Suchlauf wurde abgebrochen."));
        else if (j->Unreachable)
            MessageBoxQuestion(j->Failure + QStringLiteral("\n\n") + Tr("Es wurden keine Änderungen vorgenommen."), TQuestionKind::Error, {qbOK});
        else
            MessageBoxQuestion(Tr("Es wurden keine Änderungen vorgenommen."), TQuestionKind::Information, {qbOK});
        return;
    }
    QString text = Tr("Suchlauf wurde beendet.") + QStringLiteral("\n\n") + Tr("Erfolgreich zugeordnet: ") + QString::number(j->MovedLines.size()) +
                   QLatin1Char('\n');
    if (!j->NotFoundLines.isEmpty())
        text += Tr("Nicht gefunden: ") + QString::number(j->NotFoundLines.size()) + QLatin1Char('\n');
    text += QLatin1Char('\n') + Tr("Möchten Sie die Protokolldatei anzeigen?");
    // The report opens only on Yes and if it has a path; the views are refreshed whatever the
    // answer.
    if (MessageBoxQuestion(text, TQuestionKind::Information, {qbYes, qbNo}) == qbYes && !path.isEmpty())
        ShellOpen(QFile::encodeName(path));
    ShowChanges(form);
}

} // namespace

void InstallAlbumJobActions(TMainForm& form)
{
    // The handlers capture the window by reference, so it must outlive them; they are kept in its
    // own handler table.
    form.SetActionHandler(QStringLiteral("InterpretenbeiMusicBrainzsuchen1"), [&form] { RunMBSearchWizard(form, 0); });
    form.SetActionHandler(QStringLiteral("AlbenbeiMusicBrainzsuchen1"), [&form] { RunMBSearchWizard(form, 1); });
    form.SetActionHandler(QStringLiteral("acSearchYear"), [&form] { StartSearch(form, TSearchKind::Year); });
    form.SetActionHandler(QStringLiteral("acSearchGenre"), [&form] { StartSearch(form, TSearchKind::Genre); });
    form.SetActionHandler(QStringLiteral("acSearchBPM"), [&form] { StartSearch(form, TSearchKind::BPM); });
    form.SetActionHandler(QStringLiteral("acSearchFQ"), [&form] { StartSearch(form, TSearchKind::FQ); });
    form.SetActionHandler(QStringLiteral("acCompressAlbums"), [&form] { CompressAlbums(form); });
}

// Ends whatever runs for this window. The four threads are detached and their slots cleared at
// once, whereas the album job is only told to cancel: it still sits further up the call stack, and
// CompressAlbums clears the pointer itself when it returns.
void StopAlbumJobs(TMainForm& form)
{
    CancelSearch(form, TSearchKind::Year);
    CancelSearch(form, TSearchKind::Genre);
    CancelSearch(form, TSearchKind::BPM);
    CancelSearch(form, TSearchKind::FQ);
    if (TCompressAlbums* c = Jobs(form).Compress)
        c->Cancel();
}
