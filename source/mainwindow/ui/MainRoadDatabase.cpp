#include <QCoreApplication>
// The main window's whole-library tools: reorganisation, the collection's
#include <QCoreApplication>
// base path, resetting every setting, the albums' track counts, the MD5
#include <QCoreApplication>
// sums, the logging entries of "Datenbank-Tools", the CD import and the
#include <QCoreApplication>
// rescan of the music archive.
#include <QCoreApplication>
#include "mainwindow/ui/MainRoad.h"
#include <QCoreApplication>

#include <QCoreApplication>
#include "analysis/ui/RecalcMD5Form.h"
#include <QCoreApplication>
#include "core/Logging.h"
#include <QCoreApplication>
#include "core/ProgramState.h"
#include <QCoreApplication>
#include "core/ui/WindowHelpers.h"
#include <QCoreApplication>
#include "database/DatabaseFile.h"
#include <QCoreApplication>
#include "database/Settings.h"
#include <QCoreApplication>
#include "database/ui/ThreadedDBToolsForm.h"
#include <QCoreApplication>
#include "explorer/MP3Explorer.h"
#include <QCoreApplication>
#include "explorer/ui/ExplorerHostForm.h"
#include <QCoreApplication>
#include "import/Merge.h"
#include <QCoreApplication>
#include "maintenance/ui/RescanFolderForm.h"
#include <QCoreApplication>
#include "media/ui/CDRipForm.h"
#include <QCoreApplication>
#include "core/SystemUtils.h"
#include <QCoreApplication>
#include "database/RowQueries.h"
#include <QCoreApplication>
#include "mainwindow/MainFrame.h"
#include <QCoreApplication>
#include "mainwindow/ui/MainForm.h"
#include <QCoreApplication>
#include "player/ui/ChangeLibPathForm.h"
#include <QCoreApplication>

#include <QCoreApplication>
#include <memory>
#include <QCoreApplication>

#include <QCoreApplication>
namespace {
#include <QCoreApplication>

#include <QCoreApplication>
const char* const kSender = "TMainForm";
#include <QCoreApplication>

#include <QCoreApplication>
QString trMain(const char* text) { return QCoreApplication::translate("TMainForm", text); }
#include <QCoreApplication>

#include <QCoreApplication>
// The logging entries by their Tags: off, ERROR, WARN, INFO, DEBUG.
#include <QCoreApplication>
const char* const kLogEntries[] = {"mnLogOff", "mnLogError", "mnLogWarn", "mnLogInfo", "mnLogDebug"};
#include <QCoreApplication>

#include <QCoreApplication>
} // namespace
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::installDatabaseTools()
#include <QCoreApplication>
{
#include <QCoreApplication>
    TMainForm& f = m_form;
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("acReorgDatabase"), [this] { ReorganizeDatabase(); });
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("acChangeLibPath"), [this] { ChangeLibPath(); });
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("acClearRegistry"), [this] { ClearAllSettings(); });
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("rackcountneuberechnen1"), [this] { RecountAlbumTracks(); });
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("MD5Summeneuberechnen1"), [this] { RecalcMD5(); });
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("acImportCD"), [this] { ImportCD(); });
#include <QCoreApplication>
    f.SetActionHandler(QStringLiteral("Rescanfolderbeta1"), [this] { RescanArchive(); });
#include <QCoreApplication>
    for (int tag = 0; tag < 5; ++tag)
#include <QCoreApplication>
        f.SetActionHandler(QString::fromLatin1(kLogEntries[tag]), [this, tag] { SetLogLevelEntry(tag); });
#include <QCoreApplication>
    f.SetMenuOpener(QStringLiteral("mnDatabaseTools"), [this] { DatabaseToolsOpened(); });
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::endEditing()
#include <QCoreApplication>
{
#include <QCoreApplication>
    if (TExplorerHostForm* host = m_form.ExplorerHost())
#include <QCoreApplication>
        host->Explorer()->EndEditNodes();
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::ReorganizeDatabase()
#include <QCoreApplication>
{
#include <QCoreApplication>
    if (!m_form.Frame().CanExecuteAction())
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    endEditing();
#include <QCoreApplication>
    if (m_form.Frame().Hooks.StopBackgroundJobs)
#include <QCoreApplication>
        RunLogged(m_form.Frame().Hooks.StopBackgroundJobs);
#include <QCoreApplication>
    if (m_player)
#include <QCoreApplication>
        m_player->StopPlaying();
#include <QCoreApplication>
    // Closes the main connection for the run and opens it again; nothing is
#include <QCoreApplication>
    // refreshed afterwards.
#include <QCoreApplication>
    TThreadedDBToolsForm::ReorganizeDatabaseFull(&m_form);
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::ChangeLibPath()
#include <QCoreApplication>
{
#include <QCoreApplication>
    if (!m_form.Frame().CanExecuteAction())
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    TExplorerHostForm* host = m_form.ExplorerHost();
#include <QCoreApplication>
    if (!host)
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    TMP3Explorer* e = host->Explorer();
#include <QCoreApplication>
    e->CheckBeginTrans();
#include <QCoreApplication>
    e->EndEditNodes();
#include <QCoreApplication>
    {
#include <QCoreApplication>
        std::unique_ptr<TChangeLibPathForm> dialog(CreateMmkForm<TChangeLibPathForm>(&m_form));
#include <QCoreApplication>
        dialog->exec();
#include <QCoreApplication>
    }
#include <QCoreApplication>
    e->EndTrans(true);
#include <QCoreApplication>
    reloadTree();
#include <QCoreApplication>
    updateCommitActions();
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::ClearAllSettings()
#include <QCoreApplication>
{
#include <QCoreApplication>
    if (!m_form.Frame().CanExecuteAction())
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    endEditing();
#include <QCoreApplication>
    if (!ResetAllSettings())
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    // The defaults stay: the window writes nothing back when it closes.
#include <QCoreApplication>
    m_form.Frame().SaveSettingsOnExit = false;
#include <QCoreApplication>
    TerminateApplication();
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::RecountAlbumTracks()
#include <QCoreApplication>
{
#include <QCoreApplication>
    THourglass cursor;
#include <QCoreApplication>
    TMerge& m = merge();
#include <QCoreApplication>
    const auto status = m.OnStatus;
#include <QCoreApplication>
    const auto progress = m.OnProgress;
#include <QCoreApplication>
    struct TRestore {
#include <QCoreApplication>
        TMerge& m;
#include <QCoreApplication>
        std::function<void(const QString&)> status;
#include <QCoreApplication>
        std::function<void(int, int)> progress;
#include <QCoreApplication>
        ~TRestore()
#include <QCoreApplication>
        {
#include <QCoreApplication>
            m.OnStatus = status;
#include <QCoreApplication>
            m.OnProgress = progress;
#include <QCoreApplication>
        }
#include <QCoreApplication>
    } restore{m, status, progress};
#include <QCoreApplication>
    m_form.ShowStatus(trMain("Alben werden aktualisiert..."));
#include <QCoreApplication>
    UpdateAlbumTrackCount(-1, -1, -1);
#include <QCoreApplication>
    m.OnStatus = nullptr;
#include <QCoreApplication>
    m.OnProgress = [this](int position, int maximum) { m_form.ShowProgress(position, maximum); };
#include <QCoreApplication>
    m.NormalizeDiscNumbers(false, false);
#include <QCoreApplication>
    updateCommitActions();
#include <QCoreApplication>
    TExplorerHostForm* host = m_form.ExplorerHost();
#include <QCoreApplication>
    if (host && host->Explorer()->DisplayMode() == 1 && host->Explorer()->OnFileSystemRefresh) {
#include <QCoreApplication>
        RunLogged(host->Explorer()->OnFileSystemRefresh);
#include <QCoreApplication>
    } else {
#include <QCoreApplication>
        // A failed reload leaves the tree as it was.
#include <QCoreApplication>
        try {
#include <QCoreApplication>
            reloadTree();
#include <QCoreApplication>
        } catch (const std::exception& ex) {
#include <QCoreApplication>
            LogException(kSender, QStringLiteral("rackcountneuberechnen1Click.ReloadTree"), &ex);
#include <QCoreApplication>
        }
#include <QCoreApplication>
    }
#include <QCoreApplication>
    m_form.ShowStatus(QString());
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::RecalcMD5()
#include <QCoreApplication>
{
#include <QCoreApplication>
    endEditing();
#include <QCoreApplication>
    std::unique_ptr<TRecalcMD5Form> dialog(CreateMmkForm<TRecalcMD5Form>(&m_form));
#include <QCoreApplication>
    dialog->exec();
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::DatabaseToolsOpened()
#include <QCoreApplication>
{
#include <QCoreApplication>
    TActionSet& set = m_form.Frame().Actions();
#include <QCoreApplication>
    const bool on = LogSwitchedOn();
#include <QCoreApplication>
    const unsigned level = CurrentLogLevel();
#include <QCoreApplication>
    // Level 3 ERROR … 0 DEBUG: Tags 1 … 4.
#include <QCoreApplication>
    const int checkedTag = !on ? 0 : int(LOG_ERROR - std::min(level, unsigned(LOG_ERROR))) + 1;
#include <QCoreApplication>
    for (int tag = 0; tag < 5; ++tag)
#include <QCoreApplication>
        set.SetChecked(QString::fromLatin1(kLogEntries[tag]), tag == checkedTag);
#include <QCoreApplication>
    m_form.SyncActions();
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::SetLogLevelEntry(int tag)
#include <QCoreApplication>
{
#include <QCoreApplication>
    const unsigned level = tag == 1 ? LOG_ERROR : tag == 2 ? LOG_WARN : tag == 4 ? LOG_DEBUG : LOG_INFO;
#include <QCoreApplication>
    SetLogSettings(tag != 0, level);
#include <QCoreApplication>
    DatabaseToolsOpened();
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::ImportCD()
#include <QCoreApplication>
{
#include <QCoreApplication>
    if (!m_form.Frame().CanExecuteAction() || !CheckAvailableRAM(50))
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    TExplorerHostForm* host = m_form.ExplorerHost();
#include <QCoreApplication>
    if (!host)
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    TMP3Explorer* e = host->Explorer();
#include <QCoreApplication>
    e->EndEditNodes();
#include <QCoreApplication>
    Player().SavePlayerState();
#include <QCoreApplication>
    THourglass cursor;
#include <QCoreApplication>
    struct TRestore {
#include <QCoreApplication>
        TMainRoad& road;
#include <QCoreApplication>
        ~TRestore() { RunLogged([this] { road.Player().RestorePlayerState(); }); }
#include <QCoreApplication>
    } restore{*this};
#include <QCoreApplication>
    e->BeginTrans();
#include <QCoreApplication>
    if (m_form.Frame().Hooks.StopBackgroundJobs)
#include <QCoreApplication>
        RunLogged(m_form.Frame().Hooks.StopBackgroundJobs);
#include <QCoreApplication>
    std::unique_ptr<TCDRipForm> dialog(CreateMmkForm<TCDRipForm>(&m_form));
#include <QCoreApplication>
    // Stopping forgets what was playing; the saved state is kept over it.
#include <QCoreApplication>
    const bool wasPlaying = Player().WasPlaying;
#include <QCoreApplication>
    Player().StopPlaying();
#include <QCoreApplication>
    Player().WasPlaying = wasPlaying;
#include <QCoreApplication>
    dialog->exec();
#include <QCoreApplication>
    // Without a rip the transaction opened above stays open.
#include <QCoreApplication>
    if (!dialog->RefreshRequired())
#include <QCoreApplication>
        return;
#include <QCoreApplication>
    e->EndTrans(true);
#include <QCoreApplication>
    updateCommitActions();
#include <QCoreApplication>
    if (e->DisplayMode() == 1 && e->OnFileSystemRefresh)
#include <QCoreApplication>
        RunLogged(e->OnFileSystemRefresh);
#include <QCoreApplication>
    else
#include <QCoreApplication>
        reloadTree();
#include <QCoreApplication>
    const int last = dialog->LastRippedTrackID();
#include <QCoreApplication>
    if (last >= 0)
#include <QCoreApplication>
        RunLogged([&] { e->GotoTrack(GetTrackFileName(last), last, true, false); });
#include <QCoreApplication>
}
#include <QCoreApplication>

#include <QCoreApplication>
void TMainRoad::RescanArchive()
#include <QCoreApplication>
{
#include <QCoreApplication>
    TExplorerHostForm* host = m_form.ExplorerHost();
#include <QCoreApplication>
    if (host)
#include <QCoreApplication>
        host->Explorer()->EndEditNodes();
#include <QCoreApplication>
    std::unique_ptr<TRescanFolderForm> dialog(CreateMmkForm<TRescanFolderForm>(&m_form));
#include <QCoreApplication>
    if (m_player)
#include <QCoreApplication>
        m_player->StopPlaying();
#include <QCoreApplication>
    if (host) {
#include <QCoreApplication>
        TMP3Explorer* e = host->Explorer();
#include <QCoreApplication>
        dialog->OnCommitPending = [e] { e->EndTrans(true); };
#include <QCoreApplication>
        dialog->OnRefreshTree = [this] { reloadTree(); };
#include <QCoreApplication>
    }
#include <QCoreApplication>
    dialog->exec();
#include <QCoreApplication>
    updateCommitActions();
#include <QCoreApplication>
    RunLogged([this] { ShowTrackCount(); });
#include <QCoreApplication>
}
