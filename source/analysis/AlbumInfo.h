#pragma once
// What the album information window shows of the library: one album's
// titles (a normal album of an artist or a compilation) read for display
// only, and the texts of their cells.
#include "database/SamplerSearchLists.h"

#include <QString>

namespace albuminfo {

// An album's place: found only for a main, undeleted album row.
struct TAlbumPlace {
    bool Found = false;
    int ArtistID = -1;
    bool Compilation = false;
};
TAlbumPlace ReadAlbumPlace(int albumId);

// Replaces the list's items with the album's main, undeleted titles (of main,
// undeleted artists), ordered by track number and title. A title without a
// file name carries its source file name.
void LoadAlbumTracks(int albumId, TTrackDetailList& list);

// The columns of the two lists: a normal album shows no artist.
enum TColumn { colNumber, colArtist, colTitle, colDuration, colBitrate, colVBR };
QList<TColumn> Columns(bool compilation);
QString ColumnCaption(TColumn column);
QString CellText(const TTrackDetailItem& track, TColumn column);

} // namespace albuminfo
