#pragma once
// ReplayGain 1.0 loudness analysis: equal-loudness filtering, 50-ms RMS blocks
// and the 95th-percentile level against the 89-dB pink-noise reference.
//
// One object holds the whole state of one analysis (filters, the current
// title's histogram and the album's), so several objects may run on different
// threads at the same time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace loudprobe {

struct TFilterCoefficients;

// What GetTitleGain and GetAlbumGain return when not a single complete block
// was analysed (the value the published algorithm uses).
constexpr double GAIN_NOT_ENOUGH_SAMPLES = -24601.0;

constexpr int kGainHistogramSize = 120 * 100; // 0.01-dB steps up to 120 dB

// Counts of 50-ms blocks per 0.01-dB level.
using TGainHistogram = std::vector<std::uint32_t>;

// The level that 95 % of the blocks stay below, as a gain against the
// reference; GAIN_NOT_ENOUGH_SAMPLES for an empty histogram.
double GainFromHistogram(const TGainHistogram& histogram);

class TGainAnalysis {
public:
    TGainAnalysis();

    // Selects the filters for a sample rate and clears everything, the album
    // included. False for a rate outside the published table (8,000 to
    // 48,000 Hz); the object then refuses samples until a good rate is set.
    bool InitGainAnalysis(long sampleRate);
    // Feeds `frames` frames of one or two channels in the 16-bit range (a
    // full-scale sample is +-32767). Mono passes only `left`. False for bad
    // arguments or an object without a rate.
    bool AnalyzeSamples(const double* left, const double* right, std::size_t frames, int channels);
    // The gain of everything since the last call (or since the start), in dB;
    // resets the filters, drops a trailing partial block and adds the title's
    // blocks to the album.
    double GetTitleGain();
    // The same as GetTitleGain, also handing out the title's histogram, so
    // that the album of several analysis objects can be summed elsewhere.
    double TakeTitle(TGainHistogram& titleHistogram);
    // The gain over every title finished since InitGainAnalysis.
    double GetAlbumGain() const;

    const TGainHistogram& AlbumHistogram() const { return m_album; }
    long SampleRate() const { return m_rate; }

private:
    // One channel's signal through both filter stages. Each buffer starts
    // with the history the next chunk needs (the last inputs and outputs of
    // the previous one), followed by room for one chunk.
    struct TChannelFilter {
        std::vector<double> in, yule, butter;
        TChannelFilter();
        void Reset();
        // Puts up to kChunk samples behind the history.
        void Load(const double* samples, std::size_t frames);
        // Moves the last values of a chunk of `frames` into the history.
        void Keep(std::size_t frames);
    };
    static constexpr std::size_t kChunk = 2048;

    void FinishBlock();
    void ResetTitle();

    const TFilterCoefficients* m_coef = nullptr;
    long m_rate = 0;
    std::size_t m_blockFrames = 0;
    std::size_t m_framesInBlock = 0;
    double m_sumLeft = 0.0;
    double m_sumRight = 0.0;
    TChannelFilter m_left, m_right;
    TGainHistogram m_title;
    TGainHistogram m_album;
};

} // namespace loudprobe
