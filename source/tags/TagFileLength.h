#pragma once
// The length of the audio a file holds where its headers say otherwise: a
// file cut short keeps the length its encoder wrote at the start, and a WAV
// written to a pipe says 0xFFFFFFFF for every size, so TagLib finds no
// samples in it at all. Each reader takes a few reads at the stream's end,
// never a decode: the decodable end is what the file's own framing reaches
// (the data a WAV or AIFF has, the packets of a WMA, the whole frames of an MP3 stream whose encoder
// header counts more, the last FLAC frame, the last whole Ogg page).
// Shared by the checks of TagFileChecks.cpp.
#include "tags/TagFileChecks.h"

namespace TagLib {
namespace MPEG {
class File;
}
namespace Ogg {
class File;
}
namespace ASF {
class File;
}
namespace RIFF {
namespace WAV {
class File;
}
namespace AIFF {
class File;
}
} // namespace RIFF
} // namespace TagLib

namespace tagfilelength {

// An MPEG stream whose Xing, Info or VBRI header counts more bytes than
// the file holds: a constant bit rate by the bytes there are, a variable
// one by its whole frames (a walk over the frame headers, which only such
// a cut file pays for).
void CheckMpegLength(TagLib::MPEG::File* file, TTagFileCheck& check);
// A FLAC stream whose last frame (found back from the file's end) ends
// before the samples STREAMINFO counts. streamInfo is where the STREAMINFO
// block's header lies, audioStart where the first frame starts.
void CheckFlacLength(TagLib::File* file, qint64 streamInfo, qint64 audioStart, TTagFileCheck& check);
// The samples of a WAV's data chunk as far as the file holds them; -1 when
// its chunks do not parse. Sets the check's values only where TagLib's
// would be wrong (sizes of 0xFFFFFFFF, a data chunk running past the end),
// and then marks the file as one a save would damage.
qint64 CheckWavLength(TagLib::RIFF::WAV::File* file, TTagFileCheck& check);
// The same for an AIFF file's SSND chunk.
qint64 CheckAiffLength(TagLib::RIFF::AIFF::File* file, TTagFileCheck& check);
// An ASF file with packets of one size that holds fewer of them than its
// data object counts.
void CheckAsfLength(TagLib::ASF::File* file, TTagFileCheck& check);
// An Ogg stream whose last page is cut: the last whole page's granule
// position ends the audio.
void CheckOggLength(TagLib::Ogg::File* file, TTagFileCheck& check);
// An MP4 file whose media data run past its end, with its movie atom
// (moovSize bytes at moovPos) before them: the samples of the sound track
// that the file holds whole, by the movie atom's sample tables, less what
// its edit list skips at the start (TagFileLengthMp4.cpp).
void CheckMp4Length(TagLib::File* file, qint64 moovPos, qint64 moovSize, TTagFileCheck& check);

} // namespace tagfilelength
