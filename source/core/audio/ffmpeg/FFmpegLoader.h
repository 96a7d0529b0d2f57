#pragma once
// FFmpeg's libraries are loaded on first use, not at program start: loading
// libavcodec (and the codec libraries it pulls in) costs tens of milliseconds,
// and most runs of our programs never decode anything.
//
// Every FFmpeg function the program calls is defined here with FFmpeg's own
// prototype; the first call loads libavutil, libswresample, libavcodec and
// libavformat (all four or none) and forwards to the real function. When they
// cannot be loaded, that call throws EMelomark naming the library and the
// loader's reason (logged once per run); functions that only release an FFmpeg
// object do nothing then, since no such object can exist.
#include <QByteArray>
#include <QString>

struct AVFormatContext;

namespace mmkaudio {

// Loads the libraries unless done before. False, with the reason in *error
// when given, when they cannot be loaded. Never throws.
bool LoadFFmpeg(QString* error = nullptr);

// True once the libraries are loaded; never loads them.
bool FFmpegLoaded();

// "libavcodec 59.37.100, libavformat …, libavutil …" of the loaded
// libraries; empty while they are not loaded (never loads them).
QString FFmpegVersionText();

// Opens a local file for demuxing (avformat_open_input): by its path alone,
// as a "file:" URL whatever the name holds, and with the file protocol as
// the only one allowed, so that a playlist-like file cannot make FFmpeg
// reach other files or the network. Returns FFmpeg's result code.
int OpenLocalInput(AVFormatContext** fmt, const QByteArray& localPath);

// Tests of the failure path: loads `soname` in place of the library named
// `library` ("avcodec", "avformat", "avutil", "swresample"). Only has an
// effect before the first load; false for an unknown library name.
bool SetFFmpegLibraryForTesting(const char* library, const char* soname);

} // namespace mmkaudio
