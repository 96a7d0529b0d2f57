// TBassAccess: construction, devices, playing, states and positions.
#include "player/BassAccess.h"
#include "player/PlayerSource.h"

#include "core/audio/decode/AudioDsp.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/UnicodeCompare.h"
#include "core/audio/output/AudioClock.h"

#include <QFile>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

using namespace mmkaudio;

namespace {

const char* const kSender = "TBassAccess";
// One second as a fraction of a day, the unit of positions and lengths in this class: 90 seconds
// are 90 * kSecond, about 0.00104.
constexpr double kSecond = 1.0 / 86400.0;

// Numbers in log lines as the player has always written them: thousands
// separated, a point before the decimals.
QString N(double v, int decimals)
{
    // Fixed to US English so that the log looks the same under every user locale: 1234.5 with two
    // decimals becomes "1,234.50".
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    return en.toString(v, 'f', decimals);
}

void Log(unsigned level, const QString& text)
{
    WriteLog(kSender, level, text);
}

QString ErrText(int code)
{
    return QString::fromLatin1(TBassAccess::GetBassErrorText(code));
}

// One entry per equaliser band; the constructor's loop relies on there being 15.
const float kCentres[15] = {25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000, 16000};

} // namespace

// Ends with both outputs set up from the settings, and throws when no device at all can be
// initialised for the main output.
TBassAccess::TBassAccess(void* ownerWindow)
{
    for (int i = 0; i < 15; ++i) {
        EQGain[i] = 0;
        EQBandwidth[i] = 8;
        EQCenter[i] = kCentres[i];
    }
    m_spectrum = CreateSpectrumPainter(600, 200);
    m_spectrum->SetBandCount(25);
    m_spectrum->SetBackgroundColor(MmkRGB(255, 255, 255));
    m_spectrum->SetBarColor(MmkRGB(0, 255, 0));
    m_spectrum->SetPeakColor(MmkRGB(255, 190, 190));
    m_spectrum->SetDrawPeaks(true);
    m_spectrum->SetPeakFallStep(2);
    m_spectrum->SetBarFallStep(20);
    m_spectrum->SetBarWidth(20);

    if (TempoRuntimeMajor() != TempoBuildMajor()) {
        TQuestion q;
        q.Caption = QStringLiteral("Incorrect BASS_FX.DLL");
        q.Text = QStringLiteral("An incorrect version of BASS_FX.DLL was loaded (2.4 is required)");
        q.Kind = TQuestionKind::Error;
        AskQuestion(q);
        TerminateApplication();
    }

    UseReplayGain = true;
    OwnerWindow = ownerWindow;
    // When the output clock is stepped rather than real, StopChannelDelayed sets no timer; this
    // listener carries out the due stops at each step.
    m_clockListener = AddOutputClockStepListener([this] { StopTimerTimer(); });
    try {
        // Has to come before the settings are applied: it finds DefaultDevice, which InitDevice
        // needs to resolve the id -1.
        LogDevices();
        InitDevicesFromSettings();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the listener,
        // which holds this, is removed here.
        RemoveOutputClockStepListener(m_clockListener);
        m_clockListener = 0;
        throw;
    }
}

TBassAccess::~TBassAccess()
{
    Destroy();
}

// May be called early and again by the destructor; the flag makes the second call do nothing.
void TBassAccess::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_clockListener)
        RemoveOutputClockStepListener(m_clockListener);
    for (int ch = 0; ch < 2; ++ch) {
        // Trouble with one output must not keep the other one and the devices from being released.
        try {
            FreeChannel(ch);
        } catch (...) {
            LogCaught();
        }
    }
    // Titles still fading out go with the player.
    for (const auto& s : m_stops)
        OutputStreamStop(s.stream);
    m_stops.clear();
    m_spectrum.reset();
    // Both outputs' devices are freed: a device left initialised would keep
    // its mixing thread running after the player is gone.
    SelectDevice(DeviceID1);
    FreeOutputDevice();
    // -2 means there is no pre-listen device, and a shared device has already been freed above.
    if (DeviceID2 != DeviceID1 && DeviceID2 != -2) {
        SelectDevice(DeviceID2);
        FreeOutputDevice();
    }
    // So is a device the player moved away from (its title went on on the
    // default device when the chosen one vanished): its mixing thread would
    // run on past the player into the program's end.
    FreeAllOutputDevices();
    AudioDeviceReady[0] = AudioDeviceReady[1] = false;
}

// --- devices ------------------------------------------------------------------

void TBassAccess::LogDevices()
{
    Log(LOG_DEBUG, QStringLiteral("Enumerating available audio devices..."));
    try {
        OutputDeviceInfo info;
        // Starts at 1, which leaves out device 0, the "No sound" entry.
        for (int i = 1; GetOutputDeviceInfo(i, info); ++i) {
            QString flags = info.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled");
            if (info.isDefault) {
                flags += QStringLiteral(", default device");
                DefaultDevice = i;
            }
            Log(LOG_INFO, QStringLiteral("Device %1: Name: %2, Driver: %3, flags: %4")
                              .arg(i)
                              .arg(QString::fromUtf8(info.name), QString::fromUtf8(info.driver), flags));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Failed to enumerate devices"), &e);
    }
    Log(LOG_DEBUG, QStringLiteral("Enumerating available audio devices finished."));
}

// Leaves info untouched when the id is unknown. As a side effect it refreshes DefaultDevice, so
// listing the devices also picks up a changed default.
bool TBassAccess::GetDeviceInfo(int device, TBassDeviceInfo& info)
{
    OutputDeviceInfo d;
    if (!GetOutputDeviceInfo(device, d))
        return false;
    info.Name = d.name;
    info.Driver = d.driver;
    info.Enabled = d.enabled;
    info.Initialized = d.initialized;
    info.IsDefault = d.isDefault;
    if (d.isDefault)
        DefaultDevice = device;
    return true;
}

void TBassAccess::SaveDeviceSetting(int channel, int device)
{
    // The stored names count from 1: channel 0 is kept as AudioDeviceID1.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID%1").arg(channel + 1), device);
}

void TBassAccess::InitDevicesFromSettings()
{
    const int id1 = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), -1);
    const int id2 = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), -1);
    SetDeviceID1(id1);
    if (DeviceID1 <= 0 && DefaultDevice > 0)
        SetDeviceID1(DefaultDevice);
    // Compared with the device the main output really got, not with id1, since a fallback may have
    // moved it. A stored -1 or 0 leaves the pre-listen output as it is.
    if (id2 != DeviceID1 && id2 > 0) {
        try {
            SetDeviceID2(id2);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Failed to set secondary device id to %1").arg(id2), &e);
            // The pre-listen output is optional: its failure is logged and marks it as having no
            // device, whereas a failure of the main output reaches the caller.
            DeviceID2 = -2;
        }
    }
}

void TBassAccess::SetDeviceID1(int id)
{
    InitDevice(0, id);
    // The output just set keeps its device; if both now share one, the other has to move.
    SeparateOutputDevices(0);
}

void TBassAccess::SetDeviceID2(int id)
{
    InitDevice(1, id);
    SeparateOutputDevices(1);
}

// Points an output at a device, initialising the device if needed. The main output falls back to
// the default device and throws EMelomark if that fails too; the pre-listen output is merely left
// not ready, with its previous id.
void TBassAccess::InitDevice(int channel, int id)
{
    int& current = DeviceOf(channel);
    OutputDeviceInfo info;
    // A device that went away (its sound server ended) is initialised anew
    // even when it is the one asked for.
    if (id == current && (current < 0 || (GetOutputDeviceInfo(current, info) && info.initialized)))
        return;
    // Stays -1 while no default device is known; the output layer is then asked for its default.
    const int device = (id == -1) ? DefaultDevice : id;
    // An unknown id is only logged here. The code below then finds it unknown again and goes on to
    // the main output's fallback.
    if (!GetOutputDeviceInfo(device, info)) {
        Log(LOG_ERROR, QStringLiteral("Failed to get device info for id %1, %2").arg(device).arg(ErrText(AudioLastError())));
    } else if (info.initialized) {
        // Already running, for example for the other output: it is shared, not initialised twice.
        current = device;
        SetCurrentOutputDevice(device);
        AudioDeviceReady[channel] = true;
        return;
    }
    Log(LOG_DEBUG, QStringLiteral("Setting device ID%1 to %2").arg(channel).arg(device));
    AudioDeviceReady[channel] = false;
    SelectDevice(current);
    // With the name forgotten, Play opens the same title anew instead of resuming a stream that
    // belongs to the old device.
    ChannelFile[channel].clear();
    bool ok = false;
    try {
        bool known = true;
        if (device != -1)
            known = GetOutputDeviceInfo(device, info);
        if (known) {
            if (device == -1)
                Log(LOG_DEBUG, QStringLiteral("Intializing default device."));
            else if (info.enabled)
                Log(LOG_DEBUG, QStringLiteral("Intializing Device \"%1\" with ID %2").arg(QString::fromUtf8(info.name), QString::number(device)));
            else
                Log(LOG_ERROR, QStringLiteral("Device \"%1\" with ID %2 is not enabled!").arg(QString::fromUtf8(info.name), QString::number(device)));
            if (device == -1 || info.enabled) {
                if (InitOutputDevice(device)) {
                    current = device;
                    ok = true;
                    Log(LOG_DEBUG, QStringLiteral("Successfully initialized device id %1 -> %2").arg(channel).arg(device));
                } else {
                    Log(LOG_ERROR, QStringLiteral("Init for id %1 failed: %2").arg(device).arg(ErrText(AudioLastError())));
                }
            }
        }
    } catch (const std::exception& e) {
        Log(LOG_ERROR, QStringLiteral("Error initializing Audio for ID %1: %2").arg(device).arg(QString::fromUtf8(e.what())));
    }
    AudioDeviceReady[channel] = ok;
    // From here on only a main output without a device remains.
    if (channel != 0 || ok)
        return;
    bool retried = false;
    int code = AE_UNKNOWN;
    try {
        retried = InitOutputDevice(-1);
        code = AudioLastError();
        // The default device may already serve the other output: use it.
        if (!retried && code == AE_ALREADY)
            retried = SetCurrentOutputDevice(DefaultOutputDevice());
    } catch (...) {
        LogCaught(LOG_INFO);
        retried = false;
    }
    if (!retried) {
        const QString msg = QStringLiteral("Error initializing Device ID%1 %2: %3").arg(channel).arg(device).arg(ErrText(code));
        Log(LOG_ERROR, msg);
        throw EMelomark(msg);
    }
    // Stores the real id behind the default device, so later comparisons work with an actual
    // device.
    current = GetCurrentOutputDevice();
    Log(LOG_INFO, QStringLiteral("Retrying default ID%1 succeeded, now using %2").arg(channel).arg(current));
    AudioDeviceReady[channel] = true;
}

void TBassAccess::SelectDevice(int id)
{
    if (id == -2 || id == GetCurrentOutputDevice())
        return;
    // -1 becomes the known default device, or device 0 when there is none.
    const int target = (id == -1) ? (DefaultDevice == -1 ? 0 : DefaultDevice) : id;
    // Cleared first so that the code read below belongs to this call. A failure is logged only,
    // and the caller carries on with the device that was current.
    SetAudioLastError(AE_OK);
    if (!SetCurrentOutputDevice(target)) {
        const int code = AudioLastError();
        Log(LOG_ERROR, QStringLiteral("Could not set device, code=%1: %2").arg(code).arg(ErrText(code)));
    }
}

void TBassAccess::SeparateOutputDevices(int channel)
{
    // Sharing matters only for real devices: both outputs may stay on device 0 or below.
    if (DeviceID1 != DeviceID2 || DeviceID1 < 1)
        return;
    const int d = DeviceOf(channel);
    int other;
    // Takes the neighbour below, or for device 1 the one above: 3 gives 2, and 1 gives 2. If the
    // device count is 1, the result is 1 again and the outputs stay together.
    if (d > 1)
        other = d - 1;
    else
        other = (d < GetBassDeviceCount()) ? d + 1 : 1;
    // Calls InitDevice directly; going through SetDeviceID1 or SetDeviceID2 would start another
    // separation.
    InitDevice(1 - channel, other);
}

// --- playing ------------------------------------------------------------------

bool TBassAccess::SameFile(const QString& a, const QString& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    // Names that differ only in case are one file only when they lead to the
    // same file on disk: on a case-sensitive file system they are two.
    if (!SameTextWide(a, b))
        return false;
    struct stat sa, sb;
    if (stat(QFile::encodeName(a).constData(), &sa) != 0 || stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Device and inode number together identify a file, so links to one file count as equal here.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool TBassAccess::DecoderReady()
{
    if (m_decoderChecked)
        return m_decoderReady;
    // The check runs once and its result is kept, so a mismatch is reported to the user a single
    // time and later titles just fail to open.
    m_decoderChecked = true;
    LoadAudioFormatFamilies();
    // The decoder must be the one we were built against.
    m_decoderReady = DecoderRuntimeMajor() == DecoderBuildMajor();
    if (!m_decoderReady) {
        TQuestion q;
        q.Caption = QStringLiteral("Initialization");
        q.Text = QStringLiteral("An incorrect version of BASS.DLL was loaded");
        q.Kind = TQuestionKind::Error;
        AskQuestion(q);
        WriteLog(kSender, LOG_ERROR, q.Text, true);
    }
    return m_decoderReady;
}

// Builds the chain a title plays through: file, conversion to the mixer's format, tempo, effects,
// output stream. Returns 0 on failure with errorCode set; osError is non-zero only if opening the
// file itself left a system error.
TBassHandle TBassAccess::OpenChannel(int channel, const QString& fileName, bool crossfadePath, int& errorCode, int& osError)
{
    if (!DecoderReady()) {
        errorCode = AE_CODEC;
        osError = 0;
        return 0;
    }
    // A local copy, so giving up the tempo stream affects this title and not the setting.
    bool withTempo = UseFX;
    for (;;) {
        // Both error stores are cleared so that what is read after the open stems from it.
        errno = 0;
        SetAudioLastError(AE_OK);
        TAudioStreamPtr file = OpenAudioFile(fileName, TSampleFormat::Float32);
        osError = errno;
        if (!file) {
            errorCode = AudioLastError();
            return 0;
        }
        osError = 0;
        const TAudioInfo fileInfo = file->Info();
        TAudioStreamPtr chain = std::move(file);
        // Files already in the mixer's rate and in stereo skip the conversion.
        if (fileInfo.rate != kMixerRate || fileInfo.channels != 2) {
            chain = CreateMixerStream(std::move(chain), TSampleFormat::Float32);
            if (!chain) {
                errorCode = AudioLastError();
                return 0;
            }
        }
        TTempoStream* tempo = nullptr;
        if (withTempo) {
            auto t = CreateTempoStream(std::move(chain));
            if (!t) {
                // Without a tempo stream the title plays as a plain stream.
                withTempo = false;
                // The failed attempt has consumed the chain, so the file is opened again. With
                // withTempo off this happens at most once.
                continue;
            }
            tempo = t.get();
            chain = std::move(t);
        }
        auto e = CreateEffectStream(std::move(chain));
        if (!e) {
            errorCode = AudioLastError();
            return 0;
        }
        // A plain pointer into the chain, taken before ownership moves on. Like tempo, it is valid
        // as long as the source that owns the chain.
        TEffectStream* effects = e.get();
        auto source = std::make_shared<TPlayerSource>(std::move(e), tempo, effects);
        const TBassHandle h = CreateOutputStream(source, OUTSTREAM_AUTOFREE);
        if (!h) {
            errorCode = AudioLastError();
            return 0;
        }
        // Set only on success; on failure Play clears the slot itself.
        m_sources[channel] = source;
        // These describe the file itself, not the converted stream that is played.
        InfoFreq = fileInfo.rate;
        InfoChans = fileInfo.channels;
        InfoFlags = 0;
        InfoType = fileInfo.codecId;
        Log(LOG_DEBUG, QStringLiteral("Channelinfo.%1: Freq: %2, Chans: %3, Type: %4")
                           .arg(crossfadePath ? 1 : 2)
                           .arg(N(InfoFreq, 0), N(InfoChans, 0))
                           .arg(InfoType));
        return h;
    }
}

void TBassAccess::StartPosition(int channel, double start, bool crossfadePath)
{
    // A positive start is a time as a fraction of a day. A negative one is a share of the title:
    // -0.25 with a length of 8,000,000 bytes starts at byte 2,000,000. Zero leaves the stream at
    // its beginning.
    if (start > 0) {
        Log(LOG_DEBUG, QStringLiteral("Truncate beginning%1: Setting startpos to %2 seconds")
                           .arg(crossfadePath ? QString() : QStringLiteral("2"), N(start * 86400.0, 2)));
        SetPosition(channel, start);
    } else if (start < 0) {
        SetPositionBytes(channel, int64_t(std::llround(-start * double(GetLengthBytes(channel)))));
    }
}

void TBassAccess::SamePosition(int channel, double remembered, bool crossfadePath)
{
    if (!RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("PlaySamePos"), false))
        return;
    // A new title too short for the remembered position keeps its own start.
    if (GetSongLength(channel) > remembered) {
        Log(LOG_DEBUG, QStringLiteral("Play same pos%1 at %2 seconds")
                           .arg(crossfadePath ? QString() : QStringLiteral("2"), N(remembered * 86400.0, 2)));
        SetPosition(channel, remembered);
    }
}

// Starts a title on an output, or resumes it if it is still loaded there. With Fading on, the main
// output crosses over from the old stream to the new one; otherwise the new stream starts at its
// volume and the old one gets a short fade. Throws EMelomark for a bad channel or a file that
// cannot be opened.
void TBassAccess::Play(const QString& fileName, int channel, double startPosition, double gain)
{
    if (channel < 0 || channel > 1)
        throw EMelomark(QStringLiteral("Invalid output channel %1").arg(channel));
    // Stops that are already due are carried out before a new stream joins.
    StopTimerTimer();
    SelectDevice(DeviceOf(channel));
    const bool samePosSetting = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("PlaySamePos"), false);
    const bool loopSetting = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("LoopSameTrack"), false);
    Log(LOG_DEBUG, QStringLiteral("Flags: Fading: %1, AutoSense: %2, Continuous: %3, SamePos: %4, SameTrack: %5, FX: %6")
                       .arg(int(Fading)).arg(int(AutoSense)).arg(int(Continuous))
                       .arg(int(samePosSetting)).arg(int(loopSetting)).arg(int(UseFX)));
    Log(LOG_DEBUG, QStringLiteral("Options: FadingDuration: %1, CropEnd: %2, AutoSenseLevel: %3, AutoSenseEnd: %4")
                       .arg(N(FadingDuration / 1000.0, 2), N(CropEnd / 1000.0, 2))
                       .arg(AutoSenseLevel)
                       .arg(N(AutoSenseEnd / 1000.0, 2)));

    // The silence measurement belongs to one title and must not carry over into the next.
    SilenceStart = 0;
    SilenceLevelSum = 0;
    SilenceSampleCount = 0;
    Gain = gain;
    const TBassHandle previous = ChannelStream[channel];

    double remembered = 0;
    if (samePosSetting) {
        // Read now, while the slot still holds the old stream. Less than two seconds before the
        // end counts as finished, and the new title then starts normally.
        remembered = GetPosition(channel);
        if (GetSongLength(channel) - remembered < 2 * kSecond)
            remembered = 0;
    }

    // ChannelFile holds the prefixed form, so the prefix has to be added before comparing.
    const QString file = AddLongPathPrefix(fileName);
    // A paused or still playing title carries on where it is, and startPosition is not applied. A
    // stopped stream is opened anew instead.
    if (SameFile(file, ChannelFile[channel]) && previous && OutputStreamActive(previous) != ACTIVE_STOPPED) {
        Log(LOG_DEBUG, QStringLiteral("(resume)") + file);
        Resume(channel);
        return;
    }
    m_channelGain[channel] = gain;

    const bool crossfade = (channel == 0 && Fading);
    ChannelFile[channel] = file;
    // The old stream may sound on while it fades; its tempo watcher is detached first.
    if (m_sources[channel] && m_sources[channel]->Effects())
        m_sources[channel]->Effects()->SetBpmWatcher(nullptr);
    int fadeMs = StopFadeDuration;
    if (crossfade) {
        // The long crossing is used only if something is really playing; after a pause or a stop
        // the short fade does.
        fadeMs = (ChannelState[channel] != 0 && previous && OutputStreamActive(previous) == ACTIVE_PLAYING)
                     ? FadingDuration
                     : StopFadeDuration;
        if (previous) {
            OutputStreamSlideVolume(previous, 0.0f, fadeMs);
            // The slot still holds the old stream here, which StopChannelDelayed requires: it
            // ignores calls for an empty slot.
            StopChannelDelayed(previous, fadeMs, 0);
        }
    }

    int code = AE_OK, osError = 0;
    const TBassHandle h = OpenChannel(channel, file, crossfade, code, osError);
    if (!h) {
        // A title replaced on the quick path fades out as if the new one had
        // started, rather than being left playing under a title that failed.
        if (!crossfade && previous) {
            OutputStreamSlideVolume(previous, 0.0f, StopFadeDuration);
            // Must come before the slot is cleared below, or the delayed stop would be dropped.
            StopChannelDelayed(previous, StopFadeDuration, channel);
        }
        ChannelStream[channel] = 0;
        m_sources[channel].reset();
        if (channel == 0)
            m_effectsApplied = false;
        Log(LOG_ERROR, QStringLiteral("Channel could not be opened.%1: %2, filename: %3")
                           .arg(crossfade ? 1 : 2)
                           .arg(ErrText(code), file));
        if (osError != 0)
            Log(LOG_ERROR, QStringLiteral("Windows-Error: ") + GetOSErrorText(osError));
        QString msg = QCoreApplication::translate("TBassAccess", "Die Datei kann nicht wiedergegeben werden. Fehlercode: %d");
        // The number goes in after translation, because the text with %d is the translation key.
        msg.replace(QStringLiteral("%d"), QString::number(code));
        throw EMelomark(msg);
    }
    ChannelStream[channel] = h;
    if (channel == 0)
        m_effectsApplied = false;

    if (crossfade) {
        if (UseFX)
            StartRunningBPM(channel);
        // Silent at first, so that ApplyVolume below can raise it over the same fadeMs in which
        // the old stream fades out.
        OutputStreamSetVolume(h, 0.0f);
        StartPosition(channel, startPosition, true);
        ApplySampleRate(channel);
        ApplyTempo(channel);
        OutputStreamPlay(h, false);
        ApplyVolume(fadeMs, 0);
        SamePosition(channel, remembered, true);
        if (UseEffects)
            SetupEffects();
        ChannelState[channel] = 1;
    } else {
        if (UseFX && channel == 0)
            StartRunningBPM(channel);
        StartPosition(channel, startPosition, false);
        ApplySampleRate(channel);
        ApplyTempo(channel);
        // The volume is in place before the first block is mixed.
        ApplyVolume(0, channel);
        OutputStreamPlay(h, false);
        ChannelState[channel] = 1;
        SamePosition(channel, remembered, false);
        if (channel == 0 && UseEffects)
            SetupEffects();
        // By now the slot holds the new stream; the old one is known only through previous, and
        // the list of delayed stops takes it over.
        if (previous) {
            OutputStreamSlideVolume(previous, 0.0f, StopFadeDuration);
            StopChannelDelayed(previous, StopFadeDuration, channel);
        }
    }
    if (CalcBPMImmediately && UseFX)
        MeasureBPMNow(channel);
}

void TBassAccess::Pause(int channel)
{
    OutputStreamPause(ChannelStream[channel]);
    ChannelState[channel] = 2;
}

void TBassAccess::Resume(int channel)
{
    // CheckState first brings the state up to date, so a stream that ended by itself counts as 3
    // here, not as 0.
    const int s = CheckState(channel);
    OutputStreamPlay(ChannelStream[channel], s == 0);
    ChannelState[channel] = 1;
}

// Ends the title and empties the slot at once, even if the sound is still fading: the fading
// stream then belongs to m_stops alone.
void TBassAccess::Stop(int channel)
{
    try {
        // A failing hook is logged and must not keep the music playing.
        CallTrackStoppedHook();
    } catch (...) {
        LogCaught();
    }
    const TBassHandle h = ChannelStream[channel];
    if (h) {
        if (channel == 0 && Fading) {
            const int act = OutputStreamActive(h);
            if (act == ACTIVE_PLAYING) {
                OutputStreamSlideVolume(h, 0.0f, StopFadeDuration);
                // Has to happen before ChannelStream is cleared below, since an empty slot makes
                // the delayed stop do nothing.
                StopChannelDelayed(h, StopFadeDuration, 0);
            } else if (act == ACTIVE_STALLED || act == ACTIVE_PAUSED) {
                OutputStreamStop(h);
                OutputStreamFree(h);
            }
        } else {
            OutputStreamStop(h);
            OutputStreamFree(h);
        }
    }
    if (channel == 0)
        m_effectsApplied = false;
    ChannelState[channel] = 0;
    ChannelStream[channel] = 0;
    ChannelFile[channel].clear();
    m_sources[channel].reset();
}

// Drops the stream without a fade and without the stopped hook, as needed when the player goes
// away. A state of 0 means there is nothing to drop.
void TBassAccess::FreeChannel(int channel)
{
    if (ChannelState[channel] == 0)
        return;
    if (ChannelStream[channel])
        OutputStreamFree(ChannelStream[channel]);
    if (channel == 0)
        m_effectsApplied = false;
    ChannelStream[channel] = 0;
    ChannelFile[channel].clear();
    ChannelState[channel] = 0;
    m_sources[channel].reset();
}

void TBassAccess::StopChannelDelayed(TBassHandle stream, int ms, int channel)
{
    if (!ChannelStream[channel])
        return;
    // The due time is on the output clock, so fades and stops keep together when that clock is
    // stepped.
    m_stops.push_back({stream, OutputClockNowMs() + ms});
    // A timer needs real time and the application's thread. Otherwise the stop waits for the next
    // StopTimerTimer, which the clock listener, Play and CheckState call.
    if (OutputClockMode() == TOutputClockMode::Real && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // The timer holds only a weak reference: a stop due after the player
        // is gone was carried out by its destruction.
        std::weak_ptr<int> alive = m_alive;
        QTimer::singleShot(std::max(0, ms), QCoreApplication::instance(), [this, alive]() {
            if (alive.lock())
                StopTimerTimer();
        });
    }
}

void TBassAccess::StopTimerTimer()
{
    if (m_stops.empty())
        return;
    const double now = OutputClockNowMs();
    for (auto it = m_stops.begin(); it != m_stops.end();) {
        // The small tolerance lets a stop due exactly now count despite rounding in the doubles.
        if (it->dueMs <= now + 1e-9) {
            OutputStreamStop(it->stream); // frees it: the layer's streams free themselves when stopped
            it = m_stops.erase(it);
        } else {
            ++it;
        }
    }
}

int TBassAccess::GetState()
{
    return CheckState(0);
}

int TBassAccess::GetPrelistenState()
{
    return CheckState(1);
}

// More than a query: it carries out due stops and moves the state on. The states are 0 stopped, 1
// playing, 2 paused and 3 ended. For the main output with Fading on, 3 is reported while the
// stream still sounds, which gives the caller time to start the next title and lets Play cross
// over from it.
int TBassAccess::CheckState(int channel)
{
    StopTimerTimer();
    // Only a playing output can change by itself.
    if (ChannelState[channel] != 1)
        return ChannelState[channel];
    const TBassHandle h = ChannelStream[channel];
    const int act = OutputStreamActive(h);
    if (act == ACTIVE_STOPPED) {
        ChannelState[channel] = 3;
        return 3;
    }
    if (act == ACTIVE_PAUSED) {
        ChannelState[channel] = 2;
        return 2;
    }
    if ((act != ACTIVE_PLAYING && act != ACTIVE_STALLED) || channel != 0 || !Fading)
        return ChannelState[channel];

    const int64_t len = OutputStreamLength(h);
    const int64_t pos = OutputStreamPosition(h);
    // An unknown length counts as endlessly far from the end, so neither of the rules below
    // applies.
    const double remaining = (len >= 0 && pos >= 0) ? OutputStreamBytesToSeconds(h, std::max<int64_t>(0, len - pos)) : 1e9;
    // A title hardly longer than the crossing would count as ended soon
    // after it starts (one no longer than it at once), and a jingle would
    // never be heard: a title too short to crossfade plays to its end, the
    // end of the silence rule included.
    if (len >= 0 && !CrossfadesTitle(OutputStreamBytesToSeconds(h, len)))
        return ChannelState[channel];

    if (AutoSense && Continuous) {
        // Quiet passages matter only within the last AutoSenseEnd milliseconds; further from the
        // end the measurement is reset.
        if (remaining < AutoSenseEnd / 1000.0) {
            const uint32_t level = OutputStreamLevel(h);
            if (level != 0xFFFFFFFFu) {
                // The level packs two 16-bit channel levels; the louder one becomes a percentage
                // of 32768, so 1638 is about 5.
                const double c = std::max(level & 0xFFFF, level >> 16) / 32768.0 * 100.0;
                if (c >= AutoSenseLevel) {
                    // One reading at or above the limit starts the measurement over; the quiet has
                    // to be unbroken.
                    SilenceStart = 0;
                    SilenceLevelSum = 0;
                    SilenceSampleCount = 0;
                } else {
                    const double p = GetPosition(channel);
                    SilenceLevelSum += c;
                    ++SilenceSampleCount;
                    // 0 means that no quiet has been noted yet. If it begins at 200.0 seconds, the
                    // first call past 200.5 seconds reports the end.
                    if (SilenceStart == 0) {
                        SilenceStart = p;
                    } else if (p - SilenceStart > 0.5 * kSecond) {
                        Log(LOG_DEBUG, QStringLiteral("End of song detected (1) at %1").arg(N(p * 86400.0, 2)));
                        ChannelState[channel] = 3;
                        return 3;
                    }
                }
            }
        } else {
            SilenceStart = 0;
            SilenceLevelSum = 0;
            SilenceSampleCount = 0;
        }
    }
    // The end is announced early enough for the crossing: with FadingDuration 5000 and CropEnd
    // 1000, as soon as less than 6 seconds remain.
    if (Continuous && remaining < (FadingDuration + CropEnd) / 1000.0) {
        const double songLen = len >= 0 ? OutputStreamBytesToSeconds(h, len) : 0;
        Log(LOG_DEBUG, QStringLiteral("End of song detected (2) at remainig %1, SongLen=%2").arg(N(remaining, 2), N(songLen, 2)));
        ChannelState[channel] = 3;
        return 3;
    }
    return ChannelState[channel];
}

// --- positions ----------------------------------------------------------------

double TBassAccess::GetPosition(int channel)
{
    const TBassHandle h = ChannelStream[channel];
    const int64_t pos = OutputStreamPosition(h);
    if (pos < 0)
        return 0;
    const double secs = OutputStreamBytesToSeconds(h, pos);
    if (secs < 0)
        return 0;
    // Given in listening time as a fraction of a day: at a rate ratio of 1.25, 100 seconds of the
    // file are 80 seconds.
    return secs / 86400.0 / GetRateRatio(channel);
}

void TBassAccess::SetPosition(int channel, double position)
{
    const TBassHandle h = ChannelStream[channel];
    const double q = GetRateRatio(channel);
    // The reverse of GetPosition, from listening time back to seconds of the file; negative
    // positions become 0.
    double s = position > 0 ? q * position * 86400.0 : 0.0;
    auto toBytes = [&](double secs) -> int64_t {
        const int64_t b = OutputStreamSecondsToBytes(h, secs);
        return b < 0 ? int64_t(0x7FFFFFFF) : b;
    };
    const int64_t len = OutputStreamLength(h);
    // The latest target is one second before the end. Asking for 200 seconds in a title of 180
    // goes to 179; a title of half a second, or one of unknown length, goes to its start.
    const double lastSecond = (len >= 0 ? OutputStreamBytesToSeconds(h, len) : 0) - 1.0;
    int64_t bytes;
    if (lastSecond >= s)
        bytes = toBytes(s);
    else
        bytes = lastSecond > 0 ? toBytes(lastSecond) : 0;
    OutputStreamSetPosition(h, bytes);
}

int64_t TBassAccess::GetPositionBytes(int channel)
{
    return OutputStreamPosition(ChannelStream[channel]);
}

bool TBassAccess::SetPositionBytes(int channel, int64_t bytes)
{
    return OutputStreamSetPosition(ChannelStream[channel], bytes);
}

int64_t TBassAccess::GetLengthBytes(int channel)
{
    return OutputStreamLength(ChannelStream[channel]);
}

double TBassAccess::GetSongLength(int channel)
{
    // Divided by the same ratio as GetPosition, so the two can be compared. An unknown length
    // gives 0.
    return BytesToTime(channel, GetLengthBytes(channel)) / GetRateRatio(channel);
}

double TBassAccess::BytesToTime(int channel, int64_t bytes)
{
    if (bytes < 0)
        return 0;
    const double secs = OutputStreamBytesToSeconds(ChannelStream[channel], bytes);
    if (secs < 0)
        return 0;
    return secs / 86400.0;
}

// --- volume -------------------------------------------------------------------

int TBassAccess::GetVolume(int channel)
{
    return m_outputVolume[channel == 1 ? 1 : 0];
}

// Each output keeps its own gain: the two outputs may share one device
// ("No sound", or a pre-listen output without a device of its own), so the
// gain is applied to the output's stream, never to the device level.
void TBassAccess::SetVolume(int volume, int channel)
{
    // Kept even when nothing plays; ApplyVolume then returns early and the next title picks the
    // value up.
    m_outputVolume[channel == 1 ? 1 : 0] = std::clamp(volume, 0, 100);
    ApplyVolume(0, channel);
}

void TBassAccess::ApplyVolume(int slideMs, int channel)
{
    const TBassHandle h = ChannelStream[channel];
    if (!h)
        return;
    // The volume counts twice (a level curve that follows the ear better
    // than a straight line).
    const double level = GetVolume(channel) / 100.0;
    // Volume 50 gives 0.5 * 0.5 = 0.25.
    double v = level * level;
    if (UseReplayGain) {
        const double g = m_channelGain[channel];
        // Values below -99 mark a title without a gain, which gets PreampNonRG instead. Decibels
        // become a factor: a gain of -6 with PreampRG 0 gives about 0.5, so volume 50 ends at
        // about 0.125.
        if (g >= -99)
            v *= std::pow(10.0, (g + PreampRG) / 20.0);
        else
            v *= std::pow(10.0, PreampNonRG / 20.0);
    }
    Log(LOG_DEBUG, QStringLiteral("Setting target volume to %1").arg(N(v * 100.0, 0)));
    // Gain and preamp can lower the sound but not lift it above full level.
    v = std::clamp(v, 0.0, 1.0);
    // Slides are for the main output with Fading on; everything else takes effect at once.
    if (Fading && slideMs >= 1 && channel == 0)
        OutputStreamSlideVolume(h, float(v), slideMs);
    else
        OutputStreamSetVolume(h, float(v));
}

void TBassAccess::SetUseReplayGain(bool on)
{
    Log(LOG_DEBUG, QStringLiteral("Use ReplayGain: %1").arg(on ? -1 : 0));
    UseReplayGain = on;
    // Only the main output follows at once, as with the two preamp setters; the pre-listen output
    // takes the change at its next ApplyVolume.
    ApplyVolume(0, 0);
}

void TBassAccess::SetPreampRG(float db)
{
    Log(LOG_DEBUG, QStringLiteral("Set preamp rg to  %1").arg(N(db, 3)));
    PreampRG = db;
    ApplyVolume(0, 0);
}

void TBassAccess::SetPreampNonRG(float db)
{
    Log(LOG_DEBUG, QStringLiteral("Set preamp non-rg to  %1").arg(N(db, 3)));
    PreampNonRG = db;
    ApplyVolume(0, 0);
}
