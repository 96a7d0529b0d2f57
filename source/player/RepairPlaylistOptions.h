#pragma once
// The columns of the playlist repair window: fitted to their contents until
// the window stored the user's widths and order once (the switch
// AutoFitColsReplayPlaylist of section Settings), then those, kept in the
// settings store under "Storage\RepairPlaylistForm\" at 96 dpi.
#include "player/RepairPlaylist.h"

#include <array>

struct TRepairPlaylistColumns {
    bool AutoFit = true;
    // ColWidth0.. : -1 while none is stored.
    std::array<int, TRepairPlaylist::ColumnCount> Width;
    // Pos0.. : the visual position; the column's index by default.
    std::array<int, TRepairPlaylist::ColumnCount> Pos;

    TRepairPlaylistColumns();
    static TRepairPlaylistColumns Load();
    void Save() const;
};
