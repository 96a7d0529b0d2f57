#pragma once
// One output interface; each backend ("No sound", PulseAudio, ALSA) lives in
// a file of its own. A backend plays 44,100 Hz stereo float frames for one
// device; the device's mixing thread is its only caller after Open.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>

namespace mmkaudio {

class OutputBackend {
public:
    virtual ~OutputBackend() = default;
    // Opens the device; false with an audio code.
    virtual bool Open(int& code) = 0;
    // Blocks until the backend can take up to `frames` frames and answers
    // how many to mix next (0: nothing wanted now, ask again). Returns -1 when
    // the device has gone.
    virtual int WaitForRoom(int frames) = 0;
    // Plays a mixed block; false when the device has gone.
    virtual bool Write(const float* interleaved, int frames) = 0;
    // Called after a written block has been counted (positions agree with
    // it from now on); a clocked device lets its clock move on here.
    virtual void Committed() {}
    // Frames written but not heard yet.
    virtual int64_t LatencyFrames() = 0;
    // True when the backend wants silence written while no stream plays (a
    // clocked device); otherwise the mixing thread idles.
    virtual bool WantsSilence() const = 0;
    // Unblocks a waiting WaitForRoom/Write for shutdown.
    virtual void Interrupt() = 0;
};

// What the device list knows of one physical device.
struct BackendDevice {
    QByteArray key;       // stable identity: "pulse:<sink>", "alsa:default"
    QByteArray name;      // shown to the user
    QByteArray driver;
    bool enabled = true;
    bool isDefault = false;
};

std::unique_ptr<OutputBackend> CreateNoSoundBackend();
// A device that consumes audio in real time and plays it nowhere.
std::unique_ptr<OutputBackend> CreateSimulatedBackend();

// PulseAudio (also served by PipeWire). ListPulseSinks answers false when no
// server is reachable.
bool ListPulseSinks(QList<BackendDevice>& sinks);
std::unique_ptr<OutputBackend> CreatePulseBackend(const QByteArray& sinkName);

// ALSA "default" PCM; AlsaDefaultUsable answers whether it opens.
bool AlsaDefaultUsable();
std::unique_ptr<OutputBackend> CreateAlsaBackend();

} // namespace mmkaudio
