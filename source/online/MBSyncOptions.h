#pragma once
// The list filters of the MusicBrainz comparison window: only albums in
// preview mode, only albums not yet checked. Kept in the settings store
// (section Settings).

struct TMBSyncOptions {
    bool OnlyPreview = false;
    bool OnlyUnchecked = false;

    static TMBSyncOptions Load();
    void Save() const;
};
