/*
 * Runs a database tool on a worker thread while the calling thread blocks until it has ended.
 * RunThreadedDBTool closes GlobalConnection before it starts the worker, ExecuteDBTool opens it
 * again there, and the caller closes and reopens it once the worker is done, so the two threads
 * use it in turn. Progress steps become texts that travel back through Synchronize, while a
 * failure comes back as a flag that is read after WaitFor.
 */
#include "database/ThreadedDBTools.h"

#include "core/Logging.h"
#include "core/MkThread.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Reorg.h"

#include <QCoreApplication>
#include <atomic>

namespace {

QString StatisticsText() { return QCoreApplication::translate("ThreadedDBTools", "Datenbankstatistiken werden aktualisiert..."); }
QString ReorgText() { return QCoreApplication::translate("ThreadedDBTools", "Reorganisiere Datenbank..."); }

} // namespace

void ExecuteDBTool(TDBToolKind kind, const std::function<void(int step, int steps)>& progress)
{
    GlobalConnection->Open();
    SetPragmas(GlobalConnection);
    switch (kind) {
    case TDBToolKind::UpdateStatistics:
        AnalyzeDatabaseAndCount();
        break;
    case TDBToolKind::Reorganize:
        ReorgDatabase(0, 2, progress);
        break;
    case TDBToolKind::ReorganizeFull:
        ReorgDatabase(0, 3, progress);
        // Progress may be empty, so it is tested before this direct call.
        if (progress)
            progress(6, 6);
        break;
    }
}

namespace {

class TDBToolThread : public TMkThread {
public:
    TDBToolThread(TDBToolKind kind, TDBToolStatus status) : m_kind(kind), m_status(std::move(status)) {}
    // Written on the worker and read by the waiting thread.
    std::atomic<bool> Failed{false};

protected:
    void executeInternal() override
    {
        try {
            ExecuteDBTool(m_kind, [this](int step, int steps) { show(ReorgStepText(step, steps)); });
        } catch (const std::exception& e) {
            // The exception ends here: the caller learns only that the tool failed, the details go
            // to the log.
            Failed = true;
            LogException("TThreadedDBToolsForm", QStringLiteral("execute"), &e);
        }
    }

private:
    void show(const QString& text)
    {
        if (!m_status)
            return;
        // An error raised while showing a status is logged and swallowed, so it neither stops the
        // tool nor sets Failed.
        try {
            Synchronize([this, text] { m_status(text); });
        } catch (...) {
            LogCaught();
        }
    }

    TDBToolKind m_kind;
    TDBToolStatus m_status;
};

} // namespace

QString ReorgStepText(int step, int steps)
{
    // Step 2 of 6 gives "(Schritt 2 von 6)"; step 0 has no number to show.
    if (step > 0)
        return QCoreApplication::translate("ThreadedDBTools", "Reorganisiere Datenbank (Schritt %1 von %2)...").arg(step).arg(steps);
    return ReorgText();
}

bool RunThreadedDBTool(TDBToolKind kind, const TDBToolStatus& status)
{
    if (!GlobalConnection)
        throw EMelomark(QStringLiteral("The library is not open"));
    GlobalConnection->Close();
    if (status)
        status(kind == TDBToolKind::UpdateStatistics ? StatisticsText() : ReorgText());
    auto* worker = new TDBToolThread(kind, status);
    worker->Start();
    worker->WaitFor();
    // Has to be read before Free, which gives up the worker object.
    const bool ok = !worker->Failed;
    worker->Free();
    // The worker may have left the connection in any state: start afresh.
    GlobalConnection->Close();
    GlobalConnection->Open();
    SetPragmas(GlobalConnection);
    return ok;
}
