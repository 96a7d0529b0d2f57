// The main window's music recognition ("Musikerkennung") in "mmkcli gui":
//   fingerprint-wait [MS]  runs events (real time, at most MS) until the
//                          run's lookups have ended, then waits for the run
//                          to return from its progress window; prints
//                          fprun|RUNNING|ERRORBOXES|LOOKUPFAILURES|STOPPED|NOTE
//   dump fprun             the same line at any time
//   dump programs          programs|COUNT of the external programs it knows
//   dump children          children|COUNT of this process's child processes
//                          not yet reaped (ended ones included)
//   dump fpresult-note     fpnote|VISIBLE|TEXT of the open result window
//   fingerprint-power sleep|off  the power action at the run's end prints
//                          "power|suspend" or "power|poweroff" instead
//   programs-wait [MS] [FILE]  runs events (real time, at most MS) until the
//                          window knows of a running external program (and
//                          FILE exists: the program has begun its work);
//                          prints programs|COUNT
//   programs-end-wait [MS] the same until it knows of none (a program's end
//                          reaches the window as a message of its own)
#include "ChildProcesses.h"
#include "CliText.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "analysis/ui/FingerprintResultForm.h"
#include "core/PowerSave.h"
#include "core/ui/ProgressForm.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ProcessList.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void printRun(TGuiRun& run)
{
    const TFingerprintRunState s = FingerprintRunState(*GuiMainForm(run));
    run.Out.row({QStringLiteral("fprun"), s.Running ? QStringLiteral("1") : QStringLiteral("0"), QString::number(s.ErrorBoxes),
                 QString::number(s.LookupFailures), s.Stopped ? QStringLiteral("1") : QStringLiteral("0"), oneLine(s.Note)});
}

bool progressShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TProgressForm*>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

MMK_GUI_STEP("fingerprint-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    // Not from inside the run's progress report, which holds its lookup thread.
    DeferInsideWorkerCall();
    const qint64 ms = a.isEmpty() ? 120000 : a[0].toLongLong();
    QElapsedTimer t;
    t.start();
    while (progressShown() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (progressShown())
        throw CliError(QStringLiteral("the recognition did not end within %1 ms").arg(ms));
    // This step runs inside the run's progress window: it returns first.
    if (FingerprintRunState(*f).Running)
        throw TGuiStepLater();
    printRun(run);
});

MMK_GUI_STEP("programs-wait", "[MS] [FILE]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const qint64 ms = a.isEmpty() ? 60000 : a[0].toLongLong();
    const QString file = a.value(1);
    QElapsedTimer t;
    t.start();
    while ((f->Frame().Jobs().Processes().Count() == 0 || (!file.isEmpty() && !QFileInfo::exists(file))) && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    run.Out.row({QStringLiteral("programs"), QString::number(f->Frame().Jobs().Processes().Count())});
});

MMK_GUI_STEP("programs-end-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    const qint64 ms = a.isEmpty() ? 60000 : a[0].toLongLong();
    QElapsedTimer t;
    t.start();
    while (f->Frame().Jobs().Processes().Count() > 0 && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    run.Out.row({QStringLiteral("programs"), QString::number(f->Frame().Jobs().Processes().Count())});
});

MMK_GUI_DUMP("programs", "", [](const QStringList&, TGuiRun& run) {
    run.Out.row({QStringLiteral("programs"), QString::number(GuiMainForm(run)->Frame().Jobs().Processes().Count())});
});

MMK_GUI_DUMP("children", "", [](const QStringList&, TGuiRun& run) {
    run.Out.row({QStringLiteral("children"), QString::number(UnreapedChildCount())});
});

MMK_GUI_DUMP("fprun", "", [](const QStringList&, TGuiRun& run) { printRun(run); });

MMK_GUI_DUMP("fpresult-note", "", [](const QStringList&, TGuiRun& run) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TFingerprintResultForm*>(w); r && r->isVisible()) {
            run.Out.row({QStringLiteral("fpnote"), r->lblLookupNote->isVisibleTo(r) ? QStringLiteral("1") : QStringLiteral("0"),
                         oneLine(r->LookupNote())});
            return;
        }
    throw CliError(QStringLiteral("no result window is open"));
});

namespace {

// The power action at a run's end prints "power|suspend" or "power|poweroff"
// and does nothing else.
class TPrintedPower : public IPowerBackend {
public:
    TPrintedPower(CliOut& out, bool canSleep) : m_out(out), m_canSleep(canSleep) {}
    bool CanHibernate() override { return false; }
    bool CanSuspend() override { return m_canSleep; }
    bool Hibernate() override { return Print("hibernate"); }
    bool Suspend() override { return Print("suspend"); }
    bool PowerOff() override { return Print("poweroff"); }

private:
    bool Print(const char* what)
    {
        m_out.row({QStringLiteral("power"), QLatin1String(what)});
        return true;
    }
    CliOut& m_out;
    bool m_canSleep;
};

} // namespace

// fingerprint-power sleep|off: a computer that can sleep, or one that can
// only be switched off; the power action of a run prints what it would do.
MMK_GUI_STEP("fingerprint-power", "sleep|off", [](const QStringList& a, TGuiRun& run) {
    SetPowerBackend(std::make_shared<TPrintedPower>(run.Out, CliArg(a, 0, "kind") == QLatin1String("sleep")));
});
