#pragma once
// The stored layout of the explorer's list and tree (settings store, section
// Storage/Explorer): the list's columns as "id:width:visible" entries in
// display order separated by ";", its sort column (-1 none) and direction
// (1 descending, else ascending), and the tree's width. Widths are at 96 dpi.
#include <QString>

struct TExplorerLayoutOptions {
    QString ListColumns;
    int SortColumn = -1;
    int SortDirection = 0;
    int TreeWidth = 250;

    static TExplorerLayoutOptions Load();
    // The list's values and the tree's width are saved each with its view.
    void SaveList() const;
    void SaveTree() const;
};
