#pragma once
// The stored layout of one column of the duplicate explorer's tree
// (settings store, section Storage\DupExplorer): its width at 96 dpi
// (ColWidthN), its place in display order (PosN) and whether it is shown
// (VisibleN, 0 hidden), N being the column's index.

struct TDuplicatesColumnLayout {
    int Width = 50;
    int Position = 0;
    bool Visible = true;

    // With nothing stored: the width given, the column's own place, shown.
    static TDuplicatesColumnLayout Load(int column, int defaultWidth);
    void Save(int column) const;
};
