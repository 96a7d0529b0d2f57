// The main window's library-to-disk commands: the search for moved, new or
// changed files with its options dialog and result window, watched folders,
// the empty-folder search, immediate file moves, and the renaming and
// deletion of metadata files.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/ui/RootForm.h"
#include "core/ui/WindowHelpers.h"
#include "mainwindow/MainFrame.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/TagSupport.h"
#include "explorer/FileSystemView.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/DeleteEmptyFolders.h"
#include "maintenance/ui/DeleteEmptyFoldersForm.h"
#include "maintenance/ui/DeleteMetadataForm.h"
#include "maintenance/ui/FileMoveForm.h"
#include "maintenance/ui/MetaRenameForm.h"
#include "maintenance/ui/CompareArchiveOptionsForm.h"
#include "maintenance/ui/CompareArchiveResultForm.h"
#include "maintenance/ui/ConfigWatchDirectoriesForm.h"
#include "maintenance/WatchDirectory.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "mainwindow/ui/MainForm.h"

#include <QCheckBox>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <memory>

namespace {

// Runs the commands that compare, move, rename or delete files on disk and then bring the tree up
// to date. InstallDiskActions connects them; most take their scope from the focused tree node
// through FocusedTreeData and end in RefreshFocused. The empty-folder search and the archive
// comparison can go on after their dialog has closed, so their results arrive through callbacks.
// The two globals record the state of the empty-folder search, while a comparison is owned by the
// code that ends it. Commands that write to the library do so inside the explorer's transaction.
const TNodeData* FocusedTreeData(TMP3Explorer* e)
{
    TExplorerNode* n = e ? e->Tree()->Focused() : nullptr;
    return n && n->Data ? n->Data.get() : nullptr;
}

// Accepts a null explorer, so callers may pass the result of MainExplorer unchecked.
void RefreshFocused(TMP3Explorer* e)
{
    if (e)
        RunLogged([e] { e->RefreshTree(-1, -1, -1, QString(), QString(), true); });
}

// ---- Empty folders -----------------------------------------------------------

// The search running in the background (or under its dialog), and whether
// its dialog is open.
TDeleteEmptyFolderThread* g_emptyFolderThread = nullptr;
// Set only while SearchEmptyFolders is active with its dialog. OnDeleteEmptyFoldersDone reads it
// to decide whether to report an empty result in a message and whether resetting the menu entry is
// its job.
bool g_emptyFolderDialogOpen = false;

// The texts are only marked for translation here. tr() receives them through a variable in
// SetEmptyFoldersRunning, where the extraction tool could not find them.
const char* const kEmptyFoldersStart = QT_TRANSLATE_NOOP("TMainForm", "Leere Unterverzeichnisse suchen und löschen...");
const char* const kEmptyFoldersCancel = QT_TRANSLATE_NOOP("TMainForm", "Suche nach leeren Unterverzeichnissen abbrechen");

// Switches the one menu entry between starting and cancelling: data 1 with the cancel text while a
// search runs, data 0 with the start text otherwise. A missing action is ignored.
void SetEmptyFoldersRunning(TMainForm& form, bool running)
{
    if (QAction* a = form.Action(QStringLiteral("acSearchEmptyFolders"))) {
        a->setData(running ? 1 : 0);
        a->setText(TMainForm::tr(running ? kEmptyFoldersCancel : kEmptyFoldersStart));
    }
}

// The singular text is used for exactly 1, so 0 takes the plural. The number is written in the
// default locale: 1234 becomes "1.234" under German settings.
QString Counted(int n, const QString& one, const QString& many)
{
    return n == 1 ? one : many.arg(QLocale().toString(n));
}

// Reports the end of a search. The same results read as "can be deleted" after a mere check and as
// "deleted" after a real run, in the status bar as well as in the protocol and the message.
void OnDeleteEmptyFoldersDone(TMainForm& form, TDeleteEmptyFolderThread* t)
{
    // Cleared first, so that the next execution of the command starts a new search instead of
    // trying to cancel this one.
    g_emptyFolderThread = nullptr;
    const bool check = t->CheckOnly();
    const int folders = int(t->DeletedFolders.size());
    const int files = int(t->DeletedFiles.size());
    const QString folderText = check ? Counted(folders, TMainForm::tr("1 Verzeichnis kann gelöscht werden."),
                                               TMainForm::tr("%1 Verzeichnisse können gelöscht werden."))
                                     : Counted(folders, TMainForm::tr("1 Verzeichnis wurden gelöscht."),
                                               TMainForm::tr("%1 Verzeichnisse wurden gelöscht."));
    const QString fileText = check ? Counted(files, TMainForm::tr("1 Datei kann gelöscht werden."),
                                             TMainForm::tr("%1 Dateien können gelöscht werden."))
                                   : Counted(files, TMainForm::tr("1 Datei wurden gelöscht."), TMainForm::tr("%1 Dateien wurden gelöscht."));
    const QString done = TMainForm::tr("Suche nach leeren Verzeichnissen beendet.");
    form.ShowStatus(done + QLatin1Char(' ') + folderText + QLatin1Char(' ') + fileText);
    const bool found = folders > 0 || files > 0;
    if (found) {
        // The protocol: UTF-16LE without byte-order mark, CR LF line ends.
        const QString dash(58, QLatin1Char('-'));
        QStringList fileList;
        for (const auto& f : t->DeletedFiles)
            fileList << f.first;
        QString text;
        auto piece = [&text](const QString& p) { text += p + QStringLiteral("\r\n"); };
        piece(check ? TMainForm::tr("Folgende Verzeichnisse können gelöscht werden:") : TMainForm::tr("Folgende Verzeichnisse wurden gelöscht:"));
        piece(dash);
        piece(folders ? t->DeletedFolders.join(QStringLiteral("\r\n")) : TMainForm::tr("Keine Verzeichnisse zum Löschen vorhanden."));
        piece(QString());
        piece(check ? TMainForm::tr("Folgende Dateien können gelöscht werden:") : TMainForm::tr("Folgende Dateien wurden gelöscht:"));
        piece(dash);
        piece(files ? fileList.join(QStringLiteral("\r\n")) : TMainForm::tr("Keine Dateien zum Löschen vorhanden."));
        const QString log = QDir(GetApplicationDataFolder()).filePath(QStringLiteral("empty_directories.txt"));
        QFile out(log);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QByteArray bytes;
            // Writes each UTF-16 unit low byte first, whatever the machine's byte order: "A"
            // (U+0041) becomes 41 00 and the euro sign (U+20AC) becomes AC 20. A character beyond
            // U+FFFF is two QChars and so comes out as its surrogate pair.
            for (const QChar c : std::as_const(text)) {
                bytes.append(char(c.unicode() & 0xFF));
                bytes.append(char(c.unicode() >> 8));
            }
            out.write(bytes);
            out.close();
            ShellOpen(QFile::encodeName(log));
        } else {
            WriteLog("TMainForm", LOG_WARN, QStringLiteral("Cannot write ") + log + QStringLiteral(": ") + out.errorString());
        }
        ShowMessage(done + QStringLiteral("\n\n") + folderText + QLatin1Char('\n') + fileText + QStringLiteral("\n\n")
                    + TMainForm::tr("Das Protokoll wurde in einem neuen Fenster geöffnet."));
    } else if (g_emptyFolderDialogOpen) {
        ShowMessage(TMainForm::tr("Keine Verzeichnisse zum Löschen vorhanden."));
    }
    // With the dialog still open the entry is left to SearchEmptyFolders, which sets it after
    // exec.
    if (!g_emptyFolderDialogOpen)
        SetEmptyFoldersRunning(form, false);
}

void SearchEmptyFolders(TMainForm& form)
{
    if (g_emptyFolderThread) {
        // A second execution cancels the running search.
        SetEmptyFoldersRunning(form, false);
        RunLogged([] { g_emptyFolderThread->Cancel(); });
        g_emptyFolderThread = nullptr;
        return;
    }
    SetEmptyFoldersRunning(form, true);
    std::unique_ptr<TDeleteEmptyFoldersForm> dlg(CreateMmkForm<TDeleteEmptyFoldersForm>(&form));
    // The search can outlast the dialog and this function, so its callbacks hold the window by
    // QPointer, which turns null when the window is destroyed. The report is then dropped.
    dlg->SetOnStatus([f = QPointer<TMainForm>(&form)](const QString& t) {
        if (f)
            f->ShowStatus(t);
    });
    dlg->SetOnFinished([f = QPointer<TMainForm>(&form)](TDeleteEmptyFolderThread* t) {
        if (f)
            OnDeleteEmptyFoldersDone(*f, t);
    });
    g_emptyFolderDialogOpen = true;
    // The destructor resets the flag on every way out, an exception from exec included.
    struct TClose {
        ~TClose() { g_emptyFolderDialogOpen = false; }
    } closeGuard;
    dlg->exec();
    // What is still running when the dialog closes goes on in the background. Keeping its pointer
    // is what lets the next execution cancel it, and the menu entry keeps its cancel text until
    // then or until the search reports its end.
    g_emptyFolderThread = dlg->Cancelled() ? nullptr : dlg->StartedThread();
    if (!g_emptyFolderThread)
        SetEmptyFoldersRunning(form, false);
}

// ---- Immediate moves, metadata renames and deletion ---------------------------

// ---- Relocation ---------------------------------------------------------------

// Assigns the library's titles to the music files of another folder by their
// MD5 sums. Worth trying only when at least half of the titles carry a sum.
void Relocate(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction())
        return;
    e->EndEditNodes();
    if (!e->InTransaction())
        e->BeginTrans();
    // The share is worked out before the user is asked for a folder. With 400 sums among 1000
    // titles it is 0.4 and the command stops; exactly 0.5 is enough. An empty library counts as 0,
    // which also avoids the division by zero.
    double share = 0;
    {
        THourglass wait;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) as anz from title where md5sum <> '' and md5sum is not null and main=1 and deleted=0");
        q->Open();
        const int withSum = q->Fields(0)->AsInteger();
        const int all = GetNumberOfTracks();
        share = all > 0 ? double(withSum) / all : 0;
    }
    if (share < 0.5) {
        ShowError(TMainForm::tr("Leider wurde die MD5-Summe nicht für ausreichend viele Titel berechnet.\nEine Relokalisierung ist daher "
                     "nicht sinnvoll durchführbar."));
        return;
    }
    TFileQuery query;
    query.Kind = TFileDialogKind::Folder;
    query.Caption = TMainForm::tr("Bitte geben Sie den Pfad zu den ursprünglichen Dateien ein. Melomark wird versuchen, die Titel aus "
                                  "der Datenbank den ursprünglichen Titeln zuzuordnen.\nACHTUNG: Diese Funktion befindet sich noch im "
                                  "BETA-Stadium.");
    const QString folder = ChooseFile(query);
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        ShowError(TMainForm::tr("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(folder));
        return;
    }
    if (!AskYesNo(TMainForm::tr("Möchten Sie den Vorgang jetzt starten (kann möglicherweise länger dauern)?")))
        return;
    // Pending edits are dropped and the open transaction is closed with true, so that the
    // relocation below runs in a transaction of its own and its rollback cannot take earlier work
    // with it.
    e->CancelEditNodes();
    e->EndTrans(true);
    // The marker of the last relocation goes; a failure here does not stop a new one.
    RunLogged([] {
        if (const int tag = TTagSupport::GetTagID(QStringLiteral("Relocated"), true, true); tag > 0)
            TTagSupport::DeleteTag(tag);
    });
    TJobFrame& jobs = form.Frame().Jobs();
    // Paired with RestoreEnabled in restore. SyncActions follows both calls, so that the window's
    // actions take over the changed states.
    jobs.StoreEnabled();
    form.SyncActions();
    // Puts the window back into its normal state: enabled actions, an open transaction, an empty
    // status text. It runs once, either in the outer catch or after the try block.
    auto restore = [&] {
        jobs.RestoreEnabled();
        RunLogged([e] {
            if (!e->InTransaction())
                e->BeginTrans();
        });
        form.ShowStatus(QString());
        form.SyncActions();
    };
    try {
        THourglass wait;
        TMerge merge;
        merge.OnStatus = [&form](const QString& text) { form.ShowStatus(text); };
        e->BeginTrans();
        try {
            merge.RelocateFolder(QDir(folder).absolutePath(), true);
        } catch (...) {
            // The rollback is wrapped in RunLogged so that a failure in it does not take the place
            // of the exception being passed on.
            RunLogged([e] { e->EndTrans(false); });
            throw;
        }
        e->EndTrans(true);
    } catch (...) {
        restore();
        // The exception goes on after the clean-up, so the refresh and the closing message are
        // reached only after success.
        throw;
    }
    restore();
    RefreshFocused(e);
    ShowMessage(TMainForm::tr("Fertig."));
}

void MoveFilesImmediately(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    QList<int> ids;
    e->GetSelectedIDs(ids, idTrack);
    if (ids.isEmpty())
        return;
    std::unique_ptr<TFileMoveForm> dlg(CreateMmkForm<TFileMoveForm>(&form));
    // The dialog moves its files with a transaction open; the block below closes it after exec.
    if (!e->InTransaction())
        RunLogged([e] { e->BeginTrans(); });
    dlg->SetTracks(ids);
    bool viewRead = false;
    {
        // The file-system view reads the moved files once, at the end.
        const TFileSystemViewUpdate viewUpdate(e);
        viewRead = viewUpdate.Active();
        dlg->exec();
        // Ends the transaction while viewUpdate still exists, so the database is settled before
        // the file-system view reads the files.
        RunLogged([e] { e->EndTrans(true); });
    }
    // viewRead was noted while viewUpdate was alive. If the file-system view reads the files
    // anyway, a second refresh here would be wasted.
    if (dlg->FilesMoved() && !viewRead)
        RefreshFocused(e);
}

void RenumberMetadata(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    std::unique_ptr<TMetaRenameForm> dlg(CreateMmkForm<TMetaRenameForm>(&form));
    QString hint = TMainForm::tr("Es werden alle Alben der Datenbank verarbeitet.");
    TExplorerNode* node = e ? e->Tree()->Focused() : nullptr;
    const TNodeData* d = FocusedTreeData(e);
    // A node that is neither album, artist nor folder keeps the hint for the whole database and
    // sets no album ids. The same holds for a node under which no albums are found.
    if (node && d && (d->AlbumID != -1 || d->ArtistID != -1 || d->IsFolder)) {
        QStringList ids;
        bool allPreview = false, allDeleted = false;
        TMP3Explorer::CollectNodeAlbumIDs(node, ids, allPreview, allDeleted);
        if (!ids.isEmpty()) {
            dlg->AlbumIds = ids;
            if (d->AlbumID != -1) {
                hint = TMainForm::tr("Es wird das aktuell markierte Album verarbeitet.");
            } else {
                hint = d->ArtistID != -1 ? TMainForm::tr("Es werden alle Alben des aktuell markierten Interpreten verarbeitet.")
                                         : TMainForm::tr("Es werden alle Alben des aktuell markierten Ordners verarbeitet.");
                hint += QStringLiteral("\n(") + Counted(int(ids.size()), TMainForm::tr("1 Album"), TMainForm::tr("%1 Alben"))
                        + QLatin1Char(')');
            }
        }
    }
    dlg->SetScopeHint(hint);
    if (e) {
        // The two callbacks belong together: the list's state is saved before its updates are
        // held, and restored only after they are released again. Without an explorer the dialog
        // runs without them.
        dlg->OnBeginRun = [e] {
            e->SaveListStatus();
            e->BeginListUpdate();
        };
        dlg->OnEndRun = [e] {
            e->EndListUpdate();
            e->RestoreListStatus(false);
        };
    }
    dlg->exec();
    if (dlg->FilesRenamed() && e) {
        // The files have their new names: an undo must not give the rows the old ones.
        KeepEditOfWrittenFiles(e);
        if (!e->InTransaction())
            RunLogged([e] { e->BeginTrans(); });
        RefreshFocused(e);
    }
}

// The folder shared by the files of an album, "" when none.
QString CommonFolderOfAlbum(int albumId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, sourcefilename from title where albumid = ? and main = 1 and deleted = 0");
    q->Params = {albumId};
    q->Open();
    QString common;
    bool first = true;
    for (; !q->Eof(); q->Next()) {
        // The title's file name counts first; its source file name stands in when that is empty.
        QString f = q->Fields(0)->AsString();
        if (f.isEmpty())
            f = q->Fields(1)->AsString();
        // The closing slash makes the prefix test work on whole folder names: "/m/cd1/" is no
        // prefix of "/m/cd10/", though "/m/cd1" would be.
        const QString folder = QFileInfo(f).path() + QLatin1Char('/');
        if (first) {
            common = folder;
            first = false;
            continue;
        }
        // Drops the last folder until the rest fits. For "/m/a/cd1/" and "/m/a/cd2/" the search
        // for a slash starts before the closing one, finds index 4 and leaves "/m/a/", which both
        // share.
        while (!common.isEmpty() && !folder.startsWith(common))
            common = common.left(common.lastIndexOf(QLatin1Char('/'), common.size() - 2) + 1);
    }
    return common;
}

void DeleteMetadata(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    std::unique_ptr<TDeleteMetadataForm> dlg(CreateMmkForm<TDeleteMetadataForm>(&form));
    // Data can come only from an existing explorer, so e needs no check of its own inside this
    // block.
    if (const TNodeData* d = FocusedTreeData(e)) {
        QString folder;
        RunLogged([&] {
            // In display mode 1, the file-system view, the node knows its folder. Otherwise an
            // album takes the folder its files share and a folder node its path below the target
            // directory. With no folder found the dialog keeps its own default.
            if (e->DisplayMode() == 1)
                folder = d->FolderPath;
            else if (d->AlbumID != -1)
                folder = CommonFolderOfAlbum(d->AlbumID);
            else if (d->IsFolder && TMerge::EngineSettings())
                folder = QDir(TMerge::EngineSettings()->TargetDir).filePath(TMerge::GetFolderPath(d->ID));
        });
        if (!folder.isEmpty())
            dlg->SetDirectory(folder);
    }
    dlg->exec();
    if (dlg->Deleted())
        RefreshFocused(e);
}

// The comparison of the library with the disk: the whole archive, or (with
// a folder and conditions) the part a tree node stands for.
void SearchNewMissingFiles(TMainForm& form, const QString& folder = QString(), const QString& titleCondition = QString(),
                           const QString& metadataCondition = QString())
{
    // The comparison may outlive the options dialog (run in the background):
    // it frees itself after its result window.
    auto* compare = new TCompareArchive(folder, [&form](int p, int m) { form.ShowProgress(p, m); },
                                        [&form](const QString& t) { form.ShowStatus(t); }, nullptr);
    // Once the scan has ended the comparison is the result step's, which
    // frees it; that step may run inside the options dialog's own event loop
    // (the dialog closes on the scan's end), so after the dialog the
    // comparison is touched only while the scan has not ended.
    auto ended = std::make_shared<bool>(false);
    // The flag is shared, not a reference to a local, because in a background run the scan ends
    // after this function has returned.
    compare->OnFinished = [&form, ended](TCompareArchive* c) {
        *ended = true;
        // Queued, so that the result step frees the comparison from the event loop and not from
        // within the comparison's own callback.
        QMetaObject::invokeMethod(
            &form,
            [&form, c]() {
                // Takes ownership first, so the early return for a cancelled or empty result frees
                // the comparison as well.
                std::unique_ptr<TCompareArchive> owned(c);
                if (c->Cancelled() || (c->NewFiles.isEmpty() && c->MissingFiles.isEmpty() && c->ChangedFiles.isEmpty()))
                    return;
                auto* r = CreateMmkForm<TCompareArchiveResultForm>(&form);
                r->OnProgress = [&form](int p, int m) { form.ShowProgress(p, m); };
                r->SetNewFiles(c->NewFiles);
                r->SetMissingFiles(c->MissingFiles);
                r->SetChangedFiles(c->ChangedFiles);
                bool viewRead = false;
                {
                    // The file-system view reads the imported and removed
                    // files once, when the window closes.
                    const TFileSystemViewUpdate viewUpdate(MainExplorer(form));
                    viewRead = viewUpdate.Active();
                    r->exec();
                }
                // Read before the window is deleted on the next line.
                const bool refresh = r->RefreshNeeded();
                delete r;
                if (refresh && !viewRead)
                    RefreshFocused(MainExplorer(form));
            },
            Qt::QueuedConnection);
    };
    auto* dlg = CreateMmkForm<TCompareArchiveOptionsForm>(&form);
    dlg->SetCompareArchive(compare);
    if (folder.isEmpty())
        dlg->exec();
    else
        dlg->Execute(folder, titleCondition, metadataCondition);
    // The answer is fetched while the dialog still exists.
    const bool cancelled = dlg->Cancelled();
    delete dlg;
    if (*ended)
        return;
    // A comparison that was cancelled or has no scan thread will not reach its result step, so it
    // is freed here, with the callback removed beforehand. One that is still scanning is left
    // alone and frees itself later.
    const bool started = compare->ScanThread() != nullptr;
    if (cancelled || !started) {
        compare->OnFinished = nullptr;
        delete compare;
    }
}

// The deepest folder shared by the files of a node (its folder, narrowed by
// artist and album), or the base folder when they share no more than it.
QString GetCommonFolder(const QString& base, int artistId, int folderId, int albumId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    QString sql = QStringLiteral("select filename, sourcefilename from title, album where title.main = 1 and title.deleted = 0 "
                                 "and album.main = 1 and album.deleted = 0 and album.albumid = title.albumid and album.folderid = ?");
    // The bound values have to follow the order of the question marks, so each optional condition
    // is appended together with its value: folder, then artist, then album.
    QVariantList params{folderId};
    if (artistId != -1) {
        sql += QStringLiteral(" and title.artistid = ?");
        params << artistId;
    }
    if (albumId != -1) {
        sql += QStringLiteral(" and title.albumid = ?");
        params << albumId;
    }
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QString candidate;
    int rows = 0;
    // At most 501 rows are looked at, which bounds the time for a large folder; the result then
    // rests on those files.
    for (; !q->Eof() && rows <= 500; q->Next(), ++rows) {
        QString f = q->Fields(0)->AsString();
        if (f.isEmpty())
            f = q->Fields(1)->AsString();
        const QString folder = f.left(f.lastIndexOf(QLatin1Char('/')) + 1);
        if (rows == 0) {
            candidate = folder;
            continue;
        }
        int i = 0;
        while (i < candidate.size() - 1 && i < folder.size() && candidate.at(i) == folder.at(i))
            ++i;
        const int cut = int(candidate.lastIndexOf(QLatin1Char('/'), i));
        // A later file that shares no more than the base folder leaves the
        // candidate as it is.
        if (cut > base.size() - 1)
            candidate = folder.left(cut + 1);
    }
    return candidate.size() > 2 ? candidate : base;
}

// "Nach Änderungen im Dateisystem suchen" on a tree node: the comparison
// limited to the files of that node; the whole archive for the root and
// the letter groups.
void CheckForModifications(TMainForm& form)
{
    if (!CheckAvailableRAM(50))
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    const TNodeData* d = FocusedTreeData(e);
    const bool fileSystemView = e->DisplayMode() == 1;
    // Outside the file-system view a node without a positive folder id, or one with a caption, has
    // no folder to limit the search to.
    if (!fileSystemView && (!d || d->ID <= 0 || !d->Caption.isEmpty())) {
        SearchNewMissingFiles(form);
        return;
    }
    if (!d)
        return;
    QString base;
    if (fileSystemView) {
        base = d->FolderPath;
    } else {
        const TSettings* s = TMerge::EngineSettings();
        base = QDir(s ? s->TargetDir : QString()).filePath(TMerge::GetFolderPath(d->ID));
    }
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    if (!fileSystemView && (d->ArtistID != -1 || d->AlbumID != -1))
        base = GetCommonFolder(base, d->ArtistID, d->ID, d->AlbumID);
    QString titles, metadata;
    // An album is narrowed by its id alone, whereas an artist is also tied to the folder, since
    // the same artist can have albums in several folders. For an artist node the metadata
    // condition stays empty here.
    if (d->AlbumID != -1) {
        titles = QStringLiteral(" title.albumid = %1").arg(d->AlbumID);
        metadata = QStringLiteral(" ((albumid = %1) ").arg(d->AlbumID);
        if (d->ArtistID != -1)
            metadata += QStringLiteral(" or (artistid = %1) ").arg(d->ArtistID);
        metadata += QStringLiteral(" or datatype = 3) ");
    } else if (d->ArtistID != -1) {
        titles = QStringLiteral(" title.artistid = %1 and title.albumid in (select albumid from album where album.folderid = %2) ")
                     .arg(d->ArtistID)
                     .arg(d->ID);
    }
    // Album nodes are left out, because their id already settles which titles are meant. The " and
    // " is added only when there is a condition to join to.
    if (!fileSystemView && d->ID > 0 && d->AlbumID == -1) {
        if (!titles.isEmpty())
            titles += QStringLiteral(" and ");
        titles += QStringLiteral(" (title.albumid in (select albumid from album where album.folderid = %1)) ").arg(d->ID);
    }
    if (fileSystemView) {
        // The folder enters the statement as a quoted literal.
        const QString quoted = QString::fromUtf8(EscapeSQLString(base + QLatin1Char('*')));
        // One arg() call fills both places, as it replaces each occurrence of %1. A title matches
        // by its file name or its source file name.
        const QString titleFiles = QStringLiteral("( (CompFilename(title.filename, '%1') <> 0)  or  (CompFilename(title.sourcefilename, '%1') <> 0) )").arg(quoted);
        const QString metaFiles = QStringLiteral("( (CompFilename(filename, '%1') <> 0)  or  (CompFilename(sourcefilename, '%1') <> 0) )").arg(quoted);
        titles += (titles.isEmpty() ? QString() : QStringLiteral(" and ")) + titleFiles;
        metadata += (metadata.isEmpty() ? QString() : QStringLiteral(" and ")) + metaFiles;
    }
    SearchNewMissingFiles(form, base, titles, metadata);
}

void ConfigureWatchDirectories(TMainForm& form)
{
    TSettings* settings = TMerge::EngineSettings();
    QStringList dirs;
    settings->LoadWatchDirs(dirs);
    std::unique_ptr<TConfigWatchDirectoriesForm> dlg(CreateMmkForm<TConfigWatchDirectoriesForm>(&form));
    dlg->SetDirectories(dirs);
    dlg->cWatchActive->setChecked(settings->Enabled);
    // On cancel neither the active flag nor the directory list is changed.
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
    form.SetActionHandler(QStringLiteral("acCheckForModifications"), [&form] { RunLogged([&] { CheckForModifications(form); }); });
    form.SetActionHandler(QStringLiteral("acWatchDirectories"), [&form] { RunLogged([&] { ConfigureWatchDirectories(form); }); });
    form.SetActionHandler(QStringLiteral("acSearchEmptyFolders"), [&form] { RunLogged([&] { SearchEmptyFolders(form); }); });
    // Left out of RunLogged, so an exception that Relocate passes on after its clean-up reaches
    // the caller of the action.
    form.SetActionHandler(QStringLiteral("acRelocate"), [&form] { Relocate(form); });
    form.SetActionHandler(QStringLiteral("acMoveFilesImmediately"), [&form] { RunLogged([&] { MoveFilesImmediately(form); }); });
    form.SetActionHandler(QStringLiteral("acRenumMeta"), [&form] { RunLogged([&] { RenumberMetadata(form); }); });
    form.SetActionHandler(QStringLiteral("acDeleteMetdata"), [&form] { RunLogged([&] { DeleteMetadata(form); }); });
}
