// The scanner keeps no log file and opens no settings store: the audio layer's
// log entries end here, so that its console shows only its own lines. FFmpeg's
// messages (each text once per run, see FFmpegLoader) go to standard error
// when the program that started the scanner asks for them there, as the
// normaliser does to put them into its own log; run alone, they are dropped.
// Linked into the program alone; every other program has the real log.
#include "core/Logging.h"
#include "loudprobe/LoudprobeMain.h"

#include <cstdio>
#include <cstring>

void WriteLog(const char* sender, unsigned level, const QString& text, bool)
{
    static const bool relay = qgetenv(loudprobe::kDecoderMessagesVariable) == "stderr";
    if (!relay || !sender || std::strcmp(sender, "FFmpeg") != 0)
        return;
    const QByteArray line = QByteArray(level >= LOG_ERROR ? "error\t" : "warning\t") + text.simplified().toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

void LogException(const char*, const QString&, const std::exception*)
{
}

void LogCaught(unsigned, TCodePlace)
{
}
