#pragma once
#include "core/ColumnIds.h"
// The columns of the duplicate explorer's tree. Column 0 holds the check
// box of a title row; a group row shows its file count in the artist
// column. The numbers key the stored column layout (ColWidth<n>, Pos<n>,
// Visible<n>), so a column keeps its number.
enum class TDupColumn : int {
    Mark = 0,
    Artist = 1,
    Album = 2,
    Title = 3,
    Genre = 4,
    Year = 5,
    Duration = 6,
    TrackNumber = 7,
    AlbumTrackCount = 8,
    Bitrate = 9,
    EstimatedBitrate = 10,
    SampleRate = 11,
    ChannelMode = 12,
    VBR = 13,
    Folder = 14,
    FileType = 15,
    FileSize = 16,
    FileName = 17,
    Status = 18,
};

// Between the column numbers as the tree and the header pass them and their names.
constexpr TDupColumn DupCol(int column) { return ColumnOf<TDupColumn>(column); }
