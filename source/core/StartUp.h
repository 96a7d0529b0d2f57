#pragma once
// The start-up routine of MeloMK and the command-line access it uses. Steps
// that belong to later layers (the database, the repair, the windows) are
// hooks that the program's main() sets before it runs the routine, so the
// core needs no link to them.
#include <QString>
#include <QStringList>
#include <functional>

struct TStartUpHooks {
    // Opens the library database; raises (any std::exception) on failure.
    std::function<void()> OpenConnection;
    // "/repair": repairs the database, the indexes and the system folders and
    // returns the exit code the program ends with.
    std::function<int()> RepairDatabase;
    // Shows the splash window and runs the event loop until the program
    // ends; returns the loop's exit code.
    std::function<int()> RunMessageLoop;
};
TStartUpHooks& StartUpHooks();

// Runs the start-up routine with the process arguments and returns the exit
// code. Needs the application object to exist.
int RunStartUp();
// The code a second instance sends for these arguments (arguments after the
// program path): 0 without arguments; with two or more whose first is
// "MELOMKMENUID" (any case) the second read as a whole number (0 when it is
// not one); else 702.
int SecondInstanceCode(const QStringList& args);
constexpr int SI_CODE_SEARCH_ARTISTS = 701;
constexpr int SI_CODE_COMMAND_LINE = 702;

// Reads one argument of a command line from position pos: skips characters
// 1..32 and argument-starting pairs of double quotes; a double quote opens a
// quoted part (blanks included) up to the next one or the end; quotes are
// never part of the argument. Returns the position after it; at the end of
// the text the argument is empty.
int ParseNextParam(const QString& commandLine, int pos, QString& argument);
// Every argument of a command line, by ParseNextParam.
QStringList ParseCommandLineParams(const QString& commandLine);

// The process's arguments. The program starts with its argv; empty arguments
// are skipped ("" neither counts nor ends the count), so that a shortcut with
// an empty argument starts the program as one without it.
int WideParamCount();
// Index 0 is the full path of the running executable; beyond the last
// argument the text is empty.
QString WideParamStr(int index);
// Arguments 1..WideParamCount.
QStringList WideParams();
// Full path of the running executable.
QString GetExeFileName();
// Replaces the process arguments that WideParamCount/WideParamStr see
// (arguments after the program path). For the driver and tests.
void SetWideParams(const QStringList& args);
