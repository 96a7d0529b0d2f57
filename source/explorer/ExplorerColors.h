#pragma once
// The colours of the explorer's tree and list, 0x00BBGGRR values stored one
// per value in the settings group "Settings/Colors". A stored value that is
// not a colour number keeps the default and is logged.
#include "core/ProgramState.h"

#include <QString>

struct TExplorerColors {
    TMmkColor Normal = ColorNormal;
    TMmkColor NormalHighlight = ColorNormalHighlight;
    TMmkColor Preview = ColorPreview;
    TMmkColor PreviewHighlight = ColorPreviewHighlight;
    TMmkColor Deleted = ColorDeleted;
    TMmkColor DeletedHighlight = ColorDeletedHighlight;
    TMmkColor Folder = ColorFolder;
    TMmkColor FolderHighlight = ColorFolderHighlight9;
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
