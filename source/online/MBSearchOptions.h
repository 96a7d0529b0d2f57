#pragma once
// The options of the MusicBrainz/Discogs album search: which service is
// asked, whether albums without an id are processed, and what the computer
// does after the run. Kept in the settings store (section Settings).

struct TMBSearchOptions {
    bool UseMusicBrainz = true; // Discogs otherwise
    bool ProcessEmptyIds = false;
    // What follows the run; stored when a run starts, the boxes start unchecked.
    bool SuspendAfter = false;
    bool ShutdownAfter = false;

    static TMBSearchOptions Load();
    // The choices after the run are stored only when a run starts.
    void Save(bool withAfterRun) const;
};
