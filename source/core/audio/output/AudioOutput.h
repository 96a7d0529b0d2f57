#pragma once
// Sound output of the audio layer: devices, and the streams that their mixing
// threads sum and play.
//
// Devices: 0 is "No sound" (always there; it consumes audio on the output
// clock of AudioClock.h and can hand its mix to a capture), 1..n the sound
// server's sinks (or the ALSA "default" PCM without a server), -1 the default
// device. Every device runs at 44,100 Hz stereo float. Each initialised device
// owns one mixing thread that pulls its playing streams, applies their volume
// and slides, sums them and applies the device level.
//
// The device that stream and volume calls act on is the calling thread's
// current device (set by InitOutputDevice and SetCurrentOutputDevice).
//
// Every failing call leaves a code in the calling thread's last code
// (AudioLastError of AudioErrors.h).
// All calls are thread-safe; none waits for a mixing thread to finish a block
// except the stream's own seek and free.
#include "core/audio/decode/AudioErrors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace mmkaudio {

// Frames that an output stream plays: 44,100 Hz stereo float, pulled by the
// mixing thread of the stream's device. Positions and lengths are in the
// source's own byte units (its native format), so that callers can keep
// bytes-based bookkeeping.
class OutputSource {
public:
    virtual ~OutputSource() = default;
    // Fills up to frames stereo frames (interleaved). Returns how many; fewer
    // than asked only at the end (Ended() true) or while data is not ready.
    virtual int Pull(float* out, int frames) = 0;
    virtual bool Ended() const = 0;
    // Byte position after the frames pulled so far, and total length in
    // bytes (-1 when unknown).
    virtual int64_t PositionBytes() const = 0;
    virtual int64_t LengthBytes() const = 0;
    // Moves to a byte position; false (with a code) when it cannot.
    virtual bool SeekBytes(int64_t bytes, int& code) = 0;
    // Conversions are called while another thread pulls: they must depend
    // only on the source's fixed format.
    virtual double BytesToSeconds(int64_t bytes) const = 0;
    virtual int64_t SecondsToBytes(double seconds) const = 0;
};

struct OutputDeviceInfo {
    QByteArray name;
    QByteArray driver;
    bool enabled = false;
    bool isDefault = false;
    bool initialized = false;
};

// Activity of an output stream.
enum : int { ACTIVE_STOPPED = 0, ACTIVE_PLAYING = 1, ACTIVE_STALLED = 2, ACTIVE_PAUSED = 3 };

// Flags of an output stream.
enum : unsigned { OUTSTREAM_AUTOFREE = 1 };

using OutHandle = uint32_t;

// --- devices ------------------------------------------------------------
// Information on device n (0 "No sound", 1..n). False (code 23) past the
// last device. The list is read afresh at every call.
bool GetOutputDeviceInfo(int device, OutputDeviceInfo& info);
// Number of devices from 1 upwards.
int OutputDeviceCount();
// Initialises a device (-1: the default) at 44,100 Hz and makes it the
// calling thread's current device. Codes: 14 already initialised, 23 no
// such device or disabled, 46 busy, -1 other.
bool InitOutputDevice(int device);
// Frees the calling thread's current device and its streams.
bool FreeOutputDevice();
// The calling thread's current device; -1 (code 8) when none.
int GetCurrentOutputDevice();
// Codes: 23 no such device, 8 not initialised.
bool SetCurrentOutputDevice(int device);
// The level of the current device, 0..1 (starting at 1); -1 with a code on error.
float GetOutputDeviceVolume();
bool SetOutputDeviceVolume(float volume);
// The device -1 stands for right now.
int DefaultOutputDevice();
// Frees every device (program end, tests).
void FreeAllOutputDevices();

// --- streams ------------------------------------------------------------
// Creates a stream on the calling thread's current device, stopped. 0 with a
// code on failure (8 no device initialised).
OutHandle CreateOutputStream(std::shared_ptr<OutputSource> source, unsigned flags);
bool OutputStreamFree(OutHandle h);
// Starts or continues; with restart from the source's start.
bool OutputStreamPlay(OutHandle h, bool restart);
bool OutputStreamPause(OutHandle h);
bool OutputStreamStop(OutHandle h);
// ACTIVE_*; ACTIVE_STOPPED with code 5 for an unknown handle.
int OutputStreamActive(OutHandle h);
// Volume 0..1: set at once, or slid linearly over ms milliseconds.
bool OutputStreamSetVolume(OutHandle h, float volume);
bool OutputStreamSlideVolume(OutHandle h, float volume, int ms);
float OutputStreamGetVolume(OutHandle h);
bool OutputStreamIsSliding(OutHandle h);
// The position of what was heard, in the source's bytes; -1 with a code.
int64_t OutputStreamPosition(OutHandle h);
bool OutputStreamSetPosition(OutHandle h, int64_t bytes);
int64_t OutputStreamLength(OutHandle h);
double OutputStreamBytesToSeconds(OutHandle h, int64_t bytes);
int64_t OutputStreamSecondsToBytes(OutHandle h, double seconds);
// Peaks of the last 20 ms heard, before volume: left in the low and right in
// the high 16 bits (0..32,768). 0xFFFFFFFF with code 24 when not playing.
uint32_t OutputStreamLevel(OutHandle h);
// The last frames heard (before volume), up to frames stereo frames, oldest
// first; missing history is zero. False with a code on a bad handle.
bool OutputStreamRecentFrames(OutHandle h, float* out, int frames);
// The device the stream plays on.
int OutputStreamDevice(OutHandle h);
std::shared_ptr<OutputSource> OutputStreamSource(OutHandle h);

// Simulated devices for tests: when set (count 0 or more), they take the
// place of the sound server's sinks as devices 1..count ("Simulated device
// n", driver "sim<n>"), consuming audio in real time; `defaultDevice` is the
// default one, `disabled` lists disabled ones. Count 0 leaves "No sound"
// alone; -1 returns to the real devices.
// The environment variable MMK_AUDIO_SIMULATED_DEVICES ("count[:default]")
// sets them at the first device query.
void SetSimulatedOutputDevices(int count, int defaultDevice = 1, const QList<int>& disabled = {});

// --- "No sound" capture ----------------------------------------------------
// Receives every block that device 0 consumes (after device level), on its
// mixing thread. An empty function removes it.
using CaptureFunction = std::function<void(const float* interleaved, int frames)>;
void SetNoSoundCapture(CaptureFunction capture);

} // namespace mmkaudio
