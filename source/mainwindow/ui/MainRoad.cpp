/*
 * Runs the main window's library and player work: import, commit, rollback, undo, the change of
 * library file, the consistency check, playback, hot keys and command lines handed over by a
 * second program start. Install ties the window's actions to it, and BindExplorer ties in the
 * explorer's callbacks once the explorer's window exists. Commit and import share a course:
 * background jobs stop, the explorer's edits and transaction end, the wizard runs, then the view,
 * the commit actions and the name index are brought up to date. The merge engine and the audio
 * player are created at first use and shared by these steps.
 */
#include "mainwindow/ui/MainRoad.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include "analysis/NormalizeThread.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/HandOver.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/ui/WindowHelpers.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/SchemaUpdate.h"
#include "database/TagSupport.h"
#include "explorer/FileSystemView.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"
#include "import/ui/WizardCommitForm.h"
#include "import/ui/WizardImportForm.h"
#include "mainwindow/ActionRules.h"
#include "settingsui/HotKeys.h"
#include "mainwindow/MediaBus.h"
#include "mainwindow/TrackDetails.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "mainwindow/ui/MainSearch.h"
#include "player/BassAccess.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const char* const kSender = "TMainForm";

const TTranslator trMain("TMainForm");

void showErrorBox(const QString& text)
{
    TQuestion q;
    q.Caption = QStringLiteral("Melomark");
    q.Text = text;
    q.Kind = TQuestionKind::Error;
    AskQuestion(q);
}

// Anything but Yes counts as a refusal, so callers such as Rollback go on only after a clear
// consent.
bool askYesNo(const QString& caption, const QString& text, TQuestionKind kind)
{
    TQuestion q;
    q.Caption = caption;
    q.Text = text;
    q.Kind = kind;
    q.Buttons = {qbYes, qbNo};
    return AskQuestion(q).Button == qbYes;
}
// A static inside the function is built at the first call, so SetWizardShow can be used at any
// time. While it is empty, showWizard opens the real wizards.
TMainRoad::TWizardShow& wizardShow()
{
    static TMainRoad::TWizardShow show;
    return show;
}

// The selection goes to a replacement function and to the commit wizard; the import wizard does
// not take one.
void showWizard(QWidget* owner, bool commit, const QList<int>* selection)
{
    // A copy runs: the function may replace itself.
    if (const TMainRoad::TWizardShow show = wizardShow())
        show(owner, commit, selection);
    else if (commit)
        ShowCommitWizard(owner, selection);
    else
        ShowImportWizard(owner);
}
} // namespace

void TMainRoad::SetWizardShow(TWizardShow show) { wizardShow() = std::move(show); }

// The first player is made without BASS access, so m_player is never null and its state can be
// asked for at once. Player() puts the real one in its place. The gate is given runCommandLine to
// call for the command lines that ExecuteCommandLine passes to it.
TMainRoad::TMainRoad(TMainForm& form)
    : QObject(&form), m_form(form), m_player(std::make_unique<TMainPlayer>(nullptr)),
      m_gate([this](const QStringList& args) { runCommandLine(args); })
{
    setObjectName(QStringLiteral("MainRoad"));
}

TMainRoad::~TMainRoad()
{
    // The callback set in Player() reaches into the window's frame. It is cleared before the
    // members go, so that a state change while the player is being torn down does not call into a
    // window that is itself being destroyed.
    if (m_player)
        m_player->OnStateChanged = nullptr;
}

// The reference holds until SwitchDatabase drops the engine; the next call then builds a new one
// for the library that is open by that time.
TMerge& TMainRoad::merge()
{
    if (!m_merge) {
        m_merge = std::make_unique<TMerge>();
        m_merge->OnStatus = [this](const QString& text) { m_form.ShowStatus(text); };
    }
    return *m_merge;
}

// ---- installation -------------------------------------------------------------

void TMainRoad::Install()
{
    TMainForm& f = m_form;
    f.SetActionHandler(QStringLiteral("acExecuteImport"), [this] { Import(); });
    f.SetActionHandler(QStringLiteral("acCommit"), [this] { Commit(); });
    f.SetActionHandler(QStringLiteral("acCommitSelectedOnly"), [this] { CommitSelectedOnly(); });
    f.SetActionHandler(QStringLiteral("acRollback"), [this] { Rollback(); });
    f.SetActionHandler(QStringLiteral("acUndo"), [this] { Undo(); });
    f.SetActionHandler(QStringLiteral("acChangeDatabase"), [this] { ChangeDatabase(); });
    f.SetActionHandler(QStringLiteral("acNewDatabase"), [this] { NewDatabase(); });
    f.SetActionHandler(QStringLiteral("acReadOnlyMode"), [this] { ReadOnlyMode(); });
    f.SetActionHandler(QStringLiteral("Patch1"), [this] { InstallPatch(); });
    f.SetActionHandler(QStringLiteral("Konsistenzcheck1"), [this] { ConsistencyCheck(); });
    f.SetActionHandler(QStringLiteral("acStopPlaying"), [this] { Player().StopPlaying(); });
    f.SetActionHandler(QStringLiteral("acPlayFile"), [this] { playFileAction(); });
    f.SetActionHandler(QStringLiteral("acMute"), [this] { MediaCommand(mcVolumeMute); });
    f.SetActionHandler(QStringLiteral("acIncreaseVolume"), [this] { MediaCommand(mcVolumeUp); });
    f.SetActionHandler(QStringLiteral("acDecreaseVolume"), [this] { MediaCommand(mcVolumeDown); });
    installDatabaseTools();
    // The status bar's recycle-bin indicator follows the merge engine's runs,
    // whichever window started them.
    connect(&LibraryEvents(), &TLibraryEvents::FirstUnsavedChange, this, [this] {
        // The merge engine may still report while the program is ending, when there is no longer a
        // point in showing a balloon.
        if (!IsApplicationTerminating())
            RunLogged([this] { ShowTrashIndicator(); });
    });
    // Its title count follows every commit and rollback, whichever window
    // ran it.
    ::FollowLibrary(this, lkPreviewsDecided, [this] {
        if (!IsApplicationTerminating())
            RunLogged([this] { ShowTrackCount(); });
    });

    m_mpris = std::make_unique<TMprisPlayer>();
    m_mpris->OnCommand = [this](int command) { return MediaCommand(command); };
    // Reads m_player directly instead of calling Player(), so a mere status query from the desktop
    // does not create the audio player. Until then the first, silent player answers, and a state
    // that is neither playing nor paused is reported as "Stopped".
    m_mpris->PlaybackStatus = [this] {
        const int s = m_player->State();
        return s == TMainPlayer::psPlaying  ? QStringLiteral("Playing")
               : s == TMainPlayer::psPaused ? QStringLiteral("Paused")
                                            : QStringLiteral("Stopped");
    };
    RunLogged([this] { m_mpris->Start(); });
    m_lockWatcher = std::make_unique<TSessionLockWatcher>();
    m_lockWatcher->OnLockChanged = [this](bool locked) { SessionLockChanged(locked); };
    RunLogged([this] { m_lockWatcher->Start(); });
    // Hot keys while the window has the focus.
    qApp->installEventFilter(this);
}

void TMainRoad::BindExplorer()
{
    // Does nothing while the explorer's window does not exist, so the call has to come after its
    // creation; otherwise none of the callbacks below is set.
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (!host)
        return;
    TMP3Explorer* e = host->Explorer();
    e->SetMerge(&merge());
    e->OnSelectFile = [this](TMP3Item* item, TNodeData* data) { ShowSelectedTrack(item, data); };
    e->OnSaveChanges = [this](TMP3Explorer*) { SaveTrackDetails(); };
    e->OnTrackDblClick = [this](const QString& fileName, TMP3Item* track, int action) {
        if (TMainFormPlayer* p = TMainFormPlayer::Of(m_form))
            p->TrackDoubleClick(fileName, track, action, nullptr);
    };
    e->OnTransactionState = [this](bool inTransaction) { OnExplorerUndoState(inTransaction); };
    e->OnRegisterCancel = [this](bool show, std::function<void()> onCancel) { OnExplorerCancelButton(show, std::move(onCancel)); };
    // The caption is kept as well as shown, so that UpdateCaption can rebuild the whole title
    // later, for example after a change of library, without asking the explorer.
    e->OnRootCaption = [this](const QString& caption) {
        m_rootCaption = caption;
        UpdateCaption();
    };
    // The explorer's own refreshes (a search, a rename) and edit starts.
    connect(e, &TMP3Explorer::TreeRefreshStarting, this, [this] { m_currentItem.reset(); });
    connect(e, &TMP3Explorer::TreeRefreshFailed, this, [](const QString& message) { showErrorBox(message); });
    connect(e, &TMP3Explorer::ListEditDue, this, [this] { ++ListEditStarts; });
    buildDetailsPanel();
    UpdateCaption();
}

// ---- messages ------------------------------------------------------------------

void TMainRoad::showMessageError(const char* where, const std::exception& e)
{
    LogException(kSender, QLatin1String(where), &e);
    showErrorBox(QString::fromUtf8(e.what()));
}

// True tells the sender that the message is dealt with, false leaves it to the sender. False comes
// back for an unknown id and for an expand or collapse whose action has no handler here.
bool TMainRoad::HandleMessage(const TMainMessageEvent& m)
{
    TExplorerHostForm* host = m_form.ExplorerHost();
    THintModel& hints = m_form.Frame().Hints();
    switch (m.Id) {
    case WM_STARTEDITING_TREE:
        // In the file-system view the rename is the view's folder's; else the
        // explorer starts its tree editor.
        return SearchPanelsStartEditingTree(m_form);
    case WM_REFRESHLIST:
        // The item belongs to the list that is about to be replaced, so it is let go before the
        // tracks are read.
        m_currentItem.reset();
        if (host) {
            try {
                TVirtualTree* tree = host->Explorer()->Tree();
                // WParam carries a node id, with -1 and 0 both meaning the focused node. If no
                // node is found for the id, the next line falls back to the focused one.
                TExplorerNode* n = m.WParam == -1 || m.WParam == 0 ? tree->Focused() : tree->NodeById(quint64(m.WParam));
                host->Explorer()->ShowNodeTracks(n ? n : tree->Focused());
            } catch (const std::exception& ex) {
                showMessageError("WMRefreshList", ex);
            }
        }
        return true;
    case WM_EXPANDCOLLAPSEALL:
        // The sign gives the direction: above zero expands, below zero collapses. Zero counts as
        // handled and changes nothing.
        if (m.LParam != 0) {
            const QString name = m.LParam > 0 ? QStringLiteral("acExpandAllItems") : QStringLiteral("acCollapseAllItems");
            if (QAction* a = m_form.Action(name); a && m_form.HasActionHandler(name))
                a->trigger();
            else
                return false; // the explorer expands or collapses itself
        }
        return true;
    case WM_TAGSEARCHSYNTAX:
        hints.ShowBalloonHint(trMain("Hinweis"), trMain("Ungültige Syntax für die Tagsuche!") + QLatin1Char('\n') +
                                                 trMain("Die Suchparameter wurden nicht berücksichtigt."),
                              7000);
        return true;
    case WM_READONLYVIEWHINT:
        hints.ShowBalloonHint(trMain("Hinweis"),
                              trMain("In dieser Ansicht sind die Daten schreibgeschützt. Wechseln Sie die Ansicht über das Menü ") +
                                  QStringLiteral("\"%1\"").arg(trMain("Ansicht")),
                              7000);
        return true;
    case WM_SUGGESTHINT: {
        // The registry holds the day number after which the hint may appear again, 0 at first, so
        // the first message shows it. Example: shown at 45000.4, it stores 45000 + 7 = 45007; at
        // 45006.9 nothing happens, at 45007.1 the hint comes back and the next date is stored.
        const double due = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("SUGGESTHINT"), 0);
        const double now = DateTimeToDayNumber(QDateTime::currentDateTime());
        if (now > due) {
            RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("SUGGESTHINT"), int(now) + 7);
            hints.ShowBalloonHint(
                trMain("Hinweis"),
                trMain("Sie können in den Einstellungen das Ermitteln der Vorschlagsliste abschalten,") + QLatin1Char('\n') +
                    trMain("um das Wechseln in den Editiermodus zu beschleunigen:") + QLatin1Char('\n') +
                    trMain("Menü \"Extras > Einstellungen\", Reiter \"Erweitert\"") + QLatin1Char('\n') +
                    trMain("Dort die Option \"Editor ... als Vorschlagsliste\" deaktivieren."),
                15000);
        }
        return true;
    }
    case WM_FOLDERPROPERTIES:
        if (QAction* a = m_form.Action(QStringLiteral("acFolderProperties")); a && m_form.HasActionHandler(QStringLiteral("acFolderProperties")))
            a->trigger();
        // Counts as handled even if the action or its handler is absent; the message then has no
        // effect.
        return true;
    default:
        return false;
    }
}

// ---- single instance and command line --------------------------------------------

void TMainRoad::HandleSingleInstanceCode(int code)
{
    if (code != SI_CODE_COMMAND_LINE)
        return;
    // The file is read at once, so that a second hand-over cannot overwrite
    // it while an earlier command line still runs; the lines wait their turn.
    QStringList args;
    try {
        LoadParamFile(args);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Code 702: reading the hand-over file"), &e);
        // A read that fails halfway may already have filled part of the list. Clearing it keeps
        // half a command line from being run.
        args.clear();
    }
    WriteLog(kSender, LOG_INFO,
             QStringLiteral("Code 702: command line of %1 argument(s): %2").arg(QString::number(args.size()), args.join(QStringLiteral(" | "))));
    if (!args.isEmpty())
        ExecuteCommandLine(args);
}

void TMainRoad::ExecuteStartCommandLine(const QStringList& programArgs)
{
    QStringList args = programArgs;
    // The program's own arguments win: a waiting hand-over file is then deleted unread, so that a
    // later start does not run it. Only a start without arguments looks into the file.
    if (!args.isEmpty()) {
        DeleteParamFile();
    } else {
        try {
            LoadParamFile(args);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("ExecuteCommandLine: reading the hand-over file"), &e);
            args.clear();
        }
    }
    if (!args.isEmpty())
        ExecuteCommandLine(args);
}

void TMainRoad::ExecuteCommandLine(const QStringList& args)
{
    try {
        // The gate calls runCommandLine, at once or when an earlier line is done. Exceptions that
        // come back through it, such as the one importFiles throws for a closed library, end in
        // the log here and show no error box.
        m_gate.Execute(args);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ExecuteCommandLine"), &e);
    }
}

void TMainRoad::runCommandLine(const QStringList& args)
{
    THourglass cursor;
    // Counts in its destructor, so each run is counted on every way out, including an exception
    // from the check or the import.
    struct TCount {
        int& n;
        ~TCount() { ++n; }
    } count{CommandLinesRun};
    const TCommandLinePlan plan = PlanCommandLine(args);
    for (const TCommandLineStep& s : plan.Steps) {
        if (s.Kind == TCommandLineStep::Clean) {
            ConsistencyCheck();
            continue;
        }
        // The playlist editor of this window is another area's; the files
        // are named in the log until it takes them.
        WriteLog(kSender, LOG_INFO,
                 QStringLiteral("Command line: playlist file %1%2%3")
                     .arg(s.File, s.NewPlaylist ? QStringLiteral(" (new playlist)") : QString(), s.AsNext ? QStringLiteral(" (as next)") : QString()));
    }
    // The steps above come first, so a line that asks for both a check and an import checks the
    // library before the new files arrive. Playing starts after importFiles has returned; if the
    // import throws, nothing is played.
    if (plan.Import && !plan.ImportFiles.isEmpty()) {
        importFiles(plan.ImportFiles);
        if (plan.Play)
            Player().PlayFile(plan.FileToPlay());
        return;
    }
}

void TMainRoad::importFiles(const QStringList& files)
{
    TExplorerHostForm* host = m_form.ExplorerHost();
    // Tested before the transaction is begun, so this exception leaves nothing to close.
    if (!host || !GlobalConnection)
        throw EMelomark(QStringLiteral("Command-line import: the library is not open"));
    TMP3Explorer* e = host->Explorer();
    m_form.ShowStatus(trMain("Dateien werden importiert..."));
    e->BeginTrans();
    // A separate engine instead of merge(): the options that ConfigureImportRun sets stay with
    // this run and do not carry over to the engine shared with the explorer.
    TMerge batch;
    batch.OnStatus = [this](const QString& text) { m_form.ShowStatus(text); };
    batch.OnProgress = [this](int position, int maximum) { m_form.ShowProgress(position, maximum); };
    QList<QPair<QString, int>> list;
    for (const QString& f : files) {
        // A missing file is named in the log; the others are imported.
        if (!QFileInfo(f).isFile()) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Command-line import: %1 does not exist; skipped").arg(f));
            continue;
        }
        // Paths are made absolute here, so the import does not depend on the program's working
        // folder any further.
        list.append({QFileInfo(f).absoluteFilePath(), 0});
    }
    try {
        // The options of the import wizard's stored settings; the files go
        // to the folders they name.
        ConfigureImportRun(batch);
        ImportFileBatch(batch, list);
        reloadTree();
    } catch (...) {
        // The transaction begun above has to end on this path too. It is closed with true as after
        // a success, so what was imported before the error is kept. The exception then goes on to
        // ExecuteCommandLine, which logs it.
        m_form.ShowStatus(trMain("Import abgeschlossen."));
        RunLogged([e] { e->EndTrans(true); });
        updateCommitActions();
        throw;
    }
    m_form.ShowStatus(trMain("Import abgeschlossen."));
    e->EndTrans(true);
    updateCommitActions();
    rebuildNameIndex();
}

void TMainRoad::ShowTrashIndicator()
{
    if (RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowTrashBubbleHint"), true))
        m_form.Frame().Hints().ShowBalloonHint(trMain("Hinweis"),
                                               trMain("Bei dieser Aktion wurden eine oder mehrere") + QLatin1Char('\n') +
                                                   trMain("Datei(en) in den Papierkorb verschoben") + QLatin1Char('\n') +
                                                   trMain("Aktualisieren Sie den Papierkorb ggf. mit F5"),
                                               7000, QStringLiteral("trash"));
}

// ---- common steps ----------------------------------------------------------------

void TMainRoad::reloadTree()
{
    // The current item comes from the tree as it was, so it is released before the refresh builds
    // a new one.
    m_currentItem.reset();
    if (TExplorerHostForm* host = m_form.ExplorerHost())
        host->Explorer()->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

namespace {
TFileSystemView* fileSystemViewOf(TMainForm& form)
{
    TExplorerHostForm* host = form.ExplorerHost();
    return host ? host->Explorer()->FileSystemView() : nullptr;
}
} // namespace

// Each call needs its endViewUpdate, also when the work in between throws, or the view stays in
// its update. Without a file-system view there is nothing to hold back.
void TMainRoad::beginViewUpdate()
{
    if (TFileSystemView* view = fileSystemViewOf(m_form))
        view->BeginUpdate();
}

void TMainRoad::endViewUpdate(bool reload, bool readAll)
{
    TFileSystemView* view = fileSystemViewOf(m_form);
    // With no update open, the whole tree is read again, but only if reload asks for it. With one
    // open, EndUpdate closes it and reload plays no part: Commit's error path passes false and
    // still gets its update closed.
    if (!view || view->UpdateCount() == 0) {
        if (reload)
            reloadTree();
        return;
    }
    m_currentItem.reset();
    view->EndUpdate(readAll);
}

void TMainRoad::updateCommitActions() { m_form.Frame().UpdateCommitActions(LibraryCommitCounts()); }

void TMainRoad::rebuildNameIndex()
{
    // The index is read from what the library file holds: the job's rows are
    // committed by now.
    if (TMainSearch* search = m_form.Search())
        RunLogged([search] { search->RebuildIndex(); });
}

void TMainRoad::ShowTrackCount()
{
    const int n = GetNumberOfTracks();
    try {
        // One title has a text of its own. Other counts are written in the user's number format,
        // so 12345 appears as "12.345" under a German locale.
        const QString text = n == 1 ? trMain("1 Titel in der Datenbank verfügbar")
                                    : trMain("%1 Titel in der Datenbank verfügbar").arg(QLocale().toString(n));
        m_form.ShowStatus(text);
    } catch (const std::exception& e) {
        m_form.ShowStatus(QString::fromUtf8(e.what()));
    }
}

void TMainRoad::OnExplorerUndoState(bool available)
{
    // Both conditions count: a change the explorer could take back is still not offered for undo
    // while the library is write-protected.
    m_form.Frame().Actions().SetEnabled(QStringLiteral("acUndo"), available && !LibraryReadOnlyMode());
    m_form.SyncActions();
}

// ---- commit, rollback, undo, import ------------------------------------------------

void TMainRoad::Commit(const QList<int>* selection)
{
    if (!m_form.Frame().CanExecuteAction() || !CheckAvailableRAM(150))
        return;
    TExplorerHostForm* host = m_form.ExplorerHost();
    TMainPlayer& player = Player();
    {
        THourglass cursor;
        if (m_form.Frame().Hooks.StopBackgroundJobs)
            m_form.Frame().Hooks.StopBackgroundJobs();
        // Asked a second time because the answer may have changed while the background jobs were
        // being stopped. No edit has been ended yet, so leaving here needs no cleaning up.
        if (!m_form.Frame().CanExecuteAction())
            return;
        if (host) {
            // An open in-place edit is finished first, so that its change still falls into the
            // transaction that ends on the next line.
            host->Explorer()->EndEditNodes();
            host->Explorer()->EndTrans(true);
        }
        // The playing file may be moved or rewritten: it stops before the
        // wizard and plays on from the same place afterwards.
        player.SavePlayerState();
        // The two flags are copied before StopPlaying and written back after it, so
        // RestorePlayerState later finds how things stood before the stop, whatever stopping does
        // to them.
        const bool wasPlaying = player.WasPlaying, wasPaused = player.WasPaused;
        player.StopPlaying();
        player.WasPlaying = wasPlaying;
        player.WasPaused = wasPaused;
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FirstCommitHint"), 0);
    }
    beginViewUpdate();
    try {
        showWizard(&m_form, true, selection);
    } catch (...) {
        // A wizard that throws must not leave the view in its update or the music silent, so both
        // are put right before the exception goes on. The connection's commit and the track count
        // are left out on this path.
        RunLogged([this] { endViewUpdate(false); });
        RunLogged([&player] { player.RestorePlayerState(); });
        rebuildNameIndex();
        throw;
    }
    {
        THourglass cursor;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleanup normalize temp dir..."));
        RunLogged([] { TNormalizeThread::CleanupTemp(TNormalizeThread::GetTempFolder()); });
        // Stands before the rebuilding of the name index, which would otherwise miss the rows the
        // wizard has written.
        if (GlobalConnection)
            GlobalConnection->CommitTrans();
        rebuildNameIndex();
        // The commit names the titles it wrote: only their rows are read again.
        endViewUpdate(true, false);
        updateCommitActions();
        RunLogged([this] { ShowTrackCount(); });
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Restore last played track..."));
        player.RestorePlayerState();
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("CommitAction done."));
}

void TMainRoad::CommitSelectedOnly()
{
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (!host)
        return;
    QList<int> ids;
    // Only preview titles are collected. If the selection holds none, the command ends here and
    // Commit is not started with a list that names nothing.
    host->Explorer()->GetSelectedIDs(ids, idPreviewTrack);
    if (!ids.isEmpty())
        Commit(&ids);
}

void TMainRoad::Rollback()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    const QString caption = trMain("Änderungen rückgängig machen");
    // Both this question and the next have to be answered with Yes. Up to then nothing has been
    // stopped or changed.
    if (!askYesNo(caption,
                  trMain("Möchten Sie alle vorgenommenen Änderungen seit dem letzten Übernahmelauf verwerfen?\r\n\r\n"
                     "ACHTUNG: Alle durchgeführten Änderungen werden unwiderruflich gelöscht. Dies betrifft auch Schlagworte, "
                     "Bibliotheken und Playlisten.\r\nDieser Schritt kann nicht rückgängig gemacht werden!"),
                  TQuestionKind::Warning))
        return;
    if (!askYesNo(caption, trMain("Sind Sie sicher, dass Sie alle Änderungen seit dem letzten Übernahmelauf verwerfen möchten?"),
                  TQuestionKind::Confirmation))
        return;
    if (m_form.Frame().Hooks.StopBackgroundJobs)
        m_form.Frame().Hooks.StopBackgroundJobs();
    TExplorerHostForm* host = m_form.ExplorerHost();
    TMP3Explorer* e = host ? host->Explorer() : nullptr;
    bool failed = true;
    try {
        // The explorer's transaction is ended with false, which drops its open changes, before the
        // engine rolls back the previews and TTagSupport the tags. If one of those two throws, the
        // explorer gets a new transaction so that it can go on working, and the exception passes
        // to the outer catch.
        if (e)
            e->EndTrans(false);
        try {
            merge().RollbackPreview();
            TTagSupport::Rollback();
        } catch (...) {
            if (e)
                RunLogged([e] { e->BeginTrans(); });
            throw;
        }
        if (e) {
            e->BeginTrans();
            e->ClearTreeNameList();
        }
        // The rollback above becomes final with the connection's level.
        if (GlobalConnection)
            GlobalConnection->CommitTrans();
        // F4 would repeat a change that is gone now.
        if (TMainCommands* commands = TMainCommands::Of(m_form))
            commands->SetMMKAction(nullptr);
        RunLogged([this] { ShowTrackCount(); });
        const QString filedata = GetFiledataFolder();
        // An empty setting or a folder that does not exist is passed over, so EmptyDirectory is
        // only called with the path of a real folder.
        if (!filedata.isEmpty() && QFileInfo(filedata).isDir()) {
            EmptyDirectory(filedata, true, false);
            RemoveEmptyFolder(filedata, false);
        }
        failed = false;
    } catch (...) {
        // Part of the rollback may already have taken effect when something throws, so tree and
        // index are read again here as well before the exception goes on.
        RunLogged([this] { reloadTree(); });
        rebuildNameIndex();
        throw;
    }
    reloadTree();
    rebuildNameIndex();
    if (!failed) {
        m_form.Frame().Actions().SetEnabled(QStringLiteral("acUndo"), false);
        updateCommitActions();
        ShowTrackCount();
        m_form.SyncActions();
        // Files renamed at their import whose old names could not be given back.
        const QString notice = NameGiveBackNotice(merge().NameGiveBacks);
        if (!notice.isEmpty()) {
            TQuestion q;
            q.Caption = caption;
            q.Text = notice;
            q.Kind = TQuestionKind::Warning;
            AskQuestion(q);
        }
    }
}

void TMainRoad::Undo()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (!host)
        return;
    THourglass cursor;
    QCoreApplication::processEvents();
    TMP3Explorer* e = host->Explorer();
    e->EndEditNodes();
    // The shown item may carry values that the undo takes back, so it is released first.
    m_currentItem.reset();
    e->UndoChanges();
    updateCommitActions();
    rebuildNameIndex();
    // One undo uses up the offer. The action comes back when the explorer reports a new change
    // through OnExplorerUndoState.
    m_form.Frame().Actions().SetEnabled(QStringLiteral("acUndo"), false);
    m_form.SyncActions();
}

void TMainRoad::Import()
{
    if (!m_form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    if (m_form.Frame().Hooks.StopBackgroundJobs)
        m_form.Frame().Hooks.StopBackgroundJobs();
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (host) {
        host->Explorer()->EndEditNodes();
        host->Explorer()->EndTrans(true);
    }
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FirstImportHint"), 0);
    // Runs on both ways out of the wizard, so a failed import also closes the view update and
    // refreshes counts and actions. The connection is committed first, because the name index at
    // the end reads committed rows.
    auto after = [this] {
        if (GlobalConnection)
            RunLogged([] { GlobalConnection->CommitTrans(); });
        RunLogged([this] { endViewUpdate(true); });
        RunLogged([this] { ShowTrackCount(); });
        updateCommitActions();
        rebuildNameIndex();
        m_form.Frame().Hints().ShowCommitHint();
    };
    beginViewUpdate();
    try {
        showWizard(&m_form, false, nullptr);
    } catch (...) {
        after();
        throw;
    }
    after();
}

// ---- database actions -------------------------------------------------------------

void TMainRoad::ConsistencyCheck()
{
    // m_check also serves as the sign that a check is running: a second call meanwhile, from the
    // menu or from a command line, returns at once.
    if (m_check)
        return;
    TConsistencyCheck check;
    // Points to an object on this function's stack, so that the cancel button can reach the run.
    // It has to be null again before the function is left, which is why the catch block and the
    // normal path both clear it.
    m_check = &check;
    TJobFrame& jobs = m_form.Frame().Jobs();
    jobs.ShowCancelButton([this](QObject*) { CancelConsistencyCheck(); });
    m_form.SyncActions();
    ++ConsistencyChecksRun;
    // Taken while the run is starting, since the button is hidden again at the end and could not
    // be asked then.
    CheckShowedCancel = m_form.CancelButton() && m_form.CancelButton()->isVisible();
    try {
        check.SetOnProgress([this](int position, int maximum) { m_form.ShowProgress(position, maximum); });
        check.SetOnStatus([this](const QString& text) { m_form.ShowStatus(text); });
        check.Execute();
        if (TExplorerHostForm* host = m_form.ExplorerHost())
            host->Explorer()->EndTrans(true);
        reloadTree();
    } catch (...) {
        jobs.HideCancelButton();
        m_check = nullptr;
        m_form.SyncActions();
        throw;
    }
    jobs.HideCancelButton();
    m_check = nullptr;
    m_form.SyncActions();
    // The run's result: its report, when the user wants to read it.
    if (check.Cancelled()) {
        m_form.ShowStatus(trMain("Der Konsistenzcheck wurde abgebrochen."));
    } else {
        m_form.ShowStatus(trMain("Der Konsistenzcheck ist beendet."));
        // Asked after m_check is cleared and the button hidden, so the program does not count as
        // checking while the question is open. The report is opened only on Yes.
        if (MessageBoxQuestion(trMain("Der Konsistenzcheck ist beendet. Möchten Sie das Protokoll anzeigen?"), TQuestionKind::Information,
                               {qbYes, qbNo}) == qbYes)
            ShellOpen(QFile::encodeName(TConsistencyCheck::ReportFileName()));
    }
}

void TMainRoad::CancelConsistencyCheck()
{
    // Only asks the run to stop. Execute then returns to ConsistencyCheck, where Cancelled()
    // selects the status text. Without a running check nothing happens.
    if (m_check)
        m_check->Cancel();
}

void TMainRoad::OnExplorerCancelButton(bool show, std::function<void()> onCancel)
{
    TJobFrame& jobs = m_form.Frame().Jobs();
    // A request to show the button without a callback hides it instead, as a click would have
    // nothing to call.
    if (show && onCancel)
        jobs.ShowCancelButton([onCancel = std::move(onCancel)](QObject*) { onCancel(); });
    else
        jobs.HideCancelButton();
    m_form.SyncActions();
    if (show && m_form.CancelButton() && m_form.CancelButton()->isVisible())
        ++ExplorerCancelsShown;
}

void TMainRoad::UpdateCaption()
{
    QString caption = QStringLiteral("Melomark - ");
    caption += m_rootCaption.isEmpty() ? trMain("Meine Musik") : m_rootCaption;
    // The file name is added only when it differs from the default name, upper and lower case
    // being equal. Example: with "Jazz.db3" open and no root caption the title reads "Melomark -
    // Meine Musik (Jazz.db3)", with "melomark.db3" just "Melomark - Meine Musik".
    const QString file = QFileInfo(GetDBFileNameSetting()).fileName();
    if (!file.isEmpty() && file.compare(QLatin1String("Melomark.db3"), Qt::CaseInsensitive) != 0)
        caption += QStringLiteral(" (") + file + QLatin1Char(')');
    m_form.setWindowTitle(caption);
}

bool TMainRoad::SwitchDatabase(const QString& fileName)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Switching database to: %1").arg(fileName));
    if (m_form.Frame().Hooks.StopBackgroundJobs)
        m_form.Frame().Hooks.StopBackgroundJobs();
    TExplorerHostForm* host = m_form.ExplorerHost();
    TMP3Explorer* e = host ? host->Explorer() : nullptr;
    if (e) {
        // The explorer finishes with the old file while that is still open: edits end, the list
        // lets go of its node, and the status is saved. After the change below, the status would
        // land in the wrong library.
        e->EndEditNodes();
        e->SetListNode(nullptr);
        RunLogged([e] { e->SaveStatusToDB(); });
    }
    m_currentItem.reset();
    m_focusedItem = nullptr;
    bool done = false;
    {
        THourglass cursor;
        try {
            // The merge engine caches rows of the old file.
            m_merge.reset();
            done = ChangeDatabasename(fileName);
        } catch (const std::exception& ex) {
            // The previous library is open again: the program goes on with it.
            LogException(kSender, QStringLiteral("SwitchDatabase"), &ex);
            ForceTreeFill = false;
            RunLogged([this] { reloadTree(); });
            UpdateCaption();
            showErrorBox(QString::fromUtf8(ex.what()));
            return false;
        }
        // Set for this one reload only, and only if the file really changed, then cleared so that
        // later reloads run as usual. If ChangeDatabasename returns false without throwing, the
        // same steps run and the caller gets false.
        ForceTreeFill = done;
        // merge() builds a new engine at this point, since the old one was destroyed above. The
        // explorer needs its address before the tree is read again.
        if (e)
            e->SetMerge(&merge());
        RunLogged([this] { reloadTree(); });
        ForceTreeFill = false;
    }
    updateCommitActions();
    UpdateCaption();
    ShowTrackCount();
    return done;
}

void TMainRoad::ChangeDatabase()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Folder = QFileInfo(GetDatabaseFileName()).absolutePath();
    q.Filter = trMain("Datenbanken") + QStringLiteral(" (*.db3)");
    // An empty answer means that no file was chosen, and the open library stays as it is.
    const QString file = ChooseFile(q);
    if (!file.isEmpty())
        SwitchDatabase(file);
}

void TMainRoad::NewDatabase()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    const QString folder = GetApplicationDataFolder();
    QString name = trMain("Neue Datenbank") + QStringLiteral(".db3");
    // Looks for the first free name to propose: "Neue Datenbank.db3", then "Neue Datenbank1.db3",
    // "Neue Datenbank2.db3" and so on. The user can still choose another one.
    for (int i = 1; QFileInfo::exists(folder + name); ++i)
        name = trMain("Neue Datenbank") + QString::number(i) + QStringLiteral(".db3");
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Caption = trMain("Bitte wählen Sie eine Datei aus");
    q.Folder = folder;
    q.FileName = name;
    q.Filter = trMain("Datenbanken") + QStringLiteral(" (*.db3)");
    // Nothing is created here; the chosen name goes to SwitchDatabase, as for a library that
    // already exists.
    const QString file = ChooseFile(q);
    if (!file.isEmpty())
        SwitchDatabase(file);
}

void TMainRoad::ReadOnlyMode()
{
    // Works in both directions. Without write protection a password is entered twice and kept;
    // with it, the password is entered once and compared. A cancelled input or a mismatch returns
    // before the mode is touched.
    if (!LibraryReadOnlyMode()) {
        TInputQuery first;
        first.Caption = trMain("Schreibschutzkennwort festlegen");
        first.Prompt = trMain("Passwort");
        first.Password = true;
        if (!QuestionService().Input(first))
            return;
        TInputQuery second = first;
        second.Prompt = trMain("Passwortkontrolle");
        // second is a copy of first, with its caption and hidden input. The copied value is
        // emptied, or the control field would already hold the password it is meant to check.
        second.Value.clear();
        if (!QuestionService().Input(second))
            return;
        if (first.Value != second.Value) {
            showErrorBox(trMain("Passwörter stimmt nicht überein!"));
            return;
        }
        // Held in memory for this run only: a latch against slips.
        SetReadOnlyPassword(first.Value);
    } else {
        TInputQuery q;
        q.Caption = trMain("Schreibschutz aufheben");
        q.Prompt = trMain("Passwort");
        q.Password = true;
        if (!QuestionService().Input(q))
            return;
        if (q.Value != ReadOnlyPassword()) {
            showErrorBox(trMain("Falsches Passwort!"));
            return;
        }
    }
    SetLibraryReadOnlyMode(!LibraryReadOnlyMode());
    m_form.Frame().Actions().SetChecked(QStringLiteral("acReadOnlyMode"), LibraryReadOnlyMode());
    // Undo goes off when the protection begins. It is not switched on here when the protection
    // ends; that is left to the explorer's next report through OnExplorerUndoState.
    if (LibraryReadOnlyMode())
        m_form.Frame().Actions().SetEnabled(QStringLiteral("acUndo"), false);
    m_form.Frame().EnableActions();
    updateCommitActions();
    applyDetailTexts();
    LyricsTrackShown(m_form, m_currentItem.get(), m_selectedCount);
}

void TMainRoad::InstallPatch()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Filter = trMain("Patch-Datei") + QStringLiteral(" (*.lpatch)");
    const QString file = ChooseFile(q);
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // The first test looks at the name and kind of file only: the suffix in upper or lower case, a
    // regular file, and no symbolic link. The content is read only if this holds.
    bool valid = info.suffix().compare(QLatin1String("lpatch"), Qt::CaseInsensitive) == 0 && info.isFile() && !info.isSymLink();
    if (valid) {
        // Only a file that passes the patch verification is offered to the
        // next start.
        QFile f(file);
        valid = f.open(QIODevice::ReadOnly);
        if (valid) {
            const QByteArray content = f.readAll();
            // The name before the suffix has to end with the code worked out from the content,
            // upper and lower case being equal. If the code were "ab12", "update-AB12.lpatch"
            // would pass and "update.lpatch" would not.
            valid = info.completeBaseName().endsWith(PatchVerificationCode(content), Qt::CaseInsensitive);
        }
    }
    if (!valid) {
        showErrorBox(trMain("Die gewählte Datei ist keine Melomark Patch Datei."));
        return;
    }
    TQuestion ask;
    ask.Text = trMain("Möchten Sie die gewählte Patch-Datei wirklich ausführen?");
    ask.Kind = TQuestionKind::Information;
    ask.Buttons = {qbYes, qbNo};
    if (AskQuestion(ask).Button != qbYes)
        return;
    // Copied through a temporary name, so that the next start never finds
    // half a patch.
    bool copied = false;
    {
        QFile in(file);
        QSaveFile out(GetApplicationDataFolder() + info.fileName());
        copied = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
        if (copied) {
            const QByteArray bytes = in.readAll();
            // QSaveFile gives the file its final name only in commit(). A short write fails the
            // first test, commit() is not called, and a file of that name from before stays as it
            // was.
            copied = out.write(bytes) == bytes.size() && out.commit();
        }
        if (!copied)
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot copy the patch %1: %2").arg(file, out.errorString()));
    }
    if (copied)
        ShowMessage(trMain("Die Änderungen werden erst nach einem neuen Programmstart wirksam."));
    else
        showErrorBox(trMain("Die Patch-Datei konnte nicht in das Melomark Datenverzeichnis kopiert werden."));
}

// ---- player --------------------------------------------------------------------------

void TMainRoad::playFileAction()
{
    TMainPlayer& p = Player();
    // One command for both uses: a track that is playing or paused is toggled, otherwise the shown
    // title is started. With neither, nothing happens.
    if (p.IsPlaying() || p.IsPaused())
        p.TogglePause();
    else if (m_currentItem)
        p.PlayFile(m_currentItem->FileName);
}

bool TMainRoad::HotKeyPressed(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt's key and modifiers are first turned into the codes the hot-key table uses. An empty
    // action means that the combination is not in the table, and the caller gets false.
    const QString action = HotKeyAction(THotKeyTable::Read(), VirtualKeyFromQt(qtKey), HotKeyModifiersFromQt(modifiers));
    if (action.isEmpty())
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Hot key: %1").arg(action));
    // The final else takes each remaining action as "previous track", so another action in the
    // table needs a branch of its own before it.
    if (action == QLatin1String("acPlayFile"))
        playFileAction();
    else if (action == QLatin1String("acStopPlaying"))
        Player().StopPlaying();
    else if (action == QLatin1String("acIncreaseVolume"))
        MediaCommand(mcVolumeUp);
    else if (action == QLatin1String("acDecreaseVolume"))
        MediaCommand(mcVolumeDown);
    else if (action == QLatin1String("acMute"))
        MediaCommand(mcVolumeMute);
    else if (action == QLatin1String("acPlayNextTrack"))
        MediaCommand(mcNextTrack);
    else
        MediaCommand(mcPreviousTrack);
    return true;
}

bool TMainRoad::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        m_lastKeyEvent = nullptr; // the next press is a new one
    // The filter is installed on the application and so sees the events of all its objects. Only
    // presses that reach a widget of this window count; keys typed in other windows and the
    // repeats of a held key are passed over.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key reaches each parent of the focus widget: it counts once.
        const bool seen = event == m_lastKeyEvent && key->timestamp() == m_lastKeyTime;
        if (!seen && !key->isAutoRepeat() && static_cast<QWidget*>(watched)->window() == &m_form) {
            // Address and time are both remembered, because a later event can be placed at the
            // same address and would be taken for the old one if only the pointer were compared.
            m_lastKeyEvent = event;
            m_lastKeyTime = key->timestamp();
            // The key goes on to the window as well: a hot key never swallows it.
            RunLogged([this, key] { HotKeyPressed(key->key(), key->modifiers()); });
        }
    }
    return QObject::eventFilter(watched, event);
}

TMainPlayer& TMainRoad::Player()
{
    // The attempt is marked before it is made, so a failure is logged once and not repeated with
    // each media command. If creating the audio access throws, the first player without BASS stays
    // in place, and the returned reference is valid either way.
    if (!m_playerTried) {
        m_playerTried = true;
        try {
            m_bass = std::make_unique<TBassAccess>(&m_form);
            m_player = std::make_unique<TMainPlayer>(m_bass.get());
            m_player->OnStateChanged = [this] { m_form.Frame().EnableActions(); };
            AudioPlayerCreated(m_form, m_bass.get());
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Creating the player"), &e);
        }
    }
    return *m_player;
}

bool TMainRoad::MediaCommand(int command)
{
    // True means that the command is known, not that it had an effect: next and previous return
    // true even when their action has no handler. Player() is called first, so even an unknown
    // command creates the audio player.
    TMainPlayer& p = Player();
    switch (command) {
    case mcVolumeMute: p.ToggleMute(); return true;
    case mcVolumeDown: p.StepVolume(-1); return true;
    case mcVolumeUp: p.StepVolume(1); return true;
    case mcNextTrack:
    case mcPreviousTrack: {
        const QString name = command == mcNextTrack ? QStringLiteral("acPlayNextTrack") : QStringLiteral("acPlayPreviousTrack");
        if (QAction* a = m_form.Action(name); a && m_form.HasActionHandler(name))
            a->trigger();
        return true;
    }
    case mcStop: p.StopPlaying(); return true;
    case mcPlayPause: p.TogglePause(); return true;
    case mcPlay: p.TogglePause(true, false); return true;
    case mcPause: p.TogglePause(false, true); return true;
    default: return false;
    }
}

void TMainRoad::SessionLockChanged(bool locked)
{
    // The setting is read at each lock and unlock, so a change counts from the next one on. The
    // player is told of both events even when the setting is off, and receives the setting with
    // them.
    const bool setting = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("PauseWhenLockingSession"), true);
    if (locked)
        Player().SessionLocked(setting);
    else
        Player().SessionUnlocked(setting);
}
