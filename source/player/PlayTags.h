#pragma once
// What the player reads from a file's tags when it starts a title: the texts
// that the play history records, the genre and rating that the playback
// filter needs for a title without a library record, and the ReplayGain
// values that set the output's gain.
#include <QString>

struct TPlayTags {
    bool Valid = false;
    QString Artist;
    QString Album;
    QString Title;
    QString Genre;
    int Rating = 0;        // 0..100
    double Duration = 0;   // day fraction
    double TrackGain = -100;
    double AlbumGain = -100;

    // The gain to play with: the album gain when useAlbumGain is on and it is
    // above -99 dB, else the track gain (an album gain of -99 dB or less, as
    // writers store for "none", falls back to the track gain). Below -99: none.
    double GetTrackGain(bool useAlbumGain) const;
};

// Reads the file's tags under the tag lock; an unreadable file answers an
// invalid record (logged), never raises.
TPlayTags ReadPlayTags(const QString& fileName);

// The gain rule of GetTrackGain for two values.
double PlayGainOf(double trackGain, double albumGain, bool useAlbumGain);
