#pragma once
// Error codes of the audio layer. Each failing call sets the calling thread's
// last code; a successful call leaves it alone unless it says otherwise.
#include <QByteArray>

namespace mmkaudio {

enum TAudioError : int {
    AE_OK = 0,
    AE_MEMORY = 1,        // out of memory
    AE_FILEOPEN = 2,      // cannot open or read the file, or not a regular file
    AE_HANDLE = 5,        // invalid handle / stream
    AE_POSITION = 7,      // invalid position
    AE_INIT = 8,          // device not initialised
    AE_ALREADY = 14,      // already initialised
    AE_ILLPARAM = 20,     // illegal parameter
    AE_DEVICE = 23,       // illegal device
    AE_NOTPLAYING = 24,   // not playing
    AE_NODATA = 37,       // requested data not available
    AE_FORMAT = 41,       // unsupported file format
    AE_CODEC = 44,        // no decoder
    AE_ENDED = 45,        // the stream has ended
    AE_BUSY = 46,         // device busy
    AE_UNKNOWN = -1,      // anything else
};

// The calling thread's last code.
int AudioLastError();
void SetAudioLastError(int code);

// A short English name of a code, for our own log lines ("unsupported format").
QByteArray AudioErrorName(int code);

} // namespace mmkaudio
