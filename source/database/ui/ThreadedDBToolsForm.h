#pragma once
// The library's long maintenance steps (planner statistics, reorganisation)
// behind the modal wait window: the main thread hands the main connection to
// the window's worker, which reports its steps there, and takes it back when
// the worker has ended.
#include <QString>
#include <functional>

class QWidget;
class TIntThread;

class TThreadedDBToolsForm {
public:
    // Each returns when the work is over; false when it failed (logged). The
    // main connection is open again afterwards in every case.
    static bool UpdateStatistics(QWidget* parent);
    static bool ReorganizeDatabase(QWidget* parent);
    static bool ReorganizeDatabaseFull(QWidget* parent);
    // On the worker: shows "Reorganisiere Datenbank (Schritt n von m)..." (or
    // the plain text for step 0) in the wait window. Never raises.
    static void ShowReorgProgress(TIntThread* thread, int step, int steps);
    // Called on the worker with every status text once the window shows it.
    static std::function<void(const QString&)> StatusShown;
};
