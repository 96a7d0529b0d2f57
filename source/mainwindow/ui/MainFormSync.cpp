// The main window's device and sync commands.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/RootForm.h"
#include "database/TagSupport.h"
#include "explorer/FileSystemView.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ui/MainForm.h"
#include "sync/ui/WizardSyncLibraryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

TMP3Explorer* Explorer(TMainForm& form)
{
    TExplorerHostForm* host = form.ExplorerHost();
    return host ? host->Explorer() : nullptr;
}

// The wizard for the library the explorer shows (else the last one carried);
// afterwards the views follow what the run may have changed in the library.
void SyncLibrary(TMainForm& form)
{
    std::unique_ptr<TWizarSyncLibraryForm> wizard(CreateMmkForm<TWizarSyncLibraryForm>(&form));
    TMP3Explorer* explorer = Explorer(form);
    const int shown = explorer ? explorer->Library() : -1;
    if (shown > 1)
        RunLogged([&] { wizard->SelectLibrary(shown); });
    bool viewRead = false;
    {
        // The file-system view reads what the run changed once, at its end.
        const TFileSystemViewUpdate viewUpdate(explorer);
        viewRead = viewUpdate.Active();
        wizard->exec();
    }
    const bool libraryChanged =
        wizard->cBacksync->currentIndex() > 0 || wizard->cImportNew->isChecked() || wizard->filesImported();
    wizard.reset();
    if (libraryChanged && !viewRead && (explorer = Explorer(form)))
        explorer->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

} // namespace

int SyncLibraryCount()
{
    TTagList libraries;
    RunLogged([&] { TTagSupport::GetTagList(true, false, libraries); });
    return int(std::count_if(libraries.cbegin(), libraries.cend(), [](const TTagEntry& t) { return t.Id != 1; }));
}

void InstallSyncActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acSyncLibrary"), [&form] { SyncLibrary(form); });
}
