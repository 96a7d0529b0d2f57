#pragma once
// The columns of the play history window, kept in the settings store under
// "Storage\PlayInfoForm\": width, visual position and visibility of each.
#include <QList>

struct TPlayInfoColumn {
    int Width = 80;      // ColWidth<n>
    int Pos = 0;         // Pos<n>; the column's index by default
    bool Visible = true; // Visible<n>
};

struct TPlayInfoColumns {
    // ColWidth0 was ever stored; the window fits the columns to their contents otherwise.
    bool Stored = false;
    QList<TPlayInfoColumn> Columns;

    static TPlayInfoColumns Load(int count);
    void Save() const;
};
