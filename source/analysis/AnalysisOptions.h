#pragma once
// The stored options of the spectrum window and of the cut-off analysis, and
// how their options dialogs show and take an excerpt of a file: a start and
// a stop value (both 0: the whole file; a negative start: a percentage of the
// length with the stop value as the excerpt's length; else start and stop in
// seconds) against the dialog fields whole file / start / unit / duration.
#include <QString>

struct TExcerptFields {
    bool EntireFile = true;
    int Start = 20;
    bool Percent = true;
    int Duration = 60;
};

// The spectrum window's fields: a start in seconds shows the stop minus the start.
TExcerptFields SpectrumExcerptFields(int start, int stop);
// The cut-off dialogs' fields: a start in seconds shows |stop - start|, at
// least 20, or 0 when the stop is 0; either value not 0 means an excerpt.
TExcerptFields TriggerExcerptFields(int start, int stop);
// Both dialogs store the fields alike: whole file 0/0; "Prozent" -start and
// the duration; "Sekunden" start and start + duration.
void ExcerptValues(const TExcerptFields& fields, int& start, int& stop);
// Checks of the excerpt fields: the start 0 or more (at most 100 in
// percent), the duration 0 or at least 20. The first failing field: 0 none,
// 1 start, 2 duration.
int CheckExcerptFields(const TExcerptFields& fields);

// Options of the spectrum window, section "Settings\SpectrumAnalyzer" of the
// library's settings (mirrored into the settings store).
struct TSpectrumOptions {
    int StartPosSec = -25;
    int StopPosSec = 45;
    bool SplitChannels = false;
    unsigned FFT = 0x80000003u;
    int Width = 800;
    int Height = 600;

    void Load();
    // An unknown FFT flag becomes 0x80000003; width 400..2048, height 200..1536.
    void Check();
    void Save() const;
    // 0..5 for the FFT flags of 256..8,192 points; the flag of an index.
    static int FFTIndex(unsigned flag);
    static unsigned FFTOfIndex(int index);
};

// The cut-off window and tolerance (the settings model's
// TriggerFrequencyStart, TriggerFrequencyDuration, VerifyBitrateLevel).
struct TTriggerFrequencyOptions {
    int Start = -20;
    int Duration = 60;
    int Tolerance = 250;
    void Load();
    void Save() const;
};

// The cut-off job's choice "analyse titles that have a frequency already"
// (FQReanalyzeAllTracks in the library's settings).
bool ReadReanalyzeAllTracks();
void WriteReanalyzeAllTracks(bool on);
