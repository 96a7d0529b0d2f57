// The main window in "mmkcli gui": TMainForm is the window that opens when the
// first step is not "open". It is built as the splash window builds it,
// holding the single-instance lock and socket as MeloMK does, and closes
// through its close query at the end ("closed|ACCEPTED|EXITCODE").
//
// Steps:  click ENTRY          a menu entry (or action) by name, menus opened first
//         page NAME            a tab page by name or caption
//         job-idle             waits until the window's Cancel button is gone
//         status TEXT          ShowStatus (with its "!" and "*" forms)
//         progress POS MAX     ShowProgress
//         cancel show|hide|click|question|backup
//         cancel at-progress   at the next job's first progress report its
//                              Cancel button is pressed twice; prints
//                              "cancelpress|ENABLED" after each press
//         job sleep SECONDS    a background job that runs "sleep" (its end
//                              prints "job|sleep|EXITCODE")
//         message ID W L       posts a private message to the window
//         tray install         the notification-area entries as on a
//                              desktop that has a notification area
//         readonly 0|1 [PASSWORD]
//         hold STATEMENTS      runs them on the window's library in a level
//                              kept open, as the window keeps an edit for its
//                              undo; prints "holding" and keeps it while the
//                              window waits for its user, until a line on
//                              standard input says "commit" or "rollback"
//                              (the end of the input rolls back); prints
//                              "committed" or "rolled back"
// Dumps:  actions              action|CATEGORY|NAME|CAPTION|KEYS|ENABLED|VISIBLE|CHECKED,
//                              then category|NAME|COUNT
//         menu NAME            LEVEL|NAME|CAPTION|KEY|ENABLED|VISIBLE|CHECKED
//         status               panel|I|WIDTH|TEXT, cancel|VISIBLE|ENABLED
//         caption              caption|TITLE
//         progress             progress|VISIBLE|MIN|MAX|POS|LOCKED
//         balloon              balloon|KIND|VISIBLE|TITLE|TEXT|MS
//         tray                 tray|ICON VISIBLE|WINDOW VISIBLE
//         pages                page|I|NAME|CAPTION|VISIBLE|ACTIVE|UNDOCKED
//         layout               layout|CLIENTWxH|TREEW|PAGESH|BANDS|TITLEW (the
//                              playing-title panel's width)
#include "CliText.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "core/ExecuteProgram.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/SingleInstance.h"
#include "core/WebRequest.h"
#include "core/StartUp.h"
#include "database/Connection.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "settingsui/ActionCatalog.h"
#include "mainwindow/ProcessList.h"
#include "mainwindow/SessionEndWatcher.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainForm.h"

#include <QDeadlineTimer>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using CliEngine::Bit;

namespace {

QString flat(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}


// An entry's caption and key as shown.
QPair<QString, QString> shownText(const QAction* a)
{
    QString text = a->text();
    QString key;
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        key = text.mid(tab + 1);
        text = text.left(tab);
    }
    if (key.isEmpty() && !a->shortcut().isEmpty())
        key = a->shortcut().toString(QKeySequence::NativeText);
    return {text, key};
}

void dumpMenu(CliOut& out, QMenu* menu, int level)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out.row({QString::number(level), QString(), QStringLiteral("-"), QString(), Bit(a->isEnabled()), Bit(a->isVisible()), QStringLiteral("0")});
            continue;
        }
        const auto [text, key] = shownText(a);
        out.row({QString::number(level), a->objectName(), text, key, Bit(a->isEnabled()), Bit(a->isVisible()), Bit(a->isChecked())});
        if (QMenu* sub = a->menu())
            dumpMenu(out, sub, level + 1);
    }
}

struct BackgroundJob {
    std::thread Thread;
    std::atomic<int> Result{-1};
};
BackgroundJob& sleepJob()
{
    static BackgroundJob job;
    return job;
}

std::unique_ptr<TSingleInstance>& instanceGuard()
{
    static std::unique_ptr<TSingleInstance> guard;
    return guard;
}

} // namespace

MMK_GUI_WINDOW("TMainForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    // Scripted runs may fence the window's online clients in: with
    // MMK_LOOPBACK_ONLY set no name but the loopback address resolves.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    if (!instanceGuard()) {
        instanceGuard() = std::make_unique<TSingleInstance>();
        if (instanceGuard()->Acquire() == TSingleInstance::SecondInstance)
            run.Out.row({QStringLiteral("instance"), QStringLiteral("second")});
    }
    // The driver's own arguments are no command line of the window.
    SetWideParams({});
    auto* form = new TMainForm;
    form->SetSplashForm(nullptr);
    form->Initialize(nullptr);
    if (form->Frame().InitFailed()) {
        run.Out.row({QStringLiteral("startup"), QStringLiteral("failed")});
        run.ExitCode = 1;
    }
    CliOut* out = &run.Out;
    int* exitCode = &run.ExitCode;
    QObject::connect(form, &TMainForm::CloseAnswered, form, [out, exitCode](bool accepted) {
        out->row({QStringLiteral("closed"), Bit(accepted), QString::number(*exitCode)});
        out->stream().flush();
    });
    QObject::connect(form, &QObject::destroyed, [out] {
        BackgroundJob& job = sleepJob();
        if (job.Thread.joinable()) {
            job.Thread.join();
            out->row({QStringLiteral("job"), QStringLiteral("sleep"), QString::number(job.Result.load())});
            out->stream().flush();
        }
        if (instanceGuard())
            instanceGuard()->Release();
    });
    return form;
});
MMK_GUI_DEFAULT_WINDOW("TMainForm");

MMK_GUI_STEP("tray", "install", [](const QStringList& a, TGuiRun& run) {
    if (CliArg(a, 0, "install") != QLatin1String("install"))
        throw CliError(QStringLiteral("tray: install"));
    InstallTrayActions(*GuiMainForm(run), true);
});

MMK_GUI_DUMP("tray", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    run.Out.row({QStringLiteral("tray"), TrayIconShown(*f) ? QStringLiteral("1") : QStringLiteral("0"),
                 f->isVisible() ? QStringLiteral("1") : QStringLiteral("0")});
});

// Runs again until the window's Cancel button is gone: the job that showed
// it (and waited with the window's events running) has ended.
MMK_GUI_STEP("job-idle", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    if (f->CancelButton() && f->CancelButton()->isVisible())
        throw TGuiStepLater();
});

MMK_GUI_STEP("click", "ENTRY", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const QString name = CliArg(a, 0, "entry");
    f->Frame().EnableActions();
    QAction* act = f->EntryAction(name);
    if (!act)
        act = f->Action(name);
    if (!act)
        throw CliError(QStringLiteral("no menu entry %1").arg(name));
    if (!act->isEnabled() || !act->isVisible())
        throw CliError(QStringLiteral("menu entry %1 is disabled").arg(name));
    act->trigger();
});

MMK_GUI_STEP("page", "NAME", [](const QStringList& a, TGuiRun& run) {
    try {
        GuiMainForm(run)->SelectPage(a.join(QLatin1Char(' ')));
    } catch (const std::runtime_error& e) {
        throw CliError(QStringLiteral("page %1: %2").arg(a.join(QLatin1Char(' ')), QString::fromUtf8(e.what())));
    }
});

// A handler that fails: the next pass of the event loop runs a call on the
// window that throws TEXT.
MMK_GUI_STEP("throw", "TEXT", [](const QStringList& a, TGuiRun& run) {
    const std::string text = a.join(QLatin1Char(' ')).toStdString();
    QMetaObject::invokeMethod(GuiMainForm(run), [text] { throw std::runtime_error(text); }, Qt::QueuedConnection);
});

// The end of the session as logind announces it: waits in real time (the
// bus is no window clock) up to MS for the inhibitor, then up to MS for the
// window's close, and prints "session|inhibitor|0/1" (at once) and
// "session|closed|0/1".
MMK_GUI_STEP("session", "wait MS", [](const QStringList& a, TGuiRun& run) {
    if (CliArg(a, 0, "what") != QLatin1String("wait"))
        throw CliError(QStringLiteral("session: only wait"));
    const int ms = int(CliIntArg(a, 1, "milliseconds"));
    QPointer<TMainForm> f = GuiMainForm(run);
    TSessionEndWatcher* w = f->SessionEndWatcher();
    QElapsedTimer t;
    t.start();
    while (w && !w->HoldsInhibitor() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.Out.row({QStringLiteral("session"), QStringLiteral("inhibitor"), QString::number(w && w->HoldsInhibitor() ? 1 : 0)});
    // A caller announces the end only once it reads that the window holds
    // the inhibitor (or gave up waiting for it).
    run.Out.stream().flush();
    t.restart();
    while (f && !IsApplicationTerminating() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.Out.row({QStringLiteral("session"), QStringLiteral("closed"), QString::number(!f || IsApplicationTerminating() ? 1 : 0)});
});

MMK_GUI_STEP("status", "TEXT", [](const QStringList& a, TGuiRun& run) { GuiMainForm(run)->ShowStatus(a.join(QLatin1Char(' '))); });

MMK_GUI_STEP("progress", "POS MAX", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run)->ShowProgress(int(CliIntArg(a, 0, "position")), int(CliIntArg(a, 1, "maximum")));
});

MMK_GUI_STEP("cancel", "show|hide|click|question|backup", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TJobFrame& jobs = f->Frame().Jobs();
    const QString what = CliArg(a, 0, "what");
    CliOut* out = &run.Out;
    if (what == QLatin1String("show"))
        jobs.ShowCancelButton([out, &jobs](QObject*) {
            jobs.Abort = true;
            out->row({QStringLiteral("cancelled")});
        });
    else if (what == QLatin1String("question"))
        jobs.ShowCancelButton([&jobs](QObject* s) { jobs.CancelWithQuestion(s); });
    else if (what == QLatin1String("backup"))
        jobs.ShowCancelButton([&jobs](QObject* s) { jobs.CancelStatusBackup(s); });
    else if (what == QLatin1String("hide"))
        jobs.HideCancelButton();
    else if (what == QLatin1String("click"))
        PressGuiButton(run, QStringLiteral("btCancel"));
    else if (what == QLatin1String("at-progress")) {
        // A job on the window's thread runs no steps of its own: the press
        // comes from inside its progress report, as a user's would.
        TProgressModel& progress = f->Frame().Progress();
        auto shared = std::make_shared<std::function<void()>>(progress.OnChanged);
        auto pressed = std::make_shared<bool>(false);
        QPointer<TMainForm> alive(f);
        progress.OnChanged = [alive, out, shared, pressed] {
            if (*shared)
                (*shared)();
            if (*pressed || !alive || !alive->Frame().Jobs().CancelVisible())
                return;
            *pressed = true;
            auto* button = alive->findChild<QPushButton*>(QStringLiteral("btCancel"));
            for (int i = 0; i < 2 && button; ++i) {
                button->click();
                out->row({QStringLiteral("cancelpress"), Bit(button->isEnabled())});
            }
        };
    } else
        throw CliError(QStringLiteral("cancel show|hide|click|question|backup|at-progress"));
    f->SyncActions();
    run.Out.row({QStringLiteral("abort"), Bit(jobs.Abort)});
});

MMK_GUI_STEP("job", "sleep SECONDS", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    if (CliArg(a, 0, "kind") != QLatin1String("sleep"))
        throw CliError(QStringLiteral("job sleep SECONDS"));
    const QString seconds = QString::number(CliIntArg(a, 1, "seconds"));
    BackgroundJob& job = sleepJob();
    if (job.Thread.joinable())
        throw CliError(QStringLiteral("a sleep job runs already"));
    f->Frame().Jobs().BeginJob();
    job.Thread = std::thread([seconds] {
        sleepJob().Result = ExecuteAndWait(QStringList{QStringLiteral("sleep"), seconds}, QString());
    });
    // The start message reaches the window before the next step.
    QDeadlineTimer limit(60000);
    while (f->Frame().Jobs().Processes().Count() == 0 && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    run.Out.row({QStringLiteral("job"), QStringLiteral("started"), QString::number(f->Frame().Jobs().Processes().Count())});
});

MMK_GUI_STEP("message", "ID WPARAM LPARAM", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run);
    PostMainMessage(int(CliIntArg(a, 0, "id")), qintptr(CliIntArg(a, 1, "wparam")), qintptr(CliIntArg(a, 2, "lparam")));
    QCoreApplication::processEvents();
});

MMK_GUI_STEP("readonly", "0|1 [PASSWORD]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    SetLibraryReadOnlyMode(CliBoolArg(a, 0, "on"));
    SetReadOnlyPassword(a.value(1));
    f->Frame().EnableActions();
});

MMK_GUI_STEP("hold", "STATEMENTS", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run);
    if (!GlobalConnection)
        throw CliError(QStringLiteral("the library is not open"));
    GlobalConnection->BeginTrans();
    GlobalConnection->Execute(a.join(QLatin1Char(' ')));
    run.Out.item(QStringLiteral("holding"));
    run.Out.stream().flush();
    // The window's events run while it waits for its user, as in its own
    // loop (a nested loop would run the script's later steps inside).
    QString answer;
    bool ended = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0)
            answer += QString::fromLatin1(buffer, int(n));
        if (n <= 0 || answer.contains(QLatin1Char('\n')))
            ended = true;
    });
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (answer.trimmed() == QLatin1String("commit")) {
        GlobalConnection->CommitTrans();
        run.Out.item(QStringLiteral("committed"));
    } else {
        GlobalConnection->Rollback();
        run.Out.item(QStringLiteral("rolled back"));
    }
});

MMK_GUI_DUMP("actions", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    f->Frame().EnableActions();
    int count = 0;
    const TActionDef* defs = ActionCatalog(&count);
    for (int i = 0; i < count; ++i) {
        QAction* act = f->Action(QString::fromLatin1(defs[i].Name));
        const auto [text, key] = shownText(act);
        QStringList keys;
        for (const QKeySequence& k : act->shortcuts())
            keys << k.toString(QKeySequence::NativeText);
        run.Out.row({QStringLiteral("action"), QString::fromLatin1(defs[i].Category), act->objectName(), text,
                     keys.isEmpty() ? key : keys.join(QLatin1Char(' ')), Bit(act->isEnabled()), Bit(act->isVisible()), Bit(act->isChecked())});
    }
    const TCategoryDef* cats = ActionCategories(&count);
    for (int i = 0; i < count; ++i)
        run.Out.row({QStringLiteral("category"), QString::fromLatin1(cats[i].Name), QString::number(cats[i].Count)});
    // The image index of every action (stored indexes applied at the start included).
    for (int i = 0; i < f->Frame().Actions().Count(); ++i) {
        const TItemState& it = f->Frame().Actions().At(i);
        if (it.IsAction)
            run.Out.row({QStringLiteral("actionimage"), it.Name, QString::number(it.ImageIndex)});
    }
});

// The explorer's explore mode and the six entries that choose it.
MMK_GUI_DUMP("exploremode", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    f->SyncActions();
    if (f->ExplorerHost())
        run.Out.row({QStringLiteral("explore"), QString::number(f->ExplorerHost()->Explorer()->ExploreMode())});
    for (const char* name : {"mnEm0", "mnEm1", "mnEm2", "mnEm3", "mnEm4", "mnEm5"}) {
        QAction* e = f->EntryAction(QLatin1String(name));
        run.Out.row({QStringLiteral("em"), QLatin1String(name), Bit(e && e->isEnabled()), Bit(e && e->isChecked())});
    }
});

// Whether each action and each menu entry that runs a command has something
// to run (entries that open a sub-menu are left out).
MMK_GUI_DUMP("handlers", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    int count = 0;
    const TActionDef* defs = ActionCatalog(&count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(defs[i].Name);
        run.Out.row({QStringLiteral("handler"), name, Bit(f->ActionRuns(name))});
    }
    const TMenuDef* menus = MenuCatalog(&count);
    for (int i = 0; i < count; ++i) {
        const TMenuDef& d = menus[i];
        if (!d.Name || !*d.Name || d.Separator || d.Placeholder)
            continue;
        const bool opensSubMenu = i + 1 < count && qstrcmp(menus[i + 1].Menu, d.Menu) == 0 && menus[i + 1].Level > d.Level;
        if (opensSubMenu)
            continue;
        run.Out.row({QStringLiteral("handler"), QString::fromLatin1(d.Name), Bit(f->EntryRuns(QString::fromLatin1(d.Name)))});
    }
});

MMK_GUI_DUMP("menu", "NAME", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const QString name = CliArg(a, 0, "menu");
    QMenu* m = f->Menu(name);
    if (!m)
        throw CliError(QStringLiteral("no menu %1 (menus: %2)").arg(name, f->MenuNames().join(QLatin1String(", "))));
    // As when the menu opens.
    emit m->aboutToShow();
    dumpMenu(run.Out, m, 0);
});

MMK_GUI_DUMP("status", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = nullptr;
    try {
        f = GuiMainForm(run);
    } catch (const CliError& e) {
        throw TGuiNotHere(QString::fromStdString(e.what()));
    }
    for (int i = 0; i < 5; ++i)
        run.Out.row({QStringLiteral("panel"), QString::number(i), QString::number(f->StatusPanelWidth(i)), flat(f->StatusPanelText(i))});
    run.Out.row({QStringLiteral("cancel"), Bit(f->CancelButton()->isVisible()), Bit(f->CancelButton()->isEnabled())});
});

MMK_GUI_DUMP("caption", "", [](const QStringList&, TGuiRun& run) { run.Out.row({QStringLiteral("caption"), GuiMainForm(run)->windowTitle()}); });

MMK_GUI_DUMP("progress", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const TProgressModel& p = f->Frame().Progress();
    run.Out.row({QStringLiteral("progress"), Bit(f->ProgressBar()->isVisible()), QString::number(p.Minimum()), QString::number(p.Maximum()),
                 QString::number(p.Position()), Bit(f->Frame().Jobs().Locked())});
});

MMK_GUI_DUMP("balloon", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const TBalloon& b = f->Frame().Hints().Balloon();
    run.Out.row({QStringLiteral("balloon"), b.Kind, Bit(b.Visible && f->BalloonShown()), b.Title, flat(b.Text), QString::number(b.VisibleMs)});
});

MMK_GUI_DUMP("pages", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QTabWidget* t = f->PageControl();
    const QStringList undocked = f->UndockedPages();
    const QList<QWidget*> sheets = f->PageSheetWidgets();
    for (int i = 0; i < sheets.size(); ++i)
        run.Out.row({QStringLiteral("page"), QString::number(i), sheets[i]->objectName(), f->PageCaption(sheets[i]), Bit(f->PageShown(sheets[i])),
                     Bit(t->currentWidget() == sheets[i]), Bit(undocked.contains(sheets[i]->objectName()))});
});

MMK_GUI_DUMP("layout", "", [](const QStringList&, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    QStringList bands;
    for (QToolBar* b : f->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        bands << b->objectName() + (b->isVisible() ? QString() : QStringLiteral("(hidden)"));
    QWidget* tree = f->findChild<QWidget*>(QStringLiteral("pnlTreeView"));
    QWidget* title = f->findChild<QWidget*>(QStringLiteral("PanelPlayingTitle"));
    run.Out.row({QStringLiteral("layout"), QStringLiteral("%1x%2").arg(f->width()).arg(f->height()), QString::number(tree ? tree->width() : 0),
                 QString::number(f->PageControl()->height()), bands.join(QLatin1Char(',')), QString::number(title ? title->width() : 0)});
});
