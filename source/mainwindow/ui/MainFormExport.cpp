// The main window's export of titles into a folder or onto a portable
// device: the export dialog, the drives and recent folders of the
// "Exportiere in Verzeichnis" sub-menus, and F4 repeating the last export.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "media/ui/ExportDirForm.h"
#include "sync/DirectoryExport.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

namespace {

const char* const kSender = "TMainForm";
const QString kExplorerKey = QStringLiteral("Storage\\Explorer");


// The folders are kept as one tab-separated registry string, so the list is read, changed and
// written back as a whole. Empty parts are skipped on reading, which makes a missing value an
// empty list.
void rememberFolder(const QString& folder)
{
    QStringList folders =
        RegistryReadStringDefault(kExplorerKey, QStringLiteral("LastDirectories"), QString()).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    TDirectoryExport::AddRecentFolder(folders, folder);
    RegistryWriteString(kExplorerKey, QStringLiteral("LastDirectories"), folders.join(QLatin1Char('\t')));
}

void selectSendToDirectory(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction())
        return;
    e->EndEditNodes();
    std::unique_ptr<TExportDirForm> dialog(CreateMmkForm<TExportDirForm>(&form));
    if (dialog->exec() != QDialog::Accepted)
        return;
    ExportToDirectory(form, dialog->TargetFolder(), 0);
}

} // namespace

// Runs the export in the calling thread and returns when it has ended. A blank folder or a missing
// explorer ends it before anything is stored.
void ExportToDirectory(TMainForm& form, const QString& folder, int flag)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || folder.trimmed().isEmpty())
        return;
    e->EndEditNodes();
    // Stored before the titles are gathered, so an export that finds none can still be repeated.
    // The repeat calls this function again with the same folder and option, but reads focus and
    // selection afresh: it exports what is chosen then, not the earlier titles.
    if (TMainCommands* commands = TMainCommands::Of(form))
        commands->SetMMKAction(new TMmkSendToDirectoryAction(
            folder,
            [&form](TMmkAction* a) {
                auto* action = static_cast<TMmkSendToDirectoryAction*>(a);
                ExportToDirectory(form, action->TargetFolder(), action->ExportOption());
            },
            flag));
    TDirectoryExport job;
    job.LoadOptions();
    if (TExplorerNode* n = e->Tree()->Focused(); n && n->Data)
        job.SetNode(n->Data->ID, n->Data->ArtistID, n->Data->AlbumID, e->DisplayMode() == 1);
    else
        job.SetNode(-1, -1, -1, e->DisplayMode() == 1);
    e->GetNodeFileNames(job.Titles, TrackListActive(form) ? e->List() : e->Tree());
    if (job.Titles.isEmpty())
        return;
    // Exactly one leading ampersand is dropped: "&D:\Music" becomes "D:\Music". The stored action
    // above keeps the folder as it was passed.
    QString f = folder;
    if (f.startsWith(QLatin1Char('&')))
        f.remove(0, 1);
    rememberFolder(f);

    TJobFrame& jobs = form.Frame().Jobs();
    jobs.Cancelled = false;
    // The callback holds a reference to the local job, so the button must be gone before the job
    // is destroyed.
    jobs.ShowCancelButton([&job, &jobs](QObject*) {
        jobs.Cancelled = true;
        job.Cancel();
    });
    form.SyncActions();
    // Handling events here lets a click on the cancel button arrive while the job is still
    // running.
    job.OnIdle = [] { QCoreApplication::processEvents(); };
    job.OnProgress = [&form](int position, int maximum) { form.ShowProgress(position, maximum); };
    job.OnStatus = [&form](const QString& text) { form.ShowStatus(text); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared after the job and therefore destroyed before it, on an early exit or exception too.
    struct Restore {
        TMainForm& form;
        TJobFrame& jobs;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            jobs.HideCancelButton();
            form.ShowProgress(-1, -1);
            form.SyncActions();
        }
    } restore{form, jobs};
    const bool finished = job.Run(f);
    // The arrow replaces the wait cursor for the message boxes below. One override is popped and
    // one pushed, so the single restore in the destructor still balances.
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // A run that stopped without an error text is neither logged nor shown as an error here.
    if (!finished && !job.Error.isEmpty()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("ExportToDirectory(%1): %2").arg(f, job.Error));
        ShowError(job.Error);
    }
    if (!job.Failures.isEmpty()) {
        const QString name = job.SaveFailures();
        if (!name.isEmpty())
            ShellOpen(name.toUtf8());
    }
    const QString message = job.ResultMessage();
    if (!message.isEmpty())
        ShowError(message);
}

void InstallExportActions(TMainForm& form)
{
    // All four commands share one handler. It keeps a reference to the form, which must outlive
    // it.
    for (const char* name : {"acSendToDirectory", "mnDirectory3", "mnSelectSendToDirectory", "mnSelectSendToDirectory2"})
        form.SetActionHandler(QString::fromLatin1(name), [&form] { selectSendToDirectory(form); });
}
