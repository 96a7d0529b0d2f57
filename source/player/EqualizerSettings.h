#pragma once
// The equalizer as the main window keeps it: band labels, the band and
// reverb sliders' scales, the current equalizer stored in the settings store
// at shut-down and read at start, named presets in the library's settings
// (section "EQUALIZER"), and the band table of the configuration dialog,
// checked as a whole before any band changes.
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class TBassAccess;

namespace eq {

constexpr int BandCount = 15;
constexpr int MaxPresetName = 80;
extern const int DefaultCentres[BandCount];
constexpr int DefaultBandwidth = 8;

// "630Hz", "1kHz", "2,5kHz" (decimal separator of locale).
QString BandLabel(double centreHz, const QLocale& locale = QLocale());
// Band slider (-150..150, top +15 dB): position = -10 x gain.
int GainToSlider(float db);
float SliderToGain(int position);
// Reverb slider (0..200): x = (200 - position) / 10, mix = -0.24 x² dB.
int ReverbSliderValue(int position);
int ReverbMixToSlider(float mixDb);

// The current equalizer in the settings store ("Settings\Equalizer\...").
void SaveCurrent(TBassAccess& bass, const QString& presetName);
// Reads it into bass (defaults: the player's values) and pushes it to the
// effects; answers the stored preset name.
QString LoadCurrent(TBassAccess& bass);

// Presets in the library's settings. The name is cut to 80 characters; the
// stored name is answered (empty: nothing stored).
QString SavePreset(TBassAccess& bass, const QString& name);
// Loads a preset into bass; missing values take the band defaults.
void LoadPreset(TBassAccess& bass, const QString& name);
// Gains 0 on every band; centres and bandwidths stay.
void Reset(TBassAccess& bass);

// The configuration dialog's fields: centre (Hz) and bandwidth (semitones)
// per band, whole numbers.
struct TBandTable {
    int Centre[BandCount] = {};
    int Bandwidth[BandCount] = {};
};
// Every field is checked before anything is applied: false with the first
// bad field (index into the 30 fields: 2 x band, +1 for the bandwidth) and a
// message when one is empty or no whole number.
bool ParseBandTable(const QStringList& centres, const QStringList& bandwidths, TBandTable& out, int& badField,
                    QString& message);
// The player's bands as whole numbers.
TBandTable ReadBandTable(const TBassAccess& bass);
TBandTable DefaultBandTable();
// Hands the table to bass (which limits the values) and pushes it.
void ApplyBandTable(TBassAccess& bass, const TBandTable& table);

} // namespace eq
