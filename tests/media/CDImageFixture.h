#pragma once
// Audio CD images for the rip tests: a BIN file of generated tones and a CUE
// sheet, optionally with CD-TEXT and a data track, opened through libcdio's
// image driver as "image:FILE.cue".
#include <QList>
#include <QString>

namespace mediatest {

struct TCDImageTrack {
    double Seconds = 4;
    QString Title;     // CD-TEXT title; empty for none
    QString Performer; // CD-TEXT performer; empty for none
    bool Data = false; // a MODE1/2352 data track
};

struct TCDImage {
    QString Album;     // CD-TEXT disc title
    QString Performer; // CD-TEXT disc performer
    QList<TCDImageTrack> Tracks;
    // Bytes to cut off the end of the BIN file (a damaged image, described
    // by a cdrdao TOC file that still names the full lengths).
    qint64 CutBytes = 0;
};

// Writes NAME.bin and NAME.cue (NAME.toc for a cut image) into folder;
// returns the sheet's path.
QString WriteCDImage(const QString& folder, const QString& name, const TCDImage& image);
// Three audio tracks with CD-TEXT ("Artist A / Song" style titles included).
TCDImage ThreeTrackImage();
// The track start frames (without pregap) of an image, and its lead-out.
QList<int> ImageTrackStarts(const TCDImage& image, int* leadout);

} // namespace mediatest
