#pragma once
// The options of the same-name track finder: compilations searched too,
// complete and reviewed albums left alone, and the merging of small albums
// (at most TrackCount titles) into one of a given name. Kept in the settings
// store (section Settings\DupTracksFinder).
#include <QString>

struct TDuplicateTracksFinderOptions {
    bool Sampler = true;
    bool SkipComplete = true;
    bool SkipReviewed = true;
    bool UnifyAlbum = false;
    int TrackCount = 2; // at least 1 when read
    // "Unbekanntes Album" (translated) also when an empty name is stored.
    QString AlbumName = DefaultAlbumName();

    static QString DefaultAlbumName();
    static TDuplicateTracksFinderOptions Load();
    void Save() const;
};
