#pragma once
// Emptying the answer caches as the cache dialog offers it: the web services'
// answers (MusicBrainz, Discogs, Last.fm), the music recognition's answers
// (with the Amazon answers) together with the check dates of the cached
// fingerprint answers, so that those are looked up again, and the video
// answers. The fingerprint cache is emptied every time.
#include <QStringList>

struct TWebCacheChoice {
    bool MusicBrainz = true;
    bool Recognition = true;
    bool Video = true;
};

// The names of the caches emptied ("mb", "ams", "fingerprint", "yt"); a
// cache that cannot be emptied is logged and left out; raises nothing.
QStringList ClearWebCaches(const TWebCacheChoice& choice);
