// The album jobs' windows in "mmkcli gui":
//   open TWizardMBSearchForm artists|albums   the batch id wizard (services
//                                             from the settings; with
//                                             MMK_LOOPBACK_ONLY only the
//                                             loopback address resolves)
//   open TSearchYearOptionsForm [COUNT [albums]]
//   open TSearchGenreOptionsForm [COUNT [albums]]
// Steps:
//   mbsearch-wait [MS]    runs events (real time, default 60 s) until the
//                         wizard's run has ended
//   caption-wait ACTION TEXT…   runs events (real time, at most 120 s)
//                         until the main window's action has that caption
//                         (a background job's action shows its idle
//                         caption again when the job has ended)
// Dumps:
//   mbsearch      "mbsearch|MODE|SERVICE|STARTED|FINISHED|CANCELLED",
//                 "texts|HEADER|DESCRIPTION|TASK|LABEL5", "progress|TEXT|WAIT",
//                 "buttons|CANCEL VISIBLE|CLOSE VISIBLE", "bar|MIN|MAX|VALUE"
//   search-options "options|MUSICBRAINZ|DISCOGS|PROCESSALL|SUSPEND|HIDE",
//                 "texts|HEADER|SERVICE 1|INFO", and for the cut-off frequency
//                 dialog "global|CHECKED|ENABLED"
// A power action after a run prints "power|suspend", "power|hibernate" or
// "power|poweroff" and does nothing else.
#include "AnalysisCli.h"
#include "CliEngine.h"
#include "GuiDriver.h"

#include "analysis/ui/SearchGenreOptionsForm.h"
#include "analysis/ui/SearchMaxFrequencyForm.h"
#include "core/Language.h"
#include "core/MkThread.h"
#include "core/PowerSave.h"
#include "core/WebRequest.h"
#include "core/ui/RootForm.h"
#include "online/ui/WizardMBSearchForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

using CliEngine::Bit;

namespace {

class TPrintedPower : public IPowerBackend {
public:
    explicit TPrintedPower(CliOut& out) : m_out(out) {}
    bool CanHibernate() override { return false; }
    bool CanSuspend() override { return true; }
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
};

template <class T>
T* NeedOpen(TGuiRun& run)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(top); t && t->isVisible())
            return t;
    throw TGuiNotHere(QStringLiteral("no %1 is open").arg(QLatin1String(T::staticMetaObject.className())));
}


void FillCount(TSearchYearOptionsForm* f, const QStringList& a)
{
    bool ok = false;
    const int n = a.value(0).toInt(&ok);
    if (ok)
        f->lInfo->setText(TSearchYearOptionsForm::InfoText(n, a.value(1) == QLatin1String("albums")));
}

} // namespace

MMK_GUI_WINDOW("TWizardMBSearchForm", "artists|albums", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    const bool albums = a.value(0) == QLatin1String("albums");
    SetPowerBackend(std::make_shared<TPrintedPower>(run.Out));
    // With MMK_LOOPBACK_ONLY set no name but the loopback address resolves.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    auto* w = CreateMmkForm<TWizardMBSearchForm>(
        nullptr, albums ? MmkTr("Alben mit Internetdatenbank abgleichen") : MmkTr("Interpreten mit Internetdatenbank abgleichen"),
        albums ? QStringLiteral("wzSearchalbum") : QStringLiteral("wzSearchartist"));
    w->SetSearchMode(albums ? 1 : 0);
    CliOut* out = &run.Out;
    // The retry dialog would wait for a user: a failing service cancels.
    w->AskRetry = [out, w](const QString& error, bool& cancel) {
        out->row({QStringLiteral("error"), error.simplified()});
        cancel = true;
        w->btCancelClick(nullptr);
    };
    return w;
});

MMK_GUI_WINDOW("TSearchYearOptionsForm", "[COUNT [albums]]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TSearchYearOptionsForm>();
    FillCount(w, a);
    return w;
});

MMK_GUI_WINDOW("TSearchGenreOptionsForm", "[COUNT [albums]]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TSearchGenreOptionsForm>();
    FillCount(w, a);
    return w;
});

MMK_GUI_STEP("mbsearch-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    QPointer<TWizardMBSearchForm> w = NeedOpen<TWizardMBSearchForm>(run);
    const int limit = a.isEmpty() ? 60000 : a[0].toInt();
    QElapsedTimer t;
    t.start();
    while (w && w->RunStarted() && !w->RunFinished()) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("the run did not end within %1 ms").arg(limit));
        TMkThread::WaitForSynchronize(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
});

MMK_GUI_DUMP("mbsearch", "", [](const QStringList&, TGuiRun& run) {
    TWizardMBSearchForm* w = NeedOpen<TWizardMBSearchForm>(run);
    run.Out.row({QStringLiteral("mbsearch"), QString::number(w->SearchMode()), QString::number(w->Service()), Bit(w->RunStarted()),
                 Bit(w->RunFinished()), Bit(w->RunCancelled())});
    run.Out.row({QStringLiteral("texts"), w->lHeader->text(), w->lDescr->text(), w->lTask->text(), w->Label5->text()});
    run.Out.row({QStringLiteral("progress"), w->lProgress->text(), w->lWait->isVisible() ? w->lWait->text() : QString()});
    run.Out.row({QStringLiteral("buttons"), Bit(w->WizCancel && w->WizCancel->isVisible()), Bit(w->btClose && w->btClose->isVisible())});
    // A range of 0 to 0 is the bar's "busy" state.
    run.Out.row({QStringLiteral("bar"), QString::number(w->ProgressBar->minimum()), QString::number(w->ProgressBar->maximum()),
                 QString::number(w->ProgressBar->value())});
});

MMK_GUI_DUMP("search-options", "", [](const QStringList&, TGuiRun& run) {
    TSearchYearOptionsForm* w = NeedOpen<TSearchYearOptionsForm>(run);
    run.Out.row({QStringLiteral("options"), Bit(w->cUseMusicBrainz->isChecked()), Bit(w->cUseDiscoGs->isChecked()), Bit(w->cProcessAll->isChecked()),
                 Bit(w->cSuspend->isChecked()), Bit(w->cHideDialog->isChecked())});
    run.Out.row({QStringLiteral("texts"), w->lblDialog->text(), w->cUseMusicBrainz->text(), w->lInfo->text()});
    if (auto* f = qobject_cast<TSearchMaxFrequencyForm*>(w))
        run.Out.row({QStringLiteral("global"), Bit(f->cSearchGlobally->isChecked()), Bit(f->cSearchGlobally->isEnabled())});
});

MMK_GUI_STEP("caption-wait", "ACTION TEXT…", [](const QStringList& a, TGuiRun& run) {
    QAction* act = run.FindAction(CliArg(a, 0, "action"));
    if (!act)
        throw CliError(QStringLiteral("no action %1").arg(a[0]));
    CliArg(a, 1, "text");
    const QString want = a.mid(1).join(QLatin1Char(' '));
    const int limit = 120000;
    QElapsedTimer t;
    t.start();
    while (act->text() != want) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("%1 still reads \"%2\" after %3 ms").arg(a[0], act->text()).arg(limit));
        TMkThread::WaitForSynchronize(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
});
