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
//   itunes-wait [MS]     runs events until the dialog's scan or run has ended
//   dump itunes-dialog   control|NAME|ENABLED|VALUE per input, library|ID|NAME
//                        and category|TEXT per list entry, status|TEXT, summary|TEXT
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/Registry.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "sync/ui/ITunesExportForm.h"
#include "sync/ui/ITunesQuickSyncForm.h"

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

TITunesExportForm* ExportForm(TGuiRun& run)
{
    auto* f = qobject_cast<TITunesExportForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no iTunes dialog open"));
    return f;
}

MMK_GUI_STEP("itunes-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    const int limit = a.isEmpty() ? 600000 : int(CliIntArg(a, 0, "MS"));
    QElapsedTimer t;
    t.start();
    if (QPointer<TITunesQuickSyncForm> q = qobject_cast<TITunesQuickSyncForm*>(run.Window())) {
        // The scan starts by itself; the dialog closes when it finds nothing.
        while (q && (!q->Scanned() || q->Running())) {
            if (t.elapsed() > limit)
                throw CliError(QStringLiteral("the dialog's scan did not end within %1 ms").arg(limit));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return;
    }
    TITunesExportForm* f = ExportForm(run);
    while (f->Running()) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("the dialog's run did not end within %1 ms").arg(limit));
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
