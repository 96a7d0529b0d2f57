#pragma once
// Whether the main window's equalizer is on (its page shown, its filter in
// the sound path). Kept in the settings store, section Settings, value
// UseEqualizer.
#include <QString>

struct TEqualizerOptions {
    bool UseEqualizer = true;

    static TEqualizerOptions Load();
    void Save() const;
};
