#pragma once
// The width of the clean-up window's right pane, at 96 dpi. Kept in the
// settings store, in the window's own section (Storage\ followed by the
// window's name), value Splitter1; the window gives the width to use while
// none is stored.
#include <QString>

struct TCleanUpLayout {
    int RightPaneWidth = 0;

    static TCleanUpLayout Load(const QString& windowName, int defaultWidth);
    void Save(const QString& windowName) const;
};
