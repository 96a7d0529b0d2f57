// The iTunes dialogs under "mmkcli gui":
//   open TITunesExportForm [com|xml [FILE]|settings]
//                        the export dialog over the simulated iTunes (setting
//                        ITunesSimulatedLibrary) or the XML file (FILE, else
//                        the setting iTunesLibrary); its run works inside a
//                        transaction of the library, kept at its end
//   itunes-wait [MS]     runs events until the dialog's run has ended
//   dump itunes-dialog   control|NAME|ENABLED|VALUE per input, library|ID|NAME
//                        and category|TEXT per list entry, status|TEXT, summary|TEXT
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/Registry.h"
#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "sync/ui/ITunesExportForm.h"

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

TITunesExportForm* ExportForm(TGuiRun& run)
{
    auto* f = qobject_cast<TITunesExportForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no iTunes dialog open"));
    return f;
}

MMK_GUI_STEP("itunes-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    const int limit = a.isEmpty() ? 600000 : int(CliIntArg(a, 0, "MS"));
    TITunesExportForm* f = ExportForm(run);
    QElapsedTimer t;
    t.start();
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
