#pragma once
// The field mapping the tag switching window showed last: for each field the
// field whose value it receives (c1..c7, each defaulting to the field
// itself). Kept in the settings store (section storage\SwitchTagsForm).
#include "editing/SwitchTags.h"

struct TSwitchTagsOptions {
    TSwitchMapping Mapping = DefaultMapping();

    static TSwitchMapping DefaultMapping();

    static TSwitchTagsOptions Load();
    // Each value is written on its own; one that fails is logged and the
    // others are still written.
    void Save() const;
};
