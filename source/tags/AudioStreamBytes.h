#pragma once
// Where a file keeps its audio stream, read from the container's own layout
// without decoding anything: the bytes a tag write must leave as they are.
//
// A tag write may move the stream within the file (a grown ID3v2 tag, a
// larger moov box, more Ogg header pages) and may renumber what merely
// frames it (Ogg page sequence numbers and CRCs, MP4 chunk offsets), but
// the stream itself and what a decoder needs to read it stay byte for byte.
// Comparing those bytes of two files is what a decode-and-hash comparison
// costs without the decoding: one read of each file.
#include <QByteArray>
#include <QList>
#include <QString>

struct TAudioStreamLayout {
    struct TPiece {
        qint64 Offset = 0;
        qint64 Length = 0;
    };
    // False when the format is unknown here or the file does not parse.
    bool Valid = false;
    // "mpeg", "flac", "ogg", "mp4", "wav", "aiff": two files compare only
    // within one format.
    const char* Format = "";
    // The ranges of the file that hold the stream, in stream order.
    QList<TPiece> Pieces;
    // What the decoder needs besides the stream (format parameters, codec
    // set-up, sample tables with their chunk offsets made relative to the
    // stream), compared as it is.
    QByteArray Setup;

    qint64 StreamLength() const;
};

// The layout of the size bytes at data.
TAudioStreamLayout AudioStreamLayoutOf(const uchar* data, qint64 size);
// The layout of the file; invalid when it cannot be read.
TAudioStreamLayout AudioStreamLayoutOfFile(const QString& fileName);

enum class TAudioStreamCompare {
    Same,      // both layouts known, streams and set-up equal
    Different, // both layouts known (or of different formats), something differs
    NoLayout,  // at least one file has no layout known here
};
// Compares the audio streams of two files by their layouts.
TAudioStreamCompare CompareAudioStreams(const QString& a, const QString& b);
