/*
 * Moves equalizer and reverb settings between TBassAccess, the registry, the named presets in the
 * database and the controls of the user interface. TBassAccess holds the live values; the
 * functions here read them for saving, or write them through its setters, which limit them to
 * their ranges. Since the setters only store, a loading function ends with UpdateEqualizer, and
 * UpdateReverb where needed, to make the change audible. Storage holds whole numbers, so fractions
 * are scaled up on saving and must be divided by the same factor on loading.
 */
#include "EqualizerSettings.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "player/BassAccess.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace eq {

// Centre frequencies in Hz, each about 1.6 times the one before. They also stand in for values
// missing from a preset.
const int DefaultCentres[BandCount] = {25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000, 16000};

namespace {

const QString kFrequency = QStringLiteral("Settings\\Equalizer\\Frequency");
const QString kBandwidth = QStringLiteral("Settings\\Equalizer\\Bandwidth");
const QString kGain = QStringLiteral("Settings\\Equalizer\\Gain");
const QString kReverb = QStringLiteral("Settings\\Equalizer\\Reverb");
const QString kEqualizer = QStringLiteral("Settings\\Equalizer\\");
const QString kPresets = QStringLiteral("EQUALIZER");

QString Band(int i) { return QStringLiteral("Band%1").arg(i); }
// Builds the database key of a preset value: "Rock", "-FQ" and 3 give "Rock-FQ3". Without an index
// no number is added, as in "Rock-Count".
QString Key(const QString& name, const char* part, int i = -1)
{
    return i < 0 ? name + QLatin1String(part) : name + QLatin1String(part) + QString::number(i);
}

} // namespace

// Up to 999 the value is shown in whole Hz, above that in kHz with the locale's decimal sign: 630
// gives "630Hz" and, in English, 1600 gives "1.6kHz".
QString BandLabel(double c, const QLocale& locale)
{
    if (c <= 999)
        return QString::number(int(c)) + QStringLiteral("Hz");
    QString t = locale.toString(c / 1000.0, 'f', 1);
    // Drops a useless decimal: 10000 first becomes "10.0" and then "10".
    if (t.endsWith(QLatin1Char('0')))
        t = locale.toString(c / 1000.0, 'f', 0);
    return t + QStringLiteral("kHz");
}

// The slider counts tenths of a dB with the sign reversed: +15 dB is position -150. SliderToGain
// undoes this.
int GainToSlider(float db) { return int(std::lround(-10.0 * db)); }
float SliderToGain(int position) { return float(-position) / 10.0f; }
// Maps positions 200 to 0 onto the values 0 to 20 that SetReverb expects. Whole-number division
// drops the rest, so 185 gives 1.
int ReverbSliderValue(int position) { return (200 - std::clamp(position, 0, 200)) / 10; }

// Inverse of the squared curve in SetReverb: a mix of -24 dB gives the root 10 and so position
// 100. A positive mix counts as 0, which keeps the root valid.
int ReverbMixToSlider(float mixDb)
{
    // Rounded, so that a stored mix of -0.96 dB gives 180 again.
    const double x = std::sqrt(std::max(0.0, double(mixDb) / -0.24));
    return std::clamp(200 - int(std::lround(10.0 * x)), 0, 200);
}

// Gain, bandwidth and reverb levels are stored in hundredths, the HF ratio in thousandths and
// centres in whole Hz, so -3.5 dB is written as -350. LoadCurrent relies on these factors.
void SaveCurrent(TBassAccess& bass, const QString& presetName)
{
    for (int i = 0; i < BandCount; ++i) {
        RegistryWriteInteger(kFrequency, Band(i), int(bass.GetEQCenter(i)));
        RegistryWriteInteger(kBandwidth, Band(i), int(bass.GetEQBandwidth(i) * 100));
        RegistryWriteInteger(kGain, Band(i), int(bass.GetEQGain(i) * 100));
    }
    RegistryWriteInteger(kReverb, QStringLiteral("Reverb"), int(bass.ReverbMix * 100));
    RegistryWriteInteger(kReverb, QStringLiteral("ReverbGain"), int(bass.ReverbInGain * 100));
    RegistryWriteInteger(kReverb, QStringLiteral("ReverbHighFQRT"), int(bass.ReverbHFRatio * 1000));
    RegistryWriteString(kEqualizer, QStringLiteral("LastName"), presetName);
}

// A missing entry falls back to the value now in TBassAccess, so a first start keeps the existing
// settings. Returns the name of the last preset, empty if none was stored.
QString LoadCurrent(TBassAccess& bass)
{
    for (int i = 0; i < BandCount; ++i) {
        bass.SetEQCenter(i, float(RegistryReadIntegerDefault(kFrequency, Band(i), int(bass.GetEQCenter(i)))));
        bass.SetEQBandwidth(i, RegistryReadIntegerDefault(kBandwidth, Band(i), int(bass.GetEQBandwidth(i) * 100)) / 100.0f);
        bass.SetEQGain(i, RegistryReadIntegerDefault(kGain, Band(i), int(bass.GetEQGain(i) * 100)) / 100.0f);
    }
    bass.UpdateEqualizer();
    bass.SetReverbMix(RegistryReadIntegerDefault(kReverb, QStringLiteral("Reverb"), int(bass.ReverbMix * 100)) / 100.0f);
    bass.SetReverbInGain(RegistryReadIntegerDefault(kReverb, QStringLiteral("ReverbGain"), int(bass.ReverbInGain * 100)) / 100.0f);
    bass.SetReverbHFRatio(RegistryReadIntegerDefault(kReverb, QStringLiteral("ReverbHighFQRT"), int(bass.ReverbHFRatio * 1000)) /
                          1000.0f);
    bass.UpdateReverb();
    return RegistryReadStringDefault(kEqualizer, QStringLiteral("LastName"), QString());
}

// Returns the name actually used, which may be shortened to MaxPresetName, or an empty string if
// nothing was saved. The factors differ from SaveCurrent: gain is in thousandths and bandwidth in
// whole semitones, so 7.5 is saved as 7.
QString SavePreset(TBassAccess& bass, const QString& name)
{
    const QString n = name.left(MaxPresetName);
    if (n.isEmpty())
        return QString();
    TDBRegistry::WriteDBString(kPresets, Key(n, "-00"), n);
    for (int i = 0; i < BandCount; ++i) {
        TDBRegistry::WriteDBInteger(kPresets, Key(n, "-FQ", i), int(bass.GetEQCenter(i)));
        TDBRegistry::WriteDBInteger(kPresets, Key(n, "-BW", i), int(bass.GetEQBandwidth(i)));
        TDBRegistry::WriteDBInteger(kPresets, Key(n, "-GN", i), int(bass.GetEQGain(i) * 1000));
    }
    TDBRegistry::WriteDBInteger(kPresets, Key(n, "-Count"), BandCount);
    return n;
}

// Missing entries get defaults, so an unknown name gives the standard bands with 0 dB gain and no
// error. Reverb is left alone.
void LoadPreset(TBassAccess& bass, const QString& name)
{
    for (int i = 0; i < BandCount; ++i) {
        bass.SetEQCenter(i, float(TDBRegistry::ReadDBInteger(kPresets, Key(name, "-FQ", i), DefaultCentres[i])));
        bass.SetEQBandwidth(i, float(TDBRegistry::ReadDBInteger(kPresets, Key(name, "-BW", i), DefaultBandwidth)));
        bass.SetEQGain(i, TDBRegistry::ReadDBInteger(kPresets, Key(name, "-GN", i), 0) / 1000.0f);
    }
    bass.UpdateEqualizer();
}

// Flattens the gains only; centres, bandwidths and reverb stay as they are.
void Reset(TBassAccess& bass)
{
    for (int i = 0; i < BandCount; ++i)
        bass.SetEQGain(i, 0);
    bass.UpdateEqualizer();
}

// Stops at the first field that is not a whole number. Ranges are not checked here; the setters
// limit the values when ApplyBandTable passes them on.
bool ParseBandTable(const QStringList& centres, const QStringList& bandwidths, TBandTable& out, int& badField,
                    QString& message)
{
    // Collected in a local table, so out stays untouched if a later field fails.
    TBandTable t;
    for (int i = 0; i < BandCount; ++i) {
        for (int k = 0; k < 2; ++k) {
            // For a list that is too short, value(i) gives an empty text, which fails below like
            // any other bad entry.
            const QString text = (k == 0 ? centres : bandwidths).value(i).trimmed();
            bool ok = false;
            const int v = text.toInt(&ok);
            if (!ok) {
                // Fields are numbered in pairs, centre first: the bandwidth of the third band is 2
                // * 2 + 1 = 5.
                badField = 2 * i + k;
                message = k == 0 ? QCoreApplication::translate("TEqualizerConfigForm", "Band %1: die Frequenz \"%2\" ist keine ganze Zahl.")
                                       .arg(QString::number(i + 1), text)
                                 : QCoreApplication::translate("TEqualizerConfigForm", "Band %1: die Bandbreite \"%2\" ist keine ganze Zahl.")
                                       .arg(QString::number(i + 1), text);
                return false;
            }
            (k == 0 ? t.Centre : t.Bandwidth)[i] = v;
        }
    }
    badField = -1;
    message.clear();
    out = t;
    return true;
}

// Fractions are cut off, as the table holds whole Hz and semitones.
TBandTable ReadBandTable(const TBassAccess& bass)
{
    TBandTable t;
    for (int i = 0; i < BandCount; ++i) {
        t.Centre[i] = int(bass.GetEQCenter(i));
        t.Bandwidth[i] = int(bass.GetEQBandwidth(i));
    }
    return t;
}

TBandTable DefaultBandTable()
{
    TBandTable t;
    for (int i = 0; i < BandCount; ++i) {
        t.Centre[i] = DefaultCentres[i];
        t.Bandwidth[i] = DefaultBandwidth;
    }
    return t;
}

// Gains are not part of the table and stay unchanged. A bandwidth of 0 ends up as 1 through the
// setter's limit.
void ApplyBandTable(TBassAccess& bass, const TBandTable& table)
{
    for (int i = 0; i < BandCount; ++i) {
        bass.SetEQCenter(i, float(table.Centre[i]));
        bass.SetEQBandwidth(i, float(table.Bandwidth[i]));
    }
    bass.UpdateEqualizer();
    bass.UpdateReverb();
}

} // namespace eq
