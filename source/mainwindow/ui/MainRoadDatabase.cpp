// The main window's whole-library tools: reorganisation, the collection's
// base path, resetting every setting, the albums' track counts, the MD5
// sums, the logging entries of "Datenbank-Tools", the CD import and the
// rescan of the music archive.
#include "mainwindow/ui/MainRoad.h"

#include "analysis/ui/RecalcMD5Form.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/WindowHelpers.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/ui/ThreadedDBToolsForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "maintenance/ui/RescanFolderForm.h"
#include "media/ui/CDRipForm.h"
#include "core/SystemUtils.h"
#include "database/RowQueries.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "player/ui/ChangeLibPathForm.h"

#include <QCoreApplication>

#include <memory>

namespace {

const char* const kSender = "TMainForm";

const TTranslator trMain("TMainForm");

// The logging entries by their Tags: off, ERROR, WARN, INFO, DEBUG.
const char* const kLogEntries[] = {"mnLogOff", "mnLogError", "mnLogWarn", "mnLogInfo", "mnLogDebug"};

} // namespace

// Connects menu actions to methods by the action's name, so a name here must match the one the
// form knows. The handlers capture this and run later, when an action is triggered.
void TMainRoad::installDatabaseTools()
{
    TMainForm& f = m_form;
    f.SetActionHandler(QStringLiteral("acReorgDatabase"), [this] { ReorganizeDatabase(); });
    f.SetActionHandler(QStringLiteral("acChangeLibPath"), [this] { ChangeLibPath(); });
    f.SetActionHandler(QStringLiteral("acClearRegistry"), [this] { ClearAllSettings(); });
    f.SetActionHandler(QStringLiteral("rackcountneuberechnen1"), [this] { RecountAlbumTracks(); });
    f.SetActionHandler(QStringLiteral("MD5Summeneuberechnen1"), [this] { RecalcMD5(); });
    f.SetActionHandler(QStringLiteral("acImportCD"), [this] { ImportCD(); });
    f.SetActionHandler(QStringLiteral("Rescanfolderbeta1"), [this] { RescanArchive(); });
    // The tag is captured by value, so each entry keeps its own number: "mnLogWarn" is at index 2
    // and calls SetLogLevelEntry(2). The bound 5 has to follow the length of kLogEntries.
    for (int tag = 0; tag < 5; ++tag)
        f.SetActionHandler(QString::fromLatin1(kLogEntries[tag]), [this, tag] { SetLogLevelEntry(tag); });
    f.SetMenuOpener(QStringLiteral("mnDatabaseTools"), [this] { DatabaseToolsOpened(); });
}

// Ends any in-place edit in the explorer before a tool changes or replaces what it shows. Without
// an explorer there is nothing to end.
void TMainRoad::endEditing()
{
    if (TExplorerHostForm* host = m_form.ExplorerHost())
        host->Explorer()->EndEditNodes();
}

void TMainRoad::ReorganizeDatabase()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    endEditing();
    // The hook is optional, and calling an empty std::function throws, so it is tested first.
    if (m_form.Frame().Hooks.StopBackgroundJobs)
        RunLogged(m_form.Frame().Hooks.StopBackgroundJobs);
    // m_player is tested directly because Player() would create a player just to stop it.
    if (m_player)
        m_player->StopPlaying();
    // Closes the main connection for the run and opens it again; nothing is
    // refreshed afterwards.
    TThreadedDBToolsForm::ReorganizeDatabaseFull(&m_form);
}

void TMainRoad::ChangeLibPath()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (!host)
        return;
    TMP3Explorer* e = host->Explorer();
    // The transaction is begun here and ended after the dialog with EndTrans(true). The dialog's
    // result is not looked at, so the tree reload and the update of the commit actions also follow
    // a cancelled dialog.
    e->CheckBeginTrans();
    e->EndEditNodes();
    {
        // The inner block destroys the dialog before the transaction ends and the tree is
        // reloaded.
        std::unique_ptr<TChangeLibPathForm> dialog(CreateMmkForm<TChangeLibPathForm>(&m_form));
        dialog->exec();
    }
    e->EndTrans(true);
    reloadTree();
    updateCommitActions();
}

void TMainRoad::ClearAllSettings()
{
    if (!m_form.Frame().CanExecuteAction())
        return;
    endEditing();
    // A false result leaves the program running with nothing else changed here; only a completed
    // reset goes on to quit.
    if (!ResetAllSettings())
        return;
    // The defaults stay: the window writes nothing back when it closes.
    m_form.Frame().SaveSettingsOnExit = false;
    TerminateApplication();
}

void TMainRoad::RecountAlbumTracks()
{
    THourglass cursor;
    TMerge& m = merge();
    // The merge engine is shared with the window's other actions, so its two callbacks are copied
    // here and put back by TRestore on every way out, exceptions included.
    const auto status = m.OnStatus;
    const auto progress = m.OnProgress;
    struct TRestore {
        TMerge& m;
        std::function<void(const QString&)> status;
        std::function<void(int, int)> progress;
        ~TRestore()
        {
            m.OnStatus = status;
            m.OnProgress = progress;
        }
    } restore{m, status, progress};
    m_form.ShowStatus(trMain("Alben werden aktualisiert..."));
    // The albums whose stored count is wrong, for the message at the end.
    int wrong = 0;
    // Counted before the update, because the correction would leave nothing to count. The coalesce
    // makes a null count wrong too: null becomes -1, which differs from any real count, even 0,
    // while a plain comparison with null would skip the album.
    RunLogged([&wrong] {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) from album where main=1 and deleted=0 and coalesce(trackcount, -1) <> "
                                "(select count(trackid) from title where title.albumid = album.albumid and title.main=1 and title.deleted=0)");
        q->Open();
        wrong = q->Eof() ? 0 : q->Fields(0)->AsInteger();
    });
    UpdateAlbumTrackCount(-1, -1, -1);
    // For the disc-number step only the progress goes to the window. The status callback is
    // emptied, so the text set above is not replaced through it.
    m.OnStatus = nullptr;
    m.OnProgress = [this](int position, int maximum) { m_form.ShowProgress(position, maximum); };
    m.NormalizeDiscNumbers(false, false);
    updateCommitActions();
    TExplorerHostForm* host = m_form.ExplorerHost();
    // Display mode 1 with a refresh callback is refreshed through that callback; in the other
    // cases the tree is reloaded.
    if (host && host->Explorer()->DisplayMode() == 1 && host->Explorer()->OnFileSystemRefresh) {
        RunLogged(host->Explorer()->OnFileSystemRefresh);
    } else {
        // A failed reload leaves the tree as it was.
        try {
            reloadTree();
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("rackcountneuberechnen1Click.ReloadTree"), &ex);
        }
    }
    m_form.ShowStatus(QString());
    ShowMessage(wrong == 0 ? trMain("Die Titelanzahl aller Alben war bereits richtig.")
                           : trMain("Die Titelanzahl von %1 Alben wurde berichtigt.").arg(wrong));
}

void TMainRoad::RecalcMD5()
{
    endEditing();
    std::unique_ptr<TRecalcMD5Form> dialog(CreateMmkForm<TRecalcMD5Form>(&m_form));
    dialog->exec();
}

void TMainRoad::DatabaseToolsOpened()
{
    TActionSet& set = m_form.Frame().Actions();
    const bool on = LogSwitchedOn();
    // With logging on, std::min caps the level at LOG_ERROR so that the subtraction cannot wrap.
    // Level 3 gives 3 - 3 + 1 = 1, level 1 gives 3, and level 7 is treated as 3 and gives 1. With
    // logging off the tag is 0.
    const unsigned level = CurrentLogLevel();
    // Level 3 ERROR … 0 DEBUG: Tags 1 … 4.
    const int checkedTag = !on ? 0 : int(LOG_ERROR - std::min(level, unsigned(LOG_ERROR))) + 1;
    // All five entries are written, so the old tick goes when the new one is set.
    for (int tag = 0; tag < 5; ++tag)
        set.SetChecked(QString::fromLatin1(kLogEntries[tag]), tag == checkedTag);
    m_form.SyncActions();
}

void TMainRoad::SetLogLevelEntry(int tag)
{
    // Tags 0 and 3 both choose LOG_INFO, so switching logging off also stores INFO as the level.
    const unsigned level = tag == 1 ? LOG_ERROR : tag == 2 ? LOG_WARN : tag == 4 ? LOG_DEBUG : LOG_INFO;
    SetLogSettings(tag != 0, level);
    DatabaseToolsOpened();
}

void TMainRoad::ImportCD()
{
    if (!m_form.Frame().CanExecuteAction() || !CheckAvailableRAM(50))
        return;
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (!host)
        return;
    TMP3Explorer* e = host->Explorer();
    e->EndEditNodes();
    // Player() creates the player if needed. The state has to be saved before StopPlaying below.
    Player().SavePlayerState();
    THourglass cursor;
    // Brings the player back on each return from here on, with or without a rip. Locals are
    // destroyed in reverse order, so the dialog is gone before the state is restored. The call is
    // wrapped because an exception leaving a destructor would end the program.
    struct TRestore {
        TMainRoad& road;
        ~TRestore() { RunLogged([this] { road.Player().RestorePlayerState(); }); }
    } restore{*this};
    e->BeginTrans();
    if (m_form.Frame().Hooks.StopBackgroundJobs)
        RunLogged(m_form.Frame().Hooks.StopBackgroundJobs);
    std::unique_ptr<TCDRipForm> dialog(CreateMmkForm<TCDRipForm>(&m_form));
    // Stopping forgets what was playing; the saved state is kept over it.
    const bool wasPlaying = Player().WasPlaying;
    Player().StopPlaying();
    Player().WasPlaying = wasPlaying;
    dialog->exec();
    // Without a rip the transaction opened above stays open.
    if (!dialog->RefreshRequired())
        return;
    // The transaction is ended before the view is refreshed and before the last ripped title is
    // looked up.
    e->EndTrans(true);
    updateCommitActions();
    if (e->DisplayMode() == 1 && e->OnFileSystemRefresh)
        RunLogged(e->OnFileSystemRefresh);
    else
        reloadTree();
    // A negative id means there is no title to go to.
    const int last = dialog->LastRippedTrackID();
    if (last >= 0)
        RunLogged([&] { e->GotoTrack(GetTrackFileName(last), last, true, false); });
}

void TMainRoad::RescanArchive()
{
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (host)
        host->Explorer()->EndEditNodes();
    std::unique_ptr<TRescanFolderForm> dialog(CreateMmkForm<TRescanFolderForm>(&m_form));
    if (m_player)
        m_player->StopPlaying();
    // Without an explorer the dialog still runs, just without these callbacks. They hold raw
    // pointers, which is enough because the dialog lives only until this function returns.
    if (host) {
        TMP3Explorer* e = host->Explorer();
        dialog->OnCommitPending = [e] { e->EndTrans(true); };
        dialog->OnRefreshTree = [this] { reloadTree(); };
    }
    dialog->exec();
    updateCommitActions();
    RunLogged([this] { ShowTrackCount(); });
}
