#pragma once
// The colours of the explorer's tree and list, 0x00BBGGRR values stored one
// per value in the settings group "Settings/Colors". A stored value that is
// not a colour number keeps the default and is logged.
#include "core/ProgramState.h"

#include <QString>

struct TExplorerColors {
    // Stored and kept as 0x00BBGGRR (the program's own colour constants are
    // 0xAARRGGBB).
    TMmkColor Normal = 0x000000;
    TMmkColor NormalHighlight = 0xFFFFFF;
    TMmkColor Preview = 0x009060;
    TMmkColor PreviewHighlight = 0xD2FFD2;
    TMmkColor Deleted = 0x0000C8;
    TMmkColor DeletedHighlight = 0x0000FF;
    TMmkColor Folder = 0xC80000;
    TMmkColor FolderHighlight = 0xFFFFFF;
    TMmkColor SelectedColumn = 0xD2FFFF;
    TMmkColor SelectedColumn2 = 0xB4DCDC;
    TMmkColor BackColumn = 0xFFFFFF;
    TMmkColor BackColumn2 = 0xD7D7D7;
    TMmkColor Background = 0xFFFFFF;
    bool BicolorRows = true;
    bool BicolorRowsGradient = true;
    bool HighlightMissingTracks = false;
    bool HighlightDoubleTracks = false;

    // Reads the stored colours and the row switches.
    void Load();
    // Writes the colours back (the colour dialog's OK).
    void Save() const;
};

// A stored colour text ("13828095", "$D2FFFF", "0xD2FFFF") as a colour;
// false when it is not one (negative, above 0xFFFFFF, or no number).
bool ParseStoredColor(const QString& text, TMmkColor& color);
