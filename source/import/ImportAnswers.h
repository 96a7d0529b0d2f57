#pragma once
// What an import answered for the files it was given, counted by kind: every
// file gets one answer (a title made, a title replaced, skipped as the twin
// of a title, refused with its reason, no artist found, taken as a side
// file, or skipped: by its type, or a side file the scan did not take after
// all), so the counts add up to the files handled.
// The driver's summary and the import wizard count alike through this.
class TMerge;

struct TImportAnswerCounts {
    int Imported = 0;
    int Replaced = 0;
    int Twins = 0;
    int Refused = 0;
    int Untagged = 0;
    int Other = 0;
    int Skipped = 0;

    int Answered() const { return Imported + Replaced + Twins + Refused + Untagged + Other + Skipped; }
    // Wraps the engine's answer events, as the caller set them, so that each
    // also counts; a folder pass that is rolled back takes its counts back
    // (its files are answered again by the pass that follows).
    void Attach(TMerge& m);
};
