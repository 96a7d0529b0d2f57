// The library sync wizard in "mmkcli gui":
//   open TWizarSyncLibraryForm [LIBRARY] [--simulate] [--cancel-after N]
//        the wizard over the data folder's library, on the named library
//        (else the last one synchronised, else the first); --simulate makes
//        Finish a test run, as Ctrl held does; --cancel-after N presses
//        Cancel once the run has copied N files. After a run
//        "taskbar|ACTIVE|VALUES|POSITION|MAXIMUM" tells the task-bar progress. A run prints its results as
//        "mmkcli sync" does ("copied|N" … "log|PATH"), then
//        "outcome|TEXT"; opening a log prints "showlog|PATH".
//   dump sync      the wizard's page, the library list and every option
//   sync-page N [STEP COUNT POSITION MAXIMUM]
//                  shows page N (for pictures: the progress page with its
//                  bars as a run sets them)
//   ("leave EDIT" runs a length edit's check as leaving it does)
#include "CliEngine.h"
#include "GuiDriver.h"

#include "core/Language.h"
#include "core/TaskbarProgress.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "sync/LibrarySync.h"
#include "sync/ui/WizardSyncLibraryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

// Opens the library sync wizard for command-line runs, drives it and prints its state as rows. The
// window command parses its arguments, builds the form and installs hooks on it; the rows about a
// run come from those hooks, which the wizard calls later, and not from the command itself. The
// "sync" dump and the "sync-page" step work on the wizard that is already open, which they fetch
// through Wizard(). The objects at namespace level live on after the opening command returns,
// because the form keeps using them.
std::unique_ptr<TSettings> g_settings;
// The form holds only a raw pointer to this object, so it must stay alive as long as the form may
// report progress.
std::unique_ptr<TWin7TaskProgressBar> g_taskbar;

// Counts what a task bar would be told.
struct TCountingTaskbar : ITaskbarProgressSink {
    // Goes up once per SetProgressValue call, whatever the values passed; state changes are not
    // counted.
    int Values = 0;
    void SetProgressState(quintptr, int) override {}
    void SetProgressValue(quintptr, qint64, qint64) override { ++Values; }
};
std::shared_ptr<TCountingTaskbar> g_taskbarSink;

// Fails with a CliError when another window, or none, is under test: qobject_cast yields null in
// both cases, so callers need no check of their own.
TWizarSyncLibraryForm* Wizard(TGuiRun& run)
{
    auto* w = qobject_cast<TWizarSyncLibraryForm*>(run.Window());
    if (!w)
        throw CliError(QStringLiteral("the library sync wizard is not open"));
    return w;
}

// Keeps a text within one output row. Each break character becomes its own space, so "a\r\nb"
// comes out with two spaces between the letters.
QString OneLine(QString s)
{
    return s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

MMK_GUI_WINDOW("TWizarSyncLibraryForm", "[LIBRARY] [--simulate]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    // Settings are created only when none exist yet, so opening the wizard a second time does not
    // replace settings already in use.
    if (!GlobalSettings()) {
        g_settings = std::make_unique<TSettings>();
        if (g_settings->InitFailed)
            throw CliError(g_settings->InitMessage);
    }
    QString library;
    bool simulate = false;
    int cancelAfter = -1;
    // Options and the library name may come in any order. "Music --simulate --cancel-after 5"
    // gives library "Music", simulate true and cancelAfter 5; the ++i takes the number along, so
    // that it is not read as a library name on the next pass.
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a.at(i);
        if (x == QLatin1String("--simulate"))
            simulate = true;
        else if (x == QLatin1String("--cancel-after"))
            cancelAfter = int(CliIntArg(a, ++i, "file count"));
        else if (library.isEmpty())
            library = x;
        else
            throw CliError(QStringLiteral("unknown argument ") + x);
    }
    CliOut* out = &run.Out;
    // The hook is a static member, so it outlasts this form and serves later ones until the next
    // opening replaces it. It keeps a pointer to the run's output, which therefore has to outlive
    // it.
    TWizarSyncLibraryForm::ShowLogHook = [out](const QString& file) {
        out->row({QStringLiteral("showlog"), file});
        out->stream().flush();
        return true;
    };
    auto* form = CreateMmkForm<TWizarSyncLibraryForm>(nullptr);
    form->ForceSimulation = simulate;
    // The sink has to exist before the progress bar that receives it. Both are made anew at each
    // opening, so the count starts at 0 again.
    g_taskbarSink = std::make_shared<TCountingTaskbar>();
    g_taskbar = std::make_unique<TWin7TaskProgressBar>(1, g_taskbarSink);
    form->TaskbarProgress = g_taskbar.get();
    // The totals are read when the dialog finishes, not now, so they cover everything reported up
    // to then.
    QObject::connect(form, &QDialog::finished, [out] {
        if (!g_taskbar)
            return;
        out->row({QStringLiteral("taskbar"), CliEngine::B(g_taskbar->Active()), QString::number(g_taskbarSink->Values),
                  QString::number(g_taskbar->Position()), QString::number(g_taskbar->Max())});
        out->stream().flush();
    });
    if (cancelAfter >= 0)
        form->BeforeRun = [form, cancelAfter](TLibrarySync& sync) {
            // The counter is shared because the callback may be copied when it is stored; all
            // copies then count together. With "--cancel-after 3" the first two files only raise
            // it and the third presses Cancel. The test is for equality, so files that still
            // follow do not press it again.
            auto copied = std::make_shared<int>(0);
            sync.AfterFileTransferred = [form, cancelAfter, copied](const QString&) {
                if (++*copied == cancelAfter)
                    form->btCancelClick();
            };
        };
    form->AfterRun = [out, form](const TLibrarySync& s) {
        CliOut& o = *out;
        o.row({QStringLiteral("copied"), QString::number(s.CopiedCount)});
        o.row({QStringLiteral("moved"), QString::number(s.MovedCount)});
        o.row({QStringLiteral("unchanged"), QString::number(s.UnchangedCount)});
        o.row({QStringLiteral("deleted"), QString::number(s.DeletedCount)});
        o.row({QStringLiteral("removed"), QString::number(s.RemovedCount)});
        o.row({QStringLiteral("imported"), QString::number(s.ImportedCount)});
        for (const QString& e : s.ErrorList)
            o.row({QStringLiteral("error"), OneLine(e)});
        o.row({QStringLiteral("completed"), CliEngine::B(s.Completed)});
        o.row({QStringLiteral("simulated"), CliEngine::B(s.SimulateOnly)});
        o.row({QStringLiteral("log"), s.LogFileName});
        o.row({QStringLiteral("outcome"), OneLine(form->OutcomeText())});
        // The dialog stays open after the run, so the rows are flushed here and a reader need not
        // wait for it to close.
        o.stream().flush();
    };
    if (!library.isEmpty()) {
        const int id = TTagSupport::GetTagID(library, false, true);
        try {
            form->SelectLibrary(id);
        } catch (const std::exception& e) {
            // The form has no parent and has not been returned yet, so nobody else would delete it
            // on this path.
            delete form;
            throw CliError(QString::fromUtf8(e.what()));
        }
    }
    return form;
});

MMK_GUI_DUMP("sync", "", [](const QStringList&, TGuiRun& run) {
    TWizarSyncLibraryForm* w = Wizard(run);
    CliOut& o = run.Out;
    // The index counts from 0, while the printed page counts from 1 as in "sync-page".
    const int page = w->GetActivePageIndex();
    o.row({QStringLiteral("page"), QString::number(page + 1), w->PageHeaderSubtitle(page)});
    for (int i = 0; i < w->cLibrary->count(); ++i)
        o.row({QStringLiteral("library"), w->cLibrary->itemData(i).toString(), w->cLibrary->itemText(i),
               i == w->cLibrary->currentIndex() ? QStringLiteral("selected") : QString()});
    o.row({QStringLiteral("sTargetDir"), w->sTargetDir->currentText()});
    // Searching for plain widgets and filtering afterwards keeps check boxes and radio buttons in
    // one common order, that of the object tree; two typed searches would print them as separate
    // groups.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!qobject_cast<QCheckBox*>(c) && !qobject_cast<QRadioButton*>(c))
            continue;
        o.row({c->objectName(), GuiControlText(c), c->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    }
    for (QComboBox* c : {w->cBacksync, w->cmb1, w->cmb2, w->cLameQuality})
        o.row({c->objectName(), QString::number(c->currentIndex()), c->currentText(), c->toolTip(),
               c->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    for (QLineEdit* e : {w->sMaxDirLen, w->sMaxFilenameLen, w->sCommandLine, w->sExtension})
        o.row({e->objectName(), e->text(), e->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    o.row({QStringLiteral("PageControlLame"), QString::number(w->PageControlLame->currentIndex())});
    // isVisibleTo() asks whether the control would show if the wizard itself were shown, so the
    // answer does not depend on the wizard being on screen.
    o.row({QStringLiteral("sbCaution"), w->sbCaution->isVisibleTo(w) ? QStringLiteral("visible") : QStringLiteral("hidden")});
    o.row({QStringLiteral("status"), w->lStatus->text()});
    o.row({QStringLiteral("progress"), QString::number(w->pbCurrent->value()), QString::number(w->pbCurrent->maximum()),
           QString::number(w->pbTotal->value()), QString::number(w->pbTotal->maximum())});
    // A disabled button leaves an empty column instead of dropping it, so each button keeps its
    // place in the row.
    o.row({QStringLiteral("buttons"), w->BackEnabled() ? QStringLiteral("back") : QString(),
           w->NextEnabled() ? QStringLiteral("next") : QString(), w->FinishEnabled() ? QStringLiteral("finish") : QString(),
           w->WizFinish ? w->WizFinish->text() : QString()});
    for (const QString& line : w->mError->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        o.row({QStringLiteral("error"), line});
    o.row({QStringLiteral("filesImported"), CliEngine::B(w->filesImported())});
});

MMK_GUI_STEP("sync-page", "N [STEP COUNT POSITION MAXIMUM]", [](const QStringList& a, TGuiRun& run) {
    TWizarSyncLibraryForm* w = Wizard(run);
    w->SetActivePage(int(CliIntArg(a, 0, "page")) - 1);
    // The progress values count only as a full set of four after the page number. "sync-page 4 2
    // 5" just shows the page with index 3 and ignores the rest.
    if (a.size() >= 5) {
        // These are the form's own progress handlers, called directly, so the bars and the status
        // text change without a sync running. The German text is the translation key and must
        // match the source string in the "TLibrarySync" context, or it stays untranslated.
        w->OnSyncStatus(QCoreApplication::translate("TLibrarySync", "Musik-Dateien werden übernommen..."));
        w->OnSyncStep(int(CliIntArg(a, 1, "step")), int(CliIntArg(a, 2, "count")));
        w->OnSyncProgress(int(CliIntArg(a, 3, "position")), int(CliIntArg(a, 4, "maximum")));
    }
});
