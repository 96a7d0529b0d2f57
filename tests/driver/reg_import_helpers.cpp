// Engine batch helpers: the remaining-time estimate over a stepped clock, the
// shared auto-correct rules and the content-type check of file names.
#include "CliRegistry.h"
#include "import/Merge.h"
#include "import/SearchManager.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

// "FRACTION@SECONDS": the share done at that many seconds after the start.
QPair<double, double> Step(const QString& arg)
{
    const int at = int(arg.indexOf(QLatin1Char('@')));
    bool ok1 = false, ok2 = false;
    const double f = at > 0 ? arg.left(at).toDouble(&ok1) : 0;
    const double s = at > 0 ? arg.mid(at + 1).toDouble(&ok2) : 0;
    if (!ok1 || !ok2)
        throw CliError(QStringLiteral("not FRACTION@SECONDS: %1").arg(arg));
    return {f, s};
}

} // namespace

// Each step calls CalcTimer once; every report prints as
// "SECONDS|elapsed|remaining" (seconds, remaining -1 while unknown).
MMK_CLI_CALL("TMerge.CalcTimer", "FRACTION@SECONDS…", [](const QStringList& a, CliOut& o) {
    if (a.isEmpty())
        throw CliError(QStringLiteral("usage: TMerge.CalcTimer FRACTION@SECONDS…"));
    TMerge m;
    double now = 1000;
    m.TimerClock = [&now] { return now; };
    m.JobStartTime = now;
    double at = 0;
    m.OnTimeUpdate = [&](double elapsed, double remaining) {
        const auto secs = [](double days) { return QString::number(std::round(days * kSecondsPerDay * 1000) / 1000); };
        o.row({QString::number(at), secs(elapsed), remaining < 0 ? QStringLiteral("-1") : secs(remaining)});
    };
    for (const QString& arg : a) {
        const auto s = Step(arg);
        at = s.second;
        now = 1000 + s.second / kSecondsPerDay;
        m.CalcTimer(s.first);
    }
});

MMK_CLI_CALL("TMerge.FileTypeFitsExtension", "TYPE EXTENSION", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::FileTypeFitsExtension(CliArg(a, 0, "TYPE"), CliArg(a, 1, "EXTENSION")));
});

// The shared rules as loaded in this process (none until the rule editor
// installs its loader): the text after the rules of the scope.
MMK_CLI_CALL("TSearchManager.Apply", "TEXT SCOPE", [](const QStringList& a, CliOut& o) {
    TSearchManager& sm = TMerge::GetSearchManager();
    o.result(sm.Apply(CliArg(a, 0, "TEXT"), int(CliIntArg(a, 1, "SCOPE"))));
    o.out(QStringLiteral("rules"), QString::number(sm.Count()));
});
MMK_CLI_CALL("TMerge.GetSearchManager", "", [](const QStringList&, CliOut& o) {
    o.result(QString::number(TMerge::GetSearchManager().Count()));
});
