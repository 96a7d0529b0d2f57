// The scanner keeps no log file and opens no settings store: the audio layer's
// log entries (FFmpeg's messages included) end here, so that its console shows
// only its own lines. Linked into the program alone; every other program has
// the real log.
#include "core/Logging.h"

void WriteLog(const char*, unsigned, const QString&, bool)
{
}

void LogException(const char*, const QString&, const std::exception*)
{
}

void LogCaught(unsigned, TCodePlace)
{
}
