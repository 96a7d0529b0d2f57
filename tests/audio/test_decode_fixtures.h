#pragma once
// Audio fixtures of the decoding tests: generated once per build folder (tools
// run with argument vectors) and shared by every test process.
#include "core/audio/decode/AudioStream.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace decodetest {

// Interleaved float frames with their format.
struct TPcm {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;
    qint64 frames() const { return channels ? qint64(samples.size()) / channels : 0; }
};

// Writes a WAV file: bits 8, 16, 24 (integer) or 32 (float). More than two
// channels get an extensible header with the given channel mask.
bool WriteWav(const QString& path, const TPcm& pcm, int bits, unsigned channelMask = 0);
// Reads a WAV file written by sox/flac (PCM 16/24, float 32) into floats.
bool ReadWav(const QString& path, TPcm& pcm);
// Reads raw little-endian 16-bit or 24-bit samples.
std::vector<qint32> ReadRawInts(const QString& path, int bytesPerSample);

// The folder of the shared fixtures; generates them on first use. Fails the
// calling test (returns empty) when a generator is missing.
QString FixtureDir();
// Path of a named fixture ("src.wav", "flac16.flac", …); empty when absent.
QString Fixture(const QString& name);
// Whether an external tool ran fine for this fixture set.
bool HaveFixture(const QString& name);

// Signals.
TPcm Sine(int rate, int channels, double seconds, double hz, double amplitude);
TPcm Noise(int rate, int channels, double seconds, double amplitude, unsigned seed);

// A stream over generated frames, as the CD layer would give it.
mmkaudio::TAudioStreamPtr StreamOf(const TPcm& pcm);

// Decodes a whole file through the layer into floats (empty on failure).
bool DecodeAll(const QString& path, TPcm& pcm, int* errorCode = nullptr);

// Lag (in frames, within ±maxLag) at which b best matches a, over channel 0.
int BestLag(const TPcm& a, const TPcm& b, qint64 start, qint64 count, int maxLag);

// Level of a sine-like signal in dB (RMS relative to a full-scale sine).
double LevelDb(const float* samples, qint64 frames, int channels, int channel);

} // namespace decodetest
