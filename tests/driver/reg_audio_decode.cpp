// The audio layer's decoding side: decoding streams, mixer, FFT and DSP.
#include "CliRegistry.h"
#include "core/audio/decode/AudioDsp.h"
#include "core/audio/decode/AudioStream.h"

#include <QFile>
#include <QHash>
#include <vector>

using namespace mmkaudio;

namespace {

// Joins the name and the number of an error, as in "NAME (code 5)", so the number stays visible
// whatever the name says.
QString CodeText(int code)
{
    return QStringLiteral("%1 (code %2)").arg(QString::fromLatin1(AudioErrorName(code))).arg(code);
}

// Reads the last audio error itself, so it has to be called straight after the failing call,
// before another audio call can change that value. Being noreturn, it lets callers go on as if the
// test had passed.
[[noreturn]] void Fail(const QString& what)
{
    throw CliError(QStringLiteral("%1: %2").arg(what, CodeText(AudioLastError())));
}

// Options after the fixed arguments: flags and "--name value" pairs.
struct TDecodeOpts {
    // Flags are kept with their dashes, which is why has() is asked for "--s16" and not "s16". A
    // flag that no command asks for is stored and has no effect.
    QStringList flags;
    QHash<QString, QString> values;
    bool has(const char* f) const { return flags.contains(QLatin1String(f)); }
};

// "from" is the number of fixed arguments to skip, "valued" the options that take the next word.
// For "in.mp3 out.pcm --from-byte 4096 --s16" with from = 2, values holds --from-byte = 4096 and
// flags holds --s16. A repeated valued option keeps its last value.
TDecodeOpts ParseOpts(const QStringList& a, int from, const QStringList& valued)
{
    TDecodeOpts o;
    for (int i = from; i < a.size(); ++i) {
        if (valued.contains(a[i])) {
            if (i + 1 >= a.size())
                throw CliError(QStringLiteral("%1 needs a value").arg(a[i]), 2);
            o.values.insert(a[i], a[i + 1]);
            // Steps over the value just stored; otherwise "4096" would be looked at next and
            // rejected as an unexpected argument.
            ++i;
        } else if (a[i].startsWith(QLatin1String("--"))) {
            o.flags << a[i];
        } else {
            throw CliError(QStringLiteral("unexpected argument: %1").arg(a[i]), 2);
        }
    }
    return o;
}

// An absent option and an empty value both give the default. Anything but a whole decimal number
// is an error, so "12k" and "0x10" are refused instead of being cut short.
qint64 IntValue(const TDecodeOpts& o, const char* name, qint64 dflt)
{
    const QString v = o.values.value(QLatin1String(name));
    if (v.isEmpty())
        return dflt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(name), v), 2);
    return n;
}

// Never returns an empty pointer, so callers use the stream without a test.
TAudioStreamPtr OpenOrFail(const QString& file, TSampleFormat fmt)
{
    TAudioStreamPtr s = OpenAudioFile(file, fmt);
    if (!s)
        Fail(QStringLiteral("cannot open %1").arg(file));
    return s;
}

void PrintInfo(TAudioStream& s, CliOut& o)
{
    const TAudioInfo& i = s.Info();
    o.out(QStringLiteral("rate"), QString::number(i.rate));
    o.out(QStringLiteral("channels"), QString::number(i.channels));
    o.out(QStringLiteral("format"), i.format == TSampleFormat::Float32 ? QStringLiteral("float") : QStringLiteral("s16"));
    o.out(QStringLiteral("codec"), i.codecName);
    o.out(QStringLiteral("codecid"), QString::number(i.codecId));
    o.out(QStringLiteral("container"), i.containerName);
    // This is the frame count the file declares, whereas "length" below is in bytes of decoded
    // sound.
    o.out(QStringLiteral("frames"), QString::number(i.declaredFrames));
    o.out(QStringLiteral("exact"), i.exactLength ? QStringLiteral("True") : QStringLiteral("False"));
    o.out(QStringLiteral("length"), QString::number(s.GetLength()));
    // A negative length is not converted to time; the line then reads -1.000000.
    o.out(QStringLiteral("seconds"), QString::number(s.GetLength() >= 0 ? s.BytesToSeconds(s.GetLength()) : -1.0, 'f', 6));
    o.out(QStringLiteral("module"), i.isModule ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

MMK_CLI_COMMAND("audio info", "FILE [--s16]", [](const QStringList& a, CliOut& o) {
    // Comes before a[0] is used, because the list's index operator does not check its range.
    CliNeedArgs(a, 1, "FILE [--s16]");
    const TDecodeOpts opt = ParseOpts(a, 1, {});
    TAudioStreamPtr s = OpenOrFail(a[0], opt.has("--s16") ? TSampleFormat::Int16 : TSampleFormat::Float32);
    o.result(a[0]);
    PrintInfo(*s, o);
});

// Writes the decoded samples as raw interleaved PCM (float32 or s16, little-endian).
MMK_CLI_COMMAND("audio decode", "FILE OUT [--mixer] [--s16] [--from-byte N]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE OUT [--mixer] [--s16] [--from-byte N]");
    const TDecodeOpts opt = ParseOpts(a, 2, {QStringLiteral("--from-byte")});
    const TSampleFormat fmt = opt.has("--s16") ? TSampleFormat::Int16 : TSampleFormat::Float32;
    TAudioStreamPtr s = OpenOrFail(a[0], fmt);
    if (opt.has("--mixer")) {
        // The mixer takes over the source stream and then replaces it in s, so everything below
        // works the same with or without it. Both get the same sample format.
        auto m = CreateMixerStream(std::move(s), fmt);
        if (!m)
            Fail(QStringLiteral("cannot create the mixer"));
        s = std::move(m);
    }
    // Counts bytes of decoded sound, not of the file: with float stereo a frame has 8 bytes, so
    // 8000 is frame 1000. The seek follows the mixer step and thus moves the mixer when there is
    // one.
    const qint64 from = IntValue(opt, "--from-byte", 0);
    if (from != 0 && !s->SetPosition(from))
        Fail(QStringLiteral("cannot seek to byte %1").arg(from));
    // Opened, and thereby emptied, after the source has been opened and positioned, so a bad
    // source or offset leaves an existing OUT untouched.
    QFile out(a[1]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CliError(QStringLiteral("cannot create %1: %2").arg(a[1], out.errorString()));
    // Room for 8192 whole frames: 65536 bytes for float stereo, 32768 for s16 stereo.
    std::vector<char> buf(size_t(s->BytesPerFrame()) * 8192);
    qint64 total = 0;
    for (;;) {
        // Negative means an error and zero the end. A short read is normal, so exactly n bytes are
        // written and counted.
        const qint64 n = s->Read(buf.data(), qint64(buf.size()));
        if (n < 0)
            Fail(QStringLiteral("read failed after %1 bytes").arg(total));
        if (n == 0)
            break;
        if (out.write(buf.data(), n) != n)
            throw CliError(QStringLiteral("cannot write %1: %2").arg(a[1], out.errorString()));
        total += n;
    }
    // Bytes written by this run, so with --from-byte the skipped part is not included, nor in
    // "frames".
    o.result(total);
    o.out(QStringLiteral("frames"), QString::number(total / s->BytesPerFrame()));
    o.out(QStringLiteral("rate"), QString::number(s->Rate()));
    o.out(QStringLiteral("channels"), QString::number(s->Channels()));
    o.out(QStringLiteral("code"), QString::number(AudioLastError()));
});

MMK_CLI_COMMAND("audio fft", "FILE POINTS [--per-channel] [--at-byte N]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE POINTS [--per-channel] [--at-byte N]");
    const int points = int(CliIntArg(a, 1, "points"));
    const TDecodeOpts opt = ParseOpts(a, 2, {QStringLiteral("--at-byte")});
    TAudioStreamPtr s = OpenOrFail(a[0], TSampleFormat::Float32);
    const qint64 at = IntValue(opt, "--at-byte", 0);
    if (at != 0 && !s->SetPosition(at))
        Fail(QStringLiteral("cannot seek to byte %1").arg(at));
    const bool per = opt.has("--per-channel");
    // One value for each of the points / 2 bins, times the channels with --per-channel: 1024
    // points in stereo need 512 * 2 = 1024 floats. qMax keeps the size at one or more for a tiny
    // or negative POINTS.
    std::vector<float> mags(size_t(qMax(1, points / 2)) * (per ? s->Channels() : 1));
    const qint64 n = s->GetFFT(mags.data(), points, per);
    if (n < 0)
        Fail(QStringLiteral("FFT failed"));
    // Zero is no error for GetFFT, but there would be nothing to print, so it ends the command
    // too.
    if (n == 0)
        Fail(QStringLiteral("no data at byte %1").arg(at));
    o.result(n);
    for (int k = 0; k < points / 2; ++k) {
        if (!per) {
            o.item(QString::number(mags[size_t(k)], 'g', 7));
            continue;
        }
        QStringList f;
        // Channels lie side by side within a bin: in stereo, bin 3 of channel 1 is at 3 * 2 + 1 =
        // 7.
        for (int c = 0; c < s->Channels(); ++c)
            f << QString::number(mags[size_t(k) * s->Channels() + c], 'g', 7);
        o.row(f);
    }
});

MMK_CLI_CALL("OpenAudioFile", "FILE [s16]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE [s16]");
    // A failed open is an ordinary result here, printed as such with its error code, unlike in
    // "audio info". Any second argument other than "s16" means float.
    TAudioStreamPtr s = OpenAudioFile(a[0], a.value(1) == QLatin1String("s16") ? TSampleFormat::Int16 : TSampleFormat::Float32);
    o.result(bool(s));
    if (s)
        PrintInfo(*s, o);
    else
        o.out(QStringLiteral("code"), QString::number(AudioLastError()));
});

MMK_CLI_CALL("TAudioStream.BytesToSeconds", "FILE BYTES", [](const QStringList& a, CliOut& o) {
    TAudioStreamPtr s = OpenOrFail(CliArg(a, 0, "file"), TSampleFormat::Float32);
    // Nine decimals keep single frames apart: one frame at 44100 Hz lasts 0.000022676 seconds.
    o.result(QString::number(s->BytesToSeconds(CliIntArg(a, 1, "bytes")), 'f', 9));
});

MMK_CLI_CALL("TAudioStream.SecondsToBytes", "FILE SECONDS", [](const QStringList& a, CliOut& o) {
    // The stream is opened as float, which fixes the byte scale: a second of 44100 Hz stereo is
    // 44100 * 2 * 4 = 352800 bytes.
    TAudioStreamPtr s = OpenOrFail(CliArg(a, 0, "file"), TSampleFormat::Float32);
    o.result(s->SecondsToBytes(CliFloatArg(a, 1, "seconds")));
});

MMK_CLI_CALL("TAudioStream.SetPosition", "FILE BYTES", [](const QStringList& a, CliOut& o) {
    TAudioStreamPtr s = OpenOrFail(CliArg(a, 0, "file"), TSampleFormat::Float32);
    const bool ok = s->SetPosition(CliIntArg(a, 1, "bytes"));
    o.result(ok);
    o.out(QStringLiteral("position"), QString::number(s->GetPosition()));
    // The stored error is consulted only after a refusal; after a success an older one could still
    // be there, so 0 is printed.
    o.out(QStringLiteral("code"), QString::number(ok ? 0 : AudioLastError()));
});

MMK_CLI_CALL("AudioErrorName", "CODE", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromLatin1(AudioErrorName(int(CliIntArg(a, 0, "code")))));
});

MMK_CLI_COMMAND("audio bpm", "FILE START MAX MIN END", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 5, "FILE START MAX MIN END");
    // The command line has MAX before MIN, the function takes the minimum first, hence index 3
    // ahead of index 2.
    const TBpmRange range = BpmSearchRange(float(CliFloatArg(a, 3, "min")), float(CliFloatArg(a, 2, "max")));
    const float bpm = DetectFileBPM(a[0], CliFloatArg(a, 1, "start"), CliFloatArg(a, 4, "end"), range);
    // Only a negative tempo is a failure; zero is printed as 0.00.
    if (bpm < 0)
        Fail(QStringLiteral("cannot measure %1").arg(a[0]));
    o.result(QString::number(bpm, 'f', 2));
    o.out(QStringLiteral("low"), QString::number(range.low));
    o.out(QStringLiteral("high"), QString::number(range.high));
});

MMK_CLI_COMMAND("audio families", "", [](const QStringList&, CliOut& o) {
    for (const TFormatFamily& f : LoadAudioFormatFamilies())
        o.row({f.name, f.description, f.loaded ? QStringLiteral("loaded") : QStringLiteral("missing")});
});

// Takes MIN first, unlike "audio bpm".
MMK_CLI_CALL("BpmSearchRange", "MIN MAX", [](const QStringList& a, CliOut& o) {
    const TBpmRange r = BpmSearchRange(float(CliFloatArg(a, 0, "min")), float(CliFloatArg(a, 1, "max")));
    o.result(QStringLiteral("%1..%2").arg(r.low).arg(r.high));
});

MMK_CLI_CALL("DecoderVersionString", "", [](const QStringList&, CliOut& o) { o.result(DecoderVersionString()); });
