// The iTunes dialogs under "mmkcli gui":
//   open TITunesExportForm [com|xml [FILE]|settings]
//                        the export dialog over the simulated iTunes (setting
//                        ITunesSimulatedLibrary) or the XML file (FILE, else
//                        the setting iTunesLibrary); its run works inside a
//                        transaction of the library, kept at its end
//   open TITunesQuickSyncForm
//                        the quick sync over the simulated iTunes; its import
//                        works inside a transaction of the library, kept (the
//                        titles stay previews)
//   open TITunesCreatePlaylistsForm [FOLDER]
//                        the playlist generator over the simulated iTunes, the
//                        source folder preset to FOLDER when given
//   open TITunesRestorePlaylistsForm
//                        the restore of playlist files into iTunes
//   open TITunesImportPlaylistForm
//                        the playlist backup over the simulated iTunes
//   itunes-wait [MS]     runs events until the dialog's scan or run has ended
//                        (at most 150 s unless given)
//                        (the export dialog: also the run it starts by itself)
//                        (the playlist dialogs: until iTunes was reached and
//                        no run is going on; a dialog that closed meanwhile ends it)
//   itunes-node PATH [focus|open|check|uncheck|below|none-below]
//                        (below/none-below: the tree's pop-up entries that
//                        check or uncheck every playlist under the node)
//                        in the iTunes tree of the dialog: focuses the node of
//                        the iTunes path ("\\" is the root "iTunes"), or
//                        double-clicks it
//   dump itunes-dialog   control|NAME|ENABLED|VALUE per input, library|ID|NAME
//                        and category|TEXT per list entry, status|TEXT, summary|TEXT;
//                        the playlist dialogs: target|DISPLAY|PATH per iTunes
//                        folder offered, node|DEPTH|TEXT per tree node
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/MkThread.h"
#include "core/Language.h"
#include "core/Registry.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "sync/ui/ITunesCreatePlaylistsForm.h"
#include "sync/ui/ITunesExportForm.h"
#include "sync/ui/ITunesFolderBrowser.h"
#include "sync/ui/ITunesImportPlaylistForm.h"
#include "sync/ui/ITunesQuickSyncForm.h"
#include "sync/ui/ITunesRestorePlaylistsForm.h"
#include "sync/ui/ITunesSelectFolderForm.h"

#include <QPointer>
#include <QProgressBar>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

MMK_GUI_WINDOW("TITunesExportForm", "[com|xml [FILE]|settings]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TITunesExportForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    const QString mode = a.value(0, QStringLiteral("com"));
    if (mode == QLatin1String("xml")) {
        f->SetCOMMode(false);
        f->XMLFileName = a.size() > 1 ? a.at(1) : RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("iTunesLibrary"), QString());
    } else if (mode == QLatin1String("settings")) {
        f->SetSettingsMode(true);
    } else if (mode != QLatin1String("com")) {
        throw CliError(QStringLiteral("com, xml or settings, not ") + mode, 2);
    }
    f->SetRunTransaction([] { GlobalConnection->BeginTrans(); }, [] { GlobalConnection->CommitTrans(); });
    QObject::connect(f, &QDialog::finished, f, [&run](int result) { run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)}); });
    return f;
});

MMK_GUI_WINDOW("TITunesQuickSyncForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TITunesQuickSyncForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetRunTransaction([] { GlobalConnection->BeginTrans(); }, [] { GlobalConnection->CommitTrans(); });
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result),
                     QStringLiteral("duplicates=%1").arg(f->HasDuplicates() ? 1 : 0), QStringLiteral("changed=%1").arg(f->LibraryChanged() ? 1 : 0)});
    });
    return f;
});

template <typename TForm> QWidget* OpenPlaylistDialog(const QStringList& a, TGuiRun& run)
{
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (!a.isEmpty())
        f->PresetSourceFolder = a.first();
    QObject::connect(f, &QDialog::finished, f, [&run](int result) { run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)}); });
    return f;
}

MMK_GUI_WINDOW("TITunesCreatePlaylistsForm", "[FOLDER]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    return OpenPlaylistDialog<TITunesCreatePlaylistsForm>(a, run);
});

MMK_GUI_WINDOW("TITunesImportPlaylistForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TITunesImportPlaylistForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &QDialog::finished, f, [&run](int result) { run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)}); });
    return f;
});

MMK_GUI_WINDOW("TITunesRestorePlaylistsForm", "", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    return OpenPlaylistDialog<TITunesRestorePlaylistsForm>(a, run);
});

TITunesFolderBrowser* Browser(TGuiRun& run)
{
    if (auto* s = qobject_cast<TITunesSelectFolderForm*>(run.Window()))
        return s->Browser();
    throw CliError(QStringLiteral("no iTunes tree open"));
}

MMK_GUI_STEP("itunes-node", "PATH [focus|open]", [](const QStringList& a, TGuiRun& run) {
    TITunesFolderBrowser* b = Browser(run);
    const QString path = CliArg(a, 0, "PATH");
    QTreeWidgetItem* node = b->FindNode(path);
    if (!node)
        throw CliError(QStringLiteral("no node %1").arg(path));
    const QString how = a.value(1, QStringLiteral("focus"));
    b->Tree()->setCurrentItem(node);
    auto* backup = qobject_cast<TITunesImportPlaylistForm*>(run.Window());
    if (how == QLatin1String("open"))
        emit b->Tree()->itemDoubleClicked(node, 0);
    else if ((how == QLatin1String("check") || how == QLatin1String("uncheck")) && node->data(0, Qt::CheckStateRole).isValid())
        node->setCheckState(0, how == QLatin1String("check") ? Qt::Checked : Qt::Unchecked);
    else if (how == QLatin1String("below") && backup)
        backup->mnCheckSubnodes->trigger();
    else if (how == QLatin1String("none-below") && backup)
        backup->mnUncheckSubnodes->trigger();
    else if (how != QLatin1String("focus"))
        throw CliError(QStringLiteral("cannot %1 the node %2").arg(how, path), 2);
});

void DumpTree(TITunesFolderBrowser* b, TGuiRun& run)
{
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
        QStringList row{QStringLiteral("node"), QString::number(depth), n->text(0)};
        if (n->data(0, Qt::CheckStateRole).isValid())
            row << (n->checkState(0) == Qt::Checked ? QStringLiteral("checked") : QStringLiteral("unchecked"));
        run.Out.row(row);
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i), depth + 1);
    };
    for (int i = 0; i < b->Tree()->topLevelItemCount(); ++i)
        walk(b->Tree()->topLevelItem(i), 0);
}

TITunesExportForm* ExportForm(TGuiRun& run)
{
    auto* f = qobject_cast<TITunesExportForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no iTunes dialog open"));
    return f;
}

MMK_GUI_STEP("itunes-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    // Below the tests' own limit for a whole run, so that a run that does not
    // end says what it waited for.
    const int limit = a.isEmpty() ? 150000 : int(CliIntArg(a, 0, "MS"));
    QElapsedTimer t;
    t.start();
    if (QPointer<TITunesQuickSyncForm> q = qobject_cast<TITunesQuickSyncForm*>(run.Window())) {
        // The scan starts by itself; the dialog closes when it finds nothing.
        while (q && (!q->Scanned() || q->Running())) {
            if (t.elapsed() > limit)
                throw CliError(QStringLiteral("the dialog's scan did not end within %1 ms").arg(limit));
            TMkThread::WaitForSynchronize(5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return;
    }
    if (QPointer<TITunesImportPlaylistForm> b = qobject_cast<TITunesImportPlaylistForm*>(run.Window())) {
        // Run from inside the dialog's start-up (it reports through events):
        // waiting here would wait for this very call to return.
        if (b->Initialising())
            throw TGuiStepLater();
        while (b && (!b->Initialised() || b->Running()) && b->isVisible()) {
            if (t.elapsed() > limit)
                throw CliError(QStringLiteral("the dialog did not become ready within %1 ms").arg(limit));
            TMkThread::WaitForSynchronize(5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return;
    }
    if (QPointer<TITunesCreatePlaylistsForm> c = qobject_cast<TITunesCreatePlaylistsForm*>(run.Window())) {
        // Run from inside the dialog's start-up (it reports through events):
        // waiting here would wait for this very call to return.
        if (c->Initialising())
            throw TGuiStepLater();
        while (c && (!c->Initialised() || c->Running()) && c->isVisible()) {
            if (t.elapsed() > limit)
                throw CliError(QStringLiteral("the dialog did not become ready within %1 ms").arg(limit));
            TMkThread::WaitForSynchronize(5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return;
    }
    TITunesExportForm* f = ExportForm(run);
    // A dialog of the commit wizard starts its run by itself once shown.
    while (f->Running() || f->AutoExportTimer->isActive()) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("the dialog's run did not end within %1 ms").arg(limit));
        TMkThread::WaitForSynchronize(5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
});

QString Value(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isCheckable() ? (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : b->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return {};
}

MMK_GUI_DUMP("itunes-dialog", "", [](const QStringList&, TGuiRun& run) {
    if (auto* q = qobject_cast<TITunesQuickSyncForm*>(run.Window())) {
        for (QWidget* w : QList<QWidget*>{q->LabelNew, q->cImportNew, q->btShowFilesNew, q->LabelDeleted, q->cRemoveDeleted, q->cFlag,
                                          q->cCategoryName, q->btShowFilesDelete, q->btnOK, q->btnCancel})
            run.Out.row({QStringLiteral("control"), w->objectName(), w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), Value(w)});
        for (const auto& f : q->Lists().NewFiles)
            run.Out.row({QStringLiteral("new"), f.first});
        for (const QString& f : q->Lists().MissingFiles)
            run.Out.row({QStringLiteral("missing"), f});
        run.Out.row({QStringLiteral("status"), q->lStatus->text().simplified()});
        return;
    }
    if (auto* c = qobject_cast<TITunesCreatePlaylistsForm*>(run.Window())) {
        for (QWidget* w : QList<QWidget*>{c->sSourceFolder, c->cTargetFolder, c->ckCreateFolder, c->ckRemoveFolder, c->ckRemoveFiles,
                                          c->cVideofiles, c->cRecureseSubfolders, c->btShowLog, c->btnOK, c->btnCancel})
            run.Out.row({QStringLiteral("control"), w->objectName(), w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                         w->isHidden() ? QStringLiteral("hidden") : Value(w)});
        for (int i = 0; i < c->cTargetFolder->count(); ++i)
            run.Out.row({QStringLiteral("target"), c->cTargetFolder->itemText(i), QStringLiteral("\\\\") + c->cHidden->itemText(i)});
        run.Out.row({QStringLiteral("status"), c->lStatus->text().simplified()});
        return;
    }
    if (auto* b = qobject_cast<TITunesImportPlaylistForm*>(run.Window())) {
        for (QWidget* w : QList<QWidget*>{b->cTargetFolder, b->cKeepFolderStructure, b->cUTF8, b->cUTF16, b->btSelectAll, b->btSelectNone,
                                          b->btnLog, b->btnOK, b->btnCancel})
            run.Out.row({QStringLiteral("control"), w->objectName(), w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                         w->isHidden() ? QStringLiteral("hidden") : Value(w)});
        DumpTree(b->Browser(), run);
        run.Out.row({QStringLiteral("status"), b->lStatus->text().simplified()});
        return;
    }
    if (auto* s = qobject_cast<TITunesSelectFolderForm*>(run.Window())) {
        DumpTree(s->Browser(), run);
        run.Out.row({QStringLiteral("selected"), s->GetSelectedPath()});
        return;
    }
    TITunesExportForm* f = ExportForm(run);
    const QList<QWidget*> controls{f->cbLibrary,     f->gbTags,          f->cArtist,          f->cAlbum,       f->cTitle,
                                   f->cRating,       f->cGenre,          f->cNumber,          f->cComposer,    f->cCompilation,
                                   f->cUseDiscNumber, f->sDiscIDToken,   f->cAppendFiles,     f->cUpdateFilenames, f->cIgnoreDeleted,
                                   f->cDeleteFiles,  f->cFlagDeleted,    f->cFlagDeletedCategory, f->cUpdatePlaylists, f->cCleanPlaylists,
                                   f->cCompare,      f->btnOK,           f->btnCancel};
    for (QWidget* w : controls)
        run.Out.row({QStringLiteral("control"), w->objectName(), w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                     Value(w).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    for (int i = 0; i < f->cbLibrary->count(); ++i)
        run.Out.row({QStringLiteral("library"), f->cbLibrary->itemData(i).toString(), f->cbLibrary->itemText(i)});
    for (int i = 0; i < f->cFlagDeletedCategory->count(); ++i)
        run.Out.row({QStringLiteral("category"), f->cFlagDeletedCategory->itemText(i)});
    run.Out.row({QStringLiteral("status"), f->lStatus->text()});
    run.Out.row({QStringLiteral("summary"), f->LastSummary().simplified()});
    run.Out.row({QStringLiteral("mode"), f->COMMode() ? QStringLiteral("com") : QStringLiteral("xml"),
                 f->SettingsMode() ? QStringLiteral("settings") : QString(), QString::number(f->height())});
});

} // namespace
