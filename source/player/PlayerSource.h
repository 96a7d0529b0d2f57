#pragma once
// What an output of the player plays: the decoding chain of one title
// (file -> 44,100 Hz stereo mixer -> tempo stream when asked for -> effect
// stage), read as float frames by the mixing thread of the output device.
// Positions and lengths are those of the mixer (the tempo and effect stages
// pass them through), in bytes of 44,100 Hz stereo float.
#include "core/audio/decode/AudioDsp.h"
#include "core/audio/output/AudioOutput.h"

class TPlayerSource : public mmkaudio::OutputSource {
public:
    TPlayerSource(std::unique_ptr<mmkaudio::TAudioStream> top, mmkaudio::TTempoStream* tempo,
                  mmkaudio::TEffectStream* effects);

    int Pull(float* out, int frames) override;
    bool Ended() const override;
    int64_t PositionBytes() const override;
    int64_t LengthBytes() const override;
    bool SeekBytes(int64_t bytes, int& code) override;
    double BytesToSeconds(int64_t bytes) const override;
    int64_t SecondsToBytes(double seconds) const override;

    // Stages of the chain (nullptr when absent); they live as long as this.
    mmkaudio::TTempoStream* Tempo() const { return m_tempo; }
    mmkaudio::TEffectStream* Effects() const { return m_effects; }

private:
    std::unique_ptr<mmkaudio::TAudioStream> m_top;
    mmkaudio::TTempoStream* m_tempo;
    mmkaudio::TEffectStream* m_effects;
    bool m_failed = false;
};
