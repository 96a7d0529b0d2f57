#pragma once
// Checks of a file's structure that TagLib does not make, shared by the
// TagLib binding and the second tag engine: whether the file holds any
// audio at all, and whether every FLAC metadata block parses.
#include <QString>

namespace TagLib {
class File;
}

struct TTagFileCheck {
    // Why the file holds no audio (a header without frames or packets);
    // empty when it holds some.
    QString NoAudio;
    // Why the file must not be rewritten: a metadata block that does not
    // parse, which TagLib would drop or write back as garbage on the next
    // save of any tag. Empty when nothing stands against a write.
    QString Damaged;
};

// Reads only the few bytes it needs through file's own stream, which TagLib
// has opened and parsed already.
TTagFileCheck CheckTagFile(TagLib::File* file);

// The length of an Ogg stream in milliseconds as TagLib gives it or, where
// that is 0 though audio pages follow (FLAC in Ogg whose header leaves the
// number of samples open, as ffmpeg writes it), from the granule position
// of its last page; 0 when it holds no audio.
int OggStreamLengthMs(TagLib::File* file);
