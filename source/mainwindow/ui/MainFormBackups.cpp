// The main window's status backups: the backup wizard, play information,
// the status of albums and artists, and the status of titles, each with the
// file or folder it used last.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "core/ui/WindowHelpers.h"
#include "database/DatabaseFile.h"
#include "database/TagSupport.h"
#include "core/WideStringHashMap.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "maintenance/StatusBackup.h"
#include "maintenance/StatusBackupOptions.h"
#include "maintenance/ui/BackupDirectoryForm.h"
#include "maintenance/ui/RestoreTitleStatsOptionForm.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearchPanels.h"
#include "player/PlayInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

const TTranslator Tr("TMainForm");

QString TextFilter() { return Tr("Text-Dateien") + QStringLiteral(" (*.txt);;") + Tr("Alle Dateien") + QStringLiteral(" (*)"); }

// A remembered file: the dialog starts in its folder with its name.
QString AskFile(TFileDialogKind kind, const QString& remembered, const QString& caption = QString())
{
    TFileQuery q;
    q.Kind = kind;
    q.Caption = caption;
    q.Folder = QFileInfo(remembered).absolutePath();
    q.FileName = QFileInfo(remembered).fileName();
    q.Filter = TextFilter();
    QString chosen = ChooseFile(q);
    if (!chosen.isEmpty() && kind == TFileDialogKind::Save && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".txt");
    return chosen;
}

QString AskFolder(const QString& start)
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = Tr("Verzeichnis auswählen...");
    q.Folder = start;
    return ChooseFile(q);
}

void RefreshFocused(TMainForm& form)
{
    if (TMP3Explorer* e = MainExplorer(form))
        e->RefreshHighlighted();
}

QString PlayInfoFile() { return TStatusBackupOptions::Load().PlayInfoFileOrDefault(); }

QString StatsFolder() { return TStatusBackupOptions::Load().StatsFolderOrDefault(); }

QString TitleStatusFile() { return TStatusBackupOptions::Load().TitleStatusFileOrDefault(); }

// Keeps one remembered path: the backup that used it calls the matching Save.
void RememberPath(QString TStatusBackupOptions::*path, void (TStatusBackupOptions::*save)() const, const QString& value)
{
    TStatusBackupOptions o;
    o.*path = value;
    (o.*save)();
}

// Whether missing MD5 sums are to be computed for the title status: 0 yes,
// 1 no, 2 the action ends. A remembered choice answers without asking.
int AskStatusBackupMD5Option()
{
    if (GetNumberOfTracksWithoutMD5() == 0)
        return 1;
    const int stored = TStatusBackupOptions::Load().AutoCalcMD5;
    if (stored != TStatusBackupOptions::AskForMD5)
        return stored == 0 ? 1 : 0;
    TQuestion q;
    q.Instruction = Tr("Option für die Datensicherung festlegen");
    q.Text = Tr("Die MD5-Prüfsumme wurde noch nicht für alle Titel berechnet.\nUm eine Rücksicherung auch dann durchführen zu können, "
                "wenn sich der Dateiname geändert hat, wird die MD5-Prüfsumme benötigt.\nSollen die fehlenden Prüfsummen automatisch "
                "berechnet werden? Dies kann den Vorgang deutlich verlangsamen!");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {};
    q.CustomButtons = {{100, Tr("Fehlende Prüfsummen automatisch berechnen (langsam)"), QString()},
                       {101, Tr("Keine automatische Berechnung der Prüfsummen"), QString()},
                       {102, Tr("Abbrechen"), QString()}};
    q.DefaultButton = 100;
    q.VerificationText = Tr("Diesen Dialog zukünftig nicht mehr anzeigen");
    const TQuestionAnswer a = AskQuestion(q);
    if (a.Button != 100 && a.Button != 101)
        return 2;
    if (a.VerificationChecked) {
        TStatusBackupOptions o;
        o.AutoCalcMD5 = a.Button == 100 ? 1 : 0;
        o.SaveAutoCalcMD5();
    }
    return a.Button == 100 ? 0 : 1;
}

// A title-status job: the Cancel button and a locked window while it runs,
// both released however it ends.
void RunLocked(TMainForm& form, const std::function<void(const TStatusCancel&, const TStatusProgress&)>& job)
{
    TJobFrame& jobs = form.Frame().Jobs();
    jobs.ShowCancelButton([&jobs](QObject* sender) { jobs.CancelStatusBackup(sender); });
    jobs.StoreEnabled();
    form.SyncActions();
    const TStatusCancel cancel = [&jobs] { return jobs.Abort; };
    const TStatusProgress progress = [&form](int position, int maximum) { form.ShowProgress(position, maximum); };
    auto release = [&] {
        jobs.HideCancelButton();
        jobs.RestoreEnabled();
        form.ShowProgress(-1, -1);
        form.SyncActions();
    };
    try {
        job(cancel, progress);
    } catch (...) {
        release();
        throw;
    }
    release();
}

// The folder of the user-tag backups: the one used last, or the hidden
// backup folder in the library's root folder.
QString TagBackupFolder() { return TStatusBackupOptions::Load().TagBackupFolderOrDefault(); }

void SaveTagBackups(TMainForm& form)
{
    const QString folder = AskFolder(TagBackupFolder());
    if (folder.isEmpty())
        return;
    if (!AskYesNo(Tr("Das Sichern der Schlagworte/Bibliotheken kann (je nach Umfang) mehrere Minuten in Anspruch nehmen.\n"
                     "Möchten Sie die Sicherung jetzt vornehmen?")))
        return;
    {
        THourglass wait;
        RememberPath(&TStatusBackupOptions::TagBackupFolder, &TStatusBackupOptions::SaveTagBackupFolder, folder);
        if (!QDir().mkpath(folder)) {
            ShowError(Tr("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(folder));
            return;
        }
        TTagList tags;
        TTagSupport::GetAllTags(tags, false);
        try {
            TTagSupport::ExportTaggedFiles(QDir(folder).absolutePath() + QLatin1Char('/'), &tags, nullptr,
                                           [&form](int position, int maximum) { form.ShowProgress(position, maximum); });
        } catch (...) {
            form.ShowProgress(-1, -1);
            throw;
        }
        form.ShowProgress(-1, -1);
    }
    ShowMessage(Tr("Vorgang beendet."));
}

void RestoreTagBackupsOf(TMainForm& form)
{
    const QString folder = AskFolder(TagBackupFolder());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (!AskYesNo(Tr("Das Rücksichern der Schlagworte/Bibliotheken kann (je nach Umfang) mehrere Minuten in Anspruch nehmen.\n"
                     "Alle zwischenzeitlich vorgenommenen Änderungen an Schlagworten oder Bibliotheken gehen verloren.\n"
                     "Möchten Sie die Rücksicherung jetzt vornehmen?")))
        return;
    if (TMainCommands* commands = TMainCommands::Of(form))
        commands->SetMMKAction(nullptr);
    auto done = [&form] { form.ShowProgress(-1, -1); };
    try {
        THourglass wait;
        TCaseInsensitiveWideStringHashMap map(100000);
        const TTagProgress progress = [&form](int position, int maximum) { form.ShowProgress(position, maximum); };
        TTagSupport::FillTitleFileMap(map, progress);
        TTagSupport::RestoreTagBackups(QDir(folder).absolutePath() + QLatin1Char('/'), map, false, 30, progress);
    } catch (...) {
        done();
        throw;
    }
    done();
    LibrariesExplorerCreated(form);
    RefreshFocused(form);
    ShowMessage(Tr("Vorgang beendet."));
}

void InstallBackupActions(TMainForm& form, const std::function<bool()>& free)
{
    form.SetActionHandler(QStringLiteral("mnSaveTags"), [&form, free] {
        if (free())
            SaveTagBackups(form);
    });
    form.SetActionHandler(QStringLiteral("mnRestoreTags"), [&form, free] {
        if (free())
            RestoreTagBackupsOf(form);
    });
    form.SetActionHandler(QStringLiteral("acBackup"), [&form] {
        std::unique_ptr<TBackupDirectoryForm> wizard(CreateMmkForm<TBackupDirectoryForm>(&form));
        wizard->exec();
    });
    form.SetActionHandler(QStringLiteral("acBackupPlayinfo"), [free] {
        if (!free())
            return;
        const QString file = AskFile(TFileDialogKind::Save, PlayInfoFile(), Tr("Bitte wählen Sie eine Datei aus"));
        if (file.isEmpty())
            return;
        RememberPath(&TStatusBackupOptions::PlayInfoFile, &TStatusBackupOptions::SavePlayInfoFile, file);
        THourglass wait;
        TPlayInfo::BackupPlayInfo(file);
    });
    form.SetActionHandler(QStringLiteral("acRestorePlayinfo"), [&form, free] {
        if (!free())
            return;
        const QString file = AskFile(TFileDialogKind::Open, PlayInfoFile(), Tr("Bitte wählen Sie eine Datei aus"));
        if (file.isEmpty())
            return;
        {
            THourglass wait;
            TPlayInfo::RestorePlayInfo(file);
        }
        RefreshFocused(form);
    });
    form.SetActionHandler(QStringLiteral("acBackupStats"), [free] {
        if (!free())
            return;
        const QString folder = AskFolder(StatsFolder());
        if (folder.isEmpty())
            return;
        if (!AskYesNo(Tr("Das Sichern der zusätzlichen Informationen für Interpreten und Alben kann (je nach Umfang) mehrere Minuten in "
                         "Anspruch nehmen.\nMöchten Sie die Sicherung jetzt vornehmen?")))
            return;
        {
            THourglass wait;
            RememberPath(&TStatusBackupOptions::StatsFolder, &TStatusBackupOptions::SaveStatsFolder, folder);
            QDir().mkpath(folder);
            TStatusBackup::WriteStatusFiles(QDir(folder).absolutePath() + QLatin1Char('/'));
        }
        ShowMessage(Tr("Vorgang beendet."));
    });
    form.SetActionHandler(QStringLiteral("acRestoreStats"), [&form, free] {
        if (!free())
            return;
        const QString folder = AskFolder(StatsFolder());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        if (!AskYesNo(Tr("Das Rücksichern der zusätzlichen Informationen für Interpreten und Alben kann (je nach Umfang) mehrere Minuten "
                         "in Anspruch nehmen.\nAlle zwischenzeitlich vorgenommenen Änderungen an diesen Daten gehen dadurch verloren.\n"
                         "Möchten Sie die Rücksicherung jetzt vornehmen?")))
            return;
        TMP3Explorer* e = MainExplorer(form);
        {
            THourglass wait;
            try {
                TStatusBackup::RestoreStatusFiles(QDir(folder).absolutePath() + QLatin1Char('/'));
            } catch (...) {
                if (e)
                    e->EndTrans(true);
                RefreshFocused(form);
                throw;
            }
            if (e)
                e->EndTrans(true);
        }
        if (e && !SearchPanelsRefreshTree(form))
            e->RefreshTree();
        ShowMessage(Tr("Vorgang beendet."));
    });
    form.SetActionHandler(QStringLiteral("acBackupTitleStats"), [&form] {
        form.Frame().Jobs().Abort = false;
        const int md5 = AskStatusBackupMD5Option();
        if (md5 == 2)
            return;
        const QString file = AskFile(TFileDialogKind::Save, TitleStatusFile());
        if (file.isEmpty())
            return;
        RememberPath(&TStatusBackupOptions::TitleStatusFile, &TStatusBackupOptions::SaveTitleStatusFile, file);
        RunLocked(form, [&](const TStatusCancel& cancel, const TStatusProgress& progress) {
            TStatusBackup::BackupTrackStatus(file, md5 == 0, nullptr, nullptr, cancel, progress);
        });
    });
    form.SetActionHandler(QStringLiteral("acRestoreTitleStats"), [&form] {
        form.Frame().Jobs().Abort = false;
        const int md5 = AskStatusBackupMD5Option();
        if (md5 == 2)
            return;
        const QString file = AskFile(TFileDialogKind::Open, TitleStatusFile());
        if (file.isEmpty())
            return;
        std::unique_ptr<TRestoreTitleStatsOptionForm> options(CreateMmkForm<TRestoreTitleStatsOptionForm>(&form));
        if (options->exec() != QDialog::Accepted)
            return;
        const unsigned char flags = options->GetRestoreFlags();
        RunLocked(form, [&](const TStatusCancel& cancel, const TStatusProgress& progress) {
            TStatusBackup::RestoreTrackStatus(file, md5 == 0, flags, cancel, progress);
        });
        RefreshFocused(form);
    });
}

} // namespace

void InstallStatusBackupActions(TMainForm& form)
{
    InstallBackupActions(form, [&form] {
        if (!form.Frame().CanExecuteAction())
            return false;
        if (TMP3Explorer* e = MainExplorer(form))
            e->EndEditNodes();
        return true;
    });
}
