// The comparison's launcher dialog and result window under "mmkcli gui".
//
//   open TCompareArchiveOptionsForm [DIR]   the options; its end opens the result window
//   open TCompareArchiveResultForm BASE [--tags]   the result of a finished comparison
//   dump compare                            tab captions, nodes and action controls
//                                           (the options: status, folder, OK)
//   (the empty-folder, move, rename and metadata-deletion dialogs below)
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/ui/RootForm.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/ui/CompareArchiveOptionsForm.h"
#include "maintenance/ui/CompareArchiveResultForm.h"
#include "maintenance/ui/ConfigWatchDirectoriesForm.h"
#include "maintenance/DeleteEmptyFolders.h"
#include "maintenance/FileMove.h"
#include "maintenance/ui/DeleteEmptyFoldersForm.h"
#include "maintenance/ui/DeleteMetadataForm.h"
#include "maintenance/ui/FileMoveForm.h"
#include "maintenance/ui/MetaRenameForm.h"

#include "core/MkThread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

// The result window's opener calls this between setting CompareTags and calling OpenResult.
// OpenResult copies nothing but the three file lists into the form and does not wait, so the
// comparison has to be over when this returns.
void RunComparisonToEnd(TCompareArchive& c);

namespace {

// The comparison lives as long as its windows: the result window's nodes
// point into it.
std::unique_ptr<TCompareArchive> g_compare;

// Builds and shows the result window from the lists in g_compare, which must exist and be
// finished. It is reached in two ways: queued, after a comparison started in the options form, or
// directly from the opener further down that runs the comparison itself.
TCompareArchiveResultForm* OpenResult(TGuiRun& run)
{
    auto* r = CreateMmkForm<TCompareArchiveResultForm>();
    // The form deletes itself once it is closed, so no caller may delete it or keep the returned
    // pointer beyond that.
    r->setAttribute(Qt::WA_DeleteOnClose);
    r->SetNewFiles(g_compare->NewFiles);
    r->SetMissingFiles(g_compare->MissingFiles);
    r->SetChangedFiles(g_compare->ChangedFiles);
    // The form is also the context object, so the connection ends with it and the captured pointer
    // is valid whenever the handler runs. An accepted dialog that needs no refresh prints
    // "closed|result=1|refresh=0".
    QObject::connect(r, &QDialog::finished, r, [&run, r](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result),
                     QStringLiteral("refresh=%1").arg(r->RefreshNeeded() ? 1 : 0)});
    });
    r->show();
    // On the queued path there is no opener left to return the window to the run, so it is
    // registered here. Without this, "dump compare" would not find the result form through
    // run.Window().
    run.SetWindow(r);
    return r;
}

} // namespace

// Only prepares the comparison and the form; the scan is started from the dialog. A script then
// uses "compare-wait" to let it end and to let the result window appear before it dumps anything.
MMK_GUI_WINDOW("TCompareArchiveOptionsForm", "[DIR]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    // Assigning here destroys the comparison of an earlier window. A result window that still
    // shows nodes of that one must be closed before this opener runs again.
    g_compare = std::make_unique<TCompareArchive>(QString(), nullptr, nullptr, nullptr);
    // Prints the sizes of the three lists, for example "finished|new=2|missing=0|changed=1". The
    // row comes out even when nothing differs.
    g_compare->OnFinished = [&run](TCompareArchive* c) {
        run.Out.row({QStringLiteral("finished"), QStringLiteral("new=%1").arg(c->NewFiles.size()),
                     QStringLiteral("missing=%1").arg(c->MissingFiles.size()), QStringLiteral("changed=%1").arg(c->ChangedFiles.size())});
        // Three empty lists open no result window. Otherwise its creation is queued on the
        // application object, so it happens in the event loop after this callback has returned and
        // not in the middle of the comparison's own finishing code.
        if (!c->NewFiles.isEmpty() || !c->MissingFiles.isEmpty() || !c->ChangedFiles.isEmpty())
            QMetaObject::invokeMethod(
                qApp, [&run] { OpenResult(run); }, Qt::QueuedConnection);
    };
    auto* f = CreateMmkForm<TCompareArchiveOptionsForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // The form gets a plain pointer and g_compare stays the owner. The options form may therefore
    // close and delete itself while the comparison and the later result window still use the
    // object.
    f->SetCompareArchive(g_compare.get());
    // A relative DIR is resolved against the working directory: "music" becomes "/work/music" when
    // the driver runs in /work. Without DIR the box keeps what the form put there.
    if (!a.isEmpty())
        f->sDir->setEditText(QFileInfo(a.at(0)).absoluteFilePath());
    QObject::connect(f, &QDialog::finished, f, [&run](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)});
    });
    return f;
});

// Compares without the options dialog and shows the result at once. No OnFinished is set on this
// comparison, so there is no "finished" row and no queued second window.
MMK_GUI_WINDOW("TCompareArchiveResultForm", "BASE [--tags]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    // Checked before the library is requested, so a call without BASE ends with the usage text
    // alone.
    if (a.isEmpty())
        throw CliError(QStringLiteral("usage: open TCompareArchiveResultForm BASE [--tags]"));
    run.NeedLibrary();
    InitLanguage();
    g_compare = std::make_unique<TCompareArchive>(QFileInfo(a.at(0)).absoluteFilePath(), nullptr, nullptr, nullptr);
    // The flag is found at any place in the list, but BASE is read from the first one, so it has
    // to come before --tags.
    g_compare->CompareTags = a.contains(QStringLiteral("--tags"));
    // The flag above must be set before the run, and the run must be over before OpenResult reads
    // the lists.
    RunComparisonToEnd(*g_compare);
    return OpenResult(run);
});

// "tab|CAPTION|current", "node|TAB|CHECKED|PATH", "control|NAME|enabled|checked", "memo|TEXT".
MMK_GUI_DUMP("compare", "", [](const QStringList&, TGuiRun& run) {
    // The result form is tried first, then the options form, which prints three rows of its own
    // and returns. With any other window, or none, the dump ends in the error.
    auto* f = qobject_cast<TCompareArchiveResultForm*>(run.Window());
    if (!f) {
        if (auto* o = qobject_cast<TCompareArchiveOptionsForm*>(run.Window())) {
            run.Out.row({QStringLiteral("status"), o->lStatus->text()});
            run.Out.row({QStringLiteral("folder"), o->sDir->currentText()});
            run.Out.row({QStringLiteral("control"), QStringLiteral("btnOK"), o->btnOK->isEnabled() ? "1" : "0"});
            return;
        }
        throw CliError(QStringLiteral("no comparison window"));
    }
    for (int i = 0; i < f->PageControl1->count(); ++i)
        run.Out.row({QStringLiteral("tab"), f->PageControl1->tabText(i), f->PageControl1->currentIndex() == i ? "current" : ""});
    // Top-level nodes alone are printed, and hidden ones are left out. A partly checked node
    // counts as "0", because the test is for the full check mark.
    for (QTreeWidget* t : {f->tvMissing, f->tvNew, f->tvChanged})
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (!t->topLevelItem(i)->isHidden())
                run.Out.row({QStringLiteral("node"), t->objectName(), t->topLevelItem(i)->checkState(0) == Qt::Checked ? "1" : "0",
                             t->topLevelItem(i)->text(0)});
    // Check boxes, radio buttons and the OK button share one row format through their common base
    // class. A button that is not checkable reports "0" in the last field.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{f->ckDeleteMissing, f->ckImportNew, f->ckChanged, f->rImport,
                                                                      f->rPreview, f->btnOK})
        run.Out.row({QStringLiteral("control"), b->objectName(), b->isEnabled() ? "1" : "0", b->isChecked() ? "1" : "0"});
    run.Out.row({QStringLiteral("task"), f->lTask->text()});
});

// Real time for the comparison's scan thread: runs events and synchronised
// calls until the comparison has finished (and its result window is open).
MMK_GUI_STEP("compare-wait", "[MS]", [](const QStringList& a, TGuiRun&) {
    // Sixty seconds unless given. Text that is no number becomes 0, which leaves the wait
    // practically no time.
    const int limit = a.isEmpty() ? 60000 : a[0].toInt();
    QElapsedTimer t;
    t.start();
    // Without a comparison the loop is skipped and the step ends at once, with no error.
    while (g_compare && !g_compare->IsFinished()) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("the comparison did not end within %1 ms").arg(limit));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Handling events is not enough here: the calls that the scan thread wants carried out in
        // this thread are served by this line, in turn with the events.
        TMkThread::WaitForSynchronize(5);
    }
    // The first pass delivers the queued call that opens the result window; the second handles the
    // events that were posted while it opened. A dump directly after this step thus meets the new
    // window.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
});

// The folders go to the form exactly as typed, with no conversion to absolute paths as in the
// comparison's openers.
MMK_GUI_WINDOW("TConfigWatchDirectoriesForm", "[DIR…]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TConfigWatchDirectoriesForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetDirectories(a);
    // The list is read back from the form whatever the result, so a cancelled dialog prints its
    // folders too. Two folders give "closed|result=1|/a;/b".
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        QStringList dirs;
        f->GetDirectories(dirs);
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), dirs.join(QLatin1Char(';'))});
    });
    return f;
});

// Asks the form's static check directly, so a folder can be tried without creating the dialog.
MMK_CLI_CALL("TConfigWatchDirectoriesForm.IsAllowedFolder", "FOLDER", [](const QStringList& a, CliOut& o) {
    o.result(TConfigWatchDirectoriesForm::IsAllowedFolder(CliArg(a, 0, "FOLDER")));
});

// ---- The empty-folder search, immediate moves, metadata renames and deletion --
//
//   open TDeleteEmptyFoldersForm [DIR]    its end prints the result rows
//   empty-wait [MS]                       real time until the search has ended
//   open TFileMoveForm ID…                 the tracks' proposal in the target box
//   open TMetaRenameForm [ALBUMID…]        the albums as the caller's scope
//   open TDeleteMetadataForm [DIR]         DIR as the preset folder

namespace {
// Links two separate registrations: the form's finish callback sets it, and "empty-wait" polls and
// then clears it.
bool g_emptyDone = false;
} // namespace

MMK_GUI_WINDOW("TDeleteEmptyFoldersForm", "[DIR]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    // Cleared before the form exists. If an earlier search had ended with nobody waiting for it,
    // the leftover true would let the next "empty-wait" return before its search was done.
    g_emptyDone = false;
    auto* f = CreateMmkForm<TDeleteEmptyFoldersForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (!a.isEmpty())
        f->sSourceDir->setEditText(QFileInfo(a.at(0)).absoluteFilePath());
    // Reads the results from the thread object while the callback runs and keeps no pointer to it.
    // CheckOnly chooses the wording: a trial run prints "would-delete-folder|/a/b", a real one
    // "deleted-folder|/a/b". The second field of a file row is the number stored with that file.
    f->SetOnFinished([&run](TDeleteEmptyFolderThread* t) {
        for (const auto& file : t->DeletedFiles)
            run.Out.row({t->CheckOnly() ? QStringLiteral("would-delete-file") : QStringLiteral("deleted-file"), file.first,
                         QString::number(file.second)});
        for (const QString& d : t->DeletedFolders)
            run.Out.row({t->CheckOnly() ? QStringLiteral("would-delete-folder") : QStringLiteral("deleted-folder"), d});
        run.Out.row({QStringLiteral("finished"), QStringLiteral("folders=%1").arg(t->FolderCount),
                     QStringLiteral("sidefiles=%1").arg(t->SideFileCount), QStringLiteral("orphaned=%1").arg(t->OrphanedCount)});
        // Set last, so the result rows are already on the output when "empty-wait" sees the flag
        // and the script goes on.
        g_emptyDone = true;
    });
    QObject::connect(f, &QDialog::finished, f, [&run](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)});
    });
    return f;
});

// Waits for the flag and not for an object, so if no search was started it runs into its limit and
// throws, where "compare-wait" would return at once.
MMK_GUI_STEP("empty-wait", "[MS]", [](const QStringList& a, TGuiRun&) {
    const int limit = a.isEmpty() ? 60000 : a[0].toInt();
    QElapsedTimer t;
    t.start();
    while (!g_emptyDone) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("the search did not end within %1 ms").arg(limit));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        TMkThread::WaitForSynchronize(5);
    }
    // Uses up the signal, so a second search in the same window can be awaited with another
    // "empty-wait".
    g_emptyDone = false;
    QCoreApplication::processEvents();
});

MMK_GUI_WINDOW("TFileMoveForm", "ID…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    // The arguments become numbers before the form is created, and the form receives them in the
    // order given.
    QList<int> ids;
    for (int i = 0; i < a.size(); ++i)
        ids << CliEngine::I(a, i, "ID");
    auto* f = CreateMmkForm<TFileMoveForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetTracks(ids);
    // The form's state is read inside the handler because the form deletes itself after closing. A
    // clean move prints "closed|result=1|moved=1|errors=0"; "moved" is a yes or no, "errors" a
    // count.
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), QStringLiteral("moved=%1").arg(f->FilesMoved() ? 1 : 0),
                     QStringLiteral("errors=%1").arg(f->Tool().Errors.size())});
    });
    return f;
});

MMK_GUI_WINDOW("TMetaRenameForm", "[ALBUMID…]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TMetaRenameForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // The form keeps its album ids as text, yet each argument is passed through the number parser
    // first and then turned back.
    for (int i = 0; i < a.size(); ++i)
        f->AlbumIds << QString::number(CliEngine::I(a, i, "ALBUMID"));
    // The hint about the current album is given when ids were passed; without ids the form gets an
    // empty hint, in line with its empty AlbumIds.
    f->SetScopeHint(a.isEmpty() ? QString() : QStringLiteral("Es wird das aktuell markierte Album verarbeitet."));
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), QStringLiteral("renamed=%1").arg(f->FilesRenamed() ? 1 : 0)});
    });
    return f;
});

MMK_GUI_WINDOW("TDeleteMetadataForm", "[DIR]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TDeleteMetadataForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // The preset is made absolute, as in the comparison's openers; without DIR SetDirectory is not
    // called at all.
    if (!a.isEmpty())
        f->SetDirectory(QFileInfo(a.at(0)).absoluteFilePath());
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), QStringLiteral("deleted=%1").arg(f->Deleted() ? 1 : 0)});
    });
    return f;
});
