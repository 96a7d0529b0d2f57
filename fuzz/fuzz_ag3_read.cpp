// libFuzzer target: mutated MP3, FLAC and WMA files through the read path of
// the second tag back end and its engine (first byte modulo 3: .mp3, .flac, .wma).
#include "tags/ID3AccessAG3.h"
#include "FuzzTagRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {".mp3", ".flac", ".wma"};
    return fuzztags::ReadOnce<TID3AccessAG3>(data, size, "mmkfuzz-ag3", extensions);
}
