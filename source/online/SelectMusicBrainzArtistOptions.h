#pragma once
// The stored choices of "MusicBrainz-Interpret zuordnen": whether the
// library's artist takes the MusicBrainz spelling (RenameArtistToMB in
// section Settings of the library's settings), and the list's column widths
// (at 96 dpi) and order in the settings store under "Storage/SelectMBArtist".
#include <QList>

struct TSelectMusicBrainzArtistOptions {
    bool RenameArtistToMB = false;
    QList<int> Widths;    // ColWidth<c>; -1 while none is stored
    QList<int> Positions; // Pos<c>; the column's index by default

    static TSelectMusicBrainzArtistOptions Load(int columns);
    // The switch and the columns are stored at different times.
    void SaveRenameArtist() const;
    void SaveColumns() const;
};
