#pragma once
// The iTunes values the main window keeps: the iTunes library XML file
// chosen last for an import (the settings store, section Settings, value
// iTunesLibrary; the usual place of iTunes' library when none is stored),
// and the computer whose iTunes automation serves (the library's settings,
// section Settings, value ITunesHost; empty for this computer).
#include <QString>

struct TITunesLibraryFileOptions {
    QString LibraryFile;

    static TITunesLibraryFileOptions Load();
    void Save() const;
};

struct TITunesHostOptions {
    QString Host;

    static TITunesHostOptions Load();
    void Save() const;
};
