#pragma once
// The start-up routine of MeloMK. Steps that belong to later layers (the
// database, the repair) are hooks that the program's main() sets before it
// runs the routine, so the core needs no link to them.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

struct TStartUpHooks {
    // Opens the library database; raises (any std::exception) on failure.
    std::function<void()> OpenConnection;
    // "/repair": repairs the database, the indexes and the system folders and
    // returns the exit code the program ends with.
    std::function<int()> RepairDatabase;
    // Creates the main window (not yet shown); it registers itself as
    // MainWindowHandle. Without this hook the start-up creates the empty
    // TMainForm of the mainwindow library, set by that library.
    std::function<QObject*()> CreateMainForm;
};
TStartUpHooks& StartUpHooks();

// Runs the start-up routine with the process arguments (argv[0] is the
// program) and returns the exit code. Needs a QApplication to exist.
int RunStartUp();
// The code a second instance sends for these arguments (arguments after the
// program path): 0 without arguments, the number after "MELOMKMENUID"
// (0 when it is not a whole number), else 702.
int SecondInstanceCode(const QStringList& args);
