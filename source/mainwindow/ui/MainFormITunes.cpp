// The main window's iTunes import commands: the import wizard over the
// iTunes library XML file or over iTunes itself.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Language.h"
#include "core/MainMessages.h"
#include "core/Logging.h"
#include "core/ProcessStatus.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "mainwindow/ui/MainSearchPanels.h"
#include "explorer/ui/FileSystemViewPanel.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesMainWindowOptions.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "import/ui/WizardCommitForm.h"
#include "sync/ui/ITunesCreatePlaylistsForm.h"
#include "sync/ui/ITunesExportForm.h"
#include "sync/ui/ITunesImportPlaylistForm.h"
#include "sync/ui/ITunesQuickSyncForm.h"
#include "sync/ui/ITunesRestorePlaylistsForm.h"
#include "sync/ui/WizardImportITunesForm.h"

#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QFileInfo>

#include <memory>

namespace {

// Connects the window's iTunes commands to their handlers and carries each one out as a modal
// sequence. Commands that import, export or touch playlists first pass the frame's gate and the
// memory check, then end node editing so that no half-typed entry is open while a dialog runs.
// Work goes through a TiTunesAccess object or a dialog, which is freed before the commit actions
// are recalculated. InstallITunesActions must run once the form exists; explorer, frame and road
// are looked up only when a command runs.
const TTranslator Tr("TMainForm");

// The iTunes library XML file to import: the file dialog starts at the file
// chosen last; a file larger than half of the free memory is refused.
// Empty when cancelled or refused.
QString ChooseITunesLibraryFile()
{
    // The remembered path serves twice: its folder opens the dialog and the full path preselects
    // the file.
    const QString last = TITunesLibraryFileOptions::Load().LibraryFile;
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Folder = QFileInfo(last).path();
    q.FileName = last;
    q.Filter = Tr("iTunes Media Library") + QStringLiteral(" (*.xml);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    const QStringList chosen = ChooseFiles(q);
    if (chosen.isEmpty())
        return QString();
    const QFileInfo fi(chosen.first());
    // A path that is no existing regular file ends like a cancel, without a message and without
    // replacing the remembered choice.
    if (!fi.isFile())
        return QString();
    // Saved before the memory test, so a file refused below is still the one the dialog offers
    // next time.
    TITunesLibraryFileOptions chosenFile;
    chosenFile.LibraryFile = fi.filePath();
    chosenFile.Save();
    double total = 0, available = 0;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    // Sizes are compared in MB. A 600 MB file counts as 1200 and is refused with 1000 MB free; a
    // 500 MB file counts as 1000, which is not greater, and passes. When the free memory is
    // reported as 0 the test is skipped, as otherwise every non-empty file would be refused.
    if (available > 0 && 2.0 * double(fi.size()) / 1048576.0 > available) {
        ShowError(Tr("Nicht genügend freier Arbeitsspeicher vorhanden.\r\nBitte starten Sie Melomark neu und beenden Sie ggf. nicht "
                     "benötigte Programme."));
        return QString();
    }
    return fi.filePath();
}

// With automation the wizard works on iTunes itself and no file is asked for; without it, on the
// chosen XML file. Once the wizard stage is reached, the window is brought up to date whether the
// import returns or throws, and an exception still reaches the caller.
void ImportFromITunes(TMainForm& form, bool automation)
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    QString xml;
    if (!automation) {
        // The question appears only while the process runs, and any answer but Yes leaves before a
        // file is asked for.
        if (TProcessStatusAPI::IsProcessRunning(QStringLiteral("iTunes.exe")) &&
            MessageBoxQuestion(Tr("iTunes wird noch ausgeführt. Es wird empfohlen, iTunes vor dem Import zu beenden.") +
                                   QStringLiteral("\r\n\r\n") + Tr("Möchten Sie den Import trotzdem starten?"),
                               TQuestionKind::Confirmation, {qbYes, qbNo}) != qbYes)
            return;
        xml = ChooseITunesLibraryFile();
        if (xml.isEmpty())
            return;
    }
    // Jobs are stopped only after the last point where the user can back out, so a cancelled file
    // dialog leaves them running. The hook is tested because it may be unset.
    if (form.Frame().Hooks.StopBackgroundJobs)
        form.Frame().Hooks.StopBackgroundJobs();
    // Editing ends before the transaction does, so the wizard starts with neither of them open in
    // the explorer.
    if (TExplorerHostForm* host = form.ExplorerHost()) {
        host->Explorer()->EndEditNodes();
        host->Explorer()->EndTrans(true);
    }
    // Shared by the normal and the failing path. The commit comes first, so that the tree, the
    // track count and the commit actions are refreshed from the committed state.
    auto after = [&form] {
        if (GlobalConnection)
            RunLogged([] { GlobalConnection->CommitTrans(); });
        if (TExplorerHostForm* host = form.ExplorerHost())
            RunLogged([host] { host->Explorer()->RefreshTree(-1, -1, -1, QString(), QString(), true); });
        RunLogged([&form] { form.Road().ShowTrackCount(); });
        RunLogged([&form] { form.Frame().UpdateCommitActions(LibraryCommitCounts()); });
        form.SyncActions();
    };
    try {
        // Declared before the wizard, which gets only the raw pointer: locals are destroyed in
        // reverse order, so the access object outlives the wizard even when exec throws.
        const auto access = std::make_unique<TiTunesAccess>();
        std::unique_ptr<TWizardImportiTunesForm> wizard(
            CreateMmkForm<TWizardImportiTunesForm>(&form, QCoreApplication::translate("TWizardImportForm", "Musikimport")));
        wizard->SetITunesAccess(access.get());
        if (automation)
            wizard->SetUseITunesCOM(true);
        else
            wizard->SetLibraryXmlFile(xml);
        wizard->exec();
        // Frees the wizard while the access object still exists. Both are gone when the refresh
        // below starts; on the failing path, unwinding has done the same before the catch block is
        // entered.
        wizard.reset();
    } catch (...) {
        after();
        throw;
    }
    after();
}

// Groups digits the way the program's language does: 1234 becomes "1,234" for ENU and "1.234" for
// every other language.
QString Count(int n)
{
    const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
    return locale.toString(qint64(n));
}

// Only the ratings of the XML library file into the library's titles: no
// title is added. The changes wait in the explorer's transaction.
void ImportITunesRatings(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    TExplorerHostForm* host = form.ExplorerHost();
    // The explorer is optional here: without a host the import still runs, just without the
    // explorer's transaction around it.
    if (host)
        host->Explorer()->EndEditNodes();
    const QString xml = ChooseITunesLibraryFile();
    if (xml.isEmpty())
        return;
    // Opened only after a file was chosen, so a cancelled dialog leaves no transaction behind. The
    // guard below closes it.
    if (host)
        host->Explorer()->BeginTrans();
    TJobFrame& jobs = form.Frame().Jobs();
    auto access = std::make_unique<TiTunesAccess>();
    // The cancel handler needs a plain pointer because the unique_ptr keeps the ownership. It is
    // valid only until access is reset, so the button has to disappear before that.
    TiTunesAccess* running = access.get();
    jobs.ShowCancelButton([running, &jobs](QObject*) {
        running->Cancel();
        // Hides the button after the first click, so cancelling is requested once per run.
        jobs.HideCancelButton();
    });
    form.SyncActions();
    // "Only the ratings", as the entry says: names, numbers and play counts stay.
    access->ImportNewTracks = false;
    access->SyncRating = true;
    access->SyncArtist = access->SyncAlbum = access->SyncTitle = access->SyncGenre = false;
    access->SyncTrackNumber = access->SyncComposer = access->SyncCompilation = access->SyncPlayCount = false;
    access->SetOnProgress([&form](int position, int maximum) { form.ShowProgress(position, maximum); });
    access->SetOnStatus([&form](const QString& text) { form.ShowStatus(text); });
    // Cleanup for every way out from here on: a failed load, an exception or the normal end. It is
    // declared after access and is therefore destroyed first, while access still holds its object.
    // As it lives to the end of the function, the transaction stays open until the closing
    // question is answered.
    struct End {
        TMainForm& form;
        TExplorerHostForm* host;
        // A reference to the unique_ptr itself, so that the destructor can free the object at the
        // right step instead of leaving it to the end of the scope.
        std::unique_ptr<TiTunesAccess>& access;
        ~End()
        {
            // Must come before access.reset(): the button's handler holds a raw pointer to that
            // object.
            form.Frame().Jobs().HideCancelButton();
            form.ShowProgress(-1, -1);
            if (host)
                RunLogged([this] { host->Explorer()->EndTrans(true); });
            // Freed before the commit actions are updated; its progress and status callbacks,
            // which refer to the form, go with it.
            access.reset();
            RunLogged([this] { form.Frame().UpdateCommitActions(LibraryCommitCounts()); });
            form.SyncActions();
            PostMainMessage(WM_REFRESHLIST, 0, 0);
        }
    } end{form, host, access};
    // A file that cannot be loaded ends the command without a summary; the guard still closes the
    // transaction and hides the button.
    if (!access->LoadLibraryXML(xml))
        return;
    access->ImportLibrary();
    // The three counts are passed to one arg call, which fills %1 to %3 in a single pass. They are
    // already formatted text, so 1234 updated titles read "1.234" in German.
    const QString summary = Tr("Import beendet.\r\n\r\n%1 Titel aktualisiert,\r\n%2 Titel unverändert,\r\n%3 Datei(en) nicht gefunden.")
                                .arg(Count(access->UpdatedCount), Count(access->UnchangedCount), Count(access->FailedCount));
    if (MessageBoxQuestion(summary + QStringLiteral("\r\n\r\n") + Tr("Möchten Sie die Protokolldatei anzeigen?"), TQuestionKind::Information,
                           {qbYes, qbNo})
        == qbYes) {
        const QString log = TiTunesAccess::ITunesLogFileName();
        if (!ShellOpen(QFile::encodeName(log)))
            ShowError(Tr("Die Protokolldatei kann nicht geöffnet werden: %1").arg(log));
    }
}

// The export dialog through automation (xmlFile empty) or into the XML file.
void ExportToITunes(TMainForm& form, bool automation)
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    TExplorerHostForm* host = form.ExplorerHost();
    // Unlike the imports, the export cannot go on without an explorer, since the dialog takes it
    // as its source.
    if (!host)
        return;
    host->Explorer()->EndEditNodes();
    QString xml;
    if (automation) {
        // Only the automation way asks about titles still in preview; with a count of 0 the
        // question is skipped.
        if (GetNumberOfUncommittedTracks(true) > 0
            && MessageBoxQuestion(Tr("Es befinden sich noch Titel im Vorschaumodus. Es wird empfohlen, die Titel vor dem Export nach iTunes zu "
                                     "übernehmen.")
                                      + QStringLiteral("\r\n\r\n") + Tr("Möchten Sie den Export trotzdem starten?"),
                                  TQuestionKind::Confirmation, {qbYes, qbNo})
                   != qbYes)
            return;
    } else {
        // The XML way asks about a running iTunes instead, then needs a file, and stops the
        // background jobs only when both steps are passed.
        if (TProcessStatusAPI::IsProcessRunning(QStringLiteral("iTunes.exe"))
            && MessageBoxQuestion(Tr("iTunes wird noch ausgeführt. Es wird empfohlen, iTunes vor dem Export zu beenden.")
                                      + QStringLiteral("\r\n\r\n") + Tr("Möchten Sie den Export trotzdem starten?"),
                                  TQuestionKind::Confirmation, {qbYes, qbNo})
                   != qbYes)
            return;
        xml = ChooseITunesLibraryFile();
        if (xml.isEmpty())
            return;
        if (form.Frame().Hooks.StopBackgroundJobs)
            form.Frame().Hooks.StopBackgroundJobs();
    }
    std::unique_ptr<TITunesExportForm> dialog(CreateMmkForm<TITunesExportForm>(&form));
    dialog->SetExplorer(host->Explorer());
    // For automation the dialog keeps the mode it was created with; only the XML way switches it
    // and hands over the file name.
    if (!automation) {
        dialog->SetCOMMode(false);
        dialog->XMLFileName = xml;
    }
    dialog->exec();
    dialog.reset();
    RunLogged([&form] { form.Frame().UpdateCommitActions(LibraryCommitCounts()); });
    form.SyncActions();
}

// What iTunes has and the library lacks, and the iTunes tracks whose files are gone.
void QuickSyncWithITunes(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    TExplorerHostForm* host = form.ExplorerHost();
    if (!host)
        return;
    host->Explorer()->EndEditNodes();
    std::unique_ptr<TITunesQuickSyncForm> dialog(CreateMmkForm<TITunesQuickSyncForm>(&form));
    dialog->SetExplorer(host->Explorer());
    dialog->exec();
    // Both results are copied out first because the dialog is freed on the next line, before the
    // review or the refresh starts.
    const bool duplicates = dialog->HasDuplicates(), changed = dialog->LibraryChanged();
    dialog.reset();
    if (duplicates
        && MessageBoxQuestion(Tr("Beim Importieren der fehlenden Titeln wurden doppelte Titel erkannt.\r\nMöchten Sie die Dubletten jetzt "
                                 "überprüfen?\r\n\r\nSie könnne die Dubletten auch später über das Menü\r\n\"Extras > Dubletten des "
                                 "letzten Imports übprüfen\" kontrollieren."),
                              TQuestionKind::Confirmation, {qbYes, qbNo})
               == qbYes)
        if (const auto review = form.ActionHandler(QStringLiteral("acCleanup")))
            RunLogged(review);
    RunLogged([&form] { form.Frame().UpdateCommitActions(LibraryCommitCounts()); });
    // The tree is rebuilt only if the dialog reported a change, whatever the answer about
    // duplicates was.
    if (changed)
        RunLogged([host] { host->Explorer()->RefreshTree(-1, -1, -1, QString(), QString(), true); });
    form.SyncActions();
}

// The computer whose iTunes automation serves: only a computer name.
void SetITunesHost()
{
    const QString loopback = QStringLiteral("localhost");
    TITunesHostOptions o = TITunesHostOptions::Load();
    QString host = o.Host.trimmed();
    if (host.isEmpty())
        host = loopback;
    if (!InputQuery(Tr("iTunes Host einstellen"), Tr("Bitten geben Sie den Hostnamen für iTunes an:"), host))
        return;
    host = host.trimmed();
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('\\')) || host.contains(QLatin1Char(':'))) {
        ShowError(Tr("Bitte geben Sie nur den Computernamen ein.\r\nDie Verwendung von \\ oder / ist nicht zulässig."));
        return;
    }
    if (host.compare(loopback, Qt::CaseInsensitive) == 0)
        host.clear();
    o.Host = host;
    o.Save();
}

// The folder the tree's focused node stands for: its folder in the
// file-system view, the library folder's place below the target folder
// otherwise; empty for any other node.
QString FocusedNodeFolder(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    QString folder;
    if (e && e->DisplayMode() == 1) {
        const TMainSearchPanels* panels = SearchPanels(form);
        const TFileSystemViewPanel* view = panels ? panels->FileSystemPanel() : nullptr;
        folder = view ? view->CurrentFolder() : QString();
        return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
    TExplorerNode* n = e ? e->Tree()->Focused() : nullptr;
    const TNodeData* d = n && n->Data ? n->Data.get() : nullptr;
    if (!d)
        return QString();
    if (d->IsFolder && TMerge::EngineSettings())
        folder = QDir(TMerge::EngineSettings()->TargetDir).filePath(TMerge::GetFolderPath(d->ID));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The playlist dialogs: a folder tree (or a tree of playlist files) as iTunes playlists.
template <typename TForm> void ShowPlaylistDialog(TMainForm& form, const QString& presetFolder = QString())
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    if (TExplorerHostForm* host = form.ExplorerHost())
        host->Explorer()->EndEditNodes();
    std::unique_ptr<TForm> dialog(CreateMmkForm<TForm>(&form));
    dialog->PresetSourceFolder = presetFolder;
    dialog->exec();
}

// The playlists of iTunes saved as playlist files.
void BackUpITunesPlaylists(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(75))
        return;
    if (TExplorerHostForm* host = form.ExplorerHost())
        host->Explorer()->EndEditNodes();
    std::unique_ptr<TITunesImportPlaylistForm> dialog(CreateMmkForm<TITunesImportPlaylistForm>(&form));
    dialog->exec();
}

// The commit wizard's iTunes export: the dialog's options, or the export that
// starts by itself (never compare-only) over the main window's explorer.
void ExportAfterCommit(TMainForm* form, QWidget* owner, bool settingsOnly)
{
    std::unique_ptr<TITunesExportForm> dialog(CreateMmkForm<TITunesExportForm>(owner));
    if (settingsOnly) {
        dialog->SetSettingsMode(true);
    } else {
        TExplorerHostForm* host = form ? form->ExplorerHost() : nullptr;
        if (host)
            dialog->SetExplorer(host->Explorer());
        dialog->cCompare->setChecked(false);
        dialog->AutoExport = true;
    }
    dialog->exec();
}

} // namespace

void InstallITunesActions(TMainForm& form)
{
    TWizardCommitForm::ITunesExport = [guard = QPointer<TMainForm>(&form)](QWidget* owner, bool settingsOnly) {
        ExportAfterCommit(guard.data(), owner, settingsOnly);
    };
    form.SetActionHandler(QStringLiteral("acUpdateItunesCOM"), [&form] { ExportToITunes(form, true); });
    form.SetActionHandler(QStringLiteral("acITunesExport"), [&form] { ExportToITunes(form, false); });
    form.SetActionHandler(QStringLiteral("acSetItunesHost"), [] { SetITunesHost(); });
    form.SetActionHandler(QStringLiteral("acITunesQuickSync"), [&form] { QuickSyncWithITunes(form); });
    form.SetActionHandler(QStringLiteral("acImportITunes"), [&form] { ImportFromITunes(form, false); });
    form.SetActionHandler(QStringLiteral("acImportITunesRatings"), [&form] { ImportITunesRatings(form); });
    form.SetActionHandler(QStringLiteral("acImportiTunesCOM"), [&form] { ImportFromITunes(form, true); });
    form.SetActionHandler(QStringLiteral("acCreateITunesPlaylist"), [&form] { ShowPlaylistDialog<TITunesCreatePlaylistsForm>(form); });
    form.SetActionHandler(QStringLiteral("acImportITunesPlaylists"), [&form] { BackUpITunesPlaylists(form); });
    form.SetActionHandler(QStringLiteral("acRestoreITunesPlaylists"), [&form] { ShowPlaylistDialog<TITunesRestorePlaylistsForm>(form); });
    form.SetActionHandler(QStringLiteral("acExportAsITunesPlaylist"), [&form] {
        QString folder;
        RunLogged([&] { folder = FocusedNodeFolder(form); });
        ShowPlaylistDialog<TITunesCreatePlaylistsForm>(form, folder);
    });
}
