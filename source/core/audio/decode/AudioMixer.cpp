// The 44,100 Hz stereo mixer over one source.
#include "core/audio/decode/AudioStream.h"
#include "core/Errors.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "core/Logging.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace mmkaudio {

namespace {

// Turns a source of another rate or channel count into stereo float frames at the mixer's rate.
// CreateMixerStream checks the source and runs Setup, which must come before reading or seeking
// because both work from the source rate it stores. DoRead pulls a chunk from the source, folds it
// to stereo, resamples it if the rates differ and hands it out from a buffer. DoSeek moves the
// source and resets that buffer and the resampler, so the state in Impl always belongs to one
// continuous run of source frames.
constexpr float kSide = 0.70710678f;

// Left and right weight of each source channel.
void StereoWeights(int channels, qint64 mask, std::vector<float>& left, std::vector<float>& right)
{
    left.assign(channels, 0.0f);
    right.assign(channels, 0.0f);
    if (channels == 1) {
        left[0] = right[0] = 1.0f;
        return;
    }
    AVChannelLayout layout{};
    // The source's mask counts only if it describes exactly `channels` channels; otherwise
    // FFmpeg's default layout for that count is used, so each index below has a place in the
    // layout.
    if (mask == 0 || av_channel_layout_from_mask(&layout, uint64_t(mask)) < 0 || layout.nb_channels != channels)
        av_channel_layout_default(&layout, channels);
    for (int i = 0; i < channels; ++i) {
        const AVChannel c = av_channel_layout_channel_from_index(&layout, unsigned(i));
        switch (c) {
        case AV_CHAN_FRONT_LEFT:
        case AV_CHAN_FRONT_LEFT_OF_CENTER:
        case AV_CHAN_STEREO_LEFT:
            left[i] = 1.0f;
            break;
        case AV_CHAN_FRONT_RIGHT:
        case AV_CHAN_FRONT_RIGHT_OF_CENTER:
        case AV_CHAN_STEREO_RIGHT:
            right[i] = 1.0f;
            break;
        case AV_CHAN_LOW_FREQUENCY:
        case AV_CHAN_LOW_FREQUENCY_2:
            // Low-frequency channels keep their zero weights and are left out of the mix.
            break;
        case AV_CHAN_BACK_LEFT:
        case AV_CHAN_SIDE_LEFT:
        case AV_CHAN_WIDE_LEFT:
        case AV_CHAN_SURROUND_DIRECT_LEFT:
        case AV_CHAN_TOP_FRONT_LEFT:
        case AV_CHAN_TOP_BACK_LEFT:
            left[i] = kSide;
            break;
        case AV_CHAN_BACK_RIGHT:
        case AV_CHAN_SIDE_RIGHT:
        case AV_CHAN_WIDE_RIGHT:
        case AV_CHAN_SURROUND_DIRECT_RIGHT:
        case AV_CHAN_TOP_FRONT_RIGHT:
        case AV_CHAN_TOP_BACK_RIGHT:
            right[i] = kSide;
            break;
        default: // centre, back centre, top centre and unnamed channels
            // kSide is 1/sqrt(2), about -3 dB. A centre signal sent to both sides at this weight
            // keeps its total power: 0.5 + 0.5 = 1.
            left[i] = right[i] = kSide;
            break;
        }
    }
    av_channel_layout_uninit(&layout);
}

} // namespace

void FoldToStereo(const float* in, int channels, qint64 channelMask, qint64 frames, float* out)
{
    if (channels == 2) {
        // memmove allows `in` and `out` to overlap. Stereo is copied as it is, whatever its mask
        // says.
        std::memmove(out, in, size_t(frames) * 2 * sizeof(float));
        return;
    }
    std::vector<float> l, r;
    StereoWeights(channels, channelMask, l, r);
    for (qint64 i = 0; i < frames; ++i) {
        const float* f = in + i * channels;
        float sl = 0, sr = 0;
        for (int c = 0; c < channels; ++c) {
            // The sums are neither scaled nor clipped. With 5.1 at full scale in every channel,
            // the left side reaches 1 + 0.707 + 0.707, about 2.41.
            sl += f[c] * l[c];
            sr += f[c] * r[c];
        }
        out[i * 2] = sl;
        out[i * 2 + 1] = sr;
    }
}

struct TMixerStream::Impl {
    SwrContext* swr = nullptr;
    int srcRate = 0;
    int srcChannels = 0;
    qint64 mask = 0;
    std::vector<float> srcBuf;      // source frames, its own channel count
    std::vector<float> stereoBuf;   // the same folded to stereo
    std::vector<float> out;         // resampled frames not yet delivered
    // Frames from outPos up to outFrames are valid and undelivered; `out` itself may be larger
    // than outFrames.
    qint64 outFrames = 0;
    qint64 outPos = 0;
    qint64 nextOut = 0;             // index of the next frame delivered
    qint64 discard = 0;             // output frames to drop after a seek
    // sourceEnded stops further reads from the source, while the resampler may still hold frames.
    // flushed means those are out too and nothing more will come.
    bool sourceEnded = false;
    bool flushed = false;
    std::vector<float> lw, rw;

    ~Impl() { swr_free(&swr); }

    bool MakeResampler()
    {
        // Freeing first also drops the old filter history, which a seek needs. At equal rates swr
        // stays null, and DoRead takes that as the sign to pass frames straight through.
        swr_free(&swr);
        if (srcRate == kMixerRate)
            return true;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kMixerRate, &stereo, AV_SAMPLE_FMT_FLT, srcRate, 0,
                                nullptr) < 0
            || !swr)
            return false;
        return swr_init(swr) >= 0;
    }
};

TMixerStream::TMixerStream(TAudioStreamPtr source, const TAudioInfo& info)
    : TAudioStream(info), m_source(std::move(source)), m_impl(new Impl)
{
}

TMixerStream::~TMixerStream() = default;

bool TMixerStream::Setup()
{
    Impl& d = *m_impl;
    d.srcRate = m_source->Rate();
    d.srcChannels = m_source->Channels();
    d.mask = m_source->Info().channelMask;
    if (!d.MakeResampler())
        return false;
    const qint64 srcLen = m_source->GetLengthFrames();
    // Rounded to the nearest frame: 100 frames at 48,000 Hz give (4,410,000 + 24,000) / 48,000 =
    // 92, where plain division would give 91. An unknown length stays -1.
    m_lengthFrames = srcLen < 0 ? -1 : (srcLen * kMixerRate + d.srcRate / 2) / d.srcRate;
    m_info.declaredFrames = m_lengthFrames;
    m_info.exactLength = m_source->Info().exactLength;
    return true;
}

qint64 TMixerStream::DoRead(float* frames, qint64 frameCount)
{
    Impl& d = *m_impl;
    if (m_info.exactLength && m_lengthFrames >= 0) {
        // The source's exact length decides ours: the resampler's rounding
        // neither adds nor drops a frame.
        frameCount = qMin(frameCount, m_lengthFrames - d.nextOut);
        if (frameCount <= 0)
            return 0;
    }
    qint64 done = 0;
    // Read so that one conversion gives at most about 4096 frames: a source
    // of a few samples a second would otherwise ask the resampler for
    // gigabytes at once.
    const int chunk = int(std::clamp<qint64>(qint64(4096) * qMax(1, d.srcRate) / kMixerRate, 1, 4096));
    // Each pass drops, delivers or refills. For an 8,000 Hz source the chunk is 4096 * 8000 /
    // 44100 = 743 frames.
    while (done < frameCount) {
        if (d.outPos < d.outFrames) {
            // Frames before the seek target go first and don't count as done. The drop may span
            // several refills.
            if (d.discard > 0) {
                const qint64 drop = qMin(d.discard, d.outFrames - d.outPos);
                d.outPos += drop;
                d.discard -= drop;
                continue;
            }
            const qint64 take = qMin(frameCount - done, d.outFrames - d.outPos);
            std::memcpy(frames + done * 2, d.out.data() + d.outPos * 2, size_t(take) * 2 * sizeof(float));
            d.outPos += take;
            done += take;
            continue;
        }
        // Tested only once the buffer is empty, so the resampler's last frames are still
        // delivered.
        if (d.flushed)
            break;
        qint64 got = 0;
        if (!d.sourceEnded) {
            d.srcBuf.resize(size_t(chunk) * d.srcChannels);
            got = m_source->ReadFloatFrames(d.srcBuf.data(), chunk);
            // An error from the source ends the stream just like its regular end.
            if (got <= 0) {
                got = 0;
                d.sourceEnded = true;
            }
        }
        if (got > 0) {
            d.stereoBuf.resize(size_t(got) * 2);
            FoldToStereo(d.srcBuf.data(), d.srcChannels, d.mask, got, d.stereoBuf.data());
        }
        if (!d.swr) {
            if (got == 0) {
                d.flushed = true;
                continue;
            }
            // Swapping saves a copy; the old buffer is resized and reused for the next chunk.
            d.out.swap(d.stereoBuf);
            d.outFrames = got;
        } else {
            const int cap = swr_get_out_samples(d.swr, int(got)) + 64;
            d.out.resize(size_t(cap) * 2);
            uint8_t* outp = reinterpret_cast<uint8_t*>(d.out.data());
            const uint8_t* inp = reinterpret_cast<const uint8_t*>(d.stereoBuf.data());
            // Null input with a count of 0 asks the resampler for the frames it still holds.
            const int n = swr_convert(d.swr, &outp, cap, got > 0 ? &inp : nullptr, int(got));
            if (n < 0) {
                d.flushed = true;
                continue;
            }
            d.outFrames = n;
            // No output is normal while the filter is still filling, so it means the end only when
            // there was no input either.
            if (got == 0 && n == 0)
                d.flushed = true;
        }
        d.outPos = 0;
    }
    // An exact source that ran short still gives its declared length.
    if (done < frameCount && d.flushed && m_info.exactLength && m_lengthFrames >= 0) {
        std::memset(frames + done * 2, 0, size_t(frameCount - done) * 2 * sizeof(float));
        done = frameCount;
    }
    // Padding counts as well, so after the declared length the limit at the top leaves 0 frames.
    d.nextOut += done;
    return done;
}

bool TMixerStream::DoSeek(qint64 frame)
{
    Impl& d = *m_impl;
    qint64 srcStart = 0;
    qint64 outStart = 0;
    if (d.srcRate == kMixerRate) {
        srcStart = outStart = frame;
    } else {
        // Restart the resampler on a source frame that falls exactly on an
        // output frame, early enough for its filter to settle before `frame`.
        const qint64 g = std::gcd(qint64(kMixerRate), qint64(d.srcRate));
        // For 48,000 Hz, g is 300, so 160 source frames match 147 output frames exactly. Seeking
        // to 44,100 gives 300 steps less 2 for warming up: the source starts at 47,680, the output
        // at 43,806, and 294 frames are discarded.
        const qint64 srcStep = d.srcRate / g;
        const qint64 outStep = kMixerRate / g;
        qint64 steps = frame / outStep;
        const qint64 warm = (256 + srcStep - 1) / srcStep;
        // Near the start there is no room to warm up: the source begins at 0 and everything before
        // `frame` is discarded.
        steps = qMax<qint64>(0, steps - warm);
        srcStart = steps * srcStep;
        outStart = steps * outStep;
    }
    // Done before any state in Impl changes, so a refused seek leaves buffer and resampler as they
    // were.
    if (!m_source->SetPositionFrames(srcStart))
        return false;
    if (!d.MakeResampler()) {
        SetAudioLastError(AE_UNKNOWN);
        return false;
    }
    d.outFrames = d.outPos = 0;
    d.nextOut = frame;
    d.discard = frame - outStart;
    d.sourceEnded = false;
    d.flushed = false;
    return true;
}

std::unique_ptr<TMixerStream> CreateMixerStream(TAudioStreamPtr source, TSampleFormat format)
{
    // The rate is a divisor later on, so zero must be turned away here.
    if (!source || source->Channels() <= 0 || source->Rate() <= 0) {
        SetAudioLastError(AE_HANDLE);
        return nullptr;
    }
    TAudioInfo info;
    info.rate = kMixerRate;
    info.channels = 2;
    info.format = format;
    info.codecName = QStringLiteral("mixer");
    info.channelMask = AV_CH_LAYOUT_STEREO;
    std::unique_ptr<TMixerStream> m(new TMixerStream(std::move(source), info));
    // Other rates need FFmpeg's resampler, other channel counts its channel
    // layouts; without its libraries (logged by the loader) there is no mixer.
    bool ready = false;
    try {
        ready = (m->m_source->Channels() == 2 || LoadFFmpeg()) && m->Setup();
    } catch (const EMelomark&) {
        LogCaught();
    }
    if (!ready) {
        WriteLog("TMixerStream", LOG_ERROR, QStringLiteral("Could not set up the resampler"));
        SetAudioLastError(AE_UNKNOWN);
        return nullptr;
    }
    // A source positioned away from its start starts the mixer there too.
    const qint64 srcPos = m->m_source->GetPositionFrames();
    if (srcPos > 0) {
        // The position is converted with the same rounding as the length: 24,000 at 48,000 Hz
        // becomes 22,050. DoSeek doesn't touch m_position, so it is set here.
        const qint64 at = (srcPos * kMixerRate + m->m_impl->srcRate / 2) / m->m_impl->srcRate;
        if (m->DoSeek(at))
            m->m_position = at;
    }
    return m;
}

} // namespace mmkaudio

