// The main window's batch dialogs: one frame for the dialogs that change the
// titles of the focused tree node or of the list's selection (wording, code
// page, UTF-8 repair, title clean-up, renumbering, tags from file names,
// cross-field changes, tag-to-field assignment).
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "editing/ui/CleanUpTitlesForm.h"
#include "editing/ui/CodepageConversionForm.h"
#include "editing/ui/ImportTagsFromFilenameForm.h"
#include "editing/ui/RegexForm.h"
#include "editing/ui/RenumTracksForm.h"
#include "editing/ui/SwitchTagsForm.h"
#include "editing/ui/TagModifyForm.h"
#include "editing/ui/UnifyWordingForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/QuickSearchPanel.h"
#include "tags/MP3List.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

#include <memory>

namespace {

const TTranslator Tr("TMainForm");

// How one dialog is run.
struct TBatchRun {
    bool CheckMemory = true; // at least 50 MB free first
    bool StopJobs = true;    // background jobs stop before the run
    bool SetExplorer = true; // the dialog writes in the explorer's transaction
};

template <typename D> bool ChangedData(const D& d) { return d.Changed(); }
bool ChangedData(const TImportTagsFromFilenameForm& d) { return d.Modified(); }
template <typename D> QLabel* InfoLabel(D& d) { return d.lInfo; }
QLabel* InfoLabel(TImportTagsFromFilenameForm& d) { return d.lblInfo; }

// The titles a dialog is to change and the text that says which: the list's
// selected titles when the list is active; the titles the list shows when a
// filter is on; else all titles of the tree's focused node. Empty: nothing
// to do.
QList<int> TitlesToProcess(TMainForm& form, TMP3Explorer& e, QString& info)
{
    QList<int> ids;
    if (TrackListActive(form)) {
        e.GetSelectedIDs(ids, idTrack);
        info = Tr("Es werden alle markierten Titel verarbeitet.");
        return ids;
    }
    TExplorerNode* node = e.Tree()->Focused();
    if (!node)
        return ids;
    info = Tr("Es werden alle Titel des aktuell markierten Ordners verarbeitet.");
    if (const TNodeData* d = node->Data.get()) {
        if (d->AlbumID != -1)
            info = Tr("Es werden alle Titel des aktuell markierten Albums verarbeitet.");
        else if (d->ArtistID != -1)
            info = Tr("Es werden alle Titel des aktuell markierten Interpreten verarbeitet.");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (e.IsFilterActive()) {
        e.GetAllIDs(ids, idTrack);
        info += QLatin1Char(' ') + Tr("(nur gefilterte)");
    } else {
        e.GetNodeTrackIDs(node, idTrack, ids);
    }
    QApplication::restoreOverrideCursor();
    return ids;
}

template <typename D>
void RunBatchDialog(TMainForm& form, const TBatchRun& how, const std::function<void(D&)>& prepare = {})
{
    if (!form.Frame().CanExecuteAction())
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !e->Tree()->Focused())
        return;
    if (how.CheckMemory && !CheckAvailableRAM(50))
        return;
    e->EndEditNodes();
    QString info;
    const QList<int> ids = TitlesToProcess(form, *e, info);
    if (ids.isEmpty())
        return;
    std::unique_ptr<D> d(CreateMmkForm<D>(&form));
    // The titles are named one by one: the dialog changes exactly those the
    // user sees, whatever the node stands for.
    d->TrackIDs() = ids;
    if (how.SetExplorer)
        d->SetExplorer(e);
    InfoLabel(*d)->setText(info);
    if (how.StopJobs && form.Frame().Hooks.StopBackgroundJobs)
        RunLogged(form.Frame().Hooks.StopBackgroundJobs);
    if (prepare)
        prepare(*d);
    d->exec();
    if (ChangedData(*d))
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

// The regular-expression search and replace over the tree's focused node
// (a node of the file-system view has no titles of the library to search);
// the titles it found are then listed by the quick search "@regex".
void RunRegexDialog(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction() || !CheckAvailableRAM(50))
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    std::unique_ptr<TRegexForm> d(CreateMmkForm<TRegexForm>(&form));
    if (TExplorerNode* node = e->Tree()->Focused(); node && node->Data) {
        const TNodeData& data = *node->Data;
        if (!data.FolderPath.isEmpty())
            return;
        d->SetFolderID(data.ID);
        d->SetArtistID(data.ArtistID);
        d->SetAlbumID(data.AlbumID);
    }
    d->SetExplorer(e);
    d->SetWriteProtection(LibraryReadOnlyMode());
    const bool ok = d->exec() == QDialog::Accepted;
    if (!ok && !d->Modified())
        return;
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel)
        return;
    panel->SetShown(true);
    panel->Arrange();
    panel->Edit(QStringLiteral("sSearchTags"))->setText(QStringLiteral("@regex"));
    ApplyQuickSearch(form);
}

} // namespace

void InstallBatchDialogActions(TMainForm& form)
{
    TMainForm* f = &form;
    const TBatchRun plain;
    TBatchRun keepJobs;
    keepJobs.StopJobs = false;
    TBatchRun anyMemory = keepJobs;
    anyMemory.CheckMemory = false;
    TBatchRun noExplorer;
    noExplorer.SetExplorer = false;
    form.SetActionHandler(QStringLiteral("acUnifyWording"), [f, plain] { RunBatchDialog<TUnifyWordingForm>(*f, plain); });
    form.SetActionHandler(QStringLiteral("acRenumTracks"), [f, keepJobs] { RunBatchDialog<TRenumTracksForm>(*f, keepJobs); });
    form.SetActionHandler(QStringLiteral("acConvertCodepage"), [f, keepJobs] { RunBatchDialog<TCodepageConversionForm>(*f, keepJobs); });
    form.SetActionHandler(QStringLiteral("acUTF8toUnicode"), [f, anyMemory] { RunBatchDialog<TConvertTitlesUTF8Form>(*f, anyMemory); });
    form.SetActionHandler(QStringLiteral("acCleanTitles"), [f, plain] { RunBatchDialog<TCleanUpTitlesForm>(*f, plain); });
    form.SetActionHandler(QStringLiteral("acSwitchTags"), [f, plain] { RunBatchDialog<TSwitchTagsForm>(*f, plain); });
    form.SetActionHandler(QStringLiteral("acTagModify"), [f, plain] { RunBatchDialog<TTagModifyForm>(*f, plain); });
    form.SetActionHandler(QStringLiteral("acRegex"), [f] { RunRegexDialog(*f); });
    form.SetActionHandler(QStringLiteral("acTagsFromFilename"), [f, noExplorer] {
        RunBatchDialog<TImportTagsFromFilenameForm>(*f, noExplorer, [](TImportTagsFromFilenameForm& d) { d.Initialize(); });
    });
}
