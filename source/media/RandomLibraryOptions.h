#pragma once
// The options of drawing a random library: the limits on the number of
// titles, the size in MB and the playing time in minutes (each with its box),
// and whether an existing library of the same name is replaced without
// asking. Kept in the library's settings (section Settings); the limits as
// the text the user typed.
#include <QString>

struct TRandomLibraryOptions {
    QString MaxRandomTracks = QStringLiteral("50");
    QString MaxRandomTracksSize = QStringLiteral("0");
    QString MaxRandomDuration = QStringLiteral("0");
    bool AlwaysOverwrite = false;
    bool LimitTracks = true;
    bool LimitSize = false;
    bool LimitDuration = false;

    static TRandomLibraryOptions Load();
    void Save() const;
};
