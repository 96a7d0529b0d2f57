#pragma once
// TBassAccess: the program's audio player with the main output (channel 0)
// and the pre-listen output (channel 1), each bound to an output device of
// the audio layer; plus class functions that need no player (error texts,
// device counts, version, the BPM of a file, WAV conversion).
//
// Positions and durations crossing this interface are day fractions (1 = 24
// hours); byte positions are 64-bit; volumes percent; gains dB (below -99 = no
// ReplayGain); durations held by the player are milliseconds.
#include "core/AudioDeviceState.h"
#include "core/audio/decode/AudioStream.h"
#include "core/audio/output/AudioOutput.h"
#include "player/PlayerHooks.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TPlayerSource;

using TBassHandle = uint32_t;

struct TBassDeviceInfo {
    QByteArray Name;
    QByteArray Driver;
    bool Enabled = false;
    bool Initialized = false;
    bool IsDefault = false;
};


class TBassAccess {
public:
    explicit TBassAccess(void* ownerWindow = nullptr);
    ~TBassAccess();
    TBassAccess(const TBassAccess&) = delete;
    TBassAccess& operator=(const TBassAccess&) = delete;

    // --- playing ---
    void Play(const QString& fileName, int channel, double startPosition, double gain);
    void Pause(int channel);
    void Resume(int channel);
    void Stop(int channel);
    void FreeChannel(int channel);
    int GetState();
    int GetPrelistenState();
    int CheckState(int channel);

    // --- positions ---
    double GetPosition(int channel);
    void SetPosition(int channel, double position);
    int64_t GetPositionBytes(int channel);
    bool SetPositionBytes(int channel, int64_t bytes);
    int64_t GetLengthBytes(int channel);
    double GetSongLength(int channel);
    double BytesToTime(int channel, int64_t bytes);
    float GetRateRatio(int channel);

    // --- volume ---
    int GetVolume(int channel);
    void SetVolume(int volume, int channel);
    void ApplyVolume(int slideMs, int channel);
    void SetUseReplayGain(bool on);
    void SetPreampRG(float db);
    void SetPreampNonRG(float db);

    // --- options ---
    void SetFading(bool on) { Fading = on; }
    void SetFadingDuration(int ms) { FadingDuration = ms; }
    void SetCropEnd(int ms) { CropEnd = ms; }
    void SetAutoSense(bool on) { AutoSense = on; }
    void SetAutoSenseEnd(int ms) { AutoSenseEnd = ms; }
    void SetAutoSenseLevel(int percent) { AutoSenseLevel = percent; }
    void SetStopFadeDuration(int ms) { StopFadeDuration = ms; }
    // A title of that many seconds crosses into the next one only when the
    // crossing (the fade and the cropped end) takes at most half of it. A
    // shorter title plays whole, from its beginning to its end, as with
    // crossfading off, and the next one follows it.
    bool CrossfadesTitle(double seconds) const { return seconds >= 2.0 * (FadingDuration + CropEnd) / 1000.0; }

    QString GetFileName() const { return ChannelFile[0]; }
    TBassHandle GetChannel() const { return ChannelStream[0]; }

    // --- devices ---
    int GetDeviceID1() const { return DeviceID1; }
    int GetDeviceID2() const { return DeviceID2; }
    void SetDeviceID1(int id);
    void SetDeviceID2(int id);
    bool GetDeviceInfo(int device, TBassDeviceInfo& info);
    void SaveDeviceSetting(int channel, int device);
    void InitDevicesFromSettings();
    void LogDevices();
    void InitDevice(int channel, int id);
    void SelectDevice(int id);
    void SeparateOutputDevices(int channel);
    void StopChannelDelayed(TBassHandle stream, int ms, int channel);
    // Runs the delayed stops that are due on the output clock.
    void StopTimerTimer();

    // --- effects, tempo, BPM, spectrum ---
    float GetEQGain(int band) const;
    float GetEQBandwidth(int band) const;
    float GetEQCenter(int band) const;
    void SetEQGain(int band, float db);
    void SetEQBandwidth(int band, float semitones);
    void SetEQCenter(int band, float hz);
    void SetEQSliderGain(int band, float db);
    void UpdateEqualizer();
    void SetReverbMix(float db);
    void SetReverbInGain(float db);
    void SetReverbHFRatio(float ratio);
    void SetReverbTime(float ms);
    void SetReverb(int sliderValue);
    void UpdateReverb();
    void SetUseEffects(bool on);
    void SetTempo(float percent);
    void SetSampleRate(float percent);
    float GetBPM(int channel) const;
    void SetBPM(int channel, float bpm);
    void DrawSpectrum(QPainter* target);
    void UpdatePeaks();
    void ResizeSpectrum(int width, int height);
    ISpectrumPainter* Spectrum() const { return m_spectrum.get(); }
    // The parameters last pushed to the attached effects (what plays).
    bool EffectsApplied() const { return m_effectsApplied; }
    void AppliedEQBand(int band, float& gain, float& octaves, float& centre) const;
    void AppliedReverb(float& mix, float& inGain, float& time, float& hfRatio) const;

    // --- class functions ---
    static QByteArray GetBassErrorText(int code);
    static int GetBassDeviceCount();
    static int GetEnabledBassDeviceCount();
    static QByteArray GetBassVersionString();
    static float GetFileBPM(const QString& fileName, double start, float maxBPM, float minBPM, double end);
    // The window the immediate measurement searches in a title of that many
    // seconds: from 30 s when it is 150 s or longer, else from the start; up
    // to 120 s at most.
    static void BPMWindow(int lengthSeconds, double& start, double& end);
    static bool ConvertToWav(const QString& source, const QString& target, bool header);
    // The 44-byte header for the stream's format at the file's position,
    // sizes 0; FinishWavHeader completes the sizes from the file's size.
    static void WriteWavHeader(QIODevice& file, const mmkaudio::TAudioStream& channel);
    static void FinishWavHeader(QIODevice& file);

    // Fields, in their declared order, with the values of construction.
    int ChannelState[2] = {0, 0};
    TBassHandle ChannelStream[2] = {0, 0};
    QString ChannelFile[2];
    float ChannelBPM[2] = {0, 0};
    int FadingDuration = 3000;
    bool Fading = false;
    int CropEnd = 3000;
    int AutoSenseEnd = 15000;
    bool AutoSense = true;
    int AutoSenseLevel = 25;
    int StopFadeDuration = 500;
    double SilenceStart = 0;
    double SilenceLevelSum = 0;
    int SilenceSampleCount = 0;
    double Gain = 0;          // of the title started last (shared by both outputs, as kept)
    bool UseReplayGain = true;
    float PreampRG = 0;
    float PreampNonRG = 0;
    void* OwnerWindow = nullptr;
    bool Continuous = true;
    float LastRawBPM = 0;
    int BPMCallbackPeriod = 10;
    int InfoFreq = 0, InfoChans = 0, InfoFlags = 0, InfoType = 0;
    float SampleRateChange = 0;
    float Tempo = 0;
    bool CalcBPMImmediately = false;
    bool UseFX = false;
    float EQGain[15];
    float EQBandwidth[15];
    float EQCenter[15];
    float ReverbMix = -96;
    float ReverbInGain = 0;
    float ReverbHFRatio = 0.001f;
    float ReverbTime = 1000;
    bool UseEffects = true;
    int DeviceID1 = -2;
    int DeviceID2 = -2;
    int DefaultDevice = 0;

private:
    struct PendingStop {
        TBassHandle stream;
        double dueMs;
    };
    // The ReplayGain of each output's current title: pre-listening never
    // changes the volume the main title gets at its next re-application.
    double m_channelGain[2] = {0, 0};
    // The gain of each output in percent.
    int m_outputVolume[2] = {100, 100};
    std::shared_ptr<TPlayerSource> m_sources[2];
    std::vector<PendingStop> m_stops;
    int m_clockListener = 0;
    bool m_effectsApplied = false;
    float m_appliedEQ[15][3] = {};
    float m_appliedReverb[4] = {};
    std::unique_ptr<ISpectrumPainter> m_spectrum;
    bool m_destroyed = false;
    // The decoder (FFmpeg's libraries, about a hundred with what they need)
    // is loaded when the first title is opened, not with the player: a
    // session that never plays starts without it. A decoder of another
    // version than the one built against opens nothing, and the user is told
    // once (the program goes on: ending it would lose the open edit).
    bool DecoderReady();
    bool m_decoderChecked = false;
    bool m_decoderReady = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    void Destroy();
    TBassHandle OpenChannel(int channel, const QString& fileName, bool crossfadePath, int& errorCode, int& osError);
    void StartPosition(int channel, double start, bool crossfadePath);
    void SamePosition(int channel, double remembered, bool crossfadePath);
    void SetupEffects();
    void RemoveEffects();
    void ApplySampleRate(int channel);
    void ApplyTempo(int channel);
    void StartRunningBPM(int channel);
    void MeasureBPMNow(int channel);
    void ReadSpectrum(float* buffer);
    bool SameFile(const QString& a, const QString& b) const;
    int& DeviceOf(int channel) { return channel == 0 ? DeviceID1 : DeviceID2; }
};
