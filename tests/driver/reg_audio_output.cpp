// The audio layer's output side and the player class TBassAccess.
#include "CliRegistry.h"
#include "core/Registry.h"
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"
#include "player/BassAccess.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <QtEndian>
#include <cmath>
#include <mutex>

using namespace mmkaudio;

namespace {

// Differs from a plain name-to-value map in keeping all values of a name, because --eq may be
// given once per band.
struct TPlayOpts {
    QStringList flags;
    QHash<QString, QStringList> values;
    bool has(const char* f) const { return flags.contains(QLatin1String(f)); }
    // Gives the last value, so a repeated option overrides the earlier one. An absent option and
    // an empty value look alike, which is why callers test isEmpty().
    QString value(const char* n) const
    {
        const QStringList l = values.value(QLatin1String(n));
        return l.isEmpty() ? QString() : l.last();
    }
};

// "--eq 0:3 --eq 5:-2 --gain -6" stores the list 0:3, 5:-2 under --eq and -6 under --gain. The
// negative number is accepted because it is taken as the value of the option before it; standing
// alone it would be refused, since a flag needs two dashes.
TPlayOpts ParsePlayOpts(const QStringList& a, int from, const QStringList& valued)
{
    TPlayOpts o;
    for (int i = from; i < a.size(); ++i) {
        if (valued.contains(a[i])) {
            if (i + 1 >= a.size())
                throw CliError(QStringLiteral("%1 needs a value").arg(a[i]), 2);
            o.values[a[i]].append(a[i + 1]);
            ++i;
        } else if (a[i].startsWith(QLatin1String("--"))) {
            o.flags << a[i];
        } else {
            throw CliError(QStringLiteral("unexpected argument: %1").arg(a[i]), 2);
        }
    }
    return o;
}

// Callers that need a whole number cast the result, which drops the fraction: "1.9" becomes 1.
double Number(const QString& text, const char* what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw CliError(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(what), text), 2);
    return v;
}

// Writes what "No sound" consumes as a 32-bit float stereo WAV file.
class TCaptureFile {
public:
    explicit TCaptureFile(const QString& name) : m_file(name)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw CliError(QStringLiteral("cannot create %1: %2").arg(name, m_file.errorString()));
        // Keeps the place of the 44-byte header, whose sizes are not known until the sound has
        // ended; Finish fills it in.
        m_file.write(QByteArray(44, '\0'));
    }
    // A frame is two 32-bit floats, hence 8 bytes: 441 frames add 3528 bytes. The samples go out
    // as they lie in memory.
    void Add(const float* frames, int count)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_file.write(reinterpret_cast<const char*>(frames), qint64(count) * 8);
    }
    // Works out the sizes from the file's length and closes it, so it has to come after the last
    // Add. The lock keeps it from running in the middle of a block.
    void Finish()
    {
        std::lock_guard<std::mutex> g(m_lock);
        const quint32 data = quint32(m_file.size() - 44);
        // The writes below fill all 44 bytes without a gap, so the array needs no clearing.
        char h[44];
        memcpy(h, "RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes, so it is the data plus 44 - 8 = 36: one
        // second of sound, 352800 bytes, gives 352836.
        qToLittleEndian<quint32>(data + 36, h + 4);
        memcpy(h + 8, "WAVEfmt ", 8);
        // Length of the format block that follows, from offset 20 up to the "data" mark at 36.
        qToLittleEndian<quint32>(16, h + 16);
        qToLittleEndian<quint16>(3, h + 20); // IEEE float
        qToLittleEndian<quint16>(2, h + 22);
        qToLittleEndian<quint32>(44100, h + 24);
        // Bytes per second: 44100 frames of 8 bytes are 352800. Rate, channels and sample size are
        // fixed here and must agree with the 8 bytes per frame in Add.
        qToLittleEndian<quint32>(44100 * 8, h + 28);
        qToLittleEndian<quint16>(8, h + 32);
        qToLittleEndian<quint16>(32, h + 34);
        memcpy(h + 36, "data", 4);
        qToLittleEndian<quint32>(data, h + 40);
        // Goes back to overwrite the placeholder, which has the same length, so the samples behind
        // it stay as they are.
        m_file.seek(0);
        m_file.write(h, 44);
        m_file.close();
    }

private:
    std::mutex m_lock;
    QFile m_file;
};

} // namespace

MMK_CLI_COMMAND("audio devices", "", [](const QStringList&, CliOut& o) {
    OutputDeviceInfo info;
    // There is no count to ask for here; the list ends at the first number the function refuses.
    for (int i = 0; GetOutputDeviceInfo(i, info); ++i) {
        o.row({QString::number(i), QString::fromUtf8(info.name), QString::fromUtf8(info.driver),
               info.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"),
               info.isDefault ? QStringLiteral("default") : QString()});
    }
});

MMK_CLI_COMMAND("audio play",
                "FILE [--channel N] [--device N] [--gain DB] [--volume P] [--fading] [--tempo P] [--rate P] "
                "[--eq BAND:DB …] [--clock real|fast] [--capture OUT.wav]",
                [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE [options]");
    const TPlayOpts opt = ParsePlayOpts(a, 1, {QStringLiteral("--channel"), QStringLiteral("--device"), QStringLiteral("--gain"),
                                               QStringLiteral("--volume"), QStringLiteral("--tempo"), QStringLiteral("--rate"),
                                               QStringLiteral("--eq"), QStringLiteral("--clock"), QStringLiteral("--capture")});
    // The channel decides which device, state and position are used below: 1 goes with the second
    // device and the prelisten state.
    const int channel = opt.value("--channel").isEmpty() ? 0 : int(Number(opt.value("--channel"), "--channel"));
    if (channel != 0 && channel != 1)
        throw CliError(QStringLiteral("--channel must be 0 or 1"), 2);
    const QString clock = opt.value("--clock").isEmpty() ? QStringLiteral("real") : opt.value("--clock");
    if (clock == QLatin1String("fast"))
        SetOutputClockMode(TOutputClockMode::Fast);
    else if (clock == QLatin1String("real"))
        SetOutputClockMode(TOutputClockMode::Real);
    else
        throw CliError(QStringLiteral("--clock must be real or fast"), 2);

    std::unique_ptr<TCaptureFile> capture;
    if (!opt.value("--capture").isEmpty()) {
        capture = std::make_unique<TCaptureFile>(opt.value("--capture"));
        TCaptureFile* c = capture.get();
        // The hook holds a bare pointer, so the capture object has to live until the hook is taken
        // away again after playing.
        SetNoSoundCapture([c](const float* f, int n) { c->Add(f, n); });
    }
    // -3 stands for "no device chosen" and leaves the player's own setting alone. With --capture
    // and no --device, device 0 is used; an explicit --device takes precedence over that.
    int device = -3;
    if (!opt.value("--device").isEmpty())
        device = int(Number(opt.value("--device"), "--device"));
    else if (capture)
        device = 0;

    TBassAccess player(nullptr);
    if (device != -3) {
        if (channel == 0)
            player.SetDeviceID1(device);
        else
            player.SetDeviceID2(device);
    }
    player.SetFading(opt.has("--fading"));
    // Either option switches the effects on, and the one not given is set to 0. Like the device,
    // fading and equalizer settings, this is done before Play.
    if (!opt.value("--tempo").isEmpty() || !opt.value("--rate").isEmpty()) {
        player.UseFX = true;
        player.Tempo = float(opt.value("--tempo").isEmpty() ? 0 : Number(opt.value("--tempo"), "--tempo"));
        player.SampleRateChange = float(opt.value("--rate").isEmpty() ? 0 : Number(opt.value("--rate"), "--rate"));
    }
    // Handles the bands in the order given: "3:-4.5" sets band 3 to -4.5. Text without exactly one
    // colon is refused.
    for (const QString& eq : opt.values.value(QStringLiteral("--eq"))) {
        const QStringList p = eq.split(QLatin1Char(':'));
        if (p.size() != 2)
            throw CliError(QStringLiteral("--eq needs BAND:DB, not %1").arg(eq), 2);
        player.SetEQGain(int(Number(p[0], "band")), float(Number(p[1], "gain")));
    }
    // Without --gain, Play receives -100, so leaving the option out is not the same as "--gain 0".
    const double gain = opt.value("--gain").isEmpty() ? -100.0 : Number(opt.value("--gain"), "--gain");
    if (!opt.value("--volume").isEmpty())
        player.SetVolume(int(Number(opt.value("--volume"), "--volume")), channel);

    player.Play(a[0], channel, 0, gain);
    // The player gives times as fractions of a day; 86400 seconds per day turn 0.0025 into 216
    // seconds.
    const double length = player.GetSongLength(channel) * 86400.0;
    // Starts at 1 just to enter the loop; the first real state is read at the end of the first
    // pass.
    int state = 1;
    double position = 0;
    while (state == 1 || state == 2) {
        // Read before the pause and the new state, so that a position is at hand from before the
        // title ended. The pause is shorter with the fast clock, where sound is used up sooner.
        position = player.GetPosition(channel) * 86400.0;
        QThread::msleep(clock == QLatin1String("fast") ? 1 : 20);
        state = channel == 0 ? player.GetState() : player.GetPrelistenState();
    }
    // The last position heard while the title still played.
    position = std::max(position, player.GetPosition(channel) * 86400.0);
    player.FreeChannel(channel);
    if (capture) {
        // The last blocks consumed are in the file once the device is gone.
        FreeAllOutputDevices();
        // Taken away once the devices are freed and before Finish closes the file, so that no
        // block arrives for a closed file.
        SetNoSoundCapture({});
        capture->Finish();
    }
    // The state that ended the loop, so neither 1 nor 2.
    o.result(static_cast<long long>(state));
    o.out(QStringLiteral("device"), QString::number(channel == 0 ? player.GetDeviceID1() : player.GetDeviceID2()));
    o.out(QStringLiteral("length"), QString::number(length, 'f', 3));
    o.out(QStringLiteral("position"), QString::number(position, 'f', 3));
});

MMK_CLI_COMMAND("audio towav", "SRC DST [--raw]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "SRC DST [--raw]");
    const bool raw = a.size() > 2 && a[2] == QLatin1String("--raw");
    if (a.size() > 2 && !raw)
        throw CliError(QStringLiteral("unexpected argument: %1").arg(a[2]), 2);
    // The third parameter asks for a header, so --raw is passed inverted.
    if (!TBassAccess::ConvertToWav(a[0], a[1], !raw))
        throw CliError(QStringLiteral("cannot open %1: %2").arg(a[0], QString::fromLatin1(TBassAccess::GetBassErrorText(AudioLastError()))));
    o.result(true);
});

MMK_CLI_CALL("TBassAccess.GetBassErrorText", "CODE", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromLatin1(TBassAccess::GetBassErrorText(int(CliIntArg(a, 0, "code")))));
});
MMK_CLI_CALL("TBassAccess.GetBassDeviceCount", "", [](const QStringList&, CliOut& o) {
    o.result(static_cast<long long>(TBassAccess::GetBassDeviceCount()));
});
MMK_CLI_CALL("TBassAccess.GetEnabledBassDeviceCount", "", [](const QStringList&, CliOut& o) {
    o.result(static_cast<long long>(TBassAccess::GetEnabledBassDeviceCount()));
});
MMK_CLI_CALL("TBassAccess.GetBassVersionString", "", [](const QStringList&, CliOut& o) {
    o.result(QString::fromLatin1(TBassAccess::GetBassVersionString()));
});
MMK_CLI_CALL("TBassAccess.GetFileBPM", "FILE START MAX MIN END", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 5, "FILE START MAX MIN END");
    // Passes MAX before MIN, as on the command line, and prints whatever comes back; there is no
    // failure test as in "audio bpm".
    const float bpm = TBassAccess::GetFileBPM(a[0], CliFloatArg(a, 1, "start"), float(CliFloatArg(a, 2, "max")),
                                              float(CliFloatArg(a, 3, "min")), CliFloatArg(a, 4, "end"));
    o.result(QString::number(bpm, 'f', 2));
});
MMK_CLI_CALL("TBassAccess.ConvertToWav", "SRC DST HEADER", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "SRC DST HEADER");
    // HEADER has the opposite sense of --raw in "audio towav", and a failed conversion is printed
    // as the result instead of ending in an error.
    o.result(TBassAccess::ConvertToWav(a[0], a[1], CliBoolArg(a, 2, "header")));
});
MMK_CLI_CALL("GetOutputDeviceInfo", "DEVICE", [](const QStringList& a, CliOut& o) {
    OutputDeviceInfo info;
    const bool ok = GetOutputDeviceInfo(int(CliIntArg(a, 0, "device")), info);
    o.result(ok);
    // The fields of info are read only after a successful call; for an unknown device the result
    // stands alone.
    if (ok) {
        o.out(QStringLiteral("name"), QString::fromUtf8(info.name));
        o.out(QStringLiteral("driver"), QString::fromUtf8(info.driver));
        o.out(QStringLiteral("enabled"), info.enabled ? QStringLiteral("True") : QStringLiteral("False"));
        o.out(QStringLiteral("default"), info.isDefault ? QStringLiteral("True") : QStringLiteral("False"));
    }
});
MMK_CLI_CALL("AudioDeviceReady", "", [](const QStringList&, CliOut& o) {
    // Constructed before AudioDeviceReady is read, so the output shows the values as they are once
    // a player exists.
    TBassAccess player(nullptr);
    o.result(AudioDeviceReady[0]);
    o.out(QStringLiteral("prelisten"), AudioDeviceReady[1] ? QStringLiteral("True") : QStringLiteral("False"));
    o.out(QStringLiteral("device1"), QString::number(player.GetDeviceID1()));
    o.out(QStringLiteral("device2"), QString::number(player.GetDeviceID2()));
});
