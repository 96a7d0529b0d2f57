#pragma once
// The output clock: the time base of the "No sound" device and of the
// player's delayed stops.
//
//   Real     - "No sound" consumes audio in real time.
//   Fast     - "No sound" consumes audio as fast as its streams deliver it; the
//              clock reads the time of the audio consumed so far.
//   Stepped  - time moves only when StepOutputClock is called; "No sound" has
//              consumed exactly up to the clock when the step returns, and the
//              step listeners (the player's delayed stops) have run.
#include <cstdint>
#include <functional>

namespace mmkaudio {

enum class TOutputClockMode { Real, Fast, Stepped };

void SetOutputClockMode(TOutputClockMode mode);
TOutputClockMode OutputClockMode();
// Milliseconds since the clock started (fractional for audio frames).
double OutputClockNowMs();
// Stepped mode only: advances by ms (whole 44,100 Hz frames), lets "No
// sound" consume up to the new time and then runs the step listeners on the
// calling thread. Ignored in other modes.
void StepOutputClock(double ms);

// Called after each step, on the stepping thread. Returns an id for removal.
int AddOutputClockStepListener(std::function<void()> listener);
void RemoveOutputClockStepListener(int id);

// --- internal, for the "No sound" device --------------------------------------
constexpr int kOutputRate = 44100;
// Its mixing thread announces itself while it runs; the answer is the frame
// count its consumption continues from.
int64_t NoSoundSetRunning(bool running);
// Stepped mode: blocks until the clock allows more than `consumed` frames or
// `stop` is set, and returns the frames allowed. Other modes return at once
// with INT64_MAX.
int64_t NoSoundWaitAllowed(int64_t consumed, const std::function<bool()>& stop);
void NoSoundReportConsumed(int64_t consumed);
// Wakes a waiting "No sound" thread (to see its stop flag).
void NoSoundWake();
} // namespace mmkaudio
