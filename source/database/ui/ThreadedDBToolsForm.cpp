/*
 * Runs one maintenance tool on the worker of a modal wait window while the main connection is
 * closed. The three public entry points differ only in the tool kind they pass to runTool, which
 * supplies the work and the reopening of the connection as two callbacks. Failures are caught on
 * the worker and come back through a flag that is read once the window has returned.
 * ShowReorgProgress carries the step texts from the tool to the window.
 */
#include "database/ui/ThreadedDBToolsForm.h"

#include "core/Logging.h"
#include "core/ui/WaitForm.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Reorg.h"
#include "database/ThreadedDBTools.h"

#include <QCoreApplication>

std::function<void(const QString&)> TThreadedDBToolsForm::StatusShown;

namespace {

bool runTool(QWidget* parent, TDBToolKind kind)
{
    if (!GlobalConnection) {
        WriteLog("TThreadedDBToolsForm", LOG_ERROR, QStringLiteral("The library is not open"));
        return false;
    }
    const QString text = kind == TDBToolKind::UpdateStatistics
                             ? QCoreApplication::translate("ThreadedDBTools", "Datenbankstatistiken werden aktualisiert...")
                             : ReorgStepText(0, 0);
    // The worker writes this local through a reference, so Execute must not return before the
    // worker has ended.
    bool failed = false;
    // Closed before the worker starts, so that this thread holds no open connection while the tool
    // runs.
    GlobalConnection->Close();
    // The window keeps the place of its parent: a normal window, designed size.
    TWaitFormOptions options;
    options.StayOnTop = false;
    options.Scale = false;
    TWaitForm::Execute(
        parent, text,
        [](TIntThread*) {
            // The worker may have left the connection in any state: start afresh.
            try {
                GlobalConnection->Close();
                GlobalConnection->Open();
                // Connection settings do not outlast a close, so they are applied anew after
                // opening.
                SetPragmas(GlobalConnection);
            } catch (const std::exception& e) {
                LogException("TThreadedDBToolsForm", QStringLiteral("Reopening the library failed"), &e);
            }
        },
        [&failed, kind](TIntThread* thread) {
            try {
                ExecuteDBTool(kind, [thread](int step, int steps) { TThreadedDBToolsForm::ShowReorgProgress(thread, step, steps); });
            } catch (const std::exception& e) {
                // No exception leaves the worker's callback; the flag is set before logging and
                // becomes the false result of runTool.
                failed = true;
                LogException("TThreadedDBToolsForm", QStringLiteral("execute"), &e);
            }
        },
        options);
    return !failed;
}

} // namespace

bool TThreadedDBToolsForm::UpdateStatistics(QWidget* parent)
{
    return runTool(parent, TDBToolKind::UpdateStatistics);
}

bool TThreadedDBToolsForm::ReorganizeDatabase(QWidget* parent)
{
    return runTool(parent, TDBToolKind::Reorganize);
}

bool TThreadedDBToolsForm::ReorganizeDatabaseFull(QWidget* parent)
{
    return runTool(parent, TDBToolKind::ReorganizeFull);
}

void TThreadedDBToolsForm::ShowReorgProgress(TIntThread* thread, int step, int steps)
{
    if (!thread)
        return;
    try {
        const QString text = ReorgStepText(step, steps);
        thread->SetStatus(text);
        thread->ShowStatus();
        // Calling an empty std::function raises, hence the test.
        if (StatusShown)
            StatusShown(text);
    } catch (...) {
        // A status that cannot be shown does not stop the reorganisation.
        LogCaught();
    }
}
