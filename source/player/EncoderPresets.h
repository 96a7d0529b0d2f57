#pragma once
// The ready-made encoder set-ups that the user-defined encoder pages offer
// (MP3 through lame, FLAC, Ogg Vorbis through oggenc, Opus through opusenc):
// a command line with the placeholders "%%sourcefilename%%" and
// "%%targetfilename%%" and the target extension. The program paths are the
// encoders found on the PATH, else Debian's install paths.
#include <QString>
#include <QStringList>

// Preset numbers (the menu items' tags).
enum : int { EncoderPresetMP3 = 1, EncoderPresetFLAC = 2, EncoderPresetOGG = 3, EncoderPresetOpus = 4 };
constexpr int EncoderPresetCount = 4;

// "MP3", "FLAC", "OGG", "OPUS" for tags 1 to 4.
QString EncoderPresetName(int tag);
// Without a leading dot; empty for an unknown tag.
QString EncoderPresetExtension(int tag);
// Mode 0: the encoder reads WAV data from standard input ("-" as the
// source); mode 1: it reads the source file. Empty for any other mode or an
// unknown tag.
QString EncoderPresetCommandLine(int tag, int mode);
