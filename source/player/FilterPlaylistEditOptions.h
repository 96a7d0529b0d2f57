#pragma once
// How the playlist filter editor shows itself, kept in the settings store
// under "Storage\FilterPlaylistEditForm\": the width of the right panel and
// of the two list columns (at 96 dpi) and the tree view switch.
struct TFilterPlaylistEditOptions {
    int Splitter1 = 280;        // the right panel
    bool ColumnsStored = false; // Column1 was ever stored; the columns are fitted once otherwise
    int Column1 = 80;           // name
    int Column2 = 80;           // path
    bool ShowAsTree = true;

    static TFilterPlaylistEditOptions Load();
    // The column widths are written only with withColumns; one write of the store.
    void Save(bool withColumns) const;
};
