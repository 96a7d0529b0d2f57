#pragma once
// The options of one normalisation run, and where they are kept between runs:
// the section "Normalize" of the library's settings (the wizard's controls,
// one value each) and the program setting Settings/WarnNormalize.
#include <QString>

// The two kinds of a normalisation run.
enum : int {
    NORMALIZE_MODE_GAINTOOL = 0,   // MP3 frames changed in place by mp3gain
    NORMALIZE_MODE_REPLAYGAIN = 1, // ReplayGain tags from the scanner program
};

// The loudness the gains aim at, in dB; 89 is the ReplayGain reference.
constexpr int NormalizeTargetMin = 50;
constexpr int NormalizeTargetMax = 150;
constexpr int NormalizeTargetReference = 89;

struct TNormalizeOptions {
    bool AlbumGain = false;   // gain tool: one change for a whole album
    bool NoClipping = false;  // gain tool: the loudest level without clipping
    int TargetDB = NormalizeTargetReference;
    bool ForceRecalc = false; // gain tool: ignore the gains stored in the files
    bool OnlyMissing = false; // only titles without normalisation information
    bool Undo = false;        // remove the normalisation instead of computing it
};

// The values of the section "Normalize", named as stored.
struct TNormalizeSettings {
    bool RGSingle = false;
    bool RGAlbum = true;
    bool RGRemove = false;
    bool RGMissing = false;
    int RG = NormalizeTargetReference;
    bool MP3GSingle = false;
    bool MP3GAlbum = true;
    bool MP3GTrackMax = false;
    bool MP3GAlbumMax = false;
    bool MP3Force = false;
    bool MP3GMissing = false;
    bool MP3GUndo = false;
    int Mp3G = NormalizeTargetReference;

    // Reads never fail (defaults above); a stored target out of range is
    // brought into it.
    void Load();
    // Write failures are logged; nothing raises.
    void Save() const;
    // What a run of the kind takes from these values.
    TNormalizeOptions OptionsFor(int mode) const;
};

// A target as the wizard accepts it: 50..150.
int ClampTargetDB(int value);

// Settings/WarnNormalize (default true): whether the wizard warns before the
// first run.
bool WarnNormalize();
void SetWarnNormalize(bool on);
