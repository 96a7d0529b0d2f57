// The CD rip dialog in "mmkcli gui": open TCDRipForm [image:FILE.cue], the
// steps cd-refresh, cd-idle, cd-choice N, cd-start, and the dumps cdtracks, cdchoices
// and cdfields; cd-covers FILE… stands in for the cover search (its
// pictures), cd-cover-choose N,… ticks pictures in the chooser and presses
// its OK; the dump cdoptions shows speeds and the cover and lyrics options.
#include "GuiDriver.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "core/WebRequest.h"
#include "media/ui/CDRipForm.h"
#include "online/MusicBrainz.h"
#include "online/OnlineSettings.h"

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

// "server=URL" asks that CDDB server (and no MusicBrainz unless "mb=URL"
// names its address too), "offline" makes the machine count as offline,
// "no-refresh" leaves the disc unread (a later cd-refresh reads it),
// "timeout=MS" is how long the CDDB server may keep silent.
// MMK_LOOPBACK_ONLY fences every name but the loopback address in.
MMK_GUI_WINDOW("TCDRipForm", "[image:FILE.cue] [server=URL] [mb=URL] [offline] [no-refresh] [timeout=MS]",
               [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    QString drive, server, mb;
    bool refresh = true;
    int timeout = 0;
    for (const QString& arg : a) {
        if (arg.startsWith(QLatin1String("server=")))
            server = arg.mid(7);
        else if (arg.startsWith(QLatin1String("mb=")))
            mb = arg.mid(3);
        else if (arg == QLatin1String("offline"))
            TCheckInternet::SetOverride(1);
        else if (arg == QLatin1String("no-refresh"))
            refresh = false;
        else if (arg.startsWith(QLatin1String("timeout=")))
            timeout = arg.mid(8).toInt();
        else
            drive = arg;
    }
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    auto* form = new TCDRipForm(nullptr, drive);
    if (timeout > 0)
        form->Encoder().CDDBTimeoutMs = timeout;
    if (!server.isEmpty()) {
        TCheckInternet::SetOverride(0);
        form->UseMusicBrainz = !mb.isEmpty();
        form->cUseFreeDB->setChecked(true);
        form->sFreeDBServer->setText(server);
    }
    if (!mb.isEmpty())
        form->MakeMusicBrainz = [mb] {
            TOnlineSettings s = TOnlineSettings::Current();
            s.MusicBrainzURL = mb;
            s.MusicBrainzDelay = 5;
            auto client = std::make_unique<TMusicBrainz>(s);
            client->RetryStepMs = 20;
            client->FailurePushMs = 5;
            return client;
        };
    if (refresh)
        form->RefreshDisc();
    return form;
});

MMK_GUI_STEP("cd-refresh", "", [](const QStringList&, TGuiRun& run) { Form(run)->RefreshDisc(); });
// Runs again until the dialog is no longer busy (its look-up or run ended).
MMK_GUI_STEP("cd-idle", "", [](const QStringList&, TGuiRun& run) {
    if (Form(run)->Busy())
        throw TGuiStepLater();
});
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
