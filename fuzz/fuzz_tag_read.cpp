// libFuzzer target: mutated MP3 and FLAC files through the TagLib back end's
// read path (first byte even: .mp3, odd: .flac).
#include "tags/ID3AccessTaglib.h"
#include "FuzzTagRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {".mp3", ".flac"};
    return fuzztags::ReadOnce<TID3AccessTaglib>(data, size, "mmkfuzz", extensions);
}
