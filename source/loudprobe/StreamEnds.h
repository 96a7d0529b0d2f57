#pragma once
// Whether a file's stream reaches the end its own structure promises, for
// containers whose headers may not declare a length: a file cut short ends
// inside its last page or frame.
#include <QString>

namespace loudprobe {

// An Ogg file ends with the complete last page of its stream, marked as the
// end of the stream (a file cut short lacks it, whatever the pages before
// it say about the length).
bool OggFileEndsWhole(const QString& path);

// An MPEG audio file (layer I, II or III) ends with a complete frame: walked
// frame by frame from its first frame, no frame runs past the end of the
// audio (ID3, Lyrics3 or APE tags at the end left out). Junk between
// frames is skipped; a frame that runs past the end right after such junk is
// taken for junk too, so only a frame reached from the one before it counts.
bool MpegAudioFileEndsWhole(const QString& path);

} // namespace loudprobe
