// Magnitude spectra of sample blocks: Hann window, radix-2 FFT, scaled so that
// a full-scale sine centred on a bin reads 1.0 in that bin.
#include "core/audio/decode/AudioStream.h"

#include <cmath>
#include <complex>
#include <mutex>
#include <vector>

namespace mmkaudio {

namespace {

// Tables for one transform size. A plan is not changed once PlanFor has stored it, so threads can
// share it without a lock.
struct TFFTPlan {
    int n = 0;
    std::vector<float> window;
    std::vector<std::complex<double>> twiddle;
    std::vector<int> reversed;
};

const TFFTPlan& PlanFor(int n)
{
    // Plans are built once per size and never freed: at most seven sizes exist.
    static std::mutex lock;
    static TFFTPlan* plans[16] = {};
    int bits = 0;
    // Finds the exponent that indexes `plans`, 10 for n = 1024. The size must be a power of two of
    // at most 32,768; ComputeFFT checks it first.
    while ((1 << bits) < n)
        ++bits;
    std::lock_guard<std::mutex> guard(lock);
    if (!plans[bits]) {
        auto* p = new TFFTPlan;
        p->n = n;
        p->window.resize(n);
        for (int i = 0; i < n; ++i) // periodic Hann: its sum is exactly n/2
            p->window[i] = float(0.5 - 0.5 * std::cos(2.0 * M_PI * i / n));
        p->twiddle.resize(n / 2);
        for (int i = 0; i < n / 2; ++i)
            p->twiddle[i] = std::polar(1.0, -2.0 * M_PI * i / n);
        p->reversed.resize(n);
        // Bit-reversed input order, which lets the transform run in place: for n = 8, index 1
        // (001) goes to 4 (100).
        for (int i = 0; i < n; ++i) {
            int r = 0;
            for (int b = 0; b < bits; ++b)
                if (i & (1 << b))
                    r |= 1 << (bits - 1 - b);
            p->reversed[i] = r;
        }
        plans[bits] = p;
    }
    return *plans[bits];
}

// Windowed magnitudes of one channel (stride = samples between frames).
void Spectrum(const TFFTPlan& plan, const float* samples, int stride, float* out, int outStride)
{
    const int n = plan.n;
    std::vector<std::complex<double>> a(n);
    for (int i = 0; i < n; ++i)
        a[plan.reversed[i]] = std::complex<double>(double(samples[size_t(i) * stride]) * plan.window[i], 0.0);
    for (int len = 2; len <= n; len <<= 1) {
        const int half = len / 2;
        // The twiddle table is made for the full size, so shorter stages stride through it: with n
        // = 8 the first stage takes every fourth entry.
        const int step = n / len;
        for (int start = 0; start < n; start += len) {
            for (int k = 0; k < half; ++k) {
                const std::complex<double> t = plan.twiddle[k * step] * a[start + k + half];
                a[start + k + half] = a[start + k] - t;
                a[start + k] += t;
            }
        }
    }
    // A sine of amplitude 1 puts half its strength in a positive and half in a negative frequency
    // bin, and the window halves it again, so the bin holds n/4.
    const double scale = 4.0 / n;
    for (int k = 0; k < n / 2; ++k)
        out[size_t(k) * outStride] = float(std::abs(a[k]) * scale);
}

} // namespace

// `out` needs points/2 floats, or points/2 * channels when perChannel is set; bin k of channel c
// is then at k * channels + c.
bool ComputeFFT(const float* frames, int channels, int points, bool perChannel, float* out)
{
    if (!frames || !out || channels <= 0 || !IsValidFFTSize(points))
        return false;
    const TFFTPlan& plan = PlanFor(points);
    if (perChannel) {
        for (int c = 0; c < channels; ++c)
            Spectrum(plan, frames + c, channels, out + c, channels);
        return true;
    }
    if (channels == 1) {
        Spectrum(plan, frames, 1, out, 1);
        return true;
    }
    // Channels are averaged before the transform, so content in opposite phase cancels.
    std::vector<float> mean(points);
    for (int i = 0; i < points; ++i) {
        double s = 0;
        for (int c = 0; c < channels; ++c)
            s += frames[size_t(i) * channels + c];
        mean[i] = float(s / channels);
    }
    Spectrum(plan, mean.data(), 1, out, 1);
    return true;
}

} // namespace mmkaudio
