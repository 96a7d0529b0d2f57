#pragma once
// Process-wide pacing of the requests to one web service: every request of
// every thread starts at least a given time after the answer to the previous
// one (after its start while no answer has come yet). Counted from the
// answer, the gap holds at the server however long a request took to get
// there or to be answered. A waiting thread holds no lock while it sleeps,
// so other threads, a cancel and the main thread are never blocked behind it.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class TRequestSpacing {
public:
    using Clock = std::chrono::steady_clock;

    // Waits until at least gapMs have passed since the last answer (or the
    // last start, or the time a failure pushed it to, whichever is latest),
    // then records now as the start of this request. False, without
    // recording anything, when cancelled is set (it is tested every 10 ms)
    // or the application terminates.
    bool WaitForTurn(int gapMs, const std::atomic<bool>& cancelled);
    // Records now as the start of a request (no waiting).
    void MarkRequest();
    // The answer to a request (or its failure) came now: the next turn
    // counts from here. Every client calls it once its request has ended.
    void MarkAnswer();
    // Keeps the next request from starting before now + ms (a failed request
    // makes the service wait a little longer).
    void PushBack(int ms);
    // Forgets all history (tests).
    void Reset();
    // When the last request began or was answered, whichever came later
    // (the epoch of the clock before any).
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
