// The main window's album, title, artist and folder properties, the picture
// editor, the compilation resolution and the filling of genres and years.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Query.h"
#include "editing/ResolveSampler.h"
#include "editing/TitleProperties.h"
#include "editing/ui/AlbumPropertiesForm.h"
#include "editing/ui/ArtistPropertiesForm.h"
#include "editing/ui/FileImageEditForm.h"
#include "editing/ui/FillTagsForm.h"
#include "editing/ui/FolderPropertiesForm.h"
#include "editing/ui/ResolveSamplerResultForm.h"
#include "editing/ui/TitlePropertiesForm.h"
#include "editing/ui/UserdefinedPathSettingsForm.h"
#include "explorer/FileSystemView.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"

#include <QComboBox>

#include <memory>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

namespace {

// The payload of the explorer's focused tree node, or null.
const TNodeData* FocusedTreeData(TMP3Explorer* e)
{
    // Nothing here owns the payload: the pointer comes from the node's own smart pointer, so use
    // it before a reload of the tree, not after. A null explorer, no focus and a node without data
    // all give null.
    TExplorerNode* n = e ? e->Tree()->Focused() : nullptr;
    return n && n->Data ? n->Data.get() : nullptr;
}

// The album of the focused list row, else of the focused tree node; -1 none.
int FocusedAlbumID(TMP3Explorer* e)
{
    if (!e)
        return -1;
    // The list wins over the tree. In a row the track's album is tried first, then the row's own
    // data: a track with AlbumID -1 in a row whose data says 12 gives 12. Only if both are -1 or
    // missing does the tree node decide.
    if (TExplorerNode* ln = e->List()->Focused()) {
        if (ln->Track && ln->Track->AlbumID != -1)
            return ln->Track->AlbumID;
        if (ln->Data && ln->Data->AlbumID != -1)
            return ln->Data->AlbumID;
    }
    const TNodeData* d = FocusedTreeData(e);
    return d ? d->AlbumID : -1;
}

// The changes of the dialogs wait as previews in the explorer's transaction.
void OpenTransaction(TMP3Explorer* e)
{
    // Joins a transaction that is already open, so it can be called again at any point, as the
    // picture callback of the album dialog does.
    if (e && !e->InTransaction())
        RunLogged([e] { e->BeginTrans(); });
}

// Callers pass the dialog's own change flag, so closing a dialog without changes costs no reload.
// A null explorer is accepted.
void Refresh(TMP3Explorer* e, bool needed)
{
    if (e && needed)
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

// Returns whether the editor changed something and leaves the reload to the caller, since the
// album dialog must first finish its own work. The parent may be that dialog, while progress is
// shown in the main window.
bool EditAlbumPictures(QWidget* parent, int albumId, TMainForm& form)
{
    std::unique_ptr<TFileImageEditForm> editor(CreateMmkForm<TFileImageEditForm>(parent));
    // Both callbacks must be set before AddAlbum, or progress reported while it loads would be
    // lost. Capturing the form by reference holds because the editor is destroyed before this
    // function returns.
    editor->OnFilesWritten = [&form] { KeepEditOfWrittenFiles(MainExplorer(form)); };
    editor->OnProgress = [&form](int position, int maximum) { form.ShowProgress(position, maximum); };
    editor->AddAlbum(albumId);
    form.ShowProgress(-1, -1);
    editor->InitView();
    editor->exec();
    return editor->Changed();
}

// The steps run in a fixed order: end node edits, open the transaction, load, show, reload. An
// album ID of -1, which is what FocusedAlbumID gives when it finds none, ends the call without a
// dialog.
void AlbumProperties(TMainForm& form, int albumId)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || albumId == -1)
        return;
    e->EndEditNodes();
    OpenTransaction(e);
    std::unique_ptr<TAlbumPropertiesForm> d(CreateMmkForm<TAlbumPropertiesForm>(&form));
    // The callback is stored in the dialog and captures it as a raw pointer, because the
    // unique_ptr cannot be copied into it. The pointer stays valid as long as the callback itself
    // exists.
    d->EditPictures = [f = d.get(), &form, e](int id) {
        const bool changed = EditAlbumPictures(f, id, form);
        // A save kept the edit: what the dialog applies next is an edit of its own.
        OpenTransaction(e);
        return changed;
    };
    d->LoadAlbum(albumId, e->Library());
    d->exec();
    // The dialog's result is ignored on purpose of the flags: pictures changed through the nested
    // editor need a reload even if the dialog itself is then cancelled.
    Refresh(e, d->RefreshNeeded || d->PicturesChanged);
}

// The node belongs to the tree, so its IDs are read before the dialog runs and not again after the
// reload.
void ArtistProperties(TMainForm& form, const TNodeData& node)
{
    TMP3Explorer* e = MainExplorer(form);
    OpenTransaction(e);
    std::unique_ptr<TArtistPropertiesForm> d(CreateMmkForm<TArtistPropertiesForm>(&form));
    d->LoadArtist(node.ArtistID, node.ID, e->Library());
    d->exec();
    Refresh(e, d->RefreshNeeded);
}

// A disk folder of the file-system view, over a view of the library's files.
void FileSystemFolderProperties(TMainForm& form, const QString& path)
{
    TMP3Explorer* e = MainExplorer(form);
    // Declared before the dialog and therefore destroyed after it: the dialog is given pointers to
    // this view and to one of its nodes.
    TFileSystemView view;
    RunLogged([&view] { view.FillTreeView(); });
    // An empty path stands for the root. A path the view does not know gives null, and no dialog
    // opens.
    TFsNode* node = path.isEmpty() ? view.RootNode() : view.NodeOfPath(path);
    if (!node)
        return;
    std::unique_ptr<TFolderPropertiesForm> d(CreateMmkForm<TFolderPropertiesForm>(&form));
    // A rename on disk cannot be undone by rolling back a database, so the transaction is ended as
    // soon as the dialog reports one.
    d->OnFileSystemRenamed = [e] { RunLogged([e] { e->EndTrans(true); }); };
    d->LoadFileSystemFolder(&view, node);
    d->exec();
    Refresh(e, d->RefreshNeeded);
}

// Chooses the dialog by the focused node, and the order of the tests counts: display mode 1 goes
// to the disk folder, then an album ID, then an artist ID. A node that carries both IDs opens the
// album dialog. What is left is a library folder, a grouping node or no node.
void FolderProperties(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    const TNodeData* node = FocusedTreeData(e);
    if (e->DisplayMode() == 1) {
        FileSystemFolderProperties(form, node ? node->FolderPath : QString());
        return;
    }
    if (node && node->AlbumID != -1) {
        AlbumProperties(form, node->AlbumID);
        return;
    }
    if (node && node->ArtistID != -1) {
        ArtistProperties(form, *node);
        return;
    }
    e->EndEditNodes();
    OpenTransaction(e);
    std::unique_ptr<TFolderPropertiesForm> d(CreateMmkForm<TFolderPropertiesForm>(&form));
    d->EditUserMask = [f = d.get()](int folderId, const QString& mask, QString& result) {
        return TUserdefinedPathSettingsForm::EditFolderMask(f, folderId, mask, result);
    };
    if (node && !node->IsFolder && node->ID == -1) {
        // A grouping node (initial letter): the albums below it.
        QStringList ids;
        // CollectNodeAlbumIDs fills both flags, but only the IDs are used here.
        bool allPreview = false, allDeleted = false;
        TMP3Explorer::CollectNodeAlbumIDs(e->Tree()->Focused(), ids, allPreview, allDeleted);
        QList<int> albums;
        for (const QString& id : ids)
            albums << id.toInt();
        d->LoadFolder(-1, e->Library(), &albums, node->Caption);
    } else {
        // Without a focused node the ID is -1, as for a grouping node, but no album list goes with
        // it.
        d->LoadFolder(node ? node->ID : -1, e->Library());
    }
    d->exec();
    Refresh(e, d->RefreshNeeded);
}

// Loads the first selected title as the base, adds the whole selection when there are several, and
// writes through TTitleValues::Apply only after OK.
void TitleProperties(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    QList<int> ids;
    e->GetSelectedIDs(ids, idTrack);
    if (ids.isEmpty())
        return;
    TTitleValues v;
    // Only the first title is required: if it cannot be read the dialog does not open, while later
    // titles that fail to read are skipped.
    if (!ReadTitleValues(ids.first(), v)) {
        WriteLog("TMainForm", LOG_WARN, QStringLiteral("Title %1 is not in the library").arg(ids.first()));
        return;
    }
    std::unique_ptr<TTitlePropertiesForm> d(CreateMmkForm<TTitlePropertiesForm>(&form));
    d->SetTrack(v);
    // The loop starts at the first title again. For the IDs 5, 7 and 9, SetTrack gets 5 and
    // AddTrack gets 5, 7 and 9; a single title is passed to SetTrack alone.
    if (ids.size() > 1)
        for (int id : ids)
            if (ReadTitleValues(id, v))
                d->AddTrack(v);
    if (d->exec() == QDialog::Accepted) {
        // Opened only now, unlike in the other dialogs, because nothing is written before OK.
        // Cancelling starts no transaction.
        OpenTransaction(e);
        RunLogged([&] {
            TMerge merge;
            // Apply runs inside the reload's argument, so an exception from it skips the reload,
            // and so does a result of 0.
            Refresh(e, d->Values().Apply(merge, ids) > 0);
        });
    }
}

// Reading the pictures of many files takes a while: above this many the
// user is asked first.
constexpr int kPictureFilesAskAbove = 100;

void SelectedTitlePictures(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction())
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    QList<int> ids;
    e->GetSelectedIDs(ids, idTrack);
    if (ids.isEmpty())
        return;
    // 100 files pass without a question, 101 ask. Answering no leaves before the transaction is
    // opened and the picture panel is stopped.
    if (ids.size() > kPictureFilesAskAbove
        && !AskYesNo(QCoreApplication::translate("TMainForm", "Achtung: Sie haben %1 Dateien zum Editieren der Bilder markiert.Das Einlesen und "
                                                               "verarbeiten der Bilder von vielen Dateien kann einige Zeit in Anspruch "
                                                               "nehmen.\r\nMöchten Sie den Vorgang fortsetzen?")
                         .arg(QLocale().toString(int(ids.size())))))
        return;
    OpenTransaction(e);
    // The editor rewrites the files whose pictures the panel may be reading.
    PicturePanelStopReading(form);
    std::unique_ptr<TFileImageEditForm> editor(CreateMmkForm<TFileImageEditForm>(&form));
    editor->OnFilesWritten = [e] { KeepEditOfWrittenFiles(e); };
    TJobFrame& jobs = form.Frame().Jobs();
    // The flag is shared by the window's jobs. Left set by an earlier cancel, it would end the
    // loop below before the first file.
    jobs.Abort = false;
    jobs.ShowCancelButton([&jobs](QObject* sender) { jobs.CancelWithQuestion(sender); });
    form.SyncActions();
    // Its destructor takes back the cancel button and the progress when the block is left, also by
    // an exception. The block ends before exec, so neither stays visible behind the open editor.
    struct End {
        TMainForm& form;
        ~End()
        {
            form.Frame().Jobs().HideCancelButton();
            form.ShowProgress(-1, -1);
            form.SyncActions();
        }
    };
    {
        const End end{form};
        // Abort is tested between files: the file being read is finished, the next one is not
        // started.
        for (int i = 0; i < ids.size() && !jobs.Abort; ++i) {
            form.ShowProgress(i, int(ids.size()));
            auto q = OpenQuery(TQueryMode::ReadOnly,
                               QStringLiteral("select filename, sourcefilename from title where trackid = %1 and main = 1 and deleted = 0").arg(ids.at(i)));
            // The file name comes from filename, or from sourcefilename when that is empty. If the
            // query finds no row, the track is still added, with an empty name.
            QString file = q->IsEmpty() ? QString() : q->Fields(0)->AsString();
            if (file.isEmpty() && !q->IsEmpty())
                file = q->Fields(1)->AsString();
            editor->AddFile(file, ids.at(i));
        }
        if (!jobs.Abort)
            editor->InitView();
    }
    if (jobs.Abort) {
        WriteLog("TMainForm", LOG_INFO, QStringLiteral("Picture editor: reading cancelled"));
        return;
    }
    editor->exec();
    Refresh(e, editor->Changed());
    PicturePanelReload(form, true);
}

void ResolveSampler(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    // A null explorer also gives -1 here, so after the test below e can be used without another
    // check.
    const int albumId = FocusedAlbumID(e);
    if (albumId == -1)
        return;
    OpenTransaction(e);
    TResolveSampler resolver;
    // An error ends the command with a message, so the result form never opens on a half-resolved
    // album.
    try {
        resolver.ResolveAlbum(albumId);
    } catch (const std::exception& ex) {
        ShowError(QString::fromUtf8(ex.what()));
        return;
    }
    std::unique_ptr<TResolveSamplerResultForm> d(CreateMmkForm<TResolveSamplerResultForm>(&form));
    // The form works on the resolver by pointer; the resolver is declared first and so outlives
    // it.
    d->ShowResults(&resolver);
    const bool accepted = d->exec() == QDialog::Accepted;
    Refresh(e, accepted);
}

void FillGenreYear(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    std::unique_ptr<TFillTagsForm> d(CreateMmkForm<TFillTagsForm>(&form));
    QList<int> ids;
    e->GetSelectedIDs(ids, idAlbum);
    // ByTrack tells the dialog what its Ids mean. Selected albums take precedence, and titles are
    // read only if no album is selected: no album and three titles give "3 Titel".
    d->ByTrack = ids.isEmpty();
    if (d->ByTrack)
        e->GetSelectedIDs(ids, idTrack);
    for (int id : ids)
        d->Ids << QString::number(id);
    const QString count = QLocale().toString(int(ids.size()));
    d->lInfo->setText(d->ByTrack ? QCoreApplication::translate("TMainForm", "%1 Titel").arg(count)
                                 : QCoreApplication::translate("TMainForm", "%1 Alben").arg(count));
    OpenTransaction(e);
    d->LoadDefaults();
    d->exec();
    Refresh(e, d->Changed);
}

} // namespace

void InstallPropertyActions(TMainForm& form)
{
    // The handlers look up the explorer and the focus when they run, not when they are installed,
    // so installing needs no explorer yet.
    TMainForm* f = &form;
    form.SetActionHandler(QStringLiteral("acFolderProperties"), [f] { FolderProperties(*f); });
    form.SetActionHandler(QStringLiteral("acAlbumProperties"), [f] { AlbumProperties(*f, FocusedAlbumID(MainExplorer(*f))); });
    form.SetActionHandler(QStringLiteral("acTitleProperties"), [f] { TitleProperties(*f); });
    form.SetActionHandler(QStringLiteral("acMultiPicEditor"), [f] { SelectedTitlePictures(*f); });
    form.SetActionHandler(QStringLiteral("acEditEmbeddedAlbumCovers"), [f] {
        const int albumId = FocusedAlbumID(MainExplorer(*f));
        if (albumId != -1 && EditAlbumPictures(f, albumId, *f))
            Refresh(MainExplorer(*f), true);
    });
    // "Eingebettete Bilder aller Titel des Albums bearbeiten...": the album
    // of the list's focused title.
    form.SetActionHandler(QStringLiteral("EingebetteteBilderbearbeiten2"), [f] {
        TMP3Explorer* e = MainExplorer(*f);
        // Only the list counts here, without the fall-back to the tree that FocusedAlbumID has; a
        // row without a track or album does nothing.
        TExplorerNode* n = e ? e->List()->Focused() : nullptr;
        if (!n || !n->Track || n->Track->AlbumID == -1)
            return;
        e->EndEditNodes();
        if (EditAlbumPictures(f, n->Track->AlbumID, *f))
            Refresh(e, true);
    });
    form.SetActionHandler(QStringLiteral("acResolveSampler"), [f] { ResolveSampler(*f); });
    form.SetActionHandler(QStringLiteral("acAdjustTags"), [f] { FillGenreYear(*f); });
}
