// The main window's picture panel (details page):
//   dump picturepanel "picture|N|FILE" per entry (side files first, then the
//                   embedded pictures), then "shown|INDEX|NAME|COUNTER"
//   dump picturebox "box|SHOWN|PLAYING|FILE" (visible rows of the details
//                   page's picture and of the playing title's, and its file)
//   pictures-wait [MS]  runs events until the focused title's embedded
//                   pictures were read (at most MS, real time; an error after)
//   picture-drop FILE…  drags the files (as "text/uri-list") over the panel
//                   and drops them there: "drop|accepted" or "drop|refused"
//   picture-dblclick    double-clicks the panel's picture with the mouse
//   cancel-on-progress  at the next job's first progress report: prints
//                   "progress|POSITION|MAXIMUM|CANCELSHOWN" and clicks the
//                   window's Cancel button (its question takes the next
//                   --answer)
//   mmkcli call RemoveSingleCoverNumber ALBUMID
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "CliText.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MetaEntries.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

QString labelText(TMainForm* f, const char* name)
{
    auto* l = f->findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QString();
}

} // namespace

MMK_GUI_DUMP("picturepanel", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const QStringList entries = PicturePanelEntries(*f);
    for (int i = 0; i < entries.size(); ++i)
        run.Out.row({QStringLiteral("picture"), QString::number(i), QFileInfo(entries.at(i)).fileName()});
    run.Out.row({QStringLiteral("shown"), QString::number(PicturePanelIndex(*f)), labelText(f, "lFilename"), labelText(f, "lPicCount"),
                 labelText(f, "lPictureType")});
});

// "box|SHOWN|PLAYING|FILE": how many rows of pixels of the details page's
// picture box the user sees, the same of the playing-title panel's picture,
// and the picture file that panel shows.
MMK_GUI_DUMP("picturebox", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QCoreApplication::processEvents();
    auto shown = [f](const char* name) {
        auto* w = f->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisible() ? w->visibleRegion().boundingRect().height() : 0;
    };
    const TMainFormPlayer* p = TMainFormPlayer::Of(*f);
    run.Out.row({QStringLiteral("box"), QString::number(shown("Image1")), QString::number(shown("ImagePlaying")),
                 p ? QFileInfo(p->PlayingPictureFile()).fileName() : QString()});
});

MMK_GUI_STEP("pictures-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const int ms = a.isEmpty() ? 30000 : a[0].toInt();
    QDeadlineTimer until(ms);
    QCoreApplication::processEvents();
    while (PicturePanelReading(*f) && !until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    if (PicturePanelReading(*f))
        throw CliError(QStringLiteral("the embedded pictures were not read within %1 ms").arg(ms));
});

MMK_GUI_STEP("picture-drop", "FILE…", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QWidget* panel = f->findChild<QWidget*>(QStringLiteral("Panel7Details"));
    if (!panel)
        throw CliError(QStringLiteral("the details page has no picture panel"));
    QList<QUrl> urls;
    for (const QString& file : a)
        urls << QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = panel->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &enter);
    if (!enter.isAccepted()) {
        run.Out.row({QStringLiteral("drop"), QStringLiteral("refused")});
        return;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &drop);
    run.Out.row({QStringLiteral("drop"), drop.isAccepted() ? QStringLiteral("accepted") : QStringLiteral("refused")});
});

MMK_GUI_STEP("picture-dblclick", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QWidget* image = f->findChild<QWidget*>(QStringLiteral("Image1"));
    if (!image || !image->isVisible())
        throw CliError(QStringLiteral("the picture panel's picture is not shown"));
    QTest::mouseDClick(image, Qt::LeftButton, Qt::NoModifier, image->rect().center());
});

// The first progress report of a job is always passed on to the window,
// whatever its clock says: the hook sees it there, while the job's loop runs.
MMK_GUI_STEP("cancel-on-progress", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TProgressModel& progress = f->Frame().Progress();
    auto armed = std::make_shared<bool>(true);
    CliOut* out = &run.Out;
    progress.OnChanged = [f, out, armed, previous = progress.OnChanged, &progress] {
        if (previous)
            previous();
        if (!*armed || progress.Maximum() <= 0)
            return;
        *armed = false;
        QPushButton* cancel = f->CancelButton();
        const bool shown = cancel && cancel->isVisible() && cancel->isEnabled();
        out->row({QStringLiteral("progress"), QString::number(progress.Position()), QString::number(progress.Maximum()),
                  shown ? QStringLiteral("1") : QStringLiteral("0")});
        if (shown)
            QTest::mouseClick(cancel, Qt::LeftButton);
    };
});

MMK_CLI_CALL("RemoveSingleCoverNumber", "ALBUMID", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    o.result(RemoveSingleCoverNumber(int(CliIntArg(a, 0, "album id"))));
});

// The lyrics page: the title it belongs to, its buttons and the text it shows.
MMK_GUI_DUMP("lyrics", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QStringList row{QStringLiteral("lyrics"), QString::number(LyricsPanelTrackId(*f))};
    for (const char* name : {"btEditLyrics", "btDeleteLyrics", "btCopyLyrics"}) {
        auto* b = f->findChild<QWidget*>(QLatin1String(name));
        row << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(b && b->isEnabled() ? 1 : 0);
    }
    row << LyricsPanelText(*f).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    run.Out.row(row);
});
