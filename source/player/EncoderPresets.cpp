/*
 * Supplies the names, file extensions and command lines of the built-in encoder presets, all
 * chosen by the same tag. Command lines are put together on each call from the program's path,
 * fixed options and placeholders that stay in the text for the caller to fill in. An unknown tag
 * gives an empty string everywhere.
 */
#include "player/EncoderPresets.h"

#include <QStandardPaths>

namespace {

// The encoder as a command line's first word.
QString Program(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    // The fallback path is not checked, so a command line is produced even when the encoder is not
    // installed.
    if (path.isEmpty())
        path = QStringLiteral("/usr/bin/") + name;
    // Quoted only if it contains a space, which would otherwise split the path into two words.
    return path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

} // namespace

QString EncoderPresetName(int tag)
{
    switch (tag) {
    case EncoderPresetMP3: return QStringLiteral("MP3");
    case EncoderPresetFLAC: return QStringLiteral("FLAC");
    case EncoderPresetOGG: return QStringLiteral("OGG");
    case EncoderPresetOpus: return QStringLiteral("OPUS");
    }
    return QString();
}

QString EncoderPresetExtension(int tag)
{
    switch (tag) {
    case EncoderPresetMP3: return QStringLiteral("mp3");
    case EncoderPresetFLAC: return QStringLiteral("flac");
    case EncoderPresetOGG: return QStringLiteral("ogg");
    case EncoderPresetOpus: return QStringLiteral("opus");
    }
    return QString();
}

QString EncoderPresetCommandLine(int tag, int mode)
{
    if (mode != 0 && mode != 1)
        return QString();
    // Mode 1 quotes the placeholder so that file names with spaces stay one argument.
    const QString source = mode == 0 ? QStringLiteral("-") : QStringLiteral("\"%%sourcefilename%%\"");
    switch (tag) {
    case EncoderPresetMP3:
        return Program(QStringLiteral("lame")) + QStringLiteral(" -V 1 ") + source + QStringLiteral(" \"%%targetfilename%%\"");
    case EncoderPresetFLAC:
        // Without --force, flac refuses to overwrite an existing target file.
        return Program(QStringLiteral("flac")) + QStringLiteral(" -8 ") + source +
               QStringLiteral(" --output-name=\"%%targetfilename%%\" --force --silent");
    case EncoderPresetOGG:
        return Program(QStringLiteral("oggenc")) + QLatin1Char(' ') + source + QStringLiteral(" -o \"%%targetfilename%%\" -q 9");
    case EncoderPresetOpus:
        return Program(QStringLiteral("opusenc")) + QStringLiteral(" --quiet --bitrate 160 ") + source +
               QStringLiteral(" \"%%targetfilename%%\"");
    }
    return QString();
}
