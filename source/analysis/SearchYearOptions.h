#pragma once
// The stored choices of the search for release years: MusicBrainz or Discogs
// (SearchYearAtMusicBrainz in the settings store), whether titles that have a
// year already are searched too (UpdateAllYears in the library's settings,
// held by the program's settings while they are loaded), and whether the
// computer is suspended afterwards (SuspendAfterSearch in the settings store;
// stored for the record, the dialog starts with it off). All in section
// Settings.

struct TSearchYearOptions {
    bool UseMusicBrainz = true;
    bool UpdateAllYears = false;
    bool SuspendAfterSearch = false; // saved only, never loaded

    static TSearchYearOptions Load();
    void Save() const;
};
