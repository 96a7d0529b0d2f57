#pragma once
// The record of one playlist-editor entry. Kept apart from the editor so that
// the playlist files can append editor entries without the editor.
#include <QString>

struct RPENodeData {
    // The text of the title column, built from the display mask.
    QString DisplayText;
    // Absolute.
    QString FileName;
    QString Genre;
    // Decimal text or empty.
    QString Year;
    QString Artist;
    QString Album;
    QString Title;
    // 0: none.
    int TrackNumber = 0;
    // Day fraction; 0: none.
    double Duration = 0;
    // False once the file was found missing.
    bool Exists = true;
    // The tags were read, or came complete from the library.
    bool Scanned = false;
    // Taken from the library or another editor (stored, no behaviour).
    bool FromLibrary = false;
    int ArtistID = -1;
    int AlbumID = -1;
};
