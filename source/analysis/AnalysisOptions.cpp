/*
 * Translates a stored start and stop into the dialog fields and back, and moves the analysis
 * options between memory and the registry. The two readers differ in how they derive the duration,
 * while ExcerptValues is their common way back. CheckExcerptFields is a separate step: the
 * conversions do not call it, so a dialog has to ask before it stores. In the same way Load takes
 * the spectrum values as they are stored and Check brings them into range. The cut-off options
 * exist twice, in the settings object and in the registry.
 */
#include "analysis/AnalysisOptions.h"

#include "database/DBRegistry.h"
#include "database/Settings.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kSpectrum = QStringLiteral("Settings\\SpectrumAnalyzer");
const QString kSettings = QStringLiteral("Settings");

TExcerptFields WholeFile()
{
    // Start, unit and duration are just what the dialog shows beside the ticked box; ExcerptValues
    // ignores them while EntireFile is set.
    return TExcerptFields{true, 20, true, 60};
}

} // namespace

TExcerptFields SpectrumExcerptFields(int start, int stop)
{
    // One value other than 0 is enough for an excerpt: 0 and 45 means the first 45 seconds.
    if (start == 0 && stop == 0)
        return WholeFile();
    TExcerptFields f;
    f.EntireFile = false;
    // The sign of the start carries the unit: -25 and 45 become 25 percent with duration 45, while
    // 30 and 90 become second 30 with duration 60.
    f.Start = std::abs(start);
    f.Percent = start < 0;
    f.Duration = f.Percent ? stop : stop - start;
    return f;
}

TExcerptFields TriggerExcerptFields(int start, int stop)
{
    TExcerptFields f = SpectrumExcerptFields(start, stop);
    if (f.EntireFile)
        return f;
    // Reuses the spectrum fields and replaces the duration: 30 and 40 are 10 seconds apart and
    // show 20, 90 and 30 show 60.
    if (f.Percent)
        f.Duration = std::abs(stop);
    else
        f.Duration = stop == 0 ? 0 : std::max(20, std::abs(stop - start));
    return f;
}

void ExcerptValues(const TExcerptFields& f, int& start, int& stop)
{
    if (f.EntireFile) {
        start = 0;
        stop = 0;
    } else if (f.Percent) {
        start = -f.Start;
        stop = f.Duration;
    } else {
        start = f.Start;
        stop = f.Start + f.Duration;
    }
}

int CheckExcerptFields(const TExcerptFields& f)
{
    // The other fields are not looked at for a whole file. The start is tested before the
    // duration, so when both are wrong the answer is 1.
    if (f.EntireFile)
        return 0;
    if (f.Start < 0 || (f.Percent && f.Start > 100))
        return 1;
    if (f.Duration != 0 && f.Duration < 20)
        return 2;
    return 0;
}

// ---- spectrum window ------------------------------------------------------------------

void TSpectrumOptions::Load()
{
    StartPosSec = TDBRegistry::ReadInteger(kSpectrum, QStringLiteral("StartPosSec"), -25);
    StopPosSec = TDBRegistry::ReadInteger(kSpectrum, QStringLiteral("StopPosSec"), 45);
    SplitChannels = TDBRegistry::ReadBool(kSpectrum, QStringLiteral("SplitChannels"), false);
    // The flag lies above the range of a signed int, so it is cast on the way in and out; the bits
    // stay the same.
    FFT = unsigned(TDBRegistry::ReadInteger(kSpectrum, QStringLiteral("FFT"), int(0x80000003u)));
    Width = TDBRegistry::ReadInteger(kSpectrum, QStringLiteral("Width"), 800);
    Height = TDBRegistry::ReadInteger(kSpectrum, QStringLiteral("Height"), 600);
}

void TSpectrumOptions::Check()
{
    if (FFTIndex(FFT) < 0)
        FFT = 0x80000003u;
    Width = std::clamp(Width, 400, 2048);
    Height = std::clamp(Height, 200, 1536);
}

void TSpectrumOptions::Save() const
{
    TDBRegistry::WriteInteger(kSpectrum, QStringLiteral("StartPosSec"), StartPosSec);
    TDBRegistry::WriteInteger(kSpectrum, QStringLiteral("StopPosSec"), StopPosSec);
    TDBRegistry::WriteBool(kSpectrum, QStringLiteral("SplitChannels"), SplitChannels);
    // Stored as the signed 32-bit value (-2147483645 for 0x80000003).
    TDBRegistry::WriteInteger(kSpectrum, QStringLiteral("FFT"), int(FFT));
    TDBRegistry::WriteInteger(kSpectrum, QStringLiteral("Width"), Width);
    TDBRegistry::WriteInteger(kSpectrum, QStringLiteral("Height"), Height);
}

int TSpectrumOptions::FFTIndex(unsigned flag)
{
    // The index is the distance from the lowest flag: 0x80000003 gives 3, and FFTOfIndex(3) gives
    // the flag back.
    if (flag >= 0x80000000u && flag <= 0x80000005u)
        return int(flag - 0x80000000u);
    return -1;
}

unsigned TSpectrumOptions::FFTOfIndex(int index)
{
    // An index outside the list, including the -1 of FFTIndex, ends at the same default that Check
    // uses.
    if (index < 0 || index > 5)
        return 0x80000003u;
    return 0x80000000u + unsigned(index);
}

// ---- cut-off window ---------------------------------------------------------------------

void TTriggerFrequencyOptions::Load()
{
    // With a settings object present the registry is not read at all.
    if (const TSettings* s = GlobalSettings()) {
        Start = s->TriggerFrequencyStart;
        Duration = s->TriggerFrequencyDuration;
        Tolerance = s->VerifyBitrateLevel;
        return;
    }
    Start = TDBRegistry::ReadInteger(kSettings, QStringLiteral("TriggerFrequencyStart"), -20);
    Duration = TDBRegistry::ReadInteger(kSettings, QStringLiteral("TriggerFrequencyDuration"), 60);
    Tolerance = TDBRegistry::ReadInteger(kSettings, QStringLiteral("VerifyBitrateLevel"), 250);
}

void TTriggerFrequencyOptions::Save() const
{
    // The object has to be updated as well as the registry, because Load prefers it and would
    // otherwise return the old numbers.
    if (TSettings* s = GlobalSettings()) {
        s->TriggerFrequencyStart = Start;
        s->TriggerFrequencyDuration = Duration;
        s->VerifyBitrateLevel = Tolerance;
    }
    TDBRegistry::WriteInteger(kSettings, QStringLiteral("TriggerFrequencyStart"), Start);
    TDBRegistry::WriteInteger(kSettings, QStringLiteral("TriggerFrequencyDuration"), Duration);
    TDBRegistry::WriteInteger(kSettings, QStringLiteral("VerifyBitrateLevel"), Tolerance);
}

bool ReadReanalyzeAllTracks()
{
    return TDBRegistry::ReadBool(kSettings, QStringLiteral("FQReanalyzeAllTracks"), false);
}

void WriteReanalyzeAllTracks(bool on)
{
    TDBRegistry::WriteBool(kSettings, QStringLiteral("FQReanalyzeAllTracks"), on);
}
