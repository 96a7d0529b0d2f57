/*
 * Parses an argument list into a plan in one pass and runs queued command lines one after another.
 * While parsing, a playlist or import switch affects just the files behind it, whereas "/play"
 * counts wherever it stands. The plan's queries are worked out from its steps and import files on
 * each call. The gate knows nothing of plans: it hands each argument list to the runner it was
 * built with.
 */
#include "mainwindow/CommandLine.h"

#include "core/Logging.h"

namespace {
const char* const kSender = "TCommandLine";

bool isSwitch(const QString& a, const char* name) { return a.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
} // namespace

bool TCommandLinePlan::FilesAdded() const
{
    for (const TCommandLineStep& s : Steps)
        if (s.Kind == TCommandLineStep::AddFile)
            return true;
    return false;
}

bool TCommandLinePlan::RunsClean() const
{
    for (const TCommandLineStep& s : Steps)
        if (s.Kind == TCommandLineStep::Clean)
            return true;
    return false;
}

QString TCommandLinePlan::FileToPlay() const
{
    if (!Play)
        return QString();
    // An import takes precedence over files added before "/import"; value(0) answers an empty
    // string when no file followed the switch.
    if (Import)
        return ImportFiles.value(0);
    for (const TCommandLineStep& s : Steps)
        if (s.Kind == TCommandLineStep::AddFile)
            return s.File;
    return QString();
}

TCommandLinePlan PlanCommandLine(const QStringList& args)
{
    TCommandLinePlan plan;
    bool newPlaylist = true;
    bool asNext = false;
    for (const QString& a : args) {
        if (a.isEmpty())
            continue;
        // Absolute paths begin with "/" here too: an argument is a switch
        // only as a single word ("/import"), never a path ("/music/a.mp3").
        if (a.startsWith(QLatin1Char('/')) && a.indexOf(QLatin1Char('/'), 1) < 0) {
            if (isSwitch(a, "/clean")) {
                TCommandLineStep s;
                s.Kind = TCommandLineStep::Clean;
                plan.Steps << s;
            } else if (isSwitch(a, "/add") || isSwitch(a, "/append")) {
                newPlaylist = false;
            } else if (isSwitch(a, "/enqueue")) {
                newPlaylist = false;
                asNext = true;
            } else if (isSwitch(a, "/play")) {
                plan.Play = true;
            } else if (isSwitch(a, "/import")) {
                plan.Import = true;
            } else {
                WriteLog(kSender, LOG_INFO, QStringLiteral("Unknown command-line switch ignored: %1").arg(a));
            }
            continue;
        }
        if (plan.Import) {
            plan.ImportFiles << a;
            continue;
        }
        TCommandLineStep s;
        s.Kind = TCommandLineStep::AddFile;
        s.File = a;
        // At most the first added file starts a playlist: "a.mp3 b.mp3" gives true, then false,
        // and "/add a.mp3" gives false at once. AsNext stays set for all files behind "/enqueue".
        s.NewPlaylist = newPlaylist;
        s.AsNext = asNext;
        plan.Steps << s;
        newPlaylist = false;
    }
    return plan;
}

void TCommandLineGate::Execute(const QStringList& args)
{
    // Queued before the flag is tested, so a call from inside the runner is picked up by the outer
    // call's loop. Nothing here is locked: calls belong on one thread.
    m_pending << args;
    if (m_executing)
        return;
    m_executing = true;
    std::exception_ptr failure;
    while (!m_pending.isEmpty()) {
        const QStringList next = m_pending.takeFirst();
        try {
            m_runner(next);
        } catch (...) {
            // The first failure is reported to the caller once the queue is done.
            if (!failure)
                failure = std::current_exception();
            else
                LogCaught();
        }
    }
    m_executing = false;
    if (failure)
        std::rethrow_exception(failure);
}
