// TBassAccess: equalizer, reverb, tempo and pitch, BPM and the spectrum feed
// of the main output.
#include "player/BassAccess.h"
#include "player/PlayerSource.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/audio/decode/AudioDsp.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>

using namespace mmkaudio;

namespace {
const char* const kSender = "TBassAccess";

// Guards the 15-entry EQ arrays. With a band outside 0 to 14 the getters return 0 and the setters
// change nothing, so callers need no check of their own.
bool ValidBand(int band)
{
    return band >= 0 && band < 15;
}

float Octaves(float semitones)
{
    return std::max(semitones / 12.0f, 0.11f);
}
} // namespace

float TBassAccess::GetEQGain(int band) const
{
    return ValidBand(band) ? EQGain[band] : 0.0f;
}

float TBassAccess::GetEQBandwidth(int band) const
{
    return ValidBand(band) ? EQBandwidth[band] : 0.0f;
}

float TBassAccess::GetEQCenter(int band) const
{
    return ValidBand(band) ? EQCenter[band] : 0.0f;
}

// Changes the stored value only, as do the other clamping EQ setters. The sound follows at the
// next UpdateEqualizer or SetupEffects, which lets a caller set many bands and apply them in one
// go. A gain of -20 is stored as -15.
void TBassAccess::SetEQGain(int band, float db)
{
    if (ValidBand(band))
        EQGain[band] = std::clamp(db, -15.0f, 15.0f);
}

void TBassAccess::SetEQBandwidth(int band, float semitones)
{
    if (ValidBand(band))
        EQBandwidth[band] = std::clamp(semitones, 1.0f, 36.0f);
}

void TBassAccess::SetEQCenter(int band, float hz)
{
    if (ValidBand(band))
        EQCenter[band] = std::clamp(hz, 1.0f, 22050.0f);
}

// Keeps db exactly as given, so the range is up to the caller here. SetupEffects later limits the
// stored gain to ±15 dB.
void TBassAccess::SetEQSliderGain(int band, float db)
{
    if (ValidBand(band))
        EQGain[band] = db;
}

// Like the next three setters, only stores the limited value; UpdateReverb or SetupEffects passes
// it to the stream.
void TBassAccess::SetReverbMix(float db)
{
    ReverbMix = std::clamp(db, -96.0f, 0.0f);
}

void TBassAccess::SetReverbInGain(float db)
{
    ReverbInGain = std::clamp(db, -96.0f, 0.0f);
}

void TBassAccess::SetReverbHFRatio(float ratio)
{
    ReverbHFRatio = std::clamp(ratio, 0.001f, 0.999f);
}

void TBassAccess::SetReverbTime(float ms)
{
    ReverbTime = std::clamp(ms, 0.001f, 3000.0f);
}

// Squares the slider value, so steps are fine near 0 and coarse near 20: 0 gives 0 dB, 10 gives
// -24 dB and 20 gives -96 dB, the same limits as in SetReverbMix. Values outside 0 to 20 are
// ignored. With effects off, UpdateReverb returns at once, but the mix stays stored for
// SetupEffects.
void TBassAccess::SetReverb(int sliderValue)
{
    if (sliderValue < 0 || sliderValue > 20)
        return;
    ReverbMix = -0.24f * float(sliderValue * sliderValue);
    UpdateReverb();
}

// Reports what was last handed to the effect stream, with the width in octaves, which can differ
// from the stored settings until the next update. RemoveEffects does not clear these copies.
void TBassAccess::AppliedEQBand(int band, float& gain, float& octaves, float& centre) const
{
    gain = octaves = centre = 0;
    if (!ValidBand(band))
        return;
    gain = m_appliedEQ[band][0];
    octaves = m_appliedEQ[band][1];
    centre = m_appliedEQ[band][2];
}

void TBassAccess::AppliedReverb(float& mix, float& inGain, float& time, float& hfRatio) const
{
    mix = m_appliedReverb[0];
    inGain = m_appliedReverb[1];
    time = m_appliedReverb[2];
    hfRatio = m_appliedReverb[3];
}

// Pushes all stored settings into the main source's effect stage and switches it on. Without a
// source or stage it returns with m_effectsApplied still false, so a later call can try again.
void TBassAccess::SetupEffects()
{
    if (m_effectsApplied)
        return;
    TEffectStream* fx = m_sources[0] ? m_sources[0]->Effects() : nullptr;
    if (!fx)
        return;
    for (int i = 0; i < 15; ++i) {
        // The limits are written back to the arrays, so the getters show afterwards what is really
        // in use. This also catches values that came in through SetEQSliderGain.
        EQGain[i] = std::clamp(EQGain[i], -15.0f, 15.0f);
        EQCenter[i] = std::clamp(EQCenter[i], 1.0f, 22050.0f);
        EQBandwidth[i] = std::clamp(EQBandwidth[i], 1.0f, 36.0f);
        TEqBand b;
        b.centreHz = EQCenter[i];
        b.bandwidthOctaves = Octaves(EQBandwidth[i]);
        b.gainDb = EQGain[i];
        fx->Equalizer().SetBand(i, b);
        m_appliedEQ[i][0] = b.gainDb;
        m_appliedEQ[i][1] = b.bandwidthOctaves;
        m_appliedEQ[i][2] = b.centreHz;
    }
    fx->SetEqualizerEnabled(true);
    TReverbParams p;
    p.inGainDb = ReverbInGain;
    p.mixDb = ReverbMix;
    p.timeMs = ReverbTime;
    p.hfRatio = ReverbHFRatio;
    fx->Reverb().SetParams(p);
    fx->SetReverbEnabled(true);
    m_appliedReverb[0] = p.mixDb;
    m_appliedReverb[1] = p.inGainDb;
    m_appliedReverb[2] = p.timeMs;
    m_appliedReverb[3] = p.hfRatio;
    // Set last, since UpdateEqualizer and UpdateReverb take this flag to mean that the stage is
    // configured.
    m_effectsApplied = true;
}

// Switches both stages off but leaves their parameters alone. The flag is cleared even when the
// source is gone, because otherwise SetupEffects would return early for the next source.
void TBassAccess::RemoveEffects()
{
    if (!m_effectsApplied)
        return;
    if (TEffectStream* fx = m_sources[0] ? m_sources[0]->Effects() : nullptr) {
        fx->SetEqualizerEnabled(false);
        fx->SetReverbEnabled(false);
    }
    m_effectsApplied = false;
}

void TBassAccess::SetUseEffects(bool on)
{
    // Stored before the stream check, so the choice is kept even when nothing is open.
    UseEffects = on;
    if (!ChannelStream[0])
        return;
    if (!on && m_effectsApplied) {
        RemoveEffects();
    } else if (on && !m_effectsApplied) {
        // Has to run before the two updates, which do nothing while m_effectsApplied is false.
        SetupEffects();
        UpdateReverb();
        UpdateEqualizer();
    }
}

// Sends only the bands that differ from what the equalizer reports, so moving one slider does not
// set the other bands again.
void TBassAccess::UpdateEqualizer()
{
    if (!m_effectsApplied)
        return;
    TEffectStream* fx = m_sources[0] ? m_sources[0]->Effects() : nullptr;
    if (!fx)
        return;
    for (int i = 0; i < 15; ++i) {
        const TEqBand cur = fx->Equalizer().GetBand(i);
        // Gain and centre are compared exactly, as they are handed over without conversion. The
        // width went through a division by 12, hence the small tolerance.
        if (cur.gainDb == EQGain[i] && cur.centreHz == EQCenter[i]
            && std::fabs(cur.bandwidthOctaves - EQBandwidth[i] / 12.0f) < 0.0001f)
            continue;
        TEqBand b;
        b.gainDb = EQGain[i];
        b.bandwidthOctaves = Octaves(EQBandwidth[i]);
        b.centreHz = EQCenter[i];
        fx->Equalizer().SetBand(i, b);
        m_appliedEQ[i][0] = b.gainDb;
        m_appliedEQ[i][1] = b.bandwidthOctaves;
        m_appliedEQ[i][2] = b.centreHz;
    }
}

void TBassAccess::UpdateReverb()
{
    if (!m_effectsApplied)
        return;
    TEffectStream* fx = m_sources[0] ? m_sources[0]->Effects() : nullptr;
    if (!fx)
        return;
    // Compares with the values read back from the reverb itself, so parameters are set only when
    // at least one of the four has changed.
    const TReverbParams cur = fx->Reverb().GetParams();
    if (cur.mixDb == ReverbMix && cur.inGainDb == ReverbInGain && cur.timeMs == ReverbTime && cur.hfRatio == ReverbHFRatio)
        return;
    TReverbParams p;
    p.inGainDb = ReverbInGain;
    p.mixDb = ReverbMix;
    p.timeMs = ReverbTime;
    p.hfRatio = ReverbHFRatio;
    fx->Reverb().SetParams(p);
    m_appliedReverb[0] = p.mixDb;
    m_appliedReverb[1] = p.inGainDb;
    m_appliedReverb[2] = p.timeMs;
    m_appliedReverb[3] = p.hfRatio;
}

// --- tempo and pitch ----------------------------------------------------------

float TBassAccess::GetRateRatio(int channel)
{
    // 1.0 means unchanged speed, so SetBPM can multiply by the result without checking for a tempo
    // stage first.
    if (!UseFX || !m_sources[channel] || !m_sources[channel]->Tempo())
        return 1.0f;
    const double r = m_sources[channel]->Tempo()->GetRateRatio();
    // A ratio of zero or less would turn the displayed BPM into nonsense, so it counts as 1.
    return r > 0 ? float(r) : 1.0f;
}

// SampleRateChange is a percentage around the normal rate: at 44,100 Hz, 10 gives 48,510 Hz, -50
// gives 22,050 Hz and 0 restores the source's own rate.
void TBassAccess::ApplySampleRate(int channel)
{
    TTempoStream* t = m_sources[channel] ? m_sources[channel]->Tempo() : nullptr;
    if (!t)
        return;
    // The rate is relative to what the tempo stage reads (the mixer's 44,100 Hz).
    t->SetRateFrequency(double(t->Source()->Rate()) * (1.0 + SampleRateChange / 100.0));
}

void TBassAccess::ApplyTempo(int channel)
{
    if (TTempoStream* t = m_sources[channel] ? m_sources[channel]->Tempo() : nullptr)
        t->SetTempo(Tempo);
}

void TBassAccess::SetTempo(float percent)
{
    // Kept even when nothing is playing; only the immediate change of the stream and of the BPM
    // depends on an active output.
    Tempo = percent;
    if (ChannelStream[0] && OutputStreamActive(ChannelStream[0]) != ACTIVE_STOPPED) {
        ApplyTempo(0);
        // Must follow ApplyTempo, because SetBPM reads the ratio from the tempo stage. It starts
        // from the raw BPM, so repeated changes do not multiply one ratio onto another.
        SetBPM(0, LastRawBPM);
    }
}

void TBassAccess::SetSampleRate(float percent)
{
    SampleRateChange = percent;
    if (ChannelStream[0] && OutputStreamActive(ChannelStream[0]) != ACTIVE_STOPPED) {
        ApplySampleRate(0);
        SetBPM(0, LastRawBPM);
    }
}

// --- BPM ------------------------------------------------------------------------

float TBassAccess::GetBPM(int channel) const
{
    return (channel == 0 || channel == 1) ? ChannelBPM[channel] : 0.0f;
}

// Takes the BPM as measured at normal speed and stores it scaled: 120 at a ratio of 1.1 becomes
// 132. The channel is not checked and must be 0 or 1. LastRawBPM is one value shared by both
// channels.
void TBassAccess::SetBPM(int channel, float bpm)
{
    LastRawBPM = bpm;
    ChannelBPM[channel] = bpm * GetRateRatio(channel);
}

void TBassAccess::StartRunningBPM(int channel)
{
    TPlayerSource* src = m_sources[channel].get();
    TEffectStream* fx = src ? src->Effects() : nullptr;
    if (!fx) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not create BPM Callback: ")
                                         + QString::fromLatin1(GetBassErrorText(AE_HANDLE)));
        return;
    }
    // May be null, in which case the callback uses a ratio of 1. The callback holds this raw
    // pointer, while the watcher goes to the effect stream of the same source.
    TTempoStream* tempo = src->Tempo();
    // Runs on the mixing thread and only stores two numbers, which the main
    // window's BPM timer reads.
    fx->SetBpmWatcher(std::make_unique<TBpmWatcher>(double(BPMCallbackPeriod), BpmSearchRange(0, 0),
                                                    [this, tempo, channel](float bpm) {
                                                        LastRawBPM = bpm;
                                                        // Read anew at each result, so a tempo change made
                                                        // during playback shows in the next BPM value.
                                                        const double r = tempo ? tempo->GetRateRatio() : 1.0;
                                                        ChannelBPM[channel] = float(bpm * (r > 0 ? r : 1.0));
                                                    }));
}

// Picks the part of the song to measure, in seconds. From 150 seconds on, the first 30 are
// skipped: 200 gives 30 to 120. Shorter songs start at 0: 149 gives 0 to 120 and 90 gives 0 to 90.
void TBassAccess::BPMWindow(int lengthSeconds, double& start, double& end)
{
    start = lengthSeconds >= 150 ? 30 : 0;
    end = std::min(lengthSeconds, 120);
}

void TBassAccess::MeasureBPMNow(int channel)
{
    double start = 0, end = 0;
    // GetSongLength counts in days, hence the factor of 86,400 seconds: 0.0025 days are 216
    // seconds, giving a window of 30 to 120.
    BPMWindow(int(std::lround(GetSongLength(channel) * 86400.0)), start, end);
    try {
        const float bpm = GetFileBPM(ChannelFile[channel], start, 0, 0, end);
        // Reached only if the measurement worked. When GetFileBPM throws, the error is logged and
        // the previous BPM stays.
        SetBPM(channel, bpm);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Failed to decode BPM for file ") + ChannelFile[channel], &e);
    }
}

// Note the order of the limits: maxBPM comes before minBPM, while BpmSearchRange takes the minimum
// first. A negative result from the detector signals failure and becomes an exception.
float TBassAccess::GetFileBPM(const QString& fileName, double start, float maxBPM, float minBPM, double end)
{
    const TBpmRange range = BpmSearchRange(minBPM, maxBPM);
    // Keeps the window alive while the main thread measures.
    const auto progress = [](double) {
        // Events are handled only when the caller is on the main thread; a worker thread just
        // carries on. Slots can therefore run in the middle of a measurement started from the main
        // thread.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents();
        return true;
    };
    const float bpm = DetectFileBPM(AddLongPathPrefix(fileName), start, end, range, progress);
    if (bpm < 0)
        throw EMelomark(QStringLiteral("Could not decode BPM: ") + QString::fromLatin1(GetBassErrorText(AudioLastError())));
    return bpm;
}

// --- spectrum -----------------------------------------------------------------

void TBassAccess::ReadSpectrum(float* buffer)
{
    // The buffer must hold 4097 floats. Clearing it first means that both early returns leave a
    // flat spectrum instead of uninitialised stack values from DrawSpectrum or UpdatePeaks.
    std::fill(buffer, buffer + 4097, 0.0f);
    if (!ChannelStream[0])
        return;
    // Left and right samples alternate, so 2048 frames need 4096 floats.
    std::vector<float> frames(2048 * 2);
    if (!OutputStreamRecentFrames(ChannelStream[0], frames.data(), 2048))
        return;
    ComputeFFT(frames.data(), 2, 2048, false, buffer);
}

void TBassAccess::DrawSpectrum(QPainter* target)
{
    if (!m_spectrum)
        return;
    float buffer[4097];
    ReadSpectrum(buffer);
    // Turns the percentage into a factor, 50 becoming 0.5.
    const float volume = GetVolume(0) / 100.0f;
    m_spectrum->DrawSpectrum(target, buffer, 4097, volume, 0, 0);
}

void TBassAccess::UpdatePeaks()
{
    if (!m_spectrum)
        return;
    float buffer[4097];
    ReadSpectrum(buffer);
    m_spectrum->UpdatePeaks(buffer, 4097);
}

// Builds a new painter for the new size and carries the look over from the old one. The first call
// finds no old painter and keeps the new one's own settings. A new painter option has to be added
// to this list, or it is lost on each resize.
void TBassAccess::ResizeSpectrum(int width, int height)
{
    auto fresh = CreateSpectrumPainter(width, height);
    if (m_spectrum) {
        fresh->SetBackgroundColor(m_spectrum->BackgroundColor());
        fresh->SetBarColor(m_spectrum->BarColor());
        fresh->SetPeakColor(m_spectrum->PeakColor());
        fresh->SetBandCount(m_spectrum->BandCount());
        fresh->SetDrawPeaks(m_spectrum->DrawPeaks());
        fresh->SetPeakFallStep(m_spectrum->PeakFallStep());
        fresh->SetBarFallStep(m_spectrum->BarFallStep());
        fresh->SetBarWidth(m_spectrum->BarWidth());
    }
    // Comes last, because the assignment destroys the old painter whose settings were just read.
    m_spectrum = std::move(fresh);
}
