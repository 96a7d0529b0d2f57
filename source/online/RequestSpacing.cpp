/*
 * Keeps a minimum gap between requests of threads that share one spacing object. WaitForTurn
 * claims a turn by recording its time, and the mark and push-back calls move that time later,
 * which also delays threads already waiting. The mutex guards the time and the flag that says
 * whether it counts.
 */
#include "online/RequestSpacing.h"

#include "core/ProgramState.h"

#include <algorithm>
#include <thread>

bool TRequestSpacing::WaitForTurn(int gapMs, const std::atomic<bool>& cancelled)
{
    const auto gap = std::chrono::milliseconds(std::max(0, gapMs));
    for (;;) {
        if (cancelled.load() || IsApplicationTerminating())
            return false;
        Clock::duration wait{};
        {
            std::lock_guard<std::mutex> g(m_lock);
            const Clock::time_point now = this->now();
            if (!m_any || now >= m_last + gap) {
                // Test and record in one step: of several threads whose turn
                // comes at the same moment exactly one goes.
                m_last = std::max(m_last, now);
                m_any = true;
                return true;
            }
            // With a gap of 1050 ms and the last mark 800 ms ago, 250 ms remain.
            wait = m_last + gap - now;
        }
        // Sleeping at most 10 ms at a time, outside the lock, lets the loop notice cancellation
        // and a moved mark soon.
        const Clock::duration step = std::min<Clock::duration>(wait, std::chrono::milliseconds(10));
        if (Sleep)
            Sleep(step);
        else
            std::this_thread::sleep_for(step);
    }
}

void TRequestSpacing::MarkRequest()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_last = std::max(m_any ? m_last : Clock::time_point{}, now());
    m_any = true;
}

void TRequestSpacing::MarkAnswer() { MarkRequest(); }

void TRequestSpacing::PushBack(int ms)
{
    std::lock_guard<std::mutex> g(m_lock);
    // The mark may lie in the future; the next turn then comes ms plus the caller's gap from now.
    const Clock::time_point pushed = now() + std::chrono::milliseconds(ms);
    m_last = m_any ? std::max(m_last, pushed) : pushed;
    m_any = true;
}

void TRequestSpacing::Reset()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_last = {};
    m_any = false;
}

TRequestSpacing::Clock::time_point TRequestSpacing::LastStart()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_last;
}

TRequestSpacing& TRequestSpacing::MusicBrainz()
{
    static TRequestSpacing spacing;
    return spacing;
}

TRequestSpacing& TRequestSpacing::Discogs()
{
    static TRequestSpacing spacing;
    return spacing;
}
