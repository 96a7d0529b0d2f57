// The output side of the audio layer on "No sound": devices, codes, stream
// states, volume slides, heard positions, levels and the clock modes.
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

using namespace mmkaudio;

namespace {

// A constant signal of a given length, in 44,100 Hz stereo float bytes.
class TDcSource : public OutputSource {
public:
    TDcSource(float value, int64_t frames, bool stallAtEnd = false) : m_value(value), m_frames(frames), m_stall(stallAtEnd) {}
    // Returns fewer frames than asked for near the end and 0 once the signal is used up; the rest
    // of the buffer is left untouched. With 441 frames in all, a first request for 512 yields 441.
    int Pull(float* out, int frames) override
    {
        const int n = int(std::min<int64_t>(frames, m_frames - m_pos));
        for (int i = 0; i < n * 2; ++i)
            out[i] = m_value;
        m_pos += n;
        return n;
    }
    // A stalling source never reports its end, so a Pull of 0 frames then means "no data yet"
    // rather than "finished". RestartStopAndStall relies on this difference.
    bool Ended() const override { return !m_stall && m_pos >= m_frames; }
    // Positions are in bytes, eight to a frame: two channels of four-byte floats.
    int64_t PositionBytes() const override { return m_pos * 8; }
    int64_t LengthBytes() const override { return m_frames * 8; }
    bool SeekBytes(int64_t bytes, int& code) override
    {
        // The end itself is a legal target: with 44100 frames, byte 352800 is accepted and 352808
        // is refused. An offset inside a frame is rounded down to the start of that frame.
        if (bytes < 0 || bytes > m_frames * 8) {
            code = AE_POSITION;
            return false;
        }
        m_pos = bytes / 8;
        return true;
    }
    double BytesToSeconds(int64_t bytes) const override { return double(bytes) / 8 / 44100; }
    // The cast comes before the multiplication, so the result always falls on a frame boundary:
    // 0.5 s gives 22050 frames, or 176400 bytes.
    int64_t SecondsToBytes(double s) const override { return int64_t(s * 44100) * 8; }

private:
    float m_value;
    int64_t m_frames;
    int64_t m_pos = 0;
    bool m_stall;
};

// Runs each test on "No sound" alone with a clock that moves only through StepOutputClock, and
// keeps the output in m_captured. Tests can therefore name a moment in milliseconds and check the
// exact sample there. The two tests of the other clock modes switch the mode before they
// initialise the device.
class OutputLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSimulatedOutputDevices(0);
        SetOutputClockMode(TOutputClockMode::Stepped);
        SetNoSoundCapture([this](const float* f, int n) {
            // The output may deliver from another thread than the one that calls At, so both sides
            // take the lock.
            std::lock_guard<std::mutex> g(m_lock);
            m_captured.insert(m_captured.end(), f, f + size_t(n) * 2);
        });
    }
    void TearDown() override
    {
        // The capture callback holds a pointer to this fixture, so it is removed before the
        // devices are freed and the fixture goes away.
        SetNoSoundCapture({});
        FreeAllOutputDevices();
    }
    // Gives the left sample at a time counted from the start of the capture: 300 ms is frame
    // 13230, index 26460. A time beyond the capture gives NAN, which fails every EXPECT_NEAR
    // instead of passing as silence.
    float At(double ms)
    {
        std::lock_guard<std::mutex> g(m_lock);
        const size_t i = size_t(std::llround(ms * 44.1)) * 2;
        return i < m_captured.size() ? m_captured[i] : NAN;
    }
    void ClearCapture()
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_captured.clear();
    }
    std::mutex m_lock;
    std::vector<float> m_captured;
};

} // namespace

TEST_F(OutputLayer, DevicesAndTheirCodes)
{
    OutputDeviceInfo info;
    ASSERT_TRUE(GetOutputDeviceInfo(0, info));
    EXPECT_EQ(info.name, QByteArray("No sound"));
    EXPECT_TRUE(info.enabled);
    EXPECT_TRUE(info.isDefault);
    EXPECT_FALSE(info.initialized);
    EXPECT_EQ(OutputDeviceCount(), 0);

    // These cases must run before the first InitOutputDevice below, since several of them expect
    // that no device is initialised.
    struct Case {
        const char* what;
        std::function<bool()> call;
        int code;
    } cases[] = {
        {"info past the last device", [&] { return GetOutputDeviceInfo(1, info); }, AE_DEVICE},
        {"info of a negative device", [&] { return GetOutputDeviceInfo(-3, info); }, AE_DEVICE},
        {"stream without a device", [] { return CreateOutputStream(std::make_shared<TDcSource>(0.1f, 100), 0) != 0; }, AE_INIT},
        {"free without a device", [] { return FreeOutputDevice(); }, AE_INIT},
        {"select an uninitialised device", [] { return SetCurrentOutputDevice(0); }, AE_INIT},
        {"init an illegal device", [] { return InitOutputDevice(5); }, AE_DEVICE},
        {"volume without a device", [] { return SetOutputDeviceVolume(0.5f); }, AE_INIT},
        {"play an unknown handle", [] { return OutputStreamPlay(4711, false); }, AE_HANDLE},
        {"free an unknown handle", [] { return OutputStreamFree(4711); }, AE_HANDLE},
    };
    for (const auto& c : cases) {
        // Several cases share a code, so it is cleared before each call; otherwise a call that
        // sets no code could pass on the one left by its predecessor.
        SetAudioLastError(0);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(AudioLastError(), c.code) << c.what;
    }
    ASSERT_TRUE(InitOutputDevice(-1)) << "-1 is No sound when there is nothing else";
    EXPECT_EQ(GetCurrentOutputDevice(), 0);
    ASSERT_TRUE(GetOutputDeviceInfo(0, info));
    EXPECT_TRUE(info.initialized);
    // A second initialisation is refused, not counted, so the single FreeOutputDevice below is
    // enough to release the device.
    EXPECT_FALSE(InitOutputDevice(0));
    EXPECT_EQ(AudioLastError(), AE_ALREADY);
    EXPECT_FALSE(SetOutputDeviceVolume(1.5f));
    EXPECT_EQ(AudioLastError(), AE_ILLPARAM);
    EXPECT_TRUE(FreeOutputDevice());
    EXPECT_EQ(GetCurrentOutputDevice(), -1);
}

TEST_F(OutputLayer, TheCurrentDeviceBelongsToEachThread)
{
    ASSERT_TRUE(InitOutputDevice(0));
    // The start values differ from the expected ones, so a thread that did not run its checks
    // would be noticed.
    int other = 0, code = 0;
    bool selected = false;
    std::thread t([&] {
        // A new thread has no current device although the main thread has initialised one. It may
        // select that device without initialising it again, because only the selection is kept per
        // thread.
        other = GetCurrentOutputDevice();
        code = AudioLastError();
        selected = SetCurrentOutputDevice(0) && GetCurrentOutputDevice() == 0;
    });
    // The lambda writes to locals by reference, so they may be read only after the join.
    t.join();
    EXPECT_EQ(other, -1);
    EXPECT_EQ(code, AE_INIT);
    EXPECT_TRUE(selected);
}

TEST_F(OutputLayer, StatesPositionsAndTheEnd)
{
    ASSERT_TRUE(InitOutputDevice(0));
    const OutHandle h = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 44100), OUTSTREAM_AUTOFREE);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_STOPPED);
    ASSERT_TRUE(OutputStreamPlay(h, false));
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_PLAYING);
    StepOutputClock(250);
    // 250 ms are 11025 frames, or 88200 bytes. Multiplying by 441 before dividing by 10 keeps the
    // sum in exact integers.
    EXPECT_EQ(OutputStreamPosition(h), 250LL * 441 / 10 * 8);
    ASSERT_TRUE(OutputStreamPause(h));
    // The clock and the capture run on while the stream is paused, so 300 ms lies 50 ms into the
    // pause and must be silent, with the position unchanged.
    StepOutputClock(100);
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_PAUSED);
    EXPECT_EQ(OutputStreamPosition(h), 250LL * 441 / 10 * 8);
    EXPECT_NEAR(At(300), 0.0f, 1e-9f) << "paused: silent at once";
    // Byte 176400 is the middle of the one-second source. That leaves 500 ms, so the step of 600
    // ms below passes the end.
    ASSERT_TRUE(OutputStreamSetPosition(h, 44100LL * 4));
    EXPECT_EQ(OutputStreamPosition(h), 44100LL * 4);
    EXPECT_FALSE(OutputStreamSetPosition(h, 44100LL * 8 + 8));
    EXPECT_EQ(AudioLastError(), AE_POSITION);
    ASSERT_TRUE(OutputStreamPlay(h, false));
    StepOutputClock(600);
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_STOPPED) << "ended";
    // Reads the code left by the OutputStreamActive call just above, so no other audio call may
    // come between them. "Stopped" together with AE_HANDLE means that the handle itself is gone.
    EXPECT_EQ(AudioLastError(), AE_HANDLE) << "and freed itself";
    EXPECT_EQ(OutputStreamPosition(h), -1);
}

TEST_F(OutputLayer, RestartStopAndStall)
{
    ASSERT_TRUE(InitOutputDevice(0));
    // The 4410 frames last 100 ms, so the first step runs past the end. Without OUTSTREAM_AUTOFREE
    // the handle survives that and can be played again.
    const OutHandle h = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 4410), 0);
    ASSERT_TRUE(OutputStreamPlay(h, false));
    StepOutputClock(200);
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_STOPPED);
    // With true, play begins at the start again; the source stands at its end here and would
    // otherwise have nothing left to give.
    ASSERT_TRUE(OutputStreamPlay(h, true));
    EXPECT_EQ(OutputStreamPosition(h), 0);
    StepOutputClock(50);
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_PLAYING);
    ASSERT_TRUE(OutputStreamStop(h));
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_STOPPED);
    EXPECT_TRUE(OutputStreamFree(h));
    EXPECT_FALSE(OutputStreamFree(h));

    // Only 10 ms of data, and a source that does not report its end.
    const OutHandle s = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 441, true), 0);
    ASSERT_TRUE(OutputStreamPlay(s, false));
    StepOutputClock(50);
    EXPECT_EQ(OutputStreamActive(s), ACTIVE_STALLED) << "no data, not ended";
}

TEST_F(OutputLayer, VolumeSlidesAndTheDeviceLevel)
{
    ASSERT_TRUE(InitOutputDevice(0));
    const OutHandle a = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 441000), 0);
    const OutHandle b = CreateOutputStream(std::make_shared<TDcSource>(0.25f, 441000), 0);
    ASSERT_TRUE(OutputStreamSetVolume(a, 0.0f));
    // The slide follows the output clock. Stream a adds 0.5 times its volume to the constant 0.25
    // of b: 0.25 at the start, 0.25 + 0.25 = 0.5 half way, and 0.5 + 0.25 = 0.75 once the slide is
    // over.
    ASSERT_TRUE(OutputStreamSlideVolume(a, 1.0f, 1000));
    EXPECT_TRUE(OutputStreamIsSliding(a));
    ASSERT_TRUE(OutputStreamPlay(a, false));
    ASSERT_TRUE(OutputStreamPlay(b, false));
    StepOutputClock(1200);
    EXPECT_NEAR(At(0), 0.25f, 1e-3f);
    EXPECT_NEAR(At(500), 0.5f, 1e-3f);
    EXPECT_NEAR(At(1100), 0.75f, 1e-6f);
    EXPECT_FALSE(OutputStreamIsSliding(a));
    EXPECT_FLOAT_EQ(OutputStreamGetVolume(a), 1.0f);
    ASSERT_TRUE(SetOutputDeviceVolume(0.5f));
    EXPECT_FLOAT_EQ(GetOutputDeviceVolume(), 0.5f);
    StepOutputClock(100);
    // 1250 ms lies 50 ms into the second step, after the device volume was halved: 0.75 * 0.5 =
    // 0.375.
    EXPECT_NEAR(At(1250), 0.375f, 1e-6f) << "the device level scales the sum";
    EXPECT_FALSE(OutputStreamSetVolume(a, NAN));
    EXPECT_EQ(AudioLastError(), AE_ILLPARAM);
}

TEST_F(OutputLayer, LevelIsThePeakBeforeVolume)
{
    ASSERT_TRUE(InitOutputDevice(0));
    const OutHandle h = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 441000), 0);
    OutputStreamSetVolume(h, 0.1f);
    OutputStreamPlay(h, false);
    StepOutputClock(100);
    const uint32_t level = OutputStreamLevel(h);
    // Each 16-bit half holds the peak of one channel, with 32768 for full scale: 0.5 gives 16384.
    // Had the volume of 0.1 been applied first, it would be about 1638.
    EXPECT_EQ(level & 0xFFFF, 16384u);
    EXPECT_EQ(level >> 16, 16384u);
    OutputStreamPause(h);
    // All bits set is the error value, so a caller must test for it before splitting the result
    // into two channels.
    EXPECT_EQ(OutputStreamLevel(h), 0xFFFFFFFFu);
    EXPECT_EQ(AudioLastError(), AE_NOTPLAYING);
}

TEST_F(OutputLayer, FastClockRunsAheadOfRealTime)
{
    SetOutputClockMode(TOutputClockMode::Fast);
    ASSERT_TRUE(InitOutputDevice(0));
    const OutHandle h = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 44100 * 20), 0);
    OutputStreamPlay(h, false);
    QElapsedTimer t;
    t.start();
    // The limit of 120 s turns a clock that stands still into a failed test instead of an endless
    // loop.
    while (OutputStreamActive(h) == ACTIVE_PLAYING && t.elapsed() < 120000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(OutputStreamActive(h), ACTIVE_STOPPED);
    // Twenty seconds of sound in less real time, however loaded the machine.
    EXPECT_LT(t.elapsed(), 20000);
    // The output clock counts milliseconds of sound, so it must have reached the full twenty
    // seconds although less real time went by.
    EXPECT_GE(OutputClockNowMs(), 20000.0);
}

TEST_F(OutputLayer, RealClockKeepsTime)
{
    SetOutputClockMode(TOutputClockMode::Real);
    ASSERT_TRUE(InitOutputDevice(0));
    const OutHandle h = CreateOutputStream(std::make_shared<TDcSource>(0.5f, 44100 * 20), 0);
    QElapsedTimer t;
    OutputStreamPlay(h, false);
    t.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Bytes to frames to milliseconds: 141120 bytes are 17640 frames, or 400 ms.
    const double heard = double(OutputStreamPosition(h)) / 8 / 44.1;
    // Compared with the measured time and not with 400, since a sleep may last longer than asked.
    EXPECT_NEAR(heard, double(t.elapsed()), 60.0);
}
