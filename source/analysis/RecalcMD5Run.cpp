/*
 * Runs the checksum recalculation of a TMerge under a job savepoint and gathers what came of it.
 * RunRecalcMD5 borrows the engine's intermediate-commit hook for the run, then passes any failures
 * to SaveCalcMD5Errors. RecalcMD5Message turns the finished outcome into text.
 */
#include "analysis/RecalcMD5Run.h"

#include "analysis/JobTransaction.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSaveFile>

namespace {

const TTranslator Tr("TRecalcMD5Form");
} // namespace

TRecalcMD5Outcome RunRecalcMD5(TMerge& merge, bool all, const std::function<void(int position, int count)>& progress)
{
    TRecalcMD5Outcome r;
    TJobSavepoint level;
    auto previous = merge.OnIntermediateCommit;
    // The lambda refers to the local level, so the normal and the exception exit must both put the
    // previous hook back before level is destroyed.
    merge.OnIntermediateCommit = [&level, previous] {
        level.Reopen();
        if (previous)
            previous();
    };
    try {
        merge.RecalcMD5(all, r.Computed, progress, r.Failed, &r.Failures);
    } catch (...) {
        merge.OnIntermediateCommit = previous;
        throw;
    }
    merge.OnIntermediateCommit = previous;
    if (!r.Failures.isEmpty())
        r.ErrorFile = SaveCalcMD5Errors(r.Failures);
    return r;
}

QString SaveCalcMD5Errors(const QStringList& lines)
{
    const QString path = GetApplicationDataFolder() + QStringLiteral("CalcMD5err.txt");
    QSaveFile f(path);
    // QSaveFile replaces the target only in commit, which also fails after a failed write, so the
    // write results need no check and an older list survives a failure.
    if (f.open(QIODevice::WriteOnly)) {
        for (const QString& line : lines)
            f.write(line.toUtf8() + "\n");
        if (f.commit())
            return path;
    }
    WriteLog("TRecalcMD5Form", LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    return QString();
}

QString RecalcMD5Message(const TRecalcMD5Outcome& outcome)
{
    const QLocale l;
    if (outcome.Failed > 0 || !outcome.Failures.isEmpty())
        return Tr("Berechnung beendet. %1 Titel neu berechnet, %2 konnten nicht analysiert werden (Datei nicht im Zugriff?).")
            .arg(l.toString(outcome.Computed), l.toString(outcome.Failed));
    return Tr("Berechnung beendet, %1 Titel neu berechnet.").arg(l.toString(outcome.Computed));
}
