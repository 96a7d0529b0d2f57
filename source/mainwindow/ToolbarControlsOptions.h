#pragma once
// Which control groups the main window's tool bars show: the position and
// volume sliders (ShowSliderControls) and the player buttons on the main bar
// (ShowPlayerControls). Kept in the settings store, section Settings; both
// shown on an empty store. The tool bar setup dialog changes them, so the
// main window loads them each time it lays its bars out.
#include <QString>

struct TToolbarControlsOptions {
    bool ShowSliderControls = true;
    bool ShowPlayerControls = true;

    static TToolbarControlsOptions Load();
    void Save() const;
};
