// Windows of the support functions: the exception dialog and the
// drag-and-drop collector with its preview.
#include "CliRegistry.h"
#include "CliEngine.h"
#include "GuiDriver.h"

#include "core/Errors.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "mainwindow/ui/DNDModeForm.h"
#include "mainwindow/ui/DNDPreviewForm.h"
#include "mainwindow/ui/UnhandledExceptionForm.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/VersionCheck.h"
#include "core/MkThread.h"
#include <QElapsedTimer>
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QUrl>

using CliEngine::Bit;

namespace {

QPointer<TDNDModeForm> g_dnd;

TDNDModeForm& Collector()
{
    if (!g_dnd)
        throw TGuiNotHere(QStringLiteral("no drag-and-drop collector open"));
    return *g_dnd;
}


MMK_GUI_WINDOW("TUnhandledExceptionForm", "TEXT…", [](const QStringList& a, TGuiRun&) -> QWidget* {
    TUnhandledExceptionForm* d = PrepareUnhandledException(nullptr, a.join(QLatin1Char(' ')));
    d->show();
    return d;
});

// An exception leaves an event handler of the window under test, as a fault
// of the program would.
MMK_GUI_STEP("raise-unhandled", "TEXT…", [](const QStringList& a, TGuiRun& run) {
    const QString text = a.join(QLatin1Char(' '));
    QObject* target = run.Window() ? static_cast<QObject*>(run.Window()) : qApp;
    QTimer::singleShot(0, target, [text] { throw EMelomark(text); });
});

MMK_GUI_DUMP("exception-dialog", "", [](const QStringList&, TGuiRun& run) {
    auto* d = qobject_cast<TUnhandledExceptionForm*>(run.Window());
    if (!d)
        throw TGuiNotHere(QStringLiteral("no exception dialog open"));
    run.Out.row({QStringLiteral("exception"), d->windowTitle(), d->MError->toPlainText().section(QLatin1Char('\n'), 0, 0)});
    for (QAction* a : d->pmBugReport->actions())
        run.Out.row({QStringLiteral("report-entry"), a->objectName(), a->text()});
});

MMK_GUI_WINDOW("TDNDModeForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* d = new TDNDModeForm(nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->Initialize(nullptr);
    g_dnd = d;
    d->show();
    return d;
});

// A drop of the files (paths, or addresses as given) as "text/uri-list".
MMK_GUI_STEP("dnd-drop", "FILE…", [](const QStringList& a, TGuiRun&) {
    TDNDModeForm& d = Collector();
    QByteArray list;
    for (const QString& f : a)
        list += (f.contains(QStringLiteral("://")) ? QUrl(f) : QUrl::fromLocalFile(QFileInfo(f).absoluteFilePath())).toEncoded() + "\r\n";
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), list);
    d.DropData(&data);
});

MMK_GUI_STEP("dnd-progress", "POSITION MAXIMUM", [](const QStringList& a, TGuiRun&) {
    Collector().OnImportProgress(int(CliIntArg(a, 0, "position")), int(CliIntArg(a, 1, "maximum")));
});

// Titles with their dnd mark (NULL shown as "NULL"), then the collector's
// state: imported, rolled back, preview open, progress text, folders.
MMK_GUI_DUMP("dnd", "", [](const QStringList&, TGuiRun& run) {
    TDNDModeForm& d = Collector();
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select TrackName, ifnull(dnd, 'NULL') as mark from title where deleted = 0 order by trackid"));
    while (!q->Eof()) {
        run.Out.row({QStringLiteral("title"), q->FieldByName(QStringLiteral("TrackName"))->AsString(),
                     q->FieldByName(QStringLiteral("mark"))->AsString()});
        q->Next();
    }
    run.Out.row({QStringLiteral("collector"), Bit(d.Imported()), Bit(d.RolledBack()), Bit(d.Preview() != nullptr),
                 d.Label1->text(), QString::number(d.AlbumFolderID()), QString::number(d.SamplerFolderID()),
                 QStringLiteral("%1x%2").arg(d.width()).arg(d.height()), Bit(d.windowFlags() & Qt::WindowStaysOnTopHint)});
    for (QMenu* m : {d.mnA, d.mnS})
        for (QAction* a : m->actions())
            run.Out.row({QStringLiteral("folder"), m->objectName(), a->text(), Bit(a->isChecked())});
});

} // namespace

namespace {

// The preview's tree: level and text of every node (the drop's titles only).
MMK_GUI_DUMP("dnd-preview", "", [](const QStringList&, TGuiRun& run) {
    TDNDPreviewForm* p = Collector().Preview();
    if (!p)
        throw CliError(QStringLiteral("no preview open"));
    TVirtualTree* t = p->Tree->Model();
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
        run.Out.row({QStringLiteral("node"), QString::number(t->Level(n)), t->CellText(n, 0)});
});

} // namespace

namespace {

// Waits (real time, at most MS) for the main window's start-up version check
// to be handled; prints its result, or "not-started" when the window decided
// on none.
MMK_GUI_STEP("await-version-check", "[MS]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((form = qobject_cast<TMainForm*>(w)))
            break;
    if (!form)
        throw CliError(QStringLiteral("no main window open"));
    const int limit = a.isEmpty() ? 60000 : int(CliIntArg(a, 0, "milliseconds"));
    QElapsedTimer t;
    t.start();
    // The start-up decision comes with the window's first activation.
    while (!form->Frame().StartupComplete() && t.elapsed() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        TMkThread::CheckSynchronize();
    }
    if (!form->Frame().VersionCheckStarted()) {
        run.Out.row({QStringLiteral("version-check"), QStringLiteral("not-started")});
        return;
    }
    const int before = 0;
    while (VersionChecksHandled() == before && t.elapsed() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        TMkThread::WaitForSynchronize(20);
    }
    run.Out.row({QStringLiteral("version-check"), VersionChecksHandled() > before ? VersionOfferResultName(LastVersionOfferResult())
                                                                                  : QStringLiteral("timeout")});
});

} // namespace
