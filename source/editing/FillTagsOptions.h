#pragma once
// The stored choices of the window that fills in missing years and genres:
// which of the two it fills and whether it replaces values already there
// (section Settings of the library's settings).

struct TFillTagsOptions {
    bool AdjustYear = true;
    bool AdjustGenre = true;
    bool AdjustForced = false;

    static TFillTagsOptions Load();
    void Save() const;
};
