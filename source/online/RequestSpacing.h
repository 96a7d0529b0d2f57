#pragma once
// Process-wide pacing of the requests to one web service: every request of
// every thread starts at least a given time after the start of the previous
// one. A waiting thread holds no lock while it sleeps, so other threads, a
// cancel and the main thread are never blocked behind it.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class TRequestSpacing {
public:
    using Clock = std::chrono::steady_clock;

    // What the service sees is when a request arrives; the work between the
    // turn and the connection differs by a few ms from request to request,
    // so every turn comes this much later than the gap alone would say.
    static constexpr int MarginMs = 10;

    // Waits until at least gapMs have passed since the last request began (or
    // since the time a failure pushed it to), then records now as the start
    // of this request. False, without recording anything, when cancelled is
    // set (it is tested every 10 ms) or the application terminates.
    bool WaitForTurn(int gapMs, const std::atomic<bool>& cancelled);
    // Records now as the start of a request (no waiting).
    void MarkRequest();
    // Keeps the next request from starting before now + ms (a failed request
    // makes the service wait a little longer).
    void PushBack(int ms);
    // Forgets all history (tests).
    void Reset();
    // When the last request began (the epoch of the clock before any).
    Clock::time_point LastStart();

    // The clock and the sleep the waits use; empty: the steady clock and a
    // real sleep. Tests put a clock of their own here whose sleep moves it,
    // so that a gap of seconds is checked without waiting for it.
    std::function<Clock::time_point()> Now;
    std::function<void(Clock::duration)> Sleep;

    // The spacing of all MusicBrainz requests (and Cover Art Archive look-ups)
    // and the one of all Discogs requests.
    static TRequestSpacing& MusicBrainz();
    static TRequestSpacing& Discogs();

private:
    Clock::time_point now() const { return Now ? Now() : Clock::now(); }

    std::mutex m_lock;
    Clock::time_point m_last{};
    bool m_any = false;
};
