#pragma once
// The options of the album cover search: which sources are asked and how
// many pictures each album gets (the library's settings, section Settings),
// the words added to a web search, and what the computer does after the run
// (the settings store, section Settings).
#include <QString>

struct TSearchAlbumCoverOptions {
    // The sources and the count, in the library's settings.
    bool SearchLastFM = true;
    bool SearchDiscogs = true;
    bool SearchAmazon = false;
    bool SearchCoverArtArchive = true;
    bool SearchGoogle = false;
    bool SearchMeta = true;
    int SearchCount = 0; // the count box's index (pictures - 1)
    // In the settings store.
    QString TuneWords; // the given default when none is stored
    bool SuspendAfter = false; // stored when a run starts, the boxes start unchecked
    bool ShutdownAfter = false;

    static TSearchAlbumCoverOptions Load(const QString& defaultTuneWords);
    // Each part is stored at its own time.
    void SaveSources() const;
    void SaveAfterRun() const;
    void SaveTuneWords() const;
};
