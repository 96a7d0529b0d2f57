#pragma once
// Updating the planner statistics and reorganising the library on a worker
// thread while the main thread waits (and keeps its window painted). The
// main connection is handed to the worker and taken back afterwards.
#include <QString>
#include <functional>

enum class TDBToolKind { UpdateStatistics, Reorganize, ReorganizeFull };

// Status texts for the wait window; called on the main thread.
using TDBToolStatus = std::function<void(const QString& text)>;

// Runs the tool on a worker thread and returns when it has ended; the main
// connection is open again afterwards even when the tool failed (the failure
// is logged). False when the tool failed.
bool RunThreadedDBTool(TDBToolKind kind, const TDBToolStatus& status);
// "Reorganisiere Datenbank (Schritt n von m)..." for a step above 0, else the
// plain reorganisation text.
QString ReorgStepText(int step, int steps);
// The tool's work itself, on the thread the main connection was handed to:
// reopens it with the program's pragmas and runs the tool; progress gets each
// reorganisation step (and 6 of 6 at the end of a full one). Throws on failure.
void ExecuteDBTool(TDBToolKind kind, const std::function<void(int step, int steps)>& progress);
