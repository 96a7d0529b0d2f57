/*
 * Builds the audio files that the decoding tests read and gives the tests their signals, readers
 * and measurements. The first request in a process goes through FixtureDir, which generates the
 * set under a lock shared by all test processes or finds it finished, and then remembers the
 * folder. Generate synthesises signals, writes them with WriteWav and hands them to external
 * encoders; if one of those is missing, its file may be absent and Fixture returns an empty path.
 * Samples travel between the helpers as interleaved floats in TPcm, with full scale at 1.0.
 */
#include "test_decode_fixtures.h"

#include "common/TestEnv.h"
#include "core/audio/decode/AudioStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace decodetest {

using namespace mmkaudio;

namespace {

// Writes the low byte first whatever the host's byte order, so 0x1234 becomes 34 12.
void Put16(QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
// The low half goes first, so 0x00010002 becomes 02 00 01 00.
void Put32(QByteArray& b, quint32 v) { Put16(b, quint16(v & 0xffff)); Put16(b, quint16(v >> 16)); }

// Bumped whenever a recipe changes, so an old set is not reused.
const char* kFixtureVersion = "v7";

// True only for exit code 0. Most callers ignore the result, so a missing encoder costs its own
// file and not the whole set.
bool Tool(const QString& program, const QStringList& args)
{
    const mmktest::RunResult r = mmktest::Run(program, args, 120000);
    return r.exitCode == 0;
}

// The result has the rate, channels and length of the first signal, and the second is added as far
// as both reach. Nothing is clipped here, so the amplitudes should add up to no more than 1.0.
TPcm Mix(const TPcm& a, const TPcm& b)
{
    TPcm out = a;
    for (size_t i = 0; i < out.samples.size() && i < b.samples.size(); ++i)
        out.samples[i] += b.samples[i];
    return out;
}

// The order of the steps matters: the encoders read the WAV files written first, and the reference
// decodes read the encoders' output.
void Generate(const QString& dir)
{
    const auto p = [&](const char* n) { return dir + QLatin1Char('/') + QLatin1String(n); };
    // Noise plus tones: sharp correlation peaks for the lag checks, tones for FFTs.
    TPcm src = Mix(Noise(44100, 2, 2.0, 0.25, 1), Sine(44100, 2, 2.0, 1000, 0.25));
    // Several tests count on this file being 2 seconds of 16-bit stereo at 44100 Hz, which is
    // 88200 frames or 352800 bytes of samples.
    WriteWav(p("src.wav"), src, 16);
    WriteWav(p("wf.wav"), src, 32);
    WriteWav(p("src24.wav"), Noise(44100, 2, 1.0, 0.4, 2), 24);
    TPcm mono = Mix(Noise(22050, 1, 1.0, 0.2, 3), Sine(22050, 1, 1.0, 440, 0.3));
    WriteWav(p("mono22.wav"), mono, 16);
    WriteWav(p("r8k.wav"), Sine(8000, 1, 1.0, 440, 0.5), 16);
    WriteWav(p("r192k.wav"), Noise(192000, 2, 0.5, 0.3, 4), 16);

    // A 48 kHz impulse at 0.5 s.
    TPcm imp;
    imp.rate = 48000;
    imp.channels = 2;
    imp.samples.assign(48000 * 2, 0.0f);
    // Frame 24000 begins at index 48000 because the two channels alternate; both get the same
    // value.
    imp.samples[24000 * 2] = imp.samples[24000 * 2 + 1] = 0.9f;
    WriteWav(p("imp48.wav"), imp, 16);
    WriteWav(p("s48.wav"), Mix(Noise(48000, 2, 1.0, 0.2, 5), Sine(48000, 2, 1.0, 1000, 0.3)), 16);

    // Six channels (5.1): a stereo signal on front left/right only, and a centre-only one.
    TPcm st = Mix(Noise(44100, 2, 0.5, 0.3, 6), Sine(44100, 2, 0.5, 300, 0.2));
    TPcm lr, c;
    // Only the channel count is set, so the rate stays at TPcm's default.
    lr.channels = c.channels = 6;
    lr.samples.assign(size_t(st.frames()) * 6, 0.0f);
    c.samples.assign(size_t(st.frames()) * 6, 0.0f);
    // Frame i starts at index i * 6. Slots 0 and 1 are front left and right and slot 2 is the
    // centre, the order in which WAV stores these speakers. The slots that are not written stay
    // silent.
    for (qint64 i = 0; i < st.frames(); ++i) {
        lr.samples[size_t(i) * 6] = st.samples[size_t(i) * 2];
        lr.samples[size_t(i) * 6 + 1] = st.samples[size_t(i) * 2 + 1];
        c.samples[size_t(i) * 6 + 2] = st.samples[size_t(i) * 2];
    }
    // The mask has six bits set, one for each channel: front left, front right, centre, low
    // frequency, side left and side right.
    WriteWav(p("ch6_lr.wav"), lr, 32, 0x60f);
    WriteWav(p("ch6_c.wav"), c, 32, 0x60f);

    // 120 BPM clicks: a short decaying 1 kHz burst every half second.
    TPcm click;
    click.rate = 22050;
    click.channels = 1;
    click.samples.assign(22050 * 16, 0.0f);
    for (int beat = 0; beat < 32; ++beat) {
        // At 22050 Hz half a second is 11025 samples, and 32 beats fill the 16 seconds exactly.
        const int at = beat * 11025;
        for (int i = 0; i < 800 && at + i < int(click.samples.size()); ++i)
            click.samples[size_t(at + i)] = float(0.8 * std::sin(2 * M_PI * 1000 * i / 22050.0) * std::exp(-i / 150.0));
    }
    WriteWav(p("click120.wav"), click, 16);

    // A one-note four-channel tracker module ("M.K." layout).
    {
        QByteArray mod = QByteArray("melomark test").leftJustified(20, '\0');
        // A sample header takes 30 bytes: a name of 22, then the length, a fine-tune byte, a
        // volume byte, the loop start and the loop length.
        QByteArray sample = QByteArray("square").leftJustified(22, '\0');
        // Words in a module are big-endian, unlike those in WAV, so Put16 cannot be used here.
        const auto be16 = [](QByteArray& b, int v) { b.append(char(v >> 8)).append(char(v & 0xff)); };
        be16(sample, 500); // length in words
        // No fine-tuning, and 64 is the highest volume the format has.
        sample.append(char(0)).append(char(64));
        be16(sample, 0);
        be16(sample, 500); // loops over the whole sample
        mod += sample;
        // This layout has 31 sample headers, so 30 empty ones follow the one in use.
        for (int i = 0; i < 30; ++i) {
            QByteArray empty(22, '\0');
            be16(empty, 0);
            empty.append(char(0)).append(char(0));
            be16(empty, 0);
            be16(empty, 1);
            mod += empty;
        }
        // The song is one position long, and the 128 zeros of the order table after this make that
        // position play pattern 0.
        mod.append(char(1)).append(char(127));
        mod += QByteArray(128, '\0');
        mod += "M.K.";
        // A pattern is 64 rows * 4 channels * 4 bytes = 1024 bytes; apart from the first cell it
        // stays empty.
        QByteArray pattern(1024, '\0');
        const int period = 428;
        // The period spans two bytes: 428 is 0x1ac, giving 01 and ac. The upper four bits of the
        // first byte belong to the sample number and stay 0.
        pattern[0] = char(period >> 8);
        pattern[1] = char(period & 0xff);
        // The low four bits of the sample number sit in the upper half of the third byte, so
        // sample 1 is stored as 0x10.
        pattern[2] = char(1 << 4); // sample 1
        mod += pattern;
        // 1000 bytes match the 500 words in the header. The sign changes every 8 samples, which
        // makes a square wave with a period of 16.
        for (int i = 0; i < 1000; ++i)
            mod.append(char((i / 8) % 2 ? -100 : 100));
        QFile f(p("tone.mod"));
        if (f.open(QIODevice::WriteOnly))
            f.write(mod);
    }

    const QString wav = p("src.wav");
    // With -D sox adds no dither, so the 8-bit file has no random noise of its own.
    Tool(QStringLiteral("sox"), {wav, QStringLiteral("-D"), QStringLiteral("-b"), QStringLiteral("8"), p("w8.wav")});
    Tool(QStringLiteral("sox"), {wav, p("src.aiff")});
    Tool(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"), wav, QStringLiteral("-o"), p("flac16.flac")});
    Tool(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"), p("src24.wav"), QStringLiteral("-o"), p("flac24.flac")});
    Tool(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("192"), wav, p("lame.mp3")});
    // With -t lame writes no info tag, so this file does not carry the encoder delay and the exact
    // length that lame.mp3 does.
    Tool(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("-b"), QStringLiteral("192"), wav, p("notag.mp3")});
    Tool(QStringLiteral("oggenc"), {QStringLiteral("-Q"), wav, QStringLiteral("-o"), p("vorbis.ogg")});
    // The output path goes last because ffmpeg applies options to the file that follows them.
    const auto ff = [&](const QString& in, const QStringList& codec, const char* out) {
        QStringList a{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), in};
        a << codec << p(out);
        Tool(QStringLiteral("ffmpeg"), a);
    };
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("libopus")}, "opus.opus");
    // Without noise substitution: its random noise differs between decodes.
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-aac_pns"), QStringLiteral("0")}, "aac.m4a");
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("alac")}, "alac.m4a");
    // iTunes style: no edit list, priming and length in the iTunSMPB tag (1024, 88200).
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-aac_pns"), QStringLiteral("0"),
             QStringLiteral("-use_editlist"), QStringLiteral("0")}, "itunes.m4a");
    // The tag's hexadecimal fields hold 0x400 = 1024 and 0x15888 = 88200. If tagging fails the
    // file is removed, so that a test finds no fixture instead of one without the tag.
    if (!Tool(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral("-c"),
               QStringLiteral("import sys\nfrom mutagen.mp4 import MP4, MP4FreeForm\nm = MP4(sys.argv[1])\n"
                              "m['----:com.apple.iTunes:iTunSMPB'] = [MP4FreeForm(b' 00000000 00000400 00000000 "
                              "0000000000015888 00000000 00000000')]\nm.save()\n"),
               p("itunes.m4a")}))
        QFile::remove(p("itunes.m4a"));
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("wavpack")}, "wv.wv");
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("tta")}, "tta.tta");
    ff(wav, {QStringLiteral("-c:a"), QStringLiteral("wmav2")}, "wma.wma");
    ff(p("ch6_lr.wav"), {QStringLiteral("-c:a"), QStringLiteral("flac")}, "ch6.flac");
    // Decoded references of the lossless files by independent decoders.
    Tool(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-d"), QStringLiteral("-f"), QStringLiteral("--force-raw-format"),
                                  QStringLiteral("--endian=little"), QStringLiteral("--sign=signed"), p("flac16.flac"), QStringLiteral("-o"), p("flac16.raw")});
    // 24-bit samples come out packed in three bytes each, the layout ReadRawInts reads for a
    // sample size of 3.
    Tool(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-d"), QStringLiteral("-f"), QStringLiteral("--force-raw-format"),
                                  QStringLiteral("--endian=little"), QStringLiteral("--sign=signed"), p("flac24.flac"), QStringLiteral("-o"), p("flac24.raw")});
    Tool(QStringLiteral("sox"), {wav, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"), QStringLiteral("signed"),
                                 QStringLiteral("-b"), QStringLiteral("16"), p("src_sox.raw")});
}

} // namespace

// Takes 8, 16 or 24 bits for integers and 32 for float; the switch writes four float bytes for any
// other value. The result is false if the file cannot be opened or is not written in full.
bool WriteWav(const QString& path, const TPcm& pcm, int bits, unsigned channelMask)
{
    const int bps = bits / 8;
    const quint32 dataSize = quint32(pcm.samples.size()) * quint32(bps);
    // More than two channels need the extensible header, which says where each channel belongs.
    // For mono and stereo the channel mask is ignored.
    const bool ext = pcm.channels > 2;
    QByteArray h;
    h.append("RIFF");
    // A placeholder; the size is filled in once the whole file has been put together.
    Put32(h, 0);
    h.append("WAVE");
    h.append("fmt ");
    Put32(h, ext ? 40 : 16);
    // 0xfffe marks the extensible header, 3 is IEEE float and 1 is integer PCM.
    Put16(h, ext ? 0xfffe : (bits == 32 ? 3 : 1));
    Put16(h, quint16(pcm.channels));
    Put32(h, quint32(pcm.rate));
    Put32(h, quint32(pcm.rate * pcm.channels * bps));
    Put16(h, quint16(pcm.channels * bps));
    Put16(h, quint16(bits));
    if (ext) {
        // The 22 extra bytes are the valid bits (2), the channel mask (4) and the sub-format GUID
        // (16); with the 16 basic bytes and this size field that makes the 40 announced above.
        Put16(h, 22);
        Put16(h, quint16(bits));
        Put32(h, channelMask);
        // The sub-format GUID of PCM or IEEE float.
        Put32(h, bits == 32 ? 3 : 1);
        h.append(QByteArray::fromHex("00001000800000aa00389b71"));
    }
    h.append("data");
    Put32(h, dataSize);
    QByteArray d;
    d.reserve(int(dataSize));
    for (float f : pcm.samples) {
        // Limiting the value first makes a signal beyond full scale saturate instead of wrapping
        // round to the opposite sign.
        const double v = qBound(-1.0, double(f), 1.0);
        switch (bits) {
        // 8-bit WAV is unsigned with silence at 128: -1.0 becomes 0, 0.0 becomes 128, and 1.0
        // would be 256 and is held at 255.
        case 8: d.append(char(quint8(qBound(0L, std::lround(v * 128.0) + 128, 255L)))); break;
        // 0.5 becomes 16384, while 1.0 would be 32768, one more than fits, and is held at 32767.
        case 16: Put16(d, quint16(qint16(qBound(-32768L, std::lround(v * 32768.0), 32767L)))); break;
        case 24: {
            const qint32 s = qint32(qBound(-8388608L, std::lround(v * 8388608.0), 8388607L));
            d.append(char(s & 0xff)).append(char((s >> 8) & 0xff)).append(char((s >> 16) & 0xff));
            break;
        }
        default: {
            float x = float(v);
            quint32 u;
            // Copying the bytes gives the bit pattern of the float without breaking the aliasing
            // rules.
            memcpy(&u, &x, 4);
            Put32(d, u);
        }
        }
    }
    QByteArray all = h + d;
    // The RIFF size leaves out the first 8 bytes: for src.wav that is 44 + 352800 - 8 = 352836.
    qToLittleEndian<quint32>(quint32(all.size() - 8), all.data() + 4);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(all) == all.size();
}

// Walks the chunks up to the first data chunk and converts its samples to floats, undoing the
// scaling of WriteWav. The fmt chunk has to come before the data, because it supplies the sample
// size. The result is true only for integer PCM or float data.
bool ReadWav(const QString& path, TPcm& pcm)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    if (b.size() < 44 || !b.startsWith("RIFF"))
        return false;
    int pos = 12, bits = 0, format = 0;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        if (id == "fmt ") {
            format = qFromLittleEndian<quint16>(b.constData() + pos + 8);
            pcm.channels = qFromLittleEndian<quint16>(b.constData() + pos + 10);
            pcm.rate = int(qFromLittleEndian<quint32>(b.constData() + pos + 12));
            bits = qFromLittleEndian<quint16>(b.constData() + pos + 22);
            // In an extensible header the real format tag is the start of the sub-format GUID, 24
            // bytes into the chunk body.
            if (format == 0xfffe)
                format = qFromLittleEndian<quint16>(b.constData() + pos + 32);
        } else if (id == "data") {
            const char* d = b.constData() + pos + 8;
            // The count is limited to the bytes that are there, so a size larger than the file
            // does no harm. It counts single samples, not frames.
            const qint64 n = qMin<qint64>(size, b.size() - pos - 8) / (bits / 8);
            pcm.samples.resize(size_t(n));
            for (qint64 i = 0; i < n; ++i) {
                switch (bits) {
                case 8: pcm.samples[size_t(i)] = (int(quint8(d[i])) - 128) / 128.0f; break;
                case 16: pcm.samples[size_t(i)] = qFromLittleEndian<qint16>(d + i * 2) / 32768.0f; break;
                case 24: {
                    const quint8* u = reinterpret_cast<const quint8*>(d + i * 3);
                    qint32 s = qint32(u[0] | (u[1] << 8) | (u[2] << 16));
                    // Bit 23 is the sign: ff ff ff reads as 16777215, and subtracting 16777216
                    // gives -1.
                    if (s & 0x800000)
                        s -= 0x1000000;
                    pcm.samples[size_t(i)] = float(s / 8388608.0);
                    break;
                }
                case 32: {
                    const quint32 u = qFromLittleEndian<quint32>(d + i * 4);
                    float x;
                    memcpy(&x, &u, 4);
                    pcm.samples[size_t(i)] = x;
                    break;
                }
                default: return false;
                }
            }
            return format == 1 || format == 3;
        }
        // Chunks start at even offsets, so one with 5 bytes of data moves the position by 8 + 5 +
        // 1 = 14.
        pos += 8 + int(size) + int(size & 1);
    }
    return false;
}

// A sample size of 2 reads 16-bit values and any other is read as packed 24-bit, so 2 and 3 are
// the sizes to pass. Values keep their integer scale for exact comparison, an incomplete last
// sample is dropped, and an unreadable file gives an empty vector.
std::vector<qint32> ReadRawInts(const QString& path, int bytesPerSample)
{
    std::vector<qint32> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray b = f.readAll();
    const qint64 n = b.size() / bytesPerSample;
    out.resize(size_t(n));
    const quint8* u = reinterpret_cast<const quint8*>(b.constData());
    for (qint64 i = 0; i < n; ++i) {
        if (bytesPerSample == 2) {
            // The cast to 16 bits restores the sign, so ff ff becomes -1.
            out[size_t(i)] = qint16(u[i * 2] | (u[i * 2 + 1] << 8));
        } else {
            qint32 s = qint32(u[i * 3] | (u[i * 3 + 1] << 8) | (u[i * 3 + 2] << 16));
            if (s & 0x800000)
                s -= 0x1000000;
            out[size_t(i)] = s;
        }
    }
    return out;
}

QString FixtureDir()
{
    // Remembered for the life of the process, so the lock is taken only on the first call.
    static QString dir;
    if (!dir.isEmpty())
        return dir;
    const QString base = mmktest::BinDir() + QStringLiteral("/fixtures");
    QDir().mkpath(base);
    const QString target = base + QStringLiteral("/audio-decode-") + QLatin1String(kFixtureVersion);
    // Test processes run in parallel: one generates, the others wait.
    QLockFile lock(base + QStringLiteral("/audio-decode.lock"));
    // Five minutes instead of QLockFile's default of 30 seconds, because a waiting process must
    // not take the lock for abandoned while the encoders are still running.
    lock.setStaleLockTime(300000);
    lock.lock();
    // The marker is checked only with the lock held, so a process that had to wait finds the set
    // its predecessor finished and does not generate it again.
    if (!QFileInfo::exists(target + QStringLiteral("/complete"))) {
        // The set is built beside its final place and marked complete last, then renamed. A run
        // that is interrupted leaves only the temporary folder, which the next one deletes. The
        // old target has to go first, since a rename does not replace an existing folder.
        const QString tmp = target + QStringLiteral(".tmp");
        QDir(tmp).removeRecursively();
        QDir(target).removeRecursively();
        QDir().mkpath(tmp);
        Generate(tmp);
        QFile(tmp + QStringLiteral("/complete")).open(QIODevice::WriteOnly);
        QDir().rename(tmp, target);
        // Sets of older recipes are of no further use.
        const QStringList old = QDir(base).entryList({QStringLiteral("audio-decode-v*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : old)
            if (base + QLatin1Char('/') + name != target)
                QDir(base + QLatin1Char('/') + name).removeRecursively();
    }
    lock.unlock();
    dir = target;
    return dir;
}

// A missing file gives an empty path and not a wrong one, which callers can test for.
QString Fixture(const QString& name)
{
    const QString p = FixtureDir() + QLatin1Char('/') + name;
    return QFileInfo::exists(p) ? p : QString();
}

// The size is checked as well, because an encoder that fails may leave an empty file behind.
bool HaveFixture(const QString& name)
{
    const QString p = Fixture(name);
    return !p.isEmpty() && QFileInfo(p).size() > 0;
}

// All channels carry the same value and the phase starts at 0, so the first frame is silent.
TPcm Sine(int rate, int channels, double seconds, double hz, double amplitude)
{
    TPcm s;
    s.rate = rate;
    s.channels = channels;
    // Rounding keeps a product such as 0.5 * 44100 at 22050 even if floating point puts it
    // slightly below.
    const qint64 n = qint64(std::llround(seconds * rate));
    s.samples.resize(size_t(n) * channels);
    for (qint64 i = 0; i < n; ++i) {
        const float v = float(amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate));
        for (int c = 0; c < channels; ++c)
            s.samples[size_t(i) * channels + c] = v;
    }
    return s;
}

// Each sample is drawn separately, so the channels differ from one another, and the same seed
// repeats the signal within a build. Values are spread evenly between -amplitude and amplitude.
TPcm Noise(int rate, int channels, double seconds, double amplitude, unsigned seed)
{
    TPcm s;
    s.rate = rate;
    s.channels = channels;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    s.samples.resize(size_t(std::llround(seconds * rate)) * channels);
    for (float& v : s.samples)
        v = float(dist(gen));
    return s;
}

// The result is false only if the file does not open. A stream that breaks off later still gives
// true with the samples read so far, so a caller who cares about that has to look at errorCode,
// which may be null.
bool DecodeAll(const QString& path, TPcm& pcm, int* errorCode)
{
    TAudioStreamPtr s = OpenAudioFile(path);
    if (!s) {
        if (errorCode)
            *errorCode = AudioLastError();
        return false;
    }
    pcm.rate = s->Rate();
    pcm.channels = s->Channels();
    pcm.samples.clear();
    std::vector<float> buf(size_t(8192) * pcm.channels);
    for (;;) {
        const qint64 n = s->ReadFloatFrames(buf.data(), 8192);
        if (n <= 0)
            break;
        // A block can be shorter than the buffer, so only n * channels floats are taken over.
        pcm.samples.insert(pcm.samples.end(), buf.begin(), buf.begin() + n * pcm.channels);
    }
    if (errorCode)
        *errorCode = AudioLastError();
    return true;
}

// Finds the shift at which the first channels of both signals correlate best. A positive result
// means b is late: an impulse at frame 100 in a and at 107 in b gives 7.
int BestLag(const TPcm& a, const TPcm& b, qint64 start, qint64 count, int maxLag)
{
    // Low enough for any real sum to replace it, even when every correlation is negative.
    double best = -1e300;
    int bestLag = 0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (qint64 i = start; i < start + count; ++i) {
            const qint64 j = i + lag;
            // Frames outside either signal add nothing, so the window should lie at least maxLag
            // frames away from the ends for a fair comparison.
            if (j < 0 || j >= b.frames() || i >= a.frames())
                continue;
            sum += double(a.samples[size_t(i * a.channels)]) * b.samples[size_t(j * b.channels)];
        }
        // On a tie the first lag tried stays, which is the most negative one.
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag;
}

// The level is relative to a full-scale sine: the factor sqrt(2) turns its RMS of 0.707 into 1.0,
// which is 0 dB. A sine of amplitude 0.5 gives about -6 dB.
double LevelDb(const float* samples, qint64 frames, int channels, int channel)
{
    double sum = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const double v = samples[i * channels + channel];
        sum += v * v;
    }
    const double rms = std::sqrt(sum / qMax<qint64>(1, frames));
    // Silence, or no frames at all, ends at the floor of 1e-12, which is -240 dB, instead of the
    // logarithm of zero.
    return 20.0 * std::log10(qMax(1e-12, rms * std::sqrt(2.0)));
}

TAudioStreamPtr StreamOf(const TPcm& pcm)
{
    // The samples are copied and, like the position, shared by both callbacks, so the stream can
    // outlive the caller's TPcm and a seek takes effect on the next pull.
    auto data = std::make_shared<TPcm>(pcm);
    auto pos = std::make_shared<qint64>(0);
    TPcmSource src;
    src.rate = pcm.rate;
    src.channels = pcm.channels;
    src.lengthFrames = pcm.frames();
    src.pull = [data, pos](float* f, qint64 n) {
        // The request is cut to what is left: with 100 frames remaining a pull of 4096 returns
        // 100, and the next one returns 0 for the end.
        n = qMin(n, data->frames() - *pos);
        std::copy(data->samples.begin() + *pos * data->channels, data->samples.begin() + (*pos + n) * data->channels, f);
        *pos += n;
        return n;
    };
    // A seek to exactly the length is accepted and stands at the end, where the next pull gives 0
    // frames.
    src.seek = [data, pos](qint64 frame) { *pos = frame; return frame <= data->frames(); };
    return CreatePcmStream(src);
}

} // namespace decodetest
