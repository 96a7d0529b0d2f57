// Format families and version numbers of the decoding side.
#include "core/audio/decode/AudioDsp.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "core/Logging.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace mmkaudio {

namespace {

// Builds the list of format families with a flag telling whether this machine can decode each one.
// The static table names the demuxers and decoders a family needs, and the two lookup helpers ask
// FFmpeg for them by name once its libraries are loaded. The remaining functions report
// libavcodec's version, both the one running and the one compiled against.
struct TFamilyDef {
    const char* name;
    const char* description;
    const char* extensions;
    const char* demuxers;  // all needed, comma-separated
    const char* decoders;  // any of them suffices, comma-separated
};

// In the order the player loads them.
const TFamilyDef kFamilies[] = {
    {"wv", "WavPack", ".wv", "wv", "wavpack"},
    {"spx", "Speex", ".spx", "ogg", "libspeex,speex"},
    {"wma", "Windows Media Audio", ".wma", "asf", "wmav1,wmav2,wmapro,wmalossless"},
    {"flac", "FLAC", ".flac", "flac", "flac"},
    {"ape", "Monkey's Audio", ".ape", "ape", "ape"},
    {"aac", "AAC", ".aac,.m4a,.mp4", "aac,mov", "aac,aac_fixed,libfdk_aac"},
    {"alac", "Apple Lossless", ".m4a", "mov", "alac"},
    {"mpc", "Musepack", ".mpc", "mpc,mpc8", "mpc7,mpc8"},
    {"tta", "True Audio", ".tta", "tta", "tta"},
    {"opus", "Opus", ".opus", "ogg", "opus,libopus"},
    {"dsd", "DSD", ".dsf,.dff", "dsf", "dsd_lsbf,dsd_msbf,dsd_lsbf_planar,dsd_msbf_planar"},
    {"mixer", "Mixer", "", "", ""},
};

// The loop stops at the first name FFmpeg doesn't know. An empty list passes, which the mixer
// entry relies on.
bool HasAllDemuxers(const char* list)
{
    const QStringList names = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& n : names)
        if (!av_find_input_format(n.toLatin1().constData()))
            return false;
    return true;
}

bool HasAnyDecoder(const char* list)
{
    const QStringList names = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An empty list means no decoder is needed. Without this check the mixer would fall through to
    // false and show as not available.
    if (names.isEmpty())
        return true;
    for (const QString& n : names)
        if (avcodec_find_decoder_by_name(n.toLatin1().constData()))
            return true;
    return false;
}

} // namespace

QList<TFormatFamily> AudioFormatFamilies()
{
    QList<TFormatFamily> out;
    // Without FFmpeg's libraries only our own mixer is there.
    const bool ffmpeg = LoadFFmpeg();
    // The flag's first operand guards the others: without FFmpeg, a family that names a demuxer or
    // decoder is settled there and no FFmpeg lookup runs. The mixer gets past it, but its empty
    // lists make no lookup either.
    for (const TFamilyDef& f : kFamilies) {
        TFormatFamily fam;
        fam.name = QString::fromLatin1(f.name);
        fam.description = QString::fromLatin1(f.description);
        // ".aac,.m4a,.mp4" becomes three entries; the mixer's empty string becomes an empty list,
        // not a list with one empty entry.
        fam.extensions = QString::fromLatin1(f.extensions).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The mixer is our own and always there.
        fam.loaded = (ffmpeg || (!*f.demuxers && !*f.decoders)) && HasAllDemuxers(f.demuxers) && HasAnyDecoder(f.decoders);
        out << fam;
    }
    return out;
}

QList<TFormatFamily> LoadAudioFormatFamilies()
{
    const QList<TFormatFamily> list = AudioFormatFamilies();
    for (const TFormatFamily& f : list)
        WriteLog("TAudioFormats", LOG_DEBUG,
                 QStringLiteral("Format family %1 (%2): %3")
                     .arg(f.name, f.description, f.loaded ? QStringLiteral("loaded") : QStringLiteral("not available")));
    return list;
}

QString DecoderVersionString()
{
    if (!LoadFFmpeg())
        return QString();
    const unsigned v = avcodec_version();
    return QStringLiteral("%1.%2.%3.0").arg(AV_VERSION_MAJOR(v)).arg(AV_VERSION_MINOR(v)).arg(AV_VERSION_MICRO(v));
}

int DecoderRuntimeMajor()
{
    // No library is no matching version.
    if (!LoadFFmpeg())
        return 0;
    return int(AV_VERSION_MAJOR(avcodec_version()));
}

int DecoderBuildMajor()
{
    // Fixed by the headers at compile time, so it needs no loaded library and can differ from
    // DecoderRuntimeMajor.
    return LIBAVCODEC_VERSION_MAJOR;
}

} // namespace mmkaudio
