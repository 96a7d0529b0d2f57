/*
 * Forwards an output's reads, seeks and position queries to the top stream of a title's chain. A
 * read error sets m_failed, after which Pull yields 0 frames and Ended is true until a seek
 * succeeds.
 */
#include "player/PlayerSource.h"

// Only top is owned here; tempo and effects are plain pointers for the accessors.
TPlayerSource::TPlayerSource(std::unique_ptr<mmkaudio::TAudioStream> top, mmkaudio::TTempoStream* tempo,
                             mmkaudio::TEffectStream* effects)
    : m_top(std::move(top)), m_tempo(tempo), m_effects(effects)
{
}

int TPlayerSource::Pull(float* out, int frames)
{
    if (m_failed)
        return 0;
    const qint64 got = m_top->ReadFloatFrames(out, frames);
    if (got < 0) {
        // A read error ends the title like its end.
        m_failed = true;
        return 0;
    }
    return int(got);
}

bool TPlayerSource::Ended() const
{
    return m_failed || m_top->HasEnded();
}

int64_t TPlayerSource::PositionBytes() const
{
    return m_top->GetPosition();
}

int64_t TPlayerSource::LengthBytes() const
{
    return m_top->GetLength();
}

bool TPlayerSource::SeekBytes(int64_t bytes, int& code)
{
    // A failed seek leaves m_failed unchanged, and code is written only in that case.
    if (!m_top->SetPosition(bytes)) {
        code = mmkaudio::AudioLastError();
        return false;
    }
    m_failed = false;
    return true;
}

double TPlayerSource::BytesToSeconds(int64_t bytes) const
{
    return m_top->BytesToSeconds(bytes);
}

int64_t TPlayerSource::SecondsToBytes(double seconds) const
{
    return m_top->SecondsToBytes(seconds);
}
