#pragma once
// The stored choices of "Tags aus Dateinamen importieren" (settings store,
// section Settings\TagFromFilename): the page in use (0 mask, 1 regular
// expression) and, per group of the name, the index of the field it fills
// (c0 … c8; 0 "not used").
#include "editing/TagsFromFilename.h"

#include <array>

struct TImportTagsFromFilenameOptions {
    int Mode = 0; // anything stored but 1 loads as 0
    std::array<int, kFromNameGroups> Groups{};

    static TImportTagsFromFilenameOptions Load();
    void Save() const;
};
