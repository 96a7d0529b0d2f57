// The main window's main road in "mmkcli gui":
//
// Steps:  msg ID W L             posts a private message and lets it run
//         wizard CONTROL=VALUE…  the next import or commit wizard takes these
//                                controls and runs as under "mmkcli wizard"
//         wizard cancel          the next wizard is cancelled
//         edit FIELD TEXT        types TEXT into a field of the details panel
//         save                   saves the details panel
//         play FILE              plays a file on the main output
//         playhistory            makes the start-up's play history and puts
//                                the output on the stepped clock, so that a
//                                title played as the user plays it (action
//                                acPlayFile) counts in the library and the list
//         media N                a media command (8 mute, 9/10 volume, 13 stop,
//                                14 play/pause, 46 play, 47 pause)
//         sessionlock 0|1        the session is unlocked or locked
//         cmdline ARG…           executes a command line as a hand-over does
//         handover               reads the hand-over file as code 702 does
//         idle MS [UNTIL]        lets the window run in real time for MS, or
//                                until a command line has run in this program
//                                ("cmdline", also one handed over before) or
//                                the player is "paused" or "playing", or
//                                its output (and a pre-listening one) has
//                                "advanced" past its start
// Dumps:  details                field|NAME|TEXT|READONLY, save|ENABLED
//         player                 player|STATE|FILE|BYTEPOS|VOLUME|MUTED|OUTPUT
//         road                   road|COMMANDLINES|EDITSTARTS|CHECKS|CANCELSHOWN|EXPLORERCANCELS
#include "CliText.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "MainRoadCli.h"
#include "core/MainMessages.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/audio/output/AudioClock.h"
#include "database/RowQueries.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/ImportReports.h"
#include "import/Merge.h"
#include "import/ui/WizardCommitForm.h"
#include "import/ui/WizardImportForm.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormAudio.h"
#include "mainwindow/ui/MainRoad.h"
#include "player/AudioDevices.h"
#include "player/BassAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using CliEngine::Bit;

namespace {


// Runs a wizard in place as "mmkcli wizard" does: shown, its controls set,
// Finish pressed, its status printed, closed.
void runWizard(const QStringList& controls, CliOut& out, QWidget* owner, bool commit, const QList<int>* selection)
{
    out.row({QStringLiteral("wizard"), commit ? QStringLiteral("commit") : QStringLiteral("import")});
    if (controls == QStringList{QStringLiteral("cancel")}) {
        out.row({QStringLiteral("wizard"), QStringLiteral("cancelled")});
        return;
    }
    // Reports are named, not opened.
    SetReportOpener([&out](const QString& path) { out.row({QStringLiteral("open"), path}); });
    QPointer<TWizardBaseForm> w;
    if (commit) {
        auto* c = CreateMmkForm<TWizardCommitForm>(owner, CommitWizardTitle(selection ? int(selection->size()) : 0));
        if (selection)
            c->SetSelection(*selection);
        w = c;
    } else {
        w = CreateMmkForm<TWizardImportForm>(owner, QCoreApplication::translate("TWizardImportForm", "Musikimport"));
    }
    // Shown first: the pages take their stored values when they show.
    w->show();
    QCoreApplication::processEvents();
    for (const QString& c : controls) {
        const int eq = c.indexOf(QLatin1Char('='));
        QWidget* control = eq > 0 ? w->findChild<QWidget*>(c.left(eq)) : nullptr;
        if (!control) {
            delete w;
            throw CliError(QStringLiteral("the wizard has no control %1").arg(c));
        }
        SetGuiControl(control, c.mid(eq + 1));
    }
    w->FinishClick();
    if (auto* imp = qobject_cast<TWizardImportForm*>(w.data()); imp && imp->lStatus->isVisibleTo(imp))
        out.row({QStringLiteral("status"), imp->lStatus->text()});
    if (auto* com = qobject_cast<TWizardCommitForm*>(w.data()); com && com->lStatus->isVisibleTo(com))
        out.row({QStringLiteral("status"), com->lStatus->text()});
    out.stream().flush();
    if (w && w->isVisible())
        w->FinishClick();
    delete w;
}

// The controls (or "cancel") for the next wizard the window shows. The
// wizard runs in place, inside the step that opened it, so the next step
// waits for its end.
void takeNextWizard(const QStringList& controls, CliOut& out)
{
    TMainRoad::SetWizardShow([controls, &out](QWidget* owner, bool commit, const QList<int>* selection) {
        // One wizard only: the captures go with this function, so they are
        // copied before it is dropped.
        const QStringList taken = controls;
        CliOut& o = out;
        TMainRoad::SetWizardShow({});
        runWizard(taken, o, owner, commit, selection);
    });
}

// Lets posted messages and the commands they start run.
void drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

void EditDetailField(const QStringList& a, TGuiRun& run)
{
    TMainForm* f = GuiMainForm(run);
    const QString field = CliArg(a, 0, "field");
    QLineEdit* e = f->Road().DetailEdit(field);
    if (!e)
        throw CliError(QStringLiteral("the details panel has no field %1").arg(field));
    if (e->isReadOnly()) {
        run.Out.row({QStringLiteral("edit"), QStringLiteral("readonly")});
        return;
    }
    e->selectAll();
    e->insert(a.mid(1).join(QLatin1Char(' '))); // textEdited, as from the keyboard
}

MMK_GUI_STEP("msg", "ID W L [ID W L]…", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run);
    if (a.isEmpty() || a.size() % 3)
        throw CliError(QStringLiteral("msg takes ID W L, one triple per message"));
    // All are posted before any runs, as when they arrive in a row.
    for (int i = 0; i < a.size(); i += 3)
        if (!PostMainMessage(int(CliIntArg(a, i, "id")), qintptr(CliIntArg(a, i + 1, "wparam")), qintptr(CliIntArg(a, i + 2, "lparam"))))
            run.Out.row({QStringLiteral("msg"), QStringLiteral("dropped")});
    drain();
});

MMK_GUI_STEP("gototrack", "ID", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    TExplorerHostForm* host = f->ExplorerHost();
    if (!host)
        throw CliError(QStringLiteral("the library is not open"));
    const int id = int(CliIntArg(a, 0, "track id"));
    const QString file = GetTrackFileName(id);
    if (!host->Explorer()->GotoTrack(file, id, false, true))
        throw CliError(QStringLiteral("title %1 is not shown").arg(id));
    drain();
});

MMK_GUI_STEP("wizard", "CONTROL=VALUE…|cancel", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run);
    takeNextWizard(a, run.Out);
});

MMK_GUI_STEP("save", "", [](const QStringList&, TGuiRun& run) {
    GuiMainForm(run)->Road().SaveTrackDetails();
    drain();
});

MMK_GUI_STEP("play", "FILE", [](const QStringList& a, TGuiRun& run) {
    // The driver plays on a stepped clock: "wait" moves the title on.
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    GuiMainForm(run)->Road().Player().PlayFile(CliArg(a, 0, "file"));
});

MMK_GUI_STEP("playhistory", "", [](const QStringList&, TGuiRun& run) {
    auto* audio = GuiMainForm(run)->findChild<TMainAudio*>(QStringLiteral("MainAudio"));
    if (!audio)
        throw CliError(QStringLiteral("the window has no player"));
    audio->CreateHistory();
    // Plays that follow run on the stepped clock, as with "play".
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
});

MMK_GUI_STEP("media", "N", [](const QStringList& a, TGuiRun& run) {
    if (!GuiMainForm(run)->Road().MediaCommand(int(CliIntArg(a, 0, "command"))))
        run.Out.row({QStringLiteral("media"), QStringLiteral("ignored")});
});

MMK_GUI_STEP("sessionlock", "0|1", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run)->Road().SessionLockChanged(CliBoolArg(a, 0, "locked"));
});

MMK_GUI_STEP("cmdline", "ARG…", [](const QStringList& a, TGuiRun& run) {
    GuiMainForm(run)->Road().ExecuteCommandLine(a);
    drain();
});

MMK_GUI_STEP("handover", "", [](const QStringList&, TGuiRun& run) {
    GuiMainForm(run)->Road().HandleSingleInstanceCode(SI_CODE_COMMAND_LINE);
    drain();
});

MMK_GUI_STEP("idle", "MS [cmdline|paused|playing|advanced]", [](const QStringList& a, TGuiRun& run) {
    TMainRoad& road = GuiMainForm(run)->Road();
    const qint64 ms = CliIntArg(a, 0, "milliseconds");
    const QString until = a.value(1);
    auto done = [&] {
        // A hand-over may arrive before this step begins: it counts too.
        if (until == QLatin1String("cmdline"))
            return road.CommandLinesRun > 0;
        if (until == QLatin1String("paused"))
            return road.Player().IsPaused();
        if (until == QLatin1String("playing"))
            return road.Player().IsPlaying();
        if (until == QLatin1String("advanced")) {
            TBassAccess* b = road.Player().Bass();
            return road.Player().BytePosition() > 0 && (!b || b->GetPrelistenState() == 0 || b->GetPositionBytes(1) > 0);
        }
        return false;
    };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drain();
});

MMK_GUI_DUMP("road", "", [](const QStringList&, TGuiRun& run) {
    TMainRoad& road = GuiMainForm(run)->Road();
    run.Out.row({QStringLiteral("road"), QString::number(road.CommandLinesRun), QString::number(road.ListEditStarts),
                 QString::number(road.ConsistencyChecksRun), Bit(road.CheckShowedCancel),
                 QString::number(road.ExplorerCancelsShown)});
});

MMK_GUI_DUMP("details", "", [](const QStringList&, TGuiRun& run) {
    TMainRoad& road = GuiMainForm(run)->Road();
    for (const QStringList& row : road.DetailRows())
        run.Out.row(row);
    run.Out.row({QStringLiteral("save"), Bit(road.SaveDetailsEnabled())});
});

MMK_GUI_DUMP("player", "", [](const QStringList&, TGuiRun& run) {
    TMainPlayer& p = GuiMainForm(run)->Road().Player();
    static const char* const states[] = {"none", "playing", "paused", "stopped"};
    const int s = p.State();
    run.Out.row({QStringLiteral("player"), QLatin1String(s >= 0 && s <= 3 ? states[s] : "unknown"), p.CurrentFile(),
                 QString::number(p.BytePosition()), QString::number(p.Volume()), Bit(p.Muted()),
                 OutputDeviceName(p.Bass(), 0)});
    // Read while the run goes on (the bus tests wait for it).
    run.Out.stream().flush();
});
