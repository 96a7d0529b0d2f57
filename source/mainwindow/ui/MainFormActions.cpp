// The handlers of the main window's commands, installed area by area.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerView.h"
#include "import/ui/ReportBrowserForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "mainwindow/ui/MainForm.h"

#include <QApplication>

// Ties command names to the code that runs for them. installActionHandlers lets each area register
// its functions through SetActionHandler, which keeps them by name in m_handlers for the time the
// command fires. The free functions serve such handlers with the explorer, the focus state and the
// closing of an edit. MainExplorer gives null while the window has no explorer host, so callers
// test the result before they use it.
TMP3Explorer* MainExplorer(TMainForm& form) { return form.ExplorerHost() ? form.ExplorerHost()->Explorer() : nullptr; }

void KeepEditOfWrittenFiles(TMP3Explorer* explorer)
{
    // An open explorer transaction is ended through the explorer; otherwise the global connection
    // commits, but only at savepoint depth 0, so a commit never cuts into an outer savepoint. A
    // standard exception is logged and shown here and does not reach the caller.
    try {
        if (explorer && explorer->InTransaction())
            explorer->EndTrans(true);
        else if (GlobalConnection && GlobalConnection->SavepointDepth == 0)
            GlobalConnection->CommitTrans();
    } catch (const std::exception& e) {
        LogException("TMainForm", QStringLiteral("KeepEditOfWrittenFiles"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}

bool TrackListActive(TMainForm& form)
{
    TExplorerHostForm* host = form.ExplorerHost();
    // Focus is read at the moment of the call, so ask before a dialog opens and takes it. A child
    // of the list, such as an editor inside it, counts as the list.
    QWidget* focus = QApplication::focusWidget();
    return host && focus && (focus == host->ListView() || host->ListView()->isAncestorOf(focus));
}

void TMainForm::SetActionHandler(const QString& name, std::function<void()> handler)
{
    // An empty function removes the entry, so HasActionHandler then answers false.
    if (handler)
        m_handlers.insert(name, std::move(handler));
    else
        m_handlers.remove(name);
}

void TMainForm::installActionHandlers()
{
    // Order matters where two areas use one name: the later one replaces the earlier, and can wrap
    // only what is already installed.
    InstallImportActions(*this);
    InstallPropertyActions(*this);
    InstallBatchDialogActions(*this);
    InstallListActions(*this);
    InstallDiskActions(*this);
    InstallSyncActions(*this);
    InstallCommandActions(*this);
    InstallSearchPanelActions(*this);
    InstallViewActions(*this);
    InstallQuickSearchActions(*this);
    InstallArtistActions(*this);
    InstallExportActions(*this);
    InstallListExportActions(*this);
    InstallTrayActions(*this);
    InstallCDBurnActions(*this);
    InstallPictureActions(*this);
    InstallCoverActions(*this);
    InstallCleanUpActions(*this);
    InstallStatusBackupActions(*this);
    InstallAnalysisActions(*this);
    InstallFingerprintActions(*this);
    InstallAlbumJobActions(*this);
    InstallMBSyncActions(*this);
    InstallLyricsActions(*this);
    InstallLibraryActions(*this);
    InstallDuplicateActions(*this);
    InstallAudioActions(*this);
    InstallReviewActions(*this);
    InstallITunesActions(*this);
    InstallTagDialogActions(*this);
    InstallOpenWithActions(*this);
    InstallVideoActions(*this);
    InstallPlayerActions(*this);
    InstallResearchActions(*this);
    InstallSettingsActions(*this);
    InstallCustomiseActions(*this);
    InstallExternalToolsMenus(*this);
    InstallSupportActions(*this);
}

TMainRoad& TMainForm::Road()
{
    if (!m_road)
        m_road = new TMainRoad(*this);
    return *m_road;
}

void InstallImportActions(TMainForm& form)
{
    // Import, commit, rollback, undo, the database actions and the player
    // calls live with the window's main road.
    form.Road().Install();
    form.SetActionHandler(QStringLiteral("mnReports"), [&form] { ShowReportBrowser(&form); });
    form.SetActionHandler(QStringLiteral("acRefreshTree"), [&form] {
        // The host is looked up at each firing, not captured at installation.
        if (TExplorerHostForm* host = form.ExplorerHost())
            host->Explorer()->RefreshTree();
    });
}
