#pragma once
// The stored choices of the search for compilations: the least number of
// albums of the same name, the most tracks per album and the least length of
// the album name (settings store, section Settings\SamplerDetection), and
// whether the computer is suspended afterwards (section Settings; stored for
// the record, the window starts with it off).

struct TAutoSearchSamplerOptions {
    int AlbumCount = 5;
    int MaxTrackCount = 5;
    int MinLength = 5;
    bool SuspendAfterSearch = false; // saved only, never loaded

    static TAutoSearchSamplerOptions Load();
    void Save() const;
};
