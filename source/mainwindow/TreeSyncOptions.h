#pragma once
// Whether the main window keeps tree and track list in step (the tree
// follows the title focused in the list). Kept in the settings store,
// section Settings, value AlwaysSyncTree.
#include <QString>

struct TTreeSyncOptions {
    bool AlwaysSyncTree = false;

    static TTreeSyncOptions Load();
    void Save() const;
};
