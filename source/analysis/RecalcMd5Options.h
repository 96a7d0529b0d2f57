#pragma once
// Whether the computer is to be suspended (or shut down, as the power
// settings say) once checksums of the library have been recalculated. The
// window stores the choice of each run it starts; the box itself starts
// unchecked. Kept in the settings store (section Settings, value
// SuspendAfterCalcMd5).
struct TRecalcMd5Options {
    bool SuspendAfter = false;

    static TRecalcMd5Options Load();
    void Save() const;
};
