#pragma once
// The options of the main window's CD page: the recorder and disc type last
// chosen, the file-name template of the disc's files and the burn speed, and
// the recorders the page offers. Kept in the library's settings (section
// Settings\CD).
#include <QString>

struct TCDBurnPageOptions {
    // The recorders the page offers (";"-separated; "sim:FOLDER" a simulated
    // recorder, else a drive's device); empty for the system's drives. Set
    // from outside the window, so it is read but never saved here.
    QString Recorders;
    int RecorderIndex = 0;
    int RecorderType = 1; // the index of the disc type, 1 a data disc
    QString FormatString = DefaultFormatString();
    QString Speed; // the text of the chosen speed

    static QString DefaultFormatString();

    static TCDBurnPageOptions Load();
    void Save() const;
};
