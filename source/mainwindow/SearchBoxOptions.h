#pragma once
// The width of the main window's search box in pixels at 96 dpi. Kept in the
// settings store, section Settings, value WidthSearchBox. Until one was
// stored, the store gives the width the caller passes (the box's minimum).
#include <QString>

struct TSearchBoxOptions {
    int WidthSearchBox = 0;

    static TSearchBoxOptions Load(int defaultWidth);
    void Save() const;
};
