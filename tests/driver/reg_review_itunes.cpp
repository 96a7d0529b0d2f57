// The iTunes import wizard in the driver:
//
//   mmkcli wizard itunes --xml FILE|--com [--answer A…] [--input TEXT…]
//          [--file PATH…] [--cancel-after N] [CONTROL=VALUE…]
//
// opens TWizardImportiTunesForm offscreen over an iTunes access of its own,
// in XML mode on FILE or in automation mode (iTunes is not running here),
// sets the controls (the iTunes page's boxes cRating, cArtist, cAlbum,
// cTitle, cGenre, cNumber, cComposer, cCompare as 0/1, cbLibraryA by name or
// id, and any control of the import pages) and runs it as "mmkcli wizard
// import" does ("wizard-run"): the pages, the questions and error boxes, the
// counters and status, then "loaded|0/1" (the XML file could be read),
// "completed|0/1" (the iTunes run did its work), "log|FILE|EXISTS" of the
// iTunes log and "showlog|0/1" for its button. Exit 0 OK, 2 cancelled or
// failed, 1 error (nothing ran).
//
// As gui steps: open TWizardImportiTunesForm --xml FILE|--com
// [--cancel-after N] [--page N], "wizard-run", "dump wizard" and
// "dump itunes" (the source, the iTunes page and the controls an iTunes
// source locks: "source|TEXT|ENABLED|MODE", "box|NAME|CHECKED|ENABLED",
// "library|ID", "log|FILE|EXISTS|BUTTON").
#include "GuiDriver.h"
#include "CliEngine.h"
#include "core/Language.h"
#include "sync/ITunesAccess.h"
#include "sync/ui/WizardImportITunesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

// The hooks every wizard of the driver runs with (reg_wizards_gui.cpp).
void InstallWizardDriverHooks(CliOut& out);

using CliEngine::Bit;

namespace {

// The access belongs to whoever opened the wizard; here to the wizard's own
// child, freed after the wizard (which keeps only a reference).
class TAccessHolder : public QObject {
public:
    explicit TAccessHolder(QObject* parent) : QObject(parent), Access(std::make_unique<TiTunesAccess>()) {}
    std::unique_ptr<TiTunesAccess> Access;
};


TWizardImportiTunesForm* CurrentITunesWizard(TGuiRun& run)
{
    auto* w = qobject_cast<TWizardImportiTunesForm*>(run.Window());
    if (!w)
        throw TGuiNotHere(QStringLiteral("no iTunes import wizard is open"));
    return w;
}

} // namespace

// Rows of the iTunes wizard after "wizard-run" (reg_wizards_gui.cpp prints
// the import wizard's own first).
void PrintITunesWizardOutcome(QWidget* window, CliOut& o);

void PrintITunesWizardOutcome(QWidget* window, CliOut& o)
{
    auto* w = qobject_cast<TWizardImportiTunesForm*>(window);
    if (!w || !w->ITunesAccess())
        return;
    const QString log = TiTunesAccess::ITunesLogFileName();
    o.row({QStringLiteral("loaded"), Bit(w->LibraryLoaded())});
    o.row({QStringLiteral("completed"), Bit(w->ITunesAccess()->RunCompleted)});
    o.row({QStringLiteral("log"), log, Bit(QFileInfo::exists(log))});
    o.row({QStringLiteral("showlog"), Bit(w->btShowiTunesLog->isVisibleTo(w))});
}

MMK_GUI_WINDOW("TWizardImportiTunesForm", "--xml FILE|--com [--cancel-after N] [--page N]",
               [](const QStringList& a, TGuiRun& run) -> QWidget* {
    bool com = false;
    QString xml;
    int cancelAfter = -1, page = -1;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--com"))
            com = true;
        else if (x == QLatin1String("--xml"))
            xml = CliArg(a, ++i, "xml file");
        else if (x == QLatin1String("--cancel-after"))
            cancelAfter = CliArg(a, ++i, "number of files").toInt();
        else if (x == QLatin1String("--page"))
            page = CliArg(a, ++i, "page").toInt();
        else
            throw CliError(QStringLiteral("unknown argument %1").arg(x));
    }
    if (com == !xml.isEmpty())
        throw CliError(QStringLiteral("TWizardImportiTunesForm takes --xml FILE or --com"));
    run.NeedLibrary();
    InitLanguage();
    InstallWizardDriverHooks(run.Out);
    auto* w = CreateMmkForm<TWizardImportiTunesForm>(nullptr, QCoreApplication::translate("TWizardImportForm", "Musikimport"));
    auto* holder = new TAccessHolder(w);
    w->SetITunesAccess(holder->Access.get());
    if (com)
        w->SetUseITunesCOM(true);
    else
        w->SetLibraryXmlFile(xml);
    w->CtrlHeld = [] { return false; };
    if (cancelAfter >= 0)
        w->OnFileCounted = [w, cancelAfter](int processed) {
            if (processed >= cancelAfter && !w->Cancelled() && !w->RunAborted())
                w->btCancelClick(w->WizCancel);
        };
    if (page >= 0)
        w->SetActivePage(page);
    return w;
});

MMK_GUI_DUMP("itunes", "", [](const QStringList&, TGuiRun& run) {
    TWizardImportiTunesForm* w = CurrentITunesWizard(run);
    CliOut& o = run.Out;
    o.row({QStringLiteral("source"), w->sSourceDirA->currentText(), Bit(w->sSourceDirA->isEnabled()),
           w->UseITunesCOM() ? QStringLiteral("com") : QStringLiteral("xml")});
    const QList<QAbstractButton*> boxes{w->cRating, w->cArtist, w->cAlbum, w->cTitle, w->cGenre, w->cNumber, w->cComposer,
                                        w->cDeleteFiles, w->cCompare, w->cSamplerDetection, w->cUseCPIL,
                                        w->cSamplerDetectionDeactivated, w->cScanSubfolders, w->rImportAllFiles,
                                        w->rImportOnlyMusicFiles, w->rImportFileTypes, w->cImportPlaylists};
    for (QAbstractButton* b : boxes)
        o.row({QStringLiteral("box"), b->objectName(), Bit(b->isChecked()), Bit(b->isEnabled())});
    o.row({QStringLiteral("library"), QString::number(w->cbLibraryA->currentData().toInt())});
    const QString log = TiTunesAccess::ITunesLogFileName();
    o.row({QStringLiteral("log"), log, Bit(QFileInfo::exists(log)), Bit(w->btShowiTunesLog->isVisibleTo(w))});
});

// "mmkcli wizard itunes …" (the "wizard" command of reg_wizards_gui.cpp hands
// it over).
void RunITunesWizardCli(const QStringList& args, CliOut& o);

void RunITunesWizardCli(const QStringList& a, CliOut& o)
{
    QStringList questionOptions, open{QStringLiteral("open"), QStringLiteral("TWizardImportiTunesForm")}, sets;
    bool source = false;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--answer") || x == QLatin1String("--input") || x == QLatin1String("--file")) {
            questionOptions << x << CliArg(a, ++i, "value");
        } else if (x == QLatin1String("--com")) {
            open << x;
            source = true;
        } else if (x == QLatin1String("--xml") || x == QLatin1String("--cancel-after")) {
            source = source || x == QLatin1String("--xml");
            open << x << CliArg(a, ++i, "value");
        } else if (x.contains(QLatin1Char('='))) {
            if (x.startsWith(QLatin1String("cDeleteFiles=")))
                throw CliError(QStringLiteral("cDeleteFiles is disabled"));
            sets << QStringLiteral("set \"%1\"").arg(x);
        } else {
            throw CliError(QStringLiteral("unknown argument %1").arg(x));
        }
    }
    if (!source)
        throw CliError(QStringLiteral("usage: mmkcli wizard itunes --xml FILE|--com [CONTROL=VALUE…]"));
    QStringList openStep;
    for (const QString& part : open)
        openStep << QLatin1Char('"') + part + QLatin1Char('"');
    QStringList steps = questionOptions;
    steps << openStep.join(QLatin1Char(' ')) << sets << QStringLiteral("wizard-run");
    o.exitCode = RunGuiCommand(steps, o);
}
