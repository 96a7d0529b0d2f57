#pragma once
// The options of the lyrics search: whether titles that already have lyrics
// are searched again, and whether the computer is suspended afterwards.
// Kept in the settings store (section Settings).

struct TSearchLyricsOptions {
    bool ProcessAllLyrics = false;
    bool SuspendAfterLyrics = false; // stored for the run; the box starts unchecked

    static TSearchLyricsOptions Load();
    void Save() const;
};
