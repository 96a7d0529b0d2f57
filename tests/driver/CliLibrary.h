#pragma once
// Opens the library of the data folder for one driver command and closes it as
// a normal end of the program would, keeping what the command changed.
struct CliLibrary {
    CliLibrary();
    ~CliLibrary();
    CliLibrary(const CliLibrary&) = delete;
    CliLibrary& operator=(const CliLibrary&) = delete;
};
