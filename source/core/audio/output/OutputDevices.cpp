// The device list, initialised devices with their mixing threads, and the
// output streams they play.
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"
#include "core/audio/output/OutputBackend.h"

#include "core/Logging.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace mmkaudio {

namespace {

constexpr int kBlockFrames = 441;          // 10 ms: pause and volume changes act quickly
constexpr int kLevelWindowFrames = 882;    // 20 ms of level history
constexpr int kRecentFrames = 16384;       // history kept for spectrum reads
const QByteArray kNoSoundKey = "nosound";

bool Fail(int code)
{
    SetAudioLastError(code);
    return false;
}

struct Device;

// One playing source with its volume and position records. Where pullLock and posLock are both
// needed, pullLock is taken first; keep that order, or the mixing thread and a seek can deadlock.
// pullLock may be held through a slow read, while posLock and volLock are held briefly so that
// polls stay quick.
struct Stream {
    OutHandle handle = 0;
    // Weak because the device holds its streams strongly; a strong pointer back would keep both
    // alive for ever.
    std::weak_ptr<Device> device;
    std::shared_ptr<OutputSource> source;
    unsigned flags = 0;

    std::mutex pullLock;                    // held while the source is read or moved
    std::atomic<int> state{ACTIVE_STOPPED}; // ACTIVE_STOPPED, ACTIVE_PLAYING or ACTIVE_PAUSED
    std::atomic<bool> stalled{false};
    std::atomic<bool> freed{false};
    std::atomic<int64_t> length{-1};        // kept here so that polls never wait for a read

    std::mutex volLock;
    float volume = 1.0f;
    float target = 1.0f;
    // Frames left in the slide, and below it the change of volume per frame. MixLoop counts this
    // down to 0, which means no slide.
    int64_t slideLeft = 0;
    double slideStep = 0;

    std::mutex posLock;
    // Pairs that tie device time to source position. OutputStreamPosition interpolates between
    // them, since what is heard lags behind what has been pulled.
    std::deque<std::pair<int64_t, int64_t>> checkpoints; // device frame, source byte position
    // It is -1 until the source has ended. Once set, MixLoop stops pulling, but the stream stays
    // ACTIVE_PLAYING until this frame has been heard.
    int64_t endFrame = -1;                               // device frame after the last sample
    struct Peak { int64_t endFrame; float left, right; };
    std::deque<Peak> peaks;
    // A ring of stereo frames: device frame f sits at index f modulo kRecentFrames, so frame
    // 16,384 overwrites frame 0.
    std::vector<float> recent = std::vector<float>(size_t(kRecentFrames) * 2, 0.0f);
    int64_t recentEnd = 0;                               // device frame after the newest recent frame
};

// An initialised device. MixLoop holds a shared_ptr of its own, so the object lives until its
// thread has ended even when the registry has dropped it.
struct Device {
    QByteArray key;
    std::unique_ptr<OutputBackend> backend;
    std::thread thread;
    std::atomic<bool> stop{false};
    // Set by the mixing thread when the backend fails. The entry stays in the registry, hidden by
    // FindDevice, until the device is initialised again or freed.
    std::atomic<bool> dead{false};
    std::atomic<float> volume{1.0f};
    // Frames handed to the backend since the device was opened. This is the time base of
    // checkpoints, peaks and recent frames.
    std::atomic<int64_t> written{0};
    std::atomic<int64_t> latency{0};
    std::mutex lock;
    std::vector<std::shared_ptr<Stream>> streams;

    // With 4,410 frames written and 2,205 still in the backend, 2,205 have been heard. The clamp
    // covers a latency larger than what was written.
    int64_t Heard() const { return std::max<int64_t>(0, written.load() - latency.load()); }
};

// All state shared between devices. Its lock must not be held while a mixing thread is joined,
// since that thread takes it too when it frees a stream or invalidates the list. It is also
// released before a device's own lock is taken.
struct Registry {
    std::mutex lock;
    std::map<QByteArray, std::shared_ptr<Device>> devices; // initialised, by key
    std::map<OutHandle, std::shared_ptr<Stream>> streams;
    // Starts above 0 because handle 0 means failure.
    OutHandle nextHandle = 0x10000;
    // The last device list and when it was read: counts and lookups within a
    // short while share one query of the sound server.
    QList<BackendDevice> list;
    QElapsedTimer listAge;
    int simulated = -2;          // -2: not decided yet (environment read once); -1: off
    int simulatedDefault = 1;
    QList<int> simulatedDisabled;
};
// Never destroyed: mixing threads may still run while the program exits; the
// exit handler below stops them first.
Registry& Reg()
{
    static Registry* r = new Registry;
    return *r;
}

void RegisterExitHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit([] { FreeAllOutputDevices(); }); });
}

// The key of this thread's current device, empty for none. A key is kept instead of an index
// because indexes can shift when the list is read again.
thread_local QByteArray t_current;

// Index 0 of the result is the "No sound" entry, which the index arithmetic elsewhere relies on.
// The registry lock is released while the sound server is queried, so a slow server does not hold
// up stream calls.
QList<BackendDevice> DeviceList()
{
    auto& r = Reg();
    {
        std::lock_guard<std::mutex> g(r.lock);
        if (r.listAge.isValid() && r.listAge.elapsed() < 250)
            return r.list;
    }
    QList<BackendDevice> list;
    BackendDevice none;
    none.key = kNoSoundKey;
    none.name = "No sound";
    none.driver = "";
    none.enabled = true;
    list.append(none);
    int simCount, simDefault;
    QList<int> simDisabled;
    {
        std::lock_guard<std::mutex> g(r.lock);
        if (r.simulated == -2) {
            r.simulated = -1;
            const QByteArray env = qgetenv("MMK_AUDIO_SIMULATED_DEVICES");
            if (!env.isEmpty()) {
                const QList<QByteArray> parts = env.split(':');
                // "3:2" gives three devices with the second as default, and "3" makes the first
                // the default. Text that is not a number reads as 0, which leaves "No sound"
                // alone.
                r.simulated = std::max(0, parts[0].toInt());
                r.simulatedDefault = parts.size() > 1 ? parts[1].toInt() : 1;
            }
        }
        simCount = r.simulated;
        simDefault = r.simulatedDefault;
        simDisabled = r.simulatedDisabled;
    }
    QList<BackendDevice> sinks;
    // A count of 0 also takes this branch, so the real devices are not asked for.
    if (simCount >= 0) {
        for (int i = 1; i <= simCount; ++i) {
            BackendDevice d;
            d.key = "sim:" + QByteArray::number(i);
            d.name = "Simulated device " + QByteArray::number(i);
            d.driver = "sim" + QByteArray::number(i);
            d.enabled = !simDisabled.contains(i);
            d.isDefault = (i == simDefault);
            list.append(d);
        }
    } else if (ListPulseSinks(sinks)) {
        list.append(sinks);
    } else if (AlsaDefaultUsable()) {
        BackendDevice a;
        a.key = "alsa:default";
        a.name = "Default";
        a.driver = "default";
        a.enabled = true;
        a.isDefault = true;
        list.append(a);
    }
    std::lock_guard<std::mutex> g(r.lock);
    r.list = list;
    r.listAge.restart();
    return list;
}

void InvalidateDeviceList()
{
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    r.listAge.invalidate();
}

// Prefers an enabled device marked as default, then the first enabled one, then 0 for "No sound".
// With two devices of which the default, 1, is disabled, the answer is 2.
int DefaultIndex(const QList<BackendDevice>& list)
{
    for (int i = 1; i < list.size(); ++i)
        if (list[i].isDefault && list[i].enabled)
            return i;
    for (int i = 1; i < list.size(); ++i)
        if (list[i].enabled)
            return i;
    return 0;
}

int IndexOfKey(const QList<BackendDevice>& list, const QByteArray& key)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].key == key)
            return i;
    return -1;
}

// A dead device counts as absent. The shared_ptr returned keeps the device alive for the caller
// after the lock is gone.
std::shared_ptr<Device> FindDevice(const QByteArray& key)
{
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.devices.find(key);
    if (it == r.devices.end() || it->second->dead)
        return nullptr;
    return it->second;
}

// Sets the error code itself, so callers just return their failure value on null.
std::shared_ptr<Stream> FindStream(OutHandle h)
{
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.streams.find(h);
    if (it == r.streams.end()) {
        SetAudioLastError(AE_HANDLE);
        return nullptr;
    }
    return it->second;
}

void FreeStreamObject(const std::shared_ptr<Stream>& s)
{
    // The mixing thread and a caller may free the same stream at once; the exchange lets one of
    // them do the work. The object itself lives on while others, such as MixLoop's copy of the
    // list, still hold it.
    if (s->freed.exchange(true))
        return;
    {
        auto& r = Reg();
        std::lock_guard<std::mutex> g(r.lock);
        r.streams.erase(s->handle);
    }
    if (auto d = s->device.lock()) {
        std::lock_guard<std::mutex> g(d->lock);
        d->streams.erase(std::remove(d->streams.begin(), d->streams.end(), s), d->streams.end());
    }
    s->state = ACTIVE_STOPPED;
}

// Ends a stream whose last sample has been heard; frees it when it frees itself.
void SettleEnd(const std::shared_ptr<Stream>& s, int64_t heard)
{
    // A paused stream is not settled here, even if its end has been heard; that waits until it
    // plays again.
    if (s->state != ACTIVE_PLAYING)
        return;
    int64_t end;
    {
        std::lock_guard<std::mutex> g(s->posLock);
        end = s->endFrame;
    }
    if (end >= 0 && heard >= end) {
        s->state = ACTIVE_STOPPED;
        if (s->flags & OUTSTREAM_AUTOFREE)
            FreeStreamObject(s);
    }
}

// Each turn settles ended streams, waits for room, mixes up to 10 ms, writes it and then counts
// it. It works on copies of the stream list, so d->lock is not held during a pull and streams can
// be added or freed meanwhile. The loop ends when ShutDevice sets stop or when the backend reports
// the device gone.
void MixLoop(std::shared_ptr<Device> d)
{
    std::vector<float> mix(size_t(kBlockFrames) * 2), buf(size_t(kBlockFrames) * 2);
    while (!d->stop) {
        std::vector<std::shared_ptr<Stream>> streams;
        {
            std::lock_guard<std::mutex> g(d->lock);
            streams = d->streams;
        }
        const int64_t heard = d->Heard();
        bool anyPlaying = false;
        for (auto& s : streams) {
            SettleEnd(s, heard);
            if (s->state == ACTIVE_PLAYING)
                anyPlaying = true;
        }
        if (!anyPlaying && !d->backend->WantsSilence()) {
            // Latency is read while idle too, so that Heard moves on as the device plays out what
            // it still holds.
            d->latency = d->backend->LatencyFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const int n = d->backend->WaitForRoom(kBlockFrames);
        if (n < 0)
            break;
        // Nothing is wanted now, or the wait was interrupted; going round again checks stop.
        if (n == 0)
            continue;
        // Streams started while we waited for room belong to this block.
        {
            std::lock_guard<std::mutex> g(d->lock);
            streams = d->streams;
        }
        std::fill(mix.begin(), mix.begin() + n * 2, 0.0f);
        // Device frame of the block's first sample. This thread alone advances written, so the
        // value holds for every stream until the block is counted below.
        const int64_t start = d->written;
        for (auto& s : streams) {
            if (s->state != ACTIVE_PLAYING)
                continue;
            int got = 0;
            int64_t before = 0, after = 0;
            bool ended = false;
            {
                std::lock_guard<std::mutex> g(s->pullLock);
                // Both positions are read under the same pullLock as the pull, so a seek cannot
                // fall between them and give a false pair.
                before = s->source->PositionBytes();
                {
                    std::lock_guard<std::mutex> pg(s->posLock);
                    if (s->endFrame >= 0)
                        continue; // its tail is still being heard
                }
                got = std::max(0, s->source->Pull(buf.data(), n));
                after = s->source->PositionBytes();
                s->length = s->source->LengthBytes();
                // A short pull is the end only if the source says so. If it delivers 300 of 441
                // frames without having ended, the stream is stalled, and it adds nothing to the
                // last 141 frames.
                ended = got < n && s->source->Ended();
            }
            s->stalled = (got < n && !ended);
            float pl = 0, pr = 0;
            for (int i = 0; i < got; ++i) {
                pl = std::max(pl, std::fabs(buf[size_t(i) * 2]));
                pr = std::max(pr, std::fabs(buf[size_t(i) * 2 + 1]));
            }
            {
                std::lock_guard<std::mutex> pg(s->posLock);
                // After a pause or a stall the device has moved on while the source has not. A
                // second point at the new start keeps the position flat across the gap: with 4
                // bytes a frame, (4410, 17640) is followed by (8820, 17640) and then (9261,
                // 19404).
                if (s->checkpoints.empty() || s->checkpoints.back().first != start)
                    s->checkpoints.emplace_back(start, before);
                s->checkpoints.emplace_back(start + got, after);
                // The first point goes only when the second is itself older than the history, so a
                // point before the heard frame remains to interpolate from.
                while (s->checkpoints.size() > 2 && s->checkpoints[1].first < heard - kRecentFrames)
                    s->checkpoints.pop_front();
                if (ended)
                    s->endFrame = start + got;
                s->peaks.push_back({start + got, pl, pr});
                // At 10 ms a block this is about 640 ms of peaks, kept because blocks are mixed
                // before they are heard.
                while (s->peaks.size() > 64)
                    s->peaks.pop_front();
                // History for spectrum reads: continuous in device frames.
                for (int i = 0; i < got; ++i) {
                    const size_t at = size_t((start + i) % kRecentFrames) * 2;
                    s->recent[at] = buf[size_t(i) * 2];
                    s->recent[at + 1] = buf[size_t(i) * 2 + 1];
                }
                if (got > 0)
                    s->recentEnd = start + got;
            }
            std::lock_guard<std::mutex> vg(s->volLock);
            for (int i = 0; i < got; ++i) {
                // The volume moves frame by frame, which avoids steps between blocks. The last
                // frame takes the target itself, so that rounding in the additions leaves no
                // remainder.
                if (s->slideLeft > 0) {
                    s->volume = float(s->volume + s->slideStep);
                    if (--s->slideLeft == 0)
                        s->volume = s->target;
                }
                mix[size_t(i) * 2] += buf[size_t(i) * 2] * s->volume;
                mix[size_t(i) * 2 + 1] += buf[size_t(i) * 2 + 1] * s->volume;
            }
            // A slide runs on in time even where the source had nothing.
            for (int i = got; i < n && s->slideLeft > 0; ++i) {
                s->volume = float(s->volume + s->slideStep);
                if (--s->slideLeft == 0)
                    s->volume = s->target;
            }
        }
        // Read once, so that the whole block has one level even if it is changed meanwhile.
        const float level = d->volume;
        if (level != 1.0f)
            for (int i = 0; i < n * 2; ++i)
                mix[size_t(i)] *= level;
        if (!d->backend->Write(mix.data(), n))
            break;
        // This order matters. Committed may release a thread waiting in StepOutputClock, which
        // then reads positions, so the block must already be counted.
        d->written += n;
        d->latency = d->backend->LatencyFrames();
        d->backend->Committed();
    }
    if (!d->stop) {
        // The device went away under us: its streams end and it counts as
        // not initialised until someone initialises it again.
        d->dead = true;
        std::vector<std::shared_ptr<Stream>> streams;
        {
            std::lock_guard<std::mutex> g(d->lock);
            streams = d->streams;
        }
        // The streams keep their handles. They are freed by their owner, or by ShutDevice when the
        // dead device is replaced or freed.
        for (auto& s : streams)
            s->state = ACTIVE_STOPPED;
        InvalidateDeviceList();
        WriteLog("TAudioOutput", LOG_ERROR,
                 QStringLiteral("Output device %1 stopped working; its streams have ended").arg(QString::fromUtf8(d->key)));
    }
}

// The key's prefix, given in DeviceList, picks the backend. For PulseAudio the driver field serves
// as the sink name. An unknown prefix gives null.
std::unique_ptr<OutputBackend> MakeBackend(const BackendDevice& dev)
{
    if (dev.key == kNoSoundKey)
        return CreateNoSoundBackend();
    if (dev.key.startsWith("pulse:"))
        return CreatePulseBackend(dev.driver);
    if (dev.key.startsWith("alsa:"))
        return CreateAlsaBackend();
    if (dev.key.startsWith("sim:"))
        return CreateSimulatedBackend();
    return nullptr;
}

// Callers take the device out of the registry first and must not hold the registry lock. The stop
// flag is set before Interrupt, so that a thread woken by it finds the flag set. The streams are
// freed after the join, when the loop no longer mixes them.
void ShutDevice(const std::shared_ptr<Device>& d)
{
    d->stop = true;
    d->backend->Interrupt();
    if (d->thread.joinable()) {
        // A thread cannot join itself. This happens when code called from the mixing thread, such
        // as a capture function, frees the device; the loop then ends by itself on the stop flag.
        if (d->thread.get_id() == std::this_thread::get_id())
            d->thread.detach();
        else
            d->thread.join();
    }
    std::vector<std::shared_ptr<Stream>> streams;
    {
        std::lock_guard<std::mutex> g(d->lock);
        streams = d->streams;
    }
    for (auto& s : streams)
        FreeStreamObject(s);
}

std::shared_ptr<Device> CurrentDevice()
{
    if (t_current.isEmpty()) {
        SetAudioLastError(AE_INIT);
        return nullptr;
    }
    // The key can outlive its device, for instance when another thread frees it, so it is looked
    // up at every call.
    auto d = FindDevice(t_current);
    if (!d)
        SetAudioLastError(AE_INIT);
    return d;
}

} // namespace

// --- devices ----------------------------------------------------------------

bool GetOutputDeviceInfo(int device, OutputDeviceInfo& info)
{
    const auto list = DeviceList();
    if (device < 0 || device >= list.size())
        return Fail(AE_DEVICE);
    const auto& d = list[device];
    info.name = d.name;
    info.driver = d.driver;
    info.enabled = d.enabled;
    // "No sound" is reported as the default only when it is the sole entry. If other devices exist
    // but all are disabled, DefaultIndex gives 0 and no entry is marked as default.
    info.isDefault = (device == DefaultIndex(list)) && (device > 0 || list.size() == 1);
    info.initialized = FindDevice(d.key) != nullptr;
    return true;
}

// Only the list changes: devices already initialised stay in the registry and keep running.
void SetSimulatedOutputDevices(int count, int defaultDevice, const QList<int>& disabled)
{
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    r.simulated = std::max(-1, count);
    r.simulatedDefault = defaultDevice;
    r.simulatedDisabled = disabled;
    r.listAge.invalidate();
}

int OutputDeviceCount()
{
    return int(DeviceList().size()) - 1;
}

int DefaultOutputDevice()
{
    return DefaultIndex(DeviceList());
}

bool InitOutputDevice(int device)
{
    const auto list = DeviceList();
    // Without any enabled device this becomes 0, so asking for the default then opens "No sound".
    if (device == -1)
        device = DefaultIndex(list);
    if (device < 0 || device >= list.size())
        return Fail(AE_DEVICE);
    const BackendDevice& dev = list[device];
    if (!dev.enabled)
        return Fail(AE_DEVICE);
    auto& r = Reg();
    std::shared_ptr<Device> old;
    {
        std::lock_guard<std::mutex> g(r.lock);
        auto it = r.devices.find(dev.key);
        if (it != r.devices.end()) {
            // A live device is refused, while a dead one is taken out here and replaced.
            if (!it->second->dead)
                return Fail(AE_ALREADY);
            old = it->second;
            r.devices.erase(it);
        }
    }
    // Done after the lock is released, because freeing the old device's streams takes the registry
    // lock again.
    if (old)
        ShutDevice(old);
    auto d = std::make_shared<Device>();
    d->key = dev.key;
    d->backend = MakeBackend(dev);
    if (!d->backend)
        return Fail(AE_DEVICE);
    // Stands for backends that fail without setting a code. A device that does not open was not
    // registered, so it is destroyed on return.
    int code = AE_UNKNOWN;
    if (!d->backend->Open(code))
        return Fail(code);
    RegisterExitHandler();
    {
        std::lock_guard<std::mutex> g(r.lock);
        r.devices[dev.key] = d;
    }
    d->thread = std::thread(MixLoop, d);
    t_current = dev.key;
    return true;
}

bool FreeOutputDevice()
{
    // The thread's key is left in place; later calls find no device under it and fail with
    // AE_INIT. The lookup below does not check dead, so a device that stopped working can be freed
    // as well.
    if (t_current.isEmpty())
        return Fail(AE_INIT);
    auto& r = Reg();
    std::shared_ptr<Device> d;
    {
        std::lock_guard<std::mutex> g(r.lock);
        auto it = r.devices.find(t_current);
        if (it == r.devices.end())
            return Fail(AE_INIT);
        d = it->second;
        r.devices.erase(it);
    }
    ShutDevice(d);
    return true;
}

void FreeAllOutputDevices()
{
    auto& r = Reg();
    std::map<QByteArray, std::shared_ptr<Device>> all;
    {
        std::lock_guard<std::mutex> g(r.lock);
        // Swapping the map out empties the registry in one step, so the devices can be shut
        // without holding the lock.
        all.swap(r.devices);
    }
    for (auto& it : all)
        ShutDevice(it.second);
    // Clears this thread's choice only. Other threads keep their keys, which no longer match a
    // device.
    t_current.clear();
}

int GetCurrentOutputDevice()
{
    if (t_current.isEmpty() || !FindDevice(t_current)) {
        SetAudioLastError(AE_INIT);
        return -1;
    }
    // An initialised device can be missing from a newer list, for instance after the simulated
    // devices change; the answer is then -1 as well.
    const int i = IndexOfKey(DeviceList(), t_current);
    if (i < 0)
        SetAudioLastError(AE_INIT);
    return i;
}

bool SetCurrentOutputDevice(int device)
{
    const auto list = DeviceList();
    if (device < 0 || device >= list.size())
        return Fail(AE_DEVICE);
    if (!FindDevice(list[device].key))
        return Fail(AE_INIT);
    t_current = list[device].key;
    return true;
}

float GetOutputDeviceVolume()
{
    auto d = CurrentDevice();
    return d ? d->volume.load() : -1.0f;
}

bool SetOutputDeviceVolume(float volume)
{
    // The negated test refuses NaN as well as values outside 0..1.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return Fail(AE_ILLPARAM);
    auto d = CurrentDevice();
    if (!d)
        return false;
    d->volume = volume;
    return true;
}

// --- streams ----------------------------------------------------------------

OutHandle CreateOutputStream(std::shared_ptr<OutputSource> source, unsigned flags)
{
    if (!source)
        return Fail(AE_ILLPARAM), 0;
    auto d = CurrentDevice();
    if (!d)
        return 0;
    auto s = std::make_shared<Stream>();
    s->device = d;
    s->source = std::move(source);
    s->flags = flags;
    // A first point, so that the position can be answered before any block has been mixed.
    s->checkpoints.emplace_back(d->written.load(), s->source->PositionBytes());
    s->length = s->source->LengthBytes();
    auto& r = Reg();
    {
        std::lock_guard<std::mutex> g(r.lock);
        // The handle is set before the device sees the stream, since freeing the stream looks it
        // up by handle.
        s->handle = r.nextHandle++;
        r.streams[s->handle] = s;
    }
    {
        std::lock_guard<std::mutex> g(d->lock);
        d->streams.push_back(s);
    }
    return s->handle;
}

bool OutputStreamFree(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    FreeStreamObject(s);
    return true;
}

bool OutputStreamPlay(OutHandle h, bool restart)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    auto d = s->device.lock();
    if (!d || d->dead)
        return Fail(AE_INIT);
    if (restart) {
        int code = 0;
        // Held through the seek so that the mixing thread cannot pull from the source while it
        // moves.
        std::lock_guard<std::mutex> g(s->pullLock);
        if (!s->source->SeekBytes(0, code))
            return Fail(code ? code : AE_POSITION);
        std::lock_guard<std::mutex> pg(s->posLock);
        s->checkpoints.clear();
        // The new start counts from the next frame to be written. Until the device has played out
        // what it holds, OutputStreamPosition answers with this point's byte position.
        s->checkpoints.emplace_back(d->written.load(), s->source->PositionBytes());
        s->endFrame = -1;
        s->peaks.clear();
    } else {
        // If the tail is still being heard, endFrame stays and the stream ends as it would have.
        std::lock_guard<std::mutex> pg(s->posLock);
        if (s->endFrame >= 0 && d->Heard() >= s->endFrame) {
            // Played to its end before: a new start finds the end again at once.
            s->endFrame = -1;
        }
    }
    s->state = ACTIVE_PLAYING;
    return true;
}

bool OutputStreamPause(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    if (s->state == ACTIVE_STOPPED)
        return Fail(AE_NOTPLAYING);
    // The mixing loop skips the stream from its next block on; what the backend already holds is
    // still heard.
    s->state = ACTIVE_PAUSED;
    return true;
}

bool OutputStreamStop(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    // The source is not moved, so a later play without restart goes on from where pulling stopped.
    s->state = ACTIVE_STOPPED;
    if (s->flags & OUTSTREAM_AUTOFREE)
        FreeStreamObject(s);
    return true;
}

int OutputStreamActive(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return ACTIVE_STOPPED;
    auto d = s->device.lock();
    if (!d || d->dead)
        return ACTIVE_STOPPED;
    // Settled here too, so a caller learns of the end without waiting for the mixing thread. This
    // may free an OUTSTREAM_AUTOFREE stream, after which its handle is unknown.
    SettleEnd(s, d->Heard());
    const int st = s->state;
    if (st == ACTIVE_PLAYING && s->stalled)
        return ACTIVE_STALLED;
    return st;
}

bool OutputStreamSetVolume(OutHandle h, float volume)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    if (!std::isfinite(volume))
        return Fail(AE_ILLPARAM);
    volume = std::clamp(volume, 0.0f, 1.0f);
    std::lock_guard<std::mutex> g(s->volLock);
    s->volume = s->target = volume;
    s->slideLeft = 0;
    return true;
}

bool OutputStreamSlideVolume(OutHandle h, float volume, int ms)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    if (!std::isfinite(volume) || ms < 0)
        return Fail(AE_ILLPARAM);
    volume = std::clamp(volume, 0.0f, 1.0f);
    std::lock_guard<std::mutex> g(s->volLock);
    // 500 ms are 22,050 frames. The product is taken in 64 bits, because a long slide in
    // milliseconds times 44,100 would overflow an int.
    const int64_t frames = int64_t(ms) * kOutputRate / 1000;
    s->target = volume;
    if (frames <= 0) {
        s->volume = volume;
        s->slideLeft = 0;
    } else {
        s->slideLeft = frames;
        // The slide starts from the present volume, so a new one replaces a running one without a
        // jump. From 1 to 0 over 22,050 frames, each step is -1/22,050.
        s->slideStep = (double(volume) - double(s->volume)) / double(frames);
    }
    return true;
}

float OutputStreamGetVolume(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return -1.0f;
    std::lock_guard<std::mutex> g(s->volLock);
    return s->volume;
}

bool OutputStreamIsSliding(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    std::lock_guard<std::mutex> g(s->volLock);
    return s->slideLeft > 0;
}

// Finds the two checkpoints around the heard frame and interpolates. Between (4410, 17640) and
// (4851, 19404), frame 4,630 lies 220/441 of the way, which gives byte 18,520.
int64_t OutputStreamPosition(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return -1;
    auto d = s->device.lock();
    // Without a device everything written counts as heard, so the last checkpoint answers.
    const int64_t heard = d ? d->Heard() : INT64_MAX;
    std::lock_guard<std::mutex> g(s->posLock);
    const auto& cp = s->checkpoints;
    if (cp.empty())
        return 0;
    if (heard <= cp.front().first)
        return cp.front().second;
    for (size_t i = 1; i < cp.size(); ++i) {
        if (heard <= cp[i].first) {
            const auto& a = cp[i - 1];
            const auto& b = cp[i];
            if (b.first == a.first)
                return b.second;
            const double t = double(heard - a.first) / double(b.first - a.first);
            return a.second + int64_t(std::llround(t * double(b.second - a.second)));
        }
    }
    return cp.back().second;
}

bool OutputStreamSetPosition(OutHandle h, int64_t bytes)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    auto d = s->device.lock();
    int code = 0;
    std::lock_guard<std::mutex> g(s->pullLock);
    if (!s->source->SeekBytes(bytes, code))
        return Fail(code ? code : AE_POSITION);
    s->length = s->source->LengthBytes();
    std::lock_guard<std::mutex> pg(s->posLock);
    s->checkpoints.clear();
    // As in a restart, the new position holds from the next frame written. Clearing endFrame below
    // lets a stream that had reached its end be pulled again.
    s->checkpoints.emplace_back(d ? d->written.load() : 0, s->source->PositionBytes());
    s->endFrame = -1;
    return true;
}

int64_t OutputStreamLength(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return -1;
    const int64_t len = s->length;
    if (len < 0)
        SetAudioLastError(AE_NODATA);
    return len;
}

double OutputStreamBytesToSeconds(OutHandle h, int64_t bytes)
{
    auto s = FindStream(h);
    if (!s)
        return -1;
    if (bytes < 0) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    return s->source->BytesToSeconds(bytes);
}

int64_t OutputStreamSecondsToBytes(OutHandle h, double seconds)
{
    auto s = FindStream(h);
    if (!s)
        return -1;
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        SetAudioLastError(AE_ILLPARAM);
        return -1;
    }
    return s->source->SecondsToBytes(seconds);
}

uint32_t OutputStreamLevel(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return 0xFFFFFFFFu;
    // Asking through OutputStreamActive means that a stalled stream, or one whose end has just
    // been heard, also counts as not playing.
    if (OutputStreamActive(h) != ACTIVE_PLAYING) {
        SetAudioLastError(AE_NOTPLAYING);
        return 0xFFFFFFFFu;
    }
    auto d = s->device.lock();
    const int64_t heard = d ? d->Heard() : 0;
    float l = 0, r = 0;
    {
        std::lock_guard<std::mutex> g(s->posLock);
        for (const auto& p : s->peaks) {
            // Blocks are judged by their last frame. With 10,000 frames heard, ends from 9,119 to
            // 10,441 count; the extra block at the top is the one being heard now.
            if (p.endFrame > heard - kLevelWindowFrames && p.endFrame <= heard + kBlockFrames) {
                l = std::max(l, p.left);
                r = std::max(r, p.right);
            }
        }
    }
    // Capped at full scale, so that 32,768 still fits in 16 bits; both channels at full scale give
    // 0x80008000.
    const auto scale = [](float v) { return uint32_t(std::lround(std::min(v, 1.0f) * 32768.0f)); };
    return scale(l) | (scale(r) << 16);
}

bool OutputStreamRecentFrames(OutHandle h, float* out, int frames)
{
    auto s = FindStream(h);
    if (!s)
        return false;
    if (frames <= 0 || frames > kRecentFrames || !out)
        return Fail(AE_ILLPARAM);
    auto d = s->device.lock();
    const int64_t heard = d ? d->Heard() : 0;
    std::lock_guard<std::mutex> g(s->posLock);
    // Ends at the newest frame that is both heard and recorded. With 10,000 heard, 12,205 recorded
    // and 1,024 asked for, frames 8,976 to 9,999 are copied.
    const int64_t end = std::min(heard, s->recentEnd);
    for (int i = 0; i < frames; ++i) {
        const int64_t f = end - frames + i;
        // Frames before the device started, or already overwritten in the ring, read as silence.
        // With recentEnd at 20,000, everything below 3,616 is gone.
        if (f < 0 || f < s->recentEnd - kRecentFrames) {
            out[size_t(i) * 2] = out[size_t(i) * 2 + 1] = 0.0f;
            continue;
        }
        const size_t at = size_t(f % kRecentFrames) * 2;
        out[size_t(i) * 2] = s->recent[at];
        out[size_t(i) * 2 + 1] = s->recent[at + 1];
    }
    return true;
}

int OutputStreamDevice(OutHandle h)
{
    auto s = FindStream(h);
    if (!s)
        return -1;
    auto d = s->device.lock();
    if (!d)
        return -1;
    // Looked up by key at every call, since the index can change with the list; -1 when the device
    // is no longer listed.
    return IndexOfKey(DeviceList(), d->key);
}

std::shared_ptr<OutputSource> OutputStreamSource(OutHandle h)
{
    auto s = FindStream(h);
    // The source stays shared with the mixing thread, which may be pulling from it at the same
    // moment.
    return s ? s->source : nullptr;
}

} // namespace mmkaudio
