#pragma once
// The stored choices of the search for damaged music files (settings store,
// section Settings): analyse files again that were analysed before, and
// whether the computer is suspended afterwards (stored for the record, the
// wizard starts with it off).

struct TSearchMusicErrorsOptions {
    bool ForceAnalyze = false;
    bool SuspendAfterSearch = false; // saved only, never loaded

    static TSearchMusicErrorsOptions Load();
    void Save() const;
};
