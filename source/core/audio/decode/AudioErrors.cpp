/*
 * Keeps the last audio error code per thread and turns codes into short English names. The setter
 * and getter share one thread-local variable, so a code must be read on the thread whose call
 * failed, before another failure there replaces it.
 */
#include "core/audio/decode/AudioErrors.h"

namespace mmkaudio {

namespace {
thread_local int t_lastError = AE_OK;
}

int AudioLastError() { return t_lastError; }
void SetAudioLastError(int code) { t_lastError = code; }

QByteArray AudioErrorName(int code)
{
    switch (code) {
    case AE_OK: return "ok";
    case AE_MEMORY: return "out of memory";
    case AE_FILEOPEN: return "cannot open or read the file";
    case AE_HANDLE: return "invalid stream";
    case AE_POSITION: return "invalid position";
    case AE_INIT: return "device not initialised";
    case AE_ALREADY: return "already initialised";
    case AE_ILLPARAM: return "illegal parameter";
    case AE_DEVICE: return "illegal device";
    case AE_NOTPLAYING: return "not playing";
    case AE_NODATA: return "no data";
    case AE_FORMAT: return "unsupported format";
    case AE_CODEC: return "no decoder";
    case AE_ENDED: return "ended";
    case AE_BUSY: return "device busy";
    // AE_UNKNOWN has no case of its own and comes out as "error -1".
    default: return "error " + QByteArray::number(code);
    }
}

} // namespace mmkaudio
