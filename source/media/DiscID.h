#pragma once
// Disc identifiers computed from a table of contents: the CDDB (freedb) id,
// eight hexadecimal digits, and the MusicBrainz disc id, the SHA-1 of the
// table written in hexadecimal, in MusicBrainz's base64 alphabet.
#include "media/CDDrive.h"

#include <QByteArray>
#include <QList>

// Offsets are frame addresses counted from the start of the disc, pregap
// included (logical block address + 150).
QByteArray CddbDiscID(const QList<int>& trackOffsets, int leadoutOffset);
// firstTrack/lastTrack are the numbers of the audio session's tracks.
QByteArray MusicBrainzDiscID(int firstTrack, int lastTrack, int leadoutOffset, const QList<int>& trackOffsets);

// Both ids of a read table of contents. The MusicBrainz id leaves out a data
// track at the end (an enhanced CD's second session), whose lead-out lies
// 11,400 frames before that track.
QByteArray CddbDiscID(const TCDToc& toc);
QByteArray MusicBrainzDiscID(const TCDToc& toc);
// The query line of the CDDB protocol: "<id> <count> <offsets…> <seconds>".
QByteArray CddbQueryArguments(const TCDToc& toc);
