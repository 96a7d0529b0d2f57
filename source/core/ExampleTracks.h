#pragma once
// The example tracks of the file-name previews (settings dialog, burning,
// library sync): one ordinary track and one of a compilation, kept in the
// settings group "Settings\Sample" so that the user may give previews names
// of their own collection. Every preview renders over the same fixed values
// besides these.
#include "core/FilenameTemplate.h"

#include <QString>

struct TExampleTrack {
    QString Artist;
    QString Album;
    QString Title;
    int Track = 0;
    QString Genre;
};

struct TExampleTracks {
    TExampleTrack Normal{QStringLiteral("Nirvana"), QStringLiteral("Nevermind"), QStringLiteral("Come As You Are"), 3,
                         QStringLiteral("Grunge")};
    TExampleTrack Compilation{QStringLiteral("Various Artists"), QStringLiteral("Bravo Hits 100"),
                              QStringLiteral("Summer Song"), 9, QStringLiteral("Hip Hop")};

    // Reads both records; a missing value keeps its default.
    void Load();
    static TExampleTracks Current();

    // The template over an example track with the fixed preview values
    // (99 titles, disc 2 of 3, year 2011, bitrates 192/128, …).
    static TFormatFilenameParams PreviewParams(const QString& templ, const TExampleTrack& track);
    // The rendered preview; an empty template gives an empty text.
    static QString Preview(const QString& templ, const TExampleTrack& track);
};
