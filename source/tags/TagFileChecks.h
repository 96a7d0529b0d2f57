#pragma once
// Checks of a file's structure that TagLib does not make, shared by the
// TagLib binding and the second tag engine: whether the file holds any
// audio at all, how long that audio is where the headers say otherwise,
// and whether every FLAC metadata block parses.
#include <QString>

namespace TagLib {
class File;
class IOStream;
}

struct TTagFileCheck {
    // Why the file holds no audio (a header without frames or packets);
    // empty when it holds some.
    QString NoAudio;
    // Why the file must not be rewritten: a metadata block that does not
    // parse, which TagLib would drop or write back as garbage on the next
    // save of any tag. Empty when nothing stands against a write.
    QString Damaged;
    // The audio's own properties where the file's headers mislead TagLib:
    // a file cut short keeps its header's length, a WAV written to a pipe
    // says 0xFFFFFFFF for its sizes. Negative where TagLib's value stands.
    int LengthMs = -1;
    // Where LengthMs corrects a cut file: the length its headers promise.
    int StatedLengthMs = -1;
    int SampleRate = -1;
    int Channels = -1;
    int Bitrate = -1;
};

// The check's value where it found one, else TagLib's.
inline int CheckedValue(int found, int taglib)
{
    return found >= 0 ? found : taglib;
}

// Reads only the few bytes it needs through file's own stream, which TagLib
// has opened and parsed already.
TTagFileCheck CheckTagFile(TagLib::File* file);

// The length of an Ogg stream in milliseconds as TagLib gives it or, where
// that is 0 though audio pages follow (FLAC in Ogg whose header leaves the
// number of samples open, as ffmpeg writes it), from the granule position
// of its last page; 0 when it holds no audio.
int OggStreamLengthMs(TagLib::File* file);

// Why TagLib must not parse an ASF file: an object of its header that runs
// past the header or the file, or counts more entries than it has bytes
// for. TagLib reads as many entries as a count says, past the end of the
// file, and finds the file invalid only after that: four kilobytes of such
// a header cost it over a million allocations. Empty when the header holds
// together. Leaves the stream at its start.
QString AsfHeaderFault(TagLib::IOStream* stream);
