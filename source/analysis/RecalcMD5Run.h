#pragma once
// The checksum recalculation as the dialog runs it: the merge engine's
// RecalcMD5 with the job's commit rule (the user's open edit is never
// committed), the list of files that failed saved as "CalcMD5err.txt" in the
// data folder, and the closing message. Main thread.
#include <QString>
#include <QStringList>

#include <functional>

class TMerge;

struct TRecalcMD5Outcome {
    int Computed = 0;
    int Failed = 0;
    QStringList Failures;
    QString ErrorFile; // "CalcMD5err.txt" when failures were saved
};

TRecalcMD5Outcome RunRecalcMD5(TMerge& merge, bool all, const std::function<void(int position, int count)>& progress);
// Writes the lines (UTF-8) to "CalcMD5err.txt" in the data folder; its path,
// empty when it could not be written (logged).
QString SaveCalcMD5Errors(const QStringList& lines);
QString RecalcMD5Message(const TRecalcMD5Outcome& outcome);
