#pragma once
// What the main window's playlist panel keeps: the panel's width (at 96 dpi,
// pnlPlaylistOuter), the playlist file it showed last (LastPlaylist, empty
// for an unsaved one) and whether its entries were left unsaved
// (PlaylistChanged, written by the playlist editor itself), all in the
// settings store, section Settings; and the display format of playlist
// entries set from the panel (PlaylistFormatString, in the library's
// settings, read back through the program's settings).
#include <QString>

struct TPlaylistPanelOptions {
    int PanelWidth = 310; // a title and its artist fit
    QString LastPlaylist;
    bool PlaylistChanged = false;
    QString PlaylistFormatString; // written only; not read by Load

    static TPlaylistPanelOptions Load();
    // Each value is stored at its own time.
    void SavePanelWidth() const;
    void SaveLastPlaylist() const;
    void SavePlaylistFormatString() const;
};
