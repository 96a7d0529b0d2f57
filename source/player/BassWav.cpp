// TBassAccess: conversion of audio files to 16-bit stereo 44,100 Hz PCM, as
// WAV or as raw data padded to whole CD sectors.
#include "player/BassAccess.h"

#include "core/Logging.h"
#include "core/PathUtils.h"

#include <QFile>
#include <QtEndian>
#include <vector>

using namespace mmkaudio;

namespace {

// One audio CD sector in bytes: 588 stereo frames of 4 bytes each, or 1/75 second at 44,100 Hz.
constexpr int kCdSector = 2352;

// WAV fields are little-endian whatever the host uses, so numbers are not simply copied into the
// header.
void Put32(char* p, quint32 v)
{
    qToLittleEndian<quint32>(v, p);
}

void Put16(char* p, quint16 v)
{
    qToLittleEndian<quint16>(v, p);
}

// Builds the plain 44-byte PCM header. The sizes at offsets 4 and 40 are left at 0, because the
// length is not known until FinishWavHeader runs.
QByteArray HeaderBytes(int rate, int channels, int bits)
{
    QByteArray h(44, '\0');
    char* p = h.data();
    memcpy(p, "RIFF", 4);
    Put32(p + 4, 0);
    memcpy(p + 8, "WAVE", 4);
    memcpy(p + 12, "fmt ", 4);
    Put32(p + 16, 16);
    // Format 1 is uncompressed PCM; the 16 before it is the length of this format block.
    Put16(p + 20, 1);
    Put16(p + 22, quint16(channels == 1 ? 1 : 2));
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44,100 Hz a byte rate of 176,400.
    const int blockAlign = channels * bits / 8;
    Put32(p + 24, quint32(rate));
    Put32(p + 28, quint32(blockAlign * rate));
    Put16(p + 32, quint16(blockAlign));
    Put16(p + 34, quint16(bits));
    memcpy(p + 36, "data", 4);
    Put32(p + 40, 0);
    return h;
}

} // namespace

void TBassAccess::WriteWavHeader(QIODevice& file, const TAudioStream& channel)
{
    // Our streams carry 16-bit or float samples, never 8-bit ones.
    const QByteArray h = HeaderBytes(channel.Rate(), channel.Channels(), 16);
    if (file.write(h) != h.size())
        throw std::runtime_error("Cannot write the WAV header: " + file.errorString().toStdString());
}

// Fills in the two sizes once all data is written, so the device must be seekable and the header
// must start at offset 0. For one sector of audio the file has 2396 bytes, giving 2388 at offset 4
// and 2352 at offset 40. The write position is restored afterwards.
void TBassAccess::FinishWavHeader(QIODevice& file)
{
    const qint64 size = file.size();
    char v[4];
    const qint64 at = file.pos();
    Put32(v, quint32(qMax<qint64>(0, size - 8)));
    bool ok = file.seek(4) && file.write(v, 4) == 4;
    Put32(v, quint32(qMax<qint64>(0, size - 44)));
    ok = ok && file.seek(40) && file.write(v, 4) == 4;
    file.seek(at);
    if (!ok)
        throw std::runtime_error("Cannot complete the WAV header: " + file.errorString().toStdString());
}

// Returns false if the source cannot be opened or converted, which happens before the target is
// touched. Trouble with the target is logged and thrown instead, and a partly written file stays
// on disk.
bool TBassAccess::ConvertToWav(const QString& source, const QString& target, bool header)
{
    TAudioStreamPtr src = OpenAudioFile(AddLongPathPrefix(source), TSampleFormat::Int16);
    if (!src) {
        WriteLog("TBassAccess", LOG_WARN, QStringLiteral("ConvertToWav: cannot open %1: %2")
                                              .arg(source, QString::fromLatin1(GetBassErrorText(AudioLastError()))));
        return false;
    }
    TAudioStreamPtr read;
    if (src->Rate() == 44100 && src->Channels() == 2) {
        // Already in the target format, so the mixer is skipped. From here on src is empty and
        // only read may be used.
        read = std::move(src);
    } else {
        read = CreateMixerStream(std::move(src), TSampleFormat::Int16);
        if (!read) {
            WriteLog("TBassAccess", LOG_WARN, QStringLiteral("ConvertToWav: cannot convert %1: %2")
                                                  .arg(source, QString::fromLatin1(GetBassErrorText(AudioLastError()))));
            return false;
        }
    }
    QFile out(AddLongPathPrefix(target));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const std::runtime_error e(QStringLiteral("Cannot create %1: %2").arg(target, out.errorString()).toStdString());
        LogException("TBassAccess", QStringLiteral("ConvertToWav"), &e);
        throw e;
    }
    try {
        if (header)
            WriteWavHeader(out, *read);
        // Read to the end of what is read (the mixer's tail included), so the
        // resampler's last frames are not cut off.
        std::vector<char> buf(32768);
        qint64 count = 0;
        for (;;) {
            const qint64 n = read->Read(buf.data(), qint64(buf.size()));
            if (n <= 0)
                break;
            if (out.write(buf.data(), n) != n)
                throw std::runtime_error("Cannot write " + target.toStdString() + ": " + out.errorString().toStdString());
            count += n;
        }
        // Fills the last sector with silence, for WAV as well as raw output: 5000 bytes leave 296
        // over, so 2056 zeros bring the total to 7056, three sectors. It comes before
        // FinishWavHeader so that the padding counts as audio data.
        if (count % kCdSector != 0) {
            const QByteArray pad(int(kCdSector - count % kCdSector), '\0');
            if (out.write(pad) != pad.size())
                throw std::runtime_error("Cannot write " + target.toStdString() + ": " + out.errorString().toStdString());
        }
        read.reset();
        if (header)
            FinishWavHeader(out);
    } catch (const std::exception& e) {
        LogException("TBassAccess", QStringLiteral("ConvertToWav"), &e);
        out.close();
        throw;
    }
    out.close();
    return true;
}
