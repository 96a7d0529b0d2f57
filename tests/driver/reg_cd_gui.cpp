// The CD rip dialog in "mmkcli gui": open TCDRipForm [image:FILE.cue], the
// steps cd-refresh, cd-choice N, cd-start, and the dumps cdtracks, cdchoices
// and cdfields; cd-covers FILE… stands in for the cover search (its
// pictures), cd-cover-choose N,… ticks pictures in the chooser and presses
// its OK; the dump cdoptions shows speeds and the cover and lyrics options.
#include "GuiDriver.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "media/ui/CDRipForm.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

TCDRipForm* Form(TGuiRun& run)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<TCDRipForm*>(w))
            return f;
    throw CliError(QStringLiteral("no CD rip dialog is open"));
}

} // namespace

// "server=URL" asks that CDDB server (and no MusicBrainz), "offline" makes
// the machine count as offline.
MMK_GUI_WINDOW("TCDRipForm", "[image:FILE.cue] [server=URL] [offline]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    QString drive, server;
    for (const QString& arg : a) {
        if (arg.startsWith(QLatin1String("server=")))
            server = arg.mid(7);
        else if (arg == QLatin1String("offline"))
            TCheckInternet::SetOverride(1);
        else
            drive = arg;
    }
    auto* form = new TCDRipForm(nullptr, drive);
    if (!server.isEmpty()) {
        TCheckInternet::SetOverride(0);
        form->UseMusicBrainz = false;
        form->cUseFreeDB->setChecked(true);
        form->sFreeDBServer->setText(server);
    }
    form->RefreshDisc();
    return form;
});

MMK_GUI_STEP("cd-refresh", "", [](const QStringList&, TGuiRun& run) { Form(run)->RefreshDisc(); });
MMK_GUI_STEP("cd-choice", "N", [](const QStringList& a, TGuiRun& run) {
    Form(run)->cCDIDA->setCurrentIndex(CliArg(a, 0, "choice").toInt());
});
MMK_GUI_STEP("cd-start", "", [](const QStringList&, TGuiRun& run) { Form(run)->Start(); });

MMK_GUI_DUMP("cdtracks", "", [](const QStringList&, TGuiRun& run) {
    TCDRipForm* f = Form(run);
    for (int i = 0; i < f->Tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = f->Tree->topLevelItem(i);
        run.Out.row({item->checkState(0) == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"), item->text(0),
                     item->text(1), item->text(2), item->text(3), item->toolTip(1)});
    }
});
MMK_GUI_DUMP("cdchoices", "", [](const QStringList&, TGuiRun& run) {
    TCDRipForm* f = Form(run);
    for (int i = 0; i < f->cCDIDA->count(); ++i)
        run.Out.row({QString::number(i), f->cCDIDA->itemText(i), i == f->cCDIDA->currentIndex() ? QStringLiteral("current") : QString()});
});
MMK_GUI_DUMP("cdfields", "", [](const QStringList&, TGuiRun& run) {
    TCDRipForm* f = Form(run);
    run.Out.row({QStringLiteral("album"), f->sAlbumNameA->text()});
    run.Out.row({QStringLiteral("folder"), f->cbFolderA->currentText()});
    run.Out.row({QStringLiteral("genre"), f->sGenreA->text()});
    run.Out.row({QStringLiteral("year"), f->sYearA->text()});
    run.Out.row({QStringLiteral("disc"), f->sDiscNumber->text(), f->sDiscCount->text()});
    run.Out.row({QStringLiteral("commandline"), f->sCommandLine->text()});
    run.Out.row({QStringLiteral("wav"), f->IsWavMode() ? QStringLiteral("1") : QStringLiteral("0")});
    run.Out.row({QStringLiteral("status"), f->StatusBar1->currentMessage()});
    run.Out.row({QStringLiteral("message"), f->LastMessage});
});

MMK_GUI_STEP("cd-covers", "FILE…", [](const QStringList& a, TGuiRun& run) {
    TCDRipForm::CoverSearchHook = [a](const QString&, const QString&) { return a; };
    Form(run)->UpdateOptionStates();
});

// The lyrics option asks the lyrics service, as in the main window.
MMK_GUI_STEP("cd-lyrics", "", [](const QStringList&, TGuiRun& run) {
    InstallRipLyricsLookup();
    Form(run)->UpdateOptionStates();
});

MMK_GUI_STEP("cd-cover-choose", "N,…", [](const QStringList& a, TGuiRun& run) {
    QDialog* chooser = Form(run)->CoverChooser();
    if (!chooser)
        throw CliError(QStringLiteral("no cover chooser is open"));
    auto* list = chooser->findChild<QListWidget*>(QStringLiteral("Pictures"));
    for (const QString& n : CliArg(a, 0, "pictures").split(QLatin1Char(',')))
        if (QListWidgetItem* item = list->item(n.toInt()))
            item->setCheckState(Qt::Checked);
    chooser->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
});

MMK_GUI_DUMP("cdoptions", "", [](const QStringList&, TGuiRun& run) {
    TCDRipForm* f = Form(run);
    QStringList speeds;
    for (int i = 0; i < f->cbSpeed->count(); ++i)
        speeds << f->cbSpeed->itemText(i);
    run.Out.row({QStringLiteral("speeds"), speeds.join(QLatin1Char(',')), QString::number(f->GetSpeed())});
    for (QCheckBox* b : {f->cSearchAlbumCover, f->cIntegratePics, f->cKeepFiles, f->cGetLyrics})
        run.Out.row({b->objectName(), b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                     b->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    run.Out.row({QStringLiteral("format"), f->sFormatStringA->currentText()});
    run.Out.row({QStringLiteral("chooser"), f->CoverChooser() ? QStringLiteral("open") : QStringLiteral("closed"),
                 QString::number(f->ChosenCovers.size())});
});
