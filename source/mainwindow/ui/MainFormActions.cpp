// The handlers of the main window's commands, installed area by area.
#include "mainwindow/ui/MainActionHandlers.h"

#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/MP3Explorer.h"
#include "import/ui/ReportBrowserForm.h"
#include "import/ui/WizardCommitForm.h"
#include "import/ui/WizardImportForm.h"
#include "mainwindow/ui/MainForm.h"

void TMainForm::SetActionHandler(const QString& name, std::function<void()> handler)
{
    if (handler)
        m_handlers.insert(name, std::move(handler));
    else
        m_handlers.remove(name);
}

void TMainForm::installActionHandlers()
{
    InstallImportActions(*this);
    InstallPropertyActions(*this);
    InstallListActions(*this);
    InstallDiskActions(*this);
    InstallSyncActions(*this);
    InstallSearchPanelActions(*this);
}

void InstallImportActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acExecuteImport"), [&form] { ShowImportWizard(&form); });
    form.SetActionHandler(QStringLiteral("acCommit"), [&form] { ShowCommitWizard(&form); });
    form.SetActionHandler(QStringLiteral("acCommitSelectedOnly"), [&form] {
        TExplorerHostForm* host = form.ExplorerHost();
        if (!host)
            return;
        QList<int> ids;
        host->Explorer()->GetSelectedIDs(ids, idPreviewTrack);
        if (!ids.isEmpty())
            ShowCommitWizard(&form, &ids);
    });
    form.SetActionHandler(QStringLiteral("mnReports"), [&form] { ShowReportBrowser(&form); });
    form.SetActionHandler(QStringLiteral("acRefreshTree"), [&form] {
        if (TExplorerHostForm* host = form.ExplorerHost())
            host->Explorer()->RefreshTree();
    });
}
