#pragma once
// The check results of the error detector in the library: title.quality of
// every title row of an analysed file, and one checkrel row per finding and
// title. Rows follow the library's preview cycle: written as previews,
// made final by CommitCheckInfo, discarded by RollbackCheckInfo; a committed
// row that is superseded is only marked deleted, so a rollback restores it.
//
// All operations run on the main connection (main thread).
#include <QString>

struct TResultItem;

class TAnalyzeTools {
public:
    // Stores the outcome of a file for every main, undeleted title row whose
    // file or source file it is (names compared ignoring case). Without a
    // result the file counts as analysed without finding (mark as OK). At
    // most 9 findings per title are kept; the quality reflects all. Failures
    // are logged, never raised.
    static void UpdateCheckInfo(const TResultItem* result, const QString& fileName);
    // Marks the title's check rows deleted.
    static void ClearCheckInfo(int trackId);
    // Moves the source title's check rows to the target title and gives the
    // target the quality they stand for (0 without rows).
    static void CopyCheckInfo(int sourceTrackId, int targetTrackId);
    static void CommitCheckInfo();
    static void RollbackCheckInfo();
    // The number of findings kept per title.
    static constexpr int MaxStoredFindings = 9;
};

// Lets the merge engine commit, roll back and move the check results with
// its previews (done once by whatever runs the engine with analysis).
void InstallCheckInfoHooks();
