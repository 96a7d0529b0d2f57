// The main window's library-to-disk commands: the search for moved, new or
// changed files with its options dialog and result window.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/RootForm.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/ui/CompareArchiveOptionsForm.h"
#include "maintenance/ui/CompareArchiveResultForm.h"
#include "maintenance/ui/ConfigWatchDirectoriesForm.h"
#include "maintenance/WatchDirectory.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "mainwindow/ui/MainForm.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace {

void SearchNewMissingFiles(TMainForm& form)
{
    // The comparison may outlive the options dialog (run in the background):
    // it frees itself after its result window.
    auto* compare = new TCompareArchive(QString(), [&form](int p, int m) { form.ShowProgress(p, m); },
                                        [&form](const QString& t) { form.ShowStatus(t); }, nullptr);
    compare->OnFinished = [&form](TCompareArchive* c) {
        QMetaObject::invokeMethod(
            &form,
            [&form, c]() {
                std::unique_ptr<TCompareArchive> owned(c);
                if (c->Cancelled() || (c->NewFiles.isEmpty() && c->MissingFiles.isEmpty() && c->ChangedFiles.isEmpty()))
                    return;
                auto* r = CreateMmkForm<TCompareArchiveResultForm>(&form);
                r->SetNewFiles(c->NewFiles);
                r->SetMissingFiles(c->MissingFiles);
                r->SetChangedFiles(c->ChangedFiles);
                r->exec();
                const bool refresh = r->RefreshNeeded();
                delete r;
                if (refresh)
                    form.ShowStatus(QString());
            },
            Qt::QueuedConnection);
    };
    auto* dlg = CreateMmkForm<TCompareArchiveOptionsForm>(&form);
    dlg->SetCompareArchive(compare);
    dlg->exec();
    const bool cancelled = dlg->Cancelled();
    const bool started = compare->ScanThread() != nullptr || compare->IsFinished();
    delete dlg;
    if (cancelled || !started) {
        compare->OnFinished = nullptr;
        delete compare;
    }
}

void ConfigureWatchDirectories(TMainForm& form)
{
    TSettings* settings = TMerge::EngineSettings();
    QStringList dirs;
    settings->LoadWatchDirs(dirs);
    std::unique_ptr<TConfigWatchDirectoriesForm> dlg(CreateMmkForm<TConfigWatchDirectoriesForm>(&form));
    dlg->SetDirectories(dirs);
    dlg->cWatchActive->setChecked(settings->Enabled);
    if (dlg->exec() != QDialog::Accepted)
        return;
    dlg->GetDirectories(dirs);
    settings->Enabled = dlg->cWatchActive->isChecked();
    settings->SaveWatchDirs(dirs);
    // The worker outlives any window: it reports only while the window lives
    // (its calls come on the main thread).
    RestartWatchDirectories([f = QPointer<TMainForm>(&form)](int p, int m) {
        if (f)
            f->ShowProgress(p, m);
    });
}

} // namespace

void InstallDiskActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acSearchNewMissingFiles"), [&form] { RunLogged([&] { SearchNewMissingFiles(form); }); });
    form.SetActionHandler(QStringLiteral("acWatchDirectories"), [&form] { RunLogged([&] { ConfigureWatchDirectories(form); }); });
}
